// Reading ODBC character columns into QString.
#include "accessories/Accessories.h"

#include <sql.h>
#include <sqlext.h>

#include <QByteArray>

#include <algorithm>

namespace MorvaneDMWzd::accessories {

QString fromSQLTCHAR(const QVarLengthArray<unsigned char, 256>& buffer, qint64 size)
{
    qint64 count = size < 0 ? -1 : std::min<qint64>(size, buffer.size());
    if (count < 0) {
        count = 0;
        while (count < buffer.size() && buffer[count] != 0)
            ++count;
    } else if (count > 0 && buffer[count - 1] == 0) {
        --count;
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(buffer.constData()), count);
}

QString qGetStringData(void* statement, int column, qint64 columnSize, bool utf8)
{
    SQLHSTMT hstmt = static_cast<SQLHSTMT>(statement);
    const SQLUSMALLINT odbcColumn = static_cast<SQLUSMALLINT>(column + 1);
    qint64 size = 256;
    if (columnSize > 0)
        size = columnSize <= 65536 ? columnSize + 1 : 65536;

    SQLLEN reported = 0;
    char probe = 0;
    const SQLRETURN probeRc = SQLGetData(hstmt, odbcColumn, SQL_C_CHAR, &probe, 0, &reported);
    if (SQL_SUCCEEDED(probeRc) && reported > 0)
        size = static_cast<qint64>(reported) + 1;

    QVarLengthArray<unsigned char, 256> buffer(size);
    if (utf8)
        std::fill(buffer.begin(), buffer.end(), 0);

    // The chunks are joined as bytes and decoded once, so that a character
    // whose bytes straddle two chunks stays whole.
    QByteArray bytes;
    bool isNull = false;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(hstmt, odbcColumn, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(size),
                                        &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc)) {
            isNull = true;
            break;
        }
        if (indicator == SQL_NULL_DATA || indicator == SQL_NO_TOTAL) {
            isNull = true;
            break;
        }
        // Never more than the buffer holds, whatever the driver says it wrote.
        qint64 chunk = rc == SQL_SUCCESS_WITH_INFO ? size - 1 : std::min<qint64>(indicator, size - 1);
        chunk = std::max<qint64>(chunk, 0);
        bytes.append(reinterpret_cast<const char*>(buffer.constData()), chunk);
        if (indicator < size)
            break;
    }
    if (isNull)
        return QString();
    if (!utf8)
        return QString::fromLocal8Bit(bytes);
    QVarLengthArray<unsigned char, 256> whole(bytes.size());
    std::copy(bytes.begin(), bytes.end(), whole.begin());
    return fromSQLTCHAR(whole, whole.size());
}

} // namespace MorvaneDMWzd::accessories
