// Code-point lists, code page 1252, escapes and character-set widths.
#include "encoding/CodePointLists.h"

#include "encoding/UTF8Converters.h"
#include "encoding/WideConversion.h"
#include "platform/Compat.h"
#include "strings/U8CString.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <locale>
#include <sstream>

namespace VQDB {

// Numbers a wide text element by element, so what the list holds depends on what one wchar_t
// holds. The comma goes before each item but the first: 0x41 and 0x20AC in base 16 give "41,20AC",
// and an empty text gives an empty list.
std::string GetUTF8ListFromString(const std::wstring& text, int base)
{
    std::string out;
    char number[16];
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto v = static_cast<unsigned>(text[k]);
        std::snprintf(number, sizeof number, base == 16 ? "%X" : "%u", v);
        if (k) out += ',';
        out += number;
    }
    return out;
}

std::string ConvertUTF8ListToString(const std::wstring& list, int base)
{
    const Vqe::U8CString items(list.c_str());
    std::string out;
    int position = 0;
    // Tokenize moves position forward, and the first empty token ends the loop.
    for (Vqe::U8CString item = items.Tokenize(",", position); !item.IsEmpty(); item = items.Tokenize(",", position)) {
        const auto value = static_cast<std::int32_t>(std::strtol(item.c_str(), nullptr, base));
        char buf[4];
        const char* end = Vqe::Encoding::UTF8::cp2UTF8(static_cast<std::uint32_t>(value), buf);
        // The length comes from the end pointer and not from a terminator, so a value of 0 stays
        // in the text as one NUL byte: "zz" in base 16 has no digits, reads as 0 and appends that
        // byte.
        out.append(buf, static_cast<std::size_t>(end - buf));
    }
    return out;
}

std::string ConvertUTF8ListToString(const std::string& list, int base)
{
    return ConvertUTF8ListToString(Vqe::UTF8ToWide(std::string_view(list)), base);
}

unsigned int GetACP() { return Vqe::Compat::GetACP(); }

bool DoesCodePageRequireUnicode(bool flag)
{
    switch (GetACP()) {
    case 850:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
        return true;
    case 1251:
        return flag;
    default:
        return false;
    }
}

int CP1252ToUnicode(int value)
{
    // 0x80-0x9F of Windows-1252; 0 marks the undefined positions.
    static constexpr int kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // The table starts at 0x80, so 0x80 reads index 0 (0x20AC) and 0x9F reads index 31 (0x0178).
    // The range check keeps the index inside the 32 entries.
    if (value >= 0x80 && value <= 0x9F) return kHigh[value - 0x80];
    return value;
}

std::string CP1252ToUnicode(unsigned char byte, char fill, int width)
{
    std::ostringstream out;
    // The width covers the digits alone, since "~u" is put in front afterwards: 0x41 with a blank
    // fill and width 3 gives "~u 41".
    out << std::hex << std::setw(width) << std::setfill(fill) << CP1252ToUnicode(static_cast<int>(byte));
    return "~u" + out.str();
}

std::wstring UTF8ToUnicode(int value, wchar_t fill, int width)
{
    std::wostringstream out;
    out << std::hex << std::uppercase << std::setw(width) << std::setfill(fill) << value;
    return out.str();
}

int GetMySQLCharsetMaxSize(const char* charset)
{
    static constexpr struct {
        const char* name;
        int bytes;
    } kSets[] = {
        {"utf8mb4", 4}, {"utf8", 3}, {"ujis", 3},  {"eucjpms", 3}, {"ucs2", 2},
        {"sjis", 2},    {"gbk", 2},  {"euckr", 2}, {"cp932", 2},   {"big5", 2},
    };
    if (!charset) return 1;
    // A default-constructed locale is a copy of the program's current global one, so the case
    // folding below follows that.
    const std::locale global;
    const std::size_t n = std::strlen(charset);
    for (const auto& set : kSets) {
        // Comparing lengths first keeps "utf" from matching "utf8" and lets k index both names
        // without running past either.
        if (std::strlen(set.name) != n) continue;
        bool same = true;
        for (std::size_t k = 0; k < n && same; ++k)
            same = std::toupper(charset[k], global) == std::toupper(set.name[k], global);
        if (same) return set.bytes;
    }
    return 1;
}

} // namespace VQDB
