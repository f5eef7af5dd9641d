/*
 * Cuts UTF-8 text into code points, joins the pieces again and counts them; SequenceLength alone
 * decides where one ends, so splitting and counting agree on the boundaries.
 */
#include "extensions/operations/text/CodePoints.h"

namespace xsltwrap::text {

namespace {

// Gives 1 for a stray continuation byte, a bad lead or a sequence cut off by the end, so a loop
// that adds the result moves on. at must lie inside text.
size_t SequenceLength(std::string_view text, size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + length > text.size())
        return 1;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 1;
    return length;
}

} // namespace

std::vector<std::string> SplitCodePoints(std::string_view text)
{
    std::vector<std::string> points;
    points.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const size_t length = SequenceLength(text, at);
        points.emplace_back(text.substr(at, length));
        at += length;
    }
    return points;
}

std::string Join(const std::vector<std::string>& points, size_t from, size_t to)
{
    std::string joined;
    if (to > points.size())
        to = points.size();
    for (size_t i = from; i < to; ++i)
        joined += points[i];
    return joined;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to)
{
    if (from.empty())
        return text;
    std::string out;
    size_t start = 0;
    for (size_t found; (found = text.find(from, start)) != std::string::npos; start = found + from.size()) {
        out.append(text, start, found - start);
        out.append(to);
    }
    out.append(text, start, std::string::npos);
    return out;
}

// An offset inside a character counts that character as passed: with a two-byte character first,
// offsets 1 and 2 both give 1.
int CodePointIndex(std::string_view text, size_t byteOffset)
{
    int index = 0;
    for (size_t at = 0; at < byteOffset && at < text.size(); at += SequenceLength(text, at))
        ++index;
    return index;
}

} // namespace xsltwrap::text
