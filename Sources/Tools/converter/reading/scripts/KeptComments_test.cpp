// Block comments of a converted MySQL-family script before a line the mysql
// client takes as its own command by name, written as line comments so that
// the client keeping its comments (--comments) still takes that line. Each
// shape was tried on the mariadb client 10.11 with and without --comments
// (the e2e ClientReading rows load such scripts both ways).
#include "reading/scripts/KeptComments.h"

#include "reading/scripts/MySqlText.h"

#include "texthelpers/ScriptStatements.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// What the client that drops its comments reads in `script`: each unit's
// kind and text (a statement's with its blanks at the ends left out), and
// whether a block comment stands where no statement has begun, on a line of
// its own, right before a command it takes by name.
struct Read {
    std::vector<std::string> units;
    bool commentBeforeANamedCommand = false;
};

Read ClientRead(const std::string& script)
{
    Read read;
    std::vector<std::size_t> pending;
    VQDB::MySqlClientReader reader(script);
    reader.SetMarks([&](const VQDB::MySqlClientMark& mark) {
        if (mark.kind == VQDB::MySqlMarkKind::Comment && !mark.inStatement && script.compare(mark.start, 2, "/*") == 0)
            pending.push_back(mark.end);
    });
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        const bool named = unit.kind == VQDB::MySqlUnitKind::Delimiter ? script[unit.start] != '\\' : unit.named;
        for (std::size_t end : pending)
            read.commentBeforeANamedCommand =
                read.commentBeforeANamedCommand || (named && script.find('\n', end) < unit.start);
        pending.clear();
        std::string text = script.substr(unit.start, unit.end - unit.start);
        text.erase(0, text.find_first_not_of(" \n"));
        text.erase(text.find_last_not_of(" \n") + 1);
        const char* kind = unit.kind == VQDB::MySqlUnitKind::Statement   ? "statement "
                           : unit.kind == VQDB::MySqlUnitKind::Delimiter ? "delimiter "
                                                                          : "command ";
        read.units.push_back(kind + text);
    }
    return read;
}

std::size_t Lines(const std::string& s)
{
    std::size_t lines = 0;
    for (char c : s)
        lines += c == '\n';
    return lines;
}

struct CommentCase {
    const char* label;
    const char* script;
    const char* written;  // nullptr: the script as it is
};

const CommentCase kComments[] = {
    // The client keeping its comments sent "/* x */ DELIMITER" (refused),
    // then the body's statements one by one: the INSERT of the body ran.
    {"a block comment after a statement's delimiter on its line",
     "INSERT INTO t VALUES (1); /* x */\nDELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; INSERT INTO t VALUES (9); "
     "END;;\nDELIMITER ;\n",
     "INSERT INTO t VALUES (1); -- x */\nDELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; INSERT INTO t VALUES (9); "
     "END;;\nDELIMITER ;\n"},
    {"a block comment of several lines, a blank line after it",
     "/* a\n b */\n\nDELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\n",
     "-- a\n--  b */\n\nDELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\n"},
    // "--" is a comment before a blank only.
    {"a block comment with no blank after its opening, a line comment after it",
     "/*x*/ -- y\ndelimiter ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\ndelimiter ;\n",
     "-- x*/ -- y\ndelimiter ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\ndelimiter ;\n"},
    {"two block comments, the second over two lines",
     "/* a */ /* b\nc */\nDELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\nDELIMITER ;\n",
     "-- a */ -- b\n-- c */\nDELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\nDELIMITER ;\n"},
    // The DELIMITER line that ends a block: the client keeping its comments
    // read the rest of the script up to the next ";;" as one statement.
    {"a block comment before the DELIMITER line that ends a block",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\n/* c */\nDELIMITER ;\nINSERT INTO t VALUES (2);\n",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\n-- c */\nDELIMITER ;\nINSERT INTO t VALUES (2);\n"},
    // The client reads "/*!" inside a plain comment as a mark that the next
    // "*/" on its line clears: the comment runs on to the second "*/".
    {"a plain comment holding a versioned comment's opening",
     "/* see /*!40000 x */ y */\nDELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\nDELIMITER ;\n",
     "-- see /*!40000 x */ y */\nDELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\nDELIMITER ;\n"},
    // Another command by its name: the client keeping its comments sent
    // "/* c */ use v INSERT ..." to the server, refused, in its database.
    {"a block comment before another command by its name", "/* c */\nuse v\nINSERT INTO t VALUES (5);\n",
     "-- c */\nuse v\nINSERT INTO t VALUES (5);\n"},
    // A comment on the command's own line stays: as a line comment it would
    // take the command with it.
    {"a block comment on the line of a command by its name", "SELECT 1;\n/* a */\n/* c */ USE v;\nSELECT 2;\n",
     "SELECT 1;\n-- a */\n/* c */ USE v;\nSELECT 2;\n"},
    // What either client reads alike stays as it is.
    {"a block comment before a statement", "/* c */\nINSERT INTO t VALUES (1);\nDELIMITER ;;\nSELECT 1;;\nDELIMITER ;\n",
     nullptr},
    {"a block comment inside a stored program",
     "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN /* c */ SELECT 1; END;;\nDELIMITER ;\n", nullptr},
    // The client reads a backslash command wherever it stands.
    {"a block comment before the client's \\d", "/* c */\n\\d ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; END;;\n\\d ;\n",
     nullptr},
    {"comment marks in a string and a versioned comment before a DELIMITER line",
     "SELECT '/* x */';\n/*!40101 SET @a = 1 */;\nDELIMITER ;;\nSELECT 1;;\nDELIMITER ;\n", nullptr},
    {"line comments before a DELIMITER line", "INSERT INTO t VALUES (1); -- x\n# y\nDELIMITER ;;\nSELECT 1;;\nDELIMITER ;\n",
     nullptr},
};

TEST(KeptComments, ABlockCommentBeforeACommandByNameIsWrittenAsLineComments)
{
    for (const CommentCase& c : kComments) {
        SCOPED_TRACE(c.label);
        const std::optional<std::string> lines = reading::BlockCommentsBeforeClientCommandsAsLineComments(c.script);
        EXPECT_EQ(lines.has_value(), c.written != nullptr);
        const std::string written = lines.value_or(c.script);
        if (c.written != nullptr)
            EXPECT_EQ(written, c.written);
        // The client that drops its comments reads the same units, on the
        // same lines, and no block comment is left before a named command.
        const Read before = ClientRead(c.script);
        const Read after = ClientRead(written);
        EXPECT_EQ(after.units, before.units) << written;
        EXPECT_FALSE(after.commentBeforeANamedCommand) << written;
        EXPECT_EQ(Lines(written), Lines(c.script));
        EXPECT_FALSE(reading::BlockCommentsBeforeClientCommandsAsLineComments(written).has_value()) << written;
    }
}

} // namespace
