// The SELECT with which a table's rows are read from the source: the table
// reference as the source spells it, the explicit column list for the
// sources whose columns need expressions or delimited names, and the
// primary-key lookup the data exporter asks for.
#include "tables/TablesExporter.h"

#include "driver/Morvane.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/MySqlFamilyItems.h"
#include "database/PostgreSqlItems.h"
#include "dbms/DbInfoAccessors.h"
#include "dbms/IdentifierRules.h"
#include "dbms/ReservedWords.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "manager/SqliteSource.h"
#include "names/converter/NormalizeName.h"
#include "objects/DataTypeInfo.h"
#include "runtime/logging/LogWrapper.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A name between the given delimiters, the closing one doubled inside.
std::string Delimited(const std::string& name, char open = '"', char close = '"')
{
    std::string out(1, open);
    for (char c : name) {
        out += c;
        if (c == close)
            out += close;
    }
    return out + close;
}

// Letters, digits, "_", "$" and "#", not starting with a digit: a name the
// source reads back unchanged without delimiters.
bool IsRegularIdentifier(const std::string& name)
{
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '$' && c != '#' && c < 0x80)
            return false;
    return true;
}

template <typename Get>
std::string ReadText(Get get)
{
    char buffer[4096] = {0};
    unsigned long length = 0;
    if (get(buffer, sizeof buffer, &length) != 0)
        return {};
    return buffer;
}

bool IsInformixInterval(const std::string& type)
{
    static const char* const kIntervals[] = {
        "INTERVAL DAY() TO DAY",       "INTERVAL DAY() TO HOUR",         "INTERVAL DAY() TO MINUTE",
        "INTERVAL DAY() TO SECOND",    "INTERVAL DAY() TO FRACTION()",   "INTERVAL HOUR() TO HOUR",
        "INTERVAL HOUR() TO MINUTE",   "INTERVAL HOUR() TO SECOND",      "INTERVAL HOUR() TO FRACTION()",
        "INTERVAL MINUTE() TO MINUTE", "INTERVAL MINUTE() TO SECOND",    "INTERVAL MINUTE() TO FRACTION()",
        "INTERVAL SECOND() TO SECOND", "INTERVAL SECOND() TO FRACTION()", "INTERVAL FRACTION TO FRACTION()",
    };
    for (const char* interval : kIntervals)
        if (type == interval)
            return true;
    return false;
}

std::int64_t CatalogueType(const DB_VERSION_INFO& version) { return GetDbInfo(version).version.dbmsType; }

// The ODBC type code the column's reader chose, 0 where it gave none.
long OdbcCode(const std::shared_ptr<IVQDBDataTypeInfo>& type)
{
    auto own = std::dynamic_pointer_cast<CDataTypeInfo>(type);
    return own ? own->m_OdbcType : 0;
}

// A date or a time stamp (with or without its zone), read by
// PostgreSqlStampItem.
bool StampCode(const std::shared_ptr<IVQDBDataTypeInfo>& type)
{
    auto own = std::dynamic_pointer_cast<CDataTypeInfo>(type);
    if (!own)
        return false;
    const long t = own->m_OdbcType;
    return t == 9 || t == 11 || t == 91 || t == 93;
}

} // namespace

void CTablesExporter::GetTableObjectSchemaName(std::shared_ptr<IVQDBObjectInfo> object, Vqe::U8CString& schema,
                                               Vqe::U8CString& table) const
{
    schema = Vqe::U8CString();
    table = Vqe::U8CString();
    if (!object)
        return;
    // The names the catalogue stores, written as identifiers of the source:
    // bare only where the source reads them back as they are, quoted with
    // the quote doubled otherwise. Neither a name's own quotes nor its
    // characters are dropped, which would read another table.
    const DB_VERSION_INFO source = m_pHost->GetInSourceDB();
    const Vqe::U8CString storedSchema = object->get_SchemaName();
    if (!storedSchema.IsEmpty())
        schema = StoredNameAsIdentifier(source, storedSchema);
    table = StoredNameAsIdentifier(source, object->get_ObjectName());
}

Vqe::U8CString CTablesExporter::GetQueryWithColumnNames(std::shared_ptr<IVQDBObjectInfo> object) const
{
    const DB_VERSION_INFO source = m_pHost->GetInSourceDB();
    const DB_VERSION_INFO target = m_pHost->GetOutTargetDB();
    const std::int64_t s = source.dbmsType;
    const bool anywhere = s == VQDB_DB_SYBASE && source.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE;
    const bool sqlite = IsSqliteSource(m_spSession, s);
    const bool gate = sqlite || s == VQDB_DB_DB2 || s == VQDB_DB_SAP_HANA || s == VQDB_DB_HIRDB || s == VQDB_DB_LOTUS_NOTES ||
                      anywhere || s == VQDB_DB_ORA || s == VQDB_DB_PROGRESS || s == VQDB_DB_MSSQL ||
                      s == VQDB_DB_FIREBIRD || s == VQDB_DB_MySQL ||
                      (s == VQDB_DB_INFORMIX && target.dbmsType == VQDB_DB_POSTGRESQL);
    auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
    if (!gate || !table)
        return {};

    const char* driver = m_spSession ? m_spSession->GetDriverDescription() : nullptr;
    const bool openLink = driver && std::strstr(driver, "OpenLink");
    const bool mssqlToPg = s == VQDB_DB_MSSQL && CatalogueType(target) == VQDB_DB_POSTGRESQL;
    const bool mysqlToPg = s == VQDB_DB_MySQL && CatalogueType(target) == VQDB_DB_POSTGRESQL;
    const bool db2Special =
        s == VQDB_DB_DB2 && (source.dbmsSubType == VQDB_DB2_UDB_FOR_zOS_AND_OS390 ||
                             source.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES);
    bool used = s == VQDB_DB_DB2;

    std::shared_ptr<VQDBObjectList> columns;
    if (table->get_Objects(17, columns, "%") < 0 || !columns)
        return {};
    const char open = static_cast<char>(GetDBMSEncloseCharOpen(source));
    const char close = static_cast<char>(GetDBMSEncloseCharClose(source));

    std::string text = "select ";
    // SQLite's text columns that may hold BLOB values, for their count.
    std::vector<std::pair<std::string, std::string>> textColumns;
    columns->Reset();
    std::shared_ptr<IVQDBObject> item;
    int rc = 0;
    while ((rc = columns->get_Next(item)) != 100 && rc >= 0) {
        auto column = std::dynamic_pointer_cast<IVQDBColumnInfo>(item);
        if (!column)
            continue;
        const std::string name = ReadText([&](char* b, unsigned long n, unsigned long* l) {
            return column->get_ColumnName(b, n, l);
        });
        const std::string computed = ReadText([&](char* b, unsigned long n, unsigned long* l) {
            return column->get_ComputedColumn(b, n, l);
        });
        long extent = 0;
        column->get_ArrayExtent(&extent);
        std::shared_ptr<IVQDBDataTypeInfo> type;
        column->get_DataTypeInfo(type);
        std::string typeName;
        std::string declared;
        long precision = 0;
        if (type) {
            typeName = type->get_TypeName().str();
            declared = ReadText([&](char* b, unsigned long n, unsigned long* l) {
                return type->get_OriginalTypeName(b, n, l);
            });
            if (type->get_Precision(&precision) != 0)
                precision = 0;
        }
        // Every name in an expression or an alias is the source's delimited
        // name: a name holding the delimiter cannot change the statement.
        const std::string q = Delimited(name);
        const std::string d = Delimited(name, open ? open : '"', close ? close : '"');
        auto reserved = [&] { return IsReservedWord(source, name.c_str()); };
        std::string piece;
        std::string item;
        bool add = true;
        bool marks = true;
        if (s == VQDB_DB_FIREBIRD && !computed.empty()) {
            add = false;
        } else if (sqlite && OdbcCode(type) != 0) {
            // A text column's values as the bytes SQLite keeps, which the
            // export writes only where they are text the target holds; a
            // real, wherever it may stand, as the exact pair of its double
            // (the driver writes 15 digits of it); a text kept in a column
            // of bytes as its own bytes.
            const SqliteRead read = SqliteReadOf(OdbcCode(type), typeName);
            piece = SqliteItem(read, d, SqliteBytesReals(target.dbmsType));
            if (read == SqliteRead::Text)
                textColumns.emplace_back(name, declared.empty() ? typeName : declared);
            if (read == SqliteRead::Plain) {
                marks = false;
                piece = IsRegularIdentifier(name) ? name : d;
            }
        } else if (typeName == "XML" && s != VQDB_DB_LOTUS_NOTES && s != VQDB_DB_MSSQL) {
            piece = "XMLSERIALIZE(" + d + " AS CLOB(30M)) " + d;
        } else if (declared == "TIMESTAMP() WITH TIME ZONE" && s == VQDB_DB_ORA) {
            piece = "TO_CHAR (" + q + ", 'YYYY-MM-DD HH24:MI:SS.FF TZH:TZM') " + q;
        } else if (declared == "XMLTYPE" && s == VQDB_DB_ORA && source.majorVersion < 10) {
            piece = "TO_CLOB(" + q + ")" + q;
        } else if (declared == "XMLTYPE" && s == VQDB_DB_ORA) {
            piece = "XMLSerialize(Document " + q + " AS CLOB)" + q;
        } else if (s == VQDB_DB_ORA && declared.find("INTERVAL") != std::string::npos) {
            piece = "TO_CHAR(" + q + ")";
            CVQDBOptionWrapper::SetParam(m_spSession, "ORACLE_INTERVAL", Vqe::U8CString("1"));
        } else if (s == VQDB_DB_ORA) {
            piece = q;
        } else if (s == VQDB_DB_PROGRESS && extent > 1) {
            const bool quote = !openLink && (name.find_first_of("-#%") != std::string::npos || reserved());
            const std::string element = quote ? q : name;
            for (long i = 1; i <= extent; ++i) {
                const std::string index = std::to_string(i);
                if (openLink)
                    piece += Delimited(name + "__" + index) + ", ";
                else
                    piece += element + "[" + index + "] " + Delimited(name + "_" + index) + ", ";
            }
            piece.resize(piece.size() - 2);
        } else if (mssqlToPg && (typeName == "GEOMETRY" || strcasecmp(typeName.c_str(), "GEOGRAPHY") == 0)) {
            piece = d + ".STAsBinary() as " + d;
            if (strcasecmp(typeName.c_str(), "GEOGRAPHY") == 0)
                CVQDBOptionWrapper::SetParam(m_spSession, "CREATE_POSTGIS_EXTENSION", Vqe::U8CString("1"));
        } else if (s == VQDB_DB_MSSQL && typeName == "HIERARCHYID") {
            piece = d + ".ToString() as " + d;
        } else if (s == VQDB_DB_INFORMIX && target.dbmsType == VQDB_DB_POSTGRESQL && IsInformixInterval(declared)) {
            piece = d + "::INTERVAL DAY(9) TO FRACTION(5)";
        } else if (s == VQDB_DB_INFORMIX && target.dbmsType == VQDB_DB_POSTGRESQL &&
                   declared == "DATETIME YEAR TO HOUR") {
            piece = "TO_CHAR (" + d + ", '%Y-%m-%d %H:%M:%S') as " + d;
        } else if (s == VQDB_DB_POSTGRESQL && StampCode(type)) {
            // The column keeps its type for the export's checks: the
            // describing step gives it back (ColumnDescribe).
            piece = PostgreSqlStampItem(declared.empty() ? typeName : declared, d) + " as " + d;
        } else if (anywhere && reserved()) {
            piece = q;
        } else if (mysqlToPg && (!(item = MySqlItemForPostgreSql(declared, precision, d)).empty() ||
                                 !(item = MySqlItemForPostgreSql(typeName, precision, d)).empty())) {
            // A BIT's bytes, a spatial value's WKB: no form PostgreSQL loads.
            piece = item + " as " + d;
        } else if (db2Special && typeName == "CLOB") {
            piece = "CAST(" + q + " AS DBCLOB) as " + q;
        } else if (db2Special && typeName == "BLOB") {
            piece = "CAST(" + q + " AS VARCHAR(32740))as " + q;
        } else {
            marks = false;
            if (s == VQDB_DB_DB2 || s == VQDB_DB_LOTUS_NOTES)
                piece = q;
            else if (s == VQDB_DB_PROGRESS && (name.find_first_of("-#%") != std::string::npos || reserved()))
                piece = q;
            else
                piece = IsRegularIdentifier(name) ? name : d;
        }
        if (marks && add)
            used = true;
        // SELECT * leaves a MariaDB INVISIBLE column out: its values would
        // be lost, and the rows would not fill the target's columns.
        Vqe::U8CString invisible;
        if (s == VQDB_DB_MySQL && add && CVQDBOptionWrapper::GetParam(column, "Invisible", invisible) && invisible == "1")
            used = true;
        if (s == VQDB_DB_FIREBIRD && !add)
            used = true;
        if (add)
            text += piece + ", ";
    }
    while (!text.empty() && (text.back() == ',' || text.back() == ' '))
        text.pop_back();
    text += " from ";
    if (sqlite)
        WarnOfSqliteBlobs(object, textColumns);
    if (used || s == VQDB_DB_LOTUS_NOTES)
        return text;
    return {};
}

// The BLOB values of each SQLite text column, counted once a table and
// named in the log: each arrives as the text its bytes are, or fails its
// row where they are no UTF-8 text.
void CTablesExporter::WarnOfSqliteBlobs(const std::shared_ptr<IVQDBObjectInfo>& table,
                                        const std::vector<std::pair<std::string, std::string>>& columns) const
{
    Vqe::U8CString counted;
    if (columns.empty() || (CVQDBOptionWrapper::GetParam(table, "SqliteBlobsCounted", counted) && counted == "1"))
        return;
    CVQDBOptionWrapper::SetParam(table, "SqliteBlobsCounted", Vqe::U8CString("1"));
    auto info = std::dynamic_pointer_cast<IVQDBDatabaseInfo2>(m_spSession);
    if (!info)
        return;
    std::string query = "SELECT ";
    for (std::size_t i = 0; i < columns.size(); ++i)
        query += (i ? ", " : "") + std::string("coalesce(sum(typeof(") + Delimited(columns[i].first) +
                 ") = 'blob'), 0) AS n" + std::to_string(i);
    query += " FROM " + Delimited(table->get_ObjectName().str());
    Vqe::U8CString result;
    if (info->TryExecuteQuery(query.c_str(), result) < 0)
        return;
    const std::string rows = result.str();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string key = " n" + std::to_string(i) + "=\"";
        const std::size_t at = rows.find(key);
        if (at == std::string::npos)
            continue;
        const long count = std::strtol(rows.c_str() + at + key.size(), nullptr, 10);
        if (count <= 0)
            continue;
        const std::string text = "column " + table->get_ObjectName().str() + "." + columns[i].first + " (" +
                                 columns[i].second + ") holds " + std::to_string(count) +
                                 " BLOB value(s) in a text column: each arrives as the text of its bytes, and a row"
                                 " whose bytes are no UTF-8 text is not loaded";
        CLogWrapper::WriteLogF("\nWarning(conversion): %s\n", text.c_str());
        table->add_ConvWarning(text.c_str());
    }
}

void CTablesExporter::GetDataQuery(std::shared_ptr<IVQDBObjectInfo> object, bool omitSchema,
                                   Vqe::U8CString& query) const
{
    query = Vqe::U8CString();
    if (!object)
        return;
    std::shared_ptr<IVQDBObjectInfo> parent;
    if (CVQDBOptionWrapper::GetParam(object, "Parent", parent) && parent) {
        query = m_pHost->GetOutTableName(parent, omitSchema, true);
        return;
    }
    Vqe::U8CString schema;
    Vqe::U8CString table;
    GetTableObjectSchemaName(object, schema, table);
    Vqe::U8CString prefix = GetQueryWithColumnNames(object);
    if (prefix.IsEmpty())
        prefix = "select * from ";
    const DB_VERSION_INFO source = m_pHost->GetInSourceDB();
    // A PostgreSQL parent whose inheritance children are exported too reads
    // its own rows only: the plain scan would bring theirs a second time.
    Vqe::U8CString ownRows;
    if (CatalogueType(source) == VQDB_DB_POSTGRESQL && CVQDBOptionWrapper::GetParam(object, "OwnRowsOnly", ownRows) &&
        ownRows == "1")
        prefix += "ONLY ";
    // Descendants of which only some are exported: the rows of those the
    // run reads on their own are left out by their tables' oids.
    Vqe::U8CString leftOut;
    if (CatalogueType(source) == VQDB_DB_POSTGRESQL)
        CVQDBOptionWrapper::GetParam(object, "InheritedRowsLeftOut", leftOut);
    const std::string where = leftOut.IsEmpty() ? std::string() : " WHERE " + leftOut.str();
    if (omitSchema || schema.IsEmpty()) {
        if (CatalogueType(source) == VQDB_DB_LOTUS_NOTES)
            table = QuoteIdentifier(source, object->get_ObjectName());
        query = Vqe::U8CString(prefix.str() + table.str() + where);
        return;
    }
    Vqe::U8CString ansi;
    CVQDBOptionWrapper::GetParam(m_spSession, "IsAnsi", ansi);
    if (ansi == "1" || strcasecmp(ansi.c_str(), "yes") == 0 || strcasecmp(ansi.c_str(), "true") == 0)
        schema = Delimited(object->get_SchemaName().str(), '\'', '\'');
    query = Vqe::U8CString(prefix.str() + schema.str() + "." + table.str() + where);
}

Vqe::U8CString CTablesExporter::GetTableDataQuery(std::shared_ptr<IVQDBObjectInfo> table) const
{
    Vqe::U8CString clause;
    if (CVQDBOptionWrapper::GetParam(table, "SelectClause", clause) && !clause.IsEmpty())
        return clause;
    Vqe::U8CString query;
    GetDataQuery(table, false, query);
    return query;
}

bool CTablesExporter::GetColumWithPrimaryKey(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& column) const
{
    column = Vqe::U8CString();
    if (!table) {
        CLogWrapper::WriteLog("\nWARNING: object table not initialized.\n");
        return false;
    }
    const Vqe::U8CString key =
        m_pHost->GetSQLTableName(table->get_SchemaName(), table->get_ObjectName(), false, m_spSession);
    const auto found = m_mapPrimaryKeys.find(key);
    if (found == m_mapPrimaryKeys.end())
        return false;
    column = found->second;
    return true;
}
