/*
 * Edits, escapes, converts and matches short texts, with no state kept from one call to the next.
 * The C-style helpers write straight into the caller's buffer, while those on std::string, vectors
 * and U8CString build their result aside and then hand it over. Hexadecimal reading is shared by
 * the switch-value and hex decoders, and the word search compares upper-cased copies. The wildcard
 * match first escapes the whole pattern and then turns the wildcards back into regular expression
 * syntax. Trimming and UTF-8 upper-casing depend on the process's current locale.
 */
#include "texthelpers/StringHelpers.h"
#include "strings/HexDigit.h"

#include "runtime/logging/LogWrapper.h"

#include <cctype>
#include <cstring>
#include <cwctype>

#include <pcre.h>
#include <utf8.h>

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    if (from.empty())
        return text;
    // The search resumes behind the inserted text, so replacing "a" by "aa" ends. Unlike
    // str_replace, "aaaa" with "aa" replaced by "a" stops at "aa", because an occurrence formed by
    // a replacement is not taken up.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

char* str_replace(char* buffer, const char* search, const char* replacement)
{
    if (!buffer)
        return nullptr;
    if (!search || !*search || !replacement)
        return buffer;
    // The work is done on a copy that can grow and shrink; the buffer is written once, after the
    // loop.
    std::string text(buffer);
    const std::size_t searchLength = std::strlen(search);
    const std::size_t replacementLength = std::strlen(replacement);
    // Text before the last replacement, less what could start an occurrence
    // that runs into it, held no occurrence: searching again from there finds
    // what a search from the start would.
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(search, from);
        if (at == std::string::npos)
            break;
        text.replace(at, searchLength, replacement, replacementLength);
        // A new occurrence can begin at most searchLength - 1 bytes before the replacement. In
        // "xabcbcy" with "abc" replaced by "a", the first hit at 1 leaves "xabcy"; 1 is less than
        // 2, so the search restarts at 0 and finds the occurrence just formed, which gives "xay".
        from = at >= searchLength - 1 ? at - (searchLength - 1) : 0;
    }
    // The extra byte copies the terminator, without which a shortened text would keep its old
    // tail.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

char* str_replace_char(char* buffer, char c, char replacement)
{
    if (!buffer)
        return nullptr;
    for (char* p = buffer; *p; ++p) {
        if (*p == c)
            *p = replacement;
    }
    return buffer;
}

char* str_rtrim(char* buffer)
{
    if (!buffer)
        return nullptr;
    std::size_t n = std::strlen(buffer);
    while (n > 0) {
        const unsigned char c = static_cast<unsigned char>(buffer[n - 1]);
        // A blank counts as printable, so it needs its own test; tabs and line ends are caught by
        // isprint. The cast to unsigned char matters because isprint is undefined for negative
        // values.
        if (c != ' ' && std::isprint(c))
            break;
        --n;
    }
    buffer[n] = '\0';
    return buffer;
}

namespace {

// Changes only the ASCII letters, whatever the locale, so the bytes of multi-byte characters and
// the length stay as they were.
std::string upperAscii(const char* text)
{
    std::string s(text);
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Other white space, such as a tab, belongs to the item it touches.
bool isSeparator(char c)
{
    return c == ' ' || c == ',';
}

// The hexadecimal number at the start of the text, as far as it goes.
unsigned long leadingHex(const char* p, std::size_t maxDigits)
{
    unsigned long value = 0;
    // The terminator is tested before the digit, so maxDigits may exceed the text's length. "1G"
    // gives 1, and a text that starts with no digit gives 0.
    for (std::size_t i = 0; i < maxDigits && p[i] && Vqe::HexDigitValue(p[i]) >= 0; ++i)
        value = value * 16 + static_cast<unsigned long>(Vqe::HexDigitValue(p[i]));
    return value;
}

} // namespace

bool isWordInString(const char* list, const char* word)
{
    if (!list || !*list || !word || !*word)
        return false;
    const std::string l = upperAscii(list);
    const std::string w = upperAscii(word);
    // A hit inside a longer item is passed over and the search moves on by one byte. For "id" in
    // "USERID, ID" the hit at 4 fails because "R" precedes it; the one at 8 has a blank before it
    // and the end of the list after it.
    for (std::size_t at = l.find(w); at != std::string::npos; at = l.find(w, at + 1)) {
        const bool leftOk = at == 0 || isSeparator(l[at - 1]);
        const std::size_t end = at + w.size();
        const bool rightOk = end == l.size() || isSeparator(l[end]);
        if (leftOk && rightOk)
            return true;
    }
    return false;
}

char getchar_from_str(const char* text)
{
    if (!text)
        return 0;
    // Only the low byte is kept, so "0x141" also gives 'A'. Overflow on a long run of digits does
    // no harm, as unsigned arithmetic wraps and leaves the last two digits intact.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return static_cast<char>(leadingHex(text + 2, std::strlen(text + 2)) & 0xFF);
    return text[0];
}

void getstr_from_str(const char* input, char* output)
{
    if (!input || !output)
        return;
    // Each step writes one byte for one, two or four bytes read, so the output never needs more
    // room than the input with its terminator.
    char* out = output;
    const std::size_t n = std::strlen(input);
    std::size_t i = 0;
    while (i < n) {
        const char c = input[i];
        if (c == '\\' && i + 1 < n) {
            const char e = input[i + 1];
            // Zero stands for "no known escape" here, which works because none of the four escapes
            // decodes to it.
            const char decoded = e == '\\' ? '\\' : e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : 0;
            if (decoded) {
                *out++ = decoded;
                i += 2;
                continue;
            }
            // A backslash before anything else is kept; what follows is read
            // normally.
            *out++ = c;
            ++i;
            continue;
        }
        // Both digit positions must lie within the text, so "0x4" is copied as it stands. With
        // only the first one a digit, as in "0x4G", the byte is 4 and all four characters are used
        // up.
        if (c == '0' && i + 3 < n && (input[i + 1] == 'x' || input[i + 1] == 'X')) {
            const int hi = Vqe::HexDigitValue(input[i + 2]);
            const int lo = Vqe::HexDigitValue(input[i + 3]);
            *out++ = static_cast<char>(hi < 0 ? 0 : (lo < 0 ? hi : hi * 16 + lo));
            i += 4;
            continue;
        }
        *out++ = c;
        ++i;
    }
    *out = '\0';
}

void str_dup_symb(const char* input, char* output, char c, std::size_t* outLength)
{
    std::size_t n = 0;
    if (input) {
        for (const char* p = input; *p; ++p) {
            output[n++] = *p;
            if (*p == c)
                output[n++] = c;
        }
    }
    // Null input still yields a terminated empty text; the length reported leaves the terminator
    // out.
    output[n] = '\0';
    if (outLength)
        *outLength = n;
}

void str_dup_symb_bin(const char* input, char* output, char c, std::size_t inLength, std::size_t* outLength)
{
    // The length alone bounds the input, so zero bytes are copied like others. No terminator is
    // written, and the output needs up to 2 * inLength bytes.
    std::size_t n = 0;
    if (input) {
        for (std::size_t i = 0; i < inLength; ++i) {
            output[n++] = input[i];
            if (input[i] == c)
                output[n++] = c;
        }
    }
    if (outLength)
        *outLength = n;
}

bool isHexStr(const char* buffer, std::size_t length)
{
    // An empty range passes, as nothing in it fails the test.
    for (std::size_t i = 0; i < length; ++i) {
        if (Vqe::HexDigitValue(buffer[i]) < 0)
            return false;
    }
    return true;
}

void ConvertToHexStr(const unsigned char* input, char* output, std::size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    if (!input || !output || length == 0)
        return;
    for (std::size_t i = 0; i < length; ++i) {
        // The high half comes first: 0xA0 becomes "A0".
        output[2 * i] = digits[input[i] >> 4];
        output[2 * i + 1] = digits[input[i] & 0x0F];
    }
}

void ReplaceRussSym(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned bytes are needed for the comparisons: where char is signed, 0xD0 would be
        // negative and never match.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The letters sought are two-byte UTF-8 sequences, so a last byte can only be copied. 0xD0
        // and 0xD1 are lead bytes in valid UTF-8, so no match can start in the middle of a
        // character.
        if (i + 1 < text.size()) {
            const unsigned char next = static_cast<unsigned char>(text[i + 1]);
            char latin = 0;
            if (c == 0xD0 && next == 0x90)
                latin = 'A';
            else if (c == 0xD0 && next == 0xA1)
                latin = 'C';
            else if (c == 0xD0 && next == 0xB0)
                latin = 'a';
            else if (c == 0xD1 && next == 0x81)
                latin = 'c';
            if (latin) {
                out += latin;
                // Together with the loop's own step this passes over both bytes of the letter.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    text.swap(out);
}

namespace VQDB {

Vqe::U8CString ChangeFirstLetterCase(const Vqe::U8CString& text, bool upper)
{
    if (text.IsEmpty())
        return text;
    Vqe::U8CString first = text.Left(1);
    if (upper)
        first.MakeUpper();
    else
        first.MakeLower();
    first += text.Mid(1);
    return first;
}

} // namespace VQDB

void AddQuota(const std::vector<char>& input, std::vector<char>& output)
{
    // Building aside lets input and output be the same vector. Quotes inside the input are copied
    // without doubling.
    std::vector<char> quoted;
    quoted.reserve(input.size() + 2);
    quoted.push_back('"');
    quoted.insert(quoted.end(), input.begin(), input.end());
    quoted.push_back('"');
    output.swap(quoted);
}

void StringToHex(const std::string& text, std::vector<unsigned char>& output)
{
    for (std::size_t i = 0; i < text.size(); i += 2) {
        std::string pair = text.substr(i, 2);
        std::size_t start = 0;
        // Leading blanks of a pair are skipped, so " A" gives 0x0A. A pair without a leading digit
        // still appends a byte, 0.
        while (start < pair.size() && std::isspace(static_cast<unsigned char>(pair[start])))
            ++start;
        output.push_back(static_cast<unsigned char>(leadingHex(pair.c_str() + start, 2) & 0xFF));
    }
}

void Utf8MakeUpper(Vqe::U8CString& text)
{
    // This is read throughout the loop, so text may be assigned only after it; that also keeps
    // text intact when decoding throws.
    const std::string& in = text.str();
    std::string out;
    out.reserve(in.size());
    auto it = in.begin();
    while (it != in.end()) {
        const std::uint32_t cp = utf8::next(it, in.end());  // throws on malformed text
        // The mapping is one code point to one, but the encoded length may change, which is why
        // the result goes to a new string.
        const std::uint32_t upper = static_cast<std::uint32_t>(std::towupper(static_cast<wint_t>(cp)));
        utf8::append(upper, std::back_inserter(out));
    }
    text = Vqe::U8CString(out);
}

Vqe::U8CString VQDBESCRegExp(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // "]" and the backslash pass through unescaped; VQDBMatchRegExp needs the bare "]" to
        // close a class. The loop ends before the terminator, which strchr would otherwise find.
        if (std::strchr("*+?{^.$|()[", *p))
            out += '\\';
        out += *p;
    }
    return Vqe::U8CString(out);
}

bool VQDBMatchRegExp(const char* subject, const char* pattern)
{
    const char* s = subject ? subject : "";
    const char* p = pattern ? pattern : "";
    if (!std::strpbrk(p, "*[?")) {
        Vqe::U8CString lowerSubject(s), lowerPattern(p);
        lowerSubject.MakeLower();
        lowerPattern.MakeLower();
        return lowerSubject.Find(lowerPattern.c_str()) >= 0;
    }

    // Escaping comes before the anchors are added, or they would become literal characters. The
    // replacements below then free the wildcards alone: "a.b*" becomes "a\.b\*" and finally
    // "^a\.b.*$", so its dot still matches only a dot.
    Vqe::U8CString expression = VQDBESCRegExp(p);
    Vqe::U8CString anchored("^");
    anchored += expression;
    anchored += "$";
    anchored.Replace("\\*", ".*");
    anchored.Replace("\\[", "[");
    anchored.Replace("\\?", ".");

    const char* error = nullptr;
    int errorOffset = 0;
    // PCRE_UTF8 makes "?" stand for a whole character instead of one byte.
    pcre* re = pcre_compile(anchored.c_str(), PCRE_CASELESS | PCRE_UTF8, &error, &errorOffset, nullptr);
    if (!re) {
        // Matching every object on a mistyped pattern would pull in objects
        // nobody asked for.
        CLogWrapper::WriteTraceF("\nInvalid name pattern '%s' (%s at offset %d): it matches nothing\n", p,
                                 error ? error : "error", errorOffset);
        return false;
    }
    // Only the fact of a match is wanted, so no output vector is passed; pcre_exec then returns 0
    // for a match and a negative code otherwise.
    const int rc = pcre_exec(re, nullptr, s, static_cast<int>(std::strlen(s)), 0, 0, nullptr, 0);
    pcre_free(re);
    return rc != PCRE_ERROR_NOMATCH;
}
