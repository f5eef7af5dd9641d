#include "page/ConversionOptionsPage.h"

#include "OptionManager.h"
#include "accessories/Accessories.h"
#include "accessories/HelpLinks.h"
#include "connector/DBConnector.h"
#include "model/DMAbstractObject.h"
#include "model/DMDatabase.h"
#include "model/DMObjectsModel.h"
#include "model/DMRootObject.h"
#include "model/DMTable.h"
#include "query/DBCollector.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "tabs/OptionGroup.h"
#include "tabs/OptionsTab.h"
#include "tabs/OptionsTabsManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>

namespace MorvaneDMWzd {

namespace {

OptionManager* options()
{
    return OptionManager::getInstance(QString(), nullptr);
}

// The holders of the four fields without an editor on the page: one set per
// process, never shown.
struct FieldHolders {
    QCheckBox* nonStop = nullptr;
    QLineEdit* report = nullptr;
    QLineEdit* log = nullptr;
    QLineEdit* bcpParameters = nullptr;
};

FieldHolders& holders()
{
    static FieldHolders fields;
    if (!fields.nonStop) {
        fields.nonStop =
            new QCheckBox(QCoreApplication::translate("MorvaneDMWzd::ConversionOptionsPage", "Continue when an error occurs"));
        fields.report = new QLineEdit;
        fields.log = new QLineEdit;
        fields.bcpParameters = new QLineEdit;
    }
    return fields;
}

} // namespace

ConversionOptionsPage::ConversionOptionsPage(int pageId, QWidget* parent) : BasePage(pageId, parent)
{
    initDefaultStepState(true);
    tabsExpanded = false;
    setValidated(true);
    initControls();
    registerFields();
}

ConversionOptionsPage::~ConversionOptionsPage()
{
    delete tabsManager;
    delete queryModel;
}

void ConversionOptionsPage::initControls()
{
    objectsTree = new QTreeView(this);
    objectsTree->setObjectName("co_obj_tree");
    objectsTree->setMaximumWidth(512);
    objectsTree->setSelectionMode(QAbstractItemView::SingleSelection);
    objectsTree->setDragEnabled(false);
    objectsTree->setAcceptDrops(false);
    objectsTree->setDropIndicatorShown(false);
    objectsTree->header()->setStretchLastSection(false);

    queryModel = new DMObjectsModelWithQuery(nullptr);
    tabWidget = new QTabWidget(this);
    tabsManager = new OptionsTabsManager(this);

    splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(objectsTree);
    splitter->addWidget(tabWidget);
    auto* layout = new QHBoxLayout;
    layout->addWidget(splitter);
    setContentLayout(layout);

    connect(tabsManager, &OptionsTabsManager::disableTab, this, &ConversionOptionsPage::disableTab);
    connect(tabsManager, &OptionsTabsManager::enableTab, this, &ConversionOptionsPage::enableTab);
    connect(tabsManager, &OptionsTabsManager::disableAllTabs, this, &ConversionOptionsPage::disableAllTabs);
    // Another tab or group shows other controls: they get their letters.
    // Queued, so that the stack has shown the new group first.
    connect(tabWidget, &QTabWidget::currentChanged, this, [this] { assignPageMnemonics(); }, Qt::QueuedConnection);
    for (OptionsTab* tab : tabsManager->getAllOptionsTabs())
        connect(tab, &OptionsTab::viewChanged, this, [this] { assignPageMnemonics(); }, Qt::QueuedConnection);
    // Made once: the tree keeps its columns fitted whatever model it shows.
    connect(objectsTree, &QTreeView::expanded, this, [this] { resizeTreeColumns(); });
    connect(objectsTree, &QTreeView::collapsed, this, [this] { resizeTreeColumns(); });
}

void ConversionOptionsPage::registerFields()
{
    for (OptionsTab* tab : tabsManager->getAllOptionsTabs()) {
        for (OptionGroup* group : tab->getAllOptionGroups()) {
            const QMap<QString, QWidget*>& editors = group->optionWidgets();
            for (auto it = editors.cbegin(); it != editors.cend(); ++it) {
                QWidget* editor = it.value();
                // The exact class: a derived editor keeps the wizard's own
                // default property and reports no change.
                const QString className = QString::fromLatin1(editor->metaObject()->className()).toLower();
                if (className == QLatin1String("qcombobox")) {
                    registerField(it.key(), editor, "currentText", "currentTextChanged");
                    connect(static_cast<QComboBox*>(editor), &QComboBox::currentTextChanged, tabsManager,
                            &OptionsTabsManager::updateSettingsEffect);
                } else if (className == QLatin1String("qradiobutton") || className == QLatin1String("qcheckbox")) {
                    registerField(it.key(), editor, "checked", "toggled");
                    connect(static_cast<QAbstractButton*>(editor), &QAbstractButton::toggled, tabsManager,
                            &OptionsTabsManager::updateSettingsEffect);
                } else if (className == QLatin1String("qlineedit")) {
                    registerField(it.key(), editor, "text", "textChanged");
                    connect(static_cast<QLineEdit*>(editor), &QLineEdit::textChanged, tabsManager,
                            &OptionsTabsManager::updateSettingsEffect);
                } else {
                    registerField(it.key(), editor);
                }
            }
        }
    }
    FieldHolders& fields = holders();
    registerField("NSTOP", fields.nonStop);
    registerField("RPTFILENAME", fields.report);
    registerField("LOGFILENAME", fields.log);
    registerField("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS", fields.bcpParameters);
}

DMAbstractObject* ConversionOptionsPage::nodeToShow() const
{
    if (!objectsModel)
        return nullptr;
    QItemSelectionModel* selection = objectsTree->selectionModel();
    QModelIndex index;
    if (selection && !selection->selectedIndexes().isEmpty()) {
        index = objectsTree->currentIndex();
    } else {
        try {
            DBConnector* connector = DMWizard::dbConnector();
            index = objectsModel->indexForItem(connector->selectedDatabase);
        } catch (const Vqe::MorvaneError&) {
            return nullptr;
        }
    }
    if (!index.isValid())
        return nullptr;
    return static_cast<DMAbstractObject*>(index.internalPointer());
}

void ConversionOptionsPage::initializePage()
{
    options()->readIniFile();
    const bool queryMode = field("USEQUERYFOREXPORT").toInt() == 1;
    DMWizard* wizard = dmWizard();
    objectsModel = queryMode ? static_cast<DMAbstractObjectsModel*>(queryModel)
                             : static_cast<DMAbstractObjectsModel*>(wizard ? wizard->targetObjectsModel() : nullptr);
    tabsManager->updateSettingsEffect();
    if (objectsModel && objectsTree->model() != objectsModel) {
        if (QItemSelectionModel* old = objectsTree->selectionModel())
            disconnect(old, nullptr, nullptr, nullptr);
        setupModel(objectsModel);
        connect(objectsTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &ConversionOptionsPage::onSelectionChanged);
        connect(tabsManager, &OptionsTabsManager::readyLoadPrevious, tabsManager, &OptionsTabsManager::loadPreviousTab,
                Qt::UniqueConnection);
    }
    if (DMAbstractObject* node = nodeToShow()) {
        tabsManager->changeForLevel(node);
        for (int i = 0; i < tabWidget->count(); ++i)
            if (auto* tab = qobject_cast<OptionsTab*>(tabWidget->widget(i)))
                tab->changeExpertMode(RegistrySettings::expertMode);
    }
    if (objectsModel && objectsModel == queryModel)
        objectsTree->expandAll();
}

void ConversionOptionsPage::setupModel(DMAbstractObjectsModel* model)
{
    objectsModel = model;
    objectsTree->setModel(model);
    QHeaderView* header = objectsTree->header();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    if (header->count() > 1)
        header->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    objectsTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ConversionOptionsPage::resizeTreeColumns()
{
    objectsTree->resizeColumnToContents(0);
    objectsTree->resizeColumnToContents(1);
}

void ConversionOptionsPage::onSelectionChanged(const QItemSelection& selected, const QItemSelection&)
{
    resizeTreeColumns();
    if (selected.size() != 1)
        return;
    const QModelIndexList indexes = selected.indexes();
    if (indexes.isEmpty() || !indexes.first().isValid() || !indexes.first().internalPointer())
        return;
    tabsManager->changeForLevel(static_cast<DMAbstractObject*>(indexes.first().internalPointer()));
    tabsManager->updateSettingsEffect();
}

void ConversionOptionsPage::changeExpertMode(bool on)
{
    ExpandableWidget::changeExpertMode(on);
    if (objectsTree->selectionModel())
        if (DMAbstractObject* node = nodeToShow())
            tabsManager->changeForLevel(node);
    for (int i = 0; i < tabWidget->count(); ++i)
        if (auto* tab = qobject_cast<OptionsTab*>(tabWidget->widget(i)))
            tab->changeExpertMode(on);
}

void ConversionOptionsPage::loadSettings()
{
    tabsManager->loadSettings();
    OptionManager* store = options();
    setField("NSTOP", accessories::textToBool(store->getOptionValue("NSTOP", true)));
    setField("RPTFILENAME", store->getOptionValue("RPTFILENAME", true));
    setField("LOGFILENAME", store->getOptionValue("LOGFILENAME", true));
    setField("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS",
             store->getOptionValue("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS", true));
}

void ConversionOptionsPage::saveSettings()
{
    tabsManager->saveSettings();
    OptionManager* store = options();
    store->setOptionValue("NSTOP", accessories::boolToTF(field("NSTOP").toBool()));
    store->setOptionValue("RPTFILENAME", field("RPTFILENAME").toString());
    store->setOptionValue("LOGFILENAME", field("LOGFILENAME").toString());
    if (!QFileInfo::exists(store->iniFilePath())) {
        setField("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS", QString("-J iso_1"));
        store->setOptionValue("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS",
                              field("TDB_SYBASE_BCP_COMMAND_LINE_CUSTOM_PARAMETERS").toString());
    }
}

void ConversionOptionsPage::disableTab(QString name)
{
    const int index = tabWidget->indexOf(tabsManager->getOptionsTab(name));
    if (index >= 0)
        tabWidget->removeTab(index);
}

void ConversionOptionsPage::enableTab(QString name)
{
    const int position = name == QLatin1String("DDL") ? 0 : name == QLatin1String("Data") ? 1 : 2;
    tabWidget->insertTab(position, tabsManager->getOptionsTab(name), name);
}

void ConversionOptionsPage::disableAllTabs()
{
    while (tabWidget->count() > 0)
        tabWidget->removeTab(0);
}

void ConversionOptionsPage::setActiveTab(QString name)
{
    const int index = tabWidget->indexOf(tabsManager->getOptionsTab(name));
    if (index >= 0)
        tabWidget->setCurrentIndex(index);
}

QString ConversionOptionsPage::getActiveTabName() const
{
    if (tabWidget->count() == 0 || tabWidget->currentIndex() < 0)
        return QString();
    return tabWidget->tabText(tabWidget->currentIndex());
}

void ConversionOptionsPage::updateDelimiterOptions()
{
    tabsManager->getOptionsTab("DDL")->getAllOptionGroups();
}

void ConversionOptionsPage::onTargetDirectionChanged()
{
    auto* model = dynamic_cast<DMObjectsModel*>(objectsModel);
    DMDatabase* database = model ? model->dmDatabase() : nullptr;
    if (database && database->hasChilds()) {
        auto* folder = dynamic_cast<DMRootObject*>(database->childAt(0));
        if (folder && folder->getRootTypeStr().compare("Tables", Qt::CaseInsensitive) == 0) {
            for (DMAbstractObject* schema : folder->childs()) {
                if (schema->type() != DMAbstractObject::TypeSchema)
                    continue;
                for (DMAbstractObject* child : schema->childs())
                    if (auto* table = dynamic_cast<DMTable*>(child))
                        table->reloadColumns();
            }
        }
    }
    tabsManager->onTargetDirectionChanged();
}

void ConversionOptionsPage::onTargetComboItemChanged()
{
    tabsManager->onTargetComboItemChanged();
}

void ConversionOptionsPage::resizeEvent(QResizeEvent* event)
{
    const bool expanded = width() > 960 && height() > 720;
    if (expanded != tabsExpanded) {
        tabsManager->expandAllTabs(expanded);
        tabsExpanded = expanded;
    }
    update();
    BasePage::resizeEvent(event);
}

bool ConversionOptionsPage::validatePage()
{
    DBCollector::GetInstance().Disconnect();
    return BasePage::validatePage();
}

void ConversionOptionsPage::retranslateUi()
{
    setHeaderLabelText(tr("Specify DDL and data options"),
                       tr("You can also specify options for SQL scripts that are generated for DDL statements."),
                       tr("You can also specify data options."));
    tabsManager->retranslateUi();
    BasePage::retranslateUi();
}

QUrl ConversionOptionsPage::helpUrl()
{
    return wizardHelpUrl(kHelpConversion);
}

} // namespace MorvaneDMWzd
