#include "model/DMRootObject.h"

#include "model/DMDatabase.h"
#include "model/DMSchema.h"

#include <QMap>

namespace MorvaneDMWzd {

DMRootObject::DMRootObject(const QString& typeName, const DbStruct::DbTypedObjectData& data, DMDatabase* database)
    : DMAbstractObject(database, false, DbObject{})
{
    setTypeName(typeName);
    m_readError = data.error;
    const QString lowerTag = m_typeTag.toLower();
    // QMap keys ascend by code unit: upper-case schema names come first.
    for (auto it = data.schemas.cbegin(); it != data.schemas.cend(); ++it) {
        if (it.key().isEmpty()) {
            for (const DbObject& row : it.value().objects)
                createObjectFromRow(lowerTag, row, this);
        } else {
            new DMSchema(m_typeTag, it.key(), it.value(), this);
        }
    }
}

DMRootObject::DMRootObject(QDomElement element, DMDatabase* database) : DMAbstractObject(database, false, DbObject{})
{
    setTypeName(element.tagName());
    QMap<QString, QList<QDomElement>> bySchema;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        bySchema[child.attribute("schema")].append(child);
    const QString lowerTag = m_typeTag.toLower();
    for (auto it = bySchema.begin(); it != bySchema.end(); ++it) {
        if (it.key().isEmpty()) {
            for (QDomElement& child : it.value())
                createObjectFromElement(lowerTag, child, this);
        } else {
            new DMSchema(m_typeTag, it.key(), it.value(), this);
        }
    }
}

DMRootObject::DMRootObject(DMAbstractObject* parent) : DMAbstractObject(parent, false, DbObject{}) {}

void DMRootObject::setTypeName(const QString& name)
{
    m_row.name = name;
    m_typeTag = name;
    m_typeTag.remove(' ');
    m_row.uniqueName = m_typeTag;
}

QVariant DMRootObject::attribute(DMAttributes attr) const
{
    if (attr == AttrTypeTag)
        return m_typeTag;
    return DMAbstractObject::attribute(attr);
}

bool DMRootObject::setAttribute(DMAttributes attr, QVariant value)
{
    if (attr == AttrTypeTag) {
        m_typeTag = value.toString();
        return true;
    }
    return DMAbstractObject::setAttribute(attr, value);
}

void DMRootObject::copyData(DMAbstractObject* other)
{
    DMAbstractObject::copyData(other);
}

void DMRootObject::write(QXmlStreamWriter& writer)
{
    if (m_childs.isEmpty())
        return;
    writer.writeStartElement(m_typeTag);
    for (DMAbstractObject* child : std::as_const(m_childs))
        child->write(writer);
    writer.writeEndElement();
}

} // namespace MorvaneDMWzd
