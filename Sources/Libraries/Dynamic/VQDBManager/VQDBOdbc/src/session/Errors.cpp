// The session's last error: the driver's diagnostic for a failed call, or
// an error the plug-in found itself. Each new error replaces the last one.
#include "session/ODBCDatabaseSession.h"

#include "session/MemoryStatus.h"

#include "dbinfoxml/ErrorAndPartitionRecords.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

void CODBCDatabaseSession::OnSQLError(const char* message, void* statement, void* connection)
{
    Vqe::U8CString state;
    Vqe::U8CString nativeText;
    CDatabaseApi::Integer native = 0;
    if (m_api)
        m_api->SQLErrorW(m_hEnv, connection, statement, state, &native, nativeText);

    m_lastError = std::make_shared<CVQDBErrorInfoT<IVQDBErrorInfo> >(
        static_cast<std::int64_t>(native), message ? message : "", nativeText.c_str(), GetCurrentQuery().c_str());

    Vqe::U8CString trace("\n<<<<SQLError\n");
    trace += nativeText;
    trace += "\n";
    trace += message ? message : "";
    trace += "\n>>>>\n";
    trace += CProfilerWrapper::GetCallStack(10).c_str();
    CLogWrapper::WriteTrace(trace.c_str());
}

void CODBCDatabaseSession::SetLastError(long code, const char* message, const char* detail)
{
    m_lastError = std::make_shared<CVQDBErrorInfoT<IVQDBErrorInfo> >(static_cast<std::int64_t>(code),
                                                                     message ? message : "", detail ? detail : "");
}

void ShowGlobalMemStat(bool enabled, const std::string& label)
{
    if (!enabled)
        return;
    CLogWrapper::WriteTraceF("\n\n");
    CLogWrapper::WriteTraceF("GLOBAL MEMORY STATUS (%s):\n", label.c_str());
    CLogWrapper::WriteTraceF("\n");
}

void CalcMemoryStat(std::string&)
{
    // This platform keeps no figures of the global memory status.
}
