// The execution page inside a whole wizard: its controls before a run, and
// a run of the real converter and import launcher started from its button,
// the example shop going into a PostgreSQL role that needs its password,
// after which the wizard moves on to the completing page by itself.
#include "runs/ExecutionPage.h"
#include "widgets/Mnemonics.h"

#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "pages/objects/DbObjectsPage.h"
#include "pages/summary/CompletingPage.h"
#include "pages/welcome/WelcomePage.h"
#include "OptionManager.h"
#include "runs/ImportOptionsDialog.h"
#include "runs/ResultFiles.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "testing/WizardTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QRegularExpression>
#include <QLocale>
#include <QToolButton>
#include <QTest>
#include <QTreeView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;
namespace fs = std::filesystem;

namespace {

void waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

class ExecutionPageTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
    }
    DMWizard& start()
    {
        m_args = {std::string(MORVANE_BIN_DIR) + "/MorvaneWzd"};
        m_argv = {m_args[0].data(), nullptr};
        m_wizard = std::make_unique<DMWizard>(1, m_argv.data(), nullptr);
        // The target page lets the wizard pass only with a target.
        m_wizard->setField("TARGETDATABASE_TYPE", "PostgreSQL");
        m_wizard->show();
        QApplication::processEvents();
        return *m_wizard;
    }
    ExecutionPage* page() { return static_cast<ExecutionPage*>(m_wizard->specificPage(6)); }
    template <class T> T* child(const char* name) { return page()->findChild<T*>(name); }
    // Every table and view of the example in the target tree.
    void selectTheShop()
    {
        DBConnector* connector = DMWizard::m_dbConnector;
        ASSERT_TRUE(connector->Connect("shop", "", ""));
        connector->FillObjectsList();
        connector->Disconnect();
        auto* objects = static_cast<DbObjectsPage*>(m_wizard->specificPage(3));
        objects->setupModel();
        objects->findChild<QPushButton*>("os_btn_add_all")->click();
        ASSERT_TRUE(objects->isComplete());
    }
    void goTo(int id)
    {
        while (m_wizard->currentId() < id) {
            const int before = m_wizard->currentId();
            m_wizard->next();
            if (m_wizard->currentId() == before)
                break;
        }
        ASSERT_EQ(m_wizard->currentId(), id);
    }

    WizardHome home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<DMWizard> m_wizard;
};

} // namespace

TEST_F(ExecutionPageTest, ControlsBeforeARun)
{
    DMWizard& w = start();
    auto* output = child<QTextEdit>("me_box_conv_out");
    EXPECT_TRUE(output->toPlainText().startsWith("Please click \"Start Conversion\" button"));
    EXPECT_TRUE(child<QToolButton>("me_btn_conv_out_view")->isChecked());
    EXPECT_FALSE(page()->findChild<QTreeView*>()->isVisibleTo(page()));
    EXPECT_EQ(child<QPushButton>("me_btn_conv_start")->text().remove(QChar('&')), "Start Conversion");
    EXPECT_EQ(child<QPushButton>("me_btn_imp_start")->text().remove(QChar('&')), "Start Import");
    EXPECT_NE(page()->getImportDataChBox(), nullptr);
    for (const char* name : {"me_btn_conv_out_view", "me_btn_obj_tree_view", "me_btn_refresh"})
        EXPECT_FALSE(child<QToolButton>(name)->icon().isNull()) << name;
    // A named icon is never null: the images themselves must load.
    for (const char* image : {":/images/list_view.png", ":/images/tree_view.png", ":/images/open_folder.png",
                              ":/images/statistics.png", ":/images/stop.png"})
        EXPECT_FALSE(QPixmap(image).isNull()) << image;
    for (const char* name : {"me_btn_conv_start", "me_btn_imp_start", "me_btn_result", "me_btn_report"})
        EXPECT_FALSE(child<QPushButton>(name)->icon().isNull()) << name;
    EXPECT_FALSE(page()->isComplete()) << "complete only once a run has ended";

    // The import options follow GENERATEIMPORTSCRIPTS; Start Import waits
    // for the import script of a run.
    for (bool scripts : {true, false}) {
        w.setField("GENERATEIMPORTSCRIPTS", scripts);
        page()->updateButtonsState();
        EXPECT_EQ(child<QPushButton>("me_btn_iopts")->isEnabled(), scripts);
        EXPECT_FALSE(child<QPushButton>("me_btn_imp_start")->isEnabled());
    }

    // The view buttons: exactly one checked, the tree or the output shown.
    child<QToolButton>("me_btn_obj_tree_view")->click();
    EXPECT_FALSE(child<QToolButton>("me_btn_conv_out_view")->isChecked());
    EXPECT_FALSE(output->isVisibleTo(page()));
    EXPECT_TRUE(page()->findChild<QTreeView*>()->isVisibleTo(page()));
    child<QToolButton>("me_btn_conv_out_view")->click();
    child<QToolButton>("me_btn_conv_out_view")->click();
    EXPECT_TRUE(child<QToolButton>("me_btn_conv_out_view")->isChecked());
    EXPECT_TRUE(output->isVisibleTo(page()));

    // Query mode hides the tool row on entry.
    auto* objects = static_cast<DbObjectsPage*>(w.specificPage(3));
    objects->modeSelector()->setCurrentIndex(1);
    page()->initializePage();
    EXPECT_FALSE(child<QToolButton>("me_btn_refresh")->isVisibleTo(page()));
    objects->modeSelector()->setCurrentIndex(0);
    page()->initializePage();
    EXPECT_TRUE(child<QToolButton>("me_btn_refresh")->isVisibleTo(page()));
    keepScreenshot(&w, "execution-page-idle");
}

// A conversion stopped by the user after it wrote its general script and
// part of a data file: Start Import stays off, and a click that reaches the
// run anyway explains why nothing is imported.
TEST_F(ExecutionPageTest, TerminatedConversionIsNotImported)
{
    const fs::path fake = home.path() / "fake";
    const fs::path out = home.path() / "out";
    fs::create_directories(fake);
    fs::create_directories(out);
    std::ofstream(fake / "Morvane") << "#!/bin/sh\nprintf '#!/bin/sh\\n' > '" << (out / "morvane_all.sh").string()
                                    << "'\nprintf '1\\n2\\n' > '" << (out / "customers.txt").string()
                                    << "'\necho converting\nexec sleep 300\n";
    fs::permissions(fake / "Morvane", fs::perms::owner_all);
    m_args = {(fake / "MorvaneWzd").string()};
    m_argv = {m_args[0].data(), nullptr};
    m_wizard = std::make_unique<DMWizard>(1, m_argv.data(), nullptr);
    m_wizard->setField("TARGETDATABASE_TYPE", "PostgreSQL");
    m_wizard->setField("OUTFILESDIR", QString::fromStdString(out.string()));
    m_wizard->setField("GENERATEIMPORTSCRIPTS", true);
    // A target that takes the login, which is tried before the conversion.
    auto& pg = morvane::testing::PgServer::instance();
    m_wizard->setField("HOST", "127.0.0.1");
    m_wizard->setField("PORT", QString::number(pg.port()));
    m_wizard->setField("DATABASE", "postgres");
    m_wizard->setField("USER", "postgres");
    m_wizard->show();
    QApplication::processEvents();
    auto* startConversion = child<QPushButton>("me_btn_conv_start");
    auto* startImport = child<QPushButton>("me_btn_imp_start");
    // The button keeps its letter through Start and Terminate.
    const QChar letter = mnemonicOf(startConversion->text());
    ASSERT_FALSE(letter.isNull()) << startConversion->text().toStdString();
    startConversion->click();
    waitFor([&] { return child<QTextEdit>("me_box_conv_out")->toPlainText().contains("converting"); }, 20000);
    ASSERT_EQ(startConversion->text().remove(QChar('&')), "Terminate Conversion");
    EXPECT_EQ(mnemonicOf(startConversion->text()), letter) << startConversion->text().toStdString();
    startConversion->click();
    waitFor([&] { return page()->run()->stage() == ExecutionRun::Idle && page()->isComplete(); }, 20000);
    EXPECT_EQ(mnemonicOf(startConversion->text()), letter) << startConversion->text().toStdString();
    ASSERT_EQ(page()->run()->exportStatus(), VqQtApp::Terminated);
    ASSERT_TRUE(fs::exists(out / "morvane_all.sh"));
    EXPECT_FALSE(startImport->isEnabled());
    EXPECT_NE(page()->findChild<QProgressBar*>("me_pbar")->format(), "Conversion process 100%");
    keepScreenshot(m_wizard.get(), "execution-page-terminated");
    page()->run()->startImport();
    EXPECT_EQ(page()->run()->process()->state(), QProcess::NotRunning);
    EXPECT_TRUE(child<QTextEdit>("me_box_imp_out")->toPlainText().contains("The import was not started"));
    // Turning the scripts off and on again does not bring the button back.
    m_wizard->setField("GENERATEIMPORTSCRIPTS", false);
    page()->changeImportState();
    m_wizard->setField("GENERATEIMPORTSCRIPTS", true);
    page()->changeImportState();
    EXPECT_FALSE(startImport->isEnabled());

    // The report page says the conversion was terminated, not finished.
    EXPECT_EQ(page()->run()->conversionEnd().outcome, VqQtApp::StageOutcome::Terminated);
    // (The page is shown outside the run of pages here: filled as entering
    // it fills it.)
    static_cast<CompletingPage*>(m_wizard->specificPage(7))->initializePage();
    const QString note = m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_table_text")->text();
    EXPECT_TRUE(note.startsWith("The conversion was terminated by the user at ")) << note.toStdString();
    EXPECT_TRUE(note.contains("*No import ran, so no import issues")) << note.toStdString();
    EXPECT_FALSE(note.contains("The import ")) << note.toStdString();
    // The folder's files are not a finished run's: the note says so.
    EXPECT_FALSE(fs::exists(out / "morvane_run.marker"));
    EXPECT_TRUE(note.contains("holds no morvane_run.marker: this conversion did not finish, its data files may "
                              "be partial"))
        << note.toStdString();
    EXPECT_NE(m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_text_exp_perc")->text(), "100%");
    keepScreenshot(m_wizard->specificPage(7), "completing-page-conversion-terminated");
}

// A wrong target password is found before the conversion: the target's
// client logs in as the import would, and nothing is started.
TEST_F(ExecutionPageTest, AWrongTargetPasswordStopsTheRunBeforeTheConversion)
{
    auto& pg = morvane::testing::PgServer::instance();
    const std::string role = "wz_refused";
    {
        const fs::path hba = pg.folder() / "data" / "pg_hba.conf";
        const std::string old = morvane::testing::readFile(hba);
        std::ofstream(hba, std::ios::trunc) << "host all " << role << " 127.0.0.1/32 scram-sha-256\n" << old;
        pg.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE " + role +
                 " LOGIN PASSWORD 'Right-pw-1'; SELECT pg_reload_conf()");
    }
    addDataSource(home, "shop", sqliteSection(MORVANE_EXAMPLE_SHOP_DB));
    DMWizard& w = start();
    w.setField("SOURCEDATABASE_DSN", "shop");
    goTo(2);
    selectTheShop();
    w.setField("HOST", "127.0.0.1");
    w.setField("PORT", QString::number(pg.port()));
    w.setField("DATABASE", "postgres");
    w.setField("USER", QString::fromStdString(role));
    w.setField("PWD", "Wrong-pw-2");
    goTo(6);
    QStringList started;
    QObject::connect(page()->run()->process(), &QProcess::started,
                     [&] { started << page()->run()->process()->program(); });
    child<QPushButton>("me_btn_conv_start")->click();
    waitFor([&] { return child<QTextEdit>("me_box_conv_out")->toPlainText().contains("Solution"); }, 60000);
    const QString shown = child<QTextEdit>("me_box_conv_out")->toPlainText();
    EXPECT_TRUE(shown.contains("The conversion was not started: the target refused the login")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("password authentication failed")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Wrong-pw-2"));
    EXPECT_EQ(started, QStringList());
    EXPECT_EQ(page()->run()->exportStatus(), VqQtApp::NotStarted);
    keepScreenshot(&w, "execution-page-login-refused");
}

TEST_F(ExecutionPageTest, RunsTheExampleIntoPostgreSqlAndMovesOn)
{
    auto& pg = morvane::testing::PgServer::instance();
    const std::string role = "wz_page";
    const std::string password = "Wz-page-" + std::to_string(::getpid()) + "-q7";
    {
        const fs::path hba = pg.folder() / "data" / "pg_hba.conf";
        const std::string old = morvane::testing::readFile(hba);
        std::ofstream(hba, std::ios::trunc) << "host all " << role << " 127.0.0.1/32 scram-sha-256\n" << old;
        pg.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE " + role + " LOGIN PASSWORD '" + password +
                 "'; CREATE DATABASE wz_page OWNER " + role + "; SELECT pg_reload_conf()");
    }
    addDataSource(home, "shop", sqliteSection(MORVANE_EXAMPLE_SHOP_DB));
    qputenv("PGPORT", QByteArray::number(pg.port()));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    DMWizard& w = start();
    w.setField("SOURCEDATABASE_DSN", "shop");
    // Past the source page first: its Next reads the shop afresh.
    goTo(2);
    selectTheShop();
    w.setField("HOST", "127.0.0.1");
    w.setField("PORT", QString::number(pg.port()));
    w.setField("DATABASE", "wz_page");
    w.setField("USER", QString::fromStdString(role));
    w.setField("PWD", QString::fromStdString(password));
    goTo(6);
    keepScreenshot(&w, "execution-page-before-run");
    // Each button's Alt letter as the user meets the page first.
    const auto letters = [this] {
        QMap<QString, QChar> byButton;
        for (QAbstractButton* button : page()->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(page()) && !button->objectName().isEmpty())
                byButton.insert(button->objectName(), mnemonicOf(button->text()));
        return byButton;
    };
    const QMap<QString, QChar> lettersBefore = letters();
    ASSERT_TRUE(lettersBefore.contains("me_btn_imp_start"));
    EXPECT_FALSE(lettersBefore.value("me_btn_imp_start").isNull());

    // Every argument vector of the children, as they start.
    QStringList argvSeen;
    QObject::connect(page()->run()->process(), &QProcess::started, [&] {
        argvSeen << page()->run()->process()->program() + " " + page()->run()->process()->arguments().join(' ');
    });
    auto* conversionLog = w.specificPage(7)->findChild<QPushButton*>("mr_sum_btn_conv_log");
    auto* importLog = w.specificPage(7)->findChild<QPushButton*>("mr_sum_btn_imp_log");
    child<QPushButton>("me_btn_conv_start")->click();
    waitFor([&] { return w.currentId() == 7; }, 240000);
    keepScreenshot(&w, "completing-page-after-run");
    ASSERT_EQ(w.currentId(), 7) << child<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n---\n"
                                << child<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();

    EXPECT_TRUE(page()->isComplete());
    EXPECT_EQ(page()->run()->exportStatus(), VqQtApp::Finished);
    EXPECT_EQ(page()->getImportStatus(), VqQtApp::Finished);
    ASSERT_EQ(argvSeen.size(), 2);
    EXPECT_TRUE(argvSeen[0].startsWith(QString(MORVANE_BIN_DIR) + "/Morvane "));
    EXPECT_TRUE(argvSeen[1].startsWith(QString(MORVANE_BIN_DIR) + "/VQImLA "));
    for (const QString& line : argvSeen)
        EXPECT_FALSE(line.contains(QString::fromStdString(password))) << line.toStdString();
    EXPECT_EQ(page()->findChild<QProgressBar*>("me_pbar")->format(), "Import process 100%");
    TreeModel* tree = page()->treeModel();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->readingItem()->status(), Ok);
    EXPECT_EQ(tree->convertingItem()->status(), Ok);
    EXPECT_TRUE(conversionLog->isEnabled());
    EXPECT_TRUE(importLog->isEnabled());

    // The completing page counts what the launcher imported.
    auto* completing = static_cast<CompletingPage*>(w.specificPage(7));
    EXPECT_EQ(completing->findChild<QLabel*>("mr_sum_text_exp_perc")->text(), "100%");
    const QString table = completing->findChild<QLabel*>("mr_sum_table")->text();
    EXPECT_TRUE(table.contains("<td>Failed on Import</td><td class=\"align_column\">0</td>")) << table.toStdString();
    for (const char* t : {"customers", "products", "orders", "order_lines"})
        EXPECT_EQ(pg.query(std::string("SELECT count(*) > 0 FROM ") + t, "wz_page"), "t") << t;

    // Back on the execution page, the status tree of the finished run: each
    // table's data step done, with the rows that reached the target.
    w.back();
    ASSERT_EQ(w.currentId(), 6);
    // After the conversion and the import (Start Import was Terminate
    // Import meanwhile) every button has the letter it had, and Alt with
    // Start Import's letter still reaches it.
    {
        const QMap<QString, QChar> after = letters();
        for (auto it = lettersBefore.cbegin(); it != lettersBefore.cend(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        QStringList importOptions;
        QObject::connect(child<QPushButton>("me_btn_imp_start"), &QPushButton::pressed, [&] { importOptions << "pressed"; });
        QObject::disconnect(child<QPushButton>("me_btn_imp_start"), &QPushButton::clicked, nullptr, nullptr);
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, lettersBefore.value("me_btn_imp_start").toLatin1(), Qt::AltModifier);
        EXPECT_EQ(importOptions, QStringList{"pressed"});
    }
    page()->findChild<QTabWidget*>()->setCurrentIndex(0);
    child<QToolButton>("me_btn_obj_tree_view")->click();
    auto* view = page()->findChild<QTreeView*>();
    view->expandAll();
    view->resizeColumnToContents(0);
    TreeItem* tables = tree->convertingItem()->getChildByName("Tables");
    ASSERT_NE(tables, nullptr);
    for (const char* t : {"customers", "products", "orders", "order_lines"}) {
        SCOPED_TRACE(t);
        TreeItem* object = tables->getChildByName(t);
        ASSERT_NE(object, nullptr);
        TreeItem* data = object->getChildByName("Exporting Data");
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->status(), Ok);
        EXPECT_EQ(data->data(1).toString(),
                  QString("Ok (%1 rows)").arg(QString::fromStdString(pg.query(std::string("SELECT count(*) FROM ") + t,
                                                                              "wz_page"))));
    }
    keepScreenshot(&w, "execution-page-status-tree");

    // Another project opened in the same session shows none of this run:
    // the panes as before any run, a bar of no stage, no stage ends nor counts for the
    // report page.
    while (w.currentId() > 0)
        w.back();
    auto* welcome = static_cast<WelcomePage*>(w.specificPage(0));
    welcome->projectPathComboBox()->insertItem(0, home.qpath() + "/another project");
    welcome->projectPathComboBox()->setCurrentIndex(0);
    ASSERT_EQ(welcome->currentProjectDir(), home.qpath() + "/another project");
    EXPECT_TRUE(child<QTextEdit>("me_box_conv_out")->toPlainText().startsWith("Please click \"Start Conversion\""))
        << child<QTextEdit>("me_box_conv_out")->toPlainText().toStdString();
    EXPECT_EQ(child<QTextEdit>("me_box_imp_out")->toPlainText(), "");
    EXPECT_FALSE(page()->findChild<QProgressBar*>("me_pbar")->format().contains("Import process"));
    EXPECT_EQ(page()->run()->importEnd().outcome, VqQtApp::StageOutcome::NotRun);
    EXPECT_EQ(page()->run()->conversionEnd().outcome, VqQtApp::StageOutcome::NotRun);
    EXPECT_EQ(page()->getImportStatus(), VqQtApp::NotStarted);
    EXPECT_EQ(page()->run()->getExportImportStat().migratedObjects, 0u);
}

// A second run into a target that holds the run's tables: the wizard names
// them and asks. Stop starts nothing; Replace turns the DROP statements on
// (the options had them off) and the run replaces the tables, their stray
// rows gone. Tables of the target that are not the run's are not named.
TEST_F(ExecutionPageTest, ARerunIntoAUsedTargetAsksReplaceOrStop)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_rerun");
    pg.query("CREATE DATABASE wz_rerun");
    pg.query("CREATE TABLE customers (stray text); INSERT INTO customers VALUES ('left from before'); "
             "CREATE TABLE \"Customers <b>\" (id int)",
             "wz_rerun");
    addDataSource(home, "shop", sqliteSection(MORVANE_EXAMPLE_SHOP_DB));
    qputenv("PGPORT", QByteArray::number(pg.port()));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    DMWizard& w = start();
    w.setField("SOURCEDATABASE_DSN", "shop");
    goTo(2);
    selectTheShop();
    w.setField("HOST", "127.0.0.1");
    w.setField("PORT", QString::number(pg.port()));
    w.setField("DATABASE", "wz_rerun");
    w.setField("USER", "postgres");
    goTo(6);
    // The user's options have the tables' DROP statements off.
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    options->setOptionValue("GENERATEDROPTABLESTATEMENT", "false");
    ASSERT_TRUE(w.writeIniFile());
    const QString ini = options->iniFilePath();
    auto iniValue = [&ini](const char* section, const char* key) {
        QFile file(ini);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ini.toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        bool inSection = false;
        for (QString line : lines) {
            line = line.trimmed();
            if (line.startsWith('['))
                inSection = line == QString("[%1]").arg(section);
            else if (inSection && line.startsWith(QString(key) + "="))
                return line.mid(int(strlen(key)) + 1);
        }
        return QString();
    };
    ASSERT_EQ(iniValue("DDL", "GENERATE_DROP_TABLE"), "No");
    QStringList started;
    QObject::connect(page()->run()->process(), &QProcess::started,
                     [&] { started << page()->run()->process()->program(); });
    {
        ModalAnswer stop("Stop");
        child<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return stop.answered(); }, 60000);
        ASSERT_TRUE(stop.answered());
        EXPECT_TRUE(stop.text().startsWith("1 object(s) of this run exist in the target database already:"))
            << stop.text().toStdString();
        EXPECT_TRUE(stop.text().contains("\npublic.customers\n")) << stop.text().toStdString();
        EXPECT_FALSE(stop.text().contains("Customers <b>")) << stop.text().toStdString();
    }
    QApplication::processEvents();
    const QString shown = child<QTextEdit>("me_box_conv_out")->toPlainText();
    EXPECT_TRUE(shown.contains("Stopped: The conversion was not started: 1 object(s) of this run exist in the target "
                               "already:\npublic.customers"))
        << shown.toStdString();
    EXPECT_EQ(started, QStringList());
    EXPECT_EQ(page()->run()->exportStatus(), VqQtApp::NotStarted);
    keepScreenshot(&w, "execution-page-rerun-stopped");

    {
        ModalAnswer replace("Replace");
        child<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return w.currentId() == 7; }, 240000);
        EXPECT_TRUE(replace.answered());
    }
    ASSERT_EQ(w.currentId(), 7) << child<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n---\n"
                                << child<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    EXPECT_EQ(iniValue("DDL", "GENERATE_DROP_TABLE"), "Yes");
    const QString table = w.specificPage(7)->findChild<QLabel*>("mr_sum_table")->text();
    EXPECT_TRUE(table.contains("<td>Failed on Import</td><td class=\"align_column\">0</td>")) << table.toStdString();
    const auto counted = morvane::testing::runProcess(
        {"sqlite3", "-bail", MORVANE_EXAMPLE_SHOP_DB, "SELECT count(*) FROM customers"});
    EXPECT_EQ(pg.query("SELECT count(*) FROM customers", "wz_rerun"), QString::fromStdString(counted.out).trimmed().toStdString());
    EXPECT_EQ(pg.query("SELECT count(*) FROM information_schema.columns WHERE table_name = 'customers' AND "
                       "column_name = 'stray'",
                       "wz_rerun"),
              "0");
    EXPECT_EQ(pg.query("SELECT count(*) FROM \"Customers <b>\"", "wz_rerun"), "0");
}

// An import the user terminates once its tables have loaded, while it
// waits to create its view: a session of the test creates a table of the
// view's name and holds it uncommitted. The bar and the report page say it
// was terminated where it got to, with what each stage did and that the
// tables may be partly loaded, and every figure of the page is the one the
// launcher wrote into its log and the report's data: the tables with the
// rows they loaded (the target's), the view not finished. The import run
// again, the session gone, loads every table whole.
TEST_F(ExecutionPageTest, ATerminatedImportIsReportedAsTerminatedAndARerunCompletesIt)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_cut");
    pg.query("CREATE DATABASE wz_cut");
    addDataSource(home, "shop", sqliteSection(MORVANE_EXAMPLE_SHOP_DB));
    qputenv("PGPORT", QByteArray::number(pg.port()));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    DMWizard& w = start();
    w.setField("SOURCEDATABASE_DSN", "shop");
    goTo(2);
    selectTheShop();
    w.setField("HOST", "127.0.0.1");
    w.setField("PORT", QString::number(pg.port()));
    w.setField("DATABASE", "wz_cut");
    w.setField("USER", "postgres");
    goTo(6);

    // The import's CREATE VIEW waits for the session's transaction, which
    // holds the name in the catalogue.
    QProcess holder;
    holder.start("psql", {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-h", QString::fromStdString(pg.socketDir()),
                          "-p", QString::number(pg.port()), "-U", "postgres", "-d", "wz_cut"});
    ASSERT_TRUE(holder.waitForStarted(30000));
    holder.write("BEGIN; CREATE TABLE order_totals (stray text); SELECT 'held';\n");
    QByteArray said;
    waitFor([&] { return (said += holder.readAllStandardOutput()).contains("held"); }, 30000);
    ASSERT_TRUE(said.contains("held")) << holder.readAllStandardError().toStdString();
    auto waitingOnLock = [&] {
        return pg.query("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a USING (pid) WHERE NOT l.granted AND "
                        "a.datname = 'wz_cut'") != "0";
    };

    auto* startImport = child<QPushButton>("me_btn_imp_start");
    auto* bar = page()->findChild<QProgressBar*>("me_pbar");
    {
        ModalAnswer replace("Replace");
        child<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return page()->getImportStatus() == VqQtApp::Running && waitingOnLock(); }, 240000);
        EXPECT_FALSE(replace.answered()) << "the target holds no object of the run yet";
    }
    ASSERT_EQ(page()->getImportStatus(), VqQtApp::Running)
        << child<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n---\n"
        << child<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    ASSERT_TRUE(waitingOnLock());
    ASSERT_EQ(startImport->text().remove(QChar('&')), "Terminate Import");
    // The launcher has said the rows loaded, of the rows the run exported.
    const QString allRows = QLocale().toString(qint64(26));
    const QString rowsSaid = " (" + allRows + " of " + allRows + " rows";
    EXPECT_TRUE(bar->format().contains(rowsSaid)) << bar->format().toStdString();
    startImport->click();
    waitFor([&] { return page()->run()->stage() == ExecutionRun::Idle && page()->isComplete(); }, 60000);
    ASSERT_EQ(page()->run()->stage(), ExecutionRun::Idle);
    EXPECT_EQ(page()->getImportStatus(), VqQtApp::Terminated);
    EXPECT_EQ(page()->run()->importEnd().outcome, VqQtApp::StageOutcome::Terminated);
    EXPECT_EQ(page()->run()->conversionEnd().outcome, VqQtApp::StageOutcome::Finished);
    EXPECT_TRUE(bar->format().startsWith("Import process terminated at ")) << bar->format().toStdString();
    EXPECT_TRUE(bar->format().endsWith(rowsSaid + ")")) << bar->format().toStdString();
    EXPECT_NE(bar->format(), "Import process 100%");
    keepScreenshot(&w, "execution-page-import-terminated");

    // What the launcher wrote: its log's totals and the report's data.
    const QString out = w.field("OUTFILESDIR").toString();
    QFile logFile(importLogPath(out, w.field("RPTFILENAME").toString()));
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly)) << logFile.fileName().toStdString();
    const QString log = QString::fromUtf8(logFile.readAll());
    EXPECT_TRUE(log.contains("Import stopped:")) << log.toStdString();
    EXPECT_TRUE(log.contains("View order_totals: not finished: the import was stopped while it was importing it"))
        << log.toStdString();
    EXPECT_TRUE(log.contains("Total imported objects: 5, 4 succeeded, 1 failed.")) << log.toStdString();
    const RunReport report = readRunReport(runReportDataPath(out));
    ASSERT_TRUE(report.found);
    ASSERT_EQ(report.tables.size(), 4);

    // The report page, as the user reaches it.
    w.next();
    ASSERT_EQ(w.currentId(), 7);
    keepScreenshot(&w, "completing-page-import-terminated");
    {
        // At 1024x768 the page holds its tables and its note whole: it
        // scrolls down only.
        const QSize before = w.size();
        w.resize(1024, 768);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
        auto* scroll = w.specificPage(7)->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
            << scroll->widget()->width() << " > " << scroll->viewport()->width();
        auto* noteText = w.specificPage(7)->findChild<QLabel*>("mr_sum_table_text");
        EXPECT_GE(noteText->height(), noteText->heightForWidth(noteText->width()));
        keepScreenshot(&w, "completing-page-import-terminated-1024x768");
        w.resize(before);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    const QString note = w.specificPage(7)->findChild<QLabel*>("mr_sum_table_text")->text();
    EXPECT_FALSE(note.contains("No import ran")) << note.toStdString();
    EXPECT_TRUE(note.contains("The conversion finished: 5 of 5 selected object(s) converted, 0 failed, ")) << note.toStdString();
    EXPECT_TRUE(note.contains("The import was terminated by the user at 99%: 4 object(s) migrated, 1 failed."))
        << note.toStdString();
    EXPECT_TRUE(note.contains("The tables it was loading may be partly loaded; running the import again"))
        << note.toStdString();
    {
        // The files of this run among what the folder holds: as many data
        // files as the finished conversion's marker lists.
        QFile marker(w.field("OUTFILESDIR").toString() + "/morvane_run.marker");
        ASSERT_TRUE(marker.open(QIODevice::ReadOnly));
        int data = 0;
        while (!marker.atEnd())
            data += marker.readLine().startsWith("data ") ? 1 : 0;
        EXPECT_GT(data, 0);
        EXPECT_TRUE(note.contains(QString("may also hold files of earlier runs: morvane_run.marker lists the %1 data "
                                          "file(s) of this run, and the import loads only those.")
                                      .arg(data)))
            << note.toStdString();
    }
    EXPECT_TRUE(w.specificPage(7)->findChild<QWidget*>("mr_sum_table_text")->isVisibleTo(w.specificPage(7)));
    // The launcher's word that it stopped the import stands once in the
    // import's pane.
    const QString paneText = child<QTextEdit>("me_box_imp_out")->toPlainText();
    EXPECT_EQ(paneText.count("The import was stopped by signal 15 (Terminated)"), 1) << paneText.toStdString();
    // Each table with the rows it loaded, as the report's data and the
    // target hold them.
    // As the reader reads it: the places a long word may break at aside.
    const QString tables = w.specificPage(7)->findChild<QLabel*>("mr_sum_tables")->text().remove(QChar(0x200B));
    EXPECT_FALSE(tables.contains("not known")) << tables.toStdString();
    for (const ReportTable& table : report.tables) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_EQ(table.import, "Ok");
        const QString rows = QLocale().toString(table.loaded);
        EXPECT_EQ(pg.query("SELECT count(*) FROM " + table.name.toStdString(), "wz_cut"), rows.toStdString());
        EXPECT_EQ(table.loaded, table.exported);
        EXPECT_TRUE(tables.contains("<td>" + table.name + "</td><td>Ok</td><td>Ok</td><td class=\"align_column\">" +
                                    rows + "</td><td class=\"align_column\">" + rows + "</td>"))
            << tables.toStdString();
    }
    // The view the import did not finish counts against the rate; no advice
    // on the conversion's quality for a stage the user stopped.
    EXPECT_EQ(w.specificPage(7)->findChild<QLabel*>("mr_sum_text_exp_qty")->text(), "Migrated 4 object(s)");
    EXPECT_EQ(w.specificPage(7)->findChild<QLabel*>("mr_sum_text_fail_qty")->text(), "Failed 1 object(s)");
    EXPECT_FALSE(note.contains("Conversion result is worse")) << note.toStdString();

    // The session's table goes, and the session whose client was killed
    // with the import ends; the import again loads every table whole.
    holder.write("ROLLBACK;\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    waitFor([&] {
        return pg.query("SELECT count(*) FROM pg_stat_activity WHERE datname = 'wz_cut' AND pid <> pg_backend_pid()",
                        "wz_cut") == "0";
    }, 60000);
    w.back();
    ASSERT_EQ(w.currentId(), 6);
    ASSERT_TRUE(startImport->isEnabled());
    {
        // The terminated import left tables of the run in the target: the
        // user is asked before they are replaced, as before a conversion.
        ModalAnswer replace("Replace");
        startImport->click();
        waitFor([&] { return w.currentId() == 7; }, 240000);
        EXPECT_TRUE(replace.answered());
        EXPECT_TRUE(replace.text().contains("of this run exist in the target database already")) << replace.text().toStdString();
    }
    ASSERT_EQ(w.currentId(), 7) << child<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    EXPECT_EQ(bar->format(), "Import process 100%");
    const QString again = w.specificPage(7)->findChild<QLabel*>("mr_sum_table_text")->text();
    EXPECT_TRUE(again.contains("The import finished: ")) << again.toStdString();
    EXPECT_FALSE(again.contains("partly loaded")) << again.toStdString();
    for (const char* t : {"customers", "products", "orders", "order_lines"}) {
        SCOPED_TRACE(t);
        const auto counted =
            morvane::testing::runProcess({"sqlite3", "-bail", MORVANE_EXAMPLE_SHOP_DB, std::string("SELECT count(*) FROM ") + t});
        EXPECT_EQ(pg.query(std::string("SELECT count(*) FROM ") + t, "wz_cut"),
                  QString::fromStdString(counted.out).trimmed().toStdString());
    }
    keepScreenshot(&w, "completing-page-import-rerun");
}

// A rerun into a MariaDB database that holds a table of the run, from a
// source whose objects have schemas: MariaDB lists its tables by database,
// and the wizard still names the table and asks. Stop starts nothing;
// Replace replaces the table with the source's rows.
TEST_F(ExecutionPageTest, ARerunIntoAUsedMariaDbDatabaseAsksReplaceOrStop)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_my_source");
    pg.query("CREATE DATABASE wz_my_source");
    pg.query("CREATE TABLE items (id integer PRIMARY KEY, name varchar(20)); INSERT INTO items VALUES (1, 'one'), "
             "(2, 'it''s')",
             "wz_my_source");
    auto& my = morvane::testing::MariaDbServer::instance();
    my.freshDatabase("wz_my_rerun");
    my.query("CREATE TABLE items (stray text); INSERT INTO items VALUES ('left from before'); "
             "CREATE TABLE `Items <b>` (id int)",
             "wz_my_rerun");
    my.query("CREATE USER IF NOT EXISTS 'wz_my_rerun'@'127.0.0.1' IDENTIFIED BY 'Rerun-pw-5'; GRANT ALL ON "
             "wz_my_rerun.* TO 'wz_my_rerun'@'127.0.0.1'; SET GLOBAL local_infile = 1;");
    addDataSource(home, "pgsource", postgresSection("wz_my_source"));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    DMWizard& w = start();
    w.setField("TARGETDATABASE_TYPE", "MariaDB");
    w.setField("SOURCEDATABASE_DSN", "pgsource");
    w.setField("SOURCEDATABASE_USERNAME", "postgres");
    goTo(2);
    {
        DBConnector* connector = DMWizard::m_dbConnector;
        ASSERT_TRUE(connector->Connect("pgsource", "postgres", ""));
        connector->FillObjectsList();
        connector->Disconnect();
        auto* objects = static_cast<DbObjectsPage*>(m_wizard->specificPage(3));
        objects->setupModel();
        objects->findChild<QPushButton*>("os_btn_add_all")->click();
        ASSERT_TRUE(objects->isComplete());
    }
    w.setField("HOST", "127.0.0.1");
    w.setField("PORT", QString::number(my.port()));
    w.setField("DATABASE", "wz_my_rerun");
    w.setField("USER", "wz_my_rerun");
    w.setField("PWD", "Rerun-pw-5");
    goTo(6);
    QStringList started;
    QObject::connect(page()->run()->process(), &QProcess::started,
                     [&] { started << page()->run()->process()->program(); });
    {
        ModalAnswer stop("Stop");
        child<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return stop.answered(); }, 60000);
        ASSERT_TRUE(stop.answered()) << child<QTextEdit>("me_box_conv_out")->toPlainText().toStdString();
        EXPECT_TRUE(stop.text().startsWith("1 object(s) of this run exist in the target database already:"))
            << stop.text().toStdString();
        EXPECT_TRUE(stop.text().contains("\nwz_my_rerun.items\n")) << stop.text().toStdString();
        EXPECT_FALSE(stop.text().contains("Items <b>")) << stop.text().toStdString();
    }
    QApplication::processEvents();
    EXPECT_EQ(started, QStringList());
    EXPECT_EQ(page()->run()->exportStatus(), VqQtApp::NotStarted);
    EXPECT_EQ(my.query("SELECT stray FROM items", "wz_my_rerun"), "left from before");
    keepScreenshot(&w, "execution-page-mariadb-rerun-stopped");

    {
        ModalAnswer replace("Replace");
        child<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return w.currentId() == 7; }, 240000);
        EXPECT_TRUE(replace.answered());
    }
    ASSERT_EQ(w.currentId(), 7) << child<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n---\n"
                                << child<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(name ORDER BY id SEPARATOR '|') FROM items", "wz_my_rerun"), "one|it's");
    EXPECT_EQ(my.query("SELECT count(*) FROM information_schema.columns WHERE table_schema = 'wz_my_rerun' AND "
                       "table_name = 'items' AND column_name = 'stray'"),
              "0");
    EXPECT_EQ(my.query("SELECT count(*) FROM `Items <b>`", "wz_my_rerun"), "0");
}

// The source's login is tried as the converter will make it before anything
// starts: a refusal is said on the page with the driver's words, without
// the password, and neither the converter nor the target's client runs.
TEST_F(ExecutionPageTest, ASourceThatRefusesTheLoginStopsTheRunBeforeTheConversion)
{
    addPasswordRole();
    addDataSource(home, "pgsrc", postgresSection("postgres"));
    struct Case {
        const char* name;
        const char* source;
        std::string password;
        const char* refusal;  // "" when the login is taken
    };
    const Case cases[] = {
        {"right password", "pgsrc", kPgPassword, ""},
        {"wrong password", "pgsrc", std::string(kPgPassword) + "x", "password authentication failed"},
        {"no such data source", "nosuch", kPgPassword, "Data source name not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString refusal = DBConnector::CheckLogin(c.source, kPgRole, QString::fromStdString(c.password));
        EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
        EXPECT_EQ(refusal.isEmpty(), *c.refusal == 0) << refusal.toStdString();
    }

    // A source whose server is down is not a refused login: the page tells
    // the two apart, each with the driver's own words.
    // Its port is one the test holds bound without listening: a connection
    // there is refused, and no other process can take the port meanwhile.
    const int held = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(held, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    {
        std::string down = postgresSection("postgres");
        const std::string port = "Port=" + std::to_string(morvane::testing::PgServer::instance().port());
        down.replace(down.find(port), port.size(), "Port=" + std::to_string(ntohs(address.sin_port)));
        addDataSource(home, "pgdown", down);
    }
    struct PageCase {
        const char* source;
        const char* heading;
        const char* words;
        const char* shot;
    };
    const PageCase pageCases[] = {
        {"pgsrc", "The conversion was not started: the source refused the login", "password authentication failed",
         "execution-page-source-login-refused"},
        {"pgdown", "The conversion was not started: the source could not be reached", "127.0.0.1",
         "execution-page-source-down"},
    };
    for (const PageCase& c : pageCases) {
        SCOPED_TRACE(c.source);
        DMWizard& w = start();
        w.setField("SOURCEDATABASE_DSN_TYPE", true);
        w.setField("SOURCEDATABASE_DSN", c.source);
        w.setField("SOURCEDATABASE_USERNAME", kPgRole);
        w.setField("SOURCEDATABASE_USERPASSWORD", QString(kPgPassword) + "x");
        w.setField("GENERATEIMPORTSCRIPTS", true);
        QStringList started;
        QObject::connect(page()->run()->process(), &QProcess::started,
                         [&] { started << page()->run()->process()->program(); });
        ModalAnswer box("OK");
        child<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return child<QTextEdit>("me_box_conv_out")->toPlainText().contains("Solution"); }, 60000);
        const QString shown = child<QTextEdit>("me_box_conv_out")->toPlainText();
        EXPECT_TRUE(shown.contains(c.heading)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.words)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(kPgPassword)) << shown.toStdString();
        EXPECT_FALSE(box.answered()) << box.text().toStdString();
        EXPECT_EQ(started, QStringList());
        EXPECT_EQ(page()->run()->exportStatus(), VqQtApp::NotStarted);
        // The bar says so too, not the end of a stage before it.
        EXPECT_EQ(page()->findChild<QProgressBar*>("me_pbar")->format(), "Conversion not started");
        EXPECT_EQ(page()->findChild<QProgressBar*>("me_pbar")->value(), 0);
        keepScreenshot(&w, c.shot);
        // The next case starts a wizard of its own.
        TearDown();
    }
    ::close(held);
}

// A run whose one long table takes seconds: the converter tells its rows
// while it reads them, so its data step shows them moving and the bar
// follows the rows exported over the rows counted before the run, with
// the total and a rate; at the end each table shows the rows it exported.
TEST_F(ExecutionPageTest, ALongTableMovesTheBarAndTheTreeWithItsRows)
{
    constexpr int kLongRows = 400000;
    const std::string db = (home.path() / "long.db").string();
    const auto made = morvane::testing::runProcess(
        {"sqlite3", db}, "CREATE TABLE long_one (id integer PRIMARY KEY, label text, amount real);\n"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(kLongRows) +
                             ") INSERT INTO long_one SELECT i, 'row number ' || i, i * 0.5 FROM n;\n"
                             "CREATE TABLE short_one (id integer PRIMARY KEY);\n"
                             "INSERT INTO short_one VALUES (1), (2), (3);\n");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_rows");
    pg.query("CREATE DATABASE wz_rows");
    addDataSource(home, "long_rows", sqliteSection(db));
    qputenv("PGPORT", QByteArray::number(pg.port()));
    qputenv("ASAN_OPTIONS", "detect_leaks=0");

    DMWizard& w = start();
    w.setField("SOURCEDATABASE_DSN", "long_rows");
    goTo(2);
    {
        DBConnector* connector = DMWizard::m_dbConnector;
        ASSERT_TRUE(connector->Connect("long_rows", "", ""));
        connector->FillObjectsList();
        connector->Disconnect();
        auto* objects = static_cast<DbObjectsPage*>(m_wizard->specificPage(3));
        objects->setupModel();
        objects->findChild<QPushButton*>("os_btn_add_all")->click();
        ASSERT_TRUE(objects->isComplete());
    }
    w.setField("HOST", "127.0.0.1");
    w.setField("PORT", QString::number(pg.port()));
    w.setField("DATABASE", "wz_rows");
    w.setField("USER", "postgres");
    goTo(6);

    // What the bar and the long table's data step said while the run went.
    auto* bar = page()->findChild<QProgressBar*>("me_pbar");
    QStringList barTexts;
    QStringList stepTexts;
    auto noteBar = [&] {
        if (barTexts.isEmpty() || barTexts.last() != bar->format())
            barTexts << bar->format();
    };
    // On each value too: the full bar of the conversion lasts only until
    // the import starts.
    const QMetaObject::Connection onValue = QObject::connect(bar, &QProgressBar::valueChanged, noteBar);
    auto* watch = new QTimer(page());
    QObject::connect(watch, &QTimer::timeout, [&] {
        noteBar();
        TreeModel* tree = page()->treeModel();
        TreeItem* tables = tree && tree->convertingItem() ? tree->convertingItem()->getChildByName("Tables") : nullptr;
        TreeItem* table = tables ? tables->getChildByName("long_one") : nullptr;
        TreeItem* data = table ? table->getChildByName("Exporting Data") : nullptr;
        if (data && (stepTexts.isEmpty() || stepTexts.last() != data->data(1).toString()))
            stepTexts << data->data(1).toString();
    });
    watch->start(10);
    child<QPushButton>("me_btn_conv_start")->click();
    waitFor([&] { return w.currentId() == 7; }, 280000);
    watch->stop();
    QObject::disconnect(onValue);
    ASSERT_EQ(w.currentId(), 7) << child<QTextEdit>("me_box_conv_out")->toPlainText().toStdString();
    EXPECT_EQ(page()->run()->exportStatus(), VqQtApp::Finished);
    const qint64 total = kLongRows + 3;
    EXPECT_EQ(page()->run()->rowsEstimated(), total);
    EXPECT_EQ(page()->run()->rowsExported(), total);

    const QLocale locale;
    const QString of = " of about " + locale.toString(total) + " rows";
    // The long table's rows while it was read: "Processing... (N rows)" with N
    // between none and all, and the bar between its ends with the same
    // rows, the total and a rate.
    bool stepMoved = false;
    for (const QString& text : std::as_const(stepTexts)) {
        // The rows in the number format of the rest of the page.
        const QRegularExpressionMatch m = QRegularExpression("^Processing\\.* \\((.+) rows\\)$").match(text);
        bool number = false;
        const qint64 rows = m.hasMatch() ? locale.toLongLong(m.captured(1), &number) : 0;
        if (number && rows > 0 && rows < kLongRows)
            stepMoved = true;
    }
    EXPECT_TRUE(stepMoved) << stepTexts.join(" | ").toStdString();
    bool barMoved = false;
    for (const QString& text : std::as_const(barTexts)) {
        // With the rows, their rate and the time left at that rate.
        if (!text.startsWith("Conversion process ") || !text.contains(of) || !text.contains(" rows/s, about ") ||
            !text.endsWith(" left)"))
            continue;
        const double percent = text.section(' ', 2, 2).chopped(1).toDouble();
        if (percent > 0 && percent < 100)
            barMoved = true;
    }
    EXPECT_TRUE(barMoved) << barTexts.join(" | ").toStdString();
    EXPECT_TRUE(barTexts.contains("Conversion process 100% (" + locale.toString(total) + of + ")"))
        << barTexts.join(" | ").toStdString();

    TreeItem* tables = page()->treeModel()->convertingItem()->getChildByName("Tables");
    ASSERT_NE(tables, nullptr);
    for (auto const& [name, rows] : {std::pair<const char*, int>{"long_one", kLongRows}, {"short_one", 3}}) {
        SCOPED_TRACE(name);
        TreeItem* data = tables->getChildByName(name)->getChildByName("Exporting Data");
        EXPECT_EQ(data->data(1).toString(), QString("Ok (%1 rows)").arg(locale.toString(rows)));
        EXPECT_EQ(pg.query(std::string("SELECT count(*) FROM ") + name, "wz_rows"), std::to_string(rows));
    }
    w.back();
    page()->findChild<QTabWidget*>()->setCurrentIndex(0);
    child<QToolButton>("me_btn_obj_tree_view")->click();
    page()->findChild<QTreeView*>()->expandAll();
    keepScreenshot(&w, "execution-page-rows-tree");
    pg.query("DROP DATABASE IF EXISTS wz_rows");
}
