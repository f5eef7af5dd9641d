// The interpreted lexer actions and the token verbs, run through the test
// grammar with its actions file rewritten to use them: the rules keep their
// patterns, only what they do after the match changes.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"
#include "testing/GrammarTesting.h"

namespace vqparser {
namespace {

using testing::ScratchModule;

constexpr int kTestDbms = 60;

// Rules of the test scanner (TestSQLLexer.l) the cases rewrite.
enum Rule {
    kCommentEnd = 2,    // <COMMENT>"*/"
    kLineComment = 6,   // "--"[^\n]*
    kDirective = 7,     // ^"#"[^\n]*
    kDollarEnd = 9,     // <DOLLAR>"$$"
    kDollarChar = 11,   // <DOLLAR>"$"
    kSelect = 12,
    kFrom = 13,
    kWhere = 14,
    kAnd = 15,
    kOr = 16,
    kNot = 17,
    kInsert = 18,
    kInto = 19,
    kValues = 20,
    kCreate = 21,
    kTable = 22,
    kIdent = 28,
    kQuoted = 29,       // \"[^"\n]*\"
    kString = 33,       // '...'
    kLParen = 35,
    kRParen = 36,
    kComma = 37,
    kBlank = 50,        // [ \t\r\n]+
};

// The test grammar with some rules' actions replaced.
class ActionsModule {
public:
    explicit ActionsModule(const std::map<int, std::string>& actions)
    {
        std::string text = testing::ReadBytes(m_module.lexer() / "actions.dat");
        std::string out;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(pos, end - pos);
            const int rule = std::atoi(line.c_str());
            auto found = actions.find(rule);
            out += found == actions.end() ? line : std::to_string(rule) + " " + found->second;
            out += '\n';
            pos = end + 1;
        }
        testing::WriteBytes(m_module.lexer() / "actions.dat", out);
    }
    const std::string& name() const { return m_module.name(); }

private:
    ScratchModule m_module;
};

struct Token {
    int number;
    std::string element;
    int start;
    int length;
};

struct Scanner {
    explicit Scanner(const ActionsModule& module)
    try : parser(module.name().c_str(), false), lexer(module.name().c_str(), false) {
        EXPECT_TRUE(lexer.yycreate(&parser));
        EXPECT_EQ(parser.yycreate(&lexer), 1);
    } catch (const ParserErrorText& text) {
        // The readers' error text says what the rewritten module lacks.
        ADD_FAILURE() << text.c_str();
    }
    void Start(const std::string& text) { lexer.set_Query(text, kTestDbms); }
    Token Next()
    {
        const int number = lexer.yylex();
        const ParserNode* node = parser.yylookahead_slot();
        return {number, number && node->head != kNoEntry ? testing::EntryXml(parser, node->head) : std::string(), node->start,
                node->length};
    }
    std::vector<Token> All(const std::string& text)
    {
        Start(text);
        std::vector<Token> out;
        for (Token t = Next(); t.number != 0; t = Next())
            out.push_back(t);
        return out;
    }
    int Number(const std::string& name) const { return parser.m_mapDefines.at("T" + name); }
    std::vector<int> Numbers(const std::string& text)
    {
        std::vector<int> out;
        for (const Token& t : All(text))
            out.push_back(t.number);
        return out;
    }
    CSQLGrammarParser parser;
    CSQLGrammarLexer lexer;
};

TEST(LexerActions, VerbsRunInTheByteOrderOfTheirKeysAndATokenEndsTheRule)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        // BEGIN runs first whatever the order in the file.
        {kSelect, "TOKEN_ACTION SELECT BEGIN COMMENT"},
        // strcpy (lower case) would run after the token: it never does.
        {kFrom, "TOKEN_ACTION FROM strcpy x \"REPLACED\""},
        // Eleven BEGINs: the last to run is #9 ("#10" sorts before "#2").
        {kWhere, "BEGIN COMMENT BEGIN COMMENT BEGIN COMMENT BEGIN COMMENT BEGIN COMMENT BEGIN COMMENT "
                 "BEGIN COMMENT BEGIN COMMENT BEGIN COMMENT BEGIN DOLLAR BEGIN COMMENT TOKEN_ACTION WHERE"},
        {kLParen, "yytext 0"},
    });
    Scanner s(module);
    s.Start("SELECT");
    EXPECT_EQ(s.Next().number, s.Number("SELECT"));
    EXPECT_EQ(s.lexer.CurrentStartCondition(), s.lexer.m_mapDefines.at("COMMENT"));

    s.Start("FROM");
    const Token from = s.Next();
    EXPECT_EQ(from.number, s.Number("FROM"));
    EXPECT_EQ(from.element, "<TFROM type=\"TOKEN\" line=\"0\">FROM</TFROM>");

    s.Start("WHERE");
    EXPECT_EQ(s.Next().number, s.Number("WHERE"));
    EXPECT_EQ(s.lexer.CurrentStartCondition(), s.lexer.m_mapDefines.at("DOLLAR"));

    // A one-character token: the byte itself.
    s.Start("(");
    EXPECT_EQ(s.Next().number, 40);
}

TEST(LexerActions, StacksConditionsAndComparisons)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        {kLParen, "STACK_ACTION PUSH paren TOKEN_ACTION LPAREN"},
        {kRParen, "STACK_ACTION POP paren TOKEN_ACTION RPAREN"},
        {kComma, "STACK_ACTION POP never TOKEN_ACTION COMMA"},
        {kString, "SET_CONDITION q TOKEN_ACTION STRING"},
        {kIdent, "CONDITIONAL_TOKEN_ACTION q x AND IDENT"},
        {kQuoted, "IFSTRCMP_ACTION \"\"x\"\" 1 SELECT TOKEN_ACTION IDENT"},
        {kNot, "IFSTRCMP_ACTION \"NOT\" 0 OR TOKEN_ACTION NOT"},
        {kWhere, "ACTION_BY_OPTION WHERE_AS_AND TOKEN_ACTION AND TOKEN_ACTION WHERE"},
        {kAnd, "ACTION_BY_OPTION AND_OPENS_COMMENT BEGIN COMMENT BEGIN DOLLAR TOKEN_ACTION AND"},
    });
    Scanner s(module);
    auto& ext = s.lexer.m_Extension;

    // Only the depth of a named stack counts; popping what was never pushed
    // does nothing.
    s.Start("( ( ) ,");
    s.Next();
    s.Next();
    EXPECT_EQ(ext.m_mapStacks.at("paren").size(), 2u);
    s.Next();
    EXPECT_EQ(ext.m_mapStacks.at("paren").size(), 1u);
    EXPECT_EQ(s.Next().number, s.Number("COMMA"));
    EXPECT_TRUE(ext.m_mapStacks.count("never") == 0 || ext.m_mapStacks.at("never").empty());

    // Every quote goes, a backslash directly before one with it: 'a\"b' is ab.
    // The next ab equals the stored text: AND, and the condition is gone.
    EXPECT_EQ(s.Numbers("'a\\\"b' ab ab"), (std::vector<int>{s.Number("STRING"), s.Number("AND"), s.Number("IDENT")}));
    EXPECT_EQ(ext.m_mapConditions.count("q"), 0u);
    s.Start("'a\\\"b'");
    s.Next();
    EXPECT_EQ(ext.m_mapConditions.at("q"), "ab");
    // An empty stored text holds only for an empty match.
    s.Start("''");
    s.Next();
    EXPECT_EQ(ext.m_mapConditions.at("q"), "");
    EXPECT_FALSE(s.lexer.ConditionalTokenAction("q", "x"));

    // Met again, the scanner begins the start condition the rule names (a
    // scanner that reads in several modes returns to the one it left); a
    // name that is none is the start state.
    {
        ActionsModule tagged({
            {kQuoted, "SET_CONDITION q TOKEN_ACTION IDENT"},
            {kIdent, "CONDITIONAL_TOKEN_ACTION q DOLLAR AND IDENT"},
        });
        Scanner t(tagged);
        t.Start("\"ab\" ab");
        EXPECT_EQ(t.Next().number, t.Number("IDENT"));
        EXPECT_EQ(t.Next().number, t.Number("AND"));
        EXPECT_EQ(t.lexer.CurrentStartCondition(), t.lexer.m_mapDefines.at("DOLLAR"));
    }

    // Quoted operands lose their outer quotes; mode 1 takes equal texts,
    // mode 0 different ones.
    EXPECT_EQ(s.Numbers("\"x\" \"y\" NOT"), (std::vector<int>{s.Number("SELECT"), s.Number("IDENT"), s.Number("NOT")}));
    EXPECT_EQ(s.Numbers("not"), (std::vector<int>{s.Number("OR")}));

    // An option of value "1" picks the first verb and argument.
    EXPECT_EQ(s.Numbers("WHERE"), (std::vector<int>{s.Number("WHERE")}));
    ext.m_mapOptions["WHERE_AS_AND"] = "1";
    EXPECT_EQ(s.Numbers("WHERE"), (std::vector<int>{s.Number("AND")}));
    ext.m_mapOptions["WHERE_AS_AND"] = "yes";
    EXPECT_EQ(s.Numbers("WHERE"), (std::vector<int>{s.Number("WHERE")}));
    // A BEGIN lets the rule go on to its token.
    s.Start("AND");
    EXPECT_EQ(s.Next().number, s.Number("AND"));
    EXPECT_EQ(s.lexer.CurrentStartCondition(), s.lexer.m_mapDefines.at("DOLLAR"));
    ext.m_mapOptions["AND_OPENS_COMMENT"] = "1";
    s.Start("AND");
    EXPECT_EQ(s.Next().number, s.Number("AND"));
    EXPECT_EQ(s.lexer.CurrentStartCondition(), s.lexer.m_mapDefines.at("COMMENT"));
}

// flex's start-condition stack: a push keeps the condition the scanner is
// in and begins another, a pop returns to the one kept last, so that a
// scanner nests what its dialect nests and leaves it in the state it began
// in; a pop with none kept returns to the start state, and a new text
// starts with none kept.
TEST(LexerActions, PushedStartConditionsReturnInnermostFirst)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        {kLParen, "yy_push_state DOLLAR"},
        {kDollarEnd, "yy_push_state COMMENT"},
        {kCommentEnd, "yy_pop_state"},
        {kDollarChar, "yy_pop_state"},
        {kRParen, "yy_pop_state"},
    });
    Scanner s(module);
    auto& ext = s.lexer.m_Extension;
    // "(" begins DOLLAR, its "$$" a comment, whose end returns to DOLLAR;
    // DOLLAR's "$" returns to the start state, where x is a name.
    EXPECT_EQ(s.Numbers("(a$$ c */b$ x"),
              (std::vector<int>{s.Number("BODYTEXT"), s.Number("BODYTEXT"), s.Number("IDENT")}));
    EXPECT_EQ(s.lexer.CurrentStartCondition(), ext.m_nStartState);
    EXPECT_TRUE(ext.m_stkStartConditions.empty());

    s.Start(")");
    EXPECT_EQ(s.Next().number, 0);
    EXPECT_EQ(s.lexer.CurrentStartCondition(), ext.m_nStartState);

    s.Start("($$");
    EXPECT_EQ(s.Next().number, 0);
    EXPECT_EQ(s.lexer.CurrentStartCondition(), s.lexer.m_mapDefines.at("COMMENT"));
    EXPECT_EQ(ext.m_stkStartConditions.size(), 2u);
    s.Start("x");
    EXPECT_TRUE(ext.m_stkStartConditions.empty());
    EXPECT_EQ(s.Next().number, s.Number("IDENT"));
}

TEST(LexerActions, VersionCasesAndDirectiveFlags)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        {kTable, "CODE_ACTION 2 AND OR"},
        {kDirective, "STRING_ACTION 2"},
        {kLineComment, "STRING_ACTION 9"},
    });
    Scanner s(module);
    auto& ext = s.lexer.m_Extension;
    struct Version {
        int major, minor;
        const char* token;
    };
    for (const Version& v : {Version{7, 49, "AND"}, {7, 50, "OR"}, {8, 0, "OR"}, {0, 99, "AND"}}) {
        s.lexer.m_nSourceMajorVersion = v.major;
        s.lexer.m_nSourceMinorVersion = v.minor;
        EXPECT_EQ(s.Numbers("TABLE"), (std::vector<int>{s.Number(v.token)})) << v.major << "." << v.minor;
    }

    // Directives ignored: nothing is skipped, but the flag is still kept.
    ext.m_stkDirectiveSkip.clear();
    ext.m_bIgnoreDirectives = true;
    ext.m_nBrackets = 0;
    s.All("#ifdef UNKNOWN_SYMBOL");
    EXPECT_EQ(ext.m_stkDirectiveSkip, std::deque<bool>{false});
    EXPECT_EQ(ext.m_nBrackets, 0);
    // An end of branch with no flag open skips and removes nothing.
    ext.m_stkDirectiveSkip.clear();
    ext.m_bIgnoreDirectives = false;
    s.Start("-- endif");
    s.Next();
    EXPECT_TRUE(ext.m_stkDirectiveSkip.empty());
    EXPECT_EQ(ext.m_nBrackets, 1);
}

TEST(LexerActions, TokensCarryTheirTextPositionAndColouring)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        {kInsert, "CPY_TOKEN_ACTION \"INSERTS\" INSERT"},
        {kInto, "ColoringFunc 7 TOKEN_ACTIONE INTO 3"},
        {kValues, "ColoringFunc 5 strtmp.Format \"[%d]\" - yyleng"},
        {kCreate, "ColoringFunc 6 strtmp.Format \"at %d%\" - yyleng"},
        {kOr, "ColoringFunc 6 strtmp.Format \"%s\" - yyleng"},
        {kAnd, "ColoringFunc 6 strtmp.Format \"100%% of %d\" - 1"},
    });
    Scanner s(module);
    auto& ext = s.lexer.m_Extension;

    // The replacement is the content; start and length stay the input's.
    // The quotes of the operand go once, in the stored operand itself.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Token> tokens = s.All("x\nINSERT <&\"");
        ASSERT_GE(tokens.size(), 2u);
        EXPECT_EQ(tokens[1].element, "<TINSERT type=\"TOKEN\" line=\"1\">INSERTS</TINSERT>");
        EXPECT_EQ(tokens[1].start, 2);
        EXPECT_EQ(tokens[1].length, 6);
        // The longer replacement did not run over the input after the match.
        ASSERT_EQ(tokens.size(), 5u);
        EXPECT_EQ(tokens[2].element, "<TLT type=\"TOKEN\" line=\"1\">&lt;</TLT>");
    }
    // Escaped for XML, the ampersand first.
    const std::vector<Token> marks = s.All("< &");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].element, "<TLT type=\"TOKEN\" line=\"0\">&lt;</TLT>");

    ext.m_strColoring.clear();
    s.All("INTO");
    EXPECT_EQ(ext.m_strColoring, "7 0 3\n3 0 3\n");
    // A format of one integer conversion is applied; a format that ends in
    // a lone "%", or holds another conversion, is not.
    ext.m_strColoring.clear();
    s.All("  VALUES CREATE OR AND");
    EXPECT_EQ(ext.m_strColoring, "5 2 7\n[2]6 9 14\n6 16 17\n6 19 21\n100% of 21");
}

TEST(LexerActions, ChoicesBySettingsConditionsAndState)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        {kSelect, "CODE_ACTION 1 SELECT FROM"},
        {kFrom, "CODE_ACTION 3 WHERE AND"},
        {kWhere, "SelecTokenByAPISourceDBVal 08 AND OR"},
        {kString, "SET_CONDITION cnd TOKEN_ACTION STRING"},
        {kAnd, "CONDITIONAL_BEGIN cnd COMMENT DOLLAR TOKEN_ACTION AND"},
        {kOr, "CONDITIONAL_TOKEN_ACTION STATE m_Extension.m_nStartState OR NO_ACTION TOKEN_ACTION IDENT"},
        {kNot, "GET_FIRST_IF_CPP_DIRECTIVE_PARSE_ON COMMENT DOLLAR TOKEN_ACTION NOT"},
        {kInsert, "PATTERNS_ACTION COMMENT DOLLAR TOKEN_ACTION INSERT"},
        {kInto, "PATTERN_ACTION COMMENT DOLLAR TOKEN_ACTION INTO"},
        // The replaced match is what the later (lower-case) verbs see.
        {kQuoted, "strcpy x \"ZQ\" yytext 1"},
    });
    Scanner s(module);
    auto& ext = s.lexer.m_Extension;
    const int comment = s.lexer.m_mapDefines.at("COMMENT"), dollar = s.lexer.m_mapDefines.at("DOLLAR");
    const auto after = [&](const std::string& text) {
        s.Start(text);
        const int number = s.Next().number;
        return std::make_pair(number, s.lexer.CurrentStartCondition());
    };

    ext.m_bQuotedIdentifiers = true;
    EXPECT_EQ(after("SELECT").first, s.Number("SELECT"));
    ext.m_bQuotedIdentifiers = false;
    EXPECT_EQ(after("SELECT").first, s.Number("FROM"));

    // Forms sources begin the grammar's form condition (this grammar has
    // none: it is added with 0, the initial condition).
    ext.m_strSrcUiType = "forms";
    EXPECT_EQ(after("FROM"), std::make_pair(s.Number("WHERE"), 0));
    EXPECT_EQ(s.lexer.m_mapDefines.at("SS_COBOL_FORM"), 0);
    ext.m_strSrcUiType = "REPORTS";
    EXPECT_EQ(after("FROM").first, s.Number("AND"));

    // The number is compared as its decimal text: "08" is 8.
    ext.m_strApiSourceDb = "8";
    EXPECT_EQ(after("WHERE").first, s.Number("OR"));
    ext.m_strApiSourceDb = "08";
    EXPECT_EQ(after("WHERE").first, s.Number("AND"));
    ext.m_strColoring.clear();
    after("WHERE");
    EXPECT_EQ(ext.m_strColoring, "4 0 4\n");

    // A condition set by an earlier token of the same text.
    EXPECT_EQ(after("AND"), std::make_pair(s.Number("AND"), dollar));
    s.Start("'x' AND");
    s.Next();
    EXPECT_EQ(s.Next().number, s.Number("AND"));
    EXPECT_EQ(s.lexer.CurrentStartCondition(), comment);

    // "STATE" compares the current condition with the start state; for
    // NO_ACTION the rule goes on.
    EXPECT_EQ(after("OR").first, s.Number("OR"));
    s.Start("OR");
    ext.m_nStartState = dollar;
    EXPECT_EQ(s.Next().number, s.Number("IDENT"));

    ext.m_bFirstIfBranch = true;
    EXPECT_EQ(after("NOT"), std::make_pair(s.Number("NOT"), comment));
    ext.m_bFirstIfBranch = false;
    EXPECT_EQ(after("NOT"), std::make_pair(s.Number("NOT"), dollar));

    // Outside the pattern tool: the second state, and a bracket count of 1.
    ext.m_nBrackets = 5;
    EXPECT_EQ(after("INSERT"), std::make_pair(s.Number("INSERT"), dollar));
    EXPECT_EQ(ext.m_nBrackets, 1);
    EXPECT_EQ(after("INTO"), std::make_pair(s.Number("INTO"), dollar));

    EXPECT_EQ(after("\"ab\"").first, 'Q');
}

TEST(LexerActions, BracketsDirectivesAndHereDocuments)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        {kInsert, "BRACKETS_ACTION 1"},
        {kInto, "BRACKETS_ACTION 2"},
        {kIdent, "BRACKETS_ACTION 3 TOKEN_ACTION IDENT"},
        {kValues, "IF_BRACKETS_ACTION 2"},
        {kCreate, "IF_BRACKETS_ACTION 3"},
        {kLineComment, "STRING_ACTION 1"},
        {kDirective, "STRING_ACTION 2"},
        {kString, "STRING_ACTION 5"},
        {kTable, "STRING_ACTION 4 TOKEN_ACTION TABLE"},
    });
    Scanner s(module);
    auto& ext = s.lexer.m_Extension;
    // A new text resets the bracket count: the counts are set after it.
    const auto run = [&s](const std::string& text, const std::function<void()>& setUp) {
        s.Start(text);
        setUp();
        while (s.Next().number != 0) {
        }
    };

    run("INSERT INTO INTO", [&] { ext.m_nBrackets = 7; });
    EXPECT_EQ(ext.m_nBrackets, 3);
    // Closing a bracket whose text holds END ends the last directive branch.
    ext.m_stkDirectiveSkip = {true, false};
    run("x_end", [&] { ext.m_nBrackets = 3; });
    EXPECT_EQ(ext.m_nBrackets, 2);
    EXPECT_EQ(ext.m_stkDirectiveSkip, std::deque<bool>{true});
    run("other", [&] { ext.m_nBrackets = 3; });
    EXPECT_EQ(ext.m_stkDirectiveSkip, std::deque<bool>{true});

    // Offsets reach the colouring only at bracket level 0.
    ext.m_strColoring.clear();
    run(" VALUES CREATE", [&] { ext.m_nBrackets = 0; });
    EXPECT_EQ(ext.m_strColoring, "1 13\n");
    ext.m_strColoring.clear();
    run(" VALUES CREATE", [&] { ext.m_nBrackets = 1; });
    EXPECT_EQ(ext.m_strColoring, "");

    // A defined symbol (upper case, without its brace) decides the branch.
    ext.m_bIgnoreDirectives = false;
    ext.m_stkDirectiveSkip.clear();
    s.All("--define foo}");
    EXPECT_EQ(ext.m_lstDefined.back(), "FOO");
    run("#ifdef FOO", [&] { ext.m_nBrackets = 0; });
    EXPECT_EQ(ext.m_stkDirectiveSkip, std::deque<bool>{false});
    EXPECT_EQ(ext.m_nBrackets, 0);
    s.All("#ifdef BAR}");
    EXPECT_EQ(ext.m_stkDirectiveSkip, (std::deque<bool>{false, true}));
    EXPECT_EQ(ext.m_nBrackets, 1);

    // A here-document delimiter is kept, and its line drops them all.
    s.Start("'cat <<EOT'");
    s.Next();
    EXPECT_EQ(ext.m_lstDefined.back(), "EOT'");
    ext.m_lstDefined = {"TABLE"};
    s.All("TABLE");
    EXPECT_TRUE(ext.m_lstDefined.empty());
}

TEST(LexerActions, TheOtherDirectiveAndDelimiterCases)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule directives({
        {kLineComment, "STRING_ACTION 3"},
        {kDirective, "STRING_ACTION 12"},
        {kQuoted, "STRING_ACTION 19"},
    });
    Scanner s(directives);
    auto& ext = s.lexer.m_Extension;
    const auto flagsAfter = [&](const std::string& text, std::deque<bool> flags) {
        s.Start(text);
        ext.m_stkDirectiveSkip = std::move(flags);
        while (s.Next().number != 0) {
        }
        return std::make_pair(ext.m_stkDirectiveSkip, ext.m_nBrackets);
    };
    using Flags = std::deque<bool>;
    // An "ifndef" skips when the symbol is defined; ignored directives
    // never skip.
    ext.m_bIgnoreDirectives = false;
    EXPECT_EQ(flagsAfter("--ifndef debug}", {}), std::make_pair(Flags{true}, 1));
    EXPECT_EQ(flagsAfter("--ifndef NOPE", {}), std::make_pair(Flags{false}, 0));
    ext.m_bIgnoreDirectives = true;
    EXPECT_EQ(flagsAfter("--ifndef DEBUG", {}), std::make_pair(Flags{false}, 0));
    // The comment-style directives keep the symbol's case and are never
    // ignored.
    EXPECT_EQ(flagsAfter("#ifdef Debug*)", {}), std::make_pair(Flags{true}, 1));
    EXPECT_EQ(flagsAfter("#ifdef DEBUG*)", {}), std::make_pair(Flags{false}, 0));
    // Their else branch: nothing open skips; an open branch that was taken
    // skips and closes; a skipped one closes.
    EXPECT_EQ(flagsAfter("\"else\"", {}), std::make_pair(Flags{}, 1));
    EXPECT_EQ(flagsAfter("\"else\"", {true, false}), std::make_pair(Flags{true}, 1));
    EXPECT_EQ(flagsAfter("\"else\"", {false, true}), std::make_pair(Flags{false}, 0));

    ActionsModule delimiters({
        {kLineComment, "STRING_ACTION 8"},
        {kDirective, "STRING_ACTION 10"},
        {kString, "STRING_ACTION 6"},
        {kQuoted, "STRING_ACTION 7"},
    });
    Scanner d(delimiters);
    auto& dext = d.lexer.m_Extension;
    const auto kept = [&](const std::string& text) {
        dext.m_lstDefined.clear();
        dext.m_strColoring.clear();
        d.All(text);
        return std::make_pair(dext.m_lstDefined.empty() ? std::string("-") : dext.m_lstDefined.back(),
                              dext.m_strColoring);
    };
    EXPECT_EQ(kept("--cat <<-EOT"), std::make_pair(std::string("EOT"), std::string()));
    // The word ends at a "|" after it, wherever the "<<-" stands.
    EXPECT_EQ(kept("--cat <<-EOT|tee log"), std::make_pair(std::string("EOT"), std::string()));
    EXPECT_EQ(kept("--a|b <<-EOT"), std::make_pair(std::string("EOT"), std::string()));
    EXPECT_EQ(kept("#x <<EOT>> y"), std::make_pair(std::string("EOT"), std::string()));
    EXPECT_EQ(kept("  'a <<EOF'"), std::make_pair(std::string("EOF'"), std::string("2 ")));
    EXPECT_EQ(kept("  \"a <<EOF\""), std::make_pair(std::string("EOF\""), std::string("10\n2 ")));
}

TEST(LexerActions, IndentationTokens)
{
    morvane::testing::RecordingLog quiet{255};
    ActionsModule module({
        {kBlank, "TOKEN_INDENT_ACTION"},
        {kLParen, "STACK_ACTION PUSH paren TOKEN_ACTION LPAREN"},
    });
    Scanner s(module);
    // The SQL grammar has no indentation tokens: their names number 0 in
    // its defines, so the tokens are told apart by their elements.
    // A token that numbers 0 is the end of the input only when it left the
    // value slot as it was.
    uint32_t last = kNoEntry;
    const auto next = [&](std::string& element) {
        const int number = s.lexer.yylex();
        const ParserNode* node = s.parser.yylookahead_slot();
        const bool fresh = node->head != kNoEntry && node->head != last;
        last = node->head;
        element = fresh ? testing::EntryXml(s.parser, node->head) : std::string();
        return number != 0 || fresh;
    };
    const auto names = [&](const std::string& text, int count) {
        s.Start(text);
        std::vector<std::string> out;
        std::string element;
        for (int i = 0; i < count; ++i)
            out.push_back(next(element) ? element.substr(1, element.find(' ') - 1) : "end");
        return out;
    };
    // Widths 4 and 8 open, a line of width 2 closes both: one unindent is
    // returned, the other queued and returned without scanning.
    const std::string text = "a\n    b\n        c\n  d";
    EXPECT_EQ(names(text, 9), (std::vector<std::string>{"TIDENT", "T__INDENT", "TIDENT", "T__INDENT", "TIDENT",
                                                        "T__UNINDENT", "T__UNINDENT", "TIDENT", "end"}));
    EXPECT_TRUE(s.lexer.m_Extension.m_stkIndent.empty());
    EXPECT_TRUE(s.lexer.m_Extension.m_lstPendingTokens.empty());
    // The queued one is a pseudo token: empty, of length 0.
    s.Start(text);
    std::string element;
    for (int i = 0; i < 6; ++i)
        next(element);
    EXPECT_EQ(s.lexer.m_Extension.m_lstPendingTokens.size(), 1u);
    ASSERT_TRUE(next(element));
    EXPECT_EQ(element.substr(element.find('>')), "></T__UNINDENT>");
    EXPECT_EQ(s.parser.yylookahead_slot()->length, 0);

    // A tab counts 4, a space 1.
    EXPECT_EQ(names("a\n\t  b", 2), (std::vector<std::string>{"TIDENT", "T__INDENT"}));
    EXPECT_EQ(s.lexer.m_Extension.m_stkIndent, std::deque<uint64_t>{6});
    // Inside an open bracket the layout makes no tokens.
    EXPECT_EQ(names("(\n    b", 3), (std::vector<std::string>{"TLPAREN", "TIDENT", "end"}));
}

} // namespace
} // namespace vqparser
