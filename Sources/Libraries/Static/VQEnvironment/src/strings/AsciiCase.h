// The letter case of the ASCII letters alone, for keywords, names and
// markers that are compared without regard to case while every other byte
// (those of UTF-8 text included) stays as it is. The one pair of ASCII case
// changers of the plug-ins; U8CString's MakeUpper and MakeLower are the
// Unicode ones.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace Vqe {

// An ASCII capital as its small letter; every other byte as it is.
inline char AsciiLowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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
        c = AsciiLowerByte(c);
    return text;
}

// Equal when the ASCII letters are taken without their case; whatever the
// process's locale, every other byte must match as it is.
inline bool AsciiSameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLowerByte(a[i]) != AsciiLowerByte(b[i]))
            return false;
    return true;
}

// Whether `text` holds `lowerWord` (lower-case ASCII) with its ASCII letters
// in any case, read in place.
inline bool AsciiContainsNoCase(std::string_view text, std::string_view lowerWord)
{
    const auto same = [](char c, char word) { return AsciiLowerByte(c) == word; };
    return std::search(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(), same) != text.end();
}

} // namespace Vqe
