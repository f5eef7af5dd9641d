// GLib glue for the Unicode data of the string types.
#include "unicode/UnicodeData.h"

#include "unicode/CodePoint.h"

#include <glib.h>

#include <cstring>
#include <memory>
#include <new>

namespace Vqe {

namespace {

std::size_t text_length(const char* text, std::ptrdiff_t length)
{
    return length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
}

struct GFree {
    void operator()(void* p) const noexcept { g_free(p); }
};

} // namespace

std::uint32_t UnicodeToUpper(std::uint32_t cp) noexcept { return g_unichar_toupper(cp); }

std::uint32_t UnicodeToLower(std::uint32_t cp) noexcept { return g_unichar_tolower(cp); }

char* utf8_casefold(const char* text, std::ptrdiff_t length)
{
    if (!text) return nullptr;
    const std::size_t n = text_length(text, length);
    const char* end = text + n;
    const char* valid_end = nullptr;
    if (g_utf8_validate(text, static_cast<gssize>(n), &valid_end)) return g_utf8_casefold(text, static_cast<gssize>(n));

    // Fold each well-formed run on its own and keep the bytes between the
    // runs as they are: GLib's folding steps by lead-byte widths and would
    // otherwise walk past the end of a cut-off sequence.
    std::string folded;
    const char* p = text;
    while (p < end) {
        g_utf8_validate(p, static_cast<gssize>(end - p), &valid_end);
        if (valid_end > p) {
            std::unique_ptr<char, GFree> run(g_utf8_casefold(p, static_cast<gssize>(valid_end - p)));
            folded += run.get();
            p = valid_end;
        }
        if (p < end) folded += *p++;
    }
    char* out = static_cast<char*>(g_malloc(folded.size() + 1));
    std::memcpy(out, folded.data(), folded.size());
    out[folded.size()] = '\0';
    return out;
}

char* utf8_normalize(const char* text, std::ptrdiff_t length, NormalizeMode mode)
{
    if (!text) return nullptr;
    const std::size_t n = text_length(text, length);
    if (!g_utf8_validate(text, static_cast<gssize>(n), nullptr)) return nullptr;
    return g_utf8_normalize(text, static_cast<gssize>(n), static_cast<GNormalizeMode>(static_cast<int>(mode)));
}

std::uint32_t* utf8_to_ucs4_fast(const char* text, std::size_t length, std::size_t* count)
{
    if (!text) text = "";
    const std::size_t n = length == static_cast<std::size_t>(-1) ? std::strlen(text) : length;
    glong items = 0;
    if (g_utf8_validate(text, static_cast<gssize>(n), nullptr)) {
        gunichar* out = g_utf8_to_ucs4_fast(text, static_cast<glong>(n), &items);
        if (count) *count = static_cast<std::size_t>(items);
        return out;
    }
    // GLib's fast decoder does no checking at all: decode ill-formed text
    // here, within its bytes.
    auto* out = static_cast<std::uint32_t*>(g_malloc((n + 1) * sizeof(std::uint32_t)));
    const char* p = text;
    const char* end = text + n;
    std::size_t k = 0;
    while (p < end) {
        std::size_t len = 0;
        out[k++] = utf8_to_codepoint(p, end, len);
        p += len ? len : 1;
    }
    out[k] = 0;
    if (count) *count = k;
    return out;
}

void utf8_free(void* p) noexcept { g_free(p); }

std::string casefold_impl(const char* text, std::ptrdiff_t length)
{
    std::unique_ptr<char, GFree> folded(utf8_casefold(text, length));
    return folded ? std::string(folded.get()) : std::string();
}

} // namespace Vqe
