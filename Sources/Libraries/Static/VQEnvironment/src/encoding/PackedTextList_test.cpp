#include "encoding/PackedTextList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vqe::PackedTextList;

// A script's finding as the converter reports it: the line, the reason,
// the statement's whole text.
std::string Finding(int line)
{
    return "line " + std::to_string(line) +
           " - statement not converted: the grammar does not know it; it is written back as a comment and needs "
           "manual work:\nCREATE FUNCTION public.f" +
           std::to_string(line) + "(x integer) RETURNS integer\n    LANGUAGE plpgsql\n    AS $$\nBEGIN\n  RETURN x + " +
           std::to_string(line) + ";\nEND;\n$$;";
}

void ExpectReadsBack(const PackedTextList& list, const std::vector<std::string>& given)
{
    ASSERT_EQ(list.Size(), given.size());
    std::string text;
    for (std::size_t i = 0; i < given.size(); ++i) {
        ASSERT_TRUE(list.At(i, text)) << i;
        EXPECT_EQ(text, given[i]) << i;
    }
}

TEST(PackedTextList, EveryTextReadsBackAsGiven)
{
    // Empty and short texts, one of three blocks and more, every byte
    // value (NUL too), letters of two to four bytes, across many blocks;
    // read in order, then out of order (back to a block unpacked before),
    // then more added after the reads.
    std::vector<std::string> given = {"", "lost connection", std::string(PackedTextList::kBlock * 3 + 17, 'x'),
                                      "quotes \" ' \\ and letters \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"};
    std::string bytes;
    for (int c = 0; c < 256; ++c)
        bytes += static_cast<char>(c);
    given.push_back(bytes);
    for (int line = 1; line <= 3000; ++line)
        given.push_back(Finding(line));
    PackedTextList list;
    for (const std::string& text : given)
        list.Add(text);
    ExpectReadsBack(list, given);
    std::string text;
    for (const std::size_t i : {given.size() - 1, std::size_t(2), std::size_t(0), given.size() / 2, std::size_t(4)}) {
        ASSERT_TRUE(list.At(i, text));
        EXPECT_EQ(text, given[i]) << i;
    }
    given.push_back("after the reads");
    list.Add(given.back());
    ExpectReadsBack(list, given);
    list.Clear();
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.TextBytes(), 0u);
}

TEST(PackedTextList, AScriptsFindingsAreHeldPacked)
{
    PackedTextList list;
    for (int line = 1; line <= 20000; ++line)
        list.Add(Finding(line * 11));
    // They repeat their words: packed, they take a small part of their
    // bytes.
    EXPECT_GT(list.TextBytes(), 4'000'000u);
    EXPECT_LT(list.HeldBytes(), list.TextBytes() / 5);
    std::string text;
    ASSERT_TRUE(list.At(12345, text));
    EXPECT_EQ(text, Finding(12346 * 11));
}

} // namespace
