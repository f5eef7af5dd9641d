#include "statistics/TableSizeQuery.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"

#include <cstdarg>
#include <cstdio>

namespace VQDB {

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return out;
}

class Names {
public:
    Names(const TableSizeSource& source, const std::string& schema, const std::string& table)
        : m_type(source.version.dbmsType), m_schema(schema), m_table(table)
    {
    }

    // The name as an identifier of the source: delimited, its closing
    // delimiter doubled.
    std::string Identifier(const std::string& name) const
    {
        char open = '"', close = '"';
        if (m_type == VQDB_DB_MySQL || m_type == VQDB_DB_SingleStoreDB)
            open = close = '`';
        else if (m_type == VQDB_DB_MSSQL || m_type == VQDB_DB_SYBASE) {
            open = '[';
            close = ']';
        }
        std::string out(1, open);
        for (char c : name) {
            if (c == close)
                out += close;
            out += c;
        }
        return out + close;
    }

    // The table as a FROM item: schema-qualified when it has a schema, the
    // bare table otherwise (".t" would be no name at all).
    std::string From() const
    {
        return m_schema.empty() ? Identifier(m_table) : Identifier(m_schema) + "." + Identifier(m_table);
    }

    static std::string Literal(const std::string& name)
    {
        std::string out;
        for (char c : name) {
            if (c == '\'')
                out += '\'';
            out += c;
        }
        return out;
    }

    std::string LikeLiteral(const std::string& name) const
    {
        std::string out;
        for (char c : name) {
            if (m_type == VQDB_DB_SYBASE) {
                // Sybase: a wildcard in brackets stands for itself.
                if (c == '%' || c == '_' || c == '[')
                    out += std::string("[") + c + "]";
                else if (c == '\'')
                    out += "''";
                else
                    out += c;
            } else {
                // MySQL: a backslash escapes the wildcards; in the literal a
                // backslash is itself written twice.
                if (c == '\\')
                    out += "\\\\\\\\";
                else if (c == '%' || c == '_')
                    out += std::string("\\") + c;
                else if (c == '\'')
                    out += "''";
                else
                    out += c;
            }
        }
        return out;
    }

    const std::string& schema() const { return m_schema; }
    const std::string& table() const { return m_table; }

private:
    std::int64_t m_type;
    std::string m_schema;
    std::string m_table;
};

std::string Oracle(const Names& n)
{
    const std::string t = Names::Literal(n.table());
    const std::string o = n.schema().empty() ? std::string("%") : Names::Literal(n.schema());
    return Format("SELECT dt.owner, dt.table_name, CASE WHEN dt.num_rows IS NULL THEN 0 ELSE num_rows END number_of_rows, "
                  "CASE WHEN at.bytes IS NULL THEN 0 ELSE at.bytes END Bytes FROM (SELECT owner, table_name, num_rows  "
                  "from dba_tables  WHERE table_name = '%s' AND owner = '%s') dt CROSS JOIN  (  SELECT SUM(a.bytes) bytes "
                  "FROM dba_segments a LEFT JOIN dba_lobs b on a.segment_name=b.segment_name AND b.table_name = '%s' AND "
                  "b.owner= '%s' WHERE a.segment_type = 'TABLE' AND a.segment_name =  '%s' AND a.owner = '%s' OR "
                  "b.segment_name IS NOT NULL) at ",
                  t.c_str(), o.c_str(), t.c_str(), o.c_str(), t.c_str(), o.c_str());
}

std::string Db2(const TableSizeSource& source, const Names& n)
{
    const std::string from = n.From();
    const std::string rs = Names::Literal(n.schema()), rt = Names::Literal(n.table());
    switch (source.version.dbmsSubType) {
    case 0:
        return Format("SELECT TABSCHEMA,TABNAME,(select count(*) from %s) RowNumber, SUM(DATA_OBJECT_P_SIZE) + "
                      "SUM(INDEX_OBJECT_P_SIZE) + SUM(LONG_OBJECT_P_SIZE) + SUM(LOB_OBJECT_P_SIZE) + SUM(XML_OBJECT_P_SIZE) "
                      "TOTAL_SIZE FROM SYSIBMADM.ADMINTABINFO WHERE TABSCHEMA NOT LIKE 'SYS%%' and tabschema = '%s' and "
                      "tabname = '%s' GROUP BY TABSCHEMA, TABNAME;",
                      from.c_str(), rs.c_str(), rt.c_str());
    case 1:
        return Format("SELECT DISTINCT s.NAME AS \"TableName\", s.CREATOR AS \"SchemaName\", i.RowNumber AS \"RowNumber\", "
                      "i.RowNumber * s.RECLENGTH AS \"TotalSizeB\" FROM SYSIBM.SYSTABLES s, (select count(*) as RowNumber "
                      "from %s) i WHERE s.CREATOR = '%s' AND s.NAME = '%s' ",
                      from.c_str(), rs.c_str(), rt.c_str());
    case 2:
        return Format("SELECT DISTINCT tb1.table_name AS TableName, tb1.table_schema AS SchemaName, tb2.RowNumber, "
                      "CAST(tb2.RowNumber AS DECIMAL(31,0)) *CAST(tb1.row_length AS DECIMAL(31,0)) /CAST(1024 AS "
                      "DECIMAL(31,0)) AS TotalSizeKB FROM QSYS2.SYSTABLES tb1, ( SELECT count(*) AS RowNumber FROM %s "
                      ") tb2 WHERE tb1.table_schema = '%s' AND tb1.table_name = '%s' ",
                      from.c_str(), rs.c_str(), rt.c_str());
    default:
        return std::string();
    }
}

std::string SqlServer(const TableSizeSource& source, const Names& n)
{
    const std::string t = Names::Literal(n.table()), s = Names::Literal(n.schema());
    if (source.version.majorVersion == 8)
        return Format("SELECT t.NAME AS TableName, s.Name AS SchemaName, i.rowcnt AS RowNumber, SUM((i.used + i.dpages)) * "
                      "8 AS TotalSizeKB FROM sysobjects t INNER JOIN sysindexes i ON t.id = i.id LEFT OUTER JOIN sysusers s "
                      "ON t.uid = s.uid WHERE t.NAME = '%s' AND t.xtype = 'U' AND t.NAME <> 'dtproperties' AND s.Name = '%s' "
                      "AND i.indid < 2 AND OBJECTPROPERTY(t.id, 'IsMSShipped') = 0 GROUP BY t.Name, s.Name, i.rowcnt",
                      t.c_str(), s.c_str());
    return Format("SELECT t.name as TableName, s.Name as SchemaName, p.rows AS RowNumber, SUM (CASE WHEN (i.index_id < 2) "
                  "THEN (in_row_data_page_count + lob_used_page_count + row_overflow_used_page_count) ELSE "
                  "lob_used_page_count + row_overflow_used_page_count END) * 8. as TotalSizeKB FROM "
                  "sys.dm_db_partition_stats AS ps JOIN sys.tables AS t ON ps.object_id = t.object_id JOIN sys.indexes AS i "
                  "ON i.[object_id] = t.[object_id] AND ps.index_id = i.index_id INNER JOIN sys.partitions p ON "
                  "i.object_id = p.OBJECT_ID AND i.index_id = p.index_id LEFT OUTER JOIN sys.schemas s ON t.schema_id = "
                  "s.schema_id WHERE t.NAME = '%s' AND s.Name = '%s' AND t.is_ms_shipped = 0 AND i.OBJECT_ID > 255 GROUP "
                  "BY t.name, s.Name, p.Rows",
                  t.c_str(), s.c_str());
}

std::string Sybase(const TableSizeSource& source, const Names& n)
{
    const DB_VERSION_INFO& v = source.version;
    const std::string literalTable = Names::Literal(n.table());
    const std::string s = n.LikeLiteral(n.schema()), t = n.LikeLiteral(n.table());
    if (v.dbmsSubType == 1 && v.majorVersion >= 15)
        return Format("select convert(varchar(30),o.name) AS table_name, user_name(o.uid) AS SchemaName, "
                      "row_count(db_id(), o.id) AS row_count, data_pages(db_id(), o.id, 0) * (@@maxpagesize/1024) AS "
                      "Max_size_kbs from sysobjects o where type = 'U' and o.name = '%s' order by table_name",
                      literalTable.c_str());
    if (v.dbmsSubType == 1 && (v.majorVersion == 13 || v.majorVersion == 14 || (v.majorVersion == 12 && v.minorVersion <= 50)))
        return Format("select o.name AS TableName, user_name(o.uid) AS SchemaName, s.rowcnt as RowNumber, "
                      "round(datarowsize*rowcnt/1024,2) TotalSizeKB from sysobjects o, systabstats s where "
                      "user_name(o.uid) like '%s' and o.name like '%s' and o.id = s.id and o.type = 'U' and indid in (0,1) ",
                      s.c_str(), t.c_str());
    if (v.dbmsSubType == 1)
        return Format("SELECT DISTINCT      o.name AS TableName,      user_name(o.uid) AS SchemaName,      "
                      "sum(stat.rowcnt) AS RowNumber,      case sum(stat.rowcnt) when 0 then 0 else sum(stat.oampagecnt * "
                      "(d.low / 1024)) end AS TotalSizeKB FROM      master.dbo.spt_values d, sysobjects o      left outer "
                      "join systabstats stat ON stat.id = o.id WHERE      user_name(o.uid) like '%s' AND      o.name like "
                      "'%s' AND      d.number = 1 AND      d.type = 'E' AND      o.type = 'U' GROUP BY      o.name, "
                      "user_name(o.uid)",
                      s.c_str(), t.c_str());
    if (v.dbmsSubType == 2)
        return Format("SELECT DISTINCT t.table_name AS TableName, user_name(o.uid) AS SchemaName, t.count AS RowNumber, "
                      "(t.table_page_count * DB_PROPERTY('PageSize')/1024) AS TotalSizeKB FROM sysobjects o, systable t "
                      "WHERE user_name(o.uid) like '%s' AND t.table_name like '%s'",
                      s.c_str(), t.c_str());
    return std::string();
}

std::string MySql(const TableSizeSource& source, const Names& n)
{
    const std::string schema = !n.schema().empty()      ? n.LikeLiteral(n.schema())
                               : source.database.empty() ? std::string("%")
                                                         : n.LikeLiteral(source.database);
    const std::string table = n.LikeLiteral(n.table());
    return Format("SELECT tc.TABLE_NAME AS TableName, tc.TABLE_SCHEMA AS SchemaName, IFNULL(tc.TABLE_ROWS,0) AS RowNumber, "
                  "CASE tc.TABLE_ROWS WHEN 0 THEN 0 ELSE CAST(IFNULL(tc.DATA_LENGTH,0)/1024 as DECIMAL(31,4)) END AS "
                  "TotalSizeKB FROM information_schema.TABLES tc WHERE tc.TABLE_NAME like '%s' AND tc.TABLE_SCHEMA like "
                  "'%s' AND tc.TABLE_TYPE IN ('BASE TABLE', 'SYSTEM VERSIONED')",
                  table.c_str(), schema.c_str());
}

std::string Informix(const Names& n)
{
    return Format("select owner,tabname,nrows as rows_number,nrows*rowsize as size from systables where tabname='%s' and "
                  "owner='%s' and tabtype='T'",
                  Names::Literal(n.table()).c_str(), Names::Literal(n.schema()).c_str());
}

std::string Postgres(const Names& n)
{
    // The stored names are compared as they are: lower() would miss a
    // quoted mixed-case name. Without a schema the count reads the table the
    // bare name finds on the search path, so the catalogue row is that one:
    // the table the search path makes visible under the name, not every
    // schema's table of that name.
    const std::string schema = n.schema().empty()
                                   ? std::string("pg_catalog.pg_table_is_visible(u.relid)")
                                   : "u.schemaname = '" + Names::Literal(n.schema()) + "'";
    return Format("SELECT DISTINCT u.relname AS TableName, u.schemaname AS SchemaName, (select count(*) AS RowCount from "
                  "%s) AS RowNumber, (pg_total_relation_size(u.relid))/1024 AS TotalSizeKB FROM pg_stat_user_tables u "
                  "WHERE %s AND u.relname = '%s' ",
                  n.From().c_str(), schema.c_str(), Names::Literal(n.table()).c_str());
}

std::string Teradata(const Names& n)
{
    return Format("SELECT DISTINCT tb1.DATABASENAME AS SchemaName, tb1.TABLENAME AS TableName, tb2.RowNumber, "
                  "SUM(tb1.CURRENTPERM) AS TotalSizeB FROM DBC.TABLESIZE AS tb1, ( SELECT count(*) AS RowNumber FROM %s "
                  ") tb2 WHERE tb1.DATABASENAME = '%s' AND tb1.TABLENAME = '%s' GROUP BY 1,2,3; ",
                  n.From().c_str(), Names::Literal(n.schema()).c_str(), Names::Literal(n.table()).c_str());
}

std::string Ingres(const Names& n)
{
    return Format("SELECT DISTINCT trim(table_name) AS TableName, trim(table_owner) AS SchemaName, num_rows AS RowNumber, "
                  "(allocated_pages*table_pagesize)/1024 AS TotalSizeKB FROM iitables WHERE table_owner='%s' AND "
                  "table_name='%s' ",
                  Names::Literal(n.schema()).c_str(), Names::Literal(n.table()).c_str());
}

std::string Progress(const Names& n)
{
    return Format("SELECT DISTINCT tb1.TableName AS \"TableName\",  tb1.SchemaName AS \"SchemaName\", tb2.RowNumber AS "
                  "\"RowNumber\", 0 AS \"TotalSizeB\" FROM ( SELECT DISTINCT s.tbl AS TableName, s.OWNER AS SchemaName "
                  "FROM sysprogress.SYSTABLES s WHERE s.OWNER='%s' AND s.TBL='%s' ) tb1, ( SELECT count(*) AS RowNumber "
                  "FROM %s ) tb2 ",
                  Names::Literal(n.schema()).c_str(), Names::Literal(n.table()).c_str(), n.From().c_str());
}

std::string Interbase(const TableSizeSource& source, const Names& n)
{
    const long pageSize = source.pageSize == 0 ? 4096 : source.pageSize;
    // The name is delimited in the count, which keeps a mixed-case name as
    // it is stored, and compared as stored (UPPER would miss it).
    return Format("SELECT r.rdb$relation_name AS TableName, r.rdb$owner_name AS SchemaName, (SELECT COUNT(*) FROM %s) as "
                  "RowNumber, COUNT(rdb$page_number) * %ld / 1024 TotalSizeKB FROM rdb$relations r , rdb$pages p WHERE "
                  "r.rdb$relation_name = '%s' AND r.rdb$owner_name LIKE '%%' AND p.rdb$relation_id = r.rdb$relation_id "
                  "GROUP BY r.rdb$relation_name ,r.rdb$owner_name ",
                  n.Identifier(n.table()).c_str(), pageSize, Names::Literal(n.table()).c_str());
}

} // namespace

TableSizeSource TableSizeSourceOf(IMorvane& host)
{
    TableSizeSource source;
    source.version = host.GetInSourceDB();
    std::shared_ptr<IVQDBDatabaseSession> session = host.GetDatabaseSession();
    if (session) {
        char name[1024] = {};
        std::size_t needed = 0;
        if (session->get_DatabaseName(name, sizeof name, &needed) == 0)
            source.database = name;
        if (source.version.dbmsType == VQDB_DB_INTERBASE || source.version.dbmsType == VQDB_DB_FIREBIRD)
            CVQDBOptionWrapper::GetOptSetParam<long>(session.get(), "PAGE_SIZE", source.pageSize);
    }
    return source;
}

std::string TableSizeQuery(const TableSizeSource& source, const std::string& schema, const std::string& table)
{
    const Names n(source, schema, table);
    switch (source.version.dbmsType) {
    case VQDB_DB_ORA: return Oracle(n);
    case VQDB_DB_DB2: return Db2(source, n);
    case VQDB_DB_MSSQL: return SqlServer(source, n);
    case VQDB_DB_SYBASE: return Sybase(source, n);
    case VQDB_DB_MySQL:
    case VQDB_DB_SingleStoreDB: return MySql(source, n);
    case VQDB_DB_INFORMIX:
    case VQDB_DB_SEABASE: return Informix(n);
    case VQDB_DB_POSTGRESQL: return Postgres(n);
    case VQDB_DB_TERADATA: return Teradata(n);
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD: return Interbase(source, n);
    case VQDB_DB_INGRES: return Ingres(n);
    case VQDB_DB_PROGRESS: return Progress(n);
    default: return "select count(*) from " + n.From();
    }
}

} // namespace VQDB
