// The object filter dialog on the offscreen platform: when OK is offered,
// what the editors store, and the order in which a set comes back.
#include "pages/objects/FilterDialog.h"

#include "testing/WizardTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace MorvaneDMWzd;

namespace {

QStringList rows(QTableWidget* table)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row) {
        auto* cs = qobject_cast<CaseSensitiveWidget*>(table->cellWidget(row, 3));
        out << QStringList{table->item(row, 0)->text(), table->item(row, 1)->text(), table->item(row, 2)->text(),
                           cs && cs->checkBox()->isChecked() ? "cs" : "-"}
                   .join("|");
    }
    return out;
}

} // namespace

TEST(FilterDialog, OkIsOfferedOnlyForASetThatNarrowsSomething)
{
    FilterDialog dialog({}, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Objects Filter Dialog");
    EXPECT_EQ(dialog.table()->rowCount(), 0);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.findChild<QPushButton*>("os_filter_btn_add")->click();
    EXPECT_EQ(rows(dialog.table()), QStringList{"All|*|*|-"});
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.table()->item(0, 1)->setText("HR");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.table()->item(0, 1)->setText("*");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.table()->item(0, 0)->setText("Tables");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    MorvaneDMWzd::testing::keepScreenshot(&dialog, "filter-dialog");

    // Remove without a current row removes nothing; Clear All empties.
    dialog.table()->setCurrentCell(-1, -1);
    dialog.findChild<QPushButton*>("os_filter_btn_remove")->click();
    EXPECT_EQ(dialog.table()->rowCount(), 1);
    dialog.table()->setCurrentCell(0, 0);
    dialog.findChild<QPushButton*>("os_filter_btn_remove")->click();
    EXPECT_EQ(dialog.table()->rowCount(), 0);
    dialog.add();
    dialog.add("Views", "s", "v", true);
    dialog.findChild<QPushButton*>("os_filter_btn_clear_all")->click();
    EXPECT_EQ(dialog.table()->rowCount(), 0);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(dialog.getDbFilters().isEmpty());
}

TEST(FilterDialog, EditorsStoreAStarForAnEmptyPatternAndOfferTheTypeList)
{
    FilterDialog dialog({}, nullptr);
    dialog.add("Tables", "HR", "EMP*", false);
    FilterNameDelegate names(nullptr);
    const QModelIndex schema = dialog.table()->model()->index(0, 1);
    std::unique_ptr<QWidget> editor(names.createEditor(nullptr, {}, schema));
    auto* edit = static_cast<QLineEdit*>(editor.get());
    EXPECT_EQ(edit->placeholderText(), "*");
    names.setEditorData(edit, schema);
    EXPECT_EQ(edit->text(), "HR");
    edit->clear();
    names.setModelData(edit, dialog.table()->model(), schema);
    EXPECT_EQ(dialog.table()->item(0, 1)->text(), "*");

    FilterTypeDelegate types(nullptr);
    const QModelIndex type = dialog.table()->model()->index(0, 0);
    std::unique_ptr<QWidget> typeEditor(types.createEditor(nullptr, {}, type));
    auto* combo = static_cast<QComboBox*>(typeEditor.get());
    ASSERT_EQ(combo->count(), 14);
    EXPECT_EQ(combo->itemText(0), "All");
    EXPECT_EQ(combo->itemText(13), "Events");
    types.setEditorData(combo, type);
    EXPECT_EQ(combo->currentText(), "Tables");
    combo->setCurrentText("Triggers");
    types.setModelData(combo, dialog.table()->model(), type);
    EXPECT_EQ(dialog.table()->item(0, 0)->text(), "Triggers");
}

TEST(FilterDialog, ASetComesBackGroupedByTypeWithRowsOfOneTypeReversed)
{
    FilterDialog first({}, nullptr);
    first.add("Views", "a", "1", false);
    first.add("Tables", "b", "2", true);
    first.add("All", "c", "3", false);
    first.add("Tables", "d", "4", false);
    const QMultiMap<QString, DbFilter> set = first.getDbFilters();
    EXPECT_EQ(set.size(), 4);
    FilterDialog second(set, nullptr);
    EXPECT_EQ(rows(second.table()), (QStringList{"All|c|3|-", "Tables|d|4|-", "Tables|b|2|cs", "Views|a|1|-"}));
    FilterDialog third(second.getDbFilters(), nullptr);
    EXPECT_EQ(rows(third.table()), (QStringList{"All|c|3|-", "Tables|b|2|cs", "Tables|d|4|-", "Views|a|1|-"}));
}
