// The wide-character ("W") driver-manager calls that pass or return text,
// on QString. Each wrapper converts its arguments to UTF-16 arrays, makes
// the call, converts what comes back and frees its arrays; it returns the
// driver manager's code unchanged and never looks at it.
#pragma once

#include <QString>

#include <sql.h>
#include <sqlext.h>

namespace ApiODBC {

// Exactly length code units (a NUL included); empty for length <= 0.
QString SqlWcharToUTF8QString(const SQLWCHAR* units, long length);

SQLRETURN SQLConnectW(SQLHDBC connection, const QString& dataSource, const QString& user, const QString& password);
SQLRETURN SQLDriverConnectW(SQLHDBC connection, SQLHWND window, const QString& connectionString, QString& completed,
                            SQLUSMALLINT completion);
SQLRETURN SQLExecDirectW(SQLHSTMT statement, const QString& text);
SQLRETURN SQLPrepareW(SQLHSTMT statement, const QString& text);
SQLRETURN SQLTablesW(SQLHSTMT statement, const QString& catalog, const QString& schema, const QString& table,
                     const QString& tableType);
SQLRETURN SQLDataSourcesW(SQLHENV environment, SQLUSMALLINT direction, QString& name, QString& description);
SQLRETURN SQLGetDiagRecW(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, QString& state,
                         SQLINTEGER* nativeError, QString& message);
SQLRETURN SQLColAttributeW(SQLHSTMT statement, SQLUSMALLINT column, SQLUSMALLINT field, QString& text,
                           SQLLEN* numeric);
SQLRETURN SQLDescribeColW(SQLHSTMT statement, SQLUSMALLINT column, QString& name, SQLSMALLINT* dataType,
                          SQLULEN* columnSize, SQLSMALLINT* decimalDigits, SQLSMALLINT* nullable);
SQLRETURN SQLGetInfoW(SQLHDBC connection, SQLUSMALLINT infoType, QString& value);
SQLRETURN SQLGetConnectAttrW(SQLHDBC connection, SQLINTEGER attribute, QString& value);

// Disconnects and frees a connection and its environment, either of which
// may be null, and leaves both null.
void ReleaseConnection(SQLHDBC& connection, SQLHENV& environment);

} // namespace ApiODBC
