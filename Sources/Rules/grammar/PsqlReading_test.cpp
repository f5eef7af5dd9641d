// The scanner of the module "PostgreSQL" against the one reader of psql's
// units: where the scanner reads a script's text as the rows of a COPY or a
// \copy from stdin, and where it reads a meta-command's line, it reads what
// psql reads so, on a table of shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "runtime/logging/ILog.h"
#include "runtime/logging/LogWrapper.h"
#include "texthelpers/ScriptStatements.h"

namespace {

constexpr int kAnyDbms = 60;
// A PostgreSQL source, as the converter reads its scripts: the scanner then
// begins in its general mode, not its initial state.
constexpr int kPostgreSqlSource = 8;

class QuietLog : public ILog {
public:
    void SetTraceMode(bool) override {}
    void WriteLog(const char*) override {}
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char*) override {}
    void WriteTraceFV(const char*, va_list) override {}
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }
};

struct Token {
    int number = 0;
    int line = 0;
    std::string text;
};

// A \copy in any letter case, as psql knows it.
bool IsCopyCommand(const std::string& text)
{
    std::string head = text.substr(0, 5);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head == "\\copy";
}

std::string WithoutBlanks(std::string text)
{
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}

class Scanner {
public:
    explicit Scanner(int dbms = kAnyDbms) : m_parser("PostgreSQL", false), m_lexer("PostgreSQL", false), m_dbms(dbms)
    {
        EXPECT_EQ(m_parser.yycreate(&m_lexer), 1);
        EXPECT_TRUE(m_lexer.yycreate(&m_parser));
        // The numbers of a COPY's row and of its closing line, as the
        // scanner gives them to a pg_dump COPY.
        for (const Token& t : Tokens("COPY t (a) FROM stdin;\nrow\n\\.\n")) {
            if (t.text == "row\n")
                m_row = t.number;
            if (t.text == "\\.\n")
                m_end = t.number;
        }
        EXPECT_NE(m_row, 0);
        EXPECT_NE(m_end, 0);
    }

    std::vector<Token> Tokens(const std::string& text)
    {
        m_lexer.set_Query(text, m_dbms);
        std::vector<Token> out;
        for (int number = m_lexer.yylex(); number != 0; number = m_lexer.yylex())
            out.push_back({number, m_lexer.yyget_lineno(), m_lexer.yyget_text()});
        return out;
    }

    // The text the scanner reads as rows: a COPY's rows, and the lines
    // after the first of a \copy's one token, without their closing line.
    std::string Rows(const std::string& text)
    {
        std::string rows;
        for (const Token& t : Tokens(text)) {
            if (t.number == m_row) {
                rows += t.text;
            } else if (IsCopyCommand(t.text) && t.text.find('\n') != std::string::npos) {
                std::string lines = t.text.substr(t.text.find('\n') + 1);
                if (const std::size_t close = lines.rfind("\\."); close != std::string::npos &&
                                                                  (close == 0 || lines[close - 1] == '\n'))
                    lines.erase(close);
                rows += lines;
            }
        }
        return rows;
    }

    // The lines on which the scanner reads a meta-command (a token of one
    // line that begins with a backslash and is no row and no closing line).
    std::vector<int> CommandLines(const std::string& text)
    {
        std::vector<int> lines;
        for (const Token& t : Tokens(text))
            if (t.number != m_row && t.number != m_end && !t.text.empty() && t.text[0] == '\\' &&
                t.text.find('\n') == std::string::npos)
                lines.push_back(t.line);
        return lines;
    }

    // The script's text outside its meta-commands, without blanks.
    std::string OutsideCommands(const std::string& text)
    {
        std::string outside;
        for (const Token& t : Tokens(text))
            if (t.text.empty() || t.text[0] != '\\')
                outside += t.text;
        return WithoutBlanks(outside);
    }

private:
    vqparser::CSQLGrammarParser m_parser;
    vqparser::CSQLGrammarLexer m_lexer;
    int m_dbms;
    int m_row = 0;
    int m_end = 0;
};

// The same, as psql reads them.
std::string PsqlRows(const std::string& text)
{
    std::string rows;
    VQDB::ForEachPsqlUnit(text, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind != VQDB::PsqlUnitKind::CopyRows)
            return true;
        std::string lines = text.substr(unit.start, unit.end - unit.start);
        if (const std::size_t close = lines.rfind("\\."); close != std::string::npos &&
                                                          (close == 0 || lines[close - 1] == '\n'))
            lines.erase(close);
        rows += lines;
        return true;
    });
    return rows;
}

// The same, as psql reads them: each command with its words and the "\\"
// after them, or the rest of its line where psql throws that away.
std::string PsqlOutsideCommands(const std::string& text)
{
    std::string outside;
    std::size_t from = 0;
    VQDB::ForEachPsqlUnit(text, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind != VQDB::PsqlUnitKind::MetaCommand)
            return true;
        outside += text.substr(from, unit.start - from);
        from = unit.next;
        return true;
    });
    return WithoutBlanks(outside + text.substr(std::min(from, text.size())));
}

// The same, up to where psql quits (its \q and what follows are no SQL).
std::string PsqlSqlBeforeItsQuit(const std::string& text)
{
    std::string sql;
    std::size_t from = 0;
    VQDB::ForEachPsqlUnit(text, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::Stopped) {
            // (after the \q's own unit, where psql had stopped already)
            if (unit.start > from)
                sql += text.substr(from, unit.start - from);
            from = text.size();
            return false;
        }
        if (unit.kind != VQDB::PsqlUnitKind::MetaCommand)
            return true;
        sql += text.substr(from, unit.start - from);
        from = unit.next;
        return true;
    });
    return WithoutBlanks(sql + text.substr(std::min(from, text.size())));
}

std::vector<int> PsqlCommandLines(const std::string& text)
{
    std::vector<int> lines;
    VQDB::ForEachPsqlUnit(text, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::MetaCommand)
            lines.push_back(1 + static_cast<int>(std::count(text.begin(), text.begin() + unit.start, '\n')));
        return true;
    });
    return lines;
}

TEST(PsqlReading, TheScannerReadsRowsAndMetaCommandsWherePsqlDoes)
{
    CLogWrapper::Init(std::make_shared<QuietLog>());
    struct Case {
        const char* what;
        std::string script;
        std::string rows; // what psql reads as rows
    };
    const std::vector<Case> cases = {
        {"pg_dump's COPY", "COPY public.t (a, b) FROM stdin;\n1\tx\n\\N\ty\n\\.\nSELECT 1;\n", "1\tx\n\\N\ty\n"},
        {"a CSV field over two lines", "COPY t FROM stdin WITH (FORMAT csv);\n\"a\nb\",1\n\\.\nSELECT 1;\n",
         "\"a\nb\",1\n"},
        {"a line \\. inside a quoted CSV field", "COPY t FROM stdin CSV;\n\"a\n\\.\nSELECT 2;\n", "\"a\n"},
        {"the head's ; on the next line", "COPY t FROM stdin\n;\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"a comment in the head", "COPY t /* c */ FROM stdin;\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"a WHERE in the head", "copy t from stdin where a > 1;\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"a quoted table", "COPY \"My t\" (a) FROM stdin;\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"a table named stdin", "COPY stdin (id) FROM stdin;\nr\n\\.\nSELECT * FROM stdin;\nSELECT 2;\n", "r\n"},
        {"a meta-command on the head's line", "COPY t FROM stdin; \\echo x\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"\\copy from stdin", "\\copy t FROM stdin\nr1\nr2\n\\.\nSELECT 1;\n", "r1\nr2\n"},
        // psql sends the script's last line as a row with or without a line
        // break after it (the server refuses a statement there as one).
        {"\\copy rows to the text's end with no line break",
         "\\copy t FROM stdin\nr1\nDELETE FROM keepme;", "r1\nDELETE FROM keepme;"},
        {"COPY rows to the text's end with no line break", "COPY t FROM stdin;\nr1\nDELETE FROM keepme;",
         "r1\nDELETE FROM keepme;"},
        {"a column named copy", "SELECT copy FROM stdin;\nSELECT 2;\n", ""},
        {"a column named copy in a list", "SELECT copy, b FROM stdin;\nSELECT 2;\n", ""},
        {"a column named copy set", "UPDATE t SET copy = 1 FROM stdin;\nSELECT 2;\n", ""},
        {"a column named copy given a name", "SELECT copy AS c FROM stdin;\nSELECT 2;\n", ""},
        {"a COPY of a query", "COPY (SELECT * FROM stdin) TO stdout;\nSELECT 2;\n", ""},
        // psql puts a variable's text in the head before it sends it: a
        // bare one may be stdin (\set src stdin, COPY t FROM :src; reads
        // rows on psql 15), a quoted one names a file.
        {"a variable naming the table", "COPY :tbl FROM stdin;\nDELETE FROM k;\n\\.\nSELECT 1;\n", "DELETE FROM k;\n"},
        {"a variable where stdin stands", "COPY t FROM :src WITH (FORMAT csv);\n\"a\nb\"\n\\.\nSELECT 1;\n",
         "\"a\nb\"\n"},
        {"a file named by a quoted variable", "COPY t FROM :'f';\nSELECT 2;\n", ""},
        {"a query's FROM a variable", "COPY (SELECT * FROM :t WHERE a) TO stdout;\nSELECT 2;\n", ""},
        {"a variable where stdin stands, and a WHERE", "COPY t FROM :src WHERE id > 0;\nDELETE FROM k;\n\\.\nSELECT 1;\n",
         "DELETE FROM k;\n"},
        {"\\copy after another command on its line", "\\x \\copy t FROM stdin\nDELETE FROM k;\n\\.\nSELECT 1;\n",
         "DELETE FROM k;\n"},
        // Only a COPY that begins its statement asks for rows: a column or
        // an alias named copy inside a query opens no head.
        {"a column named copy given a name without AS", "SELECT copy x FROM stdin;\nSELECT 2;\n", ""},
        {"an alias named copy", "SELECT a copy, b FROM stdin;\nSELECT 2;\n", ""},
        {"an alias named copy given a name", "SELECT 1 AS a, copy x FROM stdin;\nSELECT 2;\n", ""},
        {"a column named copy after a dot", "SELECT t.copy x FROM stdin t;\nSELECT 2;\n", ""},
        {"a column named copy in brackets", "SELECT (copy) x FROM stdin;\nSELECT 2;\n", ""},
        {"a statement right after a ;", "SELECT 1;SELECT copy x FROM stdin;\nSELECT 2;\n", ""},
        {"a query in brackets", "(SELECT copy x FROM stdin);\nSELECT 2;\n", ""},
        {"an EXPLAIN", "EXPLAIN SELECT copy x FROM stdin;\nSELECT 2;\n", ""},
        {"a query of a view", "CREATE VIEW v AS SELECT copy x FROM stdin;\nSELECT 2;\n", ""},
        // A COPY after a statement's end, whatever ends it and whatever
        // stands between.
        {"a COPY that begins the script", "COPY t FROM stdin;\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"a COPY after a meta-command line", "SELECT 1;\n\\echo rows\nCOPY t FROM stdin;\nr\n\\.\n", "r\n"},
        {"a COPY after comments", "SELECT 1; -- c\n/* d /* e */ */ COPY t FROM stdin;\nr\n\\.\n", "r\n"},
        {"a COPY after \\g", "SELECT 1 \\g\nCOPY t FROM stdin;\nr\n\\.\n", "r\n"},
        {"a COPY after \\r", "SELECT 1 \\r\nCOPY t FROM stdin;\nr\n\\.\n", "r\n"},
        {"a COPY right after rows", "COPY t FROM stdin;\nr\n\\.\nCOPY u FROM stdin;\ns\n\\.\n", "r\ns\n"},
        {"a COPY after a setting's statement",
         "SET standard_conforming_strings = off;\nCOPY t FROM stdin;\nr\n\\.\nSET standard_conforming_strings = on;\n"
         "COPY t FROM stdin;\ns\n\\.\n",
         "r\ns\n"},
        {"a comment on the head's line", "COPY t FROM stdin; -- the rows\nr\n\\.\nSELECT 1;\n", "r\n"},
        // psql ends a line comment at a carriage return: the COPY after one
        // on its line begins a statement.
        {"a COPY after a comment a carriage return ends", "SELECT 1; -- c\rCOPY t FROM stdin;\nr\n\\.\nSELECT 2;\n",
         "r\n"},
        // psql knows \copy in any letter case, its other commands in lower
        // case only: \Q and \IF are commands it refuses, and reads on.
        {"\\COPY from stdin", "\\COPY t FROM stdin\nr1\n\\.\nSELECT 1;\n", "r1\n"},
        // psql ends the name \copy at any blank, a form feed too.
        {"\\copy and a form feed", "\\copy\ft FROM stdin\nr1\n\\.\nSELECT 1;\n", "r1\n"},
        {"\\Q", "\\Q\nCOPY t FROM stdin;\nr\n\\.\n", "r\n"},
        // psql takes \copy's arguments apart before it sends anything: the
        // word after FROM, cut at a blank, a ";" or a quote, is stdin in any
        // letter case or else a file's name; it reads the rows of every
        // COPY ... FROM STDIN it sends, one the server refuses too (stdin \g,
        // stdin'x', a query). Arguments it cannot take apart read no rows,
        // and the lines after them are statements. Each tried on psql 15.
        {"\\copy from STDIN;", "\\copy t from STDIN;\nDELETE FROM keepme;\n\\.\nSELECT 1;\n", "DELETE FROM keepme;\n"},
        {"\\copy from stdin and options", "\\copy t FROM stdin WITH (FORMAT csv)\nr\n\\.\n", "r\n"},
        {"\\copy from stdin and a tab", "\\copy\tt from\tstdin\nr\n\\.\n", "r\n"},
        {"\\copy from stdin and a \\g after a blank", "\\copy t FROM stdin \\g\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"\\copy from stdin and a quote", "\\copy t FROM stdin'x'\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"\\copy with columns and no blank before FROM", "\\copy t(x)from stdin\nr\n\\.\n", "r\n"},
        {"\\copy of a quoted table and no blank before FROM", "\\copy \"s\".\"t\"from stdin\nr\n\\.\n", "r\n"},
        {"\\copy of a table of a schema with columns", "\\copy s . t ( x ) from stdin\nr\n\\.\n", "r\n"},
        {"\\copy of a query from stdin", "\\copy (select ')') from stdin\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"\\copy from -stdin", "\\copy t FROM -stdin\nDELETE FROM keepme;\n\\.\nSELECT 1;\n", ""},
        {"\\copy from 'stdin'", "\\copy t FROM 'stdin'\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy from \"stdin\"", "\\copy t FROM \"stdin\"\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy from pstdin", "\\copy t FROM pstdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy from stdin\\g", "\\copy t FROM stdin\\g\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy from stdin.csv", "\\copy t FROM stdin.csv\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy from ;stdin", "\\copy t FROM ;stdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy to stdout", "\\copy t to stdout\nSELECT 1;\n\\.\n", ""},
        {"\\copy of two words", "\\copy t x from stdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy of a word that runs into FROM", "\\copy tfrom stdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy of a table and a comma", "\\copy t, from stdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy of columns never closed", "\\copy t (x from stdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy of columns closed twice", "\\copy t (x)) from stdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\copy of a quoted name never closed", "\\copy \"t from stdin\nDELETE FROM keepme;\n\\.\n", ""},
        {"\\IF", "\\IF false\nCOPY t FROM stdin;\nr\n\\.\n\\ENDIF\n", "r\n"},
        // psql ends a line comment at a carriage return in a COPY's head
        // too: the head's ";" after one ends it, and what follows one after
        // that ";" is read after the rows. A comment that closes on the
        // head's line after its ";" is no row.
        {"a line comment in the head a carriage return ends", "COPY t FROM stdin -- c\r;\nr\n\\.\nSELECT 1;\n",
         "r\n"},
        {"comments a carriage return ends after the head's ;", "COPY t FROM stdin; -- c\r /* d */ -- e\r\nr\n\\.\n",
         "r\n"},
        {"a meta-command after a comment a carriage return ends on the head's line",
         "COPY t FROM stdin; -- c\r\\echo x\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"a block comment after the head's ; on the next line", "COPY t FROM stdin\n; /* c */\nr\n\\.\nSELECT 1;\n",
         "r\n"},
        {"block comments after the head's ;", "COPY t (a) FROM stdin WITH (FORMAT csv); /**/ /* c */\n\"r\"\n\\.\n",
         "\"r\"\n"},
        // psql reads rows only after a statement whose first word is COPY:
        // a copy after any other first word, a keyword too, is a name.
        {"a copy after BEGIN", "BEGIN copy t FROM stdin;\nSELECT 2;\n", ""},
        {"a copy after SET", "SELECT 1;\nSET x = copy FROM stdin;\nSELECT 2;\n", ""},
        {"a copy after LOCK", "LOCK copy FROM stdin;\nSELECT 2;\n", ""},
        {"a copy after ABORT", "ABORT;ABORT copy FROM stdin;\nSELECT 2;\n", ""},
        {"a copy after START TRANSACTION", "START TRANSACTION copy FROM stdin;\nSELECT 2;\n", ""},
        {"a copy after COMMIT", "COMMIT copy FROM stdin;\nCOPY t FROM stdin;\nr\n\\.\n", "r\n"},
        {"a copy after SET with standard_conforming_strings off",
         "SET standard_conforming_strings = off;\nSET copy FROM stdin;\nSELECT 2;\nCOPY t FROM stdin;\nr\n\\.\n", "r\n"},
        // A string, a quoted name or a number is no word to psql: it reads
        // the rows after them (the server refuses the statement).
        {"a copy after a string", "'a' copy t FROM stdin;\nr\n\\.\nSELECT 2;\n", "r\n"},
        {"a copy after a dollar-quoted text", "$$x$$ copy t FROM stdin;\nr\n\\.\nSELECT 2;\n", "r\n"},
        {"a copy after a dollar-quoted text with standard_conforming_strings off",
         "SET standard_conforming_strings = off;\n$q$x$q$ copy t FROM stdin;\nr\n\\.\nSELECT 2;\n", "r\n"},
        // psql reads "" as a name (empty, which the server refuses): the
        // quote after it opens no name.
        {"a COPY after an empty quoted name", "SELECT \"\";\nCOPY t FROM stdin;\nr\n\\.\nSELECT '\"';\n", "r\n"},
        {"a copy after a quoted name and a number", "\"x\" 1 copy t FROM stdin;\nr\n\\.\nSELECT 2;\n", "r\n"},
        // A line \. outside the rows is a command psql does not know, which
        // reads no rows.
        {"a line \\. outside any COPY", "SELECT 1;\n\\.\nSELECT 2;\nCOPY t FROM stdin;\nr\n\\.\n\\.\n", "r\n"},        // After the "\\" of a command that succeeds a statement begins.
        {"a COPY after a command's \\\\", "\\echo x \\\\ COPY t FROM stdin;\nr\n\\.\nSELECT 1;\n", "r\n"},
        {"a copy after a command psql does not know", "\\foo \\\\ COPY t FROM stdin;\nSELECT 1;\n", ""},
    };
    Scanner scanner;
    Scanner asSource(kPostgreSqlSource);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PsqlRows(c.script), c.rows);
        EXPECT_EQ(scanner.Rows(c.script), c.rows);
        EXPECT_EQ(asSource.Rows(c.script), c.rows) << "read as a PostgreSQL source's script";
    }
    const std::string commands[] = {
        "\\connect db\nSELECT 1;\n\\set x 1\n",
        "COPY t FROM stdin;\n\\N\n\\.\n\\echo done\nSELECT 1;\n",
        "SELECT 1;\n\\if true\nSELECT 2;\n\\endif\n",
        "\\Q\nSELECT 1;\n\\IF true\nSELECT 2;\n\\ENDIF\n",
        "SELECT 1 \\gx\nSELECT 2 \\g out.txt\nSELECT 3 \\gset p_\nSELECT 4;\n",
        // psql says it does not know \. there, throws the rest of its line
        // away (a "\\" and what follows too) and keeps the query it holds.
        "SELECT 1;\n\\.\nSELECT 2;\n\\. SELECT 3;\nSELECT 4 \\.\n;\n\\.\\\\ SELECT 5;\n\\.x `touch c`\nSELECT 6;\n",
        "COPY t FROM stdin;\nr\n\\.\n\\.\rSELECT 1;\nSELECT 2;\n",
        // After a command psql knows, a backslash begins the next command,
        // which psql runs (psql 15: \echo a \! cmd runs cmd), a pipe's
        // command after \o taking the line.
        "\\echo a \\! echo x\n\\pset null x \\i f.sql\n\\x\\a\n\\o | cat \\x\nSELECT 1;\n",
        // So after a \g of no words, which sends the statement first.
        "SELECT 1 \\g \\! echo x\nSELECT 2\\g\\echo y\nSELECT 3 \\g\t\\set a 1\nSELECT 4;\n",
    };
    for (const std::string& script : commands) {
        SCOPED_TRACE(script);
        EXPECT_EQ(scanner.CommandLines(script), PsqlCommandLines(script));
        EXPECT_EQ(asSource.CommandLines(script), PsqlCommandLines(script));
    }
    // What psql reads as SQL on a command's line, each tried on psql 15: the
    // statement after the "\\" of commands that succeed (one ending the one
    // before with its backslash too), nothing after a command it does not
    // know or one that may fail, and no "\\" inside a command's quotes.
    const struct {
        const char* what;
        std::string script;
        std::string sql;
        // What the reader of the last look takes for SQL, where it differs:
        // it takes a command psql knows to succeed, so that nothing psql may
        // run is hidden from it.
        const char* read = nullptr;
    } lines[] = {
        {"\\echo, \\set, \\pset and \\timing",
         "\\echo x \\\\ INSERT INTO t VALUES (1);\n\\set a 1 \\\\ INSERT INTO t VALUES (2);\n"
         "\\pset format unaligned \\\\ INSERT INTO t VALUES (3);\n\\timing on \\\\ INSERT INTO t VALUES (4);\n",
         "INSERTINTOtVALUES(1);INSERTINTOtVALUES(2);INSERTINTOtVALUES(3);INSERTINTOtVALUES(4);"},
        {"commands one after another", "\\echo x \\echo y \\\\ SELECT 1;\n\\t\\\\SELECT 2;\n\\x auto \\a\\\\SELECT 3;\n",
         "SELECT1;SELECT2;SELECT3;"},
        {"commands psql does not know", "\\foo x \\\\ SELECT 1;\n\\Echo x \\\\ SELECT 2;\n\\echo x \\foo \\\\ SELECT 3;\n"
         "\\echo x \\ SELECT 4;\n\\.\\\\ SELECT 5;\nSELECT 6;\n",
         "SELECT6;"},
        {"commands that may fail", "\\pset nosuch \\\\ SELECT 1;\n\\timing maybe \\\\ SELECT 2;\n\\unset \\\\ SELECT 3;\n"
         "\\d nosuch \\\\ SELECT 4;\n\\set ON_ERROR_STOP x \\\\ SELECT 5;\n\\set a:b 1 \\\\ SELECT 6;\nSELECT 7;\n",
         "SELECT7;", "SELECT1;SELECT2;SELECT3;SELECT4;SELECT5;SELECT6;SELECT7;"},
        {"commands the converter refuses take their line, a back-quoted word is refused apart",
         "\\o out \\\\ SELECT 1;\n\\c db \\\\ SELECT 2;\n\\! echo \\\\ SELECT 3;\n\\set a `echo` \\\\ SELECT 4;\n",
         "SELECT4;", "SELECT1;SELECT2;SELECT4;"},
        {"a \\\\ in quotes and back quotes",
         "\\echo `echo a \\\\ b` SELECT 1;\n\\echo \"a \\\\ b\" \\\\ SELECT 2;\n\\echo 'a\\'b \\\\ c' \\\\ SELECT 3;\n"
         "\\echo 'it''s \\\\' \\\\ SELECT 4;\n\\echo 'open \\\\ SELECT 5;\n",
         "SELECT2;SELECT3;SELECT4;"},
        // \watch throws the rest of its line away once the server refuses
        // its query, a "\\" too.
        {"\\watch takes its line", "SELECT 1/0 \\watch 1 \\\\ DELETE FROM k;\nSELECT 2;\n", "SELECT1/0SELECT2;"},
        // psql ends a command's name at a blank, a backslash or the line's
        // end, whatever the bytes before: "\\", "\'", a lone "\" and a name
        // holding a control byte are commands it does not know, and a quote
        // in the rest of their line, thrown away, opens nothing.
        {"names psql ends only at a blank, a backslash or the line's end",
         "SELECT 1 \\\\ it's\nSELECT 'x''); DROP TABLE k; --';\n\\'x'; DROP TABLE k; --\nSELECT 2 \\\n;\n"
         "SELECT 3\n\\g\x01" "a\nSELECT 4;\n\\r1 'x\nSELECT 5;\n\\\\'\nSELECT 6 \\$'; SELECT 7;\n",
         "SELECT1SELECT'x'');DROPTABLEk;--';SELECT2;SELECT3SELECT4;SELECT5;SELECT6"},
    };
    // Where psql quits, each tried on psql 15: its \q's name ends at a
    // blank, a backslash or the line's end, and it quits after the commands
    // it runs before it on its line; after one it does not know (\Q, \qx,
    // \foo) it throws the \q away with the rest of the line.
    const struct {
        const char* what;
        std::string script;
        std::string sql;
    } quits[] = {
        {"\\q before another command", "SELECT 1;\n\\q\\if false\nSELECT 2;\n", "SELECT1;"},
        {"\\q before a carriage return", "SELECT 1;\r\n\\q\r\nSELECT 2;\r\n", "SELECT1;"},
        {"\\quit before a \\\\", "SELECT 1;\n\\quit\\\\ SELECT 2;\n", "SELECT1;"},
        {"\\q after \\echo and \\set", "SELECT 1;\n\\echo x \\set a 1 \\q\nSELECT 2;\n", "SELECT1;"},
        {"\\q after \\r and \\g", "SELECT 1\n\\r\\q\nSELECT 2;\n", "SELECT1"},
        {"\\q after \\g with a file", "SELECT 1\n\\g out.txt \\q\nSELECT 2;\n", "SELECT1"},
        // A pipe's command, and the words of \h, \sf and \!, take the rest
        // of the line, their \q with it.
        {"\\q in a pipe's command or a command's whole line",
         "SELECT 1\n\\g |cat \\q\n\\o | cat \\q\n\\h select \\q\n\\sf+ f \\q\nSELECT 2;\n", "SELECT1SELECT2;"},
        {"\\q after commands psql does not know",
         "SELECT 1;\n\\Q\\q\n\\qx\n\\foo \\q\n\\q\x01\nSELECT 2;\n", "SELECT1;SELECT2;"},
    };
    for (const auto& c : quits) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PsqlSqlBeforeItsQuit(c.script), c.sql);
        EXPECT_EQ(scanner.OutsideCommands(c.script), c.sql);
        EXPECT_EQ(asSource.OutsideCommands(c.script), c.sql) << "read as a PostgreSQL source's script";
    }
    for (const auto& c : lines) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PsqlOutsideCommands(c.script), c.read ? std::string(c.read) : c.sql);
        EXPECT_EQ(scanner.OutsideCommands(c.script), c.sql);
        EXPECT_EQ(asSource.OutsideCommands(c.script), c.sql) << "read as a PostgreSQL source's script";
    }
}

} // namespace
