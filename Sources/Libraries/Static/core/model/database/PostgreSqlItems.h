// What the converter and the plug-ins read of PostgreSQL alike: the select
// item that reads a date or time stamp over ODBC (the export query of the
// converter and the exporter's rewritten one, long values last, read such a
// column through the same item), and a sequence's state as the catalogue
// gives it.
#pragma once

#include "strings/AsciiCase.h"

#include <charconv>
#include <cstdint>
#include <string>

// psqlODBC reads a date or a time stamp through a structure of its own,
// whatever C type it is bound to: infinity becomes 0000-00-00 or a year
// 9999 there, and a year before the common era loses its "BC". The item
// reads the server's text of the value instead, the text COPY gives. A time
// stamp with a zone is written as the session's wall-clock time, without
// the offset, as the driver's structure and the COPY road give it.
// `column` is the source's identifier, quoted as it needs; `type` the
// catalogue's type name or declared type, in any case.
inline std::string PostgreSqlStampItem(const std::string& type, const std::string& column)
{
    const std::string t = Vqe::AsciiLower(type);
    const bool zoned = t.find("tz") != std::string::npos ||
        (t.find("with time zone") != std::string::npos && t.find("without") == std::string::npos);
    if (zoned)
        return "(" + column + " AT TIME ZONE current_setting('TimeZone'))::varchar(64)";
    return column + "::varchar(64)";
}

// A sequence's last_value and is_called as the catalogue's text gives them,
// taken only where both can stand in SQL as they are written: a whole
// number a bigint holds, and true or false.
inline bool PostgreSqlSequenceState(const std::string& lastValue, const std::string& isCalled)
{
    std::int64_t value = 0;
    const char* end = lastValue.data() + lastValue.size();
    const auto read = std::from_chars(lastValue.data(), end, value);
    return !lastValue.empty() && read.ec == std::errc() && read.ptr == end && (isCalled == "true" || isCalled == "false");
}
