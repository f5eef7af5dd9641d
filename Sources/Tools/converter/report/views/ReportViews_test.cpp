#include "report/views/ReportViews.h"

#include "report/manager/ReportManager.h"
#include "report/model/ReportSnapshot.h"
#include "report/testing/ReportHost.h"
#include "testing/ReportObjects.h"

#include "channel/SocketEventReceiver.h"
#include "channel/SocketEventSender.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/QUILLETEvent_ReportToWizzard.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace ReportTesting;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

const std::vector<std::string> kNames = {"say \"hi\"", "back\\slash", "Grüße Ωmega", "</script><b>x</b>", "tab\there"};

class ReportViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = ReportManager::Factory(&host);
        manager->InitMorvaneDataModelForAnOutside();
    }
    void TearDown() override { ReportManager::Release(); }

    // A fixture run: one object per name, with statuses, figures, warnings
    // and errors.
    void Fill()
    {
        int i = 0;
        for (const std::string& name : kNames) {
            auto object = Make<Table>("hr", name, 0);
            objects.push_back(object);
            manager->AddTable(object);
            manager->SetObjStatus_ToMFAO(object, i % 2 ? ConversionReport::STATUS_OK : ConversionReport::STATUS_FAILED);
            manager->SetObjInfo_ToMFAO(object, 100 + i, 2000 + i, i);
            ++i;
        }
        manager->AddWarnings_ToMFAO(objects[1], "warned \"twice\"");
        manager->AddError_ToMFAO(ConversionReport::CM_PARSER_ERROR, objects[0], "unexpected token \"<\"");
    }

    TempDir dir;
    ReportHost host{dir.path().string()};
    std::shared_ptr<ReportManager> manager;
    std::vector<std::shared_ptr<IVQDBObjectInfo> > objects;
};

// data.js after its prefix is one JSON object that Python reads, names
// intact; the page shows it without taking any of it as markup.
TEST_F(ReportViewsTest, DataFileParsesWithPythonNamesIntact)
{
    auto view = std::make_unique<ConversionReport::CView>(&host);
    ConversionReport::CView* page = view.get();
    ASSERT_EQ(page->InitFullReport("Velmora <Morvane>"), 0);
    manager->GetModel()->AddView(std::move(view));
    manager->GetModel()->Root("ObjectsInformation", false);
    Fill();
    const auto dataFile = dir / "reports" / "data.js";
    EXPECT_FALSE(std::filesystem::exists(dataFile));  // automatic updates off
    manager->GetModel()->UpdateManual();

    const std::string text = readFile(dataFile);
    ASSERT_EQ(text.rfind("const json =", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "reports" / "data.js.tmp"));
    const std::string script =
        "import json, sys\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "assert text.startswith('const json =')\n"
        "data = json.loads(text[len('const json ='):])\n"
        "info = data['general_information']\n"
        "assert info['import_report'] is False and info['use_import_log_analyzer'] is False\n"
        "print(info['source'] + '|' + info['target'] + '|' + info['product'])\n"
        "for o in data['objects']:\n"
        "    print(json.dumps([o['object_name'], o['object_type'], o['status'], o['value_count'],"
        " o['conversion_warnings']], ensure_ascii=False))\n"
        "for e in data['error_table']:\n"
        "    print(json.dumps([e['error_type'], e['object_name'], e['error_message']], ensure_ascii=False))\n";
    const auto result = runProcess({"python3", "-c", script, dataFile.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err << text;
    EXPECT_EQ(result.out,
              "SQL Server|PostgreSQL|Velmora <Morvane>\n"
              "[\"hr.say \\\"hi\\\"\", \"table\", \"Failed\", 100, \"\"]\n"
              "[\"hr.back\\\\slash\", \"table\", \"Ok\", 101, \"warned \\\"twice\\\"\"]\n"
              "[\"hr.Grüße Ωmega\", \"table\", \"Failed\", 102, \"\"]\n"
              "[\"hr.</script><b>x</b>\", \"table\", \"Ok\", 103, \"\"]\n"
              "[\"hr.tab\\there\", \"table\", \"Failed\", 104, \"\"]\n"
              "[\"Parser\", \"hr.say \\\"hi\\\"\", \"unexpected token \\\"<\\\"\"]\n");

    const std::string html = readFile(dir / "reports" / "index.html");
    EXPECT_NE(html.find("<title>Velmora &lt;Morvane&gt;</title>"), std::string::npos);
    EXPECT_EQ(html.find("Grüße"), std::string::npos);  // names only in data.js
    EXPECT_NE(html.find("<script src=\"data.js\"></script>"), std::string::npos);
}

// The objects the run does not convert, and the count of what it read by
// kind (the objects above and those), are the page's data like the rest:
// hostile names arrive as they are, never as markup.
TEST_F(ReportViewsTest, NotConvertedObjectsAndTheCountsByKindAreData)
{
    auto view = std::make_unique<ConversionReport::CView>(&host);
    ConversionReport::CView* page = view.get();
    ASSERT_EQ(page->InitFullReport("Velmora Morvane"), 0);
    manager->GetModel()->AddView(std::move(view));
    manager->GetModel()->Root("ObjectsInformation", false);
    Fill();
    for (const std::string& name : kNames)
        manager->AddNotConverted({"aggregate", "hr." + name + "(text)", ""});
    manager->AddNotConverted({"rule", "hr.t.r", "on </script>"});
    manager->GetModel()->UpdateManual();
    const auto dataFile = dir / "reports" / "data.js";
    const std::string script =
        "import json, sys\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "data = json.loads(text[len('const json ='):])\n"
        "print(json.dumps(data['objects_read'], ensure_ascii=False, sort_keys=True))\n"
        "for o in data['not_converted']:\n"
        "    print(json.dumps([o['kind'], o['object_name'], o['note']], ensure_ascii=False))\n";
    const auto result = runProcess({"python3", "-c", script, dataFile.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err << readFile(dataFile);
    EXPECT_EQ(result.out,
              "{\"aggregate\": 5, \"rule\": 1, \"table\": 5}\n"
              "[\"aggregate\", \"hr.say \\\"hi\\\"(text)\", \"\"]\n"
              "[\"aggregate\", \"hr.back\\\\slash(text)\", \"\"]\n"
              "[\"aggregate\", \"hr.Grüße Ωmega(text)\", \"\"]\n"
              "[\"aggregate\", \"hr.</script><b>x</b>(text)\", \"\"]\n"
              "[\"aggregate\", \"hr.tab\\there(text)\", \"\"]\n"
              "[\"rule\", \"hr.t.r\", \"on </script>\"]\n");
    const std::string html = readFile(dir / "reports" / "index.html");
    EXPECT_NE(html.find("json.not_converted"), std::string::npos);
    EXPECT_EQ(html.find("Grüße"), std::string::npos);  // names only in data.js
}

// Each way a run ends writes the data once more with that end: a
// terminated or failed run names what it was working on and what it never
// reached as not converted, never as in progress, and says so in one line
// the page shows; a finished run keeps its objects' words.
TEST_F(ReportViewsTest, TheRunsEndIsWrittenWithWhatItLeftUnconverted)
{
    struct Case {
        ReportManager::RunEnd end;
        int detail;
        const char* expected;
    };
    const Case cases[] = {
        {ReportManager::RunEnd::Terminated, 15,
         "terminated|3|1\n"
         "The conversion was terminated (signal 15) during hr.big: 1 of 3 objects converted, 3 not converted.\n"
         "[\"hr.done\", \"Ok\"]\n[\"hr.big\", \"Terminated\"]\n[\"hr.later\", \"Terminated\"]\n"
         "[\"aggregate\", \"hr.agg\", \"\"]\n"
         "[\"table\", \"hr.big\", \"the conversion terminated while it was converted\"]\n"
         "[\"table\", \"hr.later\", \"the conversion terminated before it was reached\"]\n"},
        {ReportManager::RunEnd::Failed, 255,
         "failed|3|1\n"
         "The conversion failed (exit code 255) during hr.big: 1 of 3 objects converted, 3 not converted.\n"
         "[\"hr.done\", \"Ok\"]\n[\"hr.big\", \"Not finished\"]\n[\"hr.later\", \"Not finished\"]\n"
         "[\"aggregate\", \"hr.agg\", \"\"]\n"
         "[\"table\", \"hr.big\", \"the conversion failed while it was converted\"]\n"
         "[\"table\", \"hr.later\", \"the conversion failed before it was reached\"]\n"},
        {ReportManager::RunEnd::Finished, 0,
         "finished|1|1\n\n"
         "[\"hr.done\", \"Ok\"]\n[\"hr.big\", \"in progress...\"]\n[\"hr.later\", \"Not processed\"]\n"
         "[\"aggregate\", \"hr.agg\", \"\"]\n"},
    };
    const std::string script =
        "import json, sys\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "data = json.loads(text[len('const json ='):])\n"
        "info = data['general_information']\n"
        "print('%s|%d|%d' % (info['run_end'], info['not_converted_count'], info['converted_count']))\n"
        "print(info.get('run_end_text', ''))\n"
        "for o in data['objects']:\n"
        "    print(json.dumps([o['object_name'], o['status']]))\n"
        "for o in data['not_converted']:\n"
        "    print(json.dumps([o['kind'], o['object_name'], o['note']]))\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ReportManager::Release();
        manager = ReportManager::Factory(&host);
        manager->InitMorvaneDataModelForAnOutside();
        auto view = std::make_unique<ConversionReport::CView>(&host);
        ASSERT_EQ(view->InitFullReport("Velmora Morvane"), 0);
        manager->GetModel()->AddView(std::move(view));
        const auto done = Make<Table>("hr", "done", 0);
        const auto big = Make<Table>("hr", "big", 0);
        const auto later = Make<Table>("hr", "later", 0);
        for (const auto& table : {done, big, later})
            manager->AddTable(table);
        manager->SetObjStatus_ToMFAO(done, ConversionReport::STATUS_OK);
        manager->SetObjStatus_ToMFAO(big, ConversionReport::STATUS_IN_PROGRESS);
        manager->AddNotConverted({"aggregate", "hr.agg", ""});
        const auto dataFile = dir / "reports" / "data.js";
        // Before the end the run is running and names nothing it left.
        EXPECT_NE(readFile(dataFile).find("\"run_end\":\"running\""), std::string::npos);
        ReportManager::EndRun(c.end, c.detail);
        EXPECT_EQ(manager->GetRunEnd(), c.end);
        const auto result = runProcess({"python3", "-c", script, dataFile.string()});
        ASSERT_EQ(result.exitCode, 0) << result.err << readFile(dataFile);
        EXPECT_EQ(result.out, c.expected);
        // The page shows the end's line and draws the words it wrote.
        const std::string html = readFile(dir / "reports" / "index.html");
        EXPECT_NE(html.find("info.run_end_text"), std::string::npos);
        EXPECT_NE(html.find("[\"Terminated\", \"Terminated\""), std::string::npos);
    }
    // No manager: nothing to write, and no crash.
    ReportManager::Release();
    ReportManager::EndRun(ReportManager::RunEnd::Terminated, 15);
}

TEST_F(ReportViewsTest, InitFullReportStartsTheFolderAfresh)
{
    std::filesystem::create_directories(dir / "reports" / "old");
    std::ofstream(dir / "reports" / "stale.txt") << "x";
    ConversionReport::CView view(&host);
    ASSERT_EQ(view.InitFullReport("Velmora Morvane"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "reports" / "stale.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "reports" / "index.html"));
    // The chart library the page loads, byte for byte the packaged one, with
    // its copyright file.
    EXPECT_EQ(readFile(dir / "reports" / "chart.min.js"), readFile("/usr/share/javascript/chart.js/chart.min.js"));
    EXPECT_EQ(readFile(dir / "reports" / "chart.js.copyright"), readFile("/usr/share/doc/libjs-chart.js/copyright"));
    EXPECT_NE(readFile(dir / "reports" / "index.html").find("<script src=\"chart.min.js\"></script>"), std::string::npos);

    // A results folder that is a file: an error, not a crash.
    std::ofstream(dir / "plain") << "x";
    ReportHost broken((dir / "plain").string());
    ConversionReport::CView bad(&broken);
    EXPECT_EQ(bad.InitFullReport("x"), -1);
}

// Each update writes the whole file anew: an error entry added later is in
// the next file, and a file the launcher rewrote is replaced whole.
TEST_F(ReportViewsTest, AutomaticUpdatesRewriteTheWholeFile)
{
    manager->GetModel()->AddView(std::make_unique<ConversionReport::CView>(&host));
    auto table = Make<Table>("", "only", 0);
    manager->AddTable(table);
    const auto dataFile = dir / "reports" / "data.js";
    const std::string first = readFile(dataFile);
    EXPECT_NE(first.find("\"object_name\":\"only\""), std::string::npos);
    manager->AddError_ToMFAO(ConversionReport::CM_CONVERSION_ERROR, table, "boom");
    const std::string second = readFile(dataFile);
    EXPECT_NE(second.find("{\"error_type\":\"Conversion\",\"object_name\":\"only\",\"error_message\":\"boom\"}"),
              std::string::npos)
        << second;
    EXPECT_EQ(second.rfind("const json ={\"general_information\":{", 0), 0u);
}

// The data file is written as its text is made: a run of many findings
// (more than the writer's room of 64 KB, and names of every kind) gives the
// same bytes as the text made whole, and no temporary file is left.
TEST_F(ReportViewsTest, ALongDataFileIsWrittenAsItsWholeText)
{
    Fill();
    for (int i = 0; i < 2000; ++i)
        manager->AddError_ToMFAO(ConversionReport::CM_PARSER_ERROR, objects[static_cast<std::size_t>(i) % objects.size()],
                                 "statement " + std::to_string(i) + " \"" + kNames[static_cast<std::size_t>(i) % kNames.size()] +
                                     "\" for manual work");
    ConversionReport::CView view(&host);
    view.Update();
    const auto dataFile = dir / "reports" / "data.js";
    const std::string written = readFile(dataFile);
    EXPECT_GT(written.size(), std::size_t(1) << 17);
    EXPECT_EQ(written, view.DataText(ConversionReport::TakeSnapshot(*manager->GetModel())));
    EXPECT_FALSE(std::filesystem::exists(dir / "reports" / "data.js.tmp"));
}

// A script's findings are kept in the model's error table, packed, and
// read from it as the data file is written: the file, an object's own
// report and a copied snapshot say what errors held in the model's tree
// said, in the same order (an error a caller put in the tree first), each
// message up to a NUL as the tree kept it.
TEST_F(ReportViewsTest, FindingsKeptPackedReadBackAsTheModelWasGivenThem)
{
    Fill();
    IDataModelElement* inTree =
        manager->GetModel()->Root("MigrationReport")->Get("errors")->cast<IDataModelElementArray>()->GetValue(0);
    inTree->Get("error_type")->cast<IDataModelElementNumber>()->SetValue(ConversionReport::CM_DATABASE_ERROR);
    inTree->Get("object_name")->cast<IDataModelElementString>()->SetString("hr.say \"hi\"");
    inTree->Get("error_message")->cast<IDataModelElementString>()->SetString("put in the tree");
    std::vector<std::string> messages;
    for (int i = 0; i < 3000; ++i) {
        std::string message = "line " + std::to_string(i * 11 + 16) +
                              " - statement not converted: the grammar does not know it; it is written back as a "
                              "comment and needs manual work:\nCREATE FUNCTION public.f" + std::to_string(i) +
                              "(x integer) RETURNS integer\n    LANGUAGE plpgsql\n    AS $$\nBEGIN\n  RETURN x + " +
                              std::to_string(i) + ";\nEND;\n$$; -- " + kNames[static_cast<std::size_t>(i) % kNames.size()];
        if (i == 7)
            message += std::string("\0after a NUL", 12);
        messages.push_back(message);
        manager->AddError_ToMFAO(ConversionReport::CM_PARSER_ERROR, objects[static_cast<std::size_t>(i) % 2],
                                 Vqe::U8CString(message.data(), message.size()));
    }
    const auto& model = *manager->GetModel();
    const auto& table = dynamic_cast<const ConversionReport::CModel&>(model).Errors();
    EXPECT_LT(table.HeldBytes(), table.MessageBytes() / 4);

    const ConversionReport::ReportSnapshot copied = ConversionReport::TakeSnapshot(*manager->GetModel());
    // The tree's error, the one of Fill, then those above.
    ASSERT_EQ(copied.errors.size(), 3002u);
    EXPECT_EQ(copied.errors[0].message, "put in the tree");
    EXPECT_EQ(copied.errors[1].message, "unexpected token \"<\"");
    for (std::size_t i = 0; i < messages.size(); ++i) {
        ASSERT_EQ(copied.errors[i + 2].message.str(), i == 7 ? messages[i].substr(0, messages[i].find('\0')) : messages[i]);
        EXPECT_EQ(copied.errors[i + 2].objectName, i % 2 ? "hr.back\\slash" : "hr.say \"hi\"");
        EXPECT_EQ(copied.errors[i + 2].kind, ConversionReport::CM_PARSER_ERROR);
    }
    const ConversionReport::ReportSnapshot rows = ConversionReport::TakeSnapshotOfRows(*manager->GetModel());
    EXPECT_EQ(rows.errors.size(), 1u);
    EXPECT_EQ(ConversionReport::ErrorCount(rows), 3002u);

    ConversionReport::CView view(&host);
    view.Update();
    const std::string written = readFile(dir / "reports" / "data.js");
    EXPECT_EQ(written, view.DataText(copied));
    EXPECT_EQ(written, view.DataText(rows));
    EXPECT_NE(written.find("\"errors_count\":3002"), std::string::npos);
    // The errors of one object: 1,500 of the table, and for the first the
    // tree's and Fill's besides.
    for (const char* name : {"hr.say \"hi\"", "hr.back\\slash", "hr.tab\there"})
        EXPECT_EQ(ConversionReport::ObjectText(rows, name), ConversionReport::ObjectText(copied, name)) << name;
    EXPECT_NE(ConversionReport::ObjectText(rows, "hr.say \"hi\"").find("\"errors_count\":1502"), std::string::npos);
}

struct ListHandler : IEventHandler {
    std::vector<std::shared_ptr<IEvent> > got;
    bool canHandle(std::string) override { return true; }
    void handle(const std::shared_ptr<IEvent>& event) override { got.push_back(event); }
};

// The wizard's object list over the real channel: type and status words,
// names as the model holds them.
TEST_F(ReportViewsTest, ObjectListReachesTheWizard)
{
    SocketEventReceiver receiver(0);
    receiver.registerEventCreator(std::make_shared<ExportEventCreator_ObjectsToWizzard>());
    receiver.registerEventCreator(std::make_shared<QUILLETEventCreator_ReportToWizzard>());
    auto handler = std::make_shared<ListHandler>();
    receiver.registerEventHandler(handler);
    auto sender = std::make_shared<SocketEventSender>(receiver.localPort());
    manager->GetModel()->AddView(std::make_unique<ConversionReport::CObjectsToWizzard>(&host, sender));
    manager->GetModel()->AddView(std::make_unique<ConversionReport::CObjectsToQuillet>(&host, sender));
    manager->GetModel()->Root("ObjectsInformation", false);
    Fill();
    auto view = Make<View>("hr", "v", 0);
    manager->AddObject(view);
    manager->SetObjStatus_ToMFAO(view, ConversionReport::STATUS_DATA_DOWNLOADED);
    manager->GetModel()->UpdateManual();
    ASSERT_TRUE(receiver.receive(5000));
    ASSERT_TRUE(receiver.receive(5000));
    ASSERT_EQ(handler->got.size(), 2u);
    const auto exported = std::dynamic_pointer_cast<ExportEvent_ObjectsToWizzard>(handler->got[0]);
    ASSERT_TRUE(exported);
    EXPECT_TRUE(std::dynamic_pointer_cast<QUILLETEvent_ReportToWizzard>(handler->got[1]));
    const auto& items = exported->items();
    ASSERT_EQ(items.size(), kNames.size() + 1);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        EXPECT_EQ(items[i].type, "TABLE");
        EXPECT_EQ(items[i].name, ("hr." + kNames[i]).c_str());
        EXPECT_EQ(items[i].status, i % 2 ? "ok" : "failed");
    }
    EXPECT_EQ(items.back().type, "VIEW");
    EXPECT_EQ(items.back().status, "stage_1_ok");
}

// A sender that fails stops the view's events, not the run.
TEST_F(ReportViewsTest, ABrokenSenderStopsOnlyTheEvents)
{
    struct Broken : IEventSender {
        int calls = 0;
        void send(const std::shared_ptr<IEvent>&) override
        {
            ++calls;
            throw std::runtime_error("gone");
        }
    };
    auto broken = std::make_shared<Broken>();
    manager->GetModel()->AddView(std::make_unique<ConversionReport::CObjectsToWizzard>(&host, broken));
    manager->AddTable(Make<Table>("", "a", 0));
    manager->AddTable(Make<Table>("", "b", 0));
    EXPECT_EQ(broken->calls, 1);
}

} // namespace

// The rows the wizard is sent per table: once its data is exported, and
// while it is exported the rows so far once there are some; none for a
// table not begun, a failed one or another kind of object.
TEST_F(ReportViewsTest, TheWizardGetsEachTablesRowsAlsoWhileItIsExported)
{
    struct Case {
        const char* name;
        ConversionReport::StatusObjects status;
        std::uint64_t values;
        std::int64_t rows;
    };
    const Case cases[] = {
        {"begun", ConversionReport::STATUS_IN_PROGRESS, 0, -1},
        {"moving", ConversionReport::STATUS_IN_PROGRESS, 1234, 1234},
        {"exported", ConversionReport::STATUS_DATA_DOWNLOADED, 50, 50},
        {"done", ConversionReport::STATUS_OK, 7, 7},
        {"empty", ConversionReport::STATUS_OK, 0, 0},
        {"failed", ConversionReport::STATUS_FAILED, 9, -1},
    };
    for (const Case& c : cases) {
        auto object = Make<Table>("hr", c.name, 0);
        manager->AddTable(object);
        manager->SetObjStatus_ToMFAO(object, c.status);
        manager->SetObjInfo_ToMFAO(object, c.values, 0, 0);
    }
    auto view = Make<View>("hr", "v", 0);
    manager->AddObject(view);
    manager->SetObjStatus_ToMFAO(view, ConversionReport::STATUS_IN_PROGRESS);
    manager->SetObjInfo_ToMFAO(view, 5, 0, 0);
    const ObjectsToWED items = ConversionReport::CObjectsToWizzard::Items(ConversionReport::TakeSnapshot(*manager->GetModel()));
    ASSERT_EQ(items.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(items[i].rows, cases[i].rows);
    }
    EXPECT_EQ(items.back().rows, -1);
}

namespace {

// A run that stops before it converts anything: every object it read is
// counted as not converted, with the reason the log gives; those the page
// holds already fail with it (no "Not processed"), the others are named.
TEST_F(ReportViewsTest, ARefusedRunCountsWhatItReadAsNotConvertedWithTheReason)
{
    auto view = std::make_unique<ConversionReport::CView>(&host);
    ASSERT_EQ(view->InitFullReport("Velmora Morvane"), 0);
    manager->GetModel()->AddView(std::move(view));
    manager->GetModel()->Root("ObjectsInformation", false);
    auto held = Make<Table>("hr", "held", 0);
    manager->AddTable(held);
    std::vector<std::shared_ptr<IVQDBObjectInfo>> read = {held, Make<Table>("hr", "</script>", 0),
                                                         Make<Table>("hr", "t2", 0)};
    const std::string reason = "the rule set's stage map /x/rules.dat is missing. Nothing is converted";
    manager->RefuseRun(read, reason);
    const auto dataFile = dir / "reports" / "data.js";
    const std::string script =
        "import json, sys\n"
        "text = open(sys.argv[1], encoding='utf-8').read()\n"
        "data = json.loads(text[len('const json ='):])\n"
        "info = data['general_information']\n"
        "print(info['not_converted_count'], info['not_converted_reason'])\n"
        "for o in data['objects']:\n"
        "    print(o['object_name'], o['status'], o['conversion_error'])\n"
        "for o in data['not_converted']:\n"
        "    print(o['kind'], o['object_name'], o['note'])\n";
    const auto result = runProcess({"python3", "-c", script, dataFile.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err << readFile(dataFile);
    EXPECT_EQ(result.out, "3 " + reason + "\nhr.held Failed " + reason + "\ntable hr.</script> " + reason +
                              "\ntable hr.t2 " + reason + "\n");
    EXPECT_EQ(manager->RefusedRunReason(), reason);
    EXPECT_NE(readFile(dir / "reports" / "index.html").find("info.not_converted_reason"), std::string::npos);
}

} // namespace
