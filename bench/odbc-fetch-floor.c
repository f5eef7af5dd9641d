/*
 * The floor of an ODBC export: the least work a program can do to bring
 * every row of a query to text through a driver, so that the converter's own
 * export can be measured against what the driver allows, not only against
 * the database's own client.
 *
 *   odbc-fetch-floor CONNECTION-STRING QUERY [ROWS-PER-FETCH [char|wchar]]
 *
 * Every column is bound as SQL_C_CHAR (or SQL_C_WCHAR) at its declared
 * width, four bytes a character for UTF-8, column-wise in arrays of
 * ROWS-PER-FETCH rows (500 by default; 1 is a fetch a row). Nothing is
 * written and no value is looked at beyond its length: the rows, the bytes
 * and the NULLs are printed so that a run can be checked against the table.
 * The connection string is read from the environment variable
 * FLOOR_CONNECTION when the argument is "-": a password stays off the
 * command line.
 */
#include <sql.h>
#include <sqlext.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void fail(SQLSMALLINT kind, SQLHANDLE handle, const char *what)
{
    SQLCHAR state[6] = {0}, message[1024] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (handle)
        SQLGetDiagRec(kind, handle, 1, state, &native, message, sizeof message, &length);
    fprintf(stderr, "odbc-fetch-floor: %s failed: [%s] %s\n", what, state, message);
    exit(1);
}

static double now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: odbc-fetch-floor CONNECTION-STRING|- QUERY [ROWS-PER-FETCH [char|wchar]]\n");
        return 2;
    }
    const char *connection = strcmp(argv[1], "-") == 0 ? getenv("FLOOR_CONNECTION") : argv[1];
    if (!connection) {
        fprintf(stderr, "odbc-fetch-floor: FLOOR_CONNECTION is not set\n");
        return 2;
    }
    const long rowsPerFetch = argc > 3 ? atol(argv[3]) : 500;
    const int wide = argc > 4 && strcmp(argv[4], "wchar") == 0;
    if (rowsPerFetch < 1) {
        fprintf(stderr, "odbc-fetch-floor: ROWS-PER-FETCH must be positive\n");
        return 2;
    }

    SQLHENV env = NULL;
    SQLHDBC dbc = NULL;
    SQLHSTMT stmt = NULL;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const double started = now();
    if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, NULL, (SQLCHAR *)connection, SQL_NTS, NULL, 0, NULL, SQL_DRIVER_NOPROMPT)))
        fail(SQL_HANDLE_DBC, dbc, "SQLDriverConnect");
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR *)argv[2], SQL_NTS)))
        fail(SQL_HANDLE_STMT, stmt, "SQLExecDirect");

    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    SQLLEN *widths = calloc((size_t)columns, sizeof *widths);
    char **buffers = calloc((size_t)columns, sizeof *buffers);
    SQLLEN **indicators = calloc((size_t)columns, sizeof *indicators);
    SQLULEN fetched = 0;
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)SQL_BIND_BY_COLUMN, 0);
    if (!SQL_SUCCEEDED(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)(SQLULEN)rowsPerFetch, 0)))
        fail(SQL_HANDLE_STMT, stmt, "SQL_ATTR_ROW_ARRAY_SIZE");
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    for (SQLSMALLINT c = 0; c < columns; ++c) {
        SQLLEN display = 0;
        SQLColAttribute(stmt, (SQLUSMALLINT)(c + 1), SQL_DESC_DISPLAY_SIZE, NULL, 0, NULL, &display);
        if (display <= 0 || display > 65536)
            display = 65536;
        widths[c] = wide ? display * 2 + 2 : display * 4 + 1;
        buffers[c] = malloc((size_t)(widths[c] * rowsPerFetch));
        indicators[c] = malloc(sizeof(SQLLEN) * (size_t)rowsPerFetch);
        if (!SQL_SUCCEEDED(SQLBindCol(stmt, (SQLUSMALLINT)(c + 1), wide ? SQL_C_WCHAR : SQL_C_CHAR, buffers[c],
                                      widths[c], indicators[c])))
            fail(SQL_HANDLE_STMT, stmt, "SQLBindCol");
    }

    uint64_t nulls = 0, bytes = 0, rows = 0;
    for (;;) {
        const SQLRETURN rc = SQLFetchScroll(stmt, SQL_FETCH_NEXT, 0);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            fail(SQL_HANDLE_STMT, stmt, "SQLFetchScroll");
        for (SQLULEN r = 0; r < fetched; ++r) {
            for (SQLSMALLINT c = 0; c < columns; ++c) {
                const SQLLEN n = indicators[c][r];
                if (n == SQL_NULL_DATA)
                    ++nulls;
                else if (n > 0)
                    bytes += (uint64_t)n;
            }
        }
        rows += fetched;
    }
    const double ended = now();
    printf("rows %llu bytes %llu nulls %llu seconds %.3f\n", (unsigned long long)rows, (unsigned long long)bytes,
           (unsigned long long)nulls, ended - started);
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return 0;
}
