/*
 * Presents trees of database objects to Qt views, with each index carrying a pointer to its node.
 * DMObjectsModel serves as the source tree or the target tree, depending on m_isSource: a drag
 * packs nodes into records, the target rebuilds nodes from them, and a drop on the source emits
 * removeFromTarget with the payload. In the source tree, flags and colours come from comparing a
 * node with the connector's selected database. Insertions, removals and clearing end in
 * itemsCountChanged, which sorts the target tree unless a removal asked to skip it. A second,
 * smaller model shows the single query node.
 */
#include "model/DMObjectsModel.h"

#include "accessories/Accessories.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"
#include "model/WizardContext.h"
#include "shell/DMWizard.h"
#include "connector/DBConnector.h"

#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QMimeData>
#include <QPixmap>

#include <algorithm>

namespace MorvaneDMWzd {

namespace {

// The two sets differ in both the drag and the drop bit, which is why movable() can tell them
// apart by testing for either one.
constexpr Qt::ItemFlags kDraggable =
    Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
constexpr Qt::ItemFlags kFixed = Qt::ItemIsSelectable | Qt::ItemIsEnabled;

bool movable(Qt::ItemFlags flags)
{
    return flags & (Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
}

QString firstPathPart(const DMAbstractObject* node)
{
    // Path parts are joined by newlines. Keeping empty parts means a leading newline yields an
    // empty first part instead of promoting the second, and value(0) never reads out of range.
    return node->uniquePath().split("\n", Qt::KeepEmptyParts).value(0);
}

} // namespace

QDataStream& operator<<(QDataStream& out, const DMAbstractObjectMimeData& record)
{
    // The reading operator must take the fields in this same order. Only these row fields travel:
    // texts and target names do not, so a dropped node starts with those its constructor gives it.
    out << record.type << record.object.name << static_cast<qint8>(record.object.subtype) << record.object.uniqueName
        << record.object.displayName << record.object.tableName << record.uniquePath << record.parentUniquePath
        << record.parentName;
    return out;
}

QDataStream& operator>>(QDataStream& in, DMAbstractObjectMimeData& record)
{
    qint8 subtype = 0;
    in >> record.type >> record.object.name >> subtype >> record.object.uniqueName >> record.object.displayName >>
        record.object.tableName >> record.uniquePath >> record.parentUniquePath >> record.parentName;
    // The subtype crosses the stream as a signed byte and is turned back here: 200 is sent as -56
    // and becomes 200 again.
    record.object.subtype = static_cast<std::uint8_t>(subtype);
    return in;
}

// ---- DMAbstractObjectsModel -------------------------------------------------

DMAbstractObject* DMAbstractObjectsModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the invisible root. After clear() m_root is null, so callers
    // have to expect a null node.
    return index.isValid() ? static_cast<DMAbstractObject*>(index.internalPointer()) : m_root;
}

QModelIndex DMAbstractObjectsModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks against rowCount and columnCount, so the limits set there also hold here,
    // such as objects having no children.
    if (!hasIndex(row, column, parent))
        return {};
    DMAbstractObject* node = nodeOf(parent);
    DMAbstractObject* child = node ? node->childAt(row) : nullptr;
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex DMAbstractObjectsModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    DMAbstractObject* node = nodeOf(index);
    DMAbstractObject* up = node ? node->parent() : nullptr;
    // Children of m_root are the top level of the view, so their parent is the invalid index. The
    // test against the node itself stops a self-parented node from sending a view round in
    // circles.
    if (!up || up == m_root || up == node)
        return {};
    return createIndex(up->row(), 0, up);
}

QModelIndex DMAbstractObjectsModel::indexForItem(DMAbstractObject* node) const
{
    if (!node || node == m_root)
        return {};
    // Column 0 is used because child rows hang from the first column only.
    return createIndex(node->row(), 0, node);
}

DMDatabase* DMAbstractObjectsModel::dmDatabase() const
{
    return m_root ? m_root->dmDatabase() : nullptr;
}

// ---- DMObjectsModel ---------------------------------------------------------

DMObjectsModel::DMObjectsModel(bool isSource, QObject* parent) : DMAbstractObjectsModel(parent), m_isSource(isSource)
{
    // The cast picks the constructor that takes a DMAbstractObject; a bare nullptr would fit the
    // DMDatabase one used in setupData as well.
    m_root = new DMModelRootObject(static_cast<DMAbstractObject*>(nullptr));
    // Remembered apart from the root, because setupData can put a root over another database in
    // its place. The destructor still deletes this one, while a database handed to setupData is
    // not deleted here.
    m_ownDatabase = m_root->dmDatabase();
    init();
}

DMObjectsModel::~DMObjectsModel()
{
    delete m_root;
    delete m_ownDatabase;
}

void DMObjectsModel::init()
{
    // The sort runs before the flag is set: both on every change of counts.
    connect(this, &DMObjectsModel::itemsCountChanged, this, &DMObjectsModel::sortModel);
    connect(this, &DMObjectsModel::itemsCountChanged, this, &DMObjectsModel::onItemsCountChanged);
    m_skipNextSort = false;
}

int DMObjectsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    DMAbstractObject* node = nodeOf(parent);
    // Objects are leaves in this tree, whatever children their nodes may hold.
    if (!node || node->isObject())
        return 0;
    return node->childsCount(false);
}

int DMObjectsModel::columnCount(const QModelIndex& parent) const
{
    DMAbstractObject* node = nodeOf(parent);
    return node ? node->columnCount() : 0;
}

QVariant DMObjectsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !m_root)
        return {};
    if (section == 0)
        return m_root->attribute(DMAbstractObject::AttrName);
    if (section == 1)
        return m_root->attribute(DMAbstractObject::AttrTargetName);
    return {};
}

DMDatabase* DMObjectsModel::selectionDatabase() const
{
    // Getting the connector can throw a MorvaneError, so nodeFlags and foreground both wrap this
    // call. The target tree has no selection to compare with and gets null.
    return m_isSource ? DMWizard::dbConnector()->selectedDatabase : nullptr;
}

Qt::ItemFlags DMObjectsModel::nodeFlags(DMAbstractObject* node) const
{
    // Nodes under "Java" stay fixed in both trees; in the source tree only the database node is
    // decided before this is looked at.
    const bool java = firstPathPart(node) == "Java";
    if (!m_isSource)
        return java ? kFixed : kDraggable;
    // Without a connector the source tree answers as for an empty selection.
    DMDatabase* selection = nullptr;
    try {
        selection = selectionDatabase();
    } catch (const Vqe::MorvaneError&) {
    }
    const int selectedCount = selection ? selection->objectsCount() : 0;
    DMAbstractObject* counterpart = selection ? selection->find(node->uniquePath(), node->type()) : nullptr;
    // The database is fixed once the counts match: 12 of 12 selected is fixed, 11 of 12 still
    // drags. An empty database with no selection, 0 against 0, is fixed too.
    if (node == dmDatabase())
        return selectedCount == node->objectsCount() ? kFixed : kDraggable;
    if (java)
        return kFixed;
    // A schema is judged by its note alone, not by how many of its objects are already selected.
    if (node->type() == DMAbstractObject::TypeSchema)
        return node->attribute(DMAbstractObject::AttrSchemaNote).toString().isEmpty() ? kDraggable : kFixed;
    if (node->isObject() && node->parent()) {
        const bool marked = !node->parent()->attribute(DMAbstractObject::AttrSchemaNote).toString().isEmpty();
        if (counterpart && node->isOverloadedObject() &&
            counterpart->attribute(DMAbstractObject::AttrDisplayName) == node->attribute(DMAbstractObject::AttrDisplayName))
            return marked ? kDraggable : kFixed;
        // A plain object under a parent without a note can still be dragged after it has been
        // selected; insertFromMime passes over the duplicate, and foreground shows it grey.
        return marked ? kFixed : kDraggable;
    }
    if (!counterpart)
        return kDraggable;
    if (node->isObject())
        return kFixed;
    // What remains here are grouping nodes. With 5 objects in the source and 3 selected there is
    // still something to drag; at 5 and 5 the node is fixed.
    return counterpart->objectsCount() == node->objectsCount() ? kFixed : kDraggable;
}

Qt::ItemFlags DMObjectsModel::flags(const QModelIndex& index) const
{
    // The empty area of a view accepts drops. Qt's item views allow the
    // invisible root nothing but that flag.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return nodeFlags(nodeOf(index));
}

QVariant DMObjectsModel::foreground(const QModelIndex& index, DMAbstractObject* node) const
{
    static const QColor grey("grey");
    // Grey is used for two cases: nodes that cannot be moved, and, further down, nodes that can be
    // moved but are already selected.
    if (!movable(flags(index)))
        return grey;
    if (!m_isSource)
        return {};
    DMDatabase* selection = nullptr;
    try {
        selection = selectionDatabase();
    } catch (const Vqe::MorvaneError&) {
    }
    if (!selection)
        return {};
    DMAbstractObject* counterpart = selection->find(node->uniquePath(), node->type());
    // The database is compared by counts before the counterpart is tested, so it turns grey even
    // if the lookup found nothing.
    if (node == dmDatabase() && selection->objectsCount() == node->objectsCount())
        return grey;
    if (!counterpart)
        return {};
    // The lookup goes by path and type, so for an overload it can return another one of the same
    // name. The display names tell the two apart.
    const bool otherOverload =
        node->isOverloadedObject() &&
        counterpart->attribute(DMAbstractObject::AttrDisplayName) != node->attribute(DMAbstractObject::AttrDisplayName);
    if (!otherOverload && node->isObject())
        return grey;
    return node->objectsCount() == counterpart->objectsCount() ? QVariant(grey) : QVariant();
}

QVariant DMObjectsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0)
        return {};
    DMAbstractObject* node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        if (index.column() > 1)
            return QString("0_o");
        if (index.column() == 1) {
            if (node->isObject())
                return {};
            // A folder whose reading failed shows no count, since zero would look like an empty
            // folder; the tooltip carries the error text.
            if (node->type() == DMAbstractObject::TypeRoot &&
                !node->attribute(DMAbstractObject::AttrReadError).toString().isEmpty())
                return QString("( )");
            return QString("(%0 items)").arg(node->objectsCount());
        }
        QString text = node->attribute(DMAbstractObject::AttrName).toString();
        // Adds a note in brackets and nothing for an empty one: "a" with the note "b" reads "a
        // (b)". Overloads bypass it, as their display name brings its own brackets where it has
        // them: trigger trg with "(Orders)" reads "trg(Orders)".
        auto suffix = [&text](const QString& note) {
            if (!note.isEmpty())
                text += QString(" (%0)").arg(note);
        };
        if (node->isOverloadedObject())
            text += node->attribute(DMAbstractObject::AttrDisplayName).toString();
        else if (node->type() == DMAbstractObject::TypeSchema)
            suffix(node->attribute(DMAbstractObject::AttrSchemaNote).toString());
        else if (node->type() == DMAbstractObject::TypeTable) {
            // For a table the type is preferred, and the kind fills in only when the type is
            // empty.
            const QString kind = node->attribute(DMAbstractObject::AttrTableType).toString();
            suffix(kind.isEmpty() ? node->attribute(DMAbstractObject::AttrTableKind).toString() : kind);
        } else
            suffix(node->attribute(DMAbstractObject::AttrTableKind).toString());
        return text;
    }
    case Qt::DecorationRole: {
        if (index.column() != 0)
            return {};
        // Climbs to the folder whose name chooses the icon. An object under a schema takes two
        // steps, object to schema to folder; an object directly under a folder takes one. A
        // missing parent on the way gives no icon.
        const bool single = node->isObject();
        DMAbstractObject* reached = node;
        if (single) {
            if (!reached->parent())
                return {};
            reached = reached->parent();
        }
        if (reached->type() == DMAbstractObject::TypeSchema) {
            if (!reached->parent())
                return {};
            reached = reached->parent();
        }
        QString name;
        if (reached->type() == DMAbstractObject::TypeRoot)
            name = reached->attribute(DMAbstractObject::AttrName).toString();
        else if (reached->type() == DMAbstractObject::TypeDatabase)
            name = "Database";
        // The name stays empty when the climb ends on some other type of node. The flag passed
        // along says whether the icon is for an object or for a group.
        return getIcon(name, single);
    }
    case Qt::ToolTipRole:
        if (node->type() == DMAbstractObject::TypeRoot)
            return node->attribute(DMAbstractObject::AttrReadError);
        return {};
    case Qt::ForegroundRole:
        return foreground(index, node);
    default:
        return {};
    }
}

QStringList DMObjectsModel::mimeTypes() const
{
    // The formats accepted are crossed with those mimeData writes: the source tree accepts what
    // the target tree drags and the reverse, so a tree does not list its own drags as droppable.
    return {QString::fromLatin1(m_isSource ? kTargetFormat : kSourceFormat)};
}

QMimeData* DMObjectsModel::mimeData(const QModelIndexList& indexes) const
{
    auto* mime = new QMimeData;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A set, because a selection can hold both a folder and objects inside it, and each object
    // must be sent once.
    QSet<DMAbstractObject*> collected;
    for (const QModelIndex& index : indexes) {
        // A selected row yields one index for each column; only the first is used.
        if (index.isValid() && index.column() == 0 && movable(flags(index)))
            nodeOf(index)->objects(collected);
    }
    QList<DMAbstractObject*> nodes(collected.begin(), collected.end());
    // A set has no dependable order, so the nodes are sorted by unique name. Overloads sharing
    // that name go by display name in descending order: f(b) before f(a).
    std::sort(nodes.begin(), nodes.end(), [](const DMAbstractObject* a, const DMAbstractObject* b) {
        if (a->uniqueName() != b->uniqueName())
            return a->uniqueName() < b->uniqueName();
        if (a->isOverloadedObject() && b->isOverloadedObject())
            return a->attribute(DMAbstractObject::AttrDisplayName).toString() >
                   b->attribute(DMAbstractObject::AttrDisplayName).toString();
        return false;
    });
    for (DMAbstractObject* node : std::as_const(nodes)) {
        // The flags are tested again for each collected node, because a draggable folder may
        // contain objects that are fixed.
        if (node == m_root || !movable(flags(createIndex(node->row(), 0, node))))
            continue;
        DMAbstractObjectMimeData record;
        record.type = node->type();
        record.object = node->catalogueRow();
        record.uniquePath = node->uniquePath();
        // The parent's path and name go along so that the target can find the parent or create a
        // missing schema.
        if (DMAbstractObject* up = node->parent()) {
            record.parentUniquePath = up->uniquePath();
            record.parentName = up->attribute(DMAbstractObject::AttrName).toString();
        }
        stream << record;
    }
    mime->setData(QString::fromLatin1(m_isSource ? kSourceFormat : kTargetFormat), bytes);
    return mime;
}

void DMObjectsModel::deserialize(QDataStream& stream, QList<DMAbstractObjectMimeData>& out)
{
    while (!stream.atEnd()) {
        DMAbstractObjectMimeData record;
        stream >> record;
        // A truncated payload ends the list instead of adding half a record.
        if (stream.status() != QDataStream::Ok)
            break;
        out.append(record);
    }
}

bool DMObjectsModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int column, const QModelIndex&)
{
    try {
        return dropRecords(data, action, column);
    } catch (const Vqe::MorvaneError&) {
        // No connector: nothing can be placed (a table needs the source
        // version); the drop is refused.
        return false;
    }
}

bool DMObjectsModel::dropRecords(const QMimeData* data, Qt::DropAction action, int column)
{
    // A drop directly on an item arrives with column -1 and passes; only columns after the first
    // are refused.
    if (!data || column > 0)
        return false;
    // The source tree inserts nothing. It hands the payload on through the signal and answers
    // false, so Qt does not count this as a drop made here.
    if (m_isSource) {
        if (data->hasFormat(kTargetFormat))
            emit removeFromTarget(data);
        return false;
    }
    if (!data->hasFormat(kSourceFormat))
        return false;
    // By Qt's convention an ignored action is reported as handled without changing anything.
    if (action == Qt::IgnoreAction)
        return true;
    QByteArray bytes = data->data(kSourceFormat);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QList<DMAbstractObjectMimeData> records;
    deserialize(stream, records);
    // The place of the drop plays no part: each record carries the path of its own parent.
    insertFromMime(records);
    return true;
}

void DMObjectsModel::insertFromMime(QList<DMAbstractObjectMimeData>& records)
{
    DMDatabase* database = dmDatabase();
    if (database) {
        // A table needs the source version when it is made: fail before any
        // row is announced rather than halfway through an insertion.
        for (const DMAbstractObjectMimeData& record : std::as_const(records)) {
            if (record.type == DMAbstractObject::TypeTable) {
                // Called only for the exception it may throw; its result is not needed.
                wizardContext::sourceVersion();
                break;
            }
        }
    }
    for (const DMAbstractObjectMimeData& record : std::as_const(records)) {
        if (!database)
            break;
        // Folders and schemas are not created from records of their own. The test relies on the
        // order of the enumerators, and a type added inside this range needs a case in the switch
        // below, since a row is announced before the switch runs.
        if (record.type < DMAbstractObject::TypeObject || record.type > DMAbstractObject::TypeView)
            continue;
        DMAbstractObject* parent = database->find(record.parentUniquePath, 0);
        if (record.type == DMAbstractObject::TypeOverloadedObject) {
            // An overload already selected with the same display name is not
            // added twice; other overloads of the name are.
            bool present = false;
            for (DMAbstractObject* sibling : parent ? parent->childs() : QList<DMAbstractObject*>()) {
                if (sibling->uniqueName() == record.object.uniqueName && sibling->type() == record.type &&
                    sibling->attribute(DMAbstractObject::AttrDisplayName).toString() == record.object.displayName)
                    present = true;
            }
            if (present)
                continue;
        } else if (database->find(record.uniquePath, record.type)) {
            // The object is already in this tree, so the existing node stays, along with its
            // target names and texts.
            continue;
        }
        if (!parent) {
            // Only a missing schema can be created. For the path "Tables", newline, "dbo", the cut
            // is at 6: "Tables" is looked up as the folder and dbo is created inside it. A path
            // without a newline names a folder itself, so the record is skipped.
            const qsizetype cut = record.parentUniquePath.lastIndexOf('\n');
            if (cut < 0)
                continue;
            auto* folder = dynamic_cast<DMRootObject*>(database->find(record.parentUniquePath.left(cut), 0));
            if (!folder)
                continue;
            // The schema gets its own begin and end pair, closed before the object's pair opens,
            // because its row belongs to a different parent.
            const int at = folder->childsCount(false);
            beginInsertRows(indexForItem(folder), at, at);
            parent = new DMSchema(folder->attribute(DMAbstractObject::AttrName).toString(), record.parentName,
                                  DbStruct::DbSchemaObjectData{}, folder);
            endInsertRows();
        }
        // New nodes go at the end, so the count before insertion is the new row. The sort that
        // follows the signal puts them in their final order.
        const int at = parent->childsCount(false);
        beginInsertRows(parent == m_root ? QModelIndex() : indexForItem(parent), at, at);
        // The pointers are not kept: the parent passed to each constructor is the link by which
        // the node is reached from now on.
        switch (record.type) {
        case DMAbstractObject::TypeObject:
            new DMObject(record.object, parent);
            break;
        case DMAbstractObject::TypeOverloadedObject:
            new DMOverloadedObject<DMAbstractObject::TypeOverloadedObject>(record.object, parent);
            break;
        case DMAbstractObject::TypeStoredProcedure:
            new DMStoredProcedure(record.object, parent);
            break;
        case DMAbstractObject::TypeTrigger:
            new DMTrigger(record.object, parent);
            break;
        case DMAbstractObject::TypeTable:
            new DMTable(record.object, parent);
            break;
        case DMAbstractObject::TypeView:
            new DMView(record.object, parent);
            break;
        }
        endInsertRows();
    }
    // Sent once for the whole batch, so the tree is sorted once and not after each record.
    emit itemsCountChanged();
}

bool DMObjectsModel::removeMimeData(const QMimeData* data)
{
    DMDatabase* database = dmDatabase();
    if (!data || !data->hasFormat(kTargetFormat) || !database)
        return false;
    // Held in a local variable because the stream reads straight from it and needs it until
    // deserialize has finished.
    QByteArray bytes = data->data(kTargetFormat);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QList<DMAbstractObjectMimeData> records;
    deserialize(stream, records);
    QSet<DMAbstractObject*> nodes;
    for (const DMAbstractObjectMimeData& record : std::as_const(records)) {
        // Records with no match in this tree are passed over, and two records leading to the same
        // node give one entry in the set.
        if (DMAbstractObject* node = database->find(record.uniquePath, record.type))
            nodes.insert(node);
    }
    removeObjects(nodes);
    return true;
}

void DMObjectsModel::removeNodeRow(DMAbstractObject* node)
{
    DMAbstractObject* up = node->parent();
    // The row and the parent's index must be read while the node is still attached. Qt also
    // requires beginRemoveRows before the tree changes and endRemoveRows after. The node must have
    // a parent; the callers check that.
    const int at = node->row();
    beginRemoveRows(up == m_root ? QModelIndex() : indexForItem(up), at, at);
    up->removeChild(node);
    delete node;
    endRemoveRows();
}

void DMObjectsModel::removeObjects()
{
    DMDatabase* database = dmDatabase();
    if (!database)
        return;
    // The folders themselves stay; only their contents go.
    for (DMAbstractObject* folder : database->childs()) {
        if (!folder->hasChilds())
            continue;
        // The last row is the count minus one, so an empty folder has to be skipped above, or the
        // range would run from 0 to -1.
        beginRemoveRows(indexForItem(folder), 0, folder->childsCount(false) - 1);
        for (DMAbstractObject* child : folder->childs()) {
            // The objects of a schema are deleted without an announcement of their own, as
            // removing the schema's row covers everything beneath it.
            if (child->type() == DMAbstractObject::TypeSchema) {
                for (DMAbstractObject* object : child->childs()) {
                    child->removeChild(object);
                    delete object;
                }
            }
            folder->removeChild(child);
            delete child;
        }
        endRemoveRows();
    }
    // Removing rows leaves the rest in order, so the sort is skipped. sortModel clears the flag
    // again, which limits it to this one signal.
    m_skipNextSort = true;
    emit itemsCountChanged();
}

// The set is not updated: on return it still holds the addresses of deleted nodes, and the caller
// must not follow them.
void DMObjectsModel::removeObjects(QSet<DMAbstractObject*>& nodes)
{
    if (nodes.isEmpty() || !m_root || !dmDatabase())
        return;
    // A node whose ancestor is in the set goes with that ancestor.
    QList<DMAbstractObject*> tops;
    for (DMAbstractObject* node : std::as_const(nodes)) {
        bool inner = false;
        // With a schema and one of its tables both in the set, only the schema is kept as a top.
        // Removing the table separately would touch a node already deleted with its schema.
        for (DMAbstractObject* up = node->parent(); up && !inner; up = up->parent())
            inner = nodes.contains(up);
        if (!inner && node->parent())
            tops.append(node);
    }
    QList<DMAbstractObject*> schemas;
    for (DMAbstractObject* node : std::as_const(tops)) {
        // The parent has to be noted before removeNodeRow, which deletes the node.
        DMAbstractObject* up = node->parent();
        if (up->type() == DMAbstractObject::TypeSchema && !schemas.contains(up))
            schemas.append(up);
        schemas.removeOne(node);
        removeNodeRow(node);
    }
    // A schema that lost its last object through this removal goes as well; one with objects left
    // stays.
    for (DMAbstractObject* schema : std::as_const(schemas)) {
        if (!schema->hasChilds() && schema->parent())
            removeNodeRow(schema);
    }
    m_skipNextSort = true;
    emit itemsCountChanged();
}

void DMObjectsModel::sortModel()
{
    // The source tree is not sorted here: filter sorts its database before showing it.
    if (!m_isSource && !m_skipNextSort && m_root) {
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        QList<DMAbstractObject*> nodes;
        // Persistent indexes, which views use for things like selection, hold row numbers that the
        // sort makes stale. Their nodes are collected first, and each index is then rebuilt from
        // its node's new row: a node moving from row 4 to row 1 takes its index along.
        for (const QModelIndex& index : before)
            nodes.append(nodeOf(index));
        m_root->sort();
        QModelIndexList after;
        for (int i = 0; i < before.size(); ++i)
            after.append(createIndex(nodes[i]->row(), before[i].column(), nodes[i]));
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }
    // Cleared whether or not a sort took place, so a skip lasts for one change of counts.
    m_skipNextSort = false;
}

void DMObjectsModel::onItemsCountChanged()
{
    m_countChanged = true;
}

void DMObjectsModel::clear()
{
    beginResetModel();
    delete m_root;
    // With no root the model reports no rows and no columns until setupData gives it a new one.
    // The signal below is sent in this state, which is why sortModel tests m_root.
    m_root = nullptr;
    endResetModel();
    emit itemsCountChanged();
}

void DMObjectsModel::setupData(DMDatabase* database, bool filtered)
{
    beginResetModel();
    delete m_root;
    // The new root is placed over the caller's database. Neither sorting nor itemsCountChanged
    // happens here, so the caller sorts beforehand.
    m_root = new DMModelRootObject(database);
    m_root->setAttribute(DMAbstractObject::AttrName, filtered ? "Objects (filtered)" : "Objects");
    endResetModel();
}

void DMObjectsModel::filter(QMultiMap<QString, DbFilter>& filters)
{
    if (!m_isSource)
        return;
    DBConnector* connector = nullptr;
    try {
        // Fetched before clear(), so that without a connector the tree stays as it was.
        connector = DMWizard::dbConnector();
    } catch (const Vqe::MorvaneError&) {
        return;
    }
    // The old tree is dropped before the database is rebuilt, so that no view holds an index to a
    // node that build replaces.
    clear();
    // The filters work on a local copy, leaving the connector's structure as the starting point
    // for the next filtering.
    DbStruct read = connector->dbStruct;
    const bool filtered = applyFilterSet(read, filters);
    DMDatabase* database = connector->sourceDatabase;
    if (!database)
        return;
    // The database may still point to the root that clear() has just deleted, so that link is cut
    // before it is rebuilt.
    database->setParent(nullptr);
    database->build(read);
    database->sort();
    setupData(database, filtered);
}

// ---- DMObjectsModelWithQuery ------------------------------------------------

DMObjectsModelWithQuery::DMObjectsModelWithQuery(QObject* parent) : DMAbstractObjectsModel(parent)
{
    m_root = new DMModelRootObject(static_cast<DMAbstractObject*>(nullptr));
    // Kept so that the destructor can delete it after the root, as in DMObjectsModel.
    m_database = m_root->dmDatabase();
    // The query node is reached only through the database passed as its parent.
    new DMQuery(m_database);
}

DMObjectsModelWithQuery::~DMObjectsModelWithQuery()
{
    delete m_root;
    delete m_database;
}

int DMObjectsModelWithQuery::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    DMAbstractObject* node = nodeOf(parent);
    return node ? node->childsCount(false) : 0;
}

int DMObjectsModelWithQuery::columnCount(const QModelIndex&) const
{
    return m_root ? 1 : 0;
}

QVariant DMObjectsModelWithQuery::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole && m_root)
        return m_root->attribute(DMAbstractObject::AttrName);
    return {};
}

Qt::ItemFlags DMObjectsModelWithQuery::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return DMAbstractObjectsModel::flags(index);
    // Items can be selected but not dragged or dropped on, as there is nothing to move in query
    // mode.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

QVariant DMObjectsModelWithQuery::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    DMAbstractObject* node = nodeOf(index);
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return node->attribute(DMAbstractObject::AttrName);
        if (index.column() > 1)
            return QString("0_o");
        return {};
    }
    if (role == Qt::DecorationRole && index.column() == 0) {
        // The image is a strip of 16-pixel squares: the database node takes the one starting at x
        // = 16, other nodes the one at x = 0.
        const int k = node->type() == DMAbstractObject::TypeDatabase ? 1 : 0;
        const QPixmap strip(":/images/tree.bmp");
        return QIcon(strip.copy(16 * k, 0, 16, 16));
    }
    return {};
}

} // namespace MorvaneDMWzd
