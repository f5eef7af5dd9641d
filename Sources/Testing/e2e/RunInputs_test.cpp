// What bin/Morvane makes of the files a user hands it, as the user runs it
// on SQL scripts without a database: an options file named with /INI that
// is not there or cannot be read ends the run before anything is converted,
// and a run without one says no OS error; a password the
// wizard scrambled in the options file reaches the import's password file
// as the password, and a hand-written one keeps its quotes; an output file
// that would be an input file is refused and the input stays as it was; a
// NUL byte of a source script fails the statement that holds it, with its
// line, and the rest of that script and the other scripts still convert.
#include "support/Process.h"
#include "support/TempDir.h"

#include "scramble/PasswordScramble.h"
#include "scramble/PasswordScrambleKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

struct ConverterRun {
    int exitCode = -1;
    std::string screen;
    std::string log;
};

ConverterRun Convert(const TempDir& folder, const std::vector<std::string>& switches)
{
    std::vector<std::string> argv = {"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0",
                                     MORVANE_BIN_DIR "/Morvane", "/SOURCE=PostgreSQL"};
    argv.insert(argv.end(), switches.begin(), switches.end());
    const morvane::testing::ProcessResult result = morvane::testing::runProcess(argv);
    ConverterRun run;
    run.exitCode = result.exitCode;
    run.screen = result.out + result.err;
    for (const char* log : {"out/morvane.log", "morvane.log"})
        if (run.log.empty() && fs::exists(folder / log))
            run.log = readFile(folder / log);
    return run;
}

std::string Described(const ConverterRun& run)
{
    return "exit " + std::to_string(run.exitCode) + "\n" + run.screen + "\nlog:\n" + run.log;
}

const char* kTable = "CREATE TABLE t1 (id serial NOT NULL, v text, PRIMARY KEY (id));\n";

} // namespace

TEST(RunInputs, AnOptionsFileThatCannotBeReadEndsTheRun)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* stopsWith;  // nullptr: the run goes on
    };
    const std::string utf16 = std::string("\xFF\xFE[\0c\0o\0m\0m\0o\0n\0]\0\n\0", 20);
    const Case cases[] = {
        {"binary.ini", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), "given with /INI cannot be read"},
        {"utf16.ini", utf16, "given with /INI cannot be read"},
        {"bom.ini", "\xEF\xBB\xBF[common]\nimport_system=unix\n", "given with /INI cannot be read"},
        {"latin1.ini", "[common]\nuser=J\xF6rg\n", "given with /INI cannot be read"},
        {"syntax.ini", "[common]\njust words\n", "given with /INI cannot be read"},
        // A file the user named that is not there: the defaults are not
        // what the user chose either (the file is not made).
        {"missing.ini", "", "given with /INI does not exist"},
        // Readable files go on: with options, or with none at all.
        {"good.ini", "[common]\nimport_system=unix\n", nullptr},
        {"empty.ini", "; nothing set\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        folder.write("in/a.sql", kTable);
        if (std::string(c.name) != "missing.ini")
            folder.write(c.name, c.bytes);
        fs::create_directories(folder / "out");
        const std::string file = (folder / c.name).string();
        const ConverterRun run = Convert(folder, {"/INI=" + file, "/TARGET=MySQL",
                                         "/F=" + (folder / "in").string() + "/*",
                                         "/DIR=" + (folder / "out").string() + "/"});
        if (c.stopsWith) {
            EXPECT_EQ(run.exitCode, 255) << Described(run);
            EXPECT_NE(run.screen.find("The options file " + file + " " + c.stopsWith), std::string::npos)
                << Described(run);
            EXPECT_FALSE(fs::exists(folder / "out" / "a.sql")) << Described(run);
        } else {
            EXPECT_EQ(run.exitCode, 0) << Described(run);
            EXPECT_TRUE(fs::exists(folder / "out" / "a.sql")) << Described(run);
        }
        // The same bytes as the default morvane.ini of the run's folder: one
        // that is there but cannot be read stops the run as well (it went on
        // with the built-in values, exit 0, a port or a host of the file
        // lost); one that is not there leaves the built-in values.
        if (std::string(c.name) == "missing.ini")
            continue;
        TempDir plain;
        plain.write("in/a.sql", kTable);
        plain.write("morvane.ini", c.bytes);
        fs::create_directories(plain / "out");
        const ConverterRun byDefault = Convert(plain, {"/TARGET=MySQL", "/F=" + (plain / "in").string() + "/*",
                                               "/DIR=" + (plain / "out").string() + "/"});
        const bool stops = c.stopsWith != nullptr;
        EXPECT_EQ(byDefault.exitCode, stops ? 255 : 0) << Described(byDefault);
        EXPECT_EQ(byDefault.screen.find("The options file " + (plain / "morvane.ini").string() + " cannot be read; the run stops.") !=
                      std::string::npos,
                  stops)
            << Described(byDefault);
        EXPECT_EQ(fs::exists(plain / "out" / "a.sql"), !stops) << Described(byDefault);
    }
}

// Without /INI and without a morvane.ini the built-in values apply: that
// is no failure of the system's, and the run says no OS error.
TEST(RunInputs, ARunWithoutAnOptionsFileSaysNoOsError)
{
    TempDir folder;
    folder.write("in/a.sql", kTable);
    fs::create_directories(folder / "out");
    ASSERT_FALSE(fs::exists(folder / "morvane.ini"));
    const ConverterRun run = Convert(folder, {"/TARGET=MySQL", "/F=" + (folder / "in").string() + "/*",
                                     "/DIR=" + (folder / "out").string() + "/"});
    EXPECT_EQ(run.exitCode, 0) << Described(run);
    EXPECT_TRUE(fs::exists(folder / "out" / "a.sql")) << Described(run);
    EXPECT_EQ(run.screen.find("OS Error"), std::string::npos) << Described(run);
    EXPECT_EQ(run.log.find("OS Error"), std::string::npos) << Described(run);
}

// The target's password of the section the wizard writes (scrambled as the
// wizard scrambles it, with the one key header both programs include, or by
// hand with quotes in it) gives the import its password step, but the
// output folder holds it in no form: the step takes the password from
// MORVANE_TARGET_PASSWORD at import.
TEST(RunInputs, TheTargetPasswordOfTheOptionsFileReachesTheImportAsWritten)
{
    std::string scrambled;
    ASSERT_TRUE(EncryptPassword(scrambled, "Wz pass 9", morvane::scramble::kKey));
    struct Case {
        std::string written;
        std::string expected;  // the password the options file holds
    };
    const Case cases[] = {
        {scrambled, "Wz pass 9"},
        {"it's \"q\"", "it's \"q\""},
        {"\"quoted whole\"", "quoted whole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        TempDir folder;
        folder.write("in/a.sql", kTable);
        folder.write("morvane.ini", "[POSTGRE]\nUSER=admin\nPWD=" + c.written + "\n");
        fs::permissions(folder / "morvane.ini", fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directories(folder / "out");
        const ConverterRun run = Convert(folder, {"/TARGET=PostgreSQL", "/IMPS=Unix", "/F=" + (folder / "in").string() + "/*",
                                         "/DIR=" + (folder / "out").string() + "/"});
        ASSERT_TRUE(fs::exists(folder / "out" / "password_info.sh")) << Described(run);
        const std::string script = readFile(folder / "out" / "password_info.sh");
        EXPECT_NE(script.find("export PGPASSWORD=\"$MORVANE_TARGET_PASSWORD\"\n"), std::string::npos) << script;
        EXPECT_EQ(script.find(c.expected), std::string::npos) << script;
        if (c.written == scrambled)
            EXPECT_EQ(script.find(scrambled), std::string::npos) << script;
        for (const auto& entry : fs::recursive_directory_iterator(folder / "out"))
            if (entry.is_regular_file())
                EXPECT_EQ(readFile(entry.path()).find(c.expected), std::string::npos) << entry.path();
    }
}

// /F names a script in the output folder: the converted text would go over
// it. The object fails, the input keeps its bytes, and the run says so,
// whatever else the script's conversion flagged.
// A NUL byte of a PostgreSQL script is read as psql -f reads it: the rest
// of its line is lost and the next line joins there, so a statement psql
// never sends is never written as one; what psql sends beside it and the
// other scripts convert, and no NUL reaches the converted text.
TEST(RunInputs, AnInputIsNeverWrittenOverAndANulByteIsReadAsPsqlReadsIt)
{
    // A script that also holds a statement flagged for manual work is no
    // less failed: nothing of it was written (not "Ok(Warning)", exit 2).
    for (const std::string& script : {std::string(kTable), std::string(kTable) + "\\if true\nSELECT 1;\n\\endif\n"}) {
        TempDir folder;
        folder.write("dir/a.sql", script);
        const ConverterRun run = Convert(folder, {"/TARGET=MySQL", "/F=" + (folder / "dir" / "a.sql").string(),
                                         "/DIR=" + (folder / "dir").string() + "/"});
        EXPECT_EQ(run.exitCode, 255) << Described(run);
        EXPECT_EQ(readFile(folder / "dir" / "a.sql"), script);
        EXPECT_NE(run.screen.find("is the input file"), std::string::npos) << Described(run);
        EXPECT_NE(run.screen.find("Converting Script(a.sql): Failed."), std::string::npos) << Described(run);
    }
    {
        TempDir folder;
        const std::string nul(1, '\0');
        const std::string script = "CREATE TABLE t2 (id integer);\n" + nul + "CREATE TABLE t3 (id integer);\n"
                                   "INSERT INTO t2 VALUES (1);\n-- a note " + nul + " in a comment\nCREATE TABLE t4 (v text);\n"
                                   "INSERT INTO t4 VALUES ('a" + nul + "b');\nINSERT INTO t4 VALUES ('c');\n";
        folder.write("in/a.sql", kTable);
        folder.write("in/b.sql", script);
        fs::create_directories(folder / "out");
        const ConverterRun run = Convert(folder, {"/TARGET=MySQL", "/NSTOP", "/F=" + (folder / "in").string() + "/*",
                                         "/DIR=" + (folder / "out").string() + "/"});
        EXPECT_NE(run.exitCode, 0) << Described(run);
        EXPECT_TRUE(fs::exists(folder / "out" / "a.sql")) << Described(run);
        ASSERT_TRUE(fs::exists(folder / "out" / "b.sql")) << Described(run);
        const std::string converted = readFile(folder / "out" / "b.sql");
        EXPECT_EQ(converted.find(nul), std::string::npos) << converted;
        // psql reads "CREATE TABLE t2 ...;", then line 2's piece up to its
        // NUL joined to line 3 ("INSERT INTO t2 VALUES (1);"), then the
        // comment joined to line 5 (the CREATE TABLE t4 inside it), then
        // "INSERT INTO t4 VALUES ('a" joined to line 7: a quote nothing
        // closes, the one refused statement psql sends at the end, counted
        // as psql counts lines (line 4).
        EXPECT_NE(run.log.find("line 4 - statement not converted"), std::string::npos) << Described(run);
        for (const char* kept : {"CREATE TABLE `t2` (`id` INT);", "INSERT INTO `t2` VALUES (1);"})
            EXPECT_NE(converted.find(kept), std::string::npos) << kept << "\n" << converted;
        for (const char* lost : {"CREATE TABLE `t3`", "CREATE TABLE `t4`", "INSERT INTO `t4` VALUES ('a", "INSERT INTO `t4` VALUES ('c')"})
            EXPECT_EQ(converted.find(lost), std::string::npos) << lost << "\n" << converted;
    }
}
