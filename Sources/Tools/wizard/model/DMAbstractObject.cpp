#include "model/DMAbstractObject.h"

namespace MorvaneDMWzd {

DMAbstractObject::DMAbstractObject(DMAbstractObject* parent) : m_parent(parent) {}

DMAbstractObject::~DMAbstractObject()
{
    qDeleteAll(m_children);
}

QString DMAbstractObject::uniqueName() const
{
    return m_attributes[AttrSpecificName].isEmpty() ? m_attributes[AttrName] : m_attributes[AttrSpecificName];
}

QString DMAbstractObject::uniquePath() const
{
    QString path = uniqueName();
    for (const DMAbstractObject* p = m_parent; p && p->type() != TypeDatabase && p->type() != TypeModelRoot;
         p = p->m_parent)
        path = p->uniqueName() + "\n" + path;
    return path;
}

bool DMAbstractObject::isOverloadedObject() const
{
    return false;
}

QVariant DMAbstractObject::attribute(DMAttributes attr) const
{
    if (attr < 0 || attr >= AttrCount)
        return {};
    return m_attributes[attr];
}

bool DMAbstractObject::setAttribute(DMAttributes attr, QVariant value)
{
    if (attr < 0 || attr >= AttrCount)
        return false;
    m_attributes[attr] = value.toString();
    return true;
}

void DMAbstractObject::copyData(DMAbstractObject* other)
{
    if (other)
        m_attributes = other->m_attributes;
}

void DMAbstractObject::sort() {}

void DMAbstractObject::addChild(DMAbstractObject* child)
{
    child->m_parent = this;
    m_children.append(child);
    const int added = child->isObject() ? 1 : child->m_objectCount;
    for (DMAbstractObject* p = this; p; p = p->m_parent)
        p->m_objectCount += added;
}

void DMAbstractObject::clear()
{
    const int removed = m_objectCount;
    qDeleteAll(m_children);
    m_children.clear();
    for (DMAbstractObject* p = this; p; p = p->m_parent)
        p->m_objectCount -= removed;
}

DMRootObject::DMRootObject(DMAbstractObject* parent) : DMAbstractObject(parent) {}

DMRootObject::DMRootObject(const QString& typeName, DMAbstractObject* parent) : DMAbstractObject(parent)
{
    QString tag = typeName;
    tag.remove(' ');
    m_attributes[AttrName] = typeName;
    m_attributes[AttrTypeTag] = tag;
    m_attributes[AttrSpecificName] = tag;
}

void DMRootObject::write(QXmlStreamWriter& writer)
{
    if (m_children.isEmpty())
        return;
    writer.writeStartElement(m_attributes[AttrTypeTag]);
    for (DMAbstractObject* child : m_children)
        child->write(writer);
    writer.writeEndElement();
}

DMObject::DMObject(DMAbstractObject* parent, int type) : DMAbstractObject(parent), m_type(type) {}

bool DMObject::isOverloadedObject() const
{
    return m_type == TypeOverloadedObject || m_type == TypeTrigger;
}

void DMObject::write(QXmlStreamWriter& writer)
{
    // Objects are named after their folder's tag less its plural "s".
    const DMAbstractObject* folder = m_parent;
    while (folder && folder->type() != TypeRoot)
        folder = folder->parent();
    QString element = folder ? folder->attribute(AttrTypeTag).toString() : QString();
    element.chop(1);
    if (element.isEmpty())
        element = "Object";
    writer.writeStartElement(element);
    writer.writeAttribute("name", m_attributes[AttrName]);
    if (!m_attributes[AttrTargetSchema].isEmpty())
        writer.writeAttribute("target_schema", m_attributes[AttrTargetSchema]);
    if (!m_attributes[AttrTargetName].isEmpty() && m_attributes[AttrTargetName] != m_attributes[AttrName])
        writer.writeAttribute("target_name", m_attributes[AttrTargetName]);
    writer.writeEndElement();
}

DMSchema::DMSchema(DMAbstractObject* parent) : DMAbstractObject(parent) {}

void DMSchema::write(QXmlStreamWriter& writer)
{
    for (DMAbstractObject* child : m_children)
        child->write(writer);
}

DMDatabase::DMDatabase(DMAbstractObject* parent) : DMAbstractObject(parent)
{
    m_attributes[AttrName] = "Database";
}

void DMDatabase::write(QXmlStreamWriter& writer)
{
    for (DMAbstractObject* child : m_children)
        child->write(writer);
}

void DMDatabase::writeGlobalSchemasMapping(QXmlStreamWriter& writer)
{
    writer.writeEmptyElement("SchemasMapping");
}

DMAbstractObject* DMObjectFactory::Create(int type, DMAbstractObject* parent)
{
    switch (type) {
    case DMAbstractObject::TypeDatabase:
        return new DMDatabase(parent);
    case DMAbstractObject::TypeRoot:
    case DMAbstractObject::TypeDataType:
        return new DMRootObject(parent);
    case DMAbstractObject::TypeSchema:
        return new DMSchema(parent);
    case DMAbstractObject::TypeObject:
    case DMAbstractObject::TypeOverloadedObject:
    case DMAbstractObject::TypeStoredProcedure:
    case DMAbstractObject::TypeTrigger:
    case DMAbstractObject::TypeTable:
    case DMAbstractObject::TypeView:
        return new DMObject(parent, type);
    default:
        return nullptr;
    }
}

} // namespace MorvaneDMWzd
