// The table-driven scanner against the natively compiled flex scanner of the
// same grammar, and the loading of the scanner folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <zlib.h>

#include "engine/VQGrammarParser.h"
#include "runtime/rules/Compressor.h"
#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"
#include "testing/GrammarTesting.h"

namespace vqparser {
namespace {

using testing::Corpus;
using testing::ScratchModule;
namespace fs = std::filesystem;

// One token as a scanner returns it, with the rules whose actions ran since
// the token before (rules that only skip text included).
struct Token {
    int number;
    int line;
    std::string text;
    std::vector<int> rules;
    bool operator==(const Token&) const = default;
};

std::string Describe(const std::vector<Token>& tokens, size_t at)
{
    std::ostringstream s;
    for (size_t i = at > 3 ? at - 3 : 0; i < std::min(tokens.size(), at + 3); ++i) {
        s << (i == at ? " >" : "  ") << "[" << i << "] token " << tokens[i].number << " line " << tokens[i].line << " '"
          << tokens[i].text << "' rules";
        for (int r : tokens[i].rules)
            s << ' ' << r;
        s << '\n';
    }
    return s.str();
}

std::vector<int>* g_nativeRules = nullptr;

std::vector<Token> NativeTokens(const std::string& text, int condition)
{
    std::vector<Token> out;
    std::vector<int> rules;
    g_nativeRules = &rules;
    testsql_rule_hook = [](int rule) { g_nativeRules->push_back(rule); };
    native_lex_begin(text.c_str(), condition);
    for (;;) {
        int line = 0, length = 0;
        const char* t = nullptr;
        const int number = native_lex_next(&line, &t, &length);
        out.push_back({number, line, number ? std::string(t, static_cast<size_t>(length)) : std::string(), rules});
        rules.clear();
        if (number == 0)
            break;
    }
    native_lex_end();
    testsql_rule_hook = nullptr;
    return out;
}

class RecordingLexer : public CSQLGrammarLexer {
public:
    using CSQLGrammarLexer::CSQLGrammarLexer;
    std::vector<int> rules;
    // Whether the scan reads its moves from the table made at load, and a
    // way back to the search along def that grammars with more states use.
    bool ReadsMovesFromTable() const { return !yy_move.empty(); }
    void SearchMoves() { yy_move.clear(); }
    // The states of the move table and the move the table holds for one of
    // them on a byte.
    size_t TableStates() const { return yy_move.size() / 256; }
    int TableMove(size_t state, unsigned byte) const { return yy_move[state * 256 + byte]; }
    // Where the scanner reads its largest table.
    const int* NextTable() const { return yy_nxt; }
    // The move as the matching loop searches it along def, one state at a
    // time until chk names the state it stands in.
    int SearchedMove(size_t state, unsigned byte) const
    {
        while (yy_chk[static_cast<size_t>(yy_base[state]) + byte] != static_cast<int>(state))
            state = static_cast<size_t>(yy_def[state]);
        return yy_nxt[static_cast<size_t>(yy_base[state]) + byte];
    }

protected:
    int yyaction(int rule) override
    {
        rules.push_back(rule);
        return CSQLGrammarLexer::yyaction(rule);
    }
};

// The unknown grammar name serves the unrecognised DBMS, whose general
// start condition is SS_GENERAL.
constexpr int kTestDbms = 60;

struct BoundLexer {
    explicit BoundLexer(const std::string& module = "TestSQL") : parser(module.c_str(), false), lexer(module.c_str(), false)
    {
        EXPECT_TRUE(lexer.yycreate(&parser));
        EXPECT_EQ(parser.yycreate(&lexer), 1);
    }
    std::vector<Token> Tokens(const std::string& text)
    {
        lexer.set_Query(text, kTestDbms);
        std::vector<Token> out;
        for (;;) {
            lexer.rules.clear();
            const int number = lexer.yylex();
            out.push_back({number, lexer.yyget_lineno(), number ? std::string(lexer.yyget_text()) : std::string(), lexer.rules});
            if (number == 0)
                break;
        }
        return out;
    }
    CSQLGrammarParser parser;
    RecordingLexer lexer;
};

void ExpectSameTokens(const std::vector<Token>& expected, const std::vector<Token>& actual, const std::string& name)
{
    const size_t n = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i)
        if (!(expected[i] == actual[i])) {
            ADD_FAILURE() << name << ": first difference at token " << i << "\nexpected (flex):\n"
                          << Describe(expected, i) << "actual (tables):\n" << Describe(actual, i);
            return;
        }
    EXPECT_EQ(expected.size(), actual.size()) << name;
}

TEST(GrammarLexerDifferential, CorpusMatchesNativeFlexScanner)
{
    morvane::testing::RecordingLog quiet{255};
    BoundLexer bound;
    const int general = bound.lexer.m_mapDefines.at("SS_GENERAL");
    size_t tokens = 0;
    for (const auto& [name, text] : Corpus()) {
        const auto expected = NativeTokens(text, general);
        ExpectSameTokens(expected, bound.Tokens(text), name);
        tokens += expected.size();
    }
    // The corpus is only a check if it reaches the rules that matter.
    EXPECT_GT(tokens, 400u);
}

TEST(GrammarLexerDifferential, MovesSearchedAlongDefMatchTheMoveTable)
{
    // The test grammar is small enough for the move table, which the test
    // above holds to flex; the search that larger grammars run instead must
    // scan the same tokens.
    morvane::testing::RecordingLog quiet{255};
    BoundLexer table;
    BoundLexer search;
    ASSERT_TRUE(table.lexer.ReadsMovesFromTable());
    search.lexer.SearchMoves();
    ASSERT_FALSE(search.lexer.ReadsMovesFromTable());
    const int general = search.lexer.m_mapDefines.at("SS_GENERAL");
    for (const auto& [name, text] : Corpus()) {
        const auto expected = NativeTokens(text, general);
        ExpectSameTokens(expected, search.Tokens(text), name + " (moves searched)");
        ExpectSameTokens(expected, table.Tokens(text), name + " (move table)");
    }
}

// The check of the tables makes the move table with a search that stops at
// a state whose move it already found; every entry must be what the search
// along def gives from the state itself, in the test grammar and in each
// shipped one, whose def chains are longer.
TEST(GrammarLexerTables, EveryMoveOfTheTableIsWhatTheSearchAlongDefFinds)
{
    morvane::testing::RecordingLog quiet{255};
    for (const char* grammar : {"TestSQL", "PostgreSQL", "MySQL", "Common"}) {
        RecordingLexer lexer(grammar, false);
        if (!lexer.ReadsMovesFromTable()) {
            // Too many states for the table: the scan searches, as here.
            EXPECT_STRNE(grammar, "TestSQL");
            continue;
        }
        size_t differing = 0;
        for (size_t state = 1; state < lexer.TableStates(); ++state)
            for (unsigned byte = 0; byte < 256; ++byte)
                if (lexer.TableMove(state, byte) != lexer.SearchedMove(state, byte) && differing++ < 5)
                    ADD_FAILURE() << grammar << ": state " << state << " byte " << byte << ": the table moves to "
                                  << lexer.TableMove(state, byte) << ", the search to "
                                  << lexer.SearchedMove(state, byte);
        EXPECT_EQ(differing, 0u) << grammar;
        // State 0 is no state: nothing moves from it.
        for (unsigned byte = 0; byte < 256; ++byte)
            EXPECT_EQ(lexer.TableMove(0, byte), 0) << grammar << " byte " << byte;
    }
}

TEST(GrammarLexerDifferential, TheCorpusReachesEveryScannerRule)
{
    morvane::testing::RecordingLog quiet{255};
    BoundLexer b;
    std::set<int> reached;
    for (const auto& [name, text] : Corpus())
        for (const Token& t : b.Tokens(text))
            reached.insert(t.rules.begin(), t.rules.end());
    // flex's own default rule (the last) echoes what no rule matches; the
    // grammar leaves nothing unmatched.
    std::string missing;
    for (int rule = 1; rule < native_scanner_rules; ++rule)
        if (!reached.count(rule))
            missing += std::to_string(rule) + ' ';
    EXPECT_EQ(missing, "") << "scanner rules the corpus never reaches";
}

TEST(GrammarLexerDifferential, StartConditionsAndTrailingContextAreReached)
{
    morvane::testing::RecordingLog quiet{255};
    BoundLexer bound;
    const int general = bound.lexer.m_mapDefines.at("SS_GENERAL");
    std::set<int> rules;
    for (const auto& [name, text] : Corpus())
        for (const auto& t : NativeTokens(text, general))
            rules.insert(t.rules.begin(), t.rules.end());
    // 2: end of a comment (exclusive condition), 7: beginning-of-line rule,
    // 9/10: inside the $$ body condition, 27: variable trailing context,
    // 30: fixed trailing context.
    for (int rule : {2, 7, 9, 10, 27, 30})
        EXPECT_TRUE(rules.count(rule)) << "corpus never reaches rule " << rule;
}

TEST(GrammarLexer, GzipAndPlainTablesLoadIdentically)
{
    morvane::testing::RecordingLog quiet{255};
    ScratchModule plain;
    for (const char* name : VQDBGrammarKeeper::tableFilesLexer) {
        const fs::path p = plain.lexer() / (std::string(name) + ".dat");
        const std::string bytes = testing::Inflate(p);
        ASSERT_NE(bytes, testing::ReadBytes(p)) << name << " should be stored compressed";
        testing::WriteBytes(p, bytes);

        size_t nz = 0, np = 0;
        std::unique_ptr<int[]> z(VQDBGrammarKeeper::GetBinaryTableFromFile((testing::TestGrammarModule() / "Lexer" / (std::string(name) + ".dat")).string(), nz));
        std::unique_ptr<int[]> pl(VQDBGrammarKeeper::GetBinaryTableFromFile(p.string(), np));
        ASSERT_EQ(nz, np) << name;
        EXPECT_TRUE(std::equal(z.get(), z.get() + nz, pl.get())) << name;
    }
    BoundLexer gz;
    BoundLexer pl(plain.name());
    for (const auto& [name, text] : Corpus())
        ExpectSameTokens(gz.Tokens(text), pl.Tokens(text), name);
}

// A grammar's tables stand in memory once however many scanners read them,
// and each scanner keeps them for as long as it scans: one made later, and
// one left after the first is gone, scan the corpus as the first did.
TEST(GrammarLexer, ScannersOfOneGrammarReadOneCopyOfItsTables)
{
    auto first = std::make_unique<BoundLexer>();
    std::vector<std::vector<Token>> expected;
    for (const auto& [name, text] : Corpus())
        expected.push_back(first->Tokens(text));
    BoundLexer second;
    EXPECT_EQ(first->lexer.NextTable(), second.lexer.NextTable());
    first.reset();
    BoundLexer third;
    EXPECT_EQ(second.lexer.NextTable(), third.lexer.NextTable());
    size_t i = 0;
    for (const auto& [name, text] : Corpus()) {
        ExpectSameTokens(expected[i], second.Tokens(text), name);
        ExpectSameTokens(expected[i], third.Tokens(text), name);
        ++i;
    }
}

TEST(GrammarLexer, ArchivedActionsFileLoadsLikeThePlainOne)
{
    morvane::testing::RecordingLog quiet{255};
    ScratchModule archived;
    const fs::path actions = archived.lexer() / "actions.dat";
    // The archived form is the rule-archive format of the resource codec.
    Compressor().Archive(actions.string());
    ASSERT_NE(testing::ReadBytes(actions), testing::ReadBytes(testing::TestGrammarModule() / "Lexer" / "actions.dat"));
    fs::rename(actions, actions.string() + "_");
    BoundLexer a(archived.name());
    BoundLexer b;
    for (const auto& [name, sql] : Corpus())
        ExpectSameTokens(b.Tokens(sql), a.Tokens(sql), name);
}

std::string LoadError(const std::string& module)
{
    try {
        CSQLGrammarLexer lexer(module.c_str(), false);
    } catch (const ParserErrorText& e) {
        return e.c_str();
    }
    return "loaded";
}

TEST(GrammarLexer, MissingAndShortTablesGiveTheReaderTexts)
{
    morvane::testing::RecordingLog quiet{255};
    {
        ScratchModule m;
        fs::remove(m.lexer() / "nxt.dat");
        EXPECT_EQ(LoadError(m.name()), "\nVQParser ERROR: File not found: " + m.lexer().string() + "//nxt.dat_");
    }
    {
        ScratchModule m;
        fs::remove(m.lexer() / "actions.dat");
        EXPECT_EQ(LoadError(m.name()), "\nVQParser ERROR: File not found: " + m.lexer().string() + "//actions.dat_");
    }
    {
        ScratchModule m;
        const fs::path chk = m.lexer() / "chk.dat";
        std::string bytes = testing::Inflate(chk);
        testing::WriteBytes(chk, bytes.substr(0, bytes.size() - 4)); // one entry short of its count
        EXPECT_EQ(LoadError(m.name()), "\nVQParser ERROR: Could not construct a table from file: " + m.lexer().string() + "//chk.dat");
    }
    {
        // A table that exists but cannot be read must not leave the engine
        // with a missing table.
        ScratchModule m;
        fs::remove(m.lexer() / "def.dat");
        fs::create_directory(m.lexer() / "def.dat");
        EXPECT_EQ(LoadError(m.name()), "\nVQParser ERROR: Could not construct a table from file: " + m.lexer().string() + "//def.dat");
    }
    {
        ScratchModule m;
        testing::WriteBytes(m.lexer() / "acclist.dat", std::string());
        // An empty table file is a table without entries: then accept points
        // outside it.
        EXPECT_NE(LoadError(m.name()).find("\nVQParser ERROR: Scanner tables do not fit each other"), std::string::npos);
    }
}

TEST(GrammarLexer, TablesWhoseSizesDoNotFitAreRefused)
{
    morvane::testing::RecordingLog quiet{255};
    const auto truncate = [](const fs::path& p, size_t keep) {
        std::string bytes = testing::Inflate(p);
        uint32_t n = static_cast<uint32_t>(keep);
        bytes.replace(0, 4, reinterpret_cast<const char*>(&n), 4);
        testing::WriteBytes(p, bytes.substr(0, 4 + 4 * keep));
    };
    for (const char* table : {"nxt", "base", "accept", "def", "NUL_trans"}) {
        ScratchModule m;
        truncate(m.lexer() / (std::string(table) + ".dat"), 2);
        const std::string error = LoadError(m.name());
        EXPECT_EQ(error.rfind("\nVQParser ERROR: Scanner tables do not fit each other (", 0), 0u) << table << ": " << error;
    }
}

TEST(GrammarLexer, UnknownActionNameFailsTheLoad)
{
    morvane::testing::RecordingLog capture{255};
    ScratchModule m;
    testing::WriteBytes(m.lexer() / "actions.dat", "1 BEGIN COMMENT\n2 BEGIN SS_GENERAL\n3 NO_SUCH_VERB x\n4 \n");
    EXPECT_EQ(LoadError(m.name()), "\nVQParser ERROR: Unknown function: NO_SUCH_VERB");
    EXPECT_NE(capture.sink().trace.find("\nUnknown function: NO_SUCH_VERB"), std::string::npos);
}

TEST(GrammarLexer, FatalScannerErrorsThrowInsteadOfEndingTheProcess)
{
    morvane::testing::RecordingLog capture{255};
    {
        // A verb the loader knows but the lexer cannot run.
        ScratchModule m;
        std::string actions = testing::ReadBytes(m.lexer() / "actions.dat");
        actions.replace(actions.find("12 TOKEN_ACTION SELECT"), 22, "12 TEXT_ACTION SELECT");
        testing::WriteBytes(m.lexer() / "actions.dat", actions);
        BoundLexer bound(m.name());
        EXPECT_THROW(bound.Tokens("SELECT a FROM t"), ScannerError);
        EXPECT_EQ(bound.parser.m_Implementation.m_strLastError, "fatal flex scanner internal error--no action found");
        EXPECT_NE(capture.sink().trace.find("\nUnknown action: TEXT_ACTION"), std::string::npos);
        // The object stays usable for the next text.
        EXPECT_EQ(bound.Tokens("a").size(), 2u);
    }
    {
        // No state accepts anything: the automaton jams on the first byte.
        ScratchModule m;
        const fs::path accept = m.lexer() / "accept.dat";
        std::string bytes = testing::Inflate(accept);
        std::fill(bytes.begin() + 4, bytes.end(), '\0');
        testing::WriteBytes(accept, bytes);
        BoundLexer bound(m.name());
        EXPECT_THROW(bound.Tokens("SELECT"), ScannerError);
        EXPECT_EQ(bound.parser.m_Implementation.m_strLastError, "flex scanner jammed");
    }
}

// The scanner keeps each token action's number from its first look-up: the
// number must still be the one of the parser it now serves, as that
// parser's tables were last loaded.
TEST(GrammarLexer, TokenNumbersFollowTheParserAndItsTables)
{
    morvane::testing::RecordingLog quiet{255};
    const std::string text = "SELECT a, b FROM t WHERE c = 1";
    BoundLexer b;
    const std::vector<Token> first = b.Tokens(text);
    ASSERT_GT(first.size(), 5u);

    CSQLGrammarParser other("TestSQL", false);
    for (auto& [name, value] : other.m_mapDefines)
        value += 1000;
    ASSERT_TRUE(b.lexer.yycreate(&other));
    const std::vector<Token> moved = b.Tokens(text);
    ASSERT_EQ(moved.size(), first.size());
    for (size_t i = 0; i + 1 < first.size(); ++i)
        EXPECT_EQ(moved[i].number, first[i].number + 1000) << "token " << i << " " << first[i].text;

    other.yytables("TestSQL", false);
    const std::vector<Token> reloaded = b.Tokens(text);
    ASSERT_EQ(reloaded.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(reloaded[i].number, first[i].number) << "token " << i << " " << first[i].text;
}

TEST(GrammarLexer, LineStartIsResetForEachText)
{
    morvane::testing::RecordingLog quiet{255};
    BoundLexer used;
    used.Tokens("SELECT a\nFROM t\nWHERE b = 1");
    const auto element = [](BoundLexer& b, const std::string& text) {
        b.lexer.set_Query(text, kTestDbms);
        b.lexer.yylex();
        const int second = b.lexer.yylex();
        EXPECT_NE(second, 0);
        const uint32_t head = b.parser.yylookahead_slot()->head;
        return testing::EntryXml(b.parser, head) + " column " + std::to_string(testing::EntryColumn(b.parser, head));
    };
    BoundLexer fresh;
    EXPECT_EQ(element(used, "SELECT x"), element(fresh, "SELECT x"));
    EXPECT_EQ(element(fresh, "SELECT x"), "<TIDENT type=\"TOKEN\" line=\"0\">x</TIDENT> column 6");
}

TEST(GrammarLexer, ColouringLineIsBuiltOnlyWhenAskedAndForOneTextAtATime)
{
    morvane::testing::RecordingLog quiet{255};
    BoundLexer b;
    const std::string& line = b.lexer.m_Extension.m_strColoring;
    b.Tokens("SELECT a FROM t");
    EXPECT_EQ(line, "0 0 5\n0 7 7\n0 9 12\n0 14 14\n");
    // The next text starts a line of its own.
    b.Tokens("SELECT b");
    EXPECT_EQ(line, "0 0 5\n0 7 7\n");
    // A parse's scanner builds none: the line would grow with every token.
    b.lexer.m_bColouring = false;
    b.Tokens("SELECT a FROM t");
    EXPECT_EQ(line, "");
    // The tokens are the same either way.
    const std::vector<Token> without = b.Tokens("SELECT a, 'x' FROM t WHERE a = 1");
    b.lexer.m_bColouring = true;
    const std::vector<Token> with = b.Tokens("SELECT a, 'x' FROM t WHERE a = 1");
    ExpectSameTokens(with, without, "with and without colours");
}

TEST(GrammarLexer, GeneralStartStateAndGrammarNames)
{
    morvane::testing::RecordingLog capture{255};
    BoundLexer bound;
    EXPECT_EQ(bound.lexer.ComputeGeneralStartState(kTestDbms), bound.lexer.m_mapDefines.at("SS_GENERAL"));
    EXPECT_EQ(bound.lexer.ComputeGeneralStartState(1), -1);
    EXPECT_EQ(CSQLGrammarLexer::GetVQDBNumByParserName("Oracle"), 1);
    EXPECT_EQ(CSQLGrammarLexer::GetVQDBNumByParserName("SingleStoreDB"), 130);
    EXPECT_EQ(CSQLGrammarLexer::GetVQDBNumByParserName("mssql"), 60);
    EXPECT_NE(capture.sink().trace.find("\nError in GrammarParserLib: Unknown parser name\n"), std::string::npos);
}

} // namespace
} // namespace vqparser

namespace vqparser {
namespace {

TEST(GrammarLexer, TokenColumnsCountFromTheLineStart)
{
    morvane::testing::RecordingLog quiet{255};
    BoundLexer b;
    b.lexer.set_Query("SELECT a,b\n  FROM t,u\n/* x\n */ z", kTestDbms);
    std::vector<std::string> elements;
    while (b.lexer.yylex() != 0) {
        const uint32_t head = b.parser.yylookahead_slot()->head;
        elements.push_back(testing::EntryXml(b.parser, head) + " column " + std::to_string(testing::EntryColumn(b.parser, head)));
    }
    // The first line counts from -1: its first column is -1 (the format's
    // own convention); every later line from 0. The pool keeps the column;
    // the tree's XML carries the line alone.
    EXPECT_EQ(elements, (std::vector<std::string>{
                            "<TSELECT type=\"TOKEN\" line=\"0\">SELECT</TSELECT> column -1",
                            "<TIDENT type=\"TOKEN\" line=\"0\">a</TIDENT> column 6",
                            "<TCOMMA type=\"TOKEN\" line=\"0\">,</TCOMMA> column 7",
                            "<TIDENT type=\"TOKEN\" line=\"0\">b</TIDENT> column 8",
                            "<TFROM type=\"TOKEN\" line=\"1\">FROM</TFROM> column 2",
                            "<TIDENT type=\"TOKEN\" line=\"1\">t</TIDENT> column 7",
                            "<TCOMMA type=\"TOKEN\" line=\"1\">,</TCOMMA> column 8",
                            "<TIDENT type=\"TOKEN\" line=\"1\">u</TIDENT> column 9",
                            "<TIDENT type=\"TOKEN\" line=\"3\">z</TIDENT> column 4",
                        }));
}

} // namespace
} // namespace vqparser

namespace vqparser {
namespace {

// A token over lines (here a dollar-quoted body's text) stands in the tree
// on the line of its first byte, as its column does, however many line
// breaks it holds and wherever it begins: a statement it begins is named by
// the line it begins on, and the tokens after it keep their own lines.
TEST(GrammarLexer, ATokenOverLinesStandsOnTheLineOfItsFirstByte)
{
    morvane::testing::RecordingLog quiet{255};
    struct Case {
        const char* text;
        std::vector<std::string> tokens;  // each token's XML, in order
    };
    const std::vector<Case> cases = {
        {"$$a\nb\nc$$ x",
         {"<TDOLLAR type=\"TOKEN\" line=\"0\">$$</TDOLLAR>", "<TBODYTEXT type=\"TOKEN\" line=\"0\">a\nb\nc</TBODYTEXT>",
          "<TDOLLAR type=\"TOKEN\" line=\"2\">$$</TDOLLAR>", "<TIDENT type=\"TOKEN\" line=\"2\">x</TIDENT>"}},
        {"\n\nSELECT $$\n\n$$\nx",
         {"<TSELECT type=\"TOKEN\" line=\"2\">SELECT</TSELECT>", "<TDOLLAR type=\"TOKEN\" line=\"2\">$$</TDOLLAR>",
          "<TBODYTEXT type=\"TOKEN\" line=\"2\">\n\n</TBODYTEXT>", "<TDOLLAR type=\"TOKEN\" line=\"4\">$$</TDOLLAR>",
          "<TIDENT type=\"TOKEN\" line=\"5\">x</TIDENT>"}},
        {"x\r\n$$\r\na\r\n$$",
         {"<TIDENT type=\"TOKEN\" line=\"0\">x</TIDENT>", "<TDOLLAR type=\"TOKEN\" line=\"1\">$$</TDOLLAR>",
          "<TBODYTEXT type=\"TOKEN\" line=\"1\">&#13;\na&#13;\n</TBODYTEXT>", "<TDOLLAR type=\"TOKEN\" line=\"3\">$$</TDOLLAR>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BoundLexer b;
        b.lexer.set_Query(c.text, kTestDbms);
        std::vector<std::string> tokens;
        while (b.lexer.yylex() != 0)
            tokens.push_back(testing::EntryXml(b.parser, b.parser.yylookahead_slot()->head));
        EXPECT_EQ(tokens, c.tokens);
    }
}

// Between the reading's marks of statements it moved k lines down after a
// COPY's rows, "-k" before them and "+k" after them, the tokens stand k
// lines up, on the line they stand on in the script; a mark inside a token
// (a string) or one of another shape moves nothing.
TEST(GrammarLexer, TokensBetweenTheMarksOfAMovedStatementStandOnItsOwnLine)
{
    morvane::testing::RecordingLog quiet{255};
    const std::string hex(32, 'a');
    const std::string down = "/*copy_line_" + hex + "-3*/", up = "/*copy_line_" + hex + "+3*/";
    struct Case {
        std::string text;
        std::vector<int> lines;  // each token's line, in order
    };
    const std::vector<Case> cases = {
        {"a\nb\nc\n" + down + "x y" + up + " z\nw", {0, 1, 2, 0, 0, 3, 4}},
        {"a\n" + down + "x\ny" + up + "\nz", {0, -2, -1, 3}},
        {"a\n/*copy_line_" + hex + "-3 */x\n/*copy_line_aa-3*/y", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BoundLexer b;
        b.lexer.set_Query(c.text, kTestDbms);
        std::vector<int> lines;
        while (b.lexer.yylex() != 0)
            lines.push_back(static_cast<int>(b.parser.yylookahead_slot()->line) - 1);
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
} // namespace vqparser
