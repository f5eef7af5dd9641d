// Classification of single code points for the text string and its
// callers. The narrow forms answer only for code points up to 0xFF and the
// wide forms defer to the C library's wide classification, either in the
// process's current locale or in "en_US.UTF8".
#pragma once

#include <cstdint>

namespace Vqe {

class UChar {
public:
    // 9 to 13 and 32.
    static bool isspace(std::uint32_t cp) noexcept;
    // Byte white space of the platform up to 0xFF, and the Unicode spaces
    // other than the no-break ones (U+00A0, U+2007, U+202F).
    static bool iswspace(std::uint32_t cp) noexcept;
    static bool isalnum(std::uint32_t cp) noexcept;
    // Current locale, code points up to 0xFFFF.
    static bool iswalnum(std::uint32_t cp) noexcept;
    // In "en_US.UTF8", loaded on the first call and kept. Should the host
    // lack that locale, "C.UTF-8" answers instead, and failing that the
    // current one.
    static bool iswalnum_l(std::uint32_t cp) noexcept;
    static bool iswalpha(std::uint32_t cp) noexcept;
    static bool iswdigit(std::uint32_t cp) noexcept;
};

} // namespace Vqe
