#include "database/MySqlExactTexts.h"

#include <gtest/gtest.h>

#include <map>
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

// A '?' of the catalogue takes the character it stands for, or four of
// them where the catalogue gives one for each byte (a TEXT column's
// default); a '?' that is one stays; another count of marks is no match.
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
        {"'zoë????'", "zoë😀", "'zoë😀'"},
        {"? ????", "? 😀", "? 😀"},
        {"a???b", "a😀b", std::nullopt},
        {"??? ?", "😀 ?", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithExactCharacters(c.catalogue, c.exact), c.merged) << c.catalogue;
}

// A column's texts as the server gives them: each member or default that
// holds a mark is asked for by its own query, the rest not at all; what
// the server does not give, or gives with other marks, is listed unread.
TEST(MySqlExactTexts, EachMarkedTextIsAskedAndTakenOrListed)
{
    const std::string member2 = ExactMemberQuery("d", "t", "c", false, 2);
    const std::string member3 = ExactMemberQuery("d", "t", "c", false, 3);
    const std::string setMember2 = ExactMemberQuery("d", "t", "c", true, 2);
    const std::string fallback = ExactDefaultQuery("d", "t", "c");
    const struct {
        const char* type;
        const char* value;
        std::map<std::string, std::optional<std::string>> answers;  // by query; a query not listed is not asked
        std::optional<std::string> typeTaken;
        std::optional<std::string> valueTaken;
        std::vector<std::string> unread;
    } cases[] = {
        {"enum('x','?','aß?b')", "'?'", {{member2, "F09F9880"}, {member3, "61C39FF09F998262"}, {fallback, "F09F9880"}},
         "enum('x','😀','aß🙂b')", "'😀'", {}},
        // A '?' that is one stays, and nothing changes.
        {"enum('?','a')", "'?'", {{ExactMemberQuery("d", "t", "c", false, 1), "3F"}, {fallback, "3F"}}, std::nullopt,
         std::nullopt, {}},
        {"set('p','?')", "'p,?'", {{setMember2, "F09F9982"}, {fallback, "702CF09F9982"}}, "set('p','🙂')", "'p,🙂'", {}},
        // The server refuses, or gives another count of marks.
        {"enum('x','?','?')", "'d?'", {{member2, std::nullopt}, {member3, "F09F9880F09F9880"}, {fallback, "NOTHEX"}},
         std::nullopt, std::nullopt, {"ENUM member 2", "ENUM member 3", "DEFAULT"}},
        // No mark: nothing asked; a default that is no literal is not asked.
        {"varchar(10)", "'plain'", {}, std::nullopt, std::nullopt, {}},
        {"varchar(10)", "concat('?')", {}, std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        std::vector<std::string> asked;
        const ExactTexts texts = ReadExactTexts("d", "t", "c", c.type, c.value, [&](const std::string& sql) {
            asked.push_back(sql);
            const auto found = c.answers.find(sql);
            return found == c.answers.end() ? std::optional<std::string>() : found->second;
        });
        EXPECT_EQ(texts.type, c.typeTaken);
        EXPECT_EQ(texts.value, c.valueTaken);
        EXPECT_EQ(texts.unread, c.unread);
        for (const std::string& sql : asked)
            EXPECT_TRUE(c.answers.count(sql)) << sql;
    }
}

// Names are identifiers of the statement, a back quote doubled.
TEST(MySqlExactTexts, TheQueriesQuoteEveryName)
{
    EXPECT_EQ(ExactDefaultQuery("d`b", "t", "c`x"), "SELECT HEX(CONVERT(DEFAULT(t.`c``x`) USING utf8mb4)) AS exact FROM "
                                                     "(SELECT 1) d LEFT JOIN `d``b`.`t` t ON 0");
    EXPECT_EQ(ExactMemberQuery("d", "w`e", "c", true, 3),
              "BEGIN NOT ATOMIC DECLARE v TYPE OF `d`.`w``e`.`c`; SET v = 1 << 2; SELECT HEX(CONVERT(v USING "
              "utf8mb4)) AS exact; END");
    EXPECT_EQ(FromHex("61C3"), std::string("a\xC3"));
    for (const char* bad : {"6", "6G", "-1"})
        EXPECT_EQ(FromHex(bad), std::nullopt) << bad;
}
