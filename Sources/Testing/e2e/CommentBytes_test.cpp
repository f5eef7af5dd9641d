// Comments of a table and its columns arrive in a MariaDB target byte for
// byte, as a user's run takes them: bin/Morvane reads a real MariaDB source
// through MariaDB Connector/ODBC, bin/VQImLA
// runs the generated morvane_all.sh with the mariadb client into a throwaway
// MariaDB, and HEX() of each comment in the target is the source's own.
//
// The comments hold what a text format or an XML reader changes: a carriage
// return before a line feed (which the mariadb client drops inside a string
// read from a script), a lone carriage return, a line feed, a tab (the XML
// reader of the converter's structure documents makes each of them a blank
// in an attribute), a quote, a backslash, non-ASCII.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;

// A column's comment: the column's name, the comment's bytes in hex as
// HEX() writes them.
struct CommentCase {
    const char* column;
    const char* hex;
};

// c_crlf: a\r\nb; c_cr: c\rd; c_lf: e\nf; c_tab: g\th; c_mixed: \r\n x \r\n;
// c_quote: it's a back\slash "q"; c_text: Zürich \r\n€ (\r, \n, \t the bytes).
const CommentCase kColumns[] = {
    {"c_crlf", "610D0A62"},
    {"c_cr", "630D64"},
    {"c_lf", "650A66"},
    {"c_tab", "670968"},
    {"c_mixed", "0D0A2078200D0A"},
    {"c_quote", "697427732061206261636B5C736C61736820227122"},
    {"c_text", "5AC3BC72696368200D0AE282AC"},
};
// The table's own comment: t\r\nx.
const char* kTableHex = "740D0A78";
// A column's default and a view's literal: l\r\nm.
const char* kLiteralHex = "6C0D0A6D";

// The text of the bytes `hex` in MariaDB's SQL.
std::string MariaDbText(const std::string& hex)
{
    return "CONVERT(UNHEX('" + hex + "') USING utf8mb4)";
}

// One leg: the converter into the folder's out/ with the source `odbcIni`,
// then the whole import into `target` of the MariaDB server; `scripts` gets
// the tables' scripts for a failure's message.
void Migrate(std::string& scripts, const fs::path& folder, const std::string& odbcIni, std::vector<std::string> args,
             const std::string& target)
{
    MariaDbServer& my = MariaDbServer::instance();
    fs::create_directories(folder / "out");
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "morvane.ini");
    std::ofstream(folder / "odbc.ini") << odbcIni;
    args.insert(args.begin(), "/D=src");
    args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=" + target,
                             "/TU=root", "/IMPS=Unix", "/DIR=" + (folder / "out").string() + "/"});
    const ProcessResult convert = RunIn(folder, "Morvane", args);
    const fs::path logFile = folder / "out" / "morvane.log";
    const std::string log = fs::exists(logFile) ? readFile(logFile) : std::string();
    ASSERT_EQ(convert.exitCode, 0) << Describe(convert) << log;
    for (const auto& entry : fs::directory_iterator(folder / "out"))
        if (entry.path().string().ends_with("_tab.sql"))
            scripts += entry.path().filename().string() + ":\n" + readFile(entry.path());
    const ProcessResult import = RunIn(folder / "out", "VQImLA",
                                       {"/BAT=" + (folder / "out" / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
    ASSERT_EQ(import.exitCode, 0) << Describe(import) << log;
}

// Every column's comment in `database` against the table of cases, and the
// table's own comment.
void ExpectComments(const std::string& database, const std::string& table, const std::string& scripts = {})
{
    MariaDbServer& my = MariaDbServer::instance();
    for (const CommentCase& c : kColumns)
        EXPECT_EQ(my.query("SELECT HEX(COLUMN_COMMENT) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" +
                           database + "' AND TABLE_NAME = '" + table + "' AND COLUMN_NAME = '" + c.column + "'"),
                  c.hex)
            << c.column << "\n" << scripts;
    EXPECT_EQ(my.query("SELECT HEX(TABLE_COMMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database +
                       "' AND TABLE_NAME = '" + table + "'"),
              kTableHex)
        << scripts;
}

} // namespace

TEST(CommentBytes, MariaDbCommentsArriveInMariaDbByteForByte)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS cb_source; DROP DATABASE IF EXISTS cb_copy;"
             " CREATE DATABASE cb_source CHARACTER SET utf8mb4; CREATE DATABASE cb_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    // COMMENT takes a literal only: the bytes go in quoted by the server,
    // in a prepared statement.
    std::string sql = "CREATE TABLE notes (id INT PRIMARY KEY";
    for (const CommentCase& c : kColumns)
        sql += std::string(", ") + c.column + " INT COMMENT ', QUOTE(" + MariaDbText(c.hex) + "), '";
    // Beside them a default and a view's literal with a carriage return
    // before a line feed, which the converter writes as literals too.
    sql = "SET @ddl = CONCAT('" + sql + ", d VARCHAR(20) DEFAULT ', QUOTE(" + MariaDbText(kLiteralHex) +
          "), ') COMMENT = ', QUOTE(" + MariaDbText(kTableHex) +
          ")); PREPARE s FROM @ddl; EXECUTE s; DEALLOCATE PREPARE s;"
          " SET @ddl = CONCAT('CREATE VIEW seen AS SELECT id, ', QUOTE(" + MariaDbText(kLiteralHex) +
          "), ' AS lit FROM notes'); PREPARE s FROM @ddl; EXECUTE s; DEALLOCATE PREPARE s;";
    my.query(sql, "cb_source");
    // The source holds the bytes of the cases.
    ExpectComments("cb_source", "notes");
    if (::testing::Test::HasFailure())
        return;

    TempDir work;
    std::string scripts;
    Migrate(scripts, work.path(),
            "[src]\nDriver=" + std::string(kMariaDbOdbc) + "\nServer=127.0.0.1\nPort=" + std::to_string(my.port()) +
                "\nDatabase=cb_source\n",
            {"/U=root", "/T=cb_source.*", "/V=cb_source.*"}, "cb_copy");
    if (::testing::Test::HasFailure())
        return;
    ExpectComments("cb_copy", "notes", scripts);
    my.query("INSERT INTO notes (id) VALUES (1)", "cb_copy");
    EXPECT_EQ(my.query("SELECT CONCAT(HEX(d), ' ', (SELECT HEX(lit) FROM seen)) FROM notes", "cb_copy"),
              std::string(kLiteralHex) + " " + kLiteralHex)
        << scripts;
}
