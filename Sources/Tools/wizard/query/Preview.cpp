// The preview conversion of one object: the converter run in the project's
// "dmtmp" folder on a one-object project file, its script read back.
#include "accessories/Accessories.h"
#include "query/DBCollector.h"
#include "shell/DMWizard.h"
#include "shell/DMWzdLogger.h"
#include "widgets/QDialogEx.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QRegExp>

#include <memory>

namespace MorvaneDMWzd {
namespace {

// The folder is emptied only where it is meant to be: under a real,
// absolute project folder, and never through a symbolic link.
bool prepareScratch(const QString& projectDir, QString& scratch)
{
    if (projectDir.trimmed().isEmpty() || !QDir::isAbsolutePath(projectDir))
        return false;
    scratch = QDir::cleanPath(projectDir) + QStringLiteral("/dmtmp");
    const QFileInfo info(scratch);
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return false;
    if (info.exists() && !QDir(scratch).removeRecursively())
        return false;
    // The copy of the project the preview converter reads: the owner's alone.
    return accessories::mkpath(scratch, 0700);
}

// The preview is the run's own line in its preview form: the wizard's
// fields, target and version, with the passwords in its environment.
// The conversion's own account of a failure: the error lines of the logs
// the converter wrote into the scratch folder (at most a screenful).
QString conversionErrors(const QDir& folder)
{
    QStringList lines;
    for (const QString& name : folder.entryList(QStringList{QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile log(folder.filePath(name));
        if (!log.open(QIODevice::ReadOnly))
            continue;
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.contains(QLatin1String("error"), Qt::CaseInsensitive) && !lines.contains(trimmed))
                lines << trimmed;
            if (lines.size() == 40)
                return lines.join(QLatin1Char('\n'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

QString failed(const QString& details)
{
    const QString head = QString::fromLatin1(DBCollector::kFailed);
    return details.isEmpty() ? head : head + QStringLiteral("\n\n") + details;
}

CommandLine defaultPreviewCommand()
{
    if (DMWizard* wizard = DMWizard::instance())
        return wizard->composeCmdLine(true, true, false);
    CmdLineInputs in;
    in.field = [](const QString&) { return QVariant(); };
    in.applicationDir = QCoreApplication::applicationDirPath();
    return composeCmdLine(in, true, true, false);
}

} // namespace

QString DBCollector::runPreview(const QString& scratch, const CommandLine& line, const QString& uniquePath,
                                QDialogEx* dialog)
{
    std::unique_ptr<QProcess> process(new QProcess());
    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    // A converter that cannot start sends no "finished": end the wait.
    QObject::connect(process.get(), &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    if (dialog)
        QObject::connect(dialog, &QDialogEx::needTerminate, &loop, &QEventLoop::quit);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(line.environment);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QCoreApplication::applicationDirPath());
    process->start(line.program, line.arguments, QIODevice::ReadWrite);
    if (!failedToStart)
        loop.exec();
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    process.reset();
    const bool stopped = dialog && dialog->terminated();
    if (dialog)
        dialog->setCanBeClosed(true);
    if (stopped)
        return QString::fromLatin1(kStopped);
    if (failedToStart)
        return QString::fromLatin1(kFailed);

    QDir folder(scratch);
    const QStringList scripts = folder.entryList(QStringList{QStringLiteral("*.sql")});
    QString chosen;
    const QString object = uniquePath.split(QLatin1Char('\n')).last();
    // The object's own script first, then the first that names it. A script
    // of something else (the language or schema header a failed run still
    // writes) is never shown as the object's text.
    for (const QString& name : scripts)
        if (QFileInfo(name).completeBaseName().compare(object, Qt::CaseInsensitive) == 0) {
            chosen = name;
            break;
        }
    if (chosen.isEmpty() && !object.isEmpty())
        for (const QString& name : scripts)
            if (name.contains(object, Qt::CaseInsensitive)) {
                chosen = name;
                break;
            }
    if (chosen.isEmpty())
        return failed(conversionErrors(folder));
    QFile file(scratch + QLatin1Char('/') + chosen);
    if (!file.open(QIODevice::ReadOnly))
        return failed(file.errorString());
    const QString result = QString::fromUtf8(file.readAll());
    file.close();
    QRegExp logs(QStringLiteral("^.+\\.log$"));
    for (const QString& name : folder.entryList(QStringList{QStringLiteral("*.*")}))
        if (!logs.exactMatch(name))
            folder.remove(name);
    return result;
}

QString DBCollector::Convert(QString uniquePath)
{
    DMWizard* wizard = DMWizard::instance();
    auto* dialog = new QDialogEx(wizard);
    try {
        if (!wizard)
            throw Vqe::MorvaneError(QString(uniquePath).replace('\n', '/').toStdString(),
                                    "converting the object for preview", "the wizard window is not open");
        dialog->setText(tr("Please wait while object is converting..."));
        dialog->setTerminateEnabled(true);
        dialog->setModal(true);
        dialog->show();
        QString scratch;
        if (!prepareScratch(wizard->projectPath(false), scratch)) {
            dialog->setCanBeClosed(true);
            dialog->deleteLater();
            return QString::fromLatin1(kFailed);
        }
        if (!wizard->saveSettings() || !wizard->writeIniFileForConvert() || !wizard->writeXmlFileForConverter(uniquePath)) {
            dialog->setCanBeClosed(true);
            dialog->deleteLater();
            return QString::fromLatin1(kFailed);
        }
        const CommandLine line = previewCommand ? previewCommand() : defaultPreviewCommand();
        const QString result = runPreview(scratch, line, uniquePath, dialog);
        dialog->setCanBeClosed(true);
        dialog->deleteLater();
        return result;
    } catch (...) {
        DMWzdLogger::getInstance() << QString("Preview conversion failed: %1\n")
                                          .arg(QString::fromStdString(Vqe::CurrentExceptionText()));
        dialog->setCanBeClosed(true);
        dialog->close();
        dialog->deleteLater();
        QMessageBox::warning(nullptr, tr("Error"), tr("Preview conversion is not supported for selected database."),
                             QMessageBox::Ok);
        return {};
    }
}

} // namespace MorvaneDMWzd
