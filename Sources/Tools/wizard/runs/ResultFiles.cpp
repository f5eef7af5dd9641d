#include "runs/ResultFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

namespace MorvaneDMWzd {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("MorvaneDMWzd::ResultFiles", text);
}

// The box shows the path as text: a file name with "<" or "&" is shown as
// it is, not read as markup.
void explain(QWidget* parent, QString const& text)
{
    QMessageBox box(QMessageBox::Information, tr("Warning"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

} // namespace

QString conversionReportPath(QString const& resultsFolder)
{
    return QDir::cleanPath(resultsFolder + "/reports/index.html");
}

QString importLogPath(QString const& resultsFolder, QString const& reportFolder)
{
    return QDir::cleanPath(resultsFolder + "/" + reportFolder + "/Import/import_log.html");
}

DesktopOpener& desktopOpener()
{
    static DesktopOpener opener = [](QUrl const& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

bool openResultFile(QWidget* parent, QString const& path, QString const& missingText)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        explain(parent, missingText + "\n\n" + tr("Looked for:") + " " + shown);
        return false;
    }
    if (desktopOpener()(QUrl::fromLocalFile(path)))
        return true;
    explain(parent, tr("No program of the desktop could open the file. Open it with a program of your choice:") +
                        "\n\n" + shown);
    return false;
}

} // namespace MorvaneDMWzd
