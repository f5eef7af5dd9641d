// Trigger and routine facts the DatabaseInfo document does not carry: the
// triggers of a table for a trigger type, the output parameters of a
// routine with their complete types, and the fixed parameter-type tree.
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "datatypes/DataTypeFormatting.h"
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "xml/AttributeValue.h"
#include "xml/XmlDocument.h"

namespace xsltwrap {

namespace {

// Cache slot number for GetProcedureOutParams. Its lookup at the start and its store at the end
// must pass the same number, or a stored answer would not be found again.
constexpr long kOutParamsKind = 19;
// Name under which GetProcedureParamTypeEx leaves the path of its file in g_variableMap. Readers
// look it up by this exact text, so changing it here alone would cut them off from the file.
constexpr const char kParamTypeKey[] = "ProcedureParamType_MORVA_VAR_DEL_ProcedureParamType";

// One complete data_type element, the token tree of varchar(255). It has no root of its own, so
// the functions below wrap ten copies in a root element before parsing or writing them.
const char kVarchar255[] =
    "<data_type><dt_varchar><T__VARCHAR type=\"TOKEN\">varchar</T__VARCHAR><T__SPACE type=\"TOKEN\" "
    "xml:space=\"preserve\" pos=\"first\"> </T__SPACE><dt_params_with_length><T__LEFT_BRACKET "
    "type=\"TOKEN\">(</T__LEFT_BRACKET><length><T__CONST_INTEGER type=\"TOKEN\">255</T__CONST_INTEGER><data_size_specifier "
    "/></length><T__RIGHT_BRACKET type=\"TOKEN\">)</T__RIGHT_BRACKET></dt_params_with_length></dt_varchar></data_type>";

// Fixes the length type of ReadText to unsigned long, which the trigger parameter getters take.
// The getter is called with a buffer, its length and a pointer for the length.
template <class Getter>
Vqe::U8CString Param(Getter getter)
{
    return database::ReadText<unsigned long>(getter);
}

// Reads the triggers the source session holds in its cache, once.
bool LoadTriggers(TransformContext& context)
{
    // A false result means no session or a broken iteration, and the caller answers with the error
    // node. True may still leave m_triggerParams empty.
    auto session = database::SessionOf(context);
    if (!session) {
        CLogWrapper::WriteTraceF("\nTranslator> GetTriggerNameList: database session is null.");
        return false;
    }
    VQDBObjectInfoListPtr list;
    session->GetObjectsFromCache(list, 8);
    // No list counts as success with nothing loaded, so GetTriggerNameList builds an empty
    // TriggerNameList instead of an error.
    if (!list)
        return true;
    for (;;) {
        std::shared_ptr<IVQDBObjectInfo> object;
        // A negative code is an error, 100 and 300 end the walk normally, and any other code goes
        // on to look at the object.
        const int rc = list->get_Next(object);
        if (rc < 0) {
            CLogWrapper::WriteTraceF("\nTranslator> GetTriggerNameList: Trigger object list iteration error.");
            return false;
        }
        if (rc == 100 || rc == 300)
            break;
        // An empty entry or one that is not a trigger is passed over. It does not end the loop.
        auto trigger = object ? object->cast<IVQDBTriggerInfo>() : nullptr;
        if (!trigger)
            continue;
        std::vector<std::shared_ptr<IVQDBTriggerParamInfo>> params;
        if (trigger->get_TriggerParams(params) != 0)
            continue;
        std::vector<TransformContext::TriggerParams> rows;
        Vqe::U8CString triggerName;
        for (const auto& param : params) {
            if (!param)
                continue;
            TransformContext::TriggerParams row;
            row.table = Param([&](char* b, unsigned long n, unsigned long* l) { return param->get_ParamRelationTable(b, n, l); });
            row.type = Param([&](char* b, unsigned long n, unsigned long* l) { return param->get_ParamTriggerType(b, n, l); });
            param->get_ParamRelationSchema(row.schema);
            // The name is read again with each parameter row, and the value of the last row read
            // becomes the map key for all rows of this trigger.
            triggerName = Param([&](char* b, unsigned long n, unsigned long* l) { return param->get_ParamTriggerName(b, n, l); });
            rows.push_back(row);
        }
        if (!rows.empty()) {
            // Rows are appended, so triggers that share a name in different schemas or tables
            // share one entry. That is why each row carries its own schema and table.
            auto& entry = context.m_triggerParams[triggerName];
            entry.insert(entry.end(), rows.begin(), rows.end());
        }
    }
    return true;
}

} // namespace

// Works from two stores in the context: m_triggerParams holds the raw rows of the session's
// triggers, and m_triggerLists holds the finished document for each schema, table and type asked
// for. A repeated question is answered from the second store without looking at the rows.
Vqe::XmlNode Extensions::GetTriggerNameList(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                            const Vqe::U8CString& type)
{
    // For S, T and INSERT the key is S|T|INSERT. Case is kept, so a question in other case gets an
    // entry of its own.
    const Vqe::U8CString key((schema.str() + "|" + table.str() + "|" + type.str()).c_str());
    if (auto found = m_context.m_triggerLists.find(key); found != m_context.m_triggerLists.end())
        return Vqe::XmlNode(found->second);
    // The session is read while the map is empty. Once it holds a trigger, later additions to the
    // session's cache are not picked up by this context.
    if (m_context.m_triggerParams.empty() && !LoadTriggers(m_context))
        return m_context.GetErrorNode();
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("TriggerNameList"), nullptr);
    xmlDocSetRootElement(doc, root);
    for (const auto& [name, rows] : m_context.m_triggerParams) {
        for (const auto& row : rows) {
            // Schema and table must be equal, while the type needs only to occur in the row's
            // text: INSERT matches a row with UPDATE,INSERT. An empty type matches whatever the
            // row holds.
            if (row.schema.Collate(schema) != 0 || row.table.Collate(table) != 0 ||
                (!type.IsEmpty() && row.type.Find(type.c_str()) < 0))
                continue;
            xmlNodePtr child = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("TriggerName"), nullptr);
            xmlNewProp(child, reinterpret_cast<const xmlChar*>("name"), reinterpret_cast<const xmlChar*>(name.c_str()));
            // One matching row is enough. Without the break a trigger with several matching rows
            // would be listed several times.
            break;
        }
    }
    // The map keeps the document itself, and later calls hand out the same pointer, so the
    // document must not be freed while the map can still return it. As the document node is
    // returned, not its root, paths in a stylesheet start with TriggerNameList.
    m_context.m_triggerLists[key] = reinterpret_cast<xmlNodePtr>(doc);
    return Vqe::XmlNode(reinterpret_cast<xmlNodePtr>(doc));
}

// Looks in the result cache, then runs the catalogue query, adds a complete_name attribute to each
// Row of the answer and caches the root element. The nodes returned belong to the parsed document,
// which is changed in place.
Vqe::XmlNode Extensions::GetProcedureOutParams(const Vqe::U8CString& databaseName, const Vqe::U8CString& schema,
                                               const Vqe::U8CString& routine)
{
    CLogWrapper::WriteTraceF("\nTranslator> GetProcedureOutParams - dbName = %s, schemaName = %s, procedureName = %s",
                             databaseName.c_str(), schema.c_str(), routine.c_str());
    Vqe::XmlNode cached = GetObjectsFromCache(kOutParamsKind, databaseName, schema, routine, 0);
    if (!cached.isNull()) {
        CLogWrapper::WriteTraceF("\nTranslator> GetProcedureOutParams FUNCTION - FOUND IN CACHE.");
        return cached;
    }
    auto session = database::SessionOf(m_context);
    if (!session) {
        CLogWrapper::WriteTraceF("\nTranslator> GetProcedureOutParams: database session is null.");
        return m_context.GetErrorNode();
    }
    // An empty schema is sent as the pattern %, so for routine p the query is built from % and p.
    const Vqe::U8CString query = session->GetQuery(VQDB_QUERY_PROCEDURE_OUT_PARAMS,
                                                   schema.IsEmpty() ? "%" : schema.c_str(), routine.c_str(), true, false);
    const Vqe::U8CString result = database::RunCataloguedQuery(m_context, query);
    Vqe::XmlNode answer;
    // No text, an empty Result and an Error element, compared without regard to case, are all
    // treated as not found before any parsing.
    const bool empty = result.IsEmpty() || result.CollateNoCase(Vqe::U8CString("<Result></Result>")) == 0 ||
                       result.CollateNoCase(Vqe::U8CString("<Error/>")) == 0;
    Vqe::XmlNode doc = empty ? Vqe::XmlNode() : m_context.ParseXML(result);
    if (doc.isNull()) {
        CLogWrapper::WriteTraceF("\nTranslator> GetProcedureOutParams - NOT FOUND");
        answer = m_context.GetErrorNode();
    } else {
        xmlDocPtr d = reinterpret_cast<xmlDocPtr>(doc.getNode());
        xmlXPathContextPtr xp = xmlXPathNewContext(d);
        xmlXPathObjectPtr rows = xp ? xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>("//Row"), xp) : nullptr;
        // These live outside the loop on purpose: a row that lacks an attribute keeps the value of
        // the row before it. After a row with NUMERIC, 10 and 2, a row with just a name also gets
        // NUMERIC(10,2).
        std::string domain, width, scale;
        const DB_VERSION_INFO version = database::VersionOf(database::Source(m_context));
        for (int i = 0; rows && rows->nodesetval && i < rows->nodesetval->nodeNr; ++i) {
            xmlNodePtr row = rows->nodesetval->nodeTab[i];
            for (auto [name, value] : {std::pair<const char*, std::string*>{"domain_name", &domain},
                                       {"width", &width},
                                       {"scale", &scale}}) {
                if (auto text = Vqe::XmlAttributeValue(row, name))
                    *value = std::move(*text);
            }
            // strtol gives 0 for an empty text, so a first row without width or scale is formatted
            // with zeros.
            const long w = std::strtol(width.c_str(), nullptr, 10);
            const long s = std::strtol(scale.c_str(), nullptr, 10);
            const Vqe::U8CString complete = VQDB::FormatDBMSDataType(version, Vqe::U8CString(domain.c_str()),
                                                               static_cast<std::uint64_t>(w), s, w, -1);
            // Sets the attribute, replacing one of the same name if the row already has it.
            xmlSetProp(row, reinterpret_cast<const xmlChar*>("complete_name"),
                       reinterpret_cast<const xmlChar*>(complete.c_str()));
        }
        // Frees the node set but not the rows in it, which stay part of the document that is
        // returned below.
        if (rows)
            xmlXPathFreeObject(rows);
        if (xp)
            xmlXPathFreeContext(xp);
        // The document is written to memory just to log its length. libxml2 allocates that buffer,
        // so xmlFree has to release it.
        xmlChar* text = nullptr;
        int size = 0;
        xmlDocDumpMemory(d, &text, &size);
        CLogWrapper::WriteTraceF("\nTranslator> GetProcedureOutParams - OK, %d symbols nodeset",
                                 static_cast<int>(Vqe::U8CString(text ? reinterpret_cast<const char*>(text) : "").GetLength()));
        xmlFree(text);
        answer = Vqe::XmlNode(xmlDocGetRootElement(d));
    }
    // The error node is stored too. A routine that was not found is answered from the cache next
    // time, and the query is not run again.
    AddXmlToCache(kOutParamsKind, databaseName, schema, routine, answer);
    return answer;
}

// The routine name is ignored: the answer is the same ten varchar(255) types for any routine. The
// root element is returned, so a path reaches the types directly as data_type.
Vqe::XmlNode Extensions::GetProcedureParamType(const Vqe::U8CString&)
{
    std::string xml = "<root>";
    for (int i = 0; i < 10; ++i)
        xml += kVarchar255;
    xml += "</root>";
    CLogWrapper::WriteTraceF("\nTranslator> GetProcedureParamType, %d symbols nodeset", static_cast<int>(xml.size()));
    Vqe::XmlNode doc = m_context.ParseXML(Vqe::U8CString(xml.c_str()));
    if (doc.isNull())
        return m_context.GetErrorNode();
    return Vqe::XmlNode(xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(doc.getNode())));
}

// With m_bOptimizationByPerformance set, the types come back as nodes. Otherwise they go to a file
// in the result folder, and the caller gets the information node that stands for external XML.
Vqe::XmlNode Extensions::GetProcedureParamTypeEx(const Vqe::U8CString& routine)
{
    if (m_context.m_bOptimizationByPerformance)
        return GetProcedureParamType(routine);
    std::string xml = "<root>";
    for (int i = 0; i < 10; ++i)
        xml += kVarchar255;
    xml += "</root>";
    const Vqe::U8CString folder = CreateDirInResultFolder();
    const Vqe::U8CString path((folder.str() + "/ProcedureParamType.xml").c_str());
    // If there is no folder or the file cannot be written, the nodes are returned as in the other
    // mode, so the caller still gets the types.
    if (folder.IsEmpty() || !WriteToFile(path, Vqe::U8CString(xml.c_str())))
        return GetProcedureParamType(routine);
    // Set after the write has succeeded, so a failed call does not publish the path of a file it
    // could not write.
    m_context.g_variableMap[Vqe::U8CString(kParamTypeKey)] = path;
    return m_context.GetInfoUseExternalXmlNode();
}

} // namespace xsltwrap
