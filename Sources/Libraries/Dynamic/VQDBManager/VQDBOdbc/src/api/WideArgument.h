// A UTF-8 argument of a driver call as the driver's 16-bit text, for the
// length of the call.
#pragma once

#include "encoding/SqlWchar.h"
#include "strings/U8CString.h"

#include <sql.h>
#include <sqlucode.h>

namespace VQDBApi {

// An empty text stays a null pointer.
class WideArgument {
public:
    explicit WideArgument(const Vqe::U8CString& text)
    {
        long written = 0;
        Vqe::UTF8StringToSqlWchar(text, &m_units, &written);
    }
    ~WideArgument() { delete[] m_units; }
    WideArgument(const WideArgument&) = delete;
    WideArgument& operator=(const WideArgument&) = delete;

    SQLWCHAR* get() const { return m_units; }
    bool empty() const { return m_units == nullptr; }
    // SQL_NTS for a text, 0 with the null pointer of an empty one.
    SQLSMALLINT lengthOrZero() const { return empty() ? 0 : SQL_NTS; }

private:
    SQLWCHAR* m_units = nullptr;
};

} // namespace VQDBApi
