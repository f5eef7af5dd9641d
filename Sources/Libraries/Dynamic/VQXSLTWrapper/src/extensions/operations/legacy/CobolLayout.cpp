// COBOL embedded-SQL layout: SQL laid out in the columns of fixed-form COBOL
// (area B from column 12, comments from column 7, lines broken by column 72
// but never inside a literal), over a scanner that tells for any position
// whether it lies in a string literal or a block comment.
#include "extensions/Extensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "access/CVQDBOptionWrapper.h"
#include "extensions/operations/legacy/LegacyText.h"
#include "extensions/operations/text/ConversionSides.h"
#include "unicode/ByteEscapes.h"

namespace xsltwrap {
namespace legacy {

std::u32string Decode(std::string_view s)
{
    return Vqe::decode_keeping_bytes(s);
}

std::string Encode(std::u32string_view points)
{
    return Vqe::encode_keeping_bytes(points);
}

std::u32string TrimLeft(std::u32string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsWhite(text[i]))
        ++i;
    return std::u32string(text.substr(i));
}

std::u32string TrimRight(std::u32string_view text)
{
    size_t n = text.size();
    while (n > 0 && IsWhite(text[n - 1]))
        --n;
    return std::u32string(text.substr(0, n));
}

bool IsCOBOLQuote(std::u32string_view s) { return s.size() == 1 && (s[0] == U'\'' || s[0] == U'"'); }

bool IsCOBOLEscapedQuote(std::u32string_view text, int i)
{
    const int n = static_cast<int>(text.size());
    if (i < 1 || i >= n)
        return false;
    const bool withNext = text[i] == U'\'' && i + 1 < n && text[i + 1] == U'\'';
    const bool withPrevious = text[i - 1] == U'\'' && text[i] == U'\'';
    if (!withNext && !withPrevious)
        return false;
    if (text[i - 1] != U'\'')
        return true;
    int run = 0;
    for (int k = i; k >= 0 && text[k] == U'\''; --k)
        ++run;
    return run % 2 == 0;
}

namespace {

enum class Comment { None, Open, OutOfOrder };

int Marker(std::u32string_view t, size_t i)
{
    if (i + 1 >= t.size())
        return 0;
    if (t[i] == U'/' && t[i + 1] == U'*')
        return 1;
    if (t[i] == U'*' && t[i + 1] == U'/')
        return 2;
    return 0;
}

struct Scanner {
    char32_t state = U' ';
    Comment comment = Comment::None;

    void Step(std::u32string_view t, size_t i, bool acrossLines)
    {
        const char32_t c = t[i];
        if ((c == U'\'' || c == U'"') && comment == Comment::None && !IsCOBOLEscapedQuote(t, static_cast<int>(i))) {
            if (state == c)
                state = U' ';
            else if (state == U' ')
                state = c;
            return;
        }
        if (state == U' ') {
            if (const int m = Marker(t, i)) {
                if (comment == Comment::None && m == 1)
                    comment = Comment::Open;
                else if (m == 2 && comment == Comment::Open)
                    comment = Comment::None;
                else
                    comment = Comment::OutOfOrder;
            }
            return;
        }
        if (!acrossLines && c == U'\n')
            state = U' ';
    }

    std::u32string Result() const
    {
        if (comment == Comment::Open)
            return U"/*";
        if (comment == Comment::OutOfOrder)
            return U"*/";
        return std::u32string(1, state);
    }
};

} // namespace

std::u32string ScanState(std::u32string_view text, int position, bool acrossLines)
{
    if (position < 0 || static_cast<size_t>(position) > text.size())
        return std::u32string();
    Scanner scanner;
    for (size_t i = 0; i < static_cast<size_t>(position); ++i)
        scanner.Step(text, i, acrossLines);
    return scanner.Result();
}

std::vector<std::u32string> ScanStates(std::u32string_view text, bool acrossLines)
{
    std::vector<std::u32string> states;
    states.reserve(text.size() + 1);
    Scanner scanner;
    for (size_t i = 0; i < text.size(); ++i) {
        states.push_back(scanner.Result());
        scanner.Step(text, i, acrossLines);
    }
    states.push_back(scanner.Result());
    return states;
}

Vqe::U8CString IsInCOBOLStringOrCommentLiteral(const Vqe::U8CString& text, int position, bool acrossLines)
{
    return Vqe::U8CString(Encode(ScanState(Decode(text.bytes()), position, acrossLines)));
}

Vqe::U8CString RemoveEOLFromCOBOLStringLiterals(const Vqe::U8CString& input)
{
    const std::u32string text = Decode(input.bytes());
    const std::vector<std::u32string> states = ScanStates(text, true);
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (text[i] == U'\n' && states[i] != U" ") {
            ++i;
            while (i < text.size() && (text[i] == U' ' || text[i] == U'\n'))
                ++i;
            continue;
        }
        out.push_back(text[i++]);
    }
    return Vqe::U8CString(Encode(out));
}

namespace {

int LastOf(std::u32string_view body, const std::u32string& chars, int atOrBefore)
{
    for (int k = std::min(atOrBefore, static_cast<int>(body.size()) - 1); k >= 0; --k)
        if (chars.find(body[static_cast<size_t>(k)]) != std::u32string::npos)
            return k;
    return -1;
}

int FirstOf(std::u32string_view body, char32_t c, int atOrAfter)
{
    for (int k = std::max(atOrAfter, 0); k < static_cast<int>(body.size()); ++k)
        if (body[static_cast<size_t>(k)] == c)
            return k;
    return -1;
}

// Where a line that is too long is cut, or -1 when it offers no place: no
// break character outside literals, or a literal at its start that the line
// does not close.
int BreakPosition(const std::u32string& output, const std::u32string& body, int room)
{
    const std::u32string joined = output + body;
    const int base = static_cast<int>(output.size());
    const std::u32string s = ScanState(joined, base + room, false);
    if (!IsCOBOLQuote(s))
        return LastOf(body, U" \t,", room);
    const char32_t q = s[0];
    const std::u32string quote(1, q);
    int u = LastOf(body, quote, room);
    int cut = -1;
    while (true) {
        cut = u - 1;
        if (u < 2)
            break;
        if (ScanState(joined, base + cut, false) == U" ")
            return cut;
        u = LastOf(body, quote, cut);
    }
    int k = FirstOf(body, q, 1);
    while (k >= 0) {
        cut = k + 1;
        if (ScanState(joined, base + cut, false) == U" ")
            return cut;
        k = FirstOf(body, q, cut);
    }
    return -1;
}

} // namespace

std::u32string FormatCOBOLLines(std::u32string_view text, int indent, int limit, int commentIndent, bool wrap)
{
    std::u32string output;
    std::u32string rememberedQuote;
    bool continues = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos)
            end = text.size();
        const std::u32string line(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;
        std::u32string body = TrimLeft(line);
        const int leading = static_cast<int>(line.size() - body.size());
        if (body.size() >= 2 && body[0] == U'*' && body[1] == U'*') {
            output.append(static_cast<size_t>(std::max(commentIndent, 0)), U' ');
            output += body;
            output += U'\n';
            continue;
        }
        const int lineIndent = std::max(indent, leading);
        bool unbroken = !wrap || static_cast<int>(body.size()) + lineIndent <= limit;
        if (!unbroken) {
            const int room = limit - lineIndent;
            std::u32string withIndent = output;
            withIndent.append(static_cast<size_t>(lineIndent), U' ');
            const int cut = BreakPosition(withIndent, body, room);
            // A line that offers no break position, or whose break would
            // leave nothing on the first line or nothing after it, is written
            // once, unbroken: breaking it again could never end.
            if (cut <= 0 || cut >= static_cast<int>(body.size())) {
                unbroken = true;
            } else {
                output = std::move(withIndent);
                const std::u32string c = ScanState(output, static_cast<int>(output.size()), true);
                if (IsCOBOLQuote(c))
                    body = c + body;
                output += body.substr(0, static_cast<size_t>(cut));
                output += U'\n';
                output += FormatCOBOLLines(std::u32string_view(body).substr(static_cast<size_t>(cut)), indent, limit,
                                           commentIndent, true);
                continue;
            }
        }
        output.append(static_cast<size_t>(lineIndent), U' ');
        const std::u32string s = ScanState(output, static_cast<int>(output.size()), true);
        if (IsCOBOLQuote(s)) {
            body = s + line;
        } else if (continues) {
            body = rememberedQuote + line;
            continues = false;
        } else if (s == U"/*") {
            body = line;
        }
        const std::u32string e = ScanState(body, static_cast<int>(body.size()), true);
        std::u32string written;
        if (IsCOBOLQuote(e)) {
            body += e;
            rememberedQuote = e;
            continues = true;
            written = body;
        } else if (e == U"/*") {
            written = body;
        } else {
            written = TrimRight(body);
        }
        output += written;
        output += U'\n';
    }
    return output;
}

} // namespace legacy

Vqe::U8CString Extensions::FormatCOBOLSQL(const Vqe::U8CString& input, double indent)
{
    const Vqe::U8CString formatting = text::SourceOption(m_context, "COBOL_FORMATTING");
    const bool wrap = formatting.CompareNoCase("YES") == 0;
    const std::u32string prepared = legacy::Decode(legacy::RemoveEOLFromCOBOLStringLiterals(input).bytes());
    // An indent that is no number or beyond an int takes the least one.
    double least = std::isnan(indent) ? 11.0 : std::max(11.0, indent);
    if (least > static_cast<double>(std::numeric_limits<int>::max()))
        least = 11.0;
    const int areaB = static_cast<int>(least);
    const std::u32string formatted = legacy::FormatCOBOLLines(prepared, areaB, 72, 6, wrap);
    const std::u32string trimmed = legacy::TrimLeft(prepared);
    std::u32string result(prepared.size() - trimmed.size(), U' ');
    result += legacy::TrimLeft(formatted);
    if ((trimmed.empty() || trimmed.back() != U'\n') && !result.empty())
        result.pop_back();
    return Vqe::U8CString(legacy::Encode(result));
}

} // namespace xsltwrap
