#include "runs/ExecutionRun.h"
#include "channel/SocketEventSender.h"
#include "files/ImportLock.h"
#include "files/RunMarker.h"

#include "accessories/Accessories.h"
#include "runs/ResultFiles.h"
#include "widgets/ProgressBarAnimated.h"
#include "runtime/PasswordVariables.h"
#include "shell/DMWzdLogger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProgressBar>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <exception>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace MorvaneDMWzd {

namespace {

constexpr int kConversionScale = 100000000;

// The converter's exit code of a failed run, and of a run that failed no
// object but left parts of the source for manual work.
constexpr int kConverterFailed = 255;

// The state of a pane's block that holds a line of the wizard's own.
constexpr int kWizardLine = 1;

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

// An object name with each dot-separated part's identifier quotes taken
// off (`a``b` is a`b, "x" is x, [y] is y), the parts joined by dots again.
QString unquotedName(QString const& name)
{
    QString out;
    qsizetype i = 0;
    while (i < name.size()) {
        const QChar open = name[i];
        const QChar close = open == '[' ? QChar(']') : open;
        if (open == '`' || open == '"' || open == '[') {
            qsizetype j = i + 1;
            QString part;
            bool closed = false;
            while (j < name.size()) {
                if (name[j] == close) {
                    if (j + 1 < name.size() && name[j + 1] == close) {
                        part += close;
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                part += name[j++];
            }
            // An open quote that never closes is no quoting: the name as it is.
            if (!closed)
                return name;
            out += part;
            i = j;
            continue;
        }
        out += open;
        ++i;
    }
    return out;
}

// The tree's node of an event's object: by the name as the converter's
// report holds it, else by that name unquoted against the node's name as
// it is and unquoted (a name that holds quote characters of its own, or
// one the report quotes and the catalogue does not).
TreeItem* objectNode(TreeItem* folder, QString const& name)
{
    if (!folder)
        return nullptr;
    if (TreeItem* exact = folder->getChildByName(name))
        return exact;
    const QString plain = unquotedName(name);
    for (TreeItem* child : folder->children()) {
        const QString label = child->data(0).toString();
        if (label == plain || unquotedName(label) == plain)
            return child;
    }
    return nullptr;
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
    m_silence = new QTimer(this);
    m_silence->setSingleShot(true);
    connect(m_silence, &QTimer::timeout, this, &ExecutionRun::sayStageSilent);
    connect(m_process, &QProcess::started, this, &ExecutionRun::heardFromStage);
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
    // The wizard's own line is whole: what the child says next starts a
    // line of its own instead of running on after it.
    target->document()->lastBlock().setUserState(kWizardLine);
}

void ExecutionRun::appendPlain(QTextEdit* target, QString const& text, bool newParagraph)
{
    // What a child or a datagram sends is text, never markup.
    if (!target)
        return;
    QTextCursor cursor(target->document());
    cursor.movePosition(QTextCursor::End);
    if (!target->document()->isEmpty() &&
        (newParagraph || target->document()->lastBlock().userState() == kWizardLine)) {
        cursor.insertBlock();
        cursor.block().setUserState(-1);
    }
    cursor.insertText(text);
}

void ExecutionRun::notStarted(QString const& heading, QString const& what, QString const& detail,
                              QString const& solution)
{
    m_conversionNotStarted = true;
    emit stageChanged();
    // The bar no longer shows an earlier stage's end (a green "Import
    // process 100%" of the run before): it says that nothing started.
    if (m_bar) {
        m_bar->setValue(0);
        ProgressBarAnimated::setOutcome(m_bar, ProgressBarAnimated::kOutcomeFailed);
        m_bar->setFormat(tr("Conversion not started"));
    }
    if (!m_conversionOutput)
        return;
    m_conversionOutput->clear();
    appendHtml(m_conversionOutput, QString("<b>%1:</b> %2").arg(heading, what));
    appendPlain(m_conversionOutput, detail, true);
    appendHtml(m_conversionOutput, QString("<br/><b>%1:</b> %2").arg(tr("Solution"), solution));
    // Start Import stays what it was before this conversion was asked for:
    // the page says whose run it would load, since this one wrote nothing.
    if (flag("GENERATEIMPORTSCRIPTS")) {
        const QString written = finishedRunWritten();
        const QString said =
            checkStartImportConditions() && !written.isEmpty()
                ? tr("Start Import imports the earlier run in the results folder, written %1; this conversion did "
                     "not start and wrote nothing.")
                      .arg(written)
                : tr("Start Import is not available: this conversion did not start, and the results folder holds "
                     "no finished run to import.");
        appendHtml(m_conversionOutput, "<br/>" + said.toHtmlEscaped());
    }
}

void ExecutionRun::start()
{
    m_conversionNotStarted = false;
    emit migrationStarting();
    // True, and said with the driver's words, when the check finds its
    // login refused: nothing starts then.
    auto refused = [this](const std::function<QString()>& check, const QString& what, const QString& solution) {
        const QString refusal = check ? check() : QString();
        if (refusal.isEmpty())
            return false;
        notStarted(tr("Error"), what, refusal, solution);
        return true;
    };
    // A source that refuses the login, or that cannot be reached, fails the
    // converter at once, with its message deep in the log; the driver's
    // words tell which of the two it is.
    {
        const QString answer = m_hooks.checkSourceLogin ? m_hooks.checkSourceLogin() : QString();
        if (!answer.isEmpty() && isLoginRefusal(answer)) {
            notStarted(tr("Error"),
                       tr("The conversion was not started: the source refused the login the converter would use."),
                       answer,
                       tr("Correct the data source, the user or the password on the source page, then start the "
                          "conversion again."));
            return;
        }
        if (!answer.isEmpty()) {
            notStarted(tr("Error"), tr("The conversion was not started: the source could not be reached."), answer,
                       tr("Start the source's server, or correct the data source's server and port, then start the "
                          "conversion again."));
            return;
        }
    }
    // A target that refuses the login would fail every object of the
    // import after the whole conversion.
    if (m_hooks.checkTargetLogin && flag("GENERATEIMPORTSCRIPTS") &&
        refused(m_hooks.checkTargetLogin,
                tr("The conversion was not started: the target refused the login its import would use."),
                tr("Correct the user, the password or the server on the target page (its Test connection "
                   "gives the same answer), then start the conversion again.")))
        return;
    // A rerun into a used target: each object of the import would fail on
    // the one that is there, so the user says whether they are replaced.
    if (m_hooks.existingTargetObjects && flag("GENERATEIMPORTSCRIPTS")) {
        const QStringList existing = m_hooks.existingTargetObjects();
        if (!existing.isEmpty() && !(m_hooks.replaceExisting && m_hooks.replaceExisting(existing))) {
            notStarted(tr("Stopped"),
                       tr("The conversion was not started: %n object(s) of this run exist in the target already:",
                          nullptr, int(existing.size())),
                       existing.join(", "),
                       tr("Start the conversion again and choose Replace to have them dropped and created again "
                          "with the source's rows, or choose another database on the target page."));
            return;
        }
    }
    // The rows are counted before the converter runs: a count made while
    // it reads would compete with it for the source.
    m_rowsEstimated = m_hooks.estimateRows ? m_hooks.estimateRows() : 0;
    const CmdLineInputs in = m_hooks.inputs ? m_hooks.inputs() : CmdLineInputs();
    if (saveImportCommandLine(in, m_hooks.accessCheck)) {
        // Marked before the converter writes anything: whatever ends this
        // conversion early, the wizard included, leaves the mark.
        markOutputIncomplete(tr("the conversion was started and did not finish"));
        m_runIdBefore = runMarkerId();
        // The record of the folder's earlier run goes first: a conversion
        // that does not finish leaves none that could vouch for its output.
        removeRunTarget(field("OUTFILESDIR"));
        m_startedTarget = m_hooks.pageTarget ? m_hooks.pageTarget().value_or(RunTarget()) : RunTarget();
        startExport();
    } else {
        removeImportCommandLine(in);
    }
}

void ExecutionRun::startExport()
{
    m_rowsExported = 0;
    m_rowsClock.invalidate();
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

QString ExecutionRun::importScriptPath() const
{
    const QString folder = field("OUTFILESDIR");
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + "/" + importScriptName());
}

bool ExecutionRun::checkStartImportConditions() const
{
    const QString script = importScriptPath();
    return !script.isEmpty() && QFileInfo(script).isFile() && incompleteOutputReason().isEmpty() &&
           importTargetRefusal().isEmpty();
}

QString ExecutionRun::importTargetRefusal() const
{
    const QString id = runMarkerId();
    if (id.isEmpty() || m_sessionRuns.contains(id) || !m_hooks.pageTarget)
        return {};
    const RunTargetRecord record = readRunTarget(field("OUTFILESDIR"));
    // A run whose target no record tells is asked about on Start Import.
    if (!record.found || record.runId != id)
        return {};
    const std::optional<RunTarget> page = m_hooks.pageTarget();
    if (!page || record.target.sameAs(*page))
        return {};
    return tr("the finished run in the results folder was made for another target (%1) than the one on the "
              "target page (%2)")
        .arg(record.target.describe(), page->describe());
}

QString ExecutionRun::finishedRunWritten() const
{
    // The converter writes its marker last, once the run is whole; a general
    // script of no marker (not made by a run of this kind) tells its own time.
    const QString folder = field("OUTFILESDIR");
    if (folder.isEmpty())
        return {};
    QFileInfo written(QDir::cleanPath(folder + "/" + Vqe::RunMarker::kFileName));
    if (!written.isFile())
        written = QFileInfo(importScriptPath());
    if (importScriptPath().isEmpty() || !written.isFile())
        return {};
    return written.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void ExecutionRun::recordRunTarget()
{
    if (!outputOfThisRunComplete())
        return;
    const QString id = runMarkerId();
    m_sessionRuns.insert(id, m_startedTarget);
    QString error;
    if (!writeRunTarget(field("OUTFILESDIR"), id, m_startedTarget, &error))
        DMWzdLogger::getInstance() << tr("The target of the run could not be recorded in the results folder:")
                                   << " " << error << "\n";
}

void ExecutionRun::importNotStarted(QString const& what, QString const& solution)
{
    if (!m_importOutput)
        return;
    appendHtml(m_importOutput, QString("<br/><b>%1:</b> %2<br/><br/><b>%3:</b> %4")
                                   .arg(tr("Stopped"), what.toHtmlEscaped(), tr("Solution"), solution.toHtmlEscaped()));
}

bool ExecutionRun::confirmImportTarget(bool& samePageTarget)
{
    samePageTarget = true;
    if (!m_hooks.pageTarget)
        return true;
    const std::optional<RunTarget> page = m_hooks.pageTarget();
    if (!page)
        return true;
    const QString id = runMarkerId();
    const bool ours = m_sessionRuns.contains(id);
    RunTarget run;
    bool known = ours;
    if (ours) {
        run = m_sessionRuns.value(id);
    } else {
        const RunTargetRecord record = readRunTarget(field("OUTFILESDIR"));
        known = record.found && record.runId == id;
        if (known)
            run = record.target;
    }
    samePageTarget = known && run.sameAs(*page);
    if (ours && samePageTarget)
        return true;
    if (m_hooks.importOtherRun && m_hooks.importOtherRun(run, *page))
        return true;
    const QString what = !known ? tr("The import was not started: the results folder holds a finished run that "
                                     "this wizard did not make, and which target its scripts import into is not "
                                     "recorded. The target page names %1.")
                                      .arg(page->describe())
                         : samePageTarget ? tr("The import was not started: the results folder holds a run of an "
                                               "earlier session, made for %1.")
                                                .arg(run.describe())
                                          : tr("The import was not started: the finished run in the results folder "
                                               "was made for %1, the target page names %2.")
                                                .arg(run.describe(), page->describe());
    importNotStarted(what, tr("Start the conversion to make the scripts for the target on the target page, then "
                              "the import; or start the import again and choose Import to load that run."));
    return false;
}

QString ExecutionRun::runMarkerRefusal() const
{
    const QString script = importScriptPath();
    if (script.isEmpty() || !QFileInfo(script).isFile())
        return {};
    // The converter writes its run marker last, after a whole general
    // script: a folder without one holds a run that was cut short or is
    // still going on, whoever started it (the wizard's own mark is lost
    // when the wizard is killed, or the run came from the command line).
    const QString marker = QDir::cleanPath(QFileInfo(script).absolutePath() + "/" + Vqe::RunMarker::kFileName);
    if (!QFileInfo(marker).isFile())
        return tr("the conversion that wrote it did not finish: its run marker %1 is missing")
            .arg(QDir::toNativeSeparators(marker));
    // The marker names its run and data files: a script of another run or
    // a data file that is gone is refused as the launcher refuses it.
    const std::string refusal = Vqe::RunMarker::Check(QFile::encodeName(script).toStdString());
    return QString::fromLocal8Bit(refusal.c_str());
}

QString ExecutionRun::runMarkerId() const
{
    const QString folder = field("OUTFILESDIR");
    if (folder.isEmpty())
        return {};
    QFile marker(QDir::cleanPath(folder + "/" + Vqe::RunMarker::kFileName));
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    const QString first = QString::fromUtf8(marker.readLine(256)).trimmed();
    const QString word = QString::fromLatin1(Vqe::RunMarker::kWord) + " ";
    return first.startsWith(word) ? first.mid(word.size()) : QString();
}

bool ExecutionRun::outputOfThisRunComplete() const
{
    // The converter removes the marker of an earlier run before it writes
    // anything and writes its own last, once its general script and the
    // data files of the objects it converted are whole; an earlier run's
    // marker left by a converter that stopped at once is not this run's.
    const QString script = importScriptPath();
    if (script.isEmpty() || !QFileInfo(script).isFile())
        return false;
    const QString id = runMarkerId();
    return !id.isEmpty() && id != m_runIdBefore && runMarkerRefusal().isEmpty();
}

QString ExecutionRun::markerPath() const
{
    const QString folder = field("OUTFILESDIR");
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder + "/" + kIncompleteOutputMarker);
}

QString ExecutionRun::incompleteOutputReason() const
{
    const QString marker = markerPath();
    if (marker.isEmpty())
        return {};
    QFile file(marker);
    if (file.exists()) {
        // The marker's first line, held to a length a message can show.
        QString reason;
        if (file.open(QIODevice::ReadOnly))
            reason = QString::fromUtf8(file.readLine(1024)).trimmed();
        return reason.isEmpty() ? tr("the conversion did not finish") : reason;
    }
    if (!m_incompleteReason.isEmpty() && m_incompleteFolder == QFileInfo(marker).absolutePath())
        return m_incompleteReason;
    return runMarkerRefusal();
}

void ExecutionRun::markOutputIncomplete(QString const& reason)
{
    const QString marker = markerPath();
    if (marker.isEmpty())
        return;
    m_incompleteReason = reason;
    m_incompleteFolder = QFileInfo(marker).absolutePath();
    if (accessories::writeWholeFile(marker, reason.toUtf8() + "\n", 0600))
        return;
    DMWzdLogger::getInstance() << tr("The results folder could not be marked as incomplete:") << " " << marker
                               << "\n";
}

void ExecutionRun::markOutputComplete()
{
    m_incompleteReason.clear();
    m_incompleteFolder.clear();
    const QString marker = markerPath();
    if (!marker.isEmpty())
        QFile::remove(marker);
}

void ExecutionRun::openResultsFolder(QWidget* parent)
{
    openResultFile(parent, field("OUTFILESDIR"),
                   tr("The results folder does not exist yet: it is made when a conversion starts."));
}

void ExecutionRun::openReport(QWidget* parent)
{
    const bool terminated = m_exportStatus == VqQtApp::Terminated;
    const QString text = terminated ? tr("No report was written: the conversion was terminated by the user. Run "
                                         "the conversion again and let it finish.")
                                    : tr("No report was found: the converter writes it at the end of a "
                                         "conversion. Run the conversion again and let it finish.");
    openResultFile(parent, conversionReportPath(field("OUTFILESDIR")), text);
}

void ExecutionRun::startImport()
{
    const bool afterConversion = std::exchange(m_importAfterConversion, false);
    if (m_stage != Idle)
        return;
    emit importStarting();
    if (checkStartImportConditions()) {
        if (m_importOutput)
            m_importOutput->clear();
        // The import runs the scripts of the results folder and loads its
        // data files under this user's account: in a folder another user
        // may write (one of an earlier session, made under a careless
        // umask), a script planted or swapped there would run instead.
        if (const QString open = accessories::folderOthersCanChange(field("OUTFILESDIR")); !open.isEmpty()) {
            importNotStarted(tr("The import was not started: other users can write in the folder %1, so the "
                                "scripts and data files it runs could be theirs.")
                                 .arg(open),
                             tr("Take the write access of the group and others away from it (chmod go-w) and "
                                "start the import again, or choose a results folder of your own."));
            return;
        }
        // Nothing is dropped or loaded before the user has said which
        // target the run goes into.
        bool samePageTarget = true;
        if (!confirmImportTarget(samePageTarget))
            return;
        // An import the user starts into the page's target meets what an
        // earlier import left there, as a conversion's import does; the
        // question of another target's run has named that target already.
        if (!afterConversion && samePageTarget && m_hooks.existingTargetObjects && flag("GENERATEIMPORTSCRIPTS")) {
            const QStringList existing = m_hooks.existingTargetObjects();
            if (!existing.isEmpty() && !(m_hooks.importOverExisting && m_hooks.importOverExisting(existing))) {
                importNotStarted(tr("The import was not started: %n object(s) of this run exist in the target "
                                    "already: %1",
                                    nullptr, int(existing.size()))
                                     .arg(existing.join(", ")),
                                 tr("Start the import again and choose Replace to have them dropped and created "
                                    "again with the run's rows, or choose another database on the target page and "
                                    "start the conversion."));
                return;
            }
        }
        initImportProgressBar();
        startProcess(Import, true);
        return;
    }
    const CommandLine shown = composeCmdLine(m_hooks.inputs ? m_hooks.inputs() : CmdLineInputs(), false, false, true);
    if (!m_importOutput)
        return;
    m_importOutput->clear();
    appendPlain(m_importOutput, shown.oneLine(), false);
    if (const QString reason = importTargetRefusal(); !reason.isEmpty()) {
        importNotStarted(tr("The import was not started: %1.").arg(reason),
                         tr("Start the conversion to make the scripts for the target on the target page, or choose "
                            "the run's target on the target page."));
        return;
    }
    if (const QString reason = incompleteOutputReason(); !reason.isEmpty()) {
        // Half-written data files would load as if they were the tables.
        appendHtml(m_importOutput,
                   QString("<br/><b>%1:</b> %2 %3 (%4). %5<br/><br/><b>%6:</b> %7")
                       .arg(tr("Error"), tr("The import was not started: the conversion into"),
                            QDir::toNativeSeparators(field("OUTFILESDIR")).toHtmlEscaped(), reason.toHtmlEscaped(),
                            tr("Its data files and scripts are incomplete."), tr("Solution"),
                            tr("Run the conversion again and let it finish, then start the import.")));
        return;
    }
    appendHtml(m_importOutput,
               QString("<br/><b>%1:</b> %2 (%3 %4) %5.<br/><br/>")
                       .arg(tr("Error"), tr("The import process was not initiated because the import script"),
                            importScriptName().toHtmlEscaped(), tr("file"), tr("is missed")) +
                   QString("<b>%1:</b> %2")
                       .arg(tr("Solution"),
                            tr("Please re-run the conversion process and wait until it is completed and rerun the "
                               "import. If the issue persists, the conversion log and the report "
                               "(reports/index.html) name what stopped it.")));
}

bool ExecutionRun::forgetEarlierProject()
{
    const bool ran = m_exportStatus != VqQtApp::NotStarted || m_importStatus != VqQtApp::NotStarted ||
                     m_conversionEnd.outcome != VqQtApp::StageOutcome::NotRun ||
                     m_importEnd.outcome != VqQtApp::StageOutcome::NotRun || m_conversionNotStarted;
    if (m_stage != Idle || !ran)
        return false;
    m_conversionEnd = {};
    m_importEnd = {};
    m_stat = {};
    m_exportStatus = VqQtApp::NotStarted;
    m_importStatus = VqQtApp::NotStarted;
    m_conversionFailures.clear();
    m_manualWork.clear();
    m_rowsExported = 0;
    m_conversionNotStarted = false;
    m_barSilent.clear();
    m_barBeforeSilence.clear();
    for (QTextEdit* pane : {m_conversionOutput.data(), m_importOutput.data()})
        if (pane)
            pane->clear();
    if (m_bar) {
        m_bar->setValue(0);
        m_bar->setFormat(QString());
        ProgressBarAnimated::setOutcome(m_bar, QString());
    }
    return true;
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
    m_importStopping = false;
    m_conversionStopping = false;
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
    // The passwords reach the children through their environment only, and
    // only those of the pages: none from the wizard's own environment. The
    // launcher gets the target's alone, which its password script reads.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QString::fromLatin1(kSourcePasswordVariable));
    environment.remove(QString::fromLatin1(kTargetPasswordVariable));
    // The child starts each datagram with this run's token; a token of the
    // wizard's own environment is no child's.
    environment.remove(QString::fromLatin1(SocketEventSender::kTokenVariable));
    if (m_events)
        environment.insert(QString::fromLatin1(SocketEventSender::kTokenVariable),
                           QString::fromStdString(m_eventToken));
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

void ExecutionRun::clearSilenceFromBar()
{
    if (!m_barSilent.isEmpty() && m_bar && m_bar->format() == m_barSilent)
        m_bar->setFormat(m_barBeforeSilence);
    m_barSilent.clear();
    m_barBeforeSilence.clear();
}

void ExecutionRun::heardFromStage()
{
    clearSilenceFromBar();
    if (m_stage == Idle)
        m_silence->stop();
    else
        m_silence->start(m_silenceMs);
}

void ExecutionRun::sayStageSilent()
{
    // Only a stage whose child still runs can be waiting for a database.
    if (m_stage == Idle || m_process->state() != QProcess::Running)
        return;
    const int seconds = (m_silenceMs + 999) / 1000;
    // The bar is where the eye rests while a stage runs: it says the
    // silence as well as the pane, and the text it had comes back when the
    // stage speaks again. Its own text stays first.
    if (m_bar && m_barSilent.isEmpty()) {
        m_barBeforeSilence = m_bar->format();
        const QString waiting =
            m_stage == Export
                ? tr("no word from the converter for %n second(s), waiting for the source", nullptr, seconds)
                : tr("no word from the import for %n second(s), waiting for the target", nullptr, seconds);
        m_barSilent = (m_barBeforeSilence.isEmpty() ? QString() : m_barBeforeSilence + ": ") + waiting;
        m_bar->setFormat(m_barSilent);
    }
    if (m_stage == Export)
        appendHtml(m_conversionOutput,
                   "<b>" + tr("No word from the converter for %n second(s):", nullptr, seconds) + "</b> " +
                       tr("it is waiting, most likely for the source database, which may have stopped answering "
                          "(a server that is down or a network that is cut). The bar moves on when the source "
                          "answers again; Terminate Conversion stops the run.").toHtmlEscaped());
    else
        appendHtml(m_importOutput,
                   "<b>" + tr("No word from the import for %n second(s):", nullptr, seconds) + "</b> " +
                       tr("it is waiting, most likely for the target database, which may have stopped answering "
                          "(a server that is down, a network that is cut, or a lock another session holds). The bar "
                          "moves on when the target answers again; Terminate Import stops the import.")
                           .toHtmlEscaped());
}

void ExecutionRun::showOutput()
{
    heardFromStage();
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
            // Only a conversion that ended by itself with success fills the
            // bar; one that was stopped keeps where it got to.
            if (m_exportStatus == VqQtApp::Running && m_process->exitStatus() == QProcess::NormalExit &&
                m_process->exitCode() == 0)
                setMaxConversionProgress();
            appendHtml(m_conversionOutput, "<b>Export process finished.</b>");
            m_conversionJustEnded = true;
        } else if (m_stage == Import) {
            // Only an import that ended by itself with success fills the
            // bar; a terminated, failed or crashed one says so where it got
            // to (a table it was loading may hold part of its rows).
            if (m_bar && m_importStatus == VqQtApp::Running && m_process->exitStatus() == QProcess::NormalExit &&
                m_process->exitCode() == 0) {
                m_bar->setValue(m_bar->maximum());
                m_bar->setFormat(tr("Import process") + " 100%");
            }
        }
        m_stage = Idle;
    } else if (state == QProcess::Starting) {
        if (m_stage == Export) {
            resetExportImportStatistics();
            m_importStatus = VqQtApp::NotStarted;
            m_conversionEnd = {VqQtApp::StageOutcome::Running, 0, 0};
            m_conversionFailures.clear();
            m_manualWork.clear();
            m_importEnd = {};
        } else if (m_stage == Import) {
            resetImportStatistics();
            m_importEnd = {VqQtApp::StageOutcome::Running, 0, 0};
            m_importCountsSeen = false;
        }
    }
    // A child the user terminated while it was being started stays
    // terminated when its start is seen after.
    if (state == QProcess::Starting || state == QProcess::Running) {
        if (m_stage == Export && (state == QProcess::Starting || m_exportStatus != VqQtApp::Terminated))
            m_exportStatus = VqQtApp::Running;
        else if (m_stage == Import && (state == QProcess::Starting || m_importStatus != VqQtApp::Terminated))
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
    m_silence->stop();
    clearSilenceFromBar();
    const ExecStage ended = m_runStage;
    // The converter ends with 255 too when it converted every object but
    // left parts of the source for manual work (a column's collation, a key
    // it left out): its report names them and no object failed. Such a run
    // finished; its import goes as after any finished conversion.
    bool manualOnly = false;
    if (m_exportStatus == VqQtApp::Running)
        m_manualWork.clear();
    if (m_exportStatus == VqQtApp::Running && exitStatus == QProcess::NormalExit && exitCode == kConverterFailed &&
        m_conversionFailures.isEmpty() && outputOfThisRunComplete()) {
        const RunReport report = readRunReport(runReportDataPath(field("OUTFILESDIR")));
        manualOnly = report.found && report.failedObjects == 0 && !report.manualWork.isEmpty();
        if (manualOnly)
            m_manualWork = report.manualWork;
    }
    const bool failed = (exitStatus == QProcess::CrashExit || exitCode != 0) && !manualOnly;
    if (failed)
        markOpenNodes(Failed);
    if (failed && exitStatus != QProcess::CrashExit &&
        (m_exportStatus == VqQtApp::Running || m_importStatus == VqQtApp::Running))
        appendHtml(pane(ended), QString("<b>%1 %2.</b>").arg(tr("The process ended with exit code")).arg(exitCode));
    if (exitStatus == QProcess::CrashExit && (m_exportStatus == VqQtApp::Running || m_importStatus == VqQtApp::Running))
        appendHtml(pane(ended), QString("<b>%1</b>").arg(tr("The process crashed.")));
    const VqQtApp::ProcessStatus result = exitStatus == QProcess::CrashExit ? VqQtApp::Crashed : VqQtApp::Finished;
    const VqQtApp::StageOutcome outcome = exitStatus == QProcess::CrashExit ? VqQtApp::StageOutcome::Crashed
                                          : failed                         ? VqQtApp::StageOutcome::Failed
                                                                           : VqQtApp::StageOutcome::Finished;
    if (m_exportStatus == VqQtApp::Running || m_importStatus == VqQtApp::Running)
        endStage(m_exportStatus == VqQtApp::Running ? Export : Import, outcome, exitCode);
    if (m_importStatus == VqQtApp::Running && failed)
        setBarText(exitStatus == QProcess::CrashExit ? tr("Import process crashed at") : tr("Import process failed at"));
    if (m_importStatus == VqQtApp::Running && failed)
        ProgressBarAnimated::setOutcome(m_bar, ProgressBarAnimated::kOutcomeFailed);
    if (m_exportStatus == VqQtApp::Running) {
        m_exportStatus = result;
        // A converter that fails some objects and goes on (/NSTOP) ends
        // with a non-zero code after a whole output for the others: its
        // run marker says so.
        const bool partial = failed && exitStatus == QProcess::NormalExit && outputOfThisRunComplete();
        if (failed && !partial) {
            markOutputIncomplete(exitStatus == QProcess::CrashExit
                                     ? tr("the converter crashed")
                                     : tr("the converter ended with exit code %1").arg(exitCode));
            setBarText(tr("Conversion process failed at"));
            ProgressBarAnimated::setOutcome(m_bar, ProgressBarAnimated::kOutcomeFailed);
        } else {
            markOutputComplete();
            recordRunTarget();
        }
        if (manualOnly) {
            m_conversionEnd.percent = 100;
            if (m_bar) {
                m_bar->setValue(m_bar->maximum());
                m_bar->setFormat(tr("Conversion process finished, %n item(s) left for manual work", nullptr,
                                    int(m_manualWork.size())));
            }
            ProgressBarAnimated::setOutcome(m_bar, QString());
            appendHtml(m_conversionOutput,
                       "<b>" +
                           tr("The conversion finished; %n item(s) are left for manual work:", nullptr,
                              int(m_manualWork.size())) +
                           "</b>");
            appendPlain(m_conversionOutput, m_manualWork.join("\n"), true);
            appendHtml(m_conversionOutput,
                       tr("No object failed, and the output is whole: Start Import imports it. The items above "
                          "are not in it: make them by hand in the target (the report names each)."));
        }
        if (partial) {
            // Every object was reached.
            m_conversionEnd.percent = 100;
            if (m_bar)
                m_bar->setValue(m_bar->maximum());
            if (m_bar)
                m_bar->setFormat(tr("Conversion process ended, %n object(s) failed", nullptr,
                                    int(m_conversionFailures.size())));
            ProgressBarAnimated::setOutcome(m_bar, ProgressBarAnimated::kOutcomeFailed);
            appendHtml(m_conversionOutput,
                       "<b>" +
                           tr("The conversion failed for %n object(s):", nullptr, int(m_conversionFailures.size())) +
                           "</b>");
            appendPlain(m_conversionOutput, m_conversionFailures.join("\n"), true);
            appendHtml(m_conversionOutput,
                       tr("Its output is whole for the other objects (the converter's run marker vouches for it): "
                          "Start Import imports them, without the failed ones."));
        }
        const bool importable = m_conversionJustEnded && (!failed || partial) && flag("GENERATEIMPORTSCRIPTS") &&
                                (!m_hooks.autoStartImport || m_hooks.autoStartImport()) &&
                                checkStartImportConditions();
        const bool asked = manualOnly ? (!m_hooks.importWithManualWork || m_hooks.importWithManualWork(m_manualWork))
                           : partial  ? (m_hooks.importDespiteFailures &&
                                        m_hooks.importDespiteFailures(m_conversionFailures))
                                      : true;
        if (importable && asked) {
            m_importAfterConversion = true;
            emit exportFinished();
        }
    } else if (m_importStatus == VqQtApp::Running || (ended == Import && m_importStatus == VqQtApp::Terminated)) {
        // A terminated import stays terminated; its launcher, stopped by
        // the user's SIGTERM, still sends the counts of what it imported.
        const bool terminated = m_importStatus == VqQtApp::Terminated;
        if (!terminated)
            m_importStatus = result;
        // The launcher's counts are its last datagram, sent just before it
        // exits: the receiving thread may not have handed it over yet when
        // the process's end is seen, and the report would count nothing.
        // A launcher that exited is waited for, a few seconds at most (one
        // that ended early may never send them).
        if (exitStatus == QProcess::NormalExit && !m_importCountsSeen) {
            QEventLoop wait;
            QTimer bound;
            bound.setSingleShot(true);
            connect(&bound, &QTimer::timeout, &wait, &QEventLoop::quit);
            connect(this, &ExecutionRun::importCountsArrived, &wait, &QEventLoop::quit);
            bound.start(5000);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
        generateImportStatistics();
        if (!terminated)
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
    if (m_exportStatus == VqQtApp::Running || m_importStatus == VqQtApp::Running)
        endStage(m_exportStatus == VqQtApp::Running ? Export : Import, VqQtApp::StageOutcome::Crashed, 0);
    if (m_exportStatus == VqQtApp::Running) {
        markOutputIncomplete(tr("the converter could not be started"));
        if (m_bar)
            m_bar->setValue(0);
        setBarText(tr("Conversion process failed at"));
        ProgressBarAnimated::setOutcome(m_bar, ProgressBarAnimated::kOutcomeFailed);
        m_exportStatus = VqQtApp::Crashed;
    }
    else if (m_importStatus == VqQtApp::Running)
        m_importStatus = VqQtApp::Crashed;
    m_conversionJustEnded = false;
    emit stageChanged();
}

void ExecutionRun::killGroup()
{
    const qint64 pid = m_process->processId();
    if (pid > 0 && m_runStage == Import) {
        // The launcher runs the script in a group of its own; only a group
        // that an import of this launcher still holds the lock for is the
        // import's (the ids of an ended import may be others' by now).
        const QString script = importScriptPath();
        if (!script.isEmpty()) {
            const QString lock = QFileInfo(script).absolutePath() + "/" + Vqe::ImportLock::kFileName;
            if (const pid_t group = Vqe::ImportLock::HeldGroup(QFile::encodeName(lock).toStdString(), pid_t(pid)))
                ::kill(-group, SIGKILL);
        }
    }
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    m_process->kill();
}

void ExecutionRun::stopImport()
{
    // The launcher stops the import itself: on SIGTERM it stops the script's
    // process group, waits for the script and its clients, writes its log
    // and exits with its "terminated" code, so that no client loads on and
    // a rerun finds the folder's import lock free. A launcher that has not
    // exited in time, or a second Terminate, is killed with both groups.
    const qint64 pid = m_process->processId();
    if (m_importStopping || pid <= 0) {
        killGroup();
        return;
    }
    m_importStopping = true;
    ::kill(pid_t(pid), SIGTERM);
    QTimer::singleShot(kImportStopGraceMs, this, [this, pid] {
        if (m_process->state() != QProcess::NotRunning && m_process->processId() == pid)
            killGroup();
    });
}

void ExecutionRun::stopConversion()
{
    // The converter stops itself on SIGTERM: it writes its report data with
    // the run's end and removes the files it had half written, then exits.
    // The whole group is told, so that a converter it started stops alike;
    // one that has not exited in time, or a second Terminate, is killed.
    const qint64 pid = m_process->processId();
    if (m_conversionStopping || pid <= 0) {
        killGroup();
        return;
    }
    m_conversionStopping = true;
    ::kill(-pid_t(pid), SIGTERM);
    QTimer::singleShot(kConversionStopGraceMs, this, [this, pid] {
        if (m_process->state() != QProcess::NotRunning && m_process->processId() == pid)
            killGroup();
    });
}

void ExecutionRun::terminateProcess()
{
    const bool active = m_stage != Idle;
    if (m_stage == Export) {
        raiseBarToObjectsReached();
        markOutputIncomplete(tr("the conversion was terminated by the user"));
        setBarText(tr("Conversion process terminated at"));
        ProgressBarAnimated::setOutcome(m_bar, ProgressBarAnimated::kOutcomeStopped);
        endStage(Export, VqQtApp::StageOutcome::Terminated, 0);
    } else if (m_stage == Import) {
        setBarText(tr("Import process terminated at"));
        if (m_bar)
            m_bar->setFormat(m_bar->format() + importRowsText());
        ProgressBarAnimated::setOutcome(m_bar, ProgressBarAnimated::kOutcomeStopped);
        endStage(Import, VqQtApp::StageOutcome::Terminated, 0);
    }
    if (m_stage == Import)
        stopImport();
    else if (m_stage == Export)
        stopConversion();
    else
        killGroup();
    m_exportStatus = VqQtApp::Terminated;
    m_importStatus = VqQtApp::Terminated;
    markOpenNodes(Terminated);
    if (active)
        appendHtml(pane(m_stage), "<b>Process terminated by user.</b>");
}

void ExecutionRun::raiseBarToObjectsReached()
{
    // Without a row count the bar follows the converter's own fraction,
    // which moves between objects only: a conversion stopped in a long
    // table would say 0% beside the objects it had done. The share of the
    // selected objects the converter has finished is progress it made.
    if (!m_bar || m_bar->maximum() == 0 || m_rowsEstimated > 0)
        return;
    const std::uint64_t selected =
        m_stat.totalObjects > m_stat.additionalObjects ? m_stat.totalObjects - m_stat.additionalObjects : 0;
    if (selected == 0)
        return;
    const double done = double(m_stat.convertedObjects + m_stat.failedOnConversion) / double(selected);
    const int value = int(std::min(1.0, done) * m_bar->maximum());
    if (value > m_bar->value())
        m_bar->setValue(value);
}

int ExecutionRun::barPercent() const
{
    if (!m_bar || m_bar->maximum() == 0)
        return 0;
    return int(double(m_bar->value()) / m_bar->maximum() * 100);
}

void ExecutionRun::endStage(ExecStage stage, VqQtApp::StageOutcome outcome, int exitCode)
{
    VqQtApp::StageEnd& end = stage == Export ? m_conversionEnd : m_importEnd;
    // The user's termination is what ended it, whatever the killed child
    // reports after.
    if (end.outcome == VqQtApp::StageOutcome::Terminated)
        return;
    end.outcome = outcome;
    end.exitCode = exitCode;
    end.percent = outcome == VqQtApp::StageOutcome::Finished ? 100 : barPercent();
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
    ProgressBarAnimated::setOutcome(m_bar, QString());
    m_bar->setFormat(tr("Conversion process") + " 0%" + rowsText(false));
}

QString ExecutionRun::rowsText(bool withRate) const
{
    const QLocale locale;
    QString text;
    if (m_rowsEstimated > 0)
        text = tr("%1 of about %2 rows").arg(locale.toString(m_rowsExported), locale.toString(m_rowsEstimated));
    else if (m_rowsExported > 0)
        text = tr("%1 rows").arg(locale.toString(m_rowsExported));
    else
        return QString();
    if (withRate && m_rowsClock.isValid() && m_rowsExported > 0) {
        const qint64 ms = m_rowsClock.elapsed();
        if (ms >= 1000)
            text += ", " + tr("%1 rows/s").arg(locale.toString(qint64(double(m_rowsExported) * 1000.0 / double(ms))));
        if (m_rowsEstimated > 0)
            if (const QString left = timeLeftText(ms, double(m_rowsExported) / double(m_rowsEstimated)); !left.isEmpty())
                text += ", " + left;
    }
    return " (" + text + ")";
}

void ExecutionRun::showRowsProgress()
{
    if (!m_bar || m_bar->maximum() == 0 || m_exportStatus != VqQtApp::Running)
        return;
    // An estimate may be low: the bar stops short of full until the
    // converter has finished. Without one the converter's fraction stays,
    // and the rows so far are said beside it.
    if (m_rowsEstimated > 0) {
        const double fraction = std::min(0.999, double(m_rowsExported) / double(m_rowsEstimated));
        m_bar->setValue(std::max(m_bar->value(), int(fraction * kConversionScale)));
    }
    const double percent = double(m_bar->value()) / m_bar->maximum() * 100;
    m_bar->setFormat(tr("Conversion process") + " " + QString::number(percent, 'g', 4) + "%" + rowsText(true));
}

void ExecutionRun::initExportProgressBar()
{
    setMinConversionProgress();
    if (m_bar)
        m_bar->setMaximum(kConversionScale);
}

void ExecutionRun::setConversionProgress(double fraction)
{
    // With the rows known, the bar follows them instead.
    if (!m_bar || !usableFraction(fraction) || m_rowsEstimated > 0)
        return;
    m_bar->setValue(int(fraction * kConversionScale));
    setBarText(tr("Conversion process"));
    if (m_bar->maximum() != 0)
        m_bar->setFormat(m_bar->format() + rowsText(true));
}

void ExecutionRun::setMaxConversionProgress()
{
    if (!m_bar)
        return;
    // The text first: whoever watches the value sees the text that goes
    // with it.
    m_bar->setFormat(tr("Conversion process") + " 100%" + rowsText(false));
    m_bar->setValue(m_bar->maximum());
}

void ExecutionRun::initImportProgressBar()
{
    m_importRows = -1;
    m_importRowsTotal = -1;
    if (!m_bar || !QFileInfo(field("OUTFILESDIR")).isDir())
        return;
    m_bar->setValue(0);
    ProgressBarAnimated::setOutcome(m_bar, QString());
    m_bar->setFormat(tr("Import process") + " 0%");
    m_bar->setMaximum(100);
    m_importClock.start();
}

int ExecutionRun::importRowsPercent() const
{
    if (m_importRows < 0 || m_importRowsTotal <= 0)
        return 0;
    return int(std::min(99.0, std::floor(double(m_importRows) * 100.0 / double(m_importRowsTotal))));
}

QString ExecutionRun::importRowsText() const
{
    if (m_importRows < 0 || m_importRowsTotal <= 0)
        return {};
    const QLocale locale;
    return " (" + tr("%1 of %2 rows").arg(locale.toString(m_importRows), locale.toString(m_importRowsTotal)) + ")";
}

QString ExecutionRun::timeLeftText(qint64 elapsedMs, double fraction)
{
    if (elapsedMs < 1000 || !(fraction > 0.0) || fraction >= 1.0)
        return {};
    const qint64 seconds = qint64(std::ceil(double(elapsedMs) / 1000.0 * (1.0 - fraction) / fraction));
    if (seconds < 60)
        return tr("about %n s left", nullptr, int(std::max<qint64>(seconds, 1)));
    const qint64 minutes = (seconds + 59) / 60;
    if (minutes < 60)
        return tr("about %n min left", nullptr, int(minutes));
    return tr("about %1 h %2 min left").arg(minutes / 60).arg(minutes % 60);
}

void ExecutionRun::setImportProgress(double fraction, qint64 rows, qint64 rowsTotal)
{
    if (rows >= 0 && rowsTotal >= 0) {
        m_importRows = rows;
        m_importRowsTotal = rowsTotal;
    }
    if (!m_bar || !usableFraction(fraction))
        return;
    // With the rows known the bar follows them, as the conversion's does:
    // the scripts' share says little of a run whose tables differ in size.
    // It stops short of full until the launcher has ended.
    const bool byRows = m_importRowsTotal > 0 && m_importRows >= 0;
    if (byRows)
        fraction = std::min(0.99, double(m_importRows) / double(m_importRowsTotal));
    m_bar->setValue(byRows ? importRowsPercent() : int(fraction * 100));
    setBarText(tr("Import process"));
    QString detail;
    if (byRows)
        detail = tr("%1 of %2 rows").arg(QLocale().toString(m_importRows), QLocale().toString(m_importRowsTotal));
    if (m_importClock.isValid() && m_importStatus == VqQtApp::Running)
        if (const QString left = timeLeftText(m_importClock.elapsed(), fraction); !left.isEmpty())
            detail += (detail.isEmpty() ? "" : ", ") + left;
    if (!detail.isEmpty())
        m_bar->setFormat(m_bar->format() + " (" + detail + ")");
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
    heardFromStage();
    if (m_importStatus == VqQtApp::Running) {
        setImportProgress(e->progress(), e->rows(), e->rowsTotal());
    } else if (m_exportStatus == VqQtApp::Running) {
        setConversionProgress(e->progress());
    } else if (m_runStage == Import && m_importStatus == VqQtApp::Terminated && e->rowsTotal() > 0 &&
               e->rows() >= 0) {
        // A terminated launcher gives its last rows as it ends: the bar and
        // the report say where the import got to by the launcher's count,
        // not by the bar's last value before the stop.
        m_importRows = e->rows();
        m_importRowsTotal = e->rowsTotal();
        if (m_bar) {
            m_bar->setValue(importRowsPercent());
            setBarText(tr("Import process terminated at"));
            m_bar->setFormat(m_bar->format() + importRowsText());
        }
        m_importEnd.percent = barPercent();
    }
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
    // A terminated converter's last list, sent as it stops, would undo the
    // page's terminated marks: the page ended the stage already.
    if (!e || (m_exportStatus == VqQtApp::Terminated && m_conversionStopping))
        return;
    heardFromStage();
    m_stat.totalObjects = m_stat.additionalObjects = m_stat.convertedObjects = 0;
    m_stat.failedOnConversion = m_stat.conversionWarnings = m_stat.skippedImportObjects = 0;
    m_conversionFailures.clear();
    for (ObjectToWED const& item : e->items())
        if (item.status == "failed") {
            const char* folder = folderOfType(item.type);
            m_conversionFailures << (folder ? QString::fromLatin1(folder) : QString::fromStdString(item.type)) + ": " +
                                        QString::fromUtf8(item.name.c_str());
        }
    ConvertingObjectStatus overall = Ok;
    bool failedSeen = false;
    TreeItem* converting = m_tree ? m_tree->convertingItem() : nullptr;
    // Every event holds the whole list: its tables' rows are the run's.
    qint64 rows = 0;
    for (ObjectToWED const& item : e->items()) {
        if (item.type == "TABLE" && item.rows > 0)
            rows += item.rows;
        if (item.type == "TABLE" && item.status == "processing" && !m_rowsClock.isValid())
            m_rowsClock.start();
    }
    if (rows != m_rowsExported) {
        m_rowsExported = rows;
        showRowsProgress();
    }
    for (ObjectToWED const& item : e->items()) {
        ++m_stat.totalObjects;
        const char* folderName = folderOfType(item.type);
        if (!folderName) {
            ++m_stat.additionalObjects;
            continue;
        }
        const std::string& status = item.status;
        // The counts are the converter's, whether or not the tree shows the
        // object under the same name.
        if (status == "ok" || status == "ok_skip_import") {
            ++m_stat.convertedObjects;
            if (status == "ok_skip_import")
                ++m_stat.skippedImportObjects;
        } else if (status == "failed") {
            ++m_stat.failedOnConversion;
            failedSeen = true;
        } else if (status == "stage_1_truncated" || status == "stage_1_aborted") {
            ++m_stat.conversionWarnings;
        }
        if (status == "processing" || status.find("stage_1") != std::string::npos)
            overall = Processing;
        TreeItem* folder = converting ? converting->getChildByName(QString::fromLatin1(folderName)) : nullptr;
        TreeItem* object = objectNode(folder, QString::fromUtf8(item.name.c_str()));
        if (!object)
            continue;
        TreeItem* data = object->getChildByName("Exporting Data");
        // A table's rows, once exported, on its data step (or on the table
        // when the run exports no data step of its own).
        if (item.rows >= 0) {
            TreeItem* shown = data ? data : object;
            shown->setDetail(QLocale().toString(qint64(item.rows)) + " " + (item.rows == 1 ? tr("row") : tr("rows")));
            m_tree->updateTreeItem(shown);
        }
        if (status == "processing") {
            object->setStatus(Processing);
            // A table's work starts with its data.
            if (data && open(data->status())) {
                data->setStatus(Processing);
                m_tree->updateTreeItem(data);
            }
            overall = Processing;
        } else if (status == "ok" || status == "ok_skip_import") {
            object->setStatus(Ok);
            // A table converted whole has its data exported too, also when
            // the event of its data step was not seen.
            if (data && open(data->status())) {
                data->setStatus(Ok);
                m_tree->updateTreeItem(data);
            }
            if (TreeItem* ddl = object->getChildByName("Generating DDL")) {
                ddl->setStatus(Ok);
                m_tree->updateTreeItem(ddl);
            }
        } else if (status == "failed") {
            object->setStatus(Failed);
        } else if (status.find("stage_1") != std::string::npos) {
            if (data) {
                data->setStatus(Ok);
                m_tree->updateTreeItem(data);
            }
            if (TreeItem* ddl = object->getChildByName("Generating DDL")) {
                ddl->setStatus(Processing);
                m_tree->updateTreeItem(ddl);
            }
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
    heardFromStage();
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
    m_importCountsSeen = true;
    emit importCountsArrived();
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
