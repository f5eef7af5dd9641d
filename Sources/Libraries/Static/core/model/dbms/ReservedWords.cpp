/*
 * Answers whether a word is reserved in a given DBMS by picking one static word list from the DBMS
 * type, and for some types the edition, and scanning it from the start. The lists come from an
 * include file expanded inside the unnamed namespace, so other code reaches them only through
 * GetReservedWords. A separate list holds the keywords of the PostgreSQL source grammar and is
 * searched by the same helper. Each list must end in a null pointer, since the scan has no other
 * way to know its length.
 */
#include "dbms/ReservedWords.h"

#include <cctype>
#include <cstring>

namespace {

#include "dbms/ReservedWordLists.inc"

// Words of different length are ruled out first, so the loop can watch for the end of one string
// only.
bool equalIgnoringCase(const char* a, const char* b)
{
    if (std::strlen(a) != std::strlen(b))
        return false;
    for (; *a; ++a, ++b) {
        // The casts matter because toupper is undefined for negative values, which a plain char
        // can hold for bytes above 127, such as those of a UTF-8 name.
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    }
    return true;
}

// The keywords of the scanner of the grammar module "PostgreSQL" that its
// parser takes for no identifier; a test holds the list to the grammar's
// sources.
const char* const g_SourceGrammarKeywords[] = {
    "ALL", "AND", "ANY", "ARRAY", "AS", "ASC", "CASE", "CAST",
    "CHARACTER", "CHECK", "COLLATE", "COLUMN", "CONSTRAINT", "CREATE", "CROSS", "CURRENT_DATE",
    "CURRENT_TIME", "CURRENT_TIMESTAMP", "DEFAULT", "DESC", "DISTINCT", "ELSE",
    "EXISTS", "FALSE", "FOREIGN", "FROM", "FULL", "GRANT", "GROUP", "HAVING",
    "IN", "INNER", "INTO", "IS", "JOIN", "LEFT", "LIKE", "LIMIT", "NOT", "NULL",
    "OFFSET", "ON", "ONLY", "OR", "ORDER", "OUTER", "PRIMARY", "REFERENCES", "RIGHT", "SELECT",
    "TABLE", "THEN", "TO", "TRUE", "UNION", "UNIQUE", "USING",
    "VALUES", "WHEN", "WHERE", "WITH",
    nullptr,
};

bool inList(const char* const* list, const char* word)
{
    // A DBMS without a list arrives here as a null list and simply reserves nothing, so
    // IsReservedWord needs no check of its own.
    if (!list || !word)
        return false;
    // The scan is linear and compares whole words, so the order of a list does not matter and a
    // prefix such as SELEC does not match SELECT.
    for (; *list; ++list) {
        if (equalIgnoringCase(*list, word))
            return true;
    }
    return false;
}

} // namespace

// The returned pointer refers to a static array, so the caller must not free it and may keep it
// for the life of the program. The version numbers play no part in the choice; only the type and
// the subtype do.
const char* const* GetReservedWords(DB_VERSION_INFO version)
{
    switch (version.dbmsType) {
    case VQDB_DB_DB2:
        return g_DB2ReservedWords;
    case VQDB_DB_ORA:
    case VQDB_DB_ADVANTAGE:
        return g_OraReservedWords;
    case VQDB_DB_MSSQL:
        return g_MSSQLReservedWords;
    case VQDB_DB_SYBASE:
        // Any subtype other than Adaptive Server Enterprise, an unset one included, falls to the
        // ASA list.
        return version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE ? g_ASEReservedWords
                                                                            : g_ASAReservedWords;
    case VQDB_DB_MySQL:
        // MariaDB has to be asked for by its subtype; every other MySQL subtype uses the plain
        // MySQL list.
        return version.dbmsSubType == VQDB_MySQL_FOR_MariaDB ? g_MariaDBReservedWords : g_MySQLReservedWords;
    case VQDB_DB_SingleStoreDB:
        return g_MySQLReservedWords;
    case VQDB_DB_PERVASIVE:
        return g_PervasiveReservedWords;
    case VQDB_DB_POSTGRESQL:
        return g_PostgreReservedWords;
    case VQDB_DB_ENTERPRISEDB:
        // The PPAS list is the fallback here, so an unknown edition gets it as well.
        return version.dbmsSubType == VQDB_ENTERPRISEDB_PPSS ? g_EnterpriseDBPPSSReservedWords
                                                              : g_EnterpriseDBPPASReservedWords;
    case VQDB_DB_GREENPLUM:
        return g_GreenplumReservedWords;
    case VQDB_DB_HIRDB:
        return g_HiRDBReservedWords;
    case VQDB_DB_SPLICE_MACHINE:
        return g_SpliceMachineReservedWords;
    case VQDB_DB_ACCESS:
        return g_AccessReservedWords;
    case VQDB_DB_ANTS:
        return g_ANTSReservedWords;
    case VQDB_DB_SOLID:
        return g_SolidReservedWords;
    case VQDB_DB_CS:
        return g_CSReservedWords;
    case VQDB_DB_NEOVIEW:
        return g_NeoviewReservedWords;
    case VQDB_DB_HPNonStop:
        return g_HPNonStopReservedWords;
    case VQDB_DB_VERTICA_ANALYTIC_DATABASE:
        return g_VerticaAnalyticDatabaseReservedWords;
    case VQDB_DB_TERADATA:
        return g_TeradataReservedWords;
    case VQDB_DB_INTERBASE:
        return g_InterbaseReservedWords;
    case VQDB_DB_FIREBIRD:
        return g_FirebirdReservedWords;
    case VQDB_DB_SAP_HANA:
        return g_SAPHANAReservedWords;
    case VQDB_DB_VPOSTGRES:
        return g_VPostgresReservedWords;
    case VQDB_DB_INGRES:
        return g_IngresReservedWords;
    case VQDB_DB_SEABASE:
        return g_SeaBaseReservedWords;
    case VQDB_DB_NUODB:
        return g_NuoDBReservedWords;
    case VQDB_DB_GBASE:
        return g_GBaseReservedWords;
    case VQDB_DB_REDSHIFT:
        return g_RedshiftReservedWords;
    case VQDB_DB_PROGRESS:
        return g_ProgressReservedWords;
    case VQDB_DB_PARADOX:
        return g_PARADOXReservedWords;
    case VQDB_DB_SQR:
        return g_SQRReservedWords;
    // A type with no list gives null, which callers that walk the list themselves must test before
    // reading the first entry.
    default:
        return nullptr;
    }
}

bool IsReservedWord(DB_VERSION_INFO version, const char* word) { return inList(GetReservedWords(version), word); }

bool IsSourceGrammarKeyword(const char* word) { return inList(g_SourceGrammarKeywords, word); }
