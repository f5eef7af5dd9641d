// DDS logical files to SQL: the statements of each kind of specification,
// and the views and indexes created on a throwaway PostgreSQL over matching
// tables.
#include "project/LTCreator.h"

#include "ddl/testing/Golden.h"
#include "support/DbServers.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One DDS line: form type A in column 6, the name type in column 17, the
// name from column 19 and the keywords from column 45.
std::string Dds(char nameType, const std::string& name, const std::string& keywords = "")
{
    // The prefix is five blanks, the A and ten more blanks, 16 characters in all, so the name type
    // added next falls in column 17 and the name in column 19.
    std::string line = "     A          ";
    line += nameType;
    line += ' ';
    line += name;
    if (!keywords.empty()) {
        // Padding to 44 characters puts the first keyword in column 45. resize also cuts, so with
        // keywords a name may have at most 26 characters.
        line.resize(44, ' ');
        line += keywords;
    }
    return line;
}

std::string Source(const std::vector<std::string>& lines)
{
    // Each line ends in CR LF, the last one too, so the cases also show that no carriage return
    // gets into the SQL.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string Convert(const std::string& name, const std::string& source)
{
    // A new creator for each conversion keeps one case's parse state out of the next. The text
    // goes straight to processFile, so neither Exec nor the disk takes part.
    LTCreator creator;
    Vqe::U8CString folder, view(name);
    creator.Init(folder, view);  // no folder: only the view name is kept
    Vqe::U8CString text(source);
    creator.processFile(text);
    return creator.GetOutput().str();
}

struct Case {
    // Given to Init as the logical file name. It becomes the view name, or its first part when the
    // source has several record formats, as in LFTWO_ONE.
    const char* name;
    std::vector<std::string> lines;
    const char* sql;
    const char* tables;  // what the views read, for the server
};

const std::vector<Case>& Cases()
{
    // The SQL is compared byte for byte, line breaks included: one blank line parts two views, two
    // part a view from its index. The source finding test uses the first entry as LF1, so that one
    // must stay in front. A new entry also changes the totals of views and indexes that the server
    // test expects.
    static const std::vector<Case> cases = {
        {"LF1",
         {Dds(' ', "", "UNIQUE"), Dds('R', "LFR", "PFILE(PF1)"), Dds(' ', "A"), Dds(' ', "B", "RENAME(OLD)"),
          Dds('K', "A"), Dds('S', "A", "COMP(EQ 'X')")},
         "CREATE VIEW LF1 as SELECT A, OLD as B\nFROM PF1\nWHERE A = 'X'\n;\n\n\n"
         "CREATE UNIQUE INDEX LF1_idx on PF1 (A)\n;",
         "CREATE TABLE PF1 (A TEXT, OLD TEXT);"},
        {"LFOMIT",
         {Dds('R', "R1", "PFILE(PF2)"), Dds(' ', "F"), Dds(' ', "N"), Dds('O', "F", "COMP(EQ 'A')"),
          Dds('S', "N", "CMP(GT 5)"), Dds('S', "N", "COMP(NL 7)"), Dds('O', "N", "COMP(NG 9)")},
         "CREATE VIEW LFOMIT as SELECT F, N\nFROM PF2\nWHERE F != 'A' OR N > 5 OR N >= 7 OR N > 9\n;",
         "CREATE TABLE PF2 (F TEXT, N INTEGER);"},
        {"LFRANGE",
         {Dds('R', "R1", "PFILE(PF3)"), Dds(' ', "C"), Dds(' ', "N"), Dds('S', "C", "RANGE('A' 'Z')"),
          Dds(' ', "N", "RANGE(1 10)"), Dds('S', "C", "VALUES('A' 'B')"), Dds(' ', "N", "VALUES(1 2 3)")},
         "CREATE VIEW LFRANGE as SELECT C, N\nFROM PF3\n"
         "WHERE C between 'A' AND 'Z' AND N between 1 AND 10 OR C IN ('A', 'B') AND N IN (1, 2, 3)\n;",
         "CREATE TABLE PF3 (C TEXT, N INTEGER);"},
        {"LFVAL",
         {Dds('R', "R1", "PFILE(PF4)"), Dds(' ', "N"), Dds('S', "N", "VALUES(1 2 -"), Dds(' ', "", "3 4 -"),
          Dds(' ', "", "5)")},
         "CREATE VIEW LFVAL as SELECT N\nFROM PF4\nWHERE N IN (1, 2, 3, 4, 5)\n;",
         "CREATE TABLE PF4 (N INTEGER);"},
        {"LFKEYS",
         {Dds(' ', "", "UNIQUE"), Dds('R', "R1", "PFILE(PF5)"), Dds('K', "A", "DESCEND"), Dds('K', "B", "SIGNED"),
          Dds('S', "", "ALL")},
         "CREATE VIEW LFKEYS as SELECT *\nFROM PF5\n;\n\n\nCREATE UNIQUE INDEX LFKEYS_idx on PF5 (A DESC, B)\n;",
         "CREATE TABLE PF5 (A INTEGER, B INTEGER);"},
        {"LFJ",
         {Dds('R', "JR", "JFILE(JA JB +"), Dds(' ', "", "JC)"), Dds('J', "", "JOIN(1 2)"),
          Dds(' ', "", "JFLD(K1 K2)"), Dds('J', "", "JOIN(2 3)"), Dds(' ', "", "JFLD(K2  K3)"), Dds(' ', "K1"),
          Dds(' ', "V", "SST(K1 1 2)")},
         "CREATE VIEW LFJ as SELECT K1, SUBSTRING(K1,1,2) V\nFROM JA\nJOIN JB on K1 = K2\nJOIN JC on K2 = K3\n;",
         "CREATE TABLE JA (K1 TEXT); CREATE TABLE JB (K2 TEXT); CREATE TABLE JC (K3 TEXT);"},
        {"LFTWO",
         {Dds('R', "ONE", "PFILE(PF6)"), Dds(' ', "A"), Dds('R', "TWO", "PFILE(PF7)"), Dds(' ', "B"),
          Dds(' ', "", "A* a comment in the keywords")},
         "CREATE VIEW LFTWO_ONE as SELECT A\nFROM PF6\n;\n\nCREATE VIEW LFTWO_TWO as SELECT B\nFROM PF7\n;",
         "CREATE TABLE PF6 (A TEXT); CREATE TABLE PF7 (B TEXT);"},
    };
    return cases;
}

TEST(LTCreator, StatementsOfEachSpecification)
{
    for (const Case& c : Cases())
        EXPECT_EQ(Convert(c.name, Source(c.lines)), c.sql) << c.name;
    // Every continuation of a JFILE list is taken.
    EXPECT_EQ(Convert("J3", Source({Dds('R', "JR", "JFILE(JA +"), Dds(' ', "", "JB +"), Dds(' ', "", "JC)"),
                                    Dds('J', "", "JOIN(1 2)"), Dds(' ', "", "JFLD(K1 K2)"), Dds('J', "", "JOIN(2 3)"),
                                    Dds(' ', "", "JFLD(K2 K3)")})),
              "CREATE VIEW J3 as SELECT *\nFROM JA\nJOIN JB on K1 = K2\nJOIN JC on K2 = K3\n;");
    // Three lines or fewer, and sources without PFILE or JFILE, give nothing.
    EXPECT_EQ(Convert("X", Source({Dds('R', "R", "PFILE(P)"), Dds(' ', "A"), Dds(' ', "B")})), "");
    // Four lines here, one more than in the check before, so that the empty result comes from the
    // missing PFILE and not from the length of the source.
    EXPECT_EQ(Convert("X", Source({Dds('R', "R"), Dds(' ', "A"), Dds(' ', "B"), Dds(' ', "C")})), "");
    // The end marker stops the reading.
    EXPECT_EQ(Convert("X", Source({Dds('R', "R", "PFILE(P)"), Dds(' ', "A"), Dds(' ', "B"),
                                   "                 * * * *  E N D  O F  S O U R C E  * * * *",
                                   Dds(' ', "C")})),
              "CREATE VIEW X as SELECT A, B\nFROM P\n;");
}

TEST(LTCreator, NegatedComparisons)
{
    LTCreator creator;
    // The result is spelled COMP even when the input says CMP, and blanks after the parenthesis
    // go. NL, not less, turns into LT, and NG, not greater, into GT. Text without a complete
    // condition, such as the last row, must come back as it was.
    const std::pair<const char*, const char*> rows[] = {
        {"COMP(EQ 1)", "COMP(NE 1)"}, {"COMP(NE 1)", "COMP(EQ 1)"}, {"CMP(GE 1)", "COMP(LT 1)"},
        {"COMP(LT 1)", "COMP(GE 1)"}, {"COMP( GT 1)", "COMP(LE 1)"}, {"COMP(NL 1)", "COMP(LT 1)"},
        {"COMP(NG 1)", "COMP(GT 1)"}, {"COMP(X", "COMP(X"},
    };
    for (const auto& [in, out] : rows) {
        // reverseCondition changes its argument in place, so each row works on a copy and the
        // input is still there for the failure message.
        std::string condition = in;
        creator.reverseCondition(condition);
        EXPECT_EQ(condition, out) << in;
    }
}

TEST(LTCreator, FindsTheSourceByExactName)
{
    morvane::testing::RecordingLog log;
    // The process id keeps test runs at the same time apart. Removing the folder first clears what
    // an earlier process with the same id may have left.
    fs::path folder = fs::path(::testing::TempDir()) / ("dds-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Only this file fits LF1. The next three are near misses: a longer name before the dot, a
    // longer name without an extension, and two extensions. Each stream is a temporary that closes
    // at the end of its statement, so the contents are on disk before the search.
    std::ofstream(folder / "LF1.LF") << Source(Cases()[0].lines);
    std::ofstream(folder / "LF10.LF") << "other";
    std::ofstream(folder / "LF1X") << "other";
    std::ofstream(folder / "LF1.a.b") << "other";
    // Opening the stream is enough to create the file with no bytes in it.
    std::ofstream(folder / "EMPTY.LF");
    auto init = [&](const std::string& name, LTCreator& creator) {
        // Init takes its arguments by non-const reference and may rewrite them, so they need named
        // objects of their own on each call.
        Vqe::U8CString dir(folder.string()), view(name);
        return creator.Init(dir, view);
    };
    LTCreator found;
    ASSERT_TRUE(init("LF1", found));
    EXPECT_EQ(found.GetSourcePath().str(), (folder / "LF1.LF").string());
    ASSERT_TRUE(found.Exec());
    EXPECT_EQ(found.GetOutput().str(), Cases()[0].sql);

    // LF is only the start of existing names, and L.* would find files if the name were read as a
    // pattern. The others hold a path part or are empty.
    for (const char* name : {"LF", "L.*", "../" , "..", "sub/LF1", "LF1\\x", ""}) {
        LTCreator creator;
        EXPECT_FALSE(init(name, creator)) << name;
    }
    LTCreator empty;
    // Init succeeds because the file exists; that it holds nothing shows only in Exec.
    ASSERT_TRUE(init("EMPTY", empty));
    EXPECT_FALSE(empty.Exec());
    // A source that cannot be read is a failure, not an empty success.
    LTCreator unreadable;
    ASSERT_TRUE(init("LF1", unreadable));
    fs::remove(folder / "LF1.LF");
    // The path found by Init still exists but is now a folder, so the failure must come from
    // reading it and not from the search.
    fs::create_directory(folder / "LF1.LF");
    EXPECT_FALSE(unreadable.Exec());
    fs::remove_all(folder);
}

TEST(LTCreator, ViewsAndIndexesRunOnPostgreSql)
{
    auto& server = morvane::testing::PgServer::instance();
    // Dropping the schema first lets the test run again on a server that still holds the objects
    // of an earlier run.
    server.query("DROP SCHEMA IF EXISTS dds CASCADE; CREATE SCHEMA dds;");
    for (const Case& c : Cases()) {
        std::string sql = Convert(c.name, Source(c.lines));
        // The search path is set in the same psql call as the statements, so the unqualified names
        // of the tables, views and indexes all land in dds. The tables come first because the
        // views read them.
        auto run = server.psql(std::string("SET search_path = dds; ") + c.tables + "\n" + sql);
        EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << sql << "\n" << run.err;
    }
    // Six cases give one view each and LFTWO gives two, which makes 8. Only LF1 and LFKEYS are
    // UNIQUE with keys, hence 2 indexes.
    EXPECT_EQ(server.query("SELECT count(*) FROM pg_views WHERE schemaname = 'dds'"), "8");
    EXPECT_EQ(server.query("SELECT count(*) FROM pg_indexes WHERE schemaname = 'dds' AND indexname LIKE '%_idx'"), "2");
    // The rows the views keep.
    server.query("INSERT INTO dds.pf2 VALUES ('A', 1), ('B', 1), ('A', 6), ('A', 8)");
    // The condition is F != 'A' OR N > 5 OR N >= 7 OR N > 9. ('A', 1) meets none of it and drops
    // out; ('B', 1) passes by F, and ('A', 6) and ('A', 8) pass by N > 5.
    EXPECT_EQ(server.query("SELECT count(*) FROM dds.lfomit"), "3");
}

} // namespace
