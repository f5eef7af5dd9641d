/*
 * Builds the tree of a conversion's steps and serves it to Qt views, with text, colour and icon
 * taken from the status of a node. Both constructors call init() for the icons and the hidden
 * root; build() then hangs the visible nodes under it. A model index carries a pointer to its
 * TreeItem, and the methods that answer a view cast it back. Changing a TreeItem directly tells
 * the views nothing; setStatusAndRefresh() and updateTreeItem() also send dataChanged for that
 * node.
 */
#include "runs/StatusTree.h"

#include "accessories/Accessories.h"
#include "model/DMAbstractObject.h"
#include "model/DMDatabase.h"

#include <QBrush>

namespace MorvaneDMWzd {

namespace {

const QList<int> kRefreshRoles = {Qt::DisplayRole, Qt::ForegroundRole, Qt::DecorationRole};

QString statusText(ConvertingObjectStatus status)
{
    switch (status) {
    case Pending: return QStringLiteral("Pending");
    case Ok: return QStringLiteral("Ok");
    case Failed: return QStringLiteral("Failed");
    case Processing: return QStringLiteral("Processing...");
    case Terminated: return QStringLiteral("Terminated");
    case ConvertedWithErrors: return QStringLiteral("Converted with Errors");
    case Skipped: return QStringLiteral("Skipped");
    default: return QString();
    }
}

QString label(DMAbstractObject* object)
{
    const QString schema = object->attribute(DMAbstractObject::DMAttributes(1)).toString().trimmed();
    const QString name = object->attribute(DMAbstractObject::AttrName).toString().trimmed();
    return schema.isEmpty() ? name : schema + "." + name;
}

} // namespace

TreeItem::TreeItem(const QList<QVariant>& values, TreeItem* parent, bool hasStatus)
    : m_values(values), m_parent(parent), m_hasStatus(hasStatus), m_status(hasStatus ? Pending : NoStatus)
{
    // The status text goes behind the given texts: a node made with one text has it in column 1,
    // where setStatusData() later writes.
    m_values.append(statusText(m_status));
}

TreeItem::~TreeItem()
{
    // A node owns its children, so deleting it frees the whole subtree; m_parent only points back.
    qDeleteAll(m_children);
}

bool TreeItem::setData(int column, const QVariant& value)
{
    if (column < 0 || column >= m_values.size())
        return false;
    m_values[column] = value;
    return true;
}

int TreeItem::row() const
{
    if (!m_parent)
        return 0;
    // The list holds non-const pointers, hence the cast. The search walks the siblings, so its
    // cost grows with the row; a node not yet appended to its parent gives -1.
    return int(m_parent->m_children.indexOf(const_cast<TreeItem*>(this)));
}

QString TreeItem::getConvertingObjectStatusStr() const
{
    const QString text = statusText(m_status);
    // Status Ok with the detail "120 rows" gives "Ok (120 rows)". Where the status has no text,
    // the detail is left out too.
    return m_detail.isEmpty() || text.isEmpty() ? text : text + " (" + m_detail + ")";
}

QVariant TreeItem::getItemsTextColor() const
{
    if (!m_hasStatus)
        return QVariant();
    switch (m_status) {
    case Ok: return QBrush(QColor(0, 128, 0));
    case Failed:
    case Terminated:
    case ConvertedWithErrors: return QBrush(Qt::red);
    case Processing: return QBrush(Qt::blue);
    default: return QVariant();
    }
}

void TreeItem::setStatusData(ConvertingObjectStatus status)
{
    // The status must be set first, because the text for column 1 is made from m_status.
    m_status = status;
    setData(1, getConvertingObjectStatusStr());
}

TreeItem* TreeItem::getChildByName(const QString& name) const
{
    for (TreeItem* child : m_children)
        if (child->data(0).toString() == name)
            return child;
    return nullptr;
}

// The names serve twice: the constructor looks up the database's folders by them, in this order,
// and getTreeIcon() recognises a folder node by them. A name changed here must still be one that
// the object model finds.
const QStringList& TreeModel::folderNames()
{
    static const QStringList names = {"Tables",   "Views",     "Synonyms", "UserAccounts", "Sequences",
                                      "UserDefinedTypes", "StoredProcedures", "Functions", "Triggers",
                                      "Packages", "Macros",    "Exceptions", "Events"};
    return names;
}

TreeModel::TreeModel(DMDatabase* database, bool exportDdl, bool exportData, QObject* parent)
    : QAbstractItemModel(parent)
{
    // init() creates m_root, which build() needs, so it comes first.
    init();
    // Without a database the tree is the bare root, and the migration, reading and converting
    // pointers stay null.
    if (!database)
        return;
    QList<StatusTreeFolder> folders;
    for (QString const& name : folderNames()) {
        DMAbstractObject* folder = database->find(name, 0);
        if (!folder || !folder->hasChilds())
            continue;
        StatusTreeFolder entry{name, {}};
        const QList<DMAbstractObject*> top = folder->childs();
        // The first child's type decides for the whole folder whether the objects lie one level
        // down, under schemas, or directly in it. first() needs a list that is not empty, which is
        // why hasChilds() is asked before.
        if (top.first()->type() == DMAbstractObject::TypeSchema) {
            for (DMAbstractObject* schema : top)
                for (DMAbstractObject* object : schema->childs())
                    entry.labels << label(object);
        } else {
            for (DMAbstractObject* object : top)
                entry.labels << label(object);
        }
        folders << entry;
    }
    build(folders, exportDdl, exportData);
}

TreeModel::TreeModel(const QList<StatusTreeFolder>& folders, bool exportDdl, bool exportData, QObject* parent)
    : QAbstractItemModel(parent)
{
    init();
    build(folders, exportDdl, exportData);
}

TreeModel::~TreeModel()
{
    delete m_root;
}

void TreeModel::init()
{
    m_conversionIcon = QIcon(":images/conversion.png");
    m_pendingIcon = QIcon(":images/conversionStatusPending.png");
    m_processingIcon = QIcon(":images/conversionStatusProcessing.png");
    m_okIcon = QIcon(":images/conversionStatusOk.png");
    m_failedIcon = QIcon(":images/conversionStatusFailed.png");
    m_root = new TreeItem({QString(), QString()}, nullptr, false);
}

// No row-insertion signals are sent, so this belongs in the constructors, before a view is
// attached.
void TreeModel::build(const QList<StatusTreeFolder>& folders, bool exportDdl, bool exportData)
{
    m_migration = new TreeItem({QString("Migration"), QString("Status")}, m_root, false);
    m_root->appendChild(m_migration);
    m_reading = new TreeItem({QString("Reading Database Structure")}, m_migration, true);
    m_migration->appendChild(m_reading);
    m_converting = new TreeItem({QString("Converting Objects")}, m_migration, true);
    m_migration->appendChild(m_converting);
    for (StatusTreeFolder const& folder : folders) {
        const bool tables = folder.name == "Tables";
        // With neither step selected the tables' folder is left out; the other folders do not
        // depend on the two flags.
        if (tables && !exportDdl && !exportData)
            continue;
        auto* node = new TreeItem({folder.name}, m_converting, false);
        m_converting->appendChild(node);
        for (QString const& text : folder.labels) {
            auto* object = new TreeItem({text}, node, true);
            node->appendChild(object);
            // With both flags a table has "Exporting Data" in row 0 and "Generating DDL" in row 1;
            // with one flag, that step alone is in row 0. Objects of other folders get no steps.
            if (tables && exportData)
                object->appendChild(new TreeItem({QString("Exporting Data")}, object, true));
            if (tables && exportDdl)
                object->appendChild(new TreeItem({QString("Generating DDL")}, object, true));
        }
    }
}

QModelIndex TreeModel::indexOf(TreeItem* item, int column) const
{
    const int row = item->row();
    // The root reports row 0 just as a first child does, so it needs a test of its own: to the
    // views it is the invalid index.
    if (row < 0 || item == m_root)
        return QModelIndex();
    return createIndex(row, column, item);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() checks row and column against rowCount() and columnCount(), so those two must
    // agree with the nodes' lists.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    TreeItem* parentItem = parent.isValid() ? static_cast<TreeItem*>(parent.internalPointer()) : m_root;
    TreeItem* child = parentItem->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex TreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    TreeItem* parentItem = static_cast<TreeItem*>(index.internalPointer())->parentItem();
    if (!parentItem || parentItem == m_root)
        return QModelIndex();
    // The parent's index is in column 0, since rowCount() gives children to that column alone.
    return createIndex(parentItem->row(), 0, parentItem);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    TreeItem* item = parent.isValid() ? static_cast<TreeItem*>(parent.internalPointer()) : m_root;
    return item->childCount();
}

int TreeModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return static_cast<TreeItem*>(parent.internalPointer())->columnCount();
    return m_root->columnCount();
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    auto* item = static_cast<TreeItem*>(index.internalPointer());
    switch (role) {
    case Qt::DisplayRole: return item->data(index.column());
    case Qt::DecorationRole: return getTreeIcon(item, index.column());
    case Qt::ForegroundRole: return item->getItemsTextColor();
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(int(Qt::AlignCenter)) : QVariant();
    default: return QVariant();
    }
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return QAbstractItemModel::setData(index, value, role);
    if (role == Qt::DisplayRole) {
        static_cast<TreeItem*>(index.internalPointer())->setData(index.column(), value);
        emit dataChanged(index, index, kRefreshRoles);
        return true;
    }
    // data() works out colour and icon from the status, so there is nothing to store: the value is
    // ignored and the views are only told to ask again.
    if (role == Qt::ForegroundRole || role == Qt::DecorationRole) {
        emit dataChanged(index, index, {role});
        return true;
    }
    return QAbstractItemModel::setData(index, value, role);
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The column headings are the root's own texts, which init() leaves empty.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_root->data(section);
    return QVariant();
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? QAbstractItemModel::flags(index) : Qt::NoItemFlags;
}

QVariant TreeModel::getTreeIcon(TreeItem* item, int column) const
{
    if (column != 0)
        return QVariant();
    const QString text = item->data(0).toString();
    // The name is tested before the status because folder nodes have no status and would leave
    // without an icon at the hasStatus() test.
    if (folderNames().contains(text))
        return getIcon(text, true);
    if (text == "Conversion")
        return m_conversionIcon;
    if (!item->hasStatus())
        return QVariant();
    switch (item->status()) {
    case Pending: return m_pendingIcon;
    case Ok: return m_okIcon;
    case Failed:
    case Terminated: return m_failedIcon;
    case Processing: return m_processingIcon;
    default: return QVariant();
    }
}

void TreeModel::setStatusAndRefresh(TreeItem* item, ConvertingObjectStatus status)
{
    if (!item)
        return;
    item->setStatusData(status);
    // The status is already stored at this point; for the root or a node missing from its parent's
    // list only the signal is dropped, as no index exists for it.
    if (item->row() < 0 || item == m_root)
        return;
    emit dataChanged(indexOf(item, 0), indexOf(item, 1), kRefreshRoles);
}

void TreeModel::refreshFolders()
{
    if (!m_converting || m_converting->childCount() == 0)
        return;
    emit dataChanged(indexOf(m_converting->child(0), 1),
                     indexOf(m_converting->child(m_converting->childCount() - 1), 1), kRefreshRoles);
}

void TreeModel::setItemsToNewStatus(ConvertingObjectStatus status)
{
    if (!m_converting)
        return;
    if (m_converting->hasStatus())
        setStatusAndRefresh(m_converting, status);
    // Folder nodes have no status and are only passed through on the way to the objects and their
    // steps. The reading node keeps its status.
    for (TreeItem* folder : m_converting->children())
        for (TreeItem* object : folder->children()) {
            if (!object->hasStatus())
                continue;
            object->setStatusData(status);
            for (TreeItem* step : object->children())
                if (step->hasStatus())
                    step->setStatusData(status);
        }
    refreshFolders();
}

void TreeModel::updateTreeItem(TreeItem* item)
{
    if (!item || item->row() < 0 || item == m_root)
        return;
    const QModelIndex first = indexOf(item, 0);
    setData(first, QVariant(), Qt::ForegroundRole);
    setData(first, QVariant(), Qt::DecorationRole);
    const QModelIndex second = indexOf(item, 1);
    // setStatus() and setDetail() leave column 1 as it was. The text is made afresh here, so a
    // change by either of them shows only after this call.
    setData(second, item->getConvertingObjectStatusStr(), Qt::DisplayRole);
    setData(second, QVariant(), Qt::ForegroundRole);
}

} // namespace MorvaneDMWzd
