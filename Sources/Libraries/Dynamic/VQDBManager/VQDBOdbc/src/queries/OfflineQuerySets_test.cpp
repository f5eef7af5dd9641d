// The sets of DBMSs without a server here, through the whole builder: the
// conditions pick the variant meant for the version, subtype, body request
// and pattern, and names arrive as escaped literals.
#include "queries/VQDBQueries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

DB_VERSION_INFO Version(std::int64_t type, std::int64_t major, std::int64_t subtype = VQDB_DB_SUB_TYPE_UNKNOWN)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.dbmsSubType = subtype;
    v.majorVersion = major;
    v.minorVersion = 0;
    return v;
}

DB_VERSION_INFO WithMinor(DB_VERSION_INFO v, std::int64_t minor)
{
    v.minorVersion = minor;
    return v;
}

std::string Build(const DB_VERSION_INFO& v, enVQDB_QUERY kind, const char* schema, const char* object, bool body)
{
    CQueryBuilder b(v);
    return b.GetQuery(kind, schema, object, body, false).str();
}

bool Has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

TEST(OfflineQuerySets, ConditionsSelectTheIntendedVariant)
{
    struct Row {
        DB_VERSION_INFO version;
        enVQDB_QUERY kind;
        bool body;
        const char* object;
        const char* present;  // in the text built
        const char* absent;   // nor this
    };
    const std::vector<Row> rows = {
        {Version(VQDB_DB_ORA, 11), VQDB_QUERY_CHECKCONSTRAINTLIST, false, "T", "c.search_condition AS", "search_condition_vc"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_CHECKCONSTRAINTLIST, false, "T", "search_condition_vc", "c.search_condition AS"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_VIEWLIST, true, "V", "v.text AS view_definition", "%"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_VIEWLIST, false, "V", "FROM all_views", "v.text"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_STOREDPROCEDURELIST, true, "P", "all_source", "%"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_COLUMNDEFAULTVALUELIST, false, "T", "NOT EXISTS (SELECT 1 FROM all_tab_identity_cols", "%"},
        {Version(VQDB_DB_ORA, 11), VQDB_QUERY_COLUMNDEFAULTVALUELIST, false, "T", "c.virtual_column FROM all_tab_cols", "all_tab_identity_cols"},
        {Version(VQDB_DB_ORA, 10), VQDB_QUERY_COLUMNDEFAULTVALUELIST, false, "T", "CAST('NO' AS VARCHAR2(3)) AS virtual_column FROM all_tab_columns", "all_tab_cols"},
        {Version(VQDB_DB_ORA, 12), VQDB_QUERY_COLUMNIDENTITYLIST, false, "T", "FROM all_tab_identity_cols i", "%"},
        {Version(VQDB_DB_ORA, 11), VQDB_QUERY_COLUMNIDENTITYLIST, false, "T", "", "SELECT"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_COLUMNLIST, false, "T", "c.table_name = 'T'", "c.table_name LIKE"},
        {Version(VQDB_DB_MSSQL, 10), VQDB_QUERY_SEQUENCELIST, false, "S", "", "sys.sequences"},
        {Version(VQDB_DB_MSSQL, 11), VQDB_QUERY_SEQUENCELIST, false, "S", "sys.sequences", "%"},
        {Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_FUNCTIONLIST, true, "F", "m.definition AS function_text", "%"},
        {Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_FUNCTIONLIST, false, "F", "FROM sys.objects", "m.definition"},
        {Version(VQDB_DB_DB2, 11, 0), VQDB_QUERY_TABLELIST, false, "T", "SYSCAT.TABLES", "%"},
        {Version(VQDB_DB_DB2, 7, 2), VQDB_QUERY_TABLELIST, false, "T", "FROM QSYS2.SYSTABLES t", "SYSCAT"},
        {Version(VQDB_DB_DB2, 12, 1), VQDB_QUERY_VIEWLIST, true, "V", "FROM SYSIBM.SYSVIEWS v", "SYSCAT"},
        {Version(VQDB_DB_DB2, 12, 1), VQDB_QUERY_VIEWLIST, false, "V", "FROM SYSIBM.SYSTABLES t WHERE t.TYPE = 'V'", "v.TEXT"},
        {Version(VQDB_DB_DB2, 12, 1), VQDB_QUERY_SEQUENCELIST, false, "S", "SYSIBM.SYSSEQUENCES", "QSYS2"},
        // DB2 for z/OS before 12: every procedure, with the source of generated SQL procedures where there is one.
        {Version(VQDB_DB_DB2, 11, 1), VQDB_QUERY_STOREDPROCEDURELIST, true, "P", "LEFT OUTER JOIN SYSIBM.SYSROUTINES_SRC s ON s.SCHEMA = r.SCHEMA AND s.ROUTINENAME = r.NAME AND s.BUILDSTATUS = 'C' WHERE r.ROUTINETYPE = 'P'", "ACTIVE"},
        {Version(VQDB_DB_DB2, 10, 1), VQDB_QUERY_STOREDPROCEDURELIST, false, "P", "SELECT DISTINCT RTRIM(r.SCHEMA) AS procedure_schem, r.NAME AS procedure_name FROM SYSIBM.SYSROUTINES r WHERE r.ROUTINETYPE = 'P'", "SYSROUTINES_SRC"},
        {Version(VQDB_DB_DB2, 11, 1), VQDB_QUERY_FUNCTIONLIST, false, "F", "r.ROUTINETYPE = 'F' AND RTRIM(r.SCHEMA) NOT IN", "ACTIVE"},
        {Version(VQDB_DB_DB2, 11, 1), VQDB_QUERY_FUNCTIONLIST, true, "F", "", "SELECT"},
        {Version(VQDB_DB_DB2, 12, 1), VQDB_QUERY_STOREDPROCEDURELIST, true, "P", "r.TEXT AS procedure_text", "SYSCAT"},
        {Version(VQDB_DB_DB2, 12, 1), VQDB_QUERY_STOREDPROCEDURELIST, false, "P", "FROM SYSIBM.SYSROUTINES r WHERE r.ROUTINETYPE = 'P' AND r.ACTIVE = 'Y'", "r.TEXT"},
        {Version(VQDB_DB_DB2, 13, 1), VQDB_QUERY_FUNCTIONLIST, true, "F", "r.ROUTINETYPE = 'F'", "QSYS2"},
        {Version(VQDB_DB_DB2, 7, 2), VQDB_QUERY_FUNCTIONLIST, true, "F", "r.ROUTINE_TYPE = 'FUNCTION'", "SYSIBM.SYSROUTINES"},
        {Version(VQDB_DB_DB2, 7, 2), VQDB_QUERY_SEQUENCELIST, false, "S", "QSYS2.SYSSEQUENCES", "SYSIBM.SYSSEQUENCES"},
        {Version(VQDB_DB_DB2, 7, 2), VQDB_QUERY_TRIGGERLIST, true, "G", "g.ACTION_STATEMENT AS trigger_text", "SYSCAT"},
        {Version(VQDB_DB_DB2, 7, 2), VQDB_QUERY_TRIGGERLIST, false, "G", "FROM QSYS2.SYSTRIGGERS g WHERE", "AS trigger_text"},
        {Version(VQDB_DB_DB2, 7, 2), VQDB_QUERY_TRIGGERPARAMSLIST, true, "G", "WHEN 'INSTEAD' THEN 'INSTEAD OF'", "SYSCAT"},
        {Version(VQDB_DB_DB2, 7, 2), VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST, true, "G", "FROM QSYS2.SYSTRIGUPD u", "%"},
        {Version(VQDB_DB_DB2, 11, 0), VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST, true, "G", "", "QSYS2"},
        {Version(VQDB_DB_DB2, 11, 0), VQDB_QUERY_TRIGGERPARAMSLIST, true, "G", "FROM SYSCAT.TRIGGERS g", "QSYS2"},
        // Triggers of several events: named from their event flags where the catalogue has them.
        {Version(VQDB_DB_DB2, 11, 0), VQDB_QUERY_TRIGGERPARAMSLIST, true, "G", "WHEN 'D' THEN 'DELETE' ELSE SUBSTR(CASE WHEN g.EVENTINSERT = 'Y' THEN ' OR INSERT'", "ELSE 'DELETE'"},
        {Version(VQDB_DB_DB2, 10, 0), VQDB_QUERY_TRIGGERPARAMSLIST, true, "G", "ELSE 'DELETE' END AS event_manipulation", "EVENTINSERT"},
        {WithMinor(Version(VQDB_DB_DB2, 7, 2), 2), VQDB_QUERY_TRIGGERPARAMSLIST, true, "G", "WHEN g.EVENT_MANIPULATION = 'MULTI' THEN SUBSTR(", "SYSCAT"},
        {WithMinor(Version(VQDB_DB_DB2, 8, 2), 0), VQDB_QUERY_TRIGGERPARAMSLIST, true, "G", "CASE WHEN g.EVENTUPDATE = 'Y' THEN ' OR UPDATE' ELSE '' END, 5)", "%"},
        {WithMinor(Version(VQDB_DB_DB2, 7, 2), 1), VQDB_QUERY_TRIGGERPARAMSLIST, true, "G", "g.EVENT_MANIPULATION AS event_manipulation", "EVENTINSERT"},
        {Version(VQDB_DB_INTERBASE, 7), VQDB_QUERY_TABLELIST, false, "CUST%", "LIKE 'CUST%' || ' %'", " = 'CUST%'"},
        {Version(VQDB_DB_INTERBASE, 7), VQDB_QUERY_TABLELIST, false, "T_1", "r.RDB$RELATION_NAME = 'T_1'", "LIKE"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_SEQUENCELIST, false, "S", "s.restart_val AS", "CAST(NULL"},
        {Version(VQDB_DB_INFORMIX, 11), VQDB_QUERY_SEQUENCELIST, false, "S", "CAST(NULL AS INT8) AS restart_value", "s.restart_val"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_TRIGGERLIST, true, "G", "systrigbody", "%"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_TRIGGERLIST, false, "G", "FROM systriggers g WHERE", "systrigbody"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_FUNCTIONLIST, false, "f%", "p.isproc = 'f'", "p.procname = "},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_PRIMARYKEYLIST, false, "T", "col.colno = ABS(i.part16)", "i.part17"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_FOREIGNKEYLIST, false, "T", "pcol.colno = ABS(pi.part16)", "part17"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_INDEXLIST, false, "T", "col.colno = ABS(i.part16)", "part17"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_COLUMNLIST, false, "T", "t.tabname = 'T') AND ('' = '' OR c.colname = '')", "t.tabname LIKE"},
        {Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_CHECKCONSTRAINTLIST, false, "T", "k.type = 'T' AND ('S' = '' OR TRIM(t.owner) = 'S')", "%"},
        {Version(VQDB_DB_INGRES, 11), VQDB_QUERY_VIEWLIST, true, "V", "FROM iiviews v, iitables t", "%"},
        {Version(VQDB_DB_INGRES, 11), VQDB_QUERY_VIEWLIST, false, "V", "t.table_type = 'V'", "iiviews"},
        {Version(VQDB_DB_INGRES, 11), VQDB_QUERY_TABLELIST, false, "T%", "TRIM(t.table_name) LIKE 'T%'", "%"},
        {Version(VQDB_DB_INGRES, 11), VQDB_QUERY_PRIMARYKEYLIST, false, "T", "c.constraint_type = 'P' AND c.text_sequence = 1", "%"},
        {Version(VQDB_DB_INGRES, 11), VQDB_QUERY_UNIQUECONSTRAINTLIST, false, "T", "c.constraint_type = 'U'", "'P'"},
        {Version(VQDB_DB_INGRES, 11), VQDB_QUERY_INDEXLIST, false, "T", "TRIM(i.base_name) = 'T'", "iiconstraints"},
        {Version(VQDB_DB_PROGRESS, 11), VQDB_QUERY_PRIMARYKEYLIST, false, "T", "SYSPROGRESS.SYS_KEYCOL_USAGE k", "%"},
        {Version(VQDB_DB_SQLBase, 11), VQDB_QUERY_VIEWLIST, true, "V", "SYSADM.SYSVIEWS", "%"},
        {Version(VQDB_DB_PROGRESS, 11), VQDB_QUERY_VIEWLIST, true, "V", "v.viewtext AS view_definition", "%"},
        {Version(VQDB_DB_PROGRESS, 11), VQDB_QUERY_VIEWLIST, false, "V", "SELECT DISTINCT", "viewtext"},
        {Version(VQDB_DB_INGRES, 11), VQDB_QUERY_COLUMNLIST, false, "T", "FROM iicolumns c WHERE ('S' = '' OR TRIM(c.table_owner) = 'S') AND ('T' = '' OR TRIM(c.table_name) = 'T')", "%"},
        {Version(VQDB_DB_PROGRESS, 11), VQDB_QUERY_UNIQUECONSTRAINTLIST, false, "T", "c.cnstrtype = 'U'", "'P'"},
        {Version(VQDB_DB_PROGRESS, 11), VQDB_QUERY_FOREIGNKEYLIST, false, "T", "pk.colposition = fk.colposition AND ('S' = '' OR r.owner = 'S') AND ('T' = '' OR r.tblname = 'T')", "%"},
        // Accounts: the Oracle-maintained flag from 12 on, a list of supplied accounts before it.
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_USERACCOUNTLIST, false, "APP", "u.oracle_maintained = 'N' AND ('APP' IS NULL OR u.username = 'APP')", "'OUTLN'"},
        {Version(VQDB_DB_ORA, 11), VQDB_QUERY_USERACCOUNTLIST, false, "APP%", "'OUTLN'", "oracle_maintained"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_PART_KEY_COLUMNS, false, "T", "FROM all_part_key_columns k WHERE k.owner = 'S' AND k.name = 'T'", "all_subpart"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_SUBPARTITIONS_START, false, "T", "FROM all_subpart_key_columns k WHERE k.owner = 'S' AND k.name = 'T'", "%"},
        {Version(VQDB_DB_ORA, 19), VQDB_QUERY_SUBPARTITIONS_END, false, "T", "s.partition_name (+) = p.partition_name ORDER BY p.partition_position, s.subpartition_position", "%"},
        {Version(VQDB_DB_MSSQL, 8), VQDB_QUERY_USERACCOUNTLIST, false, "U", "", "SELECT"},
        {Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_USERACCOUNTLIST, false, "U", "p.class = 0 AND p.state IN ('G', 'W')", "%"},
        {Version(VQDB_DB_MSSQL, 8), VQDB_QUERY_OBJECT_PRIVILEGES, false, "T", "", "SELECT"},
        {Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_OBJECT_PRIVILEGES, false, "T", "u.name = N'S' AND o.name = N'T'", "%"},
        {Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_PARTITION_SCHEMA, false, "", "WHERE s.name = N'S' ORDER BY d.destination_id", "%"},
        {Version(VQDB_DB_MSSQL, 9), VQDB_QUERY_PARTITION_FUNCTION, false, "PF", "CONVERT(DATETIME, v.value), 121", "DATETIME2"},
        {Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_PARTITION_FUNCTION, false, "PF", "CONVERT(DATETIME2, v.value), 121) ELSE CONVERT(NVARCHAR(4000), v.value) END AS boundary_value", "%"},
    };
    for (const auto& r : rows) {
        const std::string sql = Build(r.version, r.kind, "S", r.object, r.body);
        SCOPED_TRACE(std::to_string(r.version.dbmsType) + "/" + std::to_string(r.version.majorVersion) + " " +
                     VQDBQueryTypeToString(r.kind).str() + ": " + sql);
        if (*r.present)
            EXPECT_TRUE(Has(sql, r.present));
        if (std::string(r.absent) != "%")
            EXPECT_FALSE(Has(sql, r.absent));
    }
}

TEST(OfflineQuerySets, NamesArriveAsEscapedLiterals)
{
    const std::string ora = Build(Version(VQDB_DB_ORA, 19), VQDB_QUERY_TABLELIST, "SCOTT", "O'Brien", false);
    EXPECT_TRUE(Has(ora, "t.table_name = 'O''Brien'")) << ora;
    EXPECT_TRUE(Has(ora, "t.owner = 'SCOTT'")) << ora;
    const std::string ms = Build(Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_TABLELIST, "dbo", "x'; DROP TABLE t; --", false);
    EXPECT_TRUE(Has(ms, "t.name = N'x''; DROP TABLE t; --'")) << ms;
    const std::string db2 = Build(Version(VQDB_DB_DB2, 11, 0), VQDB_QUERY_TABLELIST, "AB%", "T", false);
    EXPECT_TRUE(Has(db2, "RTRIM(t.TABSCHEMA) LIKE 'AB%'")) << db2;
    const std::string ifx = Build(Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_VIEWLIST, "o'wn", "v' OR '1' = '1", true);
    EXPECT_TRUE(Has(ifx, "TRIM(t.owner) = 'o''wn'")) << ifx;
    EXPECT_TRUE(Has(ifx, "t.tabname = 'v'' OR ''1'' = ''1'")) << ifx;
    // The foreign keys of a table are found by the referring table's owner and name.
    const std::string fk = Build(Version(VQDB_DB_INFORMIX, 14), VQDB_QUERY_FOREIGNKEYLIST, "o'wn", "or'ders", false);
    EXPECT_TRUE(Has(fk, "TRIM(ft.owner) = 'o''wn'")) << fk;
    EXPECT_TRUE(Has(fk, "ft.tabname = 'or''ders'")) << fk;
    EXPECT_FALSE(Has(fk, "pt.tabname = ")) << fk;
    // Grants and partitions take the account, scheme and function names as literals too.
    const std::string grants = Build(Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_OBJECT_PRIVILEGES, "u'1", "t'; --", false);
    EXPECT_TRUE(Has(grants, "u.name = N'u''1' AND o.name = N't''; --'")) << grants;
    EXPECT_TRUE(Has(grants, "N'u''1' AS user_name")) << grants;
    const std::string scheme = Build(Version(VQDB_DB_MSSQL, 15), VQDB_QUERY_PARTITION_SCHEMA, "ps'x", "", false);
    EXPECT_TRUE(Has(scheme, "s.name = N'ps''x'")) << scheme;
    const std::string parts = Build(Version(VQDB_DB_ORA, 19), VQDB_QUERY_SUBPARTITIONS_END, "o'wn", "t'ab", false);
    EXPECT_TRUE(Has(parts, "t.owner = 'o''wn' AND t.table_name = 't''ab'")) << parts;
}
