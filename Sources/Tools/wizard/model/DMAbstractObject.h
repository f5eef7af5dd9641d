// Node of the migration-object tree, with the node types and attribute slots
// the rest of the wizard addresses. Only what the shell uses has a body so
// far (attributes, children, the folder elements of the project file); the
// object model's own classes replace these bodies.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QXmlStreamWriter>

#include <array>

namespace MorvaneDMWzd {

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
        AttrObjectKind = 8,
        AttrSchemaNote = 9,
        AttrDisplayName = 11,
        AttrSpecificName = 12,
        AttrCount = 42,
    };

    explicit DMAbstractObject(DMAbstractObject* parent = nullptr);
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

    bool isObject() const { return type() >= TypeObject && type() <= TypeView; }
    DMAbstractObject* parent() const { return m_parent; }
    const QList<DMAbstractObject*>& children() const { return m_children; }
    int objectCount() const { return m_objectCount; }
    void addChild(DMAbstractObject* child);
    // Removes and deletes every child.
    void clear();

protected:
    std::array<QString, AttrCount> m_attributes;
    DMAbstractObject* m_parent = nullptr;
    QList<DMAbstractObject*> m_children;
    int m_objectCount = 0;
};

// Object-type folder ("Tables", "Views", ...): writes an element named by its
// type tag around its children, nothing when it has none.
class DMRootObject : public DMAbstractObject {
public:
    explicit DMRootObject(DMAbstractObject* parent = nullptr);
    DMRootObject(const QString& typeName, DMAbstractObject* parent);
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeRoot; }
};

// A database object of no more special kind.
class DMObject : public DMAbstractObject {
public:
    explicit DMObject(DMAbstractObject* parent = nullptr, int type = TypeObject);
    bool isOverloadedObject() const override;
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return m_type; }

private:
    int m_type;
};

class DMSchema : public DMAbstractObject {
public:
    explicit DMSchema(DMAbstractObject* parent = nullptr);
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeSchema; }
};

class DMDatabase : public DMAbstractObject {
public:
    explicit DMDatabase(DMAbstractObject* parent = nullptr);
    void write(QXmlStreamWriter& writer) override;
    int type() const override { return TypeDatabase; }
    // The schema-mapping element of the project file.
    void writeGlobalSchemasMapping(QXmlStreamWriter& writer);
};

struct DMObjectFactory {
    // An empty node of the class of the given node type; null for others.
    static DMAbstractObject* Create(int type, DMAbstractObject* parent);
};

} // namespace MorvaneDMWzd
