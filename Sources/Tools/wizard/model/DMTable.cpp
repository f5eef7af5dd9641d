#include "model/DMTable.h"

#include "model/DMColumn.h"
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "shell/DMWizard.h"
#include "query/DBCollector.h"
#include "connector/DBConnector.h"

#include <QDomDocument>

namespace MorvaneDMWzd {

DMTable::DMTable(const DbObject& row, DMAbstractObject* parent) : DMObject(row, parent)
{
    quoteDottedTargetName();
}

DMTable::DMTable(QDomElement& element, DMAbstractObject* parent) : DMObject(element, parent)
{
    if (element.tagName().toLower() != "table") {
        m_rowsSearchUsing.clear();
        return;
    }
    m_rowsSearchUsing = element.attribute("rows_search_using");
    m_rowsSearch = element.attribute("rows_search");
    const QDomElement columns = element.firstChild().toElement();
    if (columns.tagName().toLower() != "columns")
        return;
    for (QDomNode node = columns.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement())
            new DMColumn(node.toElement(), this);
    }
}

DMTable::DMTable(DMAbstractObject* parent) : DMObject(parent) {}

const QString* DMTable::heldText(DMAttributes attr) const
{
    static const TextSlot<DMTable> table[] = {{AttrRowsSearch, &DMTable::m_rowsSearch},
                                              {AttrRowsSearchUsing, &DMTable::m_rowsSearchUsing}};
    const QString* text = textSlot(*this, table, attr);
    return text ? text : DMObject::heldText(attr);
}

void DMTable::write(QXmlStreamWriter& writer)
{
    QString tag = m_parent ? m_parent->attribute(AttrTypeTag).toString() : QString();
    if (tag == "Tables")
        tag.chop(1);
    writer.writeStartElement(tag);
    writeBase(writer);
    writer.writeAttribute("rows_search", m_rowsSearch);
    writer.writeAttribute("rows_search_using", m_rowsSearchUsing);
    if (hasChilds()) {
        writer.writeStartElement("Columns");
        for (DMColumn* column : columns()) {
            if (column->needWrite())
                column->write(writer);
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

QList<DMColumn*> DMTable::columns() const
{
    QList<DMColumn*> result;
    for (DMAbstractObject* child : m_childs) {
        if (child->type() == TypeColumn) {
            if (auto* column = dynamic_cast<DMColumn*>(child))
                result.append(column);
        }
    }
    return result;
}

void DMTable::loadColumns()
{
    if (m_columnsLoaded)
        return;
    QString schema = m_parent && m_parent->type() == TypeSchema ? m_parent->attribute(AttrName).toString() : QString();
    QString table = m_row.name;
    DBConnector* connector = DMWizard::dbConnector();
    for (char quote : {connector->nameHelper.encloseOpen, connector->nameHelper.encloseClose}) {
        if (quote) {
            schema.remove(QChar::fromLatin1(quote));
            table.remove(QChar::fromLatin1(quote));
        }
    }
    const QString text = DBCollector::GetInstance().GetTableColumns(table, schema);
    if (text.isEmpty())
        return;
    QDomDocument document;
    if (!document.setContent("<root>" + text + "</root>"))
        return;
    const QDomElement list = document.documentElement().firstChild().toElement();
    if (list.tagName().toLower() != "columns")
        return;

    const QList<DMDataType*> globals =
        connector->selectedDatabase ? connector->selectedDatabase->getDataTypes() : QList<DMDataType*>();
    QList<DMColumn*> fresh;
    for (QDomNode node = list.firstChild(); !node.isNull(); node = node.nextSibling()) {
        auto* column = new DMColumn(node.toElement(), nullptr);
        fresh.append(column);
        if (DMDataType* type = column->dataType()) {
            for (DMDataType* global : globals) {
                if (global->belongs(type)) {
                    type->setParentType(global);
                    type->updateDependence();
                    QObject::connect(global, &DMDataType::targetTypeChanged, type, &DMDataType::updateDependence);
                    break;
                }
            }
        }
    }
    const QList<DMColumn*> old = columns();
    for (DMColumn* column : std::as_const(fresh)) {
        for (DMColumn* previous : old) {
            if (previous->attribute(AttrName).toString() == column->attribute(AttrName).toString())
                column->copyData(previous);
        }
    }
    for (DMColumn* previous : old) {
        removeChild(previous);
        delete previous;
    }
    for (DMColumn* column : std::as_const(fresh))
        addChild(column);
    // A list without a column is no answer to keep: the next look at the
    // table reads it again rather than showing an empty grid for good.
    m_columnsLoaded = !fresh.isEmpty();
}

void DMTable::reloadColumns()
{
    m_columnsLoaded = false;
    clear();
    loadColumns();
}

} // namespace MorvaneDMWzd
