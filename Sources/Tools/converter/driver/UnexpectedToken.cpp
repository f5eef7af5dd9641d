/*
 * Sums token counts under lower-cased keys over several failures, then prints one line per key.
 * Blanks are trimmed only on printing, so "go " and "go" remain two entries and count as two
 * types.
 */
#include "driver/UnexpectedToken.h"

#include "runtime/logging/LogWrapper.h"

#include <cctype>

void UnexpectedToken::AddListTokens(std::map<std::string, int>& tokens)
{
    for (const auto& [token, count] : tokens) {
        std::string key = token;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_tokens[key] += count;
    }
}

void UnexpectedToken::WriteReportInLogFile() const
{
    if (m_tokens.empty())
        return;
    CLogWrapper::WriteLogFileF("\nParser errors (%zu types):\n", m_tokens.size());
    static const char* const kBlanks = "\t\n\v\f\r ";
    for (const auto& [token, count] : m_tokens) {
        const auto first = token.find_first_not_of(kBlanks);
        const std::string trimmed =
            first == std::string::npos ? std::string() : token.substr(first, token.find_last_not_of(kBlanks) - first + 1);
        const std::string text = "- unexpected token '" + trimmed + "'";
        // The token goes in as an argument, not as the format, so a "%" in it prints as itself.
        CLogWrapper::WriteLogFileF("%s (%d Failed)\n", text.c_str(), count);
    }
}
