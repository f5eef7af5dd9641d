#include "model/ProjectFile.h"

#include "database/DatabaseInfoHelper.h"
#include "model/DMColumn.h"
#include "model/DMDataType.h"
#include "model/DMDatabase.h"
#include "model/DMObject.h"
#include "model/DMRootObject.h"
#include "model/DMSchema.h"
#include "model/DMTable.h"

#include <QDomDocument>
#include <QFile>
#include <QStringList>

namespace MorvaneDMWzd::projectFile {

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" ?>";

// Characters outside XML 1.0's Char production.
bool xmlCarries(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(c))
            return false;
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
    }
    return true;
}

QString describe(DMAbstractObject* node)
{
    QString path = node->uniquePath();
    path.replace('\n', '/');
    return path.isEmpty() ? node->attribute(DMAbstractObject::AttrName).toString() : path;
}

QString checkNode(DMAbstractObject* node)
{
    for (int slot = 0; slot < DMAbstractObject::kAttributeCount; ++slot) {
        const QString value = node->attribute(static_cast<DMAbstractObject::DMAttributes>(slot)).toString();
        if (!xmlCarries(value))
            return QString("The project file cannot hold a character of \"%1\" (attribute %2 of %3).")
                .arg(describe(node), QString::number(slot), node->attribute(DMAbstractObject::AttrName).toString());
    }
    const DbObject& row = node->catalogueRow();
    for (const QString& value : {row.uniqueName, row.displayName, row.tableName}) {
        if (!xmlCarries(value))
            return QString("The project file cannot hold a character of the names of \"%1\".").arg(describe(node));
    }
    QHash<QString, QString> pairs;
    if (auto* procedure = dynamic_cast<DMStoredProcedure*>(node))
        pairs = procedure->parameters();
    else if (auto* view = dynamic_cast<DMView*>(node))
        pairs = view->columnTargets();
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        if (!xmlCarries(it.key()) || !xmlCarries(it.value()))
            return QString("The project file cannot hold a character of a mapped name of \"%1\".").arg(describe(node));
    }
    if (auto* column = dynamic_cast<DMColumn*>(node); column && column->dataType()) {
        if (QString error = checkNode(column->dataType()); !error.isEmpty())
            return QString("The project file cannot hold a character of the type of column \"%1\".")
                .arg(describe(node));
    }
    for (DMAbstractObject* child : node->childs()) {
        if (QString error = checkNode(child); !error.isEmpty())
            return error;
    }
    return {};
}

void writeRoot(QXmlStreamWriter& xml, const ProjectSourceFacts& facts)
{
    xml.writeStartElement("DatabaseInfo");
    xml.writeAttribute("DatabaseName", facts.databaseName);
    xml.writeAttribute("DbmsType", facts.dbmsType);
    xml.writeAttribute("DbmsName", facts.dbmsName);
    xml.writeAttribute("DbmsVersion", facts.dbmsVersion);
    xml.writeAttribute("MajorDbmsVersion", facts.majorDbmsVersion);
    xml.writeAttribute("MinorDbmsVersion", facts.minorDbmsVersion);
    xml.writeAttribute("DataDriverName", facts.dataDriverName);
    xml.writeAttribute("DataDriverVersion", facts.dataDriverVersion);
    xml.writeAttribute("ODBCVersion", facts.odbcVersion);
    xml.writeAttribute("active", "true");
    xml.writeAttribute("DataSourceName", facts.dataSourceName);
}

QString checkFacts(const ProjectSourceFacts& facts, const QString& systemSchemas)
{
    for (const QString& value : {facts.databaseName, facts.dbmsType, facts.dbmsName, facts.dbmsVersion,
                                 facts.majorDbmsVersion, facts.minorDbmsVersion, facts.dataDriverName,
                                 facts.dataDriverVersion, facts.odbcVersion, facts.dataSourceName}) {
        if (!xmlCarries(value))
            return "The project file cannot hold a character of the source connection's facts.";
    }
    if (!xmlCarries(systemSchemas))
        return "The project file cannot hold a character of the system schemas.";
    return {};
}

} // namespace

QString defaultSystemSchemas(const DB_VERSION_INFO& source)
{
    QStringList lines;
    for (const Vqe::U8CString& name : CDatabaseInfoHelper::GetDefaultSystemSchemas(source, false))
        lines.append(QString("        %1").arg(QString::fromUtf8(name.c_str())));
    return QString("\n%1\n    ").arg(lines.join("; \n"));
}

std::pair<bool, QString> readSystemSchemas(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {true, QString()};
    QDomDocument document;
    if (!document.setContent(QString::fromUtf8(file.readAll())))
        return {true, QString()};
    if (document.documentElement().tagName().toLower() != "databaseinfo")
        return {true, QString()};
    const QDomNodeList found = document.elementsByTagName("SystemSchemas");
    if (found.isEmpty())
        return {true, QString()};
    return {false, found.at(0).toElement().text()};
}

Vqe::MorvaneError NoObjectInPath(const QString& uniquePath)
{
    return Vqe::MorvaneError(QString(uniquePath).replace('\n', '/').toStdString(), "writing the preview project file",
                             "the path names no object");
}

QString unwritableText(DMDatabase* database)
{
    if (!database)
        return {};
    for (auto it = database->dbLinks().cbegin(); it != database->dbLinks().cend(); ++it) {
        if (!xmlCarries(it.key()) || !xmlCarries(it.value()))
            return QString("The project file cannot hold a character of the database link \"%1\".").arg(it.key());
    }
    for (DMDataType* type : database->getDataTypes()) {
        if (QString error = checkNode(type); !error.isEmpty())
            return QString("The project file cannot hold a character of the data type \"%1\".")
                .arg(type->attribute(DMAbstractObject::AttrTypeName).toString());
    }
    return checkNode(database);
}

// Why no project can be written from these facts and this tree, or "".
QString refusal(const ProjectSourceFacts& facts, const QString& systemSchemas, DMDatabase* database)
{
    const QString error = checkFacts(facts, systemSchemas);
    return error.isEmpty() ? unwritableText(database) : error;
}

namespace {

// The document of `selection` under the root of `facts`; `head` writes what
// the root holds before the selected objects. Refused, with the reason in
// `error`, when a text cannot be written; the node writers reach the
// wizard's connector and throw a Vqe::MorvaneError when there is none,
// whose text becomes the reason.
template <typename Head>
bool writeDocument(const ProjectSourceFacts& facts, const QString& systemSchemas, DMDatabase* selection, Head head,
                   QByteArray& out, QString& error)
{
    error = refusal(facts, systemSchemas, selection);
    if (!error.isEmpty())
        return false;
    QString buffer;
    QXmlStreamWriter xml(&buffer);
    xml.setAutoFormatting(true);
    try {
        writeRoot(xml, facts);
        head(xml);
        xml.writeStartElement("SelectedObjects");
        selection->write(xml);
        xml.writeEndElement();
        xml.writeEndElement();
    } catch (const Vqe::MorvaneError& failure) {
        error = QString::fromStdString(failure.what());
        return false;
    }
    xml.writeEndDocument();
    out = QByteArray(kDeclaration) + buffer.toUtf8();
    return true;
}

} // namespace

bool buildFull(const ProjectSourceFacts& facts, const QString& systemSchemas, DMDatabase* database, QByteArray& out,
               QString& error)
{
    return writeDocument(
        facts, systemSchemas, database,
        [&](QXmlStreamWriter& xml) {
            xml.writeTextElement("SystemSchemas", systemSchemas);
            database->writeGlobalSchemasMapping(xml);
        },
        out, error);
}

bool buildPreview(const ProjectSourceFacts& facts, DMDatabase* database, const QString& uniquePath, QByteArray& out,
                  QString& error)
{
    const QStringList parts = uniquePath.split("\n", Qt::KeepEmptyParts);
    if (parts.size() < 2)
        throw NoObjectInPath(uniquePath);
    DMAbstractObject* folderNode = database->find(parts[0], 0);
    DMAbstractObject* objectNode = database->find(uniquePath, 0);
    if (!folderNode || !objectNode) {
        error = QString("The object \"%1\" is not among the selected objects.").arg(QString(uniquePath).replace('\n', '/'));
        return false;
    }
    DMDatabase copy(nullptr);
    copy.copyData(database);
    auto* folder = new DMRootObject(static_cast<DMAbstractObject*>(&copy));
    folder->copyData(folderNode);
    DMAbstractObject* holder = folder;
    if (parts.size() >= 3) {
        auto* schema = new DMSchema(static_cast<DMAbstractObject*>(folder));
        if (DMAbstractObject* schemaNode = database->find(parts[0] + "\n" + parts[1], 0))
            schema->copyData(schemaNode);
        holder = schema;
    }
    DMAbstractObject* object = DMObjectFactory::Create(objectNode->type(), holder);
    if (object)
        object->copyData(objectNode);
    copy.setDataTypes(database->getDataTypes());

    return writeDocument(facts, QString(), &copy, [](QXmlStreamWriter&) {}, out, error);
}

} // namespace MorvaneDMWzd::projectFile
