/*
 * Pins down how qualified names are cut into parts and how enclosing quotes are removed, mostly
 * through tables of inputs with expected results. The DBMS of each row decides which characters
 * count as quotes, so the same text can split differently from one row to the next. The splitting
 * functions leave quotes in the parts, and only TrimDelimited takes them off, one pair at a time.
 */
#include "dbms/NameSplitting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const DB_VERSION_INFO kMssql9{VQDB_DB_MSSQL, -1, 9, 0};
// Only the type is given here and for kPg, so the other fields take whatever the aggregate gives
// them by default.
const DB_VERSION_INFO kOra{VQDB_DB_ORA};
const DB_VERSION_INFO kPg{VQDB_DB_POSTGRESQL};

// A closing quote ends a part only before a full stop or at the end of the text. In [a]b.c the
// bracket is followed by b, so the part stays open and the whole text becomes the table. In .t the
// stop finds nothing before it and is dropped, while a..b keeps its second stop in the table
// because the owner is already filled.
TEST(NameSplitting, SplitTableNameCutsAtTheFirstFullStopOutsideQuotes)
{
    struct Case {
        const char* name;
        DB_VERSION_INFO v;
        const char* owner;
        const char* table;
    };
    const Case cases[] = {
        {"[dbo].[Order Details]", kMssql9, "[dbo]", "[Order Details]"},
        {"\"A.B\".\"T\"", kOra, "\"A.B\"", "\"T\""},
        {"db.owner.table", kOra, "db", "owner.table"},
        {".t", kOra, "", "t"},
        {"a..b", kOra, "a", ".b"},
        {"", kOra, "", ""},
        {"[a]b.c", kMssql9, "", "[a]b.c"},
        {"\"a\"\"b\".t", kOra, "\"a\"\"b\"", "t"},
        {"`my.db`.`t`", {VQDB_DB_MySQL}, "`my.db`", "`t`"},
        // A quote inside a bare part is a character of the name.
        {"d`b 'x\".*", {VQDB_DB_MySQL}, "d`b 'x\"", "*"},
        {"s\"x.t", kPg, "s\"x", "t"},
        {"\"x.y\".z", {VQDB_DB_CS}, "\"x", "y\".z"},  // no quoting in C#
        {"sch\xC3\xA9ma.t\xC3\xA4", kPg, "sch\xC3\xA9ma", "t\xC3\xA4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start with text in them so that a row expecting an empty owner or table
        // fails if the function leaves an argument untouched.
        Vqe::U8CString owner("stale"), table("stale");
        SplitTableName(c.name, owner, table, c.v);
        EXPECT_EQ(owner, c.owner);
        EXPECT_EQ(table, c.table);
    }
}

TEST(NameSplitting, ColumnNameIsTheLastPart)
{
    Vqe::U8CString column("stale");
    // Each pass drops the text before the first stop: s.t.c becomes t.c, then c, and the empty
    // owner of the third split ends the loop.
    GetOnlyColumnName("s.t.c", column, kOra);
    EXPECT_EQ(column, "c");
    GetOnlyColumnName("c", column, kOra);
    EXPECT_EQ(column, "c");
    GetOnlyColumnName("\"t\".\"c\"", column, kOra);
    EXPECT_EQ(column, "\"c\"");
    GetOnlyColumnName("[a.b].[c.d]", column, kMssql9);
    EXPECT_EQ(column, "[c.d]");
}

TEST(NameSplitting, DefaultOwnerOnlyWhereNamesHaveOwners)
{
    Vqe::U8CString owner, table;
    SplitTableNameWithOwner("sa", "t", owner, table, kMssql9);
    EXPECT_EQ(owner, "dbo");
    // Oracle gets no sa to dbo mapping, but the default owner is put in upper case. SQL Server and
    // Sybase keep the case they are given, as Sales shows below.
    SplitTableNameWithOwner("sa", "t", owner, table, kOra);
    EXPECT_EQ(owner, "SA");
    SplitTableNameWithOwner("sa", "t", owner, table, kPg);
    EXPECT_TRUE(owner.IsEmpty());
    SplitTableNameWithOwner("Sales", "t", owner, table, {VQDB_DB_SYBASE});
    EXPECT_EQ(owner, "Sales");
    // An owner written in the name wins over the default, and the default is then not used at all.
    SplitTableNameWithOwner("sa", "hr.t", owner, table, kMssql9);
    EXPECT_EQ(owner, "hr");
    EXPECT_EQ(table, "t");
    SplitTableNameWithOwner("", "t", owner, table, kOra);
    EXPECT_TRUE(owner.IsEmpty());
}

// Unlike SplitTableName, a closing quote here ends the quoting unless another one follows it, so
// [a]b.c gives two parts. In the last row the doubled backtick is taken as a pair, which keeps the
// stop after it inside the quotes.
TEST(NameSplitting, SplitObjectNameGivesEveryPart)
{
    struct Case {
        const char* name;
        DB_VERSION_INFO v;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a.b.c", kOra, {"a", "b", "c"}},
        {"\"a.b\".c", kOra, {"\"a.b\"", "c"}},
        {"a.", kOra, {"a", ""}},
        {"", kOra, {""}},
        {"\xD0\xB8\xD0\xBC\xD1\x8F.t", kPg, {"\xD0\xB8\xD0\xBC\xD1\x8F", "t"}},
        {"[a]b.c", kMssql9, {"[a]b", "c"}},
        {"d`b 'x\".t`u.v", {VQDB_DB_MySQL}, {"d`b 'x\"", "t`u", "v"}},
        {"`a``.b`.c", {VQDB_DB_MySQL}, {"`a``.b`", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parts = SplitObjectName(c.name, c.v);
        // A wrong count ends the test here, before the loop below could index past the end of the
        // expected parts.
        ASSERT_EQ(parts.size(), c.parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i], c.parts[i]);
    }
}

TEST(NameSplitting, TrimDelimitedRemovesOnePair)
{
    // Only one pair goes: [[x]] gives [x], because the final bracket is the enclosing one and
    // cannot pair with the bracket before it. A lone bracket is too short to be a pair, and [x"
    // has ends that do not match, so both come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"[x]", "x"}, {"\"[x]\"", "x"}, {"[x\"", "[x\""}, {"[]", ""},   {"[", "["},
        {"\"x\"", "x"}, {"`x`", "x"},   {"[[x]]", "[x]"}, {"x", "x"}, {"\"[]\"", ""},
        // A doubled closing quote inside stands for one.
        {"\"a\"\"b\"", "a\"b"}, {"`a``b`", "a`b"}, {"[a]]b]", "a]b"}, {"\"\"\"x\"\"\"", "\"x\""},
        {"`\"x\"`", "\"x\""}, {"\"a\"b\"", "a\"b"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrimDelimited(in), out) << in;
}

} // namespace
