// Where a script may be cut into pieces of whole statements: only before a
// statement that begins a line, never inside what its client reads as one
// statement or as data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texthelpers/ScriptStatements.h"

namespace {

using VQDB::ScriptDialect;
using VQDB::ScriptPieceStarts;

// The text of each piece.
std::vector<std::string> Pieces(const std::string& script, ScriptDialect dialect, std::size_t bytes)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t start : ScriptPieceStarts(script, dialect, bytes)) {
        pieces.push_back(script.substr(from, start - from));
        from = start;
    }
    pieces.push_back(script.substr(from));
    return pieces;
}

TEST(ScriptPieces, CutOnlyBeforeAStatementThatBeginsALine)
{
    struct Case {
        const char* what;
        ScriptDialect dialect;
        std::string script;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"plain statements", ScriptDialect::MySql, "SELECT 1;\nSELECT 2;\nSELECT 3;\nSELECT 4;\n",
         {"SELECT 1;\nSELECT 2;\n", "SELECT 3;\nSELECT 4;\n"}},
        {"a short tail stays with the piece before", ScriptDialect::MySql, "SELECT 1;\nSELECT 2;\nSELECT 3;\n",
         {"SELECT 1;\nSELECT 2;\nSELECT 3;\n"}},
        {"two statements on a line", ScriptDialect::MySql, "SELECT 1;\nSELECT 2; SELECT 3;\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT 2; SELECT 3;\n", "SELECT 4;\nSELECT 5;\n"}},
        {"a string that looks like a statement's end", ScriptDialect::MySql,
         "SELECT 1;\nSELECT 'a;\nSELECT 2';\nSELECT 'it\\';\nSELECT 3';\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT 'a;\nSELECT 2';\n", "SELECT 'it\\';\nSELECT 3';\nSELECT 4;\nSELECT 5;\n"}},
        {"a DELIMITER block", ScriptDialect::MySql,
         "SELECT 1;\nSELECT 2;\nDELIMITER ;;\nCREATE TRIGGER t BEGIN\nSET a = 1;\nSET b = 2;\nEND ;;\nDELIMITER ;\n"
         "SELECT 3;\nSELECT 4;\n",
         {"SELECT 1;\nSELECT 2;\nDELIMITER ;;\nCREATE TRIGGER t BEGIN\nSET a = 1;\nSET b = 2;\nEND ;;\nDELIMITER ;\n",
          "SELECT 3;\nSELECT 4;\n"}},
        {"COPY rows", ScriptDialect::PostgreSql,
         "SELECT 1;\nCOPY t (a) FROM stdin;\nSELECT 2;\nSELECT 3;\n\\.\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nCOPY t (a) FROM stdin;\nSELECT 2;\nSELECT 3;\n\\.\n", "SELECT 4;\nSELECT 5;\n"}},
        {"a dollar quote and a nested comment", ScriptDialect::PostgreSql,
         "SELECT 1;\nSELECT $$a;\nSELECT 2$$;\n/* x; /* y; */\nSELECT 3; */\nSELECT 4;\nSELECT 5;\n",
         {"SELECT 1;\nSELECT $$a;\nSELECT 2$$;\n/* x; /* y; */\nSELECT 3; */\n", "SELECT 4;\nSELECT 5;\n"}},
        {"backslashes escape after standard_conforming_strings is off", ScriptDialect::PostgreSql,
         "SET standard_conforming_strings = off;\nSELECT 'a\\';\nSELECT 1';\nSELECT 2;\nSELECT 3;\n",
         {"SET standard_conforming_strings = off;\nSELECT 'a\\';\nSELECT 1';\n", "SELECT 2;\nSELECT 3;\n"}},
        {"a meta-command of psql is no statement", ScriptDialect::PostgreSql,
         "SELECT 1;\nSELECT 2;\n\\connect db\nSELECT 3;\nSELECT 4;\n",
         {"SELECT 1;\nSELECT 2;\n\\connect db\n", "SELECT 3;\nSELECT 4;\n"}},
        {"SQLite's strings know no backslash", ScriptDialect::Sqlite,
         "SELECT 1;\nSELECT 'C:\\';\nSELECT 2;\nSELECT 3;\n",
         {"SELECT 1;\nSELECT 'C:\\';\n", "SELECT 2;\nSELECT 3;\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Pieces(c.script, c.dialect, 12), c.pieces);
    }
}

} // namespace

namespace {

using VQDB::ForEachMySqlClientUnit;
using VQDB::MySqlClientUnit;
using VQDB::MySqlUnitKind;

std::string Trimmed(std::string_view text)
{
    const std::size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos)
        return {};
    const std::size_t to = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(from, to - from + 1));
}

// Each unit as "S;" (a statement and what sent it) and its text, "C" and a
// command's letter and argument, "D" and the delimiter set, "X" and the
// statement \c cleared, "Q" a quit.
std::vector<std::string> Units(const std::string& script)
{
    std::vector<std::string> units;
    const std::string_view t(script);
    ForEachMySqlClientUnit(script, [&](const MySqlClientUnit& u) {
        switch (u.kind) {
        case MySqlUnitKind::Statement:
            units.push_back(std::string("S") + (u.sentBy == 0 ? '.' : u.sentBy) + Trimmed(t.substr(u.start, u.end - u.start)));
            break;
        case MySqlUnitKind::Command:
            units.push_back(std::string("C") + u.command + (u.named ? "n" : "") + ":" +
                            Trimmed(t.substr(u.argumentStart, u.argumentEnd - u.argumentStart)));
            break;
        case MySqlUnitKind::Delimiter:
            units.push_back("D" + std::string(u.delimiter));
            break;
        case MySqlUnitKind::Cleared:
            units.push_back("X" + Trimmed(t.substr(u.start, u.end - u.start)));
            break;
        case MySqlUnitKind::Quit:
            units.push_back("Q");
            break;
        }
        return true;
    });
    return units;
}

// What the mariadb client (10.11, --batch) sends and runs for each script,
// as its server's general log and canary files showed.
TEST(MySqlClientUnits, AreWhatTheClientSendsAndRuns)
{
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> units;
    };
    const std::vector<Case> cases = {
        {"use at a statement's start within a line",
         "SELECT 1; use victim;\nSELECT database();\n",
         {"S;SELECT 1", "Cun:victim", "S;SELECT database()"}},
        {"a backslash ends no back-quoted name",
         "SELECT 1 AS `a\\`; SELECT 2;\n",
         {"S;SELECT 1 AS `a\\`", "S;SELECT 2"}},
        {"a backslash escapes in a string",
         "SELECT 'a\\'; SELECT 2';\nSELECT 3;\n",
         {"S;SELECT 'a\\'; SELECT 2'", "S;SELECT 3"}},
        {"\\' outside a string opens none", "SELECT 1 \\' ; SELECT 2;\n", {"S;SELECT 1 \\'", "S;SELECT 2"}},
        {"\\! takes the text up to the delimiter",
         "SELECT 1; \\! touch c; SELECT 2;\n",
         {"S;SELECT 1", "C!:touch c", "S;SELECT 2"}},
        {"\\! in a stored program, after \\'",
         "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN \\' \\! touch c\nEND;;\nDELIMITER ;\nSELECT 2;\n",
         {"D;;", "C!:touch c", "S;CREATE PROCEDURE p() BEGIN \\' \\! touch c\nEND", "D;", "S;SELECT 2"}},
        {"\\u between statements of a changed delimiter",
         "DELIMITER ;;\nSELECT 1;; \\u victim ;; SELECT 2;;\n",
         {"D;;", "S;SELECT 1", "Cu:victim", "S;SELECT 2"}},
        {"DELIMITER where a statement has begun is the statement's",
         "SELECT 1\ndelimiter //\nSELECT 2//\n",
         {"S.SELECT 1\ndelimiter //\nSELECT 2//"}},
        {"-- in a versioned comment takes its close",
         "/*!50000 SELECT 1 -- x */;\nSELECT 2;\nSELECT 3;\n",
         {"S;/*!50000 SELECT 1 -- x */;\nSELECT 2", "S;SELECT 3"}},
        {"a delimiter in a versioned comment ends the statement",
         "/*!50000 SELECT 1; SELECT 2 */;\nSELECT 3;\n",
         {"S;/*!50000 SELECT 1", "S;SELECT 2 */", "S;SELECT 3"}},
        {"MariaDB's versioned comment alike",
         "/*M!100000 SELECT 1; SELECT 2 */;\nSELECT 3;\n",
         {"S;/*M!100000 SELECT 1", "S;SELECT 2 */", "S;SELECT 3"}},
        {"a command in a versioned comment takes it to its close",
         "/*!50000 SELECT 1 \\u victim */;\nSELECT database();\n",
         {"Cu:victim", "S;/*!50000 SELECT 1 \\u victim */", "S;SELECT database()"}},
        {"\\g and \\G send", "SELECT 1\\g SELECT 2\\G SELECT 3;\n", {"SgSELECT 1", "SGSELECT 2", "S;SELECT 3"}},
        {"\\c clears and reading goes on", "SELECT 1 \\c SELECT 2;\n", {"XSELECT 1 \\c", "S;SELECT 2"}},
        {"\\c where none has begun", "\\c SELECT 2;\n", {"X\\c", "S;SELECT 2"}},
        {"quit alone on its line", "SELECT 1;\nquit\nSELECT 2;\n", {"S;SELECT 1", "Q"}},
        {"quit; is sent, then the client stops", "SELECT 1; quit; SELECT 2;\n", {"S;SELECT 1", "S;quit", "Q"}},
        {"\\q", "SELECT 1; \\q SELECT 2;\nSELECT 3;\n", {"S;SELECT 1", "Q"}},
        {"\\q sends what was read", "/*!50000 SELECT 1 \\q */; SELECT 3;\n", {"S./*!50000 SELECT 1", "Q"}},
        {"source within a line", "SELECT 1; source f; SELECT 2;\n", {"S;SELECT 1", "C.n:f", "S;SELECT 2"}},
        {"system as a line", "system touch c\nSELECT 2;\n", {"C!n:touch c", "S;SELECT 2"}},
        {"system as a statement", "system touch c;\nSELECT 2;\n", {"C!n:touch c", "S;SELECT 2"}},
        {"exit with words is a statement",
         "SELECT 1; exit now; SELECT 2;\n",
         {"S;SELECT 1", "S;exit now", "S;SELECT 2"}},
        {"go; is sent", "SELECT 1; go; SELECT 2;\n", {"S;SELECT 1", "S;go", "S;SELECT 2"}},
        {"use alone on a line",
         "SELECT 1;\nuse\nvictim;\nSELECT database();\n",
         {"S;SELECT 1", "Cun:", "S;victim", "S;SELECT database()"}},
        {"use inside a statement is the statement's",
         "SELECT\nuse victim;\nSELECT database();\n",
         {"S;SELECT\nuse victim", "S;SELECT database()"}},
        {"no command in strings and comments",
         "SELECT '\\q'; /* \\q */ # \\q\nSELECT 3;\n",
         {"S;SELECT '\\q'", "S;SELECT 3"}},
        {"\\N is the server's NULL", "SELECT \\N;\n", {"S;SELECT \\N"}},
        {"\\d sets the delimiter its line names",
         "\\d ;;\nSELECT 1;;\nSELECT 2; SELECT 3;;\n",
         {"D;;", "S;SELECT 1", "S;SELECT 2; SELECT 3"}},
        {"-- without a blank is arithmetic", "SELECT 1--1;\nSELECT 2;\n", {"S;SELECT 1--1", "S;SELECT 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Units(c.script), c.units);
    }
}

// The reader's settings: the quoting the server reports, older clients'
// reading of back-quoted names, and reading on after a quit.
TEST(MySqlClientUnits, FollowTheReadersSettings)
{
    const auto commands = [](const std::string& script, const std::function<void(VQDB::MySqlClientReader&)>& set) {
        std::string letters;
        VQDB::MySqlClientReader reader(script);
        set(reader);
        MySqlClientUnit unit;
        while (reader.Next(unit))
            if (unit.kind == MySqlUnitKind::Command || unit.kind == MySqlUnitKind::Quit)
                letters += unit.command;
        return letters;
    };
    const auto none = [](VQDB::MySqlClientReader&) {};
    const std::string name = "SELECT `a\\` ` \\! touch x`;\n";
    EXPECT_EQ(commands(name, none), "");
    EXPECT_EQ(commands(name, [](VQDB::MySqlClientReader& r) { r.SetEscapesInNames(true); }), "!");
    const std::string text = "SELECT 'a\\' \\! touch x';\n";
    EXPECT_EQ(commands(text, none), "");
    EXPECT_EQ(commands(text, [](VQDB::MySqlClientReader& r) { r.SetQuoting(true, false); }), "!");
    const std::string quoted = "SELECT \"a\\\" \\! touch x\";\n";
    EXPECT_EQ(commands(quoted, none), "");
    EXPECT_EQ(commands(quoted, [](VQDB::MySqlClientReader& r) { r.SetQuoting(false, true); }), "!");
    const std::string quit = "SELECT 1;\nquit\n\\u victim\n";
    EXPECT_EQ(commands(quit, none), "q");
    EXPECT_EQ(commands(quit, [](VQDB::MySqlClientReader& r) { r.SetReadsPastQuit(true); }), "qu");
}

} // namespace
