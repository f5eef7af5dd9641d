#include "model/DMColumn.h"
#include "model/DMObjectsModel.h"
#include "model/DMRootObject.h"
#include "model/DMTable.h"
#include "page/ConversionOptionsPage.h"
#include "query/DBCollector.h"
#include "tabs/OptionGroup.h"
#include "tabs/OptionsTab.h"
#include "tabs/OptionsTabsManager.h"
#include "testing/OptionsTestSupport.h"
#include "testing/PageTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QTableView>
#include <QTreeView>
#include <QWizard>

using namespace MorvaneDMWzd;

namespace {

class OptionsPage : public MorvaneDMWzd::testing::PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        connector();
        DBCollector::GetInstance().columnSource = [](const QString&, const QString&) {
            return QString(R"(<Columns><Column name="ID"/></Columns>)");
        };
        database = MorvaneDMWzd::testing::sourceModel({{"Tables", {{"HR", {"EMP"}}}}, {"Views", {{"HR", {"V_EMP"}}}},
                                         {"Functions", {{"HR", {"F1"}}}}, {"Events", {{"HR", {"E1"}}}}});
        connector()->selectedDatabase = database.get();
        wizard.setPage(4, page);
    }
    void TearDown() override
    {
        DBCollector::GetInstance().columnSource = nullptr;
        connector()->selectedDatabase = nullptr;
        PageTest::TearDown();
    }

    DMAbstractObject* folder(const char* name)
    {
        for (DMAbstractObject* child : database->childs())
            if (child->attribute(DMAbstractObject::AttrName).toString() == name)
                return child;
        return nullptr;
    }
    QStringList tabs() const
    {
        QStringList names;
        for (int i = 0; i < page->tabWidgetOfPage()->count(); ++i)
            names << page->tabWidgetOfPage()->tabText(i);
        return names;
    }
    // The active groups of a tab, as its list of group names shows them.
    QStringList groups(const char* tabName) const
    {
        OptionsTab* tab = page->tabs()->getOptionsTab(tabName);
        auto* selector = tab->findChild<QComboBox*>(QString(), Qt::FindDirectChildrenOnly);
        QStringList names;
        for (int i = 0; selector && i < selector->count(); ++i)
            names << selector->itemText(i);
        return names;
    }

    std::unique_ptr<DMDatabase> database;
    QWizard wizard;
    ConversionOptionsPage* page = new ConversionOptionsPage(4, nullptr);
};

} // namespace

TEST_F(OptionsPage, BeforeItIsEnteredThePageShowsNoTab)
{
    EXPECT_EQ(page->tabWidgetOfPage()->count(), 0);
    EXPECT_TRUE(page->getActiveTabName().isNull());
    EXPECT_EQ(page->tree()->objectName(), "co_obj_tree");
    EXPECT_EQ(page->tabs()->getAllOptionsTabs().size(), 3);
    EXPECT_EQ(page->tabs()->getOptionsTab("Data")->tabName(), "Data");
    for (const char* other : {"ddl", "Nothing", ""})
        EXPECT_EQ(page->tabs()->getOptionsTab(other)->tabName(), "Names") << other;
    // Without a remembered node there is nothing to bring back.
    page->tabs()->loadPreviousTab();
    EXPECT_EQ(page->tabWidgetOfPage()->count(), 0);
}

TEST_F(OptionsPage, TabsStandInTheirOrder)
{
    page->enableTab("Names");
    EXPECT_EQ(tabs(), QStringList({"Names"}));
    page->enableTab("DDL");
    page->enableTab("Data");
    EXPECT_EQ(tabs(), QStringList({"DDL", "Data", "Names"}));
    page->setActiveTab("Data");
    EXPECT_EQ(page->getActiveTabName(), "Data");
    page->disableTab("Data");
    page->disableTab("Data");
    EXPECT_EQ(tabs(), QStringList({"DDL", "Names"}));
    page->disableAllTabs();
    EXPECT_TRUE(tabs().isEmpty());
}

// Per selected node and expert mode: the tabs shown and the groups of each.
TEST_F(OptionsPage, TabsAndGroupsPerLevel)
{
    DMAbstractObject* tables = folder("Tables");
    DMAbstractObject* views = folder("Views");
    ASSERT_TRUE(tables && views);
    DMAbstractObject* schema = views->childAt(0);
    DMAbstractObject* view = schema->childAt(0);
    DMAbstractObject* table = tables->childAt(0)->childAt(0);
    DMAbstractObject* functions = folder("Functions");
    DMAbstractObject* events = folder("Events");
    ASSERT_TRUE(functions && events);
    dynamic_cast<DMTable*>(table)->loadColumns();
    DMObjectsModelWithQuery queryModel(nullptr);
    DMAbstractObject* query = queryModel.dmDatabase()->childAt(0);
    ASSERT_EQ(query->type(), DMAbstractObject::TypeQuery);
    const struct {
        const char* what;
        DMAbstractObject* node;
        bool expert;
        QStringList tabs, ddl, data, names;
    } cases[] = {
        {"database", database.get(), false, {"DDL"}, {"SQL Scripts"}, {}, {"Naming Options"}},
        {"database", database.get(), true, {"DDL", "Names"}, {"SQL Scripts"}, {}, {"Naming Options"}},
        {"tables", tables, false, {"DDL", "Data"}, {"Global Data Type Mapping"}, {"General"}, {"Names Mapping"}},
        {"tables", tables, true, {"DDL", "Data", "Names"},
         {"Global Data Type Mapping", "Generation Options", "Table Options"}, {"General", "Formats", "Files"},
         {"Names Mapping"}},
        {"table", table, false, {"DDL"}, {"Data Type Mapping"}, {}, {}},
        {"table", table, true, {"DDL", "Data"}, {"Data Type Mapping", "Column Name Mapping"}, {"Data Cut"}, {}},
        {"schema", schema, false, {}, {}, {}, {"Names Mapping"}},
        {"schema", schema, true, {"Names"}, {}, {}, {"Names Mapping"}},
        {"views", views, false, {}, {"Views Options"}, {}, {"Names Mapping"}},
        {"views", views, true, {"DDL", "Names"}, {"Views Options"}, {}, {"Names Mapping"}},
        {"view", view, false, {}, {"Source", "Target"}, {}, {}},
        {"view", view, true, {"DDL"}, {"Source", "Target"}, {}, {}},
        {"functions", functions, true, {"DDL", "Names"}, {"SP and Function Options"}, {}, {"Names Mapping"}},
        {"events", events, true, {"DDL", "Data", "Names"}, {}, {}, {"Names Mapping"}},
        {"events", events, false, {}, {}, {}, {"Names Mapping"}},
        {"column", dynamic_cast<DMTable*>(table)->columns().value(0), true, {"DDL", "Data", "Names"}, {}, {}, {}},
        {"query", query, false, {}, {}, {"General", "Formats", "Files"}, {}},
        {"query", query, true, {"Data"}, {}, {"General", "Formats", "Files"}, {}},
    };
    wizard.resize(900, 700);
    wizard.show();
    for (const auto& c : cases) {
        ASSERT_NE(c.node, nullptr) << c.what;
        RegistrySettings::expertMode = c.expert;
        page->tabs()->changeForLevel(c.node);
        const std::string label = std::string(c.what) + (c.expert ? " expert" : "");
        EXPECT_EQ(tabs(), c.tabs) << label;
        EXPECT_EQ(groups("DDL"), c.ddl) << label;
        EXPECT_EQ(groups("Data"), c.data) << label;
        EXPECT_EQ(groups("Names"), c.names) << label;
        QString shot = QString("options-page-%1%2").arg(c.what, c.expert ? "-expert" : "");
        MorvaneDMWzd::testing::keepScreenshot(&wizard, shot.replace(' ', '-'));
    }
}

// Every editor of every group is a wizard field under its option's name,
// and its changes reach every group.
TEST_F(OptionsPage, EditorsAreWizardFields)
{
    int editors = 0;
    for (OptionGroup* group : page->tabs()->allGroups()) {
        for (auto it = group->optionWidgets().cbegin(); it != group->optionWidgets().cend(); ++it) {
            ++editors;
            EXPECT_TRUE(wizard.field(it.key()).isValid()) << it.key().toStdString();
            EXPECT_NE(store->getOption(it.key()), nullptr) << it.key().toStdString();
        }
    }
    EXPECT_GT(editors, 0);
    auto* omit = qobject_cast<QComboBox*>(page->tabs()->group("SQL Scripts")->optionWidget("OMITSHEMANAME"));
    omit->setCurrentText("Yes");
    EXPECT_EQ(wizard.field("OMITSHEMANAME").toString(), "Yes");

    // The master switch reaches the drop switches through the page's wiring.
    auto* master = qobject_cast<QCheckBox*>(page->tabs()->group("SQL Scripts")->optionWidget("GENERATE_DROP_STATEMENTS"));
    auto* views = qobject_cast<QCheckBox*>(
        page->tabs()->group("Views Options")->optionWidget("GENERATE_DROP_VIEWS_STATEMENT"));
    ASSERT_TRUE(master && views);
    master->setChecked(true);
    views->setChecked(true);
    master->setChecked(false);
    EXPECT_FALSE(views->isChecked());
    EXPECT_FALSE(wizard.field("GENERATE_DROP_VIEWS_STATEMENT").toBool());
    views->setChecked(true);
    EXPECT_FALSE(master->isChecked());
}

TEST_F(OptionsPage, FieldsWithoutEditorAndTheirSaving)
{
    QTemporaryDir dir;
    store->setIniFilePath(dir.filePath("morvane_db.ini"));
    const struct {
        const char* stored;
        bool ticked;
    } nonStop[] = {{"Yes", true}, {"TRUE", true}, {"1", false}, {"No", false}};
    for (const auto& c : nonStop) {
        set("NSTOP", c.stored);
        page->loadSettings();
        EXPECT_EQ(wizard.field("NSTOP").toBool(), c.ticked) << c.stored;
        page->saveSettings();
        EXPECT_EQ(value("NSTOP"), c.ticked ? "true" : "false");
    }
    set("RPTFILENAME", "");
    page->loadSettings();
    EXPECT_EQ(wizard.field("RPTFILENAME").toString(), store->getOption("RPTFILENAME")->defaultValue);
    wizard.setField("LOGFILENAME", "run.log");
    page->saveSettings();
    EXPECT_EQ(value("LOGFILENAME"), "run.log");

    // The first save of a project gives the Sybase copy its code page.
    set("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS", "-X");
    page->loadSettings();
    page->saveSettings();
    EXPECT_EQ(value("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS"), "-J iso_1");
    ASSERT_TRUE(store->writeIniFile());
    set("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS", "-X");
    page->loadSettings();
    wizard.setField("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS", "-Y");
    page->saveSettings();
    EXPECT_EQ(value("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS"), "-X");
}

TEST_F(OptionsPage, LargePageShowsEveryTabInTheMultipleView)
{
    RegistrySettings::expertMode = true;
    page->tabs()->changeForLevel(folder("Tables"));
    const struct {
        int width, height;
        bool multiple;
    } sizes[] = {{961, 721, true}, {1200, 900, true}, {960, 900, false}, {1200, 720, false}, {800, 600, false},
                 {961, 721, true}};
    for (const auto& s : sizes) {
        page->resize(s.width, s.height);
        QResizeEvent event(QSize(s.width, s.height), QSize());
        QCoreApplication::sendEvent(page, &event);
        for (OptionsTab* tab : page->tabs()->getAllOptionsTabs())
            EXPECT_EQ(tab->isMultipleView(), s.multiple) << s.width << "x" << s.height;
    }
}

TEST_F(OptionsPage, PreviousTabAndGroupComeBackAfterAnotherNode)
{
    RegistrySettings::expertMode = true;
    QObject::connect(page->tabs(), &OptionsTabsManager::readyLoadPrevious, page->tabs(),
                     &OptionsTabsManager::loadPreviousTab);
    wizard.show();
    DMAbstractObject* tables = folder("Tables");
    DMAbstractObject* table = tables->childAt(0)->childAt(0);
    page->tabs()->changeForLevel(tables);
    page->setActiveTab("DDL");
    OptionsTab* ddl = page->tabs()->getOptionsTab("DDL");
    ddl->setCurrentOptionGroup("Table Options");
    ASSERT_EQ(ddl->activeGroupName(), "Table Options");
    // The same level again: tab and group stay.
    page->tabs()->changeForLevel(tables);
    EXPECT_EQ(page->getActiveTabName(), "DDL");
    EXPECT_EQ(ddl->activeGroupName(), "Table Options");
    // A table: the DDL tab stays in front; its group is not offered there,
    // so the list shows its first group.
    page->tabs()->changeForLevel(table);
    EXPECT_EQ(page->getActiveTabName(), "DDL");
    EXPECT_EQ(ddl->activeGroupName(), "Data Type Mapping");
    ddl->setCurrentOptionGroup("Column Name Mapping");
    page->tabs()->changeForLevel(table);
    EXPECT_EQ(ddl->activeGroupName(), "Column Name Mapping");
    // In the multiple view no group is remembered: the tab widget keeps
    // whichever tab it put in front.
    page->tabs()->expandAllTabs(true);
    page->setActiveTab("Data");
    page->tabs()->changeForLevel(tables);
    EXPECT_TRUE(page->tabs()->getOptionsTab("Data")->activeGroupName().isEmpty());
}

TEST_F(OptionsPage, TargetChangeReloadsTheColumnsOfTablesUnderSchemas)
{
    int reads = 0;
    DBCollector::GetInstance().columnSource = [&reads](const QString&, const QString&) {
        ++reads;
        return QString(R"(<Columns><Column name="ID"/></Columns>)");
    };
    auto own = MorvaneDMWzd::testing::sourceModel({{"Tables", {{"HR", {"EMP", "DEPT"}}}}});
    DMObjectsModel model(false, nullptr);
    model.setupData(own.get(), false);
    page->setupModel(&model);
    DMDatabase* shown = model.dmDatabase();
    ASSERT_NE(shown, nullptr);
    auto* tables = dynamic_cast<DMRootObject*>(shown->childAt(0));
    ASSERT_TRUE(tables && tables->getRootTypeStr().compare("Tables", Qt::CaseInsensitive) == 0);
    for (DMAbstractObject* child : tables->childAt(0)->childs())
        dynamic_cast<DMTable*>(child)->loadColumns();
    const int before = reads;
    page->onTargetDirectionChanged();
    EXPECT_EQ(reads, before + 2);
}

// The names table of a schema: a source and a target group over two
// columns each in the header.
TEST_F(OptionsPage, NamesMappingHeaderSpansSourceAndTarget)
{
    RegistrySettings::expertMode = true;
    DMAbstractObject* schema = folder("Views")->childAt(0);
    page->tabs()->changeForLevel(schema);
    auto* names = page->tabs()->group("Names Mapping");
    auto* view = names->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->model()->columnCount(), 4);
    QVariant held = view->model()->data(QModelIndex(), Qt::UserRole);
    auto* header = qobject_cast<QAbstractItemModel*>(held.value<QObject*>());
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->columnCount(), 2);
    for (int top = 0; top < 2; ++top) {
        const QModelIndex cell = header->index(0, top);
        EXPECT_EQ(header->columnCount(cell), 2) << top;
    }
    wizard.resize(1000, 760);
    wizard.show();
    page->setActiveTab("Names");
    MorvaneDMWzd::testing::keepScreenshot(&wizard, "options-page-names-mapping");
}

// Load and save reach every group, the never-shown events and exceptions
// groups too; a direct settings-effect call passes no sender.
TEST_F(OptionsPage, LoadAndSaveReachGroupsNeverShown)
{
    set("GENERATE_DROP_EVENTS_STATEMENT", "No");
    set("GENERATE_DROP_EXCEPTIONS_STATEMENT", "Yes");
    page->loadSettings();
    auto* events = qobject_cast<QCheckBox*>(
        page->tabs()->group("Events Options")->optionWidget("GENERATE_DROP_EVENTS_STATEMENT"));
    auto* exceptions = qobject_cast<QCheckBox*>(
        page->tabs()->group("Exceptions Options")->optionWidget("GENERATE_DROP_EXCEPTIONS_STATEMENT"));
    ASSERT_TRUE(events && exceptions);
    EXPECT_FALSE(events->isChecked());
    EXPECT_TRUE(exceptions->isChecked());
    events->setChecked(true);
    page->tabs()->updateSettingsEffect();
    EXPECT_TRUE(events->isChecked());
    page->saveSettings();
    EXPECT_EQ(value("GENERATE_DROP_EVENTS_STATEMENT"), "true");
    EXPECT_EQ(value("GENERATE_DROP_EXCEPTIONS_STATEMENT"), "true");
    // Every group sits on the tab the page's layout gives it.
    EXPECT_EQ(page->tabs()->getOptionsTab("DDL")->getAllOptionGroups().size(), 19);
    EXPECT_EQ(page->tabs()->getOptionsTab("Data")->getAllOptionGroups().size(), 4);
    EXPECT_EQ(page->tabs()->getOptionsTab("Names")->getAllOptionGroups().size(), 2);
}

// In query mode the page shows the query item, expanded, and selecting it
// in the tree gives the query's tabs.
TEST_F(OptionsPage, QueryModeTreeAndSelection)
{
    RegistrySettings::expertMode = true;
    // The objects page's field, as that page registers it.
    struct ObjectsPage : QWizardPage {
        ObjectsPage() { registerField("USEQUERYFOREXPORT", new QLineEdit("1", this)); }
    };
    auto* objects = new ObjectsPage;
    wizard.setPage(3, objects);
    wizard.show();
    page->initializePage();
    ASSERT_NE(page->shownModel(), nullptr);
    EXPECT_EQ(page->tree()->model(), page->shownModel());
    const QModelIndex top = page->shownModel()->index(0, 0);
    ASSERT_TRUE(top.isValid());
    EXPECT_TRUE(page->tree()->isExpanded(top));
    const QModelIndex query = page->shownModel()->index(0, 0, top);
    ASSERT_TRUE(query.isValid());
    ASSERT_EQ(static_cast<DMAbstractObject*>(query.internalPointer())->type(), DMAbstractObject::TypeQuery);
    page->tree()->selectionModel()->select(query, QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(tabs(), QStringList({"Data"}));
    EXPECT_EQ(groups("Data"), QStringList({"General", "Formats", "Files"}));
    // Leaving the page forward is always allowed.
    EXPECT_TRUE(page->validatePage());
}
