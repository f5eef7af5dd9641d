#include "ddl/testing/Golden.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace ddltest {

void ExpectGolden(const std::string& name, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::path(MORVANE_FIXTURES_DIR) / "../ddl/fixtures/golden" / name;
    const char* update = std::getenv("MORVANE_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(path)) << "no golden text " << path;
    EXPECT_EQ(text, morvane::testing::readFile(path)) << "golden text " << name;
}

morvane::testing::ProcessResult RunTool(const std::vector<std::string>& argv)
{
    return morvane::testing::runProcess(argv);
}

} // namespace ddltest
