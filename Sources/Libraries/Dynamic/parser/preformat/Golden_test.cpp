// Every fixture case under fixtures/preformat gives its golden output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "testing/PreformatTesting.h"

namespace vqparser::testing {
namespace {

namespace fs = std::filesystem;

// The parameter is the name of a fixture folder, so each folder is reported as a test of its own.
class PreformatGolden : public ::testing::TestWithParam<std::string> {};

TEST_P(PreformatGolden, GivesTheGoldenOutput)
{
    const PreformatCase c = LoadPreformatCase(GetParam());
    const PreformatRun run = RunPreformat(c, morvane::testing::readFile(c.input));
    const std::string expected = morvane::testing::readFile(c.folder / "expected");
    // An empty golden file stands for a source that must give result 100; with text in it, the
    // result must be 0.
    EXPECT_EQ(run.result, expected.empty() ? 100 : 0);
    if (run.text != expected) {
        // Left beside the build for a reviewer to diff against the golden.
        const fs::path actual = fs::path(MORVANE_BIN_DIR) / ("preformat-" + GetParam() + ".actual");
        // Binary mode keeps the line ends as they were produced, and the temporary stream is
        // closed before the failure is reported.
        std::ofstream(actual, std::ios::binary) << run.text;
        ADD_FAILURE() << GetParam() << ": output differs from its golden file; actual output in " << actual;
    }
}

std::vector<std::string> Cases()
{
    std::vector<std::string> names;
    // A folder without a golden file is passed over.
    for (const auto& entry : fs::directory_iterator(PreformatFixtures()))
        if (fs::exists(entry.path() / "expected"))
            names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting keeps the test order stable.
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PreformatGolden, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                             // GoogleTest does not accept "-" in a parameter name, so cobol-fixed
                             // is listed as cobol_fixed.
                             std::string n = info.param;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

} // namespace
} // namespace vqparser::testing
