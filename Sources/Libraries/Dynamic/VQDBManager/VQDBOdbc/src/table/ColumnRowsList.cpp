/*
 * A stateless switch on the DBMS type: a listed type sends CODBCColumnRowsListT::GetQuery to the
 * parameter-map form of the query, other values, unknown ones included, to the form taking schema
 * and table directly.
 */
#include "table/ColumnRowsList.h"

namespace VQDBTable {

bool QueryMapDbms(long type)
{
    switch (type) {
    case VQDB_DB_DB2:
    case VQDB_DB_ORA:
    case VQDB_DB_MSSQL:
    case VQDB_DB_SYBASE:
    case VQDB_DB_MySQL:
    case VQDB_DB_INFORMIX:
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_HIRDB:
    case VQDB_DB_TERADATA:
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD:
    case VQDB_DB_SAP_HANA:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_ADABAS:
    case VQDB_DB_INGRES:
    case VQDB_DB_PROGRESS:
        return true;
    default:
        return false;
    }
}

} // namespace VQDBTable
