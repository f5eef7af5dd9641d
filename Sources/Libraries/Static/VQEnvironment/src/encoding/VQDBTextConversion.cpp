// Wide/narrow helpers and UTF-8 checks of the database model.
#include "encoding/VQDBTextConversion.h"

#include "encoding/WideConversion.h"
#include "strings/u8string.h"


#include <cstdint>
#include <cstring>

namespace VQDB {

std::wstring s2ws(const std::string& text) { return Vqe::UTF8ToWide(std::string_view(text.c_str())); }

std::string ws2s(const std::wstring& text) { return std::string(Vqe::WideToUTF8(text).bytes()); }

std::string WCSToMBS(const wchar_t* text, std::size_t)
{
    if (!text) return std::string();
    return std::string(Vqe::WideToUTF8(std::wstring_view(text)).bytes());
}

void WideToMultibyteUTF8(const wchar_t* text, std::size_t, char** out, int* outLength)
{
    const std::string bytes = WCSToMBS(text);
    char* array = new char[bytes.size() + 1];
    std::memcpy(array, bytes.data(), bytes.size());
    array[bytes.size()] = '\0';
    *out = array;
    *outLength = static_cast<int>(bytes.size());
}

void UTF8Toisolat1(const char* in, std::string& out) { out.assign(in ? in : ""); }

void isolat1ToUTF8(const std::string& in, std::string& out) { out = in; }

void isolat1ToUTF8(const std::string& in, Vqe::u8string& out) { out = Vqe::u8string(in); }

bool IsUtf8(const char* text)
{
    return text && std::strlen(text) >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0;
}

bool IsValidUTF8(const std::string& text)
{
    // Strict: no over-long form, no surrogate, nothing past U+10FFFF. A loop
    // over the bytes, as utf8::is_valid reads them: its iterator form cost a
    // debug build some calls a byte, where the converter checks its options
    // document (a good part of a megabyte) for every helper stylesheet and
    // every script it reads.
    const auto* at = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = at + text.size();
    while (at < end) {
        const unsigned char lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        std::size_t follow = 0;
        std::uint32_t point = 0;
        if ((lead & 0xE0) == 0xC0) {
            follow = 1;
            point = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            follow = 2;
            point = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            follow = 3;
            point = lead & 0x07u;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - at) <= follow)
            return false;
        for (std::size_t i = 1; i <= follow; ++i) {
            if ((at[i] & 0xC0) != 0x80)
                return false;
            point = point << 6 | (at[i] & 0x3Fu);
        }
        static constexpr std::uint32_t kShortest[4] = {0, 0x80, 0x800, 0x10000};
        if (point < kShortest[follow] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        at += follow + 1;
    }
    return true;
}

} // namespace VQDB
