// A rule pattern of the log analyzer, matched against a whole chunk text.
//
// The rule files are written for the ECMAScript grammar with whole-text
// matching. PCRE reads that grammar's subset the rules use the same way;
// three options close the remaining gaps: the match is anchored at both
// ends, "$" means the end of the text only, and "." stops at carriage
// returns as well as line feeds.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

typedef struct real_pcre pcre;

namespace Vqa {

// Raised at the first use of a pattern that does not compile.
class AnalyzePatternError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnalyzePattern {
public:
    explicit AnalyzePattern(std::string pattern) : m_pattern(std::move(pattern)) {}
    ~AnalyzePattern();
    AnalyzePattern(const AnalyzePattern&) = delete;
    AnalyzePattern& operator=(const AnalyzePattern&) = delete;

    const std::string& Text() const { return m_pattern; }
    // True when the pattern matches all of `text`; then `groups` holds the
    // whole match and one entry per capturing group (empty when the group
    // took no part). Compiles on first use.
    bool MatchWhole(const std::string& text, std::vector<std::string>* groups = nullptr);

private:
    void Compile();

    std::string m_pattern;
    pcre* m_code = nullptr;
    int m_groups = 0;
};

} // namespace Vqa
