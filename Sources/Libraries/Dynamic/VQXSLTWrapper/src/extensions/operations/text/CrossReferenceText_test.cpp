// Tilde escapes in the literals of cross-reference files.
#include <gtest/gtest.h>

#include <string>

#include "extensions/operations/text/CrossReferenceText.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

// Checks the in-place escaping of double-quoted literals and the file reading that applies it.
// Escaped takes its text by value, so a test can pass a string literal and compare the changed
// copy. The reading tests write small files to a temporary directory and expect an empty string
// for any path that is refused or cannot be read.
std::string Escaped(std::string text)
{
    UnicodeEscapeNonDisplayedSymbols(text);
    return text;
}

TEST(CrossReferenceText, LiteralsGetTildeEscapes) {
    EXPECT_EQ(Escaped("x=\"a\tb\"\ty"), "x=\"a~tb\"\ty");
    EXPECT_EQ(Escaped("\"a\nb\"\n"), "\"a~u000ab\"\n");
    EXPECT_EQ(Escaped("\"\b\f\r\x7f\""), "\"~b~f~u000d~u007f\"");
    // Bytes are read one at a time as Windows-1252, so a two-byte UTF-8 character gives two
    // escapes.
    EXPECT_EQ(Escaped("\"\xC3\xA9\""), "\"~u00c3~u00a9\"");
    // 0x80 is the euro sign, U+20AC; 0x81 has no character in the code page and gives 0000.
    EXPECT_EQ(Escaped("\"\x80\x81\""), "\"~u20ac~u0000\"");
    // "~" before a quote keeps the literal open; "~~" before it closes it.
    EXPECT_EQ(Escaped("\"a~\"\tb\"\t"), "\"a~\"~tb\"\t");
    EXPECT_EQ(Escaped("\"a~~\"\t\"\t\""), "\"a~~\"\t\"~t\"");
    EXPECT_EQ(Escaped("no literal\t"), "no literal\t");
    // Without a closing quote there is no literal, so the tab stays.
    EXPECT_EQ(Escaped("\"open\t"), "\"open\t");
}

TEST(CrossReferenceText, OnlyCrossReferenceFilesAreRead) {
    morvane::testing::TempDir dir;
    const auto xref = dir.write("a.XREF.XML", "<x v=\"1\t2\"/>\n");
    const auto plain = dir.write("a.xml", "<x v=\"1\t2\"/>\n");
    EXPECT_EQ(ReplaceXMLInvalidSymbols(xref.string()), "<x v=\"1~t2\"/>\n");
    EXPECT_EQ(ReplaceXMLInvalidSymbols(plain.string()), "");
    EXPECT_EQ(ReplaceXMLInvalidSymbols("<Error/>"), "");
    EXPECT_EQ(ReplaceXMLInvalidSymbols(""), "");
    EXPECT_EQ(ReplaceXMLInvalidSymbols((dir / "missing.xref.xml").string()), "");
    EXPECT_EQ(ReplaceXMLInvalidSymbols(dir.write("empty.xref.xml", "").string()), "");
    // A file longer than one read block is read whole.
    std::string big(70000, 'x');
    big += "\"\t\"";
    EXPECT_EQ(ReplaceXMLInvalidSymbols(dir.write("big.xref.xml", big).string()), std::string(70000, 'x') + "\"~t\"");
}

} // namespace
} // namespace xsltwrap
