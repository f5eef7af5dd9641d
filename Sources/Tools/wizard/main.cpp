// MorvaneWzd: the migration wizard.
#include "shell/DMWizard.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(true);
    MorvaneDMWzd::DMWizard wizard(argc, argv, nullptr);
    wizard.showNormal();
    wizard.setProjectPath();
    return QApplication::exec();
}
