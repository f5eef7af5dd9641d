// The shipped data as the programs find it: the three grammar modules and
// the rule set beside them in bin/, every stylesheet the stage map names
// present and a well-formed stylesheet whose match patterns cost the same
// on every node of a long script, and directions the rule set does not
// cover left as they are.
#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dbms/DBMSTypes.h"
#include "runtime/rules/RulesFolder.h"
#include "testing/RulesTesting.h"

namespace {

namespace fs = std::filesystem;
using morvane::rules::testing::Convert;
using morvane::rules::testing::Converted;

// The alternatives of a match pattern, split at the "|" outside
// predicates and literals.
std::vector<std::string> Alternatives(const std::string& pattern)
{
    std::vector<std::string> out(1);
    int depth = 0;
    char quote = 0;
    for (char c : pattern) {
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[' || c == '(') {
            ++depth;
        } else if (c == ']' || c == ')') {
            --depth;
        } else if (c == '|' && depth == 0) {
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    for (std::string& alternative : out) {
        alternative.erase(0, alternative.find_first_not_of(" \t\r\n"));
        alternative.erase(alternative.find_last_not_of(" \t\r\n") + 1);
    }
    return out;
}

// The last step of a pattern: what the tested node itself must be.
std::string LastStep(const std::string& alternative)
{
    int depth = 0;
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < alternative.size(); ++i) {
        const char c = alternative[i];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[' || c == '(')
            ++depth;
        else if (c == ']' || c == ')')
            --depth;
        else if (c == '/' && depth == 0)
            start = i + 1;
    }
    return alternative.substr(start);
}

// The first step of a pattern: where libxslt starts its search for a key's
// nodes.
std::string FirstStep(const std::string& alternative)
{
    int depth = 0;
    char quote = 0;
    for (size_t i = 0; i < alternative.size(); ++i) {
        const char c = alternative[i];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '\'' || c == '"')
            quote = c;
        else if (c == '[' || c == '(')
            ++depth;
        else if (c == ']' || c == ')')
            --depth;
        else if (c == '/' && depth == 0)
            return alternative.substr(0, i);
    }
    return alternative;
}

// The match patterns of the templates (or of the keys) of a stylesheet.
std::vector<std::string> MatchPatterns(const fs::path& file, const std::string& element = "template")
{
    std::vector<std::string> out;
    xmlDocPtr sheet = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    if (!sheet)
        return out;
    for (xmlNodePtr node = xmlDocGetRootElement(sheet)->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE || reinterpret_cast<const char*>(node->name) != element)
            continue;
        if (xmlChar* match = xmlGetProp(node, BAD_CAST "match")) {
            out.emplace_back(reinterpret_cast<const char*>(match));
            xmlFree(match);
        }
    }
    xmlFreeDoc(sheet);
    return out;
}

TEST(ShippedData, GrammarModulesAndRulesLieBesideThePrograms)
{
    const fs::path bin = GetPathOfExe();
    for (const char* module : {"PostgreSQL", "MySQL", "Common"})
        for (const char* part : {"Lexer", "Parser"}) {
            const fs::path folder = bin / "Grammar" / module / part;
            ASSERT_TRUE(fs::is_directory(folder)) << folder;
            EXPECT_FALSE(fs::is_empty(folder)) << folder;
        }
    EXPECT_FALSE(isCRSmode());

    // Every rule the stage map names is there and reads as a stylesheet;
    // the tests and the folder's guide beside the rules' sources do not
    // ship with them.
    const fs::path rules = bin / "rules";
    for (const auto& entry : fs::recursive_directory_iterator(rules)) {
        EXPECT_NE(entry.path().extension(), ".cpp") << entry.path();
        EXPECT_NE(entry.path().filename(), "README.md") << entry.path();
    }
    xmlDocPtr map = xmlReadFile((rules / ".dat" / "rules.dat").c_str(), nullptr, XML_PARSE_NONET);
    ASSERT_NE(map, nullptr);
    std::set<std::string> named;
    for (xmlNodePtr stage = xmlDocGetRootElement(map)->children; stage; stage = stage->next)
        for (xmlNodePtr rule = stage->children; rule; rule = rule->next) {
            if (rule->type != XML_ELEMENT_NODE)
                continue;
            xmlChar* type = xmlGetProp(rule, BAD_CAST "type");
            xmlChar* path = xmlGetProp(rule, BAD_CAST "path");
            ASSERT_TRUE(type && path);
            EXPECT_STREQ(reinterpret_cast<const char*>(type), "Precompiled");
            named.insert(reinterpret_cast<const char*>(path));
            xmlFree(type);
            xmlFree(path);
        }
    xmlFreeDoc(map);
    EXPECT_EQ(named.size(), 14u);
    for (const std::string& path : named) {
        const fs::path file = rules / ".Precompiled" / path;
        xmlDocPtr sheet = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
        EXPECT_NE(sheet, nullptr) << file;
        if (sheet) {
            EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(sheet)->name), "stylesheet") << file;
            xmlFreeDoc(sheet);
        }
    }
}

TEST(ShippedData, MatchPatternsCostTheSameOnEveryNodeOfALongScript)
{
    // libxslt tests a pattern whose node step is a wildcard with a predicate
    // ("*[@name]", "node()[...]") by counting the node's position among
    // all its siblings, every time, and a sibling axis in a pattern walks
    // them too: on the flat statement list of a script of 30,000
    // statements either makes a stage grow with the square of the script
    // (a 5 MB dump did not finish in 40 minutes). Named steps with
    // predicates keep their count from one sibling to the next and cost
    // nothing more.
    const fs::path rules = fs::path(GetPathOfExe()) / "rules" / ".Precompiled";
    size_t patterns = 0;
    for (const auto& entry : fs::recursive_directory_iterator(rules)) {
        if (entry.path().extension() != ".xslt")
            continue;
        for (const std::string& pattern : MatchPatterns(entry.path()))
            for (const std::string& alternative : Alternatives(pattern)) {
                ++patterns;
                const std::string step = LastStep(alternative);
                for (const char* wildcard : {"*[", "node()[", "@*["})
                    EXPECT_NE(step.rfind(wildcard, 0), 0u) << entry.path() << ": " << pattern;
                EXPECT_EQ(alternative.find("sibling::"), std::string::npos) << entry.path() << ": " << pattern;
            }
    }
    EXPECT_GT(patterns, 50u);

    // The check itself: the forms it must refuse are seen as such.
    EXPECT_EQ(LastStep(Alternatives("a | b/*[@name]")[1]), "*[@name]");
    EXPECT_EQ(LastStep("x[a/b = '|/']/node()[1]"), "node()[1]");
    EXPECT_EQ(Alternatives("a[b | c] | d").size(), 2u);
}

// Every expression of a stylesheet (select, test, use, match and the like):
// each attribute of each element, as written.
std::vector<std::string> Expressions(const fs::path& file)
{
    std::vector<std::string> out;
    xmlDocPtr sheet = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
    if (!sheet)
        return out;
    std::vector<xmlNodePtr> stack{xmlDocGetRootElement(sheet)};
    while (!stack.empty()) {
        xmlNodePtr node = stack.back();
        stack.pop_back();
        for (xmlAttrPtr a = node->properties; a; a = a->next)
            if (xmlChar* value = xmlNodeListGetString(sheet, a->children, 1)) {
                out.emplace_back(reinterpret_cast<const char*>(value));
                xmlFree(value);
            }
        for (xmlNodePtr child = node->children; child; child = child->next)
            if (child->type == XML_ELEMENT_NODE)
                stack.push_back(child);
    }
    xmlFreeDoc(sheet);
    return out;
}

// The steps that follow a "//" from the root in an expression (one not
// after a step, a "." or a variable), each up to its next "/".
std::vector<std::string> StepsAfterRootSearches(const std::string& expression)
{
    std::vector<std::string> out;
    char quote = 0;
    for (size_t i = 0; i + 1 < expression.size(); ++i) {
        const char c = expression[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c != '/' || expression[i + 1] != '/')
            continue;
        size_t before = i;
        while (before > 0 && expression[before - 1] == ' ')
            --before;
        const char b = before ? expression[before - 1] : '(';
        if (!(b == '(' || b == ',' || b == '|' || b == '=' || b == '<' || b == '>' || b == '{' || b == ' ' ||
              (before < i && std::isalpha(static_cast<unsigned char>(b)))))
            continue;
        if (before < i && std::isalpha(static_cast<unsigned char>(b))) {
            // "a //b" is a path only after "or", "and", "div" or "mod".
            size_t w = before;
            while (w > 0 && std::isalpha(static_cast<unsigned char>(expression[w - 1])))
                --w;
            const std::string word = expression.substr(w, before - w);
            if (word != "or" && word != "and" && word != "div" && word != "mod")
                continue;
        }
        // The step: up to its "/", or to the end of the path.
        int depth = 0;
        char inner = 0;
        size_t end = i + 2;
        for (; end < expression.size(); ++end) {
            const char d = expression[end];
            if (inner)
                inner = d == inner ? 0 : inner;
            else if (d == '\'' || d == '"')
                inner = d;
            else if (d == '[' || (d == '(' && depth > 0))
                ++depth;
            else if (d == ']' || (d == ')' && depth > 0))
                --depth;
            else if (depth == 0 && std::strchr("/)|, =<>!}", d))
                break;
            else if (d == '(' && depth == 0)
                ++depth;  // node(), text()
        }
        out.push_back(expression.substr(i + 2, end - i - 2));
        ++i;
    }
    return out;
}

TEST(ShippedData, SearchesOfTheWholeTreeWorkOnAScriptOfAnySize)
{
    // libxslt finds the nodes of a key by the XPath "//" + match. libxml2
    // turns "//name" into one walk that keeps the named nodes only, but for
    // a first step with a predicate, or a wildcard, it gathers every node
    // (or element) of the tree first, and fails past ten million: a 20 MB
    // PostgreSQL script into MySQL failed so ("growing nodeset hit limit").
    // A condition on the first step goes to the look-up; a pattern from the
    // root (taken as it stands) is not needed by any key.
    const fs::path rules = fs::path(GetPathOfExe()) / "rules" / ".Precompiled";
    size_t keys = 0;
    for (const auto& entry : fs::recursive_directory_iterator(rules)) {
        if (entry.path().extension() != ".xslt")
            continue;
        for (const std::string& pattern : MatchPatterns(entry.path(), "key"))
            for (const std::string& alternative : Alternatives(pattern)) {
                ++keys;
                const std::string step = FirstStep(alternative);
                EXPECT_EQ(step.find('['), std::string::npos) << entry.path() << ": " << pattern;
                for (const char* wildcard : {"*", "node()", ""})
                    EXPECT_NE(step, wildcard) << entry.path() << ": " << pattern;
            }
    }
    EXPECT_GT(keys, 15u);

    // The same for a "//" from the root in any expression.
    for (const auto& entry : fs::recursive_directory_iterator(rules)) {
        if (entry.path().extension() != ".xslt")
            continue;
        for (const std::string& expression : Expressions(entry.path()))
            for (const std::string& step : StepsAfterRootSearches(expression)) {
                EXPECT_EQ(step.find('['), std::string::npos) << entry.path() << ": " << expression;
                for (const char* wildcard : {"*", "node()"})
                    EXPECT_NE(step, wildcard) << entry.path() << ": " << expression;
            }
    }

    // The check itself: the forms it must refuse are seen as such.
    EXPECT_EQ(FirstStep(Alternatives("a | b[c/d]/e")[1]), "b[c/d]");
    EXPECT_EQ(FirstStep("x[a/b = '|/']"), "x[a/b = '|/']");
    EXPECT_EQ(FirstStep("a/b[c]"), "a");
    EXPECT_EQ(FirstStep("//a"), "");
    EXPECT_EQ(StepsAfterRootSearches("not(//a[b])"), std::vector<std::string>{"a[b]"});
    EXPECT_EQ(StepsAfterRootSearches("x or //a/b | //c"), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(StepsAfterRootSearches(".//a[b] | $v//c[d] | e//f['//g[h]']").empty());
}

TEST(ShippedData, OneFamilyKeepsItsTextAndADirectionWithoutRulesIsRefused)
{
    // PostgreSQL to PostgreSQL: the tree passes the stages untouched.
    const std::string pg = "CREATE TABLE t (\"Id\" integer NOT NULL, note text DEFAULT 'a''b');\n";
    Converted same = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, pg);
    EXPECT_EQ(same.result, 0) << same.error;
    EXPECT_EQ(same.text, pg);
    // A source whose grammar is shipped but whose direction is not: the
    // converter is not set up, so nothing is written as "converted" in the
    // source's own dialect.
    const std::string my = "CREATE TABLE `t` (`id` int(11) NOT NULL AUTO_INCREMENT, PRIMARY KEY (`id`)) ENGINE=InnoDB;";
    Converted other = Convert(VQDB_DB_MARIADB, VQDB_DB_ORA, my);
    EXPECT_NE(other.result, 0) << other.error;
    EXPECT_EQ(other.text, "");
}

TEST(ShippedData, TextOutsideTheGrammarsIsWrittenBackFlaggedWithItsLine)
{
    // A procedure is no part of the example grammars: the parser skips it
    // (its dollar-quoted body with the ";" inside included) and the rules
    // write it back as comments under a flag line that names its line; the
    // statement after it converts.
    const Converted c = Convert(VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB,
                                "\nCREATE FUNCTION f() RETURNS integer AS $$ SELECT 1; $$ LANGUAGE sql;\nCREATE TABLE t (a integer);\n");
    EXPECT_EQ(c.result, 0) << c.error;
    EXPECT_EQ(c.text, "\n-- Unconverted statement (line 2), needs manual work:\n"
                      "-- CREATE FUNCTION f() RETURNS integer AS $$ SELECT 1; $$ LANGUAGE sql;\n"
                      "\nCREATE TABLE `t` (`a` INT);\n");
}

TEST(ShippedData, AFlaggedFirstStatementOfTheFamilyKeepsNoWordOutsideItsComment)
{
    // The words the parser took before it met the error lie in the
    // script's leading text: they go into the flag with the rest, so that
    // none of them joins the next statement the client sends.
    struct FirstCase {
        const char* label;
        const char* script;
        const char* written;
    };
    const FirstCase cases[] = {
        {"the first statement", "INSERT INTO a VALUES (1), (2) x;\nINSERT INTO a VALUES (3);\n",
         "-- Unconverted statement (line 1), needs manual work:\n-- INSERT INTO a VALUES (1), (2) x;\n\n"
         "INSERT INTO a VALUES (3);\n"},
        {"behind a comment", "-- head\nDELETE FROM a WHERE x ! 1;\n",
         "-- head\n-- Unconverted statement (line 2), needs manual work:\n-- DELETE FROM a WHERE x ! 1;\n\n"},
        {"a later statement", "INSERT INTO a VALUES (1);\nINSERT INTO a VALUES (2) x;\n",
         "INSERT INTO a VALUES (1);\n-- Unconverted statement (line 2), needs manual work:\n"
         "-- INSERT INTO a VALUES (2) x;\n\n"},
    };
    for (const FirstCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Converted converted = Convert(VQDB_DB_MARIADB, VQDB_DB_MARIADB, c.script);
        EXPECT_EQ(converted.text, c.written) << converted.error;
    }
}

} // namespace

namespace {

// The parts of an expression that read beyond the current statement: a
// path from the root ("/x", "//x") and the document-order axes.
std::vector<std::string> ReadsBeyondTheStatement(const std::string& expression)
{
    std::vector<std::string> out;
    char quote = 0;
    for (size_t i = 0; i < expression.size(); ++i) {
        const char c = expression[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '/') {
            size_t before = i;
            while (before > 0 && expression[before - 1] == ' ')
                --before;
            const char b = before ? expression[before - 1] : '(';
            if (std::strchr("(,|=<>[", b) || (before < i && before == 0)) {
                size_t end = i;
                int depth = 0;
                for (; end < expression.size(); ++end) {
                    const char d = expression[end];
                    if (d == '[' || d == '(')
                        ++depth;
                    else if ((d == ']' || d == ')') && depth > 0)
                        --depth;
                    else if (depth == 0 && std::strchr(" )]|,=", d))
                        break;
                }
                out.push_back(expression.substr(i, end - i));
                i = end;
            }
            continue;
        }
        for (const char* axis : {"following::", "preceding::"})
            if (expression.compare(i, std::strlen(axis), axis) == 0 && (i == 0 || expression[i - 1] != '-')) {
                out.push_back(axis);
                i += std::strlen(axis);
            }
    }
    return out;
}

} // namespace

TEST(ShippedData, TheLookUpsOfTheBatchedDirectionAreTheOnesItsBatchesServe)
{
    // A long script of a batched direction (MySQL or MariaDB into
    // PostgreSQL, SQLite into PostgreSQL and into the MySQL family,
    // PostgreSQL into the MySQL family) is
    // converted in batches of statements, and a batch holds only its own
    // statements and the copies the converter gives it for these look-ups
    // (converter/plugin/ScriptBatches.h). A new key, or a search from the
    // root or along the document, in a stage of that direction would see
    // only one batch and convert a long script otherwise than a short one:
    // serve it there, then list it here.
    const fs::path rules = fs::path(GetPathOfExe()) / "rules" / ".Precompiled";
    // What reads the whole tree only to take a shortcut that gives a batch
    // what it gives the whole script, and the root's own first child.
    const std::set<std::string> shared = {
        "Statements/Unconverted.xslt /SQL",
        "Statements/Unconverted.xslt //unconverted_statement",
        "Statements/Unconverted.xslt //alter_table_steps",
        "Statements/Unconverted.xslt //alter_add_column",
        "Statements/Unconverted.xslt //alter_drop_column",
        "Statements/Unconverted.xslt //rename_table_statement",
        "Statements/Unconverted.xslt //psql_conditional",
        "Statements/Unconverted.xslt /SQL/node()[1][self::T__SPACE]",
        "Statements/Unconverted.xslt /SQL/node()[1]",
        "Names/Identifiers.xslt /",
        "Names/Targets.xslt /..",
        // The mark of a file of SQL, which every batch carries.
        "Names/Targets.xslt /SQL/script_file",
        "Decode/MySQL.xslt /..",
        "Names/Identifiers.xslt //qualified_sql_identifier/sql_identifier",
    };
    // The SQLite source's declared spellings: of tables and views (their
    // CREATE statements travel to the batches that name them) and of
    // columns.
    const std::set<std::string> sqliteDecode = {
        "Decode/SQLite.xslt declared-relation create_table_clause/name/identifier | create_view_clause/name/identifier",
        "Decode/SQLite.xslt declared-column column_definition/identifier",
    };
    struct Direction {
        const char* label;
        std::vector<const char*> files;
        std::set<std::string> served;
        std::set<std::string> whole;  // beside the shared ones
    };
    const std::vector<Direction> directions = {
        {"MySQL family into PostgreSQL",
         {"Statements/Unconverted.xslt", "Decode/MySQL.xslt", "Direction/MySQLToPostgreSQL.xslt", "Names/Targets.xslt",
          "Encode/PostgreSQL.xslt", "Names/Identifiers.xslt"},
         {
             "Decode/MySQL.xslt declared-column column_definition/identifier",
             // The tables and views named, whose CREATE statements a batch
             // carries.
             "Decode/MySQL.xslt created-table create_table_clause/name | create_view_clause/name",
             // The script's places a batch looks up (its plan's places: each
             // database used or created, with its IF NOT EXISTS, and each
             // table or view created with a database).
             "Decode/MySQL.xslt created-in-database create_table_clause/name[identifier[2]] | create_view_clause/name[identifier[2]]",
             "Decode/MySQL.xslt used-database session_statement/T__USE",
             "Decode/MySQL.xslt named-database create_database_statement",
             "Direction/MySQLToPostgreSQL.xslt index-name inline_index/identifier | create_index_clause/name/identifier[last()]",
             "Direction/MySQLToPostgreSQL.xslt table-columns create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/MySQLToPostgreSQL.xslt table-column create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/MySQLToPostgreSQL.xslt session-statements session_statement",
             // The CREATE TABLEs of the tables named, which a batch
             // carries, and the USEs and \u commands before it.
             "Direction/MySQLToPostgreSQL.xslt table-create create_table_statement",
             "Direction/MySQLToPostgreSQL.xslt database-change session_statement/T__USE | meta_command/T__META_COMMAND",
             // The keys of the tables named, in the CREATE TABLE a batch carries.
             "Direction/MySQLToPostgreSQL.xslt table-keys create_table_statement/table_definitions/table_definition_list/column_definition"
             "[column_constraints/column_primary_key or column_constraints/column_unique] | create_table_statement/table_definitions"
             "/table_definition_list/table_definition/table_constraint/*[self::primary_key or self::unique_key]",
             // The tables named, whose CREATE TABLE a batch carries.
             "Direction/MySQLToPostgreSQL.xslt bytes-column create_table_statement/table_definitions/table_definition_list/column_definition"
             "                                       [contains(translate(data_type, 'bloinary', 'BLOINARY'), 'BLOB')"
             " or contains(translate(data_type, 'bloinary', 'BLOINARY'), 'BINARY')]",
             // A column's own check, in the CREATE TABLE a batch carries.
             "Direction/MySQLToPostgreSQL.xslt json-check column_definition/column_constraints//check_clause[count(.//function_call) = 1"
             " and count(.//column_ref) = 1 and translate(normalize-space(.//function_name), 'JSONVALID', 'jsonvalid') = 'json_valid'"
             " and .//column_ref//identifier[last()]/*/@name = ancestor::column_definition[1]/identifier/*/@name and not(.//*[self::T__AND"
             " or self::T__OR or self::T__NOT or self::T__EQ or self::T__NE or self::T__LT or self::T__GT or self::T__LE or self::T__GE"
             " or self::T__IS or self::T__PLUS or self::T__MINUS or self::T__CONCAT_OP or self::T__COMMA])]",
             // A table's own check json_valid, and the columns that a
             // dump's texts may be bits or dates of, in the CREATE TABLE a
             // batch carries.
             "Direction/MySQLToPostgreSQL.xslt json-table-check "
             "table_definition_list/table_definition[table_constraint/check_clause[count(.//function_call) = 1 and "
             "count(.//column_ref) = 1 and translate(normalize-space(.//function_name), 'JSONVALID', 'jsonvalid') = "
             "'json_valid' and not(.//*[self::T__AND or self::T__OR or self::T__NOT or self::T__EQ or self::T__NE or "
             "self::T__LT or self::T__GT or self::T__LE or self::T__GE or self::T__IS or self::T__PLUS or "
             "self::T__MINUS or self::T__CONCAT_OP or self::T__COMMA])]]",
             "Direction/MySQLToPostgreSQL.xslt bits-dates-column "
             "create_table_statement/table_definitions/table_definition_list/column_definition[starts-with(translate(normalize-space(data_type/type_words), "
             "'BITDAEMS', 'bitdaems'), 'bit') or starts-with(translate(normalize-space(data_type/type_words), "
             "'BITDAEMS', 'bitdaems'), 'date') or starts-with(translate(normalize-space(data_type/type_words), "
             "'BITDAEMS', 'bitdaems'), 'timestamp')]",
         },
         // The INSERT after a batch's last statement, and the mark of a
         // file of SQL, which every batch carries.
         // A dump's header naming its database, in the batch that holds it
         // or among a later batch's look-ups.
         {"Direction/MySQLToPostgreSQL.xslt /SQL/batch_lookups/next_statement/script_statement[not($following)]",
          "Decode/MySQL.xslt /SQL/script_file", "Direction/MySQLToPostgreSQL.xslt /SQL/script_file",
          "Decode/MySQL.xslt /SQL/T__SPACE", "Decode/MySQL.xslt /SQL/script_statements/T__SPACE",
          "Decode/MySQL.xslt /SQL/batch_lookups/T__SPACE", "Direction/MySQLToPostgreSQL.xslt /SQL/T__SPACE",
          "Direction/MySQLToPostgreSQL.xslt /SQL/script_statements/T__SPACE",
          "Direction/MySQLToPostgreSQL.xslt /SQL/batch_lookups/T__SPACE"}},
        {"SQLite into PostgreSQL",
         {"Statements/Unconverted.xslt", "Decode/SQLite.xslt", "Direction/SQLiteToPostgreSQL.xslt", "Names/Targets.xslt",
          "Encode/PostgreSQL.xslt", "Names/Identifiers.xslt"},
         {
             "Direction/SQLiteToPostgreSQL.xslt table-columns create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/SQLiteToPostgreSQL.xslt whole-table-columns create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/SQLiteToPostgreSQL.xslt whole-table-column create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/SQLiteToPostgreSQL.xslt table-column create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/SQLiteToPostgreSQL.xslt row-id-candidates create_table_statement/table_definitions/table_definition_list/column_definition",
             // The keys of one table, which its CREATE TABLE holds.
             "Direction/SQLiteToPostgreSQL.xslt foreign-key-name table_constraint/identifier | column_constraints/constraint_name/identifier",
             // A script whose ALTER TABLE names a foreign key converts whole.
             "Direction/SQLiteToPostgreSQL.xslt altered-foreign-key-name alter_table_statement/table_constraint[foreign_key]/identifier",
             // The tables named, whose CREATE TABLE a batch carries, and the
             // keys of one table.
             "Direction/SQLiteToPostgreSQL.xslt bytes-column create_table_statement/table_definitions/table_definition_list/column_definition"
             "                                       [not(data_type) or contains(translate(data_type, 'blo', 'BLO'), 'BLOB')]",
             "Direction/SQLiteToPostgreSQL.xslt made-foreign-key-name table_constraint/identifier | column_constraints/constraint_name/identifier",
             "Direction/SQLiteToPostgreSQL.xslt constraint-name table_constraint/identifier | column_constraints/constraint_name/identifier",
             "Direction/SQLiteToPostgreSQL.xslt table-keys create_table_statement/table_definitions/table_definition_list/column_definition"
             "[column_constraints/column_primary_key or column_constraints/column_unique] | create_table_statement/table_definitions"
             "/table_definition_list/table_definition/table_constraint/*[self::primary_key or self::unique_key]",
         },
         // The INSERT after a batch's last statement.
         {"Direction/SQLiteToPostgreSQL.xslt /SQL/batch_lookups/next_statement/script_statement[not($following)]",
          "Direction/SQLiteToPostgreSQL.xslt /SQL/script_file"}},
        {"SQLite into the MySQL family",
         {"Statements/Unconverted.xslt", "Decode/SQLite.xslt", "Direction/SQLiteToMySQL.xslt", "Names/Targets.xslt",
          "Encode/MySQL.xslt", "Names/Identifiers.xslt"},
         {
             "Direction/SQLiteToMySQL.xslt alter-primary-key alter_table_statement",
             "Direction/SQLiteToMySQL.xslt column create_table_statement//column_definition",
             "Direction/SQLiteToMySQL.xslt table-columns create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/SQLiteToMySQL.xslt whole-table-columns create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/SQLiteToMySQL.xslt whole-table-column create_table_statement/table_definitions/table_definition_list/column_definition",
             "Direction/SQLiteToMySQL.xslt create-table create_table_statement",
             "Direction/SQLiteToMySQL.xslt foreign-key-name table_constraint/identifier | column_constraints/constraint_name/identifier",
             "Direction/SQLiteToMySQL.xslt earlier-foreign-key-name foreign_key_name/identifier",
             // The made names of the keys of the batch's own tables (a
             // batch's look-ups are left out).
             "Direction/SQLiteToMySQL.xslt made-foreign-key-name table_constraint/identifier | column_constraints/constraint_name/identifier",
             // A script whose ALTER TABLE names a foreign key converts whole.
             "Direction/SQLiteToMySQL.xslt altered-foreign-key-name alter_table_statement/table_constraint[foreign_key]/identifier",
         },
         // Every batch carries the mark of a file of SQL.
         {"Direction/SQLiteToMySQL.xslt /SQL/script_file"}},
        {"PostgreSQL into the MySQL family",
         {"Statements/Unconverted.xslt", "Decode/PostgreSQL.xslt", "Direction/PostgreSQLToMySQL.xslt", "Names/Targets.xslt",
          "Encode/MySQL.xslt", "Names/Identifiers.xslt"},
         {
             "Direction/PostgreSQLToMySQL.xslt alter-primary-key alter_table_statement",
             "Direction/PostgreSQLToMySQL.xslt column-comment comment_statement",
             "Direction/PostgreSQLToMySQL.xslt sequence-column alter_column_statement",
             "Direction/PostgreSQLToMySQL.xslt owned-sequence sequence_owned_statement",
             "Direction/PostgreSQLToMySQL.xslt nextval-sequence default_clause | alter_column_statement",
             "Direction/PostgreSQLToMySQL.xslt free-sequence create_sequence_statement",
             "Direction/PostgreSQLToMySQL.xslt sequence-comment comment_statement",
             "Direction/PostgreSQLToMySQL.xslt enum-type enum_type_statement",
             "Direction/PostgreSQLToMySQL.xslt numbered-column create_table_statement/table_definitions/table_definition_list/column_definition"
             "                   [column_constraints/identity_clause                    or contains(' serial bigserial smallserial serial2 serial4 serial8 ',"
             "                                concat(' ', translate(normalize-space(data_type/type_words), 'ABCDEFGHIJKLMNOPQRSTUVWXYZ',"
             " 'abcdefghijklmnopqrstuvwxyz'), ' '))]",
             "Direction/PostgreSQLToMySQL.xslt sequenced-table alter_column_statement",
             "Direction/PostgreSQLToMySQL.xslt table create_table_statement",
             "Direction/PostgreSQLToMySQL.xslt domain domain_statement",
             "Direction/PostgreSQLToMySQL.xslt column create_table_statement//column_definition",
             // The tables and views named, whose CREATE statements a batch
             // carries.
             "Direction/PostgreSQLToMySQL.xslt created-relation create_table_clause/name | create_view_clause/name",
             // The SETs of search_path before a batch, which it carries.
             "Direction/PostgreSQLToMySQL.xslt search-path session_statement",
         },
         // A DROP SEQUENCE reads the next CREATE SEQUENCE; a batch
         // carries the CREATE of each function or aggregate of the script
         // it calls; every batch carries the mark of a file of SQL.
         {"Direction/PostgreSQLToMySQL.xslt following::", "Direction/PostgreSQLToMySQL.xslt //unconverted_statement",
          "Direction/PostgreSQLToMySQL.xslt /SQL/script_file"}},
    };
    for (const Direction& direction : directions) {
        SCOPED_TRACE(direction.label);
        std::set<std::string> served = direction.served;
        if (std::string(direction.files[1]) == "Decode/SQLite.xslt")
            served.insert(sqliteDecode.begin(), sqliteDecode.end());
        std::set<std::string> keys, searches;
        for (const char* file : direction.files) {
            xmlDocPtr sheet = xmlReadFile((rules / file).c_str(), nullptr, XML_PARSE_NONET);
            ASSERT_NE(sheet, nullptr) << file;
            for (xmlNodePtr node = xmlDocGetRootElement(sheet)->children; node; node = node->next) {
                if (node->type != XML_ELEMENT_NODE || std::strcmp(reinterpret_cast<const char*>(node->name), "key") != 0)
                    continue;
                xmlChar* name = xmlGetProp(node, BAD_CAST "name");
                xmlChar* match = xmlGetProp(node, BAD_CAST "match");
                keys.insert(std::string(file) + " " + (name ? reinterpret_cast<const char*>(name) : "") + " " +
                            (match ? reinterpret_cast<const char*>(match) : ""));
                xmlFree(name);
                xmlFree(match);
            }
            xmlFreeDoc(sheet);
            for (const std::string& expression : Expressions(rules / file))
                if (expression.find_first_of("{}") == std::string::npos || expression.front() == '{')
                    for (const std::string& part : ReadsBeyondTheStatement(expression))
                        searches.insert(std::string(file) + " " + part);
        }
        EXPECT_EQ(keys, served);
        for (const std::string& search : searches)
            EXPECT_EQ(shared.count(search) + direction.whole.count(search), 1u) << search;
    }

    // The check itself.
    EXPECT_EQ(ReadsBeyondTheStatement("not(//a) and ../b/c | /SQL/x[1]"), (std::vector<std::string>{"//a", "/SQL/x[1]"}));
    EXPECT_EQ(ReadsBeyondTheStatement("(following::t)[1] | following-sibling::u | 'following::'"),
              std::vector<std::string>{"following::"});
    EXPECT_TRUE(ReadsBeyondTheStatement("a/b//c[d = '/x']").empty());
}
