// The line a flagged or dropped statement of a file of SQL is named by, in
// the log ("line N - ...") and in the written script ("Unconverted
// statement (line N)"): the line its first byte stands on, after the blanks
// and comments before it, whatever stands before it (comments, blank
// lines, carriage returns, a psql command, a versioned comment, a
// DELIMITER line, a COPY's rows, a string over lines) and whatever it
// begins with (a string or a quote nothing closes, a psql command with its
// rows); after a NUL byte, as the client counts lines. Each script (a NUL
// byte in it written @NUL@) is converted by bin/Morvane from each source
// family into PostgreSQL and into MariaDB; the whole road, with the
// imports, is ClientReading_test.cpp's.
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::TempDir;

namespace {

// The numbers that follow each of the heads in the text and end with the
// tail, in the order they stand.
std::vector<int> Numbers(const std::string& text, const std::vector<std::string>& heads, const std::string& tail)
{
    std::vector<int> found;
    for (const std::string& head : heads)
        for (std::size_t at = text.find(head); at != std::string::npos; at = text.find(head, at + 1)) {
            std::size_t end = at + head.size();
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                ++end;
            if (end > at + head.size() && text.compare(end, tail.size(), tail) == 0)
                found.push_back(std::stoi(text.substr(at + head.size(), end - at - head.size())));
        }
    return found;
}

std::vector<int> Sorted(std::vector<int> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST(NamedLines, AFlaggedOrDroppedStatementIsNamedByTheLineItsFirstByteStandsOn)
{
    struct Case {
        const char* label;
        const char* source;
        const char* script;
        std::vector<int> intoPg;       // the lines the log names, into PostgreSQL
        std::vector<int> intoMariaDb;  // and into MariaDB
    };
    const std::vector<Case> cases = {
        {"a line comment, a block comment over lines, blank lines", "PostgreSQL",
         "CREATE TABLE t (id text);\n-- note\nFOO 1;\n/* a\nb */ FOO 2;\n\n\nFOO\n(3);\n", {3, 5, 8}, {3, 5, 8}},
        {"carriage returns before line feeds", "PostgreSQL",
         "CREATE TABLE t (id text);\r\n-- note\r\nFOO 1;\r\n/* a\r\nb */ FOO 2;\r\n\r\n\r\nFOO\r\n(3);\r\n", {3, 5, 8},
         {3, 5, 8}},
        // No client ends a line at a lone carriage return outside a psql
        // comment (tried on psql 15, the mariadb client and sqlite3): a
        // statement holding some, or standing after some on its line, is
        // named by the line its first byte stands on as they count it.
        {"lone carriage returns in and before flagged statements, and line ends of both kinds", "PostgreSQL",
         "CREATE TABLE t (id text);\nFOO\r\r\r\rBAR;\nSELECT 1;\nFOO 2\r\r;\r\nFOO\r\n3;\nSELECT 2;\r\rFOO 4;\n\nFOO\r\r5;\n",
         {2, 4, 5, 7, 9}, {2, 4, 5, 7, 9}},
        {"the script's first statement holding lone carriage returns", "PostgreSQL", "FOO\r\r\r\rBAR;\nSELECT 1;\n", {1}, {1}},
        // Returns both before a statement and in its words, with line ends
        // of both kinds in both: psql names the first at line 3 (where it
        // ends), the mariadb client at line 2, sqlite3 near line 2.
        {"lone carriage returns both before flagged statements and in them, line feeds in both", "PostgreSQL",
         "CREATE TABLE t (id text);\n\r\rFOO\r\nX\rY;\nSELECT 1;\n\rFOO\nX\r\rY;\n\r\n\rFOO\r\r\nBAR\n\r(5);\n",
         {2, 5, 8}, {2, 5, 8}},
        {"the script's first statement with lone carriage returns before it and in it", "PostgreSQL",
         "\r\n\r\rFOO\r\r\nX\rY;\nSELECT 1;\n", {2}, {2}},
        {"after psql's \\r and \\g", "PostgreSQL",
         "CREATE TABLE t (id text);\nSELECT 1 \\r\nFOO 1;\nSELECT 2 \\g\nFOO 2;\n", {2, 3, 5}, {2, 3, 5}},
        // The rows of a COPY no line \. ends, an INSERT on the head's line:
        // the whole is flagged by the head's line, not its last row's.
        {"a COPY with rows, and one whose rows nothing ends", "PostgreSQL",
         "CREATE TABLE t (id text);\nCOPY t (id) FROM stdin;\na\n\\.\nFOO 1;\n"
         "COPY t (id) FROM stdin; INSERT INTO t VALUES ('f');\nd\n\\.x\n",
         {5, 6}, {5, 6}},
        // psql runs the statements on a COPY's head line after the rows; the
        // conversion reads them there, and names them by the head's line,
        // where their first byte stands, and the statements after them by
        // their own lines, at the text's end too.
        {"statements on a COPY's head line", "PostgreSQL",
         "CREATE TABLE t (id text);\nCOPY t (id) FROM stdin; FOO 1; /* c */ FOO 2;\na\nb\n\\.\nFOO 3;\n"
         "COPY t (id) FROM stdin; FOO 4;\nc\n\\.\nFOO 5; COPY t (id) FROM stdin; FOO 6;\nd\n\\.",
         {2, 2, 6, 7, 10, 10}, {2, 2, 6, 7, 10, 10}},
        {"strings over lines, one beginning a statement", "PostgreSQL",
         "CREATE TABLE t (id text);\nINSERT INTO t VALUES ('a\nb');\nFOO ('c\nd');\n'e\nf' FOO;\nFOO 4;\n", {4, 6, 8},
         {4, 6, 8}},
        {"a quote nothing closes, after a comment on its line", "PostgreSQL",
         "CREATE TABLE t (id text);\n/* c */ CREATE 'IEW;\nINSERT INTO t VALUES ('x');\n", {2}, {2}},
        {"psql's \\copy with its rows, and its \\q", "PostgreSQL",
         "CREATE TABLE t (id text);\n\\copy t FROM stdin\na\nb\n\\.\nFOO 1;\n-- x\n\\q\nFOO 2;\n", {2, 6, 8}, {2, 6, 8}},
        // A GRANT is kept into PostgreSQL and dropped into MariaDB with a
        // warning by its line.
        {"a GRANT over lines and a function body over lines", "PostgreSQL",
         "CREATE TABLE t (id text);\n-- g\nGRANT ALL\nON t TO bob;\nCREATE FUNCTION f() RETURNS int AS $$\nBEGIN\n"
         "RETURN 1;\nEND\n$$ LANGUAGE plpgsql;\nFOO 1;\n",
         {5, 10}, {3, 5, 10}},
        {"a statement psql holds across a conditional", "PostgreSQL",
         "CREATE TABLE t (id text);\nSELECT 1 -- c\n\\if true \\\\ ;\n\\endif\nFOO 1;\n", {2, 5}, {2, 5}},
        // One the script decides: psql sends `SELECT 1\n;`, converted.
        {"a statement psql holds across a conditional the script decides", "PostgreSQL",
         "CREATE TABLE t (id text);\nSELECT 1\n\\if true\n;\n\\endif\nFOO 1;\nFOO\n\\if false\n;\n\\endif\n2;\n",
         {6, 7}, {6, 7}},
        // psql and sqlite3 join a line holding a NUL byte to the next one:
        // the lines after it are counted as they count them, one fewer,
        // as their own messages name them (tried on psql 15 and sqlite3).
        {"after a line a NUL byte joins to the next", "PostgreSQL",
         "CREATE TABLE t (id text);\nSELECT 1;@NUL@ x\nSELECT 2;\nFOO (a \\r\nFOO 2;\n", {3, 4}, {3, 4}},
        // psql counts a COPY's rows by its reads of rows: a read that
        // keeps nothing after a done row is a line, one into an empty
        // buffer joins the next line (here the "\." a row then, and psql
        // reads the DELETE as a row up to the next "\."): psql 15 names
        // lines 7 and 12.
        {"after a NUL byte in COPY rows", "PostgreSQL",
         "CREATE TABLE t (id text);\nCOPY t FROM stdin;\nr0\n@NUL@r1\nr2\n\\.\nFOO 1;\nCOPY t FROM stdin;\n@NUL@x\n\\.\n"
         "DELETE FROM t;\n\\.\nFOO 2;\n",
         {7, 12}, {7, 12}},
        {"after a line a NUL byte joins to the next", "SQLite",
         "CREATE TABLE t (id text);\nSELECT 1;@NUL@ x\nSELECT 2;\nFOO 1;\nFOO 2;\n", {3, 4}, {3, 4}},
        // The grammar fails at the script's last word, with no word after
        // it its recovery could take: the statement's words are all in the
        // gap before it (it was named line 0).
        {"the script's last statement failed at its last word, a bracket it opens", "PostgreSQL",
         "CREATE TABLE t (id text);\nFOO 1;\n-- c\r\n\nBAR (\n\n", {2, 5}, {2, 5}},
        {"the script's only statement failed at its last word", "PostgreSQL", "\n-- c\nFOO (", {3}, {3}},
        {"comments, a versioned comment over lines, carriage returns", "MySQL",
         "CREATE TABLE t (id int);\r\n-- x\r\n# y\r\n/*!40101 SET\r\nNAMES utf8 */;\r\nFOO 1;\r\n", {6}, {6}},
        {"lone carriage returns in and before flagged statements, a line comment holding one", "MySQL",
         "CREATE TABLE t (id int);\r\nFOO\r\r1;\r\nSELECT 1;\rFOO 2;\n-- c\rx\nFOO\r3;\n", {2, 3, 5}, {2, 3, 5}},
        {"lone carriage returns both before flagged statements and in them, line feeds in both", "MySQL",
         "CREATE TABLE t (id int);\n\r\rFOO\r\nX\rY;\nSELECT 1;\n\rFOO\nX\r\r1;\n-- c\r\n\rFOO\r\r\nBAR\n\r(5);\n",
         {2, 5, 8}, {2, 5, 8}},
        {"the script's first statement with lone carriage returns before it and in it", "MySQL",
         "\r\n\r\rFOO\r\r\nX\rY;\nSELECT 1;\n", {2}, {2}},
        {"the script's last statement failed at its last word, a bracket it opens", "MySQL",
         "CREATE TABLE t (id int);\nFOO 1;\n-- c\r\n\nBAR (\n\n", {2, 5}, {2, 5}},
        {"the script's only statement failed at its last word", "MySQL", "\n-- c\nFOO (", {3}, {3}},
        // A trigger is flagged into PostgreSQL and carried into MariaDB.
        {"DELIMITER lines and a stored program", "MySQL",
         "CREATE TABLE t (id int);\nDELIMITER ;;\nFOO 1;;\nCREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW\nBEGIN\n"
         "SET NEW.id = 1;\nEND ;;\nDELIMITER ;\nFOO 2;\n",
         {3, 4, 9}, {3, 9}},
        {"a string over lines, \\g, a quote nothing closes", "MySQL",
         "CREATE TABLE t (id text);\nINSERT INTO t VALUES ('a\nb');\nFOO 1;\nSELECT 1 \\g\nFOO 2;\nCREATE 'IEW;\n"
         "INSERT INTO t VALUES ('x');\n",
         {4, 6, 7}, {4, 6, 7}},
        // The client reads the "--" to the line's end, and the statement on
        // to the next line's ";".
        {"a versioned comment holding a line comment", "MySQL",
         "CREATE TABLE t (id int);\n-- c\n/*!99999 -- x */;\nINSERT INTO t VALUES (1);\nFOO 1;\n", {3, 5}, {3, 5}},
        {"the client's quit, a GRANT over lines", "MySQL",
         "CREATE TABLE t (id int);\n\nGRANT ALL ON t\nTO bob;\nFOO 1;\n-- x\nquit\nFOO 2;\n", {3, 5, 7}, {5, 7}},
        // \r reconnects (a command flagged by its line), \c clears the
        // statement (flagged), \G sends it.
        {"after the client's \\r, \\c and \\G", "MySQL",
         "CREATE TABLE t (id int);\nSELECT 1;\n\\r\nFOO 1;\nSELECT 2 \\c\nFOO 2;\nSELECT 3 \\G\nFOO 3;\n", {3, 4, 5, 6, 8},
         {3, 4, 5, 6, 8}},
        {"a trigger as mariadb-dump writes it, in versioned comments under DELIMITER ;;", "MariaDB",
         "CREATE TABLE t (id int);\r\nDELIMITER ;;\r\n/*!50003 CREATE*/ /*!50017 DEFINER=`root`@`localhost`*/ /*!50003 "
         "TRIGGER tr BEFORE INSERT ON t FOR EACH ROW\r\nBEGIN\r\nSET NEW.id = 1;\r\nEND */;;\r\nDELIMITER ;\r\nFOO 2;\r\n",
         {3, 8}, {8}},
        {"MariaDB's versioned comment, a quote nothing closes", "MariaDB",
         "CREATE TABLE t (id text);\n/*M!100000 SET NAMES utf8 */;\n-- c\nFOO 1;\nCREATE 'IEW;\nINSERT INTO t VALUES ('x');\n",
         {4, 5}, {4, 5}},
        {"the script's last statement failed at its last word, a bracket it opens", "SQLite",
         "CREATE TABLE t (id text);\nFOO 1;\n-- c\r\n\nBAR (\n\n", {2, 5}, {2, 5}},
        {"the script's only statement failed at its last word", "SQLite", "\n-- c\nFOO (", {3}, {3}},
        {"comments, a line sqlite3 skips, carriage returns", "SQLite",
         "CREATE TABLE t (id int);\r\n-- x\r\n#y\r\n\r\nFOO 1;\r\nBAR\r\n(1);\r\n", {5, 6}, {5, 6}},
        {"lone carriage returns in and before flagged statements", "SQLite",
         "CREATE TABLE t (id int);\n\rPRAGM\r\r\rAFTER 1;\r\nFOO 2;\n\n\rFOO\r\r3;\n", {2, 3, 5}, {2, 3, 5}},
        {"the script's first statement holding lone carriage returns", "SQLite",
         "\rPRAGM\r\r\r\r\r\r\rAFTER INSERT ON t SET s = 1; TE;\nCOMMIT;\nFOO\r\r2;\n", {1, 1, 3}, {1, 1, 3}},
        {"lone carriage returns both before flagged statements and in them, line feeds in both", "SQLite",
         "CREATE TABLE t (id int);\n\r\rFOO\r\nX\rY;\nSELECT 1;\n\rFOO\nX\r\r1;\n\r\n\rFOO\r\r\nBAR\n\r(5);\n",
         {2, 5, 8}, {2, 5, 8}},
        {"the script's first statement with lone carriage returns before it and in it", "SQLite",
         "\r\n\r\rFOO\r\r\nX\rY;\nSELECT 1;\n", {2}, {2}},
        {"a string over lines, a quote nothing closes, a trigger", "SQLite",
         "CREATE TABLE t (id text);\nINSERT INTO t VALUES ('a\nb');\nFOO 1;\n-- tr\nCREATE TRIGGER tr AFTER INSERT ON t "
         "BEGIN\nSELECT RAISE(ABORT, 'x');\nEND;\nCREATE 'IEW;\nINSERT INTO t VALUES (2);\n",
         {4, 6, 9}, {4, 6, 9}},
    };
    const std::vector<std::string> flagged = {"\nError(parser): line ", "\nError(conversion): line "};
    std::vector<std::string> logged = flagged;
    logged.push_back("\nWarning: line ");
    for (const Case& c : cases)
        for (const bool toPg : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (toPg ? ", into PostgreSQL" : ", into MariaDB"));
            TempDir folder;
            fs::create_directories(folder / "in");
            std::string script = c.script;
            for (std::size_t at = script.find("@NUL@"); at != std::string::npos; at = script.find("@NUL@"))
                script.replace(at, 5, std::string(1, '\0'));
            std::ofstream(folder / "in" / "lines.sql", std::ios::binary) << script;
            const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "");
            const auto run = morvane::testing::ConvertIn(
                folder.path(), out,
                {"/SOURCE=" + std::string(c.source), toPg ? "/TARGET=PostgreSQL" : "/TARGET=MariaDB",
                 "/F=" + (folder / "in" / "lines.sql").string(), "/DIR=" + out.string() + "/"});
            const std::string written = fs::exists(out / "lines.sql") ? morvane::testing::readFile(out / "lines.sql") : "";
            const std::string described = morvane::testing::Describe(run) + "\nscript:\n" + written;
            EXPECT_EQ(run.exitCode, 2) << described;
            EXPECT_EQ(Sorted(Numbers(run.log, logged, " - ")), toPg ? c.intoPg : c.intoMariaDb) << described;
            // Each statement the log names as flagged is written back under
            // a flag of the same line.
            EXPECT_EQ(Sorted(Numbers(written, {"-- Unconverted statement (line "}, ")")),
                      Sorted(Numbers(run.log, flagged, " - ")))
                << described;
        }
}

// A quit's note names the quit's line and the lines after it, which the
// client never reads, as the clients count lines: by their line feeds alone
// (psql 15, the mariadb client 10.11), so that a lone carriage return ends
// none, and a line feed that ends the script's last line begins none.
TEST(NamedLines, AQuitIsNamedByItsLineAndTheLinesAfterItAsTheClientCountsThem)
{
    struct Case {
        const char* label;
        const char* source;
        const char* script;
        int line;   // the quit's
        int after;  // the lines after the quit's line
    };
    const std::vector<Case> cases = {
        {"\\q after a statement, lone carriage returns on its line and after it", "MySQL",
         "CREATE TABLE t (id int);\nSELECT 1; \\q\rX\rY\nZ;\n", 2, 1},
        {"\\q on a line of its own after lone carriage returns", "MySQL",
         "CREATE TABLE t (id int);\n\r\r\\q\nX\rY;\nZ;\n", 2, 2},
        {"quit before a carriage return and a line feed, no line feed at the script's end", "MySQL",
         "CREATE TABLE t (id int);\nquit\r\nX\rY\nZ;", 2, 2},
        {"\\q at the script's end", "MySQL", "CREATE TABLE t (id int);\nINSERT INTO t VALUES (1);\r\r\\q", 2, 0},
        {"\\q after commands of no argument on its line", "MySQL",
         "CREATE TABLE t (id int);\nSELECT 1; \\p \\t\r\\q\rX\nY;\n", 2, 1},
        {"\\q in a statement, an empty line after it", "MySQL",
         "CREATE TABLE t (id int);\nINSERT INTO t VALUES\r(1) \\q\r\n\n", 2, 1},
        {"psql's \\q, lone carriage returns after it", "PostgreSQL",
         "CREATE TABLE t (id int);\n\\q\rX\rY\nZ;\n", 2, 1},
        {"psql's \\q after lone carriage returns, no line feed at the script's end", "PostgreSQL",
         "CREATE TABLE t (id int);\r\r\n\\q\nX;\nY;", 2, 2},
    };
    for (const Case& c : cases)
        for (const bool toPg : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (toPg ? ", into PostgreSQL" : ", into MariaDB"));
            TempDir folder;
            fs::create_directories(folder / "in");
            std::ofstream(folder / "in" / "quit.sql", std::ios::binary) << c.script;
            const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "");
            const auto run = morvane::testing::ConvertIn(
                folder.path(), out,
                {"/SOURCE=" + std::string(c.source), toPg ? "/TARGET=PostgreSQL" : "/TARGET=MariaDB",
                 "/F=" + (folder / "in" / "quit.sql").string(), "/DIR=" + out.string() + "/"});
            EXPECT_EQ(run.exitCode, 2) << morvane::testing::Describe(run);
            const std::string stops = std::string(c.source) == "PostgreSQL" ? "psql stops reading the script at its \\q: "
                                                                             : "the client stops reading the script at its "
                                                                               "\\q (quit, exit): ";
            const std::string note = "Error(conversion): line " + std::to_string(c.line) +
                                     " - statement not converted: " + stops + "the " + std::to_string(c.after) +
                                     " line(s) after it";
            EXPECT_NE(run.log.find(note), std::string::npos) << note << "\n" << run.log;
        }
}

// A script of some 200 KB, which the converter parses in pieces and
// converts in batches: a statement far into it, beginning with a string
// over lines, left open at its ";" or with lone carriage returns before it
// and in it, is named by its line as in a short one, after thousands of
// strings over lines.
TEST(NamedLines, AStatementOfALongScriptIsNamedByItsLineInEveryPiece)
{
    const std::vector<std::string> flagged = {"\nError(parser): line ", "\nError(conversion): line "};
    for (const char* source : {"PostgreSQL", "MySQL", "SQLite"}) {
        std::string script = "CREATE TABLE t (id text);\n";
        std::vector<int> lines;
        int line = 2;
        for (int i = 0; i < 6000; ++i) {
            if (i % 1000 == 500) {
                script += "'x\ny' FOO;\n";
                lines.push_back(line);
                line += 2;
                script += std::string(source) == "PostgreSQL" ? "FOO (a \\r\n" : "FOO (1;\n";
                lines.push_back(line);
                line += 1;
            }
            // Lone carriage returns before a statement and in it.
            if (i % 1000 == 700) {
                script += "\r\rFOO\r\nX\rY;\n";
                lines.push_back(line);
                line += 2;
            }
            script += "INSERT INTO t VALUES ('v" + std::to_string(i) + "\nw');\n";
            line += 2;
        }
        for (const bool toPg : {true, false}) {
            SCOPED_TRACE(std::string(source) + (toPg ? " into PostgreSQL" : " into MariaDB"));
            TempDir folder;
            fs::create_directories(folder / "in");
            std::ofstream(folder / "in" / "long.sql", std::ios::binary) << script;
            const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", "");
            const auto run = morvane::testing::ConvertIn(
                folder.path(), out,
                {"/SOURCE=" + std::string(source), toPg ? "/TARGET=PostgreSQL" : "/TARGET=MariaDB",
                 "/F=" + (folder / "in" / "long.sql").string(), "/DIR=" + out.string() + "/"});
            EXPECT_EQ(run.exitCode, 2) << morvane::testing::Describe(run);
            EXPECT_EQ(Sorted(Numbers(run.log, flagged, " - ")), lines) << run.log;
            const std::string written = fs::exists(out / "long.sql") ? morvane::testing::readFile(out / "long.sql") : "";
            EXPECT_EQ(Sorted(Numbers(written, {"-- Unconverted statement (line "}, ")")), lines);
        }
    }
}
