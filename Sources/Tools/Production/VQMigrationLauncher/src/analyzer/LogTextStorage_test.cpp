/*
 * Checks the line store in two steps: first the splitting alone, from a table of texts and
 * expected lines, then one store taken through a fixed sequence of calls. In the second test each
 * expectation builds on the position and lines left by the calls before it, so its steps can't be
 * reordered.
 */
#include "analyzer/LogTextStorage.h"

#include <gtest/gtest.h>

namespace Vqa {
namespace {

// Turns the entries into plain strings, so that whole lists can be compared, line feeds included.
std::vector<std::string> Texts(const VQStringList& lines)
{
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.push_back(line.str());
    return out;
}

TEST(LogTextStorageTest, SplitNormalisesLines)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n \r\n\r\r\n  \r\n   ", {}},
        // Carriage returns go first, blanks after: one before a blank stays.
        {"\r \n", {"\r\n"}},
        {"abc \r", {"abc\n"}},
        {"abc", {"abc\n"}},
        {"abc\n", {"abc\n"}},
        {"\tx\t\n", {"\tx\t\n"}},
        {"a\n\nb", {"a\n", "b\n"}},
        {"a\r \n", {"a\r\n"}},
        {"a\r\r\nb  \r\r", {"a\n", "b\n"}},
        {"  lead", {"  lead\n"}},
    };
    for (const Case& c : cases) {
        Vqe::VQEstring text;
        text = c.text;
        EXPECT_EQ(Texts(LogTextStorage::SplitText(text, '\n')), c.lines) << c.text;
    }
}

TEST(LogTextStorageTest, PositionMovesOnlyThroughGetNextAndReset)
{
    LogTextStorage store;
    EXPECT_TRUE(store.IsEnd());
    EXPECT_TRUE(store.GetNext().empty());
    EXPECT_TRUE(store.GetNext(3).empty());
    EXPECT_EQ(store.GetPos(), 0u);

    store.AddSubject("one\ntwo\nthree");
    EXPECT_EQ(store.GetCountUnalized(), 3u);
    EXPECT_EQ(Texts(store.GetNext()), (std::vector<std::string>{"one\n"}));
    EXPECT_EQ(store.GetPos(), 1u);
    // Reads ahead of the position, which is 1 here; the check of GetPos below shows that neither
    // Get call moved it.
    EXPECT_EQ(Texts(store.Get(2)), (std::vector<std::string>{"three\n"}));
    EXPECT_EQ(Texts(store.Get(0, 2)), (std::vector<std::string>{"one\n", "two\n"}));
    EXPECT_FALSE(store.IsEndPos(2));
    EXPECT_TRUE(store.IsEndPos(3));
    EXPECT_EQ(store.GetPos(), 1u);

    // Five are asked for but only two are left, so the request is cut to those and the position
    // stops at 3.
    EXPECT_EQ(Texts(store.GetNext(5)), (std::vector<std::string>{"two\n", "three\n"}));
    EXPECT_TRUE(store.IsEnd());
    EXPECT_EQ(store.GetCountUnalized(), 0u);
    EXPECT_TRUE(store.GetNext().empty());
    EXPECT_EQ(store.GetPos(), 3u);

    // Rewinding keeps the lines: all three wait again, and the text added next becomes the fourth.
    store.Reset();
    EXPECT_EQ(store.GetCountUnalized(), 3u);
    store.AddSubject("four");
    EXPECT_EQ(store.GetCountUnalized(), 4u);
    EXPECT_TRUE(store.Get(9, 2).empty());
    store.Clear();
    EXPECT_TRUE(store.IsEnd());
    EXPECT_EQ(store.GetPos(), 0u);
    EXPECT_TRUE(store.IsEndPos(0));
}

} // namespace
} // namespace Vqa
