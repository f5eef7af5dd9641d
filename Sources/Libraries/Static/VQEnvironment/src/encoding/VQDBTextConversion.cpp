// Wide/narrow helpers and UTF-8 checks of the database model.
#include "encoding/VQDBTextConversion.h"

#include "encoding/WideConversion.h"
#include "strings/u8string.h"

#include <utf8.h>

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
    // Strict: no over-long form, no surrogate, nothing past U+10FFFF.
    return utf8::is_valid(text.begin(), text.end());
}

} // namespace VQDB
