// A long script holding values its target cannot hold (a NUL, MySQL's \0
// into PostgreSQL; a control byte beside its own control picture,
// which the converted text cannot tell apart) is converted in batches by
// the real Morvane: each batch writes the statements holding one back as
// comments for manual work, as the whole script's conversion does. The
// converted script, the flagged lines, the report's lines and the exit are
// those of the same script converted whole (asked for by the environment),
// and the target's client loads both into the same rows.
#include "support/DbServers.h"
#include "support/FlaggedLines.h"
#include "support/Process.h"
#include "support/ScriptConversion.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::ConvertScript;
using morvane::testing::FlaggedLines;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::ScriptConversion;
using morvane::testing::TempDir;

namespace {

// A script of `rows` one-row INSERTs into a table of a hostile name, long
// enough for many batches, whose rows `held` hold `value` (the first, a
// middle and the last batch's): `insert` gives a row's INSERT with %k its
// key and %v its text.
std::string Rows(const std::string& create, const std::string& insert, int rows, const std::set<int>& held,
                 const std::string& value, std::set<int>& heldLines, const std::string& middle = {})
{
    std::string script = create;
    for (int k = 1; k <= rows; ++k) {
        if (k == rows / 2 && !middle.empty()) {
            heldLines.insert(1 + static_cast<int>(std::count(script.begin(), script.end(), '\n')));
            script += middle;
        }
        std::string row = insert;
        row.replace(row.find("%k"), 2, std::to_string(k));
        const std::string text = held.count(k) ? "held " + value + " " + std::to_string(k) : "row it''s; " + std::to_string(k);
        row.replace(row.find("%v"), 2, text);
        if (held.count(k))
            heldLines.insert(1 + static_cast<int>(std::count(script.begin(), script.end(), '\n')));
        script += row;
    }
    return script;
}

} // namespace

TEST(HeldValuesInBatches, EachBatchWritesBackItsStatementsAsTheWholeConversionDoes)
{
    const int rows = 4000;
    const std::set<int> held = {2, rows / 2 + 1, rows};
    struct Case {
        const char* label;
        const char* source;
        const char* target;
        std::string script;
        std::string rowsQuery;
    };
    std::vector<Case> cases;
    std::vector<std::set<int>> heldLines;
    // MySQL's \0 into PostgreSQL, which holds no NUL in a text; a long
    // extended INSERT (cut into INSERTs of the same head on one line) holds
    // one in a row past its first part, and its parts fall in several
    // batches.
    {
        std::string extended = "INSERT INTO `n\"u;l``t` VALUES ";
        for (int k = 0; k < 900; ++k)
            extended += std::string(k ? "," : "") + "(" + std::to_string(100000 + k) + ",'wide row " +
                        std::string(30, 'w') + (k == 700 ? " \\0 held" : "") + "')";
        extended += ";\n";
        std::set<int> lines;
        const std::string script = Rows("CREATE TABLE `n\"u;l``t` (`k` int PRIMARY KEY, `v` text);\n",
                                        "INSERT INTO `n\"u;l``t` VALUES (%k,'%v');\n", rows, held, "a\\0b", lines, extended);
        cases.push_back({"MySQL's \\0 into PostgreSQL", "MySQL", "PostgreSQL", script,
                         "SELECT k, encode(convert_to(v, 'UTF8'), 'hex') FROM \"n\"\"u;l`t\" ORDER BY k;"});
        heldLines.push_back(lines);
    }
    // A control byte of a SQLite script beside its own picture (sqlite3
    // itself reads no NUL byte of a script: it ends the statement there).
    {
        std::set<int> lines;
        const std::string script = Rows("CREATE TABLE \"s\"\"q;l t\" (k INTEGER PRIMARY KEY, v TEXT);\n",
                                        "INSERT INTO \"s\"\"q;l t\" VALUES (%k, '%v');\n", rows, held,
                                        "a\x02" "b \xE2\x90\x82", lines);
        cases.push_back({"a control byte of SQLite beside its picture into PostgreSQL", "SQLite", "PostgreSQL", script,
                         "SELECT k, encode(convert_to(v, 'UTF8'), 'hex') FROM \"s\"\"q;l t\" ORDER BY k;"});
        heldLines.push_back(lines);
    }
    // A control byte of a pg_dump beside its own picture (U+2401, in the
    // first row), in INSERTs and in a row of a long COPY, into PostgreSQL
    // and MariaDB.
    for (const char* target : {"PostgreSQL", "MariaDB"}) {
        std::set<int> lines;
        std::string copy = "COPY public.\"p\"\"g; t\" (k, v) FROM stdin;\n";
        for (int k = 0; k < 1200; ++k)
            copy += std::to_string(200000 + k) + "\tcopied " + std::to_string(k) + (k == 900 ? " \x01 held" : "") + "\n";
        copy += "\\.\n";
        std::string script = Rows("CREATE TABLE public.\"p\"\"g; t\" (k integer PRIMARY KEY, v text);\n",
                                  "INSERT INTO public.\"p\"\"g; t\" VALUES (%k, '%v');\n", rows, held,
                                  "a\x01" "b \xE2\x90\x81", lines, copy);
        cases.push_back({target[0] == 'P' ? "a control byte beside its picture into PostgreSQL"
                                          : "a control byte beside its picture into MariaDB",
                         "PostgreSQL", target, script,
                         target[0] == 'P' ? "SELECT k, encode(convert_to(v, 'UTF8'), 'hex') FROM public.\"p\"\"g; t\" ORDER BY k;"
                                          : "SELECT k, HEX(v) FROM `p\"g; t` ORDER BY k;"});
        heldLines.push_back(lines);
    }

    for (std::size_t c = 0; c < cases.size(); ++c) {
        const Case& k = cases[c];
        SCOPED_TRACE(k.label);
        TempDir folder;
        const ScriptConversion batched =
            ConvertScript(folder.path(), "batched", "held.sql", k.source, k.target, k.script, false);
        const ScriptConversion whole =
            ConvertScript(folder.path(), "whole", "held.sql", k.source, k.target, k.script, true);
        EXPECT_NE(batched.trace.find("the script is converted in "), std::string::npos) << batched.trace.substr(0, 3000);
        EXPECT_EQ(batched.trace.find("converted whole"), std::string::npos) << batched.trace.substr(0, 3000);
        EXPECT_NE(whole.trace.find("the script is converted whole: MORVANE_SCRIPT_WHOLE asks for it"), std::string::npos);
        ASSERT_FALSE(batched.text.empty()) << batched.report;
        // Byte for byte the whole conversion's text, report and exit.
        const std::size_t differs =
            std::mismatch(batched.text.begin(), batched.text.begin() + static_cast<std::ptrdiff_t>(std::min(batched.text.size(), whole.text.size())),
                          whole.text.begin())
                .first -
            batched.text.begin();
        EXPECT_TRUE(batched.text == whole.text)
            << "the batched text differs from the whole conversion's at byte " << differs << ":\n"
            << batched.text.substr(differs > 300 ? differs - 300 : 0, 600) << "\n---- whole:\n"
            << whole.text.substr(differs > 300 ? differs - 300 : 0, 600);
        EXPECT_EQ(batched.report, whole.report);
        EXPECT_EQ(batched.exit, whole.exit);
        // Each statement holding the value is written back by its line, and
        // only those.
        std::set<int> expected = heldLines[c];
        EXPECT_EQ(FlaggedLines(batched.text), expected) << batched.report;
        for (const int line : expected)
            EXPECT_NE(batched.report.find("line " + std::to_string(line) + " - statement not converted"), std::string::npos)
                << line << "\n" << batched.report;
        EXPECT_NE(batched.report.find("manual work"), std::string::npos) << batched.report;

        // Loaded by the target's own client, every other row arrives as
        // from the whole conversion's text.
        const bool pg = std::string(k.target) == "PostgreSQL";
        std::string loaded[2];
        for (int i = 0; i < 2; ++i) {
            const std::string& text = i ? whole.text : batched.text;
            const std::string db = morvane::testing::Unique("held_values_");
            if (pg) {
                auto& server = PgServer::instance();
                server.freshDatabase(db);
                const ProcessResult l = server.psql(text, db);
                EXPECT_EQ(l.exitCode, 0) << l.err.substr(0, 2000);
                loaded[i] = server.query(k.rowsQuery, db);
                server.query("DROP DATABASE " + db + ";");
            } else {
                auto& server = MariaDbServer::instance();
                server.freshDatabase(db);
                const ProcessResult l = server.mysql(text, db);
                EXPECT_EQ(l.exitCode, 0) << l.err.substr(0, 2000);
                loaded[i] = server.query(k.rowsQuery, db);
                server.query("DROP DATABASE " + db + ";");
            }
        }
        EXPECT_EQ(loaded[0], loaded[1]);
        // The rows of the statements written back are missing, every
        // other one is there.
        const std::size_t count = static_cast<std::size_t>(std::count(loaded[0].begin(), loaded[0].end(), '\n')) + 1;
        EXPECT_GE(count, static_cast<std::size_t>(rows - 3)) << loaded[0].substr(0, 500);
        EXPECT_NE(loaded[0].find(std::to_string(rows - 1)), std::string::npos);
    }
}
