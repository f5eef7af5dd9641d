#include "pages/objects/DbObjectsPage.h"

#include "accessories/Accessories.h"
#include "accessories/HelpLinks.h"
#include "catalogues/XmlTargetReader.h"
#include "connector/DBConnector.h"
#include "model/DMDatabase.h"
#include "model/DMObjectsModel.h"
#include "pages/objects/FilterDialog.h"
#include "query/QueryModel.h"
#include "query/QueryWidget.h"
#include "query/TestQueryMainWidget.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"
#include "OptionManager.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

// The page's button images live in the wizard's static library, whose
// resources are registered by hand.
static void registerObjectsResources()
{
    Q_INIT_RESOURCE(objects);
}

namespace MorvaneDMWzd {

namespace {

const QString kDatabaseText = QStringLiteral("Database");
const QString kSynapseIniName = QStringLiteral("MSAZURESQLWAREHOUSE");

OptionManager* options()
{
    return OptionManager::getInstance(QString(), nullptr);
}

// The target page keeps the direction's display name in TARGETDATABASE_TYPE;
// the options file spells the same direction by its options-file name.
bool isSynapseTarget(const QString& option)
{
    if (option == kSynapseIniName)
        return true;
    XmlTargetReader reader(":/options/targetdirections.xml");
    for (const TargetDirectionInfo& direction : reader.getTargetList()) {
        if (direction.iniDbmsName == kSynapseIniName && direction.dbmsName == option)
            return true;
    }
    return false;
}

QString nodeKey(DMAbstractObject* node)
{
    return QString::number(node->type()) + QLatin1Char('\x1f') + node->uniquePath();
}

} // namespace

// ---- DbObjectsView ----------------------------------------------------------

DbObjectsView::DbObjectsView(QWidget* parent) : QTreeView(parent) {}

void DbObjectsView::dropEvent(QDropEvent* event)
{
    // Whatever was dragged, the page adds the source tree's selection.
    if (DMWizard* wizard = DMWizard::instance()) {
        if (auto* page = qobject_cast<DbObjectsPage*>(wizard->page(3))) {
            page->addSelectedObjects();
            event->acceptProposedAction();
            return;
        }
    }
    // Outside the wizard (a page on its own) the view's own page is used.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* page = qobject_cast<DbObjectsPage*>(w)) {
            page->addSelectedObjects();
            event->acceptProposedAction();
            return;
        }
    }
    event->ignore();
}

// ---- DbObjectsPage ----------------------------------------------------------

DbObjectsPage::DbObjectsPage(DBConnector* connector, int pageId, QWidget* parent)
    : BasePage(pageId, parent), m_sourceModel(nullptr), m_targetModel(nullptr), m_connector(connector)
{
    static const bool resources = (registerObjectsResources(), true);
    (void)resources;
    initDefaultStepState(true);
    m_sourceModel = new DMObjectsModel(true, nullptr);
    m_sourceModel->setDragActions(Qt::CopyAction | Qt::MoveAction);
    m_sourceModel->setDropActions(Qt::CopyAction | Qt::MoveAction);
    m_targetModel = new DMObjectsModel(false, nullptr);
    m_targetModel->setDragActions(Qt::CopyAction | Qt::MoveAction);
    m_targetModel->setDropActions(Qt::CopyAction | Qt::MoveAction);
    connect(m_sourceModel, &DMObjectsModel::removeFromTarget, m_targetModel, &DMObjectsModel::removeMimeData);
    buildControls();
    connect(m_targetModel, &DMObjectsModel::itemsCountChanged, this, &QWizardPage::completeChanged);
    retranslateUi();
}

DbObjectsPage::~DbObjectsPage()
{
    // The views go with the page's widgets; detach them first so that no
    // view reads a model that is already gone.
    m_sourceTree->setModel(nullptr);
    m_targetTree->setModel(nullptr);
    delete m_sourceModel;
    delete m_targetModel;
    delete m_queryWidget;
}

void DbObjectsPage::buildControls()
{
    auto makeButton = [this](QPushButton*& button, const char* icon, const char* name, const char* text,
                             const char* tip) {
        button = captioned(new QPushButton(QIcon(QString::fromLatin1(icon)), QString()), text, tip);
        button->setObjectName(name);
    };
    makeButton(m_addSelectedButton, ":/images/arrow_single_right.png", "os_btn_add_sel", QT_TR_NOOP("Add selected"),
               QT_TR_NOOP("add selected objects"));
    makeButton(m_addAllButton, ":/images/arrow_double_right.png", "os_btn_add_all", QT_TR_NOOP("Add all"),
               QT_TR_NOOP("add all objects"));
    makeButton(m_removeSelectedButton, ":/images/arrow_single_left.png", "os_btn_rem_sel",
               QT_TR_NOOP("Remove selected"), QT_TR_NOOP("remove selected objects"));
    makeButton(m_removeAllButton, ":/images/arrow_double_left.png", "os_btn_rem_all", QT_TR_NOOP("Remove all"),
               QT_TR_NOOP("remove all objects"));
    makeButton(m_filterButton, ":/images/filter_not_used.png", "os_btn_filter", QT_TR_NOOP("Filter objects"), nullptr);
    connect(m_addSelectedButton, &QPushButton::clicked, this, &DbObjectsPage::addSelectedObjects);
    connect(m_addAllButton, &QPushButton::clicked, this, &DbObjectsPage::addAllObjects);
    connect(m_removeSelectedButton, &QPushButton::clicked, this, &DbObjectsPage::removeSelectedObjects);
    connect(m_removeAllButton, &QPushButton::clicked, this, &DbObjectsPage::removeAllObjects);
    connect(m_filterButton, &QPushButton::clicked, this, &DbObjectsPage::filterDialog);

    auto setupTree = [](QTreeView* tree, Qt::DropAction action) {
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->setDragEnabled(true);
        tree->setAcceptDrops(true);
        tree->setDropIndicatorShown(false);
        tree->setDefaultDropAction(action);
        tree->setUniformRowHeights(true);
        tree->header()->setStretchLastSection(false);
    };
    m_sourceTree = new QTreeView;
    m_sourceTree->setObjectName("os_src_tree");
    setupTree(m_sourceTree, Qt::CopyAction);
    m_sourceTree->setModel(m_sourceModel);
    connect(m_sourceTree, &QTreeView::doubleClicked, this, &DbObjectsPage::onSourceDoubleClicked);
    m_sourceTree->installEventFilter(this);
    m_targetTree = new DbObjectsView(nullptr);
    m_targetTree->setObjectName("os_trg_tree");
    setupTree(m_targetTree, Qt::MoveAction);
    m_targetTree->setModel(m_targetModel);
    connect(m_targetTree, &QTreeView::doubleClicked, this, &DbObjectsPage::onTargetDoubleClicked);

    m_viewModeCombo = new QComboBox;
    m_viewModeCombo->addItems({QString(), QString(), QString()});
    m_viewModeCombo->setCurrentIndex(0);
    m_viewModeCombo->setFixedHeight(24);
    m_viewModeCombo->setFixedWidth(140);
    for (QPushButton* b : {m_addSelectedButton, m_addAllButton, m_removeSelectedButton, m_removeAllButton})
        b->setFixedHeight(25);
    m_filterButton->setFixedWidth(140);
    m_filterButton->setFixedHeight(25);

    auto* topWidget = new QWidget;
    auto* topBox = new QHBoxLayout(topWidget);
    topBox->addWidget(m_viewModeCombo);
    topBox->addWidget(m_filterButton);
    topBox->setAlignment(Qt::AlignLeft);
    topBox->setContentsMargins(0, 0, 0, 0);
    auto* topRow = new QHBoxLayout;
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(3);
    topRow->addWidget(topWidget);

    m_objectsPanel = new QWidget;
    auto* panelBox = new QVBoxLayout(m_objectsPanel);
    panelBox->setContentsMargins(0, 0, 0, 0);
    panelBox->setSpacing(3);
    auto* treesBox = new QHBoxLayout;
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_sourceTree);
    splitter->addWidget(m_targetTree);
    treesBox->addWidget(splitter, 1);
    panelBox->addLayout(treesBox);
    auto* buttonsBox = new QHBoxLayout;
    buttonsBox->setContentsMargins(0, 0, 0, 0);
    buttonsBox->setSpacing(3);
    for (QPushButton* b : {m_addAllButton, m_addSelectedButton, m_removeSelectedButton, m_removeAllButton})
        buttonsBox->addWidget(b);
    panelBox->addLayout(buttonsBox);

    m_viewStack = new QStackedWidget;
    m_queryWidget = new QueryWidget(nullptr);
    m_testQueryWidget = new TestQueryMainWidget(this);
    m_viewStack->addWidget(m_objectsPanel);
    m_viewStack->addWidget(m_queryWidget);
    m_viewStack->addWidget(m_testQueryWidget);

    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(3);
    m_contentLayout->addLayout(topRow);
    m_contentLayout->addWidget(m_viewStack);

    registerFields();
    setContentLayout(m_contentLayout);

    connect(m_viewModeCombo, &QComboBox::currentTextChanged, this, &DbObjectsPage::switchViewMode);
    connect(m_queryWidget->queryListChoice, &QRadioButton::toggled, this, &QWizardPage::completeChanged);
    connect(m_queryWidget->queryFileChoice, &QRadioButton::toggled, this, &QWizardPage::completeChanged);
    connect(m_queryWidget->model, &QueryModel::queryChanged, this, &QWizardPage::completeChanged);
    connect(m_queryWidget->queryFileEdit, &QLineEdit::textChanged, this, &QWizardPage::completeChanged);
    connect(this, &DbObjectsPage::filterChanged, this, &DbObjectsPage::updateFilterButton);
    connect(m_targetModel, &DMObjectsModel::itemsCountChanged, this, &DbObjectsPage::warnOfTriggers);

    switchViewMode();
    m_expertWidgets.push_back(m_viewModeCombo);
}

void DbObjectsPage::switchViewMode()
{
    const int mode = m_viewModeCombo->currentIndex();
    if (mode == 0) {
        m_viewStack->setCurrentWidget(m_objectsPanel);
    } else if (mode == 1) {
        m_viewStack->setCurrentWidget(m_queryWidget);
    } else if (mode == 2) {
        try {
            if (!m_testQueryWidget->isOpened())
                m_testQueryWidget->openConnect();
        } catch (const Vqe::MorvaneError&) {
            // Without a source connector there is nothing to connect to;
            // the tab still opens and reports no connection.
        }
        if (m_testQueryWidget->tabsCount() < 1)
            m_testQueryWidget->addNewTab(QString());
        m_testQueryWidget->setProjectDir(field("PROJECT_DIR").toString());
        m_viewStack->setCurrentWidget(m_testQueryWidget);
    }
    for (QPushButton* b :
         {m_addSelectedButton, m_addAllButton, m_removeSelectedButton, m_removeAllButton, m_filterButton})
        b->setEnabled(mode == 0);
    emit completeChanged();
}

void DbObjectsPage::changeExpertMode(bool on)
{
    BasePage::changeExpertMode(on);
    if (!on && m_viewModeCombo->currentIndex() != 0)
        m_viewModeCombo->setCurrentIndex(0);
}

void DbObjectsPage::retranslateUi()
{
    setHeaderLabelText(tr("Specify Database Objects"),
                       tr("You can choose one or more database objects (tables, views, etc.) to export."));
    m_viewModeCombo->setItemText(0, tr("Specify Objects"));
    m_viewModeCombo->setItemText(1, tr("Use Query"));
    m_viewModeCombo->setItemText(2, tr("Test Query"));
    BasePage::retranslateUi();
}

QUrl DbObjectsPage::helpUrl()
{
    return wizardHelpUrl(kHelpObjects);
}

bool DbObjectsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_sourceTree || event->type() != QEvent::ContextMenu)
        return BasePage::eventFilter(watched, event);
    if (!m_sourceTree->selectionModel() || !m_sourceTree->selectionModel()->hasSelection())
        return false;
    const QModelIndex current = m_sourceTree->currentIndex();
    const bool onDatabase = current.data().toString() == kDatabaseText;
    if (!onDatabase && current.parent().data().toString() != kDatabaseText)
        return false;
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    QMenu menu(this);
    QAction* refresh = menu.addAction(QIcon(":/images/refresh.png"), tr("Refresh"));
    connect(refresh, &QAction::triggered, this, &DbObjectsPage::reloadDbObjects);
    menu.exec(m_sourceTree->mapToGlobal(menuEvent->pos()));
    return false;
}

void DbObjectsPage::initializePage()
{
    BasePage::initializePage();
    if (m_viewModeCombo->currentIndex() == 2 && !m_testQueryWidget->isOpened()) {
        try {
            m_testQueryWidget->openConnect();
        } catch (const Vqe::MorvaneError&) {
        }
    }
}

void DbObjectsPage::warnOfTriggers()
{
    DMDatabase* database = m_targetModel->dmDatabase();
    if (!database)
        return;
    for (DMAbstractObject* folder : database->childs()) {
        if (folder->attribute(DMAbstractObject::AttrName).toString() != "Triggers")
            continue;
        const int count = folder->objectsCount();
        if (count > m_triggerCount && isSynapseTarget(options()->getOptionValue("TARGETDATABASE_TYPE", QString())))
            QMessageBox::warning(this, tr("Warning"),
                                 tr("Triggers will be commented since Azure Synapse Analytics does not "
                                    "support them."),
                                 QMessageBox::Ok);
        m_triggerCount = count;
        return;
    }
}

// ---- Loading the source objects ---------------------------------------------

void DbObjectsPage::setHeaderModes(QTreeView* tree)
{
    if (tree->header()->count() > 1)
        tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void DbObjectsPage::expandDatabaseNode(QTreeView* tree, DMObjectsModel* model)
{
    if (DMDatabase* database = model->dmDatabase())
        tree->expand(model->indexForItem(database));
}

void DbObjectsPage::setupModel()
{
    DBConnector* connector = DMWizard::dbConnector();
    m_sourceModel->setupData(connector->sourceDatabase, false);
    m_sourceTree->setModel(m_sourceModel);
    connector = DMWizard::dbConnector();
    m_targetModel->setupData(connector->selectedDatabase, false);
    m_targetTree->setModel(m_targetModel);
    expandDatabaseNode(m_sourceTree, m_sourceModel);
    expandDatabaseNode(m_targetTree, m_targetModel);
    setHeaderModes(m_sourceTree);
    setHeaderModes(m_targetTree);
    m_filters.clear();
    emit filterChanged();
    emit completeChanged();
}

void DbObjectsPage::updateFilterButton()
{
    m_filterButton->setIcon(
        QIcon(m_filters.isEmpty() ? ":/images/filter_not_used.png" : ":/images/filter_used.png"));
}

void DbObjectsPage::filterDialog()
{
    FilterDialog dialog(m_filters, this);
    const int answer = runFilterDialog ? runFilterDialog(dialog) : dialog.exec();
    if (answer != QDialog::Accepted)
        return;
    m_filters = dialog.getDbFilters();
    emit filterChanged();
    m_sourceModel->filter(m_filters);
    expandDatabaseNode(m_sourceTree, m_sourceModel);
    setHeaderModes(m_sourceTree);
}

QSet<QString> DbObjectsPage::expandedPaths(const QList<QString>& refreshed) const
{
    QSet<QString> paths;
    DMDatabase* database = m_sourceModel->dmDatabase();
    if (!database)
        return paths;
    // A folder may hold many thousands of objects: an explicit stack, no
    // recursion.
    QList<DMAbstractObject*> pending{database};
    while (!pending.isEmpty()) {
        DMAbstractObject* node = pending.takeLast();
        if (!node->hasChilds())
            continue;
        const QModelIndex index = m_sourceModel->indexForItem(node);
        if (refreshed.contains(index.data().toString()))
            continue;
        if (m_sourceTree->isExpanded(index))
            paths.insert(nodeKey(node));
        for (DMAbstractObject* child : node->childs())
            pending.append(child);
    }
    return paths;
}

void DbObjectsPage::expandPaths(const QSet<QString>& paths)
{
    DMDatabase* database = m_sourceModel->dmDatabase();
    if (!database || paths.isEmpty())
        return;
    QList<DMAbstractObject*> pending{database};
    while (!pending.isEmpty()) {
        DMAbstractObject* node = pending.takeLast();
        if (!node->hasChilds())
            continue;
        if (paths.contains(nodeKey(node)))
            m_sourceTree->expand(m_sourceModel->indexForItem(node));
        for (DMAbstractObject* child : node->childs())
            pending.append(child);
    }
}

void DbObjectsPage::reloadDbObjects()
{
    DBConnector* connector = DMWizard::dbConnector();
    if (!connector->Connect(connector->dataSource, connector->userName, connector->password))
        return;
    QList<QString> refresh;
    const QModelIndexList selected =
        m_sourceTree->selectionModel() ? m_sourceTree->selectionModel()->selection().indexes() : QModelIndexList();
    for (const QModelIndex& index : selected) {
        if (index.data().toString() == kDatabaseText) {
            refresh.clear();
            if (DMDatabase* database = m_sourceModel->dmDatabase()) {
                for (DMAbstractObject* folder : database->childs())
                    refresh.append(folder->attribute(DMAbstractObject::AttrName).toString());
            }
            break;
        }
        if (index.parent().data().toString() == kDatabaseText && index.column() == 0 &&
            !refresh.contains(index.data().toString()))
            refresh.append(index.data().toString());
    }
    const QSet<QString> expanded = expandedPaths(refresh);
    const bool filtered = !m_filters.isEmpty();
    if (DMWizard* wizard = DMWizard::instance()) {
        const auto [missing, text] = wizard->readSystemSchemasFromProjectFile();
        connector->SetSystemSchemas(missing, text);
    }
    // The old tree goes in the rebuild: the views must not keep indexes
    // into it meanwhile.
    m_sourceModel->setupData(nullptr, filtered);
    connector->RefreshObjectsList(refresh);
    connector = DMWizard::dbConnector();
    m_sourceModel->setupData(connector->sourceDatabase, filtered);
    const QStringList gone = keepSelectionOf(refresh);
    if (filtered) {
        m_sourceModel->filter(m_filters);
        expandDatabaseNode(m_sourceTree, m_sourceModel);
    } else {
        expandPaths(expanded);
    }
    setHeaderModes(m_sourceTree);
    connector->Disconnect();
    if (gone.isEmpty())
        return;
    // Names are the source's: shown as they are, never as markup.
    QMessageBox box(QMessageBox::Warning, tr("Refresh"),
                    tr("These selected objects are no longer in the source database and were taken out of the "
                       "selection, with their settings:\n%1")
                        .arg(gone.join('\n')),
                    QMessageBox::Ok, this);
    box.setObjectName("os_box_refresh_gone");
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QStringList DbObjectsPage::keepSelectionOf(const QList<QString>& folders)
{
    // The selection holds the user's settings of each object (names, types,
    // data cuts): an object the source still lists under its catalogue name
    // and kind keeps its node as it is; only those gone are taken out.
    QStringList gone;
    DMDatabase* target = m_targetModel->dmDatabase();
    DMDatabase* source = DMWizard::dbConnector()->sourceDatabase;
    if (!target)
        return gone;
    QSet<DMAbstractObject*> missing;
    for (DMAbstractObject* folder : target->childs()) {
        const QString folderName = folder->attribute(DMAbstractObject::AttrName).toString();
        if (!folders.contains(folderName))
            continue;
        QSet<DMAbstractObject*> objects;
        folder->objects(objects);
        for (DMAbstractObject* object : std::as_const(objects)) {
            const QString path = object->uniquePath();
            DMAbstractObject* found = source ? source->find(path, object->type()) : nullptr;
            if (found && found->type() == object->type())
                continue;
            missing.insert(object);
            QStringList parts = path.split('\n');
            parts.removeFirst();
            // A source without schemas lists its objects under an unnamed one.
            parts.removeAll(QString());
            gone << QString("%1: %2").arg(folderName, parts.join('.'));
        }
    }
    m_targetModel->removeObjects(missing);
    gone.sort();
    return gone;
}

// ---- Moving objects ---------------------------------------------------------

void DbObjectsPage::addFromSource(const QModelIndexList& indexes)
{
    QMimeData* payload = m_sourceModel->mimeData(indexes);
    if (!payload)
        return;
    m_targetModel->dropMimeData(payload, Qt::CopyAction, -1, -1, QModelIndex());
    payload->deleteLater();
}

void DbObjectsPage::addAllObjects()
{
    DMDatabase* database = m_sourceModel->dmDatabase();
    if (!database)
        return;
    addFromSource({m_sourceModel->indexForItem(database)});
}

void DbObjectsPage::addSelectedObjects()
{
    if (!m_sourceTree->selectionModel())
        return;
    const QModelIndexList selected = m_sourceTree->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    DMDatabase* database = m_sourceModel->dmDatabase();
    const QModelIndex databaseIndex = database ? m_sourceModel->indexForItem(database) : QModelIndex();
    if (databaseIndex.isValid() && selected.contains(databaseIndex)) {
        addAllObjects();
        return;
    }
    addFromSource(selected);
}

void DbObjectsPage::onSourceDoubleClicked(const QModelIndex& index)
{
    auto* node = static_cast<DMAbstractObject*>(index.internalPointer());
    if (index.isValid() && node && node->isObject())
        addFromSource({index});
}

void DbObjectsPage::removeSelectedObjects()
{
    if (!m_targetTree->selectionModel())
        return;
    QSet<DMAbstractObject*> nodes;
    for (const QModelIndex& index : m_targetTree->selectionModel()->selectedIndexes()) {
        if (!index.isValid() || index.column() != 0)
            continue;
        if (auto* node = static_cast<DMAbstractObject*>(index.internalPointer()))
            node->objects(nodes);
    }
    m_targetModel->removeObjects(nodes);
}

void DbObjectsPage::onTargetDoubleClicked(const QModelIndex& index)
{
    auto* node = static_cast<DMAbstractObject*>(index.internalPointer());
    if (!index.isValid() || !node || !node->isObject())
        return;
    QSet<DMAbstractObject*> nodes{node};
    m_targetModel->removeObjects(nodes);
}

void DbObjectsPage::removeAllObjects()
{
    m_targetModel->removeObjects();
}

bool DbObjectsPage::isComplete() const
{
    switch (m_viewModeCombo->currentIndex()) {
    case 0: {
        DMDatabase* database = m_targetModel->dmDatabase();
        return database && database->objectsCount() > 0;
    }
    case 1:
        if (m_queryWidget->queryListChoice->isChecked())
            return m_queryWidget->model->rowCount(QModelIndex()) > 0;
        return !m_queryWidget->queryFileEdit->text().isEmpty();
    default:
        return false;
    }
}

bool DbObjectsPage::validatePage()
{
    const bool written = saveQueryFiles();
    setValidated(written);
    if (!written)
        return false;
    if (m_testQueryWidget->isOpened())
        m_testQueryWidget->closeConnection();
    if (m_viewModeCombo->currentIndex() != 0 && !RegistrySettings::expertMode)
        return false;
    saveSettings();
    emit pageValidated();
    return isComplete();
}

QList<QPair<QString, int>> DbObjectsPage::getSelectedObjectsCount() const
{
    DMModelRootObject* root = m_targetModel->rootItem();
    return root ? root->getSelectionInfo() : QList<QPair<QString, int>>();
}

int DbObjectsPage::queryCount() const
{
    // Blank rows are not exported, so they are not counted either.
    return static_cast<int>(m_queryWidget->model->getStatements().size());
}

// ---- Settings and query files -----------------------------------------------

void DbObjectsPage::registerFields()
{
    registerField("USEQUERYFOREXPORT", m_viewModeCombo, "currentIndex", SIGNAL(currentIndexChanged(int)));
    registerField("EXPORTQUERYFROMFILE", m_queryWidget->queryFileChoice);
    registerField("EXPORTQUERYFILE", m_queryWidget->queryFileEdit);
    registerField("EXPORTTABLECONSTRAINTS", m_queryWidget->exportConstraintsCheck);
    registerField("EXPORTQUERYTARGETNAMESFILE", m_queryWidget->targetNamesEdit);
}

void DbObjectsPage::loadSettings()
{
    using accessories::textToBool;
    OptionManager* store = options();
    // The option's default is objects mode.
    QString mode = store->getOptionValue("USEQUERYFOREXPORT", QString());
    if (mode.isEmpty())
        mode = "false";
    m_viewModeCombo->setCurrentIndex(textToBool(mode) ? 1 : 0);
    m_queryWidget->queryFileChoice->setChecked(textToBool(store->getOptionValue("EXPORTQUERYFROMFILE", QString())));
    if (!m_queryWidget->queryFileChoice->isChecked())
        m_queryWidget->queryListChoice->setChecked(true);
    m_queryWidget->queryFileEdit->setText(store->getOptionValue("EXPORTQUERYFILE", QString()));
    m_queryWidget->exportConstraintsCheck->setChecked(
        textToBool(store->getOptionValue("EXPORTTABLECONSTRAINTS", QString())));
    m_queryWidget->targetNamesEdit->setText(store->getOptionValue("EXPORTQUERYTARGETNAMESFILE", QString()));
    m_queryWidget->updateControlsState();
}

void DbObjectsPage::saveSettings()
{
    using accessories::boolToTF;
    OptionManager* store = options();
    store->setOptionValue("EXPORTQUERYFILE", m_queryWidget->queryFileEdit->text());
    store->setOptionValue("EXPORTQUERYTARGETNAMESFILE", m_queryWidget->targetNamesEdit->text());
    store->setOptionValue("USEQUERYFOREXPORT", boolToTF(m_viewModeCombo->currentIndex() != 0));
    store->setOptionValue("EXPORTQUERYFROMFILE", boolToTF(m_queryWidget->queryFileChoice->isChecked()));
    store->setOptionValue("EXPORTTABLECONSTRAINTS", boolToTF(m_queryWidget->exportConstraintsCheck->isChecked()));
}

QString DbObjectsPage::fileMessage()
{
    if (m_fileMessage.isEmpty())
        m_fileMessage = tr("<b>File '%0' couldn't be opened or created.</b><br>Please specify correct file with "
                           "target table names in the <b>\"Target table names file\"</b> option<br>The option is "
                           "described in docs/wizard-options.md.");
    return m_fileMessage;
}

bool DbObjectsPage::writeQueryFile(const QString& path, const QStringList& lines)
{
    // Written whole: a file cut short would hand the converter part of the
    // queries.
    // The owner's alone: the converter runs these queries on the source.
    if (accessories::writeWholeFile(path, lines.join(QLatin1Char('\n')).trimmed().toUtf8(), 0600))
        return true;
    QString text = fileMessage();
    text.replace("%0", path);
    QMessageBox::critical(this, tr("Error.."), text, QMessageBox::Ok);
    return false;
}

bool DbObjectsPage::saveQueryFiles()
{
    if (!(m_viewModeCombo->currentIndex() == 1 && field("USEQUERYFOREXPORT").toInt() != 0 &&
          !field("EXPORTQUERYFROMFILE").toBool()))
        return true;
    bool result = true;
    const QString outDir = field("OUTFILESDIR").toString();
    if (!outDir.isEmpty() && !QDir(outDir).exists() && !accessories::mkpath(outDir, 0700)) {
        QMessageBox::critical(this, tr("Error"), QString("Directory '%0' couldn't be created.").arg(outDir),
                              QMessageBox::Ok);
        result = false;
    }
    const QString project = field("PROJECT_DIR").toString();
    // One entry per query: a backslash-n typed inside a query stays as
    // typed instead of becoming a line break.
    QStringList statements = m_queryWidget->model->getStatements();
    QStringList names = m_queryWidget->model->getTargetNameList();
    result = writeQueryFile(project + "/morvane_db_select.sql", statements) && result;
    result = writeQueryFile(project + "/morvane_table_names.sql", names) && result;
    return result;
}

} // namespace MorvaneDMWzd
