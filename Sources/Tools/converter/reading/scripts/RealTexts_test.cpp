// The REAL values of a SQLite script become the shortest texts of their
// doubles; everything else of the script stays as written.
#include "reading/scripts/RealTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using reading::ShortestRealTexts;

// One row of the table below: the script handed in and the whole text expected back. Where both
// are equal, the row pins that the script passes through untouched.
struct RealCase {
    const char* label;
    std::string script;
    std::string read;
};

TEST(RealTexts, EachLongRealIsTheShortestTextOfItsDouble)
{
    // The limit is seventeen significant digits, counted from the first that is not 0:
    // 8.9700000000000006394 has twenty and becomes 8.97, while 0.10000000000000001 has exactly
    // seventeen and stays. A minus is no part of the literal and is copied on its own. In
    // c8.9700000000000006394e1x the name c8 is passed first, then the number begun at the point
    // runs on into x, which makes it a word.
    const RealCase cases[] = {
        {"sqlite3's twenty digits", "INSERT INTO t VALUES(8.9700000000000006394,0.98999999999999999111);",
         "INSERT INTO t VALUES(8.97,0.99);"},
        {"an exponent", "VALUES(1.0000000000000000047e+300,1.000000000000000025e-300)", "VALUES(1e+300,1e-300)"},
        {"a minus stays before it", "VALUES(-2.4999999999999999999)", "VALUES(-2.5)"},
        {"a large fraction", "VALUES(123456789.12299999594)", "VALUES(123456789.123)"},
        {"seventeen digits stay as written", "VALUES(0.10000000000000001,2.50)", "VALUES(0.10000000000000001,2.50)"},
        {"integers stay", "VALUES(123456789012345678901234,0x1F)", "VALUES(123456789012345678901234,0x1F)"},
        {"infinity stays", "VALUES(9.0e+999)", "VALUES(9.0e+999)"},
        {"strings, names and comments stay",
         "INSERT INTO \"8.9700000000000006394\" VALUES('8.9700000000000006394', [1.0000000000000000000001]) "
         "-- 8.9700000000000006394\n/* 8.9700000000000006394 */ `0.98999999999999999111`;",
         "INSERT INTO \"8.9700000000000006394\" VALUES('8.9700000000000006394', [1.0000000000000000000001]) "
         "-- 8.9700000000000006394\n/* 8.9700000000000006394 */ `0.98999999999999999111`;"},
        {"a doubled quote does not end its string", "VALUES('it''s 8.9700000000000006394', 8.9700000000000006394)",
         "VALUES('it''s 8.9700000000000006394', 8.97)"},
        {"a blob literal stays", "VALUES(X'89700000000000006394')", "VALUES(X'89700000000000006394')"},
        {"a name that holds digits stays", "SELECT c8.9700000000000006394e1x FROM t", "SELECT c8.9700000000000006394e1x FROM t"},
        {"a string left open runs to the end", "VALUES('8.9700000000000006394", "VALUES('8.9700000000000006394"},
        {"a whole number stays a REAL, line breaks stay", "VALUES(1.0000000000000000000\n,\r\n-20.000000000000000000)",
         "VALUES(1.0\n,\r\n-20.0)"},
    };
    for (const RealCase& k : cases) {
        // Names the row in a failure's message, since all rows share the one expectation.
        SCOPED_TRACE(k.label);
        EXPECT_EQ(ShortestRealTexts(k.script), k.read);
    }
}

// Every shortened text reads back as the double its long text reads as.
TEST(RealTexts, TheShortTextReadsBackAsTheSameDouble)
{
    // Each text has more than seventeen significant digits, so each is rewritten. They reach to
    // both ends of the double's range, subnormals included; the last comes back as 1e+20, whose
    // exponent keeps it a REAL without ".0".
    for (const char* text : {"8.9700000000000006394", "0.30000000000000004441", "1.7976931348623157081e+308",
                             "4.9406564584124654418e-324", "2.2250738585072013831e-308", "0.33333333333333331483",
                             "100000000000000000000.0"}) {
        SCOPED_TRACE(text);
        const std::string shortest = ShortestRealTexts(text);
        // Proves that a rewrite took place: a text returned unchanged would pass the comparison
        // below trivially.
        EXPECT_LT(shortest.size(), std::string(text).size());
        // Exact equality is meant: one differing bit would be another value.
        EXPECT_EQ(std::strtod(shortest.c_str(), nullptr), std::strtod(text, nullptr));
    }
}

} // namespace
