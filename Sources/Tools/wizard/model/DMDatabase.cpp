/*
 * Builds the database node from a read object tree or from a project file, writes it back as XML,
 * and supplies the model root above it. A project file is taken in order: connection facts, then
 * folders and data-type rows, then schema and link targets, which need the folders to exist.
 * Data-type rows are owned through m_typeMap and m_readTypes, while m_dataTypes is the ordered,
 * borrowed list that writing walks. loadGlobalMapping replaces those rows for a pair of databases
 * and carries earlier choices over. The model root borrows its database node and detaches it
 * before going away.
 */
#include "model/DMDatabase.h"

#include "accessories/Accessories.h"
#include "datatypes/DataTypeRegistry.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "model/DMDataType.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "shell/DMWizard.h"
#include "pages/objects/DbObjectsPage.h"

#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <algorithm>

namespace MorvaneDMWzd {

namespace {

// The root attributes of the project file, in the order of attributes 31..41.
constexpr const char* kFactAttributes[11] = {"DataSourceName",  "DatabaseName",      "DbmsType",
                                             "DbmsName",        "DbmsVersion",       "MajorDbmsVersion",
                                             "MinorDbmsVersion", "DataDriverName",   "DataDriverVersion",
                                             "ODBCVersion",     "active"};

} // namespace

DMDatabase::DMDatabase(DMAbstractObject* parent) : DMAbstractObject(parent, false, DbObject{})
{
    m_row.name = "Database";
}

DMDatabase::DMDatabase(const DbStruct& read, DMAbstractObject* parent) : DMDatabase(parent)
{
    build(read);
}

// A failed read does not throw; the node stays empty and readError tells why, so a caller has to
// ask for it.
DMDatabase::DMDatabase(QString path, DMAbstractObject* parent) : DMDatabase(parent)
{
    readProjectFile(path);
}

DMDatabase::~DMDatabase()
{
    // The folders first: columns' types may be tied to the global rows.
    clear();
    releaseDataTypes();
}

// Deletes the rows held by the two owning containers and only empties m_dataTypes. Rows handed in
// through setDataTypes are in neither container and stay with their owner. Copies of the list
// taken earlier through getDataTypes dangle for the deleted rows.
void DMDatabase::releaseDataTypes()
{
    qDeleteAll(m_typeMap);
    m_typeMap.clear();
    qDeleteAll(m_readTypes);
    m_readTypes.clear();
    m_dataTypes.clear();
}

void DMDatabase::build(const DbStruct& read)
{
    // Clearing first makes a second build replace the tree instead of adding to it.
    clear();
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        new DMRootObject(it.key(), it.value(), this);
}

// Looks exactly two levels down, at the children of each folder; the type check is what makes the
// static_cast valid. The returned pointers still belong to the tree.
QList<DMSchema*> DMDatabase::schemas() const
{
    QList<DMSchema*> result;
    for (DMAbstractObject* folder : m_childs) {
        for (DMAbstractObject* child : folder->childs()) {
            if (child->type() == TypeSchema)
                result.append(static_cast<DMSchema*>(child));
        }
    }
    return result;
}

void DMDatabase::omitSchemaName(QString value)
{
    for (DMSchema* schema : schemas())
        schema->setAttribute(AttrOmitSchema, value);
}

// Gives the same target name to each schema in the tree, whatever it had before.
void DMDatabase::replaceSchemaName(QString value)
{
    for (DMSchema* schema : schemas())
        schema->setAttribute(AttrTargetName, value);
}

bool DMDatabase::containsRootType(QString name)
{
    // Folder lookups use names without spaces, so "Linked Servers" is searched as "LinkedServers".
    // The parameter is a copy, and the caller's string is unchanged.
    name.remove(' ');
    return find(name, 0) != nullptr;
}

QVariant DMDatabase::attribute(DMAttributes attr) const
{
    // The facts are indexed by distance from the first fact attribute: AttrDataSourceName is slot
    // 0 and AttrActive is slot 10. The enum values between them must stay contiguous and in the
    // order of kFactAttributes, since the file reader fills the slots by table position.
    if (attr >= AttrDataSourceName && attr <= AttrActive)
        return m_facts[attr - AttrDataSourceName];
    return DMAbstractObject::attribute(attr);
}

bool DMDatabase::setAttribute(DMAttributes attr, QVariant value)
{
    if (attr >= AttrDataSourceName && attr <= AttrActive) {
        m_facts[attr - AttrDataSourceName] = value.toString();
        return true;
    }
    return DMAbstractObject::setAttribute(attr, value);
}

void DMDatabase::copyData(DMAbstractObject* other)
{
    DMAbstractObject::copyData(other);
    // Of the database's own members only the link mapping is copied here; facts and data-type rows
    // stay as they were. Another kind of node fails the cast and adds nothing beyond the base
    // copy.
    if (auto* database = dynamic_cast<DMDatabase*>(other); database && database != this)
        m_dbLinks = database->m_dbLinks;
}

void DMDatabase::sort()
{
    // Orders the folders themselves; their contents are sorted by DMModelRootObject::sort.
    std::sort(m_childs.begin(), m_childs.end(), accessories::dmRootObjectLessThan);
}

// Writes the block that readProjectFile takes back: the folder's type tag serves as the element
// name, by which the reader finds the folder again. The MappingOptions element is written even
// when nothing goes into it.
void DMDatabase::writeGlobalSchemasMapping(QXmlStreamWriter& writer)
{
    writer.writeStartElement("MappingOptions");
    for (DMAbstractObject* folder : std::as_const(m_childs)) {
        if (!folder->hasChilds())
            continue;
        writer.writeStartElement(folder->attribute(AttrTypeTag).toString());
        writer.writeStartElement("Schemas");
        for (DMAbstractObject* child : folder->childs()) {
            // An empty element takes the attributes written next and closes itself, so it has no
            // writeEndElement of its own.
            writer.writeEmptyElement("Schema");
            writer.writeAttribute("name", child->attribute(AttrName).toString());
            writer.writeAttribute("target", child->attribute(AttrTargetName).toString());
        }
        writer.writeEndElement();
        writer.writeEndElement();
    }
    if (!m_dbLinks.isEmpty()) {
        writer.writeStartElement("DBLinks");
        for (auto it = m_dbLinks.cbegin(); it != m_dbLinks.cend(); ++it) {
            writer.writeEmptyElement("DBLink");
            writer.writeAttribute("name", it.key());
            writer.writeAttribute("target", it.value());
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
}

void DMDatabase::write(QXmlStreamWriter& writer)
{
    // A written longer variant of a type name takes every shorter variant of
    // the same name along, so the converter sees the whole range.
    QMap<QString, int> longest;
    // This pass has to finish before the first row is written, because a shorter variant may stand
    // ahead of the longer one in the list.
    for (DMDataType* type : std::as_const(m_dataTypes)) {
        if (type->needWrite())
            longest[type->attribute(AttrTypeName).toString()] = type->attribute(AttrLength).toString().toInt();
    }
    writer.writeStartElement("ResolvedDataTypes");
    for (DMDataType* type : std::as_const(m_dataTypes)) {
        const QString name = type->attribute(AttrTypeName).toString();
        // With 4000 recorded for a name, a row of that name with length 100 is forced out. A
        // length that is missing or not a number counts as 0.
        if (longest.contains(name) && type->attribute(AttrLength).toString().toInt() < longest.value(name))
            type->setForceWrite();
        // Called for each row; the row itself decides whether it puts anything out.
        type->write(writer);
    }
    writer.writeEndElement();
    for (DMAbstractObject* folder : std::as_const(m_childs))
        folder->write(writer);
}

void DMDatabase::readProjectFile(const QString& path)
{
    // A project that has no file yet is a new one; a file that is there and
    // does not read whole is named, and nothing of it is taken.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_readError = QObject::tr("The project file %1 cannot be read: %2.").arg(shown, file.errorString());
        return;
    }
    QDomDocument document;
    QString fault;
    int line = 0, column = 0;
    // The bytes are decoded as UTF-8 before parsing, and the parser's message and position go into
    // the error text.
    if (!document.setContent(QString::fromUtf8(file.readAll()), &fault, &line, &column)) {
        m_readError = QObject::tr("The project file %1 cannot be read: %2 at line %3, column %4. No object of it "
                                  "is selected; choose the objects again, and the next save replaces the file.")
                          .arg(shown, fault, QString::number(line), QString::number(column));
        return;
    }
    const QDomElement root = document.documentElement();
    // The root name is compared without regard to case, but the message shows it as it stands in
    // the file.
    if (root.tagName().toLower() != "databaseinfo") {
        m_readError = QObject::tr("The project file %1 cannot be read: its root element is <%2>, not <databaseinfo>. "
                                  "No object of it is selected; choose the objects again, and the next save "
                                  "replaces the file.")
                          .arg(shown, root.tagName());
        return;
    }
    // An attribute absent from the root leaves an empty string in its slot.
    for (int i = 0; i < 11; ++i)
        m_facts[i] = root.attribute(kFactAttributes[i]);

    const QDomNodeList selected = document.elementsByTagName("SelectedObjects");
    // The section is read only when the document holds exactly one such element; otherwise no
    // folders or rows are made, while the facts above are kept.
    if (selected.size() == 1) {
        for (QDomNode node = selected.at(0).firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!node.isElement())
                continue;
            QDomElement element = node.toElement();
            QString tag = element.tagName();
            tag.remove(' ');
            if (accessories::containsGroup(tag)) {
                // The element is renamed to the type name before the folder is built from it, so
                // the folder's constructor sees that name and not the tag from the file.
                element.setTagName(accessories::typeNameByTag(tag));
                new DMRootObject(element, this);
            } else if (element.tagName() == "ResolvedDataTypes") {
                for (QDomNode row = element.firstChild(); !row.isNull(); row = row.nextSibling()) {
                    auto* type = new DMDataType(row.toElement(), DB_VERSION_INFO{}, DB_VERSION_INFO{});
                    // The row goes into both lists: this one makes the node its owner, the next
                    // one makes it visible to getDataTypes and write.
                    m_readTypes.append(type);
                    m_dataTypes.append(type);
                }
            }
        }
    }

    // Comes after the selected objects because targets are set on folders and schemas that already
    // exist; an entry whose folder or schema is not found is passed over. Without a MappingOptions
    // element the loop does not run.
    const QDomElement mapping = root.firstChildElement("MappingOptions");
    for (QDomNode node = mapping.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement element = node.toElement();
        const QString tag = element.tagName();
        if (DMAbstractObject* folder = find(tag, 0); folder && folder->type() == TypeRoot) {
            const QDomElement schemas = element.firstChildElement("Schemas");
            for (QDomElement entry = schemas.firstChildElement("Schema"); !entry.isNull();
                 entry = entry.nextSiblingElement("Schema")) {
                DMAbstractObject* schema = folder->find(entry.attribute("name"), 0);
                if (schema && schema->type() == TypeSchema)
                    static_cast<DMSchema*>(schema)->setTargetSchemaAttribute(entry.attribute("target"));
            }
        } else if (tag == "DBLinks") {
            for (QDomElement link = element.firstChildElement("DBLink"); !link.isNull();
                 link = link.nextSiblingElement("DBLink"))
                m_dbLinks[link.attribute("name")] = link.attribute("target");
        }
    }
}

// Rebuilds the global rows from the source's type list. The new rows belong to this node through
// the type map, and pointers to its former rows are invalid after the call.
void DMDatabase::loadGlobalMapping(DB_VERSION_INFO source, DB_VERSION_INFO target, QList<DMDataType*> previous)
{
    // The earlier choices are taken before the old rows go: the previous list
    // may be this node's own.
    QList<QPair<QString, QVariant>> choices;
    // Choices are kept as copies of name and target text, so they outlive the rows they came from.
    // Null entries are skipped.
    for (DMDataType* row : std::as_const(previous)) {
        if (row)
            choices.append({row->uniqueName(), row->attribute(AttrTargetType)});
    }
    releaseDataTypes();

    CXMLDatabaseInfoBuilder builder{std::shared_ptr<IVQDBDatabaseSession>()};
    for (const SDataTypeParams& entry : VQDB::GetDBMSDataTypeParamsList(source)) {
        Vqe::U8CString run;
        builder.GetDBMSToDBMSDataTypeMapping(target, entry.name, entry.name,
                                             static_cast<std::uint64_t>(entry.maxColumnSize),
                                             static_cast<std::uint64_t>(entry.maxLeadingPrecision), entry.maxScale,
                                             run, &source);
        QDomDocument document;
        // An entry whose mapping text is not well-formed gives no rows, and the rest of the list
        // is still processed.
        if (!document.setContent("<root>" + QString::fromUtf8(run.c_str()) + "</root>"))
            continue;
        for (QDomNode node = document.documentElement().firstChild(); !node.isNull(); node = node.nextSibling()) {
            auto* row = new DMDataType(node.toElement(), source, target);
            // Fills the default and, as long as there is no choice, the target. The target is not
            // part of the unique name, so doing this before the duplicate check does not affect
            // the check.
            row->buildTargetType(entry.name, static_cast<long>(entry.vqdbDataType));
            // The first row with a unique name wins. A repeated one is deleted at once, as neither
            // container has taken it yet.
            if (m_typeMap.contains(row->uniqueName())) {
                delete row;
                continue;
            }
            m_typeMap.insert(row->uniqueName(), row);
            m_dataTypes.append(row);
        }
    }
    // Runs after the rows are complete, so a choice replaces the computed default target. A choice
    // whose unique name has no new row is dropped.
    for (const auto& [name, choice] : std::as_const(choices)) {
        for (DMDataType* row : std::as_const(m_dataTypes)) {
            if (row->uniqueName() == name)
                row->setAttribute(AttrTargetType, choice);
        }
    }
}

// The new database node is not deleted by this root; whoever uses this constructor has to fetch it
// through dmDatabase and take care of it.
DMModelRootObject::DMModelRootObject(DMAbstractObject* parent) : DMModelRootObject(new DMDatabase(nullptr))
{
    if (parent)
        parent->addChild(this, false);
}

DMModelRootObject::DMModelRootObject(DMDatabase* database) : DMAbstractObject(nullptr, false, DbObject{}),
                                                             m_database(database)
{
    m_row.name = "Objects";
    m_targetName = "Description";
    if (database) {
        // Leaves the old parent first, so the node is not listed under two parents at once.
        if (database->parent())
            database->parent()->removeChild(database);
        addChild(database, false);
    }
}

DMModelRootObject::~DMModelRootObject()
{
    // The database node outlives the root: it belongs to its holder.
    for (DMAbstractObject* child : std::as_const(m_childs))
        child->setParent(nullptr);
    clearChildsList();
}

// Searches the current children instead of relying on the pointer given at construction, so the
// answer follows the tree and is null when no database node is there.
DMDatabase* DMModelRootObject::dmDatabase() const
{
    for (DMAbstractObject* child : m_childs) {
        if (child->type() == TypeDatabase)
            return static_cast<DMDatabase*>(child);
    }
    return nullptr;
}

void DMModelRootObject::sort()
{
    // Sorts inside each folder and leaves the order of the folders alone.
    for (DMAbstractObject* database : std::as_const(m_childs)) {
        for (DMAbstractObject* folder : database->childs())
            folder->sort();
    }
}

// Gives an empty list when there is no database node. With 12 objects and 2 queries the list
// starts with Total 14 and Queries 2, followed by the folders' own counts.
QList<QPair<QString, int>> DMModelRootObject::getSelectionInfo() const
{
    QList<QPair<QString, int>> info;
    DMDatabase* database = dmDatabase();
    if (!database)
        return info;
    int queries = 0;
    if (DMWizard* wizard = DMWizard::instance()) {
        // Queries count only while the page's mode selector stands at index 1. Without a wizard,
        // or with another kind of page in that place, the number stays 0.
        if (auto* page = dynamic_cast<DbObjectsPage*>(wizard->specificPage(3));
            page && page->modeSelector()->currentIndex() == 1)
            queries = page->queryCount();
    }
    info.append({"Total", database->objectsCount() + queries});
    info.append({"Queries", queries});
    for (DMAbstractObject* folder : database->childs())
        info.append({folder->attribute(AttrName).toString(), folder->objectsCount()});
    return info;
}

} // namespace MorvaneDMWzd
