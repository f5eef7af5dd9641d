// A Morvane installed whole but for one damaged file of its grammars or rule
// sets, as a disk that filled or a copy that stopped leaves it: the
// conversion fails with the exit code of a failed run, naming the file and
// what is wrong with it, instead of converting nothing or a text the
// rules never touched and calling it Ok. The program runs from a folder of
// its own (its grammars and rules are looked up beside it), made of links
// to the build's program and plug-ins and copies of the grammars and rules.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

// The program and its plug-ins linked (copied where the folder is on
// another file system), its grammars and rules copied, so that damage done
// to them stays in the test's folder.
fs::path Install(const fs::path& folder)
{
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    for (const auto& entry : fs::directory_iterator(MORVANE_BIN_DIR)) {
        const std::string name = entry.path().filename().string();
        const bool program = name == "Morvane" || (name.rfind("lib", 0) == 0 && entry.path().extension() == ".so");
        if (program) {
            std::error_code error;
            fs::create_hard_link(entry.path(), bin / name, error);
            if (error)
                fs::copy_file(entry.path(), bin / name);
        } else if (entry.is_directory() && (name == "Grammar" || name == "rules" || name == "resources")) {
            fs::copy(entry.path(), bin / name, fs::copy_options::recursive);
        }
    }
    return bin;
}

struct ConverterRun {
    int exitCode = -1;
    std::string screen;
};

ConverterRun Convert(const fs::path& folder, const fs::path& bin)
{
    fs::remove_all(folder / "out");
    fs::create_directories(folder / "out");
    const morvane::testing::ProcessResult result = morvane::testing::runProcess(
        {"env", "-C", folder.string(), "ASAN_OPTIONS=detect_leaks=0", (bin / "Morvane").string(), "/SOURCE=PostgreSQL",
         "/TARGET=MySQL", "/F=" + (folder / "t.sql").string(), "/DIR=" + (folder / "out").string() + "/"});
    return {result.exitCode, result.out + result.err};
}

} // namespace

TEST(DamagedInstall, ADamagedGrammarOrRuleSetFailsTheRunNamingTheFile)
{
    TempDir work;
    const fs::path bin = Install(work.path());
    {
        std::ofstream(work / "t.sql") << "CREATE TABLE t (id int PRIMARY KEY, v text);\n"
                                         "INSERT INTO t VALUES (1, 'a');\n";
    }
    // Whole, the installed copy converts the script.
    const ConverterRun whole = Convert(work.path(), bin);
    ASSERT_EQ(whole.exitCode, 0) << whole.screen;
    ASSERT_NE(readFile(work / "out" / "t.sql").find("`v` LONGTEXT"), std::string::npos) << whole.screen;

    struct Case {
        const char* file;
        bool empty;  // else cut in half
        std::string said;
    };
    const std::string grammar = (bin / "Grammar" / "PostgreSQL").string();
    const std::string direction = (bin / "rules" / ".Precompiled" / "Direction" / "PostgreSQLToMySQL.xslt").string();
    const Case cases[] = {
        {"Grammar/PostgreSQL/Parser/actions.dat", false,
         "Parser tables do not fit each other (actions.dat names no action for rule "},
        {"Grammar/PostgreSQL/Lexer/actions.dat", false,
         "Scanner tables do not fit each other (actions.dat names no action for rule "},
        {"Grammar/PostgreSQL/Parser/table.dat", false, "Could not construct a table from file: " + grammar},
        {"rules/.Precompiled/Direction/PostgreSQLToMySQL.xslt", true,
         "the rule set " + direction + " cannot be read: it is missing, empty or an archive that does not unpack"},
        {"rules/.Precompiled/Direction/PostgreSQLToMySQL.xslt", false,
         "the rule set " + direction + " cannot be used: it is not well-formed XML (line "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.empty ? " emptied" : " cut in half"));
        const fs::path file = bin / c.file;
        const std::string bytes = readFile(file);
        {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << (c.empty ? "" : bytes.substr(0, bytes.size() / 2));
        }
        const ConverterRun damaged = Convert(work.path(), bin);
        EXPECT_EQ(damaged.exitCode, 255) << damaged.screen;
        EXPECT_NE(damaged.screen.find(c.said), std::string::npos) << damaged.screen;
        if (std::string(c.file).rfind("Grammar/", 0) == 0)
            EXPECT_NE(damaged.screen.find("The grammar module \"PostgreSQL\" of the source (" + grammar +
                                          ") does not load: a file of it is damaged"),
                      std::string::npos)
                << damaged.screen;
        EXPECT_EQ(damaged.screen.find("Converting file t.sql: Ok"), std::string::npos) << damaged.screen;
        {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        }
    }
}
