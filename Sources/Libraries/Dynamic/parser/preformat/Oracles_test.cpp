// The formatters against the compilers whose source layout they reproduce:
// a fixed-format COBOL fixture compiled by GnuCOBOL as reference format
// must behave like our free text compiled as free format, and the Pascal
// branches we keep must be the ones Free Pascal compiles with the same
// symbols defined.
#include <gtest/gtest.h>

#include <sstream>

#include "support/Process.h"
#include "support/TempDir.h"
#include "testing/PreformatTesting.h"

namespace vqparser::testing {
namespace {

using morvane::testing::runProcess;
using morvane::testing::TempDir;

std::string Formatted(const std::string& name)
{
    const PreformatCase c = LoadPreformatCase(name);
    const PreformatRun run = RunPreformat(c, morvane::testing::readFile(c.input));
    EXPECT_EQ(run.result, 0) << name;
    return run.text;
}

// Runs a program built in `dir` and answers what it printed.
std::string BuildAndRun(const std::vector<std::string>& compile, const std::string& program)
{
    const auto built = runProcess(compile);
    EXPECT_EQ(built.exitCode, 0) << built.out << built.err;
    const auto ran = runProcess({program});
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    return ran.out;
}

class CobolAgainstGnuCobol : public ::testing::TestWithParam<std::string> {};

TEST_P(CobolAgainstGnuCobol, FormattedSourceRunsLikeTheReferenceFormat)
{
    const TempDir dir;
    const PreformatCase c = LoadPreformatCase(GetParam());
    const std::string reference = BuildAndRun({"cobc", "-x", "-fixed", "-o", (dir / "reference").string(), c.input.string()},
                                              (dir / "reference").string());

    // Comment lines stay in our text for the grammar; free-format cobc
    // knows only "*>" comments, so they are left out of what it compiles.
    std::istringstream lines(Formatted(GetParam()));
    std::string code;
    for (std::string line; std::getline(lines, line);) {
        const size_t b = line.find_first_not_of(' ');
        if (b == std::string::npos || line[b] != '*')
            code += line + "\n";
    }
    const auto source = dir.write("formatted.cob", code);
    const std::string ours = BuildAndRun({"cobc", "-x", "-free", "-o", (dir / "formatted").string(), source.string()},
                                         (dir / "formatted").string());
    EXPECT_FALSE(reference.empty());
    EXPECT_EQ(ours, reference);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, CobolAgainstGnuCobol, ::testing::Values("cobol-fixed", "cobol-free"),
                         [](const auto& info) { return info.param == "cobol-fixed" ? "fixed" : "free"; });

TEST(PascalAgainstFreePascal, KeptBranchesAreTheOnesFpcCompiles)
{
    const TempDir dir;
    const PreformatCase c = LoadPreformatCase("pascal-fpc");
    std::vector<std::string> compile{"fpc", "-v0", "-FE" + dir.path().string(), "-o" + (dir / "defined").string()};
    for (const char* symbol : {"DELPHI1_OR_HIGHER", "DELPHI2_OR_HIGHER", "DELPHI3_OR_HIGHER", "DELPHI4_OR_HIGHER",
                               "DELPHI5_OR_HIGHER", "DELPHI6_OR_HIGHER", "DELPHI7_OR_HIGHER", "D2005NET_OR_HIGHER",
                               "D2006NET_OR_HIGHER", "D2007NET_OR_HIGHER", "D2007NET", "RELEASE", "MSWINDOWS"})
        compile.push_back(std::string("-d") + symbol);
    compile.push_back(c.input.string());
    const std::string reference = BuildAndRun(compile, (dir / "defined").string());

    // Our text has its branches decided: compiled with no symbol defined it
    // must print what the original does with all of them defined.
    const TempDir oursDir;
    const auto source = oursDir.write("formatted.pas", Formatted("pascal-fpc"));
    const std::string ours = BuildAndRun({"fpc", "-v0", "-FE" + oursDir.path().string(), "-o" + (oursDir / "formatted").string(),
                                          source.string()},
                                         (oursDir / "formatted").string());
    EXPECT_NE(reference.find("windows, delphi 2 or higher"), std::string::npos) << reference;
    EXPECT_EQ(ours, reference);
}

} // namespace
} // namespace vqparser::testing
