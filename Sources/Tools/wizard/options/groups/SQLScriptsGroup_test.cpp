#include "groups/ObjectDropStatementOptionGroup.h"
#include "groups/SQLScriptsGroup.h"
#include "model/DMSchema.h"
#include "testing/PageTestSupport.h"
#include "testing/OptionsTestSupport.h"

#include "ini/OptionIniReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace MorvaneDMWzd;

namespace {

class SqlScripts : public MorvaneDMWzd::testing::PageTest {
protected:
    QComboBox* omit() { return qobject_cast<QComboBox*>(group.optionWidget("OMITSHEMANAME")); }
    QLineEdit* schemaName() { return qobject_cast<QLineEdit*>(group.optionWidget("OUTSCHEMANAME")); }
    QCheckBox* trace() { return qobject_cast<QCheckBox*>(group.optionWidget("TRACEMODE")); }
    QCheckBox* drop() { return qobject_cast<QCheckBox*>(group.optionWidget("GENERATE_DROP_STATEMENTS")); }
    SQLScriptsGroup group{nullptr};
};

} // namespace

TEST_F(SqlScripts, EditorsAndTheirObjectNames)
{
    EXPECT_EQ(group.name(), "SQL Scripts");
    EXPECT_EQ(drop()->objectName(), "co_gen_ddl_cb_drop");
    EXPECT_EQ(omit()->objectName(), "co_gen_ddl_dd_omit");
    EXPECT_EQ(schemaName()->objectName(), "co_gen_ddl_fld_schema_change");
    QStringList items;
    for (int i = 0; i < omit()->count(); ++i)
        items << omit()->itemText(i);
    EXPECT_EQ(items, QStringList({"No", "Yes", "Default"}));
}

TEST_F(SqlScripts, RemovingSchemaNamesDisablesTheReplacement)
{
    const struct {
        const char* choice;
        bool enabled;
        const char* storedOmit;
        const char* storedName;
    } cases[] = {{"Yes", false, "Yes", ""}, {"No", true, "No", "STAGE"}, {"Default", true, "", "STAGE"}};
    for (const auto& c : cases) {
        schemaName()->setText("STAGE");
        omit()->setCurrentText(c.choice);
        EXPECT_EQ(schemaName()->isEnabled(), c.enabled) << c.choice;
        group.saveSettings();
        EXPECT_EQ(value("OMITSHEMANAME"), c.storedOmit) << c.choice;
        EXPECT_EQ(value("OUTSCHEMANAME"), c.storedName) << c.choice;
        // The line edit keeps what was typed.
        EXPECT_EQ(schemaName()->text(), "STAGE");
    }
    set("OMITSHEMANAME", "");
    omit()->setCurrentText("No");
    group.loadSettings();
    EXPECT_EQ(omit()->currentText(), "Default");
}

TEST_F(SqlScripts, TraceModeAndDropSwitchForms)
{
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{"yes", true}, {"TRUE", true}, {"", false}, {"No", false}};
    for (const auto& c : cases) {
        set("TRACEMODE", c.stored);
        set("GENERATE_DROP_STATEMENTS", c.stored);
        group.loadSettings();
        EXPECT_EQ(trace()->isChecked(), c.checked) << c.stored;
        EXPECT_EQ(drop()->isChecked(), c.checked) << c.stored;
        group.saveSettings();
        EXPECT_EQ(value("TRACEMODE"), c.checked ? "true" : "false");
        EXPECT_EQ(value("GENERATE_DROP_STATEMENTS"), c.checked ? "true" : "false");
    }
}

// A schema name with double quotes goes to the converter with each quote
// escaped, and comes back as typed however often it is saved and loaded.
TEST_F(SqlScripts, QuotedSchemaNameKeepsItsFormOverSaveAndLoad)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("morvane_db.ini");
    store->setIniFilePath(ini);
    omit()->setCurrentText("No");
    schemaName()->setText("my \"odd\" schema");
    for (int cycle = 0; cycle < 3; ++cycle) {
        group.saveSettings();
        ASSERT_TRUE(store->writeIniFile());
        store->loadCatalogue(":/options/options.xml");
        store->setIniFilePath(ini);
        store->readIniFile();
        group.loadSettings();
        EXPECT_EQ(schemaName()->text(), "my \"odd\" schema") << cycle;
    }
    // What the converter's own reader finds in the file.
    EXPECT_TRUE(MorvaneDMWzd::testing::readAll(ini).contains("OUTSCHEMA=my \\\"odd\\\" schema\n"));
    OptionIniReader reader;
    ASSERT_TRUE(reader.ParseIniFile(ini.toStdString()));
    EXPECT_EQ(reader.GetIniValue("DDL", "EMPTY_SCHEMA"), "No");
    // The converter's reader takes the escaped quotes back.
    EXPECT_EQ(reader.GetIniValue("DDL", "OUTSCHEMA"), "my \"odd\" schema");
    // A name without quotes is stored unchanged.
    schemaName()->setText("plain");
    group.saveSettings();
    EXPECT_EQ(value("OUTSCHEMANAME"), "plain");
}

TEST_F(SqlScripts, SchemaSettingsReachTheSourceModel)
{
    // Without a connector (no source read yet) only the enabling follows.
    omit()->setCurrentText("Yes");
    EXPECT_FALSE(schemaName()->isEnabled());
    group.onTargetDirectionChanged();

    connector();
    auto database = MorvaneDMWzd::testing::sourceModel({{"Tables", {{"HR", {"EMP"}}, {"SALES", {"ORDERS"}}}}});
    connector()->selectedDatabase = database.get();
    omit()->setCurrentText("No");
    schemaName()->setText("DWH");
    emit schemaName()->editingFinished();
    const QList<DMSchema*> schemas = database->schemas();
    ASSERT_EQ(schemas.size(), 2);
    for (DMSchema* schema : schemas) {
        EXPECT_EQ(schema->attribute(DMAbstractObject::AttrOmitSchema).toString(), "No");
        EXPECT_EQ(schema->attribute(DMAbstractObject::AttrTargetName).toString(), "DWH");
    }
    omit()->setCurrentText("Default");
    for (DMSchema* schema : schemas)
        EXPECT_EQ(schema->attribute(DMAbstractObject::AttrOmitSchema).toString(), "Default");
    // An empty replacement gives every schema its own name back.
    schemaName()->clear();
    emit schemaName()->editingFinished();
    EXPECT_EQ(schemas.at(0)->attribute(DMAbstractObject::AttrTargetName).toString(),
              schemas.at(0)->attribute(DMAbstractObject::AttrName).toString());
    connector()->selectedDatabase = nullptr;
}

// Only the user's change of the master DROP switch reaches the per-kind
// switches; loading it leaves them as stored.
TEST_F(SqlScripts, LoadingTheMasterSwitchLeavesTheKindsAsStored)
{
    ViewOptionsGroup views;
    QObject::connect(drop(), &QCheckBox::toggled, &views, [&] { views.updateSettingsEffect(drop()); });
    set("GENERATE_DROP_VIEWS_STATEMENT", "No");
    views.loadSettings();
    for (const char* stored : {"true", "false", "true"}) {
        set("GENERATE_DROP_STATEMENTS", stored);
        group.loadSettings();
        EXPECT_FALSE(views.dropCheckBox()->isChecked()) << stored;
    }
    drop()->setChecked(false);
    drop()->setChecked(true);
    EXPECT_TRUE(views.dropCheckBox()->isChecked());
}
