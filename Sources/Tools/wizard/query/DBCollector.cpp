/*
 * Gives the wizard the stored body of one database object, or the columns of one table, read live
 * from the source. InitializeWith keeps the connection settings and makes the loader; a look-up
 * then lists the object on the loader's CDatabaseInfo, lets the same builder write its XML, and
 * returns that text whole through Result or cut down to one element through Body. The collector is
 * a single shared object, so a change of settings by one caller holds for the others too. A null
 * string means there was nothing to read.
 */
#include "query/DBCollector.h"

#include "interfaces/IVQDBDatabaseInfo.h"
#include "query/ObjectsInfoLoaderManager.h"
#include "shell/DMWizard.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace MorvaneDMWzd {
namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

} // namespace

DBCollector& DBCollector::GetInstance()
{
    // The plug-in's sessions log through the core's trace, a static of its
    // own: the loader goes when the application ends, before the statics.
    static DBCollector* collector = [] {
        auto* made = new DBCollector();
        // qAddPostRoutine takes a plain function pointer, so the lambda captures nothing and finds
        // the collector through GetInstance. By then the static is set, so the call does not
        // re-enter its initialisation.
        qAddPostRoutine([] { GetInstance().releaseLoader(); });
        return made;
    }();
    return *collector;
}

void DBCollector::releaseLoader()
{
    // With the loader null, Result and the look-ups through listedObject give null, and the next
    // InitializeWith makes a new loader whatever settings it gets.
    delete m_loader;
    m_loader = nullptr;
    m_dataSource.clear();
    m_userName.clear();
    m_password.clear();
}

DBCollector::~DBCollector() { delete m_loader; }

// Compares the wizard's fields with the settings kept by the last InitializeWith. Without a wizard
// there are no fields, so a missing loader alone decides.
bool DBCollector::NeedConnect()
{
    DMWizard* wizard = DMWizard::instance();
    if (!wizard)
        return m_loader == nullptr;
    const bool dsnType = wizard->fieldValue(QStringLiteral("SOURCEDATABASE_DSN_TYPE")).toBool();
    const QString source =
        wizard->fieldValue(QString::fromLatin1(dsnType ? "SOURCEDATABASE_DSN" : "SOURCEDATABASE_DSN_FILE")).toString();
    return source != m_dataSource || dsnType != m_dsnType ||
           wizard->fieldValue(QStringLiteral("SOURCEDATABASE_USERNAME")).toString() != m_userName ||
           wizard->fieldValue(QStringLiteral("SOURCEDATABASE_USERPASSWORD")).toString() != m_password;
}

bool DBCollector::Initialize(int dialect)
{
    DMWizard* wizard = DMWizard::instance();
    // Without a wizard the loader stays as it is, so settings given earlier to InitializeWith
    // remain in force.
    if (!wizard)
        return true;
    const bool dsnType = wizard->fieldValue(QStringLiteral("SOURCEDATABASE_DSN_TYPE")).toBool();
    return InitializeWith(
        wizard->fieldValue(QString::fromLatin1(dsnType ? "SOURCEDATABASE_DSN" : "SOURCEDATABASE_DSN_FILE")).toString(),
        dsnType, wizard->fieldValue(QStringLiteral("SOURCEDATABASE_USERNAME")).toString(),
        wizard->fieldValue(QStringLiteral("SOURCEDATABASE_USERPASSWORD")).toString(), dialect);
}

bool DBCollector::InitializeWith(const QString& dataSource, bool dsnType, const QString& userName,
                                 const QString& password, int dialect)
{
    // Unchanged settings keep the loader and whatever it has read. The result is true on this path
    // and the other, so a refused connection shows up later, as null texts from the look-ups.
    if (m_loader && dataSource == m_dataSource && dsnType == m_dsnType && userName == m_userName &&
        password == m_password)
        return true;
    m_dataSource = dataSource;
    m_dsnType = dsnType;
    m_userName = userName;
    m_password = password;
    delete m_loader;
    // Cleared before the new loader is made: if its constructor throws, the destructor must not
    // delete the old one a second time.
    m_loader = nullptr;
    m_loader = new ObjectsInfoLoaderManager(nullptr);
    m_loader->initialize(dataSource, userName, password, dialect);
    return true;
}

void DBCollector::Disconnect()
{
    // The loader and its settings stay, so a later look-up can connect again without another
    // InitializeWith.
    if (m_loader && m_loader->Connected())
        m_loader->Disconnect();
}

QString DBCollector::Result()
{
    if (!m_loader)
        return {};
    const char* xml = m_loader->databaseInfo()->builder().get_Xml();
    return xml ? QString::fromUtf8(xml) : QString();
}

QString DBCollector::Body()
{
    QDomDocument document;
    if (!document.setContent(Result()))
        return {};
    // The first child node must itself be the body element, in upper or lower case; a comment or
    // text before it gives null. A BODY element holding SELECT 1 gives "SELECT 1", with entities
    // already resolved.
    const QDomElement first = document.documentElement().firstChild().toElement();
    if (first.isNull() || first.tagName().toLower() != QLatin1String("body"))
        return {};
    return first.text();
}

// Needs a loader; listedObject has checked that before it calls.
void DBCollector::injectParameters()
{
    CDatabaseInfo* info = m_loader->databaseInfo();
    if (queryBuilderParams.isEmpty() || !info->session())
        return;
    for (auto it = queryBuilderParams.constBegin(); it != queryBuilderParams.constEnd(); ++it)
        info->session()->InjectQueryBuilderParam(utf8(it.key()).c_str(), utf8(it.value()).c_str());
}

CDatabaseInfo* DBCollector::listedObject(enVQDB_DATABASE_OBJECT type, bool columns, const std::string& schema,
                                         const std::string& name)
{
    if (!m_loader)
        return nullptr;
    CDatabaseInfo* info = m_loader->databaseInfo();
    // Without a session nothing can be read.
    if (!info->session())
        return nullptr;
    // The parameters go to the session before GetObjects, so that they are in place when the
    // catalogue is queried.
    injectParameters();
    Vqe::U8CString scratch;
    if (info->builder().GetObjects(type, scratch, columns, schema.c_str(), name.c_str()) != 0)
        return nullptr;
    return info;
}

QString DBCollector::GetObjectsBody(QString name, QString schema, enVQDB_DATABASE_OBJECT type)
{
    if (type == VQDB_DBO_UNKNOWN)
        return {};
    // Named strings, because the c_str() pointers are used in two separate calls and must outlive
    // both.
    const std::string schemaText = utf8(schema), nameText = utf8(name);
    CDatabaseInfo* info = listedObject(type, false, schemaText, nameText);
    if (!info)
        return {};
    info->builder().BuildObjectBody(type, schemaText.c_str(), nameText.c_str());
    return Body();
}

QString DBCollector::GetTableColumns(QString name, QString schema)
{
    // A source set by a test answers before the loader is touched, so no connection is needed.
    if (columnSource)
        return columnSource(name, schema);
    const std::string schemaText = utf8(schema), nameText = utf8(name);
    CDatabaseInfo* info = listedObject(VQDB_DBO_TABLE, true, schemaText, nameText);
    if (!info)
        return {};
    info->builder().BuildTableColumns(schemaText.c_str(), nameText.c_str());
    const char* errors = info->builder().get_Errors();
    m_loader->processErrorsXml(errors ? QString::fromUtf8(errors) : QString(), true);
    return Result();
}

QString DBCollector::GetObjectBody(QString name, QString folder, QString schema)
{
    // The folder is matched whole, in any case: "Views" is found, "view" is not. Tables give the
    // XML column document instead of a body, and an unknown folder gives a fixed text that is not
    // null.
    const QString type = folder.toLower();
    if (type == QLatin1String("views"))
        return GetViewBody(name, schema);
    if (type == QLatin1String("stored procedures"))
        return GetSPBody(name, schema);
    if (type == QLatin1String("triggers"))
        return GetTriggerBody(name, schema);
    if (type == QLatin1String("functions"))
        return GetFunctionBody(name, schema);
    if (type == QLatin1String("packages"))
        return GetPackageBody(name, schema);
    if (type == QLatin1String("user accounts"))
        return GetUserAccountBody(name, schema);
    if (type == QLatin1String("user defined types"))
        return GetUserDefinedTypeBody(name, schema);
    if (type == QLatin1String("sequences"))
        return GetSequenceBody(name, schema);
    if (type == QLatin1String("synonyms"))
        return GetSynonymBody(name, schema);
    if (type == QLatin1String("tables"))
        return GetTableColumns(name, schema);
    if (type == QLatin1String("macros"))
        return GetMacrosBody(name, schema);
    if (type == QLatin1String("exceptions"))
        return GetExceptionBody(name, schema);
    if (type == QLatin1String("events"))
        return GetEventBody(name, schema);
    return QStringLiteral("Unknown object type!!!");
}

} // namespace MorvaneDMWzd
