// The table's query as the source runs it: adapted to the DBMS and the run,
// executed and described, corrected when the description asks for it, and
// rewritten with long-data columns last when the driver reads them only
// after every bound column.
#include "exporter/VQDataExporter.h"

#include "manager/ODBCManager.h"
#include "manager/SqliteSource.h"

#include "strings/AsciiCase.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/DatabaseInfoHelper.h"
#include "database/MySqlFamilyItems.h"
#include "database/PostgreSqlItems.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "files/Directory.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"

#include <algorithm>
#include <string>

namespace {

// A SQLite column is selected as the table's reader selected it
// (SqliteItem), by the kind its description took from the declared type: a
// text column's values as the bytes SQLite keeps (a BLOB's bytes, a text
// with its NUL bytes), which the export writes only where they are text the
// target holds; a bytes column's as its bytes; a real, wherever it may
// stand, as its pair.
std::string SqliteTextColumnItem(const RSColumnDesc& column, const std::string& item, bool sqlite)
{
    if (!sqlite)
        return item;
    const short t = column.sqlType;
    const bool bytes = t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY;
    if (column.flag(RSColumnDesc::kSqliteRealPairs))
        return SqliteRealItem(item, true);
    if (bytes)
        return SqliteBytesItem(item, column.flag(RSColumnDesc::kSqliteBytesReals));
    if (column.flag(RSColumnDesc::kSqliteTextBytes))
        return SqliteTextItem(item);
    return item;
}

void TrimQuery(Vqe::U8CString& q)
{
    std::string s = q.str();
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        q = "";
        return;
    }
    s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    while (!s.empty() && s.back() == ';')
        s.pop_back();
    q = s;
}

bool Contains(const char* text, const char* part)
{
    return text && std::string(text).find(part) != std::string::npos;
}

// Trims blanks and commas at both ends of a select list.
std::string TrimList(const std::string& s)
{
    const auto first = s.find_first_not_of(", ");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(", ") - first + 1);
}

} // namespace

Vqe::U8CString VQDataExporter::SourceIdentifier(const Vqe::U8CString& name) const
{
    char open = '"';
    char close = '"';
    switch (m_SourceVersion.dbmsType) {
    case VQDB_DB_MySQL:
    case 130: // SingleStore
        open = close = '`';
        break;
    case VQDB_DB_MSSQL:
    case VQDB_DB_MSSQL_GOOGLE_CLOUD_SQL:
    case VQDB_DB_SYBASE:
    case 14: // Access
        open = '[';
        close = ']';
        break;
    default:
        break;
    }
    const std::string& raw = name.str();
    // A name already delimited (a model name prepared before) stays so.
    if (raw.size() >= 2 && raw.front() == open && raw.back() == close)
        return name;
    std::string out(1, open);
    for (char c : raw) {
        out += c;
        if (c == close)
            out += close;
    }
    out += close;
    return out;
}

bool VQDataExporter::GetPlaceLOBsToEnd() const
{
    switch (m_SourceVersion.dbmsType) {
    case VQDB_DB_DB2:
    case VQDB_DB_SYBASE:
    case VQDB_DB_HIRDB:
    case 14: // Access
    case 37: // SAP HANA
        return false;
    default:
        return true;
    }
}

short VQDataExporter::ExecuteQuery(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query)
{
    bool assessment = false;
    CVQDBOptionWrapper::GetOptSetParam<bool>(m_Session.get(), "AssessorIsParent", assessment);
    Vqe::U8CString q = query;
    const auto source = m_SourceVersion.dbmsType;
    if (m_Morvane->GetDDLOnly()) {
        const bool limitFamily = source == VQDB_DB_MySQL || source == VQDB_DB_POSTGRESQL || source == 39 ||
                                 source == 10 || source == 9 || (source == 42 && !assessment);
        if (limitFamily) {
            TrimQuery(q);
            q += " limit 1;";
        }
        if (assessment)
            UpdateStatistics(table);
        else if (source == VQDB_DB_SYBASE && m_SourceVersion.dbmsSubType == 1)
            q += " WHERE 1=0";
    }
    if (source == VQDB_DB_ORA || source == 71)
        TrimQuery(q);
    CLogWrapper::WriteTrace((Vqe::U8CString("\nINFO: Query \"") + q + "\"\n").c_str());

    bool rowsSearch = false;
    CVQDBOptionWrapper::GetStrParam(table, "RowsSearchUsing", rowsSearch);
    if (rowsSearch && table) {
        Vqe::U8CString name = table->get_SchemaName();
        name = name.IsEmpty() ? table->get_ObjectName() : name + "." + table->get_ObjectName();
        CLogWrapper::WriteLogScreen((Vqe::U8CString("\nFor table (") + name +
                                     ") extracting DATA using where condition\n(full query-> " + q + ")\n")
                                        .c_str());
    }

    if (m_OdbcManager->SQLExecDirect(q) < 0) {
        const Vqe::U8CString message = m_OdbcManager->GetErrorMessage();
        CLogWrapper::WriteTrace((Vqe::U8CString("\nERROR: SQLExecDirect(") + q +
                                 ") is failed. ODBC ErrorMessage:" + message + " ")
                                    .c_str());
        CLogWrapper::WriteLogScreen(message.c_str());
        if (m_Morvane->GetDDLOnly() && source == VQDB_DB_DB2 && m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_ORA) {
            CLogWrapper::WriteTrace("\nWARNING: Maybe select statements are disable");
            return 0;
        }
        if (source == 65) {
            CLogWrapper::WriteTrace((Vqe::U8CString("\nERROR: SQLExecDirect(") + q +
                                     ") is failed. Driver message: no select item is available.")
                                        .c_str());
            return 0;
        }
        return -1;
    }
    CLogWrapper::WriteTrace((Vqe::U8CString("\nINFO: SQLExecDirect(") + q + ") is successful.\n").c_str());
    const int target = static_cast<int>(m_Morvane->GetOutTargetDB().dbmsType);
    const short d = m_OdbcManager->CreateColumnDesc(table, target, TableName());
    if (d < 0) {
        CLogWrapper::WriteTrace("\nERROR: CreateColumnDesc() is failed. ");
        return -1;
    }
    Vqe::U8CString interval;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_Session.get(), "ORACLE_INTERVAL", interval);
    const bool oraInterval = source == VQDB_DB_ORA && interval == "1";
    short result = d;
    if (m_Morvane->GetSelectClause() == nullptr && (d == 1 || oraInterval)) {
        m_QueryRewritten = true;
        m_OdbcManager->CloseStatement();
        if (!m_Owner) {
            CLogWrapper::WriteTrace("\nERROR: (!m_Owner");
            return -1;
        }
        IDataExporterOwner* owner = m_Owner;
        auto nested = [owner](const char* column, const char* nestedTable, unsigned long position) {
            owner->AddNestedTable(column, nestedTable, position);
        };
        Vqe::U8CString columns;
        m_OdbcManager->FixColumnDescribingKnownBugs(table, columns, nested);
        // Oracle geometry items meet their element lists, which the side
        // cursors read in row-id order, only when the rows come in that
        // order too.
        const bool geometry = !m_OdbcManager->geometryColumns().empty();
        Vqe::U8CString q2 = Vqe::U8CString("select ") + columns + " from " + TableName() + (geometry ? " c" : "");
        if (geometry && source == VQDB_DB_ORA)
            q2 += " order by c.rowid";
        CLogWrapper::WriteTrace((Vqe::U8CString("\nINFO: Corrected Query \"") + q2 + "\"\n").c_str());
        auto failedQ2 = [&] {
            CLogWrapper::WriteTrace((Vqe::U8CString("\nERROR: SQLExecDirect(") + q2 + ") is failed. ODBC ErrorMessage:" +
                                     m_OdbcManager->GetErrorMessage() + " ")
                                        .c_str());
            return static_cast<short>(-1);
        };
        if (m_OdbcManager->SQLExecDirect(q2) < 0)
            return failedQ2();
        CLogWrapper::WriteTrace("\nINFO: SQLExecDirectW corrected query is successful.\n");
        if (m_OdbcManager->GetColumnCount() > 0)
            m_OdbcManager->DeleteColumnsBuffers();
        if (m_OdbcManager->CreateColumnDesc(table, target, TableName()) < 0) {
            CLogWrapper::WriteTrace("\nERROR: CreateColumnDesc() is failed.");
            return -1;
        }
        Vqe::U8CString again;
        m_OdbcManager->FixColumnDescribingKnownBugs(table, again, nested);
        result = m_OdbcManager->SQLExecDirect(q2);
        if (result < 0)
            return failedQ2();
        for (std::uint64_t p : m_OdbcManager->geometryColumns())
            if (RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(p)))
                column->typeExtension = 5;
    }
    return result;
}

// The item that reads a MySQL-family column (`e`, as the query names it)
// for a PostgreSQL target where the driver's form of its value is none
// PostgreSQL loads, as the converter's export query read it; empty for any
// other column.
std::string VQDataExporter::MySqlToPostgreSqlItem(RSColumnDesc* column, const std::string& e) const
{
    if (m_SourceVersion.dbmsType != VQDB_DB_MySQL || m_Morvane->GetOutTargetDB().dbmsType != VQDB_DB_POSTGRESQL ||
        !column->columnInfo)
        return {};
    std::shared_ptr<IVQDBDataTypeInfo> type;
    column->columnInfo->get_DataType(type);
    if (!type)
        return {};
    char buffer[1024] = {};
    unsigned long length = 0;
    type->get_OriginalTypeName(buffer, sizeof buffer, &length);
    long width = 0;
    if (type->get_Precision(&width) != 0)
        width = 0;
    std::string item = MySqlItemForPostgreSql(buffer, width, e);
    if (item.empty())
        item = MySqlItemForPostgreSql(type->get_TypeName().str(), width, e);
    return item;
}

namespace {

// The column's type as the catalogue names it, in small letters.
std::string TypeNameOf(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    if (!column)
        return {};
    std::shared_ptr<IVQDBDataTypeInfo> type;
    column->get_DataType(type);
    if (!type)
        return {};
    char buffer[1024] = {};
    unsigned long length = 0;
    type->get_OriginalTypeName(buffer, sizeof buffer, &length);
    buffer[sizeof buffer - 1] = '\0';
    std::string name = Vqe::AsciiLower(buffer);
    if (name.empty())
        name = Vqe::AsciiLower(type->get_TypeName().str());
    return name;
}

bool ZonedStamp(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    const std::string name = TypeNameOf(column);
    return name.rfind("timestamptz", 0) == 0 ||
        (name.rfind("timestamp", 0) == 0 && name.find("with time zone") != std::string::npos);
}

} // namespace

std::string VQDataExporter::CataloguedTypeName(const RSColumnDesc* column) const
{
    return TypeNameOf(column->columnInfo);
}

bool VQDataExporter::ZonedStampIntoMySql(const RSColumnDesc* column) const
{
    return ZonedStampsInUtc() && ZonedStamp(column->columnInfo);
}

bool VQDataExporter::ZonedStampsInUtc() const
{
    const auto target = m_Morvane->GetOutTargetDB().dbmsType;
    return m_SourceVersion.dbmsType == VQDB_DB_POSTGRESQL && (target == VQDB_DB_MySQL || target == 130 || target == 42);
}

void VQDataExporter::UtcSourceSession(const std::shared_ptr<IVQDBTableInfo>& table)
{
    // In the source session's own zone the instants of the hour a
    // daylight-saving fall-back repeats would each pair be one wall-clock
    // time, and the hour skipped in spring would have none; in UTC every
    // instant has a time of its own. The COPY road's sessions are opened in
    // UTC for the same target.
    if (!ZonedStampsInUtc() || !m_OdbcManager)
        return;
    const auto columns = CDatabaseInfoHelper::GetTableCachedColumnVector(table);
    if (std::none_of(columns.begin(), columns.end(), ZonedStamp))
        return;
    CDatabaseApi* api = m_OdbcManager->ConnectionApi();
    void* hdbc = m_OdbcManager->ConnectionHandle();
    void* statement = nullptr;
    if (!api || !hdbc || !SQL_SUCCEEDED(api->SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &statement)) || !statement)
        throw TableError(table, "setting the source session's TimeZone to UTC");
    static const char set[] = "SET TimeZone TO 'UTC'";
    const bool done =
        SQL_SUCCEEDED(api->SQLExecDirect(statement, reinterpret_cast<unsigned char*>(const_cast<char*>(set)), SQL_NTS));
    api->SQLFreeHandle(SQL_HANDLE_STMT, statement);
    // Read in the session's zone, two instants could become one time: the
    // table fails instead.
    if (!done)
        throw TableError(table, "setting the source session's TimeZone to UTC");
}

Vqe::U8CString VQDataExporter::ReWriteQueryForEndLOBs(std::shared_ptr<IVQDBTableInfo> table, const char* query)
{
    CLogWrapper::WriteTrace("\nReWriteQueryForEndLOBs\n");
    m_OdbcManager->GeometryColumns().clear();
    const auto source = m_SourceVersion.dbmsType;

    std::string head, prefix, tail;
    bool split = false;
    if (query) {
        const std::string q = query;
        const auto star = q.find('*');
        if (star != std::string::npos) {
            const auto blank = q.find_last_of(" \t", star);
            if (blank != std::string::npos) {
                head = q.substr(0, blank + 1);
                prefix = q.substr(blank + 1, star - blank - 1);
                tail = q.substr(star + 1);
                split = true;
            }
        }
    }

    std::string list;
    unsigned long n = 0;
    const std::size_t count = m_OdbcManager->GetColumnCount();
    // First pass: everything that is not long data, in select order.
    for (std::size_t k = 0; k < count;) {
        RSColumnDesc* column = m_OdbcManager->GetColumnDesc(k);
        if (column->longData) {
            ++k;
            continue;
        }
        if (column->typeExtension == 5) {
            std::string name = column->GetColName();
            name = name.substr(0, name.find('.'));
            m_OdbcManager->GeometryColumns().push_back(n);
            list += prefix + m_OdbcManager->FormGeometryQuery(SourceIdentifier(name)).str() + ", ";
            for (unsigned long j = 0; j < 7; ++j)
                SetColumnDescOrder(static_cast<unsigned long>(k + j), n + j);
            n += 7;
            k += 7;
            continue;
        }
        std::string typeName;
        long arrayExtent = 0;
        long typeCode = -1;
        if (column->columnInfo) {
            column->columnInfo->get_ArrayExtent(&arrayExtent);
            std::shared_ptr<IVQDBDataTypeInfo> type;
            column->columnInfo->get_DataType(type);
            if (type) {
                type->get_DataType(&typeCode);
                char buffer[1024] = {};
                unsigned long length = 0;
                type->get_OriginalTypeName(buffer, sizeof buffer, &length);
                typeName = buffer;
            }
        }
        std::string e;
        if (column->columnInfo && arrayExtent > 0 && typeCode != -1)
            e = SourceIdentifier(column->columnInfo->get_ObjectName()).str();
        else
            e = SourceIdentifier(column->GetColName()).str();
        if (column->typeExtension == 6 || column->typeExtension == 8)
            e = "TO_CHAR(" + e + ") as " + e;
        e = SqliteTextColumnItem(*column, e, prefix.empty() && m_OdbcManager->SqliteSource());
        const bool dateType = Contains(column->GetTypeName(), "DATE");
        if (source == VQDB_DB_ORA && column->sqlType == 11 && dateType)
            e = "to_date(decode(extract(day from " + e + "),0,null," + e + ")) as " + e;
        else if (source == VQDB_DB_ORA && column->sqlType == 93 && dateType)
            e = "TO_CHAR(" + e + ", 'YYYY-MM-DD HH24:MI:SS') as " + e;
        std::string item = MySqlToPostgreSqlItem(column, prefix + e);
        // A PostgreSQL date or time stamp as the server's text, as the
        // converter's export query reads it.
        if (item.empty() && source == VQDB_DB_POSTGRESQL && column->flag(RSColumnDesc::kPgStampText))
            item = PostgreSqlStampItem(CataloguedTypeName(column), prefix + e);
        if (!item.empty())
            list += item + " as " + e + ", ";
        else if (source == VQDB_DB_ORA && typeName == "TIMESTAMP() WITH TIME ZONE")
            list += prefix + "CAST(" + e + " AS TIMESTAMP) " + e + ", ";
        else if (source == VQDB_DB_DB2 && typeCode == 110)
            list += prefix + "XMLSERIALIZE(" + e + " AS CLOB(30M)) " + e + ", ";
        else if (source == 71 && arrayExtent > 0) {
            const char* sep = Contains(m_Session ? m_Session->GetDriverDescription() : "", "OpenLink") ? "__" : "_";
            const std::string index = std::to_string(column->arrayElementIndex);
            std::string bare = e;
            if (!bare.empty() && bare.front() == '"') {
                std::erase(bare, '"');
                list += "\"" + bare + "\"[" + index + "] \"" + bare + sep + index + "\", ";
            } else {
                list += bare + "[" + index + "] \"" + bare + sep + index + "\", ";
            }
        } else {
            list += prefix + e + ", ";
        }
        SetColumnDescOrder(static_cast<unsigned long>(k), n);
        ++n;
        ++k;
    }
    // Large values are read in slices where the rows come from the table
    // itself, named plainly: the slices are read from it by key.
    Vqe::U8CString custom;
    if (query && table)
        CVQDBOptionWrapper::GetParam(std::static_pointer_cast<IVQDBObjectInfo>(table), "SelectClause", custom);
    std::string from;
    if (split && prefix.empty() && custom.IsEmpty() && query)
        from = CODBCManager::PlainTableOf(query).str();
    else if (!split && custom.IsEmpty())
        from = m_Morvane->GetObjectFullName(0, table).str() + " c";
    m_OdbcManager->PlanSlices(table, Vqe::U8CString(from));
    // Second pass: the long-data columns, in select order, at the end.
    bool first = true;
    for (std::size_t k = 0; k < count; ++k) {
        RSColumnDesc* column = m_OdbcManager->GetColumnDesc(k);
        if (!column->longData)
            continue;
        std::string t;
        if (column->columnInfo) {
            std::shared_ptr<IVQDBDataTypeInfo> type;
            column->columnInfo->get_DataType(type);
            if (type)
                t = Vqe::U8CString(type->get_ObjectName()).MakeUpper().str();
        }
        if (!first)
            list += ", ";
        first = false;
        std::string e = column->GetColName();
        if (!(source == VQDB_DB_ORA && e.rfind("TO_CLOB(", 0) == 0))
            e = SourceIdentifier(e).str();
        e = SqliteTextColumnItem(*column, e, prefix.empty() && m_OdbcManager->SqliteSource());
        if (source == VQDB_DB_DB2 && m_SourceVersion.dbmsSubType == 2 && t == "BLOB")
            e = "CAST(" + e + " AS BLOB(15M)) " + e;
        if (source == VQDB_DB_DB2 && t == "XML")
            e = "XMLSERIALIZE(" + e + " AS CLOB(30M)) " + e;
        if (source == VQDB_DB_MSSQL && m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_POSTGRESQL && query &&
            Contains(query, (e + ".STAsBinary()").c_str()))
            e = e + ".STAsBinary() as " + e;
        if (source == 7 && column->typeExtension == 50) {
            Vqe::U8CString rowid;
            CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_Session.get(), "IFMX_ROWID_IN_BLOBFILE_NAME", rowid);
            std::string lobDir = m_Morvane->GetLobDir() ? m_Morvane->GetLobDir() : "";
            if (!lobDir.empty())
                Vqe::Directory::Create(lobDir);
            std::string quoted;
            for (char c : lobDir + "???????????????") {
                quoted += c;
                if (c == '\'')
                    quoted += '\'';
            }
            list += "LOTOFILE(" + e + ", '" + quoted + "'" + (rowid == "1" ? "||rowid" : "") + ", 'client') " + e;
        } else if (const std::string item = MySqlToPostgreSqlItem(column, prefix + e); !item.empty()) {
            list += m_OdbcManager->LongValueItem(*column, Vqe::U8CString(item), Vqe::U8CString(e)).str();
        } else if (prefix.empty()) {
            list += m_OdbcManager->LongValueItem(*column, Vqe::U8CString(e)).str();
        } else {
            list += prefix + e;
        }
        SetColumnDescOrder(static_cast<unsigned long>(k), n);
        ++n;
    }
    if (split)
        return head + TrimList(list) + tail;
    // A custom SELECT without a star cannot be split: its rows are read
    // through it, so that its conditions and joins still hold (the table it
    // is named after may not even exist).
    if (query && !custom.IsEmpty()) {
        std::string inner = query;
        inner.erase(inner.find_last_not_of(" \t\r\n") + 1);
        while (!inner.empty() && inner.back() == ';')
            inner.pop_back();
        return "select " + TrimList(list) + " from (" + inner + ") c";
    }
    return "select " + TrimList(list) + " from " + m_Morvane->GetObjectFullName(0, table).str() + " c";
}
