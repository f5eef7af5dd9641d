// Text case mapping with the Turkic tailoring of the dotted and dotless i.
#include "unicode/CaseMapping.h"

#include "unicode/CodePoint.h"

namespace Vqe {

namespace {

constexpr std::uint32_t kSmallI = 0x0069;
constexpr std::uint32_t kCapitalI = 0x0049;
constexpr std::uint32_t kFullwidthCapitalI = 0xFF29;
constexpr std::uint32_t kCapitalIWithDot = 0x0130;
constexpr std::uint32_t kSmallDotlessI = 0x0131;
constexpr std::uint32_t kCombiningDotAbove = 0x0307;

// Counts every byte but writes only when there is a buffer, so the measuring pass and the writing
// pass run the same code and reach the same total.
class Emitter {
public:
    explicit Emitter(char* out) : out_(out) {}
    void codepoint(std::uint32_t cp)
    {
        char buf[4];
        char* e = utf8_from_codepoint(cp, buf);
        bytes(buf, static_cast<std::size_t>(e - buf));
    }
    void bytes(const char* p, std::size_t n)
    {
        if (out_)
            for (std::size_t i = 0; i < n; ++i) out_[total_ + i] = p[i];
        total_ += n;
    }
    std::size_t total() const { return total_; }

private:
    char* out_;
    std::size_t total_ = 0;
};

// Walks the text one code point at a time and leaves the output to map. The map gets the read
// position by reference, already past the current code point, so that it can look ahead and
// consume what follows.
template <class Map>
std::size_t map_text(const char* text, std::size_t length, char* out, Map map)
{
    Emitter emit(out);
    if (!text) return 0;
    const char* p = text;
    const char* end = text + length;
    while (p < end) {
        std::size_t len = 0;
        const std::uint32_t cp = utf8_to_codepoint(p, end, len);
        // A length of 0 marks bytes that do not decode. Copying one and stepping past it
        // guarantees progress and lets decoding resume at the next byte.
        if (len == 0) {
            // Not a complete sequence: no case, kept as it is.
            emit.bytes(p, 1);
            ++p;
            continue;
        }
        p += len;
        map(cp, p, end, emit);
    }
    return emit.total();
}

} // namespace

std::size_t utf8_to_uppercase(const char* text, std::size_t length, char* out, Locale locale)
{
    const bool turkic = locale == Locale::Turkic;
    return map_text(text, length, out, [turkic](std::uint32_t cp, const char*&, const char*, Emitter& emit) {
        if (turkic && cp == kSmallI)
            emit.codepoint(kCapitalIWithDot);
        else
            emit.codepoint(UnicodeToUpper(cp));
    });
}

std::size_t utf8_to_lowercase(const char* text, std::size_t length, char* out, Locale locale)
{
    const bool turkic = locale == Locale::Turkic;
    return map_text(text, length, out, [turkic](std::uint32_t cp, const char*& p, const char* end, Emitter& emit) {
        if (turkic && (cp == kCapitalI || cp == kFullwidthCapitalI)) {
            std::size_t len = 0;
            if (p < end && utf8_to_codepoint(p, end, len) == kCombiningDotAbove) {
                // Consumes the combining dot, which the small i already shows: the three bytes 49
                // CC 87 become the single byte 69. Left in place, it would be emitted as a second
                // dot.
                p += len;
                emit.codepoint(kSmallI);
            } else {
                emit.codepoint(kSmallDotlessI);
            }
        } else if (turkic && cp == kCapitalIWithDot) {
            emit.codepoint(kSmallI);
        } else {
            emit.codepoint(UnicodeToLower(cp));
        }
    });
}

} // namespace Vqe
