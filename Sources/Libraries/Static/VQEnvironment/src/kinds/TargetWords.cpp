/*
 * Maps each accepted spelling of a target database to two further names, one for the converter and
 * one for the import launcher, through a constant table. FindTargetWord picks one row by its
 * spelling, while TargetWords hands out all rows for callers that walk them. Both give access to
 * the same static rows, so nothing is built at start-up, nothing has to be freed, and no call
 * order is needed. A null kind or launcher in a row carries meaning of its own, so readers have to
 * test these fields before using them as text.
 */
#include "kinds/TargetWords.h"

#include "strings/AsciiCase.h"

namespace Vqe {

namespace {

// The targets whose clients' output the launcher reads come first, each
// launcher name under its own spelling before its other spellings. The
// wizard's names of its targets are among the words (Pervasive.SQL,
// vFabric Postgres (vPostgres)): it passes the same word to both programs.
constexpr TargetWord kTargetWords[] = {
    {"PostgreSQL", nullptr, "PostgreSQL"},
    {"Postgre", nullptr, "PostgreSQL"},
    {"Postgres Pro", nullptr, "Postgres Pro"},
    {"GoogleCloudSQLforPostgreSQL", nullptr, "GoogleCloudSQLforPostgreSQL"},
    {"Google Cloud SQL for PostgreSQL", nullptr, "GoogleCloudSQLforPostgreSQL"},
    {"AmazonAuroraPostgreSQL", nullptr, "AmazonAuroraPostgreSQL"},
    {"Amazon Aurora (compatibility with PostgreSQL)", "AmazonAuroraPostgreSQL", "AmazonAuroraPostgreSQL"},
    {"Microsoft SQL Server", "MSSQL", "Microsoft SQL Server"},
    {"MSSQL", nullptr, "Microsoft SQL Server"},
    {"Microsoft Azure SQL Database", nullptr, "Microsoft Azure SQL Database"},
    {"MSAZURESQL", "MSSQL", "Microsoft Azure SQL Database"},
    {"Google Cloud SQL for SQL Server", nullptr, "Google Cloud SQL for SQL Server"},
    {"GoogleCloudSQLforMSSQL", nullptr, "Google Cloud SQL for SQL Server"},
    {"Azure Synapse Analytics", nullptr, "Azure Synapse Analytics"},
    {"MSAZURESQLWAREHOUSE", "MSSQL", "Azure Synapse Analytics"},
    {"Oracle", nullptr, "Oracle"},
    {"ORA", nullptr, "Oracle"},
    {"MySQL", nullptr, "MySQL"},
    {"MariaDB", nullptr, "MariaDB"},
    {"Google Cloud SQL for MySQL", nullptr, "Google Cloud SQL for MySQL"},
    {"GoogleCloudSQLforMySQL", nullptr, "Google Cloud SQL for MySQL"},
    {"Amazon Aurora (compatibility with MySQL)", "AmazonAuroraMySQL", "Amazon Aurora (compatibility with MySQL)"},
    {"AmazonAuroraMySQL", nullptr, "Amazon Aurora (compatibility with MySQL)"},

    {"DB2", nullptr, nullptr},
    {"DB2LUW", nullptr, nullptr},
    {"DB2iSeries", nullptr, nullptr},
    {"DB2zOS", "DB2 OS390", nullptr},
    {"IBM DB2", "DB2", nullptr},
    {"IBM DB2 for Linux", "DB2LUW", nullptr},
    {"IBM DB2 for z/OS and OS/390", "DB2 OS390", nullptr},
    {"IBM DB2 for iSeries and AS/400", "DB2iSeries", nullptr},
    {"Sybase", nullptr, nullptr},
    {"SYBASEASE", "Adaptive Server Enterprise", nullptr},
    {"SYBASE_ASE", "Adaptive Server Enterprise", nullptr},
    {"Sybase Adaptive Server Enterprise", "Adaptive Server Enterprise", nullptr},
    {"Adaptive Server Enterprise", nullptr, nullptr},
    {"SYBASEASA", "Adaptive Server Anywhere", nullptr},
    {"SYBASE_ASA", "Adaptive Server Anywhere", nullptr},
    {"Sybase Adaptive Server Anywhere", "Adaptive Server Anywhere", nullptr},
    {"Adaptive Server Anywhere", nullptr, nullptr},
    {"SybaseIQ", nullptr, nullptr},
    {"Sybase IQ", "SybaseIQ", nullptr},
    {"Pervasive", nullptr, nullptr},
    {"Pervasive.SQL", "Pervasive", nullptr},
    {"Informix", nullptr, nullptr},
    {"EnterpriseDB", nullptr, nullptr},
    {"EnterpriseDB PPAS", nullptr, nullptr},
    {"EnterpriseDB Postgres Plus Advanced Server", "EnterpriseDB PPAS", nullptr},
    {"EnterpriseDB PPSS", nullptr, nullptr},
    {"EnterpriseDB Postgres Plus Standart Server", "EnterpriseDB PPSS", nullptr},
    {"Greenplum", nullptr, nullptr},
    {"HiRDB", "HiRDB", nullptr},
    {"Access", nullptr, nullptr},
    {"ANTS", nullptr, nullptr},
    {"Solid", nullptr, nullptr},
    {"Neoview", nullptr, nullptr},
    {"NonStopSQLMX", nullptr, nullptr},
    {"HPNonStop", nullptr, nullptr},
    {"VerticaAnalyticDatabase", nullptr, nullptr},
    {"Vertica Analytic Database", "VerticaAnalyticDatabase", nullptr},
    {"SAPHANA", "SAPHANA", nullptr},
    {"SAP HANA", "SAPHANA", nullptr},
    {"vPostgres", nullptr, nullptr},
    {"vFabric Postgres (vPostgres)", "vPostgres", nullptr},
    {"Ingres", "Ingres", nullptr},
    {"Teradata", nullptr, nullptr},
    {"Netezza", nullptr, nullptr},
    {"Redshift", nullptr, nullptr},
    {"NuoDB", nullptr, nullptr},
    {"SingleStoreDB", nullptr, nullptr},
    {"SpliceMachine", "Splice Machine", nullptr},
    {"Splice Machine", nullptr, nullptr},
    {"GBase", nullptr, nullptr},
    {"SeaBase", nullptr, nullptr},
    {"ODBC", nullptr, nullptr},
    {"CACHE", nullptr, nullptr},
    {"ADABAS", "ADABAS", nullptr},
    {"SQL4D", "SQL4D", nullptr},
    {"Snowflake", nullptr, nullptr},
    {"Java", nullptr, nullptr},
    {"JupyterNotebooks", nullptr, nullptr},
    {"Jupyter Notebooks", "JupyterNotebooks", nullptr},
};

} // namespace

// The span views the static table itself, so it and the row addresses taken from it stay good for
// the whole run. Its length comes from the array, so a new row needs no count changed elsewhere.
std::span<const TargetWord> TargetWords()
{
    return kTargetWords;
}

// Only the word column is searched, never kind or launcher: "DB2zOS" finds the row whose kind is
// "DB2 OS390", but "DB2 OS390" itself finds none. The row also decides whose spelling goes on:
// "hirdb" yields the kind "HiRDB", while "greenplum" yields a null kind, which leaves the user's
// own spelling in use.
const TargetWord* FindTargetWord(std::string_view word)
{
    // The first match in table order wins, so a second row with the same word in other case would
    // never be reached.
    for (const TargetWord& row : kTargetWords)
        if (AsciiSameNoCase(word, row.word))
            return &row;
    // Null means the word is unknown, as an empty word is too, since no row has one. That differs
    // from a found row whose kind and launcher are both null, such as "Teradata", which is a known
    // target.
    return nullptr;
}

} // namespace Vqe
