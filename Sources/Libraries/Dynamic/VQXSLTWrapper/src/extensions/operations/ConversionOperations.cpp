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

} // namespace xsltwrap
