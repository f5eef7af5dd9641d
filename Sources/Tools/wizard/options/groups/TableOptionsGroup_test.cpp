#include "groups/TableOptionsGroup.h"

#include "groups/testing/DataGroupsTestSupport.h"

#include <QLabel>

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

class TableOptions : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        group = std::make_unique<TableOptionsGroup>(nullptr);
        changeCase = editor<QCheckBox>(*group, "CHANGE_COLUMNNAMECASE");
        columnCase = editor<QComboBox>(*group, "COLUMNNAMECASE");
        importOrder = editor<QComboBox>(*group, "IMPORT_ORDER");
        cascade = editor<QCheckBox>(*group, "CASCADE_CONSTRAINTS_NO_ACTION");
    }
    std::unique_ptr<TableOptionsGroup> group;
    QCheckBox* changeCase = nullptr;
    QComboBox* columnCase = nullptr;
    QComboBox* importOrder = nullptr;
    QCheckBox* cascade = nullptr;
};

} // namespace

TEST_F(TableOptions, FreshGroup)
{
    EXPECT_EQ(group->name(), "Table Options");
    EXPECT_EQ(group->optionWidgets().size(), 12);
    EXPECT_FALSE(columnCase->isEnabled()) << "no case change asked for yet";
    EXPECT_EQ(columnCase->currentText(), "Ignore");
    QStringList orders;
    for (int i = 0; i < importOrder->count(); ++i)
        orders << importOrder->itemText(i);
    EXPECT_EQ(orders, QStringList({"Clean", "Fast", "Ready"}));
    EXPECT_EQ(group->importOrderDescription()->text(), "- Constraints, data, indexes");
    EXPECT_EQ(editor<QComboBox>(*group, "CONVERT_INDEXES")->count(), 3);
}

TEST_F(TableOptions, ColumnCaseIsStoredOnlyWhileAskedFor)
{
    group->loadSettings();
    changeCase->click();
    EXPECT_TRUE(columnCase->isEnabled());
    columnCase->setCurrentText("Upper");
    group->saveSettings();
    EXPECT_EQ(value("COLUMNNAMECASE"), "Upper");
    changeCase->click();
    EXPECT_FALSE(columnCase->isEnabled());
    group->saveSettings();
    EXPECT_EQ(value("COLUMNNAMECASE"), "") << "whatever the combo shows";
    EXPECT_EQ(value("CHANGE_COLUMNNAMECASE"), "false");
    // An empty case leaves the combo on its item.
    group->loadSettings();
    EXPECT_EQ(columnCase->currentText(), "Upper");
    set("CHANGE_COLUMNNAMECASE", "Yes");
    set("COLUMNNAMECASE", "Lower");
    group->loadSettings();
    EXPECT_TRUE(columnCase->isEnabled()) << "loading the box enables the combo";
    EXPECT_EQ(columnCase->currentText(), "Lower");
}

TEST_F(TableOptions, ImportOrderAndItsDescription)
{
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"", {"Clean", "- Constraints, data, indexes"}},
        {"Fast", {"Fast", "- Data, constraints, indexes"}},
        {"Ready", {"Ready", "- Constraints, indexes, data"}},
        {"Bogus", {"Ready", "- Constraints, indexes, data"}},  // unknown: nothing changes
        {"fast", {"Ready", "- Constraints, indexes, data"}},
    };
    for (const auto& [stored, shown] : cases) {
        set("IMPORT_ORDER", stored);
        group->loadSettings();
        EXPECT_EQ(importOrder->currentText(), shown.first) << stored;
        EXPECT_EQ(group->importOrderDescription()->text(), shown.second) << stored;
    }
    group->changeSequenceLabelText("Nothing");
    EXPECT_EQ(group->importOrderDescription()->text(), "- Constraints, indexes, data");
}

TEST_F(TableOptions, SwitchesLoadAndSaveInTheirWords)
{
    const std::pair<const char*, bool> cases[] = {{"yes", true}, {"Yes", true}, {"true", true}, {"No", false},
                                                  {"FALSE", false}, {"1", false}, {"", false}};
    for (const auto& [stored, on] : cases) {
        for (const char* name : {"USECONSTRAINTNAMES", "CONVERT_DEFAULTS", "REMOVE_NOTNULL_EXCEPT_PK",
                                 "CASCADE_CONSTRAINTS_NO_ACTION"})
            set(name, stored);
        group->loadSettings();
        for (const char* name : {"USECONSTRAINTNAMES", "CONVERT_DEFAULTS", "REMOVE_NOTNULL_EXCEPT_PK",
                                 "CASCADE_CONSTRAINTS_NO_ACTION"}) {
            EXPECT_EQ(editor<QCheckBox>(*group, name)->isChecked(), on) << name << "=" << stored;
        }
        group->saveSettings();
        EXPECT_EQ(value("CONVERT_DEFAULTS"), on ? "true" : "false");
    }
}

TEST_F(TableOptions, CascadeBoxIsExpertOnlyButAlwaysTravels)
{
    group->changeExpertMode(false);
    EXPECT_TRUE(cascade->isHidden());
    set("CASCADE_CONSTRAINTS_NO_ACTION", "TRUE");
    group->loadSettings();
    EXPECT_TRUE(cascade->isChecked());
    cascade->setChecked(false);
    group->saveSettings();
    EXPECT_EQ(value("CASCADE_CONSTRAINTS_NO_ACTION"), "false");
    group->changeExpertMode(true);
    EXPECT_FALSE(cascade->isHidden());
}

TEST_F(TableOptions, DefaultsRoundTripThroughTheOptionsFile)
{
    group->loadSettings();
    EXPECT_EQ(importOrder->currentText(), "Fast") << "the catalogue's fast order";
    EXPECT_EQ(editor<QComboBox>(*group, "CONVERT_INDEXES")->currentText(), "All");
    importOrder->setCurrentText("Ready");
    EXPECT_EQ(group->importOrderDescription()->text(), "- Constraints, indexes, data");
    editor<QComboBox>(*group, "CONVERT_INDEXES")->setCurrentText("Unique");
    group->saveSettings();
    {
        auto file = written();
        EXPECT_EQ(fileValue(*file, "COMMON", "IMPORT_ORDER"), "Ready");
        EXPECT_EQ(fileValue(*file, "DDL", "CONVERT_INDEXES"), "Unique");
        EXPECT_EQ(fileValue(*file, "DDL", "COLUMN_NAME_CASE"), "");
        EXPECT_EQ(fileValue(*file, "DDL", "USE_CONSTRAINT_NAMES"), "Yes");
    }
    reopen();
    TableOptionsGroup again(nullptr);
    again.loadSettings();
    EXPECT_EQ(editor<QComboBox>(again, "IMPORT_ORDER")->currentText(), "Ready");
    EXPECT_EQ(again.importOrderDescription()->text(), "- Constraints, indexes, data");
    EXPECT_EQ(editor<QComboBox>(again, "CONVERT_INDEXES")->currentText(), "Unique");
}
