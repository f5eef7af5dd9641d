// Where a script may be cut into pieces of whole statements: only before a
// statement that begins a line, never inside what its client reads as one
// statement or as data.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

TEST(ScriptPieces, CutUnderTheDelimitersTheReaderGoesOnIn)
{
    // A reader that keeps its scanner's start condition from one piece to
    // the next may take pieces cut under the client delimiters it knows.
    const std::vector<std::string_view> known = {";", ";;", "//"};
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> pieces;
        std::size_t piecesUnderSemicolonAlone;
    };
    const std::vector<Case> cases = {
        {"routines under one DELIMITER ;;",
         "DELIMITER ;;\nCREATE PROCEDURE p1() BEGIN\nSELECT 1;\nEND;;\nCREATE PROCEDURE p2() BEGIN\nSELECT 2;\nEND;;\n"
         "CREATE PROCEDURE p3() BEGIN\nSELECT 3;\nEND;;\nCREATE PROCEDURE p4() BEGIN\nSELECT 4;\nEND;;\nDELIMITER ;\n",
         {"DELIMITER ;;\nCREATE PROCEDURE p1() BEGIN\nSELECT 1;\nEND;;\nCREATE PROCEDURE p2() BEGIN\nSELECT 2;\nEND;;\n",
          "CREATE PROCEDURE p3() BEGIN\nSELECT 3;\nEND;;\nCREATE PROCEDURE p4() BEGIN\nSELECT 4;\nEND;;\nDELIMITER ;\n"},
         1},
        {"never inside a routine's body, its strings or comments",
         "DELIMITER //\nCREATE PROCEDURE p1() BEGIN\nSELECT 'a //\nSELECT 9';\nEND //\nCREATE PROCEDURE p2() BEGIN\n"
         "/* x //\nSELECT 8; */\nEND //\nSELECT 3 //\nSELECT 4 //\n",
         {"DELIMITER //\nCREATE PROCEDURE p1() BEGIN\nSELECT 'a //\nSELECT 9';\nEND //\nCREATE PROCEDURE p2() BEGIN\n"
          "/* x //\nSELECT 8; */\nEND //\n",
          "SELECT 3 //\nSELECT 4 //\n"},
         1},
        {"a delimiter the reader does not know is never cut under",
         "DELIMITER |\nSELECT 1 |\nSELECT 2 |\nSELECT 3 |\nSELECT 4 |\nDELIMITER ;\nSELECT 5;\nSELECT 6;\n",
         {"DELIMITER |\nSELECT 1 |\nSELECT 2 |\nSELECT 3 |\nSELECT 4 |\nDELIMITER ;\n", "SELECT 5;\nSELECT 6;\n"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> pieces;
        std::size_t from = 0;
        for (std::size_t start : ScriptPieceStarts(c.script, ScriptDialect::MySql, 12, known)) {
            pieces.push_back(c.script.substr(from, start - from));
            from = start;
        }
        pieces.push_back(c.script.substr(from));
        EXPECT_EQ(pieces, c.pieces);
        // Without them the reader is cut under ";" alone.
        EXPECT_EQ(Pieces(c.script, ScriptDialect::MySql, 12).size(), c.piecesUnderSemicolonAlone);
    }
}

} // namespace
