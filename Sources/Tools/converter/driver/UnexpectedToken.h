// The run's count of the tokens that made the parser fail, written at the
// end of the run as a short block of parser errors in the log file, so that
// the user sees which source constructs the converter did not understand
// and how often each made an object fail.
#pragma once

#include <map>
#include <string>

class UnexpectedToken {
public:
    // Adds the tokens of one failed conversion; tokens that differ only in
    // the letter case of ASCII letters count together.
    void AddListTokens(std::map<std::string, int>& tokens);
    // "\nParser errors (N types):\n" and one line per token, to the log file
    // only; nothing when no token was counted.
    void WriteReportInLogFile() const;

    const std::map<std::string, int>& Tokens() const { return m_tokens; }

private:
    std::map<std::string, int> m_tokens;  // byte-wise order
};
