// The PostgreSQL formatting rules on hand-written trees in the element names
// of the PostgreSQL grammar, against golden texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "formatter/PostgreSQLFormatter.h"
#include "testing/TreeText.h"

using converter::testing::E;
using converter::testing::S;
using converter::testing::T;
using sqlformat::PostgreSQLFormatter;

namespace {

std::string Format(const std::string& tree, const char* keywordCase = "", unsigned length = 4,
                   const char* indentChar = "space")
{
    PostgreSQLFormatter formatter;
    formatter.SetKeyWordCase(keywordCase);
    formatter.SetIndentLength(length);
    formatter.SetIndentChar(indentChar);
    std::string out;
    EXPECT_EQ(formatter.FormatCode(tree, out), 0) << tree;
    // Every rule element pushed is popped again.
    EXPECT_TRUE(formatter.m_stack.empty());
    return out;
}

const std::string kKeywords = E("SQL", {T("T__SELECT", "select"), S(" "), T("TIDENT", "value"), S(" "),
                                        T("T__FROM", "From"), S(" "), T("TIDENT", "\"value\""), S(" "),
                                        T("TIDENT", "selection")});

} // namespace

TEST(PostgreSQLFormatterTables, KeywordsAndRules)
{
    const auto& keywords = PostgreSQLFormatter::m_PostgreSQLKeyWords;
    EXPECT_EQ(keywords.size(), 458u);
    EXPECT_TRUE(std::is_sorted(keywords.begin(), keywords.end()));
    EXPECT_EQ(std::set<std::string>(keywords.begin(), keywords.end()).size(), keywords.size());
    EXPECT_EQ(keywords.front(), "ABS");
    EXPECT_EQ(keywords.back(), "ZONE");

    const auto& rules = PostgreSQLFormatter::m_tokensPostgreSQL;
    ASSERT_EQ(rules.size(), 73u);
    EXPECT_EQ(std::count_if(rules.begin(), rules.end(), [](const auto& r) { return r->before != nullptr; }), 15);
    EXPECT_EQ(rules.front()->name, "create_procedure_statement");
    EXPECT_EQ(rules.back()->name, "ENDIF_clause");
    // The second THEN_statements_clause is never the one found.
    EXPECT_EQ(std::count_if(rules.begin(), rules.end(),
                            [](const auto& r) { return r->name == "THEN_statements_clause"; }),
              2);
    const auto procedureOptions = std::find_if(rules.begin(), rules.end(),
                                               [](const auto& r) { return r->name == "procedure_options"; });
    ASSERT_NE(procedureOptions, rules.end());
    EXPECT_EQ((*procedureOptions)->before->globalIndent, 1);
    EXPECT_EQ((*procedureOptions)->before->newLines, 1);
    EXPECT_EQ((*procedureOptions)->after->globalIndent, -1);

    // Each formatter copies the shared table.
    PostgreSQLFormatter formatter;
    ASSERT_EQ(formatter.m_tokens.size(), 73u);
    EXPECT_EQ(formatter.m_tokens[5], rules[5]);
}

TEST(PostgreSQLFormatterRules, KeywordCaseGoesByTheTextAlone)
{
    EXPECT_EQ(Format(kKeywords, "upper"), "SELECT VALUE FROM \"value\" selection");
    EXPECT_EQ(Format(kKeywords, "lower"), "select value from \"value\" selection");
    EXPECT_EQ(Format(kKeywords), "select value From \"value\" selection");
    EXPECT_EQ(Format(kKeywords, "capitals"), "select value From \"value\" selection");
}

TEST(PostgreSQLFormatterRules, GoldenLayouts)
{
    struct Case {
        const char* what;
        std::string tree;
        std::string expected;
    } cases[] = {
        {"a semicolon ends its line; a line break of the source is not doubled",
         E("SQL", {T("TIDENT", "a"), T("T__SEMICOLON", ";"), S("\n\n"), T("TIDENT", "b"), T("T__SEMICOLON", ";"),
                   S("  "), T("TIDENT", "c")}),
         "a;\nb;\nc"},
        {"select list: a comma breaks the line, one unit in; FROM starts its line",
         E("select_statement",
           {T("T__SELECT", "SELECT"), S(" "),
            E("select_list", {E("select_list", {E("select_expression", {T("TIDENT", "a")})}), T("T__COMMA", ","),
                              S("   "), E("select_expression", {T("TIDENT", "b")})}),
            S(" "), E("from_clause", {T("T__FROM", "FROM"), S(" "), T("TIDENT", "t")})}),
         "SELECT a,\n    b\nFROM t"},
        {"WHERE: AND and OR of the search condition start lines, one inside an expression does not",
         E("where_clause",
           {T("T__WHERE", "WHERE"), S(" "),
            E("search_condition", {T("TIDENT", "a"), S("\n  "), T("T__AND", "AND"), S(" "),
                                   E("expression", {T("TIDENT", "b"), S(" "), T("T__AND", "AND"), S(" "),
                                                    T("TIDENT", "c")}),
                                   S(" "), T("T__OR", "OR"), S(" "), T("TIDENT", "d")})}),
         "WHERE a\n    AND b AND c\n    OR d"},
        {"CREATE TABLE: brackets on lines of their own, columns one level in",
         E("create_table_statement",
           {E("create_table_clause", {T("T__CREATE", "CREATE"), S(" "), T("T__TABLE", "TABLE"), S("\n"),
                                      T("TIDENT", "t")}),
            S(" "),
            E("table_definitions",
              {T("T__LEFT_BRACKET", "("), S(" "),
               E("table_definition_list",
                 {E("table_definition_list", {E("table_definition", {T("TIDENT", "a"), S("\n"), T("TIDENT", "int")})}),
                  T("T__COMMA", ","), S(" "), E("table_definition", {T("TIDENT", "b"), S(" "), T("TIDENT", "text")})}),
               S(" "), T("T__RIGHT_BRACKET", ")")}),
            T("T__SEMICOLON", ";")}),
         "CREATE TABLE t \n(\n    a int,\n    b text\n);\n"},
        {"a BEGIN directly followed by its statements takes the default course",
         E("pl_sql_block", {T("T__BEGIN", "BEGIN"),
                            E("pl_sql_statements", {T("TIDENT", "x"), T("T__SEMICOLON", ";")}), S(" "),
                            T("T__END", "END")}),
         "BEGINx;\nEND"},
        {"a block: BEGIN and END at the statement's level, the statements one level in",
         E("pl_sql_block", {T("T__BEGIN", "BEGIN"), S("\n"),
                            E("pl_sql_statements", {T("TIDENT", "x"), T("T__SEMICOLON", ";")}), S("\n"),
                            T("T__END", "END")}),
         "BEGIN\n    x;\nEND"},
        {"IF, THEN and ELSE",
         E("IF_statement",
           {E("IF_clause",
              {T("T__IF", "IF"), S(" "), T("TIDENT", "c"), S(" "),
               E("THEN_statements_clause",
                 {T("T__THEN", "THEN"), S(" "), E("pl_sql_statements", {T("TIDENT", "x"), T("T__SEMICOLON", ";")})})}),
            E("ELSE_statements_clause",
              {T("T__ELSE", "ELSE"), S(" "), E("pl_sql_statements", {T("TIDENT", "y"), T("T__SEMICOLON", ";")})}),
            S(" "), E("ENDIF_clause", {T("T__END", "END"), S(" "), T("T__IF", "IF"), T("T__SEMICOLON", ";")})}),
         "IF c THEN\n        x;\nELSE\n    y;\nEND IF;\n"},
        {"CASE: WHEN and ELSE one unit in, END at the line's start; := spaced",
         E("SQL", {T("TIDENT", "v"), T("T__OP_ASSIGNMENT", ":="),
                   E("CASE_expression",
                     {T("T__CASE", "CASE"), S(" "),
                      E("CASE_when_clause", {T("T__WHEN", "WHEN"), S(" "), T("TIDENT", "a"), S(" "),
                                             T("T__THEN", "THEN"), S(" "), T("TIDENT", "1")}),
                      S(" "), E("CASE_else_clause", {T("T__ELSE", "ELSE"), S(" "), T("TIDENT", "2")}), S(" "),
                      T("T__END", "END")})}),
         "v :=\nCASE\n    WHEN a THEN 1\n    ELSE 2\nEND"},
        {"UPDATE: SET and WHERE one level in; the SET item's line breaks joined",
         E("UPDATE_statement",
           {E("UPDATE_clause", {T("T__UPDATE", "UPDATE"), S(" "), T("TIDENT", "t")}), S(" "),
            E("update_set_clause",
              {T("T__SET", "SET"), S(" "),
               E("update_set_item", {T("TIDENT", "a"), S(" "), T("T__EQ", "="), S("\n"), T("TIDENT", "1")})}),
            S(" "),
            E("where_clause", {T("T__WHERE", "WHERE"), S(" "),
                               E("search_condition", {T("TIDENT", "b"), S(" "), T("T__EQ", "="), S(" "),
                                                      T("TIDENT", "2")})}),
            T("T__SEMICOLON", ";")}),
         "UPDATE t\n    SET a = 1\n    WHERE b = 2;\n"},
        {"the closing bracket of a parameter list loses the blanks before it",
         E("create_procedure_statement",
           {T("T__CREATE", "CREATE"), S(" "), T("T__FUNCTION", "FUNCTION"), S(" "), T("TIDENT", "f"),
            T("T__LEFT_BRACKET", "("),
            E("parameter_declaration_list",
              {E("parameter_declaration", {T("TIDENT", "a"), S(" "), T("TIDENT", "int")}), S("\n")}),
            T("T__RIGHT_BRACKET", ")")}),
         "CREATE FUNCTION f(\n    a int)"},
        {"the first token gets no line break even when it is a SELECT", E("SQL", {T("T__SELECT", "SELECT")}),
         "SELECT"},
        {"a concatenation's comma keeps one blank and drops the source's line breaks",
         E("CONCAT_expression", {T("TIDENT", "a"), T("T__COMMA", ","), S("\n   "), T("TIDENT", "b")}), "a, b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.tree), c.expected) << c.what;
}

TEST(PostgreSQLFormatterRules, IndentCharacterAndLength)
{
    const std::string tree = E("pl_sql_block", {T("T__BEGIN", "BEGIN"), S("\n"),
                                                E("pl_sql_statements", {T("TIDENT", "x"), T("T__SEMICOLON", ";")}),
                                                S("\n"), T("T__END", "END")});
    EXPECT_EQ(Format(tree, "", 2), "BEGIN\n  x;\nEND");
    EXPECT_EQ(Format(tree, "", 1, "tab"), "BEGIN\n\tx;\nEND");
    EXPECT_EQ(Format(tree, "", 3, "TAB"), "BEGIN\n\t\t\tx;\nEND");
}
