// Tables made from the custom SELECT statements of a run (/S, /SF): each
// statement of the text becomes a table object named after the table it
// reads, made unique over the process, whose rows are the statement's.
#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "cache/CachedLists.h"
#include "database/NormalizeIdentifier.h"
#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/IVQDBSQLConverter2.h"
#include "interfaces/XMLTransform.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/rules/PcreRegex.h"
#include "texthelpers/StringHelpers.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Names given to tables of custom SELECT statements, over the whole
// process: a second list never reuses a name of the first.
std::set<std::string>& UsedNames()
{
    static std::set<std::string> names;
    return names;
}

std::mutex& UsedNamesLock()
{
    static std::mutex lock;
    return lock;
}

// The text of every delimited statement of a parse tree, in document
// order; false when the tree is no XML document.
bool DelimitedStatements(const std::string& tree, std::vector<std::string>& statements)
{
    xmlDocPtr doc = xmlReadMemory(tree.data(), static_cast<int>(tree.size()), nullptr, "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    if (!doc)
        return false;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    xmlXPathObjectPtr found =
        context ? xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>("//delimited_global_sql_statement"), context)
                : nullptr;
    if (found && found->nodesetval) {
        for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
            xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
            statements.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            xmlFree(text);
        }
    }
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return true;
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

Vqe::U8CString Morvane::UpdateSelect(const Vqe::U8CString& text, const DB_VERSION_INFO& version) const
{
    if (version.dbmsType == VQDB_DB_MSSQL || (version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == 1))
        return text;
    std::string statement = text.str();
    statement.erase(statement.find_last_not_of(" \t\r\n\f\v") + 1);
    const std::string delimiter = GetDBMStatementDelimeter(version).str();
    static const Vqe::Rules::PcreRegex finalSemicolon(";[\\s]*$");
    Vqe::Rules::PcreMatch match;
    const bool endsInSemicolon = finalSemicolon.Search(statement, 0, match);
    if (!delimiter.empty()) {
        const bool endsInDelimiter =
            statement.size() >= delimiter.size() &&
            statement.compare(statement.size() - delimiter.size(), delimiter.size(), delimiter) == 0;
        if (!endsInSemicolon && !endsInDelimiter)
            statement += delimiter;
    } else if (endsInSemicolon) {
        statement.erase(match.begin(0));
    }
    return statement.c_str();
}

Vqe::U8CString Morvane::UpdateQueryTableName(const Vqe::U8CString& name)
{
    Vqe::U8CString schema;
    Vqe::U8CString table;
    SplitTableName(name, schema, table, m_inSourceDB);
    const bool noTable = table.IsEmpty();
    if (noTable)
        table = "unknown";
    if (schema.IsEmpty() && m_spDatabaseSession) {
        char buffer[1024] = {0};
        std::size_t needed = 0;
        if (m_spDatabaseSession->get_DefaultSchema(buffer, sizeof buffer, &needed) == 0 && buffer[0])
            return Vqe::U8CString(buffer) + "." + table;
    }
    if (noTable)
        return schema.IsEmpty() ? table : schema + "." + table;
    return name;
}

std::pair<Vqe::U8CString, Vqe::U8CString> Morvane::MakeUniqueSourceTableName(
    const std::pair<Vqe::U8CString, Vqe::U8CString>& name)
{
    std::lock_guard<std::mutex> hold(UsedNamesLock());
    auto& used = UsedNames();
    std::string table = name.second.str();
    for (unsigned long n = 2; used.count(table) != 0; ++n)
        table = name.second.str() + std::to_string(n);
    used.insert(table);
    return {name.first, table.c_str()};
}

std::pair<Vqe::U8CString, Vqe::U8CString> Morvane::SetInTableName(const Vqe::U8CString& statement)
{
    const Vqe::U8CString prepared = UpdateSelect(statement, m_inSourceDB);
    Vqe::U8CString tree;
    if (m_spSQLConverter && m_spSQLConverter->set_SourceQuery(prepared) >= 0)
        m_spSQLConverter->get_SourceXML(tree);
    std::string main;
    if (m_transformSelectOnlyTable && !tree.IsEmpty()) {
        auto& transform = *m_transformSelectOnlyTable;
        transform.ResetParam(true);
        transform.SetParam("always", "true()");
        // UTF-8 kept: a Latin-1 copy would mangle the names it carries.
        if (transform.SetSource(tree.str()) && transform.Transform(&m_inSourceDB))
            main = Trimmed(transform.GetResult(true, true));
    }
    const Vqe::U8CString name = UpdateQueryTableName(main.c_str());
    Vqe::U8CString schema;
    Vqe::U8CString table;
    SplitTableName(name, schema, table, m_inSourceDB);
    return {NormalizeIdentifier(schema.c_str(), m_spDatabaseSession, nullptr),
            NormalizeIdentifier(table.c_str(), m_spDatabaseSession, nullptr)};
}

VQDBObjectInfoListPtr Morvane::CreateTableListFromSelects(Vqe::U8CString text)
{
    CreateConverter(Vqe::U8CString());
    const std::string whole = ReplaceAll(text.str(), "\\n", "\n");
    const Vqe::U8CString prepared = UpdateSelect(whole.c_str(), m_inSourceDB);
    Vqe::U8CString tree;
    if (m_spSQLConverter && m_spSQLConverter->set_SourceQuery(prepared) >= 0)
        m_spSQLConverter->get_SourceXML(tree);

    auto list = std::make_shared<CVQDBObjectInfoVectorList>();
    std::vector<std::string> statements;
    if (!DelimitedStatements(tree.str(), statements) || statements.empty())
        throw std::runtime_error("Unable to parse query: " + prepared.str());

    for (const std::string& node : statements) {
        const Vqe::U8CString statement = Trimmed(node).c_str();
        const auto [schema, table] = MakeUniqueSourceTableName(SetInTableName(statement));
        std::shared_ptr<IVQDBObjectInfo> object;
        if (GetExportConstraintsForQueries() && m_spDatabaseSession) {
            Vqe::U8CString fullName = table;
            if (!schema.IsEmpty())
                fullName = schema + "." + table;
            else if (m_inSourceDB.dbmsType == VQDB_DB_PROGRESS && m_spDatabaseSession->get_UserName())
                fullName = Vqe::U8CString(m_spDatabaseSession->get_UserName()) + "." + table;
            if (m_inSourceDB.dbmsType == VQDB_DB_MySQL && m_inSourceDB.dbmsSubType == VQDB_MySQL_FOR_MariaDB)
                fullName = table;
            VQDBObjectInfoListPtr read;
            Vqe::U8CString separator(",");
            std::size_t count = 0;
            ReadDataSourceStructure(m_spDatabaseSession, fullName, Vqe::U8CString(), "command", 1, read, 0, separator,
                                    count);
            if (read) {
                read->Reset();
                read->get_Next(object);
            }
        }
        if (!object && m_spDatabaseSession && m_spDatabaseSession->create_new_object(object, 0) == 0 && object) {
            object->set_SchemaName(schema.c_str());
            object->set_ObjectName(table.c_str());
            // No source table stands for it: its columns are the
            // statement's, set when its rows are described. Without them in
            // the cache, reading its structure would look for the table in
            // the source and mark it invalid.
            m_spDatabaseSession->AddObjectsToCache(17, object->get_DatabaseName().c_str(), schema.c_str(),
                                                   table.c_str(), CVQDBObjectVectorList::Fixed());
        }
        CVQDBOptionWrapper::SetParam(object, "SelectClause", statement);
        if (object)
            list->Append(object);
    }

    list->Reset();
    ReadTableObjects(list, !GetExportConstraintsForQueries());
    // A table the source could not describe (the name the statement gives
    // is not one the catalogue finds as written) is no invalid table here:
    // its columns are the statement's, as for a table made for it.
    list->Reset();
    std::shared_ptr<IVQDBObjectInfo> object;
    while (list->get_Next(object) == 0) {
        Vqe::U8CString invalid;
        if (!object || !CVQDBOptionWrapper::GetParam(object, "InvalidTable", invalid) || invalid != "1")
            continue;
        CVQDBOptionWrapper::SetParam(object, "InvalidTable", Vqe::U8CString("0"));
        if (m_spDatabaseSession)
            m_spDatabaseSession->AddObjectsToCache(17, object->get_DatabaseName().c_str(),
                                                   object->get_SchemaName().c_str(), object->get_ObjectName().c_str(),
                                                   CVQDBObjectVectorList::Fixed());
    }
    list->Reset();
    return list;
}
