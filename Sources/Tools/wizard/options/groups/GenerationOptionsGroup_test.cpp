#include "groups/GenerationOptionsGroup.h"
#include "testing/OptionsTestSupport.h"
#include "testing/PageTestSupport.h"

#include "ini/OptionIniReader.h"

#include <QTemporaryDir>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

using namespace MorvaneDMWzd;

namespace {

// The target comes from the wizard's target page; here it is set directly.
class TargetedGeneration : public GenerationOptionsGroup {
public:
    TargetedGeneration() : GenerationOptionsGroup(nullptr) {}
    DB_VERSION_INFO target;

protected:
    DB_VERSION_INFO targetVersion() const override { return target; }
};

class Generation : public MorvaneDMWzd::testing::PageTest {
protected:
    template <class W>
    W* editor(const char* name)
    {
        return qobject_cast<W*>(group.optionWidget(name));
    }
    QCheckBox* box(const char* name) { return editor<QCheckBox>(name); }
    TargetedGeneration group;
};

DB_VERSION_INFO target(std::int64_t type, std::int64_t subType = -1, std::int64_t major = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subType;
    v.majorVersion = major;
    return v;
}

} // namespace

TEST_F(Generation, WithoutDdlOnlyReplicationAndExcludedColumnsStayEnabled)
{
    group.target = target(VQDB_DB_ORA);
    group.loadSettings();
    box("EXPORTDDL")->setChecked(false);
    group.updateSettingsEffect(box("EXPORTDDL"));
    for (const char* name : {"TDB_ORACLE_GENERATE_AUTO_INCREMENT_COLUMN", "GENERATE_FK_TO_SELECTED_TABLES_ONLY",
                             "GENERATEDROPINDEXSTATEMENT", "GENERATEDROPTABLESTATEMENT", "GENERATEPKUNIQUEINDEXES",
                             "GENERATESTATISTICSSTATEMENTS", "REMOVESPECIALCOLUMNS", "DROP_TABLE_CASCADE_CONSTRAINTS"})
        EXPECT_FALSE(group.optionWidget(name)->isEnabled()) << name;
    EXPECT_TRUE(group.optionWidget("REPLICATION_CONVERT")->isEnabled());
    EXPECT_TRUE(group.optionWidget("EXCLUDEDCOLUMNS")->isEnabled());
    EXPECT_FALSE(box("DROP_TABLE_CASCADE_CONSTRAINTS")->isChecked());
    group.saveSettings();
    EXPECT_EQ(value("DROP_TABLE_CASCADE_CONSTRAINTS"), "false");
    EXPECT_EQ(value("EXPORTDDL"), "false");
}

TEST_F(Generation, CascadeRowPerTarget)
{
    const struct {
        DB_VERSION_INFO target;
        bool offered;
    } cases[] = {
        {target(VQDB_DB_ORA), true},          {target(VQDB_DB_MSSQL), true},      {target(VQDB_DB_POSTGRESQL), true},
        {target(VQDB_DB_ENTERPRISEDB), true}, {target(VQDB_DB_GREENPLUM), true},  {target(VQDB_DB_NETEZZA), true},
        {target(VQDB_DB_VPOSTGRES), true},    {target(VQDB_DB_MARIADB), true},    {target(VQDB_DB_MySQL, 1), true},
        {target(VQDB_DB_MySQL), false},       {target(VQDB_DB_MySQL, 0), false},  {target(VQDB_DB_DB2), false},
        {target(VQDB_DB_SYBASE), false},      {DB_VERSION_INFO{}, false},
    };
    for (const auto& c : cases) {
        group.target = c.target;
        group.loadSettings();
        // From a disabled row, so that the row's becoming available counts.
        box("EXPORTDDL")->setChecked(false);
        group.updateSettingsEffect(nullptr);
        box("EXPORTDDL")->setChecked(true);
        box("GENERATEDROPTABLESTATEMENT")->setChecked(true);
        group.updateSettingsEffect(box("EXPORTDDL"));
        QCheckBox* cascade = box("DROP_TABLE_CASCADE_CONSTRAINTS");
        EXPECT_EQ(cascade->isEnabled(), c.offered) << c.target.dbmsType << "/" << c.target.dbmsSubType;
        EXPECT_EQ(cascade->isChecked(), c.offered) << c.target.dbmsType << "/" << c.target.dbmsSubType;
    }
    // Without DROP TABLE there is nothing to cascade.
    group.target = target(VQDB_DB_POSTGRESQL);
    box("GENERATEDROPTABLESTATEMENT")->setChecked(false);
    group.updateSettingsEffect(box("GENERATEDROPTABLESTATEMENT"));
    EXPECT_FALSE(box("DROP_TABLE_CASCADE_CONSTRAINTS")->isEnabled());
    EXPECT_FALSE(box("DROP_TABLE_CASCADE_CONSTRAINTS")->isChecked());
}

// The catalogue default is offered when the row becomes available; a box
// the user cleared stays cleared over other changes on the page.
TEST_F(Generation, ClearedCascadeStaysCleared)
{
    group.target = target(VQDB_DB_POSTGRESQL);
    group.loadSettings();
    group.updateSettingsEffect(nullptr);
    QCheckBox* cascade = box("DROP_TABLE_CASCADE_CONSTRAINTS");
    ASSERT_TRUE(cascade->isEnabled());
    cascade->setChecked(false);
    group.updateSettingsEffect(cascade);
    box("GENERATESTATISTICSSTATEMENTS")->toggle();
    group.updateSettingsEffect(box("GENERATESTATISTICSSTATEMENTS"));
    editor<QLineEdit>("EXCLUDEDCOLUMNS")->setText("ROWGUID");
    group.updateSettingsEffect(editor<QLineEdit>("EXCLUDEDCOLUMNS"));
    EXPECT_FALSE(cascade->isChecked());
    group.saveSettings();
    EXPECT_EQ(value("DROP_TABLE_CASCADE_CONSTRAINTS"), "false");

    // A stored "false" loads and stays so as well.
    group.loadSettings();
    group.updateSettingsEffect(nullptr);
    EXPECT_FALSE(cascade->isChecked());

    // Turning DROP TABLE off and on again offers the default anew.
    box("GENERATEDROPTABLESTATEMENT")->setChecked(false);
    group.updateSettingsEffect(nullptr);
    box("GENERATEDROPTABLESTATEMENT")->setChecked(true);
    group.updateSettingsEffect(nullptr);
    EXPECT_TRUE(cascade->isChecked());
}

TEST_F(Generation, IdentityColumnsRowForOracleTwelveAndLater)
{
    group.show();
    const struct {
        DB_VERSION_INFO target;
        bool shown;
    } cases[] = {{target(VQDB_DB_ORA), true},        {target(VQDB_DB_ORA, -1, 12), true},
                 {target(VQDB_DB_ORA, -1, 19), true}, {target(VQDB_DB_ORA, -1, 11), false},
                 {target(VQDB_DB_ORA, -1, 9), false}, {target(VQDB_DB_MSSQL), false}};
    for (const auto& c : cases) {
        group.target = c.target;
        group.onTargetComboItemChanged();
        EXPECT_EQ(group.optionWidget("TDB_ORACLE_GENERATE_AUTO_INCREMENT_COLUMN")->isVisible(), c.shown)
            << c.target.majorVersion;
    }
    auto* identity = editor<QComboBox>("TDB_ORACLE_GENERATE_AUTO_INCREMENT_COLUMN");
    QStringList items;
    for (int i = 0; i < identity->count(); ++i)
        items << identity->itemText(i);
    EXPECT_EQ(items, QStringList({"ALWAYS AS IDENTITY", "BY DEFAULT AS IDENTITY", "BY DEFAULT ON NULL AS IDENTITY"}));
}

TEST_F(Generation, KeyIndexesAndOtherRowsRoundTrip)
{
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{"always", true}, {"Always", true}, {"ALWAYS", true}, {"No", false}, {"Yes", false}};
    for (const auto& c : cases) {
        set("GENERATEPKUNIQUEINDEXES", c.stored);
        group.loadSettings();
        EXPECT_EQ(box("GENERATEPKUNIQUEINDEXES")->isChecked(), c.checked) << c.stored;
        group.saveSettings();
        EXPECT_EQ(value("GENERATEPKUNIQUEINDEXES"), c.checked ? "ALWAYS" : "No");
    }
    set("TDB_ORACLE_GENERATE_AUTO_INCREMENT_COLUMN", "BY DEFAULT AS IDENTITY");
    set("REPLICATION_CONVERT", "Yes");
    set("EXCLUDEDCOLUMNS", "A,B");
    group.loadSettings();
    EXPECT_EQ(editor<QComboBox>("TDB_ORACLE_GENERATE_AUTO_INCREMENT_COLUMN")->currentText(), "BY DEFAULT AS IDENTITY");
    group.saveSettings();
    EXPECT_EQ(value("TDB_ORACLE_GENERATE_AUTO_INCREMENT_COLUMN"), "BY DEFAULT AS IDENTITY");
    EXPECT_EQ(value("REPLICATION_CONVERT"), "true");
    EXPECT_EQ(value("EXCLUDEDCOLUMNS"), "A,B");
    // The drop switch, the base's editor, sits among the group's rows.
    EXPECT_EQ(group.optionWidgets().size(), 11);
    EXPECT_EQ(group.name(), "Generation Options");
}

// The options file holds the converter's forms of the group's values.
TEST_F(Generation, WrittenOptionsFileHoldsTheConvertersForms)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("morvane_db.ini");
    store->setIniFilePath(ini);
    group.target = target(VQDB_DB_POSTGRESQL);
    group.loadSettings();
    group.updateSettingsEffect(nullptr);
    box("GENERATEPKUNIQUEINDEXES")->setChecked(true);
    box("DROP_TABLE_CASCADE_CONSTRAINTS")->setChecked(false);
    editor<QLineEdit>("EXCLUDEDCOLUMNS")->setText("ROWGUID");
    group.saveSettings();
    ASSERT_TRUE(store->writeIniFile());
    OptionIniReader reader;
    ASSERT_TRUE(reader.ParseIniFile(ini.toStdString()));
    EXPECT_EQ(reader.GetIniValue("DDL", "PK_UNIQUE_INDEXES"), "ALWAYS");
    EXPECT_EQ(reader.GetIniValue("DDL", "DROP_TABLE_CASCADE_CONSTRAINTS"), "No");
    EXPECT_EQ(reader.GetIniValue("DDL", "EXCLUDED_COLUMNS"), "ROWGUID");
    EXPECT_EQ(reader.GetIniValue("DDL", "GENERATE_DROP_TABLE"), "Yes");

    box("GENERATEPKUNIQUEINDEXES")->setChecked(false);
    group.saveSettings();
    ASSERT_TRUE(store->writeIniFile());
    ASSERT_TRUE(reader.ParseIniFile(ini.toStdString()));
    EXPECT_EQ(reader.GetIniValue("DDL", "PK_UNIQUE_INDEXES"), "No");
}

// The switches that depend on another stand indented under it: the DROP
// TABLE switch under "Generate DDL", its cascade a step further.
TEST_F(Generation, DependentSwitchesStandIndentedUnderTheirSwitch)
{
    group.resize(700, 900);
    group.QWidget::layout()->activate();
    const int ddl = box("EXPORTDDL")->x();
    const int drop = box("GENERATEDROPTABLESTATEMENT")->x();
    const int cascade = box("DROP_TABLE_CASCADE_CONSTRAINTS")->x();
    EXPECT_GT(drop, ddl);
    EXPECT_EQ(cascade - drop, 20);
    for (const char* name : {"GENERATE_FK_TO_SELECTED_TABLES_ONLY", "GENERATEDROPINDEXSTATEMENT",
                             "GENERATEPKUNIQUEINDEXES", "REPLICATION_CONVERT"})
        EXPECT_EQ(box(name)->x(), drop) << name;
}
