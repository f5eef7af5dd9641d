// The REAL values of a SQLite script as the shortest texts of their doubles.
#include "reading/scripts/RealTexts.h"

#include "reading/scripts/SqliteText.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace reading {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A byte of a bare name of SQLite's (letters, digits, _ and $, and every
// byte of a character beyond ASCII).
bool IsNameByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || b >= 0x80;
}

// The digits of a number's mantissa that carry its value: from its first
// digit that is not 0.
std::size_t SignificantDigits(std::string_view mantissa)
{
    std::size_t count = 0;
    bool begun = false;
    for (char c : mantissa) {
        if (!IsDigit(c))
            continue;
        if (c != '0')
            begun = true;
        if (begun)
            ++count;
    }
    return count;
}

// The shortest text of the double that `number` reads as, or "" where it
// keeps its text.
std::string Shortest(std::string_view number, std::size_t mantissaLength)
{
    // Seventeen digits tell every double apart; a text of no more is as
    // its writer chose it.
    if (SignificantDigits(number.substr(0, mantissaLength)) <= 17)
        return {};
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return {};
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value);
    if (written.ec != std::errc())
        return {};
    std::string shortest(text, written.ptr);
    // A REAL stays one: 3.0000000000000000000 is 3.0, not the integer 3,
    // which SQLite would read as an INTEGER and a text column keep so.
    if (shortest.find_first_of(".eE") == std::string::npos)
        shortest += ".0";
    return shortest;
}

} // namespace

std::string ShortestRealTexts(const std::string& script)
{
    std::string out;
    out.reserve(script.size());
    std::size_t i = 0;
    const std::size_t n = script.size();
    while (i < n) {
        const char c = script[i];
        std::size_t next = i + 1;
        if (const std::size_t skipped = SqliteQuotedOrCommentEnd(script, i); skipped != std::string::npos) {
            next = skipped;
        } else if (IsDigit(c) || (c == '.' && i + 1 < n && IsDigit(script[i + 1]))) {
            std::size_t j = i;
            while (j < n && IsDigit(script[j]))
                ++j;
            bool real = false;
            if (j < n && script[j] == '.') {
                real = true;
                ++j;
                while (j < n && IsDigit(script[j]))
                    ++j;
            }
            const std::size_t mantissa = j - i;
            if (j < n && (script[j] == 'e' || script[j] == 'E')) {
                std::size_t k = j + 1;
                if (k < n && (script[k] == '+' || script[k] == '-'))
                    ++k;
                if (k < n && IsDigit(script[k])) {
                    real = true;
                    while (k < n && IsDigit(script[k]))
                        ++k;
                    j = k;
                }
            }
            // A number run on into a name (0x1F, 1abc) is a word, which
            // stays whole.
            if (j < n && IsNameByte(script[j])) {
                while (j < n && IsNameByte(script[j]))
                    ++j;
                real = false;
            }
            if (real) {
                const std::string shortest = Shortest(std::string_view(script).substr(i, j - i), mantissa);
                if (!shortest.empty()) {
                    out += shortest;
                    i = j;
                    continue;
                }
            }
            next = j;
        } else if (IsNameByte(c)) {
            while (next < n && IsNameByte(script[next]))
                ++next;
        }
        out.append(script, i, next - i);
        i = next;
    }
    return out;
}

} // namespace reading
