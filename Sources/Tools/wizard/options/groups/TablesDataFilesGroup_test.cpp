#include "groups/TablesDataFilesGroup.h"

#include "groups/testing/DataGroupsTestSupport.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTranslator>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

const QString kCsv = QStringLiteral("Column delimited (CSV)");
const QString kFixed = QStringLiteral("Fixed length");
const QString kTab = QStringLiteral("TAB delimited");

class DataFilesGroup : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        group = std::make_unique<TablesDataFilesGroup>(nullptr);
        defaultFormat = editor<QCheckBox>(*group, "TDB_DEFAULT_OUTFORMAT");
        format = editor<QComboBox>(*group, "TEXTFILESFORMAT");
        blanks = editor<QLineEdit>(*group, "BLANKSCOUNT");
        commit = editor<QLineEdit>(*group, "COMMITCOUNT");
        columnDelimiter = editor<QLineEdit>(*group, "COLUMNDELIMITER");
        lineDelimiter = editor<QLineEdit>(*group, "LINEDELIMITER");
        replacement = editor<QLineEdit>(*group, "NEWLINEREPLACEMENT");
        removeNewline = editor<QCheckBox>(*group, "REMOVENEWLINE");
        lobDir = editor<QLineEdit>(*group, "LOBDIR");
        lobIn = editor<QComboBox>(*group, "LOBIN");
        lobSubdir = editor<QCheckBox>(*group, "SEPARATELOBDIR");
        browse = group->findChild<QPushButton*>();
    }
    std::unique_ptr<TablesDataFilesGroup> group;
    QCheckBox* defaultFormat = nullptr;
    QComboBox* format = nullptr;
    QLineEdit* blanks = nullptr;
    QLineEdit* commit = nullptr;
    QLineEdit* columnDelimiter = nullptr;
    QLineEdit* lineDelimiter = nullptr;
    QLineEdit* replacement = nullptr;
    QCheckBox* removeNewline = nullptr;
    QLineEdit* lobDir = nullptr;
    QComboBox* lobIn = nullptr;
    QCheckBox* lobSubdir = nullptr;
    QPushButton* browse = nullptr;
};

} // namespace

TEST(DataFilesTargets, DefaultFormatByTarget)
{
    struct Case {
        std::int64_t type;
        std::int64_t subType;
        const char* format;  // "" leaves the format as it is
    };
    const Case cases[] = {
        {VQDB_DB_ORA, -1, "Column delimited (CSV)"},
        {VQDB_DB_POSTGRESQL, -1, "Column delimited (CSV)"},
        {VQDB_DB_ENTERPRISEDB, 1, "Column delimited (CSV)"},
        {VQDB_DB_4DSQLSERVER, -1, "Column delimited (CSV)"},
        {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_LUW, "Column delimited (CSV)"},
        {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, "PC/IXF"},
        {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, "PC/IXF"},
        {VQDB_DB_DB2, -1, ""},
        {VQDB_DB_SYBASE, VQDB_SYBASE_IQ, "Column delimited (CSV)"},
        {VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, "TAB delimited"},
        {VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, "TAB delimited"},
        {VQDB_DB_SYBASE, VQDB_SYBASE_SQL_ANYWHERE, ""},
        {VQDB_DB_SYBASE, -1, ""},
        {VQDB_DB_MSSQL, -1, "TAB delimited"},
        {VQDB_DB_MySQL, -1, "TAB delimited"},
        {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, "TAB delimited"},  // MariaDB as the wizard names it
        {VQDB_DB_MARIADB, -1, ""},                                // no row of its own
        {VQDB_DB_INFORMIX, -1, "TAB delimited"},
        {VQDB_DB_TERADATA, -1, "TAB delimited"},
        {VQDB_DB_INGRES, -1, "TAB delimited"},
        {VQDB_DB_SEABASE, -1, "TAB delimited"},
        {VQDB_DB_SingleStoreDB, -1, "TAB delimited"},
        {VQDB_DB_PERVASIVE, -1, "Btrieve data file"},
        {VQDB_DB_ACCESS, -1, "INSERT statements"},
        {VQDB_DB_HPNonStop, -1, "INSERT statements"},
        {kVQDBUnknownDatabaseType, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(defaultDataFormatForTarget(target(c.type, c.subType)), QString(c.format)) << c.type << "/" << c.subType;
}

TEST(DataFilesTargets, SeparateLobFilesByTarget)
{
    for (std::int64_t type : {std::int64_t(VQDB_DB_MSSQL), std::int64_t(VQDB_DB_SYBASE), std::int64_t(VQDB_DB_MySQL),
                              std::int64_t(VQDB_DB_INGRES), std::int64_t(VQDB_DB_SingleStoreDB)}) {
        EXPECT_FALSE(targetAllowsSeparateLobFiles(target(type))) << type;
        EXPECT_FALSE(targetAllowsSeparateLobFiles(target(type, 1))) << type;
    }
    for (std::int64_t type : {std::int64_t(VQDB_DB_ORA), std::int64_t(VQDB_DB_POSTGRESQL), std::int64_t(VQDB_DB_DB2),
                              std::int64_t(VQDB_DB_MARIADB), std::int64_t(kVQDBUnknownDatabaseType)})
        EXPECT_TRUE(targetAllowsSeparateLobFiles(target(type))) << type;
}

TEST_F(DataFilesGroup, FreshGroupOrderAndItems)
{
    EXPECT_EQ(group->name(), "Files");
    EXPECT_EQ(group->optionWidgets().size(), 13);
    EXPECT_EQ(format->count(), 7);
    EXPECT_EQ(format->itemText(0), kCsv);
    EXPECT_EQ(format->itemText(6), "PC/IXF");
    EXPECT_EQ(lobIn->count(), 2);
    EXPECT_EQ(lobIn->itemText(0), "Default");
    EXPECT_EQ(lobIn->itemText(1), "Yes");
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->text(), "");
    EXPECT_EQ(browse->maximumSize(), QSize(25, 25));
}

TEST_F(DataFilesGroup, TargetFormatAndEditorStates)
{
    struct Case {
        const char* what;
        bool exportData;
        bool defaultFormat;
        bool removeNewline;
        std::int64_t type;
        std::int64_t subType;
        QString formatBefore;
        QString formatAfter;
        bool formatEnabled, delimiterEnabled, blanksEnabled, commitEnabled, replacementEnabled, lobInEnabled;
    };
    const Case cases[] = {
        {"oracle default", true, true, false, VQDB_DB_ORA, -1, kTab, kCsv, false, true, false, false, true, true},
        {"db2 z/OS", true, true, false, VQDB_DB_DB2, 1, kCsv, "PC/IXF", false, false, false, false, true, true},
        {"db2 luw", true, true, false, VQDB_DB_DB2, 0, kTab, kCsv, false, true, false, false, true, true},
        {"sybase iq", true, true, false, VQDB_DB_SYBASE, 3, kTab, kCsv, false, true, false, false, true, false},
        {"sybase ase", true, true, false, VQDB_DB_SYBASE, 1, kCsv, kTab, false, false, false, false, true, false},
        {"sql server", true, true, false, VQDB_DB_MSSQL, -1, kCsv, kTab, false, false, false, false, true, false},
        {"mariadb as mysql", true, true, false, VQDB_DB_MySQL, 1, kCsv, kTab, false, false, false, false, true, false},
        {"mariadb 45 keeps", true, true, false, VQDB_DB_MARIADB, -1, kFixed, kFixed, false, false, true, false, true, true},
        {"chosen format", true, false, false, VQDB_DB_ORA, -1, kFixed, kFixed, true, false, true, false, true, true},
        {"inserts", true, false, false, VQDB_DB_ORA, -1, "INSERT statements", "INSERT statements", true, false, false, true, true, true},
        {"xml", true, false, false, VQDB_DB_ORA, -1, "XML", "XML", true, false, false, false, true, true},
        {"btrieve", true, false, false, VQDB_DB_ORA, -1, "Btrieve data file", "Btrieve data file", true, false, false, false, true, true},
        {"remove newline", true, false, true, VQDB_DB_ORA, -1, kCsv, kCsv, true, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        format->setCurrentText(c.formatBefore);
        group->applyRules(c.exportData, c.defaultFormat, c.removeNewline, target(c.type, c.subType));
        EXPECT_TRUE(group->isEnabled());
        EXPECT_EQ(format->currentText(), c.formatAfter);
        EXPECT_EQ(format->isEnabled(), c.formatEnabled);
        EXPECT_EQ(columnDelimiter->isEnabled(), c.delimiterEnabled);
        EXPECT_EQ(blanks->isEnabled(), c.blanksEnabled);
        EXPECT_EQ(commit->isEnabled(), c.commitEnabled);
        EXPECT_EQ(replacement->isEnabled(), c.replacementEnabled);
        EXPECT_TRUE(lineDelimiter->isEnabled());
        EXPECT_EQ(lobIn->isEnabled(), c.lobInEnabled);
    }
}

TEST_F(DataFilesGroup, UncheckingTheTargetDefaultKeepsTheFormat)
{
    group->applyRules(true, true, false, target(VQDB_DB_DB2, 2));
    EXPECT_EQ(format->currentText(), "PC/IXF");
    EXPECT_FALSE(format->isEnabled());
    group->applyRules(true, false, false, target(VQDB_DB_DB2, 2));
    EXPECT_EQ(format->currentText(), "PC/IXF");
    EXPECT_TRUE(format->isEnabled());
}

TEST_F(DataFilesGroup, LobEditorsFollowTheTargetAndTheChoice)
{
    struct Case {
        std::int64_t type;
        std::int64_t subType;
        int choice;
        bool combo, dir;
    };
    const Case cases[] = {
        {VQDB_DB_MSSQL, -1, 0, false, false},  {VQDB_DB_SYBASE, 1, 0, false, false},
        {VQDB_DB_MySQL, 1, 0, false, false},   {VQDB_DB_INGRES, -1, 0, false, false},
        {VQDB_DB_SingleStoreDB, -1, 0, false, false}, {VQDB_DB_ORA, -1, 0, true, true},
        {VQDB_DB_ORA, -1, 1, true, false},     {VQDB_DB_MARIADB, -1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.choice));
        lobIn->setCurrentIndex(c.choice);
        group->applyRules(true, false, false, target(c.type, c.subType));
        EXPECT_EQ(lobIn->isEnabled(), c.combo);
        EXPECT_EQ(lobDir->isEnabled(), c.dir);
        EXPECT_EQ(browse->isEnabled(), c.dir);
        EXPECT_EQ(lobSubdir->isEnabled(), c.dir);
    }
    // A change of the choice re-applies the folder rule at once.
    group->applyRules(true, false, false, target(VQDB_DB_ORA));
    lobIn->setCurrentIndex(1);
    EXPECT_FALSE(lobDir->isEnabled());
    lobIn->setCurrentIndex(0);
    EXPECT_TRUE(lobDir->isEnabled());
}

TEST_F(DataFilesGroup, ExportOffDisablesTheGroupButItsValuesStillTravel)
{
    set("COLUMNDELIMITER", ";");
    group->loadSettings();
    group->applyRules(false, false, false, target(VQDB_DB_ORA));
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(columnDelimiter->isEnabled());
    EXPECT_EQ(columnDelimiter->text(), ";");
    columnDelimiter->setText("|");
    group->saveSettings();
    EXPECT_EQ(value("COLUMNDELIMITER"), "|");
    group->applyRules(true, false, false, target(VQDB_DB_ORA));
    EXPECT_TRUE(columnDelimiter->isEnabled());
}

TEST_F(DataFilesGroup, LobChoiceLoadsAndSavesByItsStoredName)
{
    set("LOBIN", "Yes");
    group->loadSettings();
    EXPECT_EQ(lobIn->currentIndex(), 1);
    group->saveSettings();
    EXPECT_EQ(value("LOBIN"), "Yes");
    set("LOBIN", "Default");
    group->loadSettings();
    EXPECT_EQ(lobIn->currentIndex(), 0);
    group->saveSettings();
    EXPECT_EQ(value("LOBIN"), "Default");
    // A name that is no choice leaves the combo where it was; saving goes on.
    lobIn->setCurrentIndex(1);
    set("LOBIN", "Maybe");
    group->loadSettings();
    EXPECT_EQ(lobIn->currentIndex(), 1);
    group->saveSettings();
    EXPECT_EQ(value("LOBIN"), "Yes");
}

TEST_F(DataFilesGroup, NewlineReplacementIsSavedWhileRemovingIsOn)
{
    set("REMOVENEWLINE", "TRUE");
    set("NEWLINEREPLACEMENT", "<br>");
    group->loadSettings();
    EXPECT_TRUE(removeNewline->isChecked());
    group->applyRules(true, false, true, target(VQDB_DB_ORA));
    EXPECT_FALSE(replacement->isEnabled());
    group->saveSettings();
    EXPECT_EQ(value("NEWLINEREPLACEMENT"), "<br>");
    EXPECT_EQ(value("REMOVENEWLINE"), "true");
}

TEST_F(DataFilesGroup, TargetFormatReachesTheOptionsFile)
{
    group->loadSettings();
    EXPECT_TRUE(defaultFormat->isChecked()) << "the target's format is the catalogue default";
    EXPECT_EQ(format->currentText(), kCsv);
    EXPECT_TRUE(lobSubdir->isChecked());
    group->applyRules(true, defaultFormat->isChecked(), false, target(VQDB_DB_DB2, 1));
    lobDir->setText("/data/lobs");
    group->saveSettings();
    EXPECT_EQ(value("TEXTFILESFORMAT"), "PC/IXF");
    {
        auto file = written();
        EXPECT_EQ(fileValue(*file, "COMMON", "OUTFORMAT"), "IXF");
        EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "TDB_DEFAULT_OUTFORMAT"), "Yes");
        EXPECT_EQ(fileValue(*file, "COMMON", "LOBDIR"), "/data/lobs");
        EXPECT_EQ(fileValue(*file, "DATA", "LOBS_DIR_TAB"), "Yes");
        EXPECT_EQ(fileValue(*file, "DATA", "COLUMN_DELIMITER"), ",");
    }
    reopen();
    TablesDataFilesGroup again(nullptr);
    again.loadSettings();
    EXPECT_EQ(editor<QComboBox>(again, "TEXTFILESFORMAT")->currentText(), "PC/IXF");
    EXPECT_EQ(editor<QLineEdit>(again, "LOBDIR")->text(), "/data/lobs");
}

namespace {

// A language in which the two LOB choices read differently.
class LobChoicesTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (QLatin1String(context) != QLatin1String("MorvaneDMWzd::TablesDataFilesGroup"))
            return {};
        if (QLatin1String(source) == QLatin1String("Default"))
            return QStringLiteral("Standard");
        if (QLatin1String(source) == QLatin1String("Yes"))
            return QStringLiteral("Ja");
        return {};
    }
};

} // namespace

TEST_F(DataFilesGroup, LobChoicesFollowTheLanguageAndKeepTheirStoredNames)
{
    lobIn->setCurrentIndex(1);
    LobChoicesTranslator german;
    QCoreApplication::installTranslator(&german);
    group->retranslateUi();
    EXPECT_EQ(lobIn->itemText(0), "Standard");
    EXPECT_EQ(lobIn->itemText(1), "Ja");
    EXPECT_EQ(lobIn->currentIndex(), 1) << "the selected row stays";
    group->saveSettings();
    EXPECT_EQ(value("LOBIN"), "Yes");
    set("LOBIN", "Default");
    group->loadSettings();
    EXPECT_EQ(lobIn->currentText(), "Standard");
    // The folder rule judges the choice by its stored name, not its text.
    group->applyRules(true, false, false, target(VQDB_DB_ORA));
    EXPECT_TRUE(lobDir->isEnabled());
    lobIn->setCurrentIndex(1);
    EXPECT_FALSE(lobDir->isEnabled());
    QCoreApplication::removeTranslator(&german);
    group->retranslateUi();
    EXPECT_EQ(lobIn->itemText(1), "Yes");
    group->saveSettings();
    EXPECT_EQ(value("LOBIN"), "Yes");
}
