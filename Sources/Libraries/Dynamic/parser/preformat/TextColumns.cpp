#include "preformat/TextColumns.h"

#include "strings/AsciiCase.h"

#include <algorithm>

#include "unicode/ByteEscapes.h"

namespace vqparser::preformat {

std::u32string Decode(std::string_view text)
{
    return Vqe::decode_keeping_bytes(text);
}

std::string Encode(std::u32string_view text)
{
    return Vqe::encode_keeping_bytes(text);
}

std::u32string Columns(const std::u32string& line, size_t first, size_t count)
{
    if (first >= line.size())
        return {};
    return line.substr(first, count);
}

static char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string ToUpper(std::string text) { return Vqe::AsciiUpper(std::move(text)); }

std::string TrimLeft(std::string_view text, std::string_view chars)
{
    const size_t b = text.find_first_not_of(chars);
    return b == std::string_view::npos ? std::string() : std::string(text.substr(b));
}

std::string TrimRight(std::string_view text, std::string_view chars)
{
    const size_t e = text.find_last_not_of(chars);
    return e == std::string_view::npos ? std::string() : std::string(text.substr(0, e + 1));
}

std::string Trim(std::string_view text, std::string_view chars) { return TrimLeft(TrimRight(text, chars), chars); }

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return text;
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size())
        out.append(text, pos, hit - pos).append(to);
    out.append(text, pos, std::string::npos);
    return out;
}

} // namespace vqparser::preformat
