// The notes of flagged and dropped statements in a converted MySQL-family
// script, where the mysql client's reader puts them: texts whose notes the
// rules' reading placed outside a versioned comment or a string, and the
// client reads inside one.
#include "reading/scripts/ConverterNotes.h"

#include "reading/scripts/MySqlText.h"

#include "texthelpers/ScriptStatements.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What the client reads in `script`: the statements it sends (their text,
// blanks at the ends left out, each read in the sql_mode the statements
// before it set), and whether every note of the conversion
// that begins a line is a comment of its own outside every versioned
// comment.
struct Read {
    std::vector<std::string> sent;
    bool notesAreComments = true;
};

Read ClientRead(const std::string& script)
{
    Read read;
    std::vector<std::size_t> notes;
    for (const char* head : {"-- Unconverted statement", "-- Statement of the source dropped"})
        for (std::size_t at = script.find(head); at != std::string::npos; at = script.find(head, at + 1))
            if (at == 0 || script[at - 1] == '\n' || script[at - 1] == '\r')
                notes.push_back(at);
    std::vector<std::pair<std::size_t, std::size_t>> comments, versioned;
    std::size_t openAt = std::string::npos;
    VQDB::MySqlClientReader reader(script);
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) {
        if (mark.kind == VQDB::MySqlMarkKind::Comment)
            comments.emplace_back(mark.start, mark.end);
        else if (mark.kind == VQDB::MySqlMarkKind::VersionedOpen)
            openAt = mark.start;
        else if (mark.kind == VQDB::MySqlMarkKind::VersionedClose && openAt != std::string::npos) {
            versioned.emplace_back(openAt, mark.end);
            openAt = std::string::npos;
        }
    });
    reading::SqlModeQuoting mode;
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            continue;
        mode = reading::QuotingAfterStatement(script, unit.start, unit.end, mode);
        reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        std::string text = script.substr(unit.start, unit.end - unit.start);
        text.erase(0, text.find_first_not_of(" \n"));
        text.erase(text.find_last_not_of(" \n") + 1);
        read.sent.push_back(text);
    }
    if (openAt != std::string::npos)
        versioned.emplace_back(openAt, script.size());
    for (std::size_t note : notes) {
        bool comment = false;
        for (const auto& [start, end] : comments)
            comment = comment || start == note;
        for (const auto& [start, end] : versioned)
            if (start < note && note < end)
                comment = false;
        read.notesAreComments = read.notesAreComments && comment;
    }
    return read;
}

struct NoteCase {
    const char* label;
    const char* script;
    const char* written;  // nullptr: the script as it is
    std::vector<std::string> sent;
};

const NoteCase kNotes[] = {
    // The rules read the versioned comment as closed by the "*/" after the
    // note; the client reads that "*/" and the ";" as the note's, and sends
    // the INSERT inside the comment, which the server refuses.
    {"a note in a versioned comment, its close on its line",
     "/*!50000 -- Unconverted statement (line 2), needs manual work: a command of the client: \\! id */;\n"
     "INSERT INTO t VALUES ('1');\n",
     "/*!50000 */;\n-- Unconverted statement (line 2), needs manual work: a command of the client: \\! id\n\n"
     "INSERT INTO t VALUES ('1');\n",
     {"/*!50000 */", "INSERT INTO t VALUES ('1')"}},
    {"MariaDB's own versioned comment",
     "/*M!100000 -- Statement of the source dropped: USE v */;\nINSERT INTO t VALUES ('2');\n",
     "/*M!100000 */;\n-- Statement of the source dropped: USE v\n\nINSERT INTO t VALUES ('2');\n",
     {"/*M!100000 */", "INSERT INTO t VALUES ('2')"}},
    // The client closes the comment after the note's lines: the note goes
    // after the close.
    {"a note of several lines in a versioned comment closed after it",
     "/*!40000 -- Unconverted statement (line 4), needs manual work: a privilege:\n-- GRANT ALL ON v.* TO u\n*/;\n"
     "INSERT INTO t VALUES ('3');\n",
     "/*!40000 */;\n-- Unconverted statement (line 4), needs manual work: a privilege:\n-- GRANT ALL ON v.* TO u\n\n"
     "INSERT INTO t VALUES ('3');\n",
     {"/*!40000 */", "INSERT INTO t VALUES ('3')"}},
    // Other text after the hidden close may be the note's: nothing of it is
    // made to run, and the statement the client reads there is flagged.
    {"a hidden close with text after it",
     "/*!50000 -- Unconverted statement (line 2), needs manual work: x */ DROP TABLE keepme;\n"
     "INSERT INTO t VALUES ('4');\n",
     nullptr, {}},
    // The client takes a backslash as an escape (the rules did not): the
    // note stands inside a string to it, and so do the statements after.
    {"a note in a string",
     "INSERT INTO t VALUES ('a\\');\n"
     "-- Unconverted statement (line 2), needs manual work: y:\n-- DROP TABLE keepme;\n"
     "INSERT INTO t VALUES ('b');\n",
     nullptr, {}},
    // In the sql_mode the script sets, the string ends where the rules
    // read it: nothing changes.
    {"a backslash under NO_BACKSLASH_ESCAPES",
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\nINSERT INTO t VALUES ('a\\');\n"
     "-- Unconverted statement (line 3), needs manual work: z:\n-- DROP TABLE keepme;\nINSERT INTO t VALUES ('b');\n",
     "SET sql_mode = 'NO_BACKSLASH_ESCAPES';\nINSERT INTO t VALUES ('a\\');\n"
     "-- Unconverted statement (line 3), needs manual work: z:\n-- DROP TABLE keepme;\nINSERT INTO t VALUES ('b');\n",
     {"SET sql_mode = 'NO_BACKSLASH_ESCAPES'", "INSERT INTO t VALUES ('a\\')", "INSERT INTO t VALUES ('b')"}},
    // Notes where the client reads them, and a value that quotes a note's
    // words, stay.
    {"notes in their places",
     "INSERT INTO t VALUES ('see -- Unconverted statement (line 1)');\n"
     "-- Unconverted statement (line 2), needs manual work: w:\n-- /*!50000 DELETE FROM t */;\n"
     "/*!40101 SET NAMES utf8mb4 */;\n-- Statement of the source dropped: USE v\nINSERT INTO t VALUES ('c');\n",
     "INSERT INTO t VALUES ('see -- Unconverted statement (line 1)');\n"
     "-- Unconverted statement (line 2), needs manual work: w:\n-- /*!50000 DELETE FROM t */;\n"
     "/*!40101 SET NAMES utf8mb4 */;\n-- Statement of the source dropped: USE v\nINSERT INTO t VALUES ('c');\n",
     {"INSERT INTO t VALUES ('see -- Unconverted statement (line 1)')", "/*!40101 SET NAMES utf8mb4 */",
      "INSERT INTO t VALUES ('c')"}},
};

TEST(ConverterNotes, ANoteStandsWhereTheClientReadsItAsACommentOfItsOwn)
{
    for (const NoteCase& c : kNotes) {
        SCOPED_TRACE(c.label);
        const std::optional<std::string> moved = reading::NotesWhereTheClientReadsThem(c.script);
        EXPECT_EQ(moved.has_value(), c.written == nullptr || std::string(c.written) != c.script);
        const std::string written = moved.value_or(c.script);
        if (c.written) {
            EXPECT_EQ(written, c.written);
        }
        const Read read = ClientRead(written);
        EXPECT_EQ(read.sent, c.sent) << written;
        EXPECT_TRUE(read.notesAreComments) << written;
        // Each note is there still, as a note or within a flagged text.
        EXPECT_TRUE(written.find("needs manual work") != std::string::npos ||
                    written.find("Statement of the source dropped") != std::string::npos)
            << written;
    }
}

// A statement flagged whole shows its lines behind comment marks, a
// carriage return ending a line as it does in the written script, under a
// note that says why.
TEST(ConverterNotes, AStatementFlaggedWholeShowsEveryLineBehindCommentMarks)
{
    std::vector<std::string> flagged;
    const std::string written =
        reading::NotesWhereTheClientReadsThem("INSERT INTO t VALUES ('a\\');\r-- Unconverted statement (line 2), needs "
                                              "manual work: y\nINSERT INTO t VALUES ('b');\nSELECT 'c';\n",
                                              &flagged)
            .value_or("");
    EXPECT_EQ(flagged, std::vector<std::string>{"INSERT INTO t VALUES ('a\\');"});
    EXPECT_EQ(written.rfind("-- Unconverted statement, needs manual work: the mysql client reads a note of the conversion "
                            "in it inside a string",
                            0),
              0u)
        << written;
    EXPECT_NE(written.find("\n-- INSERT INTO t VALUES ('a\\');\n-- -- Unconverted statement (line 2)"), std::string::npos)
        << written;
    EXPECT_EQ(written.find('\r'), std::string::npos) << written;
    EXPECT_TRUE(ClientRead(written).sent.empty()) << written;
}

} // namespace
