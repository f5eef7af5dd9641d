#include "reading/structure/FilePatterns.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// A file, a mask that matches and one that does not, a file that is not
// there and a folder of a name that needs no quoting in a pattern.
TEST(FilePatterns, ThePatternsThatNameNoFileAreListedInTheirOrder)
{
    morvane::testing::TempDir folder;
    folder.write("in/shop.sql", "SELECT 1;");
    folder.write("in/o'brien \\ x.sql", "SELECT 2;");
    const std::string in = (folder / "in").string();
    struct Case {
        std::string list;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {in + "/shop.sql", {}},
        {in + "/*.sql", {}},
        {in + "/o'brien \\ x.sql", {}},
        {in + "/gone.sql", {in + "/gone.sql"}},
        {in + "/*.txt|" + in + "/shop.sql|" + in + "/gone.sql|", {in + "/*.txt", in + "/gone.sql"}},
        {"", {}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(reading::FilePatternsWithoutFiles(k.list), k.missing) << k.list;
}

} // namespace
