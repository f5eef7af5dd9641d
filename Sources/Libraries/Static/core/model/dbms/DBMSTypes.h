// The key of every DBMS-dependent decision: which DBMS or language a source
// or target is, which edition of it and which version.
//
// The numbers are written into option files, rule-stage conditions and the
// records that cross library boundaries, so they never change: new DBMSs are
// appended, none is renumbered.
#pragma once

#include <cstdint>

// DBMSs, languages and tools. 60 is the unknown DBMS and has no name; 128 is
// unused. The catalogue also uses a few values above 130 for client-API kinds.
enum enVQDB_DATABASE_TYPE : std::int32_t {
    VQDB_DB_DB2 = 0,
    VQDB_DB_ORA = 1,
    VQDB_DB_MSSQL = 2,
    VQDB_DB_MSSQL_GOOGLE_CLOUD_SQL = 3,
    VQDB_DB_SYBASE = 4,
    VQDB_DB_MySQL = 5,
    VQDB_DB_PERVASIVE = 6,
    VQDB_DB_INFORMIX = 7,
    VQDB_DB_POSTGRESQL = 8,
    VQDB_DB_ENTERPRISEDB = 9,
    VQDB_DB_GREENPLUM = 10,
    VQDB_DB_HIRDB = 11,
    VQDB_DB_ANSI = 12,
    VQDB_DB_SPLICE_MACHINE = 13,
    VQDB_DB_ACCESS = 14,
    VQDB_DB_ANTS = 15,
    VQDB_DB_SOLID = 16,
    VQDB_DB_VB = 17,
    VQDB_DB_VBNET = 18,
    VQDB_DB_CS = 19,
    VQDB_DB_RDL = 20,
    VQDB_DB_NEOVIEW = 21,
    VQDB_DB_PERL = 22,
    VQDB_DB_PYTHON = 23,
    VQDB_DB_AUTOLISP = 24,
    VQDB_DB_FOXPRO_REPORTS = 25,
    VQDB_DB_VISUAL_FOXPRO = 26,
    VQDB_DB_CPP_RC = 27,
    VQDB_DB_POWERSHELL = 28,
    VQDB_DB_KSH = 29,
    VQDB_DB_NETEZZA = 30,
    VQDB_DB_HPNonStop = 31,
    VQDB_DB_VERTICA_ANALYTIC_DATABASE = 32,
    VQDB_DB_PHP = 33,
    VQDB_DB_TERADATA = 34,
    VQDB_DB_INTERBASE = 35,
    VQDB_DB_FIREBIRD = 36,
    VQDB_DB_SAP_HANA = 37,
    VQDB_DB_CACHE = 38,
    VQDB_DB_VPOSTGRES = 39,
    VQDB_DB_ADABAS = 40,
    VQDB_DB_4DSQLSERVER = 41,
    VQDB_DB_INGRES = 42,
    VQDB_DB_SEABASE = 43,
    VQDB_DB_NUODB = 44,
    VQDB_DB_MARIADB = 45,
    VQDB_DB_MySQL_AMAZON_AURORA = 46,
    VQDB_DB_MySQL_GOOGLE_CLOUD_SQL = 47,
    VQDB_DB_PostgreSQL_AMAZON_AURORA = 48,
    VQDB_DB_PostgreSQL_GOOGLE_CLOUD_SQL = 49,
    VQDB_DB_GBASE = 50,
    VQDB_DB_PRO_COBOL = 51,
    VQDB_DB_PRO_C = 52,
    VQDB_DB_JAVA_SWING = 53,
    VQDB_DB_JAVA_SPRING_BOOT = 54,
    VQDB_DB_JAVA_JSF = 55,
    VQDB_DB_JAVA_GWT = 56,
    VQDB_DB_JAVA_FX = 57,
    VQDB_DB_REDSHIFT = 58,
    VQDB_DB_JUPYTER_NOTEBOOKS = 59,
    VQDB_DB_ADVANTAGE = 61,
    VQDB_DB_EXCEL = 62,
    VQDB_DB_FOXPRO = 63,
    VQDB_DB_COMMON = 64,
    VQDB_DB_LOTUS_NOTES = 65,
    VQDB_DB_JAVA = 66,
    VQDB_DB_JAVASCRIPT = 67,
    VQDB_DB_CPP = 68,
    VQDB_DB_C = 69,
    VQDB_DB_4GL_INFORMIX = 70,
    VQDB_DB_PROGRESS = 71,
    VQDB_DB_4GL_PROGRESS = 72,
    VQDB_DB_OPENEDGE_ABL = 73,
    VQDB_DB_GUPTA_SAL = 74,
    VQDB_DB_PARADOX = 75,
    VQDB_DB_OBJECT_PAL = 76,
    VQDB_DB_PARADOX_RSL = 77,
    VQDB_DB_PARADOX_FSL = 78,
    VQDB_DB_ASPNET = 79,
    VQDB_DB_ASP = 80,
    VQDB_DB_SAS = 81,
    VQDB_DB_PASCAL = 82,
    VQDB_DB_PASCAL_FRM = 83,
    VQDB_DB_PBScripts = 84,
    VQDB_DB_OracleCTL = 85,
    VQDB_DB_OracleUtilCL = 86,
    VQDB_DB_ProgressDF = 87,
    VQDB_DB_SQLBase = 88,
    VQDB_DB_HTML = 89,
    VQDB_DB_COBOL = 90,
    VQDB_DB_PACBASE = 91,
    VQDB_DB_IBM_RPG = 92,
    VQDB_DB_NATURAL = 93,
    VQDB_DB_PLI = 94,
    VQDB_DB_ABAP4 = 95,
    VQDB_DB_JCL = 96,
    VQDB_DB_IBM_CL = 97,
    VQDB_DB_WSDL = 98,
    VQDB_DB_XML = 99,
    VQDB_DB_ProgressWSM = 100,
    VQDB_DB_JPL = 101,
    VQDB_DB_SQR = 102,
    VQDB_DB_VBFORCRYSTAL = 103,
    VQDB_DB_CRYSTAL = 104,
    VQDB_DB_4D = 105,
    VQDB_DB_4DWEB = 106,
    VQDB_DB_ORACLE_FORMS = 107,
    VQDB_DB_ORACLE_SQL_FORMS = 108,
    VQDB_DB_OBJECTIVEC = 109,
    VQDB_DB_IPHONE = 110,
    VQDB_DB_ANDROID = 111,
    VQDB_DB_WINDOWS_PHONE_XNA = 112,
    VQDB_DB_WINDOWS_PHONE_SILVERLIGHT = 113,
    VQDB_DB_TELON_COBOL = 114,
    VQDB_DB_Etalon = 115,
    VQDB_DB_DELPHI = 116,
    VQDB_DB_DELPHI_DFM = 117,
    VQDB_DB_4GL_SEA = 118,
    VQDB_DB_XQUERY = 119,
    VQDB_DB_PROGRESS_REPORTS = 120,
    VQDB_DB_ORACLE_REPORTS = 121,
    VQDB_DB_MS_AZURE_SQL = 122,
    VQDB_DB_MS_AZURE_SQL_WAREHOUSE = 123,
    VQDB_DB_FOXPRO_PROGRAMS = 124,
    VQDB_DB_4GL_ACCELL = 125,
    VQDB_DB_4GL_ACCELL_FORM = 126,
    VQDB_DB_SNOWFLAKE = 127,
    VQDB_DB_PostgresPro = 129,
    VQDB_DB_SingleStoreDB = 130,
};

// The value of an unset or unrecognised DBMS type; deliberately not an
// enumerator, so that no name lookup ever yields it by accident.
inline constexpr enVQDB_DATABASE_TYPE kVQDBUnknownDatabaseType = static_cast<enVQDB_DATABASE_TYPE>(60);
// The highest value the enumeration covers.
inline constexpr enVQDB_DATABASE_TYPE kVQDBLastDatabaseType = VQDB_DB_SingleStoreDB;

// Editions (the subtype field). -1 means no particular edition everywhere.
// Some DBMSs use further subtype numbers without a name: SQL Server 0 for the
// Azure SQL database and 1 for the Azure SQL warehouse, PostgreSQL 2 for
// Postgres Pro, the Informix and Sea 4GLs 0 for the language and 1 for forms.
enum enVQDB_DATABASE_SUB_TYPE : std::int32_t {
    VQDB_DB_SUB_TYPE_UNKNOWN = -1,

    VQDB_DB2_UDB_UNKNOWN = -1,
    VQDB_DB2_UDB_FOR_LUW = 0,
    VQDB_DB2_UDB_FOR_zOS_AND_OS390 = 1,
    VQDB_DB2_UDB_FOR_AS400_AND_iSERIES = 2,

    VQDB_SYBASE_UNKNOWN = -1,
    VQDB_SYBASE_SQL_ANYWHERE = 0,
    VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE = 1,
    VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE = 2,
    VQDB_SYBASE_IQ = 3,

    VQDB_MySQL_FOR_MariaDB = 1,

    VQDB_ENTERPRISEDB_PPSS = 0,
    VQDB_ENTERPRISEDB_PPAS = 1,
};

// A plain record of twelve signed 64-bit numbers, passed by value. A default
// constructed record is the unset one {60, -1, ..., 60, -1, ...}; a record
// built from its first few fields, e.g. DB_VERSION_INFO{VQDB_DB_ORA, -1, 12, 1},
// leaves the rest unset. Only the first four fields take part in catalogue and
// type-map look-ups; the second DBMS (fields 7 to 12) is filled when a source
// or target is named as two names joined by a backslash.
struct DB_VERSION_INFO {
    std::int64_t dbmsType = kVQDBUnknownDatabaseType;
    std::int64_t dbmsSubType = VQDB_DB_SUB_TYPE_UNKNOWN;
    std::int64_t majorVersion = -1;
    std::int64_t minorVersion = -1;
    std::int64_t subMinorVersion = -1;
    std::int64_t extraVersion = -1;  // kept and copied, never interpreted
    std::int64_t secondDbmsType = kVQDBUnknownDatabaseType;
    std::int64_t secondDbmsSubType = VQDB_DB_SUB_TYPE_UNKNOWN;
    std::int64_t secondMajorVersion = -1;
    std::int64_t secondMinorVersion = -1;
    std::int64_t secondSubMinorVersion = -1;
    std::int64_t secondExtraVersion = -1;

    bool operator==(const DB_VERSION_INFO&) const = default;
};

static_assert(sizeof(DB_VERSION_INFO) == 12 * sizeof(std::int64_t));
