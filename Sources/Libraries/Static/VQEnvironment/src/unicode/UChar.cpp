// Code-point classification through the C library.
#include "unicode/UChar.h"

#include <cctype>
#include <clocale>
#include <cwctype>
#include <locale.h>

namespace Vqe {

bool UChar::isspace(std::uint32_t cp) noexcept { return (cp >= 9 && cp <= 13) || cp == 32; }

bool UChar::iswspace(std::uint32_t cp) noexcept
{
    if (cp <= 0xFF) return std::isspace(static_cast<int>(cp)) != 0;
    return cp == 0x1680 || cp == 0x180E || (cp >= 0x2000 && cp <= 0x2006) || (cp >= 0x2008 && cp <= 0x200A) ||
           cp == 0x2028 || cp == 0x2029 || cp == 0x205F || cp == 0x3000;
}

bool UChar::isalnum(std::uint32_t cp) noexcept { return cp <= 0xFF && std::isalnum(static_cast<int>(cp)) != 0; }

bool UChar::iswalnum(std::uint32_t cp) noexcept
{
    return cp <= 0xFFFF && std::iswalnum(static_cast<wint_t>(cp)) != 0;
}

namespace {

// Loading a locale reads a dozen files and maps them: made once per process
// and kept, since names are checked a character at a time (the initialisation
// of a function-local static is thread-safe).
locale_t NamesLocale() noexcept
{
    static const locale_t loc = [] {
        locale_t l = newlocale(LC_ALL_MASK, "en_US.UTF8", static_cast<locale_t>(nullptr));
        if (!l) l = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return loc;
}

} // namespace

bool UChar::iswalnum_l(std::uint32_t cp) noexcept
{
    const locale_t loc = NamesLocale();
    if (!loc) return std::iswalnum(static_cast<wint_t>(cp)) != 0;
    return ::iswalnum_l(static_cast<wint_t>(cp), loc) != 0;
}

bool UChar::iswalpha(std::uint32_t cp) noexcept { return std::iswalpha(static_cast<wint_t>(cp)) != 0; }

bool UChar::iswdigit(std::uint32_t cp) noexcept { return std::iswdigit(static_cast<wint_t>(cp)) != 0; }

} // namespace Vqe
