// The scanner of the module "PostgreSQL" against the one reader of psql's
// units: where the scanner reads a script's text as the rows of a COPY or a
// \copy from stdin, and where it reads a meta-command's line, it reads what
// psql reads so, on a table of shapes.
#include <gtest/gtest.h>

#include <algorithm>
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

class Scanner {
public:
    Scanner() : m_parser("PostgreSQL", false), m_lexer("PostgreSQL", false)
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
        m_lexer.set_Query(text, kAnyDbms);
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
            } else if (t.text.rfind("\\copy", 0) == 0 && t.text.find('\n') != std::string::npos) {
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

private:
    vqparser::CSQLGrammarParser m_parser;
    vqparser::CSQLGrammarLexer m_lexer;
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
        {"a column named copy", "SELECT copy FROM stdin;\nSELECT 2;\n", ""},
        {"a column named copy in a list", "SELECT copy, b FROM stdin;\nSELECT 2;\n", ""},
        {"a column named copy set", "UPDATE t SET copy = 1 FROM stdin;\nSELECT 2;\n", ""},
        {"a column named copy given a name", "SELECT copy AS c FROM stdin;\nSELECT 2;\n", ""},
        {"a COPY of a query", "COPY (SELECT * FROM stdin) TO stdout;\nSELECT 2;\n", ""},
    };
    Scanner scanner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PsqlRows(c.script), c.rows);
        EXPECT_EQ(scanner.Rows(c.script), c.rows);
    }
    const std::string commands[] = {
        "\\connect db\nSELECT 1;\n\\set x 1\n",
        "COPY t FROM stdin;\n\\N\n\\.\n\\echo done\nSELECT 1;\n",
        "SELECT 1;\n\\if true\nSELECT 2;\n\\endif\n",
    };
    for (const std::string& script : commands) {
        SCOPED_TRACE(script);
        EXPECT_EQ(scanner.CommandLines(script), PsqlCommandLines(script));
    }
}

} // namespace
