/*
 * Checks the token reader from the outside: a text goes through ReadText into a token list, and
 * the tests look at token texts, locations, diagnostics and the text written back. The first test
 * does this with the system's own headers and only compares bytes; the rest use short literals,
 * where one wrong token can be pinned down. Most literals that end in a newline leave a newline
 * token last, so the last real token is reached as list.back->previous. Reading errors are
 * collected in errors, not thrown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "macro/testing/TokenTestHelpers.h"

namespace MacroPreprocessorChecker::internal {
namespace {

using testing::ReadText;

// Binary mode keeps line ends as they are on disk, which the byte comparison depends on. A file
// that can't be opened gives an empty string.
std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Also turns down carriage returns, so headers with CRLF line ends are left out of the comparison.
bool isAscii(const std::string& text)
{
    // The unsigned type matters: with a signed char the byte 0xE9 would be negative and pass the
    // test below.
    for (unsigned char c : text) {
        if (c >= 0x80 || c == '\r')
            return false;
    }
    return true;
}

// Layout keeping: every ASCII header of the system's include folder reads
// and writes back byte for byte.
TEST(TokenizerLayout, SystemHeadersWriteBackByteIdentical)
{
    std::size_t checked = 0;
    std::vector<std::string> failures;
    for (const char* folder : {"/usr/include", "/usr/include/sys", "/usr/include/linux", "/usr/include/x86_64-linux-gnu/bits",
                               "/usr/include/x86_64-linux-gnu/sys", "/usr/include/libxml2/libxml", "/usr/include/boost"}) {
        // Folders differ between systems; a missing one is passed over, and the count check at the
        // end decides whether enough was read.
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp"))
                continue;
            const std::string text = readBytes(entry.path());
            if (!isAscii(text))
                continue;
            ReadText read(text, entry.path().string());
            ++checked;
            if (read.written() != text)
                failures.push_back(entry.path().string());
        }
    }
    // Without a lower bound the test would pass on a machine with no headers, having compared
    // nothing.
    EXPECT_GT(checked, 500U);
    EXPECT_TRUE(failures.empty()) << failures.size() << " headers differ, first: " << (failures.empty() ? std::string() : failures.front() + " " + failures.back());
}

}  // namespace
}  // namespace MacroPreprocessorChecker::internal

namespace MacroPreprocessorChecker::internal {
namespace {

using testing::ReadText;
using Texts = std::vector<std::string>;

TEST(Tokenizer, BlankRunsBecomeLayoutTokens)
{
    ReadText spaces("a  b");
    ASSERT_NE(spaces.list.front->next, nullptr);
    const auto* run = dynamic_cast<const TokenSpaces*>(spaces.list.front->next);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->colDelta, 2);
    EXPECT_EQ(spaces.written(), "a  b");

    // A tab followed by a space makes two tokens, one for each kind of blank, so the order "\t "
    // can be written back.
    ReadText mixed("a\t b");
    EXPECT_NE(dynamic_cast<const TokenTabs*>(mixed.list.front->next), nullptr);
    EXPECT_EQ(mixed.list.front->next->next->text, "_SPACE_");
    EXPECT_EQ(mixed.written(), "a\t b");

    ReadText formFeed("a\fb\n");
    EXPECT_EQ(formFeed.texts(), (Texts{"a", "b"}));
    EXPECT_EQ(formFeed.written(), "a\fb\n");
}

TEST(Tokenizer, LineContinuations)
{
    ReadText plain("x; \\\ny\n");
    EXPECT_TRUE(plain.errors.empty());
    // The closing newline is the last token, so y is the one before it.
    const Token* y = plain.list.back->previous;
    ASSERT_EQ(y->text, "y");
    EXPECT_EQ(y->location.line, 1U);
    EXPECT_EQ(plain.written(), "x; \\\ny\n");

    // A blank between the backslash and the newline still continues the line, but is reported at
    // column 4, where the backslash stands counting from 1.
    ReadText spaced("x; \\ \ny\n");
    ASSERT_EQ(spaced.errors.size(), 1U);
    EXPECT_EQ(spaced.errors.front().kind, ErorrOutput::Portability);
    EXPECT_EQ(spaced.errors.front().location.col, 4U);
    EXPECT_EQ(spaced.written(), "x; \\ \ny\n");
}

TEST(Tokenizer, ByteOrderMarksAndForeignBytes)
{
    ReadText utf8("\xEF\xBB\xBFint x;");
    EXPECT_EQ(utf8.texts(), (Texts{"int", "x", ";"}));

    // The length 6 is given because the text holds zero bytes; without it the string would end
    // after "i". The code 255 in the message is the first byte, 0xFF.
    ReadText utf16(std::string("\xFF\xFEi\0\xE9\0", 6));
    ASSERT_EQ(utf16.errors.size(), 1U);
    EXPECT_NE(utf16.errors.front().message.find("character code=255"), std::string::npos);

    // 0xE9 is 233. The error also drops the "a" read before it, so the list ends up empty.
    ReadText latin1("a \xE9");
    ASSERT_EQ(latin1.errors.size(), 1U);
    EXPECT_EQ(latin1.errors.front().kind, ErorrOutput::UnhandledCharError);
    EXPECT_EQ(latin1.errors.front().message,
              "The code contains unhandled character(s) (character code=233). Neither unicode nor extended ascii is "
              "supported.");
    EXPECT_TRUE(latin1.list.empty());
}

TEST(Tokenizer, LiteralsNumbersAndPrefixes)
{
    EXPECT_EQ(ReadText("1'000").texts(), Texts{"1000"});
    // x is no encoding prefix and stays a token of its own, while u8 joins its string only when no
    // blank stands between them.
    EXPECT_EQ(ReadText("x'c'").texts(), (Texts{"x", "'c'"}));
    EXPECT_EQ(ReadText("u8\"s\"").texts(), Texts{"u8\"s\""});
    EXPECT_EQ(ReadText("u8 \"s\"").texts(), (Texts{"u8", "\"s\""}));
    // A raw string is stored as an ordinary literal: the delimiter xy is gone and the inner quote
    // gains a backslash.
    ReadText raw("R\"xy(a\"b)xy\" z");
    EXPECT_EQ(raw.texts(), (Texts{"\"a\\\"b\"", "z"}));
    EXPECT_EQ(ReadText("#include <a/b.h>").texts(), (Texts{"#", "include", "<a/b.h>"}));
    // The words after #error form a single token, blanks included.
    EXPECT_EQ(ReadText("# error two words here\n").texts(), (Texts{"#", "error", "two words here"}));
    EXPECT_EQ(ReadText("/* open\n comment").texts(), Texts{"/* open\n comment"});

    ReadText unterminated("x = \"abc\n");
    ASSERT_EQ(unterminated.errors.size(), 1U);
    EXPECT_EQ(unterminated.errors.front().kind, ErorrOutput::SyntaxError);
    EXPECT_NE(unterminated.errors.front().message.find("No pair for character (\")"), std::string::npos);
    EXPECT_TRUE(unterminated.list.empty());

    ReadText badRaw("R\"ab\ncd");
    ASSERT_EQ(badRaw.errors.size(), 1U);
    EXPECT_EQ(badRaw.errors.front().message, "Invalid newline in raw string delimiter.");
}

// A backslash at the end of a line comment continues the comment, as a
// compiler reads it: the next line is commented out, not code.
TEST(Tokenizer, ContinuedLineCommentSwallowsTheNextLine)
{
    ReadText read("a; // note \\\nb;\nc;\n");
    EXPECT_EQ(read.texts(), (Texts{"a", ";", "// note \\\nb;", "c", ";"}));
    EXPECT_EQ(read.written(), "a; // note \\\nb;\nc;\n");
}

TEST(Tokenizer, LineMarkers)
{
    ReadText line("a\nb\n# line 7\nc\n");
    const Token* c = line.list.back->previous;
    ASSERT_EQ(c->text, "c");
    EXPECT_EQ(c->location.line, 7U);

    ReadText removed("1\n2\n3\n4\n5\n# 5 \"t.c\"\nx\n");
    EXPECT_EQ(removed.texts(), (Texts{"1", "2", "3", "4", "5", "x"}));
    EXPECT_EQ(removed.list.back->previous->location.line, 5U);

    ReadText file("a\n# file \"inc.h\"\nb\n# endfile\nc\n");
    const Token* b = nullptr;
    for (const Token* t = file.list.front; t; t = t->next) {
        if (t->text == "b")
            b = t;
    }
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->location.file(), "inc.h");
    EXPECT_EQ(b->location.line, 1U);
    EXPECT_EQ(file.list.back->previous->location.file(), "t.c");
    // After endfile the outer file resumes its own count: a on 1, the file marker on 2, c on 3,
    // with b's line not counted.
    EXPECT_EQ(file.list.back->previous->location.line, 3U);
}

}  // namespace
}  // namespace MacroPreprocessorChecker::internal
