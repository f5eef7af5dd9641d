// The mysql client's backslash before a blank (or a lone carriage return), a
// command it does not know and keeps as text of its statement, kept apart
// from the mark of a command it takes by its name until the scanner is given
// the text.
#include "reading/scripts/UnknownCommands.h"

#include "reading/scripts/Delimiters.h"
#include "reading/scripts/SqlMode.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// The text with the run's word shown as "@".
std::string Shown(std::string text)
{
    const std::string& word = reading::UnknownCommandBlankWord();
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        text.replace(at, word.size(), "@");
    return text;
}

struct BlankCase {
    const char* label;
    const char* script;
    const char* setAside;        // "@" for the word
    const char* back = nullptr;  // the text given back, where not the script
};

// Each script read as the mariadb client 10.11 reads it (tried with
// --force): where it reports "Unknown command '\ '." (or a carriage return
// in place of the blank) the word follows the backslash, nowhere else, and a
// backslash it drops at a line's end is a blank.
const BlankCase kBlankCases[] = {
    {"in a trigger's body under another delimiter",
     "DELIMITER ;;\nCREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\ NEW.s = 1; END;;\nDELIMITER ;\n",
     "DELIMITER ;;\nCREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN SE\\@ NEW.s = 1; END;;\nDELIMITER ;\n"},
    {"in a versioned comment", "/*!50003 CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SE\\ NEW.s = 1 */;\n",
     "/*!50003 CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW SE\\@ NEW.s = 1 */;\n"},
    {"at a line's end and at the text's end", "SELECT 1 \\ \n;\nSELECT 2 \\ ", "SELECT 1 \\@ \n;\nSELECT 2 \\@ "},
    {"where no statement has begun", "\\ use db\nDELETE FROM t;\n", "\\@ use db\nDELETE FROM t;\n"},
    {"inside a statement \\c clears", "SELECT 1 \\ x \\c\n", "SELECT 1 \\@ x \\c\n"},
    {"in strings, quoted names and comments",
     "SELECT 'a\\ b', \"c\\ d\", `e\\ f`; -- \\ g\n# \\ h\n/* \\ i */ SELECT 1;\n",
     "SELECT 'a\\ b', \"c\\ d\", `e\\ f`; -- \\ g\n# \\ h\n/* \\ i */ SELECT 1;\n"},
    // The string ends at its quote where a backslash is itself.
    {"after a string that NO_BACKSLASH_ESCAPES ends at its quote",
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'C:\\' \\ ;\nSET sql_mode = '';\nSELECT 'C:\\' \\ ';\n",
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\nSELECT 'C:\\' \\@ ;\nSET sql_mode = '';\nSELECT 'C:\\' \\ ';\n"},
    {"the arguments of the client's commands",
     "SELECT 1 \\! echo \\ a\n;\nsystem echo \\ b\nDELIMITER \\ \n", "SELECT 1 \\! echo \\ a\n;\nsystem echo \\ b\nDELIMITER \\ \n"},
    {"a backslash the one before it takes", "SELECT 1 \\\\ ;\n", "SELECT 1 \\\\ ;\n"},
    {"the client's other commands it does not know", "SELECT 1 \\j \\0 \\\t \\';\n",
     "SELECT 1 \\j \\0 \\\t \\';\n"},
    // A carriage return no line feed follows it reads as a character of
    // the line ("Unknown command '\^M'.").
    {"before a lone carriage return", "SELECT 1 \\\rx;\nSELECT 2 \\\r\r\n;\n", "SELECT 1 \\@\rx;\nSELECT 2 \\@\r\r\n;\n"},
    // It drops one at a line's end and sends the statement without it.
    {"a backslash at a line's end", "INSERT INTO t VALUES (1) \\\n;\nINSERT INTO t VALUES (2) \\\r\n;\n\\\nSELECT 3 \\",
     "INSERT INTO t VALUES (1)  \n;\nINSERT INTO t VALUES (2)  \r\n;\n \nSELECT 3  ",
     "INSERT INTO t VALUES (1)  \n;\nINSERT INTO t VALUES (2)  \r\n;\n \nSELECT 3  "},
    // Where no statement has begun too, before a command by its name.
    {"a backslash at a line's end between statements",
     "SELECT 1; \\\n\\\nuse db\n  \\\r\nDELIMITER ;;\nSELECT 2 \\ ;;\n\\",
     "SELECT 1;  \n \nuse db\n   \r\nDELIMITER ;;\nSELECT 2 \\@ ;;\n ",
     "SELECT 1;  \n \nuse db\n   \r\nDELIMITER ;;\nSELECT 2 \\ ;;\n "},
    {"a backslash at a line's end in a string or a comment", "SELECT 'a\\\nb'; -- c \\\n/* \\\n*/\n",
     "SELECT 'a\\\nb'; -- c \\\n/* \\\n*/\n"},
    {"none", "SELECT 1;\n", "SELECT 1;\n"},
};

} // namespace

TEST(UnknownCommandBlanks, OnlyWhereTheClientReadsACommandItDoesNotKnowIsTheBlankSetAside)
{
    for (const BlankCase& c : kBlankCases) {
        SCOPED_TRACE(c.label);
        const std::string setAside = reading::BlanksOfUnknownCommandsSetAside(c.script);
        EXPECT_EQ(Shown(setAside), c.setAside);
        std::vector<std::size_t> blanks;
        std::vector<std::size_t> offsets;
        EXPECT_EQ(reading::BlanksOfUnknownCommandsBack(setAside, blanks, offsets), c.back != nullptr ? c.back : c.script);
        std::vector<std::size_t> expected;
        const std::string shown = c.setAside;
        for (std::size_t at = shown.find('@'), k = 0; at != std::string::npos; at = shown.find('@', at + 1), ++k)
            expected.push_back(at - k);
        EXPECT_EQ(blanks, expected);
    }
}

// The readings between the two read the word as the client's command it
// does not know: the mark of a command the client takes by its name is
// written before that name alone, and is never given a break.
TEST(UnknownCommandBlanks, TheMarkOfACommandByItsNameStaysAndOnlyTheSourcesBlanksAreBroken)
{
    const std::string script = "system touch x\n\\ system touch y;\nDELIMITER //\nSELECT 'a\\\\' \\ //\nDELIMITER ;\n";
    std::string text = reading::ReadableDelimiters(reading::BlanksOfUnknownCommandsSetAside(script), true);
    std::vector<std::size_t> backslashes;
    text = reading::StringsOfTheirSqlMode(text, false, &backslashes);
    std::vector<std::size_t> blanks;
    text = reading::BlanksOfUnknownCommandsBack(text, blanks, backslashes);
    EXPECT_EQ(text, "\\ system touch x\n\\ system touch y;\nDELIMITER //\nSELECT 'a\\\\' \\ //\nDELIMITER ;\n");
    EXPECT_EQ(blanks, (std::vector<std::size_t>{text.find("\\ system touch y") + 1, text.find("' \\ //") + 3}));
}

// Offsets of the text after a word are moved with its bytes.
TEST(UnknownCommandBlanks, OffsetsAfterAWordMoveWithTheirBytes)
{
    const std::string script = "SELECT 'a' \\ , 'b\\\\' \\ , 'c\\\\';\n";
    const std::string setAside = reading::BlanksOfUnknownCommandsSetAside(script);
    std::vector<std::size_t> offsets = {setAside.find("'a'"), setAside.find("b\\\\") + 1, setAside.find("c\\\\") + 1};
    std::vector<std::size_t> blanks;
    EXPECT_EQ(reading::BlanksOfUnknownCommandsBack(setAside, blanks, offsets), script);
    EXPECT_EQ(offsets, (std::vector<std::size_t>{script.find("'a'"), script.find("b\\\\") + 1, script.find("c\\\\") + 1}));
    EXPECT_EQ(blanks, (std::vector<std::size_t>{script.find("\\ ,") + 1, script.find("\\ ,", 14) + 1}));
}
