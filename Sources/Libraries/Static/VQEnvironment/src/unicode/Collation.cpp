// Locale collation of NFKC-normalised texts.
#include "unicode/Collation.h"

#include "unicode/UnicodeData.h"

#include <cstring>
#include <memory>

namespace Vqe {

namespace {
struct Free {
    void operator()(char* p) const noexcept { utf8_free(p); }
};
} // namespace

int utf8_collate(const char* a, const char* b) { return utf8_collate(a, -1, b, -1); }

int utf8_collate(const char* a, std::ptrdiff_t alen, const char* b, std::ptrdiff_t blen)
{
    if (!a || !b) return 0;
    std::unique_ptr<char, Free> na(utf8_normalize(a, alen, NormalizeMode::NFKC));
    std::unique_ptr<char, Free> nb(utf8_normalize(b, blen, NormalizeMode::NFKC));
    return std::strcoll(na ? na.get() : "", nb ? nb.get() : "");
}

} // namespace Vqe
