// Grammar folders corrupted the way a fuzzer corrupted them: each fault is a
// load that fails with the tables' own message, never an engine that reads
// outside a table or parses for ever; and texts nested deeper than the
// parse stack may grow fail as syntax errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"
#include "testing/GrammarTesting.h"

namespace vqparser {
namespace {

namespace fs = std::filesystem;
using testing::ScratchModule;

constexpr int kTestDbms = 60;

// Sets entry i of a table file (after its 32-bit count) to value.
void SetEntry(const fs::path& table, size_t i, int32_t value)
{
    std::string bytes = testing::Inflate(table);
    ASSERT_LE(4 + 4 * (i + 1), bytes.size()) << table;
    std::memcpy(bytes.data() + 4 + 4 * i, &value, 4);
    testing::WriteBytes(table, bytes);
}

void ReplaceText(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = testing::Inflate(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << file << ": " << from;
    text.replace(at, from.size(), to);
    testing::WriteBytes(file, text);
}

// Loads the lexer and the parser of a module; the error text of the first
// that fails, or "loaded".
std::string Load(const std::string& module)
{
    try {
        CSQLGrammarLexer lexer(module.c_str(), false);
        CSQLGrammarParser parser(module.c_str(), false);
    } catch (const ParserErrorText& e) {
        return e.c_str();
    }
    return "loaded";
}

struct TableFault {
    const char* what;
    std::function<void(const ScratchModule&)> corrupt;
    const char* message;  // the start of the load error
};

TEST(TableFaults, CorruptedTablesFailTheLoad)
{
    morvane::testing::RecordingLog quiet{255};
    const TableFault faults[] = {
        // The accept state is entered only by shifting the end of input;
        // state 2 is not that state, and the parse once ran for ever.
        {"final state 2",
         [](const ScratchModule& m) { testing::WriteBytes(m.parser() / "const.dat", "YYFINAL 2\nYYTABLE_NINF -10\n"); },
         "\nVQParser ERROR: Parser tables do not fit each other (no shift of the end of input reaches the final state): "},
        {"final state 0",
         [](const ScratchModule& m) { testing::WriteBytes(m.parser() / "const.dat", "YYFINAL 0\nYYTABLE_NINF -10\n"); },
         "\nVQParser ERROR: Parser tables do not fit each other (no shift of the end of input reaches the final state): "},
        // A rule of 300 symbols pops below the value stack.
        {"r2[2] = 300", [](const ScratchModule& m) { SetEntry(m.parser() / "r2.dat", 2, 300); },
         "\nVQParser ERROR: Parser tables do not fit each other (r2 names a rule longer than the stack it pops): "},
        {"r2[1] = -1", [](const ScratchModule& m) { SetEntry(m.parser() / "r2.dat", 1, -1); },
         "\nVQParser ERROR: Parser tables do not fit each other (r2 names a rule longer than the stack it pops): "},
        // Start condition 500 begins in state 1001, far past base.
        {"SS_GENERAL 500",
         [](const ScratchModule& m) { ReplaceText(m.lexer() / "defines.dat", "SS_GENERAL 3", "SS_GENERAL 500"); },
         "\nVQParser ERROR: Scanner tables do not fit each other (start condition SS_GENERAL outside base): "},
        // State 9 holds the move of one byte only and looks up the others
        // through def: pointed at itself, the search never ends.
        {"def[9] = 9", [](const ScratchModule& m) { SetEntry(m.lexer() / "def.dat", 9, 9); },
         "\nVQParser ERROR: Scanner tables do not fit each other (def leads round in a circle): "},
        // A rule number far past the file's rules would size the decoded
        // actions by it.
        {"scanner action of rule 555555555",
         [](const ScratchModule& m) { testing::WriteBytes(m.lexer() / "actions.dat", "1 BEGIN COMMENT\n555555555 TOKEN_ACTION SELECT\n"); },
         "\nVQParser ERROR: Scanner tables do not fit each other (actions name rule 555555555, past every table): "},
        {"COMMENT -1",
         [](const ScratchModule& m) { ReplaceText(m.lexer() / "defines.dat", "COMMENT 1", "COMMENT -1"); },
         "\nVQParser ERROR: Scanner tables do not fit each other (start condition COMMENT outside base): "},
    };
    for (const auto& fault : faults) {
        ScratchModule m;
        fault.corrupt(m);
        const std::string error = Load(m.name());
        EXPECT_EQ(error.rfind(fault.message, 0), 0u) << fault.what << ": " << error;
    }
    // The test grammar itself passes every check.
    ScratchModule intact;
    EXPECT_EQ(Load(intact.name()), "loaded");
}

struct Bound {
    explicit Bound(const std::string& module) : parser(module.c_str(), false), lexer(module.c_str(), false)
    {
        EXPECT_EQ(parser.yycreate(&lexer), 1);
        EXPECT_TRUE(lexer.yycreate(&parser));
    }
    int Parse(const std::string& text)
    {
        parser.m_Implementation.m_mapErrors.clear();
        parser.m_Implementation.set_Query(text);
        lexer.set_Query(text, kTestDbms);
        const int r = parser.yyparse();
        parser.ReleaseParseMemory();
        return r;
    }
    CSQLGrammarParser parser;
    CSQLGrammarLexer lexer;
};

TEST(TableFaults, AStartConditionNumberedInAnActionIsAFatalScannerError)
{
    morvane::testing::RecordingLog quiet{255};
    ScratchModule m;
    ReplaceText(m.lexer() / "actions.dat", "1 BEGIN COMMENT", "1 BEGIN 500");
    Bound g(m.name());
    EXPECT_THROW(g.Parse("SELECT a /* note */ FROM t"), ScannerError);
    EXPECT_EQ(g.parser.m_Implementation.m_strLastError, "start condition 500 outside the scanner tables");
}

TEST(TableFaults, ScannerTablesThatNeverJamStopAtTheEndOfTheBuffer)
{
    // Every move into the jam state (the last state accept covers) turned
    // into a move to state 1: the match loop never jams and once walked past
    // the end of the text. (An accept table cut short by its count did the
    // same until the load began to refuse it.)
    morvane::testing::RecordingLog quiet{255};
    ScratchModule m;
    const std::string accept = testing::Inflate(m.lexer() / "accept.dat");
    int32_t acceptEntries = 0;
    std::memcpy(&acceptEntries, accept.data(), 4);
    const int32_t jam = acceptEntries - 2;
    std::string nxt = testing::Inflate(m.lexer() / "nxt.dat");
    size_t moved = 0;
    for (size_t at = 4; at + 4 <= nxt.size(); at += 4) {
        int32_t v = 0;
        std::memcpy(&v, nxt.data() + at, 4);
        if (v == jam) {
            const int32_t other = 1;
            std::memcpy(nxt.data() + at, &other, 4);
            ++moved;
        }
    }
    ASSERT_GT(moved, 0u);
    testing::WriteBytes(m.lexer() / "nxt.dat", nxt);
    Bound g(m.name());
    try {
        g.Parse("SELECT a FROM t");
        FAIL() << "the scan ended without a fault";
    } catch (const ScannerError& e) {
        EXPECT_STREQ(e.what(), "fatal flex scanner internal error--end of buffer missed");
    }
}

TEST(TableFaults, ARuleThatPopsMoreThanTheStackHoldsFailsTheParse)
{
    // Rule lengths within the load bound can still be longer than the stack
    // is deep where the rule is reduced.
    morvane::testing::RecordingLog quiet{255};
    ScratchModule m;
    std::string r2 = testing::Inflate(m.parser() / "r2.dat");
    const size_t rules = r2.size() / 4 - 1;
    for (size_t r = 1; r < rules; ++r)
        SetEntry(m.parser() / "r2.dat", r, 90);
    Bound g(m.name());
    EXPECT_EQ(g.Parse("SELECT a FROM t"), 1);
    EXPECT_EQ(g.parser.m_Implementation.m_strLastError,
              "Parser tables do not fit each other (a rule pops more than the stack holds)");
}

std::string Nested(int depth)
{
    std::string text = "SELECT a FROM t WHERE 1 = ";
    text += std::string(static_cast<size_t>(depth), '(') + "1" + std::string(static_cast<size_t>(depth), ')');
    return text;
}

TEST(TableFaults, NestingDeeperThanTheStackLimitIsASyntaxError)
{
    morvane::testing::RecordingLog quiet{255};
    Bound g("TestSQL");
    // Each parenthesis holds a few states; 2,000 levels stay below the limit.
    EXPECT_EQ(g.Parse(Nested(2000)), 0);
    EXPECT_FALSE(g.parser.HasErrors());

    EXPECT_EQ(g.Parse(Nested(50000)), 1);
    EXPECT_TRUE(g.parser.HasErrors());
    const std::string& error = g.parser.m_Implementation.m_strLastError;
    EXPECT_EQ(error.rfind("1 '(' (nested more than 10000 levels deep)", 0), 0u) << error;
    // The parser is fit for the next text.
    EXPECT_EQ(g.Parse("SELECT a FROM t"), 0);
    EXPECT_FALSE(g.parser.HasErrors());
}

// The damaged tables the grammar-table fuzzer keeps as regression inputs
// (one byte naming the table file in the fuzzer's list, one the kind of
// damage, then the damage, applied as the fuzzer applies it): each is a refused load or a parse that ends
// with the tables' own message, never a read outside the value stack or a
// recovery that shifts and pops the same states for ever.
TEST(TableFaults, TheFuzzerRegressionInputsFailCleanly)
{
    morvane::testing::RecordingLog quiet{255};
    // The fuzzer's list of table files, by the index its inputs use.
    const char* const files[] = {
        "Lexer/accept.dat", "Lexer/base.dat",   "Lexer/chk.dat",       "Lexer/def.dat",      "Lexer/NUL_trans.dat",
        "Lexer/nxt.dat",    "Lexer/rule_can_match_eol.dat", "Lexer/acclist.dat", "Lexer/defines.dat", "Lexer/actions.dat",
        "Parser/translate.dat", "Parser/defact.dat", "Parser/defgoto.dat", "Parser/table.dat", "Parser/pgoto.dat",
        "Parser/pact.dat", "Parser/check.dat", "Parser/r1.dat", "Parser/r2.dat", "Parser/stos.dat",
        "Parser/defines.dat", "Parser/const.dat", "Parser/actions.dat",
    };
    const struct {
        const char* input;
        const char* loadError;   // the start of the load error; null: it loads
        const char* text;        // then a text whose parse fails
        const char* parseError;  // with this last error
        const char* scanError = nullptr;  // or the scanner's error, thrown
        int result = 1;                   // the parse's result beside parseError
    } cases[] = {
        // "3 CREATE_NODE STATEMENTS 1" made 9: nine values of a rule of one.
        {"actions_child_count_past_rule",
         "\nVQParser ERROR: Parser tables do not fit each other (an action of rule 3 takes more values than the "
         "rule has): ",
         nullptr, nullptr},
        // The parser's actions file replaced by a line naming rule
        // 555555555: the decoded list was sized by it, 17 GB.
        {"actions_rule_number_huge",
         "\nVQParser ERROR: Parser tables do not fit each other (actions name rule 555555555, past every table): ",
         nullptr, nullptr},
        // The jam state's base entry set to 0: its moves are read from the
        // row of state 0, which leads nowhere, and the matching loop
        // searched through def for ever.
        {"base_jam_state_zeroed", "\nVQParser ERROR: Scanner tables do not fit each other (a move leads to state 0): ",
         nullptr, nullptr},
        // The scanner's accept table cut to 55 entries by its count: the
        // moves still reach states up to 122, and the rule search read
        // accept past its end.
        {"accept_count_cut",
         "\nVQParser ERROR: Scanner tables do not fit each other (nxt names a state outside accept): ", nullptr,
         nullptr},
        // The error state's default reduction zeroed: the recovery shifted
        // the error token, found no action, popped it and shifted it again.
        {"defact_error_state_zeroed", nullptr, "SELECT ((((1)))) FROM",
         "Parser tables do not fit each other (the error recovery makes no progress)"},
        // A goto changed into a state whose default reduction goes back to
        // it: reductions without end, each adding to the tree.
        {"defgoto_reduction_cycle", nullptr, "SELECT a, b FROM t WHERE a = 1",
         "Parser tables do not fit each other (reductions without end)"},
        // Two bytes of the scanner's defines changed: the match backed up
        // before its token's first byte, a token of length -1.
        {"defines_backs_up_before_token", nullptr, "SELECT a, b FROM t WHERE a = 1 AND (b < 2 OR c > 'x') /* c */",
         nullptr, "flex scanner backed up before the start of its token"},
        // One byte further: a rule that matches nothing, at the same place
        // for ever, each time a token more.
        {"defines_empty_match_for_ever", nullptr, "SELECT a, b FROM t WHERE a = 1 AND (b < 2 OR c > 'x') /* c */",
         nullptr, "flex scanner matches nothing at the same place again and again"},
        // The DOLLAR start condition moved to 7, a state inside another
        // rule: from there the scan runs to the end of the buffer, backs up
        // to an empty match and hands the parser an empty token, at the
        // same place for ever; each token reduced the root once more.
        {"defines_dollar_condition_moved", nullptr, "INSERT INTO t (a) VALUES (1, 'two', $$x$$)", nullptr,
         "flex scanner matches nothing at the same place again and again"},
        // A goto row's base set near the top of the int range: the index
        // it gives is outside the table, not an overflow.
        {"pgoto_entry_near_int_max", nullptr, "SELECT a, b FROM t WHERE a = 1 AND (b < 2 OR c > 'x') /* c */",
         "1 'AND'", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::string input = testing::Inflate(fs::path(MORVANE_FUZZ_REGRESSIONS_DIR) / "grammar_tables" / c.input);
        ASSERT_GE(input.size(), 2u) << c.input;
        ScratchModule m;
        const fs::path table = m.parser().parent_path() / files[static_cast<unsigned char>(input[0]) % std::size(files)];
        std::string bytes = testing::Inflate(table);
        const std::string damage = input.substr(2);
        const auto offset = [&] {
            return static_cast<size_t>(static_cast<unsigned char>(damage[0]) | static_cast<unsigned char>(damage[1]) << 8);
        };
        switch (static_cast<unsigned char>(input[1]) % 3) {
        case 0:  // the whole file
            bytes = damage;
            break;
        case 1: {  // bytes overwritten at an offset
            ASSERT_GE(damage.size(), 2u) << c.input;
            const size_t at = offset() % (bytes.size() + 1);
            const std::string patch = damage.substr(2);
            bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch);
            break;
        }
        default:  // one 32-bit entry set to a value
            ASSERT_GE(damage.size(), 6u) << c.input;
            ASSERT_LE(4 + 4 * (offset() + 1), bytes.size()) << c.input;
            std::memcpy(bytes.data() + 4 + 4 * offset(), damage.data() + 2, 4);
            break;
        }
        testing::WriteBytes(table, bytes);
        if (c.loadError) {
            const std::string error = Load(m.name());
            EXPECT_EQ(error.rfind(c.loadError, 0), 0u) << c.input << ": " << error;
            continue;
        }
        Bound g(m.name());
        if (c.scanError) {
            EXPECT_THROW(g.Parse(c.text), ScannerError) << c.input;
            EXPECT_EQ(g.parser.m_Implementation.m_strLastError, c.scanError) << c.input;
            continue;
        }
        EXPECT_EQ(g.Parse(c.text), c.result) << c.input;
        EXPECT_EQ(g.parser.m_Implementation.m_strLastError, c.parseError) << c.input;
    }
}

} // namespace
} // namespace vqparser
