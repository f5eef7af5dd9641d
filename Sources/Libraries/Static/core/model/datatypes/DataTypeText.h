// Small text helpers of the data-type look-ups (internal to the model).
#pragma once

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
// Trace lines of the look-ups; dropped while no trace sink is attached.
void DataTypeTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace VQDB
