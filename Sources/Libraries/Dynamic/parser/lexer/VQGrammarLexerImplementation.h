// Per-text state of the grammar lexer.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <stack>
#include <string>
#include <vector>

namespace vqparser {

class CSQLGrammarLexerImplementation {
public:
    // Resets what belongs to one text; keeps the settings of the plug-in,
    // the defined symbols and the directive flags.
    void clean();

    // The text being scanned: the parser's own when both were given the
    // same text, so that the two share one copy.
    const std::string& Query() const { return *m_pQuery; }
    std::shared_ptr<const std::string> m_pQuery = EmptyQuery();
    static const std::shared_ptr<const std::string>& EmptyQuery();
    std::string m_strApiSourceDb;
    std::string m_strSrcUiType;
    int32_t m_nLength = 0;
    int32_t m_nChar = 0;
    int32_t m_nStartState = 0;
    int32_t m_nBrackets = 0;
    std::list<std::string> m_lstDefined{"CHR", "STK", "DEBUG", "MSWINDOWS"};
    bool m_bFirstIfBranch = false;
    bool m_bQuotedIdentifiers = true;
    bool m_bParserPr4GL = true;
    bool m_bIgnoreDirectives = true;
    // Delphi directives ({$IFDEF} and the like) are parsed.
    bool m_bParseDelphiDirectives = true;
    int32_t m_nCurColor = 0;
    std::string m_strColoring;
    int32_t m_nLastLineStart = 0;
    int32_t m_nPrevChar = 0;
    // The lines the statements after the reading's marks of a statement
    // moved down after a COPY's rows are counted fewer by
    // (CSQLGrammarLexer::LineShiftBefore), whether the text holds such a
    // mark, and how far the text between tokens was searched for them.
    int32_t m_nLineShift = 0;
    int32_t m_nShiftSearchedTo = 0;
    bool m_bLineMarks = false;
    std::deque<bool> m_stkDirectiveSkip;
    std::deque<uint64_t> m_stkIndent;
    std::deque<std::string> m_lstPendingTokens;
    std::map<std::string, std::stack<int16_t>> m_mapStacks;
    // The start conditions yy_push_state kept, the innermost last.
    std::vector<int32_t> m_stkStartConditions;
    std::map<std::string, std::string> m_mapOptions;
    std::map<std::string, std::string> m_mapConditions;
};

} // namespace vqparser
