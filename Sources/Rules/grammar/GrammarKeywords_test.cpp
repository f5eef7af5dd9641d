// The converter quotes a PostgreSQL name in the texts it gives the grammar
// of the module "PostgreSQL" when the grammar would read the bare word as a
// keyword that is no name (`primary`, `values`, `alter`). Its list of such words is
// held here to the grammar's own sources: every keyword rule of the scanner
// whose token the parser's `identifier` does not take is on it, and none
// whose token it takes.
#include "dbms/ReservedWords.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string ReadGrammarFile(const std::string& name)
{
    std::ifstream in(std::string(MORVANE_RULES_GRAMMAR_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The scanner's keyword rules, "WORD { TOKEN_ACTION(__TOKEN); }", as
// (word, token) pairs.
std::vector<std::pair<std::string, std::string>> KeywordRules(const std::string& lexer)
{
    std::vector<std::pair<std::string, std::string>> rules;
    std::istringstream lines(lexer);
    const std::string action = "{ TOKEN_ACTION(__";
    for (std::string line; std::getline(lines, line);) {
        std::size_t end = 0;
        while (end < line.size() && (std::isupper(static_cast<unsigned char>(line[end])) || line[end] == '_'))
            ++end;
        if (end == 0 || end == line.size() || line[end] != ' ')
            continue;
        const std::size_t at = line.find_first_not_of(' ', end);
        if (at == std::string::npos || line.compare(at, action.size(), action) != 0)
            continue;
        const std::size_t close = line.find(')', at);
        rules.emplace_back(line.substr(0, end), line.substr(at + action.size(), close - at - action.size()));
    }
    return rules;
}

// The tokens of the parser's rule `identifier`.
std::set<std::string> IdentifierTokens(const std::string& parser)
{
    std::set<std::string> tokens;
    const std::size_t start = parser.find("\nidentifier ");
    const std::size_t end = parser.find("\n                    ;", start);
    if (start == std::string::npos || end == std::string::npos)
        return tokens;
    const std::string rule = parser.substr(start, end - start);
    for (std::size_t at = rule.find("T__"); at != std::string::npos; at = rule.find("T__", at)) {
        at += 3;
        std::size_t stop = at;
        while (stop < rule.size() && (std::isupper(static_cast<unsigned char>(rule[stop])) || rule[stop] == '_'))
            ++stop;
        tokens.insert(rule.substr(at, stop - at));
    }
    return tokens;
}

TEST(GrammarKeywords, TheConvertersListIsThePostgreSqlScannersKeywordsThatAreNoName)
{
    const auto rules = KeywordRules(ReadGrammarFile("PostgreSQLLexer.l"));
    const std::set<std::string> names = IdentifierTokens(ReadGrammarFile("DdlParser.y"));
    // Landmarks, so that a change of either file's layout cannot empty the
    // comparison.
    ASSERT_GT(rules.size(), 90u);
    ASSERT_TRUE(names.count("IDENT") && names.count("QUOTED_IDENT") && names.count("TYPE"));
    std::set<std::string> words;
    for (const auto& [word, token] : rules) {
        SCOPED_TRACE(word + " -> " + token);
        words.insert(word);
        EXPECT_EQ(IsSourceGrammarKeyword(word.c_str()), names.count(token) == 0);
    }
    for (const char* word : {"KEY", "IF", "INDEX", "PRIMARY", "UNIQUE"})
        EXPECT_TRUE(words.count(word)) << word;
    EXPECT_TRUE(IsSourceGrammarKeyword("primary"));
    EXPECT_FALSE(IsSourceGrammarKeyword("key"));
    EXPECT_FALSE(IsSourceGrammarKeyword("keys"));
    EXPECT_FALSE(IsSourceGrammarKeyword(""));
}

} // namespace
