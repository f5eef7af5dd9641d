#include "groups/TablesDataFormatsGroup.h"

#include "groups/testing/DataGroupsTestSupport.h"

using namespace MorvaneDMWzd;
using namespace MorvaneDMWzd::testing;

namespace {

class DataFormatsGroup : public GroupTest {
protected:
    void SetUp() override
    {
        GroupTest::SetUp();
        group = std::make_unique<TablesDataFormatsGroup>(nullptr);
        useDatetime = editor<QCheckBox>(*group, "USE_DATETIMEFORMAT");
        datetime = editor<QLineEdit>(*group, "__DM_WZD_DATETIMEFORMAT");
        fraction = editor<QComboBox>(*group, "DATETIMEFRACTION");
        useDate = editor<QCheckBox>(*group, "USE_DATEFORMAT");
        date = editor<QLineEdit>(*group, "__DM_WZD_DATEFORMAT");
        useTime = editor<QCheckBox>(*group, "USE_TIMEFORMAT");
        time = editor<QLineEdit>(*group, "__DM_WZD_TIMEFORMAT");
        sign = editor<QCheckBox>(*group, "ALLOCATE_SPACE_FOR_SIGN");
    }
    std::unique_ptr<TablesDataFormatsGroup> group;
    QCheckBox* useDatetime = nullptr;
    QLineEdit* datetime = nullptr;
    QComboBox* fraction = nullptr;
    QCheckBox* useDate = nullptr;
    QLineEdit* date = nullptr;
    QCheckBox* useTime = nullptr;
    QLineEdit* time = nullptr;
    QCheckBox* sign = nullptr;
};

} // namespace

TEST_F(DataFormatsGroup, FreshGroupShowsThePatternsDisabled)
{
    EXPECT_EQ(group->name(), "Formats");
    EXPECT_EQ(group->optionWidgets().size(), 11);
    EXPECT_EQ(datetime->text(), "YYYY-MM-DD HH24:MI:SS.FFF");
    EXPECT_EQ(date->text(), "YYYY-MM-DD");
    EXPECT_EQ(time->text(), "HH24:MI:SS");
    EXPECT_FALSE(datetime->isEnabled());
    EXPECT_FALSE(date->isEnabled());
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(fraction->currentText(), "No");
    EXPECT_EQ(fraction->count(), 3);
}

TEST_F(DataFormatsGroup, PatternsTravelOnlyWhileTheirBoxesAreOn)
{
    group->loadSettings();
    EXPECT_EQ(fraction->currentText(), "Default");
    EXPECT_FALSE(useDate->isChecked());
    date->setText("DD.MM.YYYY");
    useTime->click();
    EXPECT_TRUE(time->isEnabled());
    time->setText("HH24.MI");
    group->saveSettings();
    EXPECT_EQ(value("DATEFORMAT"), "");
    EXPECT_EQ(value("__DM_WZD_DATEFORMAT"), "DD.MM.YYYY");
    EXPECT_EQ(value("TIMEFORMAT"), "HH24.MI");
    EXPECT_EQ(value("USE_TIMEFORMAT"), "true");
    EXPECT_EQ(value("DATETIMEFORMAT"), "");
    {
        auto file = written();
        EXPECT_EQ(fileValue(*file, "DATA", "DATE_FORMAT"), "");
        EXPECT_EQ(fileValue(*file, "_WZD_DATA", "DATE_FORMAT"), "DD.MM.YYYY");
        EXPECT_EQ(fileValue(*file, "DATA", "TIME_FORMAT"), "HH24.MI");
        EXPECT_EQ(fileValue(*file, "_WZD_DATA", "USE_TIME_FORMAT"), "Yes");
        EXPECT_EQ(fileValue(*file, "_WZD_DATA", "USE_DATE_FORMAT"), "No");
        EXPECT_EQ(fileValue(*file, "DATA", "DATETIME_FRACTION"), "");  // "Default" is stored as nothing
    }
    reopen();
    TablesDataFormatsGroup again(nullptr);
    again.loadSettings();
    EXPECT_EQ(editor<QLineEdit>(again, "__DM_WZD_DATEFORMAT")->text(), "DD.MM.YYYY");
    EXPECT_FALSE(editor<QLineEdit>(again, "__DM_WZD_DATEFORMAT")->isEnabled());
    // A loaded "on" enables its field without any click.
    EXPECT_TRUE(editor<QCheckBox>(again, "USE_TIMEFORMAT")->isChecked());
    EXPECT_TRUE(editor<QLineEdit>(again, "__DM_WZD_TIMEFORMAT")->isEnabled());
    EXPECT_EQ(editor<QLineEdit>(again, "__DM_WZD_TIMEFORMAT")->text(), "HH24.MI");
}

TEST_F(DataFormatsGroup, LoadingSwitchesTheFieldsBothWays)
{
    const std::pair<const char*, bool> cases[] = {{"TRUE", true}, {"yes", true}, {"No", false}, {"", false},
                                                  {"true", true}, {"1", false}};
    for (const auto& [stored, on] : cases) {
        set("USE_DATEFORMAT", stored);
        group->loadSettings();
        EXPECT_EQ(useDate->isChecked(), on) << stored;
        EXPECT_EQ(date->isEnabled(), on) << stored;
    }
}

TEST_F(DataFormatsGroup, SignFollowsTheFileFormatAndExportTheGroup)
{
    group->applyRules(true, "Fixed length");
    EXPECT_TRUE(group->isEnabled());
    EXPECT_TRUE(sign->isEnabled());
    group->applyRules(true, "Column delimited (CSV)");
    EXPECT_FALSE(sign->isEnabled());
    sign->setChecked(false);
    group->saveSettings();
    EXPECT_EQ(value("ALLOCATE_SPACE_FOR_SIGN"), "false") << "saved though disabled";
    group->applyRules(true, "fixed length");
    EXPECT_FALSE(sign->isEnabled()) << "the format text compares exactly";

    group->applyRules(false, "Fixed length");
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(sign->isEnabled());
    group->applyRules(true, "Fixed length");
    EXPECT_TRUE(sign->isEnabled());
}

TEST_F(DataFormatsGroup, FractionTakesOnlyItsOwnTexts)
{
    const std::pair<const char*, const char*> cases[] = {{"Yes", "Yes"}, {"yes", "Yes"}, {"", "Yes"}, {"No", "No"}};
    for (const auto& [stored, shown] : cases) {
        set("DATETIMEFRACTION", stored);
        group->loadSettings();
        EXPECT_EQ(fraction->currentText(), shown) << stored;
    }
}
