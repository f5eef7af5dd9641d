// A model folder is made once per name, whole or not at all: a make that
// throws leaves nothing that a later ask takes for a made model, and the
// next ask makes it again.
#include "support/ModelFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;
using morvane::testing::ModelFolder;
using morvane::testing::readFile;

TEST(ModelFolder, MadeOnceAndWholeOrNotAtAll)
{
    morvane::testing::TempDir work;
    const fs::path root = work / "models";
    int makes = 0;
    const auto failing = [&](const fs::path& making) {
        ++makes;
        std::ofstream(making / "data") << "half";
        throw std::runtime_error("the tool failed");
    };
    EXPECT_THROW(ModelFolder(root, "m", "data", failing), std::runtime_error);
    EXPECT_FALSE(fs::exists(root / "m"));
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_EQ(entry.path().filename(), "lock") << "left behind: " << entry.path();

    const auto making = [&](const fs::path& folder) {
        ++makes;
        std::ofstream(folder / "data") << "whole";
    };
    const fs::path made = ModelFolder(root, "m", "data", making);
    EXPECT_EQ(made, root / "m" / "data");
    EXPECT_EQ(readFile(made), "whole");
    EXPECT_EQ(ModelFolder(root, "m", "data", failing), made);
    EXPECT_EQ(makes, 2);
    // Another name is another model.
    EXPECT_EQ(readFile(ModelFolder(root, "n", "data", making)), "whole");
    EXPECT_EQ(makes, 3);
}
