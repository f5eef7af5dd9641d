#include "model/DMColumn.h"

#include "model/DMDataType.h"
#include "model/DMTable.h"
#include "model/WizardContext.h"

namespace MorvaneDMWzd {

DMColumn::DMColumn(DMAbstractObject* parent) : DMAbstractObject(parent, false, DbObject{}) {}

DMColumn::DMColumn(const QDomElement& element, DMTable* table) : DMAbstractObject(table, false, DbObject{})
{
    m_export.clear();
    if (element.tagName().toLower() != "column")
        return;
    m_row.name = element.attribute("name");
    m_row.uniqueName = m_row.name;
    m_referenceName = m_row.name;
    m_targetName = element.attribute("target").isEmpty() ? m_row.name : element.attribute("target");
    m_export = element.attribute("export").isEmpty() ? QString("Yes") : element.attribute("export");
    m_nullable = element.attribute("nullable");
    const QDomElement type = element.firstChild().toElement();
    if (type.tagName().toLower() == "datatype") {
        m_dataType = new DMDataType(type, wizardContext::sourceVersion(), wizardContext::targetVersion());
        m_dataType->buildTargetType();
    }
}

DMColumn::~DMColumn()
{
    delete m_dataType;
}

const QString* DMColumn::heldText(DMAttributes attr) const
{
    static const TextSlot<DMColumn> table[] = {{AttrExport, &DMColumn::m_export}, {AttrNullable, &DMColumn::m_nullable}};
    return textSlot(*this, table, attr);
}

void DMColumn::copyData(DMAbstractObject* other)
{
    DMAbstractObject::copyData(other);
    auto* column = dynamic_cast<DMColumn*>(other);
    if (!column || column == this || !column->m_dataType)
        return;
    if (!m_dataType) {
        m_dataType = new DMDataType(nullptr);
        m_dataType->copyData(column->m_dataType);
    } else if (m_dataType->uniqueName() == column->m_dataType->uniqueName()) {
        m_dataType->setAttribute(AttrTargetType, column->m_dataType->attribute(AttrTargetType));
    }
}

bool DMColumn::needWrite() const
{
    if (m_dataType && m_dataType->needWrite())
        return true;
    if (m_export.toLower() == "no")
        return true;
    return m_targetName != m_referenceName;
}

void DMColumn::write(QXmlStreamWriter& writer)
{
    writer.writeStartElement("Column");
    writer.writeAttribute("NeedDepend", "1");
    writer.writeAttribute("name", m_row.name);
    if (m_targetName != m_row.name)
        writer.writeAttribute("target", m_targetName);
    writer.writeAttribute("nullable", m_nullable);
    if (m_export.toLower() == "no")
        writer.writeAttribute("export", m_export);
    if (m_dataType && m_dataType->needWrite())
        m_dataType->write(writer);
    writer.writeEndElement();
}

} // namespace MorvaneDMWzd
