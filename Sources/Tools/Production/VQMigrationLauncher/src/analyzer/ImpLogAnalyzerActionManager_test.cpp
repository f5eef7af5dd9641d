#include "analyzer/ImpLogAnalyzerActionManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "analyzer/AnalyzeRule.h"
#include "analyzer/LogAnalyzer.h"
#include "controllers/ReportController.h"
#include "generic/SecretMask.h"
#include "log/VqimlaLogger.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

Vqe::VQEstring V(const std::string& text)
{
    Vqe::VQEstring out;
    out = text;
    return out;
}

// An analysing run without the child: the HTML log is open in a folder of
// its own, the analyzer has the launcher's options and a report.
class ImportRun {
public:
    // `exportPath`: the folder of the scripts, known before the import
    // starts, as the launcher knows it.
    explicit ImportRun(const char* stage = "all ", const std::string& exportPath = "")
    {
        testing::ResetLauncherSingletons();
        VqimlaLogger::GetInstance()->CreateAndOpenReportLog(V(dir.path().string()), "", "Oracle", "db1",
                                                            "import_log.html", Vqe::TraceInfo, "reports");
        analyzer.SetOption(Vqe::VQOPT_PSZ, "ANALYZE_FILE", "/mig/morvane_all.sh");
        if (!exportPath.empty())
            analyzer.SetOption(Vqe::VQOPT_PSZ, "export_path", exportPath.c_str());
        analyzer.SetOption(Vqe::VQOPT_PSZ, "import_ver_info", "Import Log Analyzer 1");
        analyzer.SetImportStage(stage);
        analyzer.Init(true);
    }
    ~ImportRun() { testing::ResetLauncherSingletons(); }

    ImpLogAnalyzerActionManager& Actions() { return *analyzer.GetRulesManager()->GetActionManager(); }

    // Lines one at a time, as the run loop hands them over.
    int Feed(const std::vector<std::string>& lines)
    {
        int errors = 0;
        for (const auto& line : lines) {
            analyzer.AddInput(V(MaskSecrets(line) + "\n"));
            errors += analyzer.Analyze(1);
        }
        return errors;
    }
    // A whole transcript at once: the multi-line rules see their lines.
    int FeedAll(const std::string& text)
    {
        std::string masked;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            masked += MaskSecrets(line) + "\n";
        analyzer.AddInput(V(masked));
        return analyzer.Analyze(1);
    }
    // The page's message lines, times cut off.
    std::vector<std::string> PageLines()
    {
        VqimlaLogger::GetInstance()->CloseReportLog();
        const std::string page = readFile(dir / "reports" / "Import" / "import_log.html");
        std::vector<std::string> lines;
        std::size_t at = 0;
        while ((at = page.find("<br><tmstp>", at)) != std::string::npos) {
            const std::size_t start = page.find(" </tmstp> ", at) + 10;
            const std::size_t end = page.find("\r\n", start);
            lines.push_back(page.substr(start, end - start));
            at = end;
        }
        return lines;
    }

    TempDir dir;
    LogAnalyzer analyzer;
};

TEST(ImpLogAnalyzerActionsTest, TheRegistryHoldsTheActionsUnderTheirIds)
{
    ImportRun run;
    const char* const names[] = {
        "DoNothing", "CheckEmptyString", "CheckNotEmptyString", "OutputResultInfo", "OutputResultErrorOracle",
        "OutputResultErrorSQLLoader", "OutputResultDB2SQLError", "OutputResultErrorOracle4Line",
        "OutputResultErrorSQLLoader4Line", "OutputResultWarningSQLLoader", "SkipLines", "LoadRules", "StartScript",
        "FinishScript", "LaunchTool", "LaunchSQLPlus", "LaunchSQLLdr", "DropLaunchTool", "ReturnChunk",
        "IncStoragePosition", "NewImportObject", "OutputResultErrorMySQL", "OutputMySQLNotRecognizedError",
        "OutputResultWarningMySQL", "IncorrectPathError", "SetAdditionalObject", "LaunchPsql",
        "OutputResultErrorPostgresql", "OutputResultWarningPostgresql", "NewImportData", "LaunchSqlcmd",
        "OutputResultErrorMssql", "LaunchBcp", "OutputResultErrorBcp", "LaunchMysql", "OutputResultWarningMssql",
        "OutputResultShellError"};
    const auto& actions = run.Actions().Actions();
    ASSERT_EQ(actions.size(), 37u);
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(actions[i].name, names[i]);
        EXPECT_TRUE(actions[i].action) << names[i];
    }
    EXPECT_EQ(std::string(run.Actions().CurrentScript()->fileName.c_str()), "morvane_all.sh");

    // Without the option the root is the Windows script's name.
    LogAnalyzer bare;
    ImpLogAnalyzerActionManager registry(&bare, false);
    registry.Init();
    EXPECT_EQ(std::string(registry.CurrentScript()->fileName.c_str()), "morvane_all.bat");
}

TEST(ImpLogAnalyzerActionsTest, OutputTextAndLabel)
{
    ImportRun run;
    ImpLogAnalyzerActionManager& actions = run.Actions();
    struct Case {
        const char* format;
        std::vector<std::string> entries;
        std::string text;
    };
    const Case cases[] = {
        {"", {"whole\n", "a"}, "whole\n"},
        {"Run [#1] script", {"x", "/mig/t1"}, "Run /mig/t1 script"},
        {"[#1][#2]", {"x", "Disconnected from", " Oracle"}, "Disconnected from Oracle"},
        {"[#1] and [#1], [#5]", {"x", "a"}, "a and a, [#5]"},
        {"[#1]", {"x", "[#2]", "two"}, "two"},   // an inserted marker of a higher number is replaced in its turn
        {"[#2]", {"x", "y", "[#1]"}, "[#1]"},    // a lower one is not
    };
    for (const Case& c : cases) {
        CustomAnalyzeRule rule(1, "r", 0, 0, 0, "", V(c.format), {});
        VQStringList output;
        for (const auto& e : c.entries)
            output.push_back(V(e));
        EXPECT_EQ(actions.GetOutputString(&rule, {}, output), "morvane_all.sh") << c.format;
        EXPECT_EQ(output[0], c.text.c_str()) << c.format;
    }

    // The label follows the script and the noted tool.
    run.Feed({"Importing database objects to PostgreSQL", "Starting import script load_emp.sh"});
    CustomAnalyzeRule rule(1, "r", 0, 0, 0, "", "", {});
    VQStringList output{V("x")};
    EXPECT_EQ(actions.GetOutputString(&rule, {}, output), "load_emp");
    VQStringList psql{V(""), V("C:\\pg\\"), V("psql.exe"), V(""), V(""), V(""), V(""), V("emp.sql")};
    actions.LaunchPsql(&rule, {}, psql);
    EXPECT_EQ(actions.GetOutputString(&rule, {}, output), "load_emp::psql.exe(emp.sql)");
    VQStringList tool{V(""), V(""), V("/opt/"), V("VQOFDM.exe")};
    actions.LaunchTool(&rule, {}, tool);
    EXPECT_EQ(actions.GetOutputString(&rule, {}, output), "load_emp::VQOFDM.exe");
    actions.DropLaunchTool(&rule, {}, output);
    EXPECT_EQ(actions.GetOutputString(&rule, {}, output), "load_emp");
}

TEST(ImpLogAnalyzerActionsTest, ChunksAndChecks)
{
    ImportRun run;
    ImpLogAnalyzerActionManager& actions = run.Actions();
    VQStringList unused;
    EXPECT_EQ(actions.CheckEmptyString(nullptr, {V("\n")}, unused), 1);
    EXPECT_EQ(actions.CheckEmptyString(nullptr, {V(" \n")}, unused), 0);
    EXPECT_EQ(actions.CheckEmptyString(nullptr, {V("\n"), V("\n")}, unused), 1);
    EXPECT_EQ(actions.CheckNotEmptyString(nullptr, {V(" \n")}, unused), 1);
    EXPECT_EQ(actions.CheckNotEmptyString(nullptr, {}, unused), 0);

    auto storage = run.analyzer.GetAnalyzeStorage();
    storage->AddSubject(V("one\ntwo\nthree\n"));
    storage->GetNext();  // "one" is under analysis
    CustomAnalyzeRule four(1, "r", 0, 0, 0, "", "4", {});
    VQStringList output{V("x")};
    actions.ReturnChunk(&four, {}, output);
    EXPECT_EQ(actions.ChunkSize(), 4);
    ASSERT_EQ(output.size(), 3u);
    EXPECT_EQ(output[0], "one\n");
    EXPECT_EQ(output[2], "three\n");
    EXPECT_EQ(storage->GetPos(), 1u);
    actions.SkipLines(&four, {}, output);
    EXPECT_TRUE(storage->IsEnd());

    CustomAnalyzeRule word(1, "r", 0, 0, 0, "", "four", {});
    actions.ReturnChunk(&word, {}, output);
    EXPECT_EQ(actions.ChunkSize(), 0);
    EXPECT_TRUE(output.empty());
    actions.SkipLines(&word, {}, output);  // nothing gathered, nothing skipped
}

TEST(ImpLogAnalyzerActionsTest, TargetNamesPourTheirGroup)
{
    struct Case {
        const char* name;
        int firstId;
    };
    for (const Case& c : {Case{"MariaDB", 601}, Case{"Oracle", 301}, Case{"Postgres Pro", 401},
                          Case{"Azure Synapse Analytics", 501}, Case{"Amazon Aurora (compatibility with MySQL)", 601}}) {
        ImportRun run;
        run.Feed({std::string("Importing database objects to ") + c.name});
        bool found = false;
        for (const auto& rule : run.analyzer.GetRulesManager()->GetRulesList())
            found = found || rule->GetId() == c.firstId;
        EXPECT_TRUE(found) << c.name;
    }
    ImportRun unknown;
    unknown.Feed({"Importing database objects to Informix"});
    EXPECT_EQ(unknown.analyzer.GetRulesManager()->GetRulesList().size(), 18u);
}

// The lines a client prints for the rows it loaded, and look-alikes that
// count something else (ALTER TABLE's "Records: n  Duplicates: d").
TEST(ImpLogAnalyzerActionsTest, LoadedRowCountsOfTheClients)
{
    const struct {
        const char* line;
        bool counted;
        std::uint64_t rows;
        std::uint64_t warnings;
    } cases[] = {
        {"COPY 12", true, 12, 0},
        {"COPY 0\r\n", true, 0, 0},
        {"COPY 12 rows", false, 0, 0},
        {"COPY x", false, 0, 0},
        {"Records: 4  Deleted: 0  Skipped: 1  Warnings: 1", true, 3, 1},
        {"Records: 1000000  Deleted: 0  Skipped: 0  Warnings: 0\n", true, 1000000, 0},
        {"Records: 2  Deleted: 0  Skipped: 0  Warnings: 17", true, 2, 17},
        {"Records: 2  Deleted: 0  Skipped: 0  Warnings: x", false, 0, 0},
        {"Records: 0  Duplicates: 0  Warnings: 0", false, 0, 0},
        {"Records: 1  Deleted: 0  Skipped: 2  Warnings: 0", false, 0, 0},
        {"psql:t.ldi:1: ERROR:  COPY 3", false, 0, 0},
        {"COPY 99999999999999999999", false, 0, 0},
        {"INSERT 0 1", true, 1, 0},
        {"INSERT 0 500\r\n", true, 500, 0},
        {"INSERT 0 0", true, 0, 0},
        {"INSERT 0", false, 0, 0},
        {"INSERT 0 1 x", false, 0, 0},
        {"INSERT x 1", false, 0, 0},
        {"psql:t.sql:3: ERROR:  INSERT 0 1", false, 0, 0},
    };
    for (const auto& c : cases) {
        ImportRun run;
        run.Feed({"Importing database objects to PostgreSQL", "Importing Table T to PostgreSQL"});
        EXPECT_EQ(run.Actions().NoteLoadedRows(c.line, 7), c.counted) << c.line;
        const ImportObject& table = run.Actions().Stat().Objects().back();
        EXPECT_EQ(table.loadReported, c.counted) << c.line;
        EXPECT_EQ(table.loadedRows, c.rows) << c.line;
        EXPECT_EQ(table.loadWarnings, c.warnings) << c.line;
    }
}

// A data script of INSERT statements run by the MySQL client with -vvv: the
// rows each INSERT affected are the table's loaded rows, its warnings the
// values the server changed; the answers to other statements count nothing.
TEST(ImpLogAnalyzerActionsTest, RowsOfInsertStatementsAreCounted)
{
    ImportRun run;
    run.Feed({"Importing database objects to MariaDB", "Importing Table T to MariaDB"});
    for (const char* line : {"--------------", "CREATE TABLE `T` (`id` BIGINT)", "--------------", "",
                             "Query OK, 0 rows affected (0.010 sec)", "--------------", "INSERT INTO `T` (`id`)",
                             "   VALUES ", "(1)", "--------------", "", "Query OK, 1 row affected (0.001 sec)",
                             "--------------", "INSERT INTO `T` (`id`)", "   VALUES ", "(2)", "--------------", "",
                             "Query OK, 1 row affected, 1 warning (0.001 sec)", "--------------",
                             "INSERT INTO `T` (`id`)", "   VALUES ", "(3)", "--------------", "",
                             "ERROR 1062 (23000) at line 7: Duplicate entry '3' for key 'PRIMARY'",
                             "Query OK, 5 rows affected (0.001 sec)", "--------------",
                             "ALTER TABLE `T` AUTO_INCREMENT = 3", "--------------", "",
                             "Query OK, 0 rows affected (0.004 sec)", "Records: 0  Duplicates: 0  Warnings: 0"})
        run.Actions().NoteLoadedRows(line, 7);
    const ImportObject& table = run.Actions().Stat().Objects().back();
    EXPECT_TRUE(table.loadReported);
    EXPECT_EQ(table.loadedRows, 2u);
    EXPECT_EQ(table.loadWarnings, 1u);
}

// The MySQL family's client writes its counts into the table script's logs
// (the data file's, a further part's, the conflict file's): what this run
// appended to them counts, what an earlier run left there does not.
TEST(ImpLogAnalyzerActionsTest, LoadedRowsFromTheClientLogsOfATableScript)
{
    TempDir folder;
    ImportRun run;
    run.analyzer.SetOption(Vqe::VQOPT_PSZ, "export_path", folder.path().string().c_str());
    const std::string earlier = "Records: 50  Deleted: 0  Skipped: 0  Warnings: 0\n";
    folder.write("public_t.log", earlier);
    folder.write("public_t_archive.log", "Records: 7  Deleted: 0  Skipped: 0  Warnings: 0\n");
    run.Feed({"Importing database objects to MariaDB", "Starting import script public_t.sh",
              "Importing Table public.t to MariaDB", "Importing data using the MySQL LOAD DATA INFILE command"});
    std::ofstream(folder / "public_t.log", std::ios::app) << "Query OK, 3 rows affected\nRecords: 3  Deleted: 0  Skipped: 0  Warnings: 0\n";
    folder.write("public_t2.log", "Records: 2  Deleted: 0  Skipped: 0  Warnings: 0\n");
    folder.write("public_t_del.log", "Records: 4  Deleted: 0  Skipped: 1  Warnings: 1\n");
    run.Feed({"Import script public_t.sh finished"});
    const ImportObject& table = run.Actions().Stat().Objects().back();
    EXPECT_TRUE(table.loadReported);
    EXPECT_EQ(table.loadedRows, 3u + 2u + 3u);
    EXPECT_EQ(table.loadWarnings, 1u);
}

// Values the server changed or cut on their way in (LOAD DATA LOCAL takes
// them with a warning, not an error) fail their table, named with the
// column and row of each from the SHOW WARNINGS after the load, in the log,
// the totals, the summary and the report; a note about the statement
// itself, or a load without warnings, leaves its table as it was; a count
// of warnings whose list the log does not hold fails its table too.
TEST(ImpLogAnalyzerActionsTest, ValuesTheServerChangedWhileLoadingFailTheirTable)
{
    TempDir folder;
    ImportRun run("all ", folder.path().string());
    run.Feed({"Importing database objects to MariaDB"});
    const std::string header = "+---------+------+---------+\n| Level   | Code | Message |\n+---------+------+---------+\n";
    const struct {
        const char* table;
        std::string log;
    } loads[] = {
        {"a", "Records: 2  Deleted: 0  Skipped: 0  Warnings: 2\n--------------\nSHOW WARNINGS\n--------------\n\n" +
                  header + "| Warning | 1264 | Out of range value for column 'd' at row 1 |\n"
                  "| Note    | 1265 | Data truncated for column 'n' at row 2 |\n+---------+\n2 rows in set\n"},
        {"b", "Records: 5  Deleted: 0  Skipped: 0  Warnings: 0\n--------------\nSHOW WARNINGS\n--------------\n\n"
              "Empty set (0.000 sec)\n"},
        {"c", "Records: 1  Deleted: 0  Skipped: 0  Warnings: 1\n" + header +
                  "| Note    | 1287 | 'x' is deprecated and will be removed in a future release |\n"},
        {"d", "Records: 3  Deleted: 0  Skipped: 0  Warnings: 1\n"},
    };
    for (const auto& load : loads) {
        run.Feed({std::string("Starting import script public_") + load.table + ".sh",
                  std::string("Importing Table public.") + load.table + " to MariaDB",
                  "Importing data using the MySQL LOAD DATA INFILE command"});
        folder.write(std::string("public_") + load.table + ".log", load.log);
        run.Feed({std::string("Import script public_") + load.table + ".sh finished"});
    }
    run.Feed({"Import script morvane_all.sh finished"});
    const auto& objects = run.Actions().Stat().Objects();
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0].Outcome(), ImportOutcome::Failed);
    EXPECT_EQ(objects[1].Outcome(), ImportOutcome::Ok);
    EXPECT_EQ(objects[2].Outcome(), ImportOutcome::Ok);
    EXPECT_EQ(objects[3].Outcome(), ImportOutcome::Failed);
    const std::vector<std::string> lines = run.PageLines();
    const auto has = [&lines](const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("Table public.a: the server changed, cut or refused 2 value(s) while loading its rows, which are "
                    "not as in the source: Warning 1264: Out of range value for column 'd' at row 1; Note 1265: Data "
                    "truncated for column 'n' at row 2"))
        << ::testing::PrintToString(lines);
    EXPECT_FALSE(has("Table public.b:"));
    EXPECT_FALSE(has("Table public.c:"));
    EXPECT_TRUE(has("Table public.d: the server reported 1 warning(s) while loading its rows")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(has("Total: 4 Table(s), 2 Ok, 2 Error(s)")) << ::testing::PrintToString(lines);
    EXPECT_EQ(run.Actions().LoadErrors(), 2);
}

// A file of SQL's script runs its INSERT statements through the client:
// one the server answered with a warning (a value changed to fit its
// column under a sql_mode that is not strict) fails the script by name;
// warnings of other statements (a DROP ... IF EXISTS of nothing) and a
// script whose INSERT statements had none leave it as it was. Its rows
// count for no table.
TEST(ImpLogAnalyzerActionsTest, AnInsertOfAScriptThatTheServerWarnedOnFailsTheScript)
{
    TempDir folder;
    ImportRun run("all ", folder.path().string());
    run.Feed({"Importing database objects to MariaDB"});
    const struct {
        const char* script;
        std::string log;
    } parts[] = {
        {"texts", "--------------\nDROP TABLE IF EXISTS `tx`\n--------------\n\nQuery OK, 0 rows affected, 1 warning\n"
                  "--------------\nINSERT INTO `tx` VALUES (1,'ok')\n--------------\n\nQuery OK, 1 row affected\n"
                  "--------------\nINSERT INTO `tx` VALUES (2,X'636166E9')\n--------------\n\n"
                  "Query OK, 1 row affected, 1 warning (0.001 sec)\n"},
        {"clean", "--------------\nDROP TABLE IF EXISTS `c`\n--------------\n\nQuery OK, 0 rows affected, 1 warning\n"
                  "--------------\nINSERT INTO `c` VALUES (1,X'FF00')\n--------------\n\nQuery OK, 1 row affected\n"},
    };
    for (const auto& part : parts) {
        run.Feed({std::string("Starting import script ") + part.script + ".sh",
                  std::string("Importing Script ") + part.script + ".sql to MariaDB"});
        folder.write(std::string(part.script) + ".log", part.log);
        run.Feed({std::string("Import script ") + part.script + ".sh finished"});
    }
    run.Feed({"Import script morvane_all.sh finished"});
    const auto& objects = run.Actions().Stat().Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].Outcome(), ImportOutcome::Failed);
    EXPECT_EQ(objects[1].Outcome(), ImportOutcome::Ok);
    EXPECT_FALSE(objects[0].loadReported);
    EXPECT_EQ(run.Actions().RowsLoaded(), 0u);
    const std::vector<std::string> lines = run.PageLines();
    const auto has = [&lines](const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("Script " + objects[0].name.str() +
                    ": the server reported 1 warning(s) while running its INSERT statements (values it changed or cut "
                    "to fit their columns); its rows are not as the script gives them"))
        << ::testing::PrintToString(lines);
    EXPECT_FALSE(has("Script " + objects[1].name.str() + ":")) << ::testing::PrintToString(lines);
    EXPECT_EQ(run.Actions().LoadErrors(), 1);
}

// Tables that load side by side show their output once each load has
// ended: a table's lines, its start line too, reach the launcher after its
// client logs grew, and its script is called once for the table and again
// for the data. Each call counts what the import appended since the
// import began or the script's last call ended, never an earlier run's
// lines, never a line twice.
TEST(ImpLogAnalyzerActionsTest, LoadedRowsOfTablesWhoseOutputArrivesAfterTheirLoad)
{
    TempDir folder;
    folder.write("public_a.log", "Records: 50  Deleted: 0  Skipped: 0  Warnings: 0\n");
    folder.write("public_c.log", "Records: 70  Deleted: 0  Skipped: 0  Warnings: 0\n");
    ImportRun run("all ", folder.path().string());
    auto call = [&run](const std::string& table, bool data) {
        std::vector<std::string> lines = {"Starting import script public_" + table + ".sh",
                                          "Importing Table public." + table + " to MariaDB"};
        lines.push_back(data ? "Importing data using the MySQL LOAD DATA INFILE command"
                             : "Creating table using the MySQL command line utility");
        lines.push_back("Import script public_" + table + ".sh finished");
        run.Feed(lines);
    };
    run.Feed({"Importing database objects to MariaDB"});
    // Table "b2" is a table of its own, not the second data file of "b".
    folder.write("public_b2.sh", "");
    const std::vector<std::string> tables = {"a", "b", "b2", "c"};
    for (const std::string& table : tables) {
        std::ofstream(folder / ("public_" + table + ".log"), std::ios::app) << "Query OK, 0 rows affected\n";
        call(table, false);
    }
    // The three loads ran and ended before any of their lines is read.
    std::ofstream(folder / "public_a.log", std::ios::app) << "Records: 3  Deleted: 0  Skipped: 0  Warnings: 0\n";
    std::ofstream(folder / "public_b.log", std::ios::app) << "Records: 5  Deleted: 0  Skipped: 0  Warnings: 0\n";
    folder.write("public_b_del.log", "Records: 2  Deleted: 0  Skipped: 0  Warnings: 0\n");
    std::ofstream(folder / "public_b2.log", std::ios::app) << "Records: 11  Deleted: 0  Skipped: 0  Warnings: 0\n";
    // A log made anew, shorter than the import found it.
    folder.write("public_c.log", "Records: 9  Deleted: 0  Skipped: 0  Warnings: 0\n");
    for (const std::string& table : tables)
        call(table, true);

    struct Case {
        const char* table;
        std::uint64_t rows;
    };
    for (const Case& c : {Case{"public.a", 3}, Case{"public.b", 7}, Case{"public.b2", 11}, Case{"public.c", 9}}) {
        const ImportObject* found = nullptr;
        for (const ImportObject& object : run.Actions().Stat().Objects())
            if (object.name.str() == c.table && object.loadReported)
                found = &object;
        ASSERT_NE(found, nullptr) << c.table;
        EXPECT_EQ(found->loadedRows, c.rows) << c.table;
    }
}

// The launcher reads a table's log when a run of its script has ended,
// which under load may be long after the shell went on: the table's load
// (beside the other tables') or its later steps may be writing the log as
// it is read. A count line cut there is read once its line has ended, for
// its table; one that never gets its line end is read at the import's end.
TEST(ImpLogAnalyzerActionsTest, ACountLineTheClientIsStillWritingIsReadWhole)
{
    struct Case {
        const char* target;
        const char* load;  // the data step's line
        const char* before;  // what the log holds when the table step's end is read
        const char* after;  // what the client writes after that
        std::uint64_t rows;
    };
    const Case cases[] = {
        {"MariaDB", "the MySQL LOAD DATA INFILE command", "Query OK, 5 rows affected\nRecords: 5  Dele",
         "ted: 0  Skipped: 0  Warnings: 0\n", 5},
        {"MariaDB", "the MySQL command line utility",
         "--------------\nINSERT INTO `t` VALUES (1),(2)\n--------------\n\nQuery OK, 2 rows aff",
         "ected (0.001 sec)\n", 2},
        // A cut that leaves a count of its own: 1 of psql's "INSERT 0 12".
        {"PostgreSQL", "the PostgreSQL command line utility", "INSERT 0 1", "2\nINSERT 0 3\n", 15},
        // The client ended without a last line end.
        {"MariaDB", "the MySQL LOAD DATA INFILE command", "Records: 4  Deleted: 0  Skipped: 0  Warnings: 0", "",
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + ": " + c.before);
        TempDir folder;
        ImportRun run("all ", folder.path().string());
        run.Feed({std::string("Importing database objects to ") + c.target});
        const std::string announce = std::string("Importing Table public.t to ") + c.target;
        run.Feed({"Starting import script public_t.sh", announce, "Creating table using the client"});
        folder.write("public_t.log", c.before);
        run.Feed({"Import script public_t.sh finished"});
        std::ofstream(folder / "public_t.log", std::ios::app) << c.after;
        run.Feed({"Starting import script public_t.sh", announce, std::string("Importing data using ") + c.load,
                  "Import script public_t.sh finished", "Import script morvane_all.sh finished"});
        const ImportObject& table = run.Actions().Stat().Objects().back();
        EXPECT_TRUE(table.loadReported);
        EXPECT_EQ(table.loadedRows, c.rows);
    }
}

// A script named without a folder runs in the launcher's own, whose logs
// are measured before anything runs too: the script may be well ahead of
// the lines read so far when its first script's start is read.
TEST(ImpLogAnalyzerActionsTest, TheLogsOfAScriptWithoutAFolderAreMeasuredBeforeTheImport)
{
    TempDir folder;
    folder.write("public_t.log", "Records: 50  Deleted: 0  Skipped: 0  Warnings: 0\n");
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    {
        ImportRun run;
        std::ofstream("public_t.log", std::ios::app) << "Records: 3  Deleted: 0  Skipped: 0  Warnings: 0\n";
        run.Feed({"Importing database objects to MariaDB", "Starting import script public_t.sh",
                  "Importing Table public.t to MariaDB", "Importing data using the MySQL LOAD DATA INFILE command",
                  "Import script public_t.sh finished"});
        const ImportObject& table = run.Actions().Stat().Objects().back();
        EXPECT_TRUE(table.loadReported);
        EXPECT_EQ(table.loadedRows, 3u);
    }
    fs::current_path(before);
}

TEST(ImpLogAnalyzerActionsTest, ScriptTreeAndSummary)
{
    ImportRun run("table echo ");
    EXPECT_EQ(run.Feed({"Importing database objects to PostgreSQL", "Starting import script a.sh",
                        "Starting import script b.sh", "Additional object", "Importing Table X to PostgreSQL",
                        "Importing Table X to PostgreSQL", "Importing Table T to PostgreSQL",
                        "Importing data using the psql", "psql:t.sql:1: WARNING:  careful",
                        "Import script b.sh finished", "Import script a.sh finished",
                        "Import script morvane_all.sh finished"}),
              0);
    const auto& objects = run.Actions().Stat().Objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(objects[0].additional);
    EXPECT_FALSE(objects[1].additional);
    EXPECT_EQ(objects[1].stage, IS_Data);
    EXPECT_EQ(objects[1].members.size(), 1u);
    EXPECT_NE(objects[1].endTime.GetSeconds(), 0u);
    EXPECT_EQ(run.PageLines(), (std::vector<std::string>{
                                   "<line>  <exec>morvane_all.sh> </exec>Importing to DBMS: PostgreSQL</line>",
                                   "<line>  <exec>morvane_all.sh> </exec>Run a script</line>",
                                   "<line>  <exec>a> </exec>Run b script</line>",
                                   "<line>  <exec>b> </exec>Importing Table X to PostgreSQL\n</line>",
                                   "<line>  <exec>b> </exec>Importing Table X to PostgreSQL\n</line>",
                                   "<line>  <exec>b> </exec>Importing Table T to PostgreSQL\n</line>",
                                   "<line>  <exec>b> </exec>Importing data using the psql\n</line>",
                                   // psql writes two blanks after "WARNING:"; the rule takes one.
                                   "<warning id=\"8\">[WRN] b> </exec> careful</warning>",
                                   "<line>  <exec>b> </exec>Finish call script. Return to a.</line>",
                                   "<line>  <exec>a> </exec>Finish call script. Return to morvane_all.sh.</line>",
                                   "<line>  <exec>morvane_all.sh> </exec>Finish script</line>",
                                   "<line>  <exec></exec>--------------------------------------------------</line>",
                                   "<line>  <exec></exec>Import table finished:\n</line>",
                                   "<line>  <exec></exec>Total: 1 Table(s), 1 Ok, 0 Error(s), 1 Warning(s)\n</line>",
                                   "<line>  <exec></exec>Total: 1 additional object(s), 1 Ok, 0 Error(s), 0 "
                                   "Warning(s)\n</line>",
                                   "<line>  <exec></exec>Total imported objects: 2, 2 succeeded, 0 failed.\n</line>",
                               }));
    // The report counts leave the additional object out.
    EXPECT_EQ(run.Actions().Total(), 1u);
    EXPECT_EQ(run.Actions().Succeeded(), 1u);
    EXPECT_EQ(run.Actions().Warned(), 1u);
    EXPECT_EQ(CReportController::GetInstance()->WarningCount(), 1u);
    EXPECT_EQ(CReportController::GetInstance()->WarningsByLine().at(8), " careful");
}

TEST(ImpLogAnalyzerActionsTest, PsqlExitCodeAfterAReportedErrorIsRecordedOnly)
{
    ImportRun run;
    EXPECT_EQ(run.Feed({"Importing database objects to PostgreSQL", "Importing Table T to PostgreSQL",
                        "Finishing Table T import with exit code 1", "psql:t.sql:1: ERROR:  boom",
                        "Finishing Table T import with exit code 1", "Exit code = 3"}),
              4);
    const auto& members = run.Actions().Stat().Objects()[0].members;
    ASSERT_EQ(members.size(), 4u);
    // The first exit code is reported (no error yet), the second is not;
    // the Linux exit-code rule always is.
    const auto& errors = CReportController::GetInstance()->ErrorsByLine();
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors.count(2), 1u);
    EXPECT_EQ(errors.count(4), 0u);
    EXPECT_EQ(errors.at(5), "Unhandled exception (psql exited with error code 3)");
    const auto lines = run.PageLines();
    std::size_t logged = 0;
    for (const auto& line : lines)
        logged += line.rfind("<error", 0) == 0;
    EXPECT_EQ(logged, 3u);
}

TEST(ImpLogAnalyzerActionsTest, IncorrectPathLeavesTheScriptTree)
{
    ImportRun run;
    run.Feed({"Importing database objects to MySQL", "The system cannot find the path specified.",
              "Importing Table T to MySQL", "ERROR 1146 (42S02) at line 1: Table 'mig.t' doesn't exist",
              "Import script morvane_all.sh finished"});
    EXPECT_FALSE(run.Actions().CurrentScript());
    const auto lines = run.PageLines();
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], "<error id=\"1\">[ERR] morvane_all.sh> </exec>The system cannot find the path specified.\n</error>");
    EXPECT_EQ(lines[4], "<error id=\"3\">[ERR] </exec>ERROR 1146 (42S02) at line 1: Table 'mig.t' doesn't exist\n</error>");
    EXPECT_EQ(lines[5], "<line>  <exec></exec>Finish script</line>");
    const auto& record = *run.Actions().Stat().Objects()[0].members[0];
    EXPECT_EQ(record.caption, "42S02");
    EXPECT_EQ(record.detail, "1146");
    EXPECT_EQ(record.message, "Table 'mig.t' doesn't exist");
    EXPECT_EQ(record.scriptName, "");
    EXPECT_EQ(CReportController::GetInstance()->ErrorsByLine().at(3), "Table 'mig.t' doesn't exist");
}

// The tools' errors whose fields are entries of the rule's output, each
// from its own entries: caption, detail, message, the call's and the
// script's extra and the report's text.
TEST(ImpLogAnalyzerActionsTest, CapturedErrorsTakeTheirFieldsFromTheirEntries)
{
    ImportRun run;
    run.Feed({"Importing Table T to MySQL"});
    ASSERT_FALSE(run.Actions().Stat().Objects().empty());
    const struct {
        const char* action;
        const char* fields;
    } cases[] = {
        {"OutputResultErrorOracle", "e1|e2|e3|||e3"},
        {"OutputResultErrorSQLLoader", "e1|e2|e3|||e3"},
        {"OutputResultDB2SQLError", "e1|e2|e3|||e3"},
        {"OutputResultErrorOracle4Line", "e9|e10|e11|e8|e2|e11"},
        {"OutputResultErrorSQLLoader4Line", "e1|e2|e5|e4|e3|e5"},
        {"OutputResultErrorMySQL", "e2|e1|e4|||e4"},
        {"OutputResultErrorBcp", "||e1|||e0"},
        {"OutputMySQLNotRecognizedError", "||e1|||e1"},
        {"IncorrectPathError", "||e0|||e0"},
    };
    std::uint64_t line = 100;
    for (const auto& c : cases) {
        CustomAnalyzeRule rule(1, "R", 0, 0, 0, "", "", nullptr);
        rule.SetLogPos(++line);
        VQStringList output;
        for (int n = 0; n < 12; ++n)
            output.push_back(V("e" + std::to_string(n)));
        const VQAnalyzeActionFunc action = run.Actions().GetAnalyzeAction(Vqe::VQEstring(c.action));
        ASSERT_TRUE(action) << c.action;
        EXPECT_EQ(action(static_cast<IAnalyzeRule*>(&rule), {}, output), 0) << c.action;
        const auto& record = *run.Actions().Stat().Objects().back().members.back();
        EXPECT_EQ(record.errorLine(), line) << c.action;
        const std::string fields = record.caption.str() + "|" + record.detail.str() + "|" + record.message.str() + "|" +
                                   record.callExtra.str() + "|" + record.scriptExtra.str() + "|" +
                                   CReportController::GetInstance()->ErrorsByLine().at(line).str();
        EXPECT_EQ(fields, c.fields) << c.action;
    }
}

// Authored transcripts of the tools Debian lacks, fed whole: the page's
// message lines and the report's texts against a golden file.
TEST(ImpLogAnalyzerActionsTest, AuthoredTranscriptsGiveGoldenLinesAndReportTexts)
{
    for (const char* name : {"oracle", "mssql"}) {
        ImportRun run;
        const std::string base = std::string(MORVANE_FIXTURES_DIR) + "/runs/" + name;
        run.FeedAll(readFile(base + ".txt"));
        std::string actual;
        for (const auto& line : run.PageLines())
            actual += "page: " + line + "\n";
        CReportController* report = CReportController::GetInstance();
        for (const auto& [line, message] : report->ErrorsByLine())
            actual += "error " + std::to_string(line) + ": " + message.str() + "\n";
        for (const auto& [line, message] : report->WarningsByLine())
            actual += "warning " + std::to_string(line) + ": " + message.str() + "\n";
        for (const auto& object : run.Actions().Stat().Objects()) {
            actual += "object " + object.name.str() + ":";
            for (const auto& record : object.members)
                actual += " [" + std::to_string(record->type()) + " " + record->caption.str() + "|" +
                          record->detail.str() + "|" + record->message.str() + "|" + record->callText.str() + "|" +
                          record->callExtra.str() + "|" + record->scriptName.str() + "|" + record->scriptExtra.str() +
                          "|" + std::to_string(record->getStage()) + "]";
            actual += "\n";
        }
        if (std::getenv("MORVANE_UPDATE_GOLDEN"))
            std::ofstream(base + ".golden", std::ios::binary) << actual;
        EXPECT_EQ(actual, readFile(base + ".golden")) << name;
    }
}

} // namespace
} // namespace Vqa
