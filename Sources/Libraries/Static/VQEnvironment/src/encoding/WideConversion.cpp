// UTF-8 <-> wide strings of UTF-16 code units.
#include "encoding/WideConversion.h"

#include "encoding/LenientUtf.h"

namespace Vqe {

std::wstring UTF8ToWide(const U8CString& text) { return UTF8ToWide(text.bytes()); }

std::wstring UTF8ToWide(std::string_view text) { return lenient::utf8_to_utf16_units<std::wstring>(text); }

U8CString WideToUTF8(std::wstring_view text)
{
    std::string out;
    // One byte for each element is exact for ASCII; other text makes the string grow.
    out.reserve(text.size());
    // Elements are converted singly: 0xD83D 0xDE00 gives two U+FFFD, six bytes in all.
    for (wchar_t w : text) lenient::append_utf8(out, lenient::scalar_or_replacement(static_cast<std::uint32_t>(w)));
    return U8CString(std::string_view(out));
}

} // namespace Vqe
