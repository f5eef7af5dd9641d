// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The global order of the data-type maps: object 1 the neutral list,
// objects 2 to 96 the DBMS-to-neutral tables, objects 97 to 208 the
// neutral-to-DBMS maps. FillDataTypeMaps registers them in this order and
// nowhere else, each with the rows its table in params/ or sheaves/ gives
// for its version, so the declaration order of the sheaves, which decides
// the sheaf choice, cannot drift.
#include "TypeMapManifest.h"

#include "datatypes/DataTypeRegistry.h"
#include "params/DataTypeParamsTables.h"
#include "sheaves/SheafTables.h"

namespace VQDB::TypeMaps {

namespace {

// FillDataTypeMaps reads just two members of an entry, its kind and its version. The leading
// number, the integer after the version and the two type names play no part in registration, so a
// change to them alone alters nothing in the registry, while a line moved up or down does even if
// its number is kept. Neutral-to-DBMS entries give four version values, the last two telling
// releases of one product apart, as 8, 3 and 9, 2 and 10, 2 do for objects 111 to 113. The
// DBMS-to-neutral entries give only type and sub type and leave the rest of the version at its
// defaults.
const STypeMapManifestEntry kManifest[] = {
    {1, enTypeMapKind::NeutralList, {}, 136, "CHAR", "RECORD ID SMALLINT END RECORD"},
    {2, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ACCESS, VQDB_DB_SUB_TYPE_UNKNOWN}, 60, "CHAR", "GUID"},
    {3, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ANSI, VQDB_DB_SUB_TYPE_UNKNOWN}, 60, "CHAR", "GUID"},
    {4, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN}, 24, "CHAR", "TIMESTAMP_TIMEZONE"},
    {5, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ADABAS, VQDB_DB_SUB_TYPE_UNKNOWN}, 21, "CHAR", "TIMESTAMP"},
    {6, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4DSQLSERVER, VQDB_DB_SUB_TYPE_UNKNOWN}, 21, "CHAR", "TIMESTAMP"},
    {7, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SQR, VQDB_DB_SUB_TYPE_UNKNOWN}, 21, "CHAR", "TIMESTAMP"},
    {8, enTypeMapKind::DBMSToNeutral, {VQDB_DB_DB2, VQDB_DB_SUB_TYPE_UNKNOWN}, 34, "CHAR", "BOOLEAN"},
    {9, enTypeMapKind::DBMSToNeutral, {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES}, 33, "CHAR", "BOOLEAN"},
    {10, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SAP_HANA, VQDB_DB_SUB_TYPE_UNKNOWN}, 36, "CHAR", "XML"},
    {11, enTypeMapKind::DBMSToNeutral, {VQDB_DB_HIRDB, VQDB_DB_SUB_TYPE_UNKNOWN}, 40, "MCHAR", "XML"},
    {12, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN}, 79, "CHAR", "XMLTYPE"},
    {13, enTypeMapKind::DBMSToNeutral, {VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN}, 41, "CHAR", "GEOMETRY"},
    {14, enTypeMapKind::DBMSToNeutral, {VQDB_DB_CACHE, VQDB_DB_SUB_TYPE_UNKNOWN}, 38, "CHAR", "SYSNAME"},
    {15, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN}, 41, "CHAR", "MONEY"},
    {16, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE}, 40, "CHAR", "NUMERIC IDENTITY"},
    {17, enTypeMapKind::DBMSToNeutral, {VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN}, 44, "CHAR", "JSON"},
    {18, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN}, 44, "CHAR", "JSON"},
    {19, enTypeMapKind::DBMSToNeutral, {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB}, 37, "CHAR", "TIMESTAMP"},
    {20, enTypeMapKind::DBMSToNeutral, {VQDB_DB_GBASE, VQDB_DB_SUB_TYPE_UNKNOWN}, 36, "CHAR", "TIMESTAMP"},
    {21, enTypeMapKind::DBMSToNeutral, {VQDB_DB_REDSHIFT, VQDB_DB_SUB_TYPE_UNKNOWN}, 52, "CHAR", "TIME() WITHOUT TIME ZONE[]"},
    {22, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SPLICE_MACHINE, VQDB_DB_SUB_TYPE_UNKNOWN}, 52, "CHAR", "TIME() WITHOUT TIME ZONE[]"},
    {23, enTypeMapKind::DBMSToNeutral, {VQDB_DB_INGRES, VQDB_DB_SUB_TYPE_UNKNOWN}, 36, "CHAR", "TIMESTAMP"},
    {24, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PERVASIVE, VQDB_DB_SUB_TYPE_UNKNOWN}, 30, "CHAR", "CURRENCY"},
    {25, enTypeMapKind::DBMSToNeutral, {VQDB_DB_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN}, 76, "CHAR", "JSON"},
    {26, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4GL_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN}, 78, "CHAR", "RECORD ID SMALLINT END RECORD"},
    {27, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4GL_SEA, VQDB_DB_SUB_TYPE_UNKNOWN}, 75, "CHAR", "INTERVAL FRACTION() TO FRACTION()"},
    {28, enTypeMapKind::DBMSToNeutral, {VQDB_DB_GUPTA_SAL, VQDB_DB_SUB_TYPE_UNKNOWN}, 75, "CHAR", "INTERVAL FRACTION() TO FRACTION()"},
    {29, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4GL_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN}, 25, "CHAR", "LOGICAL"},
    {30, enTypeMapKind::DBMSToNeutral, {VQDB_DB_OPENEDGE_ABL, VQDB_DB_SUB_TYPE_UNKNOWN}, 25, "CHAR", "LOGICAL"},
    {31, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4D, VQDB_DB_SUB_TYPE_UNKNOWN}, 25, "CHAR", "LOGICAL"},
    {32, enTypeMapKind::DBMSToNeutral, {VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN}, 60, "CHAR", "JSONB"},
    {33, enTypeMapKind::DBMSToNeutral, {VQDB_DB_VPOSTGRES, VQDB_DB_SUB_TYPE_UNKNOWN}, 41, "CHAR", "UUID"},
    {34, enTypeMapKind::DBMSToNeutral, {VQDB_DB_GREENPLUM, VQDB_DB_SUB_TYPE_UNKNOWN}, 41, "CHAR", "UUID"},
    {35, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ENTERPRISEDB, VQDB_DB_SUB_TYPE_UNKNOWN}, 41, "CHAR", "UUID"},
    {36, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPSS}, 41, "CHAR", "UUID"},
    {37, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS}, 41, "CHAR", "UUID"},
    {38, enTypeMapKind::DBMSToNeutral, {VQDB_DB_NETEZZA, VQDB_DB_SUB_TYPE_UNKNOWN}, 41, "CHAR", "UUID"},
    {39, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ANTS, VQDB_DB_SUB_TYPE_UNKNOWN}, 39, "CHAR", "INTERVAL()"},
    {40, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SOLID, VQDB_DB_SUB_TYPE_UNKNOWN}, 39, "CHAR", "INTERVAL()"},
    {41, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PARADOX, VQDB_DB_SUB_TYPE_UNKNOWN}, 39, "CHAR", "INTERVAL()"},
    {42, enTypeMapKind::DBMSToNeutral, {VQDB_DB_JAVA, VQDB_DB_SUB_TYPE_UNKNOWN}, 17, "CHARACTER", "Time"},
    {43, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ANDROID, VQDB_DB_SUB_TYPE_UNKNOWN}, 17, "CHARACTER", "Time"},
    {44, enTypeMapKind::DBMSToNeutral, {VQDB_DB_JPL, VQDB_DB_SUB_TYPE_UNKNOWN}, 17, "CHARACTER", "Time"},
    {45, enTypeMapKind::DBMSToNeutral, {VQDB_DB_CPP, VQDB_DB_SUB_TYPE_UNKNOWN}, 12, "CHAR", "bool"},
    {46, enTypeMapKind::DBMSToNeutral, {VQDB_DB_CPP_RC, VQDB_DB_SUB_TYPE_UNKNOWN}, 12, "CHAR", "bool"},
    {47, enTypeMapKind::DBMSToNeutral, {VQDB_DB_C, VQDB_DB_SUB_TYPE_UNKNOWN}, 12, "CHAR", "bool"},
    {48, enTypeMapKind::DBMSToNeutral, {VQDB_DB_OBJECTIVEC, VQDB_DB_SUB_TYPE_UNKNOWN}, 12, "CHAR", "bool"},
    {49, enTypeMapKind::DBMSToNeutral, {VQDB_DB_IPHONE, VQDB_DB_SUB_TYPE_UNKNOWN}, 12, "CHAR", "bool"},
    {50, enTypeMapKind::DBMSToNeutral, {VQDB_DB_VB, VQDB_DB_SUB_TYPE_UNKNOWN}, 8, "CHARACTER", "BOOLEAN"},
    {51, enTypeMapKind::DBMSToNeutral, {VQDB_DB_VBFORCRYSTAL, VQDB_DB_SUB_TYPE_UNKNOWN}, 8, "CHARACTER", "BOOLEAN"},
    {52, enTypeMapKind::DBMSToNeutral, {VQDB_DB_VBNET, VQDB_DB_SUB_TYPE_UNKNOWN}, 8, "CHARACTER", "BOOLEAN"},
    {53, enTypeMapKind::DBMSToNeutral, {VQDB_DB_CS, VQDB_DB_SUB_TYPE_UNKNOWN}, 9, "CHAR", "bool"},
    {54, enTypeMapKind::DBMSToNeutral, {VQDB_DB_JAVASCRIPT, VQDB_DB_SUB_TYPE_UNKNOWN}, 9, "CHAR", "bool"},
    {55, enTypeMapKind::DBMSToNeutral, {VQDB_DB_POWERSHELL, VQDB_DB_SUB_TYPE_UNKNOWN}, 9, "CHAR", "bool"},
    {56, enTypeMapKind::DBMSToNeutral, {VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_SUB_TYPE_UNKNOWN}, 9, "CHAR", "bool"},
    {57, enTypeMapKind::DBMSToNeutral, {VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, VQDB_DB_SUB_TYPE_UNKNOWN}, 9, "CHAR", "bool"},
    {58, enTypeMapKind::DBMSToNeutral, {VQDB_DB_INTERBASE, VQDB_DB_SUB_TYPE_UNKNOWN}, 29, "CHAR", "TIME"},
    {59, enTypeMapKind::DBMSToNeutral, {VQDB_DB_FIREBIRD, VQDB_DB_SUB_TYPE_UNKNOWN}, 34, "CHAR", "TIME"},
    {60, enTypeMapKind::DBMSToNeutral, {VQDB_DB_NEOVIEW, VQDB_DB_SUB_TYPE_UNKNOWN}, 57, "CHAR", "INTERVAL SECOND()"},
    {61, enTypeMapKind::DBMSToNeutral, {VQDB_DB_TERADATA, VQDB_DB_SUB_TYPE_UNKNOWN}, 66, "CHAR", "INTERVAL SECOND"},
    {62, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SEABASE, VQDB_DB_SUB_TYPE_UNKNOWN}, 76, "CHAR", "INTERVAL FRACTION() TO FRACTION()"},
    {63, enTypeMapKind::DBMSToNeutral, {VQDB_DB_NUODB, VQDB_DB_SUB_TYPE_UNKNOWN}, 33, "CHAR", "XML"},
    {64, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SAS, VQDB_DB_SUB_TYPE_UNKNOWN}, 41, "CHAR", "INTERVAL SECOND()"},
    {65, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PERL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {66, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PYTHON, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {67, enTypeMapKind::DBMSToNeutral, {VQDB_DB_AUTOLISP, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {68, enTypeMapKind::DBMSToNeutral, {VQDB_DB_FOXPRO_REPORTS, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {69, enTypeMapKind::DBMSToNeutral, {VQDB_DB_VISUAL_FOXPRO, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {70, enTypeMapKind::DBMSToNeutral, {VQDB_DB_KSH, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {71, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PBScripts, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {72, enTypeMapKind::DBMSToNeutral, {VQDB_DB_OracleCTL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {73, enTypeMapKind::DBMSToNeutral, {VQDB_DB_OracleUtilCL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {74, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ProgressDF, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {75, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SQLBase, VQDB_DB_SUB_TYPE_UNKNOWN}, 54, "CHAR", "INTERVAL SECOND()"},
    {76, enTypeMapKind::DBMSToNeutral, {VQDB_DB_HTML, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {77, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ASP, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {78, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4DWEB, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {79, enTypeMapKind::DBMSToNeutral, {VQDB_DB_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {80, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PACBASE, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {81, enTypeMapKind::DBMSToNeutral, {VQDB_DB_IBM_RPG, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {82, enTypeMapKind::DBMSToNeutral, {VQDB_DB_TELON_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {83, enTypeMapKind::DBMSToNeutral, {VQDB_DB_NATURAL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {84, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ABAP4, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {85, enTypeMapKind::DBMSToNeutral, {VQDB_DB_JCL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {86, enTypeMapKind::DBMSToNeutral, {VQDB_DB_IBM_CL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {87, enTypeMapKind::DBMSToNeutral, {VQDB_DB_HPNonStop, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {88, enTypeMapKind::DBMSToNeutral, {VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_SUB_TYPE_UNKNOWN}, 50, "CHAR", "INTERVAL SECOND()"},
    {89, enTypeMapKind::DBMSToNeutral, {VQDB_DB_WSDL, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {90, enTypeMapKind::DBMSToNeutral, {VQDB_DB_XML, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {91, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ORACLE_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {92, enTypeMapKind::DBMSToNeutral, {VQDB_DB_ProgressWSM, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {93, enTypeMapKind::DBMSToNeutral, {VQDB_DB_PHP, VQDB_DB_SUB_TYPE_UNKNOWN}, 47, "CHAR", "INTERVAL SECOND()"},
    {94, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN}, 75, "CHAR", "INTERVAL FRACTION() TO FRACTION()"},
    {95, enTypeMapKind::DBMSToNeutral, {VQDB_DB_4GL_ACCELL_FORM, VQDB_DB_SUB_TYPE_UNKNOWN}, 75, "CHAR", "INTERVAL FRACTION() TO FRACTION()"},
    {96, enTypeMapKind::DBMSToNeutral, {VQDB_DB_SNOWFLAKE, VQDB_DB_SUB_TYPE_UNKNOWN}, 40, "CHAR", "GEOMETRY"},
    {97, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ACCESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 52, "CHAR", "BINARY"},
    {98, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ANSI, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {99, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 52, "CHAR", "BIT"},
    {100, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ADABAS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {101, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4DSQLSERVER, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {102, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SQR, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {103, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4GL_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {104, enTypeMapKind::NeutralToDBMS, {VQDB_DB_OPENEDGE_ABL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {105, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4D, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {106, enTypeMapKind::NeutralToDBMS, {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 8, 1}, 70, "CHAR", "BOOLEAN"},
    {107, enTypeMapKind::NeutralToDBMS, {VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, 8, 1}, 71, "CHAR", "BOOLEAN"},
    {108, enTypeMapKind::NeutralToDBMS, {VQDB_DB_DB2, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 1}, 70, "CHAR", "BOOLEAN"},
    {109, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SAP_HANA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 72, "CHAR", "XML"},
    {110, enTypeMapKind::NeutralToDBMS, {VQDB_DB_HIRDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 68, "MCHAR", "XML"},
    {111, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 3}, 98, "CHAR", "JSON"},
    {112, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 2}, 99, "CHAR", "JSON"},
    {113, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 10, 2}, 107, "CHAR", "JSONB"},
    {114, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 0}, 92, "CHAR", "NVARCHAR(MAX)"},
    {115, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 0}, 95, "CHAR", "NVARCHAR(MAX)"},
    {116, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 10, 0}, 114, "CHAR", "NVARCHAR(MAX)"},
    {117, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 11, 0}, 121, "CHAR", "RECORD ID SMALLINT END RECORD"},
    {118, enTypeMapKind::NeutralToDBMS, {VQDB_DB_CACHE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 78, "CHAR", "XML"},
    {119, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 9, 0}, 53, "CHAR", "BINARY"},
    {120, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 12, 0}, 52, "CHAR", "BINARY"},
    {121, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SYBASE, VQDB_SYBASE_IQ, 9, 0}, 63, "CHAR", "BINARY"},
    {122, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 12, 5}, 71, "CHAR", "BIGDATETIME"},
    {123, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 0}, 66, "CHAR", "TIMESTAMP"},
    {124, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 12, 5}, 66, "CHAR", "BINARY"},
    {125, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 4, 0}, 100, "CHAR", "JSON"},
    {126, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 4, 1}, 100, "CHAR", "JSON"},
    {127, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 5, 0}, 101, "CHAR", "JSON"},
    {128, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 5, 1}, 101, "CHAR", "JSON"},
    {129, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 99, "CHAR", "JSON"},
    {130, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN, 7, 0}, 99, "CHAR", "JSON"},
    {131, enTypeMapKind::NeutralToDBMS, {VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0}, 91, "CHAR", "BINARY"},
    {132, enTypeMapKind::NeutralToDBMS, {VQDB_DB_GBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 90, "CHAR", "BINARY"},
    {133, enTypeMapKind::NeutralToDBMS, {VQDB_DB_REDSHIFT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 73, "CHAR", "TIME() WITHOUT TIME ZONE[]"},
    {134, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SPLICE_MACHINE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 67, "CHAR", "TIME() WITHOUT TIME ZONE[]"},
    {135, enTypeMapKind::NeutralToDBMS, {VQDB_DB_INGRES, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 89, "CHAR", "BINARY"},
    {136, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PERVASIVE, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 0}, 52, "CHAR", "BINARY"},
    {137, enTypeMapKind::NeutralToDBMS, {VQDB_DB_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 90, "CHAR", "SERIAL"},
    {138, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4GL_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 61, "CHAR", "RECORD ID SMALLINT END RECORD"},
    {139, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4GL_SEA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 58, "CHAR", "BYTE"},
    {140, enTypeMapKind::NeutralToDBMS, {VQDB_DB_GUPTA_SAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 58, "CHAR", "BYTE"},
    {141, enTypeMapKind::NeutralToDBMS, {VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 2}, 93, "BOOLEAN", "JSONB"},
    {142, enTypeMapKind::NeutralToDBMS, {VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 4}, 93, "BOOLEAN", "JSONB"},
    {143, enTypeMapKind::NeutralToDBMS, {VQDB_DB_VPOSTGRES, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 58, "CHAR", "BYTEA"},
    {144, enTypeMapKind::NeutralToDBMS, {VQDB_DB_GREENPLUM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 58, "CHAR", "BYTEA"},
    {145, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ENTERPRISEDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 57, "CHAR", "BYTEA"},
    {146, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPSS, 0, 0}, 57, "CHAR", "BYTEA"},
    {147, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS, 0, 0}, 57, "CHAR", "BYTEA"},
    {148, enTypeMapKind::NeutralToDBMS, {VQDB_DB_NETEZZA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 62, "CHAR", "BYTEA"},
    {149, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ANTS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 56, "CHAR", "BLOB"},
    {150, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SOLID, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "BINARY"},
    {151, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PARADOX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 56, "CHAR", "BLOB"},
    {152, enTypeMapKind::NeutralToDBMS, {VQDB_DB_JAVA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 39, "String", "Timestamp"},
    {153, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ANDROID, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 36, "String", "Timestamp"},
    {154, enTypeMapKind::NeutralToDBMS, {VQDB_DB_JPL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 36, "String", "Timestamp"},
    {155, enTypeMapKind::NeutralToDBMS, {VQDB_DB_CPP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 10, "char", "bool"},
    {156, enTypeMapKind::NeutralToDBMS, {VQDB_DB_CPP_RC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 10, "char", "bool"},
    {157, enTypeMapKind::NeutralToDBMS, {VQDB_DB_C, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 10, "char", "bool"},
    {158, enTypeMapKind::NeutralToDBMS, {VQDB_DB_OBJECTIVEC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 10, "char", "bool"},
    {159, enTypeMapKind::NeutralToDBMS, {VQDB_DB_IPHONE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 10, "char", "bool"},
    {160, enTypeMapKind::NeutralToDBMS, {VQDB_DB_VB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 10, "String", "BOOLEAN"},
    {161, enTypeMapKind::NeutralToDBMS, {VQDB_DB_VBFORCRYSTAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 9, "String", "BOOLEAN"},
    {162, enTypeMapKind::NeutralToDBMS, {VQDB_DB_VBNET, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 9, "String", "BOOLEAN"},
    {163, enTypeMapKind::NeutralToDBMS, {VQDB_DB_CS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 20, "string", "System.DateTime"},
    {164, enTypeMapKind::NeutralToDBMS, {VQDB_DB_JAVASCRIPT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 19, "string", "System.DateTime"},
    {165, enTypeMapKind::NeutralToDBMS, {VQDB_DB_POWERSHELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 17, "string", "System.DateTime"},
    {166, enTypeMapKind::NeutralToDBMS, {VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 17, "string", "System.DateTime"},
    {167, enTypeMapKind::NeutralToDBMS, {VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 17, "string", "System.DateTime"},
    {168, enTypeMapKind::NeutralToDBMS, {VQDB_DB_COMMON, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 1, "VARCHAR", "VARCHAR"},
    {169, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ORACLE_SQL_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 1, "VARCHAR", "VARCHAR"},
    {170, enTypeMapKind::NeutralToDBMS, {VQDB_DB_INTERBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 56, "CHAR", "BLOB"},
    {171, enTypeMapKind::NeutralToDBMS, {VQDB_DB_FIREBIRD, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 57, "CHAR", "BLOB SUB_TYPE TEXT"},
    {172, enTypeMapKind::NeutralToDBMS, {VQDB_DB_NEOVIEW, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 52, "CHAR", "VARCHAR"},
    {173, enTypeMapKind::NeutralToDBMS, {VQDB_DB_TERADATA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 61, "CHAR", "DECIMAL"},
    {174, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SEABASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 86, "CHAR", "BYTE"},
    {175, enTypeMapKind::NeutralToDBMS, {VQDB_DB_NUODB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 68, "CHAR", "XML"},
    {176, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PERL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "INTERVAL SECOND()"},
    {177, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PYTHON, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "INTERVAL SECOND()"},
    {178, enTypeMapKind::NeutralToDBMS, {VQDB_DB_AUTOLISP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "INTERVAL SECOND()"},
    {179, enTypeMapKind::NeutralToDBMS, {VQDB_DB_FOXPRO_REPORTS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "INTERVAL SECOND()"},
    {180, enTypeMapKind::NeutralToDBMS, {VQDB_DB_VISUAL_FOXPRO, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "INTERVAL SECOND()"},
    {181, enTypeMapKind::NeutralToDBMS, {VQDB_DB_KSH, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "INTERVAL SECOND()"},
    {182, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PBScripts, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {183, enTypeMapKind::NeutralToDBMS, {VQDB_DB_OracleCTL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {184, enTypeMapKind::NeutralToDBMS, {VQDB_DB_OracleUtilCL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {185, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ProgressDF, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {186, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SQLBase, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {187, enTypeMapKind::NeutralToDBMS, {VQDB_DB_HTML, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {188, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ASP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {189, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4DWEB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {190, enTypeMapKind::NeutralToDBMS, {VQDB_DB_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {191, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PACBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {192, enTypeMapKind::NeutralToDBMS, {VQDB_DB_IBM_RPG, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {193, enTypeMapKind::NeutralToDBMS, {VQDB_DB_TELON_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {194, enTypeMapKind::NeutralToDBMS, {VQDB_DB_NATURAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {195, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ABAP4, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {196, enTypeMapKind::NeutralToDBMS, {VQDB_DB_JCL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {197, enTypeMapKind::NeutralToDBMS, {VQDB_DB_IBM_CL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {198, enTypeMapKind::NeutralToDBMS, {VQDB_DB_HPNonStop, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 48, "CHAR", "VARCHAR"},
    {199, enTypeMapKind::NeutralToDBMS, {VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 62, "CHAR", "VARCHAR"},
    {200, enTypeMapKind::NeutralToDBMS, {VQDB_DB_WSDL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {201, enTypeMapKind::NeutralToDBMS, {VQDB_DB_XML, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {202, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ORACLE_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {203, enTypeMapKind::NeutralToDBMS, {VQDB_DB_ProgressWSM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 51, "CHAR", "BIT"},
    {204, enTypeMapKind::NeutralToDBMS, {VQDB_DB_PHP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 47, "CHAR", "INTERVAL SECOND()"},
    {205, enTypeMapKind::NeutralToDBMS, {VQDB_DB_FOXPRO_PROGRAMS, VQDB_DB_SUB_TYPE_UNKNOWN, 11, 0}, 108, "CHAR", "NVARCHAR(MAX)"},
    {206, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 59, "CHAR", "BYTE"},
    {207, enTypeMapKind::NeutralToDBMS, {VQDB_DB_4GL_ACCELL_FORM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 59, "CHAR", "BYTE"},
    {208, enTypeMapKind::NeutralToDBMS, {VQDB_DB_SNOWFLAKE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0}, 92, "CHAR", "NVARCHAR(MAX)"},
};

} // namespace

// Gives code outside this source a read-only view of the table, which has internal linkage through
// the unnamed namespace and cannot be named elsewhere. The span owns nothing and copies nothing:
// it points at static storage, so it stays valid until the program ends and callers have nothing
// to free. It lists what is declared, not what was registered: an entry whose SheafRows came back
// empty still appears here although FillDataTypeMaps passed it over. Calling it neither fills the
// registry nor needs it filled, so a caller can compare the two independently.
std::span<const STypeMapManifestEntry> GetTypeMapManifest()
{
    // The span takes its length from the array's type, so an entry added to or removed from the
    // table changes the size callers see with no separate count to keep in step. Positions start
    // at 0 while the objects are numbered from 1: element 0 is object 1, the neutral list, element
    // 1 is object 2, the first DBMS-to-neutral table, element 96 is object 97, the first
    // neutral-to-DBMS map, and element 207 is object 208, the last. That relation of index plus
    // one holds only while the numbers run without a gap or a repeat.
    return kManifest;
}

} // namespace VQDB::TypeMaps

// Builds the registry by walking the manifest once from top to bottom; the rows come from the
// table functions, and only kind and version steer the walk. It keeps no flag of its own, so every
// call goes through all entries again. The function's name matters beyond its callers:
// TypeMapDeliverables_test.cpp searches symbol listings for it, expecting it in the test program
// and not in libVQDBSQLConverter.so or VQImLA. Renaming it makes that test's first assertion fail,
// and linking this source into either of those two makes the later ones fail.
void VQDB::FillDataTypeMaps()
{
    using namespace VQDB::TypeMaps;
    // The array's own order is the registration order; nothing here sorts by the entry's number or
    // looks at it. The walk makes one call for object 1, then 95 for objects 2 to 96, then at most
    // 112 for objects 97 to 208, which accounts for all 208 entries. For DB2 the sheaves therefore
    // arrive as 106 for z/OS, 107 for AS400 and 108 for the unknown sub type. Sorting the table by
    // product name or sub type would look harmless, yet would hand the registry its sheaves in
    // another order. Entries are taken by reference, so none is copied.
    for (const STypeMapManifestEntry& entry : kManifest) {
        // Each kind has its own registration function because the three sorts of map are keyed
        // differently: the neutral list by nothing, the other two by a version. There is no
        // default branch, so an entry of a kind without a case would be passed over in silence at
        // run time. In return, compilers that check switches over enumerations can warn when an
        // enumerator has no case, a warning a default branch would suppress. Whoever adds a kind
        // to enTypeMapKind has to add its case here before entries of that kind have any effect.
        switch (entry.kind) {
        // Object 1 is the one entry of this kind, and it stands first, so the neutral types are
        // handed over before any map that translates from or to them. The empty braces in its
        // version slot are a placeholder: this branch does not read entry.version, since the
        // neutral list belongs to no DBMS. A second entry of this kind would not bring in a second
        // list; it would pass the same rows to the registry again, because nothing in the entry
        // selects among lists.
        case enTypeMapKind::NeutralList:
            // NeutralDataTypes takes no argument, unlike the row functions of the other two
            // branches, so editing the manifest entry cannot change which neutral rows are
            // registered; that is done in the table behind the function. The row order inside that
            // list is passed on untouched as well. The integer 136 in the entry is not compared
            // with the number of rows here, so a row added to the list goes into the registry even
            // while the entry still carries the old figure.
            RegisterVQDBDataTypeParams(NeutralDataTypes());
            break;
        // These tables are told apart by type and sub type alone, so all releases of a product
        // share one. Oracle shows the difference: object 12 is its single table in this direction,
        // while the opposite direction has three sheaves, objects 111 to 113. Five entries name a
        // sub type: 9 for DB2 on AS400, 16 for Sybase Enterprise, 19 for MariaDB, and 36 and 37
        // for EnterpriseDB. The two directions need not match product for product: VQDB_DB_SAS is
        // listed here as object 64 but has no neutral-to-DBMS entry, and VQDB_DB_COMMON, object
        // 168, has only the latter.
        case enTypeMapKind::DBMSToNeutral:
            // The same entry.version both picks the rows and is the key they are registered under,
            // so the rows of one product cannot end up filed under another by a slip in this call.
            // For object 19 that is the MySQL type with the MariaDB sub type, in both places. A
            // new entry therefore needs a matching table behind DBMSToNeutralRows, looked up with
            // exactly the version written in the manifest. The result goes to the registry
            // whatever its length: the test for emptiness in the next branch concerns the VARCHAR
            // fallback of the neutral-to-DBMS look-ups, which these tables do not feed.
            RegisterDBMSDataTypeParams(entry.version, DBMSToNeutralRows(entry.version));
            break;
        // A product may have several sheaves here, one for each release listed, and entries that
        // share type and sub type stand in rising release order: SQL Server's objects 114 to 117
        // carry 8, 9, 10 and 11. Keep a new release in that sequence, because declaration order
        // decides the sheaf choice. SheafRows is called once and its result lives only for the if
        // statement, so the rows tested for emptiness are the very rows registered. Names in the
        // sheaves of the Java, C# and C family targets are also compiled by
        // TargetTypeNamesCompile_test.cpp, so an edit there must remain a valid type name.
        case enTypeMapKind::NeutralToDBMS:
            // A map whose rows have not been written yet declares nothing:
            // a sheaf without its VARCHAR row would break the VARCHAR
            // fallback of the look-ups.
            if (const auto rows = SheafRows(entry.version); !rows.empty())
                RegisterVQDBToDBMSDataTypeSheaf(entry.version, rows);
            // Reached both after a sheaf was registered and after an empty one was passed over, so
            // a map without rows costs only itself and the walk goes on with the next entry. The
            // sheaves that are registered keep their relative order: if object 112 had no rows,
            // 113 would follow directly after 111. No message or return value reports the skip, so
            // a caller that wants to know which maps are absent has to compare the registry with
            // the entries from GetTypeMapManifest.
            break;
        }
    }
}
