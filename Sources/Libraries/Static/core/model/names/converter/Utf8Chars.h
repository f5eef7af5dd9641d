// Character-wise views of a name for the converter's walks, which delete and
// insert whole characters and must see each character's byte length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace names {

// The characters of a text as byte strings; a stray continuation byte joins
// the character before it, so no byte is lost.
inline std::vector<std::string> SplitChars(std::string_view text)
{
    std::vector<std::string> out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) == 0x80 && !out.empty())
            out.back() += c;
        else
            out.emplace_back(1, c);
    }
    return out;
}

inline std::string JoinChars(const std::vector<std::string>& chars, std::size_t from = 0)
{
    std::string out;
    for (std::size_t i = from; i < chars.size(); ++i)
        out += chars[i];
    return out;
}

// The code point of one well-formed UTF-8 character.
inline std::uint32_t DecodeChar(const std::string& c)
{
    const auto b0 = static_cast<unsigned char>(c[0]);
    if (b0 < 0x80 || c.size() == 1)
        return b0;
    std::uint32_t cp = c.size() == 2 ? (b0 & 0x1F) : c.size() == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (std::size_t i = 1; i < c.size(); ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(c[i]) & 0x3F);
    return cp;
}

} // namespace names
