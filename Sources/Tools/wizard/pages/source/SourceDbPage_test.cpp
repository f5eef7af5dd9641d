// The source page in a running wizard on the offscreen platform: data
// sources of the test's own odbc.ini read through psqlODBC, the MariaDB
// driver and the SQLite driver, logins with passwords (wrong ones too),
// DSN files, the settings kept in the project's options file, and the
// advanced dialogs of DB2 and Oracle sources.
#include "pages/source/SourceDbPage.h"

#include "pages/source/DataSourceForm.h"
#include "OptionManager.h"
#include "connector/DBConnector.h"
#include "connector/testing/ConnectorTestSources.h"
#include "model/DMDatabase.h"
#include "model/DMObjectsModel.h"
#include "pages/objects/DbObjectsPage.h"
#include "pages/source/SourceAdvancedDialogs.h"
#include "pages/welcome/WelcomePage.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "testing/WizardTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

// The printers must stand in the namespace of QString, because gtest finds PrintTo by
// argument-dependent lookup. Without them a failed EXPECT_EQ would not show the texts in readable
// form. The macros open a namespace only in a Qt built with one, and are empty otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// The joined elements stand without quotes, so a list of "a" and "b" prints as [a, b].
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(", ").toStdString() << ']';
}
QT_END_NAMESPACE

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

// A MariaDB account checked by password, whose password holds the
// characters of the connection-string syntax.
constexpr const char* kMariaUser = "wz_maria";
// The text goes into SQL between single quotes as it stands, so a changed password may hold
// neither a single quote nor a backslash unless addMariaPasswordUser also learns to escape it.
constexpr const char* kMariaPassword = "m;a}r=ia{%";

// Gives the account rights on one database per call. The server is shared by the tests of this
// program, so every statement can be repeated: what exists stays, and a second call with another
// database only adds rights. An existing account keeps its password, as IF NOT EXISTS skips the
// whole statement.
void addMariaPasswordUser(const std::string& database)
{
    auto& maria = morvane::testing::MariaDbServer::instance();
    maria.query("CREATE DATABASE IF NOT EXISTS " + database);
    maria.query("CREATE TABLE IF NOT EXISTS " + database + ".items (id int primary key, name varchar(20))");
    maria.query(std::string("CREATE USER IF NOT EXISTS '") + kMariaUser + "'@'localhost' IDENTIFIED BY '" +
                kMariaPassword + "'");
    maria.query("GRANT ALL ON " + database + ".* TO '" + kMariaUser + "'@'localhost'");
    // The catalogue read lists the accounts, as a migration login may.
    maria.query(std::string("GRANT SELECT ON mysql.* TO '") + kMariaUser + "'@'localhost'");
}

// Runs `act` once the first modal window of type T opens (or when none
// opens, after a while: the test then fails on its own expectations).
template <class T>
class OnModal : public QObject {
public:
    // A modal dialog blocks the code that opens it, so a test makes this object before the click.
    // The dialog's own event loop then fires the timer, which runs the action while the click is
    // still waiting. The action often captures locals by reference, so those must outlive this
    // object.
    explicit OnModal(std::function<void(T*)> act) : m_act(std::move(act))
    {
        // As a child of this object the timer dies with it, and no later dialog can reach an
        // action whose captured locals are gone.
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // With no modal window, or with one of another type, the cast gives null and the next
            // tick looks again.
            auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!window || m_done)
                return;
            // Set before the action runs: the action may itself let events through, for example
            // while it takes a screenshot, and another tick would then run it a second time on the
            // same window.
            m_done = true;
            m_act(window);
        });
        timer->start(20);
    }
    // Stays false as long as no window of type T has been found. Tests read it after the click has
    // returned, so that a dialog that never opened fails the test instead of passing unnoticed.
    bool done() const { return m_done; }

private:
    std::function<void(T*)> m_act;
    bool m_done = false;
};

// A file that cannot be opened gives the same empty result as an empty file. A test that expects
// some text to be absent should therefore also check that the file is there, as the password test
// does for the options file and the trace.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file below the folder whose bytes hold the text.
QStringList filesHolding(const QString& folder, const QByteArray& text)
{
    QStringList found;
    // Hidden is needed to find dot files and to go down into dot folders, where user settings
    // usually lie. Links to folders are not followed.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (readAll(path).contains(text))
            found << path;
    }
    return found;
}

// Each test gets its own HOME, and start() builds a whole wizard in it. Tests drive the page
// through its widgets, found by object name, and read the results from the wizard's fields, the
// option store and the files. The HOME outlives the wizard, so a test can drop the wizard with
// TearDown() and start another on the same files.
class SourcePageTest : public ::testing::Test {
protected:
    // Tests also call this in their middle to end one run of the program, and gtest calls it again
    // at the end, so it must bear repeating: resetting an empty pointer and deleting null do
    // nothing. The wizard goes first, because its pages hold a pointer to the connector.
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
        resetRegistrySettings();
    }

    // Builds an argc and argv as main() would receive them. Both vectors are members, so the
    // pointers handed to the wizard stay valid for as long as it lives.
    DMWizard& start(QStringList args = {})
    {
        m_args = {"MorvaneWzd"};
        for (const QString& a : args)
            m_args.push_back(a.toStdString());
        // The pointers are taken only once all strings are in place. A push_back into m_args may
        // move the strings, and a pointer to a short string kept inside the object would then
        // dangle.
        m_argv.clear();
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        // The closing null follows the convention for argv and is not counted: the count passed
        // below is the size of m_args.
        m_argv.push_back(nullptr);
        m_wizard = std::make_unique<DMWizard>(static_cast<int>(m_args.size()), m_argv.data(), nullptr);
        m_wizard->show();
        QApplication::processEvents();
        return *m_wizard;
    }
    // The wizard on the source page.
    SourceDbPage* onSourcePage(QStringList args = {})
    {
        // The wizard opens on page 0, so one Next leads to page 1. The page number is checked with
        // EXPECT because ASSERT cannot be used in a function that returns a value.
        DMWizard& w = start(std::move(args));
        w.next();
        EXPECT_EQ(w.currentId(), 1);
        return page();
    }
    // The cast is unchecked and relies on the page numbers: 1 is the source page and 3 the objects
    // page. If pages are renumbered, these accessors must change with them.
    SourceDbPage* page() { return static_cast<SourceDbPage*>(m_wizard->specificPage(1)); }
    DbObjectsPage* objectsPage() { return static_cast<DbObjectsPage*>(m_wizard->specificPage(3)); }
    template <class T>
    T* control(const char* name)
    {
        // The search covers only the source page and its descendants, so widgets of other pages
        // and of dialogs need their own findChild. A wrong name or a wrong widget type gives null
        // and is reported with the name.
        T* found = page()->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox* dsnList() { return control<QComboBox>("so_dd_src_sys_dsn"); }
    QLineEdit* user() { return control<QLineEdit>("so_fld_user_name"); }
    QLineEdit* password() { return control<QLineEdit>("so_fld_user_pass"); }
    QCheckBox* savePassword() { return control<QCheckBox>("so_cb_save_pass"); }
    QRadioButton* dsnMode() { return control<QRadioButton>("so_cb_src_sys_dsn"); }
    QRadioButton* fileMode() { return control<QRadioButton>("so_cb_src_file_dsn"); }
    QLineEdit* dsnFile() { return control<QLineEdit>("so_fld_src_file_dsn"); }
    QPushButton* advanced() { return control<QPushButton>("so_btn_advanced"); }
    QLineEdit* driver() { return control<QLineEdit>("so_fld_odbc_driver"); }

    // Fills in the page but does not press Next. The mode comes first because the list is disabled
    // in file mode.
    void login(const QString& source, const QString& name, const QString& secret)
    {
        dsnMode()->click();
        dsnList()->setCurrentText(source);
        // Setting a text that matches no item leaves a list that is not editable on its old
        // choice. Without this check a misspelt source would let the test go on with another one.
        EXPECT_EQ(dsnList()->currentText(), source);
        user()->setText(name);
        password()->setText(secret);
    }
    QString project() const { return home.userProjectDir(); }
    OptionManager* options() { return OptionManager::getInstance(QString(), nullptr); }
    // The marker passed as second argument lets a test tell an option that holds an empty text
    // from one that has no value: "" and "<unset>" are compared separately.
    QString option(const char* name) { return options()->getOptionValue(name, QString("<unset>")); }

    // Declared first, so it is made before any wizard and destroyed after the other members: the
    // wizard never outlives its HOME, nor the argument strings below.
    WizardHome home;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    std::unique_ptr<DMWizard> m_wizard;
};

} // namespace

// Runs the same path through three drivers, each with one table to look for in the tree that was
// read. Every case then repeats Next with nothing changed, to show that the catalogue is read
// again only when the login differs.
TEST_F(SourcePageTest, NextConnectsReadsTheCatalogueAndDisconnectsForEachServer)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE DATABASE src_catalogue");
    pg.query("CREATE TABLE public.orders (id int primary key); CREATE VIEW public.orders_v AS SELECT id FROM orders",
             "src_catalogue");
    addPasswordRole();
    // GRANT on ALL TABLES covers only what exists at that moment, so it must follow the creation
    // of the table and the view, and also the creation of the role.
    pg.query(std::string("GRANT SELECT ON ALL TABLES IN SCHEMA public TO ") + kPgRole, "src_catalogue");
    addMariaPasswordUser("src_shop");
    const std::filesystem::path lite = home.path() / "lite.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", lite.string(), "CREATE TABLE parts (id int);"}).exitCode, 0);
    addDataSource(home, "pgsrc", postgresSection("src_catalogue"));
    addDataSource(home, "Maria", mariaDbSection("src_shop"));
    addDataSource(home, "lite", sqliteSection(lite));

    // The data sources are written before this point because the list is filled for the first time
    // while the wizard starts.
    SourceDbPage* source = onSourcePage();
    // The first filling ignores letter case.
    QStringList names;
    for (int i = 0; i < dsnList()->count(); ++i)
        names << dsnList()->itemText(i);
    // In case-sensitive order "Maria" would come first, as capitals sort before small letters, so
    // this order proves that case was ignored.
    EXPECT_EQ(names, (QStringList{"lite", "Maria", "pgsrc"}));
    keepScreenshot(m_wizard.get(), "source-page");

    // The first project folder at start-up counts as a change of folder:
    // the first connection also reloads the previous project.
    struct Case {
        QString dsn, user, password, table;
        int trees;
    };
    // The table column is a path through the object tree with one level per line. The SQLite path
    // is one level shorter, as it has no schema or database between "Tables" and the table name.
    const Case cases[] = {
        {"pgsrc", kPgRole, kPgPassword, "Tables\npublic\norders", 2},
        {"Maria", kMariaUser, kMariaPassword, "Tables\nsrc_shop\nitems", 1},
        {"lite", "", "", "Tables\nparts", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsn.toStdString());
        // Two catchers are needed because the page's boxes differ in their button: a connection
        // error closes with "Close", a refused choice with "OK". Either one appearing would fail
        // the case.
        BoxCatcher boxes("Close");
        BoxCatcher warnings("OK");
        // The spies are made anew for each case, so the expected numbers are per source and not
        // running totals: 2 for the first source, then 1 and 1.
        QSignalSpy trees(source, &SourceDbPage::readyBuildTrees);
        QSignalSpy connected(source, &SourceDbPage::connected);
        if (m_wizard->currentId() != 1)
            m_wizard->back();
        login(c.dsn, c.user, c.password);
        EXPECT_TRUE(source->isComplete());
        EXPECT_TRUE(driver()->text().endsWith(".so")) << driver()->text().toStdString();
        m_wizard->next();
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
        EXPECT_TRUE(warnings.texts().isEmpty()) << warnings.texts().join("\n").toStdString();
        EXPECT_EQ(m_wizard->currentId(), 2);
        EXPECT_EQ(trees.count(), c.trees);
        EXPECT_EQ(connected.count(), 1);
        EXPECT_TRUE(source->isValidated());
        // This reports the outcome of the last validation, not an open handle: it stays true
        // although the connector's connection is null again just below.
        EXPECT_TRUE(source->isConnected());
        DBConnector* connector = DMWizard::m_dbConnector;
        EXPECT_EQ(connector->connection, nullptr);  // disconnected again
        DMDatabase* read = objectsPage()->sourceModel()->dmDatabase();
        ASSERT_NE(read, nullptr);
        EXPECT_NE(read->find(c.table, 0), nullptr);
        EXPECT_EQ(m_wizard->fieldValue("SOURCEDATABASE_DSN").toString(), c.dsn);
        EXPECT_EQ(m_wizard->fieldValue("SOURCEDATABASE_USERNAME").toString(), c.user);

        // The same source, user and password again: nothing is read anew.
        m_wizard->back();
        m_wizard->next();
        EXPECT_EQ(m_wizard->currentId(), 2);
        // The spies are still the ones from before the first Next, so unchanged totals show that
        // the second Next emitted neither signal.
        EXPECT_EQ(trees.count(), c.trees);
        EXPECT_EQ(connected.count(), 1);
    }
    EXPECT_EQ(DMWizard::m_dbConnector->queryFileName, "All.xml");
    // The source's visible name is kept with the settings.
    m_wizard->saveSettings();
    EXPECT_FALSE(option("SOURCEDATABASE_TYPE").isEmpty());
    EXPECT_NE(option("SOURCEDATABASE_TYPE"), "<unset>");
}

// Each server is tried three times in turn: by the test button with a wrong and then the right
// password, by Next with the wrong one, and by Next with the right one. Afterwards the project is
// saved and every file of the HOME is searched for the passwords.
TEST_F(SourcePageTest, WrongPasswordsShowTheDriversTextAndNoPasswordIsKeptAnywhere)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("CREATE DATABASE src_logins");
    addPasswordRole();
    addMariaPasswordUser("src_logins");
    addDataSource(home, "pglogin", postgresSection("src_logins"));
    addDataSource(home, "marialogin", mariaDbSection("src_logins"));

    SourceDbPage* source = onSourcePage();
    // A failed connection leaves the start-up reload for the next one.
    struct Case {
        QString dsn, user, right, driverText;
        int trees;
    };
    const Case cases[] = {
        {"pglogin", kPgRole, kPgPassword, "password authentication failed", 2},
        {"marialogin", kMariaUser, kMariaPassword, "Access denied", 1},
    };
    // Like the real MariaDB password it holds characters of the connection-string syntax, so a
    // failing login also takes the path on which they need quoting.
    const QString wrong = "Wr0ng;pw}=x";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsn.toStdString());
        if (m_wizard->currentId() != 1)
            m_wizard->back();
        // This spy spans both the failed and the successful Next. Since the total must equal the
        // count of one good connection, it also shows that the failed attempt built no trees.
        QSignalSpy trees(source, &SourceDbPage::readyBuildTrees);
        {
            // Test connection goes through the real driver and shows its
            // words, no password; the right password connects.
            BoxCatcher boxes("Close");
            // The result of the button belongs in the label beside it, so the catcher in this
            // block must stay empty for the refused login as well as for the accepted one.
            login(c.dsn, c.user, wrong);
            auto* test = source->findChild<QPushButton*>("so_btn_test_conn");
            ASSERT_NE(test, nullptr);
            test->click();
            const QString refused = source->testResultLabel()->text();
            EXPECT_TRUE(refused.startsWith("The connection to " + c.dsn + " failed: ")) << refused.toStdString();
            EXPECT_TRUE(refused.contains(c.driverText)) << refused.toStdString();
            EXPECT_FALSE(refused.contains(wrong));
            password()->setText(c.right);
            test->click();
            EXPECT_EQ(source->testResultLabel()->text(), "Connected to " + c.dsn + ".");
            EXPECT_EQ(DMWizard::m_dbConnector->connection, nullptr) << "the test leaves the page's connection alone";
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
            MorvaneDMWzd::testing::keepScreenshot(source, "source-test-connection-" + c.dsn);
        }
        {
            BoxCatcher boxes("Close", "source-connection-error-" + c.dsn);
            // The block above left the right password in the field, so the wrong one has to be
            // entered again before Next.
            login(c.dsn, c.user, wrong);
            m_wizard->next();
            EXPECT_EQ(m_wizard->currentId(), 1);
            EXPECT_FALSE(source->isValidated());
            EXPECT_FALSE(source->isConnected());
            // ASSERT rather than EXPECT, because the lines below index the list and would read
            // past its end if no box had appeared.
            ASSERT_EQ(boxes.texts().size(), 1);
            EXPECT_TRUE(boxes.texts()[0].startsWith("<b>Connection error!</b><br>"));
            EXPECT_TRUE(boxes.texts()[0].contains(c.driverText)) << boxes.texts()[0].toStdString();
            EXPECT_FALSE(boxes.texts()[0].contains(wrong));
            EXPECT_EQ(DMWizard::m_dbConnector->connection, nullptr);
        }
        {
            // The page tries again: a failed attempt is no connection.
            BoxCatcher boxes("Close");
            password()->setText(c.right);
            m_wizard->next();
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
            EXPECT_EQ(m_wizard->currentId(), 2);
            EXPECT_EQ(trees.count(), c.trees);
        }
    }

    // Saved without "Save password": neither password is in any file of
    // the HOME (options file, project file, trace, user settings).
    EXPECT_FALSE(savePassword()->isChecked());
    // Saving must come before the search, and the two checks below make sure that the options file
    // and the trace exist. Otherwise the search could succeed simply because nothing had been
    // written.
    ASSERT_TRUE(m_wizard->saveProject());
    EXPECT_TRUE(QFile::exists(project() + "/morvane_db.ini"));
    EXPECT_TRUE(QFile::exists(project() + "/morvane_db.trc"));
    for (const QString& secret : {QString(kPgPassword), QString(kMariaPassword), wrong})
        EXPECT_EQ(filesHolding(home.qpath(), secret.toUtf8()), QStringList()) << secret.toStdString();
    // The option is present but empty: "<unset>" here would mean that it has no value at all.
    EXPECT_EQ(option("SOURCEDATABASE_USERPASSWORD"), "");
    EXPECT_EQ(option("SOURCEDATABASE_SAVE_USERPASSWORD"), "false");
}

TEST_F(SourcePageTest, FileDsnConnectsAndReloadsInFileMode)
{
    const std::filesystem::path lite = home.path() / "shop.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", lite.string(), "CREATE TABLE goods (id int);"}).exitCode, 0);
    const std::filesystem::path file = home.path() / "dsns" / "shop.dsn";
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the driver or the page reads it.
    std::ofstream(file) << "[ODBC]\n" << sqliteSection(lite);
    // With a data source to choose in the list, the incomplete page further down can only come
    // from the empty file field.
    addDataSource(home, "other", sqliteSection(home.path() / "other.db"));

    SourceDbPage* source = onSourcePage();
    // The DSN file row waits for its mode.
    EXPECT_FALSE(dsnFile()->isEnabled());
    fileMode()->click();
    EXPECT_TRUE(source->isFileMode());
    EXPECT_TRUE(dsnFile()->isEnabled());
    EXPECT_FALSE(dsnList()->isEnabled());
    EXPECT_FALSE(source->isComplete());  // no file named yet
    dsnFile()->setText(QString::fromStdString(file.string()));
    EXPECT_TRUE(source->isComplete());
    EXPECT_FALSE(m_wizard->fieldValue("SOURCEDATABASE_DSN_TYPE").toBool());
    keepScreenshot(m_wizard.get(), "source-page-file-dsn");
    // The field sets the mode both ways.
    m_wizard->setField("SOURCEDATABASE_DSN_TYPE", true);
    EXPECT_TRUE(dsnMode()->isChecked());
    EXPECT_FALSE(fileMode()->isChecked());
    EXPECT_TRUE(dsnList()->isEnabled());
    m_wizard->setField("SOURCEDATABASE_DSN_TYPE", false);
    EXPECT_TRUE(fileMode()->isChecked());
    EXPECT_TRUE(dsnFile()->isEnabled());

    // A path holds "/", which only a DSN name may not.
    BoxCatcher boxes("Close");
    QSignalSpy trees(source, &SourceDbPage::readyBuildTrees);
    m_wizard->next();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("\n").toStdString();
    ASSERT_EQ(m_wizard->currentId(), 2);
    EXPECT_EQ(trees.count(), 2);  // with the start-up folder's previous project
    EXPECT_EQ(DMWizard::m_dbConnector->dataSource, QString::fromStdString(file.string()));
    EXPECT_NE(objectsPage()->sourceModel()->dmDatabase()->find("Tables\ngoods", 0), nullptr);

    // Saved in file mode, the project opens in file mode again.
    ASSERT_TRUE(m_wizard->saveProject());
    // The stored option counts the other way round from the wizard field of the same name: "1"
    // means file mode, whereas the field is true in DSN mode.
    EXPECT_EQ(option("SOURCEDATABASE_DSN_TYPE"), "1");
    EXPECT_EQ(option("SOURCEDATABASE_DSN_FILE"), QString::fromStdString(file.string()));
    // Only the wizard, the connector and the settings in memory go. The HOME with the saved
    // project stays, and that is what the second run reads.
    TearDown();
    // A new run is a new program: its store starts from the table.
    options()->loadFromXML();
    source = onSourcePage();
    EXPECT_TRUE(source->isFileMode());
    EXPECT_TRUE(fileMode()->isChecked());
    EXPECT_EQ(dsnFile()->text(), QString::fromStdString(file.string()));
    EXPECT_TRUE(dsnFile()->isEnabled());
    m_wizard->next();
    EXPECT_EQ(m_wizard->currentId(), 2);
}

// The refusal happens inside the page's own validation: one box, one pageValidated signal with
// isValidated() false, and a connector whose data source is still empty.
TEST_F(SourcePageTest, SlashInADsnNameIsRefusedBeforeConnecting)
{
    addDataSource(home, "lite/x", sqliteSection(home.path() / "x.db"));
    SourceDbPage* source = onSourcePage();
    ASSERT_EQ(dsnList()->currentText(), "lite/x");
    BoxCatcher boxes("OK");
    QSignalSpy validated(source, &BasePage::pageValidated);
    m_wizard->next();
    EXPECT_EQ(m_wizard->currentId(), 1);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], "Specified ODBC name contain forbidden character - \"/\" \n"
                                "Please remove \"/\" character from ODBC name");
    EXPECT_EQ(validated.count(), 1);
    EXPECT_FALSE(source->isValidated());
    EXPECT_EQ(DMWizard::m_dbConnector->dataSource, "");  // never reached the connector
}

// The command line pins the source to Oracle while the only data source is SQLite. The refusal
// must leave no trace: same page, no trees, not connected and no open handle.
TEST_F(SourcePageTest, FixedSourceRefusesAnotherDbms)
{
    addDataSource(home, "lite", sqliteSection(home.path() / "fixed.db"));
    SourceDbPage* source = onSourcePage({"/FIXED_SOURCE=Oracle"});
    BoxCatcher boxes("OK");
    QSignalSpy trees(source, &SourceDbPage::readyBuildTrees);
    m_wizard->next();
    EXPECT_EQ(m_wizard->currentId(), 1);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], "Incorrect DSN has been chosen!\nPlease select Oracle source.");
    EXPECT_EQ(trees.count(), 0);
    EXPECT_FALSE(source->isConnected());
    EXPECT_EQ(DMWizard::m_dbConnector->connection, nullptr);
}

TEST_F(SourcePageTest, CompletenessDriverRowsAndAdvancedButton)
{
    addDataSource(home, "lite", sqliteSection(home.path() / "c.db"));
    SourceDbPage* source = onSourcePage();
    DBConnector* connector = DMWizard::m_dbConnector;
    EXPECT_TRUE(source->isComplete());
    dsnList()->setCurrentIndex(-1);
    EXPECT_FALSE(source->isComplete());
    // Checked beside isComplete() because QWizard updates the button only when the page emits
    // completeChanged. A page that computes the right answer but does not announce it would fail
    // here.
    EXPECT_FALSE(m_wizard->button(QWizard::NextButton)->isEnabled());
    dsnList()->setCurrentIndex(0);
    EXPECT_TRUE(m_wizard->button(QWizard::NextButton)->isEnabled());

    // Driver descriptions as other driver managers name them.
    const struct {
        // The expected flags show that the driver is recognised by a part of its description and
        // without regard to case: "ISERIES" and "iSeries Access ODBC Driver" both bring up the
        // advanced button.
        const char* description;
        bool dialect;
        bool advanced;
    } drivers[] = {
        {"Firebird/InterBase(r) driver", true, false},
        {"fireBIRD", true, false},
        {"IBM DB2 ODBC DRIVER", false, true},
        {"iSeries Access ODBC Driver", false, true},
        {"ISERIES", false, true},
        {"Oracle in OraClient19Home1", false, true},
        {"oracle", false, true},
        {"PostgreSQL Unicode", false, false},
        {"", false, false},
    };
    for (const auto& d : drivers) {
        SCOPED_TRACE(d.description);
        const QString name = QString("dsn ") + d.description;
        // The description must be known before the item is chosen, since choosing it makes the
        // page look up the driver. The "dsn " prefix keeps the item's name apart from its
        // description and not empty in the last row.
        connector->dsnDescriptions.insert(name, d.description);
        dsnList()->addItem(name);
        dsnList()->setCurrentText(name);
        EXPECT_EQ(driver()->text(), d.description);
        // isVisible() is true only when every parent is shown as well, so these checks need the
        // wizard shown and standing on the source page.
        EXPECT_EQ(control<QLineEdit>("so_fld_fb_dialect")->isVisible(), d.dialect);
        EXPECT_EQ(advanced()->isVisible(), d.advanced);
    }

    // Opening the list re-reads the data sources, now in case-sensitive
    // order, and keeps the chosen one.
    addDataSource(home, "Zeta", sqliteSection(home.path() / "z.db"));
    addDataSource(home, "alpha", sqliteSection(home.path() / "a.db"));
    dsnList()->setCurrentText("lite");
    dsnList()->showPopup();
    QApplication::processEvents();
    dsnList()->hidePopup();
    QStringList names;
    for (int i = 0; i < dsnList()->count(); ++i)
        names << dsnList()->itemText(i);
    // "lite" was first in the list and is now last, so the choice was kept by name and not by
    // position. The names added in the loop are gone, because they exist in no odbc.ini.
    EXPECT_EQ(names, (QStringList{"Zeta", "alpha", "lite"}));
    EXPECT_EQ(dsnList()->currentText(), "lite");
}

TEST_F(SourcePageTest, DriverOfADsnFile)
{
    SourceDbPage* source = onSourcePage();
    const QString path = home.qpath() + "/d.dsn";
    // Writes the text as the whole DSN file and returns what the page makes of it. The file is
    // closed first, as the page opens it by path and would miss bytes still in the buffer.
    auto driverOf = [&](const QByteArray& text) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        return source->getDriverFromDsnFile(path);
    };
    EXPECT_EQ(driverOf("[ODBC]\nDRIVER=Oracle\n"), "DRIVER=Oracle\n");
    // The line's first three words, the line break included.
    EXPECT_EQ(driverOf("[ODBC]\nDRIVER = IBM DB2 ODBC Driver\n"), "DRIVER = IBM DB2 ODBC");
    EXPECT_EQ(driverOf("[ODBC]\nDRIVER=Oracle\nUID=x\n"), "DRIVER=Oracle\nUID=x\n");
    // At the very first character the line is not found.
    EXPECT_EQ(driverOf("DRIVER=Oracle\n"), "");
    // The key is matched with its letter case: "Driver" is not taken for "DRIVER".
    EXPECT_EQ(driverOf("[ODBC]\nDriver=Oracle\n"), "");
    EXPECT_EQ(driverOf("[ODBC]\nUID=x\n"), "");
    EXPECT_EQ(source->getDriverFromDsnFile(home.qpath() + "/missing.dsn"), "");

    // In file mode the button follows the file's driver.
    fileMode()->click();
    // Called only to write the file; the result is not used. The file must exist before its path
    // is entered, because the change of text makes the page read the driver.
    driverOf("[ODBC]\nDRIVER=Oracle 19\n");
    dsnFile()->setText(path);
    EXPECT_TRUE(advanced()->isVisible());
    // An unreadable file gives an empty driver text, and that hides the button again.
    dsnFile()->setText(home.qpath() + "/missing.dsn");
    EXPECT_FALSE(advanced()->isVisible());
}

TEST_F(SourcePageTest, SettingsSavedAndReadBack)
{
    addDataSource(home, "lite", sqliteSection(home.path() / "s.db"));
    addDataSource(home, "second", sqliteSection(home.path() / "s2.db"));
    SourceDbPage* source = onSourcePage();
    // A new project folder: the preprocessor choice goes back to false.
    options()->setOptionValue("ORACLE_USE_PREPROCESSOR", "true");
    m_wizard->setField("ORACLE_USE_PREPROCESSOR", true);
    login("second", "scott", "tiger;}=");
    savePassword()->setChecked(true);
    control<QLineEdit>("so_fld_fb_dialect")->setText("1");
    // A precondition of the reset tested below: it applies to a folder without an options file.
    // Once the file exists, the loaded choice is kept, as the second part of the test shows.
    ASSERT_FALSE(QFile::exists(project() + "/morvane_db.ini"));
    ASSERT_TRUE(m_wizard->saveProject());
    EXPECT_EQ(option("ORACLE_USE_PREPROCESSOR"), "false");
    EXPECT_FALSE(m_wizard->field("ORACLE_USE_PREPROCESSOR").toBool());
    EXPECT_EQ(option("SOURCEDATABASE_DSN_TYPE"), "0");
    EXPECT_EQ(option("SOURCEDATABASE_DSN"), "second");
    EXPECT_EQ(option("SOURCEDATABASE_USERNAME"), "scott");
    EXPECT_EQ(option("SOURCEDATABASE_USERPASSWORD"), "tiger;}=");
    EXPECT_EQ(option("SOURCEDATABASE_SAVE_USERPASSWORD"), "true");
    EXPECT_EQ(option("FB_DIALECT"), "1");
    // In Qt's permission bits the last two hex digits stand for group and others, so 0x0077 covers
    // read, write and execute for both. The file can hold a password, so only its owner may have
    // access.
    EXPECT_EQ(QFile::permissions(project() + "/morvane_db.ini") & 0x0077, 0);

    // With the options file there, a loaded preprocessor choice is kept.
    options()->setOptionValue("ORACLE_USE_PREPROCESSOR", "TRUE");
    source->loadSettings();
    EXPECT_TRUE(m_wizard->field("ORACLE_USE_PREPROCESSOR").toBool());
    m_wizard->saveSettings();
    // The word is saved back in the spelling it was loaded with, not rewritten as "true".
    EXPECT_EQ(option("ORACLE_USE_PREPROCESSOR"), "TRUE");

    // A fresh wizard reads the file back.
    TearDown();
    options()->loadFromXML();
    source = onSourcePage();
    EXPECT_EQ(dsnList()->currentText(), "second");
    EXPECT_EQ(user()->text(), "scott");
    EXPECT_EQ(password()->text(), "tiger;}=");
    EXPECT_TRUE(savePassword()->isChecked());
    EXPECT_EQ(m_wizard->fieldValue("SOURCEDATABASE_USERPASSWORD").toString(), "tiger;}=");

    // Unchecked, the password is saved empty and loads empty.
    savePassword()->setChecked(false);
    ASSERT_TRUE(m_wizard->saveProject());
    // Looks for the letters of the password only, so the check holds however the characters ";}="
    // would be written in the file.
    EXPECT_FALSE(readAll(project() + "/morvane_db.ini").contains("tiger"));
    source->loadSettings();
    EXPECT_EQ(password()->text(), "");

    // The stored mode and the stored "Save password" word.
    const struct {
        const char* mode;
        // Only the exact text "1" selects file mode. Everything else means DSN mode, including
        // "2", an empty value and " 1" with its leading blank.
        bool file;
    } modes[] = {{"1", true}, {"0", false}, {"DSN_TYPE_USERSYSTEM", false}, {"", false}, {"2", false}, {" 1", false}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        options()->setOptionValue("SOURCEDATABASE_DSN_TYPE", m.mode);
        source->loadSettings();
        EXPECT_EQ(source->isFileMode(), m.file);
        EXPECT_EQ(dsnFile()->isEnabled(), m.file);
        EXPECT_EQ(m_wizard->fieldValue("SOURCEDATABASE_DSN_TYPE").toBool(), !m.file);
    }
    const struct {
        const char* word;
        // "true" and "yes" count in any letter case; "1" and "Y" do not.
        bool checked;
    } words[] = {{"true", true}, {"TRUE", true}, {"yes", true}, {"YES", true},
                 {"1", false},   {"Y", false},   {"", false},   {"false", false}};
    for (const auto& w : words) {
        SCOPED_TRACE(w.word);
        options()->setOptionValue("SOURCEDATABASE_SAVE_USERPASSWORD", w.word);
        source->loadSettings();
        EXPECT_EQ(savePassword()->isChecked(), w.checked);
    }

    // A project-folder change puts the trimming choice back to its default.
    options()->setOptionValue("TRIM_BLANK_SPACES", "Yes");
    source->clearOptions();
    EXPECT_EQ(option("TRIM_BLANK_SPACES"), "Default");
}

// Follows a change of folder from end to end: the new folder's options file fills the page at
// once, while its object selection waits for the next successful connection.
TEST_F(SourcePageTest, ProjectFolderChangeReloadsThePageAndThePreviousProject)
{
    const std::filesystem::path lite = home.path() / "p.db";
    ASSERT_EQ(morvane::testing::runProcess({"sqlite3", lite.string(), "CREATE TABLE t1 (id int);"}).exitCode, 0);
    addDataSource(home, "first", sqliteSection(lite));
    addDataSource(home, "second", sqliteSection(lite));
    const QString other = home.qpath() + "/other project";
    QDir().mkpath(other);
    {
        QFile ini(other + "/morvane_db.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Both values differ from what the page will show just before the switch ("second" and
        // "alice"), so "first" and "bob" can only come from this file.
        ini.write("[COMMON]\nDSN=first\n[_WZD_SOURCE_DB]\nUSER=bob\n");
    }
    RegistrySettings::projectsPaths = {project(), other};
    RegistrySettings::Save();
    resetRegistrySettings();

    SourceDbPage* source = onSourcePage();
    user()->setText("alice");
    dsnList()->setCurrentText("first");
    QSignalSpy trees(source, &SourceDbPage::readyBuildTrees);
    m_wizard->next();
    ASSERT_EQ(m_wizard->currentId(), 2);
    EXPECT_EQ(trees.count(), 2);
    // The first project keeps t1 for the next start.
    objectsPage()->findChild<QPushButton*>("os_btn_add_all")->click();
    ASSERT_TRUE(m_wizard->saveProject());
    ASSERT_TRUE(QFile::exists(project() + "/morvane.xml"));
    // Gives the other folder the same selection of t1. It has to be there before the folder is
    // chosen; QFile::copy does not overwrite an existing file.
    QFile::copy(project() + "/morvane.xml", other + "/morvane.xml");

    // Another folder on the welcome page: its options file fills the page.
    m_wizard->changePage(0);
    dsnList()->setCurrentText("second");
    auto* welcome = static_cast<WelcomePage*>(m_wizard->specificPage(0));
    welcome->projectPathComboBox()->setCurrentText(other);
    EXPECT_EQ(dsnList()->currentText(), "first");
    EXPECT_EQ(user()->text(), "bob");
    m_wizard->next();
    ASSERT_EQ(m_wizard->currentId(), 1);
    EXPECT_TRUE(QFile::exists(other + "/morvane_db.trc"));

    // The next connection rebuilds the trees, then again with the previous
    // project's selection.
    trees.clear();
    m_wizard->next();
    ASSERT_EQ(m_wizard->currentId(), 2);
    EXPECT_EQ(trees.count(), 2);
    DMDatabase* selected = m_wizard->targetObjectsModel()->dmDatabase();
    ASSERT_NE(selected, nullptr);
    EXPECT_NE(selected->find("Tables\nt1", 0), nullptr);
    keepScreenshot(m_wizard.get(), "source-page-reloaded-project");
}

// No connection is made here: the page picks the dialog from the driver description alone, so
// made-up descriptions are enough.
TEST_F(SourcePageTest, AdvancedDialogsOpenFromThePage)
{
    addDataSource(home, "lite", sqliteSection(home.path() / "adv.db"));
    SourceDbPage* source = onSourcePage();
    DBConnector* connector = DMWizard::m_dbConnector;
    connector->dsnDescriptions.insert("ora", "Oracle 19 ODBC driver");
    connector->dsnDescriptions.insert("db2", "IBM DB2 ODBC DRIVER");
    connector->dsnDescriptions.insert("both", "DB2 and Oracle");
    // These names exist only in the list widget. The test chooses them by text and does not open
    // the list, as opening it would read the data sources again and drop them.
    dsnList()->addItems({"ora", "db2", "both"});
    options()->setOptionValue("ORACLE_SYSTEM_VIEW", "ALL");

    // Oracle: the view list is the option's valid values; OK keeps the
    // choice, Cancel drops it.
    dsnList()->setCurrentText("ora");
    ASSERT_TRUE(advanced()->isVisible());
    QStringList listed;
    {
        OnModal<SourceOracleAdvancedDialog> answer([&](SourceOracleAdvancedDialog* dialog) {
            auto* views = dialog->findChild<QComboBox*>("so_dd_ora_view");
            for (int i = 0; i < views->count(); ++i)
                listed << views->itemText(i);
            EXPECT_EQ(dialog->windowTitle(), "Source Options");
            EXPECT_EQ(dialog->size(), QSize(300, 110));
            keepScreenshot(dialog, "source-oracle-advanced");
            views->setCurrentText("DBA");
            dialog->findChild<QPushButton*>("so_btn_ok")->click();
        });
        // The click returns only once the dialog has closed, so the action has finished by then
        // and "listed" is filled.
        advanced()->click();
        EXPECT_TRUE(answer.done());
    }
    EXPECT_EQ(listed, (QStringList{"ALL", "DBA"}));
    EXPECT_EQ(option("ORACLE_SYSTEM_VIEW"), "DBA");
    {
        // The second dialog first shows that it opened on the stored "DBA", then changes the
        // choice and cancels, so the option below must still read "DBA".
        OnModal<SourceOracleAdvancedDialog> answer([&](SourceOracleAdvancedDialog* dialog) {
            EXPECT_EQ(dialog->getOracleSourceView(), "DBA");
            dialog->setOracleSourceView("ALL");
            dialog->findChild<QPushButton*>("so_btn_cancel")->click();
        });
        advanced()->click();
        EXPECT_TRUE(answer.done());
    }
    EXPECT_EQ(option("ORACLE_SYSTEM_VIEW"), "DBA");

    // DB2 (also when the text names Oracle too): the folder reaches its
    // option at the next save, the key choice at once.
    options()->setOptionValue("CONVERT_LF_KEYS", "No");
    options()->setOptionValue("LOGICAL_FILES_PATH", "");
    for (const char* dsn : {"db2", "both"}) {
        SCOPED_TRACE(dsn);
        dsnList()->setCurrentText(dsn);
        OnModal<SourceAdvancedDialog> answer([&](SourceAdvancedDialog* dialog) {
            EXPECT_EQ(dialog->width(), 500);
            keepScreenshot(dialog, QString("source-db2-advanced-") + dsn);
            dialog->findChild<QLineEdit*>("so_fld_lf_dir")->setText("/data/lf");
            dialog->findChild<QCheckBox*>("so_cb_lf_keys")->setChecked(true);
            dialog->findChild<QPushButton*>("so_btn_ok")->click();
        });
        advanced()->click();
        EXPECT_TRUE(answer.done());
        EXPECT_EQ(option("CONVERT_LF_KEYS"), "Yes");
        EXPECT_EQ(option("LOGICAL_FILES_PATH"), "");
        EXPECT_EQ(source->logicalFilesPath(), "/data/lf");
        // Put back so that the second pass has to change the option itself and cannot pass on the
        // first one's result.
        options()->setOptionValue("CONVERT_LF_KEYS", "No");
    }
    {
        // The dialog opens on the stored values; Cancel changes nothing.
        options()->setOptionValue("CONVERT_LF_KEYS", "Yes");
        OnModal<SourceAdvancedDialog> answer([&](SourceAdvancedDialog* dialog) {
            EXPECT_EQ(dialog->logicalFilesPath(), "/data/lf");
            EXPECT_TRUE(dialog->getConvertLfKeys());
            dialog->setConvertLfKeys(false);
            dialog->findChild<QPushButton*>("so_btn_cancel")->click();
        });
        advanced()->click();
        EXPECT_TRUE(answer.done());
        EXPECT_EQ(option("CONVERT_LF_KEYS"), "Yes");
    }
    m_wizard->saveSettings();
    EXPECT_EQ(option("LOGICAL_FILES_PATH"), "/data/lf");

    // In file mode only an Oracle driver opens a dialog.
    fileMode()->click();
    const QString path = home.qpath() + "/db2.dsn";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ODBC]\nDRIVER=IBM DB2\n");
    }
    dsnFile()->setText(path);
    {
        // The wizard is a QDialog too, but it was opened with show() and is not modal, so it is
        // not caught. The action rejects an unexpected dialog, which would otherwise keep the test
        // waiting.
        OnModal<QDialog> none([](QDialog* dialog) { dialog->reject(); });
        // The slot is called directly instead of clicking, so the result does not depend on
        // whether the button is visible.
        source->advancedDialog();
        QApplication::processEvents();
        EXPECT_FALSE(none.done());
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[ODBC]\nDRIVER=Oracle\n");
    }
    // The path is the same as before, and setText with an unchanged text emits no change signal.
    // The detour over a trailing blank makes the page read the rewritten file.
    dsnFile()->setText(path + " ");
    dsnFile()->setText(path);
    OnModal<SourceOracleAdvancedDialog> answer(
        [](SourceOracleAdvancedDialog* dialog) { dialog->findChild<QPushButton*>("so_btn_cancel")->click(); });
    advanced()->click();
    EXPECT_TRUE(answer.done());
}

// Needs no wizard, only a HOME and the option store, so it does not use the fixture.
TEST(SourceAdvancedDialogs, ValuesAndTheFolderChooser)
{
    WizardHome home;
    // The store as the program first makes it, over the shipped table.
    OptionManager::getInstance(":/options/options.xml", nullptr);
    SourceAdvancedDialog lf(nullptr);
    EXPECT_EQ(lf.windowTitle(), "Source Options");
    lf.setLogicalFilesPath("/lf/one");
    // Setting an empty path is ignored: the folder set before stays.
    lf.setLogicalFilesPath("");
    EXPECT_EQ(lf.logicalFilesPath(), "/lf/one");
    lf.setConvertLfKeys(true);
    EXPECT_TRUE(lf.getConvertLfKeys());
    lf.setConvertLfKeys(false);
    EXPECT_FALSE(lf.getConvertLfKeys());

    // The chooser starts in the home folder whatever the field holds; a
    // cancelled choice keeps the field, a chosen folder replaces it.
    const QString picked = home.qpath() + "/picked";
    QDir().mkpath(picked);
    // The cancelled round comes first, while the field still holds "/lf/one". That round also
    // shows that the chooser starts in the home folder and not in the folder of the field.
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose);
        QString start;
        OnModal<QFileDialog> answer([&](QFileDialog* dialog) {
            start = dialog->directory().absolutePath();
            if (choose) {
                // The folder itself, not an entry of its listing, which the
                // dialog fills in the background.
                dialog->setDirectory(picked);
                // QFileDialog declares accept() protected, while QDialog has it public. The call
                // goes through the base class and, being virtual, still runs the file dialog's own
                // version.
                static_cast<QDialog*>(dialog)->accept();
            } else {
                dialog->reject();
            }
        });
        lf.advancedAction();
        EXPECT_TRUE(answer.done());
        EXPECT_EQ(start, QDir(home.qpath()).absolutePath());
        EXPECT_EQ(lf.logicalFilesPath(), choose ? picked : QString("/lf/one"));
    }

    SourceOracleAdvancedDialog oracle(nullptr);
    EXPECT_EQ(oracle.getOracleSourceView(), "ALL");
    oracle.setOracleSourceView("DBA");
    EXPECT_EQ(oracle.getOracleSourceView(), "DBA");
    // Not a listed value (letter case counts): the choice stays.
    oracle.setOracleSourceView("all");
    oracle.setOracleSourceView("USER");
    EXPECT_EQ(oracle.getOracleSourceView(), "DBA");
    SourceOracleAdvancedDialog fresh(nullptr);
    fresh.setOracleSourceView("nothing");
    // With no earlier choice to keep, an unknown value leaves the dialog on its first setting.
    EXPECT_EQ(fresh.getOracleSourceView(), "ALL");
}

// The new-data-source button and its form: a user data source written into
// the test's odbc.ini with a driver the driver manager lists, which the
// page then selects and connects through; names and values that would
// break the file's syntax are refused before anything is written.
TEST_F(SourcePageTest, NewDataSourceFormWritesAUserDataSource)
{
    // Replaces the whole driver list, so that the exact comparison below holds whatever the HOME
    // was set up with. The temporary stream closes the file at the end of the statement.
    std::ofstream(home.odbcInstIni(), std::ios::trunc)
        << "[SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n\n"
        << "[PostgreSQL Unicode]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n";
    const std::filesystem::path lite = home.path() / "made.db";
    const auto made = morvane::testing::runProcess({"sqlite3", lite.string(), "CREATE TABLE things (id int);"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(DataSourceForm::installedDrivers(), QStringList({"SQLite3", "PostgreSQL Unicode"}));

    onSourcePage();
    auto* button = control<QPushButton>("so_btn_new_dsn");
    ASSERT_TRUE(button->isVisibleTo(page()));
    EXPECT_FALSE(button->icon().isNull());

    // Fills the form, presses OK and gives back the error it shows ("" when
    // it closed); an error leaves the form open, and it is cancelled.
    auto submit = [&](QString name, QString driver, QString database, QString server = {}) {
        QString shown;
        OnModal<DataSourceForm> fill([&](DataSourceForm* form) {
            form->findChild<QLineEdit*>("so_dsn_fld_name")->setText(name);
            form->findChild<QComboBox*>("so_dsn_dd_driver")->setCurrentText(driver);
            form->findChild<QLineEdit*>("so_dsn_fld_database")->setText(database);
            form->findChild<QLineEdit*>("so_dsn_fld_server")->setText(server);
            keepScreenshot(form, "new-data-source-form");
            form->findChild<QPushButton*>("so_dsn_btn_ok")->click();
            // A form still open after OK has refused the input. The error is read before the form
            // is rejected, and it must be rejected: otherwise the click that opened it would not
            // return.
            if (form->isVisible()) {
                shown = form->findChild<QLabel*>("so_dsn_text_error")->text();
                form->reject();
            }
        });
        button->click();
        EXPECT_TRUE(fill.done());
        return shown;
    };
    const struct {
        const char* name;
        const char* database;
        const char* server;
        const char* refusal;
    } refused[] = {
        {"", "x.db", "", "Enter a name for the data source."},
        {"bad]name", "x.db", "", "The data source name cannot hold the character ']'."},
        {"a=b", "x.db", "", "The data source name cannot hold the character '='."},
        {" edge", "x.db", "", "The data source name cannot begin or end with a blank."},
        {"lines", "x.db\n[other]\nDriver=/tmp/evil.so", "", "Database cannot hold a line break"},
        {"lines2", "", "h\rPort=1", "Server cannot hold a line break"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString shown = submit(c.name, "PostgreSQL Unicode", c.database, c.server);
        EXPECT_TRUE(shown.startsWith(c.refusal)) << shown.toStdString();
    }
    // Read after all the refusals, so one look covers every row; "lines" also matches the name
    // "lines2".
    const QByteArray before = readAll(home.qpath() + "/odbc.ini");
    EXPECT_FALSE(before.contains("other")) << before.toStdString();
    EXPECT_FALSE(before.contains("lines")) << before.toStdString();

    EXPECT_EQ(submit("made_lite", "SQLite3", QString::fromStdString(lite.string())), "");
    const QByteArray written = readAll(home.qpath() + "/odbc.ini");
    EXPECT_TRUE(written.contains("[made_lite]")) << written.toStdString();
    EXPECT_TRUE(written.contains("Database") && written.contains(QByteArray::fromStdString(lite.string())))
        << written.toStdString();
    // The page has taken up the new source by itself: the test has not touched the list since the
    // form closed.
    EXPECT_EQ(dsnList()->currentText(), "made_lite");
    EXPECT_TRUE(dsnMode()->isChecked());
    // The new source connects as any other.
    DBConnector* connector = DMWizard::dbConnector();
    ASSERT_TRUE(connector->Connect("made_lite", "", ""));
    connector->Disconnect();
    // A second one of the same name is refused; the first stays.
    EXPECT_EQ(submit("MADE_LITE", "SQLite3", "other.db"), "A user data source named 'made_lite' exists already.");
    EXPECT_EQ(readAll(home.qpath() + "/odbc.ini"), written);
}
