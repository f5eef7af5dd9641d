// The select item that reads a PostgreSQL date or time stamp over ODBC: the
// export query of the converter and the exporter's rewritten one (long
// values last) read such a column through the same item.
#pragma once

#include "strings/AsciiCase.h"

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
