// Generated from the section rules; regenerate instead of editing by hand.
#include "sections/SectionRulesTable.h"

#include "dbms/DBMSTypes.h"

namespace Vqo {

// A section applies when the target type equals `type` and, where given,
// the subtype equals `subType`; `never` sections apply to no target.
const SectionRule kSectionRules[] = {
    {"MSSQL", VQDB_DB_MSSQL, false, 0},
    {"MSAZURESQL", VQDB_DB_MSSQL, true, 0},
    {"MSAZURESQLWAREHOUSE", VQDB_DB_MSSQL, true, 1},
    {"MySQL", VQDB_DB_MySQL, false, 0},
    {"SingleStoreDB", VQDB_DB_SingleStoreDB, false, 0},
    {"MariaDB", VQDB_DB_MySQL, true, 1},
    {"INGRES", VQDB_DB_INGRES, false, 0},
    {"Oracle", VQDB_DB_ORA, false, 0},
    {"PostgreSQL", VQDB_DB_POSTGRESQL, false, 0},
    {"Postgre", VQDB_DB_POSTGRESQL, false, 0},
    {"PostgrePro", VQDB_DB_PostgresPro, false, 0},
    {"Netezza", VQDB_DB_NETEZZA, false, 0},
    {"Greenplum", VQDB_DB_GREENPLUM, false, 0},
    {"EnterpriseDB", VQDB_DB_ENTERPRISEDB, false, 0},
    {"DB2", VQDB_DB_DB2, false, 0},
    {"SAPHANA", VQDB_DB_SAP_HANA, false, 0},
    {"CACHE", VQDB_DB_CACHE, false, 0},
    {"VPOSTGRES", VQDB_DB_VPOSTGRES, false, 0},
    {"HiRDB", VQDB_DB_HIRDB, false, 0},
    {"Sybase", VQDB_DB_SYBASE, false, 0},
    {"Informix", VQDB_DB_INFORMIX, false, 0},
    {"Teradata", VQDB_DB_TERADATA, false, 0},
    {"SeaBase", VQDB_DB_SEABASE, false, 0},
    {"NuoDB", VQDB_DB_NUODB, false, 0},
    {"GBase", VQDB_DB_GBASE, false, 0},
    {"Redshift", VQDB_DB_REDSHIFT, false, 0},
    {"Splice Machine", VQDB_DB_SPLICE_MACHINE, false, 0},
    {"Splice_Machine", VQDB_DB_SPLICE_MACHINE, false, 0},
    {"Ants", VQDB_DB_ANTS, false, 0},
    {"Solid", VQDB_DB_SOLID, false, 0},
    {"Neoview", VQDB_DB_NEOVIEW, false, 0},
    {"CS", VQDB_DB_CS, false, 0},
    {"ASPNET", VQDB_DB_ASPNET, false, 0},
    {"VBNET", VQDB_DB_VBNET, false, 0},
    {"ANDROID", VQDB_DB_ANDROID, false, 0},
    {"IPHONE", VQDB_DB_IPHONE, false, 0},
    {"OBJECTIVEC", VQDB_DB_OBJECTIVEC, false, 0},
    {"OBJECTIVE_C", VQDB_DB_OBJECTIVEC, false, 0},
    {"TELONCOBOL", VQDB_DB_TELON_COBOL, false, 0},
    {"TELON_COBOL", VQDB_DB_TELON_COBOL, false, 0},
    {"WINDOWSPHONEXNA", VQDB_DB_WINDOWS_PHONE_XNA, false, 0},
    {"WINDOWS_PHONE_XNA", VQDB_DB_WINDOWS_PHONE_XNA, false, 0},
    {"WINDOWSPHONESILVERLIGHT", VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, false, 0},
    {"WINDOWS_PHONE_SILVERLIGHT", VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, false, 0},
    {"Java", VQDB_DB_JAVA, false, 0},
    {"JPL", VQDB_DB_JPL, false, 0},
    {"Pervasive", VQDB_DB_PERVASIVE, false, 0},
    {"ODBC", SectionRule::kNever, false, 0},
    {"CPP", SectionRule::kNever, false, 0},
    {"HPNonStop", VQDB_DB_HPNonStop, false, 0},
    {"VerticaAnalyticDatabase", VQDB_DB_VERTICA_ANALYTIC_DATABASE, false, 0},
    {"Vertica_Analytic_Database", VQDB_DB_VERTICA_ANALYTIC_DATABASE, false, 0},
    {"GUPTASAL", VQDB_DB_GUPTA_SAL, false, 0},
    {"SQLWindows", VQDB_DB_GUPTA_SAL, false, 0},
    {"PYTHON", VQDB_DB_PYTHON, false, 0},
};
// The count is taken here because only this file sees the whole array; the header declares it
// without a bound, so sizeof would not compile elsewhere. FindRule walks rows 0 to this count and
// returns the first name that matches without regard to case, so a second row with the same name
// would never be reached. Rows may share a type: for a target of type VQDB_DB_MSSQL and subtype 1,
// MSSQL applies because it ignores the subtype, MSAZURESQLWAREHOUSE applies because it asks for 1,
// and MSAZURESQL does not because it asks for 0.
const std::size_t kSectionRuleCount = sizeof(kSectionRules) / sizeof(kSectionRules[0]);

// The DBMS of each database-type position of the wizard and of the options
// SOURCE and TARGET.
const TargetPosition kTargetPositions[] = {
    {VQDB_DB_MSSQL, -1},  // 0
    {VQDB_DB_MSSQL, 2},  // 1
    {VQDB_DB_ORA, -1},  // 2
    {VQDB_DB_DB2, -1},  // 3
    {VQDB_DB_DB2, 1},  // 4
    {VQDB_DB_DB2, 2},  // 5
    {VQDB_DB_SAP_HANA, -1},  // 6
    {VQDB_DB_CACHE, -1},  // 7
    {VQDB_DB_VPOSTGRES, -1},  // 8
    {VQDB_DB_HIRDB, -1},  // 9
    {VQDB_DB_NEOVIEW, -1},  // 10
    {VQDB_DB_HPNonStop, -1},  // 11
    {VQDB_DB_VERTICA_ANALYTIC_DATABASE, -1},  // 12
    {VQDB_DB_TERADATA, -1},  // 13
    {VQDB_DB_MySQL, -1},  // 14
    {VQDB_DB_POSTGRESQL, -1},  // 15
    {VQDB_DB_NETEZZA, -1},  // 16
    {VQDB_DB_GREENPLUM, -1},  // 17
    {VQDB_DB_ENTERPRISEDB, 0},  // 18
    {VQDB_DB_ENTERPRISEDB, 1},  // 19
    {VQDB_DB_SYBASE, 1},  // 20
    {VQDB_DB_SYBASE, 2},  // 21
    {VQDB_DB_SYBASE, 3},  // 22
    {VQDB_DB_INFORMIX, -1},  // 23
    {VQDB_DB_PERVASIVE, -1},  // 24
    {VQDB_DB_ANTS, -1},  // 25
    {VQDB_DB_SOLID, -1},  // 26
    {VQDB_DB_INGRES, -1},  // 27
    {kVQDBUnknownDatabaseType, -1},  // 28
    {kVQDBUnknownDatabaseType, -1},  // 29
    {VQDB_DB_ANSI, -1},  // 30
    {VQDB_DB_SEABASE, -1},  // 31
    {VQDB_DB_NUODB, -1},  // 32
    {VQDB_DB_MySQL, 1},  // 33
    {VQDB_DB_MySQL, 0},  // 34
    {VQDB_DB_MySQL, 2},  // 35
    {VQDB_DB_POSTGRESQL, 0},  // 36
    {VQDB_DB_POSTGRESQL, 1},  // 37
    {VQDB_DB_GBASE, -1},  // 38
    {VQDB_DB_REDSHIFT, -1},  // 39
    {VQDB_DB_SPLICE_MACHINE, -1},  // 40
    {kVQDBUnknownDatabaseType, -1},  // 41
    {VQDB_DB_POSTGRESQL, 2},  // 42
    {VQDB_DB_ACCESS, -1},  // 43
};
// GetTargetDbmsInfo uses the position itself as the index and this count as its bound, so a row's
// place is its meaning: inserting, removing or sorting rows would give stored SOURCE and TARGET
// numbers another DBMS. Rows 28, 29 and 41 hold the unknown type and keep later rows in place.
// Position 42 gives VQDB_DB_POSTGRESQL with subtype 2, while position 44 fails the bound check and
// leaves type and subtype unset. A subtype of -1 is copied as it stands and equals no subtype that
// a section rule asks for.
const std::size_t kTargetPositionCount = sizeof(kTargetPositions) / sizeof(kTargetPositions[0]);

// Holds the table to positions 0 to 43, the range the description of GetTargetDbmsInfo gives. A
// row added or dropped stops the build until this number is changed too. Only the number of rows
// is checked: two swapped rows still compile, so the order needs care of its own.
static_assert(sizeof(kTargetPositions) / sizeof(kTargetPositions[0]) == 44);

}  // namespace Vqo
