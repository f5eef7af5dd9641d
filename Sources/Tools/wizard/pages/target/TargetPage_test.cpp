// The target page in a real wizard window: the direction, product and
// version lists against the embedded catalogues, the connection rows each
// direction shows, values kept per target section and in the options file,
// the converter's target switches, validation, the connection test with
// the real psql and mysql against throwaway servers (and recording
// stand-ins of sqlcmd and sqlplus), and the advanced dialog.
#include "pages/target/TargetPage.h"

#include "OptionManager.h"
#include "advanced/AdvancedDialog.h"
#include "advanced/XControls.h"
#include "connector/DBConnector.h"
#include "pages/target/BinDirWidget.h"
#include "pages/welcome/WelcomePage.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "shell/SignalHandlers.h"
#include "support/DbServers.h"
#include "support/TempDir.h"
#include "testing/WizardTestSupport.h"
#include "widgets/SortableComboBox.h"
#include "widgets/StepPanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <memory>
#include <random>
#include <sys/stat.h>

// GoogleTest finds PrintTo through argument-dependent lookup, so these overloads have to live in
// the namespace of the Qt types, which the two macros open when Qt is built inside one. With them
// a failed comparison prints readable text, for example "shop" in quotes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
// The elements are joined with a comma and a blank and not quoted, so a printed [a, b] can be two
// elements or one that holds a comma.
inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << '[' << list.join(", ").toStdString() << ']';
}
QT_END_NAMESPACE

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::ModalAnswer;
using MorvaneDMWzd::testing::WizardHome;
namespace fs = std::filesystem;

namespace {

// Returns 16 characters: the fixed prefix "Tp" and 14 drawn from 56 letters and digits that leave
// out l, o, I, O, 0 and 1. It holds no quote or backslash, so the callers can put it into a quoted
// SQL literal and append the punctuation they want to try.
std::string makePassword()
{
    std::random_device device;
    std::mt19937 random(device());
    const std::string letters = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password = "Tp";
    for (int i = 0; i < 14; ++i)
        password += letters[random() % letters.size()];
    return password;
}

// A file that cannot be opened reads as an empty text, the same as an empty file. A check that
// some text is absent therefore only means something after the write was asserted, as the callers
// do with writeIniFile().
QString readAll(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Builds a wizard per run and keeps what it needs alive. The wizard's command line points into the
// fixture's own strings, and the connector is a static of DMWizard, so a test that wants a second
// run calls TearDown() and then start() again. The options store is a singleton and outlives both.
class TargetPageTest : public ::testing::Test {
protected:
    // The window goes first and then the static connector, whose pointer is set to null so that
    // the next run doesn't meet a deleted object. Tests also call this by hand between two runs,
    // and GoogleTest calls it once more at the end; resetting an empty pointer and deleting null
    // do nothing, so the repeat does no harm.
    void TearDown() override
    {
        m_wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
        MorvaneDMWzd::testing::resetRegistrySettings();
    }

    // Creates the window and jumps to the target page. The settings are reset before the window
    // exists, so a test that changes RegistrySettings has to do it after this call. Call
    // TearDown() before a second start(): the strings the old window was given are overwritten
    // here, and the old window would go only after the new one was built.
    DMWizard& start(QStringList args = {})
    {
        MorvaneDMWzd::testing::resetRegistrySettings();
        m_args = {"MorvaneWzd"};
        for (const QString& a : args)
            m_args.push_back(a.toStdString());
        // The pointers are collected in a loop of their own, after m_args has its final size.
        // Taken while it still grows, they could dangle when the vector moves its strings.
        m_argv.clear();
        for (std::string& a : m_args)
            m_argv.push_back(a.data());
        // Ends the array with a null pointer as main() gets it, while the count leaves that out.
        // For start({"/FIXED_TARGET=MySQL"}) the count is 2 and the array holds three pointers.
        m_argv.push_back(nullptr);
        m_wizard = std::make_unique<DMWizard>(static_cast<int>(m_args.size()), m_argv.data(), nullptr);
        m_wizard->show();
        // Straight to the target page: the pages between are not visited.
        m_wizard->setCurrentId(2);
        QApplication::processEvents();
        return *m_wizard;
    }
    // The cast is unchecked and rests on page number 2 being the target page. The pointer belongs
    // to the current window, so fetch it again after each start() and don't keep it over a
    // TearDown().
    TargetPage* page() const { return static_cast<TargetPage*>(m_wizard->specificPage(2)); }
    // The store is not owned by the window. Values set in one run are still there after
    // TearDown(), until something loads or overwrites them.
    OptionManager* store() const { return OptionManager::getInstance(QString(), nullptr); }
    // Selecting by text in code also reaches entries that the list shows disabled, which several
    // tests use. The assertion stops a misspelled name from going on with the old target, but it
    // only leaves this helper: the calling test continues, with the failure recorded.
    void choose(QString const& target)
    {
        page()->targetCombo()->setCurrentText(target);
        ASSERT_EQ(page()->targetCombo()->currentText(), target);
        QApplication::processEvents();
    }
    QString value(const char* field) const { return m_wizard->field(field).toString(); }
    // setText() replaces the whole text and raises textChanged, but not textEdited, which Qt keeps
    // for input by the user. It also works on a row that the current direction hides.
    void type(const char* field, QString const& text) { page()->lineEdit(field)->setText(text); }
    // The rows the last set-up showed, by their wizard field or role.
    QStringList shownRows() const
    {
        // The names come out in the order of this table and not by their place on the screen, so
        // the expected lists in the tests have to follow it. SAP HANA, for instance, gives host,
        // port, database, instance, bin, user, password.
        QStringList rows;
        const std::pair<const char*, QWidget*> all[] = {
            {"server", page()->lineEdit("SERVER_NAME")},
            {"host", page()->lineEdit("HOST")},
            {"port", page()->lineEdit("PORT")},
            {"database", page()->lineEdit("DATABASE")},
            {"service", page()->lineEdit("SERVICE_NAME")},
            {"odbc alias", page()->findChild<QComboBox*>("to_dd_odbc_alias")},
            {"instance", page()->lineEdit("INSTANCE_NUMBER")},
            {"bin", page()->binDirWidget()},
            {"user", page()->lineEdit("USER")},
            {"password", page()->lineEdit("PWD")},
            {"trusted", page()->trustedCheckBox()},
            {"api", page()->dbApiCombo()},
            {"dbms", page()->targetDbCombo()},
        };
        // isVisibleTo() tells whether the widget would show if the page did, so the answer doesn't
        // depend on the window being on screen. A row inside a hidden group counts as hidden.
        for (auto const& [name, widget] : all)
            if (widget->isVisibleTo(page()))
                rows.append(name);
        return rows;
    }
    // The converter's switches and the password given apart, as the page
    // hands them over.
    QString projectFile() const { return m_wizard->projectPath(false) + "/morvane_db.ini"; }

    // Declared before the window, so it is constructed first and destroyed last.
    WizardHome home;
    std::unique_ptr<DMWizard> m_wizard;
    // Owns the characters that m_argv points to. Both are members so that they last as long as the
    // window that was given them.
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
};

} // namespace

TEST_F(TargetPageTest, DirectionsProductsAndVersionsFollowTheCatalogues)
{
    start();
    SortableComboBox* combo = page()->targetCombo();
    // Every direction once: first those the installed rule sets convert
    // into, then under a heading that cannot be chosen the ones that need
    // rule data, each group in code-unit order.
    ASSERT_EQ(combo->count(), 49);
    // The texts are copied out once, and the positions found in this copy serve as row numbers of
    // the combo's model further down.
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown.append(combo->itemText(i));
    EXPECT_EQ(shown.first(), "Please select");
    const int heading = shown.indexOf(page()->needsRuleDataHeading());
    // Row 0 is the pinned entry, so a heading at 1 would mean that no direction is converted, and
    // -1 that the heading is missing. The slices below need a real position, hence the assertion
    // that stops the test.
    ASSERT_GT(heading, 1);
    EXPECT_FALSE(combo->model()->flags(combo->model()->index(heading, 0)) & Qt::ItemIsEnabled);
    // Takes what lies between the pinned entry and the heading: with the heading at row 5 these
    // are the four rows 1 to 4.
    const QStringList converted = shown.mid(1, heading - 1);
    const QStringList others = shown.mid(heading + 1);
    for (const char* name : {"PostgreSQL", "MariaDB", "MySQL"})
        EXPECT_TRUE(converted.contains(name)) << name;
    for (const char* name : {"Oracle", "Microsoft SQL Server", "ADABAS", "Jupyter Notebooks"})
        EXPECT_TRUE(others.contains(name)) << name;
    QStringList sorted = converted;
    // QString compares by UTF-16 code units, so capitals come before small letters whatever the
    // locale. The same order is asked of the second group and of the whole list.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(converted, sorted);
    sorted = others;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(others, sorted);
    QStringList listed = converted + others;
    std::sort(listed.begin(), listed.end());
    // The combo has 49 rows, two of which are the pinned entry and the heading, so 47 directions
    // are left. Comparing the sorted union with getDirections() shows that no direction is lost,
    // doubled or listed in both groups.
    EXPECT_EQ(listed, page()->getDirections());
    EXPECT_TRUE(combo->itemData(shown.indexOf("Oracle"), Qt::ToolTipRole).toString().contains("needs rule data"));
    // A database the rules do not convert into cannot be chosen from the
    // list (the converter refuses a run into it); the converted ones can.
    const auto enabled = [&](const char* name) {
        return bool(combo->model()->flags(combo->model()->index(shown.indexOf(name), 0)) & Qt::ItemIsEnabled);
    };
    // Nor can an application (Java, notebooks) that no rule set converts
    // into: a run into it converts nothing either.
    for (const char* name : {"Oracle", "Microsoft SQL Server", "ADABAS", "Java", "Jupyter Notebooks"})
        EXPECT_FALSE(enabled(name)) << name;
    // The same tooltip has to carry both statements: that rule data is needed and that a run
    // converts nothing.
    EXPECT_TRUE(combo->itemData(shown.indexOf("Oracle"), Qt::ToolTipRole).toString().contains("converts nothing"));
    for (const char* name : {"PostgreSQL", "MariaDB", "MySQL"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_EQ(combo->currentText(), "Please select");

    // The last two fields are the answers of getTargetSubType() to true and to false. They are
    // empty for the pinned entry and for Oracle, whose direction and product have the same name,
    // and filled where the direction is a variant of another product.
    struct Case {
        const char* direction;
        const char* name;
        const char* clName;
        const char* subTypeParam;
        const char* subTypeProduct;
    };
    for (const Case& c : {
             Case{"Please select", "", "", "", ""},
             Case{"Google Cloud SQL for MySQL", "MySQL", "GoogleCloudSQLforMySQL", "GoogleCloudSQLforMySQL",
                  "Google Cloud SQL for MySQL"},
             Case{"Oracle", "Oracle", "Oracle", "", ""},
             // Its synonym names it; its product goes on the command line.
             Case{"IBM DB2 for z/OS and OS/390", "IBM DB2 for LUW", "DB2zOS", "DB2zOS", "for z/OS and OS/390"},
         }) {
        SCOPED_TRACE(c.direction);
        choose(c.direction);
        EXPECT_EQ(page()->getTargetName(), c.name);
        EXPECT_EQ(page()->getTargetCLName(), c.clName);
        EXPECT_EQ(page()->getTargetSubType(c.direction, true), c.subTypeParam);
        EXPECT_EQ(page()->getTargetSubType(c.direction, false), c.subTypeProduct);
        // The wizard field keeps the direction as the list shows it and not the product behind it:
        // "Google Cloud SQL for MySQL" stays whole here although getTargetName() answers "MySQL".
        EXPECT_EQ(value("TARGETDATABASE_TYPE"), c.direction);
    }
    EXPECT_TRUE(page()->getTargetDirectionInfo("oracle").dbmsName.isEmpty());  // case matters
    // Unknown names are answered with an empty text or list and not with an error, so callers have
    // to check for empty.
    EXPECT_EQ(page()->getDbApiIniNameByDisplayName("nothing"), "");
    EXPECT_EQ(page()->getDbApiDisplayNameByIniName("nothing"), "");
    EXPECT_TRUE(page()->getDbListByApiDisplayName("nothing").isEmpty());

    // Versions: the default is selected; one that matches none leaves the
    // editable list empty with its versions in it.
    choose("PostgreSQL");
    EXPECT_EQ(page()->versionCombo()->count(), 9);
    EXPECT_TRUE(page()->versionCombo()->isEnabled());
    page()->setComboItems(page()->versionCombo(), QStringList{"8", "9"}, "10", false);
    EXPECT_EQ(page()->versionCombo()->currentIndex(), -1);
    // The default "10" is not in the list, and it must not be written into the edit field either:
    // the user sees a blank and still has both versions to choose from.
    EXPECT_EQ(page()->versionCombo()->currentText(), "");
    EXPECT_EQ(page()->versionCombo()->count(), 2);
    page()->setComboItems(page()->versionCombo(), QStringList{}, "", true);
    EXPECT_FALSE(page()->versionCombo()->isEnabled());

    // The Java target's APIs in catalogue order; "All" stands for every
    // direction but the two languages.
    EXPECT_EQ(page()->getDbApiDisplayList(), (QStringList{"JDBC", "Hibernate", "Spring (JDBC template option)"}));
    // 45 is the 47 directions less Java and Jupyter Notebooks. The list has to stay sorted, since
    // the box for the target DBMS is filled in the same order.
    const QStringList all = page()->getDbListByApiDisplayName("JDBC");
    EXPECT_EQ(all, page()->getTargetDbList());
    EXPECT_EQ(all.size(), 45);
    EXPECT_FALSE(all.contains("Java"));
    EXPECT_FALSE(all.contains("Jupyter Notebooks"));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST_F(TargetPageTest, TheSourcesDbmsIsPreselectedForTheJavaTarget)
{
    start();
    page()->reloadTargetDb("JDBC");
    EXPECT_EQ(page()->targetDbCombo()->currentIndex(), 0);  // an unknown source: the first one
    // The source type is set by hand, so no source server is needed. The connector exists because
    // start() has built a wizard.
    DMWizard::m_dbConnector->versionInfo.dbmsType = VQDB_DB_ORA;
    // The preselection can only work while the connector's visible name is spelled exactly like an
    // entry of the list, so that is asserted before the box is looked at.
    ASSERT_EQ(DMWizard::m_dbConnector->GetSouceDbVisibleName(), "Oracle");
    page()->reloadTargetDb("JDBC");
    EXPECT_EQ(page()->targetDbCombo()->currentText(), "Oracle");
    EXPECT_EQ(page()->targetDbCombo()->count(), 45);
    // Without an API there is nothing to offer: the box has to be emptied and disabled, and the 45
    // entries of the call before must not stay.
    page()->reloadTargetDb("");
    EXPECT_FALSE(page()->targetDbCombo()->isEnabled());
    EXPECT_EQ(page()->targetDbCombo()->count(), 0);
}

TEST_F(TargetPageTest, TheTargetListKeepsItsPinnedEntryFirst)
{
    // The list is used alone here, without a wizard; TearDown() copes with that because the window
    // pointer is still null.
    SortableComboBox combo;
    combo.proxy()->setPinnedText("Please select");
    combo.addItems({"mysql", "Oracle", "Please select"});
    combo.proxy()->sort(0);
    QStringList order;
    for (int i = 0; i < combo.count(); ++i)
        order.append(combo.itemText(i));
    // By code units alone the order would be Oracle, Please select, mysql, since O comes before P
    // and capitals before small letters. Only the pinned text moves to the front; the other two
    // keep that order.
    EXPECT_EQ(order, (QStringList{"Please select", "Oracle", "mysql"}));
}

TEST_F(TargetPageTest, ConnectionRowsPerDirection)
{
    start();
    // The rows are written in the order in which shownRows() reports them; test tells whether the
    // Test connection button shows.
    struct Case {
        const char* direction;
        QStringList rows;
        bool test;
        const char* trustedText;
        const char* databaseLabel;
    };
    const QStringList bin = {"bin"};
    const std::vector<Case> cases = {
        {"Please select", {"user", "password"}, false, "Use Trusted Connection", "Database:"},
        {"Microsoft SQL Server", {"server", "database", "bin", "user", "password", "trusted"}, true,
         "Use Windows Authentication", "Database:"},
        {"Google Cloud SQL for SQL Server", {"server", "database", "bin", "user", "password", "trusted"}, true,
         "Use Windows Authentication", "Database:"},
        {"Microsoft Azure SQL Database", {"server", "database", "bin", "user", "password", "trusted"}, true,
         "Use Trusted Connection", "Database:"},
        {"Oracle", {"port", "service", "bin", "user", "password"}, true, "Use Trusted Connection", "Database:"},
        {"IBM DB2 for LUW", {"database", "bin", "user", "password"}, false, "Use Trusted Connection",
         "Database Alias:"},
        {"SAP HANA", {"host", "port", "database", "instance", "bin", "user", "password"}, false,
         "Use Trusted Connection", "Database:"},
        {"PostgreSQL", {"host", "port", "database", "bin", "user", "password", "trusted"}, true,
         "Use Trusted Connection", "Database:"},
        {"Amazon Redshift", {"host", "port", "database", "bin", "user", "password", "trusted"}, false,
         "Use Trusted Connection", "Database:"},
        {"Sybase IQ", {"host", "port", "database", "bin", "user", "password"}, false, "Use Trusted Connection",
         "Database:"},
        {"Pervasive.SQL", {"odbc alias", "bin", "user", "password"}, false, "Use Trusted Connection", "Database:"},
        {"Odbc", {"odbc alias", "user", "password"}, false, "Use Trusted Connection", "Database:"},
        {"Snowflake", {"server", "database", "user", "password"}, false, "Use Trusted Connection", "Database:"},
        {"Java", {"api", "dbms"}, false, "Use Trusted Connection", "Database:"},
        {"Jupyter Notebooks", {}, false, "Use Trusted Connection", "Database:"},
    };
    // Counts the page's signal over all the choices in the loop, and is compared after it.
    QSignalSpy items(page(), &TargetPage::targetComboItemChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        choose(c.direction);
        const bool java = QString(c.direction) == "Java";
        const bool jupyter = QString(c.direction) == "Jupyter Notebooks";
        // Jupyter Notebooks hides the connection group as a whole, so it is checked through the
        // group and not row by row.
        if (!jupyter)
            EXPECT_EQ(shownRows(), c.rows);
        EXPECT_EQ(page()->connectionGroup()->isVisibleTo(page()), !jupyter);
        EXPECT_EQ(page()->testConnectionButton()->isVisibleTo(page()), c.test);
        // The & that marks a keyboard shortcut is part of the text of a check box or label, so it
        // is taken out before the comparison. A changed shortcut then breaks nothing here.
        EXPECT_EQ(page()->trustedCheckBox()->text().remove(QChar('&')), c.trustedText);
        EXPECT_EQ(page()->rowLabel("DATABASE")->text().remove(QChar('&')), c.databaseLabel);
        const bool binShown = c.rows.contains("bin");
        EXPECT_EQ(page()->findChild<QLabel*>("to_lnk_bin_dir")->isVisibleTo(page()), binShown);
        EXPECT_EQ(page()->separatorLabel()->isVisibleTo(page()), !java && !jupyter);
        if (!jupyter)  // the hidden group keeps its title
            EXPECT_EQ(page()->connectionGroup()->title(), java ? "Database Access" : "");
        // Choosing a direction sets this field itself: on for the databases and for the pinned
        // entry, off for Java and Jupyter Notebooks. The converter's target switches and the
        // target password depend on it, so code that wants another value has to set it after the
        // choice.
        EXPECT_EQ(m_wizard->field("GENERATEIMPORTSCRIPTS").toBool(), !java && !jupyter);
        // The save-password box goes with the password row.
        EXPECT_EQ(page()->savePasswordCheckBox()->isVisibleTo(page()), c.rows.contains("password"));
        if (c.test) {
            EXPECT_EQ(page()->testConnectionButton()->minimumWidth(), page()->advancedButton()->minimumWidth());
            // Both buttons get the same width, 1.2 times the wider of the two texts and cut to
            // whole pixels. Texts of 91 and 70 pixels give 109.2, so 109 for both. The expectation
            // is worked out from the font in use and holds on other machines.
            const int wider = std::max(page()->testConnectionButton()->fontMetrics().horizontalAdvance("Test connection"),
                                       page()->advancedButton()->fontMetrics().horizontalAdvance("Advanced..."));
            EXPECT_EQ(page()->testConnectionButton()->minimumWidth(), static_cast<int>(wider * 1.2));
        }
        // A slash in a name, as in "IBM DB2 for z/OS and OS/390", would be taken for a folder, so
        // it is replaced.
        MorvaneDMWzd::testing::keepScreenshot(m_wizard.get(), QString("target-%1").arg(QString(c.direction).replace('/', '_')));
    }
    // A lower bound of one signal for each of the 15 choices; a single choice may raise it more
    // than once.
    EXPECT_GE(items.count(), static_cast<int>(cases.size()));

    // The client-tool hint names the target's tool; a direction without one
    // leaves two blanks.
    choose("PostgreSQL");
    EXPECT_EQ(page()->binDirWidget()->folderCombo()->lineEdit()->placeholderText(),
              "Enter path to the psql utility on local machine");
    choose("ADABAS");
    EXPECT_TRUE(page()->binDirWidget()->isVisibleTo(page()));
    EXPECT_EQ(page()->binDirWidget()->folderCombo()->lineEdit()->placeholderText(),
              "Enter path to the  utility on local machine");

    // A trusted connection disables user name and password, after a click
    // and after each set-up.
    choose("PostgreSQL");
    // click() is used and not setChecked(), because only click() raises the clicked signal, as a
    // user's press does.
    page()->trustedCheckBox()->click();
    EXPECT_FALSE(page()->lineEdit("USER")->isEnabled());
    EXPECT_FALSE(page()->lineEdit("PWD")->isEnabled());
    // Setting the rows up again must not enable the user name behind a box that is still checked.
    page()->setControlsForProduct();
    EXPECT_FALSE(page()->lineEdit("USER")->isEnabled());
    page()->trustedCheckBox()->click();
    EXPECT_TRUE(page()->lineEdit("PWD")->isEnabled());

    // An unknown name changes nothing.
    const QStringList before = shownRows();
    page()->setControlsForTarget("No such target");
    EXPECT_EQ(shownRows(), before);
}

TEST_F(TargetPageTest, TheAdvancedButtonShowsInExpertModeExceptForRedshift)
{
    start();
    choose("Amazon Redshift");
    EXPECT_TRUE(page()->advancedButton()->isVisibleTo(page()));
    choose("PostgreSQL");
    EXPECT_FALSE(page()->advancedButton()->isVisibleTo(page()));
    // The search gives no object name and takes the first check box it finds in the step panel.
    // The test relies on that being the one for expert mode, so another check box added before it
    // would be switched instead.
    page()->stepPanel()->findChild<QCheckBox*>()->setChecked(true);
    EXPECT_TRUE(page()->advancedButton()->isVisibleTo(page()));
    page()->stepPanel()->findChild<QCheckBox*>()->setChecked(false);
    EXPECT_FALSE(page()->advancedButton()->isVisibleTo(page()));
    // Without a dialog the button is disabled.
    choose("Snowflake");
    EXPECT_FALSE(page()->advancedButton()->isEnabled());
}

// A target chosen for the first time comes with its servers' usual port
// and, when its client is on PATH, that client's folder.
TEST_F(TargetPageTest, UsualPortAndTheClientFoundOnPath)
{
    start();
    const struct {
        const char* target;
        const char* port;
        const char* client;
    } cases[] = {
        {"PostgreSQL", "5432", "psql"},
        {"MySQL", "3306", "mysql"},
        {"Microsoft SQL Server", "1433", nullptr},
        {"Oracle", "1521", nullptr},
        {"VerticaAnalyticDatabase", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        choose(c.target);
        // The port is compared when its row shows or when one is expected. SQL Server has no port
        // row, yet its field has to hold 1433. The check is skipped only where the row is hidden
        // and no port is expected.
        if (page()->lineEdit("PORT")->isVisibleTo(page()) || *c.port)
            EXPECT_EQ(value("PORT"), c.port);
        if (!c.client)
            continue;
        // The expected folder comes from a search of the same PATH and not from a fixed text, so
        // the test follows the machine's installation.
        const QString found = QStandardPaths::findExecutable(c.client);
        ASSERT_FALSE(found.isEmpty()) << c.client << " is installed with the test servers";
        EXPECT_EQ(page()->binDirWidget()->folderCombo()->currentText(), QFileInfo(found).absolutePath());
    }
    // A port of the user's own stays with its target.
    choose("PostgreSQL");
    // 6543 differs from the usual 5432 on purpose: after the way over MySQL and back, the usual
    // port must not replace what was typed.
    type("PORT", "6543");
    choose("MySQL");
    choose("PostgreSQL");
    EXPECT_EQ(value("PORT"), "6543");
}

TEST_F(TargetPageTest, ValuesStayWithTheirTargetAndLandInItsSection)
{
    start();
    choose("PostgreSQL");
    type("HOST", "  pg.example  ");
    type("PORT", "5433");
    type("DATABASE", "shop");
    type("USER", " migrator");
    // The password holds a semicolon, a brace and an equals sign, characters with a meaning in
    // options files and connection strings, so a value cut at one of them would be noticed.
    type("PWD", "pg;}=secret");
    page()->versionCombo()->setCurrentText("15");

    // Choosing another target puts the values on the page away under the old target and then shows
    // those of the new one. Oracle has none yet, so the host and password of PostgreSQL must not
    // be left standing.
    choose("Oracle");
    EXPECT_EQ(value("HOST"), "");
    EXPECT_EQ(value("PWD"), "");
    type("PORT", "1521");
    type("SERVICE_NAME", "orcl");
    type("USER", "scott");

    choose("VerticaAnalyticDatabase");
    type("HOST", "vertica.example");
    type("USER", "dbadmin");
    // Leaving a target stores its values, but here Vertica is still the current one, so they are
    // stored by hand. The key has underscores between the words, although the direction is written
    // as one word.
    page()->saveTargetSettings();
    EXPECT_EQ(store()->getOptionValue("TDB_VERTICA_ANALYTIC_DATABASE_HOST", QString()), "vertica.example");

    choose("PostgreSQL");
    EXPECT_EQ(value("HOST"), "pg.example");  // trimmed when it was stored
    EXPECT_EQ(value("PORT"), "5433");
    EXPECT_EQ(value("DATABASE"), "shop");
    EXPECT_EQ(value("USER"), " migrator");  // the user name is kept as typed
    EXPECT_EQ(value("TARGET_VERSION"), "15");
    // Kept in memory for the run, though not saved.
    EXPECT_EQ(value("PWD"), "pg;}=secret");
    // The password lives on in the page's memory only: the field shows it again, while the store
    // has to answer empty as long as the box is unchecked.
    EXPECT_EQ(store()->getOptionValue("TDB_POSTGRE_PASSWORD", QString()), "");
    choose("Oracle");
    EXPECT_EQ(value("SERVICE_NAME"), "orcl");
    EXPECT_EQ(value("USER"), "scott");
    choose("VerticaAnalyticDatabase");
    EXPECT_EQ(value("HOST"), "vertica.example");

    // Saved: each target's keys in its own section, the password only
    // while its box is checked.
    choose("PostgreSQL");
    ASSERT_TRUE(m_wizard->saveSettings());
    ASSERT_TRUE(m_wizard->writeIniFile());
    QString ini = readAll(projectFile());
    EXPECT_TRUE(ini.contains("[POSTGRE]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nHOST=pg.example\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[VERTICA_ANALYTIC_DATABASE]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nHOST=vertica.example\n")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("[VERTICAANALYTICDATABASE]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("[ORACLE]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nSERVICE_NAME=orcl\n")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("pg;}=secret")) << ini.toStdString();
    // In Qt's permission bits 0x0070 stands for the group and 0x0007 for everybody else. Neither
    // may have any right to the file, whatever the umask is.
    EXPECT_EQ(QFile::permissions(projectFile()) & 0x0077, 0);

    // Checked, the password is kept (in whatever form the store writes it)
    // and a new run over the project reads it back; unchecked, it is gone.
    const QString project = m_wizard->projectPath(false);
    // The project path is taken before this call, because projectPath() and projectFile() need the
    // window that goes here.
    TearDown();
    // The order matters: the first pass leaves a saved password in the project, and the second has
    // to remove it again when the box is unchecked.
    for (bool save : {true, false}) {
        SCOPED_TRACE(save ? "saved" : "not saved");
        start({"/FIXED_PROJECT_DIR=" + project});
        choose("PostgreSQL");
        type("PWD", "pg;}=secret");
        page()->savePasswordCheckBox()->setChecked(save);
        ASSERT_TRUE(m_wizard->saveSettings());
        ASSERT_TRUE(m_wizard->writeIniFile());
        if (!save)
            EXPECT_FALSE(readAll(projectFile()).contains("pg;}=secret"));
        TearDown();
        // A new run is a new program: its store starts from the table, so
        // whatever it shows comes from the file.
        store()->loadFromXML();
        // The store was loaded afresh just before, so the password can't be a leftover of the run
        // above: it has to come from the project's file.
        start({"/FIXED_PROJECT_DIR=" + project});
        EXPECT_EQ(page()->targetCombo()->currentText(), "PostgreSQL");
        EXPECT_EQ(value("PWD"), save ? "pg;}=secret" : "");
        EXPECT_EQ(page()->savePasswordCheckBox()->isChecked(), save);
        TearDown();
    }
    // The window is gone at this point, so the path is put together from the saved folder and not
    // taken from projectFile().
    EXPECT_FALSE(readAll(project + "/morvane_db.ini").contains("pg;}=secret"));
}

TEST_F(TargetPageTest, SettingsReadBackFromTheOptionsFile)
{
    start();
    choose("VerticaAnalyticDatabase");
    type("HOST", "vertica.example");
    type("DATABASE", "dwh");
    page()->versionCombo()->setCurrentText("12");
    choose("Java");
    page()->dbApiCombo()->setCurrentText("Hibernate");
    page()->saveTargetSettings();
    // The store holds the API's name for the options file and not the one shown in the list, so
    // the expectation is translated first.
    EXPECT_EQ(store()->getOptionValue("API_TARGET_DB", QString()), page()->getDbApiIniNameByDisplayName("Hibernate"));
    // Back to Vertica before saving, since the target that is current at that moment is the one a
    // new run opens with.
    choose("VerticaAnalyticDatabase");
    ASSERT_TRUE(m_wizard->saveSettings());
    ASSERT_TRUE(m_wizard->writeIniFile());
    const QString project = m_wizard->projectPath(false);
    TearDown();

    // A new run over the same project comes back on the saved target with
    // its values, the Vertica version included.
    DMWizard& again = start({"/FIXED_PROJECT_DIR=" + project});
    (void)again;
    EXPECT_EQ(page()->targetCombo()->currentText(), "VerticaAnalyticDatabase");
    EXPECT_EQ(value("HOST"), "vertica.example");
    EXPECT_EQ(value("DATABASE"), "dwh");
    EXPECT_EQ(value("TARGET_VERSION"), "12");
    EXPECT_EQ(value("PWD"), "");
    TearDown();

    // /FIXED_TARGET wins over the options file.
    start({"/FIXED_PROJECT_DIR=" + project, "/FIXED_TARGET=MySQL"});
    EXPECT_EQ(page()->targetCombo()->currentText(), "MySQL");
    // Only the direction is forced. MySQL has no host of its own in this project, and the Vertica
    // host from the file must not show up under it.
    EXPECT_EQ(value("HOST"), "");
}

TEST_F(TargetPageTest, AnotherProjectKeepsItsOwnTargetValues)
{
    start();
    choose("PostgreSQL");
    type("HOST", "a-host");
    type("PWD", "a-secret");
    // Another project whose options file holds another target and its own
    // PostgreSQL host.
    const QString other = home.qpath() + "/other";
    ASSERT_TRUE(QDir().mkpath(other));
    {
        // The inner block ends the file's life, which flushes and closes it, before the wizard is
        // made to read it.
        QFile ini(other + "/morvane_db.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // A section and a key together make an option: HOST under [POSTGRE] is the one the store
        // calls TDB_POSTGRE_HOST, checked further down.
        ini.write("[_WZD_COMMON]\nTARGETDATABASE_TYPE=Oracle\n[POSTGRE]\nHOST=b-host\n[ORACLE]\nSERVICE_NAME=orcl\n");
    }
    auto* welcome = static_cast<WelcomePage*>(m_wizard->specificPage(0));
    // As the browse button adds a folder.
    welcome->projectPathComboBox()->insertItem(0, other);
    // Inserting above the current entry of a combo box moves its index along, so the old project
    // stays current until this call. The change to index 0 is what makes the wizard switch
    // projects.
    welcome->projectPathComboBox()->setCurrentIndex(0);
    EXPECT_EQ(store()->iniFilePath(), other + "/morvane_db.ini");
    EXPECT_EQ(page()->targetCombo()->currentText(), "Oracle");
    EXPECT_EQ(value("SERVICE_NAME"), "orcl");
    // The values typed for the first project were not saved into this one.
    EXPECT_EQ(store()->getOptionValue("TDB_POSTGRE_HOST", QString()), "b-host");
    choose("PostgreSQL");
    EXPECT_EQ(value("HOST"), "b-host");
    // The password typed for the first project was held in memory; it has to go with the switch
    // and not be offered for the other project's server of the same kind.
    EXPECT_EQ(value("PWD"), "");
}

TEST_F(TargetPageTest, TheConvertersTargetSwitchesHoldNoPassword)
{
    start();
    // Each switch is named as the converter gets it, without the slash. Every field is filled for
    // every direction, also those whose rows are hidden, so the result shows which of them the
    // page picks: PostgreSQL sends the host under TH, while SQL Server sends the server name
    // there.
    struct Case {
        const char* direction;
        std::map<QString, QString> switches;
    };
    const std::vector<Case> cases = {
        // Host, port and database shown; the port has no switch.
        {"PostgreSQL", {{"TD", "db"}, {"TH", "host"}, {"TU", "user"}}},
        // The server goes in /TH for SQL Server; no switch for the
        // trusted-connection box.
        {"Microsoft SQL Server", {{"TD", "db"}, {"TH", "server"}, {"TU", "user"}}},
        // The service is the database of an Oracle target.
        {"Oracle", {{"TD", "svc"}, {"TU", "user"}}},
        {"Jupyter Notebooks", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        choose(c.direction);
        type("HOST", "host");
        type("SERVER_NAME", "server");
        type("DATABASE", "db");
        type("PORT", "5432");
        type("SERVICE_NAME", "svc");
        type("USER", "user");
        type("PWD", "secret");
        const QMap<QString, QString> got = page()->getAvailableOptions();
        EXPECT_EQ(got.toStdMap(), c.switches);
        EXPECT_FALSE(got.contains("TP"));
        // Looks at the values as well as the names, so a password passed under some other switch
        // would be noticed too.
        for (const QString& v : got)
            EXPECT_NE(v, "secret");
        const bool scripts = QString(c.direction) != "Jupyter Notebooks";
        // The password is handed over apart from the switches, and only where import scripts are
        // generated; for Jupyter Notebooks it is empty although the field was filled.
        EXPECT_EQ(page()->targetPassword(), scripts ? "secret" : "");
    }
    choose("PostgreSQL");
    // Has to come after the choice, which turns the field on for PostgreSQL. Off, it empties both
    // the switches and the password, though the fields on the page are still filled.
    m_wizard->setField("GENERATEIMPORTSCRIPTS", false);
    EXPECT_TRUE(page()->getAvailableOptions().isEmpty());
    EXPECT_EQ(page()->targetPassword(), "");
}

TEST_F(TargetPageTest, ValidationNeedsATargetAndRebuildsTheMappingOnChange)
{
    start();
    choose("Please select");
    QSignalSpy changed(page(), &TargetPage::targetChanged);
    {
        // validatePage() opens a modal box and doesn't return until that is closed, so the answer
        // has to be in place before the call.
        ModalAnswer ok("OK");
        EXPECT_FALSE(page()->validatePage());
        EXPECT_TRUE(ok.answered());
        EXPECT_EQ(ok.text(), "Please specify target direction");
        EXPECT_FALSE(page()->isValidated());
    }
    choose("PostgreSQL");
    EXPECT_TRUE(page()->validatePage());
    EXPECT_TRUE(page()->isValidated());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(page()->validatePage());
    EXPECT_EQ(changed.count(), 1);  // same target: no signal
    // Asks for the mapping to be built again although the target is the same. The next validation
    // does it and clears the mark, and targetChanged stays at one because no other target was
    // chosen.
    page()->collectGlobalDataTypeMapping();
    EXPECT_TRUE(page()->mappingRefreshPending());
    EXPECT_TRUE(page()->validatePage());
    EXPECT_FALSE(page()->mappingRefreshPending());
    EXPECT_EQ(changed.count(), 1);
    // A target the list shows disabled is refused by Next too, however it
    // was chosen (the project's settings file sets the field directly).
    for (const char* refused : {"Oracle", "Java"}) {
        SCOPED_TRACE(refused);
        choose(refused);
        ModalAnswer ok("OK");
        EXPECT_FALSE(page()->validatePage());
        EXPECT_TRUE(ok.answered());
        EXPECT_TRUE(ok.text().startsWith(QString("No installed rule set converts into %1").arg(refused)))
            << ok.text().toStdString();
        EXPECT_FALSE(page()->isValidated());
        // A refused target must not count as a change, so the signal count is still the one from
        // PostgreSQL.
        EXPECT_EQ(changed.count(), 1);
    }
    choose("Oracle");

    // With the pinned entry chosen nothing is saved: not the emptied fields
    // into the target chosen before, nor the target's name.
    type("SERVICE_NAME", "orcl");
    page()->saveTargetSettings();
    choose("Please select");
    // A marker that no direction could have written. If saving stored the pinned entry, it would
    // be overwritten.
    store()->setOptionValue("TARGETDATABASE_TYPE", "untouched");
    EXPECT_EQ(value("SERVICE_NAME"), "");
    page()->saveSettings();
    EXPECT_EQ(store()->getOptionValue("TARGETDATABASE_TYPE", QString()), "untouched");
    EXPECT_EQ(store()->getOptionValue("TDB_ORACLE_SERVICE_NAME", QString()), "orcl");
    choose("Oracle");
    EXPECT_EQ(value("SERVICE_NAME"), "orcl");
}

namespace {

// A stand-in client that records its arguments (one a line), its
// environment and its input.
fs::path fakeClient(const fs::path& folder, const std::string& name)
{
    const fs::path path = folder / name;
    // The stream is a temporary, closed at the end of this statement, so the script is complete
    // and no longer open for writing when it is run. It reads its input to the end, so the caller
    // has to close that input, and then prints 1 and ends with status 0.
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << (folder / "argv").string()
                        << "'\nenv > '" << (folder / "env").string() << "'\ncat > '" << (folder / "stdin").string()
                        << "'\necho 1\n";
    ::chmod(path.c_str(), 0700);
    return path;
}

} // namespace

// Adds the two steps the connection tests repeat. The order is start(), choose(), folder() and the
// fields, then test(), because a choice replaces the folder and the fields by those of its target.
class TargetConnectionTest : public TargetPageTest {
protected:
    // Presses Test connection and returns the result box's text.
    QString test()
    {
        // Set up before the click, because the click opens the modal result box and only comes
        // back once it is closed.
        ModalAnswer close("Close");
        page()->testConnectionButton()->click();
        EXPECT_TRUE(close.answered());
        return close.text();
    }
    // To be called after choose(): a target chosen for the first time gets the folder of the
    // client found on PATH, which this replaces.
    void folder(QString const& bin)
    {
        page()->binDirWidget()->folderCombo()->setCurrentText(bin);
    }
};

TEST_F(TargetConnectionTest, PsqlLogsInWithTheRightPasswordOnly)
{
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    const std::string password = makePassword() + ";}=";
    const std::string role = "wz_target";
    {
        // PostgreSQL uses the first line of pg_hba.conf that fits a connection. The new line is
        // therefore put in front, so that the role has to give its password even if a later line
        // would let it in without one.
        const fs::path hba = pg.folder() / "data" / "pg_hba.conf";
        const std::string old = morvane::testing::readFile(hba);
        // The old text was read before this, since opening with trunc empties the file. The
        // temporary stream is closed at the end of the statement, before the server is told to
        // read the file.
        std::ofstream(hba, std::ios::trunc) << "host all " << role << " 127.0.0.1/32 scram-sha-256\n" << old;
    }
    // The encryption is set before the role is created, because the password is stored in the form
    // in force at that moment and the new line asks for SCRAM. The reload at the end makes the
    // server take up the changed file.
    pg.query("SET password_encryption = 'scram-sha-256'; CREATE ROLE " + role + " LOGIN PASSWORD '" + password +
             "'; SELECT pg_reload_conf()");

    start();
    choose("PostgreSQL");
    folder("/usr/lib/postgresql/15/bin");
    type("HOST", " 127.0.0.1 ");
    type("PORT", QString::number(pg.port()));
    type("DATABASE", "postgres");
    type("USER", QString::fromStdString(role));
    struct Case {
        const char* name;
        std::string password;
        QString database;
        const char* expected;
    };
    // The third case would reach another host if the database text were put unquoted into a
    // connection string; the server has to name the whole text as the missing database. The fourth
    // has to come back with its angle brackets escaped.
    for (const Case& c : {
             Case{"right password", password, "postgres", "<b>Connection Successful!</b><br/>OK"},
             Case{"wrong password", password + "x", "postgres", "password authentication failed"},
             Case{"a database text that tries to add a keyword", password, "x host=127.0.0.2",
                  "database &quot;x host=127.0.0.2&quot; does not exist"},
             // The client's message is shown as text in the rich box.
             Case{"a database text with markup", password, "<i>shop</i>",
                  "database &quot;&lt;i&gt;shop&lt;/i&gt;&quot; does not exist"},
         }) {
        SCOPED_TRACE(c.name);
        type("PWD", QString::fromStdString(c.password));
        type("DATABASE", c.database);
        const QString shown = test();
        // Only a part is compared, because after a login without a chosen version the box also
        // says which version was set.
        EXPECT_TRUE(shown.contains(c.expected)) << shown.toStdString();
        if (QString(c.name) != "right password")
            EXPECT_TRUE(shown.startsWith("<b>Connection Failed</b><br/>")) << shown.toStdString();
        // Escaped once: the box's own line breaks stay markup.
        EXPECT_FALSE(shown.contains("&lt;br/&gt;")) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QString::fromStdString(password))) << shown.toStdString();
    }
    EXPECT_EQ(value("HOST"), "127.0.0.1");  // trimmed before the test
}

TEST_F(TargetConnectionTest, MysqlLogsInWithTheRightPasswordOnly)
{
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    const std::string password = makePassword() + "=;";
    my.query("CREATE USER 'wz_target'@'127.0.0.1' IDENTIFIED BY '" + password +
             "'; CREATE DATABASE wz_target_db; GRANT ALL ON wz_target_db.* TO 'wz_target'@'127.0.0.1';");
    start();
    choose("MySQL");
    folder("/usr/bin");
    type("HOST", "127.0.0.1");
    type("PORT", QString::number(my.port()));
    type("DATABASE", "wz_target_db");
    type("USER", "wz_target");
    type("PWD", QString::fromStdString(password));
    // With a version already chosen the box adds no sentence about one, so the whole text can be
    // compared below.
    page()->versionCombo()->setCurrentText("10.5");
    EXPECT_EQ(test(), "<b>Connection Successful!</b><br/>OK");
    type("PWD", QString::fromStdString(password + "x"));
    const QString shown = test();
    EXPECT_TRUE(shown.startsWith("<b>Connection Failed</b><br/>")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Access denied")) << shown.toStdString();
}

// The tables and views of the target, as the rerun check reads them: every
// name comes back whole, also one holding the separators of the client's
// output, a quote, a backslash or markup.
TEST_F(TargetConnectionTest, TheTargetsTablesAndViewsReadWithHostileNames)
{
    // Holds a double quote, a tab, a line break, a backslash and markup. Reading the client's
    // output by lines or columns without escaping would split this one name into several.
    const std::string hostile = "we\"ird\tna\nme\\<b>";
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    // Dropping and creating a database are sent apart, because PostgreSQL refuses both inside a
    // transaction block, and several statements sent in one query run as one.
    pg.query("DROP DATABASE IF EXISTS wz_relations");
    pg.query("CREATE DATABASE wz_relations");
    pg.query("CREATE SCHEMA shop; CREATE TABLE shop.customers (id int); CREATE TABLE \"we\"\"ird\tna\nme\\<b>\" (id "
             "int); CREATE VIEW shop.v AS SELECT 1 AS one",
             "wz_relations");
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    my.query("CREATE DATABASE IF NOT EXISTS wz_relations");
    // The MariaDB database may be left from an earlier run, so its tables and view are dropped
    // first. Its names go in backquotes, where the double quote needs no doubling, unlike in the
    // PostgreSQL statement above.
    my.query("DROP TABLE IF EXISTS customers, `we\"ird\tna\nme\\<b>`; DROP VIEW IF EXISTS v; "
             "CREATE TABLE customers (id int); CREATE TABLE `we\"ird\tna\nme\\<b>` (id int); "
             "CREATE VIEW v AS SELECT 1 AS one",
             "wz_relations");
    my.query("CREATE USER IF NOT EXISTS 'wz_rel'@'127.0.0.1' IDENTIFIED BY 'Rel-pw-5'; GRANT ALL ON wz_relations.* "
             "TO 'wz_rel'@'127.0.0.1';");
    struct Case {
        const char* target;
        const char* bin;
        int port;
        const char* user;
        const char* password;
        QList<QPair<QString, QString>> expected;
    };
    const QString name = QString::fromStdString(hostile);
    // The first half of each pair is the schema for PostgreSQL and the database for MySQL, which
    // has no schemas below its databases.
    const Case cases[] = {
        {"PostgreSQL", "/usr/lib/postgresql/15/bin", pg.port(), "postgres", "",
         {{"public", name}, {"shop", "customers"}, {"shop", "v"}}},
        {"MySQL", "/usr/bin", my.port(), "wz_rel", "Rel-pw-5", {{"wz_relations", "customers"}, {"wz_relations", name}, {"wz_relations", "v"}}},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        choose(c.target);
        folder(c.bin);
        type("HOST", "127.0.0.1");
        type("PORT", QString::number(c.port));
        type("DATABASE", "wz_relations");
        type("USER", c.user);
        type("PWD", c.password);
        const TargetPage::TargetRelations read = page()->targetRelations();
        EXPECT_TRUE(read.tested);
        EXPECT_EQ(read.error, "");
        QList<QPair<QString, QString>> relations = read.relations;
        // Both sides are sorted, so the order in which a client lists its relations is not part of
        // what is checked.
        std::sort(relations.begin(), relations.end());
        QList<QPair<QString, QString>> expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(relations, expected);
        // A database that is not there is the client's error, not an
        // empty target.
        type("DATABASE", "wz_no_such_db");
        const TargetPage::TargetRelations missing = page()->targetRelations();
        // tested only says that the client was asked; success is the empty error. A caller that
        // looked at the empty list alone would take a missing database for an empty one.
        EXPECT_TRUE(missing.tested);
        EXPECT_NE(missing.error, "");
        EXPECT_TRUE(missing.relations.isEmpty());
    }
}

// A test connection that logs in gives the version its default: the entry
// of the list nearest to the version of the server it reached, or where the
// list names none (MySQL, MariaDB) the server's major and minor version,
// when the user has chosen none; the box says what was chosen.
TEST_F(TargetConnectionTest, TheTestConnectionGivesTheServersVersionAsTheDefault)
{
    morvane::testing::PgServer& pg = morvane::testing::PgServer::instance();
    start();
    choose("PostgreSQL");
    folder("/usr/lib/postgresql/15/bin");
    type("HOST", "127.0.0.1");
    type("PORT", QString::number(pg.port()));
    type("DATABASE", "postgres");
    type("USER", "postgres");
    // The default is given only while no version is chosen, so the test is void if one is already
    // there.
    ASSERT_EQ(page()->versionCombo()->currentText(), "");
    // The number packs both parts: 150004 divided by 10000 gives major version 15, and the
    // remainder is minor version 4. The box then has to say "Version 15 chosen for the server's
    // 15.4."
    const std::string major = pg.query("SELECT current_setting('server_version_num')::int / 10000");
    const std::string minor = pg.query("SELECT current_setting('server_version_num')::int % 10000");
    EXPECT_EQ(test().toStdString(), "<b>Connection Successful!</b><br/>OK<br/>Version " + major +
                                        " chosen for the server's " + major + "." + minor + ".");
    EXPECT_EQ(page()->versionCombo()->currentText().toStdString(), major);
    EXPECT_EQ(value("TARGET_VERSION").toStdString(), major);
    // A version the user chose stays, and nothing is said.
    page()->versionCombo()->setCurrentText("13");
    EXPECT_EQ(test(), "<b>Connection Successful!</b><br/>OK");
    EXPECT_EQ(page()->versionCombo()->currentText(), "13");
    // A login that fails gives nothing.
    page()->versionCombo()->setCurrentIndex(-1);
    type("DATABASE", "wz_no_such_db");
    test();
    EXPECT_EQ(page()->versionCombo()->currentText(), "");

    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    my.query("CREATE DATABASE IF NOT EXISTS wz_version_db");
    my.query("CREATE USER IF NOT EXISTS 'wz_ver'@'127.0.0.1' IDENTIFIED BY 'Ver-pw-7'; GRANT ALL ON "
             "wz_version_db.* TO 'wz_ver'@'127.0.0.1';");
    // The whole text, for example 10.5.23-MariaDB, is what the box quotes as the server's version.
    // From it the next query keeps the first two parts: "10" is cut before the first dot, and "5"
    // is the last part of "10.5", which gives 10.5.
    const std::string reported = my.query("SELECT VERSION()");
    const std::string majorMinor = my.query("SELECT CONCAT(SUBSTRING_INDEX(VERSION(), '.', 1), '.', "
                                            "SUBSTRING_INDEX(SUBSTRING_INDEX(VERSION(), '.', 2), '.', -1))");
    for (const char* target : {"MariaDB", "MySQL"}) {
        SCOPED_TRACE(target);
        choose(target);
        folder("/usr/bin");
        type("HOST", "127.0.0.1");
        type("PORT", QString::number(my.port()));
        type("DATABASE", "wz_version_db");
        type("USER", "wz_ver");
        type("PWD", "Ver-pw-7");
        // Neither target has a version list, so there is no nearest entry to pick and the server's
        // own numbers are written into the edit field.
        ASSERT_EQ(page()->versionCombo()->count(), 0);
        page()->versionCombo()->setCurrentText("");
        EXPECT_EQ(test().toStdString(), "<b>Connection Successful!</b><br/>OK<br/>Version " + majorMinor +
                                            " chosen for the server's " + reported + ".");
        EXPECT_EQ(page()->versionCombo()->currentText().toStdString(), majorMinor);
    }
}

// The nearest entry of a version list to a server's version.
TEST(TargetVersionChoice, TheNearestEntryOfTheList)
{
    struct Case {
        QStringList entries;
        QList<int> server;
        int expected;
    };
    // One list runs from old to new and the other from new to old, so the result can't depend on
    // the order. The parts have to be compared as numbers: as text "10" would come before "9".
    const QStringList pg = {"8", "9", "10", "11", "12", "13", "14", "15", "16"};
    const QStringList cloud = {"8.0", "5.7", "5.6"};
    // The expected value is an index into the list. For 8.4.1 the entry 8.0 is the highest one not
    // above it, so 0; 5.5.9 lies below all entries and gets the lowest, 5.6, at 2. Entries that
    // are no number are passed over, and -1 means that the list or the server's version is empty.
    const Case cases[] = {
        {pg, {15, 4}, 7},        // the major version as listed
        {pg, {17, 0}, 8},        // newer than the list: its newest
        {pg, {7, 4}, 0},         // older than the list: its oldest
        {pg, {9, 6}, 1},         // 9.6 is "9"
        {cloud, {8, 0, 36}, 0},  // "8.0" is every 8.0.x
        {cloud, {5, 7, 44}, 1},
        {cloud, {8, 4, 1}, 0},   // between entries: the highest below
        {cloud, {5, 6}, 2},
        {cloud, {5, 5, 9}, 2},
        {cloud, {10, 11, 6}, 0},  // a MariaDB server's numbers: the newest
        {{"x", "5.7"}, {5, 7}, 1},
        {{}, {15}, -1},
        {pg, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries.join(",").toStdString());
        EXPECT_EQ(TargetPage::nearestVersionEntry(c.entries, c.server), c.expected);
    }
}

TEST_F(TargetConnectionTest, SqlcmdAndSqlplusSeeThePasswordOutsideTheirArguments)
{
    morvane::testing::TempDir dir;
    const QString bin = QString::fromStdString(dir.path().string());
    fakeClient(dir.path(), "sqlcmd");
    fakeClient(dir.path(), "sqlplus");
    start();

    choose("Microsoft SQL Server");
    folder(bin);
    type("SERVER_NAME", "srv");
    type("DATABASE", "shop");
    type("USER", "sa");
    type("PWD", "Sq1;}=pass");
    EXPECT_EQ(test(), "<b>Connection Successful!</b><br/>OK");
    std::string argv = morvane::testing::readFile(dir.path() / "argv");
    // These are all the arguments, one a line, so the comparison also proves that the password is
    // not among them. It travels in SQLCMDPASSWORD, because arguments can be read in the system's
    // process list.
    EXPECT_EQ(argv, "-Usa\n-dshop\n-Ssrv\n-Q\nselect 1\n");
    EXPECT_NE(morvane::testing::readFile(dir.path() / "env").find("SQLCMDPASSWORD=Sq1;}=pass\n"), std::string::npos);

    choose("Oracle");
    folder(bin);
    type("SERVICE_NAME", "orcl");
    type("USER", "scott");
    type("PWD", "Or4;}=pass");
    EXPECT_EQ(test(), "<b>Connection Successful!</b><br/>OK");
    argv = morvane::testing::readFile(dir.path() / "argv");
    // sqlplus starts without a login and gets its CONNECT line on standard input, where the
    // password stands in double quotes so that its punctuation is not read as syntax. It must be
    // in neither the arguments nor the environment.
    EXPECT_EQ(argv, "-s\n/nolog\n");
    EXPECT_EQ(argv.find("Or4"), std::string::npos);
    EXPECT_NE(morvane::testing::readFile(dir.path() / "stdin").find("CONNECT scott/\"Or4;}=pass\"@orcl\n"),
              std::string::npos);
    EXPECT_EQ(morvane::testing::readFile(dir.path() / "env").find("Or4"), std::string::npos);
}

TEST_F(TargetConnectionTest, AFolderWithoutTheClientFails)
{
    morvane::testing::TempDir dir;
    start();
    // Set after start(), since start() resets the registry settings.
    RegistrySettings::isDisabledNotificationImportUtilityIncorrectPath = true;
    choose("PostgreSQL");
    folder(QString::fromStdString(dir.path().string()));
    const QString shown = test();
    EXPECT_TRUE(shown.startsWith("<b>Connection Failed</b><br/>Unknown tool:<br/>")) << shown.toStdString();
}

namespace {

// Runs f on the advanced dialog once it is the modal widget, then closes it
// with accept or reject.
void whenDialogOpens(std::function<void(AdvancedDialog*)> f, bool accept)
{
    // The caller is about to block in the dialog's own event loop, so the work is done by a timer
    // that loop serves. The timer is on the heap because this function returns before it fires.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, f, accept] {
        // With no modal widget, or one of another kind, the cast gives null and the next tick, 20
        // milliseconds later, tries again.
        auto* dialog = qobject_cast<AdvancedDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before f runs, because f may let events through and a second tick would then run
        // it again. The timer is the sender of this very call, so it is only marked for deletion
        // and not deleted here.
        timer->stop();
        timer->deleteLater();
        f(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    timer->start(20);
}

} // namespace

TEST_F(TargetPageTest, TheAdvancedDialogOfAMySqlFamilyTarget)
{
    start();
    // Set after start(), which resets the settings, and before the choice, so that the page sets
    // its buttons up in expert mode.
    RegistrySettings::expertMode = true;
    choose("Amazon Aurora (compatibility with MySQL)");
    ASSERT_TRUE(page()->advancedButton()->isEnabled());
    // The key belongs to MySQL and not to Aurora: the targets of this family share one set of
    // advanced options, and so the dialog's name is "MySQL" while its title shows the chosen
    // direction.
    const char* option = "TDB_MYSQL_ADV_CHARACTER_SET";

    QString title;
    QString shownFirst;
    whenDialogOpens(
        [&](AdvancedDialog* dialog) {
            title = dialog->windowTitle();
            EXPECT_EQ(dialog->getName(), "MySQL");
            XWidget* widget = dialog->getXTree()->optionsMap().value(option);
            // A failed assertion here only leaves the lambda. The dialog is still closed
            // afterwards, so the test can't hang in it.
            ASSERT_NE(widget, nullptr);
            shownFirst = widget->getOptionValue().toString();
            widget->setOptionValue(QString("latin1"));
            MorvaneDMWzd::testing::keepScreenshot(dialog, "target-advanced-mysql");
        },
        true);
    // Returns only after the dialog is closed, so whenDialogOpens() has to come first. The
    // variables its lambda refers to live in this test and are filled when the call is back.
    page()->onAdvancedDialogClicked();
    EXPECT_EQ(title, "Amazon Aurora (compatibility with MySQL)");
    EXPECT_EQ(shownFirst, "UTF8");  // the description's default at the first opening
    EXPECT_EQ(store()->getOptionValue(option, QString()), "latin1");

    // The confirmed value shows at the second opening; a cancel keeps the
    // store as it was.
    QString shownAgain;
    whenDialogOpens(
        [&](AdvancedDialog* dialog) {
            XWidget* widget = dialog->getXTree()->optionsMap().value(option);
            shownAgain = widget->getOptionValue().toString();
            widget->setOptionValue(QString("koi8r"));
        },
        false);
    page()->onAdvancedDialogClicked();
    EXPECT_EQ(shownAgain, "latin1");
    EXPECT_EQ(store()->getOptionValue(option, QString()), "latin1");

    ASSERT_TRUE(m_wizard->saveSettings());
    ASSERT_TRUE(m_wizard->writeIniFile());
    // In the file the option is split: TDB_MYSQL_ADV_CHARACTER_SET becomes the key CHARACTER_SET
    // in the section [MYSQL].
    const QString ini = readAll(projectFile());
    EXPECT_TRUE(ini.contains("[MYSQL]")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("\nCHARACTER_SET=latin1\n")) << ini.toStdString();
}

TEST_F(TargetPageTest, TheJavaDialogFollowsTheSourceAndTheTargetDbms)
{
    start();
    DMWizard::m_dbConnector->versionInfo.dbmsType = VQDB_DB_MSSQL;
    ASSERT_EQ(DMWizard::m_dbConnector->GetSouceDbVisibleName(), "Microsoft SQL Server");
    choose("Java");
    ASSERT_TRUE(page()->advancedButton()->isEnabled());
    for (const char* dbms : {"Splice Machine", "PostgreSQL"}) {
        SCOPED_TRACE(dbms);
        page()->targetDbCombo()->setCurrentText(dbms);
        ASSERT_EQ(value("TARGET_DB"), dbms);
        const bool splice = QString(dbms) == "Splice Machine";
        // The three flags start as the opposite of what is expected. If the dialog never opened
        // and the lambda never ran, the comparisons after it would fail and not pass by chance.
        bool routines = !splice;
        bool package = !splice;
        bool label = !splice;
        QString title;
        whenDialogOpens(
            [&](AdvancedDialog* dialog) {
                title = dialog->windowTitle();
                EXPECT_TRUE(dialog->getPermissions().isEmpty());
                routines = dialog->findChild<QCheckBox*>("EXTERNAL_DB_ROUTINE_CTRL")->isVisibleTo(dialog);
                package = dialog->findChild<QLineEdit*>("VELMORA_PACKAGE_CTRL")->isVisibleTo(dialog);
                label = dialog->findChild<QLabel*>("VELMORA_PACKAGE_LABEL")->isVisibleTo(dialog);
            },
            false);
        page()->onAdvancedDialogClicked();
        EXPECT_EQ(title, "Java");
        // The check box and the package field with its label show for Splice Machine only; for
        // PostgreSQL the same dialog hides them.
        EXPECT_EQ(routines, splice);
        EXPECT_EQ(package, splice);
        EXPECT_EQ(label, splice);
    }

    // An Oracle source gets the Java dialog of its own.
    DMWizard::m_dbConnector->versionInfo.dbmsType = VQDB_DB_ORA;
    // The target DBMS is still PostgreSQL here, so the source alone makes the difference: with SQL
    // Server the dialog had no permissions, with Oracle it has one.
    QStringList permissions;
    whenDialogOpens([&](AdvancedDialog* dialog) { permissions = dialog->getPermissions(); }, false);
    page()->onAdvancedDialogClicked();
    EXPECT_EQ(permissions, QStringList{"Oracle"});
}

TEST_F(TargetConnectionTest, SslSettingsOfThePostgreSqlFamilyReachPsql)
{
    morvane::testing::TempDir dir;
    const QString bin = QString::fromStdString(dir.path().string());
    fakeClient(dir.path(), "psql");
    start();
    struct Case {
        const char* direction;
        const char* prefix;
        const char* useSsl;
        bool ssl;
    };
    // TRUE and yes count in any mixture of capitals, while 1 does not turn SSL on. Aurora reads
    // the options of PostgreSQL, and Greenplum has a set of its own.
    for (const Case& c : {
             Case{"PostgreSQL", "TDB_POSTGRESQL_ADV_", "TRUE", true},
             Case{"PostgreSQL", "TDB_POSTGRESQL_ADV_", "yes", true},
             Case{"PostgreSQL", "TDB_POSTGRESQL_ADV_", "1", false},
             Case{"Amazon Aurora (compatibility with PostgreSQL)", "TDB_POSTGRESQL_ADV_", "True", true},
             Case{"Greenplum", "TDB_GREENPLUM_ADV_", "YES", true},
         }) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.useSsl);
        store()->setOptionValue(QString(c.prefix) + "USE_SSL", c.useSsl);
        store()->setOptionValue(QString(c.prefix) + "SSL_MODE", "verify-full");
        store()->setOptionValue(QString(c.prefix) + "ROOT_CERTIFICATE", "/certs/root.crt");
        choose(c.direction);
        folder(bin);
        type("HOST", "db.example");
        type("DATABASE", "shop");
        type("USER", "alice");
        type("PWD", "Pg5;}=pass");
        EXPECT_EQ(test(), "<b>Connection Successful!</b><br/>OK");
        const std::string argv = morvane::testing::readFile(dir.path() / "argv");
        // Mode and certificate are stored in every case, so they must reach psql exactly when
        // USE_SSL is on: both are found then, and neither in the case with 1.
        EXPECT_EQ(argv.find("sslmode='verify-full'") != std::string::npos, c.ssl) << argv;
        EXPECT_EQ(argv.find("sslrootcert='/certs/root.crt'") != std::string::npos, c.ssl) << argv;
        EXPECT_EQ(argv.find("Pg5"), std::string::npos) << argv;
        EXPECT_NE(morvane::testing::readFile(dir.path() / "env").find("PGPASSWORD=Pg5;}=pass\n"), std::string::npos);
        // The store outlives the window, so SSL is switched off again and the next case, or a
        // later test, doesn't start with it on.
        store()->setOptionValue(QString(c.prefix) + "USE_SSL", "FALSE");
    }
}
