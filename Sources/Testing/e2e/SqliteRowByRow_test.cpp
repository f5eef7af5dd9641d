// A SQLite database read row by row: every connection the converter opens
// to it asks the SQLite ODBC driver for StepAPI=1, whatever the data source
// says (without it the driver holds a SELECT's whole result before its
// first row), both where the download threads read the tables and where
// the session's own connection does; and long values of every length about
// the room their first read asks for arrive whole. Real programs: bin/Morvane
// through the real driver, with unixODBC's trace of the connections, then
// bin/VQImLA into PostgreSQL 15, every value compared with what sqlite3
// holds.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

std::string Sqlite(const fs::path& db, const std::string& sql)
{
    const auto result = morvane::testing::runProcess({"sqlite3", "-bail", db.string(), sql});
    if (result.exitCode != 0)
        throw std::runtime_error("sqlite3 failed: " + result.err + " in: " + sql);
    std::string out = result.out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// For each connection handle of unixODBC's trace, the connection string of
// its last SQLDriverConnect: the one it reads with (the trace cuts the
// completed string short).
std::map<std::string, std::string> LastConnections(const std::string& trace)
{
    std::map<std::string, std::string> last;
    std::istringstream lines(trace);
    std::string line, handle;
    bool connecting = false;
    while (std::getline(lines, line)) {
        if (line.find("[SQLDriverConnect") != std::string::npos && line.find("[ODBC]") == 0) {
            connecting = true;
            continue;
        }
        if (line.find("[ODBC]") == 0 && line.find("SQLDriverConnect") == std::string::npos) {
            connecting = false;
            continue;
        }
        if (!connecting)
            continue;
        const std::size_t at = line.find("Connection = ");
        if (at != std::string::npos)
            handle = line.substr(at + 13);
        const std::size_t in = line.find("Str In = [");
        if (in != std::string::npos && !handle.empty())
            last[handle] = line.substr(in + 10, line.rfind("][length") - in - 10);
    }
    return last;
}

} // namespace

TEST(SqliteRowByRow, EveryConnectionReadsRowByRowAndLongValuesArriveWhole)
{
    TempDir folder;
    const fs::path db = folder.path() / "source.db";
    // Texts of 0 to 70,000 bytes about a first read's room (256 at least,
    // 4,096 after a value of some 4,000 bytes) and a chunk's (65,500),
    // letters of two and four bytes among them, NULLs and empty texts,
    // short values after long ones in one column, and BLOBs.
    Sqlite(db,
           "CREATE TABLE docs (id INTEGER PRIMARY KEY, body TEXT, tag VARCHAR(20), data BLOB, note TEXT);"
           " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 180)"
           " INSERT INTO docs SELECT i, CASE i % 9"
           "  WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'zoë 😀 it''s ' || i"
           "  WHEN 3 THEN printf('%.*c', 4095, 'a') WHEN 4 THEN printf('%.*c', 4096, 'b')"
           "  WHEN 5 THEN printf('%.*c', 4094, 'c') || 'é' WHEN 6 THEN printf('%.*c', 4093, 'd') || '😀'"
           "  WHEN 7 THEN printf('%.*c', 65499, 'e') || '😀' || printf('%.*c', 4000, 'f')"
           "  ELSE replace(hex(zeroblob(35000)), '00', 'é') END,"
           " 'tag ' || i, CASE WHEN i % 5 = 0 THEN NULL ELSE zeroblob(i * 37 % 9000) || X'0102FF' END, CASE i % 6"
           "  WHEN 0 THEN printf('%.*c', 255, 'g') WHEN 1 THEN printf('%.*c', 256, 'h')"
           "  WHEN 2 THEN printf('%.*c', 254, 'i') || 'é' WHEN 3 THEN printf('%.*c', 253, 'j') || '😀'"
           "  WHEN 4 THEN 'k' ELSE printf('%.*c', 600, 'l') END FROM n;");
    const std::string odbcIni = "[src]\nDriver=" + std::string(morvane::testing::kSqliteOdbc) +
                                "\nDatabase=" + db.string() + "\nStepAPI=0\n";
    PgServer& pg = PgServer::instance();
    const std::string source =
        Sqlite(db, "SELECT group_concat(line, ',') FROM (SELECT id || ':' || CASE WHEN body IS NULL THEN 'N' ELSE"
                   " hex(body) END || ':' || tag || ':' || CASE WHEN data IS NULL THEN 'N' ELSE hex(data) END || ':' ||"
                   " hex(note) AS line"
                   " FROM docs ORDER BY id)");
    // The download threads read the table, then the session's connection.
    for (const char* options : {"", "[DATA]\nUSE_MULTIPROCESS_EXPORT=No\n"}) {
        SCOPED_TRACE(*options ? "the session's connection" : "the download threads");
        pg.query("DROP DATABASE IF EXISTS lite_rows WITH (FORCE)");
        pg.query("CREATE DATABASE lite_rows");
        TempDir run;
        const fs::path out = morvane::testing::MakeRunFolder(run.path(), odbcIni, options);
        const fs::path trace = run.path() / "odbc.trace";
        {
            std::ofstream inst(run.path() / "odbcinst.ini", std::ios::trunc);
            inst << "[ODBC]\nTrace=Yes\nTraceFile=" << trace.string() << "\n";
        }
        const auto converted = morvane::testing::RunIn(
            run.path(), "Morvane",
            {"/D=src", "/T=*.*", "/TD=lite_rows", "/TARGET=PostgreSQL", "/TVER=15",
             "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TU=" + pg.user(), "/IMPS=Unix", "/DIR=" + out.string() + "/"});
        const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
        ASSERT_EQ(converted.exitCode, 0) << Describe(converted) << log;
        ASSERT_TRUE(fs::exists(trace));
        const std::map<std::string, std::string> connections = LastConnections(readFile(trace));
        ASSERT_FALSE(connections.empty());
        for (const auto& [handle, completed] : connections)
            EXPECT_TRUE(completed.ends_with(";StepAPI=1")) << handle << ": " << completed;
        fs::remove(trace);
        const auto imported = morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(),
                                                                      "/D=PostgreSQL", "/RPT"});
        ASSERT_EQ(imported.exitCode, 0) << Describe(imported);
        EXPECT_EQ(pg.query("SELECT string_agg(concat_ws(':', id, coalesce(upper(encode(convert_to(body, 'UTF8'), 'hex')),"
                           " 'N'), tag, coalesce(upper(encode(data, 'hex')), 'N'),"
                           " upper(encode(convert_to(note, 'UTF8'), 'hex'))), ',' ORDER BY id) FROM docs",
                           "lite_rows"),
                  source);
    }
    pg.query("DROP DATABASE lite_rows WITH (FORCE)");
}
