#include "analyzer/ImpLogAnalyzerActionManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "analyzer/AnalyzeRule.h"
#include "analyzer/LogAnalyzer.h"
#include "controllers/ReportController.h"
#include "controllers/WizzardInspectionController.h"
#include "files/Path.h"
#include "log/VqimlaLogger.h"
#include "trace/VQETrace.h"

namespace Vqa {

namespace {

constexpr const char* kActionSource = "Analyze action";
// The values of a table's failed load that its message names.
constexpr std::size_t kChangedValuesShown = 5;

// An entry the rule did not produce counts as empty text.
Vqe::VQEstring Entry(const VQStringList& output, std::size_t n)
{
    return n < output.size() ? output[n] : Vqe::VQEstring();
}

IAnalyzeRule* Rule(void* context)
{
    return static_cast<IAnalyzeRule*>(context);
}

void TraceRule(void* context)
{
    IAnalyzeRule* rule = Rule(context);
    Vqe::VQTrace::GetInstance()->Debug(kActionSource, "Rule %s", rule ? rule->GetName().c_str() : "");
}

// The chunk's text without line feeds at either end.
std::string WithoutEdgeLineFeeds(const VQStringList& lines)
{
    std::string text = Joined(lines);
    const std::size_t first = text.find_first_not_of('\n');
    if (first == std::string::npos)
        return std::string();
    const std::size_t last = text.find_last_not_of('\n');
    return text.substr(first, last - first + 1);
}

Vqe::VQEstring V(const std::string& text)
{
    Vqe::VQEstring out;
    out = text;
    return out;
}

std::uint64_t LogPos(void* context)
{
    IAnalyzeRule* rule = Rule(context);
    return rule ? static_cast<std::uint64_t>(rule->GetLogPos()) : 0;
}

// What a client line says it loaded: psql's "COPY n" and "INSERT 0 n", the
// MySQL family's "Records: n  Deleted: d  Skipped: s  Warnings: w" of LOAD DATA (the
// skipped rows did not arrive; the warnings are values the server changed
// or cut on their way in, which LOAD DATA LOCAL takes without an error).
struct ClientLoad {
    std::uint64_t rows = 0;
    std::uint64_t warnings = 0;
};

std::optional<ClientLoad> LoadedRows(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    auto number = [](const std::string& text, std::size_t& at) -> std::optional<std::uint64_t> {
        const std::size_t start = at;
        std::uint64_t value = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            if (at - start >= 19)
                return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
            ++at;
        }
        if (at == start)
            return std::nullopt;
        return value;
    };
    auto word = [&line](std::size_t& at, const char* text) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const std::size_t n = std::strlen(text);
        if (line.compare(at, n, text) != 0)
            return false;
        at += n;
        return true;
    };
    std::size_t at = 0;
    if (word(at, "COPY ")) {
        const auto rows = number(line, at);
        if (!rows || at != line.size())
            return std::nullopt;
        return ClientLoad{*rows, 0};
    }
    // psql's tag of each INSERT statement of a data file of INSERT
    // statements: "INSERT <oid> <rows>" (the oid is 0 on every server
    // since tables lost theirs).
    at = 0;
    if (word(at, "INSERT ")) {
        if (!number(line, at) || line.compare(at, 1, " ") != 0)
            return std::nullopt;
        ++at;
        const auto rows = number(line, at);
        if (!rows || at != line.size())
            return std::nullopt;
        return ClientLoad{*rows, 0};
    }
    at = 0;
    if (!word(at, "Records: "))
        return std::nullopt;
    const auto records = number(line, at);
    if (!records || !word(at, "Deleted: ") || !number(line, at) || !word(at, "Skipped: "))
        return std::nullopt;
    const auto skipped = number(line, at);
    if (!skipped || *skipped > *records || !word(at, "Warnings: "))
        return std::nullopt;
    const auto warnings = number(line, at);
    if (!warnings || at != line.size())
        return std::nullopt;
    return ClientLoad{*records - *skipped, *warnings};
}

// The MySQL client's answer to a statement with -vvv, "Query OK, 1 row
// affected, 1 warning (0.001 sec)": the rows an INSERT loaded, and the
// values the server changed on their way in (the client lists them only
// when asked).
std::optional<ClientLoad> AffectedRows(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    static const std::string head = "Query OK, ";
    if (line.compare(0, head.size(), head) != 0)
        return std::nullopt;
    std::size_t at = head.size();
    auto number = [&]() -> std::optional<std::uint64_t> {
        const std::size_t start = at;
        std::uint64_t value = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && at - start < 19)
            value = value * 10 + static_cast<std::uint64_t>(line[at++] - '0');
        if (at == start || (at < line.size() && line[at] >= '0' && line[at] <= '9'))
            return std::nullopt;
        return value;
    };
    auto word = [&](const char* text) {
        const std::size_t n = std::strlen(text);
        if (line.compare(at, n, text) != 0)
            return false;
        at += n;
        return true;
    };
    const auto rows = number();
    if (!rows || !(word(" rows affected") || word(" row affected")))
        return std::nullopt;
    std::uint64_t warnings = 0;
    if (word(", ")) {
        const auto counted = number();
        if (!counted || !(word(" warnings") || word(" warning")))
            return std::nullopt;
        warnings = *counted;
    }
    if (at != line.size() && line[at] != ' ')
        return std::nullopt;
    return ClientLoad{*rows, warnings};
}

// A row of the MySQL family's SHOW WARNINGS as the client prints it with
// -vvv ("| Warning | 1264 | Out of range value for column 'v' at row 2 |"),
// and whether it says that a value was changed, cut or refused: every
// warning and error does; a note only where it names a row (a decimal
// rounded to its scale is a note), not one about the statement itself.
struct ServerWarning {
    std::string text;
    bool changedValue = false;
};

std::optional<ServerWarning> WarningRow(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.size() < 4 || line.compare(0, 2, "| ") != 0 || line.compare(line.size() - 2, 2, " |") != 0)
        return std::nullopt;
    const std::size_t levelEnd = line.find(" |", 2);
    if (levelEnd == std::string::npos)
        return std::nullopt;
    std::string level = line.substr(2, levelEnd - 2);
    while (!level.empty() && level.back() == ' ')
        level.pop_back();
    if (level != "Warning" && level != "Error" && level != "Note")
        return std::nullopt;
    std::size_t at = levelEnd + 2;
    while (at < line.size() && line[at] == ' ')
        ++at;
    const std::size_t codeStart = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
        ++at;
    if (at == codeStart || at - codeStart > 6)
        return std::nullopt;
    const std::string code = line.substr(codeStart, at - codeStart);
    while (at < line.size() && line[at] == ' ')
        ++at;
    if (line.compare(at, 2, "| ") != 0)
        return std::nullopt;
    std::string message = line.substr(at + 2, line.size() - 2 - (at + 2));
    while (!message.empty() && message.back() == ' ')
        message.pop_back();
    ServerWarning warning;
    warning.text = level + " " + code + ": " + message;
    warning.changedValue = level != "Note" || message.find(" at row ") != std::string::npos;
    return warning;
}

// A warning of the MySQL family's client as --show-warnings lists it after
// a statement's answer ("Note (Code 1906): The value specified for
// generated column 'g' in table 't' has been ignored"), and whether it says
// that a value was changed: every warning, error and note does but the one
// (1906, a warning or a note by the sql_mode) that the server ignored a
// generated column's value, which a native load of the same script meets
// alike and which changes no value (the server computes the column).
std::optional<ServerWarning> ListedClientWarning(std::string line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    const std::size_t open = line.find(" (Code ");
    if (open == std::string::npos)
        return std::nullopt;
    const std::string level = line.substr(0, open);
    if (level != "Warning" && level != "Error" && level != "Note")
        return std::nullopt;
    std::size_t at = open + 7;
    const std::size_t codeStart = at;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
        ++at;
    if (at == codeStart || at - codeStart > 6 || line.compare(at, 3, "): ") != 0)
        return std::nullopt;
    const std::string code = line.substr(codeStart, at - codeStart);
    ServerWarning warning;
    warning.text = level + " " + code + ": " + line.substr(at + 3);
    warning.changedValue = code != "1906";
    return warning;
}

// A table script's client logs: the script's name with .log for .sh or
// .bat, in the script's folder or the folder of the import, and those of
// its further data files and conflict files (name2.log, name_del.log,
// name_del2.log), each of which the script loads with a client of its own.
std::filesystem::path ClientLogPath(const CallFileTree& script, LogAnalyzer* analyzer)
{
    std::string name = script.fileName.c_str();
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    std::string folder = script.directory.c_str();
    if (folder.empty() && analyzer) {
        Vqe::VQEstring exportPath;
        analyzer->GetOption(Vqe::VQOPT_PSZ, "export_path", &exportPath);
        folder = exportPath.str();
    }
    return std::filesystem::path(folder.empty() ? "." : folder) / (name + ".log");
}

std::map<std::string, std::uintmax_t> ClientLogSizes(const std::filesystem::path& main)
{
    std::map<std::string, std::uintmax_t> sizes;
    const std::string base = main.stem().string();
    std::error_code error;
    for (std::filesystem::directory_iterator it(main.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (it->path().extension() != ".log" || file.compare(0, base.size(), base) != 0)
            continue;
        std::string middle = file.substr(base.size(), file.size() - base.size() - 4);
        if (middle.compare(0, 4, "_del") == 0)
            middle.erase(0, 4);
        if (middle.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A log whose name is that of another script beside it (table "x2"
        // of a run that also has a table "x") is that script's own.
        const std::string stem = (it->path().parent_path() / it->path().stem()).string();
        std::error_code scriptError;
        if (file != main.filename().string() && (std::filesystem::exists(stem + ".sh", scriptError) ||
                                                 std::filesystem::exists(stem + ".bat", scriptError)))
            continue;
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(it->path(), sizeError);
        sizes[it->path().string()] = sizeError ? 0 : size;
    }
    return sizes;
}

} // namespace

CallFile::CallFile(const Vqe::U8CString& path)
    : fileName(Vqe::Path::GetFileName(path, false)), directory(Vqe::Path::GetDirectory(path))
{
}

ImpLogAnalyzerActionManager::ImpLogAnalyzerActionManager(LogAnalyzer* analyzer_, bool reportEnabled_)
    : analyzer(analyzer_), reportEnabled(reportEnabled_)
{
}

ImpLogAnalyzerActionManager::~ImpLogAnalyzerActionManager() = default;

void ImpLogAnalyzerActionManager::Init()
{
    Vqe::VQEstring script;
    if (!analyzer || analyzer->GetOption(Vqe::VQOPT_PSZ, "ANALYZE_FILE", &script) != 0)
        script = "morvane_all.bat";
    currentScript = std::make_shared<CallFileTree>(Vqe::U8CString(script.c_str()));
    roots.push_back(currentScript);
    if (analyzer) {
        storage = analyzer->GetAnalyzeStorage();
        Vqe::VQEstring exportPath;
        // Before anything runs, also where the script names no folder (the
        // scripts then run in the launcher's own): measured at the first
        // script's start instead, a log that the script, ahead of the lines
        // read so far, had already written to would lose what it wrote.
        analyzer->GetOption(Vqe::VQOPT_PSZ, "export_path", &exportPath);
        MeasureClientLogs(std::filesystem::path(exportPath.str()));
    }

    using Member = std::int32_t (ImpLogAnalyzerActionManager::*)(void*, const VQStringList&, VQStringList&);
    auto member = [this](Member m) -> VQAnalyzeActionFunc {
        return [this, m](void* context, const VQStringList& lines, VQStringList& output) {
            return (this->*m)(context, lines, output);
        };
    };
    // The tools' errors whose fields are the rule's entries as they stand.
    auto captured = [this](CapturedError from) -> VQAnalyzeActionFunc {
        return [this, from](void* context, const VQStringList& lines, VQStringList& output) {
            return RecordCapturedError(context, lines, output, from);
        };
    };
    // In the order of their ids (the first is 1).
    const std::pair<const char*, VQAnalyzeActionFunc> table[] = {
        {"DoNothing", member(&ImpLogAnalyzerActionManager::DoNothing)},
        {"CheckEmptyString", member(&ImpLogAnalyzerActionManager::CheckEmptyString)},
        {"CheckNotEmptyString", member(&ImpLogAnalyzerActionManager::CheckNotEmptyString)},
        {"OutputResultInfo", member(&ImpLogAnalyzerActionManager::OutputResultInfo)},
        {"OutputResultErrorOracle", captured({1, 2, 3, kNoEntry, kNoEntry, 3})},
        {"OutputResultErrorSQLLoader", captured({1, 2, 3, kNoEntry, kNoEntry, 3})},
        {"OutputResultDB2SQLError", captured({1, 2, 3, kNoEntry, kNoEntry, 3})},
        {"OutputResultErrorOracle4Line", captured({9, 10, 11, 8, 2, 11})},
        {"OutputResultErrorSQLLoader4Line", captured({1, 2, 5, 4, 3, 5})},
        {"OutputResultWarningSQLLoader", member(&ImpLogAnalyzerActionManager::OutputResultWarningSQLLoader)},
        {"SkipLines", member(&ImpLogAnalyzerActionManager::SkipLines)},
        {"LoadRules", member(&ImpLogAnalyzerActionManager::LoadRules)},
        {"StartScript", member(&ImpLogAnalyzerActionManager::StartScript)},
        {"FinishScript", member(&ImpLogAnalyzerActionManager::FinishScript)},
        {"LaunchTool", member(&ImpLogAnalyzerActionManager::LaunchTool)},
        {"LaunchSQLPlus", member(&ImpLogAnalyzerActionManager::LaunchSQLPlus)},
        {"LaunchSQLLdr", member(&ImpLogAnalyzerActionManager::LaunchSQLLdr)},
        {"DropLaunchTool", member(&ImpLogAnalyzerActionManager::DropLaunchTool)},
        {"ReturnChunk", member(&ImpLogAnalyzerActionManager::ReturnChunk)},
        {"IncStoragePosition", member(&ImpLogAnalyzerActionManager::DoNothing)},
        {"NewImportObject", member(&ImpLogAnalyzerActionManager::NewImportObject)},
        {"OutputResultErrorMySQL", captured({2, 1, 4, kNoEntry, kNoEntry, 4})},
        {"OutputMySQLNotRecognizedError", captured({kNoEntry, kNoEntry, 1, kNoEntry, kNoEntry, 1})},
        {"OutputResultWarningMySQL", member(&ImpLogAnalyzerActionManager::OutputResultWarningMySQL)},
        {"IncorrectPathError", member(&ImpLogAnalyzerActionManager::IncorrectPathError)},
        {"SetAdditionalObject", member(&ImpLogAnalyzerActionManager::SetAdditionalObject)},
        {"LaunchPsql", member(&ImpLogAnalyzerActionManager::LaunchPsql)},
        {"OutputResultErrorPostgresql", member(&ImpLogAnalyzerActionManager::OutputResultErrorPostgresql)},
        {"OutputResultWarningPostgresql", member(&ImpLogAnalyzerActionManager::OutputResultWarningMySQL)},
        {"NewImportData", member(&ImpLogAnalyzerActionManager::NewImportData)},
        {"LaunchSqlcmd", member(&ImpLogAnalyzerActionManager::LaunchSqlcmd)},
        {"OutputResultErrorMssql", member(&ImpLogAnalyzerActionManager::OutputResultErrorMssql)},
        {"LaunchBcp", member(&ImpLogAnalyzerActionManager::LaunchSqlcmd)},
        {"OutputResultErrorBcp", captured({kNoEntry, kNoEntry, 1, kNoEntry, kNoEntry, 0})},
        {"LaunchMysql", member(&ImpLogAnalyzerActionManager::LaunchMysql)},
        {"OutputResultWarningMssql", member(&ImpLogAnalyzerActionManager::OutputResultWarningSQLLoader)},
        // The shell's own words name the step it could not run.
        {"OutputResultShellError", captured({kNoEntry, kNoEntry, 3, kNoEntry, kNoEntry, 3})},
    };
    for (const auto& [name, action] : table)
        AddAnalyzeAction(Vqe::VQEstring(name), action);
}

Vqe::VQEstring ImpLogAnalyzerActionManager::ScriptName() const
{
    return currentScript ? Vqe::VQEstring(currentScript->fileName.c_str()) : Vqe::VQEstring();
}

Vqe::VQEstring ImpLogAnalyzerActionManager::GetOutputString(void* context, const VQStringList&, VQStringList& output)
{
    IAnalyzeRule* rule = Rule(context);
    Vqe::VQEstring format = rule ? rule->GetOutputFormat() : Vqe::VQEstring();
    if (!format.empty()) {
        for (std::size_t n = 0; n < output.size(); ++n) {
            const std::string marker = "[#" + std::to_string(n) + "]";
            format.Replace(marker.c_str(), output[n].c_str());
        }
        if (output.empty())
            output.push_back(format);
        else
            output[0] = format;
    }
    std::string label;
    if (currentScript)
        label = currentScript->fileName.c_str();
    if (launchTool) {
        label += "::";
        label += launchTool->fileName.c_str();
        if (!launchTool->argument.IsEmpty()) {
            label += "(";
            label += launchTool->argument.c_str();
            label += ")";
        }
    }
    return V(label);
}

std::int32_t ImpLogAnalyzerActionManager::DoNothing(void*, const VQStringList&, VQStringList&)
{
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::CheckEmptyString(void*, const VQStringList& lines, VQStringList&)
{
    return WithoutEdgeLineFeeds(lines).empty() ? 1 : 0;
}

std::int32_t ImpLogAnalyzerActionManager::CheckNotEmptyString(void*, const VQStringList& lines, VQStringList&)
{
    return WithoutEdgeLineFeeds(lines).empty() ? 0 : 1;
}

std::int32_t ImpLogAnalyzerActionManager::ReturnChunk(void* context, const VQStringList&, VQStringList& output)
{
    IAnalyzeRule* rule = Rule(context);
    chunkSize = rule ? static_cast<std::int32_t>(std::strtol(rule->GetOutputFormat().c_str(), nullptr, 10)) : 0;
    output.clear();
    if (!storage)
        return 0;
    const std::size_t pos = storage->GetPos();
    std::size_t index = pos == 0 ? 0 : pos - 1;
    std::int32_t taken = 0;
    while (!storage->IsEndPos(index) && taken < chunkSize) {
        const std::string text = Joined(storage->Get(index));
        if (!text.empty() && text != "\n") {
            output.push_back(V(text));
            ++taken;
        }
        ++index;
    }
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::SkipLines(void*, const VQStringList&, VQStringList&)
{
    // Without a gathered chunk there is nothing of it left to pass over.
    if (storage && chunkSize > 1)
        storage->GetNext(static_cast<std::size_t>(chunkSize - 1));
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::LoadRules(void* context, const VQStringList&, VQStringList& output)
{
    TraceRule(context);
    Vqe::VQEstring name = Entry(output, 1);
    name.ToUpper();
    if (name == "AMAZON AURORA (COMPATIBILITY WITH MYSQL)" || name == "MARIADB")
        name = "MYSQL";
    else if (name == "AMAZON AURORA (COMPATIBILITY WITH POSTGRESQL)" || name == "GOOGLE CLOUD SQL FOR POSTGRESQL" ||
             name == "POSTGRES PRO")
        name = "POSTGRESQL";
    else if (name == "MICROSOFT AZURE SQL DATABASE" || name == "AZURE SYNAPSE ANALYTICS")
        name = "MICROSOFT SQL SERVER";
    if (analyzer && analyzer->GetRulesManager())
        analyzer->GetRulesManager()->PourGroupToList(GetVQARGroup(name.c_str()));
    Vqe::VQTrace::GetInstance()->Debug("", "Added rules group %s", name.c_str());
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::StartScript(void* context, const VQStringList&, VQStringList& output)
{
    TraceRule(context);
    auto node = std::make_shared<CallFileTree>(Vqe::U8CString(Entry(output, 1).c_str()));
    if (currentScript) {
        currentScript->children.push_back(node);
        node->parent = currentScript;
    } else {
        roots.push_back(node);
    }
    currentScript = node;
    // Only what this run appends to the script's client logs belongs to it.
    const std::filesystem::path log = ClientLogPath(*node, analyzer);
    MeasureClientLogs(log.parent_path());
    clientLogsWatched.insert(log.string());
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::FinishScript(void* context, const VQStringList&, VQStringList& output)
{
    TraceRule(context);
    const Vqe::VQEstring script = ScriptName();
    if (currentScript)
        ReadClientLog(*currentScript);
    if (ImportObject* object = importStat.Current())
        object->endTime.SetCurrentTime();
    if (currentScript.get() == announcedIn)
        currentEnded = true;
    Vqe::VQEstring back;
    if (currentScript) {
        if (auto parent = currentScript->parent.lock()) {
            currentScript = parent;
            back = parent->fileName.c_str();
        }
    }
    VqimlaLogger* log = VqimlaLogger::GetInstance();
    if (!back.empty()) {
        log->Write(Vqe::TraceMessage, script.c_str(), "Finish call script. Return to %s.", back.c_str());
        CWizzardInspectionController::GetInstance()->FinishScript(RowsLoaded());
        return 0;
    }

    log->Write(Vqe::TraceMessage, script.c_str(), "%s", "Finish script");
    log->Write(Vqe::TraceMessage, "", "--------------------------------------------------");
    Vqe::VQEstring stage = Entry(output, 5);
    stage.TrimRight(' ');
    const char* heading = "Import finished:\n";
    if (stage == "table echo" || stage == "ddl echo")
        heading = "Import table finished:\n";
    else if (stage == "import echo")
        heading = "Import data finished:\n";
    WriteImportEnd(heading, {}, ScriptEnd::Finished);
    return 0;
}

std::uint64_t ImpLogAnalyzerActionManager::RowsLoaded() const
{
    std::uint64_t rows = 0;
    for (const ImportObject& object : importStat.Objects())
        if (object.type == OT_Table && !object.additional)
            rows += object.loadedRows;
    return rows;
}

void ImpLogAnalyzerActionManager::StopImport(std::uint64_t line)
{
    EndEarly(line, true);
}

void ImpLogAnalyzerActionManager::EndUnfinishedImport(std::uint64_t line)
{
    if (!importEnded)
        EndEarly(line, false);
}

void ImpLogAnalyzerActionManager::EndEarly(std::uint64_t line, bool stopped)
{
    // The clients of the scripts still open have logged what they loaded
    // before the stop, as they do by a script's end.
    for (std::shared_ptr<CallFileTree> script = currentScript; script; script = script->parent.lock())
        ReadClientLog(*script);
    ReadClientLogTails();
    CReportController* report = CReportController::GetInstance();
    const bool reporting = reportEnabled && report->IsInitialized();
    // Whether the import loads the tables' rows ("all", "import"): a table
    // created but whose load it did not reach (the loads run after every
    // table is created, side by side) is not finished either.
    bool loadsData = false;
    if (analyzer) {
        std::istringstream words(analyzer->GetImportStage().str());
        for (std::string word; words >> word;)
            loadsData = loadsData || word == "all" || word == "import";
    }
    const ImportObject* current = importStat.Current();
    const bool inWork = current && !currentEnded;
    std::uint64_t next = line;
    for (ImportObject& object : importStat.Objects()) {
        const bool table = object.type == OT_Table && !object.additional;
        const std::optional<std::uint64_t> exported =
            table && reporting ? report->ExportedRows(object.name.str()) : std::nullopt;
        const bool unloaded = table && loadsData && object.stage != IS_Data && exported && *exported > 0;
        if (!(inWork && &object == current) && !unloaded)
            continue;
        object.unfinished = true;
        const bool working = inWork && &object == current;
        const char* ended = stopped ? "the import was stopped" : "the import script ended";
        std::string message = std::string(TypeWord(object.type)) + " " + object.name.str() + ": not finished: " +
                              ended +
                              (working ? " while it was importing it" : " before its load was reported");
        if (table) {
            // The rows of the table it was working on are known where the
            // clients count them: none reported is none loaded (a load cut
            // short is rolled back). A load that runs beside others reports
            // only once it is shown, which a stop may prevent: its rows are
            // not known.
            if (working && ClientsCountRows())
                object.loadReported = true;
            if (object.loadReported)
                message += "; " + std::to_string(object.loadedRows) + " row(s) loaded" +
                           (exported ? " of " + std::to_string(*exported) + " exported" : std::string());
        }
        // Each after the launcher's word of the stop, at a place of its own
        // that the report links to.
        ++next;
        Vqe::VQEstring text;
        text = message;
        object.members.push_back(std::make_shared<StatError>(V("Not finished"), Vqe::VQEstring(), text, next,
                                                             object.stage, Vqe::VQEstring(), Vqe::VQEstring(),
                                                             ScriptName(), Vqe::VQEstring()));
        VqimlaLogger::GetInstance()->Error(next, object.name.c_str(), "%s", message.c_str());
        if (reporting)
            report->AddError(next, text);
    }
    std::vector<std::string> lines;
    std::vector<std::string> notStarted;
    if (reporting)
        notStarted = report->MarkNotStarted(importStat.Objects());
    if (!notStarted.empty()) {
        constexpr std::size_t kNamed = 10;
        std::string message = "Not started: " + std::to_string(notStarted.size()) + " converted object(s): ";
        for (std::size_t n = 0; n < notStarted.size() && n < kNamed; ++n)
            message += (n ? ", " : "") + notStarted[n];
        if (notStarted.size() > kNamed)
            message += ", ...";
        lines.push_back(message);
    }
    VqimlaLogger::GetInstance()->Write(Vqe::TraceMessage, "", "--------------------------------------------------");
    WriteImportEnd(stopped ? "Import stopped:\n" : "Import ended early:\n", lines,
                   stopped ? ScriptEnd::Stopped : ScriptEnd::EndedEarly);
    // The last rows reach the wizard with the counts.
    CWizzardInspectionController::GetInstance()->SendRows(RowsLoaded());
}

bool ImpLogAnalyzerActionManager::ClientsCountRows() const
{
    Vqe::VQEstring target;
    if (analyzer)
        analyzer->GetOption(Vqe::VQOPT_PSZ, "import_db", &target);
    std::string family = target.str();
    for (char& c : family)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return family.find("POSTGRE") != std::string::npos || family.find("MARIADB") != std::string::npos ||
           family.find("MYSQL") != std::string::npos;
}

void ImpLogAnalyzerActionManager::WriteImportEnd(const char* heading, const std::vector<std::string>& lines,
                                                 ScriptEnd how)
{
    importEnded = true;
    VqimlaLogger* log = VqimlaLogger::GetInstance();
    log->Write(Vqe::TraceMessage, "", "%s", heading);
    for (const std::string& line : lines)
        log->Write(Vqe::TraceMessage, "", "%s\n", line.c_str());
    // The tables whose rows did not arrive as exported are failed before
    // they are counted: the totals, the summary and the report agree.
    ReadClientLogTails();
    FailChangedValues();
    CheckLoadedRows();
    for (int kind = 0; kind <= kLastObjectType; ++kind) {
        const Vqe::VQEstring line = importStat.formStatForType(false, kind, false);
        if (!line.empty())
            log->Write(Vqe::TraceMessage, "", "%s\n", line.c_str());
    }
    for (const bool summary : {false, true}) {
        const Vqe::VQEstring line = importStat.formStatForType(true, 0, summary);
        if (!line.empty())
            log->Write(Vqe::TraceMessage, "", "%s\n", line.c_str());
    }

    if (reportEnabled) {
        OutcomeCounts counts;
        CReportController* report = CReportController::GetInstance();
        const ImportObjectList& objects = importStat.Objects();
        for (int kind = 0; kind <= kLastObjectType; ++kind) {
            bool any = false;
            for (const ImportObject& object : objects) {
                if (object.type != kind || object.additional)
                    continue;
                any = true;
                counts.Add(object.Outcome());
            }
            if (any)
                report->UpadateTypeForObjectsBlock(static_cast<ObjectType>(kind), objects);
        }
        total = counts.Total();
        succeeded = counts.succeeded;
        failed = counts.failed;
        warned = counts.warned;
        report->UpadateCommonBlock(objects, total, succeeded, failed, warned);
        // The first error of the import is its cause; a script that ended
        // before any object without one (a client that is missing) says so.
        std::string cause;
        if (!report->ErrorsByLine().empty())
            cause = report->ErrorsByLine().begin()->second.str();
        const std::string reached = std::to_string(succeeded) + " of " + std::to_string(total) + " object(s) imported";
        if (how == ScriptEnd::Stopped)
            report->SetImportEnd("stopped", "The import was stopped: " + reached + ", " + std::to_string(failed) +
                                                " failed or not finished.");
        else if (how == ScriptEnd::EndedEarly && total == 0)
            report->SetImportEnd("failed before its first object",
                                 "The import failed before its first object: " +
                                     (cause.empty() ? std::string("the import script ended before it reached any "
                                                                  "object of the run")
                                                    : cause) +
                                     ". Nothing of the run was loaded.");
        else if (failed > 0 || how == ScriptEnd::EndedEarly)
            report->SetImportEnd("failed on " + std::to_string(failed) + " objects",
                                 "The import failed on " + std::to_string(failed) + " of " + std::to_string(total) +
                                     " object(s)" +
                                     (cause.empty() ? std::string(how == ScriptEnd::EndedEarly
                                                                      ? ": its script ended before its end."
                                                                      : ".")
                                                    : ": " + cause));
        else
            report->SetImportEnd("finished", "The import finished: " + reached + ".");
    }
}

std::int32_t ImpLogAnalyzerActionManager::NoteTool(void* context, const VQStringList& output,
                                                   std::initializer_list<std::size_t> path, std::size_t argument,
                                                   bool withArgument)
{
    TraceRule(context);
    std::string joined;
    for (std::size_t n : path)
        joined += Entry(output, n).str();
    launchTool = std::make_shared<CallFile>(Vqe::U8CString(joined));
    if (withArgument)
        launchTool->argument = Vqe::U8CString(Entry(output, argument).c_str());
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::LaunchTool(void* context, const VQStringList&, VQStringList& output)
{
    return NoteTool(context, output, {2, 3}, 0, false);
}

std::int32_t ImpLogAnalyzerActionManager::LaunchSQLPlus(void* context, const VQStringList&, VQStringList& output)
{
    return NoteTool(context, output, {2, 3}, 7, true);
}

std::int32_t ImpLogAnalyzerActionManager::LaunchSQLLdr(void* context, const VQStringList&, VQStringList& output)
{
    return NoteTool(context, output, {2, 3}, 7, true);
}

std::int32_t ImpLogAnalyzerActionManager::LaunchPsql(void* context, const VQStringList&, VQStringList& output)
{
    return NoteTool(context, output, {2}, 7, true);
}

std::int32_t ImpLogAnalyzerActionManager::LaunchSqlcmd(void* context, const VQStringList&, VQStringList& output)
{
    return NoteTool(context, output, {2}, 3, true);
}

std::int32_t ImpLogAnalyzerActionManager::LaunchMysql(void* context, const VQStringList&, VQStringList& output)
{
    return NoteTool(context, output, {2}, 8, true);
}

std::int32_t ImpLogAnalyzerActionManager::DropLaunchTool(void*, const VQStringList&, VQStringList&)
{
    launchTool.reset();
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::OutputResultInfo(void* context, const VQStringList& lines,
                                                          VQStringList& output)
{
    const Vqe::VQEstring label = GetOutputString(context, lines, output);
    VqimlaLogger::GetInstance()->Write(Vqe::TraceMessage, label.c_str(), "%s", Entry(output, 0).c_str());
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::NewImportObject(void* context, const VQStringList&, VQStringList& output)
{
    TraceRule(context);
    ImportObject candidate;
    candidate.name = Entry(output, 2);
    candidate.type = TypeFromStr(Entry(output, 1).c_str());
    candidate.stage = IS_Definition;
    candidate.additional = additionalObject;
    candidate.startTime.SetCurrentTime();
    // An object announced again becomes the current one (its errors, data
    // stage and end time go to it); it keeps its place and its records.
    importStat.Announce(candidate);
    additionalObject = false;
    announcedIn = currentScript.get();
    currentEnded = false;
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::NewImportData(void* context, const VQStringList&, VQStringList&)
{
    TraceRule(context);
    if (ImportObject* object = importStat.Current())
        object->stage = IS_Data;
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::SetAdditionalObject(void*, const VQStringList&, VQStringList&)
{
    additionalObject = true;
    return 0;
}

void ImpLogAnalyzerActionManager::RecordError(IAnalyzeRule* rule, const Vqe::VQEstring& label,
                                              const Vqe::VQEstring& text, const ErrorFields& f, bool logged)
{
    const std::uint64_t line = LogPos(rule);
    const ImportObject* object = importStat.Current();
    const ImportStage stage = object ? object->stage : IS_Definition;
    const Vqe::VQEstring callText = launchTool ? Vqe::VQEstring(launchTool->argument.c_str()) : Vqe::VQEstring();
    importStat.addError(
        StatError(f.caption, f.detail, f.message, line, stage, callText, f.callExtra, ScriptName(), f.scriptExtra));
    if (!logged)
        return;
    VqimlaLogger::GetInstance()->Error(line, label.c_str(), "%s", text.c_str());
    CReportController::GetInstance()->AddError(line, f.report);
}

void ImpLogAnalyzerActionManager::RecordWarning(IAnalyzeRule* rule, const Vqe::VQEstring& label,
                                                const Vqe::VQEstring& text, const Vqe::VQEstring& caption,
                                                const Vqe::VQEstring& message)
{
    const std::uint64_t line = LogPos(rule);
    const ImportObject* object = importStat.Current();
    const ImportStage stage = object ? object->stage : IS_Definition;
    const Vqe::VQEstring callText = launchTool ? Vqe::VQEstring(launchTool->argument.c_str()) : Vqe::VQEstring();
    VqimlaLogger::GetInstance()->Warning(line, label.c_str(), "%s", text.c_str());
    importStat.addWarning(StatWarning(caption, Vqe::VQEstring(), message, line, stage, callText, Vqe::VQEstring(),
                                      ScriptName(), Vqe::VQEstring()));
    CReportController::GetInstance()->AddWarning(line, message);
}

std::int32_t ImpLogAnalyzerActionManager::RecordCapturedError(void* context, const VQStringList& lines,
                                                               VQStringList& output, const CapturedError& from)
{
    const Vqe::VQEstring label = GetOutputString(context, lines, output);
    auto entry = [&output](int n) { return n == kNoEntry ? Vqe::VQEstring() : Entry(output, static_cast<std::size_t>(n)); };
    RecordError(Rule(context), label, Entry(output, 0),
                {entry(from.caption), entry(from.detail), entry(from.message), entry(from.callExtra),
                 entry(from.scriptExtra), entry(from.report)});
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::OutputResultErrorPostgresql(void* context, const VQStringList& lines,
                                                                     VQStringList& output)
{
    const Vqe::VQEstring label = GetOutputString(context, lines, output);
    IAnalyzeRule* rule = Rule(context);
    // psql's exit code after an error already reported for the object is
    // recorded, but neither logged nor reported again.
    bool reported = false;
    if (rule && rule->GetName() == "Psql_error")
        if (const ImportObject* object = importStat.Current())
            for (const auto& record : object->members)
                if (record->type() == kStatError)
                    reported = true;
    RecordError(rule, label, Entry(output, 0), {{}, {}, Entry(output, 1), {}, {}, Entry(output, 0)}, !reported);
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::OutputResultErrorMssql(void* context, const VQStringList& lines,
                                                                VQStringList& output)
{
    const Vqe::VQEstring label = GetOutputString(context, lines, output);
    IAnalyzeRule* rule = Rule(context);
    // The expanded line, not a message number alone.
    RecordError(rule, label, Entry(output, 0),
                {rule ? rule->GetName() : Vqe::VQEstring(), {}, Entry(output, 1), {}, {}, Entry(output, 0)});
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::IncorrectPathError(void* context, const VQStringList& lines,
                                                            VQStringList& output)
{
    RecordCapturedError(context, lines, output, {kNoEntry, kNoEntry, 0, kNoEntry, kNoEntry, 0});
    if (currentScript)
        currentScript = currentScript->parent.lock();
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::OutputResultWarningSQLLoader(void* context, const VQStringList& lines,
                                                                      VQStringList& output)
{
    const Vqe::VQEstring label = GetOutputString(context, lines, output);
    IAnalyzeRule* rule = Rule(context);
    RecordWarning(rule, label, Entry(output, 0), rule ? rule->GetName() : Vqe::VQEstring(), Entry(output, 1));
    return 0;
}

std::int32_t ImpLogAnalyzerActionManager::OutputResultWarningMySQL(void* context, const VQStringList& lines,
                                                                  VQStringList& output)
{
    const Vqe::VQEstring label = GetOutputString(context, lines, output);
    RecordWarning(Rule(context), label, Entry(output, 0), Vqe::VQEstring("Warning"), Entry(output, 1));
    return 0;
}

bool ImpLogAnalyzerActionManager::NoteLoadedRows(const std::string& line, std::uint64_t position)
{
    return NoteLoadedRowsOf(importStat.Current(), line, position);
}

bool ImpLogAnalyzerActionManager::NoteLoadedRowsOf(ImportObject* object, const std::string& line,
                                                   std::uint64_t position)
{
    if (!object)
        return false;
    if (object->type == OT_Script && line.rfind("--------------", 0) == 0)
        insertWarningsFollow = false;
    if (object->type == OT_Script && insertWarningsFollow) {
        if (const std::optional<ServerWarning> warning = ListedClientWarning(line)) {
            ++object->loadWarningsListed;
            if (!warning->changedValue) {
                ++object->unchangedNotes;
            } else {
                ++object->changedValues;
                if (object->changedValueTexts.size() < kChangedValuesShown)
                    object->changedValueTexts.push_back(warning->text);
            }
            return false;
        }
    }
    if (const std::optional<ServerWarning> warning = WarningRow(line)) {
        if (object->type != OT_Table)
            return false;
        ++object->loadWarningsListed;
        if (warning->changedValue) {
            ++object->changedValues;
            if (object->changedValueTexts.size() < kChangedValuesShown)
                object->changedValueTexts.push_back(warning->text);
        }
        return false;
    }
    // An INSERT statement of a data script, as the client echoes it, and
    // the client's answer to it. A file of SQL's script runs its INSERT
    // statements as they stand too: under a sql_mode that is not strict
    // the server stores what it made of a value that does not fit its
    // column (a text of bytes that are not UTF-8 becomes "?") and says so
    // only by a warning of the statement, which fails the script as it
    // fails a table. Its rows are no table's: they are not counted.
    const bool script = object->type == OT_Script;
    if (line.rfind("INSERT INTO ", 0) == 0) {
        insertEchoed = object->type == OT_Table || script;
        return false;
    }
    std::optional<ClientLoad> load;
    if (line.rfind("Query OK, ", 0) == 0 || line.rfind("ERROR ", 0) == 0) {
        const bool insert = insertEchoed;
        insertEchoed = false;
        if (!insert || !(load = AffectedRows(line)))
            return false;
    } else if (!script) {
        load = LoadedRows(line);
    }
    if (!load)
        return false;
    if (script) {
        if (load->warnings > 0 && object->loadWarnings == 0)
            object->loadedLine = position;
        object->loadWarnings += load->warnings;
        insertWarningsFollow = load->warnings > 0;
        return false;
    }
    object->loadedRows += load->rows;
    object->loadWarnings += load->warnings;
    object->loadedLine = position;
    object->loadReported = true;
    return true;
}

void ImpLogAnalyzerActionManager::MeasureClientLogs(const std::filesystem::path& folder)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    if (!clientLogFolders.insert(where.string()).second)
        return;
    std::error_code error;
    for (std::filesystem::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() != ".log")
            continue;
        std::error_code sizeError;
        const std::uintmax_t size = std::filesystem::file_size(it->path(), sizeError);
        if (!sizeError)
            clientLogRead.emplace(it->path().string(), size);
    }
}

void ImpLogAnalyzerActionManager::ReadClientLog(const CallFileTree& script)
{
    const std::filesystem::path path = ClientLogPath(script, analyzer);
    if (clientLogsWatched.erase(path.string()) == 0)
        return;
    const std::uint64_t position = storage && storage->GetPos() > 0 ? storage->GetPos() - 1 : 0;
    // A log made during the import is read whole, one it appended to from
    // where the import found it or the last reading left it; one that is
    // shorter than that was made anew. Only whole lines are read: the
    // client may be writing the log as it is read ("Records: 5  Dele"), and
    // the two halves of a count would count nothing, or less.
    ImportObject* object = importStat.Current();
    for (const auto& [log, size] : ClientLogSizes(path)) {
        std::uintmax_t& read = clientLogRead[log];
        if (read > size)
            read = 0;
        std::ifstream in(log, std::ios::binary);
        if (!in)
            continue;
        in.seekg(static_cast<std::streamoff>(read));
        std::string text(static_cast<std::size_t>(size - read), '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        const std::size_t lineEnd = text.rfind('\n');
        text.resize(lineEnd == std::string::npos ? 0 : lineEnd + 1);
        read += text.size();
        if (object && read < size)
            clientLogTails[log] = {static_cast<std::size_t>(object - importStat.Objects().data()), position};
        else
            clientLogTails.erase(log);
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            NoteLoadedRowsOf(object, line, position);
    }
}

void ImpLogAnalyzerActionManager::ReadClientLogTails()
{
    for (const auto& [log, tail] : clientLogTails) {
        std::uintmax_t& read = clientLogRead[log];
        std::ifstream in(log, std::ios::binary);
        if (!in || tail.object >= importStat.Objects().size())
            continue;
        in.seekg(static_cast<std::streamoff>(read));
        std::ostringstream rest;
        rest << in.rdbuf();
        const std::string text = rest.str();
        read += text.size();
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            NoteLoadedRowsOf(&importStat.Objects()[tail.object], line, tail.position);
    }
    clientLogTails.clear();
}

// A table whose load the server answered with warnings (LOAD DATA LOCAL
// turns a value that does not fit its column, an invalid number or date,
// into a warning and loads what it made of it) holds rows that are not the
// source's: its import fails, naming the first values the server listed
// (their column and row), in the log, the report and the exit code. A
// count of warnings without their list (a load script that does not ask
// for them) fails it all the same.
void ImpLogAnalyzerActionManager::FailChangedValues()
{
    CReportController* report = CReportController::GetInstance();
    for (ImportObject& object : importStat.Objects()) {
        const bool script = object.type == OT_Script;
        if ((object.type != OT_Table && !script) || object.loadWarningsNoted ||
            object.Outcome() == ImportOutcome::Failed)
            continue;
        // A script's warnings that its client did not list (more than the
        // server kept) may have changed values: they fail it as a count.
        const bool unlisted = script ? object.loadWarnings > object.loadWarningsListed
                                     : object.loadWarnings > 0 && object.loadWarningsListed == 0;
        if (object.changedValues == 0 && !unlisted) {
            if (script && object.unchangedNotes > 0) {
                object.loadWarningsNoted = true;
                VqimlaLogger::GetInstance()->Write(
                    Vqe::TraceMessage, object.name.c_str(),
                    "Script %s: the server noted %llu time(s) that it ignored the value given for a generated column, "
                    "which it computes itself (as a native load of the script does); no value was changed",
                    object.name.c_str(), static_cast<unsigned long long>(object.unchangedNotes));
            }
            continue;
        }
        object.loadWarningsNoted = true;
        std::string message = (script ? "Script " : "Table ") + object.name.str() + ": ";
        if (script) {
            message += "the server reported " + std::to_string(object.loadWarnings) +
                       " warning(s) while running its INSERT statements (values it changed or cut to fit their "
                       "columns); its rows are not as the script gives them";
            for (std::size_t n = 0; n < object.changedValueTexts.size(); ++n)
                message += (n ? "; " : ": ") + object.changedValueTexts[n];
            if (object.changedValues > object.changedValueTexts.size())
                message += "; ...";
        } else if (unlisted) {
            message += "the server reported " + std::to_string(object.loadWarnings) +
                       " warning(s) while loading its rows (values it changed or cut to fit their columns); "
                       "its rows are not as in the source";
        } else {
            message += "the server changed, cut or refused " + std::to_string(object.changedValues) +
                       " value(s) while loading its rows, which are not as in the source: ";
            for (std::size_t n = 0; n < object.changedValueTexts.size(); ++n)
                message += (n ? "; " : "") + object.changedValueTexts[n];
            if (object.changedValues > object.changedValueTexts.size())
                message += "; ...";
        }
        Vqe::VQEstring text;
        text = message;
        object.members.push_back(std::make_shared<StatError>(V("Load warnings"), Vqe::VQEstring(), text,
                                                             object.loadedLine, IS_Data, Vqe::VQEstring(),
                                                             Vqe::VQEstring(), ScriptName(), Vqe::VQEstring()));
        VqimlaLogger::GetInstance()->Error(object.loadedLine, object.name.c_str(), "%s", message.c_str());
        if (reportEnabled && report->IsInitialized())
            report->AddError(object.loadedLine, text);
        ++loadErrors;
    }
}

// After the import: every table whose data the import loaded has the rows
// the converter exported (the report data's value_count). A difference is
// an error of that table in the log, the report and the exit code; a table
// whose load already failed is named by that failure.
void ImpLogAnalyzerActionManager::CheckLoadedRows()
{
    CReportController* report = CReportController::GetInstance();
    if (!reportEnabled || !report->IsInitialized())
        return;
    const bool counting = ClientsCountRows();
    const std::uint64_t end = storage ? storage->GetPos() : 0;
    for (ImportObject& object : importStat.Objects()) {
        if (object.type != OT_Table || object.stage != IS_Data || object.additional ||
            object.Outcome() == ImportOutcome::Failed)
            continue;
        const std::optional<std::uint64_t> exported = report->ExportedRows(object.name.str());
        if (!exported || (!object.loadReported && (!counting || *exported == 0)))
            continue;
        if (object.loadReported && object.loadedRows == *exported)
            continue;
        const std::string message =
            object.loadReported
                ? "Table " + object.name.str() + ": " + std::to_string(object.loadedRows) + " rows loaded, " +
                      std::to_string(*exported) + " rows exported"
                : "Table " + object.name.str() + ": the client reported no rows loaded, " + std::to_string(*exported) +
                      " rows exported";
        const std::uint64_t line = object.loadReported ? object.loadedLine : end;
        Vqe::VQEstring text;
        text = message;
        object.members.push_back(std::make_shared<StatError>(V("Row count"), Vqe::VQEstring(), text, line, IS_Data,
                                                             Vqe::VQEstring(), Vqe::VQEstring(), ScriptName(),
                                                             Vqe::VQEstring()));
        VqimlaLogger::GetInstance()->Error(line, object.name.c_str(), "%s", message.c_str());
        report->AddError(line, text);
        ++loadErrors;
    }
}

} // namespace Vqa
