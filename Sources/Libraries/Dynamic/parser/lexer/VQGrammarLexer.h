// The grammar lexer: the table-driven scanner made concrete for one grammar.
//
// Its tables, start-condition names and rule actions come from the grammar's
// Lexer folder; each rule's action is a list of verbs interpreted after the
// match. Tokens are written into the bound grammar parser's lookahead slot
// and numbered from the parser's defines.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/VQGrammarKeeper.h"
#include "lexer/VQGrammarLexerImplementation.h"
#include "lexer/VQYYLexer.h"
#include "tree/ParserNode.h"

namespace boost::program_options {
class variables_map;
}

namespace vqparser {

class CSQLGrammarParser;

class CSQLGrammarLexer : public yyFlexLexer {
public:
    CSQLGrammarLexer();
    CSQLGrammarLexer(const char* grammarName, bool patternTool);
    explicit CSQLGrammarLexer(const boost::program_options::variables_map& options);
    ~CSQLGrammarLexer() override;

    // Loads the grammar's Lexer folder; throws the reader's error text.
    void yytables(const char* grammarName, bool patternTool);
    bool yycreate(CSQLGrammarParser* parser);
    int yycreate() override { return yyFlexLexer::yycreate(); }
    void Initialize() { m_pParser = nullptr; }
    void set_Query(const std::string& text, int dbms);
    void SetState(int state) { yybegin(state); }
    int ComputeGeneralStartState(int dbms);
    // The number of the scanner's start condition of that name, or -1.
    int StateNamed(const std::string& name) const;
    static int GetVQDBNumByParserName(const std::string& name);
    void BeginAction(const std::string& name);
    void Cleanup();
    // A start condition outside the loaded tables (named by a number in an
    // action, say) is a fatal scanner error, never a read outside them.
    void yybegin(int s) override;
    // True when the tables hold the start states of condition s.
    bool StartConditionFits(long s) const;

    int yylex() override;
    void yylvalue(ParserNode** out);

    // Token creation.
    ParserNode CreateToken(const char* name, int colour, int length, bool empty);
    ParserNode CreateToken(const char* name, size_t nameLength, int colour, int length, bool empty);
    int TokenAction(const char* name, ParserNode* node);
    int TokenActionE(const char* name, int colour, ParserNode* node);
    // TokenActionE with the element name ("T" and the token name) made.
    int TokenElementAction(const std::string& element, int colour, ParserNode* node);
    // The token's value only; its number comes from the caller.
    void TokenElement(const std::string& element, int colour, ParserNode* node);
    ParserNode CreateNamedToken(uint32_t nameId, int colour, int length, bool empty);
    // The same written into node (the parser's lookahead slot).
    void WriteNamedToken(ParserNode& node, uint32_t nameId, int colour, int length, bool empty);
    // The lines a token at `start` is counted fewer by: the reading of a
    // PostgreSQL script writes "/*copy_line_" with 32 hexadecimal digits and
    // "-k" before statements it moved k lines down, after a COPY's rows
    // where psql runs them, and the same with "+k" after them
    // (reading/scripts/CopyLines.h), so that a statement moved is named by
    // the line its first byte stands on in the script. Only the text between
    // tokens is searched (a string that spells a mark is no mark). The
    // scanner knows the marks by their shape, not the run's digits: a
    // source's own comment of that shape moves the lines its notes name,
    // and nothing else (the converted text keeps it).
    int LineShiftBefore(int start);
    int CpyTokenAction(const char* text, const char* name, ParserNode* node);
    int PseudoTokenAction(const char* name, ParserNode* node);
    bool TokenActionIndentation(ParserNode* node, int& token);
    void ColoringFunc(int colour);

    // Interpreted actions.
    void SetCondition(const std::string& name);
    void ConditionalBegin(const std::string& condition, const std::string& a, const std::string& b);
    bool ConditionalTokenAction(const std::string& condition, const std::string& value);
    void StackAction(const std::string& operation, const std::string& name);
    void PushStartCondition(const std::string& name);
    void PopStartCondition();

    VQDBGrammarKeeper::DefinesMap m_mapDefines;
    CSQLGrammarLexerImplementation m_Extension;
    CSQLGrammarParser* m_pParser = nullptr;
    std::string m_strGrammarName;
    bool m_bPatternTool = false;
    int32_t m_nSourceMajorVersion = 0;
    int32_t m_nSourceMinorVersion = 0;
    ActionsTable m_mapActions;
    // Whether the scan builds the colouring line (m_Extension.m_strColoring).
    // The scanner of a parse turns it off: nothing reads that line there, and
    // it would grow with every token.
    bool m_bColouring = true;

    int CurrentStartCondition() const { return (yy_start - 1) / 2; }

protected:
    yybuffer_state* yyinputbuffer() override;
    void yyincrementchar(int n) override;
    void yydecrementchar(int n) override;
    bool yycheck_state_eof(int action) override;
    int yyaction(int action) override;
    // The actions of rule from its action first on.
    int RunActions(int rule, size_t first);
    void yyerror(const char* msg) override;
    [[noreturn]] void yyfatal_error(const char* msg) override;

private:
    // Refuses tables whose sizes do not fit each other: the matching loop
    // indexes them without checks. Tables equal to ones that passed in this
    // process pass with the moves the check made of them then.
    void CheckTables(const std::string& folder, size_t nAccept, size_t nBase, size_t nChk, size_t nDef,
                     size_t nNul, size_t nNxt, size_t nEol, size_t nAcc);
    // The check itself, of tables not yet seen.
    void CheckTablesAfresh(const std::string& folder, size_t nAccept, size_t nBase, size_t nChk, size_t nDef,
                           size_t nNul, size_t nNxt, size_t nEol, size_t nAcc);
    // Reads the tables from the checked set HOLDER holds, freeing the
    // scanner's own copies of them.
    void ReadTablesOf(const std::shared_ptr<const void>& holder);
    int LineStart(int start);
    std::string Match() const { return m_bMatchReplaced ? m_strMatch : std::string(yytext ? yytext : ""); }
    int TokenNumber(const std::string& name);
    ParserNode* TokenNode(ParserNode& local);
    TreePool& TokenTree();
    void AppendColouringText(const char* text)
    {
        if (m_bColouring)
            m_Extension.m_strColoring += text;
    }

    // The text a "strcpy" or "CPY_TOKEN_ACTION" put in place of the match,
    // held apart so that it never overwrites the input after the match.
    std::string m_strMatch;
    bool m_bMatchReplaced = false;
    TreePool m_ownTree;
    // Entry counts of accept and base, which start states index.
    size_t m_nAcceptEntries = 0;
    size_t m_nBaseEntries = 0;
    // The values of the defines, as flags from m_nEofLow on, for the
    // end-of-file test; made for m_nEofDefines defines.
    std::vector<char> m_eofValues;
    int m_nEofLow = 0;
    size_t m_nEofDefines = static_cast<size_t>(-1);
    [[gnu::noinline]] void MakeEofValues();

    // A rule's actions decoded once at load: the verb as a number instead of
    // the text of its key, and the element name of a token action.
    struct DecodedAction {
        int verb = 0;
        VQDBGrammarKeeper::ArgumentList* args = nullptr;
        std::string verbText;
        std::string element;
        // The colour of a token action's tokens.
        int colour = 0;
        // The parser's number of the element's token, looked up on the
        // first token instead of a map search by name on every one; it
        // holds for that parser while its defines neither reload nor grow.
        int tokenNumber = 0;
        const CSQLGrammarParser* tokenParser = nullptr;
        uint64_t tokenGeneration = 0;
        size_t tokenDefines = 0;
        // The element's name as the tree pool of the tokens numbers it.
        uint32_t nameId = 0;
        uint64_t namePool = 0;
    };
    int ActionTokenNumber(DecodedAction& action);
    uint32_t ActionName(DecodedAction& action);
    void TokenElement(DecodedAction& action, int colour, ParserNode* node);
    void DecodeActions(const std::string& folder);
    std::vector<std::vector<DecodedAction>> m_decodedActions;
};

} // namespace vqparser
