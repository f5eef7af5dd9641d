// The run control with real children: the converter on the bundled SQLite
// example and the import launcher into a throwaway PostgreSQL, their events
// filling the status tree and the bar; and stand-in converters that exit 3,
// crash, cannot start or are terminated with a child of their own.
#include "runs/ExecutionRun.h"

#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"

#include "files/RunMarker.h"
#include "runs/ResultFiles.h"
#include "support/DbServers.h"
#include "testing/WizardTestSupport.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <map>
#include <sys/stat.h>

using namespace MorvaneDMWzd;
namespace fs = std::filesystem;

namespace {

const char* kSqliteOdbc = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

void waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

// The panes, the bar, the tree and the run over a set of fields.
struct Page {
    Page(QMap<QString, QVariant> fieldSet, QString wizardProgram, std::map<QString, QString> target = {})
        : fields(std::move(fieldSet)),
          tree(QList<StatusTreeFolder>{{"Tables", {"customers", "products"}}}, true, true)
    {
        ExecutionRun::Hooks hooks;
        hooks.inputs = [this, wizardProgram, target] {
            CmdLineInputs in;
            in.field = [this](QString const& name) { return fields.value(name); };
            in.targetCLName = "PostgreSQL";
            in.targetVersion = "15";
            in.targetOptions = target;
            in.importArguments = {"all"};
            in.wizardProgram = wizardProgram;
            in.applicationDir = MORVANE_BIN_DIR;
            return in;
        };
        hooks.option = [this](QString const& name, QString const& fallback) {
            return options.contains(name) ? options.value(name) : fallback;
        };
        hooks.autoStartImport = [this] { return autoStart; };
        hooks.estimateRows = [this] { return estimate; };
        hooks.importDespiteFailures = [this](QStringList const&) {
            ++despiteAsks;
            return false;
        };
        run = std::make_unique<ExecutionRun>(hooks, &conversion, &import, &bar);
        run->setTreeModel(&tree);
        QObject::connect(run.get(), &ExecutionRun::importRunEnded, [this] { ++importEnds; });
        QObject::connect(&bar, &QProgressBar::valueChanged, [this](int v) {
            if (v > 0 && v < bar.maximum())
                ++partialValues;
        });
    }
    bool idle() const { return run->stage() == ExecutionRun::Idle && run->processState() == 0; }

    QMap<QString, QVariant> fields;
    QMap<QString, QString> options{{"GCMD", "morvane_all.sh"}};
    bool autoStart = true;
    qint64 estimate = 0;
    QTextEdit conversion, import;
    QProgressBar bar;
    TreeModel tree;
    std::unique_ptr<ExecutionRun> run;
    int importEnds = 0;
    int partialValues = 0;
    int despiteAsks = 0;
};

QMap<QString, QVariant> fieldsFor(const fs::path& folder)
{
    return {{"IMPORT_ORDER", "Fast"},           {"SOURCEDATABASE_DSN_TYPE", true},
            {"SOURCEDATABASE_DSN", "shop"},     {"EXPORTDATA", true},
            {"EXPORTDDL", true},                {"OUTFILESDIR", q(folder / "out")},
            {"PROJECT_DIR", q(folder / "project")}, {"LOGFILENAME", "morvane.log"},
            {"RPTFILENAME", "reports"},         {"GENERATEIMPORTSCRIPTS", true}};
}

// A stand-in converter in a folder of its own, next to a stand-in wizard.
QString fakeConverter(const fs::path& folder, const std::string& body, bool executable = true)
{
    fs::create_directories(folder / "fake");
    const fs::path script = folder / "fake" / "Morvane";
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    ::chmod(script.c_str(), executable ? 0700 : 0600);
    return q(folder / "fake" / "MorvaneWzd");
}

class FileUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

} // namespace

TEST(ExecutionRun, ConvertsTheExampleAndImportsItIntoPostgreSql)
{
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_runs");
    pg.query("CREATE DATABASE wz_runs");
    morvane::testing::TempDir dir;
    const fs::path folder = dir.path();
    fs::create_directories(folder / "out");
    fs::create_directories(folder / "project");
    // The example shop as the source page would leave it: a data source in
    // the test's own ODBC configuration, two tables selected.
    std::ofstream(folder / "odbc.ini") << "[shop]\nDriver=" << kSqliteOdbc << "\nDatabase=" << MORVANE_EXAMPLE_SHOP_DB
                                       << "\n";
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "project" / "morvane_db.ini");
    std::ofstream(folder / "project" / "morvane.xml")
        << "<?xml version=\"1.0\" ?>\n<DatabaseInfo DatabaseName=\"shop\" DataSourceName=\"shop\" active=\"true\">"
           "<SelectedObjects><Tables>"
           "<Table schema=\"\" name=\"customers\" target_name=\"customers\" rows_search=\"\" rows_search_using=\"0\"/>"
           "<Table schema=\"\" name=\"products\" target_name=\"products\" rows_search=\"\" rows_search_using=\"0\"/>"
           "</Tables></SelectedObjects></DatabaseInfo>\n";
    qputenv("ODBCINI", (folder / "odbc.ini").c_str());
    qputenv("ODBCSYSINI", folder.c_str());
    qputenv("PGPORT", QByteArray::number(pg.port()));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    const QString password = "Wz-secret-7f3";
    Page page(fieldsFor(folder), QString(MORVANE_BIN_DIR) + "/MorvaneWzd",
              {{"TD", "wz_runs"}, {"TH", "127.0.0.1"}, {"TP", password}, {"TU", "postgres"}});
    QStringList argvSeen;
    QObject::connect(page.run->process(), &QProcess::started, [&] {
        argvSeen << page.run->process()->program() + " " + page.run->process()->arguments().join(' ');
    });
    page.run->start();
    waitFor([&] { return page.importEnds > 0 && page.idle(); }, 240000);

    ASSERT_EQ(page.importEnds, 1) << page.conversion.toPlainText().toStdString() << "\n---\n"
                                  << page.import.toPlainText().toStdString();
    EXPECT_EQ(page.run->exportStatus(), VqQtApp::Finished);
    EXPECT_EQ(page.run->getImportStatus(), VqQtApp::Finished);
    ASSERT_EQ(argvSeen.size(), 2);
    EXPECT_TRUE(argvSeen[0].contains("/SHOWPROGRESS"));
    EXPECT_TRUE(argvSeen[0].contains(QRegularExpression("/EVENTPORT=3\\d{4}"))) << argvSeen[0].toStdString();
    EXPECT_TRUE(argvSeen[1].startsWith(QString(MORVANE_BIN_DIR) + "/VQImLA /BAT="));
    for (QString const& line : argvSeen)
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
    EXPECT_FALSE(page.conversion.toPlainText().contains(password));
    QFile saved(q(folder / "out" / "morvane_imp_cmd.txt"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains(password.toUtf8()));

    // The tree from the converter's events; the bar moved between its ends.
    EXPECT_EQ(page.tree.readingItem()->status(), Ok);
    EXPECT_EQ(page.tree.convertingItem()->status(), Ok);
    // The single-threaded export reports each table's data step too, with
    // the rows it exported.
    for (TreeItem* object : page.tree.convertingItem()->getChildByName("Tables")->children()) {
        const QString name = object->data(0).toString();
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(object->status(), Ok);
        EXPECT_EQ(object->getChildByName("Generating DDL")->status(), Ok);
        TreeItem* data = object->getChildByName("Exporting Data");
        EXPECT_EQ(data->status(), Ok);
        const auto counted = morvane::testing::runProcess(
            {"sqlite3", "-bail", MORVANE_EXAMPLE_SHOP_DB, "SELECT count(*) FROM " + name.toStdString()});
        EXPECT_EQ(data->data(1).toString(), QString("Ok (%1 rows)").arg(QString::fromStdString(counted.out).trimmed()));
    }
    EXPECT_GT(page.partialValues, 0);
    EXPECT_EQ(page.bar.format(), "Import process 100%");
    // The colour agrees with the outcome: a run that got through is green.
    EXPECT_EQ(page.bar.property("outcome").toString(), "");
    EXPECT_TRUE(page.bar.styleSheet().contains("#06b025")) << page.bar.styleSheet().toStdString();
    EXPECT_EQ(page.run->getExportImportStat().convertedObjects, 2u);
    EXPECT_TRUE(page.conversion.toPlainText().contains("Export process finished."));
    EXPECT_TRUE(page.import.toPlainText().startsWith(QString(MORVANE_BIN_DIR) + "/VQImLA"));
    // The rows arrived.
    EXPECT_EQ(pg.query("SELECT count(*) > 0 FROM customers", "wz_runs"), "t");
    EXPECT_EQ(pg.query("SELECT count(*) > 0 FROM products", "wz_runs"), "t");
    // A finished conversion leaves no incomplete mark.
    EXPECT_FALSE(fs::exists(folder / "out" / kIncompleteOutputMarker));
    EXPECT_EQ(page.run->incompleteOutputReason(), "");
}

// An import that fails a table (the target holds a view of its name), then
// the same import again once the view is gone: each table's line of the
// report holds the last import's outcome only, and the failed one's message
// was psql's own words, not the exit code of its script.
TEST(ExecutionRun, ARepairedImportLeavesOnlyItsOwnOutcomeOnEachTable)
{
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_repair");
    pg.query("CREATE DATABASE wz_repair");
    pg.query("CREATE VIEW customers AS SELECT 1 AS in_the_way", "wz_repair");
    morvane::testing::TempDir dir;
    const fs::path folder = dir.path();
    fs::create_directories(folder / "out");
    fs::create_directories(folder / "project");
    std::ofstream(folder / "odbc.ini") << "[shop]\nDriver=" << kSqliteOdbc << "\nDatabase=" << MORVANE_EXAMPLE_SHOP_DB
                                       << "\n";
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "project" / "morvane_db.ini");
    std::ofstream(folder / "project" / "morvane.xml")
        << "<?xml version=\"1.0\" ?>\n<DatabaseInfo DatabaseName=\"shop\" DataSourceName=\"shop\" active=\"true\">"
           "<SelectedObjects><Tables>"
           "<Table schema=\"\" name=\"customers\" target_name=\"customers\" rows_search=\"\" rows_search_using=\"0\"/>"
           "<Table schema=\"\" name=\"products\" target_name=\"products\" rows_search=\"\" rows_search_using=\"0\"/>"
           "</Tables></SelectedObjects></DatabaseInfo>\n";
    qputenv("ODBCINI", (folder / "odbc.ini").c_str());
    qputenv("ODBCSYSINI", folder.c_str());
    qputenv("PGPORT", QByteArray::number(pg.port()));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");
    Page page(fieldsFor(folder), QString(MORVANE_BIN_DIR) + "/MorvaneWzd",
              {{"TD", "wz_repair"}, {"TH", "127.0.0.1"}, {"TP", "Wz-secret-7f3"}, {"TU", "postgres"}});
    page.run->start();
    waitFor([&] { return page.importEnds > 0 && page.idle(); }, 240000);
    ASSERT_EQ(page.importEnds, 1) << page.conversion.toPlainText().toStdString() << "\n---\n"
                                  << page.import.toPlainText().toStdString();

    const auto lines = [&] {
        std::map<QString, std::pair<QString, QString>> byName;
        for (const ReportTable& table : readRunReport(runReportDataPath(q(folder / "out"))).tables)
            byName[table.name.section('.', -1)] = {table.import, table.message};
        return byName;
    };
    auto first = lines();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first["customers"].first, "Failed");
    EXPECT_FALSE(first["customers"].second.isEmpty());
    EXPECT_FALSE(first["customers"].second.startsWith("Unhandled exception (")) << first["customers"].second.toStdString();
    EXPECT_TRUE(first["customers"].second.contains("customers")) << first["customers"].second.toStdString();
    EXPECT_EQ(first["products"].first, "Ok");
    EXPECT_EQ(first["products"].second, "");

    // The user repairs the target and presses Start Import.
    pg.query("DROP VIEW customers", "wz_repair");
    page.run->startImport();
    waitFor([&] { return page.importEnds > 1 && page.idle(); }, 240000);
    ASSERT_EQ(page.importEnds, 2) << page.import.toPlainText().toStdString();
    for (const auto& [name, line] : lines()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(line.first, "Ok");
        EXPECT_EQ(line.second, "") << "an earlier import's message";
    }
    EXPECT_EQ(pg.query("SELECT count(*) > 0 FROM customers", "wz_repair"), "t");
    const std::string data = morvane::testing::readFile(folder / "out" / "reports" / "data.js");
    EXPECT_EQ(data.find("\"error_message\":\"Unhandled exception"), std::string::npos) << data;
}

TEST(ExecutionRun, FailedCrashedAndUnstartableConvertersStartNoImport)
{
    struct Case {
        const char* name;
        std::string body;
        bool executable;
        VqQtApp::ProcessStatus status;
        const char* paneText;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"exit 3", "printf 'half done\\n'; exit 3", true, VqQtApp::Finished, "exit code 3",
         "the converter ended with exit code 3"},
        {"crash", "kill -SEGV $$", true, VqQtApp::Crashed, "The process crashed.", "the converter crashed"},
        {"cannot start", "exit 0", false, VqQtApp::Crashed, "The process could not be started:",
         "the converter could not be started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvane::testing::TempDir dir;
        fs::create_directories(dir.path() / "out");
        // An import script of an earlier run lies in the results folder.
        std::ofstream(dir.path() / "out" / "morvane_all.sh") << "#!/bin/sh\n";
        Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), c.body, c.executable));
        page.run->start();
        waitFor([&] { return page.run->stage() == ExecutionRun::Idle && page.run->exportStatus() != VqQtApp::Running; },
                30000);
        // Give a queued automatic import its chance to (wrongly) start.
        waitFor([] { return false; }, 300);
        EXPECT_EQ(page.run->exportStatus(), c.status);
        EXPECT_EQ(page.run->getImportStatus(), VqQtApp::NotStarted);
        EXPECT_EQ(page.run->stage(), ExecutionRun::Idle);
        EXPECT_TRUE(page.conversion.toPlainText().contains(c.paneText)) << page.conversion.toPlainText().toStdString();
        EXPECT_EQ(page.tree.readingItem()->status(), Failed);
        EXPECT_EQ(page.tree.convertingItem()->status(), Failed);
        TreeItem* customers = page.tree.convertingItem()->getChildByName("Tables")->child(0);
        EXPECT_EQ(customers->status(), Failed);
        EXPECT_EQ(customers->getChildByName("Exporting Data")->status(), Failed);
        // The output is marked incomplete with its reason: the earlier
        // run's script does not make the import startable, by hand neither.
        EXPECT_EQ(page.run->incompleteOutputReason(), c.reason);
        EXPECT_FALSE(page.run->checkStartImportConditions());
        EXPECT_NE(page.bar.format(), "Conversion process 100%");
        EXPECT_EQ(page.bar.property("outcome").toString(), "failed");
        EXPECT_TRUE(page.bar.styleSheet().contains("#e53935")) << page.bar.styleSheet().toStdString();
        page.run->startImport();
        EXPECT_EQ(page.run->process()->state(), QProcess::NotRunning);
        EXPECT_EQ(page.run->getImportStatus(), VqQtApp::NotStarted);
        const QString refused = page.import.toPlainText();
        EXPECT_TRUE(refused.contains("The import was not started: the conversion into " + q(dir.path() / "out") +
                                     " (" + c.reason + "). Its data files and scripts are incomplete."))
            << refused.toStdString();
        EXPECT_TRUE(refused.contains("Solution: Run the conversion again and let it finish")) << refused.toStdString();
    }
}

TEST(ExecutionRun, TerminationEndsTheChildAndWhatItStarted)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out");
    const fs::path pidFile = dir.path() / "grandchild.pid";
    const fs::path shown = dir.path() / "shown";
    // The stand-in has written its general script and part of a data file
    // when it is stopped. It writes a character in two parts, the second
    // once the page has shown what came with the first (waited for,
    // bounded).
    const std::string out = (dir.path() / "out").string();
    Page page(fieldsFor(dir.path()),
              fakeConverter(dir.path(), "printf '#!/bin/sh\\n' > '" + out + "/morvane_all.sh'; printf '1\\n2\\n' > '" +
                                            out + "/customers.txt'; sleep 300 & echo $! > '" + pidFile.string() +
                                            "'; printf '<b>not markup</b> \\320'; for _ in $(seq 600); do [ -e '" +
                                            shown.string() + "' ] && break; sleep 0.1; done; printf '\\226\\n'; wait"));
    page.run->start();
    waitFor([&] { return fs::exists(pidFile) && page.conversion.toPlainText().contains("<b>not markup</b>"); }, 20000);
    std::ofstream(shown).flush();
    waitFor([&] { return page.conversion.toPlainText().contains(QChar(0x416)); }, 20000);
    ASSERT_TRUE(fs::exists(pidFile));
    const pid_t grandchild = std::stoi(morvane::testing::readFile(pidFile));
    // Output is text: the markup shows as it came, a character split across
    // two writes comes out whole.
    EXPECT_TRUE(page.conversion.toPlainText().contains(QString("<b>not markup</b> ") + QChar(0x416)))
        << page.conversion.toPlainText().toStdString();

    page.run->terminateProcess();
    waitFor([&] { return page.idle(); }, 20000);
    EXPECT_TRUE(page.idle());
    EXPECT_EQ(page.run->exportStatus(), VqQtApp::Terminated);
    EXPECT_EQ(page.run->getImportStatus(), VqQtApp::Terminated);
    const QString text = page.conversion.toPlainText();
    EXPECT_LT(text.indexOf("Process terminated by user."), text.indexOf("Export process finished."));
    EXPECT_EQ(page.tree.convertingItem()->status(), Terminated);
    EXPECT_EQ(page.tree.convertingItem()->getChildByName("Tables")->child(1)->status(), Terminated);
    // No orphan: the grandchild went with the group.
    waitFor([&] { return ::kill(grandchild, 0) != 0; }, 5000);
    EXPECT_NE(::kill(grandchild, 0), 0) << "pid " << grandchild << " still runs";
    EXPECT_EQ(page.importEnds, 0);

    // The half-written output is not imported: not from this run, and not
    // from a later wizard over the same folder.
    ASSERT_TRUE(fs::exists(dir.path() / "out" / "morvane_all.sh"));
    EXPECT_NE(page.bar.format(), "Conversion process 100%");
    EXPECT_TRUE(page.bar.format().startsWith("Conversion process terminated at")) << page.bar.format().toStdString();
    EXPECT_EQ(page.bar.property("outcome").toString(), "stopped");
    EXPECT_TRUE(page.bar.styleSheet().contains("#ffb300")) << page.bar.styleSheet().toStdString();
    EXPECT_EQ(page.run->incompleteOutputReason(), "the conversion was terminated by the user");
    EXPECT_FALSE(page.run->checkStartImportConditions());
    page.run->startImport();
    EXPECT_EQ(page.run->process()->state(), QProcess::NotRunning);
    EXPECT_TRUE(page.import.toPlainText().contains("(the conversion was terminated by the user)"))
        << page.import.toPlainText().toStdString();
    // The later stand-in finishes as the converter does: its general script
    // with its run line, then the run marker.
    Page later(fieldsFor(dir.path()),
               fakeConverter(dir.path(), "printf '#!/bin/sh\\n# morvane-run 42\\n# morvane-end 42\\n' > '" + out +
                                             "/morvane_all.sh'; printf 'morvane-run 42\\n' > '" + out +
                                             "/morvane_run.marker'"));
    EXPECT_FALSE(later.run->checkStartImportConditions());
    // A conversion that finishes into the folder lifts the mark.
    later.autoStart = false;
    later.run->start();
    waitFor([&] { return later.idle() && later.run->exportStatus() == VqQtApp::Finished; }, 20000);
    EXPECT_EQ(later.run->exportStatus(), VqQtApp::Finished);
    EXPECT_FALSE(fs::exists(dir.path() / "out" / kIncompleteOutputMarker));
    EXPECT_TRUE(later.run->checkStartImportConditions());
}

// A converter that stops saying anything while it runs (its source has
// stopped answering) is named on the page while the bar stands, once per
// silence, in its pane and on the bar itself; output after it takes the
// word off the bar and starts the wait anew. The bar's own text comes back
// at the stage's end too, where the page writes its outcome.
TEST(ExecutionRun, ASilentStageIsSaidWhileTheBarStands)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out");
    const fs::path go = dir.path() / "go";
    const fs::path again = dir.path() / "again";
    Page page(fieldsFor(dir.path()),
              fakeConverter(dir.path(), "printf 'Connecting to shop\\n'; for _ in $(seq 600); do [ -e '" + go.string() +
                                            "' ] && break; sleep 0.1; done; printf 'Reading again\\n'; "
                                            "for _ in $(seq 600); do [ -e '" + again.string() +
                                            "' ] && break; sleep 0.1; done; printf 'Reading once more\\n'; sleep 300"));
    page.run->setSilenceNoticeMs(200);
    page.run->start();
    const QString onBar = "no word from the converter for 1 second(s), waiting for the source";
    const auto said = [&] { return page.conversion.toPlainText().count("No word from the converter for 1 second(s):"); };
    const auto barSays = [&] { return page.bar.format().contains(onBar); };
    waitFor([&] { return said() == 1; }, 30000);
    ASSERT_EQ(said(), 1) << page.conversion.toPlainText().toStdString();
    EXPECT_TRUE(page.conversion.toPlainText().contains("most likely for the source database, which may have stopped "
                                                       "answering"));
    EXPECT_LT(page.conversion.toPlainText().indexOf("Connecting to shop"),
              page.conversion.toPlainText().indexOf("No word from the converter"));
    // The bar says it too, after the text it had (the stage and its
    // percentage), and shows it as it says it.
    EXPECT_TRUE(barSays()) << page.bar.format().toStdString();
    EXPECT_TRUE(page.bar.format().startsWith("Conversion process ")) << page.bar.format().toStdString();
    EXPECT_TRUE(page.bar.text().contains(onBar)) << page.bar.text().toStdString();
    const QString before = page.bar.format().left(page.bar.format().indexOf(": " + onBar));
    // Whether the bar had its own text back when each output that ends a
    // silence reached the pane: the word goes as the stage speaks, before a
    // next silence could say it again.
    std::map<QString, bool> clearedAtOutput;
    QObject::connect(&page.conversion, &QTextEdit::textChanged, [&] {
        for (const QString line : {QString("Reading again"), QString("Reading once more")})
            if (!clearedAtOutput.count(line) && page.conversion.toPlainText().contains(line))
                clearedAtOutput[line] = !barSays() && page.bar.format() == before;
    });
    // The stage speaks again and falls silent anew: pane and bar say it
    // again, the bar once.
    std::ofstream(go).flush();
    waitFor([&] { return said() == 2; }, 30000);
    EXPECT_EQ(said(), 2) << page.conversion.toPlainText().toStdString();
    EXPECT_LT(page.conversion.toPlainText().indexOf("Reading again"),
              page.conversion.toPlainText().lastIndexOf("No word from the converter"));
    EXPECT_TRUE(clearedAtOutput["Reading again"]);
    EXPECT_TRUE(barSays()) << page.bar.format().toStdString();
    EXPECT_EQ(page.bar.format().count(onBar), 1) << page.bar.format().toStdString();
    std::ofstream(again).flush();
    waitFor([&] { return clearedAtOutput.count("Reading once more") > 0; }, 30000);
    EXPECT_TRUE(clearedAtOutput["Reading once more"]) << before.toStdString();
    page.run->terminateProcess();
    waitFor([&] { return page.idle(); }, 20000);
    EXPECT_TRUE(page.idle());
    EXPECT_FALSE(barSays()) << page.bar.format().toStdString();
}

// The wizard's own words in a pane are lines of their own: an import the
// user terminates says so on one line, and what the launcher says as it
// stops, after it, starts the next. The real launcher runs a stand-in
// script that waits until it is stopped.
TEST(ExecutionRun, ATerminatedImportSaysSoOnALineOfItsOwn)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out");
    const std::string out = (dir.path() / "out").string();
    const std::string started = (dir.path() / "started").string();
    // The stand-in converter writes a whole run: the general script with its
    // run lines, the run marker and the report's data, which the launcher
    // adds the import's results to.
    Page page(fieldsFor(dir.path()),
              fakeConverter(dir.path(), "cd '" + out + "' && mkdir -p reports && "
                                        "printf 'const json ={}' > reports/data.js && "
                                        "printf '#!/bin/sh\\n# morvane-run 42\\nprintf \"Loading the stand-in\"\\n"
                                        "touch \"" + started + "\"\\nsleep 300\\n# morvane-end 42\\n' "
                                        "> morvane_all.sh && "
                                        "chmod 700 morvane_all.sh && printf 'morvane-run 42\\n' > morvane_run.marker"));
    page.run->start();
    waitFor([&] { return page.run->getImportStatus() == VqQtApp::Running && fs::exists(started); }, 60000);
    ASSERT_EQ(page.run->getImportStatus(), VqQtApp::Running)
        << page.conversion.toPlainText().toStdString() << "\n---\n" << page.import.toPlainText().toStdString();
    ASSERT_TRUE(fs::exists(started)) << page.import.toPlainText().toStdString();
    page.run->terminateProcess();
    waitFor([&] { return page.idle(); }, 60000);
    ASSERT_TRUE(page.idle());
    EXPECT_EQ(page.run->getImportStatus(), VqQtApp::Terminated);
    const QStringList lines = page.import.toPlainText().split('\n');
    const qsizetype said = lines.indexOf("Process terminated by user.");
    EXPECT_GE(said, 0) << page.import.toPlainText().toStdString();
    qsizetype stopped = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains("Import script> The import was stopped by signal 15 (Terminated)"))
            stopped = i;
    EXPECT_GT(stopped, said) << page.import.toPlainText().toStdString();
}

TEST(ExecutionRun, ImportWithoutItsScriptStartsNothing)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out");
    Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), "exit 0"));
    page.options["GCMD"] = "";
    EXPECT_FALSE(page.run->checkStartImportConditions());
    // With GCMD empty the default script name of the import system counts,
    // and only as a regular file.
    fs::create_directories(dir.path() / "out" / "morvane_all.sh");
    EXPECT_FALSE(page.run->checkStartImportConditions());
    fs::remove(dir.path() / "out" / "morvane_all.sh");
    std::ofstream(dir.path() / "out" / "morvane_all.sh") << "#!/bin/sh\n";
    std::ofstream(dir.path() / "out" / Vqe::RunMarker::kFileName) << "morvane-run 1\n";
    EXPECT_TRUE(page.run->checkStartImportConditions());
    page.options["IMPORTSYSTEM"] = "Windows";
    EXPECT_FALSE(page.run->checkStartImportConditions());

    page.options["GCMD"] = "morvane_<b>.sh";
    page.run->startImport();
    EXPECT_EQ(page.run->process()->state(), QProcess::NotRunning);
    EXPECT_TRUE(page.import.toPlainText().contains("The import process was not initiated"));
    EXPECT_TRUE(page.import.toPlainText().contains("morvane_<b>.sh"));
    EXPECT_TRUE(page.import.toPlainText().startsWith(QString(MORVANE_BIN_DIR) + "/VQImLA /BAT="));
    EXPECT_TRUE(page.import.toPlainText().contains("Solution: Please re-run the conversion process"));
}

// The converter's run marker vouches for the general script: a folder whose
// run was cut short where the wizard could not mark it (a wizard that was
// killed, a run from the command line) or that mixes two runs is not
// imported, and the refusal says why.
TEST(ExecutionRun, TheConvertersRunMarkerVouchesForTheImport)
{
    struct Case {
        const char* name;
        const char* script;
        const char* marker;  // nullptr: none
        bool dataFile;
        const char* refusal;  // "" when the import may start
    };
    const Case cases[] = {
        {"whole run", "#!/bin/sh\n# morvane-run 0a1b\n# morvane-end 0a1b\n", "morvane-run 0a1b\ndata 4 customers.txt\n", true, ""},
        {"no marker", "#!/bin/sh\n# morvane-run 0a1b\n# morvane-end 0a1b\n", nullptr, true, "its run marker"},
        {"no marker, no run line", "#!/bin/sh\n", nullptr, true, "its run marker"},
        {"marker of another run", "#!/bin/sh\n# morvane-run 0a1b\n# morvane-end 0a1b\n", "morvane-run 9f9f\n", true,
         "belongs to another conversion run"},
        {"data file gone", "#!/bin/sh\n# morvane-run 0a1b\n# morvane-end 0a1b\n", "morvane-run 0a1b\ndata 4 customers.txt\n", false,
         "customers.txt of the conversion run is missing"},
        {"script cut short", "#!/bin/sh\n# morvane-run 0a1b\necho Importing\n", "morvane-run 0a1b\ndata 4 customers.txt\n",
         true, "is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvane::testing::TempDir dir;
        const fs::path out = dir.path() / "out";
        fs::create_directories(out);
        std::ofstream(out / "morvane_all.sh") << c.script;
        if (c.marker)
            std::ofstream(out / Vqe::RunMarker::kFileName) << c.marker;
        if (c.dataFile)
            std::ofstream(out / "customers.txt") << "1\n2\n";
        Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), "exit 0"));
        const QString reason = page.run->incompleteOutputReason();
        EXPECT_TRUE(reason.contains(c.refusal)) << reason.toStdString();
        EXPECT_EQ(reason.isEmpty(), *c.refusal == 0) << reason.toStdString();
        EXPECT_EQ(page.run->checkStartImportConditions(), *c.refusal == 0);
        if (*c.refusal == 0)
            continue;
        page.run->startImport();
        EXPECT_EQ(page.run->process()->state(), QProcess::NotRunning);
        EXPECT_EQ(page.run->getImportStatus(), VqQtApp::NotStarted);
        const QString refused = page.import.toPlainText();
        EXPECT_TRUE(refused.contains("The import was not started: the conversion into " + q(out)))
            << refused.toStdString();
        EXPECT_TRUE(refused.contains(c.refusal)) << refused.toStdString();
    }
}

// A converter that ends with a non-zero code (a failed object under
// /NSTOP) leaves an importable output only when the run marker in the
// folder is its own and vouches for the script: the user is then asked
// before the import; a marker an earlier run left there vouches for
// nothing.
TEST(ExecutionRun, AFailedConverterVouchesForItsOutputOnlyWithItsOwnRunMarker)
{
    struct Case {
        const char* name;
        std::string body;  // the stand-in converter, run in the results folder's parent
        bool importable;
    };
    const std::string ownRun = "cd out && printf '#!/bin/sh\\n# morvane-run 7c7c\\n# morvane-end 7c7c\\n' > morvane_all.sh && "
                               "printf '1\\n' > customers.txt && ";
    const std::vector<Case> cases = {
        {"earlier run's marker left", "exit 1", false},
        {"its own marker", ownRun + "printf 'morvane-run 7c7c\\ndata 2 customers.txt\\n' > morvane_run.marker; exit 1",
         true},
        {"its own marker, a data file gone",
         ownRun + "printf 'morvane-run 7c7c\\ndata 2 customers.txt\\ndata 2 products.txt\\n' > morvane_run.marker; "
                  "exit 1",
         false},
        {"no marker of its own", ownRun + "rm -f morvane_run.marker; exit 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvane::testing::TempDir dir;
        const fs::path out = dir.path() / "out";
        fs::create_directories(out);
        // A whole earlier run in the folder.
        std::ofstream(out / "morvane_all.sh") << "#!/bin/sh\n# morvane-run 0a1b\n# morvane-end 0a1b\n";
        std::ofstream(out / Vqe::RunMarker::kFileName) << "morvane-run 0a1b\ndata 4 customers.txt\n";
        std::ofstream(out / "customers.txt") << "1\n2\n";
        Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), "cd '" + dir.path().string() + "' && " + c.body));
        page.run->start();
        waitFor([&] { return page.idle() && page.run->exportStatus() != VqQtApp::Running; }, 30000);
        ASSERT_TRUE(page.idle());
        EXPECT_EQ(page.run->conversionEnd().outcome, VqQtApp::StageOutcome::Failed);
        EXPECT_EQ(page.run->conversionEnd().exitCode, 1);
        EXPECT_EQ(page.run->checkStartImportConditions(), c.importable) << page.run->incompleteOutputReason().toStdString();
        EXPECT_EQ(page.despiteAsks, c.importable ? 1 : 0);
        // Asked and refused: nothing was imported.
        EXPECT_EQ(page.run->getImportStatus(), VqQtApp::NotStarted);
        EXPECT_EQ(page.conversion.toPlainText().contains("Its output is whole for the other objects"), c.importable)
            << page.conversion.toPlainText().toStdString();
        if (!c.importable)
            EXPECT_EQ(page.run->incompleteOutputReason(), "the converter ended with exit code 1");
    }
}

TEST(ExecutionRun, OpeningTheResults)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out" / "reports");
    Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), "exit 0"));
    const fs::path report = dir.path() / "out" / "reports" / "index.html";
    {
        // No report yet: the box says so and shows where it was looked for.
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        page.run->openReport(nullptr);
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().startsWith("No report was found")) << box.text().toStdString();
        EXPECT_TRUE(box.text().endsWith("Looked for: " + q(report))) << box.text().toStdString();
    }
    // The report page the converter writes, and the folder, go to the
    // desktop's handler.
    std::ofstream(report) << "<html></html>\n";
    FileUrlCatcher handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    page.run->openResultsFolder();
    page.run->openReport(nullptr);
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(handler.urls.size(), 2);
    EXPECT_EQ(handler.urls[0], QUrl::fromLocalFile(q(dir.path() / "out")));
    EXPECT_EQ(handler.urls[1], QUrl::fromLocalFile(q(report)));
    {
        // A desktop where nothing opens the file: said, with the path.
        const DesktopOpener kept = desktopOpener();
        desktopOpener() = [](QUrl const&) { return false; };
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        page.run->openReport(nullptr);
        desktopOpener() = kept;
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().startsWith("No program of the desktop could open the file.")) << box.text().toStdString();
        EXPECT_TRUE(box.text().endsWith(q(report))) << box.text().toStdString();
    }
}

TEST(ExecutionRun, ABrokenEventIsReportedAndLaterEventsStillCount)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out");
    // The stand-in sends, to the port it was given and with the token of
    // its environment, a datagram that is not compressed JSON and then a
    // real progress event; a progress event without the token, as another
    // local process could send it, is dropped.
    const std::string sender =
        "import os, socket, sys, zlib\n"
        "port = int([a for a in sys.argv if a.startswith('/EVENTPORT=')][0].split('=')[1])\n"
        "token = os.environ['MORVANE_EVENT_TOKEN'].encode()\n"
        "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
        "s.sendto(zlib.compress(b'{\"type\": \"progress\", \"data\": {\"progress\": 0.5}}'), ('127.0.0.1', port))\n"
        "s.sendto(token + b'<b>garbage</b>', ('127.0.0.1', port))\n"
        "s.sendto(token + zlib.compress(b'{\"type\": \"progress\", \"data\": {\"progress\": 0.25}}'),"
        " ('127.0.0.1', port))\n";
    std::ofstream(dir.path() / "send.py") << sender;
    // The stand-in ends once the page has taken the datagrams (waited for,
    // bounded).
    const fs::path taken = dir.path() / "taken";
    Page page(fieldsFor(dir.path()),
              fakeConverter(dir.path(), "python3 '" + (dir.path() / "send.py").string() +
                                            "' \"$@\"; for _ in $(seq 600); do [ -e '" + taken.string() +
                                            "' ] && break; sleep 0.1; done"));
    QStringList formats;
    QObject::connect(&page.bar, &QProgressBar::valueChanged, [&] { formats << page.bar.format(); });
    page.run->start();
    waitFor([&] {
        return page.partialValues > 0 &&
               page.conversion.toPlainText().contains("An event could not be read: Unable to inflate received event");
    }, 20000);
    std::ofstream(taken).flush();
    waitFor([&] { return page.idle(); }, 20000);
    EXPECT_TRUE(page.conversion.toPlainText().contains("An event could not be read: Unable to inflate received event"))
        << page.conversion.toPlainText().toStdString();
    // Shown as text: the datagram's markup is not rendered.
    EXPECT_FALSE(page.conversion.toHtml().contains("<b>garbage"));
    EXPECT_EQ(page.bar.value(), page.bar.maximum());
    EXPECT_EQ(page.bar.format(), "Conversion process 100%");
    EXPECT_EQ(page.partialValues, 1);
    EXPECT_EQ(page.run->exportStatus(), VqQtApp::Finished);
}

// The bar while a conversion runs, from the converter's events: with the
// rows counted before the run it follows the rows exported over them (the
// converter's own fraction set aside, an estimate that was low held short
// of the end); without them it keeps the converter's fraction and says the
// rows so far. The table's data step shows its rows while it is read.
TEST(ExecutionRun, TheBarFollowsTheRowsExportedOverTheRowsCounted)
{
    const QLocale locale;
    auto n = [&locale](qint64 value) { return locale.toString(value); };
    auto report = [](std::vector<ObjectToWED> items) {
        return std::make_shared<ExportEvent_ObjectsToWizzard>(ObjectsToWED(std::move(items)));
    };
    struct Step {
        double progress;  // a progress event when 0 or more
        ObjectsToWED items;
        QString bar;
    };
    struct Case {
        const char* name;
        qint64 estimate;
        std::vector<Step> steps;
    };
    const ObjectToWED begun{"TABLE", "customers", "processing", 250};
    const Case cases[] = {
        {"counted",
         1000,
         {{-1, {begun, {"TABLE", "products", "processing", -1}}, "Conversion process 25% (250 of about " + n(1000) + " rows)"},
          {0.9, {}, "Conversion process 25% (250 of about " + n(1000) + " rows)"},
          {-1, {{"TABLE", "customers", "stage_1_ok", 600}, {"TABLE", "products", "processing", 300}},
           "Conversion process 90% (900 of about " + n(1000) + " rows)"},
          {-1, {{"TABLE", "customers", "ok", 600}, {"TABLE", "products", "ok", 500}, {"VIEW", "v", "ok", 77}},
           "Conversion process 99.9% (" + n(1100) + " of about " + n(1000) + " rows)"}}},
        {"not counted",
         0,
         {{0.5, {}, "Conversion process 50%"},
          {-1, {begun}, "Conversion process 50% (250 rows)"},
          {0.75, {}, "Conversion process 75% (250 rows)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvane::testing::TempDir dir;
        fs::create_directories(dir.path() / "out");
        Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), "exec sleep 300"));
        page.estimate = c.estimate;
        page.run->start();
        waitFor([&] { return page.run->exportStatus() == VqQtApp::Running; }, 20000);
        ASSERT_EQ(page.run->exportStatus(), VqQtApp::Running);
        EXPECT_EQ(page.run->rowsEstimated(), c.estimate);
        for (const Step& step : c.steps) {
            if (step.progress >= 0)
                page.run->onProgressEvent(std::make_shared<ProgressEvent>(step.progress, 1));
            if (!step.items.empty())
                page.run->onExportObjectsToWizzardEvent(report(step.items));
            // No rate yet: a second of rows has not passed.
            EXPECT_EQ(page.bar.format().toStdString(), step.bar.toStdString());
        }
        TreeItem* data = page.tree.convertingItem()->getChildByName("Tables")->getChildByName("customers")->getChildByName(
            "Exporting Data");
        EXPECT_EQ(data->data(1).toString(), c.estimate > 0 ? "Ok (600 rows)" : "Processing... (250 rows)");
        page.run->terminateProcess();
        waitFor([&] { return page.idle(); }, 20000);
    }
}

// The counts of the report page are the converter's: an object the status
// tree names otherwise (quoted, with backticks in its name) counts as the
// converter says and still finds its node. A conversion terminated in a
// long table, without a row count, says the share of objects it finished,
// on the bar and in its end, not the converter's 0%.
TEST(ExecutionRun, CountsAreTheConvertersAndATerminationSaysTheObjectsReached)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out");
    // The tree outlives the run that points to it.
    TreeModel tree(QList<StatusTreeFolder>{{"Tables", {"shop.customers", "shop.`odd`", "shop.products", "shop.big"}}},
                   true, true);
    Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), "exec sleep 300"));
    page.run->setTreeModel(&tree);
    page.run->start();
    waitFor([&] { return page.run->exportStatus() == VqQtApp::Running; }, 20000);
    ASSERT_EQ(page.run->exportStatus(), VqQtApp::Running);
    page.run->onExportObjectsToWizzardEvent(std::make_shared<ExportEvent_ObjectsToWizzard>(ObjectsToWED{
        {"TABLE", "`shop`.`customers`", "ok", 10},
        {"TABLE", "`shop`.```odd```", "ok", 3},
        {"TABLE", "shop.products", "failed", -1},
        {"TABLE", "`shop`.`gone`", "ok", 1},
        {"TABLE", "shop.big", "processing", 745703},
        {"SEQUENCE_EXTRA", "x", "ok", -1},
    }));
    const VqQtApp::ExportImportStatistics s = page.run->getExportImportStat();
    EXPECT_EQ(s.totalObjects, 6u);
    EXPECT_EQ(s.additionalObjects, 1u);
    EXPECT_EQ(s.convertedObjects, 3u);
    EXPECT_EQ(s.failedOnConversion, 1u);
    TreeItem* tables = tree.convertingItem()->getChildByName("Tables");
    EXPECT_EQ(tables->getChildByName("shop.customers")->status(), Ok);
    EXPECT_EQ(tables->getChildByName("shop.`odd`")->status(), Ok);
    EXPECT_EQ(tables->getChildByName("shop.products")->status(), Failed);
    EXPECT_EQ(tables->getChildByName("shop.big")->getChildByName("Exporting Data")->data(1).toString(),
              "Processing... (" + QLocale().toString(745703) + " rows)");
    EXPECT_EQ(page.run->conversionEnd().percent, 0);

    page.run->terminateProcess();
    waitFor([&] { return page.idle(); }, 20000);
    // 4 of the 5 selected objects were done (3 converted, 1 failed).
    EXPECT_EQ(page.run->conversionEnd().outcome, VqQtApp::StageOutcome::Terminated);
    EXPECT_EQ(page.run->conversionEnd().percent, 80);
    EXPECT_EQ(page.bar.format().toStdString(), "Conversion process terminated at 80%")
        << page.conversion.toPlainText().toStdString();
}

// The import's bar: the launcher's share of scripts done, or, once it gives
// the rows loaded and the rows the run exported, those rows; it stops short
// of full until the launcher has ended.
TEST(ExecutionRun, TheImportBarFollowsTheRowsLoaded)
{
    morvane::testing::TempDir dir;
    fs::create_directories(dir.path() / "out");
    Page page(fieldsFor(dir.path()), fakeConverter(dir.path(), "exit 0"));
    const QLocale locale;
    const struct {
        double fraction;
        qint64 rows, total;
        QString text;
    } cases[] = {
        {0.25, -1, -1, "Import process 25%"},
        {0.25, 400, 1000, "Import process 40% (400 of " + locale.toString(1000) + " rows)"},
        {0.95, 1000, 1000, "Import process 99% (" + locale.toString(1000) + " of " + locale.toString(1000) + " rows)"},
        {0.5, 0, 3000000000, "Import process 0% (0 of " + locale.toString(qint64(3000000000)) + " rows)"},
        // No rows to load: the scripts' share.
        {0.5, 0, 0, "Import process 50%"},
    };
    for (const auto& c : cases) {
        page.run->initImportProgressBar();
        page.run->setImportProgress(c.fraction, c.rows, c.total);
        EXPECT_EQ(page.bar.format().toStdString(), c.text.toStdString()) << c.rows << " of " << c.total;
        EXPECT_EQ(page.run->importRowsLoaded(), c.rows);
        EXPECT_EQ(page.run->importRowsTotal(), c.total);
    }
    // Rows once given stay with the import when an event without them
    // follows.
    page.run->initImportProgressBar();
    page.run->setImportProgress(0.2, 10, 40);
    page.run->setImportProgress(0.9);
    EXPECT_EQ(page.bar.format().toStdString(), "Import process 25% (10 of 40 rows)");
}

// The time a stage has left at its pace so far, as the bars say it.
TEST(ExecutionRun, TimeLeftAtThePaceSoFar)
{
    const struct {
        qint64 ms;
        double fraction;
        const char* text;
    } cases[] = {
        {999, 0.5, ""},           // under a second: no pace yet
        {5000, 0.0, ""},          // nothing done
        {5000, 1.0, ""},          // done
        {5000, std::nan(""), ""},
        {1000, 0.5, "about 1 s left"},
        {10000, 0.25, "about 30 s left"},
        {30000, 0.25, "about 2 min left"},
        {60000, 0.5, "about 1 min left"},
        {600000, 0.1, "about 1 h 30 min left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecutionRun::timeLeftText(c.ms, c.fraction).toStdString(), c.text) << c.ms << " " << c.fraction;
}

#include "ExecutionRun_test.moc"
