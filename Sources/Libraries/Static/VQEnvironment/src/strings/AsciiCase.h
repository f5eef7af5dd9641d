// The letter case of the ASCII letters alone, for keywords, names and
// markers that are compared without regard to case while every other byte
// (those of UTF-8 text included) stays as it is. The one pair of ASCII case
// changers of the plug-ins; U8CString's MakeUpper and MakeLower are the
// Unicode ones.
#pragma once

#include <string>

namespace Vqe {

inline std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

inline std::string AsciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace Vqe
