// The markers that carry a script's control bytes across its XML body: what
// is marked reads back as the text was, whatever the text holds (the
// markers' own spelling too), the marked text holds nothing XML 1.0
// refuses or its reader rewrites, and no marker word the source spelt.
#include "texthelpers/ControlBytes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

using morvane_scripts::MarkControlBytes;
using morvane_scripts::RestoreSourceLetters;
using morvane_scripts::UnmarkControlBytes;

TEST(ScriptControlBytes, MarkedTextReadsBackAsItWasAndHoldsNoByteXmlChanges)
{
    std::string every;
    for (int c = 1; c < 0x100; ++c)
        every += static_cast<char>(c);
    const std::string texts[] = {
        "",
        "plain text\twith tab\nand line feed",
        "'a\fb\vc\bd\x01" "e\x1b" "f\rg\r\nh'",
        every,
        // A text that spells a marker, a half marker or the prefix alone.
        "MORVANE_CONTROL_BYTE_0C_REPLACER",
        "xMORVANE_CONTROL_BYTE_0C_REPLACERy\fMORVANE_CONTROL_BYTE_4D_REPLACER",
        "MORVANE_CONTROL_BYTE_0C",
        "MORVANE_CONTROL_BYTE_",
        "MORVANE_CONTROL_BYTE_ZZ_REPLACER",
        "MORVANE_DATA_LINK_ESCAPE_REPLACER\x10",
        // The words that stay marked up to the converted text, as the source
        // may spell them (in any case), and the words of the letters.
        "MORVANE_NONCHARACTER_FFFE_REPLACER MORVANE_NONCHARACTER_FFFF_REPLACER",
        "morvane_nonCHARACTER_fffe_replacer Morvane_x mORVANE_",
        "MORVANE_SOURCE_LETTER_M_REPLACER morvane_source_letter_m_replacerORVANE_",
        "MORVANE_NUL_BYTE_REPLACER mORVANE_nul_BYTE_REPLACER",
        "'C:\\dir\\' MORVANE_LITERAL_BACKSLASH_REPLACER mORVANE_literal_BACKSLASH_REPLACER\\",
        "SELECT (1 MORVANE_BRACKET_CLOSE_REPLACER mORVANE_bracket_CLOSE_REPLACER;;",
        "BEGIN ATOMIC SELECT 1; MORVANE_BLOCK_END_REPLACER morvane_block_END_replacer \\r",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(text));
        const std::string marked = MarkControlBytes(text);
        const std::string unmarked = UnmarkControlBytes(marked);
        EXPECT_EQ(RestoreSourceLetters(unmarked), text);
        for (unsigned char c : marked)
            EXPECT_TRUE(c >= 0x20 || c == '\t' || c == '\n' || c == 0x10) << static_cast<int>(c);
        // What the parser reads holds no marker word the source spelt, in
        // no case: every one it holds stands for its character.
        std::string folded = unmarked;
        for (char& c : folded)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (const char* word : {"MORVANE_NONCHARACTER_FFFE_REPLACER", "MORVANE_NONCHARACTER_FFFF_REPLACER",
                                 "MORVANE_DATA_LINK_ESCAPE_REPLACER", "MORVANE_CONTROL_BYTE_", "MORVANE_NUL_BYTE_REPLACER",
                                 "MORVANE_LITERAL_BACKSLASH_REPLACER", "MORVANE_BRACKET_CLOSE_REPLACER",
                                 "MORVANE_BLOCK_END_REPLACER"})
            EXPECT_EQ(folded.find(word), std::string::npos) << word;
    }
    // U+FFFE and U+FFFF stay marked for the converted text.
    EXPECT_EQ(MarkControlBytes("a\xEF\xBF\xBE" "b\xEF\xBF\xBF" "c\xEF\xBF\xBD"),
              "aMORVANE_NONCHARACTER_FFFE_REPLACERbMORVANE_NONCHARACTER_FFFF_REPLACERc\xEF\xBF\xBD");
    EXPECT_EQ(UnmarkControlBytes("aMORVANE_NONCHARACTER_FFFE_REPLACER"), "aMORVANE_NONCHARACTER_FFFE_REPLACER");
    // A NUL byte crosses as a word of its own, which stays for the
    // converter (the texts on the way end at a NUL); one the source spelt
    // is no such word.
    EXPECT_EQ(MarkControlBytes(std::string("a\0b\0", 4)), "aMORVANE_NUL_BYTE_REPLACERbMORVANE_NUL_BYTE_REPLACER");
    EXPECT_EQ(UnmarkControlBytes("aMORVANE_NUL_BYTE_REPLACERb"), "aMORVANE_NUL_BYTE_REPLACERb");
    EXPECT_EQ(UnmarkControlBytes(MarkControlBytes("MORVANE_NUL_BYTE_REPLACER")).find("MORVANE_NUL_BYTE_REPLACER"), std::string::npos);
    // The backslashes listed cross as a word of letters, the others as
    // themselves; the converted text gets them back.
    const std::string path = "SELECT 'C:\\d\\', '\\\f';";
    const std::string marked = MarkControlBytes(path, {10, 12});
    EXPECT_EQ(marked, "SELECT 'C:MORVANE_LITERAL_BACKSLASH_REPLACERdMORVANE_LITERAL_BACKSLASH_REPLACER', "
                      "'\\MORVANE_CONTROL_BYTE_0C_REPLACER';");
    EXPECT_EQ(RestoreSourceLetters(UnmarkControlBytes(marked)), path);
    // A ")" given to the scanner before a delimiter crosses as a word
    // after a blank (one for each bracket), and reads back as nothing.
    const std::string open = "CREATE PROCEDURE p() SELECT ((1;;\nSELECT 2;;";
    const std::string closed = MarkControlBytes(open, {}, {}, {31, 31});
    EXPECT_EQ(closed, "CREATE PROCEDURE p() SELECT ((1 MORVANE_BRACKET_CLOSE_REPLACER MORVANE_BRACKET_CLOSE_REPLACER;;"
                      "\nSELECT 2;;");
    EXPECT_EQ(RestoreSourceLetters(UnmarkControlBytes(closed)), open);
    // An END given to the scanner before psql's \r crosses as a word after
    // a blank too, after the ")"s given at the same place, and reads back
    // as nothing.
    const std::string body = "CREATE FUNCTION f() BEGIN ATOMIC SELECT (1; \\r\nSELECT 2;";
    const std::string ended = MarkControlBytes(body, {}, {}, {44}, {44});
    EXPECT_EQ(ended, "CREATE FUNCTION f() BEGIN ATOMIC SELECT (1;  MORVANE_BRACKET_CLOSE_REPLACER "
                     "MORVANE_BLOCK_END_REPLACER\\r\nSELECT 2;");
    EXPECT_EQ(RestoreSourceLetters(UnmarkControlBytes(ended)), body);
    // Text that was never marked keeps what is no marker.
    EXPECT_EQ(UnmarkControlBytes("MORVANE_CONTROL_BYTE_0CX_REPLACER"), "MORVANE_CONTROL_BYTE_0CX_REPLACER");
    EXPECT_EQ(UnmarkControlBytes("a MORVANE_CONTROL_BYTE_0C_REPLACER b"), "a \f b");
}

} // namespace
