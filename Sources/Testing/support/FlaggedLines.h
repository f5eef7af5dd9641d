// The lines of a source script that a converted text writes back as
// unconverted statements, for tests that compare which statements a
// conversion flagged.
#pragma once

#include <cstdlib>
#include <set>
#include <string>

namespace morvane::testing {

// The line numbers of the "-- Unconverted statement (line N" comments.
inline std::set<int> FlaggedLines(const std::string& text)
{
    static const std::string kFlag = "-- Unconverted statement (line ";
    std::set<int> lines;
    for (size_t at = text.find(kFlag); at != std::string::npos; at = text.find(kFlag, at + 1))
        lines.insert(std::atoi(text.c_str() + at + kFlag.size()));
    return lines;
}

} // namespace morvane::testing
