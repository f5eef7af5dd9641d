// The shipped grammar modules against flex's and bison's own build of the
// same sources: on the corpus of fixture DDL the table-driven scanner gives
// the native scanner's tokens (number, line, text) and the table-driven
// parser reduces the native parser's rules in the same order, with the same
// outcome. Every module is checked: "MySQL" and "Common" share the Common
// scanner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"
#include "testing/RulesTesting.h"

namespace {

namespace fs = std::filesystem;
using morvane::rules::testing::ReadText;

// The DBMS a module's texts are scanned for: the native scanners start in
// INITIAL and read strings the MySQL family's way, so the shared module
// "Common" is compared for a MySQL source (its general start condition,
// SS_GENERAL), the others for the unknown DBMS (no start condition of their
// own: INITIAL). A SQLite source, the unknown DBMS in "Common", has a start
// condition of its own, tested apart below.
constexpr int kAnyDbms = 60;
constexpr int kMySqlDbms = 5;
constexpr int kSqliteDbms = 60;

class QuietLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char*) override {}
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char*) override {}
    void WriteTraceFV(const char*, va_list) override {}
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }
};

struct Token {
    int number = 0;
    int line = 0;
    std::string text;
    bool operator==(const Token& o) const { return number == o.number && line == o.line && text == o.text; }
};

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// The native oracle's command line up to its operation, for one scanner.
std::string Oracle(const std::string& scanner)
{
    return "'" + std::string(MORVANE_RULES_ORACLE_DIR) + "/DdlOracle' " + scanner;
}

std::vector<Token> NativeTokens(const std::string& scanner, const fs::path& file)
{
    std::vector<Token> out;
    std::istringstream lines(RunCommand(Oracle(scanner) + " tokens '" + file.string() + "'"));
    std::string tag;
    Token t;
    while (lines >> tag >> t.number >> t.line) {
        t.text.clear();
        if (lines.peek() == ' ')
            lines.get();
        if (lines.peek() != '\n')
            lines >> t.text;
        out.push_back(t);
    }
    return out;
}

struct NativeParse {
    std::vector<int> rules;
    int result = -1;
    int errors = -1;
};

NativeParse NativeRules(const std::string& scanner, const fs::path& file)
{
    NativeParse out;
    std::istringstream lines(RunCommand(Oracle(scanner) + " parse '" + file.string() + "'"));
    std::string tag;
    while (lines >> tag) {
        if (tag == "R") {
            int rule = 0;
            lines >> rule;
            out.rules.push_back(rule);
        } else if (tag == "RESULT") {
            lines >> out.result >> out.errors;
        }
    }
    return out;
}

class RecordingParser : public vqparser::CSQLGrammarParser {
public:
    using CSQLGrammarParser::CSQLGrammarParser;
    std::vector<int> rules;

protected:
    void yyaction(int rule) override
    {
        rules.push_back(rule);
        CSQLGrammarParser::yyaction(rule);
    }
};

struct Module {
    explicit Module(const std::string& name)
        : parser(name.c_str(), false), lexer(name.c_str(), false), dbms(name == "Common" ? kMySqlDbms : kAnyDbms)
    {
        EXPECT_EQ(parser.yycreate(&lexer), 1) << name;
        EXPECT_TRUE(lexer.yycreate(&parser)) << name;
    }
    std::vector<Token> Tokens(const std::string& text)
    {
        lexer.set_Query(text, dbms);
        std::vector<Token> out;
        for (;;) {
            const int number = lexer.yylex();
            out.push_back({number, lexer.yyget_lineno(), number ? Hex(lexer.yyget_text()) : std::string()});
            if (number == 0)
                break;
        }
        return out;
    }
    int Parse(const std::string& text)
    {
        parser.rules.clear();
        parser.m_Implementation.m_mapErrors.clear();
        parser.m_Implementation.set_Query(text);
        lexer.set_Query(text, dbms);
        const int result = parser.yyparse();
        parser.ReleaseParseMemory();
        return result;
    }
    RecordingParser parser;
    vqparser::CSQLGrammarLexer lexer;
    int dbms;
};

struct Case {
    const char* module;
    const char* scanner;
    std::vector<std::string> files;
};

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"PostgreSQL", "PostgreSQL", {"pg_schema.sql", "pg_more.sql", "pg_single.sql", "select_single.sql", "bad_statements.sql",
                                    "unknown_statements.sql", "unknown_only.sql", "pg_session.sql", "pg_owners.sql", "pg_sequences.sql", "pg_copy.sql",
                                    "pg_dump_forms.sql", "pg_forms.sql", "pg_generated.sql", "unknown_bodies.sql", "pg_conflicts.sql", "pg_conditionals.sql",
                                    "pg_plain_begin.sql", "pg_keyword_names.sql", "pg_quoted_dump.sql", "pg_qualified_calls.sql"}},
        {"Common", "Common", {"mariadb_schema.sql", "sqlite_shop.sql", "sqlite_catalogue.sql", "common_more.sql", "select_single.sql", "bad_statements.sql",
                              "unknown_statements.sql", "mysql_session.sql", "mysql_databases.sql", "mysql_delimiter.sql", "sqlite_dump.sql",
                              "sqlite_forms.sql", "mariadb_generated.sql", "unknown_bodies.sql", "mysql_forms.sql", "mysql_client.sql",
                              "sqlite_keyword_names.sql", "mysql_procedures.sql"}},
        {"MySQL", "Common", {"mariadb_schema.sql", "sqlite_shop.sql", "sqlite_catalogue.sql", "common_more.sql", "bad_statements.sql",
                             "mariadb_generated.sql", "mysql_procedures.sql"}},
    };
    return cases;
}

fs::path CorpusFile(const std::string& name) { return fs::path(MORVANE_FIXTURES_DIR) / "corpus" / name; }

std::string Describe(const std::vector<Token>& tokens, size_t at)
{
    std::string out;
    for (size_t i = at > 2 ? at - 2 : 0; i < tokens.size() && i < at + 3; ++i)
        out += "  " + std::to_string(tokens[i].number) + " line " + std::to_string(tokens[i].line) + " " + tokens[i].text + "\n";
    return out;
}

class GrammarDifferential : public ::testing::Test {
protected:
    void SetUp() override { CLogWrapper::Init(std::make_shared<QuietLog>()); }
};

TEST_F(GrammarDifferential, TokensEqualTheNativeScanners)
{
    for (const Case& c : Cases()) {
        Module module(c.module);
        for (const std::string& name : c.files) {
            const auto expected = NativeTokens(c.scanner, CorpusFile(name));
            const auto actual = module.Tokens(ReadText(CorpusFile(name).string()));
            ASSERT_GT(expected.size(), 10u) << name;
            const size_t n = std::min(expected.size(), actual.size());
            size_t i = 0;
            while (i < n && expected[i] == actual[i])
                ++i;
            EXPECT_EQ(i, expected.size()) << c.module << " " << name << ": first difference at token " << i
                                          << "\nflex:\n" << Describe(expected, i) << "tables:\n" << Describe(actual, i);
            EXPECT_EQ(expected.size(), actual.size()) << c.module << " " << name;
        }
    }
}

TEST_F(GrammarDifferential, ReductionsAndOutcomeEqualTheNativeParsers)
{
    // The modules share one parser: together the dialects' corpus files
    // reduce every one of its rules (rule 1, the start rule, is accepted,
    // never reduced), so no rule goes unchecked.
    std::set<int> reached;
    int highest = 0;
    for (const Case& c : Cases()) {
        Module module(c.module);
        for (const std::string& name : c.files) {
            const NativeParse expected = NativeRules(c.scanner, CorpusFile(name));
            const int result = module.Parse(ReadText(CorpusFile(name).string()));
            EXPECT_EQ(result == 0, expected.result == 0) << c.module << " " << name;
            EXPECT_EQ(static_cast<int>(module.parser.m_Implementation.m_mapErrors.size()), expected.errors)
                << c.module << " " << name;
            EXPECT_EQ(module.parser.rules, expected.rules) << c.module << " " << name;
            reached.insert(expected.rules.begin(), expected.rules.end());
        }
    }
    // A script of comments alone, too few tokens for the files above.
    for (const char* module : {"PostgreSQL", "Common"}) {
        Module parser(module);
        const NativeParse expected = NativeRules(module, CorpusFile("comments_only.sql"));
        EXPECT_EQ(parser.Parse(ReadText(CorpusFile("comments_only.sql").string())), 0) << module;
        EXPECT_EQ(expected.result, 0) << module;
        EXPECT_EQ(parser.parser.rules, expected.rules) << module;
        reached.insert(expected.rules.begin(), expected.rules.end());
    }
    // Every rule has one action; bison numbers them from 2.
    highest = std::stoi(RunCommand("grep -c '{ CREATE_NODE(\\|{ EMPTY(' '" + std::string(MORVANE_RULES_GRAMMAR_DIR) + "/DdlParser.y'")) + 1;
    std::string missing;
    for (int rule = 2; rule <= highest; ++rule)
        if (!reached.count(rule))
            missing += std::to_string(rule) + ' ';
    EXPECT_EQ(missing, "") << "rules the corpus never reduces";
}

TEST_F(GrammarDifferential, TheBadStatementsAreSkippedAlikeByBoth)
{
    // A file of broken statements: bison's parser reports each one and
    // recovers at its ";", and so does the table-driven one, which leaves
    // one unconverted statement in the tree for each.
    for (const Case& c : Cases()) {
        Module module(c.module);
        const NativeParse expected = NativeRules(c.scanner, CorpusFile("bad_statements.sql"));
        EXPECT_EQ(expected.result, 0) << c.module;
        EXPECT_EQ(expected.errors, 3) << c.module;
        EXPECT_EQ(module.Parse(ReadText(CorpusFile("bad_statements.sql").string())), 0) << c.module;
        EXPECT_EQ(static_cast<int>(module.parser.m_Implementation.m_mapErrors.size()), 3) << c.module;
        const std::string& tree = module.parser.m_Implementation.m_strResult;
        size_t unconverted = 0;
        for (size_t at = tree.find("<unconverted_statement>"); at != std::string::npos; at = tree.find("<unconverted_statement>", at + 1))
            ++unconverted;
        EXPECT_EQ(unconverted, 3u) << c.module << "\n" << tree;
    }
}

TEST_F(GrammarDifferential, AnUnknownStatementWithABodyIsOneStatementAndNoneOfItsBodyIsRead)
{
    // The trigger, the rule, the two functions, the LISTEN that takes the
    // meta-command in and the table that fails inside its parentheses: six
    // statements, however many ";" their bodies hold, and none of the
    // DELETEs of the bodies is a statement of the script.
    for (const Case& c : Cases()) {
        if (std::find(c.files.begin(), c.files.end(), "unknown_bodies.sql") == c.files.end())
            continue;
        Module module(c.module);
        EXPECT_EQ(module.Parse(ReadText(CorpusFile("unknown_bodies.sql").string())), 0) << c.module;
        const std::string& tree = module.parser.m_Implementation.m_strResult;
        size_t unconverted = 0;
        for (size_t at = tree.find("<unconverted_statement>"); at != std::string::npos; at = tree.find("<unconverted_statement>", at + 1))
            ++unconverted;
        EXPECT_EQ(unconverted, 6u) << c.module << "\n" << tree;
        EXPECT_EQ(tree.find("<delete_statement>"), std::string::npos) << c.module << "\n" << tree;
        EXPECT_NE(tree.find("<create_index_statement>"), std::string::npos) << c.module << "\n" << tree;
        // The word the parser stopped at is in the tree once: the trigger's
        // TRIGGER and the one among its body's words.
        size_t triggers = 0;
        for (size_t at = tree.find("\">TRIGGER</"); at != std::string::npos; at = tree.find("\">TRIGGER</", at + 1))
            ++triggers;
        EXPECT_EQ(triggers, 2u) << c.module << "\n" << tree;
    }
}

// A MySQL-family procedure's head is read to the end of its parameters,
// whatever their modes, types and names: no parameter list is an error of
// the script (each printed a parser error, and its statement was read only
// by the parser's recovery). The procedure stays one statement of words
// for the rules, the element a statement they do not rewrite becomes; the
// drop and the calls around them are still such statements, found by the
// recovery.
TEST_F(GrammarDifferential, AProceduresParametersAreReadWithoutAnError)
{
    for (const char* name : {"Common", "MySQL"}) {
        Module module(name);
        EXPECT_EQ(module.Parse(ReadText(CorpusFile("mysql_procedures.sql").string())), 0) << name;
        std::string errors;
        for (const auto& [line, token] : module.parser.m_Implementation.m_mapErrors)
            errors += std::to_string(line) + ":" + token + " ";
        // The DROP PROCEDURE and the two CALLs.
        EXPECT_EQ(errors, "19:PROCEDURE 26:`shop` 27:@ ") << name;
        const std::string& tree = module.parser.m_Implementation.m_strResult;
        const auto count = [&tree](const std::string& what) {
            size_t n = 0;
            for (size_t at = tree.find(what); at != std::string::npos; at = tree.find(what, at + 1))
                ++n;
            return n;
        };
        EXPECT_EQ(count("<unconverted_statement>"), 10u) << name << "\n" << tree;
        // The calls of the view and the INSERT, and the INSERT's table.
        EXPECT_EQ(count("<qualified_routine>"), 3u) << name << "\n" << tree;
        EXPECT_EQ(count("<function_name><T__QUOTED_IDENT"), 2u) << name << "\n" << tree;
        EXPECT_EQ(count("<collate_expression>"), 1u) << name << "\n" << tree;
        EXPECT_NE(tree.find("<create_view_statement>"), std::string::npos) << name << "\n" << tree;
        EXPECT_NE(tree.find("<insert_statement>"), std::string::npos) << name << "\n" << tree;
        EXPECT_EQ(count("<routine_head>"), 7u) << name << "\n" << tree;
        EXPECT_EQ(count("<routine_parameter>"), 18u) << name << "\n" << tree;
    }
    // A SQLite source's names out, inout and procedure are names.
    Module sqlite("Common");
    sqlite.dbms = kSqliteDbms;
    EXPECT_EQ(sqlite.Parse("CREATE TABLE procedure (out INT, inout TEXT);\nINSERT INTO procedure (out, inout) VALUES (1, 'a');\n"), 0);
    EXPECT_TRUE(sqlite.parser.m_Implementation.m_mapErrors.empty());
    EXPECT_NE(sqlite.parser.m_Implementation.m_strResult.find("<create_table_statement>"), std::string::npos);
}

// The shared scanner reads a SQLite source's strings SQLite's way, with no
// backslash escape (a backslash before the closing quote ends nothing), and
// a MySQL source's as before: the same text, two sources.
TEST_F(GrammarDifferential, ASqliteSourceReadsStringsWithoutBackslashEscapes)
{
    struct StringCase {
        const char* text;
        std::vector<std::string> sqlite;  // the string tokens, as written
        std::vector<std::string> mysql;   // the last a lone quote where a string runs on
    };
    const StringCase cases[] = {
        {"SELECT 'C:\\dir\\', 'x';", {"'C:\\dir\\'", "'x'"}, {"'C:\\dir\\', '", "'"}},
        // As MySQL the last \' stands outside a string: the client's command
        // of its own, which opens none.
        {"SELECT 'a\\''b', '\\';", {"'a\\''b'", "'\\'"}, {"'a\\''", "', '"}},
        // After a comment the scanner reads the source's way again.
        {"/* note */ SELECT '\\', 'y';", {"'\\'", "'y'"}, {"'\\', '", "'"}},
        {"SELECT 'it''s';", {"'it''s'"}, {"'it''s'"}},
    };
    Module module("Common");
    for (const StringCase& k : cases) {
        for (const bool sqlite : {true, false}) {
            SCOPED_TRACE(std::string(k.text) + (sqlite ? " as SQLite" : " as MySQL"));
            module.dbms = sqlite ? kSqliteDbms : kMySqlDbms;
            std::vector<std::string> strings;
            for (const Token& t : module.Tokens(k.text))
                if (t.text.rfind("27", 0) == 0)
                    strings.push_back(t.text);
            std::vector<std::string> expected;
            for (const std::string& e : sqlite ? k.sqlite : k.mysql)
                expected.push_back(Hex(e));
            EXPECT_EQ(strings, expected);
        }
    }
}

// A call of a function qualified by its schema is a call wherever an
// expression stands (a DEFAULT, a CHECK, a view's columns and conditions),
// its schema and function bare or quoted whatever they hold; a SELECT of
// one call alone at a statement's start stays the catalogue's call, and
// a qualified name before no bracket stays a column.
TEST_F(GrammarDifferential, ACallQualifiedByItsSchemaIsReadAsACall)
{
    struct CallCase {
        const char* text;
        size_t qualified;   // function names of a schema and a function
        const char* node;   // an element the tree holds
    };
    const CallCase cases[] = {
        {"CREATE TABLE t (a integer DEFAULT s.f());", 1, "<default_value>"},
        {"CREATE TABLE t (a integer DEFAULT \"odd \"\"s\"\"; DROP\".f() NOT NULL);", 1, "<not_null>"},
        {"CREATE TABLE t (a text DEFAULT pg_catalog.lower('X'::text));", 1, "<cast_expression>"},
        {"CREATE TABLE t (a integer, CONSTRAINT c CHECK ((\"s\".\"f\"\"; DROP TABLE x; --\"(a) > 0)));", 1, "<search_condition>"},
        {"CREATE TABLE t (a integer CHECK (a >= s.lo() AND a <= s.hi(a, 2)));", 2, "<search_condition>"},
        {"CREATE VIEW v AS SELECT s.f(a) AS b, pg_catalog.\"left\"(c, 2) FROM t WHERE s . f ( a ) > 1;", 3, "<create_view_statement>"},
        {"CREATE VIEW v AS SELECT count(DISTINCT s.f(a)) FROM t GROUP BY s.g(a);", 2, "<group_clause>"},
        {"SELECT pg_catalog.set_config('search_path', '', false);", 0, "<catalog_call_statement>"},
        {"CREATE VIEW v AS SELECT t.a, s.t.b FROM s.t;", 0, "<column_ref>"},
    };
    Module module("PostgreSQL");
    for (const CallCase& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_EQ(module.Parse(k.text), 0);
        EXPECT_TRUE(module.parser.m_Implementation.m_mapErrors.empty());
        const std::string& tree = module.parser.m_Implementation.m_strResult;
        EXPECT_EQ(tree.find("<unconverted_statement"), std::string::npos) << tree;
        EXPECT_NE(tree.find(k.node), std::string::npos) << tree;
        size_t qualified = 0;
        for (size_t at = tree.find("<function_name>"); at != std::string::npos; at = tree.find("<function_name>", at + 1)) {
            const size_t end = tree.find("</function_name>", at);
            if (tree.substr(at, end - at).find("<T__DOT") != std::string::npos)
                ++qualified;
        }
        EXPECT_EQ(qualified, k.qualified) << tree;
    }
}

// The MySQL family reads "--" as a comment only where a blank or a
// control character follows it: "1--1" is one minus minus one, and the
// rest of its line is the statement's. SQLite takes any "--" for a comment.
TEST_F(GrammarDifferential, AMySqlSourceReadsTwoHyphensAsACommentOnlyBeforeABlank)
{
    struct HyphenCase {
        const char* text;
        int mysqlMinuses;   // minus signs the MySQL family reads
        bool mysqlEnds;     // the ";" is read as the MySQL family reads it
        int sqliteMinuses;
        bool sqliteEnds;
    };
    const HyphenCase cases[] = {
        {"SELECT 1--1;\n", 2, true, 0, false},
        {"SELECT 5 --1, 2;\n", 2, true, 0, false},
        {"SELECT 1---1;\n", 3, true, 0, false},
        {"SELECT 1-- 1;\n", 0, false, 0, false},
        {"SELECT 1--\t1;\n", 0, false, 0, false},
        {"SELECT 1--\r1;\n", 0, false, 0, false},
        {"SELECT 1--\n;\n", 0, true, 0, true},
        {"SELECT 1 - -1;\n", 2, true, 2, true},
        // The run's own mark of a statement's end in a database's DDL.
        {"DROP TABLE t;--MorvaneSD\nSELECT 1;--MorvaneSD\n", 0, true, 0, true},
    };
    Module module("Common");
    for (const HyphenCase& k : cases) {
        for (const bool sqlite : {true, false}) {
            SCOPED_TRACE(std::string(k.text) + (sqlite ? " as SQLite" : " as MySQL"));
            module.dbms = sqlite ? kSqliteDbms : kMySqlDbms;
            int minuses = 0;
            bool ends = false;
            for (const Token& t : module.Tokens(k.text)) {
                minuses += t.text == Hex("-");
                ends = ends || t.text == Hex(";");
            }
            EXPECT_EQ(minuses, sqlite ? k.sqliteMinuses : k.mysqlMinuses);
            EXPECT_EQ(ends, sqlite ? k.sqliteEnds : k.mysqlEnds);
        }
    }
}

// sqlite3 reads a "[" that no "]" closes as a name to the text's end, and
// a quote that nothing closes as a text to its end, so no ";" after them
// ends anything; a closed one is a name or a string and the MySQL family
// reads "[" as a character of its own. The opening alone is the character
// the grammar does not know, on its own line, which the flag of its
// statement names; a name sqlite3 closes over lines is flagged so up to
// its close.
TEST_F(GrammarDifferential, ASqliteSourceReadsABracketNeverClosedToTheTextsEnd)
{
    struct BracketCase {
        const char* text;
        int sqliteEnds;  // the ";" read as SQLite's
        int mysqlEnds;
        int openingLine;  // of the lone opening read as SQLite's, 0 where none stands alone
    };
    const BracketCase cases[] = {
        {"CREATE TABLE t (id INTE[ER);\nDELETE FROM k;\n", 0, 2, 1},
        {"CREATE TABLE t (\nid INTE[ER);\nDELETE FROM k;\n", 0, 2, 2},
        {"SELECT [a b];\nDELETE FROM k;\n", 2, 2, 0},
        {"SELECT '[';\nDELETE FROM k;\n", 2, 2, 0},
        {"SELECT [a\nb];\nDELETE FROM k;\n", 2, 2, 1},
        {"INSERT INTO t VALUES ('a');\nINSERT INTO t VALUES ('c\nDELETE FROM k;\n", 1, 2, 2},
        {"SELECT 'it''s;\nDELETE FROM k;\n", 0, 2, 1},
        {"SELECT 1;\nSELECT \"a\nDELETE FROM k;\n", 1, 2, 2},
        {"SELECT 1;\nSELECT `a\nDELETE FROM k;\n", 1, 2, 2},
        {"SELECT \"\";\nDELETE FROM k;\n", 2, 2, 1},
        {"SELECT 'a', \"b\", `c`;\nDELETE FROM k;\n", 2, 2, 0},
    };
    Module module("Common");
    for (const BracketCase& k : cases) {
        for (const bool sqlite : {true, false}) {
            SCOPED_TRACE(std::string(k.text) + (sqlite ? " as SQLite" : " as MySQL"));
            module.dbms = sqlite ? kSqliteDbms : kMySqlDbms;
            int ends = 0;
            int openingLine = 0;
            for (const Token& t : module.Tokens(k.text)) {
                ends += t.text == Hex(";");
                for (const char* opening : {"[", "'", "\"", "`"})
                    if (openingLine == 0 && t.text == Hex(opening))
                        openingLine = t.line;
            }
            EXPECT_EQ(ends, sqlite ? k.sqliteEnds : k.mysqlEnds);
            if (sqlite)
                EXPECT_EQ(openingLine, k.openingLine);
        }
    }
}

} // namespace
