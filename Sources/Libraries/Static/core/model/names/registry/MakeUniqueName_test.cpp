// Unique target names: numbers from 2 upward within the target's name
// scope, cut to the target's length, and the collisions a target accepts.
#include "names/testing/ConverterSetup.h"

#include <gtest/gtest.h>

namespace {

using names::testing::Conversion;
using names::testing::TestDatabase;

DB_VERSION_INFO dbms(std::int64_t type, std::int64_t major = -1, std::int64_t minor = -1)
{
    DB_VERSION_INFO v;
    v.dbmsType = type;
    v.majorVersion = major;
    v.minorVersion = minor;
    return v;
}

TEST(MakeUniqueName, NumbersFromTwoUpward)
{
    Conversion c(TestDatabase::make(VQDB_DB_MSSQL), TestDatabase::make(dbms(VQDB_DB_ORA, 11, 2)));
    CNormalizeName& n = c.bind();
    const std::vector<int> kinds{38, 36, 0};
    EXPECT_EQ("morvaneempty.S.T", n.MakeUniqueName(kinds, "morvaneempty.S.T", "", 0).name.str());
    const CConvertedName second = n.MakeUniqueName(kinds, "morvaneempty.S.T", "", 0);
    EXPECT_EQ("morvaneempty.S.T2", second.name.str());
    EXPECT_EQ(kReasonMadeUnique, second.reasons);
    EXPECT_EQ("morvaneempty.S.T3", n.MakeUniqueName(kinds, "morvaneempty.S.T", "", 0).name.str());
    // Missing upper levels are filled with the placeholder.
    EXPECT_EQ("morvaneempty.morvaneempty.U", n.MakeUniqueName(kinds, "U", "", 0).name.str());
    // A path that cannot be matched to the kinds is left alone.
    EXPECT_EQ("a.b.c.d", n.MakeUniqueName(kinds, "a.b.c.d", "", 0).name.str());
}

TEST(MakeUniqueName, LongNamesAreCutForTheNumber)
{
    Conversion c(TestDatabase::make(VQDB_DB_MSSQL), TestDatabase::make(dbms(VQDB_DB_ORA, 11, 2)));
    CNormalizeName& n = c.bind();
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
    const std::string path = "morvaneempty.S." + thirty;
    n.MakeUniqueName({38, 36, 0}, path.c_str(), "", 0);
    EXPECT_EQ("morvaneempty.S." + thirty.substr(0, 29) + "2",
              n.MakeUniqueName({38, 36, 0}, path.c_str(), "", 0).name.str());
    for (int i = 3; i < 10; ++i)
        n.MakeUniqueName({38, 36, 0}, path.c_str(), "", 0);
    EXPECT_EQ("morvaneempty.S." + thirty.substr(0, 28) + "10",
              n.MakeUniqueName({38, 36, 0}, path.c_str(), "", 0).name.str());
}

TEST(MakeUniqueName, SqlServerKeysIndexesAndConstraints)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_MSSQL);
    CNormalizeName& n = c.bind();
    n.MakeUniqueName({38, 36, 0, 21}, "m.dbo.T.PK_T", "", 0);
    EXPECT_EQ("m.dbo.T.PK_T2", n.MakeUniqueName({38, 36, 0, 33}, "m.dbo.T.PK_T", "", 0).name.str());
    n.MakeUniqueName({38, 36, 0, 33}, "m.dbo.T.IX_A", "", 0);
    EXPECT_EQ("m.dbo.T.IX_A2", n.MakeUniqueName({38, 36, 0, 21}, "m.dbo.T.IX_A", "", 0).name.str());
    n.MakeUniqueName({38, 36, 0, 22}, "m.dbo.T.FK_X", "", 0);
    EXPECT_EQ("m.dbo.U.FK_X2", n.MakeUniqueName({38, 36, 0, 22}, "m.dbo.U.FK_X", "", 0).name.str());
    // Index names of another table do not collide.
    EXPECT_EQ("m.dbo.U.IX_A", n.MakeUniqueName({38, 36, 0, 33}, "m.dbo.U.IX_A", "", 0).name.str());
}

TEST(MakeUniqueName, AcceptedCollisions)
{
    // A PostgreSQL trigger may share its name with its converted function
    // in Oracle.
    Conversion pg(VQDB_DB_POSTGRESQL, VQDB_DB_ORA);
    CNormalizeName& n = pg.bind();
    n.MakeUniqueName({38, 36, 7}, "m.s.log_change", "", 0);
    EXPECT_EQ("m.s.log_change", n.MakeUniqueName({38, 36, 8}, "m.s.log_change", "", 0).name.str());
    // A kind in no scope of the source is never numbered.
    n.MakeUniqueName({38, 36, 3}, "m.s.syn", "", 0);
    EXPECT_EQ("m.s.syn", n.MakeUniqueName({38, 36, 3}, "m.s.syn", "", 0).name.str());
}

TEST(MakeUniqueName, DelimitedNamesGetTheNumberInside)
{
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    CNormalizeName& n = c.bind();
    n.MakeUniqueName({38, 36, 0}, "m.s.\"select\"", "", 0);
    EXPECT_EQ("m.s.select2", n.MakeUniqueName({38, 36, 0}, "m.s.\"select\"", "", 0).name.str());
}

} // namespace
