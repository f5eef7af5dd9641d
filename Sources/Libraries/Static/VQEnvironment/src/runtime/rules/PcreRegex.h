// A compiled Perl-compatible regular expression for the rule-file code.
//
// The rule texts (whole stylesheets, often several megabytes) are searched
// with PCRE rather than std::regex: libstdc++'s matcher recurses once per
// character and overflows the stack on long inputs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

typedef struct real_pcre pcre;
typedef struct pcre_extra pcre_extra;

namespace Vqe::Rules {

// Group offsets of one match; a group that did not take part is empty and
// not matched().
class PcreMatch {
public:
    bool matched(int group) const;
    std::size_t begin(int group) const { return static_cast<std::size_t>(m_offsets[2 * group]); }
    std::size_t end(int group) const { return static_cast<std::size_t>(m_offsets[2 * group + 1]); }
    std::string_view group(std::string_view text, int group) const;

private:
    friend class PcreRegex;
    std::vector<int> m_offsets;
};

class PcreRegex {
public:
    enum class Mode { Search, Whole };

    // Compiles the pattern; a pattern that does not compile is a programming
    // error and throws std::logic_error. Whole makes every match span the
    // entire subject (the meaning of std::regex_match).
    explicit PcreRegex(const char* pattern, Mode mode = Mode::Search);
    ~PcreRegex();
    PcreRegex(const PcreRegex&) = delete;
    PcreRegex& operator=(const PcreRegex&) = delete;

    // Looks for the first match at or after byte offset start. A matcher
    // failure (resource limits) throws std::runtime_error rather than
    // passing for "no match".
    bool Search(std::string_view text, std::size_t start, PcreMatch& match) const;

    // True when the whole text matches (Mode::Whole patterns) or when the
    // pattern occurs anywhere in it (Mode::Search patterns).
    bool Matches(std::string_view text, PcreMatch* match = nullptr) const;

private:
    pcre* m_code = nullptr;
    pcre_extra* m_extra = nullptr;
    int m_groups = 0;
};

} // namespace Vqe::Rules
