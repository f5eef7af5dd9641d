// Short texts packed on a shelf read back as they were given, before the
// dictionary is made and after, whatever their lines hold; a damaged one,
// or one of another shelf, reads back as nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/PackedText.h"
#include "encoding/ShortTextShelf.h"

namespace {

// A CREATE TABLE's tree as the parser writes it, its tokens on `line` on.
std::string Statement(int table, int line)
{
    std::string text = "<script_statement><sql_statement><create_table_statement><create_table_clause>";
    for (int column = 0; column < 6; ++column)
        text += "<column_definition><identifier><T__IDENT type=\"TOKEN\" line=\"" + std::to_string(line + column) + "\">c" +
                std::to_string(column) + "_" + std::to_string(table) + "</T__IDENT></identifier><T__SPACE type=\"TOKEN\">\n    " +
                "</T__SPACE><data_type><type_words><T__IDENT type=\"TOKEN\" line=\"" + std::to_string(line + column) +
                "\">integer</T__IDENT></type_words></data_type></column_definition>";
    return text + "</create_table_clause></create_table_statement></sql_statement></script_statement>";
}

} // namespace

TEST(ShortTextShelf, TextsReadBackAsTheyWereGivenBeforeAndAfterTheDictionaryIsMade)
{
    // Each line below is a text whose lines (` line="..."`) either step as
    // plain numbers do or must be kept as they are written.
    const std::vector<std::string> odd = {
        "",
        std::string("a NUL") + '\0' + " byte <x line=\"3\"/>",
        "<x line=\"0\"/><y line=\"0\"/>",                     // a line 0, twice
        "<x line=\"90\"/><y line=\"7\"/><z line=\"90\"/>",    // lines going back
        "<x line=\"007\"/>",                                 // a leading zero
        "<x line=\"-4\"/>",                                  // a sign
        "<x line=\"+4\"/>",
        "<x line=\"1234567890123456789\"/>",                 // past 18 digits
        "<x line=\"999999999999999999\"/><y line=\"1\"/>",   // 18 digits, back to 1
        "<x line=\"\"/>",
        "<x line=\"12",                                      // cut in the number
        "<x line=\"",                                        // cut after the quote
        "<x line=\"12 \"/>",
        "<x line=\" line=\"5\"/>",                           // a line inside a line
        "text line=\"5\" as a value",                        // not in a tag
        "<x line='5'/><y  line=\"6\"/><z line =\"7\"/>",      // other spellings
    };
    Vqe::ShortTextShelf shelf;
    std::vector<std::string> texts, packed;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& text : odd)
            texts.push_back(text);
        // Enough statements to make the dictionary in the first round.
        for (int table = 0; table < 60; ++table)
            texts.push_back(Statement(round * 100 + table, 1000 * round + 10 * table + 1));
        if (round == 0) {
            for (const std::string& text : texts) {
                packed.emplace_back();
                ASSERT_TRUE(shelf.Pack(text, packed.back()));
            }
            EXPECT_TRUE(shelf.Learned());
        }
    }
    // One far past the dictionary's size, and the rest after it was made.
    texts.push_back(std::string(3 * Vqe::ShortTextShelf::kDictionaryBytes, 'x') + Statement(1, 1));
    for (std::size_t i = packed.size(); i < texts.size(); ++i) {
        packed.emplace_back();
        ASSERT_TRUE(shelf.Pack(texts[i], packed.back()));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string back = "stale";
        EXPECT_TRUE(shelf.Unpack(packed[i], back)) << i;
        EXPECT_EQ(back, texts[i]) << i;
    }
}

TEST(ShortTextShelf, AStatementLikeTheFirstOnesPacksToAFractionOfItsSizeAlone)
{
    Vqe::ShortTextShelf shelf;
    std::string packed;
    for (int table = 0; !shelf.Learned() && table < 1000; ++table)
        ASSERT_TRUE(shelf.Pack(Statement(table, 10 * table + 1), packed));
    ASSERT_TRUE(shelf.Learned());
    const std::string later = Statement(5000, 70001);
    std::string alone;
    ASSERT_TRUE(shelf.Pack(later, packed));
    ASSERT_TRUE(Vqe::PackShort(later, alone));
    EXPECT_LT(packed.size() * 3, alone.size()) << packed.size() << " against " << alone.size();
}

TEST(ShortTextShelf, ADamagedTextOrOneOfAnotherShelfReadsBackAsNothing)
{
    Vqe::ShortTextShelf shelf, other;
    std::string first, learned;
    ASSERT_TRUE(shelf.Pack(Statement(0, 1), first));
    for (int table = 1; !shelf.Learned(); ++table)
        ASSERT_TRUE(shelf.Pack(Statement(table, 10 * table + 1), learned));
    // Packed alone: another shelf reads it too; packed against this
    // shelf's dictionary: only this one does.
    std::string back;
    EXPECT_TRUE(other.Unpack(first, back));
    EXPECT_EQ(back, Statement(0, 1));
    EXPECT_FALSE(other.Unpack(learned, back));
    EXPECT_TRUE(back.empty());
    const std::vector<std::string> damaged = {
        "",
        "x",
        first.substr(0, 1),
        first.substr(0, first.size() / 2),
        learned.substr(0, learned.size() - 1),
        "a" + std::string("not a packed text"),
        "q" + first.substr(1),
    };
    for (const std::string& text : damaged) {
        back = "stale";
        EXPECT_FALSE(shelf.Unpack(text, back)) << text.size();
        EXPECT_TRUE(back.empty());
    }
    // A stepped text whose step was damaged into no number.
    std::string stepped;
    Vqe::ShortTextShelf plain;
    ASSERT_TRUE(plain.Pack("<x line=\"4\"/>", stepped));
    ASSERT_EQ(stepped[0], 'A');
    std::string bad;
    ASSERT_TRUE(Vqe::PackShort("<x line=\"4x\"/>", bad));
    EXPECT_FALSE(plain.Unpack("A" + bad, back));
    EXPECT_TRUE(back.empty());
    ASSERT_TRUE(Vqe::PackShort("<x line=\"-4\"/>", bad));
    EXPECT_FALSE(plain.Unpack("A" + bad, back));  // a line before 0
    EXPECT_TRUE(back.empty());
}
