// Driver operations whose own parts of the converter are not built yet.
// Each says so by throwing instead of answering something plausible; the
// part that builds an operation removes it from this file.
#include "driver/Morvane.h"

#include <stdexcept>
#include <string>

namespace {

[[noreturn]] void NotBuiltYet(const char* operation)
{
    throw std::logic_error(std::string("Morvane::") + operation + " is not built yet");
}

} // namespace

// Export naming and column types.
Vqe::U8CString Morvane::GetTableSizeQuery(const Vqe::U8CString&, const Vqe::U8CString&) { NotBuiltYet("GetTableSizeQuery"); }

// Conversion passes, script translation and per-table callbacks.

// Object reading and conversion.

// Reports.
Vqe::U8CString Morvane::GetReportPath(const Vqe::U8CString&) { NotBuiltYet("GetReportPath"); }
Vqe::U8CString Morvane::GetObjectReport(const Vqe::U8CString&) { NotBuiltYet("GetObjectReport"); }
Vqe::U8CString Morvane::GetHtmlReport(const Vqe::U8CString&, const Vqe::U8CString&, const Vqe::U8CString&)
{
    NotBuiltYet("GetHtmlReport");
}
