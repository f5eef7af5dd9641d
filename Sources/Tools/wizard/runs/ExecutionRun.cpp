#include "runs/ExecutionRun.h"
#include "channel/SocketEventSender.h"

#include "runtime/PasswordVariables.h"
#include "shell/DMWzdLogger.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <exception>
#include <sys/types.h>
#include <unistd.h>

namespace MorvaneDMWzd {

namespace {

constexpr int kConversionScale = 100000000;

const char* folderOfType(const std::string& type)
{
    static const std::pair<const char*, const char*> kTypes[] = {
        {"TABLE", "Tables"},
        {"VIEW", "Views"},
        {"SYNONYM", "Synonyms"},
        {"SEQUENCE", "Sequences"},
        {"STORED_PROCEDURE", "StoredProcedures"},
        {"FUNCTION", "Functions"},
        {"TRIGGER", "Triggers"},
        {"PACKAGE", "Packages"},
        {"USER_ACCOUNT", "UserAccounts"},
        {"USER_DEFINED_TYPES", "UserDefinedTypes"},
    };
    for (auto const& [text, folder] : kTypes)
        if (type == text)
            return folder;
    return nullptr;
}

bool open(ConvertingObjectStatus status)
{
    return status == Pending || status == Processing;
}

void scrollToBottom(QTextEdit* pane)
{
    if (pane)
        pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
}

// The fraction as the bar takes it: a NaN is no progress at all, anything
// outside 0 to 1 is held to the bar's ends.
bool usableFraction(double& fraction)
{
    if (std::isnan(fraction))
        return false;
    fraction = std::clamp(fraction, 0.0, 1.0);
    return true;
}

std::uint64_t count(std::int32_t value)
{
    return value < 0 ? 0 : std::uint64_t(value);
}

} // namespace

ExecutionRun::ExecutionRun(Hooks hooks, QTextEdit* conversionOutput, QTextEdit* importOutput, QProgressBar* bar,
                           QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_conversionOutput(conversionOutput),
      m_importOutput(importOutput), m_bar(bar)
{
    registerEventMetaTypes();
    m_process = new QProcess();
    m_process->setReadChannel(QProcess::StandardOutput);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // The child leads a process group of its own, so that a termination
    // also ends what it started (the import script and its clients).
    m_process->setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &ExecutionRun::showOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, &ExecutionRun::showOutput);
    connect(m_process, &QProcess::stateChanged, this, [this](QProcess::ProcessState s) { onProcessStateChanged(s); });
    connect(m_process, &QProcess::finished, this, &ExecutionRun::onFinished);
    connect(m_process, &QProcess::errorOccurred, this, &ExecutionRun::onProcessError);
    connect(this, &ExecutionRun::exportFinished, this, &ExecutionRun::startImport, Qt::QueuedConnection);
}

ExecutionRun::~ExecutionRun()
{
    disconnect(m_process, nullptr, this, nullptr);
    if (m_process->state() != QProcess::NotRunning) {
        killGroup();
        m_process->waitForFinished(5000);
    }
    m_process->deleteLater();
    destroyEventHandler();
}

QString ExecutionRun::field(const char* name) const
{
    const CmdLineInputs in = m_hooks.inputs ? m_hooks.inputs() : CmdLineInputs();
    return in.field ? in.field(QString::fromLatin1(name)).toString() : QString();
}

bool ExecutionRun::flag(const char* name) const
{
    const CmdLineInputs in = m_hooks.inputs ? m_hooks.inputs() : CmdLineInputs();
    return in.field && in.field(QString::fromLatin1(name)).toBool();
}

QTextEdit* ExecutionRun::pane(ExecStage stage) const
{
    if (stage == Export)
        return m_conversionOutput;
    if (stage == Import)
        return m_importOutput;
    return nullptr;
}

void ExecutionRun::appendHtml(QTextEdit* target, QString const& html)
{
    if (!target)
        return;
    scrollToBottom(target);
    target->append(html);
}

void ExecutionRun::appendPlain(QTextEdit* target, QString const& text, bool newParagraph)
{
    // What a child or a datagram sends is text, never markup.
    if (!target)
        return;
    QTextCursor cursor(target->document());
    cursor.movePosition(QTextCursor::End);
    if (newParagraph && !target->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
}

void ExecutionRun::start()
{
    emit migrationStarting();
    const CmdLineInputs in = m_hooks.inputs ? m_hooks.inputs() : CmdLineInputs();
    if (saveImportCommandLine(in, m_hooks.accessCheck)) {
        startExport();
    } else {
        removeImportCommandLine(in);
    }
}

void ExecutionRun::startExport()
{
    initExportProgressBar();
    if (m_tree) {
        m_tree->readingItem()->setStatus(Processing);
        m_tree->updateTreeItem(m_tree->readingItem());
        m_tree->setItemsToNewStatus(Pending);
    }
    startProcess(Export, true);
}

QString ExecutionRun::importScriptName() const
{
    QString name = m_hooks.option ? m_hooks.option("GCMD", QString()) : QString();
    if (name.isEmpty()) {
        const QString system = m_hooks.option ? m_hooks.option("IMPORTSYSTEM", QString()) : QString();
        name = system == "Windows" ? "morvane_all.bat" : "morvane_all.sh";
    }
    return name;
}

bool ExecutionRun::checkStartImportConditions() const
{
    QString folder = QDir::toNativeSeparators(field("OUTFILESDIR"));
    if (folder.isEmpty())
        return false;
    if (!folder.endsWith('/'))
        folder += '/';
    const QFileInfo script(folder + importScriptName());
    return script.isFile();
}

void ExecutionRun::openResultsFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(field("OUTFILESDIR")));
}

void ExecutionRun::openReport(QWidget* parent)
{
    const QString report = field("OUTFILESDIR") + "/" + field("RPTFILENAME") + "/Report.html";
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(report)))
        return;
    const bool terminated = m_stage != Idle && m_exportStatus == VqQtApp::Terminated;
    const QString text =
        terminated ? tr("A report was not generated as process was terminated by the user.\nPlease re-run the "
                        "conversion process and wait for it to complete.")
                   : tr("A report was not generated due to some reasons.<br>Please re-run the conversion process "
                        "and wait for it to complete.<br>If the issue appears please contact <a href=\"mailto: "
                        "%1\">%1</a>")
                         .arg(m_hooks.supportContact.toHtmlEscaped());
    QMessageBox::information(parent, tr("Warning"), text, QMessageBox::Ok);
}

void ExecutionRun::startImport()
{
    if (m_stage != Idle)
        return;
    emit importStarting();
    if (checkStartImportConditions()) {
        initImportProgressBar();
        startProcess(Import, true);
        return;
    }
    const CommandLine shown = composeCmdLine(m_hooks.inputs ? m_hooks.inputs() : CmdLineInputs(), false, false, true);
    if (!m_importOutput)
        return;
    m_importOutput->clear();
    appendPlain(m_importOutput, shown.oneLine(), false);
    const QString contact = m_hooks.supportContact.toHtmlEscaped();
    appendHtml(m_importOutput,
               QString("<br/><b>%1:</b> %2 (%3 %4) %5.<br/><br/>")
                       .arg(tr("Error"), tr("The import process was not initiated because the import script"),
                            importScriptName().toHtmlEscaped(), tr("file"), tr("is missed")) +
                   QString("<b>%1:</b> %2 <a href=\"mailto:%3\">%3</a> %4.")
                       .arg(tr("Solution"),
                            tr("Please re-run the conversion process and wait until it is completed and rerun the "
                               "import. If the issue persists, kindly reach out to our support team at"),
                            contact, "for further assistance"));
}

bool ExecutionRun::createEventHandler(std::uint16_t& port)
{
    destroyEventHandler();
    const std::string token = newEventToken();
    for (int tries = kPortTries;;) {
        auto* relay = new ConversionEventHandler(this);
        try {
            // The worker's own receiver is the probe: bound once, kept.
            relay->start(port, token);
            m_events = relay;
            m_eventToken = token;
            break;
        } catch (const std::exception& error) {
            delete relay;
            DMWzdLogger::getInstance() << tr("Unable to bind port %1").arg(port) << "\n";
            DMWzdLogger::getInstance() << QString::fromLocal8Bit(error.what()) << "\n";
        }
        if (--tries == 0)
            return false;
        ++port;
    }
    connect(m_events, &ConversionEventHandler::progressEventRecieved, this, &ExecutionRun::onProgressEvent);
    connect(m_events, &ConversionEventHandler::ExportObjectsToWizzardEventRecieved, this,
            &ExecutionRun::onExportObjectsToWizzardEvent);
    connect(m_events, &ConversionEventHandler::ImportObjectsToWizzardEventRecieved, this,
            &ExecutionRun::onImportObjectsToWizzardEvent);
    connect(m_events, &ConversionEventHandler::ReadingDBStructStatusEventRecieved, this,
            &ExecutionRun::onReadingDBStructStatusEventRecieved);
    connect(m_events, &ConversionEventHandler::errorOccurred, this, &ExecutionRun::onEventError);
    return true;
}

void ExecutionRun::destroyEventHandler()
{
    if (!m_events)
        return;
    disconnect(m_events, nullptr, this, nullptr);
    delete m_events;
    m_events = nullptr;
    m_eventPort = 0;
    m_eventToken.clear();
}

void ExecutionRun::startProcess(ExecStage stage, bool clear)
{
    m_stage = stage;
    m_runStage = stage;
    const CmdLineInputs in = m_hooks.inputs ? m_hooks.inputs() : CmdLineInputs();
    const bool converter = stage == Export;
    const CommandLine shown = composeCmdLine(in, converter, false, true);
    QTextEdit* target = pane(stage);
    if (target) {
        scrollToBottom(target);
        if (clear)
            target->clear();
        appendPlain(target, shown.oneLine() + "\n", false);
    }
    m_process->setWorkingDirectory(converter ? QCoreApplication::applicationDirPath()
                                             : field("OUTFILESDIR"));
    const CommandLine run = composeCmdLine(in, converter, false, false);
    QStringList arguments = run.arguments;
    if (converter)
        arguments << "/SHOWPROGRESS";
    std::uint16_t port = kFirstEventPort;
    if (createEventHandler(port)) {
        m_eventPort = port;
        arguments << QString("%0=%1").arg("/EVENTPORT").arg(port);
    }
    // The passwords reach the converter through its environment only; the
    // launcher gets none of them, also not from the wizard's own.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kSourcePasswordVariable));
    environment.remove(QString::fromLatin1(kTargetPasswordVariable));
    // The child starts each datagram with this run's token; a token of the
    // wizard's own environment is no child's.
    environment.remove(QString::fromLatin1(SocketEventSender::kTokenVariable));
    if (m_events)
        environment.insert(QString::fromLatin1(SocketEventSender::kTokenVariable),
                           QString::fromStdString(m_eventToken));
    if (converter)
        environment.insert(run.environment);
    m_process->setProcessEnvironment(environment);
    if (converter) {
        m_outDecoder = std::make_unique<QStringDecoder>(QStringDecoder::Utf8);
        m_errDecoder = std::make_unique<QStringDecoder>(QStringDecoder::Utf8);
    } else {
        m_outDecoder = std::make_unique<QStringDecoder>(QStringDecoder::System);
        m_errDecoder = std::make_unique<QStringDecoder>(QStringDecoder::System);
    }
    m_process->start(run.program, arguments, QIODevice::ReadWrite);
    // Nothing is written to the child: it reads end of input at once
    // instead of waiting on the wizard.
    m_process->closeWriteChannel();
}

void ExecutionRun::showOutput()
{
    QTextEdit* target = pane(m_runStage);
    if (!target || !m_outDecoder)
        return;
    scrollToBottom(target);
    const QByteArray out = m_process->readAllStandardOutput();
    if (!out.isEmpty())
        appendPlain(target, (*m_outDecoder)(out), false);
    const QByteArray err = m_process->readAllStandardError();
    if (!err.isEmpty()) {
        const QString text = (*m_errDecoder)(err);
        if (!text.isEmpty())
            appendPlain(target, text, true);
    }
    scrollToBottom(target);
}

void ExecutionRun::onProcessStateChanged(int state)
{
    m_processState = state;
    if (state == QProcess::NotRunning) {
        showOutput();
        if (m_stage == Export) {
            destroyEventHandler();
            setMaxConversionProgress();
            appendHtml(m_conversionOutput, "<b>Export process finished.</b>");
            m_conversionJustEnded = true;
        } else if (m_stage == Import) {
            if (m_bar) {
                m_bar->setValue(m_bar->maximum());
                m_bar->setFormat(tr("Import process") + " 100%");
            }
        }
        m_stage = Idle;
    } else if (state == QProcess::Starting) {
        if (m_stage == Export) {
            resetExportImportStatistics();
            m_importStatus = VqQtApp::NotStarted;
        } else if (m_stage == Import) {
            resetImportStatistics();
        }
    }
    if (state == QProcess::Starting || state == QProcess::Running) {
        if (m_stage == Export)
            m_exportStatus = VqQtApp::Running;
        else if (m_stage == Import)
            m_importStatus = VqQtApp::Running;
    }
    emit completeChanged();
    emit stageChanged();
}

void ExecutionRun::markOpenNodes(ConvertingObjectStatus status)
{
    if (!m_tree)
        return;
    for (TreeItem* top : {m_tree->readingItem(), m_tree->convertingItem()})
        if (top && top->hasStatus() && open(top->status()))
            m_tree->setStatusAndRefresh(top, status);
    if (!m_tree->convertingItem())
        return;
    for (TreeItem* folder : m_tree->convertingItem()->children())
        for (TreeItem* object : folder->children()) {
            if (object->hasStatus() && open(object->status()))
                object->setStatusData(status);
            bool stepChanged = false;
            for (TreeItem* step : object->children())
                if (step->hasStatus() && open(step->status())) {
                    step->setStatusData(status);
                    stepChanged = true;
                }
            // A termination marks the object itself when one of its steps
            // was cut short, whatever it said before.
            if (stepChanged && status == Terminated)
                object->setStatusData(status);
        }
    m_tree->refreshFolders();
}

void ExecutionRun::onFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    const bool failed = exitStatus == QProcess::CrashExit || exitCode != 0;
    const ExecStage ended = m_runStage;
    if (failed)
        markOpenNodes(Failed);
    if (failed && exitStatus != QProcess::CrashExit &&
        (m_exportStatus == VqQtApp::Running || m_importStatus == VqQtApp::Running))
        appendHtml(pane(ended), QString("<b>%1 %2.</b>").arg(tr("The process ended with exit code")).arg(exitCode));
    if (exitStatus == QProcess::CrashExit && (m_exportStatus == VqQtApp::Running || m_importStatus == VqQtApp::Running))
        appendHtml(pane(ended), QString("<b>%1</b>").arg(tr("The process crashed.")));
    const VqQtApp::ProcessStatus result = exitStatus == QProcess::CrashExit ? VqQtApp::Crashed : VqQtApp::Finished;
    if (m_exportStatus == VqQtApp::Running) {
        m_exportStatus = result;
        // A conversion that failed leaves scripts that may be incomplete:
        // the import waits for the user's click.
        if (m_conversionJustEnded && !failed && flag("GENERATEIMPORTSCRIPTS") &&
            (!m_hooks.autoStartImport || m_hooks.autoStartImport()) && checkStartImportConditions())
            emit exportFinished();
    } else if (m_importStatus == VqQtApp::Running) {
        m_importStatus = result;
        generateImportStatistics();
        emit importRunEnded();
    }
    m_conversionJustEnded = false;
    emit stageChanged();
}

void ExecutionRun::onProcessError(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    // No end notification follows a child that never started: it is taken
    // as crashed, so that its nodes and status do not stay running.
    const ExecStage ended = m_runStage;
    appendHtml(pane(ended), QString("<b>%1</b>").arg(tr("The process could not be started:")));
    appendPlain(pane(ended), m_process->errorString(), true);
    markOpenNodes(Failed);
    if (m_exportStatus == VqQtApp::Running)
        m_exportStatus = VqQtApp::Crashed;
    else if (m_importStatus == VqQtApp::Running)
        m_importStatus = VqQtApp::Crashed;
    m_conversionJustEnded = false;
    emit stageChanged();
}

void ExecutionRun::killGroup()
{
    const qint64 pid = m_process->processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    m_process->kill();
}

void ExecutionRun::terminateProcess()
{
    const bool active = m_stage != Idle;
    killGroup();
    m_exportStatus = VqQtApp::Terminated;
    m_importStatus = VqQtApp::Terminated;
    markOpenNodes(Terminated);
    if (active)
        appendHtml(pane(m_stage), "<b>Process terminated by user.</b>");
}

void ExecutionRun::setBarText(QString const& prefix)
{
    if (!m_bar || m_bar->maximum() == 0)
        return;
    const double percent = double(m_bar->value()) / m_bar->maximum() * 100;
    m_bar->setFormat(prefix + " " + QString::number(percent, 'g', 4) + "%");
}

void ExecutionRun::setMinConversionProgress()
{
    if (!m_bar)
        return;
    m_bar->setValue(0);
    m_bar->setFormat(tr("Conversion process") + " 0%");
}

void ExecutionRun::initExportProgressBar()
{
    setMinConversionProgress();
    if (m_bar)
        m_bar->setMaximum(kConversionScale);
}

void ExecutionRun::setConversionProgress(double fraction)
{
    if (!m_bar || !usableFraction(fraction))
        return;
    m_bar->setValue(int(fraction * kConversionScale));
    setBarText(tr("Conversion process"));
}

void ExecutionRun::setMaxConversionProgress()
{
    if (!m_bar)
        return;
    m_bar->setValue(m_bar->maximum());
    m_bar->setFormat(tr("Conversion process") + " 100%");
}

void ExecutionRun::initImportProgressBar()
{
    if (!m_bar || !QFileInfo(field("OUTFILESDIR")).isDir())
        return;
    m_bar->setValue(0);
    m_bar->setFormat(tr("Import process") + " 0%");
    m_bar->setMaximum(100);
}

void ExecutionRun::setImportProgress(double fraction)
{
    if (!m_bar || !usableFraction(fraction))
        return;
    m_bar->setValue(int(fraction * 100));
    setBarText(tr("Import process"));
}

void ExecutionRun::resetExportImportStatistics()
{
    m_stat = VqQtApp::ExportImportStatistics();
}

void ExecutionRun::resetImportStatistics()
{
    m_stat.migratedObjects = 0;
    m_stat.failedOnImport = 0;
    m_stat.importWarnings = 0;
    m_stat.failedTotal = 0;
}

void ExecutionRun::generateImportStatistics()
{
    m_stat.failedTotal = m_stat.failedOnConversion + m_stat.failedOnImport;
}

void ExecutionRun::onProgressEvent(ProgressEventPtr e)
{
    if (!e)
        return;
    if (m_importStatus == VqQtApp::Running)
        setImportProgress(e->progress());
    else if (m_exportStatus == VqQtApp::Running)
        setConversionProgress(e->progress());
}

void ExecutionRun::onReadingDBStructStatusEventRecieved(ReadingDBStructStatusEventPtr e)
{
    if (!e || !m_tree || !m_tree->readingItem())
        return;
    TreeItem* reading = m_tree->readingItem();
    reading->setStatus(e->status() == "OK" ? Ok : e->status() == "Failed" ? Failed : Skipped);
    m_tree->updateTreeItem(reading);
}

void ExecutionRun::onExportObjectsToWizzardEvent(ExportEvent_ObjectsToWizzardPtr e)
{
    if (!e)
        return;
    m_stat.totalObjects = m_stat.additionalObjects = m_stat.convertedObjects = 0;
    m_stat.failedOnConversion = m_stat.conversionWarnings = m_stat.skippedImportObjects = 0;
    ConvertingObjectStatus overall = Ok;
    bool failedSeen = false;
    TreeItem* converting = m_tree ? m_tree->convertingItem() : nullptr;
    for (ObjectToWED const& item : e->items()) {
        ++m_stat.totalObjects;
        const char* folderName = folderOfType(item.type);
        if (!folderName) {
            ++m_stat.additionalObjects;
            continue;
        }
        TreeItem* folder = converting ? converting->getChildByName(QString::fromLatin1(folderName)) : nullptr;
        TreeItem* object = folder ? folder->getChildByName(QString::fromUtf8(item.name.c_str())) : nullptr;
        if (!object)
            continue;
        const std::string& status = item.status;
        if (status == "processing") {
            object->setStatus(Processing);
            overall = Processing;
        } else if (status == "ok" || status == "ok_skip_import") {
            object->setStatus(Ok);
            if (TreeItem* ddl = object->getChildByName("Generating DDL")) {
                ddl->setStatus(Ok);
                m_tree->updateTreeItem(ddl);
            }
            ++m_stat.convertedObjects;
            if (status == "ok_skip_import")
                ++m_stat.skippedImportObjects;
        } else if (status == "failed") {
            object->setStatus(Failed);
            ++m_stat.failedOnConversion;
            failedSeen = true;
        } else if (status.find("stage_1") != std::string::npos) {
            if (TreeItem* data = object->getChildByName("Exporting Data")) {
                data->setStatus(Ok);
                m_tree->updateTreeItem(data);
            }
            if (TreeItem* ddl = object->getChildByName("Generating DDL")) {
                ddl->setStatus(Processing);
                m_tree->updateTreeItem(ddl);
            }
            if (status == "stage_1_truncated" || status == "stage_1_aborted")
                ++m_stat.conversionWarnings;
            overall = Processing;
        }
        m_tree->updateTreeItem(object);
    }
    if (converting) {
        converting->setStatus(failedSeen ? Failed : overall);
        m_tree->updateTreeItem(converting);
    }
}

void ExecutionRun::onImportObjectsToWizzardEvent(ImportEvent_ObjectsToWizzardPtr e)
{
    if (!e)
        return;
    m_stat.migratedObjects = 0;
    m_stat.importWarnings = 0;
    m_stat.failedTotal = 0;
    // -1 is the launcher's "no count"; anything below counts as none too.
    if (e->success() != -1)
        m_stat.migratedObjects = count(e->success()) + m_stat.skippedImportObjects;
    if (e->fail() != -1) {
        m_stat.failedOnImport = count(e->fail());
        m_stat.importWarnings = count(e->warnings());
    }
}

void ExecutionRun::onEventError(QString const& text)
{
    // A datagram that could not be read is skipped; the run goes on.
    DMWzdLogger::getInstance() << tr("An event could not be read:") << " " << text << "\n";
    QTextEdit* target = pane(m_stage == Idle ? m_runStage : m_stage);
    if (target)
        appendPlain(target, tr("An event could not be read:") + " " + text.trimmed(), true);
}

} // namespace MorvaneDMWzd
