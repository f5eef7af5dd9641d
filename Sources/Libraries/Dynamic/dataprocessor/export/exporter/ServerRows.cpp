/*
 * Copies a long value of the current row into its column's buffer piece by piece, answering with
 * ODBC return codes. The value's offset and begun flag carry the position from one call to the
 * next, so a caller repeats the call while more pieces follow. m_columns and m_long must run
 * parallel, as one index serves both.
 */
#include "exporter/ServerRows.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/ODBCManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The piece size of the ODBC manager's long-data read.
constexpr std::size_t kPiece = 65500;

} // namespace

short ServerRows::HandOut(RSColumnDesc* column, short requested, bool reading, bool bytesAsText)
{
    std::size_t index = 0;
    while (index < m_columns.size() && m_columns[index] != column)
        ++index;
    if (!reading || index == m_columns.size() || !column->longData || !column->buffer())
        return -1;
    const bool bytes = column->lobKind == 2;
    short type;
    if (requested == -2 || (requested == -1 && bytes))
        type = SQL_C_BINARY;
    else if (requested == 1 || requested == -1)
        type = SQL_C_CHAR;
    else
        return -1;
    if (bytes && type != SQL_C_BINARY && !bytesAsText)
        return -1;
    column->longDataReadType = type;
    LongValue& v = m_long[index];
    if (v.null) {
        column->lengthIndicator = -1;
        return SQL_SUCCESS;
    }
    // An empty value still gets one SQL_SUCCESS of length 0; begun makes only the next call answer
    // SQL_NO_DATA.
    if (v.begun && v.offset >= v.length)
        return SQL_NO_DATA;
    v.begun = true;
    // The pieces of the ODBC manager's read: 65,500 bytes less the text's
    // terminator.
    const std::size_t terminator = type == SQL_C_CHAR ? 1 : 0;
    // Raising the capacity to at least 1 keeps the unsigned subtraction from wrapping.
    const std::size_t room =
        std::min<std::size_t>(kPiece, static_cast<std::size_t>(std::max<std::int64_t>(column->capacity(), 1))) -
        terminator;
    const std::size_t n = std::min(v.length - v.offset, room);
    if (n)
        std::memcpy(column->buffer(), v.data + v.offset, n);
    if (terminator)
        column->buffer()[n] = '\0';
    v.offset += n;
    column->lengthIndicator = static_cast<SQLLEN>(n);
    // With a large enough buffer, 100,000 bytes of text go out as 65,499 with more to follow, then
    // 34,501.
    return v.offset < v.length ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
}
