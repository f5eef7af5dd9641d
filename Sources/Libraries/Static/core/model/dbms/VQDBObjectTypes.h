// The kinds of database objects (0 to 16) and, with further values, the kinds
// of identifiers the name normaliser, the DDL writers and the reports handle;
// and the catalogue queries that the per-DBMS query-set files define.
//
// The numbers and names are written into documents, logs and query files:
// they never change.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>
#include <string>

// 18, 19, 20, 26, 29 and 38 have no name here; 29 is the type of the plain
// object-info class and 38 has length 0 in every maximum-length table.
enum enVQDB_DATABASE_OBJECT : std::int32_t {
    VQDB_DBO_UNKNOWN = -1,
    VQDB_DBO_TABLE = 0,
    VQDB_DBO_DATATYPE = 1,
    VQDB_DBO_VIEW = 2,
    VQDB_DBO_SYNONYM = 3,
    VQDB_DBO_USERACCOUNT = 4,
    VQDB_DBO_SEQUENCE = 5,
    VQDB_DBO_STOREDPROCEDURE = 6,
    VQDB_DBO_FUNCTION = 7,
    VQDB_DBO_TRIGGER = 8,
    VQDB_DBO_PACKAGE = 9,
    VQDB_DBO_RULE = 10,
    VQDB_DBO_DEFAULT = 11,
    VQDB_DBO_USERDEFINEDTYPE = 12,
    VQDB_DBO_SCRIPT = 13,
    VQDB_DBO_MACRO = 14,
    VQDB_DBO_EXCEPTION = 15,
    VQDB_DBO_EVENT = 16,
    VQDB_DBO_COLUMN = 17,
    VQDB_DBO_PRIMARYKEY = 21,
    VQDB_DBO_FOREIGNKEY = 22,
    VQDB_DBO_REFERENCESCONSTRAINT = 23,
    VQDB_DBO_UNIQUECONSTRAINT = 24,
    VQDB_DBO_CHECKCONSTRAINT = 25,
    VQDB_DBO_COMMENT = 27,
    VQDB_DBO_TABLEDATA = 28,
    VQDB_DBO_RULEBINDING = 30,
    VQDB_DBO_DEFAULTBINDING = 31,
    VQDB_DBO_DATATYPENAME = 32,
    VQDB_DBO_INDEX = 33,
    VQDB_DBO_PHYSICALFILEKEY = 34,
    VQDB_DBO_ADDITIONALOBJECT = 35,
    VQDB_DBO_SCHEMA = 36,
    VQDB_DBO_LABEL = 37,
    VQDB_DBO_CURSOR = 39,
    VQDB_DBO_ALIAS = 40,
    VQDB_DBO_CLASS = 41,
    VQDB_DBO_VARIABLE = 42,
};

enum enVQDB_QUERY : std::int32_t {
    VQDB_QUERY_SYNONYM = 0,
    VQDB_QUERY_CHECKCONSTRAINTLIST = 1,
    VQDB_QUERY_COLUMNDEFAULTVALUELIST = 2,
    VQDB_QUERY_TABLEBYSYNONYM = 3,
    VQDB_QUERY_TABLESPACE = 4,
    VQDB_QUERY_FOREIGNEY_DIFFDATA = 5,
    VQDB_QUERY_UDT = 6,
    VQDB_QUERY_IDENTITYCOLUMNMAX = 7,
    VQDB_QUERY_VIEWLIST = 8,
    VQDB_QUERY_VIEWDEPENDENCIESLIST = 9,
    VQDB_QUERY_VIEWCOLUMNSLIST = 10,
    VQDB_QUERY_VIEWBODY = 11,
    VQDB_QUERY_STOREDPROCEDURELIST = 12,
    VQDB_QUERY_STOREDPROCEDUREDEPENDENCIESLIST = 13,
    VQDB_QUERY_STOREDPROCEDUREPARAMSLIST = 14,
    VQDB_QUERY_FUNCTIONLIST = 15,
    VQDB_QUERY_FUNCTIONPARAMSLIST = 16,
    VQDB_QUERY_FUNCTIONDEPENDENCIESLIST = 17,
    VQDB_QUERY_FUNCTIONHEADER = 18,
    VQDB_QUERY_STOREDPROCEDUREHEADER = 19,
    VQDB_QUERY_RULEBINDINGLIST = 20,
    VQDB_QUERY_TRIGGERLIST = 21,
    VQDB_QUERY_TRIGGERUPDATECOLUMNSLIST = 22,
    VQDB_QUERY_TRIGGERPARAMSLIST = 23,
    VQDB_QUERY_PACKAGELIST = 24,
    VQDB_QUERY_USERACCOUNTLIST = 25,
    VQDB_QUERY_USERDEFINEDTYPESLIST = 26,
    VQDB_QUERY_SYNONYMLIST = 27,
    VQDB_QUERY_EXCEPTIONLIST = 28,
    VQDB_QUERY_EVENTLIST = 29,
    VQDB_QUERY_MACROLIST = 30,
    VQDB_QUERY_SEQUENCELIST = 31,
    VQDB_QUERY_TABLELIST = 32,
    VQDB_QUERY_OBJECTLIST = 33,
    VQDB_QUERY_OBJECTDEPENDENCIESLIST = 34,
    VQDB_QUERY_COLUMNLIST = 35,
    VQDB_QUERY_COLUMNIDENTITYMAXLIST = 36,
    VQDB_QUERY_COLUMNIDENTITYLIST = 37,
    VQDB_QUERY_INDEXLIST = 38,
    VQDB_QUERY_FOREIGNKEYLIST = 39,
    VQDB_QUERY_PRIMARYKEYLIST = 40,
    VQDB_QUERY_SPPRIMARYKEYLIST = 41,
    VQDB_QUERY_UNIQUECONSTRAINTLIST = 42,
    VQDB_QUERY_COMMENTLIST = 43,
    VQDB_QUERY_SELECT_SYSTEMTABLE = 44,
    VQDB_QUERY_TABLEROWCOUNT = 45,
    VQDB_QUERY_COMMENTVIEW = 46,
    VQDB_QUERY_DEFAULTBINDINGLIST = 47,
    VQDB_QUERY_TABLEVIEWLIST = 48,
    VQDB_QUERY_TABLELIST_LOW_DIALECT = 49,
    VQDB_QUERY_DIRECTORY = 50,
    VQDB_QUERY_SYSTABLELIST = 51,
    VQDB_QUERY_TABLE_PRIVILEGES = 52,
    VQDB_QUERY_PROCEDURE_PRIVILEGES = 53,
    VQDB_QUERY_OBJECT_PRIVILEGES = 54,
    VQDB_QUERY_GETOBJECTTYPE = 55,
    VQDB_QUERY_PARTITION_SCHEMA = 56,
    VQDB_QUERY_PARTITION_FUNCTION = 57,
    VQDB_QUERY_PROCEDURE_OUT_PARAMS = 58,
    VQDB_QUERY_PARTITIONLIST = 59,
    VQDB_QUERY_SERIALCOLUMNMAX = 60,
    VQDB_QUERY_PART_KEY_COLUMNS = 61,
    VQDB_QUERY_SUBPARTITIONS_START = 62,
    VQDB_QUERY_SUBPARTITIONS_END = 63,
    VQDB_QUERY_DB2_AS400_LOGICAL_TABLE = 64,
    VQDB_QUERY_DB2_AS400_LOGICAL_FILES_KEYS = 65,
    VQDB_QUERY_DB2_AS400_PHYSICAL_FILES_KEYS = 66,
    VQDB_QUERY_DB2_AS400_SYSTEM_TABLE_NAMES = 67,
};

// One past the last query: what a name that is no query gives.
inline constexpr std::int32_t kVQDBQueryCount = 68;

// The object-type name of 0..16, empty for any other value.
Vqe::U8CString VQDB_DBO_TypeToString(std::uint64_t type);
// The position of the object-type name, ignoring case; -1 when none.
std::int64_t StringToVQDB_DBO_Type(const Vqe::U8CString& name);
// The identifier-kind name; empty for -1, the unnamed values and above 42.
Vqe::U8CString VQDBIdentifierTypeToString(std::uint64_t type);
// The identifier kind of an exact (case-sensitive) name. "DataType" gives
// the data-type name kind 32, "DropIndex" the index, "Unknown" -1; anything
// not recognised gives VQDB_DBO_SCRIPT.
std::int64_t VQDBIdentifierStringToType(const Vqe::U8CString& name);
// The readable form for logs and reports: "StoredProcedure" becomes
// "stored procedure".
Vqe::U8CString VQDBGetLogObjectName(int type);
// Views, procedures, functions, triggers, packages and scripts.
bool IsBusinessLogicObject(int type);
// The query of an exact name, kVQDBQueryCount when there is none.
enVQDB_QUERY getVqdbQueryEnum(const std::string& name);
// The name of a query kind ("VQDB_QUERY_VIEWLIST"); empty for a value that
// is no query kind.
Vqe::U8CString VQDBQueryTypeToString(std::int64_t query);
