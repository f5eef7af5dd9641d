// Names longer than the target keeps: cut at a character with the hash of
// the whole name, so that two names that agree in all the target keeps stay
// two names; and every name the converter prepares for the target so cut.
#include "names/converter/FitName.h"
#include "names/testing/ConverterSetup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using names::FitName;
using names::LengthUnit;
using names::Md5Hex;
using names::testing::Conversion;

std::string Times(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}

TEST(FitName, Md5OfKnownTexts)
{
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Md5Hex(""));
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Md5Hex("abc"));
    // Sixteen blocks, and a length whose padding needs a block of its own.
    EXPECT_EQ("eeff376d3cdf0eed91c5ffbd964dfc6d", Md5Hex(std::string(1000, 'q')));
    EXPECT_EQ(Md5Hex(std::string(56, 'x')).size(), 32u);
}

struct FitCase {
    const char* rule;
    std::string name;
    std::size_t limit;
    LengthUnit unit;
    std::string expected;
};

const std::string kSixtyThree = std::string(63, 'a');
const std::string kZhe = "\xD0\x96"; // two bytes

const FitCase kCases[] = {
    {"fits in bytes", kSixtyThree, 63, LengthUnit::Bytes, kSixtyThree},
    {"one byte over", kSixtyThree + "1", 63, LengthUnit::Bytes,
     std::string(54, 'a') + "_" + Md5Hex(kSixtyThree + "1").substr(0, 8)},
    {"cut at a character", "x" + Times(kZhe, 40), 63, LengthUnit::Bytes,
     "x" + Times(kZhe, 26) + "_" + Md5Hex("x" + Times(kZhe, 40)).substr(0, 8)},
    {"64 characters fit MariaDB", Times(kZhe, 64), 64, LengthUnit::Characters, Times(kZhe, 64)},
    {"65 characters", Times(kZhe, 65), 64, LengthUnit::Characters,
     Times(kZhe, 55) + "_" + Md5Hex(Times(kZhe, 65)).substr(0, 8)},
    {"no room for the hash", std::string(20, 'b'), 9, LengthUnit::Bytes, std::string(20, 'b')},
};

class FitNameRule : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitNameRule, CutsAndHashes)
{
    const FitCase& c = GetParam();
    const std::string fitted = FitName(c.name, c.limit, c.unit);
    EXPECT_EQ(c.expected, fitted) << c.rule;
    // A placed name is placed again as it is.
    EXPECT_EQ(fitted, FitName(fitted, c.limit, c.unit)) << c.rule;
}

INSTANTIATE_TEST_SUITE_P(Cases, FitNameRule, ::testing::ValuesIn(kCases));

TEST(FitName, NamesThatAgreeInWhatTheTargetKeepsStayApart)
{
    const std::string one = FitName(kSixtyThree + "1", 63, LengthUnit::Bytes);
    const std::string two = FitName(kSixtyThree + "2", 63, LengthUnit::Bytes);
    EXPECT_NE(one, two);
    EXPECT_LE(one.size(), 63u);
    EXPECT_LE(two.size(), 63u);
}

// A MariaDB name of 64 characters prepared for PostgreSQL: the table and the
// column take their cut form, also quoted; the source's own names stay.
TEST(FitName, NamesPreparedForThePostgreSqlTarget)
{
    Conversion c(VQDB_DB_MySQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    const std::string table = kSixtyThree + "x";
    const std::string placed = std::string(54, 'a') + "_" + Md5Hex(table).substr(0, 8);
    EXPECT_EQ(placed, n.PrepareSingleObjectName(table.c_str(), 0, c.target, 0).str());
    EXPECT_EQ(placed, n.PrepareSingleObjectName(("`" + table + "`").c_str(), 17, c.target, 1).str());
    EXPECT_EQ("\"" + placed + "\"", n.PrepareSingleObjectName(table.c_str(), 0, c.target, 2).str());
    EXPECT_EQ(table, n.PrepareSingleObjectName(table.c_str(), 0, c.source, 0).str());
    EXPECT_EQ(kSixtyThree, n.PrepareSingleObjectName(kSixtyThree.c_str(), 0, c.target, 0).str());
}

} // namespace
