#include "model/DMSchema.h"

#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMTable.h"

#include <type_traits>

namespace MorvaneDMWzd {

namespace {

// The node a folder's tag makes, from a catalogue row or a project file's
// element alike; a tag names its kind in the singular or the plural. The one
// difference: a catalogue's "triggers" folder lists overloaded triggers,
// where a project file keeps each trigger as one node.
template <class Source>
DMAbstractObject* createObject(const QString& lowerTag, Source& source, DMAbstractObject* parent)
{
    auto is = [&lowerTag](const char* kind) {
        return lowerTag == QLatin1String(kind) || lowerTag == QLatin1String(kind) + QLatin1Char('s');
    };
    if (is("table"))
        return new DMTable(source, parent);
    if (is("function"))
        return new DMOverloadedObject<DMAbstractObject::TypeOverloadedObject>(source, parent);
    if (is("storedprocedure"))
        return new DMStoredProcedure(source, parent);
    if constexpr (std::is_same_v<Source, const DbObject>) {
        if (lowerTag == QLatin1String("triggers"))
            return new DMOverloadedObject<DMAbstractObject::TypeTrigger>(source, parent);
    }
    if (is("trigger"))
        return new DMTrigger(source, parent);
    if (is("view"))
        return new DMView(source, parent);
    return new DMObject(source, parent);
}

} // namespace

DMAbstractObject* createObjectFromRow(const QString& lowerTag, const DbObject& row, DMAbstractObject* parent)
{
    return createObject(lowerTag, row, parent);
}

DMAbstractObject* createObjectFromElement(const QString& lowerTag, QDomElement& element, DMAbstractObject* parent)
{
    return createObject(lowerTag, element, parent);
}

DMSchema::DMSchema(const QString& folderTag, const QString& name, const DbStruct::DbSchemaObjectData& data,
                   DMRootObject* folder)
    : DMAbstractObject(folder, false, DbObject{})
{
    init(folderTag, name);
    m_schemaInfo = data.note;
    const QString lowerTag = m_childTag.toLower();
    for (const DbObject& row : data.objects)
        createObjectFromRow(lowerTag, row, this);
}

DMSchema::DMSchema(const QString& folderTag, const QString& name, QList<QDomElement> elements, DMRootObject* folder)
    : DMAbstractObject(folder, false, DbObject{})
{
    init(folderTag, name);
    const QString lowerTag = m_childTag.toLower();
    for (QDomElement& element : elements)
        createObjectFromElement(lowerTag, element, this);
}

DMSchema::DMSchema(DMAbstractObject* parent) : DMAbstractObject(parent, false, DbObject{}) {}

void DMSchema::init(const QString& folderTag, const QString& name)
{
    m_row.name = name;
    m_targetName = name;
    m_childTag = folderTag;
    m_childTag.remove(' ');
    m_childTag.chop(1);
    m_schemaName = name;
    m_row.uniqueName = name;
}

const QString* DMSchema::heldText(DMAttributes attr) const
{
    static const TextSlot<DMSchema> table[] = {
        {AttrTypeTag, &DMSchema::m_childTag},
        {AttrTargetSchema, &DMSchema::m_schemaName},
        {AttrOmitSchema, &DMSchema::m_removeSchemaFlag},
        {AttrSchemaNote, &DMSchema::m_schemaInfo},
    };
    return textSlot(*this, table, attr);
}

bool DMSchema::setAttribute(DMAttributes attr, QVariant value)
{
    switch (attr) {
    case AttrTargetName:
        m_targetName = value.toString().isEmpty() ? m_row.name : value.toString();
        for (DMAbstractObject* child : std::as_const(m_childs))
            child->setAttribute(AttrTargetSchema, m_targetName);
        return true;
    // Set and passed on to the children; these two answer false.
    case AttrOmitSchema:
        m_removeSchemaFlag = value.toString();
        for (DMAbstractObject* child : std::as_const(m_childs))
            child->setAttribute(AttrOmitSchema, m_removeSchemaFlag);
        return false;
    case AttrSchemaNote:
        m_schemaInfo = value.toString();
        return false;
    default:
        return DMAbstractObject::setAttribute(attr, value);
    }
}

void DMSchema::setTargetSchemaAttribute(QVariant value)
{
    if (!value.toString().isEmpty())
        m_targetName = value.toString();
}

void DMSchema::write(QXmlStreamWriter& writer)
{
    for (DMAbstractObject* child : std::as_const(m_childs))
        child->write(writer);
}

} // namespace MorvaneDMWzd
