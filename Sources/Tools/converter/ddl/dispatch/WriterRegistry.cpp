/*
 * Choosing a writer takes two lookups: FindWriterRow scans a fixed table by DBMS type and subtype,
 * and FindWriterBinding takes the class name from that row to a process-wide map.
 * WriterRegistration objects fill the map, and a ScopedWriterBinding swaps one entry for a while.
 * Only the class name string joins the two halves, so a name spelled differently in a row and a
 * registration finds no binding. The map has no lock, so changes to it must not overlap lookups on
 * other threads.
 */
#include "ddl/dispatch/WriterRegistry.h"

#include "dbms/DBMSTypes.h"

#include <map>

namespace DDL {
namespace {

// Built on first use, so registrations from other units' static objects
// find it whatever the order of initialisation.
std::map<std::string, WriterBinding>& Bindings()
{
    static std::map<std::string, WriterBinding> bindings;
    return bindings;
}

// Filler for rows with anySubtype set, where FindWriterRow never compares the subtype; it does not
// mean "subtype 0".
constexpr std::int64_t kAny = 0;

} // namespace

const std::vector<WriterRow>& WriterTable()
{
    using W = WriterFunctions;
    // The MariaDB subtype stops at its own MySQL row, while other MySQL subtypes fall through to
    // the next; swapped, the MariaDB row would never be reached. An unlisted Sybase subtype does
    // find a row, but with a null writerClass, which must be tested before it becomes a
    // std::string.
    static const std::vector<WriterRow> rows = {
        {VQDB_DB_DB2, true, kAny, "CDB2_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_ORA, true, kAny, "CORA_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_MSSQL, true, kAny, "CMSSQL_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_SYBASE, false, VQDB_SYBASE_SQL_ANYWHERE, "CSybaseSqlAnywhere_DDL_Writer", "sybase", W::Both},
        {VQDB_DB_SYBASE, false, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, "CSybaseASEnterprise_DDL_Writer", "sybase",
         W::Both},
        {VQDB_DB_SYBASE, false, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, "CSybaseASAnywhere_DDL_Writer", "sybase",
         W::Both},
        {VQDB_DB_SYBASE, false, VQDB_SYBASE_IQ, "CSybaseIQ_DDL_Writer", "sybase", W::Both},
        {VQDB_DB_SYBASE, true, kAny, nullptr, nullptr, W::Both},
        {VQDB_DB_MySQL, false, VQDB_MySQL_FOR_MariaDB, "CMariaDB_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_MySQL, true, kAny, "CMySQL_DDL_Writer", "mysql", W::Both},
        {VQDB_DB_PERVASIVE, true, kAny, "CPervasive_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_INFORMIX, true, kAny, "CINFORMIX_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_POSTGRESQL, false, 2, "CPostgreSQL_DDL_Writer", "postgrespro", W::Both},
        {VQDB_DB_POSTGRESQL, true, kAny, "CPostgreSQL_DDL_Writer", "postgre", W::Both},
        {VQDB_DB_ENTERPRISEDB, true, kAny, "CEnterpriseDB_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_GREENPLUM, true, kAny, "CGreenplum_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_HIRDB, true, kAny, "CHiRDB_DDL_Writer", "hirdb", W::Both},
        {VQDB_DB_ANSI, true, kAny, "CAnsi_DDL_Writer", nullptr, W::DDLOnly},
        {VQDB_DB_SPLICE_MACHINE, true, kAny, "CSpliceMachine_DDL_Writer", "SPLICE_MACHINE", W::Both},
        {VQDB_DB_ACCESS, true, kAny, "CAccess_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_ANTS, true, kAny, "CANTS_DDL_Writer", "ants", W::Both},
        {VQDB_DB_SOLID, true, kAny, "CSolid_DDL_Writer", "solid", W::Both},
        {VQDB_DB_NEOVIEW, true, kAny, "CNeoview_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_NETEZZA, true, kAny, "CNetezza_DDL_Writer", "netezza", W::Both},
        {VQDB_DB_HPNonStop, true, kAny, "CHPNonStop_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_VERTICA_ANALYTIC_DATABASE, true, kAny, "CVerticaAnalyticDatabase_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_TERADATA, true, kAny, "CTeradata_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_SAP_HANA, true, kAny, "CSAPHANA_DDL_Writer", "saphana", W::Both},
        {VQDB_DB_VPOSTGRES, true, kAny, "CVPostgres_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_INGRES, true, kAny, "CINGRES_DDL_Writer", "ingres", W::Both},
        {VQDB_DB_SEABASE, true, kAny, "CSeaBase_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_NUODB, true, kAny, "CNuoDB_DDL_Writer", "NuoDB", W::Both},
        {VQDB_DB_GBASE, true, kAny, "CGBase_DDL_Writer", nullptr, W::Both},
        {VQDB_DB_REDSHIFT, true, kAny, "CRedshift_DDL_Writer", "Redshift", W::Both},
        {VQDB_DB_SingleStoreDB, true, kAny, "CMySQL_DDL_Writer", "singlestoredb", W::Both},
    };
    return rows;
}

const WriterRow* FindWriterRow(unsigned long type, unsigned long subtype)
{
    for (const WriterRow& row : WriterTable()) {
        if (static_cast<unsigned long>(row.dbmsType) != type)
            continue;
        if (row.anySubtype || static_cast<unsigned long>(row.subtype) == subtype)
            return &row;
    }
    // Reached only for a type the table does not list, since every type with single-subtype rows
    // also has an anySubtype row after them.
    return nullptr;
}

const WriterBinding* FindWriterBinding(const std::string& writerClass)
{
    auto& bindings = Bindings();
    // Using find rather than operator[] keeps a failed lookup from adding an empty binding.
    auto found = bindings.find(writerClass);
    return found == bindings.end() ? nullptr : &found->second;
}

WriterRegistration::WriterRegistration(const char* writerClass, WriterBinding binding)
{
    // A second registration under the same name replaces the first.
    Bindings()[writerClass] = std::move(binding);
}

// Nested objects for one class must end in reverse order, because each puts back what it found.
ScopedWriterBinding::ScopedWriterBinding(const char* writerClass, WriterBinding binding) : m_class(writerClass)
{
    auto& bindings = Bindings();
    auto found = bindings.find(m_class);
    if (found != bindings.end()) {
        m_hadPrevious = true;
        m_previous = std::move(found->second);
    }
    bindings[m_class] = std::move(binding);
}

ScopedWriterBinding::~ScopedWriterBinding()
{
    auto& bindings = Bindings();
    // Without the flag, a class that had no binding would be left with an empty one, and
    // FindWriterBinding would return non-null for it.
    if (m_hadPrevious)
        bindings[m_class] = std::move(m_previous);
    else
        bindings.erase(m_class);
}

} // namespace DDL
