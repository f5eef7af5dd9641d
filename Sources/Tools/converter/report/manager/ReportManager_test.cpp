/*
 * Tests the run's report registry end to end: objects are registered and given statuses, figures,
 * warnings and errors, and the results are read back through a snapshot of the model, the summary
 * texts or the HTML pieces. The fixture builds one shared manager per test on a host rooted in a
 * temporary folder, with a recording sink that catches trace and log lines. The report model
 * exists after InitMorvaneDataModelForAnOutside, so tests that read a snapshot call it before they
 * register anything. The last tests cover the status words, file name quoting and assessment
 * factors, which need no manager.
 */
#include "report/manager/ReportManager.h"

#include "report/assessment/DefsRules.h"
#include "report/assessment/TargetsAnalyzer.h"
#include "report/manager/ReportTexts.h"
#include "report/model/ReportSnapshot.h"
#include "report/testing/ReportHost.h"
#include "testing/ReportObjects.h"

#include "runtime/logging/LogWrapper.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ReportTesting;
using ConversionReport::StatusObjects;
using morvane::testing::readFile;
using morvane::testing::TempDir;

// The manager is process-wide state and keeps a plain pointer to the host, so each test must make
// its own and drop it again.
class ReportManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is installed before the manager is made, so that lines written from then on
        // land in it.
        log = std::make_shared<morvane::testing::RecordingSink>(9);
        CLogWrapper::Init(log);
        manager = ReportManager::Factory(&host);
    }
    void TearDown() override
    {
        // Without this, the next test's Factory call would get this test's manager back, with a
        // driver pointer to a host that is gone.
        ReportManager::Release();
        CLogWrapper::Init(nullptr);
    }

    // Declaration order matters here: the host is built from the folder's path, and members are
    // destroyed in reverse, so the manager reference goes before the host it points to and the
    // folder goes last.
    TempDir dir;
    ReportHost host{dir.path().string()};
    std::shared_ptr<morvane::testing::RecordingSink> log;
    std::shared_ptr<ReportManager> manager;
};

TEST_F(ReportManagerTest, OneManagerPerRun)
{
    EXPECT_EQ(ReportManager::GetObj(), manager);
    // The driver counts on the first call alone. A later call, even with null, returns the
    // existing manager, and Driver() still gives the host.
    EXPECT_EQ(ReportManager::Factory(nullptr), manager);
    EXPECT_EQ(manager->Driver(), &host);
    ReportManager::Release();
    // Release drops the shared reference, not the object: the fixture's own pointer still keeps
    // the manager alive here, yet GetObj is already empty.
    EXPECT_EQ(ReportManager::GetObj(), nullptr);
}

TEST_F(ReportManagerTest, WithoutAModelNothingIsRecorded)
{
    auto table = Make<Table>("hr", "emp", 0);
    manager->AddTable(table);
    manager->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_OK);
    EXPECT_EQ(manager->GetModel(), nullptr);
    // A missing model is a normal state and stays silent, unlike an object missing from an
    // existing model, which is traced.
    EXPECT_EQ(log->trace, "");
    // Registered all the same, for the summaries.
    EXPECT_FALSE(manager->GetSummaryReport(0, 0, true, false).IsEmpty());
}

TEST_F(ReportManagerTest, FiguresStatusesWarningsAndErrors)
{
    manager->InitMorvaneDataModelForAnOutside();
    auto table = Make<Table>("hr", "emp", 0);
    auto view = Make<View>("", "v1", -2);
    // Must be set before the status call below, because the error text is read from the options at
    // the moment status 4 is set.
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(view.get(), "ErrorDescription", "syntax error at 3");
    manager->AddTable(table);
    // Objects are told apart by their address, so the second registration adds no entry: three
    // calls leave the two objects that the snapshot shows.
    manager->AddTable(table);  // once only
    manager->AddObject(view);
    manager->SetObjInfo_ToMFAO(table, 10, 2048, 7);
    manager->SetConvertTime_ToMFAO(table, 3);
    manager->SetObjStatus_ToMFAO(table, ConversionReport::STATUS_OK_WARNING);
    manager->AddWarnings_ToMFAO(table, "w1");
    manager->AddWarnings_ToMFAO(table, "w2");
    // This call alone produces the view's error. With -2 as its ConvertStatus, status 4 copies
    // ErrorDescription into the entry and adds a row to the error table, ahead of the table's row
    // from the next line.
    manager->SetObjStatus_ToMFAO(view, ConversionReport::STATUS_FAILED);
    manager->AddError_ToMFAO(ConversionReport::CM_DATABASE_ERROR, table, "lost connection");

    const auto snapshot = ConversionReport::TakeSnapshot(*manager->GetModel());
    EXPECT_EQ(snapshot.source, "SQL Server");
    EXPECT_EQ(snapshot.target, "PostgreSQL");
    ASSERT_EQ(snapshot.objects.size(), 2u);
    const auto& t = snapshot.objects[0];
    EXPECT_EQ(t.name, "hr.emp");
    EXPECT_EQ(t.type, 0);
    EXPECT_EQ(t.status, 3);
    EXPECT_EQ(t.valueCount, 10u);
    EXPECT_EQ(t.sizeOfBytes, 2048u);
    EXPECT_EQ(t.lineCount, 7u);
    EXPECT_EQ(t.convertTime, 3u);
    // Further warnings are appended on a new line, whereas the error field keeps the first text it
    // was given.
    EXPECT_EQ(t.warnings, "w1\nw2");
    EXPECT_EQ(t.error, "lost connection");
    const auto& v = snapshot.objects[1];
    // An empty schema leaves no leading dot in the name.
    EXPECT_EQ(v.name, "v1");
    EXPECT_EQ(v.type, 2);
    EXPECT_EQ(v.status, 4);
    EXPECT_EQ(v.error, "syntax error at 3");
    ASSERT_EQ(snapshot.errors.size(), 2u);
    // An error recorded by way of the status gets kind 0; the one added explicitly below keeps the
    // kind passed in, 3 for CM_DATABASE_ERROR.
    EXPECT_EQ(snapshot.errors[0].kind, 0);
    EXPECT_EQ(snapshot.errors[0].objectName, "v1");
    EXPECT_EQ(snapshot.errors[0].message, "syntax error at 3");
    EXPECT_EQ(snapshot.errors[1].kind, 3);
    EXPECT_EQ(snapshot.errors[1].objectName, "hr.emp");
    EXPECT_EQ(log->trace, "");
}

TEST_F(ReportManagerTest, AnObjectMissingFromTheModelIsTraced)
{
    manager->InitMorvaneDataModelForAnOutside();
    auto stranger = Make<Table>("s", "t", 0);
    manager->SetObjStatus_ToMFAO(stranger, ConversionReport::STATUS_IN_PROGRESS);
    manager->SetObjInfo_ToMFAO(stranger, 1, 2, 3);
    // The three figures are stored one by one, so a single SetObjInfo_ToMFAO call for an unknown
    // object leaves three trace lines, each naming its figure. The calls still return normally.
    EXPECT_EQ(log->trace, "\n Warning!!! : SetObjStatus_ToMFAO fail \n"
                          "\n Warning!!! :value_count SetObjInfo_ToMFAO fail \n"
                          "\n Warning!!! :size_of_bytes SetObjInfo_ToMFAO fail \n"
                          "\n Warning!!! :line_count SetObjInfo_ToMFAO fail \n");
}

// The wording of the summaries, against a golden file.
TEST_F(ReportManagerTest, SummariesAndFinalReport)
{
    manager->InitMorvaneDataModelForAnOutside();
    std::vector<std::shared_ptr<IVQDBObjectInfo> > objects = {
        Make<Table>("hr", "emp", 0),      Make<Table>("hr", "dept", 0), Make<Table>("hr", "bad", -1),
        Make<View>("hr", "v", 0),         Make<Procedure>("hr", "p1", 0), Make<Procedure>("hr", "p2", -1),
        Make<Package>("hr", "pk", 0),
    };
    // The flags give the summary more than plain successes: the package counts as generated, and
    // p2 carries a parser error on top of its ConvertStatus of -1. With the table "bad" that makes
    // the two failures counted below.
    CVQDBOptionWrapper::SetOptSetParam<bool>(objects[6].get(), "TargetObjectCreatedInTranslator", true);
    CVQDBOptionWrapper::SetOptSetParam<bool>(objects[5].get(), "ParserError", true);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(objects[2].get(), "FilePath", "/src/bad.sql");
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(objects[5].get(), "FilePath", "/src/p2 file.sql");
    // This warning sits on the object itself; the calls further down give theirs to the manager,
    // which groups them by text. That is why "truncated" is given there for two different objects.
    objects[1]->add_ConvWarning("truncated");
    for (const auto& object : objects)
        manager->AddObject(object);
    manager->AddWarnings_ToMFAO(objects[1], "truncated");
    manager->AddWarnings_ToMFAO(objects[3], "truncated");
    manager->AddWarnings_ToMFAO(objects[3], "cursor kept");

    std::string text;
    // Order matters from here on: each per-type call adds its objects to the run's totals, and the
    // totals line after the loop reads what they added. Clearing first keeps earlier counts out.
    manager->ClearTotalStats();
    // Types with no registered object give an empty text, which is skipped so that it leaves no
    // blank line in the compared output.
    for (int type = 0; type <= 16; ++type) {
        const Vqe::U8CString line = manager->GetSummaryReport(0, type, true, false);
        if (!line.IsEmpty())
            text += line.str() + "\n";
    }
    text += manager->GetSummaryReport(0, -1, false, true).str() + "\n";
    text += manager->GetFinalReport(0).str() + "\n";
    // The count that makes the run's exit code say so.
    EXPECT_EQ(manager->GetFailedObjectCount(), 2u);
    text += manager->GetErrorFileList().str();
    text += manager->GetParserWarningsSummary().str() + "\n";
    EXPECT_EQ(text, readFile(std::string(MORVANE_FIXTURES_DIR) + "/summaries.golden"));

    // The list as a file, written whole; a file that cannot be made is an
    // error that names it and the system's reason.
    ASSERT_EQ(manager->WriteErrorFileList(dir / "errors.txt"), 0);
    // Paths are written as they are, one a line with a newline after the last. The space in the
    // second path brings no quotes.
    EXPECT_EQ(readFile(dir / "errors.txt"), "/src/bad.sql\n/src/p2 file.sql\n");
    // A finished write leaves no temporary file beside the list.
    EXPECT_FALSE(std::filesystem::exists(dir / "errors.txt.tmp"));
    const auto missing = dir / "no" / "errors.txt";
    EXPECT_EQ(manager->WriteErrorFileList(missing), -1);
    // The parent folder does not exist, so opening the file fails with error 2, and the message
    // carries the full path that was asked for.
    EXPECT_EQ(log->log, "\nCreating Error list file " + missing.string() + "\nOS Error: 2 - No such file or directory");

    // The totals start again after ClearTotalStats.
    manager->ClearTotalStats();
    // Only the totals are cleared, the objects stay registered. The next line is empty for another
    // reason: no object of type 16 was ever added.
    EXPECT_TRUE(manager->GetSummaryReport(0, -1, false, true).IsEmpty());
    EXPECT_TRUE(manager->GetSummaryReport(0, 16, true, false).IsEmpty());
}

// The warnings the conversion counted per object type, as the session keeps
// them in its options.
TEST_F(ReportManagerTest, WarningsCountedPerType)
{
    CPlainObjectInfo session;
    EXPECT_EQ(ReportManager::WarningCountsText(&session), "");
    // The keys are object types and the values their warning counts. Type 0 has a count of 0 and
    // gets no line; 2 and 6 become the "Views" and "Stored procedures" lines, each opened by a
    // newline.
    const std::map<std::int32_t, std::uint64_t> counts = {{0, 0}, {2, 3}, {6, 12}};
    ASSERT_EQ(CVQDBOptionWrapper::SetOptSetParam(static_cast<IVQDBOptionSet*>(&session), "WARNINGS_COUNT", counts), 0);
    EXPECT_EQ(ReportManager::WarningCountsText(&session), "\nViews: 3 warnings\nStored procedures: 12 warnings");
    EXPECT_EQ(ReportManager::WarningCountsText(nullptr), "");
}

TEST_F(ReportManagerTest, FindingsAddedUnderAHoldReachTheViewsOnce)
{
    // Each view writes the whole report at each change it is given: the
    // findings of one long script are given to it once.
    class CountingView : public IViewForAnOutside {
    public:
        // The model owns the view, so the count lives outside it, where the test can still read
        // it.
        explicit CountingView(int& counter) : m_counter(counter) {}
        void Update() override { ++m_counter; }

    private:
        int& m_counter;
    };
    { const ReportManager::HeldUpdates none(nullptr); }
    { const ReportManager::HeldUpdates noModel(manager); }
    // Up to here the manager had no model. The two holds above, one on no manager and one on a
    // manager without a model, must therefore begin and end without effect.
    manager->InitMorvaneDataModelForAnOutside();
    int updates = 0;
    manager->GetModel()->AddView(std::make_unique<CountingView>(updates));
    auto script = Make<Table>("", "script.sql", 0);
    manager->AddObject(script);
    // Registering the script may already have updated the view, so counting starts afresh.
    updates = 0;
    {
        // The hold needs a name: an unnamed temporary would end with its own statement, and the
        // changes below would reach the view one at a time.
        const ReportManager::HeldUpdates held(manager);
        for (int line : {3, 7, 11})
            manager->AddError_ToMFAO(ConversionReport::CM_PARSER_ERROR, script,
                                     Vqe::U8CString(("line " + std::to_string(line) + " - not converted").c_str()));
        manager->AddWarnings_ToMFAO(script, "w");
        EXPECT_EQ(updates, 0);
    }
    // Three errors and one warning make four changes, passed on as one update when the block
    // closes.
    EXPECT_EQ(updates, 1);
    const auto snapshot = ConversionReport::TakeSnapshot(*manager->GetModel());
    ASSERT_EQ(snapshot.errors.size(), 3u);
    EXPECT_EQ(snapshot.errors[2].message, "line 11 - not converted");
    ASSERT_EQ(snapshot.objects.size(), 1u);
    EXPECT_EQ(snapshot.objects[0].error, "line 3 - not converted");
    EXPECT_EQ(snapshot.objects[0].warnings, "w");
    // A hold over no change gives the views nothing; without a hold each
    // change reaches them.
    { const ReportManager::HeldUpdates held(manager); }
    EXPECT_EQ(updates, 1);
    manager->AddWarnings_ToMFAO(script, "w2");
    EXPECT_EQ(updates, 2);
}

TEST(ReportManagerAlone, NoObjectsFinalReport)
{
    // Built directly rather than through Factory, with no driver and no model, to show that the
    // texts of an empty registry need neither.
    ReportManager manager(nullptr);
    EXPECT_EQ(manager.GetFinalReport(0), "No objects were converted.");
    EXPECT_EQ(manager.GetFailedObjectCount(), 0u);
    EXPECT_EQ(manager.GetErrorFileList(), "");
    EXPECT_EQ(manager.GetParserWarningsSummary(), "");
}

TEST_F(ReportManagerTest, AssessmentPieces)
{
    // The name holds a quote and a closing script tag because package names are written into a
    // JavaScript array inside the page.
    manager->AddObject(Make<Package>("hr", "pkg\"</script>", 0));
    manager->AddObject(Make<Package>("hr", "pkg2", 0));
    manager->AddObject(Make<Table>("hr<b>", "t", 0));
    const std::string header = manager->GetAssessmentHTMLReportHeader().str();
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(header.rfind("<HTML><head><meta charset=\"UTF-8\">\n", 0), 0u);
    EXPECT_NE(header.find(R"(var packages = ["_exception","_hr.pkg\"\u003c/script>","_hr.pkg2"];)"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("function toTableNumberFormat()"), std::string::npos);
    // 53 is the length of the expected ending, its two newlines included; a change to that text
    // needs a new number.
    EXPECT_EQ(header.substr(header.size() - 53), "</script>\n</head>\n<title>Morvane Report</title><BODY>");

    const std::string common = manager->GetCommonHTMLReportHeader("A & <B>").str();
    // A title is HTML text, so it is escaped with entities, unlike the names inside the script
    // above.
    EXPECT_NE(common.find("<title>A &amp; &lt;B&gt;</title>"), std::string::npos);
    EXPECT_NE(common.find(ReportTexts::TableFormatConvertFunction.str()), std::string::npos);

    std::ostringstream proposal;
    manager->addMigrationServicesProposal(proposal, "Oracle", "<PostgreSQL>", true);
    EXPECT_NE(proposal.str().find("approximate duration of Oracle to &lt;PostgreSQL&gt; Migration Services."),
              std::string::npos);
    // The contact paragraph only with the deployment's own contact; this
    // build's, unset, names none.
    const bool contact = *ReportTexts::kSalesContact != 0;
    // Both sides are booleans, so the check holds for a build with a contact and for one without:
    // the paragraph must appear exactly when the contact is set.
    EXPECT_EQ(proposal.str().find("for analysis.We can get an NDA in place.") != std::string::npos, contact);
    EXPECT_EQ(proposal.str().find(".example"), std::string::npos);
    std::ostringstream shortProposal;
    manager->addMigrationServicesProposal(shortProposal, "a", "b", false);
    EXPECT_EQ(shortProposal.str().find("NDA"), std::string::npos);

    std::ostringstream schemas;
    manager->WriteAssessmentSchemaReport(schemas);
    // Rows are grouped by schema and type: the two packages of hr share one row with the count 2,
    // and "hr<b>" is a schema of its own, escaped in its cell.
    EXPECT_NE(schemas.str().find("<tr><td>hr&lt;b&gt;</td><td>table</td><td class=\"tableNumber\">1</td></tr>"),
              std::string::npos)
        << schemas.str();
    EXPECT_NE(schemas.str().find("<tr><td>hr</td><td>package</td><td class=\"tableNumber\">2</td></tr>"),
              std::string::npos);
}

// Export threads set statuses while the main thread registers objects.
TEST_F(ReportManagerTest, ThreadsShareTheManager)
{
    manager->InitMorvaneDataModelForAnOutside();
    std::vector<std::shared_ptr<IVQDBObjectInfo> > tables;
    for (int i = 0; i < 200; ++i)
        tables.push_back(Make<Table>("s", "t" + std::to_string(i), 0));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The index t is captured by value because the loop goes on changing it while the thread
        // runs; the tables are shared by reference and outlive the threads, which are joined
        // below.
        threads.emplace_back([this, &tables, t] {
            // Steps of four from a different start give each thread its own 50 tables: thread 1
            // takes 1, 5, 9 and so on. The threads compete for the manager, not for an object.
            for (int i = t; i < 200; i += 4) {
                manager->AddTable(std::static_pointer_cast<IVQDBTableInfo>(tables[i]));
                manager->SetObjStatus_ToMFAO(tables[i], ConversionReport::STATUS_IN_PROGRESS);
                manager->SetObjInfo_ToMFAO(tables[i], i, i, 0);
                manager->SetObjStatus_ToMFAO(tables[i], ConversionReport::STATUS_DATA_DOWNLOADED);
            }
        });
    }
    // The snapshot is taken only after all the threads have ended, so it shows final states.
    for (auto& thread : threads)
        thread.join();
    const auto snapshot = ConversionReport::TakeSnapshot(*manager->GetModel());
    ASSERT_EQ(snapshot.objects.size(), 200u);
    // One thread sets both statuses of a table in order, so the last, 6, must stand in every row.
    // The order of the rows depends on the threads and is not checked.
    for (const auto& row : snapshot.objects)
        EXPECT_EQ(row.status, 6) << row.name;
}

TEST(ReportStatus, WordsAndStatuses)
{
    using namespace ConversionReport;
    // These codes are a different scale from the model's statuses below: 0 is "Ok" here, while
    // there 2 is "Ok". An unknown code such as -7 reads as "Failed".
    EXPECT_EQ(ConversionStatusToString(0), "Ok");
    EXPECT_EQ(ConversionStatusToString(1), "Failed");
    EXPECT_EQ(ConversionStatusToString(2), "Skipped");
    EXPECT_EQ(ConversionStatusToString(3), "Generated");
    EXPECT_EQ(ConversionStatusToString(-7), "Failed");
    const std::vector<std::pair<int, std::string> > statuses = {
        {1, "in progress..."}, {2, "Ok"}, {3, "Ok(Warning)"}, {4, "Failed"}};
    for (const auto& [status, text] : statuses)
        EXPECT_STREQ(StatusText(status), text.c_str());
    // The wizard's words are coarser than the report's: 2 and 3 are both "ok", so a warning does
    // not show in them.
    const std::vector<std::pair<int, std::string> > words = {
        {0, "waiting"}, {1, "processing"}, {2, "ok"}, {3, "ok"}, {4, "failed"}, {6, "stage_1_ok"}};
    for (const auto& [status, word] : words)
        EXPECT_STREQ(WizardStatusWord(status), word.c_str());
    // Types 1 and 12 share one word, and numbers outside the known types, such as -1 and 99, fall
    // back to "OBJECT".
    const std::vector<std::pair<int, std::string> > types = {
        {0, "TABLE"}, {2, "VIEW"}, {3, "SYNONYM"}, {5, "SEQUENCE"}, {6, "STORED_PROCEDURE"}, {7, "FUNCTION"},
        {8, "TRIGGER"}, {9, "PACKAGE"}, {4, "USER_ACCOUNT"}, {12, "USER_DEFINED_TYPES"}, {1, "USER_DEFINED_TYPES"},
        {13, "SCRIPT"}, {-1, "OBJECT"}, {99, "OBJECT"}};
    for (const auto& [type, word] : types)
        EXPECT_EQ(WizardTypeWord(type), word) << type;
    EXPECT_STREQ(ErrorTypeText(CM_DATABASE_ERROR), "Database");
    EXPECT_STREQ(ErrorTypeText(CM_PARSER_ERROR), "Parser");
    EXPECT_STREQ(ErrorTypeText(CM_CONVERSION_ERROR), "Conversion");
}

TEST(ReportStatus, ConversionStatusFromOptions)
{
    using ConversionReport::GetObjectConversionStatus;
    // The options set here pile up on one object, so the steps show which one wins: ParserError
    // (4) over TargetObjectCreatedInTranslator (3) over a ConvertStatus of -1 (1).
    auto object = Make<Table>("s", "t", 0);
    EXPECT_EQ(GetObjectConversionStatus(object), 0);
    CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "InvalidTable", true);
    EXPECT_EQ(GetObjectConversionStatus(object), 1);
    // Cleared so that the next result of 1 can come from ConvertStatus alone.
    CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "InvalidTable", false);
    CVQDBOptionWrapper::SetOptSetParam<int>(object.get(), "ConvertStatus", -1);
    EXPECT_EQ(GetObjectConversionStatus(object), 1);
    CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "TargetObjectCreatedInTranslator", true);
    EXPECT_EQ(GetObjectConversionStatus(object), 3);
    CVQDBOptionWrapper::SetOptSetParam<bool>(object.get(), "ParserError", true);
    EXPECT_EQ(GetObjectConversionStatus(object), 4);
    // The run-wide default of "ConvertStatus" is -1: an untouched object
    // has not been converted.
    EXPECT_EQ(GetObjectConversionStatus(std::make_shared<CPlainObjectInfo>()), 1);
    EXPECT_EQ(GetObjectConversionStatus(nullptr), 1);
}

TEST(ReportStatus, EncloseObject)
{
    // The folder must bring its own trailing slash, since the parts are joined as given with just
    // the dot added. A space inside the result puts the whole path in quotes.
    EXPECT_EQ(EncloseObject("/out/", "t1", "sql"), "/out/t1.sql");
    EXPECT_EQ(EncloseObject("/my out/", "t1", "sql"), "\"/my out/t1.sql\"");
    EXPECT_EQ(EncloseObject("", "a b", "sh"), "\"a b.sh\"");
    // Here the only space is the very first character, and the result stays without quotes.
    EXPECT_EQ(EncloseObject(" ", "x", "y"), " x.y");
    EXPECT_EQ(EncloseObject("", "", ""), ".");
}

TEST(Assessment, FactorsAndTheAnalyzerStandIn)
{
    // The factors come to 0.95 for low, 0.8 for medium and 0.5 for high, with halves rounded up.
    // The other levels give 0 but still need an entry in the result, as at() throws for a missing
    // key.
    const auto stat = DefsRules::CalculateRecommendedExtensionStat(
        {{COMPLEXITY_LOW, 10}, {COMPLEXITY_MEDIUM, 3}, {COMPLEXITY_HIGH, 5}, {COMPLEXITY_MANUAL, 7},
         {COMPLEXITY_UNNAMED, 4}, {static_cast<ComlexityLevel>(2), 9}});
    EXPECT_EQ(stat.at(COMPLEXITY_LOW), 10);    // 9.5 rounds up
    EXPECT_EQ(stat.at(COMPLEXITY_MEDIUM), 2);  // 2.4
    EXPECT_EQ(stat.at(COMPLEXITY_HIGH), 3);    // 2.5
    EXPECT_EQ(stat.at(COMPLEXITY_MANUAL), 0);
    EXPECT_EQ(stat.at(COMPLEXITY_UNNAMED), 0);
    EXPECT_EQ(stat.at(static_cast<ComlexityLevel>(2)), 0);

    TargetsAnalyzer& analyzer = TargetsAnalyzer::GetInstance();
    // The analyzer is a single instance for the whole process, so it is reset before and after the
    // checks to keep state from passing between tests.
    analyzer.Reset();
    // Without a rules path the call is ignored and the current object stays empty; the same call
    // near the end takes effect because a path is set by then.
    analyzer.SetCurrentObject("Table", "s", "t");  // no rules yet
    EXPECT_EQ(analyzer.CurrentObject(), std::make_tuple(std::string(), std::string(), std::string()));
    analyzer.set_DefsRulesPath("");
    EXPECT_FALSE(analyzer.HasRules());
    analyzer.set_DefsRulesPath("/defs/a.xml");
    // A later path replaces the earlier one, while an empty path, as above, counts as having no
    // rules.
    analyzer.set_DefsRulesPath("/defs/b.xml");
    EXPECT_TRUE(analyzer.HasRules());
    EXPECT_EQ(analyzer.DefsRulesPath(), "/defs/b.xml");
    // No tree has been set yet, so this call is not counted; the one after set_Xml brings the
    // count to 1.
    analyzer.FindSignificantObjects();
    analyzer.set_Xml("<Tree/>");
    analyzer.FindSignificantObjects();
    EXPECT_EQ(analyzer.AnalysedTrees(), 1u);
    analyzer.SetNumberedObjectName("s", "", "n");
    analyzer.SetNumberedObjectName("s", "Table", "n");
    ASSERT_EQ(analyzer.NumberedNames().size(), 1u);
    analyzer.SetCurrentObject("Table", "s", "t");
    EXPECT_EQ(analyzer.CurrentObject(), std::make_tuple(std::string("Table"), std::string("s"), std::string("t")));
    analyzer.Reset();
}

} // namespace
