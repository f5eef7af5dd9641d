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

