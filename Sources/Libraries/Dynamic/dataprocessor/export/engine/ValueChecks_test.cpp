// The readings of values' texts that the target value checks take.
#include "engine/ValueChecks.h"

#include <gtest/gtest.h>

#include <string>

// Each test runs a table of cases through one reading of ValueChecks.h and compares the answer
// with the row's expected values, so a new form is covered by adding a row. The date, JSON and
// number tests work on plain texts; the last one looks up each family's rules by its target
// number. SCOPED_TRACE or a streamed text names the failing row, since the checks share one loop.
TEST(ValueChecks, ReadsDateTimeTextsAsSourcesWriteThem)
{
    struct Case {
        std::string text;
        bool read, date, time, zone, leap, midnight;
        // Counts the fraction without its trailing zeros: .5000000 gives 1, .123456789 gives 9 and
        // .000 gives 0.
        int fraction;
    } cases[] = {
        {"2021-06-01", true, true, false, false, false, true, 0},
        {"2021-06-01 00:00:00", true, true, true, false, false, true, 0},
        {"2021-06-01 00:00:00.000", true, true, true, false, false, true, 0},
        {"2021-06-01 10:00:00", true, true, true, false, false, false, 0},
        {"2021-06-01T10:00:00Z", true, true, true, true, false, false, 0},
        {"2021-06-01 10:00:00+02:00", true, true, true, true, false, false, 0},
        {"2021-06-01 10:00:00-05", true, true, true, true, false, false, 0},
        {"2021-06-01 10:00:00 +0530", true, true, true, true, false, false, 0},
        {"2021-06-01 10:00:00 UTC", true, true, true, true, false, false, 0},
        {"2021-06-01 10:00:00 Europe/Berlin", true, true, true, true, false, false, 0},
        {"2021-06-01 10:00:00.123456789", true, true, true, false, false, false, 9},
        {"2021-06-01 10:00:00.5000000", true, true, true, false, false, false, 1},
        {"2021-06-01 10:00", true, true, true, false, false, false, 0},
        {"2021-06-01 23:59:60", true, true, true, false, true, false, 0},
        {"23:59:60", true, false, true, false, true, false, 0},
        {"10:00:00+02:00", true, false, true, true, false, false, 0},
        {"838:59:59", true, false, true, false, false, false, 0},
        {"00:00:00", true, false, true, false, false, true, 0},
        {"  2021-06-01  ", true, true, false, false, false, true, 0},
        {"12345-01-01", true, true, false, false, false, true, 0},
        // Not of that shape: left to the server.
        {"", false, false, false, false, false, true, 0},
        {"now", false, false, false, false, false, true, 0},
        {"2459000.5", false, false, false, false, false, true, 0},
        {"1622541600", false, false, false, false, false, true, 0},
        {"June 1, 2021", false, false, false, false, false, true, 0},
        {"2021-06-01 10:00:00 #", false, false, false, false, false, true, 0},
        {"2021-6-1", false, false, false, false, false, true, 0},
        {"10:0", false, false, false, false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DateTimeText t;
        EXPECT_EQ(ReadDateTimeText(c.text, t), c.read);
        // A refused text can leave the result half filled: "2021-06-01 10:00:00 #" sets date and
        // time before the "#" is refused. Its fields therefore mean nothing and are not compared.
        if (!c.read)
            continue;
        EXPECT_EQ(t.date, c.date);
        EXPECT_EQ(t.time, c.time);
        EXPECT_EQ(t.zone, c.zone);
        EXPECT_EQ(t.leapSecond, c.leap);
        EXPECT_EQ(t.midnight, c.midnight);
        EXPECT_EQ(t.fractionDigits, c.fraction);
    }
}

TEST(ValueChecks, FindsAKeyAnObjectHoldsTwice)
{
    struct Case {
        std::string json;
        bool twice;
    } cases[] = {
        {R"({"a": 1, "b": 2})", false},
        {R"({"a": 1, "a": 2})", true},
        {R"({"x": {"k": 1, "k": 2}})", true},
        {R"([{"a": 1}, {"a": 2}])", false},
        {R"({"a": {"a": 1}, "b": [{"a": 2}], "c": "a"})", false},
        {R"({"a": 1, "\u0061": 2})", true},
        {R"({"\ud83d\ude00": 1, "😀": 2})", true},
        {R"({"a\"": 1, "a": 2})", false},
        {R"({"s": "{\"a\": 1, \"a\": 2}"})", false},
        {R"({"a": [1, {"b": 1}], "c": {"d": {}}, "a ": 3})", false},
        {R"({"a": 1, "b": {"c": 1}, "a": 3})", true},
        {R"({"": 1, "": 2})", true},
        {R"([1, "a", "a", null, true])", false},
        {R"("a")", false},
        {"", false},
        {R"({"a": 1, )", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JsonKeyTwice(c.json), c.twice) << c.json;
}

// The counts follow the exponent: 1.5e+40 moves the point from 1 to 41, giving 41 digits before
// and none after; 1.5e-31 moves it to -30, giving none before and 32 after. Zero has no
// significant digit, so it gives false just as Infinity does.
TEST(ValueChecks, CountsTheDigitsANumberNeeds)
{
    struct Case {
        std::string text;
        bool digits;
        long long before, after;
    } cases[] = {
        {"1.234", true, 1, 3}, {"12345678.999", true, 8, 3}, {"0.005", true, 0, 3},     {"-0.5", true, 0, 1},
        {"100", true, 3, 0},   {"1.50", true, 1, 1},         {"1.5e+40", true, 41, 0},  {"1.5e-31", true, 0, 32},
        {"0", false, 0, 0},    {"-0.000", false, 0, 0},      {"Infinity", false, 0, 0}, {"007.2500", true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // NumberDigits yields no negative count, so -1 shows an output it left unset.
        long long before = -1, after = -1;
        EXPECT_EQ(NumberDigits(c.text, before, after), c.digits);
        if (c.digits) {
            EXPECT_EQ(before, c.before);
            EXPECT_EQ(after, c.after);
        }
    }
}

TEST(ValueChecks, EachFamilyHasItsRules)
{
    for (const std::int64_t pg : {8, 9, 10, 39}) {
        const TargetValueRules* rules = ValueRulesOf(pg);
        // ASSERT ends the test here, because the next lines read through the pointer.
        ASSERT_NE(rules, nullptr) << pg;
        EXPECT_TRUE(rules->nanAndInfinity);
        EXPECT_STREQ(rules->decimalName, "NUMERIC");
    }
    for (const std::int64_t my : {5, 130, 42}) {
        const TargetValueRules* rules = ValueRulesOf(my);
        ASSERT_NE(rules, nullptr) << my;
        EXPECT_FALSE(rules->nanAndInfinity);
        EXPECT_STREQ(rules->decimalName, "DECIMAL");
    }
    // A null result is how the row writers learn that a target's values are not checked.
    EXPECT_EQ(ValueRulesOf(1), nullptr);
}
