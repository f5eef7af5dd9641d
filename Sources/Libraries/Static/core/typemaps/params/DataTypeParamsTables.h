// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The DBMS-to-neutral data-type tables. One row list may serve several
// DBMS values; each value registers it into a record of its own.
#pragma once

#include "DataTypeMapInitializers.h"

#include <span>

namespace VQDB::TypeMaps {

extern const SDataTypeParams kNeutralDataTypeParams[136];
extern const SDataTypeParams kAccessDataTypeParams[60];
extern const SDataTypeParams kAnsiDataTypeParams[60];
extern const SDataTypeParams kProgressDataTypeParams[24];
extern const SDataTypeParams kAdabasDataTypeParams[21];
extern const SDataTypeParams kSqrDataTypeParams[21];
extern const SDataTypeParams kDB2DataTypeParams[34];
extern const SDataTypeParams kDB2AS400DataTypeParams[33];
extern const SDataTypeParams kSapHanaDataTypeParams[36];
extern const SDataTypeParams kHiRDBDataTypeParams[40];
extern const SDataTypeParams kOracleDataTypeParams[79];
extern const SDataTypeParams kMSSQLDataTypeParams[41];
extern const SDataTypeParams kCacheDataTypeParams[38];
extern const SDataTypeParams kSybaseDataTypeParams[41];
extern const SDataTypeParams kSybaseASEDataTypeParams[40];
extern const SDataTypeParams kMySQLDataTypeParams[44];
extern const SDataTypeParams kMariaDBDataTypeParams[37];
extern const SDataTypeParams kGBaseDataTypeParams[36];
extern const SDataTypeParams kRedshiftDataTypeParams[52];
extern const SDataTypeParams kSpliceMachineDataTypeParams[52];
extern const SDataTypeParams kPervasiveDataTypeParams[30];
extern const SDataTypeParams kInformixDataTypeParams[76];
extern const SDataTypeParams kInformix4GLDataTypeParams[78];
extern const SDataTypeParams kSea4GLDataTypeParams[75];
extern const SDataTypeParams kProgress4GLDataTypeParams[25];
extern const SDataTypeParams kPostgreSQLDataTypeParams[60];
extern const SDataTypeParams kPostgresFamilyDataTypeParams[41];
extern const SDataTypeParams kNetezzaDataTypeParams[41];
extern const SDataTypeParams kAntsDataTypeParams[39];
extern const SDataTypeParams kJavaDataTypeParams[17];
extern const SDataTypeParams kCFamilyDataTypeParams[12];
extern const SDataTypeParams kVBDataTypeParams[8];
extern const SDataTypeParams kVBNetDataTypeParams[8];
extern const SDataTypeParams kCSharpDataTypeParams[9];
extern const SDataTypeParams kInterBaseDataTypeParams[29];
extern const SDataTypeParams kFirebirdDataTypeParams[34];
extern const SDataTypeParams kNeoviewDataTypeParams[57];
extern const SDataTypeParams kTeradataDataTypeParams[66];
extern const SDataTypeParams kSeaBaseDataTypeParams[76];
extern const SDataTypeParams kNuoDBDataTypeParams[33];
extern const SDataTypeParams kSasDataTypeParams[41];
extern const SDataTypeParams kGenericSDataTypeParams[47];
extern const SDataTypeParams kSQLBaseDataTypeParams[54];
extern const SDataTypeParams kNonStopSQLDataTypeParams[47];
extern const SDataTypeParams kVerticaDataTypeParams[50];
extern const SDataTypeParams kAccellDataTypeParams[75];
extern const SDataTypeParams kSnowflakeDataTypeParams[40];

template <> struct DataTypeParamsTableOf<VQDB_DB_ACCESS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAccessDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ANSI, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAnsiDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kProgressDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ADABAS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAdabasDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4DSQLSERVER, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAdabasDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SQR, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSqrDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_DB2, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kDB2DataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES> {
    static constexpr std::span<const SDataTypeParams> rows() { return kDB2AS400DataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SAP_HANA, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSapHanaDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_HIRDB, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kHiRDBDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kOracleDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kMSSQLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_CACHE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCacheDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSybaseDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSybaseASEDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kMySQLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kMySQLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB> {
    static constexpr std::span<const SDataTypeParams> rows() { return kMariaDBDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_GBASE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGBaseDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_REDSHIFT, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kRedshiftDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SPLICE_MACHINE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSpliceMachineDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_INGRES, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGBaseDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PERVASIVE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kPervasiveDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kInformixDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4GL_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kInformix4GLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4GL_SEA, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSea4GLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_GUPTA_SAL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSea4GLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4GL_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kProgress4GLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_OPENEDGE_ABL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kProgress4GLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4D, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kProgress4GLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kPostgreSQLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_VPOSTGRES, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kPostgresFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_GREENPLUM, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kPostgresFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ENTERPRISEDB, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kPostgresFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPSS> {
    static constexpr std::span<const SDataTypeParams> rows() { return kPostgresFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS> {
    static constexpr std::span<const SDataTypeParams> rows() { return kPostgresFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_NETEZZA, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kNetezzaDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ANTS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAntsDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SOLID, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAntsDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PARADOX, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAntsDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_JAVA, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kJavaDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ANDROID, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kJavaDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_JPL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kJavaDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_CPP, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_CPP_RC, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_C, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_OBJECTIVEC, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_IPHONE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCFamilyDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_VB, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kVBDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_VBFORCRYSTAL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kVBDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_VBNET, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kVBNetDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_CS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCSharpDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_JAVASCRIPT, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCSharpDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_POWERSHELL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCSharpDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCSharpDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kCSharpDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_INTERBASE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kInterBaseDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_FIREBIRD, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kFirebirdDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_NEOVIEW, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kNeoviewDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_TERADATA, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kTeradataDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SEABASE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSeaBaseDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_NUODB, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kNuoDBDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SAS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSasDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PERL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PYTHON, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_AUTOLISP, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_FOXPRO_REPORTS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_VISUAL_FOXPRO, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_KSH, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PBScripts, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_OracleCTL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_OracleUtilCL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ProgressDF, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SQLBase, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSQLBaseDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_HTML, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ASP, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4DWEB, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PACBASE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_IBM_RPG, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_TELON_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_NATURAL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ABAP4, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_JCL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_IBM_CL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_HPNonStop, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kNonStopSQLDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kVerticaDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_WSDL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_XML, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ORACLE_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_ProgressWSM, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_PHP, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kGenericSDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAccellDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_4GL_ACCELL_FORM, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kAccellDataTypeParams; }
};
template <> struct DataTypeParamsTableOf<VQDB_DB_SNOWFLAKE, VQDB_DB_SUB_TYPE_UNKNOWN> {
    static constexpr std::span<const SDataTypeParams> rows() { return kSnowflakeDataTypeParams; }
};

} // namespace VQDB::TypeMaps
