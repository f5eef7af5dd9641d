// Regular expressions and delimited strings. Each function keeps the engine
// whose dialect the rule sets were written for: the ECMAScript grammar for
// RegExpTest (Boost.Regex's ECMAScript mode, which does not recurse per
// character the way a recursive matcher does on long texts), Boost.Regex's
// perl syntax for RegexMatch and RegexReplace, PCRE for RegExp2Nodeset.
// The matcher keeps its backtracking state on the heap in blocks of 4 KiB;
// the default of 1024 blocks stops a search over a long script text early.
// The limit only reaches the matchers made for ScriptRegexTraits below,
// which no other file instantiates.
#define BOOST_REGEX_MAX_BLOCKS 65536

#include "extensions/Extensions.h"

#include <boost/regex.hpp>

#include <cstdlib>
#include <stdexcept>

#include "context/TransformContext.h"
#include "extensions/operations/text/CodePoints.h"
#include "runtime/logging/LogWrapper.h"
#include "xml/ObjectLists.h"

namespace xsltwrap {

namespace {

struct ScriptRegexTraits : boost::regex_traits<char> {};
using ScriptRegex = boost::basic_regex<char, ScriptRegexTraits>;

Vqe::XmlNode ParsedOrError(TransformContext& context, const std::string& xml)
{
    Vqe::XmlNode node = context.ParseXML(xml);
    return node.isNull() ? context.GetErrorNode() : node;
}

} // namespace

// Case-insensitive exactly for the flags "i" and "I"; a search, not a
// whole-text match. A pattern that does not compile fails the call.
bool Extensions::RegExpTest(const Vqe::U8CString& text, const Vqe::U8CString& pattern, const Vqe::U8CString& flags)
{
    ScriptRegex::flag_type syntax = ScriptRegex::ECMAScript;
    if (flags == "i" || flags == "I")
        syntax |= ScriptRegex::icase;
    const ScriptRegex compiled(pattern.str(), syntax);
    return boost::regex_search(text.str(), compiled);
}

bool Extensions::RegexMatch(const Vqe::U8CString& text, const Vqe::U8CString& pattern)
{
    const ScriptRegex compiled(pattern.str());
    return boost::regex_match(text.str(), compiled);
}

// A pattern that does not compile, or a replacement that fails, gives the
// empty text; the rule sets test for it.
Vqe::U8CString Extensions::RegexReplace(const Vqe::U8CString& text, const Vqe::U8CString& pattern,
                                        const Vqe::U8CString& replacement)
{
    CLogWrapper::WriteTraceF("\n%s: %s, %s, %s\n", "RegexReplace", text.c_str(), pattern.c_str(), replacement.c_str());
    try {
        const ScriptRegex compiled(pattern.str());
        return boost::regex_replace(text.str(), compiled, replacement.str());
    } catch (const std::exception& e) {
        CLogWrapper::WriteTraceF("\n%s: %s", "RegexReplace", e.what());
        return Vqe::U8CString();
    }
}

Vqe::XmlNode Extensions::RegExp2Nodeset(const Vqe::U8CString& text, const Vqe::U8CString& pattern, const Vqe::U8CString& flags)
{
    const Vqe::U8CString items = VQDBRegExp2Nodeset(text, pattern, flags);
    CLogWrapper::WriteTraceF("\nTranslator> RegExp2Nodeset, %d symbols nodeset", items.GetLength());
    return ParsedOrError(m_context, items.str());
}

// The tokens go into the document as they are: a token holding "<" or a
// bare "&" gives the error node, which the rule sets check for.
Vqe::XmlNode Extensions::ParseDelimitedString(const Vqe::U8CString& input, const Vqe::U8CString& delimiters)
{
    CLogWrapper::WriteTraceF("\nParseCppComments> delimiter: %s, delimited string: %s", delimiters.c_str(), input.c_str());
    std::string text = input.str();
    while (!text.empty() && text.back() == ';')
        text.pop_back();
    std::string xml = "<strings>";
    const std::string& set = delimiters.str();
    size_t start = 0;
    for (;;) {
        const size_t cut = set.empty() ? std::string::npos : text.find_first_of(set, start);
        xml += "<string>" + text.substr(start, cut == std::string::npos ? std::string::npos : cut - start) + "</string>";
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    xml += "</strings>";
    CLogWrapper::WriteTraceF("\nParseDelimitedString> output: %s", xml.c_str());
    return ParsedOrError(m_context, xml);
}

Vqe::U8CString Extensions::ReplaceStr(const Vqe::U8CString& text, const Vqe::U8CString& oldText,
                                      const Vqe::U8CString& newText, double mode)
{
    const std::string& bytes = text.str();
    const std::string_view from = oldText.bytes();
    if (from.empty() || !(mode > -1.0 && mode < 3.0))
        return text;
    switch (static_cast<int>(mode)) {
    case 0:
        return text::ReplaceAll(bytes, from, newText.bytes());
    case 1: {
        const size_t at = bytes.find(from);
        if (at == std::string::npos)
            return text;
        return std::string(bytes).replace(at, from.size(), newText.bytes());
    }
    case 2: {
        const size_t at = bytes.rfind(from);
        if (at == std::string::npos)
            return text;
        return std::string(bytes).replace(at, from.size(), newText.bytes());
    }
    default:
        return text;
    }
}

// Any two multi-byte characters compare equal here: the comparison sees
// them through the one-character access, as the rule sets were tuned to.
Vqe::U8CString Extensions::FindCommon(const Vqe::U8CString& a, const Vqe::U8CString& b, const Vqe::U8CString& position)
{
    Vqe::U8CString trimmed = position;
    trimmed.Trim();
    const long from = std::strtol(trimmed.c_str(), nullptr, 10);
    const std::vector<std::string> pa = text::SplitCodePoints(a.bytes()), pb = text::SplitCodePoints(b.bytes());
    if (from > static_cast<long>(pa.size()) || from > static_cast<long>(pb.size()))
        return Vqe::U8CString();
    if (from < 0)
        throw std::out_of_range("FindCommon: negative position");
    const size_t shorter = std::min(pa.size(), pb.size());
    size_t end = static_cast<size_t>(from);
    while (end < shorter && text::SingleChar(pa[end]) == text::SingleChar(pb[end]))
        ++end;
    return text::Join(pa, static_cast<size_t>(from), end);
}

} // namespace xsltwrap
