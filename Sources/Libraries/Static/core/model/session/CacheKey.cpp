/*
 * Joins the parts into one key text, a null part counting as empty: "", "s", kind 0 and "t" give
 * "|s|0|t".
 */
#include "session/CacheKey.h"

#include <string>

CACH_KEY::CACH_KEY(int identifierCase, long kind, const char* part1, const char* part2, const char* part3)
{
    std::string joined = part1 ? part1 : "";
    joined += '|';
    joined += part2 ? part2 : "";
    joined += '|';
    joined += std::to_string(kind);
    joined += '|';
    joined += part3 ? part3 : "";
    text = Vqe::U8CString(joined.c_str());
    if (identifierCase == 4)
        text.MakeUpper();
}
