#include "identify/IdentifyDbmsType.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    const char* description;
    long type;
};

// One case per row of the identification table (an alternative pattern of
// a row gets its own case), the order traps between rows, and the names the
// three drivers on this machine report.
const Case kCases[] = {
    {"DB2/LINUXX8664", "", 0},
    {"SAP HANA", "", 37},
    {"SAPHANA", "", 37},
    {"HiRDB", "", 11},
    {"Oracle", "", 1},
    {"Microsoft SQL Server", "", 2},
    {"SQL Server Native Client 11.0", "", 2},
    {"SQL Server", "", 4},
    {"Sybase SQL Anywhere", "", 4},
    {"Adaptive Server Enterprise", "", 4},
    {"SQL Anywhere", "", 4},
    {"SAP IQ", "", 4},
    {"MySQL", "", 5},
    {"MariaDB", "", 5},
    {"Informix Dynamic Server", "", 7},
    {"ACCESS", "", 14},
    {"Advantage", "", 61},
    {"Pervasive.SQL", "", 6},
    {"Ingres", "", 42},
    {"Cache", "", 38},
    {"vPostgres", "", 39},
    {"EXCEL", "", 62},
    {"FoxPro", "", 63},
    {"Lotus Notes", "", 65},
    {"Firebird 3.0", "Firebird/InterBase(r) driver", 36},
    {"WI-V6.3.1", "Firebird/InterBase(r) driver", 35},
    {"InterBase", "InterBase driver", 35},
    {"PostgreSQL", "", 8},
    {"Greenplum", "", 10},
    {"EnterpriseDB", "", 9},
    {"EDB Postgres", "", 9},
    {"Progress", "", 71},
    {"Adabas D", "", 40},
    {"4DSQLServer", "", 41},
    {"4DWeb", "", 106},
    {"4D", "", 105},
    {"SQR", "", 102},
    {"OpenEdge", "", 71},
    {"Teradata", "", 34},
    {"SeaBase", "", 43},
    {"NuoDB", "", 44},
    {"GBase", "", 50},
    {"Python", "", 23},
    {"AutoLisp", "", 24},
    {"CPPRC", "", 27},
    {"PowerShell", "", 28},
    {"Redshift", "", 58},
    {"Splice Machine", "", 13},
    {"ksh", "", 29},
    {"Perl", "", 22},
    {"SAS", "", 81},
    {"Pascal", "", 82},
    {"Crystal", "", 104},
    {"PBScripts", "", 84},
    {"SQLBase", "", 88},
    {"some HTML", "", 89},
    {"NETEZZA", "", 30},
    {"COBOL", "", 90},
    {"PACBASE", "", 91},
    {"IBM RPG", "", 92},
    {"Natural", "", 93},
    {"PLI", "", 94},
    {"PL/I", "", 94},
    {"ABAP4", "", 95},
    {"JCL", "", 96},
    {"IBMCL", "", 97},
    {"hpnonstop", "", 31},
    {"VerticaAnalyticDatabase", "", 32},
    {"WSDL", "", 98},
    {"PHP", "", 33},
    {"XML", "", 99},
    {"JavaScript", "", 67},
    {"ASP", "", 80},
    {"SQLWindows", "", 74},
    {"SQL Windows", "", 60},
    {"Delphi", "", 116},
    {"AS", "", 0},
    {" as ", "", 0},
    {"DATASOURCE", "", 60},
    {"", "Adaptive Server Enterprise", 4},
    {"", "", 60},
    {"Accell4GL", "", 125},
    {"Snowflake", "", 127},
    {"SNOWFLAKE", "", 127},
    {"something else", "", 60},
    // The description decides only in the two rows that read it.
    {"PostgreSQL", "Adaptive Server Enterprise", 8},
    {"Oracle", "Firebird", 1},
    // What the drivers here report, and the data-source descriptions the
    // driver manager gives for drivers named by path.
    {"SQLite", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", 60},
    {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", "/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", 60},
    {"/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so", "/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so", 60},
    {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", 60},
};

TEST(IdentifyDbmsType, TableOfNamesAndDescriptions)
{
    for (const Case& c : kCases)
        EXPECT_EQ(IdentifyDbmsType(c.name, c.description), c.type)
            << "name \"" << c.name << "\", description \"" << c.description << "\"";
}

} // namespace
