// Operations of nested and batch nested conversions, traces, the log and
// profiling, reports and run information.
//
// An operation not written yet throws NotBuiltYet; its binding reports that
// as an XPath error instead of answering for it.
#include "extensions/Extensions.h"

#include "context/TransformContext.h"
#include "runtime/logging/LogWrapper.h"

namespace xsltwrap {

Vqe::U8CString Extensions::CollectConvertXml(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("CollectConvertXml"); }
Vqe::U8CString Extensions::CollectUserReport(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("CollectUserReport"); }
Vqe::U8CString Extensions::ConvertStrQuery(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertStrQuery"); }
Vqe::U8CString Extensions::ConvertStrQueryFromXml(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertStrQueryFromXml"); }
Vqe::XmlNode Extensions::ConvertStrQueryToNodeset(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertStrQueryToNodeset"); }
Vqe::XmlNode Extensions::ConvertStrQueryToNodesetEx(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("ConvertStrQueryToNodesetEx"); }
Vqe::U8CString Extensions::DebugString(const Vqe::U8CString&) { throw NotBuiltYet("DebugString"); }
Vqe::U8CString Extensions::DeleteReportFile(const Vqe::U8CString&) { throw NotBuiltYet("DeleteReportFile"); }
Vqe::U8CString Extensions::getBlockMap(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("getBlockMap"); }
Vqe::U8CString Extensions::GetBuildVersion() { throw NotBuiltYet("GetBuildVersion"); }
Vqe::U8CString Extensions::getColorMap(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("getColorMap"); }
double Extensions::GetConvertingObjectId() { throw NotBuiltYet("GetConvertingObjectId"); }
Vqe::U8CString Extensions::GetExecuteFolder() { throw NotBuiltYet("GetExecuteFolder"); }
Vqe::U8CString Extensions::GetNameTabPage(const Vqe::U8CString&, const Vqe::U8CString&, double) { throw NotBuiltYet("GetNameTabPage"); }
double Extensions::GetNumberTabPage(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("GetNumberTabPage"); }
Vqe::U8CString Extensions::GetOutputFolder() { throw NotBuiltYet("GetOutputFolder"); }
double Extensions::GetStatMode() { throw NotBuiltYet("GetStatMode"); }
Vqe::U8CString Extensions::GetTmpConvertXML(const Vqe::U8CString&) { throw NotBuiltYet("GetTmpConvertXML"); }
Vqe::U8CString Extensions::prof_end() { throw NotBuiltYet("prof_end"); }
Vqe::U8CString Extensions::prof_start(const Vqe::U8CString&) { throw NotBuiltYet("prof_start"); }
Vqe::U8CString Extensions::Profiler_Profiler(const Vqe::U8CString&, const Vqe::U8CString&) { throw NotBuiltYet("Profiler_Profiler"); }
Vqe::U8CString Extensions::StartPattern(const Vqe::U8CString&) { throw NotBuiltYet("StartPattern"); }
Vqe::U8CString Extensions::StopPattern(const Vqe::U8CString&) { throw NotBuiltYet("StopPattern"); }
// The running stylesheet goes on to its end; the translator stops the run
// after the current stage and refuses later runs, since the flag stays set.
Vqe::U8CString Extensions::Terminate(const Vqe::U8CString& message)
{
    m_context.m_strTerminateMessage = message;
    CLogWrapper::WriteTraceF("\nTranslator> Terminate has been called: %s", m_context.m_strTerminateMessage.c_str());
    m_context.m_bTerminate = true;
    return "S_OK";
}
Vqe::U8CString Extensions::WriteStr2Log(const Vqe::U8CString&, int) { throw NotBuiltYet("WriteStr2Log"); }
Vqe::U8CString Extensions::WriteStr2Trace(const Vqe::U8CString&) { throw NotBuiltYet("WriteStr2Trace"); }
Vqe::U8CString Extensions::WriteTrace(const Vqe::U8CString&) { throw NotBuiltYet("WriteTrace"); }
Vqe::U8CString Extensions::WriteXml2Trace(Vqe::XmlNodeSet) { throw NotBuiltYet("WriteXml2Trace"); }

} // namespace xsltwrap
