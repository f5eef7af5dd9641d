// The key of a session's object cache and name maps: part1 "|" part2 "|"
// kind "|" part3, upper-cased when the identifier-case code is 4 (mixed), so
// that such look-ups ignore letter case. Keys order by their bytes.
#pragma once

#include "strings/U8CString.h"

struct CACH_KEY {
    CACH_KEY(int identifierCase, long kind, const char* part1, const char* part2, const char* part3);

    Vqe::U8CString text;

    bool operator<(const CACH_KEY& other) const { return text < other.text; }
};
