/*
 * Turns a catalogue row or a project-file element into an object node and writes the node back as
 * an element. The source side of a node lives in m_row, while target names, texts and name pairs
 * are members beside it. DMObject::write opens the element and calls the virtual writeBase for its
 * attributes, so overloads and triggers replace only writeBase; procedures and views replace write
 * because they add a nested list. When reading, the DMObject constructor takes the common
 * attributes first, and derived constructors then overwrite parts of the row.
 */
#include "model/DMObject.h"

#include "dbms/IdentifierRules.h"
#include "model/WizardContext.h"

namespace MorvaneDMWzd {

namespace {

bool underSchema(const DMAbstractObject* node)
{
    return node->parent() && node->parent()->type() == DMAbstractObject::TypeSchema;
}

} // namespace

// The target schema is copied from the parent's target name at this moment. Under a parent that is
// not a schema it stays empty, which writeTargetNames takes as having no target schema.
DMObject::DMObject(const DbObject& row, DMAbstractObject* parent) : DMAbstractObject(parent, true, row)
{
    m_targetName = m_row.name;
    if (parent && parent->type() == TypeSchema)
        m_targetSchema = parent->attribute(AttrTargetName).toString();
}

DMObject::DMObject(QDomElement& element, DMAbstractObject* parent) : DMAbstractObject(parent, true, DbObject{})
{
    m_row.name = element.attribute("name");
    // The unique name defaults to the plain name; overloads, triggers and procedures replace it
    // when their element carries a specific name or a table.
    m_row.uniqueName = m_row.name;
    m_targetName = m_row.name;
    if (!element.attribute("target_schema").isEmpty())
        m_targetSchema = element.attribute("target_schema");
    if (!element.attribute("target_name").isEmpty())
        m_targetName = element.attribute("target_name");
    // writeTargetNames leaves the pair out when it equals the source names, so a missing schema
    // has to come from the parent here.
    if (m_targetSchema.isEmpty() && parent && parent->type() == TypeSchema)
        m_targetSchema = parent->attribute(AttrTargetName).toString();
    if (element.hasAttribute("object_type")) {
        bool ok = false;
        const int kind = element.attribute("object_type").toInt(&ok);
        // Only the low byte is kept: 258 becomes 2. Text that is not a number gives Plain.
        m_row.subtype = ok ? static_cast<std::uint8_t>(kind & 0xff) : Plain;
    }
}

DMObject::DMObject(DMAbstractObject* parent) : DMAbstractObject(parent, false, DbObject{}) {}

const QString* DMObject::heldText(DMAttributes attr) const
{
    // The table holds pointers to members, not to one object's strings, so a single static table
    // serves all instances and *this picks the object.
    static const TextSlot<DMObject> table[] = {
        {AttrTargetSchema, &DMObject::m_targetSchema},
        {AttrOmitSchema, &DMObject::m_removeSchemaFlag},
        {AttrSourceText, &DMObject::m_sourceText},
        {AttrTargetText, &DMObject::m_convertedText},
    };
    return textSlot(*this, table, attr);
}

// The catalogue's subtype as a text: the object's kind, which a table's
// type names too.
QVariant DMObject::attribute(DMAttributes attr) const
{
    if (attr == AttrTableKind || attr == AttrTableType)
        return subtypeText(m_row.subtype);
    return DMAbstractObject::attribute(attr);
}

bool DMObject::setAttribute(DMAttributes attr, QVariant value)
{
    if (attr != AttrTableKind && attr != AttrTableType)
        return DMAbstractObject::setAttribute(attr, value);
    // Both attributes share this one byte, so setting the kind also changes what the type reads
    // back, and the other way round.
    m_row.subtype = subtypeFromText(value.toString());
    return true;
}

QString DMObject::elementTag() const
{
    if (!m_parent)
        return {};
    // The parent decides the tag: "Views" directly under a root node gives "View", while a tag
    // that comes from a schema is used unchanged.
    QString tag = m_parent->attribute(AttrTypeTag).toString();
    if (m_parent->type() == TypeRoot)
        tag.chop(1);
    return tag;
}

void DMObject::write(QXmlStreamWriter& writer)
{
    writer.writeStartElement(elementTag());
    writeBase(writer);
    writer.writeEndElement();
}

void DMObject::writeSchemaAndName(QXmlStreamWriter& writer)
{
    // The schema written is the parent's source name; its target name travels separately through
    // writeTargetNames.
    if (underSchema(this))
        writeAttribute(writer, "schema", m_parent->attribute(AttrName).toString());
    writeAttribute(writer, "name", m_row.name);
}

void DMObject::quoteDottedTargetName()
{
    if (wizardContext::sourceVersion().dbmsType != VQDB_DB_MSSQL)
        return;
    const DB_VERSION_INFO target = wizardContext::targetVersion();
    const char open = GetDBMSEncloseOpenAsChar(target);
    const char close = GetDBMSEncloseCloseAsChar(target);
    // Left alone when the target has no opening quote, when the name already starts with it, or
    // when there is no dot. With double quotes on both sides, a.b becomes "a.b", and a second call
    // stops at the leading quote.
    if (open == 0 || m_targetName.startsWith(QChar::fromLatin1(open)) || !m_targetName.contains('.'))
        return;
    // Kept in the node, so a later write does not wrap the name again.
    m_targetName = QChar::fromLatin1(open) + m_targetName + (close ? QString(QChar::fromLatin1(close)) : QString());
}

void DMObject::writeTargetNames(QXmlStreamWriter& writer)
{
    // The flag is compared without regard to case. For source dbo.Orders, a target of dbo.Orders
    // writes nothing, while sales.Orders writes both attributes, even though the name itself is
    // the same.
    if (m_removeSchemaFlag.toLower() != "yes" && !m_targetSchema.isEmpty()) {
        const QString parentName = m_parent ? m_parent->attribute(AttrName).toString() : QString();
        if (parentName + "." + m_row.name != m_targetSchema + "." + m_targetName) {
            // Both always: the converter pairs them.
            writer.writeAttribute("target_schema", m_targetSchema);
            writer.writeAttribute("target_name", m_targetName);
        }
        return;
    }
    // Reached when the schema is to be omitted or none is set: the name then stands alone and is
    // written only if it differs.
    if (m_targetName != m_row.name)
        writer.writeAttribute("target_name", m_targetName);
}

void DMObject::writeBase(QXmlStreamWriter& writer)
{
    writeSchemaAndName(writer);
    // Must come before writeTargetNames, which writes the m_targetName this call may change.
    // Saving can therefore alter the node.
    quoteDottedTargetName();
    writeTargetNames(writer);
    if (m_row.subtype != Plain)
        writer.writeAttribute("object_type", QString::number(m_row.subtype));
}

template <int N>
QVariant DMOverloadedObject<N>::attribute(DMAttributes attr) const
{
    switch (attr) {
    case AttrDisplayName:
        return this->m_row.displayName;
    case AttrSpecificName:
        return this->m_row.uniqueName;
    default:
        return DMObject::attribute(attr);
    }
}

template <int N>
bool DMOverloadedObject<N>::setAttribute(DMAttributes attr, QVariant value)
{
    switch (attr) {
    case AttrDisplayName:
        this->m_row.displayName = value.toString();
        return true;
    case AttrSpecificName:
        return false; // the specific name is the unique name: not changed through a slot
    default:
        return DMObject::setAttribute(attr, value);
    }
}

// Runs from the constructor after DMObject has set the unique name to the plain name. Either
// attribute alone is enough to mark the node as Overloaded.
template <int N>
void DMOverloadedObject<N>::readOverload(const QDomElement& element)
{
    const QString specific = element.attribute("specific_name");
    if (!specific.isEmpty()) {
        this->m_row.subtype = Overloaded;
        this->m_row.uniqueName = specific;
    }
    const QString display = element.attribute("display_name");
    if (!display.isEmpty()) {
        this->m_row.subtype = Overloaded;
        this->m_row.displayName = display;
    }
}

template <int N>
void DMOverloadedObject<N>::writeBase(QXmlStreamWriter& writer)
{
    this->writeSchemaAndName(writer);
    this->writeTargetNames(writer);
    // The unique name goes out under the attribute that readOverload reads back. No object_type is
    // written, since reading either of these two sets the subtype.
    DMAbstractObject::writeAttribute(writer, "specific_name", this->m_row.uniqueName);
    DMAbstractObject::writeAttribute(writer, "display_name", this->m_row.displayName);
}

// The template's members are defined in this source file, so other files link only against the
// instantiations listed here. Using another N needs a line of its own.
template class DMOverloadedObject<DMAbstractObject::TypeOverloadedObject>;
template class DMOverloadedObject<DMAbstractObject::TypeTrigger>;

DMTrigger::DMTrigger(QDomElement& element, DMAbstractObject* parent) : DMOverloadedObject(element, parent)
{
    // The base constructor has already run readOverload; a table overrides its result. For a
    // trigger trg on Orders the display name becomes "(Orders)" and the unique name "trg_Orders".
    // Without a table the row stays as the base left it.
    const QString table = element.attribute("table");
    if (!table.isEmpty()) {
        // As the catalogue read names triggers that share a name.
        m_row.subtype = Overloaded;
        m_row.displayName = "(" + table + ")";
        m_row.tableName = table;
        m_row.uniqueName = m_row.name + "_" + table;
    }
}

QVariant DMTrigger::attribute(DMAttributes attr) const
{
    if (attr == AttrTriggerTable)
        return m_row.tableName;
    return DMOverloadedObject::attribute(attr);
}

bool DMTrigger::setAttribute(DMAttributes attr, QVariant value)
{
    if (attr == AttrTriggerTable) {
        // Changes the table alone: displayName and uniqueName keep their values, though both were
        // built from the table when the node was read from a file.
        m_row.tableName = value.toString();
        return true;
    }
    return DMOverloadedObject::setAttribute(attr, value);
}

void DMTrigger::writeBase(QXmlStreamWriter& writer)
{
    writeSchemaAndName(writer);
    writeTargetNames(writer);
    // Only a trigger whose name is shared carries a display name; its table
    // rebuilds the unique name when the file is read back.
    if (!m_row.displayName.isEmpty())
        writeAttribute(writer, "table", m_row.tableName);
}

namespace {

// The list element `listTag` holding an element `tag` for each pair, in key
// order: a hash's own order changes from run to run, and a project saved
// twice unchanged must give the same file.
void writeNameTargetPairs(QXmlStreamWriter& writer, const char* listTag, const char* tag,
                          const QHash<QString, QString>& pairs)
{
    writer.writeStartElement(listTag);
    QStringList keys = pairs.keys();
    keys.sort();
    for (const QString& key : std::as_const(keys)) {
        // Attributes written after writeEmptyElement belong to that element, and the writer closes
        // it by itself, so there is no matching end call.
        writer.writeEmptyElement(tag);
        writer.writeAttribute("name", key);
        writer.writeAttribute("target", pairs.value(key));
    }
    writer.writeEndElement();
}

// A procedure's parameters or a view's columns, taken from another object
// of the same kind (another kind has none to give).
template <class Kind>
void copyNameTargetPairs(Kind* self, DMAbstractObject* other, QHash<QString, QString> Kind::*pairs)
{
    // Replaces the whole hash rather than merging into it. The cast yields null for another kind,
    // and copying from itself is skipped.
    if (auto* same = dynamic_cast<Kind*>(other); same && same != self)
        self->*pairs = same->*pairs;
}

} // namespace

void readNameTargetPairs(const QDomElement& element, QHash<QString, QString>& out)
{
    // The first firstChild is the list element, the second its first entry. An element without
    // children gives null nodes, so the loop does not run. Entries are added to what `out` already
    // holds, and a repeated name keeps its last target.
    for (QDomElement entry = element.firstChild().firstChild().toElement(); !entry.isNull();
         entry = entry.nextSibling().toElement())
        out[entry.attribute("name")] = entry.attribute("target");
}

DMStoredProcedure::DMStoredProcedure(QDomElement& element, DMAbstractObject* parent) : DMObject(element, parent)
{
    // Repeats the steps of readOverload, because this class derives from DMObject directly and
    // does not have that method.
    const QString specific = element.attribute("specific_name");
    if (!specific.isEmpty()) {
        m_row.subtype = Overloaded;
        m_row.uniqueName = specific;
    }
    const QString display = element.attribute("display_name");
    if (!display.isEmpty()) {
        m_row.subtype = Overloaded;
        m_row.displayName = display;
    }
    readNameTargetPairs(element, m_parameters);
}

void DMStoredProcedure::copyData(DMAbstractObject* other)
{
    DMObject::copyData(other);
    copyNameTargetPairs(this, other, &DMStoredProcedure::m_parameters);
}

void DMStoredProcedure::write(QXmlStreamWriter& writer)
{
    writer.writeStartElement(elementTag());
    // Attributes have to be written before the Parameters list: the stream writer accepts them
    // only right after the start tag.
    writeSchemaAndName(writer);
    writeTargetNames(writer);
    writeAttribute(writer, "specific_name", m_row.uniqueName);
    writeAttribute(writer, "display_name", m_row.displayName);
    if (!m_parameters.isEmpty())
        writeParameters(writer);
    writer.writeEndElement();
}

void DMStoredProcedure::writeParameters(QXmlStreamWriter& writer)
{
    writeNameTargetPairs(writer, "Parameters", "Parameter", m_parameters);
}

DMView::DMView(QDomElement& element, DMAbstractObject* parent) : DMObject(element, parent)
{
    readNameTargetPairs(element, m_columnTargets);
}

void DMView::copyData(DMAbstractObject* other)
{
    DMObject::copyData(other);
    copyNameTargetPairs(this, other, &DMView::m_columnTargets);
}

void DMView::write(QXmlStreamWriter& writer)
{
    writer.writeStartElement(elementTag());
    // As with procedures, the attributes go first and the nested column list after them.
    writeBase(writer);
    if (!m_columnTargets.isEmpty())
        writeColumns(writer);
    writer.writeEndElement();
}

void DMView::writeColumns(QXmlStreamWriter& writer)
{
    writeNameTargetPairs(writer, "Columns", "Column", m_columnTargets);
}

DMQuery::DMQuery(DMAbstractObject* parent) : DMAbstractObject(parent, false, DbObject{})
{
    // The fixed name is the node's only content; its write is empty, so it adds nothing to a
    // project file.
    m_row.name = "Query";
}

} // namespace MorvaneDMWzd
