// Node of the migration-object tree. Every node owns its children, keeps the
// number of database objects below it, and is found again by its unique path
// (unique names joined by "\n" from the object-type folder down). The item
// models and the project file reach nodes only through this interface: the
// numbered attribute slots, the tree access and the virtual writers.
#pragma once

#include "connector/DbStruct.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QXmlStreamWriter>

#include <cstddef>
#include <memory>

namespace MorvaneDMWzd {

class DMDatabase;

class DMAbstractObject {
public:
    enum DMObjectType {
        TypeModelRoot = 1,
        TypeDatabase = 2,
        TypeRoot = 3,
        TypeSchema = 4,
        TypeObject = 5,
        TypeOverloadedObject = 6,
        TypeStoredProcedure = 7,
        TypeTrigger = 8,
        TypeTable = 9,
        TypeView = 10,
        TypeColumn = 11,
        TypeDataType = 12,
        TypeQuery = 13,
    };
    enum DMAttributes {
        AttrTypeTag = 0,
        AttrTargetSchema = 1,
        AttrName = 2,
        AttrTargetName = 3,
        AttrReadError = 4,
        AttrOmitSchema = 5,
        AttrSourceText = 6,
        AttrTargetText = 7,
        AttrTableKind = 8,
        AttrSchemaNote = 9,
        AttrTriggerTable = 10,
        AttrDisplayName = 11,
        AttrSpecificName = 12,
        AttrRowsSearch = 13,
        AttrRowsSearchUsing = 14,
        AttrTableType = 15,
        AttrTypeName = 16,
        AttrNeutralType = 17,
        AttrLength = 18,
        AttrPrecision = 19,
        AttrMinScale = 20,
        AttrMaxScale = 21,
        AttrFixedPrecScale = 22,
        AttrCreateParams = 23,
        AttrCompleteName = 24,
        AttrUserType = 25,
        AttrTargetType = 26,
        AttrDefaultTargetType = 27,
        AttrDisplay = 28,
        AttrExport = 29,
        AttrNullable = 30,
        AttrDataSourceName = 31,
        AttrDatabaseName = 32,
        AttrDbmsType = 33,
        AttrDbmsName = 34,
        AttrDbmsVersion = 35,
        AttrMajorDbmsVersion = 36,
        AttrMinorDbmsVersion = 37,
        AttrDataDriverName = 38,
        AttrDataDriverVersion = 39,
        AttrODBCVersion = 40,
        AttrActive = 41,
    };
    static constexpr int kAttributeCount = 42;

    // Attached to the parent (when given) with addChild and the counted flag.
    DMAbstractObject(DMAbstractObject* parent, bool counted, const DbObject& row);
    virtual ~DMAbstractObject();
    DMAbstractObject(const DMAbstractObject&) = delete;
    DMAbstractObject& operator=(const DMAbstractObject&) = delete;

    virtual QString uniqueName() const;
    virtual QString uniquePath() const;
    virtual bool isOverloadedObject() const;
    virtual QVariant attribute(DMAttributes attr) const;
    virtual bool setAttribute(DMAttributes attr, QVariant value);
    virtual void copyData(DMAbstractObject* other);
    virtual void write(QXmlStreamWriter& writer) = 0;
    virtual int type() const = 0;
    virtual void sort();

    // Writes the XML attribute only when the value is not empty.
    static void writeAttribute(QXmlStreamWriter& writer, QString name, const QString& value);

    void setParent(DMAbstractObject* parent) { m_parent = parent; }
    DMAbstractObject* parent() const { return m_parent; }
    QList<DMAbstractObject*> childs() const { return m_childs; }
    bool hasChilds() const { return !m_childs.isEmpty(); }
    DMAbstractObject* childAt(int index) const;
    int row() const;
    int columnCount() const;
    bool isObject() const;
    int objectsCount() const { return m_objectsCount; }
    int childsCount(bool recursive) const;
    void objects(QSet<DMAbstractObject*>& out);

    bool addChild(DMAbstractObject* child);
    bool addChild(DMAbstractObject* child, bool counted);
    bool removeChild(DMAbstractObject* child);
    void clear();
    void clearChildsList() { m_childs.clear(); }

    DMAbstractObject* find(QString path, int type);
    DMAbstractObject* deepCopy(DMAbstractObject* newParent, DMDatabase* filter);

    const DbObject& catalogueRow() const { return m_row; }
    QString referenceName() const { return m_referenceName; }

    // False from the moment the node is deleted: what DMNodeRef reads.
    std::shared_ptr<const bool> lifeToken() const { return m_alive; }

protected:
    // An attribute held as one text member of a node, read and written as
    // it is. Each kind of node lists its own in a table that heldText
    // answers from, and keeps in attribute/setAttribute only the attributes
    // that do more (convert, pass on, signal).
    template <typename Node>
    struct TextSlot {
        DMAttributes attr;
        QString Node::*member;
    };
    // The member of `node` that holds `attr` by the table, or null.
    template <typename Node, typename Owner, std::size_t N>
    static const QString* textSlot(const Node& node, const TextSlot<Owner> (&table)[N], DMAttributes attr)
    {
        for (const TextSlot<Owner>& held : table) {
            if (held.attr == attr)
                return &(node.*held.member);
        }
        return nullptr;
    }
    // The member of this node holding `attr` as it is, or null: attribute
    // and setAttribute of the base read and write it before their own.
    virtual const QString* heldText(DMAttributes attr) const
    {
        Q_UNUSED(attr);
        return nullptr;
    }

    void setUniqueName(const QString& name) { m_row.uniqueName = name; }
    void setObjectsCount(int count) { m_objectsCount = count; }
    // Adds delta to the object count of this node and of every ancestor.
    void addToCounts(int delta);

    QString m_targetName;
    QString m_referenceName;
    QString m_readError;
    DbObject m_row;
    DMAbstractObject* m_parent = nullptr;
    QList<DMAbstractObject*> m_childs;
    int m_objectsCount = 0;
    bool m_counted = false;

private:
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A node held by something that does not own it (a grid of the options
// page, an option group): the objects page deletes nodes of the selection
// on its own (a refresh, a removal), so the holder reads null from then on
// instead of freed memory.
template <class Node>
class DMNodeRef {
public:
    DMNodeRef() = default;
    DMNodeRef(Node* node) : m_node(node), m_alive(node ? node->lifeToken() : nullptr) {}
    Node* get() const { return m_alive && *m_alive ? m_node : nullptr; }
    operator Node*() const { return get(); }
    Node* operator->() const { return get(); }

private:
    Node* m_node = nullptr;
    std::shared_ptr<const bool> m_alive;
};

// An empty node of the class of a node type, attached uncounted.
struct DMObjectFactory {
    static DMAbstractObject* Create(int type, DMAbstractObject* parent);
};

// The kind text of an object's catalogue subtype, and back.
QString subtypeText(std::uint8_t subtype);
std::uint8_t subtypeFromText(const QString& text);

} // namespace MorvaneDMWzd
