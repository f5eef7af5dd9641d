// The folder the extension tests run in: the program there, the parser
// plug-in linked beside it, the fixture rules in rules/, which a rule
// stylesheet read from there can use with the extension functions.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/TransformContext.h"
#include "extensions/testing/StylesheetHarness.h"
#include "runtime/rules/RulesFolder.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

TEST(ConversionTestFolder, ProgramPlugInsAndRulesStandTogether) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(fs::weakly_canonical(folder), fs::weakly_canonical(MORVANE_CONVERSION_TEST_DIR));
    EXPECT_NE(fs::weakly_canonical(folder), fs::weakly_canonical(MORVANE_BIN_DIR));
    EXPECT_EQ(fs::path(GetPathOfExe()), folder);
    EXPECT_TRUE(fs::exists(folder / "libVQParser.so"));

    const fs::path rule = folder / GetRulesFolder() / "Probe" / "probe.xslt";
    ASSERT_TRUE(fs::exists(rule));
    TransformContext context;
    testing::RunOptions options;
    options.source = "<in>rule text</in>";
    options.textOnly = true;
    auto run = testing::RunStylesheet(context, morvane::testing::readFile(rule), options);
    EXPECT_TRUE(run.ok) << run.logs;
    EXPECT_EQ(run.output, "RULE TEXT");
}

} // namespace
} // namespace xsltwrap
