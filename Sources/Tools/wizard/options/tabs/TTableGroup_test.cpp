#include "model/DMMappingModels.h"
#include "model/DMObjectsNamesModel.h"
#include "model/DMTable.h"
#include "page/ConversionOptionsPage.h"
#include "query/DBCollector.h"
#include "tabs/OptionsTab.h"
#include "tabs/OptionsTabsManager.h"
#include "tabs/TTableGroup.h"
#include "testing/PageTestSupport.h"

#include <QPushButton>
#include <QSignalSpy>

using namespace MorvaneDMWzd;

namespace {

class MappingGroups : public MorvaneDMWzd::testing::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        connector();
        DBCollector::GetInstance().columnSource = [](const QString& table, const QString&) {
            return table == "EMP" ? QString(R"(<Columns><Column name="ID"/><Column name="NAME"/></Columns>)")
                                  : QString();
        };
        database = MorvaneDMWzd::testing::sourceModel({{"Tables", {{"HR", {"EMP"}}}}});
        table = dynamic_cast<DMTable*>(database->childAt(0)->childAt(0)->childAt(0));
        ASSERT_NE(table, nullptr);
        table->loadColumns();
        ASSERT_EQ(table->columns().size(), 2);
    }
    void TearDown() override
    {
        DBCollector::GetInstance().columnSource = nullptr;
        database.reset();
        PageTest::TearDown();
    }
    std::unique_ptr<DMDatabase> database;
    DMTable* table = nullptr;
};

QList<QHeaderView::ResizeMode> modes(QTableView* view)
{
    QList<QHeaderView::ResizeMode> all;
    for (int i = 0; i < view->model()->columnCount(); ++i)
        all << view->horizontalHeader()->sectionResizeMode(i);
    return all;
}

} // namespace

TEST_F(MappingGroups, ButtonsHaveNoTextBeforeTheFirstTranslation)
{
    TTableGroup<DMColumnsNamesMappingModel, QList<DMColumn*>> group("Column Name Mapping", nullptr);
    EXPECT_TRUE(group.defaultButton()->text().isEmpty());
    EXPECT_TRUE(group.invertSelectionButton()->text().isEmpty());
    group.retranslateUi();
    EXPECT_EQ(group.defaultButton()->text(), "Default");
    EXPECT_EQ(group.invertSelectionButton()->toolTip(), "Invert columns selection");
    // "Default" on an empty table does nothing.
    group.onClickDefault();
    EXPECT_EQ(group.model()->rowCount(), 0);
}

TEST_F(MappingGroups, ColumnSizingListsInTheirOrder)
{
    TTableGroup<DMColumnsDataTypeMapping, QList<DMColumn*>> group("Data Type Mapping", nullptr);
    group.resizeToContentsColumns = {0, 1};
    group.stretchColumns = {1, 2};  // 1 is in the first list: it fits its contents
    group.interactiveColumns = {2, 3};
    group.stretchLastSection = true;
    group.setTableData(table->columns());
    EXPECT_EQ(modes(group.tableView()), QList<QHeaderView::ResizeMode>({QHeaderView::ResizeToContents,
                                                                        QHeaderView::ResizeToContents,
                                                                        QHeaderView::Stretch, QHeaderView::Interactive}));
    EXPECT_TRUE(group.tableView()->horizontalHeader()->stretchLastSection());
    // A column in none of the lists fits its contents.
    group.interactiveColumns.clear();
    group.stretchLastSection = false;
    group.setTableData(table->columns());
    EXPECT_EQ(group.tableView()->horizontalHeader()->sectionResizeMode(3), QHeaderView::ResizeToContents);
    EXPECT_FALSE(group.tableView()->horizontalHeader()->stretchLastSection());
}

// The four tables as the options page sets them up.
TEST_F(MappingGroups, TheFourTablesOfThePage)
{
    ConversionOptionsPage page(4, nullptr);
    OptionsTabsManager& manager = *page.tabs();
    auto* types = dynamic_cast<TTableGroupBase*>(manager.group("Data Type Mapping"));
    auto* columns = dynamic_cast<TTableGroupBase*>(manager.group("Column Name Mapping"));
    auto* names = dynamic_cast<TTableGroupBase*>(manager.group("Names Mapping"));
    auto* global = dynamic_cast<TTableGroupBase*>(manager.group("Global Data Type Mapping"));
    ASSERT_TRUE(types && columns && names && global);
    for (TTableGroupBase* group : {types, columns, names, global})
        EXPECT_EQ(group->invertSelectionButton()->isVisibleTo(group), group == types) << group->name().toStdString();
    EXPECT_TRUE(qobject_cast<DMCheckBoxHeader*>(types->tableView()->horizontalHeader()));
    EXPECT_STREQ(names->tableView()->horizontalHeader()->metaObject()->className(), "HierarchicalHeaderView");

    RegistrySettings::expertMode = true;
    manager.changeForLevel(table);
    EXPECT_EQ(modes(types->tableView()), QList<QHeaderView::ResizeMode>({QHeaderView::ResizeToContents,
                                                                        QHeaderView::ResizeToContents,
                                                                        QHeaderView::ResizeToContents,
                                                                        QHeaderView::Stretch}));
    EXPECT_EQ(modes(columns->tableView()),
              QList<QHeaderView::ResizeMode>({QHeaderView::ResizeToContents, QHeaderView::Stretch}));
    manager.changeForLevel(database->childAt(0)->childAt(0));  // the schema: four columns
    EXPECT_EQ(modes(names->tableView()), QList<QHeaderView::ResizeMode>(4, QHeaderView::Stretch));

    // Invert Selection and the header's check box act on the export marks.
    auto* model = qobject_cast<DMColumnsDataTypeMapping*>(types->tableView()->model());
    ASSERT_NE(model, nullptr);
    auto mark = [model](int row) { return model->index(row, 1).data().toString(); };
    const QString first = mark(0);
    types->invertSelectionButton()->click();
    EXPECT_NE(mark(0), first);
    auto* header = qobject_cast<DMCheckBoxHeader*>(types->tableView()->horizontalHeader());
    const bool was = header->isChecked();
    header->on_sectionClicked(1);
    EXPECT_EQ(header->isChecked(), !was);
    EXPECT_EQ(mark(0), mark(1));
}

TEST_F(MappingGroups, DefaultRestoresTheTargetNames)
{
    TTableGroup<DMColumnsNamesMappingModel, QList<DMColumn*>> group("Column Name Mapping", nullptr);
    group.setTableData(table->columns());
    QAbstractItemModel* model = group.tableView()->model();
    const QString original = model->index(0, 1).data().toString();
    ASSERT_TRUE(model->setData(model->index(0, 1), "RENAMED"));
    EXPECT_EQ(model->index(0, 1).data().toString(), "RENAMED");
    group.onClickDefault();
    EXPECT_EQ(model->index(0, 1).data().toString(), original);
}

// A target type the grid refuses keeps the cell as it was and says why
// under the grid, until the next edit the grid takes.
TEST_F(MappingGroups, ARefusedTypeIsToldUnderTheGridUntilAnEditIsTaken)
{
    DBCollector::GetInstance().columnSource = [](const QString&, const QString&) {
        return QString(R"(<Columns><Column name="ID"><DataType name="INTEGER" type="INTEGER"/></Column></Columns>)");
    };
    table->reloadColumns();
    ConversionOptionsPage page(4, nullptr);
    OptionsTabsManager& manager = *page.tabs();
    auto* types = dynamic_cast<TTableGroupBase*>(manager.group("Data Type Mapping"));
    ASSERT_NE(types, nullptr);
    RegistrySettings::expertMode = true;
    manager.changeForLevel(table);
    QAbstractItemModel* model = types->tableView()->model();
    ASSERT_EQ(model->rowCount(), 1);
    const QString before = model->index(0, 3).data().toString();
    EXPECT_FALSE(types->refusalLabel()->isVisibleTo(types));
    EXPECT_FALSE(model->setData(model->index(0, 3), "NOTATYPE(("));
    EXPECT_EQ(model->index(0, 3).data().toString(), before);
    EXPECT_TRUE(types->refusalLabel()->isVisibleTo(types));
    EXPECT_EQ(types->refusalLabel()->text(), "Column ID: The brackets of the type do not match.");
    EXPECT_TRUE(model->setData(model->index(0, 3), "BIGINT"));
    EXPECT_FALSE(types->refusalLabel()->isVisibleTo(types));
}
