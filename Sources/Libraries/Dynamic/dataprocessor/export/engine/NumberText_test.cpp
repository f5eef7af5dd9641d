// The number test of values of SQLite's number columns.
#include "engine/NumberText.h"

#include <gtest/gtest.h>

#include <string>

TEST(NumberText, TellsNumbersFromOtherValues)
{
    struct Case {
        std::string text;
        bool integer, number, numberWithInfinity;
    } cases[] = {
        {"0", true, true, true},
        {"-7", true, true, true},
        {"9223372036854775807", true, true, true},
        {"1.5", false, true, true},
        {"-0.25", false, true, true},
        {"1.0e+20", false, true, true},
        {"2E-5", false, true, true},
        {".5", false, true, true},
        {"Inf", false, false, true},
        {"-Inf", false, false, true},
        {"", false, false, false},
        {"-", false, false, false},
        {"abc", false, false, false},
        {" 12", false, false, false},
        {"12 ", false, false, false},
        {"X'00FF'", false, false, false},
        {"1e", false, false, false},
        {"1.2.3", false, false, false},
        {"NaN", false, false, false},
        {"inf", false, false, false},
        {std::string("1\0", 2), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText(c.text, true, false), c.integer) << c.text;
        EXPECT_EQ(NumberText(c.text, false, false), c.number) << c.text;
        EXPECT_EQ(NumberText(c.text, false, true), c.numberWithInfinity) << c.text;
    }
}
