// The builder's frame: the DatabaseInfo document as a whole, its object
// sections, the object maps and the error list.
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

#include "dbinfoxml/BuilderText.h"
#include "dbms/VQDBObjectTypes.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"
#include "session/DatabaseSession.h"

#include <stdexcept>
#include <utility>

using namespace VQDB::XmlBuilderDetail;

namespace {

struct SectionRow {
    const char* section;
    std::int64_t bit;
    int objectType;
    const char* watchPoint;
};

constexpr SectionRow kSections[] = {
    {"Tables", 0x1, 0, "strTablesXml"},
    {"Views", 0x4, 2, "strViewsXml"},
    {"StoredProcedures", 0x40, 6, "strStoredProceduresXml"},
    {"Functions", 0x80, 7, "strFunctionsXml"},
    {"Triggers", 0x100, 8, "strTriggersXml"},
    {"Packages", 0x200, 9, "strPackagesXml"},
    {"UserAccounts", 0x10, 4, "strUserAccountsXml"},
    {"UserDefinedTypes", 0x1000, 12, "strUserDefinedTypesXml"},
    {"Sequences", 0x20, 5, "strSequencesXml"},
    {"Synonyms", 0x8, 3, "strSynonymsXml"},
    {"Macros", 0x4000, 14, "strMacrosXml"},
    {"Exceptions", 0x8000, 15, "strExceptionsXml"},
    {"Events", 0x10000, 16, "strEventsXml"},
};

void WriteWatchPoint(const char* name)
{
    std::string report = CProfilerWrapper::GetWatchPoint(name);
    if (!report.empty())
        CLogWrapper::WriteProfile(report.c_str());
}

Vqe::U8CString MapKey(const char* schema, const char* name)
{
    Vqe::U8CString key;
    key.Format("[%s].[%s]", schema ? schema : "", name ? name : "");
    return key;
}

} // namespace

CXMLDatabaseInfoBuilder::CXMLDatabaseInfoBuilder(std::shared_ptr<IVQDBDatabaseSession> session)
{
    SetDatabaseSession(std::move(session));
    m_GroupNames = {{17, "Columns"},           {33, "Indexes"},    {34, "Indexes"},     {22, "ForeignKeys"},
                    {21, "PrimaryKeys"},       {24, "UniqueConstraints"}, {25, "CheckConstraints"},
                    {26, "Partitions"},        {27, "Comments"},   {29, "SqlScripts"}};
}

CXMLDatabaseInfoBuilder::~CXMLDatabaseInfoBuilder() = default;

void CXMLDatabaseInfoBuilder::SetDatabaseSession(std::shared_ptr<IVQDBDatabaseSession> session)
{
    m_pSession = std::move(session);
    if (m_pSession)
        m_Version = GetDbInfo(m_pSession);
}

void CXMLDatabaseInfoBuilder::SetDatabaseVersion(DB_VERSION_INFO version) { m_Version = version; }

DB_VERSION_INFO CXMLDatabaseInfoBuilder::SessionVersion() const
{
    DB_VERSION_INFO version;
    if (m_pSession)
        m_pSession->get_DbmsVersion(&version);
    return version;
}

// The maps grow with the objects put into them: reserved ahead for thousands
// of objects, the seventeen cost every document a megabyte to clear, most
// of the catalogue work of a run that reads one table.
void CXMLDatabaseInfoBuilder::InitObjectsMaps()
{
    for (auto& map : m_Maps)
        map.clear();
}

void CXMLDatabaseInfoBuilder::SetObjectToMap(std::int64_t objectType, const char* schema, const char* name,
                                             std::shared_ptr<IVQDBObjectInfo> object)
{
    // Only the listed kinds have maps; other kinds are not remembered.
    if (objectType < 0 || objectType >= static_cast<std::int64_t>(m_Maps.size()))
        return;
    m_Maps[static_cast<std::size_t>(objectType)][MapKey(schema, name)] = std::move(object);
}

std::shared_ptr<IVQDBObjectInfo> CXMLDatabaseInfoBuilder::GetObjectFromMap(std::int64_t objectType,
                                                                           const char* schema, const char* name)
{
    if (objectType < 0 || objectType >= static_cast<std::int64_t>(m_Maps.size()))
        return {};
    auto& map = m_Maps[static_cast<std::size_t>(objectType)];
    auto found = map.find(MapKey(schema, name));
    return found == map.end() ? nullptr : found->second;
}

int CXMLDatabaseInfoBuilder::GetObjectByName(std::shared_ptr<IVQDBObjectInfo>& out, std::int64_t objectType,
                                             const char* schema, const char* name)
{
    out = GetObjectFromMap(objectType, schema, name);
    return out ? 0 : -1;
}

int CXMLDatabaseInfoBuilder::GetObjectName(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& database,
                                           Vqe::U8CString& schema, Vqe::U8CString& name)
{
    database = object->get_DatabaseName();
    schema = object->get_SchemaName();
    name = object->get_ObjectName();
    return 0;
}

int CXMLDatabaseInfoBuilder::GetGeneralInfo(Vqe::U8CString& out)
{
    out.Empty();
    if (!m_pSession)
        return -1;
    return BuilderStep(__func__, EmptiedOnFailure(out), [&] {
        auto* s = m_pSession.get();
        // A text the session cannot give leaves the root without attributes.
        auto read = [s](int (IVQDBDatabaseInfo2::*getter)(char*, std::size_t, std::size_t*)) {
            std::size_t needed = 0;
            int status = (s->*getter)(nullptr, 0, &needed);
            if (status < 0)
                throw StatusFailure{status};
            return ReadSessionText([s, getter](char* b, std::size_t n, std::size_t* l) { return (s->*getter)(b, n, l); });
        };
        Vqe::U8CString database = read(&IVQDBDatabaseInfo2::get_DatabaseName);
        DB_VERSION_INFO version = SessionVersion();
        Vqe::U8CString dbmsName = read(&IVQDBDatabaseInfo2::get_DbmsName);
        Vqe::U8CString dbmsVersion = read(&IVQDBDatabaseInfo2::get_DbmsVersionString);
        Vqe::U8CString driver = read(&IVQDBDatabaseInfo2::get_DataDriverName);
        Vqe::U8CString driverVersion = read(&IVQDBDatabaseInfo2::get_DriverVersion);
        Vqe::U8CString odbc = read(&IVQDBDatabaseInfo2::get_OdbcVersion);
        out.Format("DatabaseName=\"%s\" DbmsType=\"%lld\" DbmsName=\"%s\" DbmsVersion=\"%s\" MajorDbmsVersion=\"%lld\" "
                   "MinorDbmsVersion=\"%lld\" DataDriverName=\"%s\" DataDriverVersion=\"%s\" ODBCVersion=\"%s\"",
                   Esc(database), static_cast<long long>(version.dbmsType), Esc(dbmsName), Esc(dbmsVersion),
                   static_cast<long long>(version.majorVersion), static_cast<long long>(version.minorVersion),
                   Esc(driver), Esc(driverVersion), Esc(odbc));
        return 0;
    });
}

int CXMLDatabaseInfoBuilder::BuildDocument(bool watchDataTypes,
                                           const std::function<bool(std::size_t, Vqe::U8CString&)>& section)
{
    try {
        InitObjectsMaps();
        m_Errors = "<Errors>";
        Vqe::U8CString general;
        GetGeneralInfo(general);
        m_Xml = "<DatabaseInfo ";
        m_Xml += general;
        m_Xml += ">";

        if (watchDataTypes)
            CProfilerWrapper::SetWatchPoint("strDataTypesXml");
        Vqe::U8CString types;
        GetDataTypes(types);
        m_Xml += "<DataTypes>";
        m_Xml += types;
        m_Xml += "</DataTypes>";
        if (watchDataTypes)
            WriteWatchPoint("strDataTypesXml");

        for (std::size_t i = 0; i < std::size(kSections); ++i) {
            const SectionRow& row = kSections[i];
            CProfilerWrapper::SetWatchPoint(row.watchPoint);
            Vqe::U8CString text;
            if (section(i, text)) {
                m_Xml.AppendFormat("<%s>", row.section);
                m_Xml += text;
                m_Xml.AppendFormat("</%s>", row.section);
            }
            WriteWatchPoint(row.watchPoint);
        }
        m_Xml += "</DatabaseInfo>";
        m_Errors += "</Errors>";
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

int CXMLDatabaseInfoBuilder::Build(std::int64_t typeSet, bool namesOnly)
{
    return BuildDocument(true, [&](std::size_t i, Vqe::U8CString& section) {
        const SectionRow& row = kSections[i];
        if (!(typeSet & row.bit))
            return false;
        const int result = GetObjects(row.objectType, section, namesOnly, "%", "%");
        if (row.objectType == 14 || row.objectType == 15 || row.objectType == 16)
            CLogWrapper::WriteTrace(section.c_str());
        return result == 0;
    });
}

int CXMLDatabaseInfoBuilder::Build(VQDBObjectInfoListPtr tables, VQDBObjectInfoListPtr views,
                                   VQDBObjectInfoListPtr procedures, VQDBObjectInfoListPtr functions,
                                   VQDBObjectInfoListPtr triggers, VQDBObjectInfoListPtr packages,
                                   VQDBObjectInfoListPtr userAccounts, VQDBObjectInfoListPtr sequences,
                                   VQDBObjectInfoListPtr userDefinedTypes, VQDBObjectInfoListPtr synonyms,
                                   VQDBObjectInfoListPtr exceptions, VQDBObjectInfoListPtr events, bool namesOnly)
{
    // Every list handed in gets its section, in the order of the type-set
    // form, so that the document lacks none of the kinds it was given.
    const VQDBObjectInfoListPtr lists[] = {tables,       views,     procedures,       functions, triggers,
                                           packages,     userAccounts, userDefinedTypes, sequences, synonyms,
                                           nullptr,      exceptions, events};
    static_assert(std::size(lists) == std::size(kSections));
    return BuildDocument(false, [&](std::size_t i, Vqe::U8CString& section) {
        const VQDBObjectInfoListPtr& list = lists[i];
        if (!list)
            return false;
        list->Reset();
        return GetObjects(kSections[i].objectType, section, list, namesOnly) == 0;
    });
}

int CXMLDatabaseInfoBuilder::GetObjects(int objectType, Vqe::U8CString& out, bool namesOnly, const char* schemaMask,
                                        const char* nameMask)
{
    out.Empty();
    Vqe::U8CString message;
    message.Format("Cannot retrieve list of %ss.", VQDBGetLogObjectName(objectType));
    // Only the listed kinds can be written and remembered.
    if (objectType < 0 || objectType > 16) {
        CLogWrapper::WriteTraceF("\nGetObjects: object type %d has no object list\n", objectType);
        return -1;
    }
    if (!m_pSession)
        return -1;
    try {
        VQDBObjectInfoListPtr list;
        unsigned long body = namesOnly ? 0 : 1;
        int status;
        if (objectType == 10 || objectType == 11)
            status = m_pSession->GetObjectsFromCache(objectType, "", schemaMask, nameMask, list, body);
        else
            status = m_pSession->get_Objects(objectType, "", schemaMask, nameMask, list, body, nullptr);
        if (status < 0)
            throw StatusFailure{-1};
        if (status == 300)
            throw StatusFailure{300};
        return GetObjects(objectType, out, list, namesOnly);
    } catch (const StatusFailure& failure) {
        // A back end of kind 2 has no lists of the other kinds: their
        // absence is an empty section, not a failure.
        CDatabaseApi* api = objectType != 0 ? m_pSession->GetDatabaseApi() : nullptr;
        if (api && api->type() == 2)
            return 0;
        if (failure.status < 0)
            AddError(message.c_str(), m_Errors);
        return failure.status;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        AddError(message.c_str(), m_Errors);
        return -1;
    }
}

int CXMLDatabaseInfoBuilder::GetObjects(int objectType, Vqe::U8CString& out, VQDBObjectInfoListPtr list,
                                        bool namesOnly)
{
    if (!list) {
        if (objectType == 10 || objectType == 11)
            return 100;
        throw std::invalid_argument("GetObjects: no object list");
    }
    WalkList(*list, [&](const std::shared_ptr<IVQDBObjectInfo>& object) {
        if (!object)
            return;
        if (objectType == 0) {
            Vqe::U8CString table;
            GetTable(object, table, namesOnly);
            out += table;
        } else if (objectType == 10 || objectType == 11) {
            Vqe::U8CString script;
            GetSQLScript(object, nullptr, script);
            out += script;
        } else {
            Vqe::U8CString schema = object->get_SchemaName();
            Vqe::U8CString name = object->get_ObjectName();
            Vqe::U8CString element;
            if (!namesOnly) {
                object->get_BodyXML_Option(element);
            } else {
                Vqe::U8CString id;
                int number = 0;
                if (CVQDBOptionWrapper::GetOptSetParam<int>(static_cast<IVQDBOptionSet*>(object.get()), "ObjectID", number))
                    id.Format("%d", number);
                element.Format("<%s id=\"%s\" schema=\"%s\" name=\"%s\" ",
                               VQDBIdentifierTypeToString(static_cast<std::uint64_t>(objectType)), Esc(id),
                               Esc(schema), Esc(name));
                if (objectType == 5)
                    element.AppendFormat("restart=\"%s\" ",
                                         Esc(TextOption(static_cast<IVQDBOptionSet*>(object.get()), "RESTART_OPTION")));
                element += "/>";
            }
            if (!element.IsEmpty())
                out += element;
            SetObjectToMap(objectType, schema.c_str(), name.c_str(), object);
        }
    });
    return 0;
}

int CXMLDatabaseInfoBuilder::BuildObjectBody(std::int64_t objectType, const char* schema, const char* name)
{
    m_Errors = "<Errors>";
    m_Xml.Empty();
    try {
        auto object = GetObjectFromMap(objectType, schema, name);
        if (object) {
            Vqe::U8CString body;
            object->get_BodyXML_Option(body);
            if (!body.IsEmpty())
                m_Xml += body;
        }
        m_Errors += "</Errors>";
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

int CXMLDatabaseInfoBuilder::AddError(const char* message, Vqe::U8CString& errors)
{
    try {
        std::shared_ptr<IVQDBErrorInfo> record;
        if (m_pSession)
            m_pSession->get_LastError(record);
        return AddError(errors, record, message);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}

std::function<int(int)> CXMLDatabaseInfoBuilder::ErrorEntryOnFailure(Vqe::U8CString message)
{
    return [this, message = std::move(message)](int status) {
        if (status < 0)
            AddError(message.c_str(), m_Errors);
        return status;
    };
}

int CXMLDatabaseInfoBuilder::AddError(Vqe::U8CString& errors, std::shared_ptr<IVQDBErrorInfo> record,
                                      const char* message)
{
    try {
        long code = -1;
        Vqe::U8CString description, native, failed;
        // Without a record the failure is still listed, with the code -1 and
        // the message, so that no failure goes unreported.
        if (record) {
            record->get_Code(&code);
            auto* r = record.get();
            description = ReadText([r](char* b, unsigned long s, unsigned long* l) { return r->get_Description(b, s, l); });
            native = ReadText([r](char* b, unsigned long s, unsigned long* l) { return r->get_NativeInfo(b, s, l); });
            failed = ReadText([r](char* b, unsigned long s, unsigned long* l) { return r->get_FailedQuery(b, s, l); });
        }
        if (message && *message)
            description = message;
        description.Trim();
        native.Trim();
        failed.Trim();
        errors.AppendFormat("<ErrorInfo Code=\"%ld\" Description=\"%s\" NativeInfo=\"%s\">", code, Esc(description),
                            Esc(native));
        if (!failed.IsEmpty())
            errors.AppendFormat("<FailedQuery>%s</FailedQuery>", Esc(failed));
        errors += "</ErrorInfo>";
        return 0;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return -1;
    }
}
