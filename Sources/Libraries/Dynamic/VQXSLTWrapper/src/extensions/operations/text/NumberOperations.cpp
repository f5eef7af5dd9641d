// Number and character conversions: hexadecimal and other bases, character
// codes to characters or their escape names, "\u" escapes, hexadecimal
// escapes of string literals as CHAR(n) terms, and two arithmetic helpers.
#include "extensions/Extensions.h"
#include "strings/HexDigit.h"

#include <pcre.h>
#include <utf8.h>

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "extensions/operations/text/CodePoints.h"
#include "runtime/logging/LogWrapper.h"
#include "unicode/CodePoint.h"

namespace xsltwrap {

namespace {

bool IsControlSymbol(int code) { return (code >= 0 && code <= 31) || code == 39 || code == 127; }

std::string ControlCode2Str(int code)
{
    static const char* const kNamed[] = {"\\a", "\\b", "\\t", "\\n", "\\v", "\\f", "\\r"};
    if (code == 0)
        return "\\0";
    if (code >= 7 && code <= 13)
        return kNamed[code - 7];
    if (code == 39)
        return "\\'";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "\\x%x", static_cast<unsigned>(code));
    return buffer;
}

std::string EncodeUtf8(uint32_t cp)
{
    std::string out;
    Vqe::utf8_append(out, cp);
    return out;
}

// A double given as a code: NaN and values past the int range have none.
bool ToCode(double value, int& code)
{
    if (std::isnan(value) || value <= static_cast<double>(INT_MIN) - 1.0 || value >= static_cast<double>(INT_MAX) + 1.0)
        return false;
    code = static_cast<int>(value);
    return true;
}

// The digits as an unsigned 32-bit number, modulo 2^32, up to the first
// character that is no hexadecimal digit.
uint32_t ReadHex32(std::string_view digits)
{
    uint32_t value = 0;
    for (char c : digits) {
        const int d = Vqe::HexDigitValue(c);
        if (d < 0)
            break;
        value = value * 16u + static_cast<uint32_t>(d);
    }
    return value;
}

long ReadBase(const Vqe::U8CString& base) { return std::strtol(base.c_str(), nullptr, 10); }

} // namespace

// Only a lower-case "0x" prefix counts; the value is shown as a signed
// 32-bit number, so "0xFFFFFFFF" gives "-1".
Vqe::U8CString Extensions::HexToInt(const Vqe::U8CString& text)
{
    std::string trimmed = text.str();
    while (!trimmed.empty() && text::IsWhiteByte(trimmed.back()))
        trimmed.pop_back();
    size_t first = 0;
    while (first < trimmed.size() && text::IsWhiteByte(trimmed[first]))
        ++first;
    trimmed.erase(0, first);
    if (trimmed.compare(0, 2, "0x") != 0)
        return Vqe::U8CString();
    size_t at = 2;
    while (at < trimmed.size() && text::IsWhiteByte(trimmed[at]))
        ++at;
    const int32_t value = static_cast<int32_t>(ReadHex32(std::string_view(trimmed).substr(at)));
    return std::to_string(value);
}

// Read as a signed 32-bit decimal number, written as the upper-case
// hexadecimal of its two's complement. A text with no leading number gives "0".
Vqe::U8CString Extensions::IntToHex(const Vqe::U8CString& text)
{
    if (text.IsEmpty())
        return Vqe::U8CString();
    const long long read = std::strtoll(text.c_str(), nullptr, 10);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%X", static_cast<uint32_t>(static_cast<uint64_t>(read)));
    return buffer;
}

uint64_t Extensions::HexToNumber(const Vqe::U8CString& text)
{
    return std::strtoull(text.c_str(), nullptr, 16);
}

Vqe::U8CString Extensions::HexToBin(const Vqe::U8CString& text)
{
    static const char* const kNibbles[] = {"0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
                                           "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111"};
    std::string bits;
    for (const std::string& point : text::SplitCodePoints(text.bytes())) {
        const char c = text::SingleChar(point);
        const int d = Vqe::HexDigitValue(c);
        if (d < 0) {
            CLogWrapper::WriteTraceF("\nTranslator> HexToBin, invalid hexadecimal digit %c.", c);
            return Vqe::U8CString();
        }
        bits += kNibbles[d];
    }
    return bits;
}

// A string literal's text with hexadecimal escapes as quoted pieces joined
// with CHAR(n) terms. "\x0D" and "\x0A" take exactly two digits; every
// other escape takes the longest run of digits.
Vqe::U8CString Extensions::ConvertHexNumToChar(const Vqe::U8CString& input)
{
    CLogWrapper::WriteTraceF("\nConvertHexNumToChar input: %s", input.c_str());
    const char* error = nullptr;
    int errorOffset = 0;
    pcre* pattern = pcre_compile("\\\\[xX](0[dDaA]|[0-9a-fA-F]+)", 0, &error, &errorOffset, nullptr);
    if (!pattern)
        throw std::runtime_error(std::string("ConvertHexNumToChar: ") + (error ? error : "pattern"));
    std::string text = input.str();
    bool beganWithEscape = false, endedWithEscape = false;
    int vector[6];
    int from = 0;
    while (from <= static_cast<int>(text.size()) &&
           pcre_exec(pattern, nullptr, text.data(), static_cast<int>(text.size()), from, 0, vector, 6) >= 2) {
        const int start = vector[0], end = vector[1];
        const uint32_t value = ReadHex32(std::string_view(text).substr(vector[2], vector[3] - vector[2]));
        const bool atStart = start == 0, atEnd = end == static_cast<int>(text.size());
        const std::string n = std::to_string(value);
        std::string replacement = atStart && atEnd ? "CHAR(" + n + ")"
                                  : atStart        ? "CHAR(" + n + ") + '"
                                  : atEnd          ? "' + CHAR(" + n + ")"
                                                   : "' + CHAR(" + n + ") + '";
        beganWithEscape = beganWithEscape || atStart;
        endedWithEscape = endedWithEscape || atEnd;
        text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), replacement);
        from = start + static_cast<int>(replacement.size());
    }
    pcre_free(pattern);
    if (!beganWithEscape)
        text.insert(0, "'");
    if (!endedWithEscape)
        text += "'";
    CLogWrapper::WriteTraceF("\nConvertHexNumToChar output: %s", text.c_str());
    return text;
}

// Letters count from "A" = 10 without folding ("a" counts 42), every other
// character as its code minus "0"; the sum wraps modulo 2^64.
double Extensions::ConvertNumToDecimalBase(const Vqe::U8CString& number, const Vqe::U8CString& base)
{
    const uint64_t b = static_cast<uint64_t>(ReadBase(base));
    const std::vector<std::string> points = text::SplitCodePoints(number.bytes());
    uint64_t weight = 1, sum = 0;
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const char c = text::SingleChar(*it);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const uint64_t digit = static_cast<uint64_t>(static_cast<int64_t>(static_cast<unsigned char>(c)) - (letter ? 55 : 48));
        sum += digit * weight;
        weight *= b;
    }
    return static_cast<double>(sum);
}

// Bases outside 2 to 36 have no digit alphabet: they give the empty text.
Vqe::U8CString Extensions::ConvertDecimalNumToNewBase(const Vqe::U8CString& number, const Vqe::U8CString& base)
{
    uint64_t value = static_cast<uint64_t>(std::strtoll(number.c_str(), nullptr, 10));
    const long b = ReadBase(base);
    if (value == 0)
        return "0";
    if (b < 2 || b > 36)
        return Vqe::U8CString();
    std::string digits;
    while (value) {
        const int d = static_cast<int>(value % static_cast<uint64_t>(b));
        digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        value /= static_cast<uint64_t>(b);
    }
    return digits;
}

// Codes that have no character (below -128, above U+10FFFF, NaN) give the
// empty text.
Vqe::U8CString Extensions::Ascii2Str(double value)
{
    int code = 0;
    if (!ToCode(value, code) || code < -128)
        return Vqe::U8CString();
    if (IsControlSymbol(code))
        return ControlCode2Str(code);
    if (code < 0)
        return std::string(1, static_cast<char>(code + 256));
    if (code > 0x10FFFF)
        return Vqe::U8CString();
    return EncodeUtf8(static_cast<uint32_t>(code));
}

Vqe::U8CString Extensions::Unicode2Str(double value)
{
    int code = 0;
    if (!ToCode(value, code) || code < 0 || code > 0x10FFFF)
        return Vqe::U8CString();
    if (IsControlSymbol(code))
        return ControlCode2Str(code);
    return EncodeUtf8(static_cast<uint32_t>(code));
}

// Every UTF-16 unit from 127 up as "\u" and four upper-case hex digits, so
// a character beyond U+FFFF gives its two surrogates.
Vqe::U8CString Extensions::UTF8ToUnicodeCP(const Vqe::U8CString& text)
{
    if (text.IsEmpty())
        return Vqe::U8CString();
    std::u16string units;
    try {
        utf8::utf8to16(text.str().begin(), text.str().end(), std::back_inserter(units));
    } catch (const utf8::exception&) {
        throw std::range_error("wstring_convert::from_bytes");
    }
    std::string out;
    for (char16_t unit : units) {
        if (unit < 127) {
            out += static_cast<char>(unit);
            continue;
        }
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(unit));
        out += buffer;
    }
    return out;
}

double Extensions::PowerOfNum(double base, double value) { return std::log(value) / std::log(base); }

double Extensions::abs(double value) { return std::fabs(value); }

} // namespace xsltwrap
