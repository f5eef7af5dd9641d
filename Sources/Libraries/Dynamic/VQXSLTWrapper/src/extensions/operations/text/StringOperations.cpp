// String utilities of the rule stylesheets: case mapping, trimming, search,
// counting and replacement, white-space tests, quoted sections, numeric
// comparison of digit strings and runs of blanks. All of them are stateless.
#include "extensions/Extensions.h"

#include <climits>
#include <cmath>
#include <stdexcept>

#include "extensions/operations/text/CodePoints.h"

namespace xsltwrap {

using text::IsWhite;
using text::Join;
using text::SplitCodePoints;

namespace {

bool InSet(const std::vector<std::string>& set, const std::string& point)
{
    for (const std::string& member : set)
        if (member == point)
            return true;
    return false;
}

// Drops the code points that drop() accepts from the chosen ends; the text
// comes back as it is when nothing goes.
template <class Test>
Vqe::U8CString TrimBy(const Vqe::U8CString& text, bool left, bool right, Test drop)
{
    const std::vector<std::string> points = SplitCodePoints(text.bytes());
    size_t from = 0, to = points.size();
    if (left)
        while (from < to && drop(points[from]))
            ++from;
    if (right)
        while (to > from && drop(points[to - 1]))
            --to;
    if (from == 0 && to == points.size())
        return text;
    return Join(points, from, to);
}

bool IsCapital(const std::string& point) { return point.size() == 1 && point[0] >= 'A' && point[0] <= 'Z'; }

} // namespace

// Unicode simple case mapping, no Turkish dotted I.
Vqe::U8CString Extensions::MakeUpper(const Vqe::U8CString& text)
{
    Vqe::U8CString upper = text;
    upper.MakeUpper();
    return upper;
}

Vqe::U8CString Extensions::MakeLower(const Vqe::U8CString& text)
{
    Vqe::U8CString lower = text;
    lower.MakeLower();
    return lower;
}

Vqe::U8CString Extensions::StrTrimLeft(const Vqe::U8CString& text) { return TrimBy(text, true, false, IsWhite); }
Vqe::U8CString Extensions::StrTrimRight(const Vqe::U8CString& text) { return TrimBy(text, false, true, IsWhite); }
Vqe::U8CString Extensions::StrTrimFn(const Vqe::U8CString& text) { return TrimBy(text, true, true, IsWhite); }

Vqe::U8CString Extensions::StrTrimLeftStr(const Vqe::U8CString& text, const Vqe::U8CString& characters)
{
    const auto set = SplitCodePoints(characters.bytes());
    return TrimBy(text, true, false, [&](const std::string& p) { return InSet(set, p); });
}

Vqe::U8CString Extensions::StrTrimRightStr(const Vqe::U8CString& text, const Vqe::U8CString& characters)
{
    const auto set = SplitCodePoints(characters.bytes());
    return TrimBy(text, false, true, [&](const std::string& p) { return InSet(set, p); });
}

Vqe::U8CString Extensions::Trim(const Vqe::U8CString& text, const Vqe::U8CString& characters)
{
    const auto set = SplitCodePoints(characters.bytes());
    return TrimBy(text, true, true, [&](const std::string& p) { return InSet(set, p); });
}

// "aaa" with "aa" -> "b" gives "ba": the search resumes after each
// replaced occurrence, and the replacement is not searched again.
Vqe::U8CString Extensions::Replace(const Vqe::U8CString& text, const Vqe::U8CString& oldText, const Vqe::U8CString& newText)
{
    return text::ReplaceAll(text.str(), oldText.bytes(), newText.bytes());
}

double Extensions::Find(const Vqe::U8CString& text, const Vqe::U8CString& search)
{
    const size_t found = text.str().find(search.bytes());
    if (found == std::string::npos)
        return -1;
    return text::CodePointIndex(text.bytes(), found);
}

// Overlapping occurrences count: the next search starts one code point
// after the start of the previous occurrence. An empty search text would be
// found at every position without end, so it counts nothing.
double Extensions::CntSubStrInStr(const Vqe::U8CString& text, const Vqe::U8CString& search)
{
    if (search.IsEmpty())
        return 0;
    const std::string& bytes = text.str();
    double count = 0;
    size_t from = 0;
    for (size_t found; (found = bytes.find(search.bytes(), from)) != std::string::npos;) {
        ++count;
        from = found + SplitCodePoints(std::string_view(bytes).substr(found, 4)).front().size();
    }
    return count;
}

// The separator is searched in the reversed text as it stands, so a
// separator that does not read the same backwards is not found at its last
// occurrence; the rule sets only pass one-character separators.
Vqe::U8CString Extensions::SubStrLast(const Vqe::U8CString& text, const Vqe::U8CString& separator)
{
    if (text.str().find(separator.bytes()) == std::string::npos)
        return text;
    std::vector<std::string> points = SplitCodePoints(text.bytes());
    std::vector<std::string> reversed(points.rbegin(), points.rend());
    const std::string joined = Join(reversed);
    const size_t found = joined.find(separator.bytes());
    if (found == std::string::npos || found == 0)
        return Vqe::U8CString();
    const size_t keep = static_cast<size_t>(text::CodePointIndex(joined, found));
    std::vector<std::string> tail(reversed.begin(), reversed.begin() + static_cast<long>(keep));
    return Join(std::vector<std::string>(tail.rbegin(), tail.rend()));
}

// An empty quote would be found everywhere without end: the text comes
// back as it is. A longer quote is dropped whole at each end of a section.
Vqe::U8CString Extensions::RemoveStringQuotes(const Vqe::U8CString& text, const Vqe::U8CString& quote)
{
    if (quote.IsEmpty())
        return text;
    const std::string& bytes = text.str();
    const std::string_view q = quote.bytes();
    std::string result;
    size_t from = 0;
    for (;;) {
        const size_t open = bytes.find(q, from);
        if (open == std::string::npos) {
            result.append(bytes, from, std::string::npos);
            return result;
        }
        result.append(bytes, from, open - from);
        const size_t close = bytes.find(q, open + q.size());
        if (close == std::string::npos) {
            // An unterminated section keeps its text without the quote.
            result.append(bytes, open + q.size(), std::string::npos);
            return result;
        }
        from = close + q.size();
    }
}

double Extensions::IsEOL(const Vqe::U8CString& text)
{
    bool lineBreak = false;
    for (const std::string& point : SplitCodePoints(text.bytes())) {
        if (!IsWhite(point))
            return 0;
        if (point[0] == '\n' || point[0] == '\r')
            lineBreak = true;
    }
    return lineBreak ? 100 : 0;
}

double Extensions::IsNumber(const Vqe::U8CString& text)
{
    const std::string& bytes = text.str();
    return !bytes.empty() && bytes[0] >= '0' && bytes[0] <= '9' ? 100 : 0;
}

// Digit strings of any length, compared as numbers once leading zeros are
// gone: the longer is the greater, equal lengths compare code point by code
// point.
int16_t Extensions::Compare(const Vqe::U8CString& a, const Vqe::U8CString& b)
{
    auto strip = [](const Vqe::U8CString& t) {
        std::vector<std::string> points = SplitCodePoints(t.bytes());
        size_t first = 0;
        while (first < points.size() && points[first] == "0")
            ++first;
        points.erase(points.begin(), points.begin() + static_cast<long>(first));
        return points;
    };
    const auto pa = strip(a), pb = strip(b);
    if (pa.size() != pb.size())
        return pa.size() > pb.size() ? 1 : -1;
    for (size_t i = 0; i < pa.size(); ++i)
        if (pa[i] != pb[i])
            return pa[i] > pb[i] ? 1 : -1;
    return 0;
}

double Extensions::TestFuncLen(const Vqe::U8CString& text) { return static_cast<double>(SplitCodePoints(text.bytes()).size()); }

// "XMLParser" gives "xmlParser": the last capital of a leading run begins
// the next word and keeps its case.
Vqe::U8CString Extensions::MakeLowerUppers(const Vqe::U8CString& text)
{
    std::vector<std::string> points = SplitCodePoints(text.bytes());
    if (points.empty() || !IsCapital(points[0]))
        return text;
    points[0][0] = static_cast<char>(points[0][0] - 'A' + 'a');
    if (points.size() > 1 && IsCapital(points[1])) {
        size_t at = 1;
        while (at + 1 < points.size() && IsCapital(points[at]) && IsCapital(points[at + 1])) {
            points[at][0] = static_cast<char>(points[at][0] - 'A' + 'a');
            ++at;
        }
    }
    return Join(points);
}

Vqe::U8CString Extensions::RemoveSpaces(const Vqe::U8CString& text)
{
    std::string kept;
    for (char c : text.str())
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            kept += c;
    Vqe::U8CString upper(kept);
    upper.MakeUpper();
    return upper;
}

// Only the white space of the text, in its order.
Vqe::U8CString Extensions::DeleteChar(const Vqe::U8CString& text)
{
    std::string kept;
    for (const std::string& point : SplitCodePoints(text.bytes()))
        if (IsWhite(point))
            kept += point;
    return kept;
}

// A negative, NaN or out-of-range count has no text of that length.
Vqe::U8CString Extensions::InsertSpaces(double count)
{
    if (std::isnan(count) || count <= -1.0 || count >= static_cast<double>(INT_MAX) + 1.0)
        throw std::length_error("InsertSpaces: the count must be a number from 0 to 2147483647");
    const int n = static_cast<int>(count);
    return std::string(static_cast<size_t>(n), ' ');
}

} // namespace xsltwrap
