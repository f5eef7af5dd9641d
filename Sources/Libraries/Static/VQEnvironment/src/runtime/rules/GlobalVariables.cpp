/*
 * Filters a stylesheet in one pass from comment to comment, copying the text between them to the
 * output or skipping it. The main loop sorts each filter comment into opening or closing; an
 * opening one is only remembered, and sectionHolds judges it once its end comment is found.
 * Sections cannot nest.
 */
#include "runtime/rules/GlobalVariables.h"

#include "runtime/rules/PcreRegex.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

using Vqe::Rules::PcreMatch;
using Vqe::Rules::PcreRegex;

namespace {

// A comment is taken as a filter comment only when its body holds nothing
// but these characters; any other comment is ordinary stylesheet text.
const PcreRegex& regexComment()
{
    // The class has no hyphen, so a match cannot run past the first "-->", and a comment with a
    // comma, dot or hyphen in its body is left in the text.
    static const PcreRegex re(R"(<!--([\w\s:;\*\/\[\]]*)-->)");
    return re;
}

const PcreRegex& regexCondBegin()
{
    // Looser than regexCond on purpose of order: a condition that is malformed after the colon
    // still opens a section, which sectionHolds then drops.
    static const PcreRegex re(R"(\s*Condition:[\s\S]*)", PcreRegex::Mode::Whole);
    return re;
}

const PcreRegex& regexCondEnd()
{
    static const PcreRegex re(R"(\s*End\s+Condition\s*)", PcreRegex::Mode::Whole);
    return re;
}

const PcreRegex& regexCond()
{
    // Group 1 is the rule set, 2 the whole optional target part, 3 the target, 4 the bracketed
    // source list. Trailing blanks are accepted only inside group 2.
    static const PcreRegex re(R"(\s*Condition:\s*(\w+)(\/([\w\*]+)\s*(\[[\w; \*\t]+\])?\s*)?)",
                              PcreRegex::Mode::Whole);
    return re;
}

bool sameName(std::string_view a, std::string_view b)
{
    return boost::iequals(a, b);
}

bool sectionHolds(std::string_view condition, const std::string& ruleSet, const std::string& source,
                  const std::string& target)
{
    PcreMatch m;
    if (!regexCond().Matches(condition, &m))
        return false;
    if (!sameName(m.group(condition, 1), ruleSet))
        return false;
    if (!m.matched(2))
        return true;
    std::string_view targetWord = m.group(condition, 3);
    if (targetWord != "*" && !sameName(targetWord, target))
        return false;
    if (!m.matched(4))
        return true;

    // "[ ORA ; DB2 ]" loses its brackets, splits at the semicolon and is trimmed to ORA and DB2;
    // token compression makes ";;" count as one separator.
    std::string list(m.group(condition, 4));
    boost::trim_if(list, boost::is_any_of("[;]"));
    std::vector<std::string> entries;
    boost::split(entries, list, boost::is_any_of(";"), boost::token_compress_on);
    for (std::string& entry : entries) {
        boost::trim(entry);
        if (entry == "*" || sameName(entry, source))
            return true;
    }
    return false;
}

} // namespace

std::string ProcessGlobalVariables(const std::string& text, const std::string& ruleSet,
                                   const std::string& source, const std::string& target)
{
    std::string out;
    out.reserve(text.size());

    // Text before cursor is already settled, either copied or dropped.
    std::size_t cursor = 0;
    // Views the body inside text, which outlives it; an empty optional means that no section is
    // open.
    std::optional<std::string_view> openCondition;
    PcreMatch m;
    while (regexComment().Search(text, cursor, m)) {
        std::string_view body = m.group(text, 1);
        if (regexCondBegin().Matches(body)) {
            if (openCondition)
                throw std::runtime_error("The previous Condition comment is not closed.");
            out.append(text, cursor, m.begin(0) - cursor);
            openCondition = body;
        } else if (regexCondEnd().Matches(body)) {
            if (!openCondition)
                throw std::runtime_error("The Condition comment should be before End Condition comment.");
            if (sectionHolds(*openCondition, ruleSet, source, target))
                out.append(text, cursor, m.begin(0) - cursor);
            openCondition.reset();
        } else {
            // Reached also outside a section: "<!-- just words -->" fits the filter character set
            // and is therefore an error.
            throw std::runtime_error("Expected End Condition comment.");
        }
        cursor = m.end(0);
    }
    // A section left open at the end of the text is kept, whatever its
    // condition says.
    out.append(text, cursor, std::string::npos);
    return out;
}
