// The launcher's action registry: binds the 36 action names of the rule
// sets to the launcher's own actions and holds what they share: the call
// tree of the import scripts and the one running now, the client tool it
// started, the import objects met so far and the counters for the report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analyzer/ActionManager.h"
#include "analyzer/LogTextStorage.h"
#include "import/ImportStat.h"
#include "strings/U8CString.h"

namespace Vqa {

class LogAnalyzer;
class IAnalyzeRule;

// One file the import runs: a script, or a client tool with the script,
// control file or table it works on.
class CallFile {
public:
    explicit CallFile(const Vqe::U8CString& path);
    virtual ~CallFile() = default;

    Vqe::U8CString fileName;
    Vqe::U8CString directory;
    Vqe::U8CString argument;
};

class CallFileTree : public CallFile, public std::enable_shared_from_this<CallFileTree> {
public:
    using CallFile::CallFile;

    std::weak_ptr<CallFileTree> parent;
    std::vector<std::shared_ptr<CallFileTree>> children;
};

class ImpLogAnalyzerActionManager : public SimpleActionManager {
public:
    ImpLogAnalyzerActionManager(LogAnalyzer* analyzer, bool reportEnabled);
    ~ImpLogAnalyzerActionManager() override;

    void Init() override;

    // The output-text function: expands the rule's output format into
    // entry 0 and returns the exec label.
    Vqe::VQEstring GetOutputString(void* context, const VQStringList& lines, VQStringList& output);

    // Script and tool flow.
    std::int32_t DoNothing(void*, const VQStringList&, VQStringList&);
    std::int32_t CheckEmptyString(void*, const VQStringList& lines, VQStringList&);
    std::int32_t CheckNotEmptyString(void*, const VQStringList& lines, VQStringList&);
    std::int32_t SkipLines(void*, const VQStringList&, VQStringList&);
    std::int32_t LoadRules(void* context, const VQStringList&, VQStringList& output);
    std::int32_t StartScript(void* context, const VQStringList&, VQStringList& output);
    std::int32_t FinishScript(void* context, const VQStringList&, VQStringList& output);
    std::int32_t LaunchTool(void* context, const VQStringList&, VQStringList& output);
    std::int32_t LaunchSQLPlus(void* context, const VQStringList&, VQStringList& output);
    std::int32_t LaunchSQLLdr(void* context, const VQStringList&, VQStringList& output);
    std::int32_t LaunchPsql(void* context, const VQStringList&, VQStringList& output);
    std::int32_t LaunchSqlcmd(void* context, const VQStringList&, VQStringList& output);
    std::int32_t LaunchMysql(void* context, const VQStringList&, VQStringList& output);
    std::int32_t DropLaunchTool(void*, const VQStringList&, VQStringList&);
    std::int32_t ReturnChunk(void* context, const VQStringList&, VQStringList& output);

    // Information lines and import objects.
    std::int32_t OutputResultInfo(void* context, const VQStringList& lines, VQStringList& output);
    std::int32_t NewImportObject(void* context, const VQStringList&, VQStringList& output);
    std::int32_t NewImportData(void* context, const VQStringList&, VQStringList&);
    std::int32_t SetAdditionalObject(void*, const VQStringList&, VQStringList&);

    // Tool errors and warnings.
    // Where each field of an error comes from among the rule's output
    // entries (kNoEntry: left empty); entry 0 is the line logged.
    struct CapturedError {
        int caption, detail, message, callExtra, scriptExtra, report;
    };
    static constexpr int kNoEntry = -1;
    std::int32_t RecordCapturedError(void* context, const VQStringList& lines, VQStringList& output,
                                     const CapturedError& from);
    std::int32_t OutputResultErrorPostgresql(void* context, const VQStringList& lines, VQStringList& output);
    std::int32_t OutputResultErrorMssql(void* context, const VQStringList& lines, VQStringList& output);
    std::int32_t IncorrectPathError(void* context, const VQStringList& lines, VQStringList& output);
    std::int32_t OutputResultWarningSQLLoader(void* context, const VQStringList& lines, VQStringList& output);
    std::int32_t OutputResultWarningMySQL(void* context, const VQStringList& lines, VQStringList& output);

    // A client's line that counts the rows it loaded (psql's "COPY n")
    // goes to the current object; false when the line is no such count. A
    // row of the MySQL family's SHOW WARNINGS after a load goes to it too.
    bool NoteLoadedRows(const std::string& line, std::uint64_t position);
    // Tables whose loaded rows differ from the rows the converter exported,
    // or whose values the server changed on loading them.
    std::int32_t LoadErrors() const { return loadErrors; }
    // The rows the clients have reported loaded into the run's tables so
    // far.
    std::uint64_t RowsLoaded() const;
    // The import was stopped (the script's output is read to its end, the
    // launcher's word of the stop logged at `line`): what it got to is
    // logged and reported as at the end of an import, the tables it
    // finished with their loaded rows, the object it was working on and the
    // tables it created but did not load as not finished (each an error
    // after `line`), and the converted objects it did not reach as not
    // started.
    void StopImport(std::uint64_t line);
    // The import script ended (a non-zero exit, a signal, or it could not be
    // run at all) before it wrote the import's end: the same as StopImport,
    // in the words of a script that ended, so that no object keeps in the
    // report what an earlier import wrote on it. Nothing when the end was
    // written already.
    void EndUnfinishedImport(std::uint64_t line);
    // Whether the import's end (its counts, its report) was written.
    bool ImportEnded() const { return importEnded; }

    LogAnalyzer* Analyzer() const { return analyzer; }
    bool ReportEnabled() const { return reportEnabled; }
    const ImportStat& Stat() const { return importStat; }
    std::shared_ptr<CallFileTree> CurrentScript() const { return currentScript; }
    std::shared_ptr<CallFile> Tool() const { return launchTool; }
    std::int32_t ChunkSize() const { return chunkSize; }
    std::uint64_t Total() const { return total; }
    std::uint64_t Succeeded() const { return succeeded; }
    std::uint64_t Failed() const { return failed; }
    std::uint64_t Warned() const { return warned; }

private:
    struct ErrorFields {
        Vqe::VQEstring caption, detail, message, callExtra, scriptExtra, report;
    };
    // Records the error on the current object, logs it and gives the
    // report its text; `logged` false records it only.
    void RecordError(IAnalyzeRule* rule, const Vqe::VQEstring& label, const Vqe::VQEstring& text,
                     const ErrorFields& fields, bool logged = true);
    void RecordWarning(IAnalyzeRule* rule, const Vqe::VQEstring& label, const Vqe::VQEstring& text,
                       const Vqe::VQEstring& caption, const Vqe::VQEstring& message);
    std::int32_t NoteTool(void* context, const VQStringList& output, std::initializer_list<std::size_t> path,
                          std::size_t argument, bool withArgument);
    Vqe::VQEstring ScriptName() const;
    // The MySQL family's client writes its counts into the table script's
    // log: what the script appended to it is read when the script ends.
    void ReadClientLog(const CallFileTree& script);
    // At the import's end every client has ended: a last line of a client
    // log that never got its line end is read as it stands, for the object
    // whose script's log it is.
    void ReadClientLogTails();
    // NoteLoadedRows for a given object rather than the current one.
    bool NoteLoadedRowsOf(ImportObject* object, const std::string& line, std::uint64_t position);
    void CheckLoadedRows();
    void FailChangedValues();
    // The end of the import in the log and the report: the heading, the
    // lines given, the checks of the loaded rows and the totals.
    // `how` is the way the script ended (Finished: its last line; Stopped:
    // the user's stop; EndedEarly: it ended without its last line), which
    // with the objects' outcomes gives the report its import end.
    enum class ScriptEnd { Finished, Stopped, EndedEarly };
    void WriteImportEnd(const char* heading, const std::vector<std::string>& lines, ScriptEnd how);
    // StopImport and EndUnfinishedImport: `stopped` chooses the words.
    void EndEarly(std::uint64_t line, bool stopped);
    // Whether the target's clients print the rows they load (psql, the
    // MySQL family's client): a table without a count then loaded none.
    bool ClientsCountRows() const;

    LogAnalyzer* analyzer;
    std::shared_ptr<LogTextStorage> storage;
    std::shared_ptr<CallFile> launchTool;
    std::shared_ptr<CallFileTree> currentScript;
    // The tree's roots own it (a node owns its children only); a root is
    // added when a script starts after IncorrectPathError left the tree.
    std::vector<std::shared_ptr<CallFileTree>> roots;
    ImportStat importStat;
    std::int32_t loadErrors = 0;
    // Measures the client logs of a folder once: what they held before the
    // import is no part of it.
    void MeasureClientLogs(const std::filesystem::path& folder);
    // The client logs of the scripts that started and have not ended.
    std::set<std::string> clientLogsWatched;
    // How far each client log has been read: its size before the import,
    // or where the last script that ended left it. Not the size at a
    // script's start: the tables' loads run side by side and their output
    // reaches the launcher once each has ended, after its logs grew.
    std::map<std::string, std::uintmax_t> clientLogRead;
    // A line a client is still writing when a log is read (the launcher
    // reads a table's log when one of its script's runs has ended, while
    // the table's other steps, or its load beside the other tables', may
    // still write to it) is left for the next reading: the object that
    // reading was for (its place among the objects) and the log's line.
    struct ClientLogTail {
        std::size_t object = 0;
        std::uint64_t position = 0;
    };
    std::map<std::string, ClientLogTail> clientLogTails;
    std::set<std::string> clientLogFolders;
    std::uint64_t total = 0;
    std::uint64_t succeeded = 0;
    std::uint64_t failed = 0;
    std::uint64_t warned = 0;
    std::int32_t chunkSize = 0;
    bool additionalObject = false;
    // The script that announced the current object, and whether it has
    // ended since: an object whose script has not ended when the import is
    // stopped was not finished.
    const CallFileTree* announcedIn = nullptr;
    bool currentEnded = false;
    // The MySQL client's echo of the statement it runs began with INSERT:
    // its "Query OK, n row(s) affected" counts loaded rows.
    bool insertEchoed = false;
    // A file of SQL's INSERT was answered with warnings, which the client
    // (--show-warnings) lists after its answer, up to the next statement.
    bool insertWarningsFollow = false;
    bool reportEnabled;
    bool importEnded = false;
};

} // namespace Vqa
