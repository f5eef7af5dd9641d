#include "analyzer/AnalyzePattern.h"

#include <pcre.h>

#include <climits>

namespace Vqa {

AnalyzePattern::~AnalyzePattern()
{
    if (m_code)
        pcre_free(m_code);
}

void AnalyzePattern::Compile()
{
    const std::string source = "(?:" + m_pattern + ")\\z";
    const char* error = nullptr;
    int offset = 0;
    m_code = pcre_compile(source.c_str(), PCRE_ANCHORED | PCRE_DOLLAR_ENDONLY | PCRE_NEWLINE_ANYCRLF, &error,
                          &offset, nullptr);
    if (!m_code)
        throw AnalyzePatternError("invalid analyze pattern '" + m_pattern + "': " + (error ? error : "?"));
    pcre_fullinfo(m_code, nullptr, PCRE_INFO_CAPTURECOUNT, &m_groups);
}

bool AnalyzePattern::MatchWhole(const std::string& text, std::vector<std::string>* groups)
{
    if (!m_code)
        Compile();
    if (text.size() > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("chunk too long for an analyze pattern");
    std::vector<int> offsets(static_cast<std::size_t>(3 * (m_groups + 1)), -1);
    const int rc = pcre_exec(m_code, nullptr, text.data(), static_cast<int>(text.size()), 0, 0, offsets.data(),
                             static_cast<int>(offsets.size()));
    if (rc == PCRE_ERROR_NOMATCH)
        return false;
    if (rc < 0)
        throw std::runtime_error("analyze pattern match failed (PCRE error " + std::to_string(rc) + ")");
    if (groups) {
        groups->clear();
        for (int g = 0; g <= m_groups; ++g) {
            const int b = offsets[static_cast<std::size_t>(2 * g)];
            const int e = offsets[static_cast<std::size_t>(2 * g + 1)];
            groups->push_back(b >= 0 ? text.substr(static_cast<std::size_t>(b), static_cast<std::size_t>(e - b))
                                     : std::string());
        }
    }
    return true;
}

} // namespace Vqa
