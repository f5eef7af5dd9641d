// The run control of the execution page: the converter and then the import
// launcher in one QProcess, each with its program and argument vector, its
// working directory, its environment and its event port; their output in
// the two panes; the progress bar, the status tree and the counts from their
// events; the automatic import; the user's termination.
#pragma once

#include "runs/CommandLine.h"
#include "runs/EventReception.h"
#include "runs/RunTarget.h"
#include "runs/StatusTree.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringDecoder>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QProgressBar;
class QWidget;
class QTextEdit;

namespace VqQtApp {

// FilesProcessed: a run that converted files rather than database objects
// (the wizard never sets it; the summary then counts files).
enum ProcessStatus { NotStarted = 0, Running = 1, Terminated = 2, Finished = 3, Crashed = 4, FilesProcessed = 5 };

struct ExportImportStatistics {
    std::uint64_t totalObjects = 0;
    std::uint64_t addedFiles = 0;
    std::uint64_t additionalObjects = 0;
    std::uint64_t convertedObjects = 0;
    std::uint64_t failedOnConversion = 0;
    std::uint64_t conversionWarnings = 0;
    std::uint64_t migratedObjects = 0;
    std::uint64_t skippedImportObjects = 0;
    std::uint64_t failedOnImport = 0;
    std::uint64_t importWarnings = 0;
    std::uint64_t failedTotal = 0;
};

// How a stage of the run ended, as the report page says it: a non-zero
// exit is a failure even when the child ended by itself.
enum class StageOutcome { NotRun = 0, Running, Finished, Failed, Terminated, Crashed };

struct StageEnd {
    StageOutcome outcome = StageOutcome::NotRun;
    // How far the bar had got when the stage ended, in percent.
    int percent = 0;
    int exitCode = 0;
};

} // namespace VqQtApp

namespace MorvaneDMWzd {

// Written into the results folder when a conversion starts and removed only
// when it finishes with success: a terminated, failed or crashed conversion,
// or a wizard that ended during one, leaves it behind with its reason, and
// no import starts from that folder until a conversion finishes there.
inline constexpr const char* kIncompleteOutputMarker = "conversion_incomplete.txt";

class ExecutionRun : public QObject {
    Q_OBJECT
public:
    enum ExecStage { Export = 0, Import = 1, Idle = 2 };
    static constexpr std::uint16_t kFirstEventPort = 30001;
    static constexpr int kPortTries = 100;
    // How long a terminated import's launcher has to stop its script and
    // exit before it is killed: longer than the launcher gives the script.
    static constexpr int kImportStopGraceMs = 30000;
    // How long a terminated converter has to write its report data, remove
    // its half-written files and exit before its group is killed.
    static constexpr int kConversionStopGraceMs = 15000;
    // How long a running stage may say nothing (no output, no event) before
    // the page says that the database it waits for may have stopped
    // answering.
    static constexpr int kSilenceNoticeMs = 60000;

    struct Hooks {
        // The wizard's fields, options and target as they are now.
        std::function<CmdLineInputs()> inputs;
        // An option of the option store by wizard name (GCMD, IMPORTSYSTEM).
        std::function<QString(QString const&, QString const&)> option;
        // Whether the import starts by itself after a conversion.
        std::function<bool()> autoStartImport;
        // Asked before the import command file is written (shows its own
        // message); absent: the folder is taken as usable.
        std::function<bool(QString const&)> accessCheck;
        // Asked before a conversion whose import scripts are written: the
        // target's client logging in as the import will; empty when it did
        // (or could not be tried), else the client's refusal.
        std::function<QString()> checkTargetLogin;
        // Asked first: the source's data source logging in as the converter
        // will; empty when it did (or there is no source to try), else the
        // driver's refusal.
        std::function<QString()> checkSourceLogin;
        // Asked next: the objects of the run the target holds already
        // ("schema.name"); empty when none or when they could not be read.
        std::function<QStringList()> existingTargetObjects;
        // Asked when there are some: true to replace them (the run's scripts
        // drop them and create them again), false to stop.
        std::function<bool(QStringList const&)> replaceExisting;
        // Asked last, when the run exports data: the rows its tables hold
        // (the catalogue's estimate or a count); 0 or less when not known.
        // The bar then follows the rows exported over these.
        std::function<qint64()> estimateRows;
        // Asked, when the import would start by itself, after a conversion
        // that failed some objects and whose run marker vouches for the
        // output of the others ("Tables: name" each): true to import those.
        // Absent: the import waits for the user's Start Import.
        std::function<bool(QStringList const&)> importDespiteFailures;
        // Told, when the import would start by itself, after a conversion
        // that failed no object and left items for manual work ("kind:
        // object (note)" each): true to import. Absent: the import starts
        // as after any finished conversion.
        std::function<bool(QStringList const&)> importWithManualWork;
        // The target on the target page now; absent, or nothing: the run's
        // target is not compared with a page.
        std::function<std::optional<RunTarget>()> pageTarget;
        // Asked before an import of the folder's finished run when it is
        // not one this wizard made in this session for the page's target:
        // the run's target (empty when no record tells it) and the page's.
        // True to import it (into the run's target: its scripts name it).
        // Absent: refused.
        std::function<bool(RunTarget const&, RunTarget const&)> importOtherRun;
        // Asked before an import the user started, of a run made for the
        // page's target, when the target holds objects of the run already
        // (existingTargetObjects): true to import over them.
        std::function<bool(QStringList const&)> importOverExisting;
    };

    ExecutionRun(Hooks hooks, QTextEdit* conversionOutput, QTextEdit* importOutput, QProgressBar* bar,
                 QObject* parent = nullptr);
    ~ExecutionRun() override;

    void setTreeModel(TreeModel* model) { m_tree = model; }
    TreeModel* treeModel() const { return m_tree; }

    ExecStage stage() const { return m_stage; }
    int processState() const { return m_processState; }
    VqQtApp::ProcessStatus exportStatus() const { return m_exportStatus; }
    VqQtApp::ProcessStatus getImportStatus() const { return m_importStatus; }
    VqQtApp::ExportImportStatistics getExportImportStat() const { return m_stat; }
    // How the last conversion and the last import ended.
    VqQtApp::StageEnd conversionEnd() const { return m_conversionEnd; }
    // The objects the last conversion failed ("Tables: name"), from its
    // events.
    QStringList conversionFailures() const { return m_conversionFailures; }
    // What the last conversion, finished with no object failed, left for
    // manual work ("kind: object (note)"), from its report; empty after a
    // clean run or a failed one.
    QStringList manualWork() const { return m_manualWork; }
    VqQtApp::StageEnd importEnd() const { return m_importEnd; }
    QProcess* process() const { return m_process; }
    // The port the current stage's receiver bound; 0 when none.
    std::uint16_t eventPort() const { return m_eventPort; }
    // The token the current stage's receiver wants in each datagram, made
    // afresh with each receiver; empty when none.
    const std::string& eventToken() const { return m_eventToken; }

    // The general import script: GCMD, or without it the default name of
    // the import system; it must be a regular file of the results folder,
    // and the conversion that wrote the folder must have finished.
    bool checkStartImportConditions() const;
    // Why the results folder holds no finished conversion: empty when the
    // last conversion into it finished, else the reason kept in the
    // folder's incomplete marker or, when that file cannot be written, by
    // this run; without either, why the converter's run marker does not
    // vouch for the general script (missing, of another run, naming a data
    // file that is gone).
    QString incompleteOutputReason() const;
    // Why the folder's finished run is not offered for import: empty, or
    // (for a run of an earlier session whose record names a target other
    // than the target page's) both targets. A run this wizard made in this
    // session is offered, and asked about on Start Import.
    QString importTargetRefusal() const;
    // When the finished run in the results folder was written ("yyyy-MM-dd
    // HH:mm:ss", from its run marker), or empty when the folder holds none.
    QString finishedRunWritten() const;
    // The last conversion asked for in this session did not start (a source
    // or target that refused, a rerun the user stopped): what Start Import
    // offers then is the folder's earlier run, never this conversion's.
    bool conversionNotStarted() const { return m_conversionNotStarted; }
    bool createEventHandler(std::uint16_t& port);
    // Another project was opened: what the last conversion and import of
    // the earlier one did (their ends, counts, panes and bar) is not this
    // project's. Nothing while a stage runs; true when there was something
    // to forget (the panes are empty then).
    bool forgetEarlierProject();
    // The silence after which a stage's pane says so (kSilenceNoticeMs).
    void setSilenceNoticeMs(int ms) { m_silenceMs = ms; }

    // "Export Folder..." and "Open Report...": the desktop's handler opens
    // the results folder or the converter's report page; one that is not
    // there or that nothing could open is explained, with its path, in a
    // box under parent.
    void openResultsFolder(QWidget* parent = nullptr);
    void openReport(QWidget* parent);
    void destroyEventHandler();

    // The rows the running conversion is expected to export (0 or less:
    // unknown, the bar follows the converter's own fraction) and the rows
    // its tables have exported so far, read from its object events.
    qint64 rowsEstimated() const { return m_rowsEstimated; }
    qint64 rowsExported() const { return m_rowsExported; }

    // Progress bar and counts.
    void initExportProgressBar();
    void setConversionProgress(double fraction);
    void setMaxConversionProgress();
    void setMinConversionProgress();
    void initImportProgressBar();
    // The launcher's fraction done and, when it gives them (-1 otherwise),
    // the rows loaded so far and the rows the run exported: the bar then
    // follows the rows and says them, with the time left at their pace.
    void setImportProgress(double fraction, qint64 rows = -1, qint64 rowsTotal = -1);
    // The rows of the running or last import as the launcher last gave
    // them; -1 when it gave none.
    qint64 importRowsLoaded() const { return m_importRows; }
    qint64 importRowsTotal() const { return m_importRowsTotal; }
    void resetExportImportStatistics();
    // What is left of a stage that has done the fraction in the time given,
    // if it goes on at the same pace ("about 3 min left"); empty before a
    // second has passed or with nothing done yet.
    static QString timeLeftText(qint64 elapsedMs, double fraction);
    void resetImportStatistics();
    void generateImportStatistics();

signals:
    void exportFinished();
    void importFinished();
    void completeChanged();
    // A stage changed; the page refreshes its buttons.
    void stageChanged();
    // An import ended normally or by a crash: the wizard moves on.
    void importRunEnded();
    // The launcher's counts of the import, its last datagram, arrived.
    void importCountsArrived();
    // A migration or an import is being started: the page shows the
    // stage's pane and lets the completing page open the stage's log.
    void migrationStarting();
    void importStarting();

public slots:
    void start();
    void startExport();
    void startImport();
    void terminateProcess();
    void showOutput();
    void onProcessStateChanged(int state);
    void onProgressEvent(ProgressEventPtr e);
    void onExportObjectsToWizzardEvent(ExportEvent_ObjectsToWizzardPtr e);
    void onImportObjectsToWizzardEvent(ImportEvent_ObjectsToWizzardPtr e);
    void onReadingDBStructStatusEventRecieved(ReadingDBStructStatusEventPtr e);
    void onEventError(QString const& text);

private:
    void startProcess(ExecStage stage, bool clear);
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onProcessError(QProcess::ProcessError error);
    void markOpenNodes(ConvertingObjectStatus status);
    QTextEdit* pane(ExecStage stage) const;
    void appendHtml(QTextEdit* pane, QString const& html);
    void appendPlain(QTextEdit* pane, QString const& text, bool newParagraph);
    // Why the run did not start, in the conversion pane: heading and what
    // happened, the detail as plain text, and what the user can do.
    void notStarted(QString const& heading, QString const& what, QString const& detail, QString const& solution);
    void setBarText(QString const& prefix);
    // " (400 of 1,000 rows)" of the import; empty without its rows.
    QString importRowsText() const;
    // The whole percent of the import's rows loaded, held below 100 until
    // the launcher has ended.
    int importRowsPercent() const;
    void showRowsProgress();
    QString rowsText(bool withRate) const;
    QString markerPath() const;
    void markOutputIncomplete(QString const& reason);
    void markOutputComplete();
    QString importScriptName() const;
    QString importScriptPath() const;
    QString runMarkerRefusal() const;
    QString field(const char* name) const;
    bool flag(const char* name) const;
    // Kills the child's process group at once and, for an import, the
    // import script's group that its launcher recorded in the folder's
    // import lock.
    void killGroup();
    // A terminated import is stopped by its launcher (see terminateProcess).
    void stopImport();
    // A terminated conversion is stopped by the converter itself.
    void stopConversion();
    int barPercent() const;
    void raiseBarToObjectsReached();
    QString runMarkerId() const;
    bool outputOfThisRunComplete() const;
    void endStage(ExecStage stage, VqQtApp::StageOutcome outcome, int exitCode);
    // After a conversion that finished: its run is this session's, and its
    // target (the page's when it started) is recorded in the folder.
    void recordRunTarget();
    // Before an import: true when the folder's run is this session's run
    // for the page's target, or the user said to import it; false with the
    // reason in the import pane.
    bool confirmImportTarget(bool& samePageTarget);
    void importNotStarted(QString const& what, QString const& solution);

    Hooks m_hooks;
    QPointer<QTextEdit> m_conversionOutput;
    QPointer<QTextEdit> m_importOutput;
    QPointer<QProgressBar> m_bar;
    QProcess* m_process = nullptr;
    ExecStage m_stage = Idle;
    ExecStage m_runStage = Idle;
    int m_processState = -1;
    VqQtApp::ProcessStatus m_exportStatus = VqQtApp::NotStarted;
    VqQtApp::ProcessStatus m_importStatus = VqQtApp::NotStarted;
    VqQtApp::ExportImportStatistics m_stat;
    // Whether this import's counts arrived (the launcher sends them once,
    // as it ends).
    bool m_importCountsSeen = false;
    VqQtApp::StageEnd m_conversionEnd;
    VqQtApp::StageEnd m_importEnd;
    QStringList m_conversionFailures;
    QStringList m_manualWork;
    // Restarted by every sign of life of the running stage; when it fires,
    // the pane says the stage is waiting, once per silence.
    QTimer* m_silence = nullptr;
    int m_silenceMs = kSilenceNoticeMs;
    void heardFromStage();
    void sayStageSilent();
    // The bar's text says the silence too, while it lasts: the text it had
    // before, and the one it shows now (empty when the stage is not
    // silent). The earlier text comes back when the stage speaks again or
    // ends, unless something else has written the bar meanwhile.
    QString m_barBeforeSilence;
    QString m_barSilent;
    void clearSilenceFromBar();
    // The id in the results folder's run marker before this conversion:
    // only a marker of another id is this run's.
    QString m_runIdBefore;
    // The page's target when the running conversion started.
    RunTarget m_startedTarget;
    // The runs this wizard made in this session, by run id, with the
    // target each was made for.
    QHash<QString, RunTarget> m_sessionRuns;
    // The import about to start follows a conversion by itself: the user
    // was asked about the target's objects before that conversion.
    bool m_importAfterConversion = false;
    TreeModel* m_tree = nullptr;
    qint64 m_rowsEstimated = 0;
    qint64 m_rowsExported = 0;
    // From the first table's data step: the rows per second.
    QElapsedTimer m_rowsClock;
    // From the import's start: its time left.
    QElapsedTimer m_importClock;
    qint64 m_importRows = -1;
    qint64 m_importRowsTotal = -1;
    ConversionEventHandler* m_events = nullptr;
    std::uint16_t m_eventPort = 0;
    std::string m_eventToken;
    bool m_conversionJustEnded = false;
    bool m_conversionNotStarted = false;
    // The launcher of this import has been asked to stop.
    bool m_importStopping = false;
    bool m_conversionStopping = false;
    // The reason the last conversion of this run left its output
    // incomplete, for a folder where the marker could not be written.
    QString m_incompleteReason;
    QString m_incompleteFolder;
    // One stateful decoder per stage and channel, so a character split
    // across two reads is decoded whole.
    std::unique_ptr<QStringDecoder> m_outDecoder;
    std::unique_ptr<QStringDecoder> m_errDecoder;
};

} // namespace MorvaneDMWzd
