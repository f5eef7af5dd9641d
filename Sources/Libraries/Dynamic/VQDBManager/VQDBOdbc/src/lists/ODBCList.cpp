// The helpers of the cursor list template that need no template argument.
#include "lists/ODBCListT.h"

#include "interfaces/IVQDBErrorInfo.h"

#include <algorithm>

namespace VQDBLists {

bool SessionFlag(CODBCDatabaseSession& session, const char* name, bool fallback)
{
    IVQDBOptionSet* options = &session;
    bool value = fallback;
    if (CVQDBOptionWrapper::GetOptSetParam<bool>(options, name, value))
        return value;
    // The failed bool read may have changed value, so the fallback is restored before the text
    // form is tried.
    value = fallback;
    CVQDBOptionWrapper::GetOptSetStrParam(options, name, value);
    return value;
}

void Fail(const Vqe::U8CString& object, const char* step, const std::string& message)
{
    // A std::string cannot be built from a null pointer, so a null step becomes empty text.
    throw Vqe::MorvaneError(object.str(), step ? step : "", message);
}

std::string DriverMessage(CODBCDatabaseSession* session)
{
    std::shared_ptr<IVQDBErrorInfo> error;
    if (!session || session->get_LastError(error) != 0 || !error)
        return std::string();
    unsigned long length = 0;
    error->get_NativeInfo(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    error->get_NativeInfo(text.data(), length + 1, &length);
    // The second call rewrites length. For 5 reported twice, the 6-byte buffer is cut to 5,
    // dropping the terminator; a larger second length cannot grow the text past the buffer.
    text.resize(std::min<std::size_t>(length, text.size()));
    return text;
}

long long NumberOr0(const std::string& text)
{
    try {
        // stoll stops at the first non-digit, so "12 KB" gives 12; "abc" or an out-of-range number
        // throws and ends as 0 with a trace.
        return text.empty() ? 0 : std::stoll(text);
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return 0;
    }
}

int Failed(const Vqe::MorvaneError& error) noexcept
{
    CLogWrapper::WriteTraceF("\n%s", error.what());
    return -1;
}

// Only traces: the caller must still return -1 or throw.
void TraceMissingSession(const char* step)
{
    std::string text = step ? step : "";
    text += " - m_pDatabaseSession == NULL\n";
    text += CProfilerWrapper::GetCallStack(10);
    CLogWrapper::WriteTrace(text.c_str());
}

} // namespace VQDBLists
