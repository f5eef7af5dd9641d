#include "queries/Regex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

TEST(Regex, GroupsAreBytesOfUtf8Subjects)
{
    Regex re("(\\w+)\\s'(.+)'$");
    ASSERT_TRUE(re.Match("equal 'Größe'"));
    EXPECT_EQ(re.GetGroupString(1), "equal");
    EXPECT_EQ(re.GetGroupString(2), "Größe");
    EXPECT_EQ(re.GetGroupStartPos(2), 7);
    EXPECT_EQ(re.GetGroupEndPos(2), 14);  // ö and ß take two bytes each
    EXPECT_EQ(re.GetGroupString(0), "equal 'Größe'");
}

TEST(Regex, UnfilledGroupsAndFailedPatterns)
{
    Regex re("(a)|(b)");
    ASSERT_TRUE(re.Match("b"));
    EXPECT_EQ(re.GetGroupString(1), "");  // took no part
    EXPECT_EQ(re.GetGroupString(2), "b");
    EXPECT_THROW(re.GetGroupString(3), std::runtime_error);
    Regex bad("(unclosed");
    EXPECT_FALSE(bad.Match("(unclosed"));
    EXPECT_THROW(bad.GetGroupString(0), std::runtime_error);
}

TEST(Regex, GetNextWalksEveryMatchAndEnds)
{
    Regex re("[a-z]+");
    std::vector<std::string> found;
    for (bool ok = re.Match("ab, cd;é ef"); ok; ok = re.GetNext())
        found.push_back(re.GetGroupString(0).str());
    EXPECT_EQ(found, (std::vector<std::string>{"ab", "cd", "ef"}));
    // An empty match does not hold the walk in place.
    Regex empty("x*");
    int matches = 0;
    for (bool ok = empty.Match("éa"); ok && matches < 10; ok = empty.GetNext())
        ++matches;
    EXPECT_EQ(matches, 3);
}
