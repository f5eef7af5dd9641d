#include "table/subobjects/SubObjectLists.h"
#include "lists/ExecuteQuery.h"
#include "table/checks/MySqlShownChecks.h"
#include "bodies/ObjectBody.h"

#include "queries/Regex.h"
#include "table/QueryPatterns.h"
#include "table/ReadingFlags.h"
#include "table/defaults/ColumnDefaultValue.h"

#include "dbms/ReservedWords.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"
#include "runtime/logging/LogWrapper.h"

#include <map>
#include <stdexcept>
#include <string>

using namespace VQDBListStream;

namespace VQDBTable {

std::list<Vqe::U8CString> Names(std::initializer_list<const char*> names)
{
    std::list<Vqe::U8CString> out;
    for (const char* name : names)
        out.emplace_back(name);
    return out;
}

bool SubObjectListDbms(long type)
{
    switch (type) {
    case VQDB_DB_DB2: case VQDB_DB_ORA: case VQDB_DB_MSSQL: case VQDB_DB_SYBASE: case VQDB_DB_MySQL:
    case VQDB_DB_INFORMIX: case VQDB_DB_POSTGRESQL: case VQDB_DB_ENTERPRISEDB: case VQDB_DB_GREENPLUM:
    case VQDB_DB_HIRDB: case VQDB_DB_TERADATA: case VQDB_DB_INTERBASE: case VQDB_DB_FIREBIRD:
    case VQDB_DB_SAP_HANA: case VQDB_DB_VPOSTGRES: case VQDB_DB_ADABAS: case VQDB_DB_INGRES: case VQDB_DB_PROGRESS:
        return true;
    default:
        return false;
    }
}

namespace {

// Every match of the pattern replaced by the text that make gives for it.
template <class Make>
Vqe::U8CString ReplaceAll(const Vqe::U8CString& text, const char* pattern, Make make)
{
    Regex re(pattern);
    const std::string subject(text.bytes());
    std::string out;
    std::size_t copied = 0;
    for (bool found = re.Match(text); found; found = re.GetNext()) {
        const int start = re.GetGroupStartPos(0), end = re.GetGroupEndPos(0);
        if (start < 0 || end < start || static_cast<std::size_t>(start) < copied)
            break;
        out.append(subject, copied, static_cast<std::size_t>(start) - copied);
        out += make(re);
        copied = static_cast<std::size_t>(end);
    }
    out.append(subject, copied, std::string::npos);
    return Vqe::U8CString(out.c_str());
}

bool Among(long type, std::initializer_list<long> types)
{
    for (long t : types)
        if (t == type)
            return true;
    return false;
}

// An unknown major version (-1) counts as a new one.
bool MajorAbove(const DB_VERSION_INFO& version, long major)
{
    return version.majorVersion < 0 || version.majorVersion > major;
}

} // namespace

Vqe::U8CString CleanPostgresCheck(const Vqe::U8CString& text)
{
    Vqe::U8CString cleaned =
        ReplaceAll(text, "\\(([\\w]+)\\)::[\\w]+", [](Regex& re) { return std::string(re.GetGroupString(1).bytes()); });
    // Only a pair that belongs together: "(a > 0) AND (b > 0)" stays whole.
    for (;;) {
        Vqe::U8CString stripped = StripOuterParentheses(cleaned);
        if (stripped == cleaned)
            return cleaned;
        cleaned = stripped;
    }
}

Vqe::U8CString QuotePostgresKeywordNames(const Vqe::U8CString& given, const std::set<std::string>& names)
{
    const std::string text(given.bytes());
    const std::size_t n = text.size();
    const auto wordStart = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    const auto wordPart = [&](char c) { return wordStart(c) || (c >= '0' && c <= '9') || c == '$'; };
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::string out;
    out.reserve(n + 16);
    // A cast's type ("::character varying") is no name: its words are
    // passed over up to the next sign.
    bool castType = false;
    char before = '\0';  // the last sign that is no blank
    bool alias = false;  // the last word was AS: a name follows
    // A join's USING (a, b) lists names only.
    bool usingOpens = false, inUsing = false;
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        std::size_t end = i + 1;
        if (c == '\'' || c == '"') {
            // A literal or a quoted name, its quote doubled inside; an
            // E'...' literal's backslash escapes one byte.
            const bool escapes = c == '\'' && i > 0 && (text[i - 1] == 'E' || text[i - 1] == 'e') &&
                                 (i < 2 || !wordPart(text[i - 2]));
            while (end < n) {
                if (escapes && text[end] == '\\') {
                    end += 2;
                    continue;
                }
                if (text[end] == c) {
                    if (end + 1 < n && text[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        } else if (c == '$') {
            std::size_t tagEnd = i + 1;
            while (tagEnd < n && wordPart(text[tagEnd]) && text[tagEnd] != '$')
                ++tagEnd;
            if (tagEnd < n && text[tagEnd] == '$') {
                const std::string tag = text.substr(i, tagEnd - i + 1);
                const std::size_t close = text.find(tag, tagEnd + 1);
                end = close == std::string::npos ? n : close + tag.size();
            }
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            end = text.find('\n', i);
            end = end == std::string::npos ? n : end;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            end = text.find("*/", i + 2);
            end = end == std::string::npos ? n : end + 2;
        } else if (c >= '0' && c <= '9') {
            // A number, its exponent's sign with it.
            while (end < n && (wordPart(text[end]) || text[end] == '.' ||
                               ((text[end] == '+' || text[end] == '-') && (text[end - 1] == 'e' || text[end - 1] == 'E'))))
                ++end;
        } else if (wordStart(c)) {
            while (end < n && wordPart(text[end]))
                ++end;
            const std::string word = text.substr(i, end - i);
            std::size_t next = end;
            while (next < n && blank(text[next]))
                ++next;
            const char after = next < n ? text[next] : '\0';
            bool lower = true;
            for (const char ch : word)
                lower = lower && !(ch >= 'A' && ch <= 'Z');
            const bool named =
                before == '.' || after == '.' || (alias && before == 'w') || inUsing || names.count(word) != 0;
            if (!castType && lower && after != '(' && named && IsSourceGrammarKeyword(word.c_str()))
                out += '"' + word + '"';
            else
                out.append(text, i, end - i);
            alias = word == "AS";
            usingOpens = word == "USING" && after == '(';
            before = 'w';
            i = end;
            continue;
        }
        if (!blank(c)) {
            if (c == ':' && i + 1 < n && text[i + 1] == ':') {
                castType = true;
                out += "::";
                before = ':';
                i += 2;
                continue;
            }
            castType = false;
            alias = false;
            if (c == '(' && usingOpens)
                inUsing = true;
            else if (c != ',')
                inUsing = false;
            usingOpens = false;
            before = c;
        }
        out.append(text, i, end - i);
        i = end;
    }
    return Vqe::U8CString(out.c_str());
}

Vqe::U8CString ReplaceCheckVariable(const Vqe::U8CString& text, const Vqe::U8CString& column)
{
    const std::string name(column.bytes());
    return ReplaceAll(text, "@\\w+", [&name](Regex&) { return name; });
}

DB_VERSION_INFO VersionOf(const std::weak_ptr<CODBCDatabaseSession>& session)
{
    if (std::shared_ptr<CODBCDatabaseSession> held = session.lock())
        return *held->get_DbmsVersion();
    return DB_VERSION_INFO{};
}

namespace {

// The rows of the ODBC catalogue functions' shape (primary and foreign
// keys, indexes): the table's schema in column schemaColumn and its name in
// the next, which also ends the rows; InterBase, Firebird, SAP HANA and
// Ingres pad both names, which are trimmed.
SubObjectLayout CatalogueRowsLayout(const DB_VERSION_INFO& version, int schemaColumn)
{
    SubObjectLayout l;
    l.schemaColumn = schemaColumn;
    l.tableColumn = l.filterEndColumn = l.endColumn = schemaColumn + 1;
    l.trimSchema = l.trimTable =
        Among(version.dbmsType, {VQDB_DB_INTERBASE, VQDB_DB_FIREBIRD, VQDB_DB_SAP_HANA, VQDB_DB_INGRES});
    return l;
}

} // namespace

SubObjectLayout PrimaryKeyLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l = CatalogueRowsLayout(version, 2);
    l.kind = VQDB_DBO_PRIMARYKEY;
    l.query = VQDB_QUERY_PRIMARYKEYLIST;
    l.typeText = "PrimaryKeyList";
    l.cacheName = "PrimaryKeyList";
    if (version.dbmsType != VQDB_DB_ACCESS)
        l.names = Names({"table_cat", "table_schem", "table_name", "column_name", "key_seq", "pk_name"});
    // A MySQL-family key on a prefix of its column: without it the key
    // would become one on the whole column, which takes values whose
    // prefix repeats.
    if (version.dbmsType == VQDB_DB_MySQL)
        l.names.emplace_back("sub_part");
    // A PostgreSQL key checked at the end of its transaction (DEFERRABLE,
    // INITIALLY DEFERRED): written without it, the target refuses an update
    // that passes through a repeated value the source takes.
    if (version.dbmsType == VQDB_DB_POSTGRESQL)
        l.names.emplace_back("deferrability");
    l.systemColumns = SubObjectLayout::SystemColumns::ISeries;
    l.fallback = SubObjectLayout::Fallback::PrimaryKeys;
    return l;
}

SubObjectLayout ForeignKeyLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l = CatalogueRowsLayout(version, 6);
    l.kind = VQDB_DBO_FOREIGNKEY;
    l.query = VQDB_QUERY_FOREIGNKEYLIST;
    l.typeText = "ForeignKeyList";
    l.cacheName = "ForeignKeyList";
    const bool multi = (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_LUW) ||
                       version.dbmsType == VQDB_DB_HIRDB || version.dbmsType == VQDB_DB_SAP_HANA;
    const char* last = "deferrability";
    if (multi)
        last = "enforced";
    else if (version.dbmsType == VQDB_DB_MSSQL && MajorAbove(version, 7))
        last = "no_check_option";
    l.names = Names({"pktable_cat", "pktable_schem", "pktable_name", multi ? "multi_pkcolumn_name" : "pkcolumn_name",
                     "fktable_cat", "fktable_schem", "fktable_name", multi ? "multi_fkcolumn_name" : "fkcolumn_name",
                     "key_seq", "update_rule", "delete_rule", "fk_name", "pk_name", last});
    // PostgreSQL's MATCH FULL, and its NOT VALID of a key added over rows
    // it never checked, which the ODBC columns have no room for.
    if (version.dbmsType == VQDB_DB_POSTGRESQL) {
        l.names.emplace_back("match_option");
        l.names.emplace_back("not_valid");
        // The columns an ON DELETE SET NULL or SET DEFAULT sets, by their
        // places in the key: without them a delete sets every column.
        l.names.emplace_back("delete_set_columns");
    }
    l.systemColumns = SubObjectLayout::SystemColumns::Always;
    l.fallback = SubObjectLayout::Fallback::ForeignKeys;
    return l;
}

SubObjectLayout UniqueConstraintLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l;
    l.kind = VQDB_DBO_UNIQUECONSTRAINT;
    l.query = VQDB_QUERY_UNIQUECONSTRAINTLIST;
    l.typeText = "UniqueConstraintsList";
    l.cacheName = "UniqueConstraintList";
    // A PostgreSQL unique key's deferrability, as a primary key's.
    l.names = version.dbmsType == VQDB_DB_ORA
                  ? Names({"constraint_name", "column_name", "position", "is_nested", "schema", "table"})
              : version.dbmsType == VQDB_DB_POSTGRESQL
                  ? Names({"constraint_name", "column_name", "position", "deferrability", "schema", "table"})
                  : Names({"constraint_name", "column_name", "position", "schema", "table"});
    l.schemaColumn = -2;
    l.tableColumn = -1;
    l.filterEndColumn = l.endColumn = 2;
    l.trimSchema = l.trimTable =
        Among(version.dbmsType, {VQDB_DB_INFORMIX, VQDB_DB_INTERBASE, VQDB_DB_FIREBIRD, VQDB_DB_INGRES});
    l.droppedLastColumns = 2;
    l.systemColumns = SubObjectLayout::SystemColumns::ISeries;
    return l;
}

SubObjectLayout IndexLayout(const DB_VERSION_INFO& version, bool physicalFileKeys)
{
    SubObjectLayout l = CatalogueRowsLayout(version, 2);
    l.kind = physicalFileKeys ? VQDB_DBO_PHYSICALFILEKEY : VQDB_DBO_INDEX;
    l.typeText = physicalFileKeys ? "PhysicalFilesKeysList" : "IndexesList";
    l.cacheName = "IndexesList";
    if (physicalFileKeys) {
        l.query = VQDB_QUERY_DB2_AS400_PHYSICAL_FILES_KEYS;
        l.precache = false;
        l.patternOperators = false;
        return l;
    }
    l.query = VQDB_QUERY_INDEXLIST;
    l.systemColumns = SubObjectLayout::SystemColumns::ISeries;
    l.fallback = SubObjectLayout::Fallback::Statistics;
    const char* eleventh = "cardinality";
    if (version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE)
        eleventh = MajorAbove(version, 11) ? "is_clustered" : "cardinality";
    else if (version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE)
        eleventh = MajorAbove(version, 11) ? "IS_NULLS_DISTINCT" : "cardinality";
    else if (version.dbmsType == VQDB_DB_DB2)
        eleventh = "user_defined";
    l.names = Names({"table_cat", "table_schem", "table_name", "non_unique", "index_qualifier", "index_name", "type",
                     "ordinal_position", "column_name", "asc_or_desc", eleventh, "pages",
                     version.dbmsType == VQDB_DB_DB2 ? "extra_ind" : "filter_condition"});
    if (version.dbmsType == VQDB_DB_POSTGRESQL) {
        l.names.emplace_back("index_text");
    } else if (version.dbmsType == VQDB_DB_MySQL) {
        // A key on a prefix of its column, and the index's kind (BTREE,
        // HASH, FULLTEXT, SPATIAL): without them a prefix or full-text key
        // would become a plain key on the whole column.
        l.names.emplace_back("sub_part");
        l.names.emplace_back("index_kind");
    }
    else if (version.dbmsType == VQDB_DB_MSSQL)
        l.names.emplace_back("included_col");
    return l;
}

SubObjectLayout CheckConstraintLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l;
    l.kind = VQDB_DBO_CHECKCONSTRAINT;
    l.query = VQDB_QUERY_CHECKCONSTRAINTLIST;
    l.typeText = "CheckConstraintsList";
    l.cacheName = "CheckConstraintList";
    const bool asa = version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE;
    if (version.dbmsType == VQDB_DB_TERADATA)
        l.names = Names({"constraint_name", "check_clause", "column_name", "schema", "table"});
    else if (asa)
        l.names = Names({"constraint_name", "check_clause", "schema_name", "table_name", "column_name"});
    // A PostgreSQL check added NOT VALID holds for new rows only: the
    // table's rows may break it, and the target must not check them.
    else if (version.dbmsType == VQDB_DB_POSTGRESQL)
        l.names = Names({"constraint_name", "check_clause", "not_valid", "schema", "table"});
    else
        l.names = Names({"constraint_name", "check_clause", "schema", "table"});
    l.schemaColumn = asa ? 3 : -2;
    l.tableColumn = asa ? 4 : -1;
    l.filterEndColumn = -1;
    l.endColumn = 1;
    l.trimSchema = l.trimTable =
        Among(version.dbmsType, {VQDB_DB_INFORMIX, VQDB_DB_INTERBASE, VQDB_DB_FIREBIRD, VQDB_DB_INGRES});
    l.droppedLastColumns = asa ? 3 : 2;
    l.cleanPostgresCheck = version.dbmsType == VQDB_DB_POSTGRESQL;
    l.asaCheckColumn = asa;
    return l;
}

namespace {

SubObjectLayout BindingLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l;
    l.schemaColumn = 1;
    l.tableColumn = 2;
    l.filterEndColumn = l.endColumn = 1;
    l.sessionTrim = false;
    l.trimTableEver = false;
    // These DBMSs have no schemas: column 1 is NULL on every row, and only
    // the driver's end of data ends them.
    l.endOnFetchOnly = version.dbmsType == VQDB_DB_INTERBASE || version.dbmsType == VQDB_DB_FIREBIRD;
    return l;
}

} // namespace

SubObjectLayout RuleBindingLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l = BindingLayout(version);
    l.kind = VQDB_DBO_RULEBINDING;
    l.query = VQDB_QUERY_RULEBINDINGLIST;
    l.typeText = "RuleBindingList";
    l.cacheName = "RuleBindingList";
    l.names = Names({"schema", "table", "constraint_schema", "constraint_name", "column", "rule_clause"});
    return l;
}

SubObjectLayout DefaultBindingLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l = BindingLayout(version);
    l.kind = VQDB_DBO_DEFAULTBINDING;
    l.query = VQDB_QUERY_DEFAULTBINDINGLIST;
    l.typeText = "DefaultBindingList";
    l.cacheName = "DefaultBindingList";
    l.names = Names({"schema", "table", "constraint_schema", "constraint_name", "column", "default_clause",
                     "is_udtdefault"});
    return l;
}

SubObjectLayout CommentLayout(const DB_VERSION_INFO& version)
{
    SubObjectLayout l;
    l.kind = VQDB_DBO_COMMENT;
    l.query = VQDB_QUERY_COMMENTLIST;
    l.typeText = "CommentsList";
    l.cacheName = "CommentsList";
    l.names = Names({"column", "comments", "schema", "table"});
    l.schemaColumn = -2;
    l.tableColumn = -1;
    l.filterEndColumn = l.endColumn = -1;
    // The SQL Server queries give the extended property's name after the
    // table: the table stays in columns 3 and 4, and its NULL ends the rows.
    if (version.dbmsType == VQDB_DB_MSSQL) {
        l.schemaColumn = 3;
        l.tableColumn = l.filterEndColumn = l.endColumn = 4;
    }
    l.trimSchema = Among(version.dbmsType, {VQDB_DB_HIRDB, VQDB_DB_INFORMIX, VQDB_DB_SAP_HANA, VQDB_DB_INGRES});
    l.trimTableEver = false;
    return l;
}

} // namespace VQDBTable

namespace {

// One row per sub-object kind: its layout on a DBMS and the items it makes.
struct SubObjectKind {
    long kind;
    VQDBTable::SubObjectLayout (*layout)(const DB_VERSION_INFO&);
    CODBCSubObjectListBase::MakeItem (*make)();
};

VQDBTable::SubObjectLayout ListedIndexLayout(const DB_VERSION_INFO& version)
{
    return VQDBTable::IndexLayout(version, false);
}

const SubObjectKind kSubObjectKinds[] = {
    {VQDB_DBO_PRIMARYKEY, VQDBTable::PrimaryKeyLayout, VQDBTable::ItemMaker<CODBCPrimaryKeyInfo>},
    {VQDB_DBO_FOREIGNKEY, VQDBTable::ForeignKeyLayout, VQDBTable::ItemMaker<CODBCForeignKeyInfo>},
    {VQDB_DBO_INDEX, ListedIndexLayout, VQDBTable::ItemMaker<CODBCIndexesInfo>},
    {VQDB_DBO_UNIQUECONSTRAINT, VQDBTable::UniqueConstraintLayout, VQDBTable::ItemMaker<CODBCUniqueConstraintsInfo>},
    {VQDB_DBO_CHECKCONSTRAINT, VQDBTable::CheckConstraintLayout, VQDBTable::ItemMaker<CODBCCheckConstraintsInfo>},
    {VQDB_DBO_RULEBINDING, VQDBTable::RuleBindingLayout, VQDBTable::ItemMaker<CODBCRuleBindingInfo>},
    {VQDB_DBO_DEFAULTBINDING, VQDBTable::DefaultBindingLayout, VQDBTable::ItemMaker<CODBCDefaultBindingInfo>},
    {VQDB_DBO_COMMENT, VQDBTable::CommentLayout, VQDBTable::ItemMaker<CODBCCommentsInfo>},
};

const SubObjectKind* FindSubObjectKind(long kind)
{
    for (const SubObjectKind& row : kSubObjectKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

const SubObjectKind& SubObjectKindRow(long kind)
{
    if (const SubObjectKind* row = FindSubObjectKind(kind))
        return *row;
    throw std::invalid_argument("no sub-object list reads kind " + std::to_string(kind));
}

} // namespace

std::shared_ptr<CODBCSubObjectListBase> VQDBTable::MakeSubObjectList(long kind,
                                                                     const CODBCSubObjectListBase::SessionLink& session)
{
    if (!FindSubObjectKind(kind))
        return nullptr;
    return std::make_shared<CODBCSubObjectListBase>(session, kind);
}

CODBCSubObjectListBase::CODBCSubObjectListBase(SessionLink session, long kind)
    : CODBCSubObjectListBase(session, SubObjectKindRow(kind).layout(VQDBTable::VersionOf(session)),
                             SubObjectKindRow(kind).make())
{
}

CODBCSubObjectListBase::CODBCSubObjectListBase(SessionLink session, VQDBTable::SubObjectLayout layout, MakeItem make)
    : CODBCExecuteDatabaseList(session, nullptr), m_layout(std::move(layout)), m_make(std::move(make))
{
    m_columnNames = m_layout.names;
    if (!m_layout.precache)
        return;
    if (std::shared_ptr<CODBCDatabaseSession> s = session.lock()) {
        m_isPrecacheMode = VQDBLists::SessionFlag(*s, "PRECACHE_OBJECTS", true);
        if (m_isPrecacheMode)
            m_isPrecacheMode = VQDBLists::SessionFlag(*s, "MAIN_PRECACHE_OBJECTS", true);
    }
}

Vqe::U8CString CODBCSubObjectListBase::GetQuery(const char*, const char* schema, const char* name)
{
    using SystemColumns = VQDBTable::SubObjectLayout::SystemColumns;
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    const bool iSeries = version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES;
    if (m_layout.systemColumns == SystemColumns::Always || (m_layout.systemColumns == SystemColumns::ISeries && iSeries))
        VQDBTable::ApplySystemColumnNames(*session);
    std::map<Vqe::U8CString, Vqe::U8CString> params;
    VQDBTable::SetNamePatterns(params, m_isPrecacheMode, schema ? schema : "", name ? name : "",
                               m_layout.patternOperators);
    return session->GetQuery(m_layout.query, params);
}

int CODBCSubObjectListBase::OpenCursor()
{
    using Fallback = VQDBTable::SubObjectLayout::Fallback;
    const int rc = CODBCExecuteDatabaseList::OpenCursor();
    if (rc == 0) {
        if (m_isPrecacheMode)
            VQDBTable::SetReadingWas(m_layout.kind == VQDB_DBO_PHYSICALFILEKEY ? static_cast<long>(VQDB_DBO_INDEX) : m_layout.kind,
                                     Session());
        return 0;
    }
    if (m_layout.fallback == Fallback::None)
        return rc;
    // The catalogue function reads the one table: the rows it gives are
    // those of the list's own table, whatever the precache mode.
    return VQDBLists::AsResult([&] {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        CDatabaseApi& api = Api();
        const Vqe::U8CString none;
        if (m_layout.fallback == Fallback::PrimaryKeys) {
            const bool access = session->get_DbmsVersion()->dbmsType == VQDB_DB_ACCESS;
            const int result = access ? api.SQLStatisticsW(m_hStmt, m_catalog, none, m_objectName,
                                                           0 /* SQL_INDEX_UNIQUE */, 0 /* SQL_QUICK */)
                                      : api.SQLPrimaryKeysW(m_hStmt, m_catalog, m_schema, m_objectName);
            if (result < 0)
                CloseCursor();
            return result;
        }
        if (m_layout.fallback == Fallback::ForeignKeys) {
            if (api.SQLForeignKeysW(m_hStmt, m_catalog, none, none, none, m_schema, m_objectName) < 0) {
                session->OnSQLError("Get foreign key failed.", m_hStmt, nullptr);
                return rc;
            }
            return 0;
        }
        if (api.SQLStatisticsW(m_hStmt, m_catalog, m_schema, m_objectName, 1 /* SQL_INDEX_ALL */, 0 /* SQL_QUICK */) <
            0) {
            session->OnSQLError("Get statistics failed.", m_hStmt, nullptr);
            return -1;
        }
        return 0;
    });
}

int CODBCSubObjectListBase::Fetch()
{
    m_lastFetch = CODBCExecuteDatabaseList::Fetch();
    return m_lastFetch;
}

const VQDBLists::ResultColumn* CODBCSubObjectListBase::ColumnAt(int number) const
{
    const int count = static_cast<int>(m_columns.size());
    const int index = number > 0 ? number - 1 : count + number;
    if (index < 0 || index >= count)
        return nullptr;
    return &m_columns[static_cast<std::size_t>(index)];
}

bool CODBCSubObjectListBase::IsNull(int number) const
{
    const VQDBLists::ResultColumn* column = ColumnAt(number);
    return !column || column->m_indicator == -1;
}

Vqe::U8CString CODBCSubObjectListBase::ValueAt(int number) const
{
    const VQDBLists::ResultColumn* column = ColumnAt(number);
    return column ? VQDBLists::WholeText(*column) : Vqe::U8CString();
}

void CODBCSubObjectListBase::RowTable(CODBCDatabaseSession& session, Vqe::U8CString& schema,
                                      Vqe::U8CString& table) const
{
    schema = ValueAt(m_layout.schemaColumn);
    table = ValueAt(m_layout.tableColumn);
    const bool sessionTrims = m_layout.sessionTrim && session.get_TrimBlankSpaces();
    if (m_layout.trimSchema || sessionTrims)
        schema.TrimRight();
    if (m_layout.trimTableEver && (m_layout.trimTable || sessionTrims))
        table.TrimRight();
}

bool CODBCSubObjectListBase::AtEnd() const
{
    if (m_layout.endOnFetchOnly)
        return m_lastFetch == VQDBLists::kNoData;
    return m_lastFetch == VQDBLists::kNoData || IsNull(m_layout.endColumn);
}

// The live run's decision goes with each fetched row: in a replay the row's
// values arrive only after the filter has spoken.
bool CODBCSubObjectListBase::NeedToCreate()
{
    return RecordedDecision([&] {
        const bool end = m_layout.endOnFetchOnly
                             ? m_lastFetch == VQDBLists::kNoData
                             : m_lastFetch == VQDBLists::kNoData || IsNull(m_layout.filterEndColumn);
        if (end)
            return true;
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        Vqe::U8CString schema, table;
        RowTable(*session, schema, table);
        ++m_rowsRead;
        const bool keep = session->NeedToCache(m_layout.kind, m_catalog.c_str(), schema.c_str(), table.c_str()) != 0;
        if (keep)
            ++m_rowsTaken;
        else
            VQDBTable::NoteLeftOut(m_layout.kind == VQDB_DBO_PHYSICALFILEKEY ? static_cast<long>(VQDB_DBO_INDEX)
                                                                            : m_layout.kind,
                                   session, table.c_str());
        return keep;
    });
}

void CODBCSubObjectListBase::HandOver(CODBCDatabaseSession& session, const Vqe::U8CString& schema,
                                      const Vqe::U8CString& table)
{
    long length = 0;
    m_tempCache->get_Length(&length);
    const std::string first = schema.IsEmpty() ? std::string("\"\", ") : std::string(schema.bytes()) + ", ";
    CLogWrapper::WriteTraceF((std::string("\n\tAdding ") + m_layout.cacheName + " (%s%s) length = %d to cache").c_str(),
                             first.c_str(), table.c_str(), static_cast<int>(length));
    session.AddObjectsToCache(m_layout.kind, m_catalog.c_str(), schema.c_str(), table.c_str(), m_tempCache);
    m_handed.emplace(schema.str(), table.str());
}

// A table whose rows come back in a later run of this read keeps what its
// earlier runs gave: the new group starts with the items handed over then.
void CODBCSubObjectListBase::TakeUpCachedGroup(CODBCDatabaseSession& session, const Vqe::U8CString& schema,
                                               const Vqe::U8CString& table)
{
    m_tempCache = std::make_shared<CVQDBUnknownList>();
    VQDBObjectListPtr cached;
    if (m_handed.count({schema.str(), table.str()}) &&
        session.GetObjectsFromCache(m_layout.kind, m_catalog.c_str(), schema.c_str(), table.c_str(), cached, 0) == 0 &&
        cached) {
        cached->Reset();
        std::shared_ptr<IVQDBObject> item;
        while (cached->get_Next(item) == 0 && item)
            m_tempCache->Add(item);
    }
    long length = 0;
    m_tempCache->get_Length(&length);
    m_length = length;
}

std::string CODBCSubObjectListBase::ShownCreateTable(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    const auto key = std::make_pair(schema.str(), table.str());
    const auto found = m_shownTables.find(key);
    if (found != m_shownTables.end())
        return found->second;
    auto quoted = [](const std::string& name) {
        std::string out = "`";
        for (const char c : name) {
            out += c;
            if (c == '`')
                out += '`';
        }
        return out + "`";
    };
    std::string text;
    try {
        CODBCExecuteDatabaseQuery query(Session(), false);
        const std::string sql =
            "SHOW CREATE TABLE " + (schema.IsEmpty() ? std::string() : quoted(schema.str()) + ".") + quoted(table.str());
        if (query.Load(Vqe::U8CString(sql)) == 0 && query.GetResult() != "<Error/>") {
            const std::vector<QueryResultSet> sets = query.GetResultVect();
            if (!sets.empty() && !sets.front().rows.empty() && sets.front().rows.front().values.size() >= 2)
                text = VQDBUnescapeXML(sets.front().rows.front().values[1].second).str();
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    m_shownTables.emplace(key, text);
    return text;
}

int CODBCSubObjectListBase::PostFetch()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    Serialize(Input());
    Serialize(Output());
    const Vqe::U8CString previousSchema = m_fetchedSchema, previousTable = m_fetchedName;
    if (AtEnd()) {
        if (m_fetchedSchema.IsEmpty())
            m_fetchedSchema = m_schema;
        if (m_fetchedName.IsEmpty())
            m_fetchedName = m_objectName;
        HandOver(*session, m_fetchedSchema, m_fetchedName);
        return VQDBLists::kNoData;
    }
    Vqe::U8CString schema, table;
    RowTable(*session, schema, table);
    m_fetchedSchema = schema;
    m_fetchedName = table;
    // The server's text of a PostgreSQL check or index, its column names
    // that the converter's grammar reads as keywords quoted.
    std::size_t serverText = m_columns.size();
    if (m_layout.cleanPostgresCheck) {
        serverText = 1;
    } else if (session->get_DbmsVersion()->dbmsType == VQDB_DB_POSTGRESQL && m_layout.kind == VQDB_DBO_INDEX) {
        std::size_t position = 0;
        for (const Vqe::U8CString& name : m_layout.names) {
            if (name == Vqe::U8CString("index_text"))
                serverText = position;
            ++position;
        }
    }
    if (serverText < m_columns.size() && m_columns[serverText].m_indicator != -1) {
        VQDBLists::ResultColumn& column = m_columns[serverText];
        Vqe::U8CString text = VQDBLists::WholeText(column);
        if (m_layout.cleanPostgresCheck)
            text = VQDBTable::CleanPostgresCheck(text);
        std::set<std::string> names;
        VQDBObjectListPtr columns;
        if (session->GetObjectsFromCache(VQDB_DBO_COLUMN, m_catalog.c_str(), schema.c_str(), table.c_str(), columns, 0) ==
                0 &&
            columns) {
            columns->Reset();
            std::shared_ptr<IVQDBObject> object;
            while (columns->get_Next(object) == 0 && object)
                if (std::shared_ptr<IVQDBColumnInfo> info = object->cast<IVQDBColumnInfo>()) {
                    char name[1024] = {};
                    unsigned long length = 0;
                    if (info->get_ColumnName(name, sizeof name, &length) == 0 && length < sizeof name)
                        names.insert(std::string(name, length));
                }
        }
        text = VQDBTable::QuotePostgresKeywordNames(text, names);
        column.m_text = text;
        column.SetNarrow(text.bytes());
        column.m_indicator = static_cast<long>(text.bytes().size());
    }
    // A MySQL-family check's catalogue text, in three-byte utf8, holds a '?'
    // for each byte of a character beyond it: where it holds a '?', the
    // check is read from SHOW CREATE TABLE, which keeps every character.
    const long dbms = session->get_DbmsVersion()->dbmsType;
    if (m_layout.kind == VQDB_DBO_CHECKCONSTRAINT && (dbms == VQDB_DB_MySQL || dbms == VQDB_DB_MARIADB) &&
        m_columns.size() > 1 && m_columns[0].m_indicator != -1 && m_columns[1].m_indicator != -1 &&
        VQDBLists::WholeText(m_columns[1]).Find("?") >= 0) {
        const std::string shown =
            VQDBTable::MySqlShownCheck(ShownCreateTable(schema, table), VQDBLists::WholeText(m_columns[0]).str());
        if (!shown.empty()) {
            VQDBLists::ResultColumn& column = m_columns[1];
            column.m_text = Vqe::U8CString(shown);
            column.SetNarrow(shown);
            column.m_indicator = static_cast<long>(shown.size());
        }
    }
    if (VQDBTable::SubObjectListDbms(session->get_DbmsVersion()->dbmsType) &&
        (table != previousTable || schema != previousSchema) && !previousTable.IsEmpty()) {
        HandOver(*session, previousSchema, previousTable);
        TakeUpCachedGroup(*session, schema, table);
    }
    return 0;
}

int CODBCSubObjectListBase::CreateItem(Item& item)
{
    item.reset();
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    Vqe::U8CString schema, table;
    RowTable(*session, schema, table);
    std::deque<Vqe::U8CString> values;
    std::list<Vqe::U8CString> names;
    const int count = static_cast<int>(m_columns.size()) - m_layout.droppedLastColumns;
    for (int i = 0; i < count; ++i) {
        values.emplace_back(VQDBLists::WholeText(m_columns[static_cast<std::size_t>(i)]));
        names.emplace_back(m_columns[static_cast<std::size_t>(i)].m_leading);
    }
    if (m_layout.asaCheckColumn && values.size() >= 2 && values[1].Find("@") >= 0 && !IsNull(5))
        values[1] = VQDBTable::ReplaceCheckVariable(values[1], ValueAt(5));
    // A MariaDB column's own check (CHECK after the column's type) is named
    // after its column in the catalogue, which does not say it is the
    // column's before 10.5.10: SHOW CREATE TABLE does, and the column's
    // name goes with the check, so that the MySQL family writes it on its
    // column again.
    const long dbms = session->get_DbmsVersion()->dbmsType;
    if (m_layout.kind == VQDB_DBO_CHECKCONSTRAINT && (dbms == VQDB_DB_MySQL || dbms == VQDB_DB_MARIADB) &&
        !values.empty() && VQDBTable::MySqlColumnCheck(ShownCreateTable(schema, table), values[0].str())) {
        values.emplace_back(values[0]);
        names.emplace_back("column_name");
    }
    std::shared_ptr<IVQDBExecuteDatabaseInfo> made = m_make(m_pDatabaseSession, m_catalog, schema, table, values, names);
    if (!made)
        return -1;
    item = std::move(made);
    return 0;
}
