// The analysed import run end to end: the real VQImLA runs import scripts
// in the protocol of the converter's scripts, whose psql and mariadb calls
// go to throwaway servers. The HTML import log is read back with
// xmllint --html, the rewritten data.js is loaded by node as the report
// page loads it, and the events reach a real receiver of the event channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <chrono>
#include <map>
#include <mutex>
#include <sstream>
#include <csignal>
#include <sys/stat.h>
#include <thread>

#include <rapidjson/document.h>

#include "channel/SocketEventReceiver.h"
#include "kinds/ImportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;
using testing::RunLauncher;

// A converter's data file: three converted tables, a conversion error and
// an import entry of an earlier run, which the launcher replaces.
const char* const kConverterData =
    R"(const json ={"general_information":{"product":"Morvane","source":"Oracle","target":"PostgreSQL",)"
    R"("objects_count":3,"errors_count":1,"import_report":false,"use_import_log_analyzer":false},)"
    R"("objects":[)"
    R"({"object_name":"T1","object_type":"Table","status":"Ok","conversion_warnings":"","conversion_error":""},)"
    R"({"object_name":"T2","object_type":"Table","status":"Ok","conversion_warnings":"","conversion_error":""},)"
    R"({"object_name":"T3","object_type":"Table","status":"Ok","conversion_warnings":"","conversion_error":""}],)"
    R"("error_table":[{"error_type":"Conversion","object_name":"T2","error_message":"type \"ñ\" mapped"},)"
    R"({"error_type":"Import","number_of_occurences":9,"error_link":"import_log.html#1","error_message":"old",)"
    R"("failed_objects":"T9"}]})";

std::string Replaced(std::string text, const std::map<std::string, std::string>& values)
{
    for (const auto& [key, value] : values)
        for (std::size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, key.size(), value);
    return text;
}

// Copies a fixture folder's files, filling in the placeholders; scripts
// become executable.
void InstallImport(const std::string& fixture, const fs::path& folder, const std::map<std::string, std::string>& values)
{
    for (const auto& entry : fs::directory_iterator(fs::path(MORVANE_FIXTURES_DIR) / "import" / fixture)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path target = folder / entry.path().filename();
        std::ofstream(target, std::ios::binary) << Replaced(readFile(entry.path()), values);
        if (target.extension() == ".sh")
            ::chmod(target.c_str(), 0755);
    }
}

// The log positions: the script's output as the launcher stores it (both
// streams, one entry per non-empty line without trailing blanks). The
// script runs again into a fresh database, so it prints what it printed
// for the launcher.
std::vector<std::string> StoredLines(const fs::path& folder, const std::string& script)
{
    const auto r = runProcess({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\" 2>&1", folder.string(), "./" + script,
                               "all", "2>&1"});
    std::vector<std::string> lines;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

std::size_t PositionOf(const std::vector<std::string>& lines, const std::string& prefix, const std::string& part)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0 && lines[i].find(part) != std::string::npos)
            return i;
    ADD_FAILURE() << "no line " << prefix << " ... " << part;
    return 0;
}

std::string XPath(const fs::path& page, const std::string& expression)
{
    auto r = runProcess({"xmllint", "--html", "--xpath", expression, page.string()});
    while (!r.out.empty() && r.out.back() == '\n')
        r.out.pop_back();
    return r.out;
}

// data.js as the report page sees it: node runs the file as a script and
// prints the object it defines.
rapidjson::Document LoadWithNode(const fs::path& file)
{
    const auto r = runProcess({"node", "-e",
                               "const vm = require('vm');"
                               "const text = require('fs').readFileSync(process.argv[1], 'utf8');"
                               "process.stdout.write(JSON.stringify(vm.runInThisContext(text + '\\n;json')));",
                               file.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    rapidjson::Document doc;
    doc.Parse(r.out.c_str());
    EXPECT_FALSE(doc.HasParseError()) << r.out;
    return doc;
}

const rapidjson::Value& Entry(const rapidjson::Document& doc, const char* name)
{
    for (const auto& entry : doc["objects"].GetArray())
        if (std::string(entry["object_name"].GetString()) == name)
            return entry;
    static const rapidjson::Value none;
    ADD_FAILURE() << "no object " << name;
    return none;
}

std::string Text(const rapidjson::Value& object, const char* member)
{
    if (!object.IsObject() || !object.HasMember(member))
        return "<none>";
    const auto& value = object[member];
    return value.IsString() ? value.GetString() : value.IsBool() ? (value.GetBool() ? "true" : "false") : "<other>";
}

std::vector<const rapidjson::Value*> ImportEntries(const rapidjson::Document& doc)
{
    std::vector<const rapidjson::Value*> out;
    for (const auto& entry : doc["error_table"].GetArray())
        if (Text(entry, "error_type") == "Import")
            out.push_back(&entry);
    return out;
}

class EventLog : public IEventHandler {
public:
    bool canHandle(std::string) override { return true; }
    void handle(const std::shared_ptr<IEvent>& event) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<IEvent>> events;
};

struct PgImport {
    TempDir dir;
    std::string database;

    PgImport(const std::string& name, const std::string& indexColumn)
    {
        PgServer& server = PgServer::instance();
        database = name;
        server.query("CREATE DATABASE " + name);
        InstallImport("pg", dir.path(),
                      {{"@HOST@", server.socketDir()},
                       {"@PORT@", std::to_string(server.port())},
                       {"@DB@", name},
                       {"@INDEX_COLUMN@", indexColumn}});
        fs::create_directories(dir / "reports");
        dir.write("reports/data.js", kConverterData);
    }
    fs::path Page() const { return dir / "reports" / "Import" / "import_log.html"; }
};

std::vector<std::string> MirrorLines(const std::string& name, const std::string& indexColumn)
{
    PgImport mirror(name, indexColumn);
    return StoredLines(mirror.dir.path(), "morvane_all.sh");
}

TEST(AnalysedRunTest, PostgreSqlImportWithOneFailingStatement)
{
    PgImport run("imp_one_error", "name");
    SocketEventReceiver receiver(0);
    receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
    receiver.registerEventCreator(std::make_shared<ImportEventCreator_ObjectsToWizzard>());
    auto log = std::make_shared<EventLog>();
    receiver.registerEventHandler(log);

    const auto r = RunLauncher(run.dir.path(), {"/BAT=" + (run.dir / "morvane_all.sh").string(), "/D=PostgreSQL",
                                                "/H=db1", "/RPT", "/EVENTPORT=" + std::to_string(receiver.localPort())});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    // The data arrived, except T2's duplicate row.
    EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM t1", run.database), "2");
    EXPECT_EQ(PgServer::instance().query("SELECT id FROM t2 ORDER BY id", run.database), "1\n2");

    const auto lines = MirrorLines("imp_one_error_mirror", "name");
    const std::size_t duplicate = PositionOf(lines, "psql:T2_data.sql:2: ERROR:", "duplicate key");
    const fs::path page = run.Page();
    ASSERT_TRUE(fs::exists(page));
    EXPECT_EQ(XPath(page, "count(//error)"), "1");
    EXPECT_EQ(XPath(page, "string(//error/@id)"), std::to_string(duplicate));
    EXPECT_NE(XPath(page, "string(//error)").find("[ERR] T2> psql:T2_data.sql:2: ERROR:  duplicate key"), std::string::npos)
        << XPath(page, "string(//error)");
    EXPECT_EQ(XPath(page, "count(//line[contains(., 'Total: 3 Table(s), 2 Ok, 1 Error(s), 0 Warning(s)')])"), "1");
    EXPECT_EQ(XPath(page, "count(//line[contains(., 'Total imported objects: 3, 2 succeeded, 1 failed.')])"), "1");
    EXPECT_EQ(XPath(page, "count(//line[contains(., 'Finish call script. Return to morvane_all.sh.')])"), "4");
    EXPECT_EQ(XPath(page, "count(//a[@href='../ImportReport.html'])"), "1");

    // The report page's data.
    const rapidjson::Document doc = LoadWithNode(run.dir / "reports" / "data.js");
    ASSERT_TRUE(doc.IsObject());
    const auto& info = doc["general_information"];
    EXPECT_TRUE(info["import_report"].GetBool());
    EXPECT_TRUE(info["use_import_log_analyzer"].GetBool());
    EXPECT_TRUE(info["time_import"].IsInt64());
    EXPECT_EQ(Text(info, "product"), "Morvane");
    EXPECT_EQ(Text(Entry(doc, "T1"), "import_status"), "Ok");
    EXPECT_EQ(Text(Entry(doc, "T3"), "import_status"), "Ok");
    const auto& t2 = Entry(doc, "T2");
    EXPECT_EQ(Text(t2, "import_status"), "Failed");
    EXPECT_EQ(Text(t2, "error_link"), "import_log.html#" + std::to_string(duplicate));
    EXPECT_EQ(Text(t2, "error_message").rfind("psql:T2_data.sql:2: ERROR:  duplicate key value", 0), 0u);
    EXPECT_EQ(Text(t2, "comments"), "<none>");
    const auto imports = ImportEntries(doc);
    ASSERT_EQ(imports.size(), 1u);
    EXPECT_EQ(Text(*imports[0], "failed_objects"), "T2");
    EXPECT_EQ((*imports[0])["number_of_occurences"].GetUint64(), 1u);
    EXPECT_EQ(Text(*imports[0], "error_link"), "import_log.html#" + std::to_string(duplicate));
    // The converter's own entry passes through, its text intact.
    EXPECT_EQ(Text(doc["error_table"][0], "error_message"), "type \"ñ\" mapped");
    // The counts cover the conversion (1) and the import (1), per object too.
    EXPECT_EQ(info["errors_count"].GetUint64(), 2u);
    EXPECT_EQ(info["conversion_errors_count"].GetUint64(), 1u);
    EXPECT_EQ(info["import_errors_count"].GetUint64(), 1u);
    EXPECT_EQ(Entry(doc, "T2")["errors_count"].GetUint64(), 1u);
    EXPECT_EQ(Entry(doc, "T1")["errors_count"].GetUint64(), 0u);

    // Four sub-script calls: four progress events, capped at 0.95, then
    // the final counts.
    while (receiver.receive(2000)) {
    }
    std::lock_guard<std::mutex> lock(log->mutex);
    std::vector<double> progress;
    std::vector<std::array<int, 3>> finals;
    for (const auto& event : log->events) {
        if (auto p = std::dynamic_pointer_cast<ProgressEvent>(event)) {
            progress.push_back(p->progress());
            EXPECT_GT(p->pid(), 0);
        } else if (auto f = std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(event)) {
            finals.push_back({f->success(), f->fail(), f->warnings()});
            EXPECT_EQ(progress.size(), 4u) << "the final event comes last";
        }
    }
    EXPECT_EQ(progress, (std::vector<double>{0.25, 0.5, 0.75, 0.95}));
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0], (std::array<int, 3>{2, 1, 0}));
}

// An announcement no rule can read (a name with a line break splits the
// echo line) leaves the failing statement on no object: the summary and the
// report data count it all the same, and a second import of the same run
// counts from the conversion's figures again.
TEST(AnalysedRunTest, AnErrorOnNoObjectStillCountsInTheSummaryAndTheReport)
{
    PgServer& server = PgServer::instance();
    TempDir dir;
    dir.write("broken.sql", "select * from no_such_table;\n");
    const fs::path script = dir.write(
        "morvane_all.sh", "#!/bin/bash\necho Importing database objects to PostgreSQL\n"
                          "echo 'Starting import script T\nnl.sh'\necho 'Importing Table T\nnl to PostgreSQL'\n"
                          "psql -X -h " + server.socketDir() + " -p " + std::to_string(server.port()) +
                          " -U postgres -d postgres --file broken.sql\n"
                          "echo Import script morvane_all.sh finished\n");
    ::chmod(script.c_str(), 0755);
    fs::create_directories(dir / "reports");
    dir.write("reports/data.js", kConverterData);
    for (int import = 0; import < 2; ++import) {
        SCOPED_TRACE(import);
        const auto r = RunLauncher(dir.path(), {"/BAT=" + script.string(), "/D=PostgreSQL", "/RPT"});
        EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
        EXPECT_EQ(XPath(dir / "reports" / "Import" / "import_log.html",
                        "count(//line[contains(., 'error(s) outside any object.')])"),
                  "1");
        const rapidjson::Document doc = LoadWithNode(dir / "reports" / "data.js");
        ASSERT_TRUE(doc.IsObject());
        EXPECT_EQ(doc["general_information"]["import_errors_count"].GetUint64(), 1u);
        EXPECT_EQ(doc["general_information"]["errors_count"].GetUint64(), 2u);
    }
}

// How the import ended, with its cause, in the report page's data: a whole
// import, one whose objects failed, one that failed before its first object
// (the target cannot be reached) and one whose script ended before its
// end; a later import's end replaces an earlier one's.
TEST(AnalysedRunTest, TheReportSaysHowTheImportEnded)
{
    PgServer& server = PgServer::instance();
    const std::string psql = "psql -X -v ON_ERROR_STOP=1 -h " + server.socketDir() + " -p " +
                             std::to_string(server.port()) + " -U postgres -d postgres";
    const std::string unreachable = "psql -X -v ON_ERROR_STOP=1 -h 127.0.0.1 -p 1 -U postgres -d postgres";
    const struct {
        const char* name;
        std::string body;
        const char* end;
        const char* text;  // how import_end_text starts
        const char* cause; // in import_end_text
    } cases[] = {
        {"finished", "echo 'Importing Table T1 to PostgreSQL'\n" + psql + " --file ok.sql\n"
                     "echo Import script morvane_all.sh finished\n",
         "finished", "The import finished: 1 of 1 object(s) imported.", ""},
        {"failed on objects", "echo 'Importing Table T1 to PostgreSQL'\n" + psql + " --file no_t1.sql\n"
                              "echo 'Importing Table T2 to PostgreSQL'\n" + psql + " --file no_t2.sql\n"
                              "echo 'Importing Table T3 to PostgreSQL'\n" + psql + " --file ok.sql\n"
                              "echo Import script morvane_all.sh finished\n",
         "failed on 2 objects", "The import failed on 2 of 3 object(s): ", "relation \"no_t1\" does not exist"},
        {"failed before its first object", unreachable + " --file ok.sql || exit 1\n"
                                           "echo 'Importing Table T1 to PostgreSQL'\n"
                                           "echo Import script morvane_all.sh finished\n",
         "failed before its first object", "The import failed before its first object: ",
         "the import script ended before it reached any object of the run. Nothing of the run was loaded."},
        {"script cut short", "echo 'Importing Table T1 to PostgreSQL'\n" + psql + " --file ok.sql\nexit 3\n",
         "failed on 1 objects", "The import failed on 1 of 1 object(s): ",
         "Table T1: not finished: the import script ended while it was importing it"},
    };
    TempDir dir;
    fs::create_directories(dir / "reports");
    dir.write("reports/data.js", kConverterData);
    dir.write("ok.sql", "SELECT 1;\n");
    dir.write("no_t1.sql", "SELECT * FROM no_t1;\n");
    dir.write("no_t2.sql", "SELECT * FROM no_t2;\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path script =
            dir.write("morvane_all.sh", "#!/bin/bash\necho Importing database objects to PostgreSQL\n" + c.body);
        ::chmod(script.c_str(), 0700);
        const auto r = RunLauncher(dir.path(), {"/BAT=" + script.string(), "/D=PostgreSQL", "/RPT"});
        const rapidjson::Document doc = LoadWithNode(dir / "reports" / "data.js");
        ASSERT_TRUE(doc.IsObject()) << r.out << r.err;
        const auto& info = doc["general_information"];
        EXPECT_EQ(Text(info, "import_end"), c.end) << r.out;
        const std::string text = Text(info, "import_end_text");
        EXPECT_EQ(text.rfind(c.text, 0), 0u) << text;
        EXPECT_NE(text.find(c.cause), std::string::npos) << text;
        EXPECT_EQ(r.exitCode, std::string(c.end) == "finished" ? 0 : 1) << r.out << r.err;
    }
}

TEST(AnalysedRunTest, AnErrorAfterASecondAnnouncementIsChargedToThatTable)
{
    PgImport run("imp_index_error", "nosuch");
    const auto r =
        RunLauncher(run.dir.path(), {"/BAT=" + (run.dir / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const auto lines = MirrorLines("imp_index_error_mirror", "nosuch");
    const std::size_t index = PositionOf(lines, "psql:T1_idx.sql:1: ERROR:", "nosuch");
    const fs::path page = run.Page();
    EXPECT_EQ(XPath(page, "count(//error)"), "2");
    EXPECT_EQ(XPath(page, "count(//line[contains(., 'Total: 3 Table(s), 1 Ok, 2 Error(s), 0 Warning(s)')])"), "1");
    const rapidjson::Document doc = LoadWithNode(run.dir / "reports" / "data.js");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(Text(Entry(doc, "T1"), "import_status"), "Failed");
    EXPECT_EQ(Text(Entry(doc, "T1"), "error_link"), "import_log.html#" + std::to_string(index));
    EXPECT_EQ(Text(Entry(doc, "T2"), "import_status"), "Failed");
    // T3, the last table announced for the first time, stays clean.
    EXPECT_EQ(Text(Entry(doc, "T3"), "import_status"), "Ok");
    const auto imports = ImportEntries(doc);
    ASSERT_EQ(imports.size(), 2u);
    std::vector<std::string> owners{Text(*imports[0], "failed_objects"), Text(*imports[1], "failed_objects")};
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (std::vector<std::string>{"T1", "T2"}));
}

TEST(AnalysedRunTest, AScriptThatFailsWithoutAnErrorLine)
{
    TempDir dir;
    InstallImport(".", dir.path(), {});
    const auto r = RunLauncher(dir.path(), {"/BAT=" + (dir / "exit2.sh").string(), "/D=PostgreSQL"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string trace = readFile(dir / "morvane_imp.log");
    EXPECT_NE(trace.find("[ERR] Import script> Import script " + (dir / "exit2.sh").string() +
                         " ended with exit code 2"),
              std::string::npos)
        << trace;
}

TEST(AnalysedRunTest, AReportThatCannotBeWrittenLeavesTheConverterFile)
{
    PgImport run("imp_full_disk", "name");
    // Larger than the file size the run may write: the new data.js cannot
    // be written, while the trace and the HTML log stay small.
    std::string data = kConverterData;
    data.insert(data.find("\"product\""), "\"padding\":\"" + std::string(200000, 'x') + "\",");
    run.dir.write("reports/data.js", data);
    const auto r = runProcess({"/bin/sh", "-c", "cd \"$0\" && ulimit -f 128 && trap '' XFSZ && exec \"$@\"",
                               run.dir.path().string(), std::string(MORVANE_BIN_DIR) + "/VQImLA",
                               "/BAT=" + (run.dir / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
    EXPECT_EQ(readFile(run.dir / "reports" / "data.js"), data);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.dir / "reports"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Import", "data.js"}));
    EXPECT_NE(readFile(run.dir / "morvane_imp.log").find("[CRI] Migration launcher> code -996"), std::string::npos);
}

TEST(AnalysedRunTest, MariaDbErrorsGetTheirAdvice)
{
    MariaDbServer& server = MariaDbServer::instance();
    server.query("CREATE DATABASE mig_import");
    server.query("CREATE TABLE mig_import.t3 (id int)");
    TempDir dir;
    InstallImport("mariadb", dir.path(), {{"@SOCKET@", server.socketPath()}});
    fs::create_directories(dir / "reports");
    dir.write("reports/data.js", kConverterData);
    const auto r = RunLauncher(dir.path(), {"/BAT=" + (dir / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const rapidjson::Document doc = LoadWithNode(dir / "reports" / "data.js");
    ASSERT_TRUE(doc.IsObject());
    struct Case {
        const char* object;
        const char* message;
        const char* comment;
        const char* link;
    };
    const Case cases[] = {
        {"T1", "Access denied for user 'nobody_here'@'localhost'", "Possible solutions:\n1. The user doesn’t exist.",
         ""},
        {"T2", "Unknown database 'nosuchdb'", "The tool does not create schemas by itself.\nPossible solutions :",
         "docs/names.md#schemas-and-databases"},
        {"T3", "Table 't3' already exists",
         "Possible solutions:\n1. manually delete the object in the target database\n2. use the Generate the DROP "
         "Statement option",
         "docs/options.md#ddl"},
    };
    const auto imports = ImportEntries(doc);
    ASSERT_EQ(imports.size(), 3u);
    for (const Case& c : cases) {
        const auto& entry = Entry(doc, c.object);
        EXPECT_EQ(Text(entry, "import_status"), "Failed") << c.object;
        EXPECT_EQ(Text(entry, "error_message").rfind(c.message, 0), 0u) << Text(entry, "error_message");
        EXPECT_EQ(Text(entry, "comments").rfind(c.comment, 0), 0u) << c.object << ": " << Text(entry, "comments");
        // The advice's page is the shipped docs page beside the launcher,
        // as a file address; no address for a row without a page.
        const std::string link = Text(entry, "comments_link");
        if (*c.link) {
            EXPECT_EQ(link.rfind("file:///", 0), 0u) << c.object << ": " << link;
            EXPECT_NE(link.find(std::string("/share/doc/morvane/") + c.link), std::string::npos) << c.object << ": " << link;
        } else {
            EXPECT_EQ(link, "<none>") << c.object;
        }
        bool listed = false;
        for (const auto* import : imports)
            if (Text(*import, "failed_objects") == c.object) {
                listed = true;
                EXPECT_EQ(Text(*import, "comments"), Text(entry, "comments"));
                EXPECT_EQ(Text(*import, "comments_link"), Text(entry, "comments_link"));
            }
        EXPECT_TRUE(listed) << c.object;
    }
}

TEST(AnalysedRunTest, ArgumentsStandardErrorAndPasswords)
{
    TempDir dir;
    InstallImport(".", dir.path(), {});
    fs::create_directories(dir / "reports");
    dir.write("reports/data.js", kConverterData);
    // A script path without a folder: the work folder is the current one,
    // and the HTML log goes below it.
    const auto r = RunLauncher(dir.path(), {"/BAT=args.sh", "/ARG=tables;with blank", "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const fs::path page = dir / "reports" / "Import" / "import_log.html";
    ASSERT_TRUE(fs::exists(page));
    const std::string html = readFile(page);
    const std::string trace = readFile(dir / "morvane_imp.log");
    for (const std::string& text : {std::string("argument [tables]"), std::string("argument [with blank]"),
                                    std::string("argument [2&gt;&amp;1]"), std::string("Start child process: args.sh tables with blank ")})
        EXPECT_NE(html.find(text), std::string::npos) << text;
    // The error on standard error is read, logged and reported.
    EXPECT_EQ(XPath(page, "count(//error)"), "1");
    EXPECT_NE(XPath(page, "string(//error)").find("written to standard error"), std::string::npos);
    const rapidjson::Document doc = LoadWithNode(dir / "reports" / "data.js");
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(Text(Entry(doc, "T1"), "import_status"), "Failed");
    // The password never reaches the trace, the page or the report.
    for (const std::string* text : {&html, &trace})
        EXPECT_EQ(text->find("secret"), std::string::npos);
    EXPECT_EQ(readFile(dir / "reports" / "data.js").find("secret"), std::string::npos);
    EXPECT_NE(html.find("--password=********"), std::string::npos) << html;
}

// Waits for `done`, looking again every 100 ms, for at most two minutes:
// the bound only keeps a failing test from hanging.
bool Eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// An import stopped by SIGTERM once its first table has loaded: the second
// table's load waits for an advisory lock that a session of the test holds.
// The launcher still writes what it did, as at the end of an import: the
// first table with its loaded rows, the second as not finished with the
// rows it had loaded, the third as not started; the log, the report data
// and the wizard's events give the same figures, and those are the rows the
// target holds.
TEST(AnalysedRunTest, AStoppedImportWritesWhatItImported)
{
    PgServer& server = PgServer::instance();
    const std::string database = "imp_stopped";
    server.query("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    server.query("CREATE DATABASE " + database);
    TempDir dir;
    InstallImport("pg_stopped", dir.path(),
                  {{"@HOST@", server.socketDir()}, {"@PORT@", std::to_string(server.port())}, {"@DB@", database}});
    fs::create_directories(dir / "reports");
    dir.write("reports/data.js",
              R"(const json ={"general_information":{"source":"SQLite","target":"PostgreSQL","errors_count":0},)"
              R"("objects":[)"
              R"({"object_name":"T1","object_type":"table","status":"Ok","value_count":3,"conversion_error":""},)"
              R"({"object_name":"T2","object_type":"table","status":"Ok","value_count":2,"conversion_error":""},)"
              R"({"object_name":"T3","object_type":"table","status":"Ok","value_count":1,"conversion_error":"",)"
              R"("import_status":"Ok","loaded_rows":1}],"error_table":[]})");

    // Advisory locks are the database's own: the session is in the import's.
    std::thread holder([&server, database] {
        runProcess({"psql", "-X", "-q", "-h", server.socketDir(), "-p", std::to_string(server.port()), "-U",
                    server.user(), "-d", database, "-c", "SELECT pg_advisory_lock(4711); SELECT pg_sleep(3600)"},
                   {}, {"PGAPPNAME=imp_stopped_holder"});
    });
    struct Release {
        std::thread& holder;
        PgServer& server;
        ~Release()
        {
            server.query("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = "
                         "'imp_stopped_holder'");
            holder.join();
        }
    } release{holder, server};
    ASSERT_TRUE(Eventually([&] {
        return server.query("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted") != "0";
    }));

    SocketEventReceiver receiver(0);
    receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
    receiver.registerEventCreator(std::make_shared<ImportEventCreator_ObjectsToWizzard>());
    auto events = std::make_shared<EventLog>();
    receiver.registerEventHandler(events);
    const pid_t launcher = morvane::testing::StartIn(
        dir.path(), "VQImLA",
        {"/BAT=" + (dir / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT",
         "/EVENTPORT=" + std::to_string(receiver.localPort())},
        dir / "launcher.txt");
    ASSERT_GT(launcher, 0);
    // The first table has loaded once the second one's load waits.
    ASSERT_TRUE(Eventually([&] {
        return server.query("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted") != "0";
    })) << readFile(dir / "launcher.txt");
    ::kill(launcher, SIGTERM);
    EXPECT_EQ(morvane::testing::WaitFor(launcher), 128 + SIGTERM) << readFile(dir / "launcher.txt");

    EXPECT_EQ(server.query("SELECT count(*) FROM t1", database), "3");
    EXPECT_EQ(server.query("SELECT count(*) FROM t2", database), "0");
    EXPECT_EQ(server.query("SELECT count(*) FROM pg_tables WHERE tablename = 't3'", database), "0");

    const rapidjson::Document doc = LoadWithNode(dir / "reports" / "data.js");
    ASSERT_TRUE(doc.IsObject());
    const auto loaded = [](const rapidjson::Value& entry) {
        return entry.HasMember("loaded_rows") ? std::to_string(entry["loaded_rows"].GetUint64()) : "<none>";
    };
    EXPECT_EQ(Text(Entry(doc, "T1"), "import_status"), "Ok");
    EXPECT_EQ(loaded(Entry(doc, "T1")), server.query("SELECT count(*) FROM t1", database));
    EXPECT_EQ(Text(Entry(doc, "T2"), "import_status"), "Not finished");
    EXPECT_EQ(loaded(Entry(doc, "T2")), server.query("SELECT count(*) FROM t2", database));
    EXPECT_EQ(Text(Entry(doc, "T2"), "error_message"),
              "Table T2: not finished: the import was stopped while it was importing it; 0 row(s) loaded of 2 "
              "exported");
    // What an earlier import wrote on the table this one did not reach is
    // not this one's.
    EXPECT_EQ(Text(Entry(doc, "T3"), "import_status"), "Not started");
    EXPECT_EQ(loaded(Entry(doc, "T3")), "<none>");
    EXPECT_EQ(doc["general_information"]["import_errors_count"].GetUint64(), 1u);
    EXPECT_EQ(Text(doc["general_information"], "import_end"), "stopped");
    EXPECT_EQ(Text(doc["general_information"], "import_end_text"),
              "The import was stopped: 1 of 2 object(s) imported, 1 failed or not finished.");

    // The log says the same, and links the unfinished table to the stop.
    const fs::path page = dir / "reports" / "Import" / "import_log.html";
    const std::string stopLine = XPath(page, "string(//error[contains(., 'stopped by signal 15')]/@id)");
    EXPECT_FALSE(stopLine.empty());
    EXPECT_EQ(Text(Entry(doc, "T2"), "error_link"), "import_log.html#" + std::to_string(std::stoul(stopLine) + 1));
    EXPECT_EQ(XPath(page, "string(//error[@id='" + std::to_string(std::stoul(stopLine) + 1) + "'])")
                  .find("[ERR] T2> Table T2: not finished: the import was stopped while it was importing it; 0 row(s) "
                        "loaded of 2 exported"),
              0u)
        << XPath(page, "string(//error)");
    for (const char* said : {"Import stopped:", "Not started: 1 converted object(s): T3",
                             "Total: 2 Table(s), 1 Ok, 1 Error(s), 0 Warning(s)",
                             "Total imported objects: 2, 1 succeeded, 1 failed."})
        EXPECT_EQ(XPath(page, std::string("count(//line[contains(., '") + said + "')])"), "1") << said;

    // The wizard hears the rows loaded of the rows exported as the tables
    // end, and the counts last.
    while (receiver.receive(2000)) {
    }
    std::lock_guard<std::mutex> lock(events->mutex);
    std::vector<std::array<std::int64_t, 2>> rows;
    std::vector<std::array<int, 3>> finals;
    for (const auto& event : events->events) {
        if (auto p = std::dynamic_pointer_cast<ProgressEvent>(event))
            rows.push_back({p->rows(), p->rowsTotal()});
        else if (auto f = std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(event))
            finals.push_back({f->success(), f->fail(), f->warnings()});
    }
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (std::array<std::int64_t, 2>{3, 6}));
    EXPECT_EQ(rows.back(), (std::array<std::int64_t, 2>{3, 6}));
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0], (std::array<int, 3>{1, 1, 0}));
}

TEST(AnalysedRunTest, ScriptsThatCannotRunAndReportFoldersOutside)
{
    TempDir dir;
    InstallImport(".", dir.path(), {});
    ::chmod((dir / "args.sh").c_str(), 0644);
    fs::create_directories(dir / "reports");
    dir.write("reports/data.js", kConverterData);
    // Not executable: the start fails, which is no successful import.
    auto r = RunLauncher(dir.path(), {"/BAT=" + (dir / "args.sh").string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("\nFailed to run import script " + (dir / "args.sh").string() + " : "), std::string::npos)
        << r.out;

    // A missing script: the log was opened, the report data stays.
    dir.write("reports/data.js", kConverterData);
    fs::remove(dir / "reports" / "Import" / "import_log.html");
    r = RunLauncher(dir.path(), {"/BAT=" + (dir / "missing.sh").string(), "/D=PostgreSQL", "/RPT"});
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_TRUE(fs::exists(dir / "reports" / "Import" / "import_log.html"));
    EXPECT_EQ(readFile(dir / "reports" / "data.js"), kConverterData);

    // A report folder outside the work folder is refused before anything
    // is written.
    for (const char* folder : {"/RPT_DIR=../outside", "/RPT_DIR=/tmp"}) {
        r = RunLauncher(dir.path(), {"/BAT=" + (dir / "exit2.sh").string(), "/D=PostgreSQL", "/RPT", folder});
        EXPECT_EQ(r.exitCode, 255) << folder;
        EXPECT_NE(readFile(dir / "morvane_imp.log").find("is not a report folder"), std::string::npos) << folder;
    }
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "outside"));
}

} // namespace
} // namespace Vqa
