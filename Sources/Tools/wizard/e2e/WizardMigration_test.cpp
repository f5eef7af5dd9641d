// The whole wizard, as a user drives it: the bundled SQLite shop through
// the SQLite ODBC driver into a throwaway PostgreSQL 15 that asks for a
// password made for this run. The wizard is built from its library as its
// program builds it, with its program path in the build's bin folder, so the
// real Morvane and VQImLA beside it run. Every page is driven by the object
// names of its widgets and kept as a picture.
#include "shell/DMWizard.h"

#include "connector/DBConnector.h"
#include "model/DMDatabase.h"
#include "model/DMMappingModels.h"
#include "model/DMObjectsModel.h"
#include "options/page/ConversionOptionsPage.h"
#include "options/tabs/OptionsTab.h"
#include "options/tabs/OptionsTabsManager.h"
#include "pages/BasePage.h"
#include "pages/objects/DbObjectsPage.h"
#include "pages/summary/CompletingPage.h"
#include "pages/summary/SummaryWidget.h"
#include "runs/ExecutionPage.h"
#include "runs/ResultFiles.h"
#include "widgets/ProgressBarAnimated.h"
#include "pages/welcome/WelcomePage.h"
#include "settings/RegistrySettings.h"
#include "shell/SignalHandlers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/ServerAccounts.h"
#include "testing/WizardTestSupport.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QScrollBar>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QContextMenuEvent>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QProcess>
#include <QProgressBar>
#include <QTableView>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace MorvaneDMWzd;
using morvane::testing::PgServer;

namespace {

const char* kSqliteOdbc = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
const char* kRole = "wz_e2e";
const char* kDatabase = "wz_shop";
const char* const kTables[] = {"customers", "products", "orders", "order_lines", "order_totals"};

// pg_dump --schema-only of `database`'s schema public, without its comment
// lines and settings, which name the dump's time and version.
std::string SchemaDump(const std::string& database)
{
    const PgServer& pg = PgServer::instance();
    const morvane::testing::ProcessResult dump = morvane::testing::runProcess(
        {morvane::testing::PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U", pg.user(),
         "--schema-only", "--no-owner", "--no-privileges", "-n", "public", database});
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    std::string kept;
    std::size_t from = 0;
    while (from < dump.out.size()) {
        std::size_t end = dump.out.find('\n', from);
        if (end == std::string::npos)
            end = dump.out.size();
        const std::string line = dump.out.substr(from, end - from);
        if (!line.empty() && line.rfind("--", 0) != 0 && line.rfind("SET ", 0) != 0 &&
            line.rfind("SELECT pg_catalog.set_config", 0) != 0 && line.rfind("\\restrict ", 0) != 0 &&
            line.rfind("\\unrestrict ", 0) != 0)
            kept += line + "\n";
        from = end + 1;
    }
    return kept;
}

std::string makePassword()
{
    std::random_device random;
    std::string password = "Pw-";
    const char* alphabet = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (int i = 0; i < 20; ++i)
        password += alphabet[random() % 57];
    return password;
}

std::string sqlite(const std::string& sql)
{
    const auto result = morvane::testing::runProcess({"sqlite3", "-bail", MORVANE_EXAMPLE_SHOP_DB, sql});
    std::string out = result.out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

void waitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Reads every process's argument vector while it lives: no child of the
// wizard may carry the password where other local users can read it.
class ArgvScanner : public QObject {
public:
    explicit ArgvScanner(std::string secret) : m_secret(std::move(secret))
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &ArgvScanner::scan);
        timer->start(25);
    }
    void scan()
    {
        ++scans;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator("/proc", fs::directory_options::skip_permission_denied, error)) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            // A process may end between the listing and the read: read with
            // plain calls, which just fail then.
            std::string argv;
            const int fd = ::open((entry.path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                argv.append(buffer, std::size_t(n));
            ::close(fd);
            if (argv.find("Morvane") != std::string::npos || argv.find("VQImLA") != std::string::npos)
                ++childrenSeen;
            if (argv.find(m_secret) != std::string::npos)
                leaks.push_back(argv);
        }
    }
    int scans = 0;
    int childrenSeen = 0;
    std::vector<std::string> leaks;

private:
    std::string m_secret;
};

// Every file below the folder that holds the text, as relative paths.
QStringList filesHolding(const QString& folder, const QByteArray& text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << QDir(folder).relativeFilePath(path);
    }
    return found;
}

// The HTML report of a results folder as a browser shows it (Debian's
// chromium, headless): its first lines, which say how the conversion and the
// import ended, and the slices its chart drew; and the import's end as its
// data holds it.
struct HtmlReport {
    std::string importEnd;
    std::string general;
    std::string chart;
};

HtmlReport htmlReport(const QString& results, const fs::path& scratch)
{
    HtmlReport report;
    const std::string data = morvane::testing::readFile(fs::path(results.toStdString()) / "reports" / "data.js");
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(data.substr(data.find('{'))));
    report.importEnd = json.object().value("general_information").toObject().value("import_end").toString().toStdString();
    std::vector<std::string> argv = {"chromium", "--headless", "--disable-gpu", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--no-first-run",
                                     "--user-data-dir=" + (scratch / "browser").string()};
    if (::getuid() == 0)
        argv.push_back("--no-sandbox");  // chromium refuses root without it
    argv.push_back("--dump-dom");
    argv.push_back("file://" + results.toStdString() + "/reports/index.html");
    const auto browser = morvane::testing::runProcess(argv);
    EXPECT_EQ(browser.exitCode, 0) << browser.err;
    const auto between = [&](const std::string& open, const std::string& close) {
        const std::size_t from = browser.out.find(open);
        if (from == std::string::npos)
            return std::string();
        const std::size_t to = browser.out.find(close, from + open.size());
        return browser.out.substr(from + open.size(), to == std::string::npos ? std::string::npos : to - from - open.size());
    };
    report.general = between("<p id=\"general\">", "</p>");
    report.chart = between("<pre id=\"status-chart-drawn\" hidden=\"\">", "</pre>");
    return report;
}

class WizardMigration : public ::testing::Test {
protected:
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
    }
    template <class T> T* widget(const char* name)
    {
        T* w = m_wizard->findChild<T*>(name);
        if (!w)
            ADD_FAILURE() << "no widget " << name;
        return w;
    }
    void shoot(const char* name) { MorvaneDMWzd::testing::keepScreenshot(m_wizard.get(), QString("e2e-") + name); }
    void next(int expected)
    {
        m_wizard->next();
        QApplication::processEvents();
        ASSERT_EQ(m_wizard->currentId(), expected);
    }

    // A wizard on the objects page (3): the SQLite file through its own
    // data source, PostgreSQL as the target, the project and results in
    // the test's home.
    void toObjectsPage(const fs::path& sqliteFile, const std::string& targetDatabase)
    {
        toObjectsPageFrom("Driver=" + std::string(kSqliteOdbc) + "\nDatabase=" + sqliteFile.string() + "\n", "",
                          targetDatabase);
    }
    // The same from the data source of the odbc.ini section given, logging
    // in as sourceUser (none: the driver's default).
    void toObjectsPageFrom(const std::string& section, const std::string& sourceUser, const std::string& targetDatabase,
                           const std::string& dsn = "source")
    {
        m_args = {std::string(MORVANE_BIN_DIR) + "/MorvaneWzd"};
        m_argv = {m_args[0].data(), nullptr};
        std::ofstream(home.path() / "odbc.ini") << "[" << dsn << "]\n" << section;
        // The driver manager keeps what it read of an earlier test's data
        // source of the same name.
        MorvaneDMWzd::testing::forgetCachedDataSources();
        m_wizard = std::make_unique<DMWizard>(1, m_argv.data(), nullptr);
        ASSERT_TRUE(m_wizard->hasPages());
        m_wizard->show();
        QApplication::processEvents();
        qputenv("ASAN_OPTIONS", "detect_leaks=0");
        auto* welcome = static_cast<WelcomePage*>(m_wizard->specificPage(0));
        welcome->projectPathComboBox()->insertItem(0, home.qpath() + "/project");
        welcome->projectPathComboBox()->setCurrentIndex(0);
        widget<QLineEdit>("wp_fld_exp_dir")->setText(home.qpath() + "/results");
        ASSERT_NO_FATAL_FAILURE(next(1));
        if (auto* dsnMode = m_wizard->findChild<QRadioButton*>("so_cb_src_sys_dsn"))
            dsnMode->setChecked(true);
        widget<QComboBox>("so_dd_src_sys_dsn")->setCurrentText(QString::fromStdString(dsn));
        if (!sourceUser.empty())
            widget<QLineEdit>("so_fld_user_name")->setText(QString::fromStdString(sourceUser));
        ASSERT_NO_FATAL_FAILURE(next(2));
        PgServer& pg = PgServer::instance();
        widget<QComboBox>("to_dd_target")->setCurrentText("PostgreSQL");
        QApplication::processEvents();
        widget<QLineEdit>("to_fld_host")->setText("127.0.0.1");
        widget<QLineEdit>("to_fld_port")->setText(QString::number(pg.port()));
        widget<QLineEdit>("to_fld_db")->setText(QString::fromStdString(targetDatabase));
        widget<QLineEdit>("to_fld_user_name")->setText(QString::fromStdString(pg.user()));
        ASSERT_NO_FATAL_FAILURE(next(3));
    }
    // The table chosen in the options page's tree, its column type grid
    // shown, as the user opens it.
    QAbstractItemModel* showTypeGrid(const QString& table)
    {
        return showGrid<DMColumnsDataTypeMapping>(table, "DDL", "Data Type Mapping");
    }
    template <class Model> QAbstractItemModel* showGrid(const QString& table, const char* tab, const char* group)
    {
        auto* options = static_cast<ConversionOptionsPage*>(m_wizard->specificPage(4));
        QTreeView* tree = options->tree();
        tree->expandAll();
        const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, table, -1,
                                                           Qt::MatchRecursive | Qt::MatchExactly);
        if (found.size() != 1) {
            ADD_FAILURE() << "the options tree shows " << found.size() << " nodes " << table.toStdString();
            return nullptr;
        }
        tree->setCurrentIndex(found[0]);
        options->setActiveTab(tab);
        options->tabs()->getOptionsTab(tab)->setCurrentOptionGroup(group);
        QApplication::processEvents();
        for (QTableView* view : options->findChildren<QTableView*>())
            if (view->isVisibleTo(options) && qobject_cast<Model*>(view->model()))
                return view->model();
        ADD_FAILURE() << "no grid " << group << " shown for " << table.toStdString();
        return nullptr;
    }
    // Resizes the window and waits until the report page is laid out at
    // that size: the X server answers a resize when it gets to it, so a
    // fixed number of event rounds may end before the labels' new heights
    // (a busy machine). The checks after it say what did not settle.
    void resizeAndSettle(QSize const& size)
    {
        m_wizard->resize(size);
        QWidget* page = m_wizard->specificPage(7);
        waitFor(
            [&] {
                if (m_wizard->size() != size)
                    return false;
                for (QLabel* label : page->findChildren<QLabel*>())
                    if (label->isVisible() && label->wordWrap() &&
                        label->height() < label->heightForWidth(label->width()))
                        return false;
                return true;
            },
            10000);
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    // The report page's legends show every word: each lies inside the
    // chart's frame and is as tall as its wrapped lines need.
    void expectLegendWhole(QSize const& size)
    {
        QWidget* frame = m_wizard->specificPage(7)->findChild<QWidget*>("ChartFrame");
        ASSERT_NE(frame, nullptr);
        for (const char* name : {"mr_sum_text_exp_qty", "mr_sum_text_fail_qty"}) {
            auto* legend = m_wizard->specificPage(7)->findChild<QLabel*>(name);
            ASSERT_NE(legend, nullptr);
            const QRect at(legend->mapTo(frame, QPoint(0, 0)), legend->size());
            EXPECT_TRUE(frame->rect().contains(at)) << name << " " << size.width() << " "
                                                    << legend->text().toStdString();
            if (legend->wordWrap())
                EXPECT_GE(legend->height(), legend->heightForWidth(legend->width())) << name;
            else
                EXPECT_GE(legend->width(), legend->sizeHint().width()) << name;
        }
    }
    // The row of the grid whose column is named so, or -1.
    static int gridRow(QAbstractItemModel* grid, const QString& column)
    {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->index(row, 0).data().toString() == column)
                return row;
        return -1;
    }

    MorvaneDMWzd::testing::WizardHome home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<DMWizard> m_wizard;
};

} // namespace

TEST_F(WizardMigration, MigratesTheExampleShopIntoPostgreSql)
{
    // The wizard's program path lies in the build's bin folder: the pages
    // start the Morvane and VQImLA found beside it.
    m_args = {std::string(MORVANE_BIN_DIR) + "/MorvaneWzd"};
    m_argv = {m_args[0].data(), nullptr};
    const fs::path odbc = home.path();
    // A copy of the example, which the test locks while it terminates a
    // conversion; the rows are the example's.
    const fs::path shop = home.path() / "shop.db";
    fs::copy_file(MORVANE_EXAMPLE_SHOP_DB, shop);
    // A rollback journal, where a writer's lock holds readers off too.
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", shop.string(), "PRAGMA journal_mode=DELETE"}).exitCode, 0);
    std::ofstream(odbc / "odbc.ini") << "[shop]\nDriver=" << kSqliteOdbc << "\nDatabase=" << shop.string() << "\n";
    m_wizard = std::make_unique<DMWizard>(1, m_argv.data(), nullptr);
    ASSERT_TRUE(m_wizard->hasPages());
    m_wizard->show();
    QApplication::processEvents();
    if (!m_wizard->findChild<QComboBox*>("so_dd_src_sys_dsn") || !m_wizard->findChild<QLineEdit*>("to_fld_host"))
        GTEST_SKIP() << "the wizard's source and target pages are still stand-ins: the run needs their controls";

    PgServer& pg = PgServer::instance();
    const std::string password = makePassword();
    {
        const fs::path hba = pg.folder() / "data" / "pg_hba.conf";
        const std::string old = morvane::testing::readFile(hba);
        std::ofstream(hba, std::ios::trunc) << "host all " << kRole << " 127.0.0.1/32 scram-sha-256\n" << old;
        pg.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE " + std::string(kRole) + " LOGIN PASSWORD '" +
                 password + "'; CREATE DATABASE " + kDatabase + " OWNER " + kRole + "; SELECT pg_reload_conf()");
    }
    // The children are sanitized builds too: their leak report at exit
    // would turn a good run into exit code 1.
    qputenv("ASAN_OPTIONS", "detect_leaks=0");
    const QString project = home.qpath() + "/project";
    const QString results = home.qpath() + "/results";
    ArgvScanner scanner(password);

    // Page 0: the project and results folders.
    auto* welcome = static_cast<WelcomePage*>(m_wizard->specificPage(0));
    welcome->projectPathComboBox()->insertItem(0, project);
    welcome->projectPathComboBox()->setCurrentIndex(0);
    widget<QLineEdit>("wp_fld_exp_dir")->setText(results);
    shoot("page-0");
    next(1);

    // Page 1: the example's data source.
    // The mode button is built but need not be placed on the page.
    if (auto* dsnMode = m_wizard->findChild<QRadioButton*>("so_cb_src_sys_dsn"))
        dsnMode->setChecked(true);
    auto* dsn = widget<QComboBox>("so_dd_src_sys_dsn");
    ASSERT_NE(dsn->findText("shop"), -1) << "the data source of the test's odbc.ini";
    dsn->setCurrentText("shop");
    shoot("page-1");
    next(2);

    // Page 2: PostgreSQL with the role and the password of this run.
    widget<QComboBox>("to_dd_target")->setCurrentText("PostgreSQL");
    QApplication::processEvents();
    widget<QLineEdit>("to_fld_host")->setText("127.0.0.1");
    widget<QLineEdit>("to_fld_port")->setText(QString::number(pg.port()));
    widget<QLineEdit>("to_fld_db")->setText(kDatabase);
    widget<QLineEdit>("to_fld_user_name")->setText(kRole);
    widget<QLineEdit>("to_fld_user_pass")->setText(QString::fromStdString(password));
    shoot("page-2");
    next(3);

    // Page 3: every object of the example.
    widget<QPushButton>("os_btn_add_all")->click();
    shoot("page-3");
    next(4);
    shoot("page-4");

    // Page 4: each table's data type mapping holds every column of the
    // table, each with the type it will have in the target, read through
    // the real connector.
    {
        auto* options = static_cast<ConversionOptionsPage*>(m_wizard->specificPage(4));
        DMDatabase* database = m_wizard->targetObjectsModel()->dmDatabase();
        ASSERT_NE(database, nullptr);
        DMAbstractObject* tables = database->find("Tables", 0);
        ASSERT_NE(tables, nullptr);
        int shownTables = 0;
        for (DMAbstractObject* table : tables->childs()) {
            const QString name = table->attribute(DMAbstractObject::AttrName).toString();
            SCOPED_TRACE(name.toStdString());
            // Chosen in the page's tree, as the user chooses it.
            QTreeView* tree = options->tree();
            tree->expandAll();
            const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, -1,
                                                               Qt::MatchRecursive | Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            tree->setCurrentIndex(found[0]);
            options->setActiveTab("DDL");
            options->tabs()->getOptionsTab("DDL")->setCurrentOptionGroup("Data Type Mapping");
            QApplication::processEvents();
            // The grid as the user sees it: the shown table view over the
            // columns' type mapping.
            QAbstractItemModel* grid = nullptr;
            for (QTableView* view : options->findChildren<QTableView*>())
                if (view->isVisibleTo(options) && qobject_cast<DMColumnsDataTypeMapping*>(view->model()))
                    grid = view->model();
            ASSERT_NE(grid, nullptr);
            const std::string columns =
                sqlite("SELECT count(*) FROM pragma_table_info('" + name.toStdString() + "')");
            EXPECT_EQ(std::to_string(grid->rowCount()), columns);
            for (int row = 0; row < grid->rowCount(); ++row) {
                EXPECT_FALSE(grid->index(row, 0).data().toString().isEmpty()) << row;
                EXPECT_FALSE(grid->index(row, 3).data().toString().isEmpty()) << row;
            }
            shoot(("page-4-mapping-" + name).toUtf8().constData());
            ++shownTables;
        }
        EXPECT_EQ(shownTables, int(std::size(kTables)) - 1);
    }
    next(5);

    // Page 5: what will run.
    shoot("page-5");
    auto* summary = m_wizard->specificPage(5);
    QStringList shown;
    for (QLineEdit* field : summary->findChildren<QLineEdit*>())
        if (field->isVisibleTo(summary))
            shown << field->text();
    for (const QString& expected : {QString("shop"), QString("PostgreSQL"), QString("127.0.0.1"),
                                    QString::number(pg.port()), QString(kDatabase)})
        EXPECT_TRUE(shown.contains(expected)) << expected.toStdString();
    const int tableCount = int(std::size(kTables));
    EXPECT_TRUE(shown.contains(QString("Tables: %1").arg(tableCount - 1))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Views: 1")) << shown.join(" | ").toStdString();
    const QString line = summary->findChild<QTextEdit*>("sp_fld_cmd")->toPlainText();
    QString masked = line;
    masked.replace(results, "<RESULTS>").replace(project, "<PROJECT>").replace(MORVANE_BIN_DIR, "<BIN>");
    // The whole line against its golden text, folders as placeholders.
    EXPECT_EQ(masked.toStdString(),
              morvane::testing::readFile(fs::path(MORVANE_FIXTURES_DIR) / "summary_command_line.golden"));
    EXPECT_TRUE(masked.startsWith("<BIN>/Morvane ")) << masked.toStdString();
    EXPECT_TRUE(masked.contains("/D=shop")) << masked.toStdString();
    EXPECT_TRUE(masked.contains("/TARGET=PostgreSQL")) << masked.toStdString();
    // The user stays readable: the copied line can be run as it is.
    EXPECT_TRUE(masked.contains(QString("/TU=") + kRole)) << masked.toStdString();
    EXPECT_FALSE(line.contains(QString::fromStdString(password)));
    next(6);

    // Page 6: a conversion the user terminates at once leaves nothing to
    // import; the target stays empty.
    shoot("page-6");
    auto* execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
    auto* startConversion = widget<QPushButton>("me_btn_conv_start");
    auto* startImport = widget<QPushButton>("me_btn_imp_start");
    {
        // The source is locked as the converter's process is being made, so
        // that its first read waits (SQLite's busy wait) until the test lets
        // go: the user's Terminate meets a running conversion however fast
        // the machine is.
        QProcess locker;
        bool locked = false;
        const QMetaObject::Connection lockAtStart = QObject::connect(
            execution->run()->process(), &QProcess::stateChanged, &locker,
            [&](QProcess::ProcessState state) {
                if (state != QProcess::Starting || locked)
                    return;
                locker.start("sqlite3", {QString::fromStdString(shop.string())});
                locker.write("BEGIN EXCLUSIVE;\nSELECT 'lock' || 'ed';\n");
                QByteArray out;
                while (!out.contains("locked") && locker.waitForReadyRead(30000))
                    out += locker.readAllStandardOutput();
                locked = out.contains("locked");
            },
            Qt::DirectConnection);
        startConversion->click();
        waitFor([&] { return execution->run()->stage() == ExecutionRun::Export &&
                             execution->run()->processState() == QProcess::Running; },
                60000);
        QObject::disconnect(lockAtStart);
        ASSERT_TRUE(locked) << locker.readAllStandardError().toStdString();
        ASSERT_EQ(execution->run()->processState(), QProcess::Running);
        // The converter has made its report and waits for the source: the
        // Terminate that follows meets it there.
        auto* conversionPane = widget<QTextEdit>("me_box_conv_out");
        waitFor([&] { return conversionPane->toPlainText().contains("Connecting to shop"); }, 60000);
        ASSERT_TRUE(conversionPane->toPlainText().contains("Connecting to shop"))
            << conversionPane->toPlainText().toStdString();
        ASSERT_EQ(execution->run()->processState(), QProcess::Running);
        // The button is Terminate while the converter runs.
        startConversion->click();
        waitFor([&] { return execution->run()->exportStatus() == VqQtApp::Terminated &&
                             execution->run()->stage() == ExecutionRun::Idle; },
                60000);
        locker.write("ROLLBACK;\n.quit\n");
        locker.closeWriteChannel();
        EXPECT_TRUE(locker.waitForFinished(30000));
    }
    ASSERT_EQ(execution->run()->exportStatus(), VqQtApp::Terminated);
    EXPECT_FALSE(startImport->isEnabled());
    EXPECT_TRUE(execution->findChild<QProgressBar*>("me_pbar")->format().startsWith("Conversion process terminated at"));
    shoot("page-6-terminated");
    {
        // The converter stopped itself: its report data says what the page
        // says, that the conversion was terminated, and shows nothing as
        // still in progress.
        const fs::path dataFile = fs::path(results.toStdString()) / "reports" / "data.js";
        ASSERT_TRUE(fs::exists(dataFile)) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString();
        const std::string data = morvane::testing::readFile(dataFile);
        EXPECT_NE(data.find("\"run_end\":\"terminated\""), std::string::npos) << data;
        EXPECT_NE(data.find("The conversion was terminated (signal 15)"), std::string::npos) << data;
        EXPECT_EQ(data.find("in progress..."), std::string::npos) << data;
        EXPECT_TRUE(fs::exists(fs::path(results.toStdString()) / "reports" / "index.html"));
    }
    execution->run()->startImport();
    EXPECT_EQ(execution->run()->getImportStatus(), VqQtApp::Terminated);
    EXPECT_TRUE(widget<QTextEdit>("me_box_imp_out")->toPlainText().contains("The import was not started"))
        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'", kDatabase), "0");

    // The conversion again, then the import by itself; the wizard moves
    // on when the import ends.
    {
        // No box may stop the run; one that opens is answered and named.
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_FALSE(box.answered()) << box.text().toStdString();
    }
    shoot("page-6-ran");
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n"
                                        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    shoot("page-7");

    // Page 7: every selected object migrated, none failed.
    auto* completing = static_cast<CompletingPage*>(m_wizard->specificPage(7));
    EXPECT_EQ(completing->findChild<QLabel*>("mr_sum_text_exp_perc")->text(), "100%");
    const QString table = completing->findChild<QLabel*>("mr_sum_table")->text();
    EXPECT_TRUE(table.contains("<td>Failed on Conversion</td><td class=\"align_column\">0</td>")) << table.toStdString();
    EXPECT_TRUE(table.contains("<td>Failed on Import</td><td class=\"align_column\">0</td>")) << table.toStdString();
    // The HTML report: the import finished, every table in the chart.
    {
        const HtmlReport html = htmlReport(results, home.path());
        EXPECT_EQ(html.importEnd, "finished");
        EXPECT_NE(html.general.find("The import finished: "), std::string::npos) << html.general;
        EXPECT_EQ(html.chart.find("import"), std::string::npos) << html.chart;
    }

    // The rows arrived, table by table.
    for (const char* t : kTables) {
        SCOPED_TRACE(t);
        const std::string expected = sqlite(std::string("SELECT count(*) FROM ") + t);
        EXPECT_EQ(pg.query(std::string("SELECT count(*) FROM ") + t, kDatabase), expected);
    }

    // Back on page 6, the finished run's status tree: each table done, with
    // the rows it exported.
    m_wizard->back();
    ASSERT_EQ(m_wizard->currentId(), 6);
    execution->findChild<QTabWidget*>()->setCurrentIndex(0);
    widget<QToolButton>("me_btn_obj_tree_view")->click();
    {
        auto* view = execution->findChild<QTreeView*>();
        view->expandAll();
        view->resizeColumnToContents(0);
        TreeItem* tables = execution->treeModel()->convertingItem()->getChildByName("Tables");
        ASSERT_NE(tables, nullptr);
        EXPECT_EQ(tables->childCount(), int(std::size(kTables)) - 1);
        for (TreeItem* object : tables->children()) {
            const std::string name = object->data(0).toString().toStdString();
            SCOPED_TRACE(name);
            EXPECT_EQ(object->status(), Ok);
            TreeItem* data = object->getChildByName("Exporting Data");
            ASSERT_NE(data, nullptr);
            EXPECT_EQ(data->data(1).toString().toStdString(),
                      "Ok (" + sqlite("SELECT count(*) FROM " + name) + " rows)");
        }
        shoot("page-6-status-tree");
    }

    // A rerun into the target it filled: the wizard names the run's objects
    // there, Replace drops and creates them again (the view among them), the
    // target's schema is the one the first run made, and the same rows
    // arrive.
    const std::string schema = SchemaDump(kDatabase);
    EXPECT_NE(schema.find("CREATE VIEW public.order_totals AS"), std::string::npos) << schema;
    widget<QToolButton>("me_btn_conv_out_view")->click();
    {
        MorvaneDMWzd::testing::ModalAnswer replace("Replace");
        startConversion->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_TRUE(replace.answered());
        EXPECT_TRUE(replace.text().contains("\npublic.customers\n")) << replace.text().toStdString();
    }
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n"
                                        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    shoot("page-7-rerun");
    EXPECT_EQ(SchemaDump(kDatabase), schema);
    EXPECT_TRUE(completing->findChild<QLabel*>("mr_sum_table")->text().contains(
        "<td>Failed on Import</td><td class=\"align_column\">0</td>"));
    for (const char* t : kTables) {
        SCOPED_TRACE(t);
        const std::string expected = sqlite(std::string("SELECT count(*) FROM ") + t);
        EXPECT_EQ(pg.query(std::string("SELECT count(*) FROM ") + t, kDatabase), expected);
    }

    // The report, run and summary pages with the run's data on the screens
    // the wizard is walked on, a small and a large one: the window takes
    // the screen's size and each control of the page lies whole inside it
    // (the contents of a scrolled view aside).
    for (int id : {7, 6, 5}) {
        SCOPED_TRACE(id);
        if (id != 7)
            m_wizard->back();
        QApplication::processEvents();
        ASSERT_EQ(m_wizard->currentId(), id);
        for (const QSize screen : {QSize(1024, 768), QSize(1600, 1000)}) {
            const QString size = QString("%1x%2").arg(screen.width()).arg(screen.height());
            SCOPED_TRACE(size.toStdString());
            resizeAndSettle(screen);
            EXPECT_EQ(m_wizard->size(), screen);
            QWidget* page = m_wizard->currentPage();
            const QRect whole = QRect(page->mapTo(m_wizard.get(), QPoint(0, 0)), page->size());
            EXPECT_TRUE(m_wizard->rect().contains(whole)) << whole.width() << "x" << whole.height();
            QStringList cut;
            for (QWidget* child : page->findChildren<QWidget*>()) {
                if (!child->isVisibleTo(page))
                    continue;
                bool scrolled = false;
                for (QWidget* up = child->parentWidget(); up && up != page && !scrolled; up = up->parentWidget())
                    scrolled = qobject_cast<QAbstractScrollArea*>(up) != nullptr;
                if (scrolled)
                    continue;
                const QRect at(child->mapTo(page, QPoint(0, 0)), child->size());
                if (!page->rect().contains(at))
                    cut << child->objectName() +
                               QString(" (%1,%2 %3x%4)").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height());
            }
            EXPECT_EQ(cut.join(", ").toStdString(), "");
            shoot(QString("page-%1-%2").arg(id).arg(size).toUtf8().constData());
        }
    }

    // The password is nowhere: no argv during the run, no file of the
    // project or results folders in the clear, no log.
    EXPECT_GT(scanner.childrenSeen, 0) << "the scans saw the children";
    EXPECT_TRUE(scanner.leaks.empty()) << scanner.leaks.front();
    const QByteArray secret = QByteArray::fromStdString(password);
    EXPECT_EQ(filesHolding(project, secret), QStringList());
    // The import scripts take the password from the launcher's environment:
    // no file of the results folder holds it, the password script included.
    EXPECT_EQ(filesHolding(home.qpath(), secret).join(", ").toStdString(), "");
    const QFileInfo ini(project + "/morvane_db.ini");
    if (ini.exists())
        EXPECT_EQ(ini.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                  QFile::Permissions());
}

// A migration whose password the user gave on the target page without
// saving it; a later session names the same target with the password field
// left empty and presses Start Import. The results folder never held the
// password, so that import has none: it stops at its password step, naming
// the variable, and the target keeps what the first session loaded.
TEST_F(WizardMigration, ALaterSessionWithoutThePasswordImportsWithNoneLeftOnDisk)
{
    PgServer& pg = PgServer::instance();
    const std::string role = "wz_again";
    const std::string db = "wz_again_db";
    const std::string password = makePassword();
    pg.query("DROP DATABASE IF EXISTS " + db);
    pg.query("DROP ROLE IF EXISTS " + role);
    morvane::testing::MakePgPasswordRole(pg, role, password, {db});
    const fs::path shop = home.path() / "shop-again.db";
    fs::copy_file(MORVANE_EXAMPLE_SHOP_DB, shop);
    const QByteArray secret = QByteArray::fromStdString(password);

    auto toExecutionPage = [&](const std::string& typed) {
        ASSERT_NO_FATAL_FAILURE(toObjectsPage(shop, db));
        while (m_wizard->currentId() > 2)
            m_wizard->back();
        widget<QLineEdit>("to_fld_user_name")->setText(QString::fromStdString(role));
        widget<QLineEdit>("to_fld_user_pass")->setText(QString::fromStdString(typed));
        widget<QCheckBox>("to_cb_save_password")->setChecked(false);
        ASSERT_NO_FATAL_FAILURE(next(3));
        widget<QPushButton>("os_btn_add_all")->click();
        ASSERT_NO_FATAL_FAILURE(next(4));
        ASSERT_NO_FATAL_FAILURE(next(5));
        ASSERT_NO_FATAL_FAILURE(next(6));
    };
    auto state = [&] {
        return pg.query("SELECT coalesce(string_agg(relname || ':' || oid || ':' || relfilenode, ',' ORDER BY "
                        "relname), '') FROM pg_class WHERE relkind = 'r' AND relnamespace = 'public'::regnamespace",
                        db) +
               " " + pg.query("SELECT count(*) FROM orders", db);
    };

    // The first session converts and imports with the password it was given.
    ASSERT_NO_FATAL_FAILURE(toExecutionPage(password));
    {
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_FALSE(box.answered()) << box.text().toStdString();
    }
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n"
                                        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    const std::string first = state();
    ASSERT_EQ(pg.query("SELECT count(*) FROM orders", db), sqlite("SELECT count(*) FROM orders"));
    EXPECT_EQ(filesHolding(home.qpath() + "/results", secret).join(", ").toStdString(), "");

    // A new session with the field empty: the import it starts has no
    // password, and says so by name.
    m_wizard.reset();
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;
    ASSERT_NO_FATAL_FAILURE(toExecutionPage(""));
    auto* execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
    auto* startImport = widget<QPushButton>("me_btn_imp_start");
    ASSERT_TRUE(startImport->isEnabled());
    {
        MorvaneDMWzd::testing::ModalAnswer earlier("Import");
        MorvaneDMWzd::testing::ModalAnswer existing("Replace");
        ASSERT_EQ(execution->run()->getImportStatus(), VqQtApp::NotStarted);
        startImport->click();
        waitFor([&] { return earlier.answered(); }, 30000);
        QApplication::processEvents();
        EXPECT_TRUE(earlier.answered()) << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
        EXPECT_TRUE(earlier.text().startsWith("The results folder holds a finished run of an earlier session"))
            << earlier.text().toStdString();
        // Its title is of the run it asks about, not "another target".
        EXPECT_EQ(earlier.title(), "A run of an earlier session");
        waitFor([&] { return execution->run()->stage() == ExecutionRun::Idle &&
                             execution->run()->getImportStatus() != VqQtApp::NotStarted &&
                             execution->run()->getImportStatus() != VqQtApp::Running; },
                120000);
    }
    ASSERT_EQ(execution->run()->stage(), ExecutionRun::Idle);
    const QString said = widget<QTextEdit>("me_box_imp_out")->toPlainText();
    EXPECT_TRUE(said.contains("MORVANE_TARGET_PASSWORD is not set")) << said.toStdString();
    EXPECT_EQ(state(), first);
    EXPECT_EQ(filesHolding(home.qpath() + "/results", secret).join(", ").toStdString(), "");
    EXPECT_EQ(filesHolding(home.qpath() + "/project", secret).join(", ").toStdString(), "");

    // The report of this import says what it did, never what the first
    // session's import did: no table reached, none "Ok", no rows.
    const RunReport report = readRunReport(runReportDataPath(home.qpath() + "/results"));
    ASSERT_TRUE(report.found);
    ASSERT_EQ(report.tables.size(), 4);
    for (const ReportTable& table : report.tables) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_EQ(table.import, "Not started");
        EXPECT_EQ(table.loaded, -1);
    }
    // And so does the report page: an import that reached nothing, the
    // tables counted as not reached, no word of the conversion, which did
    // not run in this session.
    waitFor([&] { return m_wizard->currentId() == 7; }, 30000);
    ASSERT_EQ(m_wizard->currentId(), 7);
    shoot("import-without-password-page-7");
    const QString note = m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_table_text")->text();
    EXPECT_TRUE(note.contains("It ended before it reached any object of the run: nothing was loaded."))
        << note.toStdString();
    EXPECT_FALSE(note.contains("may be partly loaded")) << note.toStdString();
    EXPECT_FALSE(note.contains("Conversion result is worse")) << note.toStdString();
    EXPECT_TRUE(note.contains("The import had no password for the target")) << note.toStdString();
    // The run's objects the import never reached are the 4 tables and the
    // view: each is an object not imported.
    EXPECT_EQ(report.convertedObjects, 5);
    EXPECT_EQ(widget<QLabel>("mr_sum_text_fail_qty")->text(), "Failed or not reached 5 object(s)");
    // The summary counts the run's objects as the chart does, not the
    // conversion this session did not run.
    EXPECT_TRUE(widget<QLabel>("mr_sum_table")->text().contains(
        "<td>Number of Selected Objects</td><td class=\"align_column\">5, 0 additional object(s)</td>"))
        << widget<QLabel>("mr_sum_table")->text().toStdString();
    // The HTML report: the import failed before its first object, nothing
    // loaded, and its chart counts as not imported the objects the page
    // counts as not reached, and nothing else.
    {
        const HtmlReport html = htmlReport(home.qpath() + "/results", home.path());
        EXPECT_EQ(html.importEnd, "failed before its first object");
        EXPECT_NE(html.general.find("The import failed before its first object: "), std::string::npos) << html.general;
        EXPECT_NE(html.general.find("Nothing of the run was loaded."), std::string::npos) << html.general;
        const QString failed = widget<QLabel>("mr_sum_text_fail_qty")->text();
        const std::string slice = "Not imported: ";
        const std::size_t at = html.chart.find(slice);
        ASSERT_NE(at, std::string::npos) << html.chart;
        const std::string count = html.chart.substr(at + slice.size(), html.chart.find('\n', at) - at - slice.size());
        EXPECT_EQ("Failed or not reached " + count + " object(s)", failed.toStdString()) << html.chart;
        EXPECT_NE(html.chart.find("\nslices: 1"), std::string::npos) << html.chart;
    }
    EXPECT_EQ(widget<QLabel>("mr_sum_text_fail_perc")->text(), "100%");
    // In the default window, and at 1024x768, every line of the note shows.
    for (const QSize size : {m_wizard->size(), QSize(1024, 768)}) {
        resizeAndSettle(size);
        auto* noteText = m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_table_text");
        EXPECT_GE(noteText->height(), noteText->heightForWidth(noteText->width())) << size.width();
        expectLegendWhole(size);
        shoot(QString("import-without-password-page-7-%1").arg(size.width()).toStdString().c_str());
    }
}

// The column type grid shows a table; back on the objects page the user
// refreshes the tables while one of them has left the source. The grid
// that still shows that table reads nothing freed, the other tables stay
// selected with the type the user gave a column, and the user is told
// which table went.
TEST_F(WizardMigration, RefreshAfterTheMappingGridKeepsTheSelectionAndItsEdits)
{
    const fs::path copy = home.path() / "shop-refresh.db";
    fs::copy_file(MORVANE_EXAMPLE_SHOP_DB, copy);
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(copy, "postgres"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));

    QAbstractItemModel* grid = showTypeGrid("customers");
    ASSERT_NE(grid, nullptr);
    const int emailRow = gridRow(grid, "email");
    ASSERT_GE(emailRow, 0);
    ASSERT_TRUE(grid->setData(grid->index(emailRow, 3), "varchar(321)"));
    ASSERT_NE(showTypeGrid("orders"), nullptr);
    grid = showTypeGrid("order_lines");
    ASSERT_NE(grid, nullptr);
    ASSERT_GT(grid->rowCount(), 0);
    QTableView* shownGrid = nullptr;
    for (QTableView* view : m_wizard->specificPage(4)->findChildren<QTableView*>())
        if (view->model() == grid)
            shownGrid = view;
    ASSERT_NE(shownGrid, nullptr);
    shoot("refresh-grid-before");

    m_wizard->back();
    ASSERT_EQ(m_wizard->currentId(), 3);
    // order_lines leaves the source behind the wizard's back.
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", "-bail", copy.string(), "DROP TABLE order_lines"}).exitCode, 0);

    // Right-click on Tables, Refresh, as the user does; the text of the box
    // that names what went.
    auto* page = static_cast<DbObjectsPage*>(m_wizard->specificPage(3));
    QTreeView* sourceTree = page->sourceTree();
    auto refreshTables = [&]() -> QString {
        sourceTree->expandAll();
        const QModelIndexList tablesFolder = sourceTree->model()->match(
            sourceTree->model()->index(0, 0), Qt::DisplayRole, "Tables", 1, Qt::MatchRecursive | Qt::MatchExactly);
        if (tablesFolder.size() != 1) {
            ADD_FAILURE() << "no Tables folder in the source tree";
            return {};
        }
        sourceTree->selectionModel()->select(tablesFolder[0],
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        sourceTree->selectionModel()->setCurrentIndex(tablesFolder[0], QItemSelectionModel::NoUpdate);
        bool refreshChosen = false;
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        // The menu runs its own loop: its action is chosen from inside it.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                if (action->text() == "Refresh") {
                    menu->setActiveAction(action);
                    refreshChosen = true;
                }
            QTest::keyClick(menu, refreshChosen ? Qt::Key_Return : Qt::Key_Escape);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, sourceTree->visualRect(tablesFolder[0]).center());
        QApplication::sendEvent(sourceTree->viewport(), &event);
        QApplication::processEvents();
        EXPECT_TRUE(refreshChosen) << "the menu of Tables offers Refresh";
        EXPECT_TRUE(box.answered()) << "the user is told of the tables that went";
        return box.text();
    };
    {
        const QString told = refreshTables();
        EXPECT_TRUE(told.contains("\nTables: order_lines")) << told.toStdString();
        EXPECT_FALSE(told.contains("customers")) << told.toStdString();
    }
    shoot("refresh-objects-after");

    // The grid that showed the table that went (the options tree has moved
    // on to a neighbour): every cell read and painted without touching the
    // freed columns (the test tree runs under ASan).
    for (int row = 0; row < grid->rowCount(); ++row)
        for (int column = 0; column < grid->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole, Qt::FontRole})
                grid->index(row, column).data(role);
    EXPECT_FALSE(shownGrid->grab().isNull());

    // The selection: every table but the one that went.
    DMDatabase* selection = m_wizard->targetObjectsModel()->dmDatabase();
    ASSERT_NE(selection, nullptr);
    DMAbstractObject* tables = selection->find("Tables", 0);
    ASSERT_NE(tables, nullptr);
    QSet<DMAbstractObject*> selected;
    tables->objects(selected);
    QStringList names;
    for (DMAbstractObject* object : selected)
        names << object->attribute(DMAbstractObject::AttrName).toString();
    names.sort();
    EXPECT_EQ(names.join(",").toStdString(), "customers,orders,products");

    // On to the options again: the edit the user made is there, and the grid
    // edits as before.
    ASSERT_NO_FATAL_FAILURE(next(4));
    grid = showTypeGrid("customers");
    ASSERT_NE(grid, nullptr);
    const int row = gridRow(grid, "email");
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->index(row, 3).data().toString(), "varchar(321)");
    EXPECT_TRUE(grid->index(row, 3).data(Qt::FontRole).isValid()) << "a changed type is shown bold";
    EXPECT_TRUE(grid->setData(grid->index(row, 3), "varchar(400)"));
    EXPECT_EQ(grid->index(row, 3).data().toString(), "varchar(400)");
    shoot("refresh-grid-after");
    QTreeView* optionsTree = static_cast<ConversionOptionsPage*>(m_wizard->specificPage(4))->tree();
    EXPECT_TRUE(optionsTree->model()
                    ->match(optionsTree->model()->index(0, 0), Qt::DisplayRole, "order_lines", -1,
                            Qt::MatchRecursive | Qt::MatchExactly)
                    .isEmpty())
        << "the table that went is no longer in the options tree";

    // Every table the user kept goes too, while the grid shows one of them:
    // the options tree has no table left to move to, and the grid that
    // showed the last one reads nothing freed (the test tree runs under
    // ASan).
    QAbstractItemModel* types = showTypeGrid("orders");
    ASSERT_NE(types, nullptr);
    ASSERT_GT(types->rowCount(), 0);
    m_wizard->back();
    ASSERT_EQ(m_wizard->currentId(), 3);
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", "-bail", copy.string(),
                                            "DROP TABLE customers; DROP TABLE orders; DROP TABLE products"})
                  .exitCode,
              0);
    {
        const QString told = refreshTables();
        EXPECT_TRUE(told.contains("\nTables: customers\nTables: orders\nTables: products")) << told.toStdString();
    }
    // Whether the grid still lists the rows of the table that went or the
    // page has emptied it already depends on when its queued update runs;
    // either way no row reads or takes anything.
    for (int row = 0; row < types->rowCount(); ++row)
        for (int column = 0; column < types->columnCount(); ++column)
            for (int role : {Qt::DisplayRole, Qt::EditRole, Qt::CheckStateRole, Qt::FontRole})
                EXPECT_FALSE(types->index(row, column).data(role).isValid()) << row << "," << column;
    if (types->rowCount() > 0) {
        EXPECT_FALSE(types->setData(types->index(0, 3), "text"));
        EXPECT_FALSE(types->setData(types->index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    }
    EXPECT_FALSE(m_wizard->grab().isNull());
    selected.clear();
    tables->objects(selected);
    EXPECT_TRUE(selected.isEmpty());
    QSet<DMAbstractObject*> views;
    if (DMAbstractObject* folder = selection->find("Views", 0))
        folder->objects(views);
    EXPECT_EQ(views.size(), 1) << "the view stays selected";
    shoot("refresh-all-tables-gone");
}

// One table of the source has a column type the rules cannot carry: with
// /NSTOP (the wizard's default) the converter fails it, writes everything
// of the other tables and its run marker, and ends with a non-zero code.
// The wizard names the failed table and asks; Import loads the good tables
// with the real VQImLA, and the failed one stays out of the target.
TEST_F(WizardMigration, ATableThatFailsConversionLeavesTheOthersToImport)
{
    const fs::path source = home.path() / "one-bad.db";
    for (const char* sql :
         {"CREATE TABLE good_a (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO good_a VALUES (1, 'it''s'), (2, 'b');",
          "CREATE TABLE \"good b\" (id INTEGER, price REAL); INSERT INTO \"good b\" VALUES (1, 1.5), (2, 2.5), (3, 0);",
          "CREATE TABLE odd_type (id INTEGER, shape WEIRD TYPE(1,2)); INSERT INTO odd_type VALUES (1, 'x');"})
        ASSERT_EQ(morvane::testing::runProcess({"sqlite3", "-bail", source.string(), sql}).exitCode, 0) << sql;
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_partial");
    pg.query("CREATE DATABASE wz_partial");
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(source, "wz_partial"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_TRUE(widget<QTextEdit>("sp_fld_cmd")->toPlainText().contains("/NSTOP"));
    ASSERT_NO_FATAL_FAILURE(next(6));
    auto* execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
    {
        MorvaneDMWzd::testing::ModalAnswer box("Import");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().startsWith("The conversion failed for 1 object(s):\n\nTables: odd_type\n\n"))
            << box.text().toStdString();
    }
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n"
                                        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    shoot("partial-page-7");
    EXPECT_EQ(execution->run()->conversionEnd().outcome, VqQtApp::StageOutcome::Failed);
    EXPECT_NE(execution->run()->conversionEnd().exitCode, 0);
    EXPECT_EQ(execution->run()->importEnd().outcome, VqQtApp::StageOutcome::Finished);
    EXPECT_EQ(execution->run()->conversionFailures(), QStringList{"Tables: odd_type"});
    const QString converted = widget<QTextEdit>("me_box_conv_out")->toPlainText();
    EXPECT_TRUE(converted.contains("The conversion failed for 1 object(s):\nTables: odd_type")) << converted.toStdString();

    // The good tables arrived whole; the failed one is not in the target.
    EXPECT_EQ(pg.query("SELECT count(*) FROM good_a", "wz_partial"), "2");
    EXPECT_EQ(pg.query("SELECT name FROM good_a WHERE id = 1", "wz_partial"), "it's");
    EXPECT_EQ(pg.query("SELECT count(*) FROM \"good b\"", "wz_partial"), "3");
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE tablename = 'odd_type'", "wz_partial"), "0");
    const QString note = m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_table_text")->text();
    EXPECT_TRUE(note.contains("The conversion failed with exit code ")) << note.toStdString();
    EXPECT_TRUE(note.contains("at 100%: 2 of 3 selected object(s) converted, 1 failed")) << note.toStdString();
    EXPECT_TRUE(note.contains("The import finished: 2 object(s) migrated, 0 failed.")) << note.toStdString();

    // The report, in its data and on the page: each table with the rows it
    // exported and loaded, the failed one (named in its row) with the
    // converter's own reason, never a pointer to the log; the source named.
    const RunReport report = readRunReport(runReportDataPath(home.qpath() + "/results"));
    ASSERT_TRUE(report.found);
    EXPECT_EQ(report.source, "SQLite");
    // As the reader reads it: the places a long word may break at aside.
    const QString tables =
        m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_tables")->text().remove(QChar(0x200B));
    EXPECT_TRUE(tables.contains("Tables from SQLite into PostgreSQL")) << tables.toStdString();
    std::map<std::string, ReportTable> byName;
    for (const ReportTable& table : report.tables)
        byName[table.name.section('.', -1).toStdString()] = table;
    ASSERT_EQ(byName.size(), 3u);
    for (const auto& [name, rows] : std::map<std::string, qint64>{{"good_a", 2}, {"good b", 3}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(byName[name].exported, rows);
        EXPECT_EQ(byName[name].loaded, rows);
        EXPECT_EQ(byName[name].message, "");
    }
    const QString why = byName["odd_type"].message;
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(why.contains("see the log")) << why.toStdString();
    // The parser's own reason: the column type it does not know.
    EXPECT_TRUE(why.contains("the grammar does not know it")) << why.toStdString();
    // The page shows the message's lines (a flagged statement's text
    // among them) as lines of the cell.
    EXPECT_TRUE(tables.contains(why.toHtmlEscaped().replace("\n", "<br/>"))) << tables.toStdString();
    shoot("partial-page-7-tables");
}

// A finished migration into one database; the user then names another on
// the target page and presses Start Import. The run's scripts import into
// the database they were made for: the wizard names both targets and asks,
// and Stop leaves both databases as they were. After a restart a run made
// for another target than the page's is not offered at all; for its own
// target it is, after the question.
TEST_F(WizardMigration, StartImportLoadsOnlyARunMadeForTheTargetOnThePage)
{
    PgServer& pg = PgServer::instance();
    for (const std::string db : {"wz_first", "wz_second"}) {
        pg.query("DROP DATABASE IF EXISTS " + db);
        pg.query("CREATE DATABASE " + db);
    }
    const fs::path shop = home.path() / "shop-targets.db";
    fs::copy_file(MORVANE_EXAMPLE_SHOP_DB, shop);
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(shop, "wz_first"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    {
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_FALSE(box.answered()) << box.text().toStdString();
    }
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n"
                                        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    // Each table of a database with its object id and the file of its rows,
    // and its rows: a table dropped, created again, emptied or loaded again
    // changes one of them.
    auto state = [&](const char* db) {
        std::string tables = pg.query("SELECT coalesce(string_agg(relname || ':' || oid || ':' || relfilenode, ',' "
                                      "ORDER BY relname), '') FROM pg_class WHERE relkind = 'r' AND relnamespace = "
                                      "'public'::regnamespace",
                                      db);
        if (!tables.empty())
            for (const char* t : {"customers", "products", "orders", "order_lines"})
                tables += std::string(" ") + t + "=" + pg.query(std::string("SELECT count(*) FROM ") + t, db);
        return tables;
    };
    const std::string first = state("wz_first");
    ASSERT_NE(first, "");
    ASSERT_EQ(state("wz_second"), "");

    // Back to the target page, where the user names the other database.
    while (m_wizard->currentId() > 2)
        m_wizard->back();
    widget<QLineEdit>("to_fld_db")->setText("wz_second");
    ASSERT_NO_FATAL_FAILURE(next(3));
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    auto* execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
    auto* startImport = widget<QPushButton>("me_btn_imp_start");
    // This session's run is offered, and asked about.
    ASSERT_TRUE(startImport->isEnabled());
    {
        MorvaneDMWzd::testing::ModalAnswer box("Stop");
        startImport->click();
        waitFor([&] { return box.answered(); }, 30000);
        QApplication::processEvents();
        ASSERT_TRUE(box.answered());
        EXPECT_TRUE(box.text().contains("Run's target: PostgreSQL, host 127.0.0.1, port " +
                                        QString::number(pg.port()) + ", database wz_first"))
            << box.text().toStdString();
        EXPECT_TRUE(box.text().contains("Target page: PostgreSQL, host 127.0.0.1, port " +
                                        QString::number(pg.port()) + ", database wz_second"))
            << box.text().toStdString();
        EXPECT_EQ(box.title(), "The run is for another target");
    }
    shoot("other-target-asked");
    EXPECT_EQ(execution->run()->stage(), ExecutionRun::Idle);
    EXPECT_NE(execution->run()->getImportStatus(), VqQtApp::Running);
    const QString said = widget<QTextEdit>("me_box_imp_out")->toPlainText();
    EXPECT_TRUE(said.contains("The import was not started: the finished run in the results folder was made for "
                              "PostgreSQL"))
        << said.toStdString();
    EXPECT_EQ(state("wz_first"), first);
    EXPECT_EQ(state("wz_second"), "");

    // A restart with the other database on the target page: the folder's
    // run is not this session's and was made for another target, so Start
    // Import is not offered, and an import asked for anyway is refused with
    // both targets named.
    m_wizard.reset();
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(shop, "wz_second"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
    startImport = widget<QPushButton>("me_btn_imp_start");
    EXPECT_FALSE(startImport->isEnabled());
    EXPECT_TRUE(startImport->toolTip().contains("database wz_first")) << startImport->toolTip().toStdString();
    shoot("other-target-restart");
    execution->run()->startImport();
    EXPECT_EQ(execution->run()->stage(), ExecutionRun::Idle);
    const QString refused = widget<QTextEdit>("me_box_imp_out")->toPlainText();
    EXPECT_TRUE(refused.contains("The import was not started: the finished run in the results folder was made for "
                                 "another target"))
        << refused.toStdString();
    EXPECT_TRUE(refused.contains("database wz_second")) << refused.toStdString();
    EXPECT_EQ(state("wz_first"), first);
    EXPECT_EQ(state("wz_second"), "");

    // The run's own database on the page: offered, and asked about first,
    // since no import of this session made it.
    while (m_wizard->currentId() > 2)
        m_wizard->back();
    widget<QLineEdit>("to_fld_db")->setText("wz_first");
    ASSERT_NO_FATAL_FAILURE(next(3));
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    ASSERT_TRUE(startImport->isEnabled());
    {
        MorvaneDMWzd::testing::ModalAnswer box("Stop");
        startImport->click();
        waitFor([&] { return box.answered(); }, 30000);
        QApplication::processEvents();
        ASSERT_TRUE(box.answered());
        EXPECT_TRUE(box.text().startsWith("The results folder holds a finished run of an earlier session"))
            << box.text().toStdString();
        EXPECT_EQ(box.title(), "A run of an earlier session");
    }
    EXPECT_EQ(state("wz_first"), first);
}

// A conversion that does not start because its source cannot be reached
// (a folder where the SQLite file was, which the driver cannot open and
// does not replace with an empty database) writes nothing: Start Import stays as it
// was, and the page says whose run it would import. Before any run of the
// folder there is none, and the button is off; after a whole run it stays
// on, named as that earlier run with the time its marker was written.
TEST_F(WizardMigration, AConversionThatDidNotStartSaysWhichRunStartImportWouldLoad)
{
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_unreached");
    pg.query("CREATE DATABASE wz_unreached");
    const fs::path shop = home.path() / "shop-unreached.db";
    const fs::path away = home.path() / "shop-away.db";
    fs::copy_file(MORVANE_EXAMPLE_SHOP_DB, shop);
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(shop, "wz_unreached"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    auto* startImport = widget<QPushButton>("me_btn_imp_start");
    auto* output = widget<QTextEdit>("me_box_conv_out");
    const QString marker = home.qpath() + "/results/morvane_run.marker";
    struct Case {
        const char* name;
        bool earlierRun;
        const char* said;
    };
    const Case cases[] = {
        {"no-run-yet", false,
         "Start Import is not available: this conversion did not start, and the results folder holds no finished "
         "run to import."},
        {"earlier-run", true, "Start Import imports the earlier run in the results folder, written "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.earlierRun) {
            // A whole run with its import, from the file in its place.
            fs::remove(shop);
            fs::rename(away, shop);
            MorvaneDMWzd::testing::ModalAnswer box("OK");
            widget<QPushButton>("me_btn_conv_start")->click();
            waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
            EXPECT_FALSE(box.answered()) << box.text().toStdString();
            ASSERT_EQ(m_wizard->currentId(), 7) << output->toPlainText().toStdString();
            ASSERT_TRUE(QFileInfo(marker).isFile());
            m_wizard->back();
            QApplication::processEvents();
            ASSERT_EQ(m_wizard->currentId(), 6);
        }
        fs::rename(shop, away);
        fs::create_directory(shop);
        const QByteArray markerBefore = [&] {
            QFile file(marker);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QStringList started;
        auto* execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
        const auto watch = QObject::connect(execution->run()->process(), &QProcess::started,
                                            [&] { started << execution->run()->process()->program(); });
        {
            MorvaneDMWzd::testing::ModalAnswer box("OK");
            widget<QPushButton>("me_btn_conv_start")->click();
            waitFor([&] { return output->toPlainText().contains("Start Import"); }, 60000);
            EXPECT_FALSE(box.answered()) << box.text().toStdString();
        }
        QObject::disconnect(watch);
        const QString shown = output->toPlainText();
        EXPECT_TRUE(shown.contains("The conversion was not started: the source could not be reached"))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.said)) << shown.toStdString();
        EXPECT_EQ(started, QStringList());
        EXPECT_EQ(startImport->isEnabled(), c.earlierRun);
        EXPECT_EQ(widget<QProgressBar>("me_pbar")->format(), "Conversion not started");
        if (c.earlierRun) {
            // Named by the time the run wrote its marker, which is as it was.
            const QString written = QFileInfo(marker).lastModified().toString("yyyy-MM-dd HH:mm:ss");
            EXPECT_TRUE(shown.contains("written " + written + "; this conversion did not start and wrote nothing."))
                << shown.toStdString();
            EXPECT_EQ(startImport->toolTip(), "Imports the earlier run in the results folder, written " + written +
                                                  "; the last conversion did not start and wrote nothing.");
            EXPECT_EQ(execution->run()->incompleteOutputReason(), "");
        } else {
            EXPECT_TRUE(startImport->toolTip().startsWith("Start Import is not available: the last conversion did "
                                                          "not start"))
                << startImport->toolTip().toStdString();
        }
        QFile after(marker);
        EXPECT_EQ(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray(), markerBefore);
        shoot(c.earlierRun ? "unreached-source-earlier-run" : "unreached-source-no-run");
    }
}

// A project chosen inside a session, after the source was read, with the
// same data source: the next pages show that project's selection (its one
// table, not the five of the project before), and its morvane.xml is
// written with it; one whose morvane.xml is cut is named with its fault and
// keeps its file as it was.
TEST_F(WizardMigration, AProjectChosenInsideASessionIsReadAsAtTheStartOfOne)
{
    const fs::path source = home.path() / "switch.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", "-bail", source.string(),
                                            "CREATE TABLE t1 (id INTEGER PRIMARY KEY); INSERT INTO t1 VALUES (1);"})
                  .exitCode,
              0);
    auto total = [&] { return widget<QLabel>("sp_text_total_obj_qty")->text(); };
    auto selected = [&] { return m_wizard->targetObjectsModel()->dmDatabase()->objectsCount(); };
    const QString one = home.qpath() + "/one";

    // A first session makes the project of the one table, then the source
    // gets four more.
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(source, "postgres"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    EXPECT_TRUE(total().contains("Total 1 object(s)")) << total().toStdString();
    m_wizard.reset();
    delete DMWizard::m_dbConnector;
    DMWizard::m_dbConnector = nullptr;
    ASSERT_TRUE(QDir().rename(home.qpath() + "/project", one));
    const QByteArray oneFile = [&] {
        QFile file(one + "/morvane.xml");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_TRUE(oneFile.contains("\"t1\"")) << oneFile.toStdString();
    for (const char* table : {"t2", "t3", "t4", "t5"})
        ASSERT_EQ(morvane::testing::runProcess({"sqlite3", "-bail", source.string(),
                                                std::string("CREATE TABLE ") + table + " (id INTEGER PRIMARY KEY);"})
                      .exitCode,
                  0);

    // The second session selects all five in a new project, then goes back
    // and chooses the first project.
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(source, "postgres"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    EXPECT_TRUE(total().contains("Total 5 object(s)")) << total().toStdString();
    auto chooseProject = [&](const QString& folder) {
        while (m_wizard->currentId() > 0)
            m_wizard->back();
        auto* welcome = static_cast<WelcomePage*>(m_wizard->specificPage(0));
        welcome->projectPathComboBox()->insertItem(0, folder);
        welcome->projectPathComboBox()->setCurrentIndex(0);
        QApplication::processEvents();
        ASSERT_EQ(welcome->currentProjectDir(), folder);
        widget<QLineEdit>("wp_fld_exp_dir")->setText(folder + "/results");
        ASSERT_NO_FATAL_FAILURE(next(1));
        if (auto* dsnMode = m_wizard->findChild<QRadioButton*>("so_cb_src_sys_dsn"))
            dsnMode->setChecked(true);
        widget<QComboBox>("so_dd_src_sys_dsn")->setCurrentText("source");
    };
    ASSERT_NO_FATAL_FAILURE(chooseProject(one));
    ASSERT_NO_FATAL_FAILURE(next(2));
    ASSERT_NO_FATAL_FAILURE(next(3));
    shoot("project-switched-objects");
    EXPECT_EQ(selected(), 1);
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    EXPECT_TRUE(total().contains("Total 1 object(s)")) << total().toStdString();
    {
        QFile file(one + "/morvane.xml");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        EXPECT_TRUE(written.contains("\"t1\"")) << written.toStdString();
        for (const char* other : {"\"t2\"", "\"t5\""})
            EXPECT_FALSE(written.contains(other)) << written.toStdString();
    }

    // A project whose file was cut: named with its fault, nothing selected,
    // and its file left as it was.
    const QString cut = home.qpath() + "/cut";
    ASSERT_TRUE(QDir().mkpath(cut));
    const QByteArray half = oneFile.left(oneFile.size() / 2);
    {
        QFile file(cut + "/morvane.xml");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(half);
    }
    ASSERT_NO_FATAL_FAILURE(chooseProject(cut));
    {
        MorvaneDMWzd::testing::ModalAnswer fault("OK");
        ASSERT_NO_FATAL_FAILURE(next(2));
        EXPECT_TRUE(fault.answered());
        EXPECT_TRUE(fault.text().contains("morvane.xml")) << fault.text().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(next(3));
    EXPECT_EQ(selected(), 0);
    QFile kept(cut + "/morvane.xml");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), half);
}

// An import into a PostgreSQL database without the schema its tables go
// into: every import into PostgreSQL also prints psql's notice 'extension
// "plpgsql" already exists, skipping', which once made the advice say that
// the objects existed. The advice is the missing schema's, with the error
// line that shows it; the page says nothing of the conversion's quality,
// and holds its note whole at 1024x768 and in the default window.
TEST_F(WizardMigration, AFailedImportIntoPostgreSqlIsAdvisedByItsErrorNotByANotice)
{
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_noschema");
    pg.query("CREATE DATABASE wz_noschema");
    pg.query("DROP SCHEMA public CASCADE", "wz_noschema");
    const fs::path shop = home.path() / "shop-noschema.db";
    fs::copy_file(MORVANE_EXAMPLE_SHOP_DB, shop);
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(shop, "wz_noschema"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    {
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
    }
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    QFile echo(importEchoLogPath(home.qpath() + "/results"));
    ASSERT_TRUE(echo.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(echo.readAll());
    // The notice is there, as in every such import.
    ASSERT_TRUE(log.contains("already exists, skipping")) << log.toStdString();

    const QString note = m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_table_text")->text();
    EXPECT_TRUE(note.contains("A schema the objects go into does not exist in the target")) << note.toStdString();
    EXPECT_TRUE(note.contains("no schema has been selected to create in")) << note.toStdString();
    EXPECT_FALSE(note.contains("Objects of the run exist")) << note.toStdString();
    EXPECT_FALSE(note.contains("Conversion result is worse")) << note.toStdString();
    // Every CREATE failed: nothing is partly loaded.
    EXPECT_TRUE(note.contains("No table of the run got a row")) << note.toStdString();
    EXPECT_FALSE(note.contains("may be partly loaded")) << note.toStdString();
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relkind = 'r' AND relname = 'orders'", "wz_noschema"),
              "0");
    // The HTML report says the same: the import failed on its objects with
    // its first error, and its chart counts as many import failures as the
    // page does.
    {
        const HtmlReport html = htmlReport(home.qpath() + "/results", home.path());
        const QString failed = widget<QLabel>("mr_sum_text_fail_qty")->text();
        EXPECT_EQ(html.importEnd.rfind("failed on ", 0), 0u) << html.importEnd;
        EXPECT_NE(html.general.find("The import failed on "), std::string::npos) << html.general;
        EXPECT_NE(html.general.find("ERROR:  no schema has been selected to create in"), std::string::npos)
            << html.general;
        const std::string slice = "Failed on import: ";
        const std::size_t at = html.chart.find(slice);
        ASSERT_NE(at, std::string::npos) << html.chart;
        const std::string count = html.chart.substr(at + slice.size(), html.chart.find('\n', at) - at - slice.size());
        EXPECT_TRUE(failed.contains(" " + QString::fromStdString(count) + " object")) << failed.toStdString() << " / "
                                                                                      << html.chart;
        EXPECT_EQ(html.chart.find("Converted: "), std::string::npos) << html.chart;
    }

    // The page fits both sizes: it scrolls down only, and its note shows
    // every line, the import log's path last.
    for (const QSize size : {QSize(1024, 768), QSize(1000, 700)}) {
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        resizeAndSettle(size);
        auto* scroll = m_wizard->specificPage(7)->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible())
            << scroll->widget()->width() << " > " << scroll->viewport()->width();
        auto* noteText = m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_table_text");
        EXPECT_GE(noteText->height(), noteText->heightForWidth(noteText->width()));
        expectLegendWhole(size);
        shoot(QString("noschema-page-7-%1x%2").arg(size.width()).arg(size.height()).toStdString().c_str());
    }
}

// A MariaDB source with views (one over another, one holding a character
// beyond three-byte UTF-8) into a MariaDB database by the wizard, then again
// into the same database with Replace: every table and view is dropped and
// created again, and SHOW CREATE TABLE and SHOW CREATE VIEW of each object
// after Replace are the first run's, the views' bodies the source's, with the
// source's rows.
TEST_F(WizardMigration, ReplacesEveryTableAndViewInAMariaDbTarget)
{
    using morvane::testing::MariaDbServer;
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS wz_my_src; DROP DATABASE IF EXISTS wz_my_copy;"
             " CREATE DATABASE wz_my_src CHARACTER SET utf8mb4; CREATE DATABASE wz_my_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1");
    my.query("CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(40) NOT NULL, kind ENUM('new','old') "
             "DEFAULT 'new', tags SET('a','b'));"
             " CREATE TABLE orders (id INT PRIMARY KEY AUTO_INCREMENT, customer INT NOT NULL, amount DECIMAL(8,2),"
             " CONSTRAINT positive CHECK (amount > 0), FOREIGN KEY (customer) REFERENCES customers (id));"
             " INSERT INTO customers VALUES (1, 'Ann', 'old', 'a,b'), (2, 'Bo', DEFAULT, NULL);"
             " INSERT INTO orders (customer, amount) VALUES (1, 2.50), (1, 3.00), (2, 7.25);"
             " CREATE VIEW order_totals AS SELECT customer, SUM(amount) AS total FROM orders GROUP BY customer;"
             " CREATE VIEW big_spenders AS SELECT customer, CONCAT(total, ' 😀') AS shown FROM order_totals "
             "WHERE total > 5",
             "wz_my_src");
    const char* const objects[] = {"customers", "orders", "order_totals", "big_spenders"};
    std::ofstream(home.path() / "odbc.ini") << "[mysrc]\nDriver=" << "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so"
                                            << "\nServer=127.0.0.1\nPort=" << my.port()
                                            << "\nDatabase=wz_my_src\n";
    m_args = {std::string(MORVANE_BIN_DIR) + "/MorvaneWzd"};
    m_argv = {m_args[0].data(), nullptr};
    m_wizard = std::make_unique<DMWizard>(1, m_argv.data(), nullptr);
    ASSERT_TRUE(m_wizard->hasPages());
    m_wizard->show();
    QApplication::processEvents();
    qputenv("ASAN_OPTIONS", "detect_leaks=0");
    auto* welcome = static_cast<WelcomePage*>(m_wizard->specificPage(0));
    welcome->projectPathComboBox()->insertItem(0, home.qpath() + "/project");
    welcome->projectPathComboBox()->setCurrentIndex(0);
    widget<QLineEdit>("wp_fld_exp_dir")->setText(home.qpath() + "/results");
    ASSERT_NO_FATAL_FAILURE(next(1));
    if (auto* dsnMode = m_wizard->findChild<QRadioButton*>("so_cb_src_sys_dsn"))
        dsnMode->setChecked(true);
    widget<QComboBox>("so_dd_src_sys_dsn")->setCurrentText("mysrc");
    widget<QLineEdit>("so_fld_user_name")->setText("root");
    ASSERT_NO_FATAL_FAILURE(next(2));
    widget<QComboBox>("to_dd_target")->setCurrentText("MariaDB");
    QApplication::processEvents();
    widget<QLineEdit>("to_fld_host")->setText("127.0.0.1");
    widget<QLineEdit>("to_fld_port")->setText(QString::number(my.port()));
    widget<QLineEdit>("to_fld_db")->setText("wz_my_copy");
    widget<QLineEdit>("to_fld_user_name")->setText("root");
    ASSERT_NO_FATAL_FAILURE(next(3));
    // The tables and views, as the user picks their folders (the server's
    // accounts are the run's objects too, and no concern of this one).
    {
        auto* objectsPage = static_cast<DbObjectsPage*>(m_wizard->specificPage(3));
        QTreeView* tree = objectsPage->sourceTree();
        tree->expandAll();
        QAbstractItemModel* model = tree->model();
        tree->selectionModel()->clearSelection();
        for (const char* folder : {"Tables", "Views"}) {
            const QModelIndexList found =
                model->match(model->index(0, 0), Qt::DisplayRole, folder, 1, Qt::MatchRecursive | Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << folder;
            tree->selectionModel()->select(found[0], QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        widget<QPushButton>("os_btn_add_sel")->click();
    }
    shoot("mariadb-page-3");
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    shoot("mariadb-page-6");

    // SHOW CREATE TABLE or VIEW of an object of a database, and a view's
    // body alone (after its name's AS), which holds no definer.
    auto showCreate = [&](const std::string& database, const std::string& object) {
        return my.query("SHOW CREATE TABLE `" + object + "`", database);
    };
    auto viewBody = [&](const std::string& database, const std::string& view) {
        const std::string text = showCreate(database, view);
        const std::size_t at = text.find("` AS ");
        return at == std::string::npos ? text : text.substr(at + 5, text.find('\t', at) - at - 5);
    };
    auto rows = [&](const std::string& database, const std::string& object) {
        return my.query("SELECT * FROM `" + object + "` ORDER BY 1", database);
    };
    auto ranWhole = [&] {
        ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString()
                                            << "\n"
                                            << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
        const QString table = m_wizard->specificPage(7)->findChild<QLabel*>("mr_sum_table")->text();
        EXPECT_TRUE(table.contains("<td>Failed on Conversion</td><td class=\"align_column\">0</td>"))
            << table.toStdString();
        EXPECT_TRUE(table.contains("<td>Failed on Import</td><td class=\"align_column\">0</td>"))
            << table.toStdString() << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
        for (const char* object : objects) {
            SCOPED_TRACE(object);
            EXPECT_EQ(rows("wz_my_copy", object), rows("wz_my_src", object));
        }
        for (const char* table : {"customers", "orders"})
            EXPECT_EQ(showCreate("wz_my_copy", table), showCreate("wz_my_src", table)) << table;
        for (const char* view : {"order_totals", "big_spenders"})
            EXPECT_EQ(viewBody("wz_my_copy", view), viewBody("wz_my_src", view)) << view;
    };
    {
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_FALSE(box.answered()) << box.text().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(ranWhole());
    std::map<std::string, std::string> first;
    for (const char* object : objects)
        first[object] = showCreate("wz_my_copy", object);

    // Again into the same database: the wizard names the run's objects
    // there, views among them, and Replace drops and creates each.
    m_wizard->back();
    ASSERT_EQ(m_wizard->currentId(), 6);
    {
        MorvaneDMWzd::testing::ModalAnswer replace("Replace");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_TRUE(replace.answered());
        for (const char* object : objects)
            EXPECT_TRUE(replace.text().contains(QString("\nwz_my_copy.") + object + "\n") ||
                        replace.text().contains(QString("\nwz_my_copy.") + object))
                << object << " " << replace.text().toStdString();
    }
    shoot("mariadb-page-7-replaced");
    ASSERT_NO_FATAL_FAILURE(ranWhole());
    for (const char* object : objects)
        EXPECT_EQ(showCreate("wz_my_copy", object), first[object]) << object;
    my.query("DROP DATABASE wz_my_src; DROP DATABASE wz_my_copy");
}

namespace {

// The mode of the file or folder at path (a link itself, not what it
// names), or -1 when there is none.
int modeOf(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

} // namespace

// A user whose shell has umask 000 walks the wizard through a conversion
// and its import. Nothing the wizard, the converter or the launcher made
// lets the group or others write; what holds the options, the trace, the
// project and what the import runs is the owner's alone. A results folder
// that others can write (as an earlier session under that umask left it)
// is named, and nothing in it is run.
TEST_F(WizardMigration, UnderUmask000EveryFolderAndFileStaysItsOwners)
{
    const fs::path source = home.path() / "small.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", "-bail", source.string(),
                                            "CREATE TABLE \"it's\" (id INTEGER PRIMARY KEY, v TEXT);"
                                            "INSERT INTO \"it's\" VALUES (1, 'a'), (2, 'b;rm -rf');"})
                  .exitCode,
              0);
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_umask");
    pg.query("CREATE DATABASE wz_umask");
    // What the test itself writes under umask 000 (the data sources) is no
    // file of the wizard's.
    const QStringList testsOwn = {home.qpath() + "/odbc.ini", QString::fromStdString(source.string())};
    const mode_t before = ::umask(0);
    struct KeepUmask {
        mode_t mask;
        ~KeepUmask() { ::umask(mask); }
    } restore{before};
    ASSERT_NO_FATAL_FAILURE(toObjectsPage(source, "wz_umask"));
    widget<QPushButton>("os_btn_add_all")->click();
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    {
        MorvaneDMWzd::testing::ModalAnswer box("OK");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_FALSE(box.answered()) << box.text().toStdString();
    }
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n"
                                        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    EXPECT_EQ(pg.query("SELECT count(*) FROM \"it's\"", "wz_umask"), "2");
    ASSERT_TRUE(m_wizard->saveSettings());

    const QString project = home.qpath() + "/project";
    const QString results = home.qpath() + "/results";
    // Every path below the home, hidden ones too.
    QStringList writable;
    int seen = 0;
    QDirIterator it(home.qpath(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (testsOwn.contains(path))
            continue;
        ++seen;
        const int mode = modeOf(path);
        if (mode < 0 || (mode & 0022) != 0)
            writable << QString("%1 %2").arg(QDir(home.qpath()).relativeFilePath(path)).arg(mode, 4, 8, QChar('0'));
    }
    EXPECT_GT(seen, 20);
    EXPECT_EQ(writable.join("\n").toStdString(), "");
    // The owner's alone, each with its own mode.
    const std::vector<std::pair<QString, int>> own = {
        {project, 0700},
        {results, 0700},
        {home.qpath() + "/.config/Velmora/Morvane 10.0", 0700},
        {RegistrySettings::settingsFilePath(), 0600},
        {project + "/morvane.xml", 0600},
        {project + "/morvane_db.ini", 0600},
        {project + "/morvane_db.trc", 0600},
        {project + "/.morvane_wizard.lock", 0600},
        {results + "/morvane_imp_cmd.txt", 0600},
        {results + "/morvane_run_target.txt", 0600},
        {results + "/morvane_all.sh", 0700},
    };
    for (auto const& [path, mode] : own)
        EXPECT_EQ(modeOf(path), mode) << path.toStdString();

    // The results folder opened to everyone: Start Import names it and
    // runs nothing of it; the target keeps what it has.
    pg.query("DELETE FROM \"it's\" WHERE id = 1", "wz_umask");
    ASSERT_EQ(::chmod(QFile::encodeName(results).constData(), 0777), 0);
    m_wizard->back();
    ASSERT_EQ(m_wizard->currentId(), 6);
    auto* execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
    execution->run()->startImport();
    EXPECT_EQ(execution->run()->stage(), ExecutionRun::Idle);
    const QString said = widget<QTextEdit>("me_box_imp_out")->toPlainText();
    EXPECT_TRUE(said.contains("The import was not started: other users can write in the folder " + results + ","))
        << said.toStdString();
    EXPECT_EQ(pg.query("SELECT count(*) FROM \"it's\"", "wz_umask"), "1");
    // Taken back, the import runs again.
    ASSERT_EQ(::chmod(QFile::encodeName(results).constData(), 0700), 0);
    {
        MorvaneDMWzd::testing::ModalAnswer replace("Replace");
        execution->run()->startImport();
        waitFor([&] { return execution->run()->stage() == ExecutionRun::Idle; }, 240000);
    }
    EXPECT_EQ(pg.query("SELECT count(*) FROM \"it's\"", "wz_umask"), "2");
}

// MariaDB into PostgreSQL where a column has a collation of its own, which
// PostgreSQL has none of: the converter converts every object and names the
// collation for manual work (exit 255). The wizard shows a finished
// conversion with that work left, on the page and in the box, offers the
// import as after a clean run, and the report page says so without a
// failure; the rows arrive.
TEST_F(WizardMigration, AConversionThatLeavesManualWorkFinishesAndImports)
{
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    const std::string source = "wz_manual_src";
    my.freshDatabase(source);
    ASSERT_EQ(my.mysql("CREATE TABLE `it's \"t\"` (id INT PRIMARY KEY, `c``x` VARCHAR(20) COLLATE utf8mb4_bin, "
                       "plain VARCHAR(20));"
                       "INSERT INTO `it's \"t\"` VALUES (1, 'a;b', 'x'), (2, 'O''Brien', NULL);",
                       source)
                  .exitCode,
              0);
    PgServer& pg = PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS wz_manual");
    pg.query("CREATE DATABASE wz_manual");
    // The MariaDB database becomes a schema of that name, which the target
    // holds as a DBA made it.
    pg.query("CREATE SCHEMA " + source, "wz_manual");
    const std::string section = "Driver=/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so\nSOCKET=" + my.socketPath() +
                                "\nDATABASE=" + source + "\n";
    ASSERT_NO_FATAL_FAILURE(toObjectsPageFrom(section, "root", "wz_manual", "manual_mariadb"));
    // The tables only (a MariaDB source lists its user accounts too, which
    // no rule set converts), chosen as the user does; the catalogue of a
    // server is read in the background.
    auto* sourceTree = widget<QTreeView>("os_src_tree");
    waitFor(
        [&] {
            const QModelIndexList found = sourceTree->model()->match(sourceTree->model()->index(0, 0),
                                                                     Qt::DisplayRole, "Tables", 1,
                                                                     Qt::MatchExactly | Qt::MatchRecursive);
            if (found.isEmpty())
                return false;
            sourceTree->selectionModel()->select(found[0], QItemSelectionModel::ClearAndSelect);
            widget<QPushButton>("os_btn_add_sel")->click();
            return m_wizard->currentPage()->isComplete();
        },
        60000);
    ASSERT_NO_FATAL_FAILURE(next(4));
    ASSERT_NO_FATAL_FAILURE(next(5));
    ASSERT_NO_FATAL_FAILURE(next(6));
    auto* execution = static_cast<ExecutionPage*>(m_wizard->specificPage(6));
    {
        MorvaneDMWzd::testing::ModalAnswer box("Import");
        widget<QPushButton>("me_btn_conv_start")->click();
        waitFor([&] { return m_wizard->currentId() == 7; }, 240000);
        EXPECT_TRUE(box.answered());
        EXPECT_TRUE(box.text().startsWith("The conversion finished and no object failed; 1 item(s) are left for "
                                          "manual work:\n\ncolumn collation: "))
            << box.text().toStdString();
        EXPECT_TRUE(box.text().contains("utf8mb4_bin")) << box.text().toStdString();
    }
    ASSERT_EQ(m_wizard->currentId(), 7) << widget<QTextEdit>("me_box_conv_out")->toPlainText().toStdString() << "\n"
                                        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    shoot("manual-work-page-7");
    ExecutionRun* run = execution->run();
    EXPECT_EQ(run->conversionEnd().outcome, VqQtApp::StageOutcome::Finished);
    EXPECT_EQ(run->conversionEnd().exitCode, 255);
    EXPECT_EQ(run->conversionFailures(), QStringList());
    ASSERT_EQ(run->manualWork().size(), 1) << run->manualWork().join("\n").toStdString();
    EXPECT_TRUE(run->manualWork()[0].startsWith("column collation: ")) << run->manualWork()[0].toStdString();
    EXPECT_EQ(run->importEnd().outcome, VqQtApp::StageOutcome::Finished)
        << widget<QTextEdit>("me_box_imp_out")->toPlainText().toStdString();
    const QString converted = widget<QTextEdit>("me_box_conv_out")->toPlainText();
    EXPECT_TRUE(converted.contains("The conversion finished; 1 item(s) are left for manual work:\n" +
                                   run->manualWork()[0]))
        << converted.toStdString();
    EXPECT_FALSE(converted.contains("The conversion failed for")) << converted.toStdString();
    EXPECT_EQ(execution->findChild<QProgressBar*>("me_pbar")->property(ProgressBarAnimated::kOutcomeProperty).toString(),
              "");

    // The rows arrived, the hostile values as they were.
    EXPECT_EQ(pg.query("SELECT count(*) FROM wz_manual_src.\"it's \"\"t\"\"\"", "wz_manual"), "2");
    EXPECT_EQ(pg.query("SELECT \"c`x\" FROM wz_manual_src.\"it's \"\"t\"\"\" WHERE id = 2", "wz_manual"), "O'Brien");

    // The report page: the conversion finished with the work named, no
    // failure, no warning sign.
    auto* completing = m_wizard->specificPage(7);
    const QString note = completing->findChild<QLabel*>("mr_sum_table_text")->text();
    EXPECT_TRUE(note.contains("The conversion finished: ")) << note.toStdString();
    EXPECT_FALSE(note.contains("exit code 255")) << note.toStdString();
    EXPECT_TRUE(note.contains("1 item(s) are left for manual work (the report names each): column collation: "))
        << note.toStdString();
    EXPECT_TRUE(note.contains("The import finished: ")) << note.toStdString();
    QLabel* sign = nullptr;
    for (QLabel* label : completing->findChildren<QLabel*>())
        if (label->property("troubled").isValid())
            sign = label;
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->property("troubled").toBool());
}
