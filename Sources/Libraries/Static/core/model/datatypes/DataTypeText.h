// Small text helpers of the data-type look-ups (internal to the model).
#pragma once

#include "runtime/logging/LogWrapper.h"

#include <string>
#include <string_view>

namespace VQDB {

// Upper case as the type tables key their names.
std::string DataTypeUpper(std::string_view text);
// Equal ignoring letter case.
bool DataTypeEqualsNoCase(std::string_view a, std::string_view b);
// Every occurrence of what replaced by with.
void DataTypeReplaceAll(std::string& text, std::string_view what, std::string_view with);
// Decimal text of a number.
std::string DataTypeDecimal(long long value);
// Trace lines of the look-ups, through the logging facade's trace; without
// a sink attached they are dropped unformatted, so a look-up pays nothing.
template <class... Args>
void DataTypeTrace(const char* format, Args... args)
{
    CLogWrapper::WriteTraceF(format, args...);
}

} // namespace VQDB
