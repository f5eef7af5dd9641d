#include "cache/DatabaseApiOpt.h"

#include "runtime/logging/LogWrapper.h"

#include <utf8.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr CDatabaseApi::Return kSuccess = 0;
constexpr CDatabaseApi::Return kError = -1;
constexpr CDatabaseApi::Return kNoData = 100;
constexpr CDatabaseApi::Len kNullData = -1;
constexpr CDatabaseApi::Small kCChar = 1;
constexpr CDatabaseApi::Small kCWChar = -8;
constexpr CDatabaseApi::Small kCLong = 4;
constexpr CDatabaseApi::Small kCSLong = -16;
constexpr CDatabaseApi::Small kCSShort = -15;
constexpr CDatabaseApi::Small kCDouble = 8;

void SetIndicator(CDatabaseApi::Len* indicator, CDatabaseApi::Len value)
{
    if (indicator)
        *indicator = value;
}

// A fixed-width value stored in its C type, its width as the indicator.
template <class T>
CDatabaseApi::Return StoreFixed(T value, void* target, CDatabaseApi::Len* indicator)
{
    if (target)
        std::memcpy(target, &value, sizeof value);
    SetIndicator(indicator, static_cast<CDatabaseApi::Len>(sizeof value));
    return kSuccess;
}

// Copies at most length - 1 bytes and a NUL; a length of 0 or less writes
// nothing. Returns the number of bytes copied.
CDatabaseApi::Len CopyText(const std::string& text, void* target, CDatabaseApi::Len length)
{
    if (!target || length <= 0)
        return static_cast<CDatabaseApi::Len>(text.size());
    const size_t n = std::min(text.size(), static_cast<size_t>(length - 1));
    std::memcpy(target, text.data(), n);
    static_cast<char*>(target)[n] = '\0';
    return static_cast<CDatabaseApi::Len>(n);
}

} // namespace

CDatabaseApiOpt::CDatabaseApiOpt() = default;
CDatabaseApiOpt::~CDatabaseApiOpt() = default;

CDatabaseApi::Return CDatabaseApiOpt::SQLPrepare(Handle statement, Char* text, Integer)
{
    SQLFreeStmt(statement, 0);
    m_script = std::make_unique<CScriptParser>();
    const std::string script = text ? reinterpret_cast<const char*>(text) : "";
    return m_script->Prepare(script, &m_tables) == 1 ? kSuccess : kError;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLExecute(Handle)
{
    if (!m_script)
        return kError;
    std::unique_ptr<CScriptParser> script = std::move(m_script);
    if (!script->Execute(&m_result))
        return kError;
    m_cursor = 0;
    m_current = -1;
    return kSuccess;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLPrepareW(Handle statement, const Text& text)
{
    std::string script(text.bytes());
    return SQLPrepare(statement, reinterpret_cast<Char*>(script.data()), -3 /* SQL_NTS */);
}

CDatabaseApi::Return CDatabaseApiOpt::SQLExecuteDirectW(Handle statement, const Text& text)
{
    if (SQLPrepareW(statement, text) != kSuccess)
        return kError;
    return SQLExecute(statement);
}

CDatabaseApi::Return CDatabaseApiOpt::SQLExecDirect(Handle statement, Char* text, Integer length)
{
    if (SQLPrepare(statement, text, length) != kSuccess)
        return kError;
    return SQLExecute(statement);
}

CDatabaseApi::Return CDatabaseApiOpt::SQLFetch(Handle)
{
    if (m_result.rows.empty() || m_cursor >= m_result.rows.size())
        return kNoData;
    const size_t row = static_cast<size_t>(m_cursor++);
    m_current = static_cast<int64_t>(row);
    // A binding the back end cannot fill fails the fetch, rather than leave
    // the previous row's value in the caller's buffer.
    Return result = kSuccess;
    for (const auto& [column, binding] : m_bindings)
        if (Convert(row, column, binding.targetType, binding.target, static_cast<Len>(binding.bufferLength),
                    binding.indicator) != kSuccess)
            result = kError;
    return result;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLGetData(Handle, USmall column, Small type, Pointer target, Len length,
                                                 Len* indicator)
{
    if (m_current < 0 || static_cast<size_t>(m_current) >= m_result.rows.size())
        return kError;
    return Convert(static_cast<size_t>(m_current), column, type, target, length, indicator);
}

CDatabaseApi::Return CDatabaseApiOpt::Convert(size_t row, int32_t column, Small type, Pointer target, Len length,
                                              Len* indicator)
{
    const std::vector<std::string>& cells = m_result.rows[row];
    if (column < 0 || static_cast<size_t>(column) >= m_result.columns.size() ||
        static_cast<size_t>(column) >= cells.size() || cells[static_cast<size_t>(column)] == "NULL") {
        SetIndicator(indicator, kNullData);
        return kSuccess;
    }
    const std::string& cell = cells[static_cast<size_t>(column)];
    if (cell.empty()) {
        if (type == kCChar)
            SetIndicator(indicator, CopyText(cell, target, length));
        else
            SetIndicator(indicator, kNullData);
        return kSuccess;
    }
    switch (type) {
    case kCChar: SetIndicator(indicator, CopyText(cell, target, length)); return kSuccess;
    case kCWChar: {
        std::string valid;
        utf8::replace_invalid(cell.begin(), cell.end(), std::back_inserter(valid));
        std::u16string units;
        utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
        const Len whole = static_cast<Len>(units.size() * sizeof(char16_t));
        if (!target || length < static_cast<Len>(sizeof(char16_t))) {
            SetIndicator(indicator, whole);
            return kSuccess;
        }
        const size_t n = std::min(units.size(), static_cast<size_t>(length) / sizeof(char16_t) - 1);
        std::memcpy(target, units.data(), n * sizeof(char16_t));
        static_cast<char16_t*>(target)[n] = u'\0';
        SetIndicator(indicator, static_cast<Len>(n * sizeof(char16_t)));
        return kSuccess;
    }
    case kCLong:
    case kCSLong:
        return StoreFixed(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(CScriptParser::stol(cell)))),
                          target, indicator);
    case kCSShort:
        return StoreFixed(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(CScriptParser::stol(cell)))),
                          target, indicator);
    case kCDouble: return StoreFixed(std::strtod(cell.c_str(), nullptr), target, indicator);
    default: return kError;
    }
}

CDatabaseApi::Return CDatabaseApiOpt::SQLBindCol(Handle, USmall column, Small type, Pointer target, Len length,
                                                 Len* indicator)
{
    Column binding;
    binding.target = target;
    binding.targetType = type;
    binding.bufferLength = length;
    binding.indicator = indicator;
    m_bindings[static_cast<int32_t>(column) - 1] = binding;
    return kSuccess;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLFreeStmt(Handle, USmall)
{
    m_result = OptTable();
    m_bindings.clear();
    m_current = -1;
    return kSuccess;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLNumResultCols(Handle, Small* count)
{
    const Small n = static_cast<Small>(m_result.columns.size());
    if (count)
        *count = n;
    return n >= 1 ? kSuccess : kError;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLColAttribute(Handle, USmall, USmall field, Pointer text, Small length,
                                                      Small* textLength, Len* number)
{
    switch (field) {
    case 1011: // SQL_DESC_NAME
    case 14:   // SQL_DESC_TYPE_NAME
        CopyText("CHAR", text, length);
        if (textLength)
            *textLength = 4;
        return kSuccess;
    case 6: { // SQL_DESC_DISPLAY_SIZE
        const int32_t size = -1;
        if (number)
            std::memcpy(number, &size, sizeof size);
        return kSuccess;
    }
    case 11: return kSuccess; // SQL_DESC_AUTO_UNIQUE_VALUE
    default: return kError;
    }
}

CDatabaseApi::Return CDatabaseApiOpt::SQLDescribeCol(Handle, USmall column, Char* name, Small length, Small*, Small*,
                                                     ULen*, Small*, Small*)
{
    const auto binding = m_bindings.find(static_cast<int32_t>(column) - 1);
    if (binding == m_bindings.end())
        return kError;
    CopyText(binding->second.name, name, length);
    return kSuccess;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLAllocConnect(Handle, Handle* connection)
{
    if (connection)
        *connection = reinterpret_cast<Handle>(1);
    return kSuccess;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLConnect(Handle, Char* server, Small length, Char*, Small, Char*, Small)
{
    if (server) {
        const char* text = reinterpret_cast<const char*>(server);
        m_dataSource = length < 0 ? Vqe::U8CString(text) : Vqe::U8CString(text, static_cast<size_t>(length));
    }
    return kSuccess;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLDriverConnect(Handle connection, Handle, Char*, Small, Char*, Small, Small*,
                                                       USmall)
{
    Char empty[] = "";
    return SQLConnect(connection, empty, -3, empty, -3, empty, -3);
}

CDatabaseApi::Return CDatabaseApiOpt::SQLDataSources(Handle, USmall, Char* server, Small length, Small*, Char*, Small,
                                                     Small*)
{
    CopyText(m_dataSource.c_str(), server, length);
    return kSuccess;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLDrivers(Handle, USmall, Char*, Small, Small*, Char*, Small, Small*)
{
    CLogWrapper::WriteTrace("SQLDrivers failed \n");
    CLogWrapper::WriteCallStackTrace();
    return kError;
}

CDatabaseApi::Return CDatabaseApiOpt::SQLDisconnect(Handle)
{
    m_result = OptTable();
    m_current = -1;
    return kSuccess;
}
