// A long COPY ... FROM stdin with the options psql and the server take (CSV
// and the text form, the bracketed list and the old words, DELIMITER, NULL,
// FREEZE, ENCODING, HEADER, which only the first piece's head keeps) is
// converted by the real Morvane in pieces of its rows across batches, each
// piece read as the whole COPY reads its rows: into
// MariaDB the converted script is byte for byte the whole conversion's (asked
// for by the environment), into PostgreSQL it differs only where one piece
// ends and the next begins with the COPY's head again (and in the guard of
// the transaction block, which names each piece); the report and the
// exit are the whole conversion's, and the target's client loads both into
// the same rows (into PostgreSQL, the rows psql loads from the script
// itself). A COPY the rules read across its rows (a CSV quote the end of
// the data leaves open) and one whose head holds a value the target
// cannot hold (written back as one comment) are converted in batches too,
// each such COPY in one piece, byte for byte as the whole conversion writes
// them.
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/ScriptConversion.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::ConvertScript;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::ScriptConversion;
using morvane::testing::TempDir;

namespace {

const char* const kWords[] = {"O'Brien", "Zoë", "東京", "😀 smile", "semi;colon", "pipe|bar", "back\\slash", "N/A", "plain"};

// A table of a hostile name in a transaction (FREEZE asks for a table made
// in it), filled by one COPY of `head` of `rows` rows: in CSV the fields
// hold the delimiter, the quote, the NULL string quoted (a string then),
// and every tenth a carriage return and line feed, a "\." inside a line,
// an empty line, a line that begins with "\." and a lone carriage return
// inside its quotes; in the text form an escaped delimiter and backslash, a tab, and
// an empty field (NULL). `last` is put after the rows, before the "\.".
std::string Script(const std::string& name, const std::string& head, bool csv, int rows, const std::string& last = {})
{
    std::string s = "BEGIN;\nCREATE TABLE public." + name +
                    " (id integer PRIMARY KEY, \"na;me\" text, note varchar(200), n numeric(10,2));\n"
                    "COPY public." + name + " (id, \"na;me\", note, n) FROM stdin " + head + ";\n";
    for (int i = 1; i <= rows; ++i) {
        std::string word = kWords[i % (sizeof kWords / sizeof *kWords)];
        const std::string n = std::to_string(i % 1000) + ".25";
        if (csv) {
            std::string quoted;
            for (char c : word)
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            const std::string note = i % 10 == 0  ? "\"first\r\nsecond \\. ; " + std::to_string(i) + "\n\n\\.y a lone\rCR\""
                                     : i % 7 == 0 ? "N/A"
                                     : i % 11 == 0 ? "\"N/A\""
                                                   : "plain é " + std::to_string(i);
            s += std::to_string(i) + ";\"" + quoted + "; \"\"q\"\" " + std::to_string(i) + "\";" + note + ";" + n + "\n";
        } else {
            std::string escaped;
            for (char c : word)
                escaped += c == '|' ? std::string("\\|") : c == '\\' ? std::string("\\\\") : std::string(1, c);
            const std::string note = i % 7 == 0 ? "" : "tab\\there é " + std::to_string(i);
            s += std::to_string(i) + "|" + escaped + " \\| bar|" + note + "|" + n + "\n";
        }
    }
    s += last + "\\.\n";
    // Statements after the COPY, so that a COPY in one piece stands in a
    // batch of its own among others.
    s += "CREATE TABLE public.\"pad;\" (k integer, v text);\n";
    for (int i = 1; i <= 400; ++i)
        s += "INSERT INTO public.\"pad;\" VALUES (" + std::to_string(i) + ", 'pad it''s " + std::to_string(i) + "');\n";
    s += "COMMIT;\n";
    return s;
}

// The converted script without the joins of its pieces: each piece but the
// first begins with the COPY's head line after the "\." that ends the one
// before it.
std::string Joined(std::string text, const std::string& headLine)
{
    const std::string join = "\\.\n" + headLine;
    for (std::size_t at = text.find(join); at != std::string::npos; at = text.find(join, at))
        text.erase(at, join.size());
    return text;
}

// The script without the lines of the guard of a transaction block into
// PostgreSQL, which names the block's statements (each piece of a COPY
// one) by the lines of the converted script (which the pieces' heads move
// on).
std::string Unguarded(const std::string& text)
{
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find("statement(s) was imported") == std::string::npos)
            out += line + "\n";
    return out;
}

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(CopyOptionsInPieces, ACopyWithOptionsConvertsInPiecesAsTheWholeCopyDoes)
{
    const std::string name = "\"c \"\"q\"\";|x\"";
    const std::string csvHead = "WITH (FORMAT csv, DELIMITER ';', NULL 'N/A')";
    const struct {
        const char* label;
        std::string head;
        bool csv;
        // Whether the COPY is cut into PostgreSQL and into MariaDB (into
        // the MySQL family the rules flag a COPY of ENCODING).
        bool cutPg, cutMariaDb;
        std::string last;
        std::string nameHere;
        // The rows of the COPY a load of the converted script lacks: the
        // header row (1), or all of them (-1) where the rules flag the
        // COPY or write it back; and whether the rules into the MySQL
        // family flag it.
        int lacks;
        bool flaggedIntoMariaDb = false;
        // The options of the pieces after the first, where not `head`'s.
        const char* laterHead = nullptr;
    } cases[] = {
        {"CSV by the bracketed list", csvHead, true, true, true, "", name, 0},
        {"CSV by the old words", "WITH DELIMITER AS ';' NULL AS 'N/A' CSV", true, true, true, "", name, 0},
        {"the text form by the old words", "WITH DELIMITER AS '|' NULL AS ''", false, true, true, "", name, 0},
        {"FREEZE and ENCODING", "(FREEZE, ENCODING 'UTF8', DELIMITER '|', NULL '')", false, true, false, "", name, 0, true},
        // The first row is the header: the pieces after the first are
        // without it.
        {"a HEADER", "WITH (FORMAT csv, HEADER true, DELIMITER ';', NULL 'N/A')", true, true, true, "", name, 1, false,
         "WITH (FORMAT csv, DELIMITER ';', NULL 'N/A')"},
        // A "\." line inside a quoted field ends the rows there (psql
        // sends no more): the last row leaves its quote open, and the
        // rules and the server refuse the whole COPY.
        {"a quote the end of the data leaves open", csvHead, true, false, false,
         "9001;\"open\n", name, -1},
        // The table's name holds a control byte beside its picture (in a
        // row): the whole COPY is written back as one comment.
        {"a control byte in the head", "", false, false, false, "9001|\xE2\x90\x81 picture||1\n",
         "\"p\x01q\"", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string headLine = "COPY public." + c.nameHere + " (id, \"na;me\", note, n) FROM stdin " +
                                     (c.laterHead ? c.laterHead : c.head) + ";\n";
        // psql's own load of the script, the rows a conversion into
        // PostgreSQL must give.
        auto& pg = PgServer::instance();
        const std::string rowsQuery =
            "SELECT id, encode(convert_to(coalesce(\"na;me\", '<null>') || '/' || coalesce(note, '<null>'), 'UTF8'), 'hex'), n"
            " FROM public." + c.nameHere + " ORDER BY id;";
        for (const char* target : {"PostgreSQL", "MariaDB"}) {
            SCOPED_TRACE(target);
            const bool intoPg = target[0] == 'P';
            // Into PostgreSQL a piece holds some 32 KB of rows, into the
            // MySQL family a few rows.
            const int rows = intoPg ? 2500 : 600;
            const std::string script = Script(c.nameHere, c.head, c.csv, rows, c.last);
            std::string own;
            if (intoPg) {
                const std::string db = morvane::testing::Unique("copy_pieces_own_");
                pg.freshDatabase(db);
                pg.psql(script, db);
                own = pg.psql(rowsQuery, db).out;
                pg.query("DROP DATABASE " + db + ";");
            }
            const bool cut = intoPg ? c.cutPg : c.cutMariaDb;
            TempDir folder;
            const ScriptConversion batched =
                ConvertScript(folder.path(), "batched", "copies.sql", "PostgreSQL", target, script, false);
            const ScriptConversion whole =
                ConvertScript(folder.path(), "whole", "copies.sql", "PostgreSQL", target, script, true);
            EXPECT_NE(batched.trace.find("the script is converted in "), std::string::npos) << batched.trace.substr(0, 3000);
            EXPECT_EQ(batched.trace.find("converted whole"), std::string::npos) << batched.trace.substr(0, 3000);
            EXPECT_NE(whole.trace.find("the script is converted whole: MORVANE_SCRIPT_WHOLE asks for it"), std::string::npos);
            ASSERT_FALSE(whole.text.empty()) << whole.report;
            EXPECT_EQ(batched.report, whole.report);
            EXPECT_EQ(batched.exit, whole.exit);
            // Into PostgreSQL the pieces are COPYs of the same head; into
            // MariaDB each row an INSERT, the pieces leaving no trace.
            const std::string compared = intoPg ? Unguarded(Joined(batched.text, headLine)) : batched.text;
            const std::string wholeText = intoPg ? Unguarded(whole.text) : whole.text;
            if (intoPg && cut)
                EXPECT_GT(Count(batched.text, headLine), 2u);
            else
                EXPECT_EQ(batched.text, Joined(batched.text, headLine));
            if (!intoPg || !cut)
                EXPECT_TRUE(batched.text == whole.text);
            const std::size_t differs =
                std::mismatch(compared.begin(), compared.begin() + static_cast<std::ptrdiff_t>(std::min(compared.size(), wholeText.size())),
                              wholeText.begin())
                    .first -
                compared.begin();
            EXPECT_TRUE(compared == wholeText)
                << "the batched text differs from the whole conversion's at byte " << differs << ":\n"
                << compared.substr(differs > 300 ? differs - 300 : 0, 600) << "\n---- whole:\n"
                << wholeText.substr(differs > 300 ? differs - 300 : 0, 600);
            if (!intoPg && cut)
                EXPECT_GT(Count(batched.text, "INSERT INTO "), static_cast<std::size_t>(rows - 1));
            // Loaded by the target's client, both texts give the same rows.
            std::string loaded[2];
            for (int i = 0; i < 2; ++i) {
                const std::string& text = i ? whole.text : batched.text;
                if (intoPg) {
                    const std::string db = morvane::testing::Unique("copy_pieces_");
                    pg.freshDatabase(db);
                    pg.psql(text, db);
                    loaded[i] = pg.psql(rowsQuery, db).out;
                    pg.query("DROP DATABASE " + db + ";");
                } else {
                    auto& my = MariaDbServer::instance();
                    const std::string db = morvane::testing::Unique("copy_pieces_");
                    my.freshDatabase(db);
                    my.mysql(text, db);
                    std::string table = c.nameHere.substr(1, c.nameHere.size() - 2);
                    for (std::size_t at = table.find("\"\""); at != std::string::npos; at = table.find("\"\"", at + 1))
                        table.erase(at, 1);
                    std::string quoted = "`";
                    for (char ch : table)
                        quoted += ch == '`' ? std::string("``") : std::string(1, ch);
                    quoted += "`";
                    const ProcessResult r = my.mysql(
                        "SELECT id, HEX(CONCAT(COALESCE(`na;me`, '<null>'), '/', COALESCE(note, '<null>'))), n FROM " + quoted +
                            " ORDER BY id;",
                        db);
                    loaded[i] = r.out;
                    my.query("DROP DATABASE `" + db + "`;");
                }
            }
            EXPECT_EQ(loaded[0], loaded[1]);
            // Into PostgreSQL the rows psql loads from the script itself
            // (but where the COPY is written back); into MariaDB every row
            // of a COPY the rules do not flag.
            const int want = c.lacks < 0 || (!intoPg && c.flaggedIntoMariaDb) ? 0 : rows - c.lacks;
            if (intoPg && c.lacks >= 0)
                EXPECT_EQ(loaded[0], own);
            EXPECT_EQ(static_cast<int>(std::count(loaded[0].begin(), loaded[0].end(), '\n')), want)
                << loaded[0].substr(0, 500);
        }
    }
}
