// The Windows command files of a real run, run by a Windows command
// interpreter: bin/Morvane converts a SQLite database with names that cmd
// reads specially (a blank, &, %, ^, parentheses, !, a quote) into the
// PostgreSQL and the MariaDB families with /IMPS=Windows, and the general
// script morvane_all.bat runs under `wine cmd /c` with recording stand-ins
// of psql.exe and mysql.exe built for Windows (fixtures/windows/recorder.c).
// Every load file of the run reaches its client once, as one argument or as
// the client's input, in an order the target accepts (each table before its
// data, keys and indexes; foreign keys after every table); each call names
// the target's host, user and database and never the password; the data
// file that a load file names is, read as the client reads the path, the
// table's own data file; the output goes
// to the table's log where the line says so; a client that fails shows in
// its table's exit code and no other's (PostgreSQL; the MySQL family's
// failures are read from the client logs). A files run's script part ends
// with 3 when psql reported an error, as its shell script does.
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/WineCmd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kSqliteOdbc;

// Table names and what the run's file names become; "my table" refers to
// plain, so it has a foreign-key file.
const char* kSource =
    "create table plain(id integer primary key, v text);"
    "create table \"my table\"(id integer primary key, p integer references plain(id));"
    "create table \"a&b\"(id integer primary key, v text);"
    "create table \"pct%x\"(id integer primary key);"
    "create table \"caret^x\"(id integer primary key);"
    "create table \"paren(x)\"(id integer primary key);"
    "create table \"bang!x\"(id integer primary key);"
    "create table \"it's\"(id integer primary key);"
    "create index plain_v on plain(v);"
    "insert into plain values (1, 'one'); insert into \"my table\" values (1, 1); insert into \"a&b\" values (1, 'x');";

using morvane::testing::ClientCall;
using morvane::testing::CmdRun;
using morvane::testing::WineCmd;

// The load file a call was given: the argument after --file, else "".
std::string FileArgument(const ClientCall& call)
{
    const auto file = std::find(call.args.begin(), call.args.end(), "--file");
    return file != call.args.end() && file + 1 != call.args.end() ? *(file + 1) : std::string();
}

// The file a Windows client opens for a path a load file names: Windows
// takes a run of separators inside a path as one, the run's folder is on
// drive Z: (the root of this system), so a path without a drive is on Z:
// too; two separators at the start begin a network path, nothing here.
fs::path FileOfWindowsPath(std::string path)
{
    if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':')
        path.erase(0, 2);
    else if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/'))
        return {};
    if (path.empty() || (path[0] != '\\' && path[0] != '/'))
        return {};
    std::string out;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (out.empty() || out.back() != '/')
                out += '/';
        } else {
            out += c;
        }
    }
    return out;
}

// The first single-quoted literal after `clause`, read as its client reads
// it: '' is a quote; with escapes (the MySQL client's SQL) a backslash takes
// the next character (\n, \t, \r, \b, \0 stand for control characters),
// without (psql's \copy file name) a backslash is itself.
std::string QuotedAfter(const std::string& text, const std::string& clause, bool escapes)
{
    const std::size_t at = text.find(clause + "'");
    if (at == std::string::npos)
        return {};
    std::string out;
    for (std::size_t i = at + clause.size() + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (escapes && c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            const std::string controls = "ntrb0", made = std::string("\n\t\r\b") + '\0';
            const std::size_t control = controls.find(next);
            out += control == std::string::npos ? next : made[control];
        } else if (c == '\'') {
            if (i + 1 < text.size() && text[i + 1] == '\'')
                out += text[++i];
            else
                return out;
        } else {
            out += c;
        }
    }
    return {};
}

const char* kPassword = "Pw0rd-x9";

struct Family {
    const char* label;
    const char* target;    // the converter's target switch
    const char* version;   // its version switch, "" for none
    const char* client;    // the program the lines call
    bool fileAsInput;      // the load file comes as input, not after --file
    // The table files add up their clients' exit codes (the MySQL family's
    // leave failures to the client logs, which the launcher reads).
    bool exitCodes;
    std::vector<std::string> connection;  // words of every call: host, user, database
    const char* dataClause;               // what stands before a load file's data-file literal
    bool dataEscapes;                     // whether its client reads backslash escapes in it
    const char* dataOption;               // a word a data load needs, nullptr for none
};

void PrintTo(const Family& family, std::ostream* out) { *out << family.label; }

class WindowsScripts : public ::testing::TestWithParam<Family> {};

TEST_P(WindowsScripts, EveryLoadFileReachesItsClientOnceInOrderAndFailuresStayWithTheirTable)
{
    const Family family = GetParam();
    TempDir work;
    const fs::path out = work / "out";
    fs::create_directories(out);
    const auto made = runProcess({"sqlite3", "-bail", (work / "source.db").string(), kSource});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ofstream(work / "odbcinst.ini");
    std::ofstream(work / "odbc.ini") << "[ws_source]\nDriver=" << kSqliteOdbc << "\nDatabase=" << (work / "source.db").string()
                                     << "\n";
    std::ofstream(work / "morvane.ini");
    std::vector<std::string> argv = {"sh", "-c", "cd -- \"$0\" && exec \"$@\"", work.path().string(), "env",
                                     "ODBCINI=" + (work / "odbc.ini").string(), "ODBCSYSINI=" + work.path().string(),
                                     "ASAN_OPTIONS=detect_leaks=0", MORVANE_BIN_DIR "/Morvane", "/D=ws_source", "/T=*.*",
                                     family.target};
    if (family.version[0])
        argv.push_back(family.version);
    for (const std::string& word : {std::string("/TH=127.0.0.1"), std::string("/TD=ws_target"), std::string("/TU=loader"),
                                    "/TP=" + std::string(kPassword), std::string("/IMPS=Windows"),
                                    "/DIR=" + out.string() + "/",
                                    // The data files' folder as the loading machine names it.
                                    "/IMPDIR=" + WineCmd::WindowsPath(out) + "\\"})
        argv.push_back(word);
    const auto convert = runProcess(argv);
    ASSERT_EQ(convert.exitCode, 0) << convert.out << convert.err;
    ASSERT_TRUE(fs::exists(out / "morvane_all.bat")) << convert.out;

    // The run's load files: every .sql and .ldi file it wrote.
    std::set<std::string> files;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".sql" || extension == ".ldi")
            files.insert(entry.path().filename().string());
    }
    ASSERT_FALSE(files.empty());

    WineCmd wine({"psql.exe", "mysql.exe"});
    wine.SetTargetPassword(kPassword);
    const CmdRun run = wine.Run(out / "morvane_all.bat", {"all"});
    const std::string describe = run.output;
    EXPECT_EQ(run.exitCode, 0) << describe;

    // Which file each call was given, and the order they came in.
    std::map<std::string, int> seen;
    std::vector<std::string> order;
    for (std::size_t i = 0; i < run.calls.size(); ++i) {
        const ClientCall& call = run.calls[i];
        SCOPED_TRACE("call " + std::to_string(i + 1));
        EXPECT_EQ(call.program, family.client);
        EXPECT_EQ(call.folder, WineCmd::WindowsPath(out));
        std::string file = FileArgument(call);
        if (family.fileAsInput) {
            ASSERT_FALSE(call.input.empty()) << "no input";
            const std::string input = wine.Input(call);
            for (const std::string& candidate : files)
                if (readFile(out / candidate) == input && !seen.count(candidate))
                    file = candidate;
            EXPECT_FALSE(file.empty()) << "input of no load file: " << input.substr(0, 200);
        } else {
            EXPECT_TRUE(call.input.empty() || wine.Input(call).empty()) << "input given";
        }
        ASSERT_TRUE(files.count(file)) << "not a load file of the run: " << file;
        for (const std::string& word : family.connection)
            EXPECT_NE(std::find(call.args.begin(), call.args.end(), word), call.args.end()) << word;
        for (const std::string& arg : call.args)
            EXPECT_EQ(arg.find(kPassword), std::string::npos) << "the password on a command line: " << arg;
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ldi") == 0) {
            if (family.dataOption) {
                EXPECT_NE(std::find(call.args.begin(), call.args.end(), family.dataOption), call.args.end());
            }
            const std::string named = QuotedAfter(readFile(out / file), family.dataClause, family.dataEscapes);
            const fs::path opened = FileOfWindowsPath(named);
            const fs::path own = out / (file.substr(0, file.size() - 4) + ".txt");
            EXPECT_TRUE(!opened.empty() && fs::exists(opened) && fs::equivalent(opened, own))
                << file << " names '" << named << "', not " << own;
        }
        ++seen[file];
        order.push_back(file);
    }
    for (const std::string& file : files)
        EXPECT_EQ(seen[file], 1) << file << "\n" << describe;

    // Each table's pieces in order, every foreign key after every table.
    auto at = [&order](const std::string& file) {
        return static_cast<long>(std::find(order.begin(), order.end(), file) - order.begin());
    };
    long lastTable = -1;
    for (const std::string& file : files)
        if (file.size() > 8 && file.compare(file.size() - 8, 8, "_tab.sql") == 0) {
            const std::string table = file.substr(0, file.size() - 8);
            SCOPED_TRACE(table);
            lastTable = std::max(lastTable, at(file));
            for (const char* after : {".ldi", "_cns.sql", "_idx.sql"})
                if (files.count(table + after))
                    EXPECT_LT(at(file), at(table + after)) << after;
        }
    for (const std::string& file : files)
        if (file.size() > 7 && file.compare(file.size() - 7, 7, "_fk.sql") == 0)
            EXPECT_GT(at(file), lastTable) << file;
    ASSERT_TRUE(files.count("my_table_fk.sql"));
    ASSERT_TRUE(files.count("plain_idx.sql"));

    // A line that sends its output to the table's log sent it there.
    std::string log;
    if (fs::exists(out / "plain.log"))
        for (char c : readFile(out / "plain.log"))
            if (c != '\r')
                log += c;
    const long tab = at("plain_tab.sql");
    EXPECT_NE(log.find("recorded call " + std::to_string(tab + 1) + "\n"), std::string::npos) << log;
    if (!family.exitCodes)
        return;

    // The client of a&b's keys fails: that table's exit code says so, and
    // only that one.
    ASSERT_TRUE(files.count("ab_cns.sql"));
    const CmdRun failed = wine.Run(out / "morvane_all.bat", {"all"}, static_cast<int>(at("ab_cns.sql")) + 1);
    EXPECT_EQ(failed.calls.size(), run.calls.size()) << failed.output;
    std::vector<std::string> codes;  // each table's line, in the order they ran
    std::istringstream lines(failed.output);
    for (std::string text; std::getline(lines, text);)
        if (text.find("Importing Table ") == 0 || text.find("table import with exit code") != std::string::npos)
            codes.push_back(text);
    int ones = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i].size() < 2 || codes[i].compare(codes[i].size() - 2, 2, " 1") != 0)
            continue;
        ++ones;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(codes[i - 1].rfind("Importing Table a&b to ", 0), 0u) << failed.output;
    }
    EXPECT_EQ(ones, 1) << failed.output;
}

namespace {

// Tables whose names cmd and the shell read specially, keys, unique and
// plain indexes, and foreign keys between them: "keep" refers to plain, plain
// to "it's", "a&b|c" to "<x>" and "pct%x!y^z(1)".
const char* kOrderSource =
    "create table \"it's\"(id integer primary key, n text);"
    "create table plain(id integer primary key, v text unique, w text, q integer references \"it's\"(id));"
    "create index plain_w on plain(w);"
    "create table keep(id integer primary key, p integer references plain(id));"
    "create table \"<x>\"(id integer primary key, v text);"
    "create table \"pct%x!y^z(1)\"(id integer primary key, t text);"
    "create table \"a&b|c\"(id integer primary key, x integer references \"<x>\"(id),"
    " y integer references \"pct%x!y^z(1)\"(id), \"q\"\"u\" text);"
    "create index \"ab%i!\" on \"a&b|c\"(\"q\"\"u\");"
    "insert into \"it's\" values (1, 'n'); insert into plain values (1, 'a', 'b', 1); insert into keep values (1, 1);"
    "insert into \"<x>\" values (1, 'v'); insert into \"pct%x!y^z(1)\" values (1, 't');"
    "insert into \"a&b|c\" values (1, 1, 1, 'q');"
    "create view \"v!w%x\" as select id from plain;";

// The file stem of table "a&b|c".
const char* kHostileStem = "abc";

// What a table's load step is: its table, data, keys (the constraint file
// and the unique indexes the shell script builds for them beside the other
// indexes), indexes or foreign keys, from the load file's name.
struct TableStep {
    std::string table;
    std::string step;
};

std::optional<TableStep> StepOf(const std::string& file, const std::set<std::string>& tables)
{
    const std::pair<const char*, const char*> suffixes[] = {{"_tab.sql", "table"},   {"_ddl.sql", "table"},
                                                            {".ldi", "data"},        {"_cns.sql", "keys"},
                                                            {"_keyidx.sql", "keys"}, {"_idx.sql", "indexes"},
                                                            {"_fk.sql", "fk"},       {"_fkcheck.sql", "fk check"}};
    for (const auto& [suffix, step] : suffixes) {
        const std::string end = suffix;
        if (file.size() > end.size() && file.compare(file.size() - end.size(), end.size(), end) == 0 &&
            tables.count(file.substr(0, file.size() - end.size())))
            return TableStep{file.substr(0, file.size() - end.size()), step};
    }
    return std::nullopt;
}

// Each table's steps in the order they ran, keys and indexes that ran next
// to one another as one group in brackets (the shell script builds them
// side by side, so their order is not the script's to keep), e.g.
// "table data [indexes keys]"; and "fk" once every step of every table
// ran before every foreign key, "fk too early" when not.
//
// The shell script adds its foreign keys unchecked and checks them in a
// step of their own, and builds the indexes of a table that foreign keys
// refer to after those keys are added, beside their checks. With `folded`
// the steps are told as the serial order tells them: an index build after
// the first foreign key joins the table's keys, and the check ("fk check",
// from its own file) joins the key it checks, when it ran after the key
// was added and after the table's own indexes ("fk check too early" when
// not).
std::map<std::string, std::string> StepsByTable(const std::vector<std::string>& files, const std::set<std::string>& tables,
                                                bool folded = false)
{
    std::map<std::string, std::vector<std::pair<std::string, std::size_t>>> steps;
    std::size_t firstKey = files.size();
    for (std::size_t i = 0; i < files.size(); ++i)
        if (const std::optional<TableStep> step = StepOf(files[i], tables); step && step->step == "fk")
            firstKey = std::min(firstKey, i);
    std::size_t lastTableStep = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::optional<TableStep> step = StepOf(files[i], tables);
        if (!step)
            continue;
        const bool laterIndexes = folded && step->step == "indexes" && i > firstKey;
        steps[step->table].push_back({laterIndexes ? "later indexes" : step->step, i});
        if (step->step != "fk" && step->step != "fk check" && !laterIndexes)
            lastTableStep = i;
    }
    std::map<std::string, std::string> out;
    for (auto& [table, list] : steps) {
        if (folded) {
            // The later index builds join the keys; the check the key.
            std::vector<std::pair<std::string, std::size_t>> told;
            std::size_t added = files.size(), lastIndexes = 0;
            for (const auto& [step, at] : list) {
                if (step == "fk")
                    added = std::min(added, at);
                if (step == "later indexes" || step == "indexes")
                    lastIndexes = std::max(lastIndexes, at);
            }
            for (const auto& [step, at] : list) {
                if (step == "later indexes") {
                    auto keys = std::find_if(told.begin(), told.end(), [](const auto& s) { return s.first == "fk"; });
                    told.insert(keys, {"indexes", at});
                } else if (step == "fk check") {
                    if (at < added || at < lastIndexes)
                        told.push_back({"fk check too early", at});
                } else {
                    told.push_back({step, at});
                }
            }
            list = told;
        }
        std::string text;
        for (std::size_t i = 0; i < list.size();) {
            std::string word = list[i].first;
            if (word == "keys" || word == "indexes") {
                std::set<std::string> group;
                for (; i < list.size() && (list[i].first == "keys" || list[i].first == "indexes"); ++i)
                    group.insert(list[i].first);
                word = "[";
                for (const std::string& member : group)
                    word += (word.size() > 1 ? " " : "") + member;
                word += "]";
            } else {
                ++i;
            }
            if (word == "fk" && firstKey < lastTableStep)
                word = "fk too early";
            text += (text.empty() ? "" : " ") + word;
        }
        out[table] = text;
    }
    return out;
}

std::string Shown(const std::map<std::string, std::string>& steps)
{
    std::string text;
    for (const auto& [table, list] : steps)
        text += "  " + table + ": " + list + "\n";
    return text;
}

} // namespace

// The run's general command file takes the words of the general shell
// script and runs, for each, the steps the shell script runs in their
// order: in the default order every table's data before its keys and
// indexes, and the foreign keys after every table, once the words have
// made the keys they refer to (the shell script builds the indexes of a
// table that foreign keys refer to after those keys are added, and is
// read as the serial order reads); in the Clean order the same, with the keys
// made by the word table; in the Ready order every key and index before
// the data. The same run is
// converted once for each import system; the shell script runs under bash
// with a recording psql, the command file under `wine cmd` with the
// recording psql.exe.
TEST(WindowsScriptsOrder, TheCommandFileRunsTheShellScriptsStepsInTheirOrderForEveryWord)
{
    TempDir work;
    const auto made = runProcess({"sqlite3", "-bail", (work / "source.db").string(), kOrderSource});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::ofstream(work / "odbcinst.ini");
    std::ofstream(work / "odbc.ini") << "[wo_source]\nDriver=" << kSqliteOdbc
                                     << "\nDatabase=" << (work / "source.db").string() << "\n";
    std::ofstream(work / "morvane.ini");
    // The shell road's stand-in psql: the file of each call, one line each.
    const fs::path bin = work / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "psql") << "#!/bin/sh\nprevious=\nfor word in \"$@\"; do\n"
                                   "  if [ \"$previous\" = --file ] || [ \"$previous\" = -f ]; then\n"
                                   "    printf '%s\\n' \"$word\" >>\"$MORVANE_RECORD\"\n  fi\n"
                                   "  previous=$word\ndone\nexit 0\n";
    fs::permissions(bin / "psql", fs::perms::owner_all);

    struct Case {
        const char* order;  // the /IMPORD switch, "" for the default
        const char* word;
        // The steps of table plain and of "a&b|c" (each has a key, indexes
        // and foreign keys).
        const char* steps;
        bool keys;  // the foreign keys run
    };
    const Case cases[] = {
        {"", "all", "table data [indexes keys]", true},
        {"", "table", "table", false},
        {"", "import", "data", false},
        {"", "cns", "[keys]", true},
        {"", "idx", "[indexes]", false},
        {"", "ddl", "table [indexes keys]", true},
        {"/IMPORD=Clean", "all", "table data [indexes keys]", true},
        {"/IMPORD=Clean", "table", "table [keys]", true},
        {"/IMPORD=Clean", "import", "data", false},
        {"/IMPORD=Clean", "cns", "[keys]", true},
        {"/IMPORD=Clean", "idx", "[indexes]", false},
        {"/IMPORD=Clean", "ddl", "table [indexes keys]", true},
        {"/IMPORD=Ready", "all", "table [indexes keys] data", true},
        {"/IMPORD=Ready", "ddl", "table [indexes keys]", true},
        {"/IMPORD=Ready", "idx", "[indexes keys]", true},
        {"/IMPORD=Ready", "import", "data", false},
    };
    WineCmd wine({"psql.exe"});
    std::map<std::string, fs::path> converted;  // order and system: the run's folder
    auto convert = [&](const std::string& order, const std::string& system) {
        const std::string key = order + " " + system;
        if (converted.count(key))
            return converted[key];
        const fs::path out = work / ("out" + std::to_string(converted.size()));
        fs::create_directories(out);
        std::vector<std::string> argv = {"sh", "-c", "cd -- \"$0\" && exec \"$@\"", work.path().string(), "env",
                                         "ODBCINI=" + (work / "odbc.ini").string(), "ODBCSYSINI=" + work.path().string(),
                                         "ASAN_OPTIONS=detect_leaks=0", MORVANE_BIN_DIR "/Morvane", "/D=wo_source",
                                         "/T=*.*", "/V=*.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1", "/TD=wo_target",
                                         "/TU=loader", "/IMPS=" + system, "/DIR=" + out.string() + "/"};
        if (!order.empty())
            argv.push_back(order);
        const auto run = runProcess(argv);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        converted[key] = out;
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*c.order ? c.order : "default order") + ", " + c.word);
        const fs::path windows = convert(c.order, "Windows");
        const fs::path unix = convert(c.order, "Unix");
        ASSERT_TRUE(fs::exists(windows / "morvane_all.bat"));
        ASSERT_TRUE(fs::exists(unix / "morvane_all.sh"));
        std::set<std::string> tables;
        for (const auto& entry : fs::directory_iterator(windows))
            if (entry.path().extension() == ".bat" && fs::exists(unix / (entry.path().stem().string() + ".sh")) &&
                entry.path().stem() != "morvane_all")
                tables.insert(entry.path().stem().string());
        ASSERT_TRUE(tables.count("plain")) << windows;

        const CmdRun run = wine.Run(windows / "morvane_all.bat", {c.word});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("Can't recognize"), std::string::npos) << run.output;
        // cmd ran each table's lines with its name as it is: no character
        // of a name ended a line, started a command or was expanded.
        if (std::string(c.word) == "all")
            for (const char* line : {"Importing Table it's to PostgreSQL\n", "Importing Table <x> to PostgreSQL\n",
                                     "Importing Table pct%x!y^z(1) to PostgreSQL\n",
                                     "Importing Table a&b|c to PostgreSQL\n",
                                     "Finishing \"pct%x!y^z(1)\" table import with exit code 0\n", " v!w%x to PostgreSQL\n"})
                EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
        std::vector<std::string> cmdFiles;
        for (const ClientCall& call : run.calls)
            cmdFiles.push_back(FileArgument(call));

        const fs::path record = work / "shell.record";
        fs::remove(record);
        const auto shell = runProcess({"env", "-C", unix.string(), "PATH=" + bin.string() + ":/usr/bin:/bin",
                                       "MORVANE_RECORD=" + record.string(), "bash", "./morvane_all.sh", c.word});
        EXPECT_EQ(shell.exitCode, 0) << shell.out << shell.err;
        std::vector<std::string> shellFiles;
        if (fs::exists(record)) {
            std::istringstream lines(readFile(record));
            for (std::string line; std::getline(lines, line);)
                shellFiles.push_back(line);
        }

        const auto onWindows = StepsByTable(cmdFiles, tables);
        const auto onUnix = StepsByTable(shellFiles, tables, true);
        // The shell road built the indexes of plain, which keep's foreign
        // key refers to, after the foreign keys were added; those of
        // "a&b|c", which no key refers to, before them.
        if (!*c.order && (std::string(c.word) == "all" || std::string(c.word) == "ddl")) {
            auto at = [&](const std::string& file) {
                return std::find(shellFiles.begin(), shellFiles.end(), file) - shellFiles.begin();
            };
            const auto firstKey = std::find_if(shellFiles.begin(), shellFiles.end(), [](const std::string& file) {
                return file.size() > 7 && file.compare(file.size() - 7, 7, "_fk.sql") == 0;
            }) - shellFiles.begin();
            EXPECT_GT(at("plain_idx.sql"), firstKey) << Shown(StepsByTable(shellFiles, tables));
            EXPECT_LT(at(std::string(kHostileStem) + "_idx.sql"), firstKey) << Shown(StepsByTable(shellFiles, tables));
        }
        EXPECT_EQ(onWindows, onUnix) << "command file:\n" << Shown(onWindows) << "shell script:\n" << Shown(onUnix)
                                     << run.output;
        for (const auto* steps : {&onWindows, &onUnix})
            for (const char* table : {"plain", kHostileStem}) {
                const auto found = steps->find(table);
                EXPECT_EQ(found == steps->end() ? std::string() : found->second,
                          std::string(c.steps) + (c.keys ? " fk" : ""))
                    << table << "\n" << Shown(*steps);
            }
    }
}

// A files run's script converted for Windows: its part, a command file
// named after the script (a blank, %, &, parentheses, ^ and ! that cmd
// reads specially), runs psql.exe going on past a refused statement, which
// then ends with 0. With a stand-in psql.exe that writes psql's error line
// for a refused statement and ends with 0, the part shows the line and
// ends with 3, as the shell script's part does; with one that fails
// itself, with its code (1); with a clean one, with 0. Each call gets the
// script's own name, the error output lands in the part's .err file, and
// where every block got psql's lines (every shape a conversion writes), the
// part says nothing of blocks: the script's own lines name them.
TEST(WindowsScriptsFilesRun, TheScriptPartEndsWithThreeWhenPsqlReportedAnError)
{
    // Converts `text` as in/<stem>.sql of `work` for Windows into its out/.
    const auto convertFor = [](const TempDir& work, const std::string& stem, const std::string& text) {
        fs::create_directories(work / "out");
        fs::create_directories(work / "in");
        std::ofstream(work / "in" / (stem + ".sql"), std::ios::binary) << text;
        std::ofstream(work / "morvane.ini");
        return runProcess({"sh", "-c", "cd -- \"$0\" && exec \"$@\"", work.path().string(), "env",
                           "ASAN_OPTIONS=detect_leaks=0", MORVANE_BIN_DIR "/Morvane", "/SOURCE=PostgreSQL",
                           "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1", "/TD=ws_target", "/TU=loader",
                           "/IMPS=Windows", "/F=" + (work / "in" / (stem + ".sql")).string(),
                           "/DIR=" + (work / "out").string() + "/"});
    };
    TempDir work;
    const fs::path out = work / "out";
    const std::string stem = "50%x & (b)^!";
    // A block that may leave standard_conforming_strings either way when
    // it rolls back, a string with a backslash after it: written so that
    // psql reads it alike in either value, and the block gets its lines.
    const auto convert = convertFor(work, stem,
                                    "CREATE TABLE a (id integer PRIMARY KEY, v text);\n"
                                    "SET standard_conforming_strings = off;\nBEGIN;\n"
                                    "SET standard_conforming_strings = on;\nINSERT INTO a VALUES (1, 'x');\nCOMMIT;\n"
                                    "INSERT INTO a VALUES (2, 'C:\\');\n");
    ASSERT_EQ(convert.exitCode, 0) << convert.out << convert.err;
    ASSERT_TRUE(fs::exists(out / (stem + ".bat"))) << convert.out;
    // cmd /c would read the name's & as its own: a command file of a plain
    // name starts the part, as a user's double click would, with the name
    // in double quotes.
    std::ofstream(out / "run.bat", std::ios::binary) << "@\"50%%x & (b)^!.bat\"\r\n";

    WineCmd wine({"psql.exe"});
    const std::string refused = "psql:" + stem + ".sql:3: ERROR:  duplicate key value violates unique constraint";
    struct Run {
        const char* label;
        std::string errorOutput;
        int failCall;
        int exitCode;
    } runs[] = {
        {"clean", "", 0, 0},
        {"a refused statement", refused, 0, 3},
        {"psql failed", refused, 1, 1},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.label);
        wine.SetClientErrorOutput(r.errorOutput);
        const CmdRun run = wine.Run(out / "run.bat", {}, r.failCall);
        const std::string describe = readFile(out / (stem + ".bat")) + "\noutput:\n" + run.output;
        EXPECT_EQ(run.exitCode, r.exitCode) << describe;
        EXPECT_EQ(run.output.find("Can't recognize"), std::string::npos) << describe;
        EXPECT_NE(run.output.find("import with exit code " + std::to_string(r.exitCode) + "\n"), std::string::npos)
            << describe;
        ASSERT_EQ(run.calls.size(), 1u) << describe;
        EXPECT_EQ(FileArgument(run.calls[0]), stem + ".sql") << describe;
        const std::string blocks = "psql:" + stem + ".sql: ERROR:  any transaction block of the script";
        EXPECT_EQ(run.output.find(blocks), std::string::npos) << describe;
        if (r.errorOutput.empty())
            continue;
        EXPECT_NE(run.output.find(refused + "\n"), std::string::npos) << describe;
        EXPECT_NE(readFile(out / (stem + ".err")).find(refused), std::string::npos) << describe;
    }
    // A block whose COMMIT shares its line with the statements before it
    // gets psql's lines, as every block of the script does.
    TempDir noted;
    const auto convertNoted =
        convertFor(noted, "noted",
                   "CREATE TABLE a (id integer PRIMARY KEY);\nBEGIN;\nINSERT INTO a VALUES (1); COMMIT;\n");
    ASSERT_EQ(convertNoted.exitCode, 0) << convertNoted.out << convertNoted.err;
    const std::string part = readFile(noted / "out" / "noted.bat");
    EXPECT_EQ(part.find("any transaction block"), std::string::npos) << part;
    EXPECT_NE(part.find("find \"ERROR:\" < noted.err > nul\n"), std::string::npos) << part;
    const std::string script = readFile(noted / "out" / "noted.sql");
    EXPECT_NE(script.find("\\warn 'psql:noted.sql:7: ERROR:  the transaction block of lines 2-7"), std::string::npos)
        << script;
}

INSTANTIATE_TEST_SUITE_P(BothFamilies, WindowsScripts,
                         ::testing::Values(Family{"PostgreSql", "/TARGET=PostgreSQL", "/TVER=15", "psql.exe", false, true,
                                                  {"-h", "127.0.0.1", "-U", "loader", "-d", "ws_target"}, "FROM ",
                                                  false, nullptr},
                                           Family{"MariaDb", "/TARGET=MariaDB", "", "mysql.exe", true, false,
                                                  {"--host=127.0.0.1", "--user=loader", "ws_target"}, "INFILE ",
                                                  true, "--local-infile"}),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.label); });

} // namespace
