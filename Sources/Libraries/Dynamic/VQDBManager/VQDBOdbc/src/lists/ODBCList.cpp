// The helpers of the cursor list template that need no template argument.
#include "lists/ODBCListT.h"

namespace VQDBLists {

bool SessionFlag(CODBCDatabaseSession& session, const char* name, bool fallback)
{
    IVQDBOptionSet* options = &session;
    bool value = fallback;
    if (CVQDBOptionWrapper::GetOptSetParam<bool>(options, name, value))
        return value;
    value = fallback;
    CVQDBOptionWrapper::GetOptSetStrParam(options, name, value);
    return value;
}

Vqe::U8CString QuoteIdentifier(const DB_VERSION_INFO& version, const Vqe::U8CString& name)
{
    char open = GetDBMSEncloseOpenAsChar(version);
    char close = GetDBMSEncloseCloseAsChar(version);
    if (!open || !close)
        open = close = '"';
    std::string text(1, open);
    for (char c : name.str()) {
        text += c;
        if (c == close)
            text += close;
    }
    text += close;
    return Vqe::U8CString(text);
}

void TraceMissingSession(const char* step)
{
    std::string text = step ? step : "";
    text += " - m_pDatabaseSession == NULL\n";
    text += CProfilerWrapper::GetCallStack(10);
    CLogWrapper::WriteTrace(text.c_str());
}

} // namespace VQDBLists
