// Oracle spatial columns: the select items that replace a geometry, the
// single-type check, the element and ordinate cursors, and the statement
// that registers a column's metadata in an Oracle target.
#include "manager/ODBCManager.h"

#include "database/SqlLiteral.h"
#include "dbms/NameSplitting.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"

#include <string>

// Runs the spatial part of an Oracle export over ODBC, with results arriving in member buffers
// that are bound once and refilled by each fetch. The work comes in pairs: a Build method opens a
// statement and binds its columns, then the matching Get method fetches, so Build has to succeed
// first. The type check and the metadata Get drop their own statements, while the two collection
// cursors stay open across many Get calls until GeometryFree. GeometryCursorOpen is the common way
// in for every query executed here.
Vqe::U8CString CODBCManager::FormGeometryQuery(const Vqe::U8CString& column)
{
    const std::string n = Identifier(column, 17).str();
    // The alias c is fixed in the text, so the select that takes these items must name its table
    // c. Seven items result, in this order: type, SRID, x, y, z, element count, ordinate count.
    const std::string c = "c." + n;
    return Vqe::U8CString(c + ".sdo_gtype," + c + ".sdo_srid," + c + ".sdo_point.x," + c + ".sdo_point.y," + c +
                          ".sdo_point.z,(select count(*) from TABLE(" + c + ".sdo_elem_info)),(select count(*) from TABLE(" +
                          c + ".sdo_ordinates))");
}

// Returns 0 once the query has run, -1 after recording the statement's error, or the allocation
// code when no handle was obtained. Positive codes from the execute, such as
// SQL_SUCCESS_WITH_INFO, count as success and are turned into 0.
int CODBCManager::GeometryCursorOpen(void*& statement, const char* step, const Vqe::U8CString& query)
{
    short rc = 0;
    statement = AllocStatement(rc);
    if (rc != SQL_SUCCESS)
        return rc;
    CLogWrapper::WriteTrace(("\n" + std::string(step) + ">\n").c_str());
    CLogWrapper::WriteTrace(query.c_str());
    CLogWrapper::WriteTrace("\n");
    if (Api()->SQLExecDirectW(statement, query) < 0) {
        SetErrorMessage(SQL_HANDLE_STMT, statement);
        return -1;
    }
    return 0;
}

int CODBCManager::GeometryTypeCheckBuild(const Vqe::U8CString& table, const Vqe::U8CString& column)
{
    const std::string col = Identifier(column, 17).str();
    Vqe::U8CString query;
    // Rows of types 2 and 3 give c=2 and so 0; a column holding only type 3 gives 3. Type 4, a
    // mixed collection, is also reported as 0. With no rows, or only null geometries, c is 0 and
    // min is null, so the ELSE branch yields null.
    query.FormatImpl("Select case WHEN a.c>1 or a.gtype=4 THEN 0\nELSE  a.gtype\nEND from (select count(distinct "
                     "t.%s.GET_GTYPE()) as c, min(t.%s.GET_GTYPE()) as gtype from %s t) a",
                     col.c_str(), col.c_str(), QualifiedIdentifier(table).c_str());
    int rc = GeometryCursorOpen(m_geometryTypeStatement, "GeometryTypeCheckBuild", query);
    if (rc != 0)
        return rc;
    m_geometryTypeIndicator = -1;
    // The driver keeps this address and writes to it during SQLFetch, after this method has
    // returned, so the target has to be a member and not a local.
    rc = Api()->SQLBindCol(m_geometryTypeStatement, 1, SQL_C_DOUBLE, &m_geometryTypeValue, 8, &m_geometryTypeIndicator);
    if (rc < 0) {
        SetErrorMessage(SQL_HANDLE_STMT, m_geometryTypeStatement);
        return -1;
    }
    return rc;
}

// Reads the single row of the type query and drops the statement on both paths, so each call needs
// a fresh GeometryTypeCheckBuild.
int CODBCManager::GeometryTypeCheckGet(std::uint64_t& type)
{
    CDatabaseApi* api = Api();
    const short rc = api->SQLFetch(m_geometryTypeStatement);
    if (rc < 0) {
        SetErrorMessage(SQL_HANDLE_STMT, m_geometryTypeStatement);
        // The drop follows SetErrorMessage because ODBC diagnostics belong to the handle and
        // vanish with it.
        DropStatement(m_geometryTypeStatement);
        return -1;
    }
    DropStatement(m_geometryTypeStatement);
    // Null and a missing row both become 0, the same answer the query gives for mixed types:
    // callers see one value for "no single type".
    type = rc == SQL_SUCCESS && m_geometryTypeIndicator != -1 ? static_cast<std::uint64_t>(m_geometryTypeValue) : 0;
    return 0;
}

namespace {

// The numbers of one collection of every row, in the order of the rows'
// row ids (the order the export query reads them in) and, within a row, in
// the collection's own order.
Vqe::U8CString CursorQuery(const Vqe::U8CString& table, const std::string& column, const char* collection)
{
    Vqe::U8CString query;
    // rownum is taken in the inner select, before the sort, to keep each collection's own sequence
    // as a sort key. Only v is returned, with no mark where one row's numbers end, so a reader
    // needs the counts from FormGeometryQuery to split the stream. A row with a null or empty
    // collection adds nothing to it.
    query.FormatImpl("select v from (select c.rowid rid, e.column_value v, rownum rn from %s c, TABLE(c.%s.%s) e) "
                     "order by rid, rn",
                     table.c_str(), column.c_str(), collection);
    return query;
}

} // namespace

// Both collection cursors fetch into the one value and indicator: the
// exporter reads a geometry's elements to their end before its ordinates.
int CODBCManager::GeometryCollectionBuild(void*& statement, const char* step, const Vqe::U8CString& table,
                                          const Vqe::U8CString& column, const char* collection)
{
    int rc = GeometryCursorOpen(statement, step,
                                CursorQuery(QualifiedIdentifier(table), Identifier(column, 17).str(), collection));
    if (rc != 0)
        return rc;
    rc = Api()->SQLBindCol(statement, 1, SQL_C_DOUBLE, &m_geometryValue, 8, &m_geometryIndicator);
    CLogWrapper::WriteTrace("OK\n");
    return rc;
}

int CODBCManager::GeometryElemInfoBuild(const Vqe::U8CString& table, const Vqe::U8CString& column)
{
    return GeometryCollectionBuild(m_geometryElementStatement, "GeometryElemInfoBuild", table, column,
                                   "sdo_elem_info");
}

int CODBCManager::GeometryOrdinatesBuild(const Vqe::U8CString& table, const Vqe::U8CString& column)
{
    return GeometryCollectionBuild(m_geometryOrdinateStatement, "GeometryOrdinatesBuild", table, column,
                                   "sdo_ordinates");
}

// Hands back the raw fetch code, so SQL_NO_DATA marks the end of the cursor. The outputs change
// only on SQL_SUCCESS, and the value is copied out because the next fetch on either collection
// cursor may overwrite the shared member.
int CODBCManager::GeometryElemInfoGet(double& value, std::int64_t& indicator)
{
    const short rc = Api()->SQLFetch(m_geometryElementStatement);
    if (rc == SQL_SUCCESS) {
        value = m_geometryValue;
        indicator = m_geometryIndicator;
    }
    return rc;
}

int CODBCManager::GeometryOrdinatesGet(double& value)
{
    const short rc = Api()->SQLFetch(m_geometryOrdinateStatement);
    if (rc == SQL_SUCCESS)
        value = m_geometryValue;
    return rc;
}

// Covers just the two collection cursors. Each pointer is cleared after its handle is freed, which
// makes a second call, or one made before any Build, harmless.
int CODBCManager::GeometryFree()
{
    CDatabaseApi* api = Api();
    for (void** statement : {&m_geometryElementStatement, &m_geometryOrdinateStatement}) {
        if (*statement && api)
            api->SQLFreeHandle(SQL_HANDLE_STMT, *statement);
        *statement = nullptr;
    }
    return 0;
}

int CODBCManager::GeometryMetadataStructureBuild(const Vqe::U8CString& tableName)
{
    Vqe::U8CString owner, table;
    ::SplitTableName(tableName, owner, table, Source());
    const Vqe::U8CString t = Literal(table);
    Vqe::U8CString srid, dimensions;
    srid.FormatImpl("select c.TABLE_NAME,c.COLUMN_NAME,c.SRID from USER_SDO_GEOM_METADATA c where c.table_name ='%s'",
                    t.c_str());
    dimensions.FormatImpl(
        "select e.* from USER_SDO_GEOM_METADATA c, TABLE(c.DIMINFO) e where c.table_name ='%s'", t.c_str());
    int rc = GeometryCursorOpen(m_geometrySridStatement, "GeometryMetadataStructureBuild FirstQuery", srid);
    if (rc != 0)
        return rc;
    rc = GeometryCursorOpen(m_geometryDimensionStatement, "GeometryMetadataStructureBuild SecondQuery", dimensions);
    if (rc != 0)
        return rc;
    CDatabaseApi* api = Api();
    // Column numbers follow the select lists: SRID is third in the first query, and e.* expands to
    // the dimension's name, lower bound, upper bound and tolerance. The name buffer must not be
    // reallocated before the last fetch, since the driver holds its address.
    api->SQLBindCol(m_geometrySridStatement, 3, SQL_C_DOUBLE, &m_sridValue, 8, &m_sridIndicator);
    api->SQLBindCol(m_geometryDimensionStatement, 1, SQL_C_WCHAR, m_dimensionName->buffer.data(),
                    m_dimensionName->capacityBytes(), &m_dimensionName->indicator);
    api->SQLBindCol(m_geometryDimensionStatement, 2, SQL_C_DOUBLE, &m_dimensionLower, 8, &m_dimensionLowerIndicator);
    api->SQLBindCol(m_geometryDimensionStatement, 3, SQL_C_DOUBLE, &m_dimensionUpper, 8, &m_dimensionUpperIndicator);
    rc = api->SQLBindCol(m_geometryDimensionStatement, 4, SQL_C_DOUBLE, &m_dimensionTolerance, 8,
                         &m_dimensionToleranceIndicator);
    CLogWrapper::WriteTrace("OK\n");
    return rc;
}

// Appends one INSERT to whatever text already holds and uses up both metadata statements. When the
// SRID fetch fails, text is left as it was.
int CODBCManager::GeometryMetadataStructureGet(const Vqe::U8CString& table, const Vqe::U8CString& column,
                                               Vqe::U8CString& text)
{
    CDatabaseApi* api = Api();
    // Finding no row is not an error here: SQL_NO_DATA is positive, the indicator keeps this -1,
    // and the SRID is written as NULL.
    m_sridIndicator = -1;
    if (api->SQLFetch(m_geometrySridStatement) < 0) {
        SetErrorMessage(SQL_HANDLE_STMT, m_geometrySridStatement);
        DropStatement(m_geometrySridStatement);
        DropStatement(m_geometryDimensionStatement);
        return -1;
    }
    std::string s = text.str();
    // The target's names go between quotes: a quote in one must not end the
    // literal.
    DB_VERSION_INFO oracle;
    oracle.dbmsType = VQDB_DB_ORA;
    s += "INSERT INTO USER_SDO_GEOM_METADATA\nVALUES('";
    s += VQDBEscapeSqlLiteral(table, oracle).str() + "','" + VQDBEscapeSqlLiteral(column, oracle).str() + "',\n";
    s += "MDSYS.SDO_DIM_ARRAY(";
    for (bool first = true;; first = false) {
        // Reset on each pass so that no indicator from the previous dimension carries over.
        m_dimensionLowerIndicator = m_dimensionUpperIndicator = m_dimensionToleranceIndicator = -1;
        m_dimensionName->Clean();
        if (api->SQLFetch(m_geometryDimensionStatement) != SQL_SUCCESS)
            break;
        if (!first)
            s += ",";
        if (m_dimensionName->indicator != -1)
            m_dimensionName->ConvertWcharToUTF8();
        // ODBC leaves the data buffer alone for a null column, so the member may still hold the
        // previous dimension's number; the indicator decides, not the value.
        const auto number = [](double value, SQLLEN indicator) {
            return indicator == SQL_NULL_DATA ? std::string("NULL") : PrintDouble(value).str();
        };
        s += "\nMDSYS.SDO_DIM_ELEMENT('" + VQDBEscapeSqlLiteral(m_dimensionName->text, oracle).str() + "', " +
             number(m_dimensionLower, m_dimensionLowerIndicator) + ", " +
             number(m_dimensionUpper, m_dimensionUpperIndicator) + ", " +
             number(m_dimensionTolerance, m_dimensionToleranceIndicator) + ")";
    }
    // The first parenthesis closes SDO_DIM_ARRAY and the last closes VALUES. With no dimension
    // rows the array is simply written empty.
    s += m_sridIndicator == -1 ? "),NULL)" : ")," + PrintDouble(m_sridValue).str() + ")";
    text = Vqe::U8CString(s);
    DropStatement(m_geometrySridStatement);
    DropStatement(m_geometryDimensionStatement);
    return 0;
}
