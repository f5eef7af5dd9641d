#include "connector/ApiODBC.h"

#include "encoding/SqlWchar.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace ApiODBC {
namespace {

// The text as a NUL-terminated unit array, or null for an empty text (the
// driver manager then sees no argument).
class WideArg {
public:
    explicit WideArg(const QString& text)
    {
        if (text.isEmpty())
            return;
        const QByteArray utf8 = text.toUtf8();
        Vqe::SqlWchar* units = nullptr;
        long capacity = 0;
        Vqe::UTF8StringToSqlWchar(utf8.constData(), static_cast<long>(utf8.size()), &units, &capacity);
        m_units.reset(units);
    }
    SQLWCHAR* get() const { return reinterpret_cast<SQLWCHAR*>(m_units.get()); }

private:
    std::unique_ptr<Vqe::SqlWchar[]> m_units;
};

// Converts what the driver wrote into a buffer of capacity units: never
// more than the buffer holds, whatever length the driver reports (a longer
// report means the value was cut).
QString fromBuffer(const std::vector<SQLWCHAR>& buffer, long capacity, long reported)
{
    return SqlWcharToUTF8QString(buffer.data(), std::min(reported, capacity));
}

} // namespace

QString SqlWcharToUTF8QString(const SQLWCHAR* units, long length)
{
    if (length <= 0 || !units)
        return {};
    const Vqe::U8CString utf8 =
        Vqe::SqlWcharToUTF8String(reinterpret_cast<const Vqe::SqlWchar*>(units), length * 2);
    const std::string& bytes = utf8.str();
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

SQLRETURN SQLConnectW(SQLHDBC connection, const QString& dataSource, const QString& user, const QString& password)
{
    const WideArg source(dataSource), uid(user), pwd(password);
    return ::SQLConnectW(connection, source.get(), SQL_NTS, uid.get(), SQL_NTS, pwd.get(), SQL_NTS);
}

SQLRETURN SQLDriverConnectW(SQLHDBC connection, SQLHWND window, const QString& connectionString, QString& completed,
                            SQLUSMALLINT completion)
{
    constexpr long kChars = 2048;
    // unixODBC reads file data sources in its narrow entry point only: its
    // wide one answers "data source not found". They go there as UTF-8.
    if (connectionString.startsWith(QLatin1String("FILEDSN="), Qt::CaseInsensitive)) {
        QByteArray in = connectionString.toUtf8();
        std::vector<SQLCHAR> out(4 * kChars + 1, 0);
        SQLSMALLINT length = 0;
        const SQLRETURN rc = ::SQLDriverConnect(connection, window, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS,
                                                out.data(), static_cast<SQLSMALLINT>(4 * kChars), &length, completion);
        in.fill('\0');
        completed = QString::fromUtf8(reinterpret_cast<const char*>(out.data()),
                                      std::clamp<qsizetype>(length, 0, 4 * kChars));
        std::fill(out.begin(), out.end(), 0);
        return rc;
    }
    const WideArg in(connectionString);
    std::vector<SQLWCHAR> out(kChars + 1, 0);
    SQLSMALLINT length = 0;
    const SQLRETURN rc =
        ::SQLDriverConnectW(connection, window, in.get(), SQL_NTS, out.data(), kChars, &length, completion);
    completed = fromBuffer(out, kChars, length);
    return rc;
}

SQLRETURN SQLExecDirectW(SQLHSTMT statement, const QString& text)
{
    const WideArg sql(text);
    return ::SQLExecDirectW(statement, sql.get(), SQL_NTS);
}

SQLRETURN SQLPrepareW(SQLHSTMT statement, const QString& text)
{
    const WideArg sql(text);
    return ::SQLPrepareW(statement, sql.get(), SQL_NTS);
}

SQLRETURN SQLTablesW(SQLHSTMT statement, const QString& catalog, const QString& schema, const QString& table,
                     const QString& tableType)
{
    const WideArg cat(catalog), sch(schema), name(table), type(tableType);
    // An empty catalogue or schema is no restriction: a null pointer of
    // length 0.
    return ::SQLTablesW(statement, cat.get(), cat.get() ? SQL_NTS : 0, sch.get(), sch.get() ? SQL_NTS : 0,
                        name.get(), SQL_NTS, type.get(), SQL_NTS);
}

SQLRETURN SQLDataSourcesW(SQLHENV environment, SQLUSMALLINT direction, QString& name, QString& description)
{
    constexpr long kChars = 2048;
    std::vector<SQLWCHAR> nameBuffer(kChars + 1, 0), descriptionBuffer(kChars + 1, 0);
    SQLSMALLINT nameLength = 0, descriptionLength = 0;
    const SQLRETURN rc = ::SQLDataSourcesW(environment, direction, nameBuffer.data(), kChars, &nameLength,
                                           descriptionBuffer.data(), kChars, &descriptionLength);
    name = fromBuffer(nameBuffer, kChars, nameLength);
    description = fromBuffer(descriptionBuffer, kChars, descriptionLength);
    return rc;
}

SQLRETURN SQLGetDiagRecW(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record, QString& state,
                         SQLINTEGER* nativeError, QString& message)
{
    constexpr long kAnnounced = 16383;
    std::vector<SQLWCHAR> stateBuffer(6, 0), messageBuffer(16385, 0);
    SQLSMALLINT length = 0;
    SQLINTEGER native = 0;
    const SQLRETURN rc = ::SQLGetDiagRecW(handleType, handle, record, stateBuffer.data(),
                                          nativeError ? nativeError : &native, messageBuffer.data(), kAnnounced,
                                          &length);
    state = SQL_SUCCEEDED(rc) ? SqlWcharToUTF8QString(stateBuffer.data(), 5) : QString();
    message = fromBuffer(messageBuffer, kAnnounced, length);
    return rc;
}

SQLRETURN SQLColAttributeW(SQLHSTMT statement, SQLUSMALLINT column, SQLUSMALLINT field, QString& text,
                           SQLLEN* numeric)
{
    constexpr long kBytes = 8192;
    std::vector<SQLWCHAR> buffer(kBytes / 2 + 1, 0);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ::SQLColAttributeW(statement, column, field, buffer.data(), kBytes, &length, numeric);
    text = fromBuffer(buffer, kBytes / 2, length / 2);
    return rc;
}

SQLRETURN SQLDescribeColW(SQLHSTMT statement, SQLUSMALLINT column, QString& name, SQLSMALLINT* dataType,
                          SQLULEN* columnSize, SQLSMALLINT* decimalDigits, SQLSMALLINT* nullable)
{
    constexpr long kChars = 8192;
    std::vector<SQLWCHAR> buffer(kChars + 1, 0);
    SQLSMALLINT length = 0;
    const SQLRETURN rc = ::SQLDescribeColW(statement, column, buffer.data(), kChars, &length, dataType, columnSize,
                                           decimalDigits, nullable);
    name = fromBuffer(buffer, kChars, length);
    return rc;
}

namespace {

// A text attribute of a connection: 2049 units, announced as 2048 bytes, so
// that the driver never fills more than half the buffer and there is always
// room for the terminator; `call` makes the driver call with the buffer, its
// byte size and the length it reports.
template <class Length, class Call>
SQLRETURN ConnectionText(QString& value, Call call)
{
    std::vector<SQLWCHAR> buffer(2049, 0);
    Length length = 0;
    const SQLRETURN rc = call(buffer.data(), 2048, &length);
    value = fromBuffer(buffer, 1024, length / 2);
    return rc;
}

} // namespace

SQLRETURN SQLGetInfoW(SQLHDBC connection, SQLUSMALLINT infoType, QString& value)
{
    return ConnectionText<SQLSMALLINT>(value, [&](SQLWCHAR* buffer, SQLSMALLINT bytes, SQLSMALLINT* length) {
        return ::SQLGetInfoW(connection, infoType, buffer, bytes, length);
    });
}

SQLRETURN SQLGetConnectAttrW(SQLHDBC connection, SQLINTEGER attribute, QString& value)
{
    return ConnectionText<SQLINTEGER>(value, [&](SQLWCHAR* buffer, SQLINTEGER bytes, SQLINTEGER* length) {
        return ::SQLGetConnectAttrW(connection, attribute, buffer, bytes, length);
    });
}

void ReleaseConnection(SQLHDBC& connection, SQLHENV& environment)
{
    if (connection) {
        SQLDisconnect(connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
    }
    if (environment)
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
    connection = nullptr;
    environment = nullptr;
}

} // namespace ApiODBC
