#include "groups/TablesDataGeneralGroup.h"

#include "groups/testing/DataGroupsTestSupport.h"

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

class DataGeneralGroup : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        group = std::make_unique<TablesDataGeneralGroup>(nullptr);
        exportData = editor<QCheckBox>(*group, "EXPORTDATA");
        startRow = editor<QLineEdit>(*group, "STARTROW");
        rowsCount = editor<QLineEdit>(*group, "ROWSCOUNT");
        booleans = editor<QComboBox>(*group, "BOOLEAN_REPRESENTATION");
        divide = editor<QCheckBox>(*group, "DIVIDEDATAFILE");
        partSize = editor<QLineEdit>(*group, "__DM_WZD_DIVIDEDATAFILEPARTSIZE");
        skip = editor<QCheckBox>(*group, "SKIPEXPORTIFDATAFILESEXIST");
    }
    std::unique_ptr<TablesDataGeneralGroup> group;
    QCheckBox* exportData = nullptr;
    QLineEdit* startRow = nullptr;
    QLineEdit* rowsCount = nullptr;
    QComboBox* booleans = nullptr;
    QCheckBox* divide = nullptr;
    QLineEdit* partSize = nullptr;
    QCheckBox* skip = nullptr;
};

} // namespace

TEST_F(DataGeneralGroup, BuildsItsEditorsUnderTheirOptionsAndNames)
{
    EXPECT_EQ(group->name(), "General");
    EXPECT_EQ(group->optionWidgets().keys(),
              QStringList({"BOOLEAN_REPRESENTATION", "DIVIDEDATAFILE", "EXPORTDATA", "ROWSCOUNT",
                           "SKIPEXPORTIFDATAFILESEXIST", "STARTROW", "__DM_WZD_DIVIDEDATAFILEPARTSIZE"}));
    EXPECT_EQ(exportData->objectName(), "co_table_data_cb_export_data");
    EXPECT_EQ(startRow->objectName(), "co_table_data_fld_start_row");
    EXPECT_EQ(rowsCount->objectName(), "co_table_data_fld_row_num");
    EXPECT_EQ(divide->objectName(), "co_table_data_cb_divide");
    EXPECT_EQ(partSize->objectName(), "co_table_data_fld_divide");
    EXPECT_EQ(skip->objectName(), "co_table_data_cb_skip");
    // Right after construction: the size field off and empty, the booleans
    // on their first form.
    EXPECT_FALSE(partSize->isEnabled());
    EXPECT_EQ(partSize->text(), "");
    EXPECT_EQ(booleans->currentText(), "Default");
    EXPECT_EQ(booleans->count(), 4);
    EXPECT_EQ(exportData->text(), "Export Data");
}

TEST_F(DataGeneralGroup, LoadsStoredValues)
{
    struct Case {
        const char* exportData;
        bool checked;
    };
    const Case cases[] = {{"yes", true}, {"Yes", true}, {"TRUE", true}, {"true", true},
                          {"No", false}, {"1", false}, {"", false},     {"FALSE", false}};
    for (const Case& c : cases) {
        set("EXPORTDATA", c.exportData);
        group->loadSettings();
        EXPECT_EQ(exportData->isChecked(), c.checked) << c.exportData;
        group->saveSettings();
        EXPECT_EQ(value("EXPORTDATA"), c.checked ? "true" : "false") << c.exportData;
    }

    set("STARTROW", "");
    set("ROWSCOUNT", "250");
    set("__DM_WZD_DIVIDEDATAFILEPARTSIZE", "");
    group->loadSettings();
    EXPECT_EQ(startRow->text(), "") << "an empty start row stays empty";
    EXPECT_EQ(rowsCount->text(), "250");
    EXPECT_EQ(partSize->text(), "2G") << "an empty size takes the default";
    EXPECT_FALSE(divide->isChecked());
    EXPECT_FALSE(partSize->isEnabled());
}

TEST_F(DataGeneralGroup, BooleanFormTakesOnlyItsOwnTexts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Y/N", "Y/N"}, {"1/0", "1/0"}, {"YES", "1/0"}, {"", "1/0"}, {"t/f", "1/0"}, {"T/F", "T/F"}};
    for (const auto& [stored, shown] : cases) {
        set("BOOLEAN_REPRESENTATION", stored);
        group->loadSettings();
        EXPECT_EQ(booleans->currentText(), shown) << stored;
    }
}

TEST_F(DataGeneralGroup, PartSizeKeepsTheTypedSizeWhileDividingIsOff)
{
    group->loadSettings();
    divide->click();
    EXPECT_TRUE(partSize->isEnabled());
    partSize->setText("500M");
    divide->click();
    EXPECT_FALSE(partSize->isEnabled());
    group->saveSettings();
    EXPECT_EQ(value("DIVIDEDATAFILE"), "false");
    EXPECT_EQ(value("DIVIDEDATAFILEPARTSIZE"), "");
    EXPECT_EQ(value("__DM_WZD_DIVIDEDATAFILEPARTSIZE"), "500M");

    // The file holds the converter's empty size and the wizard's copy.
    {
        auto file = written();
        EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "DIVIDE_DATA_FILE_INTO_PARTS"), "No");
        EXPECT_EQ(fileValue(*file, "DATA", "DATAFILE_PART_SIZE"), "");
        EXPECT_EQ(fileValue(*file, "_WZD_DATA", "DATAFILE_PART_SIZE"), "500M");
    }

    // The next session shows the size, disabled; dividing enables it.
    reopen();
    TablesDataGeneralGroup again(nullptr);
    again.loadSettings();
    auto* size = editor<QLineEdit>(again, "__DM_WZD_DIVIDEDATAFILEPARTSIZE");
    auto* on = editor<QCheckBox>(again, "DIVIDEDATAFILE");
    EXPECT_EQ(size->text(), "500M");
    EXPECT_FALSE(size->isEnabled());
    on->click();
    EXPECT_TRUE(size->isEnabled());
    EXPECT_EQ(size->text(), "500M");
    again.saveSettings();
    EXPECT_EQ(value("DIVIDEDATAFILEPARTSIZE"), "500M");
    EXPECT_EQ(value("DIVIDEDATAFILE"), "true");
    auto file = written();
    EXPECT_EQ(fileValue(*file, "DATA", "DATAFILE_PART_SIZE"), "500M");
    EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "DIVIDE_DATA_FILE_INTO_PARTS"), "Yes");
}

TEST_F(DataGeneralGroup, SizeRuleHoldsAfterLoadAndSettingsEffect)
{
    set("DIVIDEDATAFILE", "TRUE");
    group->loadSettings();
    EXPECT_TRUE(partSize->isEnabled());
    divide->setChecked(false);  // no click: the rule waits for the next effect
    EXPECT_TRUE(partSize->isEnabled());
    group->updateSettingsEffect(nullptr);
    EXPECT_FALSE(partSize->isEnabled());
}

TEST_F(DataGeneralGroup, RowsAndSkipRoundTripThroughTheOptionsFile)
{
    group->loadSettings();
    EXPECT_EQ(startRow->text(), "1");
    startRow->setText("10");
    rowsCount->setText("500");
    skip->setChecked(true);
    booleans->setCurrentText("T/F");
    exportData->setChecked(false);
    group->saveSettings();
    {
        auto file = written();
        EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "STARTROW"), "10");
        EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "ROWSCOUNT"), "500");
        EXPECT_EQ(fileValue(*file, "DATA", "SKIP_EXPORT_IF_DATAFILES_EXIST"), "Yes");
        EXPECT_EQ(fileValue(*file, "DATA", "BOOLEAN_REPRESENTATION"), "T/F");
        EXPECT_EQ(fileValue(*file, "_WZD_COMMON", "EXPORT_DATA"), "No");
    }
    reopen();
    TablesDataGeneralGroup again(nullptr);
    again.loadSettings();
    EXPECT_EQ(editor<QLineEdit>(again, "ROWSCOUNT")->text(), "500");
    EXPECT_TRUE(editor<QCheckBox>(again, "SKIPEXPORTIFDATAFILESEXIST")->isChecked());
    EXPECT_EQ(editor<QComboBox>(again, "BOOLEAN_REPRESENTATION")->currentText(), "T/F");
    EXPECT_FALSE(editor<QCheckBox>(again, "EXPORTDATA")->isChecked());
}

TEST_F(DataGeneralGroup, ExportClickWithoutAWizardChangesNothingElse)
{
    // No wizard and so no execution page: a click only changes the box.
    exportData->setChecked(false);
    exportData->click();
    EXPECT_TRUE(exportData->isChecked());
    exportData->click();
    EXPECT_FALSE(exportData->isChecked());
}
