// UTF-8 <-> wide strings of UTF-16 code units.
#include "encoding/WideConversion.h"

#include "encoding/LenientUtf.h"

namespace Vqe {

std::wstring UTF8ToWide(const U8CString& text) { return UTF8ToWide(text.bytes()); }

std::wstring UTF8ToWide(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    lenient::for_each_codepoint(text, [&out](char32_t cp) {
        if (cp < 0x10000) {
            out += static_cast<wchar_t>(cp);
        } else {
            out += static_cast<wchar_t>(0xD800 | ((cp - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 | (cp & 0x3FF));
        }
    });
    return out;
}

U8CString WideToUTF8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text) lenient::append_utf8(out, lenient::scalar_or_replacement(static_cast<std::uint32_t>(w)));
    return U8CString(std::string_view(out));
}

} // namespace Vqe
