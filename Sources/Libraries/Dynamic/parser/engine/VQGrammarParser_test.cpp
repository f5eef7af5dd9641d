// The table-driven parser against the natively compiled bison parser of the
// same grammar, and the XML tree it builds.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"
#include "support/TempDir.h"
#include "testing/GrammarTesting.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

namespace fs = std::filesystem;
using testing::Corpus;
using testing::ScratchModule;

// Every set_Query call on the scanner in these tests passes this same value. The native parser has
// no such argument and is given a start condition instead.
constexpr int kTestDbms = 60;

// Records the rule of every reduction, as the native parser's actions do.
class RecordingParser : public CSQLGrammarParser {
public:
    using CSQLGrammarParser::CSQLGrammarParser;
    // Grows by one entry per reduction, in order. Only Grammar::Parse empties it, so a test that
    // calls yyparse directly adds to what is already there.
    std::vector<int> rules;

protected:
    // The rule is noted before the base action runs, so a rule whose action throws is still in the
    // list. The base call must stay: it runs the rule's real action, which builds the tree.
    void yyaction(int rule) override
    {
        rules.push_back(rule);
        CSQLGrammarParser::yyaction(rule);
    }
};

// The hook's lambda captures nothing, so it reaches the caller's vector through this pointer. It
// is non-null only while NativeReductions runs.
std::vector<int>* g_nativeReductions = nullptr;

// The rules bison's parser reduces for a text, in order.
std::vector<int> NativeReductions(const std::string& text, int condition, int& result)
{
    std::vector<int> rules;
    g_nativeReductions = &rules;
    testsql_reduce_hook = [](int rule) { g_nativeReductions->push_back(rule); };
    result = native_parse(text.c_str(), condition);
    // Hook and pointer are both taken back before the return: the pointer refers to a local
    // vector, and later plain native_parse calls must not write through it.
    testsql_reduce_hook = nullptr;
    g_nativeReductions = nullptr;
    return rules;
}

// Joins the rules into one string, so that a failed comparison prints both sequences: rules 2 and
// 5 give "2 5 ", with a space after the last one too.
std::string Sequence(const std::vector<int>& rules)
{
    std::string s;
    for (int r : rules)
        s += std::to_string(r) + ' ';
    return s;
}

// A parser and a scanner of the same module, linked to each other for the lifetime of the object.
// The parser pulls its tokens from this scanner during yyparse, so both need their text set before
// each parse.
struct Grammar {
    explicit Grammar(const std::string& module = "TestSQL") : parser(module.c_str(), false), lexer(module.c_str(), false)
    {
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // link is recorded and the test runs on.
        EXPECT_EQ(parser.yycreate(&lexer), 1);
        EXPECT_TRUE(lexer.yycreate(&parser));
    }
    // The result of yyparse; the syntax errors of this parse are in the
    // error map.
    int Parse(const std::string& text)
    {
        parser.rules.clear();
        parser.m_Implementation.m_mapErrors.clear();
        // The parser gets its text first: the scanner can share that copy only if it is already
        // there when its own set_Query is given the same text.
        parser.m_Implementation.set_Query(text);
        lexer.set_Query(text, kTestDbms);
        // Zero means the final state was reached, which a text with recovered syntax errors does
        // as well. Callers that care about errors must look at the error map, not only at this
        // result.
        const int r = parser.yyparse();
        parser.ReleaseParseMemory();
        return r;
    }
    RecordingParser parser;
    CSQLGrammarLexer lexer;
};

// Returns the text of all elements joined together, which for a complete tree is the source text.
// If the XML cannot be read, wellFormed becomes false and the result is empty.
std::string TextContent(const std::string& xml, bool& wellFormed)
{
    // XML_PARSE_HUGE lifts libxml2's built-in limits, nesting depth among them, which deep parse
    // trees could reach. XML_PARSE_NONET keeps the reader off the network.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "tree.xml", "UTF-8", XML_PARSE_NONET | XML_PARSE_HUGE);
    wellFormed = doc != nullptr;
    if (!doc)
        return std::string();
    // libxml2 hands over an allocated string, so it is copied into a std::string before xmlFree
    // releases it and the document.
    xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(doc));
    std::string text = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    xmlFreeDoc(doc);
    return text;
}

// XML readers turn a carriage return before a line feed into nothing; the
// tree keeps it, but no document reader can show it.
std::string AsXmlReads(std::string s)
{
    // After the erase, p is the place of the line feed itself, so the search goes on from p
    // without skipping anything: "a\r\nb\r\n" is cut at 1, then at 3, and ends as "a\nb\n".
    for (size_t p = s.find("\r\n"); p != std::string::npos; p = s.find("\r\n", p))
        s.erase(p, 1);
    return s;
}

// A second judgement from outside the process. It needs xmllint on the path: without the tool the
// shell returns a non-zero status, which counts as a refusal.
bool XmllintAccepts(const std::string& xml)
{
    morvane::testing::TempDir dir;
    const fs::path file = dir.write("tree.xml", xml);
    const std::string command = "xmllint --noout '" + file.string() + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

TEST(GrammarParserDifferential, AcceptsAndRejectsWhatBisonDoes)
{
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    // The native parser takes the scanner's start condition as a number. at() throws if the name
    // is missing, where operator[] would insert a 0 and parse under the wrong condition.
    const int general = g.lexer.m_mapDefines.at("SS_GENERAL");
    int accepted = 0, rejected = 0, recovered = 0;
    for (const auto& [name, text] : Corpus()) {
        const int native = native_parse(text.c_str(), general);
        const int nativeErrors = native_syntax_errors;
        const int ours = g.Parse(text);
        // Only success against failure is compared, not the codes: yywork can fail with 1 or 2.
        EXPECT_EQ(ours == 0, native == 0) << name << ": ours " << ours << ", bison " << native;
        // The error map is a multimap, so two errors under the same key still count as two.
        EXPECT_EQ(static_cast<int>(g.parser.m_Implementation.m_mapErrors.size()), nativeErrors) << name;
        if (native != 0)
            ++rejected;
        else if (nativeErrors)
            ++recovered;
        else
            ++accepted;
    }
    // The corpus holds all three outcomes.
    EXPECT_GT(accepted, 5);
    EXPECT_GT(rejected, 0);
    EXPECT_GT(recovered, 0);
}

TEST(GrammarParserDifferential, ReducesTheRulesBisonReducesInTheSameOrder)
{
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    const int general = g.lexer.m_mapDefines.at("SS_GENERAL");
    std::set<int> reached;
    for (const auto& [name, text] : Corpus()) {
        int native = 0;
        const std::vector<int> expected = NativeReductions(text, general, native);
        g.Parse(text);
        EXPECT_EQ(Sequence(g.parser.rules), Sequence(expected)) << name;
        // Coverage is gathered from the table-driven parser's own reductions; the comparison above
        // ties them to bison's.
        reached.insert(g.parser.rules.begin(), g.parser.rules.end());
    }
    // Every rule of the grammar is reduced somewhere in the corpus (rule 1,
    // the start rule, is accepted, never reduced).
    std::string missing;
    for (int rule = 2; rule <= native_grammar_rules; ++rule)
        if (!reached.count(rule))
            missing += std::to_string(rule) + ' ';
    EXPECT_EQ(missing, "") << "rules the corpus never reduces";
}

TEST(GrammarParserDifferential, EveryTreeIsWellFormedAndHoldsTheWholeText)
{
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    for (const auto& [name, text] : Corpus()) {
        // A rejected text is skipped, since it has no finished tree to compare.
        if (g.Parse(text) != 0)
            continue;
        const std::string& xml = g.parser.m_Implementation.m_strResult;
        ASSERT_FALSE(xml.empty()) << name;
        bool wellFormed = false;
        // The carriage returns are dropped from the source side because libxml2 has already
        // dropped them from the tree side. This call also sets wellFormed, so it must come before
        // the check of that flag.
        EXPECT_EQ(TextContent(xml, wellFormed), AsXmlReads(text)) << name;
        EXPECT_TRUE(wellFormed) << name;
        EXPECT_TRUE(XmllintAccepts(xml)) << name;
    }
}

TEST(GrammarParser, TreeOfASmallQuery)
{
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    ASSERT_EQ(g.Parse(" SELECT a FROM t "), 0);
    // The outer SQL element takes the spaces before and after the query, the inner one the query
    // itself. Token lines count from 0, unlike the error reports, which count from 1; space tokens
    // carry no line, and the empty NO_WHERE is still written.
    EXPECT_EQ(g.parser.m_Implementation.m_strResult,
              "<SQL><T__SPACE type=\"TOKEN\"> </T__SPACE><SQL><STATEMENTS><STATEMENT><SELECT>"
              "<TSELECT type=\"TOKEN\" line=\"0\">SELECT</TSELECT><T__SPACE type=\"TOKEN\"> </T__SPACE>"
              "<SELECT_LIST><EXPR_LIST><COLUMN><NAME><TIDENT type=\"TOKEN\" line=\"0\">a</TIDENT></NAME></COLUMN></EXPR_LIST></SELECT_LIST>"
              "<T__SPACE type=\"TOKEN\"> </T__SPACE><TFROM type=\"TOKEN\" line=\"0\">FROM</TFROM><T__SPACE type=\"TOKEN\"> </T__SPACE>"
              "<TABLE_LIST><TABLE_REF><NAME><TIDENT type=\"TOKEN\" line=\"0\">t</TIDENT></NAME></TABLE_REF></TABLE_LIST>"
              "<NO_WHERE></NO_WHERE></SELECT></STATEMENT></STATEMENTS></SQL><T__SPACE type=\"TOKEN\"> </T__SPACE></SQL>");
}

TEST(GrammarParser, NonassocErrorEntriesAreSyntaxErrors)
{
    // a = b = c: bison's table marks the second "=" as an error (%nonassoc);
    // taking the marker as a reduction would accept the text.
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    EXPECT_EQ(g.Parse("SELECT a FROM t WHERE a = b = c"), 0);
    // Must stop the test on failure: the next check dereferences begin(), which an empty map does
    // not allow.
    ASSERT_EQ(g.parser.m_Implementation.m_mapErrors.size(), 1u);
    EXPECT_EQ(g.parser.m_Implementation.m_mapErrors.begin()->second, "=");
    EXPECT_EQ(g.parser.m_Implementation.m_strLastError, "1 '='");
}

TEST(GrammarParser, ErrorNodeKeepsItsEmptyChildrenAndErrorsAreReported)
{
    morvane::testing::RecordingLog capture{255};
    Grammar g;
    ASSERT_EQ(g.Parse("SELECT FROM WHERE;\nSELECT a FROM t"), 0);
    EXPECT_TRUE(g.parser.HasErrors());
    const std::string& xml = g.parser.m_Implementation.m_strResult;
    bool wellFormed = false;
    // The tokens passed over during recovery must still be in the tree, so its text equals the
    // whole source.
    EXPECT_EQ(TextContent(xml, wellFormed), "SELECT FROM WHERE;\nSELECT a FROM t");
    EXPECT_TRUE(wellFormed);
    EXPECT_NE(capture.sink().file.find("\n/*PARSER ERROR: TestSQL ()\n    line 1 - unexpected token FROM\n    Code lines:\n<<<<\n"
                               "SELECT FROM WHERE;\nSELECT a FROM t\n>>>>\n\n*/\n"),
              std::string::npos)
        << capture.sink().file;
    // One error, not several: after the error token is shifted, errstatus is 3 and drops by one
    // per shifted token, and yywork reports a new error only when it is back at 0.
    EXPECT_NE(capture.sink().file.find("\n\nWARNING: 1 unexpected token(s) found\n"), std::string::npos);
}

TEST(GrammarParser, EachErrorIsReportedWithTheLinesAroundIt)
{
    // The lines come from the places of the text's line feeds, found once
    // per text: a later text of other lines shows its own.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> reports;  // each error's line, token and code lines, in order
    };
    const std::vector<Case> cases = {
        {"errors on the first, a middle and the last line",
         "SELECT FROM a;\nSELECT b FROM t;\nSELECT c FROM t;\nSELECT FROM d;\nSELECT e FROM t;\nSELECT FROM f",
         {"line 1 - unexpected token FROM\n    Code lines:\n<<<<\nSELECT FROM a;\nSELECT b FROM t;\n>>>>",
          "line 4 - unexpected token FROM\n    Code lines:\n<<<<\nSELECT c FROM t;\nSELECT FROM d;\nSELECT e FROM t;\n>>>>",
          "line 6 - unexpected token FROM\n    Code lines:\n<<<<\nSELECT e FROM t;\nSELECT FROM f\n>>>>"}},
        {"an error on the second line of a text of two, ending in a line feed",
         "SELECT a FROM t;\nSELECT FROM WHERE;\n",
         {"line 2 - unexpected token FROM\n    Code lines:\n<<<<\nSELECT a FROM t;\nSELECT FROM WHERE;\n\n>>>>"}},
    };
    morvane::testing::RecordingLog capture{255};
    Grammar g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture.sink().file.clear();
        capture.sink().trace.clear();
        g.Parse(c.text);
        // The first error goes to the log and the later ones to the trace, so joining them in this
        // order restores the order of the errors.
        const std::string all = capture.sink().file + capture.sink().trace;
        size_t at = 0;
        for (const std::string& report : c.reports) {
            // Searching from the end of the previous match checks the order as well as the
            // presence. A report that is not found leaves the position alone, so the next ones are
            // still checked.
            const size_t found = all.find(report, at);
            EXPECT_NE(found, std::string::npos) << report << "\nnot after " << at << " in:\n" << all;
            if (found != std::string::npos)
                at = found + report.size();
        }
    }
}

TEST(GrammarParser, MemoryOfEachParseIsReleased)
{
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    for (const auto& [name, text] : Corpus()) {
        g.parser.m_Implementation.set_Query(text);
        g.lexer.set_Query(text, kTestDbms);
        // The result is ignored on purpose: a rejected text must leave no entries behind either.
        g.parser.yyparse();
        g.parser.ReleaseParseMemory();
        EXPECT_EQ(g.parser.Tree().Size(), 0u) << name;
    }
}

TEST(GrammarParser, TokensReadTheTextTheScannerWasGiven)
{
    // Parser and scanner given the same text share one copy, and tokens
    // point into it; a scanner given another text, or a pool that still
    // holds the last parse's tokens, must not make tokens read the wrong
    // text.
    morvane::testing::RecordingLog quiet{255};
    const std::string text = "SELECT abc FROM t";
    Grammar clean;
    ASSERT_EQ(clean.Parse(text), 0);
    // (Parse releases the entries; the written tree stays.)
    const std::string expected = clean.parser.m_Implementation.m_strResult;
    ASSERT_NE(expected.find(">abc</TIDENT>"), std::string::npos) << expected;

    struct Case {
        const char* what;
        std::string parserText;
        std::string scannerText;
        // False makes a first parse of another text and leaves its entries in the pool; true
        // starts with a parser that has parsed nothing.
        bool releaseBefore;
        std::string token;  // the column token's text in the tree
    };
    const Case cases[] = {
        {"one text for both", text, text, true, ">abc</TIDENT>"},
        {"the scanner's own text", text, "SELECT xyz FROM t", true, ">xyz</TIDENT>"},
        {"the last parse's entries still held", text, text, false, ">abc</TIDENT>"},
    };
    for (const Case& c : cases) {
        Grammar g;
        if (!c.releaseBefore) {
            g.parser.m_Implementation.set_Query("SELECT q FROM r");
            g.lexer.set_Query("SELECT q FROM r", kTestDbms);
            ASSERT_EQ(g.parser.yyparse(), 0) << c.what;
        }
        g.parser.m_Implementation.set_Query(c.parserText);
        g.lexer.set_Query(c.scannerText, kTestDbms);
        if (c.releaseBefore && c.parserText == c.scannerText) {
            // Compares addresses, not contents: equal text in a second copy would fail here.
            EXPECT_EQ(g.parser.Tree().Text(), &g.parser.m_Implementation.Query()) << c.what << ": one copy of the text";
        }
        ASSERT_EQ(g.parser.yyparse(), 0) << c.what;
        const std::string& tree = g.parser.m_Implementation.m_strResult;
        EXPECT_NE(tree.find(c.token), std::string::npos) << c.what << "\n" << tree;
        if (c.scannerText == text) {
            EXPECT_EQ(tree, expected) << c.what;
        }
        g.parser.ReleaseParseMemory();
    }
}

TEST(GrammarParser, StatesAreHeldInThirtyTwoBits)
{
    static_assert(sizeof(yyParser::yystate_t) == 4);
    // Two hundred nested parentheses grow both stacks past their initial
    // depth; the same states and values must come out of the growth.
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    // ("SELECT (" would scan as a function name: the trailing context
    // makes that match the longer one.)
    std::string text = "SELECT a FROM t WHERE 1 = ";
    // All 300 open parentheses stand on the stack until the first closing one, far below
    // kMaxStackDepth (10000), so the stacks must grow by doubling and the parse must not end as
    // exhausted.
    for (int i = 0; i < 300; ++i)
        text += "(";
    text += "1";
    for (int i = 0; i < 300; ++i)
        text += ")";
    ASSERT_EQ(g.Parse(text), 0);
    EXPECT_FALSE(g.parser.HasErrors());
    EXPECT_EQ(native_parse(text.c_str(), g.lexer.m_mapDefines.at("SS_GENERAL")), 0);
}

TEST(GrammarParser, ParserTablesThatDoNotFitAreRefused)
{
    morvane::testing::RecordingLog quiet{255};
    // The return type is spelled out so that the message is copied into a string before the caught
    // exception is gone; a deduced const char* would point into it.
    const auto load = [](const std::string& module) -> std::string {
        try {
            CSQLGrammarParser p(module.c_str(), false);
        } catch (const ParserErrorText& e) {
            return e.c_str();
        }
        return "loaded";
    };
    {
        ScratchModule m;
        fs::remove(m.parser() / "r2.dat");
        EXPECT_EQ(load(m.name()), "\nVQParser ERROR: File not found: " + m.parser().string() + "//r2.dat_");
    }
    for (const char* table : {"check", "defact", "r1", "translate"}) {
        ScratchModule m;
        const fs::path p = m.parser() / (std::string(table) + ".dat");
        std::string bytes = testing::Inflate(p);
        const uint32_t n = 1;
        // Sets the leading four-byte count to 1 and keeps only four bytes after it, so the table
        // is short but agrees with its own count. The refusal has to come from comparing it with
        // the other tables.
        bytes.replace(0, 4, reinterpret_cast<const char*>(&n), 4);
        testing::WriteBytes(p, bytes.substr(0, 8));
        // rfind with position 0 tests the start of the message only, since the detail in
        // parentheses may differ from table to table.
        EXPECT_EQ(load(m.name()).rfind("\nVQParser ERROR: Parser tables do not fit each other (", 0), 0u) << table;
    }
}

} // namespace
} // namespace vqparser

namespace vqparser {
namespace {

TEST(GrammarParser, ErrorElementKeepsEmptyChildrenAfterItsLastToken)
{
    morvane::testing::RecordingLog quiet{255};
    Grammar g;
    ASSERT_EQ(g.Parse("SELECT a FROM t WHERE x = (b c)"), 0);
    const std::string& xml = g.parser.m_Implementation.m_strResult;
    // The empty RECOVERED comes after the closing parenthesis, the element's last token, and must
    // still be written inside PAREN rather than dropped for having no text.
    EXPECT_NE(xml.find("<TRPAREN type=\"TOKEN\" line=\"0\">)</TRPAREN><RECOVERED></RECOVERED></PAREN>"), std::string::npos) << xml;
}

} // namespace
} // namespace vqparser
