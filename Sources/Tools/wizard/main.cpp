// MorvaneWzd: the migration wizard.
#include "shell/DMWizard.h"
#include "files/WholeFile.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Before Qt makes anything of its own (its caches, the settings).
    Vqe::KeepOthersFromWriting();
    QApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(true);
    MorvaneDMWzd::DMWizard wizard(argc, argv, nullptr);
    wizard.showNormal();
    return QApplication::exec();
}
