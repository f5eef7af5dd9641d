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

void TraceMissingSession(const char* step)
{
    std::string text = step ? step : "";
    text += " - m_pDatabaseSession == NULL\n";
    text += CProfilerWrapper::GetCallStack(10);
    CLogWrapper::WriteTrace(text.c_str());
}

} // namespace VQDBLists
