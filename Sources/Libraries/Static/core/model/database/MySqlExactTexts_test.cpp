#include "database/MySqlExactTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace VQDBMySqlTexts;

// Each member's text between its quotes, escapes as the catalogue writes
// them; no span for a type that is none of the two.
TEST(MySqlExactTexts, MemberSpansFindEachQuotedMember)
{
    const struct {
        const char* type;
        std::vector<std::string> members;
    } cases[] = {
        {"enum('x','?','aß?b')", {"x", "?", "aß?b"}},
        {"set('p','it''s','a\\\\b','c,d')", {"p", "it''s", "a\\\\b", "c,d"}},
        {"ENUM('a', 'b)')", {"a", "b)"}},
        {"enum('')", {""}},
        {"varchar(10)", {}},
        {"settings('a')", {}},
        {"enum('a'", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        const std::string type = c.type;
        for (const auto& [begin, end] : MemberSpans(type))
            found.push_back(type.substr(begin, end - begin));
        EXPECT_EQ(found, c.members) << c.type;
    }
}

// A '?' of the catalogue takes the character it stands for; a '?' that is
// one stays; another count of marks is no match.
TEST(MySqlExactTexts, TheCatalogueTakesTheExactCharacters)
{
    const struct {
        const char* catalogue;
        const char* exact;
        std::optional<std::string> merged;
    } cases[] = {
        {"'d?'", "d😀", "'d😀'"},
        {"aß?b", "aß🙂b", "aß🙂b"},
        {"it''s ? and ?", "it's ? and 😀", "it''s ? and 😀"},
        {"a\\\\b?", "a\\b😀", "a\\\\b😀"},
        {"?", "?", ""},
        {"plain", "plain", ""},
        {"??", "😀", std::nullopt},
        {"?", "😀🙂", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithExactCharacters(c.catalogue, c.exact), c.merged) << c.catalogue;
}

// The members a query gives, in hexadecimal, into the declared type.
TEST(MySqlExactTexts, TheTypeTakesTheExactMembers)
{
    const std::optional<std::vector<std::string>> members = ExactMembers("78,3F,61C39FF09F998262,");
    ASSERT_TRUE(members);
    EXPECT_EQ(*members, (std::vector<std::string>{"x", "?", "aß🙂b"}));
    EXPECT_EQ(TypeWithExactMembers("enum('x','?','aß?b')", *members), "enum('x','?','aß🙂b')");
    EXPECT_EQ(TypeWithExactMembers("enum('x','?')", {"x", "?"}), "enum('x','?')");
    EXPECT_EQ(TypeWithExactMembers("enum('x','?')", {"x"}), std::nullopt);
    for (const char* bad : {"78", "7G,", "7,"})
        EXPECT_EQ(ExactMembers(bad), std::nullopt) << bad;
    EXPECT_EQ(ExactMembers(""), std::vector<std::string>());
}

// Names are identifiers of the statement, a back quote doubled.
TEST(MySqlExactTexts, TheQueriesQuoteEveryName)
{
    EXPECT_EQ(ExactDefaultQuery("d`b", "t", "c`x"),
              "SELECT HEX(CONVERT(DEFAULT(t.`c``x`) USING utf8mb4)) FROM (SELECT 1) d LEFT JOIN `d``b`.`t` t ON 0");
    EXPECT_EQ(ExactMembersQuery("d", "w`e", "c", true, 3),
              "BEGIN NOT ATOMIC DECLARE v TYPE OF `d`.`w``e`.`c`; DECLARE i INT DEFAULT 0; DECLARE r LONGTEXT "
              "DEFAULT ''; WHILE i < 3 DO SET v = 1 << i; SET r = CONCAT(r, HEX(CONVERT(v USING utf8mb4)), ','); "
              "SET i = i + 1; END WHILE; SELECT r; END");
}
