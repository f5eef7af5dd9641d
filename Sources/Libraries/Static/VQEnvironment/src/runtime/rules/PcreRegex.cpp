/*
 * Wraps PCRE so that a compiled pattern is owned by one object and a match is a list of byte
 * offsets. The constructor compiles and studies the pattern, Search runs it and fills a PcreMatch,
 * and Matches is a search from offset 0. Offsets refer to the full text, so group needs the same
 * text that was searched.
 */
#include "runtime/rules/PcreRegex.h"

#include <pcre.h>

#include <climits>
#include <stdexcept>

namespace Vqe::Rules {

bool PcreMatch::matched(int group) const
{
    return 2 * group + 1 < static_cast<int>(m_offsets.size()) && m_offsets[2 * group] >= 0;
}

std::string_view PcreMatch::group(std::string_view text, int group) const
{
    // An unset group holds -1, which would turn into a huge position in substr.
    if (!matched(group))
        return {};
    return text.substr(begin(group), end(group) - begin(group));
}

PcreRegex::PcreRegex(const char* pattern, Mode mode)
{
    std::string source = pattern;
    int options = 0;
    if (mode == Mode::Whole) {
        // The group keeps alternatives together, as in (?:a|b)\z, without shifting capture
        // numbers; unlike $, \z does not accept a trailing newline.
        source = "(?:" + source + ")\\z";
        options |= PCRE_ANCHORED;
    }
    const char* error = nullptr;
    int errorOffset = 0;
    m_code = pcre_compile(source.c_str(), options, &error, &errorOffset, nullptr);
    if (!m_code)
        throw std::logic_error(std::string("bad regular expression '") + pattern + "': " + (error ? error : "?"));
    m_extra = pcre_study(m_code, 0, &error);
    pcre_fullinfo(m_code, m_extra, PCRE_INFO_CAPTURECOUNT, &m_groups);
}

PcreRegex::~PcreRegex()
{
    if (m_extra)
        pcre_free_study(m_extra);
    pcre_free(m_code);
}

bool PcreRegex::Search(std::string_view text, std::size_t start, PcreMatch& match) const
{
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("text too long for a regular-expression search");
    if (start > text.size())
        return false;
    // PCRE wants three ints per group, the last third being its workspace: 4 groups take 15 ints,
    // of which 10 are kept below.
    match.m_offsets.assign(static_cast<std::size_t>(3 * (m_groups + 1)), -1);
    int rc = pcre_exec(m_code, m_extra, text.data(), static_cast<int>(text.size()), static_cast<int>(start), 0,
                       match.m_offsets.data(), static_cast<int>(match.m_offsets.size()));
    if (rc == PCRE_ERROR_NOMATCH)
        return false;
    if (rc < 0)
        throw std::runtime_error("regular-expression search failed (PCRE error " + std::to_string(rc) + ")");
    match.m_offsets.resize(static_cast<std::size_t>(2 * (m_groups + 1)));
    return true;
}

bool PcreRegex::Matches(std::string_view text, PcreMatch* match) const
{
    PcreMatch local;
    return Search(text, 0, match ? *match : local);
}

} // namespace Vqe::Rules
