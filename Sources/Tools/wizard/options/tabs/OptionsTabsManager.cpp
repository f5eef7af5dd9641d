#include "tabs/OptionsTabsManager.h"

#include "connector/DBConnector.h"
#include "groups/DataCutGroup.h"
#include "groups/GenerationOptionsGroup.h"
#include "groups/NamingOptionsGroup.h"
#include "groups/ObjectBodyGroup.h"
#include "groups/ObjectDropStatementOptionGroup.h"
#include "groups/SProcOptionsGroup.h"
#include "groups/SQLScriptsGroup.h"
#include "groups/SequenceTriggerOptionsGroups.h"
#include "groups/TableOptionsGroup.h"
#include "groups/TablesDataFilesGroup.h"
#include "groups/TablesDataFormatsGroup.h"
#include "groups/TablesDataGeneralGroup.h"
#include "header/HierarchicalHeaderView.h"
#include "model/DMDatabase.h"
#include "model/DMMappingModels.h"
#include "model/DMObjectsNamesModel.h"
#include "model/DMTable.h"
#include "page/ConversionOptionsPage.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "tabs/OptionLevels.h"
#include "tabs/OptionsTab.h"
#include "tabs/TTableGroup.h"

#include <QPushButton>

namespace MorvaneDMWzd {

OptionsTabsManager::OptionsTabsManager(ConversionOptionsPage* owner) : QObject(nullptr), page(owner)
{
    for (const char* name : g_OptionsTabsNames) {
        auto* tab = new OptionsTab(QString::fromLatin1(name), nullptr);
        optionsTabs.append(tab);
        connect(tab, &OptionsTab::viewChanged, this, &OptionsTabsManager::updateSettingsEffect);
    }

    sprocGroup = new SProcOptionsGroup(nullptr);
    sequenceGroup = new SequenceOptionsGroup(nullptr);
    namingGroup = new NamingOptionsGroup(nullptr);
    sqlScriptsGroup = new SQLScriptsGroup(nullptr);
    generationGroup = new GenerationOptionsGroup(nullptr);
    tableOptionsGroup = new TableOptionsGroup(nullptr);
    dataGeneralGroup = new TablesDataGeneralGroup(nullptr);
    dataFilesGroup = new TablesDataFilesGroup(nullptr);
    auto* views = new ViewOptionsGroup;
    auto* triggers = new TriggersOptionsGroup;
    dropGroups = {views,
                  triggers,
                  new PackagesOptionsGroup,
                  new UserAccountsOptionsGroup,
                  new UserDefinedTypesOptionsGroup,
                  new SynonymsOptionsGroup,
                  new MacrosOptionsGroup,
                  new ExceptionsOptionsGroup,
                  new EventsOptionsGroup};
    dataFormatsGroup = new TablesDataFormatsGroup(nullptr);

    namesMapping = new TTableGroup<DMObjectsNamesModel, DMAbstractObject*>("Names Mapping", nullptr);
    {
        auto* header = new HierarchicalHeaderView(Qt::Horizontal, namesMapping->tableView());
        header->setHighlightSections(true);
        header->setSectionsClickable(true);
        namesMapping->tableView()->setHorizontalHeader(header);
        namesMapping->stretchColumns = {0, 1, 2, 3};
        namesMapping->setShowInvertSelection(false);
    }
    globalTypeMapping =
        new TTableGroup<DMGlobalDataTypeMappingModel, QList<DMDataType*>>("Global Data Type Mapping", nullptr);
    globalTypeMapping->stretchColumns = {0, 1};
    globalTypeMapping->setShowInvertSelection(false);

    sourceBody = new ObjectBodyGroup("Source", true, nullptr);
    targetBody = new ObjectBodyGroup("Target", false, nullptr);

    columnNameMapping = new TTableGroup<DMColumnsNamesMappingModel, QList<DMColumn*>>("Column Name Mapping", nullptr);
    columnNameMapping->resizeToContentsColumns = {0};
    columnNameMapping->stretchColumns = {1};
    columnNameMapping->setShowInvertSelection(false);
    dataTypeMapping = new TTableGroup<DMColumnsDataTypeMapping, QList<DMColumn*>>("Data Type Mapping", nullptr);
    {
        auto* header = new DMCheckBoxHeader(Qt::Horizontal, dataTypeMapping->tableView());
        dataTypeMapping->tableView()->setHorizontalHeader(header);
        connect(header, &DMCheckBoxHeader::checkBoxClicked, dataTypeMapping->model(),
                &DMColumnsDataTypeMapping::on_header_checkBoxClicked);
        dataTypeMapping->resizeToContentsColumns = {0, 1, 2};
        dataTypeMapping->stretchColumns = {3};
        dataTypeMapping->stretchLastSection = true;
        dataTypeMapping->setShowInvertSelection(true);
    }
    // A type the target cannot take is refused with its reason under its
    // grid; the next edit taken clears the line.
    connect(globalTypeMapping->model(), &DMAbstractTableModel::editRefused, globalTypeMapping,
            &TTableGroupBase::showRefusal);
    connect(globalTypeMapping->model(), &QAbstractItemModel::dataChanged, globalTypeMapping,
            [group = globalTypeMapping] { group->showRefusal({}); });
    connect(dataTypeMapping->model(), &DMAbstractTableModel::editRefused, dataTypeMapping,
            &TTableGroupBase::showRefusal);
    connect(dataTypeMapping->model(), &QAbstractItemModel::dataChanged, dataTypeMapping,
            [group = dataTypeMapping] { group->showRefusal({}); });
    dataCutGroup = new DataCutGroup(nullptr);

    // The tab each group lives on, in the order the groups are added.
    const QList<QPair<const char*, OptionGroup*>> placement = {
        {"Names", namesMapping},
        {"DDL", sourceBody},
        {"DDL", targetBody},
        {"DDL", sqlScriptsGroup},
        {"Names", namingGroup},
        {"DDL", generationGroup},
        {"DDL", globalTypeMapping},
        {"DDL", tableOptionsGroup},
        {"DDL", columnNameMapping},
        {"DDL", dataTypeMapping},
        {"Data", dataGeneralGroup},
        {"Data", dataFormatsGroup},
        {"Data", dataFilesGroup},
        {"Data", dataCutGroup},
        {"DDL", sequenceGroup},
        {"DDL", sprocGroup},
    };
    for (const auto& [tab, group] : placement)
        getOptionsTab(QString::fromLatin1(tab))->addOptionGroup(group->name(), group);
    for (ObjectDropStatementOptionGroup* group : dropGroups)
        getOptionsTab("DDL")->addOptionGroup(group->name(), group);
    retranslateUi();
}

// The tabs (and with them the groups) are the page's tab widget's or the
// manager's own while no widget holds them.
OptionsTabsManager::~OptionsTabsManager()
{
    for (OptionsTab* tab : optionsTabs)
        if (!tab->parent())
            delete tab;
}

OptionsTab* OptionsTabsManager::getOptionsTab(const QString& name) const
{
    for (OptionsTab* tab : optionsTabs)
        if (tab->tabName() == name)
            return tab;
    return optionsTabs.at(2);
}

QList<OptionGroup*> OptionsTabsManager::allGroups() const
{
    QList<OptionGroup*> groups;
    for (OptionsTab* tab : optionsTabs)
        groups += tab->getAllOptionGroups();
    return groups;
}

OptionGroup* OptionsTabsManager::group(const QString& name) const
{
    for (OptionGroup* g : allGroups())
        if (g->name() == name)
            return g;
    return nullptr;
}

void OptionsTabsManager::retranslateUi()
{
    for (OptionsTab* tab : optionsTabs)
        tab->retranslateUi();
}

void OptionsTabsManager::saveSettings()
{
    for (OptionGroup* g : allGroups())
        g->saveSettings();
}

void OptionsTabsManager::loadSettings()
{
    for (OptionGroup* g : allGroups())
        g->loadSettings();
}

void OptionsTabsManager::updateSettingsEffect()
{
    QObject* from = sender();
    for (OptionGroup* g : allGroups())
        g->updateSettingsEffect(from);
}

void OptionsTabsManager::onTargetDirectionChanged()
{
    for (OptionGroup* g : allGroups())
        g->onTargetDirectionChanged();
}

void OptionsTabsManager::onTargetComboItemChanged()
{
    generationGroup->onTargetComboItemChanged();
    sqlScriptsGroup->onTargetComboItemChanged();
}

void OptionsTabsManager::expandAllTabs(bool expand)
{
    for (OptionsTab* tab : optionsTabs)
        tab->setViewLayout(expand);
}

void OptionsTabsManager::loadPreviousTab()
{
    if (!previousObject || previousObject->type() != previousObjectType)
        return;
    if (previousGroupName.isEmpty() || previousTabName.isEmpty())
        return;
    page->setActiveTab(previousTabName);
    OptionsTab* tab = getOptionsTab(previousTabName);
    tab->setCurrentOptionGroup(previousGroupName);
    tab->setCurrentWidget(previousGroupName);
}

void OptionsTabsManager::changeForLevel(DMAbstractObject* node)
{
    previousTabName = page->getActiveTabName();
    if (previousTabName.isNull())
        previousTabName = QString("");
    previousObject = node;
    previousObjectType = node->type();
    if (!previousTabName.isEmpty())
        previousGroupName = getOptionsTab(previousTabName)->activeGroupName();

    emit disableAllTabs();
    for (const char* name : g_OptionsTabsNames)
        emit enableTab(QString::fromLatin1(name));

    const bool expert = RegistrySettings::expertMode;
    const OptionLevelPlan plan =
        planForLevel(node->type(), node->attribute(DMAbstractObject::AttrName).toString(), expert);
    try {
        applyFurtherActions(node, plan.tablesFolder, expert);
    } catch (const Vqe::MorvaneError&) {
        // The tables folder's type mapping needs the wizard's connector:
        // without one the tabs stay up with their groups as they were.
        return;
    }

    if (plan.noTabs) {
        emit disableAllTabs();
    } else {
        for (const QString& name : plan.removedTabs)
            emit disableTab(name);
    }
    for (OptionsTab* tab : optionsTabs)
        tab->setActiveGroups({});
    getOptionsTab("DDL")->setActiveGroups(plan.ddlGroups);
    getOptionsTab("Data")->setActiveGroups(plan.dataGroups);
    getOptionsTab("Names")->setActiveGroups(plan.namesGroups);
    emit readyLoadPrevious();
}

void OptionsTabsManager::applyFurtherActions(DMAbstractObject* node, bool tablesFolder, bool expert)
{
    switch (node->type()) {
    case DMAbstractObject::TypeRoot:
        namesMapping->setTableData(node);
        if (!tablesFolder)
            return;
        {
            DMDatabase* database = DMWizard::dbConnector()->selectedDatabase;
            globalTypeMapping->setTableData(database ? database->getDataTypes() : QList<DMDataType*>());
        }
        globalTypeMapping->setColumn(1);
        generationGroup->setColumn(2);
        tableOptionsGroup->setColumn(2);
        // Without expert mode only the export switch of the data is offered.
        for (QWidget* widget : dataGeneralGroup->findChildren<QWidget*>())
            widget->setEnabled(expert);
        if (!expert)
            if (QWidget* exportData = dataGeneralGroup->optionWidget("EXPORTDATA"))
                exportData->setEnabled(true);
        return;
    case DMAbstractObject::TypeSchema:
        namesMapping->setTableData(node);
        return;
    case DMAbstractObject::TypeObject:
    case DMAbstractObject::TypeOverloadedObject:
    case DMAbstractObject::TypeStoredProcedure:
    case DMAbstractObject::TypeTrigger:
    case DMAbstractObject::TypeView: {
        DMAbstractObject* parent = node->parent();
        DMAbstractObject* schema = nullptr;
        DMAbstractObject* folder = parent;
        if (parent && parent->type() == DMAbstractObject::TypeSchema) {
            schema = parent;
            folder = parent->parent();
        }
        const QString folderName =
            folder ? folder->attribute(DMAbstractObject::AttrName).toString().toLower() : QString();
        const QString schemaName = schema ? schema->attribute(DMAbstractObject::AttrName).toString() : QString();
        sourceBody->setObject(node, folderName, schemaName);
        targetBody->setObject(node, folderName, schemaName);
        return;
    }
    case DMAbstractObject::TypeTable: {
        auto* table = dynamic_cast<DMTable*>(node);
        if (!table)
            return;
        table->loadColumns();
        columnNameMapping->setTableData(table->columns());
        dataTypeMapping->setTableData(table->columns());
        dataCutGroup->setTable(table);
        return;
    }
    default:
        return;
    }
}

} // namespace MorvaneDMWzd
