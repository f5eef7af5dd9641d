// These rows are the source of the type maps: they were written once by a
// script that is not kept, and are edited here by hand now. A row moved,
// added or removed changes a look-up or the registry's order: the
// landmark rows and counts are held by DataTypeParamsTables_test.cpp,
// TargetTypeMaps_test.cpp and TypeMapManifest_test.cpp.

// The neutral-to-DBMS maps, one per declared DBMS version, in the global
// order. A map's rows are defined by the unit that holds them; a row list
// several targets share is defined once and returned by each of them.
#pragma once

#include "DataTypeMapInitializers.h"

#include <span>

namespace VQDB::TypeMaps {

template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ACCESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ANSI, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ADABAS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4DSQLSERVER, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SQR, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_PROGRESS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_OPENEDGE_ABL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4D, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_DB2, VQDB_DB2_UDB_FOR_zOS_AND_OS390, 8, 1> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_DB2, VQDB_DB2_UDB_FOR_AS400_AND_iSERIES, 8, 1> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_DB2, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 1> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SAP_HANA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_HIRDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 3> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 2> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ORA, VQDB_DB_SUB_TYPE_UNKNOWN, 10, 2> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 10, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MSSQL, VQDB_DB_SUB_TYPE_UNKNOWN, 11, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_CACHE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 9, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE, 12, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SYBASE, VQDB_SYBASE_IQ, 9, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SYBASE, VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE, 12, 5> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 9, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SYBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 12, 5> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 4, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 4, 1> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 5, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MySQL, VQDB_DB_SUB_TYPE_UNKNOWN, 5, 1> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SingleStoreDB, VQDB_DB_SUB_TYPE_UNKNOWN, 7, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_MySQL, VQDB_MySQL_FOR_MariaDB, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_GBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_REDSHIFT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SPLICE_MACHINE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_INGRES, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PERVASIVE, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_INFORMIX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_SEA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_GUPTA_SAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 2> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_POSTGRESQL, VQDB_DB_SUB_TYPE_UNKNOWN, 8, 4> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_VPOSTGRES, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_GREENPLUM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ENTERPRISEDB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPSS, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ENTERPRISEDB, VQDB_ENTERPRISEDB_PPAS, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_NETEZZA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ANTS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SOLID, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PARADOX, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_JAVA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ANDROID, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_JPL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_CPP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_CPP_RC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_C, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_OBJECTIVEC, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_IPHONE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_VB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_VBFORCRYSTAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_VBNET, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_CS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_JAVASCRIPT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_POWERSHELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_COMMON, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ORACLE_SQL_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_INTERBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_FIREBIRD, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_NEOVIEW, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_TERADATA, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SEABASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_NUODB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PERL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PYTHON, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_AUTOLISP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_FOXPRO_REPORTS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_VISUAL_FOXPRO, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_KSH, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PBScripts, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_OracleCTL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_OracleUtilCL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ProgressDF, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SQLBase, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_HTML, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ASP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4DWEB, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PACBASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_IBM_RPG, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_TELON_COBOL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_NATURAL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ABAP4, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_JCL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_IBM_CL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_HPNonStop, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_VERTICA_ANALYTIC_DATABASE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_WSDL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_XML, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ORACLE_FORMS, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_ProgressWSM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_PHP, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_FOXPRO_PROGRAMS, VQDB_DB_SUB_TYPE_UNKNOWN, 11, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_ACCELL, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_4GL_ACCELL_FORM, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};
template <> struct VQDBToDBMSDataTypeTableOf<VQDB_DB_SNOWFLAKE, VQDB_DB_SUB_TYPE_UNKNOWN, 0, 0> {
    static std::span<const SVQDBToDBMSDataType> rows();
};

} // namespace VQDB::TypeMaps
