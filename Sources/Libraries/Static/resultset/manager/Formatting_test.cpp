/*
 * Checks the text that CODBCManager's static helpers produce, with no connection opened. The date
 * and number tests hand the helper a caller-owned buffer and compare both the text and the
 * reported length, so a wrong length fails even when the characters are right. The query tests
 * pass whole statements, and an empty expected table means the statement does not count as a plain
 * read of one table. Each failure prints the format, value or query of its case.
 */
#include "manager/ODBCManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The length starts at -1, which as a size_t matches no real text, so a call that left it unset
// would fail here.
std::string Format(const char* format, TIMESTAMP_STRUCT value)
{
    char out[256];
    long length = -1;
    CODBCManager::FormatDateTime(out, format, value, length);
    EXPECT_EQ(std::char_traits<char>::length(out), static_cast<std::size_t>(length));
    return out;
}

TEST(FormatDateTime, Tokens)
{
    // The last field counts billionths of a second: 123456789 gives "123" for FFF, and 5000000 in
    // the next stamp is 5 ms, hence "005".
    const TIMESTAMP_STRUCT stamp{2024, 3, 7, 13, 5, 9, 123456789};
    const TIMESTAMP_STRUCT midnight{1999, 12, 31, 0, 5, 0, 5000000};
    // Month 13 has no name, so the MON token is expected to stay in the output as it is.
    const TIMESTAMP_STRUCT badMonth{2024, 13, 1, 1, 2, 3, 0};
    // Eleven F give the nine digits held and then two zeros. YYY is read as YY followed by a plain
    // Y, hence "24Y".
    const struct {
        const char* format;
        TIMESTAMP_STRUCT value;
        const char* text;
    } cases[] = {
        {"YYYY-MM-DD HH24:MI:SS", stamp, "2024-03-07 13:05:09"},
        {"YYYY-MM-DD HH24:MI:SS.FFF", stamp, "2024-03-07 13:05:09.123"},
        {"YYYY-MM-DD HH24:MI:SS.FFFFFF", stamp, "2024-03-07 13:05:09.123456"},
        {"FFFFFFFFFFF", stamp, "12345678900"},
        {"F", midnight, "0"},
        {"FFF", midnight, "005"},
        {"YY/MM/DD", stamp, "24/03/07"},
        {"YYY", stamp, "24Y"},
        {"DD-MON-YYYY", stamp, "07-MAR-2024"},
        {"DD-MON-YYYY", badMonth, "01-MON-2024"},
        {"HH:MI", midnight, "12:05"},
        {"HH:MI", stamp, "01:05"},
        {"HH24:MI", stamp, "13:05"},
        {"HH12:MI", stamp, "01:05"},
        {"HH12", midnight, "12"},
        {"Y M D H S", stamp, "Y M D H S"},
        {"", stamp, ""},
        {"YYYY", TIMESTAMP_STRUCT{12, 1, 1, 0, 0, 0, 0}, "0012"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.text, Format(k.format, k.value)) << k.format;
}

TEST(FormatDouble, ShortestTextThatReadsBack)
{
    // A real is judged at float precision: 0.1f widened to double is about 0.10000000149, yet
    // "0.1" reads back to the same float.
    const struct {
        double value;
        bool real;
        const char* text;
    } cases[] = {
        {0.0, false, "0.0"},
        {2.5, false, "2.5"},
        {0.1, false, "0.1"},
        {static_cast<double>(0.1f), true, "0.1"},
        {0.1 + 0.2, false, "0.30000000000000004"},
        {1e300, false, "1e+300"},
        {-1.0 / 3, false, "-0.33333333333333331"},
        {static_cast<double>(16777217.0f), true, "16777216"},
        {static_cast<double>(3.4028235e38f), true, "3.40282347e+38"},
        {4.9e-324, false, "4.94065645841247e-324"}, {9007199254740993.0, false, "9007199254740992"},
    };
    for (const auto& k : cases) {
        char out[64];
        const std::size_t n = CODBCManager::FormatDouble(out, sizeof out, k.value, k.real);
        EXPECT_EQ(k.text, std::string(out, n)) << k.value;
        if (k.real)
            EXPECT_EQ(static_cast<float>(k.value), std::strtof(out, nullptr));
        else
            EXPECT_EQ(k.value, std::strtod(out, nullptr));
    }
}

} // namespace

// Only a query that reads one table plainly has its large values sliced:
// anything more (a condition, a join, a star of a qualified alias) keeps the
// values whole, since the slices are read from the table by key.
TEST(PlainTableOf, OnlyAStarFromOneTable)
{
    const struct {
        const char* query;
        const char* table;
    } cases[] = {
        {"select * from `src`.`t`", "`src`.`t`"},
        {"SELECT * FROM t", "t"},
        {"  select  *  from  `a``b c`.`d.e` ;", "`a``b c`.`d.e`"},
        {"select * from src.t_1$", "src.t_1$"},
        {"select * from `src`.`t` where id > 3", ""},
        {"select * from `src`.`t` c", ""},
        {"select * from a, b", ""},
        {"select * from `unclosed", ""},
        {"select a from t", ""},
        {"select c.* from t c", ""},
        {"select * from a.b.c", ""},
        {"select * from", ""},
        {"select *", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CODBCManager::PlainTableOf(c.query).str(), c.table) << c.query;
    // The blanks and the semicolon at the end go first, since LIMIT must still belong to the
    // statement.
    EXPECT_EQ(CODBCManager::DescribingQuery("select * from t ; \n").str(), "select * from t\nLIMIT 0");
    EXPECT_EQ(CODBCManager::DescribingQuery("select * from t where a = 1 -- note").str(),
              "select * from t where a = 1 -- note\nLIMIT 0");
}
