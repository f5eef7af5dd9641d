/*
 * Checks how DefinitionsFileManager turns a source database's definitions into the text for one
 * target. Write runs a fresh manager on a scratch folder and hands back the result code, the
 * support flag and the file's text, which two table-driven tests compare with golden files or
 * search for single elements. The remaining test calls the manager directly for paths, failures
 * and small XML strings.
 */
#include "resources/definitions/DefinitionsFileManager.h"
#include "resources/testing/ResourceTesting.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using namespace morvane::resources::testing;
namespace fs = std::filesystem;

// Points into the source tree, not the build output, so rewriting a golden file changes the
// checked-in fixture.
fs::path Golden(const std::string& name) { return SourceDir() / "fixtures" / "definitions" / name; }

struct Written {
    int result;
    bool supported;
    std::string text;
};

// The scratch folder is gone once this returns, so the file's text is copied into the result.
// After a failed write the text stays empty and no lint runs.
Written Write(std::uint64_t dbms, std::uint64_t subtype, const char* target, const char* targetDatabase)
{
    ScratchDir scratch("def");
    DefinitionsFileManager manager(dbms, subtype, target, targetDatabase);
    Written written{manager.WriteFile(Vqe::U8CString(scratch.str().c_str())), false, {}};
    // Has to follow WriteFile: a manager answers false until a formatted definition has named its
    // target.
    written.supported = manager.IsTargetDBSupported();
    const Vqe::U8CString path = manager.getDefFilePath(Vqe::U8CString(scratch.str().c_str()));
    if (written.result == 0) {
        written.text = ReadFile(path.c_str());
        // Needs xmllint on the PATH; without it the shell's non-zero status fails the check below.
        // The single quotes keep a path with spaces in one argument.
        const Command lint = RunCommand("xmllint --noout '" + std::string(path.c_str()) + "'");
        EXPECT_EQ(lint.status, 0) << lint.output;
    }
    return written;
}

TEST(DefinitionsFile, WrittenFilesEqualTheirGoldenFiles)
{
    struct Case {
        const char* what;
        std::uint64_t dbms;
        std::uint64_t subtype;
        const char* target;
        const char* targetDatabase;
        const char* golden;
        // False does not mean that nothing is written: Informix for PostgreSQL still expects
        // result 0 and text equal to its golden file.
        bool supported;
    } cases[] = {
        {"Oracle for PostgreSQL", 1, 0, "PostgreSQL", "", "Oracle_PostgreSQL.def", true},
        {"Oracle for JAVA over PostgreSQL", 1, 0, "JAVA", "PostgreSQL", "Oracle_JAVA_PostgreSQL.def", true},
        {"Oracle for JAVA over Oracle", 1, 0, "JAVA", "Oracle", "Oracle_JAVA_Oracle.def", true},
        {"Informix for PostgreSQL", 7, 0, "PostgreSQL", "", "Informix_PostgreSQL.def", false},
        {"SQL Server for Oracle", 2, 0, "Oracle", "", "MSSQL_Oracle.def", true},
        {"Sybase ASE for POSTGRESPRO", 4, 1, "POSTGRESPRO", "", "SybaseASE_POSTGRESPRO.def", true},
        {"DB2 for MySQL", 0, 3, "MySQL", "", "DB2_MySQL.def", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Written written = Write(c.dbms, c.subtype, c.target, c.targetDatabase);
        // ASSERT ends the test here, so a failed write cannot replace a golden file with empty
        // text below.
        ASSERT_EQ(written.result, 0);
        EXPECT_EQ(written.supported, c.supported);
        // Setting the variable is enough, whatever its value. The golden file is then rewritten
        // before it is read, so such a run compares the output with itself.
        if (std::getenv("MORVANE_WRITE_GOLDEN"))
            WriteFile(Golden(c.golden), written.text);
        EXPECT_EQ(written.text, ReadFile(Golden(c.golden)));
    }
}

// A dbComplexity element sends the look-up to the target database once; a
// target database that is empty or names a language ends in no rating
// instead of looking again without end.
TEST(DefinitionsFile, TheDatabaseWalkCannotRepeatItself)
{
    struct Case {
        const char* database;
        // The closing ">" matters: name="inner join"> matches only if no complexity attribute
        // follows the name.
        const char* innerJoin;
    } cases[] = {
        // An empty name is part of every list: the first element that does
        // not follow the database answers.
        {"", "name=\"inner join\" complexity=\"low\">"},
        // A language names no database element: no rating.
        {"JAVA", "name=\"inner join\">"},
        {"java", "name=\"inner join\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        const Written written = Write(1, 0, "JAVA", c.database);
        ASSERT_EQ(written.result, 0);
        EXPECT_NE(written.text.find(c.innerJoin), std::string::npos) << written.text;
        // This rating has to survive in all three cases, which shows that a missing inner join
        // rating is not the loss of every rating.
        EXPECT_NE(written.text.find("name=\"merge_statement\" complexity=\"high\""), std::string::npos);
        // Only the package's own element is left.
        EXPECT_EQ(written.text.find("<Complexity"), written.text.rfind("<Complexity"));
    }
}

TEST(DefinitionsFile, SourcesAndFailures)
{
    struct Case {
        std::uint64_t dbms;
        std::uint64_t subtype;
        // Support can depend on the subtype: 4 with 1 is a known source, 4 with 2 is not.
        bool supported;
        const char* file;
    } cases[] = {{0, 5, true, "DB2.def"},       {1, 0, true, "Oracle.def"},   {2, 0, true, "MSSQL.def"},
                 {4, 1, true, "SybaseASE.def"}, {4, 2, false, ""},            {7, 0, true, "Informix.def"},
                 {8, 0, false, ""},             {60, 0, false, ""}};
    for (const auto& c : cases) {
        DefinitionsFileManager manager(c.dbms, c.subtype, "PostgreSQL", "");
        EXPECT_EQ(manager.IsSourceDBSupported(), c.supported) << c.dbms;
        const Vqe::U8CString path = manager.getDefFilePath("/defs");
        // A known source gives folder, "/" and file name, as in "/defs/DB2.def"; an unknown one
        // gives an empty path, not the bare folder.
        EXPECT_EQ(std::string(path.c_str()), c.supported ? std::string("/defs/") + c.file : std::string()) << c.dbms;
        if (!c.supported) {
            // Result 2 stands for an unknown source, apart from result 1 below, where the source
            // is known but the folder does not exist.
            EXPECT_EQ(manager.WriteFile("/defs"), 2);
            EXPECT_FALSE(manager.IsTargetDBSupported());
        }
    }

    DefinitionsFileManager missing(1, 0, "PostgreSQL", "");
    EXPECT_EQ(missing.WriteFile("/nonexistent/folder"), 1);
    EXPECT_EQ(missing.GetErrorCode(), static_cast<std::uint32_t>(ENOENT));
    EXPECT_EQ(std::string(missing.GetErrorMessage().c_str()), std::strerror(ENOENT));

    DefinitionsFileManager manager(1, 0, "PostgreSQL", "");
    EXPECT_TRUE(manager.formatDefFile("").IsEmpty());
    EXPECT_TRUE(manager.formatDefFile("not xml").IsEmpty());
    EXPECT_TRUE(manager.formatDefFile("<Other/>").IsEmpty());
    // Must come before the next formatting call, which turns the flag of this same manager to
    // true.
    EXPECT_FALSE(manager.IsTargetDBSupported());

    // An element for the target without a value: no attribute, but supported.
    const std::string formatted = manager.formatDefFile(
        "<Definition><InclusionGroup><Targets group=\"Statements\"><Target unit=\"u\">\n"
        "<Complexity target=\"PostgreSQL;POSTGRESPRO\"/>\n</Target></Targets></InclusionGroup></Definition>").c_str();
    // Only the Complexity element goes; the line breaks before and after it stay, hence the two in
    // a row. Its target list matches through one of the names between semicolons.
    EXPECT_NE(formatted.find("<Target unit=\"u\">\n\n</Target>"), std::string::npos) << formatted;
    EXPECT_TRUE(manager.IsTargetDBSupported());
}

} // namespace
