// Wide/narrow helpers and UTF-8 checks of the database model.
#include "encoding/VQDBTextConversion.h"

#include "encoding/WideConversion.h"
#include "strings/u8string.h"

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
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        std::size_t trailing;
        std::uint32_t value;
        std::uint32_t min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            trailing = 1, value = c & 0x1F, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            trailing = 2, value = c & 0x0F, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            trailing = 3, value = c & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (n - i - 1 < trailing) return false;
        for (std::size_t k = 1; k <= trailing; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            value = (value << 6) | (p[i + k] & 0x3F);
        }
        if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
        i += trailing + 1;
    }
    return true;
}

} // namespace VQDB
