// The COBOL literal scanner and the layout of embedded SQL in COBOL's
// columns, through the XPath function and over a corpus with long literals.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/operations/legacy/LegacyText.h"
#include "extensions/testing/TextCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;

struct Cobol {
    Cobol() : source(testing::MakeDatabase(VQDB_DB_COBOL)), target(testing::MakeDatabase(VQDB_DB_DB2))
    {
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(target);
    }
    void Wrap() { CVQDBOptionWrapper::SetParam<Text>(source, "COBOL_FORMATTING", Text("yes")); }
    std::string Format(const std::string& text, const std::string& indent = "11")
    {
        auto run = testing::RunTextCall(context, testing::TextCall{"db:FormatCOBOLSQL($a, " + indent + ")", {text}});
        EXPECT_TRUE(run.ok) << run.logs;
        EXPECT_TRUE(run.xpathErrors.empty());
        return run.output;
    }
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;
};

std::string State(const std::string& text, int position, bool acrossLines)
{
    return legacy::IsInCOBOLStringOrCommentLiteral(Text(text), position, acrossLines).str();
}

std::string Spaces(size_t n) { return std::string(n, ' '); }

TEST(CobolScanner, StatesOfLiteralsAndComments) {
    struct Case {
        std::string text;
        int position; // -1: the end of the text
        bool acrossLines;
        std::string state;
    } cases[] = {
        {"abc", 0, true, " "},
        {"abc", 4, true, ""},
        {"abc", -2, true, ""},
        {"x = 'it''s", -1, true, "'"},       // a doubled apostrophe stays inside
        {"x = 'it''s' y", -1, true, " "},
        {"\"a\"\"b", -1, true, "\""},        // a doubled quotation mark closes and opens
        {"''x", -1, true, "'"},              // index 0 is never escaped: the first opens
        {"a '' b", -1, true, " "},           // an empty literal neither opens nor closes
        {"'a \" b", -1, true, "'"},          // the other quote inside a literal
        {"/* x", -1, true, "/*"},
        {"/* x */ y", -1, true, " "},
        {"/* 'x */ y", -1, true, " "},       // quotes inside a comment are not seen
        {"'/*' y", -1, true, " "},           // markers inside a literal are not seen
        {"x */ y", -1, true, "*/"},
        {"/* /* x */ y", -1, true, "*/"},    // out of order stays for the rest
        {"'a\nb", -1, false, " "},           // a line ends a literal when asked
        {"'a\nb", -1, true, "'"},
        {"'\xC3\xA9'", 2, true, "'"},         // positions count characters
        {"'\xC3\xA9'", 3, true, " "},
    };
    for (const Case& c : cases) {
        const int position = c.position == -1 ? static_cast<int>(legacy::Decode(c.text).size()) : c.position;
        EXPECT_EQ(State(c.text, position, c.acrossLines), c.state) << c.text << " @" << position;
    }
}

// Columns count characters; a byte that is no character survives as itself.
TEST(CobolScanner, TextsAsCharacters) {
    for (const std::string& text : {std::string("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), std::string("x\xFFy\xC3"),
                                    std::string("\xC0\xAF\xED\xA0\x80"), std::string()})
        EXPECT_EQ(legacy::Encode(legacy::Decode(text)), text);
    EXPECT_EQ(legacy::Decode("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80").size(), 4u);
    EXPECT_EQ(legacy::Decode("x\xFFy").size(), 3u);
}

TEST(CobolScanner, LineBreaksInsideLiteralsAndCommentsAreTakenOut) {
    EXPECT_EQ(legacy::RemoveEOLFromCOBOLStringLiterals(Text("SELECT 'AB\n   CD' FROM T")).str(), "SELECT 'ABCD' FROM T");
    EXPECT_EQ(legacy::RemoveEOLFromCOBOLStringLiterals(Text("A /* one\n  \n two */\nB")).str(), "A /* onetwo */\nB");
    EXPECT_EQ(legacy::RemoveEOLFromCOBOLStringLiterals(Text("A\n  B\r\n")).str(), "A\n  B\r\n");
}

TEST(FormatCOBOLSQL, LinesInAreaBAndTheFirstLineWhereItWas) {
    Cobol c;
    EXPECT_EQ(c.Format("SELECT A\nFROM B"), "SELECT A\n" + Spaces(11) + "FROM B");
    EXPECT_EQ(c.Format("SELECT A\nFROM B\n"), "SELECT A\n" + Spaces(11) + "FROM B\n");
    EXPECT_EQ(c.Format("  SELECT A", "20"), "  SELECT A");
    EXPECT_EQ(c.Format("A\nB", "0"), "A\n" + Spaces(11) + "B");
    EXPECT_EQ(c.Format("A\nB", "5"), "A\n" + Spaces(11) + "B");
    EXPECT_EQ(c.Format("A\nB", "14.7"), "A\n" + Spaces(14) + "B");
    EXPECT_EQ(c.Format("A\nB", "number('x')"), "A\n" + Spaces(11) + "B");
    EXPECT_EQ(c.Format("A\n" + Spaces(15) + "B"), "A\n" + Spaces(15) + "B");
    EXPECT_EQ(c.Format("A\n  ** note\nB", "20"), "A\n" + Spaces(6) + "** note\n" + Spaces(20) + "B");
    EXPECT_EQ(c.Format("A\n * no comment"), "A\n" + Spaces(11) + "* no comment");
    EXPECT_EQ(c.Format("A\n\n\nB"), "A\n" + Spaces(11) + "B");
    EXPECT_EQ(c.Format("A\n   \nB"), "A\n" + Spaces(11) + "\n" + Spaces(11) + "B");
    EXPECT_EQ(c.Format("SELECT 'AB\n   CD' FROM T"), "SELECT 'ABCD' FROM T");
    EXPECT_EQ(c.Format("   "), "  ");
    EXPECT_EQ(c.Format(""), "");
}

TEST(FormatCOBOLSQL, LongLinesBreakOnlyWhenAsked) {
    const std::string fits = std::string(59, 'A') + " B"; // 61 characters: ends in column 72
    const std::string over = std::string(60, 'A') + " B"; // 62 characters
    Cobol plain;
    EXPECT_EQ(plain.Format("X\n" + over), "X\n" + Spaces(11) + over);
    Cobol c;
    c.Wrap();
    EXPECT_EQ(c.Format("X\n" + fits), "X\n" + Spaces(11) + fits);
    EXPECT_EQ(c.Format("X\n" + over), "X\n" + Spaces(11) + std::string(60, 'A') + "\n" + Spaces(11) + "B");
    // A comma goes to the start of the next line.
    EXPECT_EQ(c.Format("X\n" + std::string(55, 'A') + "," + std::string(10, 'B')),
              "X\n" + Spaces(11) + std::string(55, 'A') + "\n" + Spaces(11) + "," + std::string(10, 'B'));
    // The limit inside a literal: broken before it.
    const std::string literal = "WHERE NAME = '" + std::string(55, 'x') + "'";
    EXPECT_EQ(c.Format("X\n" + literal),
              "X\n" + Spaces(11) + "WHERE NAME =\n" + Spaces(11) + "'" + std::string(55, 'x') + "'");
    // A literal at the start of the body: broken after its closing quote.
    const std::string first = "'" + std::string(65, 'y') + "'";
    EXPECT_EQ(c.Format("X\n" + first + " , B"), "X\n" + Spaces(11) + first + "\n" + Spaces(11) + ", B");
}

TEST(FormatCOBOLSQL, ALineWithoutABreakIsWrittenOnceUnbroken) {
    Cobol c;
    c.Wrap();
    const std::string word = std::string(80, 'W');
    EXPECT_EQ(c.Format("X\n" + word + "\nY"), "X\n" + Spaces(11) + word + "\n" + Spaces(11) + "Y");
    const std::string literal = "'" + std::string(70, 'z') + "'";
    EXPECT_EQ(c.Format("X\n" + literal + "\nY"), "X\n" + Spaces(11) + literal + "\n" + Spaces(11) + "Y");
    const std::string open = "'" + std::string(70, 'z');
    const std::string once = c.Format("X\n" + open + "\nY");
    EXPECT_EQ(once.find(std::string(70, 'z')), once.rfind(std::string(70, 'z')));
    EXPECT_EQ(c.Format("X\n," + word), "X\n" + Spaces(11) + "," + word);
    EXPECT_EQ(c.Format("X\n" + Spaces(80) + "A B"), "X\n" + Spaces(80) + "A B");
}

// Every breakable line ends by column 72, later lines start in column 12 or
// further, comments in column 7; an unbreakable line is written once.
TEST(FormatCOBOLSQL, CorpusWithLongLiterals) {
    const std::string corpus =
        "EXEC SQL\n"
        "SELECT CUSTOMER_NAME, CUSTOMER_ADDRESS, CUSTOMER_CITY, CUSTOMER_ZIP, CUSTOMER_COUNTRY INTO :WS-NAME, :WS-ADDR\n"
        "** the note on the query stays a comment line whatever its length is, it is never broken at all\n"
        "FROM CUSTOMERS WHERE CUSTOMER_NOTE = 'A RATHER LONG LITERAL THAT DOES NOT FIT' AND CUSTOMER_ID = :WS-ID\n"
        "AND CUSTOMER_REMARK = 'A LITERAL SO LONG THAT IT CAN NOT FIT ON ANY LINE OF AREA B AT ALL, WHATEVER HAPPENS'\n"
        "AND X IN (1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32)\n"
        "AND UNBREAKABLE_NAME_" + std::string(70, 'Q') + "\n"
        "END-EXEC\n";
    Cobol c;
    c.Wrap();
    const std::string out = c.Format(corpus);
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    ASSERT_GT(all.size(), 8u);
    EXPECT_EQ(all[0], "EXEC SQL");
    int unbreakable = 0, longLiteral = 0;
    for (size_t i = 1; i < all.size(); ++i) {
        const std::string& l = all[i];
        const size_t text = l.find_first_not_of(' ');
        if (l.compare(text, 2, "**") == 0) {
            EXPECT_EQ(text, 6u) << l;
            continue;
        }
        EXPECT_GE(text, 11u) << l;
        if (l.find(std::string(70, 'Q')) != std::string::npos) {
            ++unbreakable;
            continue;
        }
        if (l.find("WHATEVER HAPPENS'") != std::string::npos) {
            ++longLiteral;
            EXPECT_EQ(l.find("'A LITERAL SO LONG"), text) << l; // the literal stands whole on its own line
            continue;
        }
        EXPECT_LE(legacy::Decode(l).size(), 72u) << l;
    }
    EXPECT_EQ(unbreakable, 1);
    EXPECT_EQ(longLiteral, 1);
    // Nothing is lost: the words are those of the corpus, in order.
    auto words = [](const std::string& t) {
        std::string w;
        for (char ch : t)
            if (ch != ' ' && ch != '\n')
                w += ch;
        return w;
    };
    EXPECT_EQ(words(out), words(corpus));
}

} // namespace
} // namespace xsltwrap
