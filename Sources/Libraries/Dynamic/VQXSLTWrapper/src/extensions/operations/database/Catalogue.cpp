// Small catalogue look-ups for the rules: a column's data type as a parse
// tree fragment, the columns of a COBOL record, and the raw results of the
// identity-maximum and table-space queries of the live source.
#include "extensions/Extensions.h"
#include "extensions/operations/database/DatabaseAccess.h"
#include "extensions/operations/legacy/LegacyText.h"
#include "runtime/rules/PcreRegex.h"

namespace xsltwrap {

bool database::SynonymReference(const Vqe::U8CString& answer, Vqe::U8CString& schema, Vqe::U8CString& object)
{
    static const Vqe::Rules::PcreRegex schemaPattern(" schema=\"(.*?)\"");
    static const Vqe::Rules::PcreRegex objectPattern(" object=\"(.*?)\"");
    const std::string text = answer.str();
    Vqe::Rules::PcreMatch first, second;
    if (!schemaPattern.Search(text, 0, first) || !objectPattern.Search(text, 0, second))
        return false;
    schema = Vqe::U8CString(std::string(first.group(text, 1)).c_str());
    object = Vqe::U8CString(std::string(second.group(text, 1)).c_str());
    return true;
}

Vqe::U8CString database::SynonymAnswer(TransformContext& context, const std::shared_ptr<IVQDBDatabaseSession>& session,
                                       const Vqe::U8CString& schema, const Vqe::U8CString& name)
{
    const Vqe::U8CString query = session->GetQuery(VQDB_QUERY_TABLEBYSYNONYM, schema.c_str(), name.c_str(), true, false);
    return RunCataloguedQuery(context, query);
}

Vqe::U8CString Extensions::GetTableColumnType(const Vqe::U8CString& schema, const Vqe::U8CString& table,
                                              const Vqe::U8CString& column)
{
    return database::Helper(m_context).GetTableColumnType(schema.c_str(), table.c_str(), column.c_str());
}

// A record the metadata files do not describe answers the error node, cached
// like any other answer, so that its file is not looked for again.
Vqe::XmlNode Extensions::GetCobolTableColumns(const Vqe::U8CString& catalog, const Vqe::U8CString& schema,
                                              const Vqe::U8CString& record)
{
    CLogWrapper::WriteTraceF("\nTranslator>GetCobolTableColumns for table %s", record.c_str());
    const Vqe::U8CString cacheSchema = schema.IsEmpty() ? Vqe::U8CString("VELMORA_METAL") : schema;
    Vqe::XmlNode cached = GetObjectsFromCache(0, catalog, cacheSchema, record, 0);
    if (!cached.isNull()) {
        CLogWrapper::WriteTraceF("\nTranslator>GetCobolTableColumns result: found in cache.");
        return cached;
    }
    Vqe::XmlNode node;
    std::string xml;
    if (legacy::ParseCobolMetalDatFile(m_context, record.str(), xml)) {
        CLogWrapper::WriteTraceF("\nTranslator>GetCobolTableColumns result: OK, %d symbols nodeset", static_cast<int>(xml.size()));
        node = m_context.ParseXML(Vqe::U8CString(xml));
        m_context.m_strCacheXml = Vqe::U8CString(xml);
    }
    if (node.isNull()) {
        CLogWrapper::WriteTraceF("\nTranslator>GetCobolTableColumns result: NOT FOUND.");
        node = m_context.GetErrorNode();
    }
    AddXmlToCache(0, catalog, cacheSchema, record, node);
    return node;
}

namespace {

Vqe::U8CString TableQuery(TransformContext& context, enVQDB_QUERY kind, const Vqe::U8CString& schema,
                          const Vqe::U8CString& table)
{
    auto session = database::SessionOf(context);
    if (!session)
        return Vqe::U8CString();
    // The names reach the query only as literals the query builder escapes.
    return database::RunCataloguedQuery(context, session->GetQuery(kind, schema.c_str(), table.c_str(), true, false));
}

} // namespace

Vqe::U8CString Extensions::GetIdentityMaxColumnValue(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    if (!database::SessionOf(m_context)) {
        CLogWrapper::WriteTraceF("\nGetIdentityMaxColumnValue: database session is null");
        return Vqe::U8CString();
    }
    return TableQuery(m_context, VQDB_QUERY_IDENTITYCOLUMNMAX, schema, table);
}

Vqe::U8CString Extensions::GetTableSpace(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    return TableQuery(m_context, VQDB_QUERY_TABLESPACE, schema, table);
}

} // namespace xsltwrap
