/*
 * Runs the report controller against a real reports/data.js in a temporary folder. A test writes
 * the text, loads it through Init, changes the document with the block updates, and then compares
 * either the JSON in memory or the file CloseReport leaves. The controller is a singleton, so it
 * is reset around the tests and between the rows of the table-driven ones. Errors and warnings are
 * registered by log line before the objects are passed, because an object's records carry only the
 * line and the message is looked up by it.
 */
#include "controllers/ReportController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <cctype>
#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "buffers/VQException.h"
#include "controllers/KnownErrorComments.h"
#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

// Writes the members in the order they are stored, so comparing this text also checks their order.
// Canonical is the choice where an update may have moved them.
std::string Compact(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The value with each object's members in name order: replacing a member
// moves others, and the page does not depend on the order.
std::string Canonical(const rapidjson::Value& value)
{
    // Only the members of objects are sorted; array elements keep their places, since their order
    // is part of the result. The size test puts a comma before an item once something follows the
    // opening bracket.
    if (value.IsArray()) {
        std::string out = "[";
        for (const auto& item : value.GetArray())
            out += (out.size() > 1 ? "," : "") + Canonical(item);
        return out + "]";
    }
    if (value.IsObject()) {
        // The map does the sorting: {"b":1,"a":[2]} becomes {"a":[2],"b":1}. A name that occurs
        // twice would keep only its last value.
        std::map<std::string, std::string> members;
        for (const auto& m : value.GetObject())
            members[m.name.GetString()] = Canonical(m.value);
        std::string out = "{";
        for (const auto& [name, text] : members)
            out += (out.size() > 1 ? "," : "") + ("\"" + name + "\":") + text;
        return out + "}";
    }
    return Compact(value);
}

// A load and a close a few milliseconds apart give 0 or 1 whole seconds
// (rounded up); the text with that run time read as 0.
std::string WithoutRunTime(std::string text)
{
    const std::string key = "\"general_information\":{";
    const std::size_t general = text.find(key);
    if (general == std::string::npos)
        return text;
    // The search is held between the start of general_information and the first closing brace
    // after it, so the time_import of an entry in the objects array is left alone. This relies on
    // the block having no nested object before that member.
    const std::string member = "\"time_import\":1";
    const std::size_t end = text.find('}', general);
    const std::size_t at = text.find(member, general);
    // The character after the 1 must not be a digit: 1 is read as 0, but 12 stays 12 and still
    // fails the comparison.
    if (at != std::string::npos && at < end && !std::isdigit(static_cast<unsigned char>(text[at + member.size()])))
        text[at + member.size() - 1] = '0';
    return text;
}

// Resetting on both sides means a test neither starts with a report loaded earlier nor leaves its
// own to the next suite. Each test gets a new fixture object, and with it a new folder.
class ReportControllerTest : public ::testing::Test {
protected:
    void SetUp() override { testing::ResetLauncherSingletons(); }
    void TearDown() override { testing::ResetLauncherSingletons(); }

    // Writes the text as the report file and loads it. The pointer is the singleton's, so the
    // tests take a new one after each reset. The check is an EXPECT because a fatal ASSERT cannot
    // be used in a function that returns a value.
    CReportController* Load(const std::string& text, const char* target = "PostgreSQL")
    {
        fs::create_directories(dir / "reports");
        dir.write("reports/data.js", text);
        CReportController* report = CReportController::GetInstance();
        EXPECT_EQ(report->Init(true, Vqe::VQEstring(dir.path().c_str()), "reports", target), 0);
        return report;
    }
    std::string Written() { return readFile(dir / "reports" / "data.js"); }

    TempDir dir;
};

// Makes a table object with one record for each kind and line. The records' own texts are empty: a
// message appears in the report only if AddError or AddWarning was called for the same line. A
// kind other than kStatError becomes a warning.
ImportObject Object(const char* name, std::initializer_list<std::pair<unsigned, std::uint64_t>> records = {})
{
    ImportObject object;
    object.name = name;
    object.type = OT_Table;
    for (const auto& [kind, line] : records) {
        if (kind == kStatError)
            object.members.push_back(std::make_shared<StatError>("", "", "", line, IS_Definition, "", "", "", ""));
        else
            object.members.push_back(std::make_shared<StatWarning>("", "", "", line, IS_Definition, "", "", "", ""));
    }
    // The end is three seconds on, but its fraction is smaller (100 against 200), so the span is
    // just short of 3 and the reports show a time_import of 2.
    object.startTime.SetTime(1000, 200);
    object.endTime.SetTime(1003, 100);
    return object;
}

TEST_F(ReportControllerTest, LoadForms)
{
    struct Case {
        const char* text;
        const char* error;  // null: loads
    };
    // A byte order mark, extra spaces before the value and a final newline are accepted, while a
    // semicolon after the value is not. Text that breaks off or goes on after the value gives one
    // message; an empty file, or a value that is not an object, gives the other.
    const Case cases[] = {
        {"const json ={}", nullptr},
        {"const json ={\"a\":1}\n", nullptr},
        {"\xEF\xBB\xBF" "const json =  {\"a\":1}", nullptr},
        {"const json ={\"a\":1};", "can't load report file"},
        {"const json =[1]", "can't load json"},
        {"const json ={\"a\":", "can't load report file"},
        {"", "can't load json"},
    };
    for (const Case& c : cases) {
        testing::ResetLauncherSingletons();
        fs::create_directories(dir / "reports");
        dir.write("reports/data.js", c.text);
        try {
            EXPECT_EQ(CReportController::GetInstance()->Init(false, Vqe::VQEstring(dir.path().c_str()), "reports",
                                                             "PostgreSQL"),
                      0);
            // Reached only when the load succeeded, so a row that names an error fails here.
            EXPECT_EQ(c.error, nullptr) << c.text;
        } catch (const std::runtime_error& e) {
            ASSERT_NE(c.error, nullptr) << c.text << ": " << e.what();
            EXPECT_STREQ(e.what(), c.error) << c.text;
        }
    }
    // A missing file is the file's own error; a report folder outside the
    // work folder is refused before anything is opened.
    testing::ResetLauncherSingletons();
    try {
        CReportController::GetInstance()->Init(true, Vqe::VQEstring(dir.path().c_str()), "nosuch", "MySQL");
        ADD_FAILURE() << "no error";
    } catch (Vqe::VQException* e) {
        EXPECT_EQ(e->ErrCode(), -999);
        // This error is thrown as a pointer, so whoever catches it owns it and has to delete it.
        delete e;
    }
    // One folder climbs out with "..", the other is absolute, and joining an absolute path to a
    // std::filesystem path replaces the base altogether. The error is a std::logic_error by type,
    // so a handler for std::runtime_error like the one above would not catch it.
    for (const char* folder : {"../reports", "/tmp"})
        EXPECT_THROW(CReportController::GetInstance()->Init(true, Vqe::VQEstring(dir.path().c_str()), folder, "MySQL"),
                     std::invalid_argument)
            << folder;
}

TEST_F(ReportControllerTest, CloseWritesTheMarkedDocumentWhole)
{
    // An empty object gets the members the converter would have written.
    CReportController* report = Load("\xEF\xBB\xBF" "const json ={}");
    // The byte order mark that was read is not written back: the file then starts with the
    // assignment itself.
    report->CloseReport();
    EXPECT_EQ(WithoutRunTime(Written()),
              "const json ={\"general_information\":{\"time_import\":0,\"import_report\":true,"
              "\"use_import_log_analyzer\":true}}");

    testing::ResetLauncherSingletons();
    report = Load(R"(const json ={"general_information":{"time_import":9,"import_report":false,)"
                  R"("use_import_log_analyzer":false,"x":"é\u0001"},"objects":[],"error_table":[]})");
    report->CloseReport();
    // RapidJSON's RemoveMember fills the gap with the last member. Taking out time_import
    // therefore brings x to the front, and the new time_import is added at the end, while the two
    // flags keep their places. The letter é stays as UTF-8 and the control character stays
    // escaped.
    EXPECT_EQ(WithoutRunTime(Written()), "const json ={\"general_information\":{\"x\":\"é\\u0001\",\"import_report\":true,"
                         "\"use_import_log_analyzer\":true,\"time_import\":0},\"objects\":[],\"error_table\":[]}");
    // Not initialised: nothing is touched.
    testing::ResetLauncherSingletons();
    // The reports folder is still there from the loads above; only the controller is new and has
    // had no Init.
    dir.write("reports/data.js", "unchanged");
    CReportController::GetInstance()->CloseReport();
    EXPECT_EQ(Written(), "unchanged");
}

TEST_F(ReportControllerTest, AFailedWriteKeepsTheOldFile)
{
    // The padding makes the document about 100,000 bytes, far above the 4096 allowed below, so the
    // write must fail part way.
    std::string text = R"(const json ={"general_information":{"import_report":false,"use_import_log_analyzer":false},)"
                       R"("pad":")" + std::string(100000, 'p') + "\"}";
    CReportController* report = Load(text);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Only the soft limit is lowered. The hard one stays as it was, so the process may raise the
    // soft limit again afterwards.
    rlimit small = old;
    small.rlim_cur = 4096;
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error instead, and that is what the controller has
    // to report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
        report->CloseReport();
        ADD_FAILURE() << "no error";
    } catch (Vqe::VQException* e) {
        EXPECT_EQ(e->ErrCode(), -996);
        delete e;
    }
    // The limit holds for the whole process, so it is put back before other files are written, and
    // before the signal is handled as usual again.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(Written(), text);
    // A count of one shows that the failed write left no partial or temporary file beside the
    // report.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "reports"))
        ++files;
    EXPECT_EQ(files, 1u);
}

TEST_F(ReportControllerTest, ObjectsGetTheirStatusMessageLinkAndTime)
{
    CReportController* report = Load(
        R"(const json ={"general_information":{"import_report":false,"use_import_log_analyzer":false},"objects":[)"
        R"({"object_name":"OK","import_status":"old","error_message":"keep"},)"
        R"({"object_name":"BAD","error_message":"conv","error_link":"x","status":"Ok"},)"
        R"({"object_name":"WARN","comments":"old"},{"object_name":"NOLINE"},{"object_type":"no name"}]})");
    report->AddError(12, "first");
    report->AddError(12, "second is dropped");
    report->AddWarning(20, "careful");
    ImportObject loaded = Object("OK");
    // Only this object has loadReported set, and only its entry gets loaded_rows.
    loaded.loadedRows = 7;
    loaded.loadReported = true;
    const ImportObjectList objects{loaded, Object("BAD", {{kStatWarning, 20}, {kStatError, 12}}),
                                   Object("WARN", {{kStatError, 12}, {kStatWarning, 20}}),
                                   Object("NOLINE", {{kStatError, 99}})};
    report->UpadateTypeForObjectsBlock(OT_Table, objects);
    // Kept as text, because the next update changes the same document. The status member that BAD
    // already had is separate from import_status and stays.
    const std::string once = Canonical(report->Document()["objects"]);
    report->UpadateTypeForObjectsBlock(OT_View, objects);  // the kind does not restrict; twice is once
    EXPECT_EQ(Canonical(report->Document()["objects"]), once);
    EXPECT_EQ(once,
              // An earlier import's error goes with its outcome.
              R"([{"import_status":"Ok","loaded_rows":7,"object_name":"OK","time_import":2},)"
              R"({"error_link":"import_log.html#12","error_message":"first","import_status":"Failed",)"
              R"("object_name":"BAD","status":"Ok","time_import":2},)"
              R"({"comments":"careful","import_status":"Warning","object_name":"WARN","time_import":2},)"
              R"({"import_status":"Failed","object_name":"NOLINE","time_import":2},{"object_type":"no name"}])");
    // An end time never set gives 0.
    ImportObject open = Object("OK");
    open.endTime = Vqe::VQTime();
    report->UpadateTypeForObjectsBlock(OT_Table, {open});
    EXPECT_EQ(report->Document()["objects"][0]["time_import"].GetInt64(), 0);
}

// A table's message is the client's own error, not the exit code that the
// analysis rules add when its script ends; a table loaded by a later import
// carries nothing of the failed one before it.
TEST_F(ReportControllerTest, ATablesMessageIsTheClientsOwnAndOnlyTheLastImports)
{
    CReportController* report = Load(
        R"(const json ={"general_information":{},"objects":[)"
        R"({"object_name":"T1","object_type":"table","status":"Ok"},)"
        R"({"object_name":"T2","object_type":"table","status":"Ok"},)"
        R"({"object_name":"T3","object_type":"table","status":"Ok"}]})");
    report->AddError(30, "schema \"shop\" does not exist");
    report->AddError(31, "Unhandled exception (psql exited with error code 3)");
    report->AddError(40, "Unhandled exception (psql exited with error code 3)");
    report->AddError(50, "relation \"t3\" already exists");
    // T1 has its own error first and the exit code after it, T3 the other way round, and both show
    // their own error. T2 has nothing but the exit code text, so that text is used rather than
    // leaving the message out.
    report->UpadateTypeForObjectsBlock(OT_Table, {Object("T1", {{kStatError, 30}, {kStatError, 31}}),
                                                  Object("T2", {{kStatError, 40}}),
                                                  Object("T3", {{kStatError, 40}, {kStatError, 50}})});
    // This reference is used again after the second update, which works as long as updates change
    // the array in place and do not move the members of the document's root.
    auto& objects = report->Document()["objects"];
    struct Expected {
        const char* status;
        const char* message;
    };
    const Expected failed[] = {{"Failed", "schema \"shop\" does not exist"},
                               {"Failed", "Unhandled exception (psql exited with error code 3)"},
                               {"Failed", "relation \"t3\" already exists"}};
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(objects[i]["import_status"].GetString(), failed[i].status);
        EXPECT_STREQ(objects[i]["error_message"].GetString(), failed[i].message);
    }
    // The schema is made and the import runs again: every table loads.
    report->UpadateTypeForObjectsBlock(OT_Table, {Object("T1"), Object("T2"), Object("T3")});
    for (rapidjson::SizeType i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(objects[i]["import_status"].GetString(), "Ok");
        // The members have to be gone, not merely empty.
        for (const char* gone : {"error_message", "error_link", "comments"})
            EXPECT_FALSE(objects[i].HasMember(gone)) << gone;
    }
}

TEST_F(ReportControllerTest, ImportErrorsAreGroupedByMessage)
{
    CReportController* report = Load(
        R"(const json ={"general_information":{},"error_table":[{"error_type":"Conversion","error_message":"c"},)"
        R"({"error_type":"Import","error_message":"old"},{"no_type":1}]})");
    report->AddError(12, "same");
    report->AddError(40, "same");
    report->AddError(7, "same");
    report->AddError(3, "another");
    const ImportObjectList objects{Object(""), Object("T1", {{kStatError, 12}}), Object("T3", {{kStatError, 7}}),
                                   Object("T4", {{kStatWarning, 3}})};
    report->UpadateCommonBlock(objects, 4, 2, 2, 1);
    EXPECT_EQ(report->TotalCount(), 4u);
    EXPECT_EQ(report->SuccessCount(), 2u);
    EXPECT_EQ(report->FailedCount(), 2u);
    EXPECT_EQ(report->WarningCount(), 1u);
    // Compact is used since order matters here: the Conversion entry and the one without a type
    // stay in front, the old Import entry is dropped, and the new ones are appended.
    EXPECT_EQ(Compact(report->Document()["error_table"]),
              R"([{"error_type":"Conversion","error_message":"c"},{"no_type":1},)"
              R"({"error_type":"Import","number_of_occurences":1,"error_link":"import_log.html#3",)"
              R"("error_message":"another","failed_objects":""},)"
              R"({"error_type":"Import","number_of_occurences":3,"error_link":"import_log.html#7",)"
              R"("error_message":"same","failed_objects":"T3\nT1"}])");
    // Not initialised: the counts are kept all the same.
    testing::ResetLauncherSingletons();
    // The final event to the wizard takes its numbers from these counts, so they have to work
    // without a loaded report.
    CReportController::GetInstance()->UpadateCommonBlock({}, 1, 2, 3, 4);
    EXPECT_EQ(CReportController::GetInstance()->WarningCount(), 4u);
}

TEST_F(ReportControllerTest, AdviceForKnownMySqlMessages)
{
    struct Case {
        const char* target;
        const char* message;
        const char* comments;  // null: none
        bool link;
    };
    // The target's name is matched with its case: "mysql" is treated like PostgreSQL and leaves
    // the entry as it was. For a matching target, old advice is replaced, or removed when no known
    // text fits. The message with two phrases gets the advice for "doesn't exist".
    const Case cases[] = {
        {"PostgreSQL", "Table 'x' doesn't exist", "kept", true},
        {"mysql", "Table 'x' doesn't exist", "kept", true},
        {"MySQL", "Table 'mig.x' doesn't exist",
         "The specified table is not created in the target database, need to select it for conversion.", false},
        {"MariaDB", "Duplicate entry '1' for key 'PRIMARY'", nullptr, false},
        {"Google Cloud SQL for MySQL", "x doesn't exist; y already exists",
         "The specified table is not created in the target database, need to select it for conversion.", false},
        {"Amazon Aurora (compatibility with MySQL)", "Incorrect datetime value: '0000'",
         "How to fix invalid value issue", true},
        {"MySQL", "", nullptr, false},
        {"MySQL", "Failed to open the referenced table 'p'",
         "A table has a foreign key that references a table that is not created in the target database. Please "
         "select the parent table for conversion.",
         false},
    };
    for (const Case& c : cases) {
        testing::ResetLauncherSingletons();
        CReportController* report = Load("const json ={}", c.target);
        auto& alloc = report->Document().GetAllocator();
        rapidjson::Value entry(rapidjson::kObjectType);
        // The two "kept" values tell an untouched entry from one whose advice was rewritten.
        entry.AddMember("comments", "kept", alloc);
        entry.AddMember("comments_link", "kept", alloc);
        report->SetCommentByErrorMessage(c.message, entry);
        if (!c.comments) {
            EXPECT_FALSE(entry.HasMember("comments")) << c.message;
            EXPECT_FALSE(entry.HasMember("comments_link")) << c.message;
            continue;
        }
        ASSERT_TRUE(entry.HasMember("comments")) << c.message;
        EXPECT_STREQ(entry["comments"].GetString(), c.comments) << c.message;
        EXPECT_EQ(entry.HasMember("comments_link"), c.link) << c.message;
    }
    // The table as transcribed: 17 rows, the long comments whole.
    const auto& rows = KnownErrorComments();
    // Fatal, because the checks below index rows up to 16.
    ASSERT_EQ(rows.size(), 17u);
    // Each pair is a row index from 0 and the comment's length in bytes; failures print the index
    // plus one.
    const std::size_t sizes[][2] = {{9, 277}, {12, 267}, {13, 118}, {14, 378}, {15, 130}};
    for (const auto& [row, size] : sizes)
        EXPECT_EQ(std::string(rows[row].comment).size(), size) << row + 1;
    for (std::size_t row : {9u, 10u, 16u})
        EXPECT_STREQ(rows[row].link, "") << row + 1;
    // Every page named is a docs page of the source tree, shipped with the
    // programs, and its anchor is one of the page's headings; no row names
    // a site.
    const std::filesystem::path root = std::filesystem::path(MORVANE_FIXTURES_DIR) / "../../../../../..";
    // Builds the anchor of a heading: letters and digits in lower case, runs of spaces and hyphens
    // as one hyphen, other characters dropped. " Schemas and databases" gives
    // "schemas-and-databases".
    const auto anchorOf = [](const std::string& heading) {
        std::string anchor;
        bool gap = false;
        for (const char c : heading) {
            if (std::isalnum(static_cast<unsigned char>(c))) {
                // The hyphen is written only when another letter or digit follows, so blanks at
                // either end leave none.
                if (gap && !anchor.empty())
                    anchor += '-';
                anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                gap = false;
            } else if (c == ' ' || c == '-') {
                gap = true;
            }
        }
        return anchor;
    };
    for (const auto& row : rows) {
        const std::string link = row.link;
        if (link.empty())
            continue;
        SCOPED_TRACE(link);
        EXPECT_EQ(link.find("://"), std::string::npos);
        // An rfind from position 0 tests for a prefix only.
        ASSERT_EQ(link.rfind("docs/", 0), 0u);
        const std::size_t hash = link.find('#');
        ASSERT_NE(hash, std::string::npos);
        std::ifstream page(root / link.substr(0, hash));
        ASSERT_TRUE(page.good());
        bool found = false;
        for (std::string line; std::getline(page, line);)
            if (line.rfind("#", 0) == 0 && anchorOf(line.substr(line.find_first_not_of('#'))) == link.substr(hash + 1))
                found = true;
        EXPECT_TRUE(found);
    }
    // The address the report carries: the page beside the launcher's bin
    // folder, as a file address.
    const std::string address = HelpPageAddress("docs/names.md#schemas-and-databases");
    EXPECT_EQ(address.rfind("file:///", 0), 0u) << address;
    EXPECT_NE(address.find("/../share/doc/morvane/docs/names.md#schemas-and-databases"), std::string::npos) << address;
    // A row without a link must stay without one, not turn into the address of a folder.
    EXPECT_EQ(HelpPageAddress(""), "");
}

} // namespace
} // namespace Vqa
