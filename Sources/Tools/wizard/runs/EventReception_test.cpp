// Events from a real sender (python3 with zlib and json) reach the GUI
// thread in order through the receiver thread; broken datagrams are
// skipped with an error and later ones still arrive; the port choice skips
// held ports; the page's reactions give the bar texts, tree statuses and
// counts.
#include "runs/EventReception.h"
#include "runs/ExecutionRun.h"
#include "runs/StatusTree.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QProgressBar>
#include <QTextEdit>
#include <QThread>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace MorvaneDMWzd;

namespace {

const std::string kSender = std::string(MORVANE_FIXTURES_DIR) + "/../runs/fixtures/send_events.py";

// The log the tests compare: one text per delivered signal, in order of arrival. One call from
// another thread turns allOnGuiThread false for good.
struct Received {
    std::vector<std::string> calls;
    bool allOnGuiThread = true;
    void note(std::string call)
    {
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        calls.push_back(std::move(call));
    }
};

// A sender in a process of its own; with a token in its environment, as a
// child of the wizard gets it.
void send(std::uint16_t port, const std::string& cases, const morvane::testing::TempDir& dir,
          const std::string& token = std::string())
{
    // The same file is written anew by each call, which is possible because send waits for the
    // sender to finish before it returns.
    const std::string file = (dir.path() / "cases.json").string();
    std::ofstream(file) << cases;
    QProcess sender;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A token inherited from the environment of the test run would defeat the case that sends
    // without one.
    environment.remove("MORVANE_EVENT_TOKEN");
    if (!token.empty())
        environment.insert("MORVANE_EVENT_TOKEN", QString::fromStdString(token));
    sender.setProcessEnvironment(environment);
    sender.start("python3", {QString::fromStdString(kSender), QString::number(port), QString::fromStdString(file)});
    // The wait runs none of the relay's slots: events received meanwhile stay queued for this
    // thread until waitFor processes them. A failing ASSERT leaves this helper, not the test that
    // called it.
    ASSERT_TRUE(sender.waitForFinished(20000));
    ASSERT_EQ(sender.exitCode(), 0) << sender.readAllStandardError().toStdString();
}

// Runs the event loop in slices of up to 20 ms, which is what delivers the queued signals. Running
// out of time is not reported here; the comparison that follows in the test fails instead.
void waitFor(const std::function<bool()>& done, int ms = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A port p with p, p+1 and p+2 free at the moment of asking. The ports
// the tests hold lie below the system's ephemeral range, where the
// throwaway servers of parallel tests take theirs, and below the wizard's
// own 30001.
// Each test searches its own stretch, so that tests running side by side do
// not pick the same ports.
std::uint16_t freeTriple(std::uint16_t from)
{
    boost::asio::io_context io;
    // The searches start at 20000 and 22500 and cover 2400 ports, so they end before 22400 and
    // 24900 and stay clear of each other and of the hundred ports held from 25000 on.
    for (std::uint16_t p = from; p < from + 2400; p += 7) {
        try {
            using boost::asio::ip::udp;
            // Constructing a socket with an endpoint binds it, and a port in use throws. Sockets
            // already bound in this round close on the way out, after a failure as well as on
            // return, so the caller finds the three ports free.
            udp::socket a(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), p));
            udp::socket b(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), p + 1));
            udp::socket c(io, udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), p + 2));
            return p;
        } catch (const std::exception&) {
        }
    }
    return 0;
}

} // namespace

TEST(EventReception, DatagramsReachTheGuiThreadInOrderAndBrokenOnesAreSkipped)
{
    morvane::testing::TempDir dir;
    Received got;
    // On the heap, so that the test can choose the moment of destruction and time it.
    auto* relay = new ConversionEventHandler(nullptr);
    // Without a context object the lambda runs in whichever thread emits the signal. That makes
    // the thread check in note a test of the relay's hop from the worker's thread.
    QObject::connect(relay, &ConversionEventHandler::progressEventRecieved, [&](ProgressEventPtr e) {
        // An event without a pid, or with the impossible -5, is expected to carry the pid of this
        // process and is logged as own.
        got.note("progress " + QString::number(e->progress()).toStdString() +
                 (e->pid() == QCoreApplication::applicationPid() ? " own" : " pid " + std::to_string(e->pid())));
    });
    QObject::connect(relay, &ConversionEventHandler::ExportObjectsToWizzardEventRecieved,
                     [&](ExportEvent_ObjectsToWizzardPtr e) {
                         std::string text = "export";
                         for (const ObjectToWED& item : e->items())
                             text += " " + item.type + ":" + item.name.c_str() + ":" + item.status;
                         got.note(text);
                     });
    QObject::connect(relay, &ConversionEventHandler::ImportObjectsToWizzardEventRecieved,
                     [&](ImportEvent_ObjectsToWizzardPtr e) {
                         got.note("import " + std::to_string(e->success()) + " " + std::to_string(e->fail()) + " " +
                                  std::to_string(e->warnings()));
                     });
    QObject::connect(relay, &ConversionEventHandler::ReadingDBStructStatusEventRecieved,
                     [&](ReadingDBStructStatusEventPtr e) { got.note("reading " + e->status()); });
    QStringList notes;
    QObject::connect(relay, &ConversionEventHandler::errorOccurred, [&](QString note) {
        got.note("error");
        notes << note;
    });

    const std::uint16_t port = freeTriple(20000);
    ASSERT_NE(port, 0);
    const std::string token = newEventToken();
    ASSERT_EQ(token.size(), 32u);
    // Two tokens in a row must differ, or one run's events could pass for those of another.
    EXPECT_NE(newEventToken(), token);
    relay->start(port, token);
    // Seventeen cases give fifteen calls. The integer progress 1 leaves no entry, NaN gives an
    // error, and 7.0 passes unclamped, since limiting the value is the bar's business. The five
    // cases between 7.0 and the reading status OK give four errors.
    send(port, R"([
      {"event": {"type": "progress", "data": {"progress": 0.5}}},
      {"event": {"type": "progress", "data": {"progress": 1}}},
      {"event": {"type": "progress", "data": {"progress": 0.25, "pid": 4242}}},
      {"event": {"type": "progress", "data": {"progress": 0.3, "pid": -5}}},
      {"event": {"type": "progress", "data": {"progress": NaN}}},
      {"event": {"type": "progress", "data": {"progress": 7.0}}},
      {"raw": "not compressed at all"},
      {"text": "{not json"},
      {"big": 700000},
      {"event": {"type": "reading_db_struct_status", "data": {"status": 3}}},
      {"event": {"type": "rawstring", "data": {"text": "hello"}}},
      {"event": {"type": "reading_db_struct_status", "data": {"status": "OK"}}},
      {"event": {"type": "export_report", "data": {"object_info": [
          {"type": "TABLE", "name": "public.orders", "status": "ok"}, {"type": "VIEW", "status": "processing"}]}}},
      {"event": {"type": "export_report", "data": {}}},
      {"event": {"type": "import_report", "data": {"fail_import": 2}}},
      {"event": {"type": "import_report", "data": {"success_import": 12, "fail_import": 1, "warnings_import": 3}}},
      {"nested": 524288}
    ])",
         dir, token);
    // Waits for the calls of the first batch before the next sender starts, so that the two cannot
    // mix.
    waitFor([&] { return got.calls.size() >= 15; });
    // Another local process, without the token, fakes a successful import:
    // dropped without a note. The child's next event still arrives.
    send(port, R"([{"event": {"type": "import_report", "data": {"success_import": 99}}}, {"nested": 524288}])", dir);
    send(port, R"([{"event": {"type": "progress", "data": {"progress": 0.75}}}])", dir, token);
    // The event with the token was sent last and serves as a marker: had the faked import report
    // or its nested companion got through, an extra entry would stand before progress 0.75 in the
    // comparison.
    waitFor([&] { return got.calls.size() >= 16; });
    const std::vector<std::string> expected = {
        "progress 0.5 own", "progress 0.25 pid 4242", "progress 0.3 own", "error", "progress 7 own",
        "error", "error", "error", "error",
        "reading OK", "export TABLE:public.orders:ok VIEW::processing", "export", "import 0 2 0", "import 12 1 3",
        "error", "progress 0.75 own"};
    EXPECT_EQ(got.calls, expected);
    EXPECT_TRUE(got.allOnGuiThread);
    // The notes are short and quote nothing of what was sent.
    for (const QString& note : notes) {
        // The length limit and the search for a piece of the sent text catch a parser message that
        // quotes its input.
        EXPECT_LT(note.size(), 100) << note.toStdString();
        EXPECT_FALSE(note.contains("not json")) << note.toStdString();
    }

    // Stopping while nothing arrives returns within about the receive
    // time-out.
    QElapsedTimer timer;
    timer.start();
    delete relay;
    // Twice the receive time-out of 2000 ms, which leaves room for a slow machine but would still
    // show a stop that waits for a datagram.
    EXPECT_LT(timer.elapsed(), 4000);
}

TEST(EventReception, PortChoiceSkipsHeldPortsAndGivesUpAfterAHundred)
{
    QTextEdit conversion, import;
    QProgressBar bar;
    // Empty hooks are enough here, since the test uses the run just for its port search.
    ExecutionRun run({}, &conversion, &import, &bar);
    const std::uint16_t first = freeTriple(22500);
    ASSERT_NE(first, 0);
    boost::asio::io_context io;
    using boost::asio::ip::udp;
    const auto local = boost::asio::ip::make_address("127.0.0.1");
    {
        udp::socket a(io, udp::endpoint(local, first));
        udp::socket b(io, udp::endpoint(local, first + 1));
        std::uint16_t port = first;
        // The port goes in as the first candidate and comes back as the one bound: with first and
        // first + 1 held, that is first + 2.
        ASSERT_TRUE(run.createEventHandler(port));
        EXPECT_EQ(port, first + 2);
        // A second call stops the first receiver before it probes again.
        port = first;
        ASSERT_TRUE(run.createEventHandler(port));
        // Were the earlier receiver still bound, first + 2 would be taken and the answer would be
        // first + 3.
        EXPECT_EQ(port, first + 2);
        run.destroyEventHandler();
        // The second call finds no receiver left and must do nothing.
        run.destroyEventHandler();
    }
    // A hundred held ports: no receiver.
    std::vector<std::unique_ptr<udp::socket>> held;
    std::uint16_t base = 0;
    // Looks for a hundred ports in a row. One that cannot be bound drops those collected so far,
    // and base moves to the next success, so the held ports end up as base to base + 99 without a
    // gap.
    for (std::uint16_t p = 25000; p < 29900 && held.size() < 100; ++p) {
        try {
            auto s = std::make_unique<udp::socket>(io, udp::endpoint(local, p));
            if (held.empty())
                base = p;
            held.push_back(std::move(s));
        } catch (const std::exception&) {
            held.clear();
        }
    }
    ASSERT_EQ(held.size(), 100u);
    std::uint16_t port = base;
    EXPECT_FALSE(run.createEventHandler(port));
    // The port is left at the last candidate tried, base + 99, which shows that the search stopped
    // after a hundred attempts and did not go on to a free port behind them.
    EXPECT_EQ(port, base + 99);
}

TEST(EventReception, ReactionsGiveBarTextsTreeStatusesAndCounts)
{
    QTextEdit conversion, import;
    QProgressBar bar;
    ExecutionRun run({}, &conversion, &import, &bar);
    TreeModel tree(QList<StatusTreeFolder>{{"Tables", {"public.orders", "public.lines", "public.notes"}},
                                           {"Views", {"public.totals"}},
                                           {"Events", {"nightly"}}},
                   true, true);
    run.setTreeModel(&tree);

    // A fraction handed to the bar, with the value and the text it must lead to.
    struct BarCase {
        double fraction;
        int value;
        const char* text;
    };
    run.initExportProgressBar();
    EXPECT_EQ(bar.format(), "Conversion process 0%");
    // The bar counts in units of 1/100000000, so 0.123456 becomes 12345600 while the text is cut
    // to four significant digits, 12.35%. Even 1e-8 still moves the bar by one unit. Values
    // outside 0 to 1 are clamped, so 7.0 shows as 100% and -1.0 as 0%.
    for (const BarCase& c : {BarCase{0.123456, 12345600, "Conversion process 12.35%"},
                             BarCase{1e-8, 1, "Conversion process 1e-06%"},
                             BarCase{7.0, 100000000, "Conversion process 100%"},
                             BarCase{-1.0, 0, "Conversion process 0%"}}) {
        run.setConversionProgress(c.fraction);
        EXPECT_EQ(bar.value(), c.value) << c.fraction;
        EXPECT_EQ(bar.format().toStdString(), c.text);
    }
    run.setConversionProgress(0.5);
    run.setConversionProgress(std::nan(""));  // dropped
    EXPECT_EQ(bar.value(), 50000000);
    run.setImportProgress(0.995);  // the import scale is only set by an import's start
    bar.setMaximum(100);
    run.setImportProgress(0.995);
    // 0.995 of 100 is 99.5 and is cut, not rounded: the bar must not say 100% before the import is
    // through.
    EXPECT_EQ(bar.value(), 99);
    EXPECT_EQ(bar.format(), "Import process 99%");

    auto report = [](std::vector<ObjectToWED> items) { return std::make_shared<ExportEvent_ObjectsToWizzard>(items); };
    auto item = [](const char* type, const char* name, const char* status) {
        return ObjectToWED{type, Vqe::U8CString(name), status};
    };
    TreeItem* tables = tree.convertingItem()->getChildByName("Tables");
    TreeItem* orders = tables->getChildByName("public.orders");
    TreeItem* lines = tables->getChildByName("public.lines");
    run.onExportObjectsToWizzardEvent(report({item("TABLE", "public.orders", "stage_1_truncated"),
                                              item("TABLE", "public.lines", "processing")}));
    // The status stage_1_truncated means here that the data step is done and the DDL step is under
    // way, while the table itself stays Pending. It also accounts for the one conversion warning
    // expected below.
    EXPECT_EQ(orders->getChildByName("Exporting Data")->status(), Ok);
    EXPECT_EQ(orders->getChildByName("Generating DDL")->status(), Processing);
    EXPECT_EQ(orders->status(), Pending);
    EXPECT_EQ(lines->status(), Processing);
    EXPECT_EQ(tree.convertingItem()->status(), Processing);
    EXPECT_EQ(run.getExportImportStat().conversionWarnings, 1u);

    // Six items: five count as converted and one as additional, which makes the total of six. The
    // two with ok_skip_import are among the five and are counted a second time as skipped on
    // import.
    run.onExportObjectsToWizzardEvent(report({item("TABLE", "public.orders", "ok"),
                                              item("TABLE", "public.lines", "ok_skip_import"),
                                              item("TABLE", "public.notes", "ok_skip_import"),
                                              item("VIEW", "public.totals", "ok"),
                                              item("EVENT", "nightly", "ok"),
                                              item("TABLE", "orders", "ok")}));
    EXPECT_EQ(orders->status(), Ok);
    EXPECT_EQ(orders->getChildByName("Generating DDL")->status(), Ok);
    EXPECT_EQ(orders->data(1).toString(), "Ok");
    EXPECT_EQ(tree.convertingItem()->status(), Ok);
    VqQtApp::ExportImportStatistics s = run.getExportImportStat();
    EXPECT_EQ(s.totalObjects, 6u);
    EXPECT_EQ(s.additionalObjects, 1u);
    // The converter's count: "orders", which the tree names otherwise,
    // counts too, so that the selected objects add up.
    EXPECT_EQ(s.convertedObjects, 5u);
    EXPECT_EQ(s.skippedImportObjects, 2u);
    // The warning of the report before is gone: a report replaces the earlier counts and does not
    // add to them.
    EXPECT_EQ(s.conversionWarnings, 0u);
    // The event was reported ok, yet its item in the tree is expected to stay as it was.
    EXPECT_EQ(tree.convertingItem()->getChildByName("Events")->child(0)->status(), Pending);

    run.onExportObjectsToWizzardEvent(report({item("VIEW", "public.totals", "failed"),
                                              item("TABLE", "public.orders", "processing")}));
    // A failed object outweighs one still processing when the status of the whole is worked out.
    EXPECT_EQ(tree.convertingItem()->status(), Failed);
    EXPECT_EQ(run.getExportImportStat().failedOnConversion, 1u);
    run.onExportObjectsToWizzardEvent(report({}));
    // A report without items clears the failure and leaves the whole at Ok.
    EXPECT_EQ(tree.convertingItem()->status(), Ok);

    run.onExportObjectsToWizzardEvent(report({item("TABLE", "public.lines", "ok_skip_import"),
                                              item("TABLE", "public.notes", "ok_skip_import")}));
    run.onImportObjectsToWizzardEvent(std::make_shared<ImportEvent_ObjectsToWizzard>(5, 1, 2));
    s = run.getExportImportStat();
    // Five imported objects and the two tables that skipped the import make seven migrated.
    EXPECT_EQ(s.migratedObjects, 7u);
    EXPECT_EQ(s.failedOnImport, 1u);
    EXPECT_EQ(s.importWarnings, 2u);
    // -1 is "no count"; a count below it counts none.
    run.onImportObjectsToWizzardEvent(std::make_shared<ImportEvent_ObjectsToWizzard>(-1, -1, 4));
    s = run.getExportImportStat();
    // With no count of successes the two skipped tables are not added either, so the sum is 0 and
    // not 2. The failures still read 1, and the 4 warnings come out as 0.
    EXPECT_EQ(s.migratedObjects, 0u);
    EXPECT_EQ(s.failedOnImport, 1u);
    EXPECT_EQ(s.importWarnings, 0u);
    run.onImportObjectsToWizzardEvent(std::make_shared<ImportEvent_ObjectsToWizzard>(-7, -3, -2));
    s = run.getExportImportStat();
    // -7 counts as zero imported, to which the two skipped tables are added again.
    EXPECT_EQ(s.migratedObjects, 2u);
    EXPECT_EQ(s.failedOnImport, 0u);
    run.generateImportStatistics();

    run.onReadingDBStructStatusEventRecieved(std::make_shared<ReadingDBStructStatusEvent>("OK"));
    EXPECT_EQ(tree.readingItem()->status(), Ok);
    run.onReadingDBStructStatusEventRecieved(std::make_shared<ReadingDBStructStatusEvent>("ok"));
    // The comparison is case-sensitive: OK in capitals ends the reading step well, while ok is
    // taken as another answer and shows as Skipped.
    EXPECT_EQ(tree.readingItem()->status(), Skipped);
}
