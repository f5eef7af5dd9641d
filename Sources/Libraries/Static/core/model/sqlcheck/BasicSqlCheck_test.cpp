/*
 * Checks which texts count as holding a SQL keyword, and that the three entry points agree. One
 * table of texts runs through every form of the check, and a second test covers the one input on
 * which the forms differ, a text with a NUL inside.
 */
#include "sqlcheck/BasicSqlCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(BasicSqlCheck, KeywordsAsWholeWords)
{
    struct Case {
        const char* text;
        bool keyword;
    } cases[] = {
        {"", false},
        {"ORDERS", false},
        {"SETTINGS", false},
        {"ANDROID", false},
        {"HR_ADMIN", false},
        {"MY_OR", false},
        {"OR1", false},
        {"SYS", false},
        {"select", true},
        {"Sys Admin Or Owner", true},
        {"a-or-b", true},
        {"X.DELETE", true},
        {"\xc3\x84OR", true},  // a non-ASCII letter is no word character
        {"where", true},
        {"DbAdmin;Values", true},
        // No escape: quotes and concatenation are no keywords.
        {"x'||pg_sleep(9)||'", false},
    };
    // SCOPED_TRACE adds the text to a failure's message, since the three expectations are the same
    // lines for every case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BasicSqlCheck::CheckHasKeywords(std::string_view(c.text)), c.keyword);
        EXPECT_EQ(BasicSqlCheck::CheckHasKeywords(Vqe::U8CString(c.text)), c.keyword);
        EXPECT_EQ(BasicSqlCheck::CheckHasKeywordsStdString(std::string(c.text)), c.keyword);
    }
    // Every one of the nineteen keywords counts.
    for (const char* word : {"SELECT", "FROM", "INSERT", "ADD", "DROP", "CHECK", "CASE", "AND", "JOIN", "CREATE",
                             "DATABASE", "DELETE", "SET", "LIKE", "OR", "UPDATE", "VALUES", "UNIQUE", "WHERE"})
        EXPECT_TRUE(BasicSqlCheck::CheckHasKeywordsStdString(std::string("a ") + word + " b")) << word;
}

TEST(BasicSqlCheck, TheStringFormStopsAtItsNul)
{
    // The length 10 is three letters, the NUL and six letters; without it the string would end at
    // the NUL.
    const std::string withNul("abc\0select", 10);
    EXPECT_TRUE(BasicSqlCheck::CheckHasKeywordsStdString(withNul));
    EXPECT_FALSE(BasicSqlCheck::CheckHasKeywords(Vqe::U8CString(withNul.c_str())));
}

} // namespace
