// The summary widget over a table of runs: the report document, the
// legend, the note box and the ring as painted.
#include "pages/summary/SummaryWidget.h"

#include "pages/summary/ClickableLabel.h"
#include "pages/summary/CompletingPage.h"
#include "pages/summary/PieChart.h"
#include "testing/WizardTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace VqQtWidgets;
using VqQtApp::ExportImportStatistics;

namespace {

const char* const kHead =
    "<!DOCTYPE html><html><head><style>table, td, th, tr {  border: 1px solid #EAEDF3;  padding:5px 5px;}table {  "
    "border-collapse: collapse;}.bordered {  border-radius:6px;}.align_column {  text-align:right;}</style></head>"
    "<body><center>";
const char* const kTail = "</center></body></html>";

using Rows = std::vector<std::pair<QString, QString>>;

// The report as the page must show it, written out from its rows.
QString report(Rows const& rows)
{
    QString html = QString(kHead) + "<div><table width=100% class=\"bordered\">";
    bool first = true;
    for (auto const& [label, value] : rows) {
        html += first ? "<tr style=\"background-color:#F7F8FA;\">" : "<tr>";
        html += "<td>" + label + "</td><td class=\"align_column\">" + value + "</td></tr>";
        first = false;
    }
    return html + "</table></div>" + kTail;
}

SummaryInfo info(ExportImportStatistics s, VqQtApp::ProcessStatus status, QString target)
{
    SummaryInfo i{};
    i.statistics = s;
    i.importStatus = status;
    i.countTexts = {"Exported %1 object(s)", "Migrated %1 object(s)", "Failed %1 object(s)", "NOTREACHED %1 object(s)"};
    i.lowRateMessage = "LOW";
    i.importNotRunNote = "NOTRUN";
    i.importReportUnsupportedNote = "UNSUPPORTED";
    i.targetName = std::move(target);
    i.lowRateThreshold = 50;
    return i;
}

ExportImportStatistics exported(std::uint64_t total, std::uint64_t converted, std::uint64_t failed,
                                std::uint64_t warnings = 0, std::uint64_t additional = 0)
{
    ExportImportStatistics s;
    s.totalObjects = total;
    s.convertedObjects = converted;
    s.failedOnConversion = failed;
    s.conversionWarnings = warnings;
    s.additionalObjects = additional;
    s.failedTotal = failed;
    return s;
}

ExportImportStatistics imported(std::uint64_t total, std::uint64_t migrated, std::uint64_t failedConversion,
                                std::uint64_t failedImport, std::uint64_t importWarnings = 0)
{
    ExportImportStatistics s = exported(total, total - failedConversion, failedConversion);
    s.migratedObjects = migrated;
    s.failedOnImport = failedImport;
    s.importWarnings = importWarnings;
    s.failedTotal = failedConversion + failedImport;
    return s;
}

SummaryInfo terminatedImport(SummaryInfo i)
{
    i.importEnd = {VqQtApp::StageOutcome::Terminated, 40, 0};
    return i;
}

QString label(SummaryWidget& w, const char* name)
{
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->text() : QString("<no %1>").arg(name);
}

Rows exportRows(QString selected, QString failed)
{
    return {{"Number of Selected Objects", selected},
            {"Failed on Conversion", failed},
            {"Failed on Import", "-*"},
            {"Migrated Objects", "-*"}};
}

} // namespace

TEST(SummaryWidget, RunsGiveTheReportLegendAndNotes)
{
    struct Case {
        const char* name;
        SummaryInfo in;
        QString html;
        const char* successPercent;
        const char* failurePercent;
        QString successCount;
        QString failureCount;
        QString note;  // empty: the note box is hidden
    };
    ExportImportStatistics files;
    files.totalObjects = 7;
    files.addedFiles = 2;
    files.additionalObjects = 1;
    files.convertedObjects = 5;
    files.failedOnConversion = 1;
    files.conversionWarnings = 3;
    const std::vector<Case> cases = {
        // Nothing counted is no failure of 100 %.
        {"no objects", info({}, VqQtApp::NotStarted, "PostgreSQL"),
         report(exportRows("0, 0 additional object(s)", "0")), "0%", "0%", "Exported 0 object(s)",
         "Failed 0 object(s)", "NOTRUN<br/><br/>LOW"},
        {"rate 50", info(exported(2, 1, 1), VqQtApp::NotStarted, "PostgreSQL"),
         report(exportRows("2, 0 additional object(s)", "1")), "50%", "50%", "Exported 1 object(s)",
         "Failed 1 object(s)", "NOTRUN<br/><br/>LOW"},
        {"rate 51", info(exported(100, 51, 49), VqQtApp::NotStarted, "PostgreSQL"),
         report(exportRows("100, 0 additional object(s)", "49")), "51%", "49%", "Exported 51 object(s)",
         "Failed 49 object(s)", "NOTRUN"},
        {"rate 100 with one warning", info(exported(4, 4, 0, 1), VqQtApp::NotStarted, "PostgreSQL"),
         report(exportRows("4, 0 additional object(s)", "0 (1 Warning)")), "100%", "0%", "Exported 4 object(s)",
         "Failed 0 object(s)", "NOTRUN"},
        {"two to one with three warnings", info(exported(3, 2, 1, 3), VqQtApp::NotStarted, "PostgreSQL"),
         report(exportRows("3, 0 additional object(s)", "1 (3 Warnings)")), "66%", "34%", "Exported 2 object(s)",
         "Failed 1 object(s)", "NOTRUN"},
        {"1234 objects, two of them additional", info(exported(1236, 1232, 2, 0, 2), VqQtApp::NotStarted, "Oracle"),
         report(exportRows(QLocale().toString(1234) + ", 2 additional object(s)", "2")), "99%", "1%",
         "Exported " + QLocale().toString(1234) + " object(s)",
         "Failed 2 object(s)", "NOTRUN"},
        {"import finished for Oracle", info(imported(10, 8, 1, 1, 2), VqQtApp::Finished, "Oracle"),
         report({{"Number of Selected Objects", "10, 0 additional object(s)"},
                 {"Failed on Conversion", "1"},
                 {"Failed on Import", "1"},
                 {"Migrated Objects", "8 (2 Warnings)"}}),
         "80%", "20%", "Migrated 8 object(s)", "Failed 2 object(s)", ""},
        {"import crashed for Oracle, rate 50", info(imported(4, 2, 1, 1), VqQtApp::Crashed, "Oracle"),
         report({{"Number of Selected Objects", "4, 0 additional object(s)"},
                 {"Failed on Conversion", "1"},
                 {"Failed on Import", "1"},
                 {"Migrated Objects", "2"}}),
         "50%", "50%", "Migrated 2 object(s)", "Failed 2 object(s)", "LOW"},
        {"import finished for Snowflake", info(imported(10, 8, 1, 1), VqQtApp::Finished, "Snowflake"),
         report(exportRows("10, 0 additional object(s)", "1")), "90%", "10%", "Exported 9 object(s)",
         "Failed 1 object(s)", "UNSUPPORTED"},
        // The import ran and was terminated: its counts so far, and no word
        // of an import that did not run.
        {"import terminated for Oracle", terminatedImport(info(imported(10, 3, 1, 0), VqQtApp::Terminated, "Oracle")),
         report({{"Number of Selected Objects", "10, 0 additional object(s)"},
                 {"Failed on Conversion", "1"},
                 {"Failed on Import", "0"},
                 {"Migrated Objects", "3"}}),
         "30%", "70%", "Migrated 3 object(s)", "NOTREACHED 7 object(s)", ""},
        {"import finished for a PostgreSQL cloud by its direction name",
         info(imported(5, 5, 0, 0), VqQtApp::Finished, "Google Cloud SQL for PostgreSQL"),
         report({{"Number of Selected Objects", "5, 0 additional object(s)"},
                 {"Failed on Conversion", "0"},
                 {"Failed on Import", "0"},
                 {"Migrated Objects", "5"}}),
         "100%", "0%", "Migrated 5 object(s)", "Failed 0 object(s)", ""},
        // Files are counted where the import log is not analysed: for an
        // analysed target any status but NotStarted gives the migration table.
        {"files processed", info(files, VqQtApp::FilesProcessed, "Snowflake"),
         report({{"Number of Selected Files", "5"},
                 {"Automatically Added Files", "2"},
                 {"Additional Files", "1"},
                 {"Failed on Conversion", "1 (3 Warnings)"},
                 {"Processed Files", "7"}}),
         "85%", "15%", "Exported 6 object(s)", "Failed 1 object(s)", "NOTRUN"},
    };
    SummaryWidget widget(Wizard, nullptr);
    widget.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widget.initializeWidget(c.in);
        EXPECT_EQ(label(widget, "mr_sum_table").toStdString(), c.html.toStdString());
        EXPECT_EQ(widget.generateWizardReport(c.in.statistics, c.in.importStatus, c.in.targetName).toStdString(),
                  c.html.toStdString());
        EXPECT_EQ(label(widget, "mr_sum_text_exp_perc"), c.successPercent);
        EXPECT_EQ(label(widget, "mr_sum_text_fail_perc"), c.failurePercent);
        EXPECT_EQ(label(widget, "mr_sum_text_exp_qty"), c.successCount);
        EXPECT_EQ(label(widget, "mr_sum_text_fail_qty"), c.failureCount);
        EXPECT_EQ(label(widget, "mr_sum_table_text"), c.note);
        EXPECT_EQ(widget.noteBox()->isVisible(), !c.note.isEmpty());
    }
}

// A conversion cut short counts the selected objects it did not reach
// against the rate, in a row of their own; its stages' note comes first.
// Its termination marks the import terminated too, which did not run.
TEST(SummaryWidget, AConversionCutShortCountsWhatItDidNotReach)
{
    struct Case {
        const char* name;
        VqQtApp::StageOutcome outcome;
    };
    for (const Case& c : {Case{"terminated", VqQtApp::StageOutcome::Terminated},
                          Case{"failed", VqQtApp::StageOutcome::Failed},
                          Case{"crashed", VqQtApp::StageOutcome::Crashed}}) {
        SCOPED_TRACE(c.name);
        SummaryInfo in = info(exported(6, 2, 0), VqQtApp::Terminated, "PostgreSQL");
        in.conversionEnd = {c.outcome, 33, c.outcome == VqQtApp::StageOutcome::Failed ? 3 : 0};
        in.stageNote = "STAGES";
        SummaryWidget widget(Wizard, nullptr);
        widget.show();
        widget.initializeWidget(in);
        EXPECT_EQ(label(widget, "mr_sum_table").toStdString(),
                  report({{"Number of Selected Objects", "6, 0 additional object(s)"},
                          {"Failed on Conversion", "0"},
                          {"Not Converted", "4"},
                          {"Failed on Import", "-*"},
                          {"Migrated Objects", "-*"}})
                      .toStdString());
        EXPECT_EQ(label(widget, "mr_sum_text_exp_perc"), "33%");
        EXPECT_EQ(label(widget, "mr_sum_text_fail_perc"), "67%");
        EXPECT_EQ(label(widget, "mr_sum_text_exp_qty"), "Exported 2 object(s)");
        EXPECT_EQ(label(widget, "mr_sum_text_fail_qty"), "NOTREACHED 4 object(s)");
        EXPECT_EQ(label(widget, "mr_sum_table_text"), c.outcome == VqQtApp::StageOutcome::Terminated
                                                          ? "STAGES<br/><br/>NOTRUN"
                                                          : "STAGES<br/><br/>NOTRUN<br/><br/>LOW");
    }
    // Finished, the same counts are the whole run.
    SummaryInfo in = info(exported(2, 2, 0), VqQtApp::NotStarted, "PostgreSQL");
    in.stageNote = "STAGES";
    SummaryWidget widget(Wizard, nullptr);
    widget.initializeWidget(in);
    EXPECT_EQ(label(widget, "mr_sum_text_exp_perc"), "100%");
    EXPECT_EQ(label(widget, "mr_sum_table_text"), "STAGES<br/><br/>NOTRUN");
}

TEST(SummaryWidget, MigrationTableHeadingAndAnalysedTargets)
{
    SummaryWidget widget(Wizard, nullptr);
    const QString table = widget.getMigrationSummaryTable(imported(1, 1, 0, 0), true);
    EXPECT_TRUE(table.startsWith("<div class=\"table_name\"><h3>Migration Summary</h3></div><div><table"));
    for (const char* target :
         {"PostgreSQL", "Postgres Pro", "Microsoft SQL Server", "Oracle", "Microsoft Azure SQL Database",
          "Google Cloud SQL for SQL Server", "Azure Synapse Analytics", "MySQL", "MariaDB", "Google Cloud SQL for MySQL",
          "GoogleCloudSQLforPostgreSQL", "AmazonAuroraPostgreSQL", "Amazon Aurora (compatibility with MySQL)",
          "Google Cloud SQL for PostgreSQL", "Amazon Aurora (compatibility with PostgreSQL)"})
        EXPECT_TRUE(widget.IsSupportLogImportAnalize(target)) << target;
    for (const char* target : {"postgresql", "Snowflake", "PostgreSQL ", "", "DB2"})
        EXPECT_FALSE(widget.IsSupportLogImportAnalize(target)) << target;
}

TEST(SummaryWidget, LogButtonsOnlyEverEnabledAndTheFolderLinkOfTheWizard)
{
    SummaryWidget wizard(Wizard, nullptr);
    EXPECT_FALSE(wizard.conversionLogButton()->isEnabled());
    EXPECT_FALSE(wizard.importLogButton()->isEnabled());
    wizard.enableExportBut();
    EXPECT_TRUE(wizard.conversionLogButton()->isEnabled());
    EXPECT_FALSE(wizard.importLogButton()->isEnabled());
    wizard.enableImportBut();
    wizard.initializeWidget(info({}, VqQtApp::NotStarted, "Oracle"));
    EXPECT_TRUE(wizard.conversionLogButton()->isEnabled()) << "a new summary never disables them";
    EXPECT_TRUE(wizard.importLogButton()->isEnabled());
    EXPECT_NE(wizard.layout(), nullptr);
    EXPECT_NE(wizard.exportFolderLink()->parentWidget(), nullptr) << "the wizard's widget lays the link out";

    SummaryWidget other(static_cast<ApplicationType>(1), nullptr);
    EXPECT_EQ(other.exportFolderLink()->parentWidget(), nullptr) << "other hosts have no folder link";
    delete other.exportFolderLink();

    QSignalSpy clicks(wizard.exportFolderLink(), &QClickableLabel::clicked);
    wizard.show();
    QTest::mouseClick(wizard.exportFolderLink(), Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
}

// The ring as painted: the success colour clockwise from twelve o'clock
// over the rate's share, the failure colour over the rest.
TEST(SummaryWidget, RingChartArcs)
{
    struct Case {
        std::uint64_t success;
        std::uint64_t failure;
    };
    const QColor successColour(24, 163, 112);
    const QColor failureColour(252, 76, 82);
    auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
               std::abs(a.blue() - b.blue()) < 40;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{51, 49}, Case{5, 0}}) {
        SCOPED_TRACE(testing::Message() << c.success << " to " << c.failure);
        SummaryWidget widget(Wizard, nullptr);
        widget.initializeWidget(info(exported(c.success + c.failure, c.success, c.failure), VqQtApp::NotStarted, "x"));
        SPieChart* chart = widget.chart();
        EXPECT_EQ(chart->successCount, c.success);
        EXPECT_EQ(chart->failureCount, c.failure);
        EXPECT_EQ(chart->minimumSizeHint(), QSize(220, 220));
        chart->resize(220, 220);
        QImage image(220, 220, QImage::Format_ARGB32);
        image.fill(Qt::white);
        chart->render(&image);
        const std::uint64_t sum = c.success + c.failure;
        const double rate = sum == 0 ? 0 : double(c.success * 100 / sum);
        const double successDegrees = rate * 3.6;
        // Samples in the middle of the ring, by angle clockwise from twelve.
        for (double degrees = 2; degrees < 360; degrees += 4) {
            if (std::abs(degrees - successDegrees) < 3 || degrees < 2 || degrees > 358)
                continue;
            const double a = degrees * M_PI / 180;
            const QPoint p(int(std::lround(110 + 96.5 * std::sin(a))), int(std::lround(110 - 96.5 * std::cos(a))));
            const QColor seen = image.pixelColor(p);
            const QColor expected = degrees < successDegrees ? successColour : failureColour;
            EXPECT_TRUE(near(seen, expected)) << degrees << " degrees: " << seen.name().toStdString();
        }
        // The hole of the ring stays white beside the rate text.
        EXPECT_EQ(image.pixelColor(40, 110), QColor(Qt::white));
    }
}

// The run's tables under the summary: a row each with the rows exported and
// loaded and the failure's own message, hostile names as text; a loaded
// count that differs from the exported one stands out; the report's data
// read from its file as the converter and the launcher write it.
TEST(SummaryWidget, TheRunsTablesWithTheirRowsAndMessages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QDir().mkpath(folder.path() + "/reports");
    QFile data(MorvaneDMWzd::runReportDataPath(folder.path()));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(R"(const json ={"general_information":{"source":"SQLite","target":"PostgreSQL"},"objects":[)"
               R"({"object_name":"main.a<b>","object_type":"table","status":"Ok","import_status":"Ok","value_count":3,"loaded_rows":3},)"
               R"({"object_name":"main.short","object_type":"table","status":"Ok","import_status":"Failed","value_count":5,"loaded_rows":4,"error_message":"ERROR:  value too long"},)"
               R"({"object_name":"main.odd","object_type":"table","status":"Failed","value_count":0,"conversion_error":"main.odd: the type WEIRD & co has no mapping"},)"
               R"({"object_name":"main.v","object_type":"view","status":"Ok"},)"
               // Messages beside outcomes that are not failures: an earlier
               // run's, which the line of this one never shows.
               R"({"object_name":"main.again","object_type":"table","status":"Ok","import_status":"Ok","value_count":2,"loaded_rows":2,)"
               R"json("error_message":"Unhandled exception (psql exited with error code 3)","conversion_error":"old"}]})json");
    data.close();
    const MorvaneDMWzd::RunReport run = MorvaneDMWzd::readRunReport(data.fileName());
    ASSERT_TRUE(run.found);
    ASSERT_EQ(run.tables.size(), 4);
    EXPECT_EQ(run.tables[3].message, "");
    EXPECT_EQ(run.tables[1].loaded, 4);
    EXPECT_EQ(run.tables[2].loaded, -1);
    EXPECT_EQ(run.tables[1].message, "ERROR:  value too long");
    // The objects the run's scripts create: the converted ones of every
    // kind, the view as well as the tables, never the failed table.
    EXPECT_EQ(run.convertedObjects, 4);
    EXPECT_EQ(run.failedObjects, 1);

    // An import of this run by a later session (no conversion in it) that
    // ended before its first object: every converted object is not reached,
    // the view too, as the HTML report's chart counts it ("Not imported"),
    // and they are the objects it counts as selected.
    {
        SummaryWidget page(Wizard, nullptr);
        SummaryInfo later = ::info({}, VqQtApp::Finished, "PostgreSQL");
        later.conversionEnd = {VqQtApp::StageOutcome::NotRun, 0, 0};
        later.importEnd = {VqQtApp::StageOutcome::Failed, 0, 0};
        later.report = run;
        page.initializeWidget(later);
        EXPECT_EQ(label(page, "mr_sum_text_fail_qty"), "NOTREACHED 4 object(s)");
        EXPECT_EQ(label(page, "mr_sum_text_exp_qty"), "Migrated 0 object(s)");
        EXPECT_TRUE(label(page, "mr_sum_table")
                        .contains("<td>Number of Selected Objects</td><td class=\"align_column\">4, 0 additional "
                                  "object(s)</td>"))
            << label(page, "mr_sum_table").toStdString();
    }

    SummaryWidget widget(Wizard, nullptr);
    SummaryInfo info;
    info.report = run;
    info.targetName = "PostgreSQL";
    widget.initializeWidget(info);
    const QString html = widget.tablesLabel()->text();
    EXPECT_TRUE(html.contains("<h3>Tables from SQLite into PostgreSQL</h3>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<tr><td>main.a&lt;b&gt;</td><td>Ok</td><td>Ok</td><td class=\"align_column\">3</td>"
                              "<td class=\"align_column\">3</td><td></td></tr>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<td class=\"align_column\">5</td><td class=\"align_column\"><b>4</b></td>"
                              "<td>ERROR:  value too long</td>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<td>main.odd</td><td>Failed</td><td>-</td><td class=\"align_column\">0</td>"
                              "<td class=\"align_column\">-</td><td>main.odd: the type WEIRD &amp; co has no mapping</td>"))
        << html.toStdString();
    EXPECT_TRUE(html.contains("<tr><td>main.again</td><td>Ok</td><td>Ok</td><td class=\"align_column\">2</td>"
                              "<td class=\"align_column\">2</td><td></td></tr>"))
        << html.toStdString();
    EXPECT_FALSE(html.contains("main.v<"));
    EXPECT_FALSE(widget.tablesLabel()->isHidden());

    // An import cut short before the launcher wrote its counts: a table
    // that converted may hold its rows, and says its count is not known; a
    // table that failed its conversion had nothing to load.
    MorvaneDMWzd::RunReport cut = run;
    cut.tables[0].loaded = -1;
    cut.tables[0].import.clear();
    const QString after = SummaryWidget::tablesReport(cut, "PostgreSQL", true);
    EXPECT_TRUE(after.contains("<td class=\"align_column\">3</td><td class=\"align_column\">not known (see the import "
                               "log)</td>"))
        << after.toStdString();
    EXPECT_TRUE(after.contains("<td class=\"align_column\">0</td><td class=\"align_column\">-</td>")) << after.toStdString();
    EXPECT_FALSE(SummaryWidget::tablesReport(cut, "PostgreSQL", false).contains("not known"));

    // A stopped launcher's own record: the table it did not reach was not
    // started and shows "-", the one it was loading its rows so far.
    MorvaneDMWzd::RunReport stopped = run;
    stopped.tables[0].import = "Not started";
    stopped.tables[0].loaded = -1;
    stopped.tables[1].import = "Not finished";
    stopped.tables[1].loaded = 0;
    const QString stop = SummaryWidget::tablesReport(stopped, "PostgreSQL", true);
    EXPECT_TRUE(stop.contains("<td>Not started</td><td class=\"align_column\">3</td><td class=\"align_column\">-</td>"))
        << stop.toStdString();
    EXPECT_TRUE(stop.contains("<td>Not finished</td><td class=\"align_column\">5</td><td class=\"align_column\"><b>0</b>"))
        << stop.toStdString();
    EXPECT_FALSE(stop.contains("not known")) << stop.toStdString();

    // No run, or a file that is not the report's data: no table.
    EXPECT_FALSE(MorvaneDMWzd::readRunReport(folder.path() + "/none.js").found);
    widget.initializeWidget(SummaryInfo{});
    EXPECT_TRUE(widget.tablesLabel()->isHidden());
}

// The run's tables at the report page's width on a 1024x768 screen (the
// navigation beside it, or the page alone) after a MariaDB run whose names
// and messages are long: the cells wrap, nothing needs a sideways scroll,
// and every name and message is on the page whole. A window narrower than
// the summary itself still scrolls sideways to it rather than cutting it.
TEST(SummaryWidget, TheTablesFitA1024By768ScreenAndEveryCellStaysWhole)
{
    const QString longMessage =
        "ERROR 1045 (28000) at line 12 in file: '/srv/morvane/results/shop_2026_archive/mariadb/"
        "morvane_data_order_lines_of_the_year.sql': Access denied for user 'migration_operator'@'db-host-"
        "replica-02.internal.example' (using password: YES)";
    const std::vector<MorvaneDMWzd::ReportTable> tables = {
        {"main.order_lines_of_the_year", "Ok", "Ok", 1501000, 1501000, ""},
        {"mysql.'migration_operator'@'db-host-replica-02.internal.example'", "Ok", "Failed", 12, 0, longMessage},
        {"shop_archive_2026.customer_addresses_history_with_a_very_long_name", "Failed", "", 0, -1,
         "shop_archive_2026.customer_addresses_history_with_a_very_long_name: the type "
         "GEOMETRYCOLLECTION_WITH_SRID_4326 has no mapping"},
    };
    struct Case {
        const char* name;
        QSize size;
        bool sideways;
    };
    const Case cases[] = {
        {"the report page beside the navigation at 1024x768", QSize(1024 - 160, 768 - 200), false},
        {"the page alone at 1024x768", QSize(1024, 768), false},
        {"the report page of a 1000x700 window", QSize(790, 500), false},
        {"a window narrower than the summary", QSize(300, 200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummaryWidget widget(Wizard, nullptr);
        SummaryInfo info;
        info.targetName = "PostgreSQL";
        info.report.found = true;
        info.report.source = "MariaDB";
        info.report.tables = QList<MorvaneDMWzd::ReportTable>(tables.begin(), tables.end());
        // The note of an import cut short, with the line that names the
        // run's folder, a long path.
        info.stageNote =
            "The conversion finished: 5 of 5 selected object(s) converted, 0 failed, 26 row(s) exported.<br/>"
            "The import was terminated by the user at 99%: 4 object(s) migrated, 1 failed. The tables it was "
            "loading may be partly loaded; running the import again (Start Import on the execution page) "
            "replaces them and loads them whole.<br/>" +
            MorvaneDMWzd::runFilesNote("/srv/morvane/results/shop_2026_archive_of_the_whole_company/"
                                       "Velmora Morvane Wizard 10/mariadb_into_postgresql_replica_02");
        widget.initializeWidget(info);
        widget.resize(c.size);
        widget.show();
        // Each layout's request posts the next one's up the chain.
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        auto* scroll = widget.findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        QWidget* content = scroll->widget();
        for (const char* name : {"mr_sum_table", "mr_sum_tables", "mr_sum_table_text"}) {
            SCOPED_TRACE(name);
            auto* label = widget.findChild<QLabel*>(name);
            ASSERT_NE(label, nullptr);
            // No label is squeezed below what its text needs, across or down
            // (the note's lines in a window narrower than the summary aside).
            EXPECT_GE(label->width(), label->minimumSizeHint().width());
            if (label->hasHeightForWidth() && !(c.sideways && label == widget.findChild<QLabel*>("mr_sum_table_text")))
                EXPECT_GE(label->height(), label->heightForWidth(label->width()));
            EXPECT_LE(label->mapTo(content, QPoint(label->width(), 0)).x(), content->width());
        }
        if (c.sideways) {
            ASSERT_GT(content->width(), scroll->viewport()->width());
            EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
            EXPECT_GE(scroll->horizontalScrollBar()->maximum(), content->width() - scroll->viewport()->width());
        } else {
            EXPECT_LE(content->width(), scroll->viewport()->width());
            EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
            MorvaneDMWzd::testing::keepScreenshot(&widget, QString("summary-long-names-%1x%2")
                                                               .arg(c.size.width())
                                                               .arg(c.size.height()));
        }
        // Each cell's text whole, as the reader reads it (the places the
        // cells may break at are not characters one sees).
        QString shown = widget.tablesLabel()->text();
        shown.remove(QChar(0x200B));
        for (const MorvaneDMWzd::ReportTable& table : tables) {
            EXPECT_TRUE(shown.contains("<td>" + table.name.toHtmlEscaped() + "</td>")) << table.name.toStdString();
            if (!table.message.isEmpty())
                EXPECT_TRUE(shown.contains("<td>" + table.message.toHtmlEscaped() + "</td>"))
                    << table.message.toStdString();
        }
    }
}

// The note's sign agrees with the run: information where every object got
// through (the note only says what did not run), a warning where objects
// failed or a stage was cut short.
TEST(SummaryWidget, TheNotesSignFollowsTheOutcome)
{
    struct Case {
        const char* name;
        SummaryInfo info;
        bool troubled;
    };
    SummaryInfo cut = info(exported(4, 2, 0), VqQtApp::Terminated, "PostgreSQL");
    cut.conversionEnd = {VqQtApp::StageOutcome::Terminated, 50, 0};
    const Case cases[] = {
        {"all converted, no import", info(exported(4, 4, 0), VqQtApp::NotStarted, "PostgreSQL"), false},
        {"all migrated", info(imported(4, 4, 0, 0), VqQtApp::Finished, "PostgreSQL"), false},
        {"failed on conversion", info(exported(4, 1, 3), VqQtApp::NotStarted, "PostgreSQL"), true},
        {"failed on import", info(imported(4, 3, 0, 1), VqQtApp::Finished, "PostgreSQL"), true},
        {"conversion terminated", cut, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummaryWidget widget(Wizard, nullptr);
        widget.initializeWidget(c.info);
        EXPECT_EQ(widget.noteIcon()->property("troubled").toBool(), c.troubled);
        const QImage shown = widget.noteIcon()->pixmap().toImage();
        const QImage warning = QPixmap(":/images/Error.png").toImage();
        EXPECT_EQ(shown == warning, c.troubled);
    }
}
