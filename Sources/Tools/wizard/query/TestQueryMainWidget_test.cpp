// The test-query window on the offscreen platform over a real PostgreSQL:
// runs with the row limit, cancel, the driver's messages, tabs, saving the
// query and its rows (read back by Python's csv module), closing tabs.
#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "query/OdbcConnection.h"
#include "query/TestQueryMainWidget.h"
#include "query/TestQueryWidget.h"
#include "shell/DMWizard.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "testing/WizardTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

class TestQueryWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        addDataSource(home, "pgw", postgresSection("postgres"));
        source.dataSource = "pgw";
        source.userName = "postgres";
        DMWizard::m_dbConnector = &source;
    }
    void TearDown() override { DMWizard::m_dbConnector = nullptr; }

    // Types the text into the current tab and runs it to its end.
    void execute(TestQueryMainWidget& window, const QString& sql, bool cancelAfterFirstRows = false)
    {
        auto* tab = qobject_cast<TestQueryWidget*>(window.tabs->currentWidget());
        qobject_cast<QPlainTextEdit*>(tab->editor())->setPlainText(sql);
        window.actionExecute->trigger();
        QElapsedTimer timer;
        timer.start();
        bool cancelled = false;
        while (timer.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (cancelAfterFirstRows && !cancelled && tab->getDataTable()->rowCount() > 0) {
                window.actionCancel->trigger();
                cancelled = true;
            }
            if (!window.executeThread->isRunning() && window.connection->queryState() == Idle)
                break;
        }
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    static TestQueryWidget* current(TestQueryMainWidget& window)
    {
        return qobject_cast<TestQueryWidget*>(window.tabs->currentWidget());
    }

    WizardHome home;
    DBConnector source{nullptr};
};

} // namespace

TEST_F(TestQueryWindow, RunsShowTheirRowsAndMessages)
{
    TestQueryMainWidget window;
    window.resize(900, 600);
    window.show();
    EXPECT_FALSE(window.actionExecute->isEnabled());
    EXPECT_FALSE(window.actionSaveFile->isEnabled());
    EXPECT_EQ(window.rowLimitEdit->text(), "100");
    ASSERT_TRUE(window.openConnect());
    window.addNewTab(QString());
    EXPECT_TRUE(window.actionExecute->isEnabled());

    execute(window, "SELECT g, 'row ' || g FROM generate_series(1, 250) g");
    TestQueryWidget* tab = current(window);
    EXPECT_EQ(tab->getDataTable()->rowCount(), 100);
    EXPECT_EQ(tab->getDataTable()->data(tab->getDataTable()->index(0, 0)).toString(), "1");
    EXPECT_EQ(tab->outputTabs()->currentIndex(), 1);
    const QString log = tab->messages()->toPlainText();
    EXPECT_TRUE(log.contains("Query executed successfully.\n100 rows fetched is ")) << log.toStdString();
    keepScreenshot(&window, "test-query-rows");

    // Cancel mid-fetch: the fetch stops after the row in hand.
    window.rowLimitEdit->setText("1000000");
    execute(window, "SELECT g FROM generate_series(1, 300000) g", true);
    EXPECT_GT(tab->getDataTable()->rowCount(), 0);
    EXPECT_LT(tab->getDataTable()->rowCount(), 300000);
    EXPECT_TRUE(tab->messages()->toPlainText().endsWith(
        QString::number(tab->getDataTable()->rowCount()) + " rows fetched is ",
        Qt::CaseSensitive) || tab->messages()->toPlainText().contains(
        QString::number(tab->getDataTable()->rowCount()) + " rows fetched is "));
    window.rowLimitEdit->setText("100");

    execute(window, "CREATE TEMP TABLE w (id int); UPDATE w SET id = 1");
    EXPECT_TRUE(tab->messages()->toPlainText().endsWith("Query executed successfully.")) << tab->messages()->toPlainText().toStdString();
    EXPECT_EQ(tab->outputTabs()->currentIndex(), 0);

    execute(window, "SELEC 1");
    EXPECT_TRUE(tab->messages()->toPlainText().contains("syntax error")) << tab->messages()->toPlainText().toStdString();
    keepScreenshot(&window, "test-query-error");
    EXPECT_TRUE(window.actionExecute->isEnabled());
    EXPECT_FALSE(window.actionCancel->isEnabled());
}

TEST_F(TestQueryWindow, SavedResultsReadBackAsTheGridsCells)
{
    TestQueryMainWidget window;
    ASSERT_TRUE(window.openConnect());
    window.addNewTab(QString());
    execute(window, "SELECT 'a,b' AS c1, 'say \"hi\"' AS c2, 'two words' AS c3, E'line\\nbreak' AS c4, 42 AS c5 "
                    "UNION ALL SELECT 'plain', '', ' edge ', E'cr\\rx', NULL");
    TestQueryWidget* tab = current(window);
    ASSERT_EQ(tab->getDataTable()->rowCount(), 2);
    const QString folder = home.qpath() + "/saved";
    QDir().mkpath(folder);
    QStringList proposed;
    window.savePathChooser = [&](const QString& name) {
        proposed << name;
        return folder + "/" + name;
    };
    window.actionSaveFile->trigger();
    ASSERT_EQ(proposed, QStringList{"TestQuery1.sql"});
    EXPECT_EQ(window.tabs->tabText(0), "TestQuery1.sql");
    EXPECT_TRUE(tab->messages()->toPlainText().contains("Query saved to"));
    const std::string script =
        "import csv,sys,json\nrows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\nprint(json.dumps(rows))\n";
    const auto read = morvane::testing::runProcess({"python3", "-c", script, (folder + "/TestQuery1Result.csv").toStdString()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    QStringList grid;
    for (int r = 0; r < 2; ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << "\"" + tab->getDataTable()->data(tab->getDataTable()->index(r, c)).toString()
                               .replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n").replace("\r", "\\r") + "\"";
        grid << "[" + cells.join(", ") + "]";
    }
    EXPECT_EQ(QString::fromStdString(read.out).trimmed(), "[" + grid.join(", ") + "]");

    // A second tab saved in the same folder never writes the first's files.
    window.addNewTab(QString());
    qobject_cast<QPlainTextEdit*>(current(window)->editor())->setPlainText("SELECT 2");
    window.actionSaveFile->trigger();
    EXPECT_EQ(proposed.last(), "TestQuery2.sql");
    QFile first(folder + "/TestQuery1.sql");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_TRUE(first.readAll().startsWith("SELECT 'a,b'"));
    // Saving again writes the same file without asking.
    window.tabs->setCurrentIndex(0);
    window.actionSaveFile->trigger();
    EXPECT_EQ(proposed.size(), 2);
}

TEST_F(TestQueryWindow, TabsNamesAndClosing)
{
    TestQueryMainWidget window;
    for (int i = 0; i < 3; ++i)
        window.actionNew_tab->trigger();
    EXPECT_EQ(window.tabs->tabText(2), "TestQuery3");
    window.on_closeTab(0);  // empty: closed without a question
    window.actionNew_tab->trigger();
    EXPECT_EQ(window.tabs->tabText(2), "TestQuery3");

    qobject_cast<QPlainTextEdit*>(current(window)->editor())->setPlainText("SELECT 1");
    const int count = window.tabsCount();
    {
        ModalAnswer answer("Cancel");
        window.on_closeTab(window.tabs->currentIndex());
        EXPECT_TRUE(answer.answered());
    }
    EXPECT_EQ(window.tabsCount(), count);
    {
        // "Yes" with no file chosen: the tab is not saved, so it stays.
        window.savePathChooser = [](const QString&) { return QString(); };
        ModalAnswer answer("Yes");
        window.on_closeTab(window.tabs->currentIndex());
    }
    EXPECT_EQ(window.tabsCount(), count);
    {
        ModalAnswer answer("No");
        window.on_closeTab(window.tabs->currentIndex());
    }
    EXPECT_EQ(window.tabsCount(), count - 1);
    // A failed write shows in the tab's messages.
    window.tabs->setCurrentIndex(0);
    qobject_cast<QPlainTextEdit*>(current(window)->editor())->setPlainText("SELECT 3");
    window.savePathChooser = [&](const QString& name) { return home.qpath() + "/no/such/folder/" + name; };
    window.actionSaveFile->trigger();
    EXPECT_TRUE(current(window)->messages()->toPlainText().contains("Query not saved to")) << current(window)->messages()->toPlainText().toStdString();
}

TEST(CsvCell, QuotesWhatNeedsIt)
{
    EXPECT_EQ(csvCell("42"), "42");
    EXPECT_EQ(csvCell("a,b"), "\"a,b\"");
    EXPECT_EQ(csvCell("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvCell("a\nb"), "\"a\nb\"");
    EXPECT_EQ(csvCell(""), "");
}

TEST(TestQueryWindowMariaDb, RunsShowTheirRowsAndMessages)
{
    WizardHome home;
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("CREATE DATABASE IF NOT EXISTS wq");
    addDataSource(home, "mw", mariaDbSection("wq"));
    DBConnector source(nullptr);
    source.dataSource = "mw";
    source.userName = "root";
    DMWizard::m_dbConnector = &source;
    {
        TestQueryMainWidget window;
        window.resize(900, 600);
        window.show();
        ASSERT_TRUE(window.openConnect());
        auto* tab = window.addNewTab(QString());
        auto run = [&](const QString& sql) {
            qobject_cast<QPlainTextEdit*>(tab->editor())->setPlainText(sql);
            window.actionExecute->trigger();
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 60000 &&
                   (window.executeThread->isRunning() || window.connection->queryState() != Idle))
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
        };
        run("SELECT seq, CONCAT('row ', seq) FROM seq_1_to_250");
        EXPECT_EQ(tab->getDataTable()->rowCount(), 100);
        EXPECT_TRUE(tab->messages()->toPlainText().contains("100 rows fetched is ")) << tab->messages()->toPlainText().toStdString();
        keepScreenshot(&window, "test-query-mariadb");
        run("CREATE TABLE IF NOT EXISTS w2 (id int)");
        EXPECT_TRUE(tab->messages()->toPlainText().endsWith("Query executed successfully."));
        run("SELEC 1");
        EXPECT_TRUE(tab->messages()->toPlainText().contains("SQL syntax")) << tab->messages()->toPlainText().toStdString();
    }
    DMWizard::m_dbConnector = nullptr;
}
