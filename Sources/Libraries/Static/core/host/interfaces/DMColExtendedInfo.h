// The identity row buffer that the table DDL generator hands to the
// result-set connection's identity query (ISupportLegacyDBConnection): the
// connection binds result columns 1 to 4 into it. An indicator of -1 means
// NULL; the wide columns hold UTF-16 code units as ODBC's SQLWCHAR does.
#pragma once

#include <cstdint>

struct DMColExtendedInfo {
    char16_t columnName[1025] = {};  // result column 1
    long columnNameIndicator = -1;
    double start = 0;                // result column 2
    long startIndicator = -1;
    double increment = 0;            // result column 3
    long incrementIndicator = -1;
    char16_t generation[3] = {};     // result column 4
    long generationIndicator = -1;
};
