#include "groups/NamingOptionsGroup.h"

#include "groups/testing/DataGroupsTestSupport.h"

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

class NamingOptions : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        group = std::make_unique<NamingOptionsGroup>(nullptr);
        firstCheck = editor<QCheckBox>(*group, "OBJECTNAMEREMOVENOTALLOWEDCHARSINFIRSTPOSITION");
        firstEdit = editor<QLineEdit>(*group, "OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION_WZD");
        laterCheck = editor<QCheckBox>(*group, "OBJECTNAMEREMOVENOTALLOWEDCHARS");
        laterEdit = editor<QLineEdit>(*group, "OBJECTNAMENOTALLOWEDCHARSINSUBSEQUENTPOSITION_WZD");
        prefixCheck = editor<QCheckBox>(*group, "REMOVE_VARIABLEPREFIX");
        prefixEdit = editor<QLineEdit>(*group, "__DM_WZD_VARIABLE_PREFIX");
        quote = editor<QComboBox>(*group, "QUOTE_IDENTIFIERS");
        reserved = editor<QComboBox>(*group, "OBJECTNAMEREPLACERESERVEDWORDS");
    }
    std::unique_ptr<NamingOptionsGroup> group;
    QCheckBox* firstCheck = nullptr;
    QLineEdit* firstEdit = nullptr;
    QCheckBox* laterCheck = nullptr;
    QLineEdit* laterEdit = nullptr;
    QCheckBox* prefixCheck = nullptr;
    QLineEdit* prefixEdit = nullptr;
    QComboBox* quote = nullptr;
    QComboBox* reserved = nullptr;
};

} // namespace

TEST_F(NamingOptions, FreshGroup)
{
    EXPECT_EQ(group->name(), "Naming Options");
    EXPECT_EQ(group->optionWidgets().size(), 13);
    EXPECT_TRUE(firstCheck->isChecked());
    EXPECT_TRUE(laterCheck->isChecked());
    EXPECT_TRUE(prefixCheck->isChecked());
    EXPECT_TRUE(reserved->isEditable());
    EXPECT_EQ(reserved->count(), 0);
    EXPECT_EQ(quote->count(), 2);
    EXPECT_EQ(editor<QComboBox>(*group, "ANSIQUOTEDIDENTIFIERS")->count(), 3);
    EXPECT_EQ(prefixCheck->text(), "Use variable prefix");
}

TEST_F(NamingOptions, ReplacementCharactersReachTheConverterOnlyWhileOn)
{
    group->loadSettings();
    firstCheck->setChecked(false);
    firstEdit->setText("_");
    group->saveSettings();
    EXPECT_EQ(value("OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION_WZD"), "_");
    EXPECT_EQ(value("OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION"), "");
    firstCheck->setChecked(true);
    group->saveSettings();
    EXPECT_EQ(value("OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION_WZD"), "_");
    EXPECT_EQ(value("OBJECTNAMENOTALLOWEDCHARACTERSINFIRSTPOSITION"), "_");

    laterCheck->setChecked(false);
    laterEdit->setText("x");
    group->saveSettings();
    EXPECT_EQ(value("OBJECTNAMENOTALLOWEDCHARACTERS"), "");
    auto file = written();
    EXPECT_EQ(fileValue(*file, "DDL", "REPLACE_NOT_ALLOWED_CHARS_FPOS"), "_");
    EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "REPLACE_NOT_ALLOWED_CHARS_FPOS"), "_");
    EXPECT_EQ(fileValue(*file, "DDL", "REPLACE_NOT_ALLOWED_CHARS"), "");
    EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "REPLACE_NOT_ALLOWED_CHARS"), "x");
    EXPECT_EQ(fileValue(*file, "DDL", "REMOVE_NOT_ALLOWED_CHARS"), "No");
}

TEST_F(NamingOptions, VariablePrefixBoxShowsTheOppositeOfTheOption)
{
    set("REMOVE_VARIABLEPREFIX", "TRUE");
    set("__DM_WZD_VARIABLE_PREFIX", "p_");
    group->loadSettings();
    EXPECT_FALSE(prefixCheck->isChecked());
    EXPECT_EQ(prefixEdit->text(), "p_");
    group->saveSettings();
    EXPECT_EQ(value("REMOVE_VARIABLEPREFIX"), "true");
    EXPECT_EQ(value("VARIABLE_PREFIX"), "");
    EXPECT_EQ(value("__DM_WZD_VARIABLE_PREFIX"), "p_");
    {
        auto file = written();
        EXPECT_EQ(fileValue(*file, "DDL", "REMOVE_VAR_PREFIX"), "Yes");
        EXPECT_EQ(fileValue(*file, "DDL", "VAR_PREFIX"), "");
        EXPECT_EQ(fileValue(*file, "_WZD_DDL", "VAR_PREFIX"), "p_");
    }
    prefixCheck->setChecked(true);
    group->saveSettings();
    EXPECT_EQ(value("REMOVE_VARIABLEPREFIX"), "false");
    EXPECT_EQ(value("VARIABLE_PREFIX"), "p_");
    {
        auto file = written();
        EXPECT_EQ(fileValue(*file, "DDL", "REMOVE_VAR_PREFIX"), "No");
        EXPECT_EQ(fileValue(*file, "DDL", "VAR_PREFIX"), "p_");
    }
    reopen();
    NamingOptionsGroup again(nullptr);
    again.loadSettings();
    EXPECT_TRUE(editor<QCheckBox>(again, "REMOVE_VARIABLEPREFIX")->isChecked());
    EXPECT_EQ(editor<QLineEdit>(again, "__DM_WZD_VARIABLE_PREFIX")->text(), "p_");
}

TEST_F(NamingOptions, TargetGivesAnEmptyPrefixItsDefault)
{
    struct Case {
        std::int64_t type;
        std::int64_t subType;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {VQDB_DB_MSSQL, -1, "", ""},
        {VQDB_DB_MSSQL, 3, "", ""},
        {VQDB_DB_SYBASE, VQDB_SYBASE_IQ, "", ""},
        {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_LUW, "", ""},
        {VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, "", "v_"},
        {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, "", "v_"},
        {VQDB_DB_ORA, -1, "", "v_"},
        {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, "", "v_"},
        {VQDB_DB_MSSQL, -1, "p_", "p_"},
        {VQDB_DB_ORA, -1, "p_", "p_"},
    };
    for (const Case& c : cases) {
        prefixEdit->setText(c.before);
        group->applyTargetDirection(target(c.type, c.subType));
        EXPECT_EQ(prefixEdit->text(), QString(c.after)) << c.type << "/" << c.subType << " from '" << c.before << "'";
    }
}

TEST_F(NamingOptions, EditsFollowTheirBoxesOnTheSettingsEffect)
{
    struct Case {
        bool first, later, prefix;
    };
    for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, true},
                          Case{false, false, false}}) {
        firstCheck->setChecked(c.first);
        laterCheck->setChecked(c.later);
        prefixCheck->setChecked(c.prefix);
        group->updateSettingsEffect(firstCheck);
        EXPECT_EQ(firstEdit->isEnabled(), c.first);
        EXPECT_EQ(laterEdit->isEnabled(), c.later);
        EXPECT_EQ(prefixEdit->isEnabled(), c.prefix);
    }
}

TEST_F(NamingOptions, QuotingTakesItsTextsAndReservedWordsAnyText)
{
    group->loadSettings();
    EXPECT_EQ(reserved->currentText(), "%RWORD%");
    EXPECT_EQ(quote->currentText(), "Default");
    set("QUOTE_IDENTIFIERS", "Always");
    set("OBJECTNAMEREPLACERESERVEDWORDS", "%RWORD%_x");
    group->loadSettings();
    EXPECT_EQ(quote->currentText(), "Always");
    EXPECT_EQ(reserved->currentText(), "%RWORD%_x");
    set("QUOTE_IDENTIFIERS", "Sometimes");
    group->loadSettings();
    EXPECT_EQ(quote->currentText(), "Always");
    group->saveSettings();
    auto file = written();
    EXPECT_EQ(fileValue(*file, "DDL", "QUOTE_IDENTIFIERS"), "Always");
    EXPECT_EQ(fileValue(*file, "DDL", "REPLACE_RESERVED_WORDS"), "%RWORD%_x");
}
