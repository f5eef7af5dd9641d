// The texts the mysql client sends whole, read back in a converted script:
// one text again where each statement converted to one (into PostgreSQL
// each statement a query of its own, run only where the one before it
// ran), cut at the first that did not, and nothing after it left to run.
#include "reading/scripts/ServerTexts.h"

#include "reading/scripts/Delimiters.h"
#include "reading/testing/ServerTextMarks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// "@<", "@N@" and "@>" stand for the marks of a text, its join before the
// statement of line N and its close (ReadableDelimiters).
std::string Marked(const std::string& text)
{
    return readingtest::MarkedServerTexts(text);
}

struct JoinCase {
    const char* label;
    bool intoPostgreSql;
    std::string converted;
    std::string written;
    std::vector<long> flagged;
};

} // namespace

TEST(ServerTexts, EachTextIsOneAgainUpToItsFirstStatementNotConvertedAndNothingAfterItRuns)
{
    const char* flag = "-- Unconverted statement (line 4), needs manual work:\n-- FOO $$\n";
    const std::string after =
        "-- Unconverted statement (line 4), needs manual work: the source's server runs it only "
        "after the statement before it in the one text its client sends, which is not converted:\n";
    const std::vector<JoinCase> cases = {
        {"into MariaDB, every statement converted",
         false,
         "DELIMITER $$\n@<INSERT INTO t VALUES (1) $$@2@ INSERT INTO t VALUES (2) $$@2@\nSELECT 3$$@>\nSELECT 4$$\n",
         "DELIMITER $$\nINSERT INTO t VALUES (1); INSERT INTO t VALUES (2);\nSELECT 3$$\nSELECT 4$$\n",
         {}},
        // Into PostgreSQL each statement is a query of its own, the ones
        // after the first each in the false branch of a conditional on
        // psql's ERROR, on lines of its own.
        {"into PostgreSQL, each after the first run only where the one before it ran",
         true,
         "@<INSERT INTO \"t\" VALUES (1) ;@2@ -- c\nINSERT INTO \"t\" VALUES (2);@>\n",
         "INSERT INTO \"t\" VALUES (1) ;\n\\if :ERROR\n\\else\n-- c\nINSERT INTO \"t\" VALUES (2);\n\\endif\n",
         {}},
        {"into PostgreSQL, three on one line, and what follows the text on its line",
         true,
         "@<INSERT INTO \"t\" VALUES (1) ;@2@ INSERT INTO \"t\" VALUES (2) ;@2@ /* x */ INSERT INTO \"t\" VALUES "
         "(3);@> -- after\nSELECT 4;\n",
         "INSERT INTO \"t\" VALUES (1) ;\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES (2) ;\n\\endif\n\\if "
         ":ERROR\n\\else\n/* x */ INSERT INTO \"t\" VALUES (3);\n\\endif\n -- after\nSELECT 4;\n",
         {}},
        // The first statement flagged: the source's server may refuse it,
        // and run none after it.
        {"into MariaDB, the first flagged",
         false,
         std::string("@<") + flag + "@4@ INSERT INTO t VALUES (4) $$@5@ INSERT INTO t VALUES (5)$$@>\n",
         std::string(flag) + "\n" + after + "-- INSERT INTO t VALUES (4) $$\n\n" + after.substr(0, 31) + "5" +
             after.substr(32) + "-- INSERT INTO t VALUES (5)$$\n\n",
         {4, 5}},
        {"into PostgreSQL, one in the middle flagged",
         true,
         std::string("@<INSERT INTO \"t\" VALUES (3) ;@4@ ") + flag + "@4@ INSERT INTO \"t\" VALUES (4);@>\n",
         std::string("INSERT INTO \"t\" VALUES (3) ; ") + flag + "\n" + after + "-- INSERT INTO \"t\" VALUES (4);\n\n",
         {4}},
        {"the last flagged",
         false,
         std::string("@<SELECT 1 $$@4@ ") + flag + "@>\n",
         std::string("SELECT 1 $$ ") + flag + "\n",
         {}},
        // A statement written as several (a CREATE TABLE with its comment)
        // runs each of them only after the one before it, as the text's
        // statements do; one psql sends with a meta-command or rows is not
        // joined: the ones before it are one text still, and it goes with
        // those after it.
        {"one written as several",
         true,
         "@<INSERT INTO \"t\" VALUES (1) ;@2@ INSERT INTO \"t\" VALUES (2) ;@3@ CREATE TABLE \"a\" (\"id\" int); "
         "COMMENT "
         "ON TABLE \"a\" IS 'x';@4@ INSERT INTO \"t\" VALUES (4);@>",
         "INSERT INTO \"t\" VALUES (1) ;\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES (2) ;\n\\endif\n\\if "
         ":ERROR\n\\else\nCREATE TABLE \"a\" (\"id\" int);\n\\endif\n\\if :ERROR\n\\else\nCOMMENT ON TABLE \"a\" "
         "IS 'x';\n\\endif\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES (4);\n\\endif\n",
         {}},
        {"a meta-command",
         true,
         "@<SELECT 1 ;@2@ \\! ls\nSELECT 2;@>",
         "SELECT 1 ;\n-- Unconverted statement (line 2), needs manual work: the source's server runs it only after "
         "the statement before it in the one text its client sends, which is not converted:\n-- \\! ls\n-- SELECT "
         "2;\n",
         {2}},
        // A session setting the conversion drops with a note is one the
        // source's server takes: the text goes on past it. Any other note
        // cuts it.
        {"a session setting dropped, first and between",
         true,
         "@<-- Session statement of the source dropped: SET @x = 1 $$\n@3@ INSERT INTO \"t\" VALUES (1) ;@3@ -- "
         "Session statement of the source dropped: SET NAMES utf8mb4 $$\n@3@ INSERT INTO \"t\" VALUES (2);@>",
         "-- Session statement of the source dropped: SET @x = 1 $$\n INSERT INTO \"t\" VALUES (1) ; -- Session "
         "statement of the source dropped: SET NAMES utf8mb4 $$\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES "
         "(2);\n\\endif\n",
         {}},
        // The conditional stands on lines of its own: never inside the
        // note's comment before it.
        {"a session setting dropped between, its note ending no line",
         true,
         "@<INSERT INTO \"t\" VALUES (1) ;@3@ -- Session statement of the source dropped: SET NAMES utf8mb4 $$@3@ "
         "INSERT INTO \"t\" VALUES (2);@>",
         "INSERT INTO \"t\" VALUES (1) ; -- Session statement of the source dropped: SET NAMES utf8mb4 $$\n\\if "
         ":ERROR\n\\else\nINSERT INTO \"t\" VALUES (2);\n\\endif\n",
         {}},
        {"a session setting dropped last",
         true,
         "@<INSERT INTO \"t\" VALUES (1) ;@3@ -- Session statement of the source dropped: SET NAMES utf8mb4 $$\n@>",
         "INSERT INTO \"t\" VALUES (1) ; -- Session statement of the source dropped: SET NAMES utf8mb4 $$\n",
         {}},
        {"another statement dropped",
         false,
         "DELIMITER $$\n@<SELECT 1 $$@2@ -- Statement of the source dropped: CREATE DATABASE d $$\n@3@ SELECT 2$$@>",
         "DELIMITER $$\nSELECT 1 $$ -- Statement of the source dropped: CREATE DATABASE d $$\n\n-- Unconverted "
         "statement (line 3), needs manual work: the source's server runs it only after the statement before it in "
         "the one text its client sends, which is not converted:\n-- SELECT 2$$\n",
         {3}},
        // The grammar read the start of a text into the flag of a
        // statement before it: the text's marks stand in the flag's comment
        // lines, and what follows them there is that flag's, flagged and
        // counted once already. What follows on lines of its own runs after
        // the flagged statement, and is flagged.
        {"into PostgreSQL, a text begun inside a flag before it",
         true,
         "-- Unconverted statement (line 5), needs manual work:\n-- DELETE FROM keepme $$\n-- @<INSERT INTO t "
         "VALUES ('c') $$@6@ CREATE DATABASE cr_made $$@6@ INSERT INTO t VALUES ('d')$$\n@>\nSELECT 1;\n",
         "-- Unconverted statement (line 5), needs manual work:\n-- DELETE FROM keepme $$\n-- INSERT INTO t "
         "VALUES ('c') $$ CREATE DATABASE cr_made $$ INSERT INTO t VALUES ('d')$$\n\nSELECT 1;\n",
         {}},
        {"into MariaDB, a text begun inside a flag before it",
         false,
         "DELIMITER $$\n-- Unconverted statement (line 5), needs manual work:\n-- DELETE FROM keepme $$\n-- @<INSERT "
         "INTO t VALUES ('c') $$@6@ CREATE DATABASE cr_made $$@6@ INSERT INTO t VALUES ('d')$$\n@>\nSELECT 1$$\n",
         "DELIMITER $$\n-- Unconverted statement (line 5), needs manual work:\n-- DELETE FROM keepme $$\n-- INSERT "
         "INTO t VALUES ('c') $$ CREATE DATABASE cr_made $$ INSERT INTO t VALUES ('d')$$\n\nSELECT 1$$\n",
         {}},
        {"into PostgreSQL, a text begun inside a flag, a statement after it on a line of its own",
         true,
         "-- Unconverted statement (line 5), needs manual work:\n-- FOO $$ @<INSERT INTO t VALUES ('c') $$@6@ -- x\n"
         "DELETE FROM \"keepme\";@>\n",
         "-- Unconverted statement (line 5), needs manual work:\n-- FOO $$ INSERT INTO t VALUES ('c') $$\n"
         "-- Unconverted statement (line 6), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n-- -- x\n-- DELETE FROM "
         "\"keepme\";\n\n",
         {6}},
        // A "--" inside a string is no comment: the statement after it is
        // flagged as any after a flagged one.
        {"into MariaDB, a line of a string that begins with two dashes",
         false,
         std::string("DELIMITER $$\n@<") + flag + "@4@ INSERT INTO t VALUES ('a\n-- b') $$@5@ DELETE FROM keepme$$@>\n",
         std::string("DELIMITER $$\n") + flag + "\n" + after + "-- INSERT INTO t VALUES ('a\n-- -- b') $$\n\n" +
             after.substr(0, 31) + "5" + after.substr(32) + "-- DELETE FROM keepme$$\n\n",
         {4, 5}},
        // Marks a rule took into a text of its own go, and the text stays
        // as converted.
        {"a text not closed", false, "@<SELECT 1 $$@2@ -- SELECT 2$$\n", "SELECT 1 $$ -- SELECT 2$$\n", {}},
        {"no mark", true, "SELECT 1;\n", "SELECT 1;\n", {}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<long> flagged;
        EXPECT_EQ(reading::JoinServerTexts(Marked(c.converted), c.intoPostgreSql, flagged), c.written);
        EXPECT_EQ(flagged, c.flagged);
        EXPECT_EQ(reading::HoldsServerTextMarks(Marked(c.converted)), c.converted != "SELECT 1;\n");
    }
}

// A text whose marks a source spells (the run's own spelling is drawn at
// random) is the source's text.
TEST(ServerTexts, AMarkOfAnotherSpellingIsTheSourcesText)
{
    std::vector<long> flagged;
    const std::string text = "SELECT '/*server_text_0000<*/' $$ /*server_text_0000:2*/ SELECT 2$$\n";
    EXPECT_FALSE(reading::HoldsServerTextMarks(text));
    EXPECT_EQ(reading::JoinServerTexts(text, false, flagged), text);
    EXPECT_NE(reading::ServerTextMark(), "server_text_0000");
}

// The statements of a text the sqlite3 shell runs as one (the lines it
// gathers up to a complete one), read back: into PostgreSQL each after the
// first run only where the one before it ran (and so each of several that
// one statement is written as), into MariaDB one text the server runs in
// turn, under a delimiter the text does not hold.
TEST(ServerTexts, ASqliteTextIsOneTextUnderADelimiterOfItsOwnOrRunsOnlyWhileNoneIsRefused)
{
    const char* setval = "SELECT setval(pg_get_serial_sequence('\"t\"', 'id'), GREATEST(max(\"id\") + 1, 1), false) FROM \"t\";";
    const std::vector<JoinCase> cases = {
        {"into MariaDB, two on a line", false,
         "SET NAMES utf8mb4; @<INSERT INTO `nosuch` VALUES (1);@1@ INSERT INTO `t` VALUES (2);@>\nINSERT INTO `t` VALUES (3);\n",
         "SET NAMES utf8mb4; \nDELIMITER ;;\nINSERT INTO `nosuch` VALUES (1); INSERT INTO `t` VALUES (2);;\nDELIMITER ;\n"
         "INSERT INTO `t` VALUES (3);\n",
         {}},
        {"into MariaDB, over lines, what follows on the last line after it", false,
         "@<INSERT INTO `t` VALUES (1);@2@ INSERT INTO\n`t` VALUES (2);@2@ INSERT INTO `t`\nVALUES (3);@> -- c\n",
         "DELIMITER ;;\nINSERT INTO `t` VALUES (1); INSERT INTO\n`t` VALUES (2); INSERT INTO `t`\nVALUES (3);;\nDELIMITER ;\n"
         " -- c\n",
         {}},
        // A ";;" the text holds outside its quotes would end it early: the
        // next delimiter that it does not hold.
        {"into MariaDB, a text holding \";;\"", false, "@<SELECT ';;';@1@ SELECT a ;;b;@>\n",
         "DELIMITER $$\nSELECT ';;'; SELECT a ;;b;$$\nDELIMITER ;\n", {}},
        // A statement the conversion flags (a trigger) is left out; the
        // shell may refuse it as it runs (its table missing, a trigger of
        // its name made before) and then runs nothing after it in the text,
        // so the statements after it in the text are flagged.
        {"into MariaDB, a flagged one after the first", false,
         "@<INSERT INTO `t` VALUES (1);@2@ -- Unconverted statement (line 2), needs manual work:\n-- FOO;\n@2@ "
         "INSERT INTO `t` VALUES (2);@>\n",
         "INSERT INTO `t` VALUES (1); -- Unconverted statement (line 2), needs manual work:\n-- FOO;\n\n"
         "-- Unconverted statement (line 2), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n"
         "-- INSERT INTO `t` VALUES (2);\n\n",
         {2}},
        {"into MariaDB, a flagged one first, one statement after it", false,
         "@<-- Unconverted statement (line 1), needs manual work:\n-- FOO;\n@1@ INSERT INTO `t` VALUES (2);@>\n",
         "-- Unconverted statement (line 1), needs manual work:\n-- FOO;\n\n"
         "-- Unconverted statement (line 1), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n"
         "-- INSERT INTO `t` VALUES (2);\n\n",
         {1}},
        // A flag whose comment took the start of the next statement holds
        // that one too; the statements after both are flagged.
        {"into MariaDB, a flag holding the next one", false,
         "@<INSERT INTO `t` VALUES (1);@2@ -- Unconverted statement (line 2), needs manual work: FOO; @2@ INSERT INTO "
         "`t` VALUES (2);\n@3@ INSERT INTO `t` VALUES (3);@>\n",
         "INSERT INTO `t` VALUES (1); -- Unconverted statement (line 2), needs manual work: FOO;  INSERT INTO `t` "
         "VALUES (2);\n\n"
         "-- Unconverted statement (line 3), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n"
         "-- INSERT INTO `t` VALUES (3);\n\n",
         {3}},
        {"into PostgreSQL, a flagged one between", true,
         "@<INSERT INTO \"t\" VALUES (1);@2@ -- Unconverted statement (line 2), needs manual work:\n-- FOO;\n@2@ "
         "INSERT INTO \"t\" VALUES (2);@>\n",
         "INSERT INTO \"t\" VALUES (1); -- Unconverted statement (line 2), needs manual work:\n-- FOO;\n\n"
         "-- Unconverted statement (line 2), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n"
         "-- INSERT INTO \"t\" VALUES (2);\n\n",
         {2}},
        // A part that runs otherwise (a statement's last lines a flag did
        // not take) still cuts the text: it and the statements after it
        // are flagged.
        {"into PostgreSQL, a flag holding a statement's first line only", true,
         "@<INSERT INTO \"t\" VALUES (1);@2@ -- Unconverted statement (line 2), needs manual work: FOO; @2@ INSERT INTO "
         "\"t\"\nVALUES (2);@3@ INSERT INTO \"t\" VALUES (3);@>\n",
         "INSERT INTO \"t\" VALUES (1); -- Unconverted statement (line 2), needs manual work: FOO; \n-- Unconverted "
         "statement (line 2), needs manual work: the source's server runs it only after the statement before it in the "
         "one text its client sends, which is not converted:\n-- INSERT INTO \"t\"\n-- VALUES (2);\n\n-- Unconverted "
         "statement (line 3), needs manual work: the source's server runs it only after the statement before it in the "
         "one text its client sends, which is not converted:\n-- INSERT INTO \"t\" VALUES (3);\n\n",
         {2, 3}},
        {"into PostgreSQL, two on a line", true,
         "@<INSERT INTO \"nosuch\" VALUES (1);@1@ INSERT INTO \"t\" VALUES (2);@>\nINSERT INTO \"t\" VALUES (3);\n",
         "INSERT INTO \"nosuch\" VALUES (1);\n\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES (2);\n\\endif\n"
         "INSERT INTO \"t\" VALUES (3);\n",
         {}},
        // An INSERT into a table whose key became an identity is written
        // with the move of its sequence: that runs only after it too, and
        // again after the text, where the rows of the INSERTs before a
        // refused one would be left behind the sequence.
        {"into PostgreSQL, one written as two", true,
         std::string("@<INSERT INTO \"t\" VALUES (3, 'b');\n") + setval + "@1@ INSERT INTO \"nosuch\" VALUES (1);@>\n",
         std::string("INSERT INTO \"t\" VALUES (3, 'b');\n\\if :ERROR\n\\else\n") + setval +
             "\n\\endif\n\\if :ERROR\n\\else\nINSERT INTO \"nosuch\" VALUES (1);\n\\endif\n" + setval + "\n",
         {}},
        // A dropped PRAGMA, which the shell takes, is passed; a dropped
        // BEGIN or COMMIT it may refuse as it runs (a transaction open, none
        // open), and then runs nothing after it in the text.
        {"a session setting dropped between", true,
         "@<-- Session statement of the source dropped: BEGIN;\n@1@ INSERT INTO \"t\" VALUES (1);@1@ INSERT INTO \"t\" "
         "VALUES (2);@1@ -- Session statement of the source dropped: COMMIT;\n@>\n",
         "-- Session statement of the source dropped: BEGIN;\n\n"
         "-- Unconverted statement (line 1), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n"
         "-- INSERT INTO \"t\" VALUES (1);\n\n"
         "-- Unconverted statement (line 1), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n"
         "-- INSERT INTO \"t\" VALUES (2);\n -- Session statement of the source dropped: COMMIT;\n\n",
         {1, 1}},
        {"a PRAGMA dropped between", true,
         "@<INSERT INTO \"t\" VALUES (1);@1@ -- Session statement of the source dropped: PRAGMA foreign_keys = OFF;\n"
         "@1@ INSERT INTO \"t\" VALUES (2);@>\n",
         "INSERT INTO \"t\" VALUES (1); -- Session statement of the source dropped: PRAGMA foreign_keys = OFF;\n"
         "\\if :ERROR\n\\else\nINSERT INTO \"t\" VALUES (2);\n\\endif\n",
         {}},
        {"into MariaDB, a COMMIT dropped between", false,
         "@<INSERT INTO `t` VALUES (1);@1@ -- Session statement of the source dropped: COMMIT;\n@1@ DELETE FROM "
         "`keepme`;@>\n",
         "INSERT INTO `t` VALUES (1); -- Session statement of the source dropped: COMMIT;\n\n"
         "-- Unconverted statement (line 1), needs manual work: the source's server runs it only after the statement "
         "before it in the one text its client sends, which is not converted:\n"
         "-- DELETE FROM `keepme`;\n\n",
         {1}},
    };
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<long> flagged;
        EXPECT_EQ(reading::JoinServerTexts(Marked(c.converted), c.intoPostgreSql, flagged, true), c.written);
        EXPECT_EQ(flagged, c.flagged);
    }
}

// While the source's client stops at its first error (a SQLite source's
// .bail on, a psql source's ON_ERROR_STOP), it stops at a statement the
// conversion flags where that one fails as it runs (sqlite3 3.40: a trigger
// on a missing table, then DELETE FROM keepme on the next line: keepme
// kept). Into PostgreSQL a statement that always fails follows each flag
// while the setting is on, where psql holds no statement; into MariaDB,
// whose client the import runs with --force, the statements after the
// first such flag are flagged by its line up to the setting off.
TEST(ServerTexts, AFlaggedStatementStopsTheScriptWhileTheSourcesClientStopsAtAnError)
{
    const std::string on = reading::ErrorStopMark(true);
    const std::string off = reading::ErrorStopMark(false);
    const std::string flag = "-- Unconverted statement (line 4), needs manual work: why:\n-- CREATE TRIGGER g\n-- END;\n";
    const auto fails = [](int line) {
        return "DO $$BEGIN RAISE EXCEPTION 'line " + std::to_string(line) +
               ": a statement not converted, where the client of the source stops at an error: the script stops "
               "here'; END$$;\n";
    };
    const struct {
        const char* label;
        std::string converted;
        std::string written;
    } intoPg[] = {
        {"a flag while on", "SELECT 1;\n" + on + "-- note\n" + flag + "-- a comment of the source\nDELETE FROM k;\n",
         "SELECT 1;\n\\set ON_ERROR_STOP on\n-- note\n" + flag + "-- a comment of the source\n" + fails(4) +
             "DELETE FROM k;\n"},
        {"a flag before on and after off", flag + on + "\nSELECT 1;\n" + off + "\n" + flag + "DELETE FROM k;\n",
         flag + "\\set ON_ERROR_STOP on\n\nSELECT 1;\n\\set ON_ERROR_STOP off\n\n" + flag + "DELETE FROM k;\n"},
        {"a flag at the text's end", on + "\n" + flag.substr(0, flag.size() - 1),
         "\\set ON_ERROR_STOP on\n\n" + flag.substr(0, flag.size() - 1) + "\n" + fails(4)},
        {"a flag inside a statement psql holds", on + "\nINSERT INTO t\n" + flag + "VALUES (1);\nDELETE FROM k;\n",
         "\\set ON_ERROR_STOP on\n\nINSERT INTO t\n" + flag + "VALUES (1);\n" + fails(4) + "DELETE FROM k;\n"},
        {"a mark and a flag inside a string", "SELECT '" + on + "\n" + flag + "';\nDELETE FROM k;\n",
         "SELECT '\n" + flag + "';\nDELETE FROM k;\n"},
        {"a mark inside a comment", "-- " + on + "\n" + flag + "DELETE FROM k;\n", "-- \n" + flag + "DELETE FROM k;\n"},
    };
    for (const auto& c : intoPg)
        EXPECT_EQ(reading::ErrorStopsWrittenThrough(c.converted, true), c.written) << c.label;

    // Into MariaDB: the setting's own flag right after its mark starts
    // nothing; the statements after the first other flag, a routine's
    // under its delimiter too, are flagged to the script's end, past the
    // setting off, which the source's client stopped before.
    const std::string setting = "-- Unconverted statement (line 2), needs manual work: the shell's .bail on\n";
    const std::string stopped = "-- Unconverted statement (line 4), needs manual work: the source's client stops at "
                                "its first error here, and may stop at the statement of that line, which is not "
                                "converted, where the mariadb client goes on:\n";
    std::vector<long> lines;
    EXPECT_EQ(reading::ErrorStopsWrittenThrough("SELECT 1;\n" + on + setting + "SELECT 2;\n" + flag +
                                                    "DELETE FROM k;\nDELIMITER ;;\nCREATE PROCEDURE p() BEGIN\nSELECT "
                                                    "1; END;;\nDELIMITER ;\n" + off + "-- off\nSELECT 3;\n",
                                                false, &lines),
              "SELECT 1;\n" + setting + "SELECT 2;\n" + flag + stopped + "-- DELETE FROM k;\nDELIMITER ;;\n" +
                  stopped + "-- CREATE PROCEDURE p() BEGIN\n-- SELECT 1; END;;\nDELIMITER ;\n-- off\n" + stopped + "-- SELECT 3;\n");
    EXPECT_EQ(lines, (std::vector<long>{4, 4, 4}));
    lines.clear();
    const std::string noFlag = "SELECT 1;\n" + on + setting + "SELECT 2;\n";
    EXPECT_EQ(reading::ErrorStopsWrittenThrough(noFlag, false, &lines), "SELECT 1;\n" + setting + "SELECT 2;\n");
    EXPECT_TRUE(lines.empty());
}
