// A table whose data file is 16 MiB or more loads into PostgreSQL in two
// pieces side by side (the first and second half of the file, cut at a
// line end, each through a psql of its own reading the pieces' command
// file), as a user's whole run takes it: bin/Morvane reads the table from
// a real source over its ODBC driver (MariaDB Connector/ODBC, psqlODBC),
// bin/VQImLA runs the generated morvane_all.sh into a throwaway
// PostgreSQL. Every row arrives once, by a digest both servers compute, and
// the launcher's count of loaded rows (the COPY lines of the two pieces and
// of the conflict file) is the converter's count of exported rows; told a
// count one lower, the launcher fails the run naming both.
//
// The table's names are hostile: quotes of both dialects, a back quote,
// mixed case, reserved words, a line break in a column name (a table name
// with one cannot be named by a \copy line), non-ASCII, and four-byte
// characters where the source allows them in a name (PostgreSQL; MariaDB
// names stay in the BMP, so there they are in the values). The values break
// text formats: tabs, line breaks, backslashes, \N, quotes, the pipe, NULL
// beside empty. The rows are made by the source server at test time.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::BackQuoted;
using morvane::testing::ConverterRun;
using morvane::testing::Describe;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;
using morvane::testing::kMariaDbOdbc;
// Enough rows of about 160 bytes for a data file over 16 MiB beside the
// conflict file.
const int kRows = 140000;
const char* kTarget = "pl_target";

// The value of a row's column, as an expression both servers' SQL reads
// (|| for concatenation and a backslash as itself in MariaDB under
// PIPES_AS_CONCAT and NO_BACKSLASH_ESCAPES), by the row's number `n`. One
// row in about five holds a value that PostgreSQL's text rows cannot carry
// raw (a tab, a line break, a backslash, the comma that delimits the
// columns), which the export writes escaped into the table's conflict file;
// the others, with quotes, NULL beside empty, four-byte characters, are the
// data file that loads in pieces.
std::string ValueExpression(const std::string& n, int column)
{
    const std::string k = "((" + n + " + " + std::to_string(column) + ") % 50)";
    return "CASE " + k + " WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'tab\there ' || " + n +
           " WHEN 3 THEN 'line\nbreak ' || " + n + " WHEN 4 THEN 'back\\slash \\N ' || " + n +
           " WHEN 5 THEN 'comma, ' || " + n + " WHEN 6 THEN 'it''s \"d\" `b` ' || " + n +
           " WHEN 7 THEN '\xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9 \xF0\x9D\x84\x9E ' || " + n +
           " WHEN 8 THEN 'pipe | and ; ' || " + n + " ELSE 'plain value of row ' || " + n + " END";
}

// The table with its key "Id" and `columns`, filled with its rows, in the
// SQL of a dialect: `quote` its identifier quoting, `series` its rows
// numbered `n` from 1 to their count.
std::string TableSql(std::string (*quote)(const std::string&), const std::string& table,
                     const std::vector<std::string>& columns, const std::string& n, const std::string& series)
{
    std::string create = "CREATE TABLE " + quote(table) + " (" + quote("Id") + " INT PRIMARY KEY";
    std::string select = n;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        create += ", " + quote(columns[i]) + " VARCHAR(200)";
        select += ", " + ValueExpression(n, static_cast<int>(i));
    }
    return create + "); INSERT INTO " + quote(table) + " SELECT " + select + " FROM " + series + ";";
}

// The text of a row for its digest, the same on both servers: the key,
// then each value marked apart from NULL, joined by "|".
std::string PgRowText(const std::vector<std::string>& columns)
{
    std::string row = "concat_ws('|', \"Id\"";
    for (const std::string& column : columns)
        row += ", coalesce('V' || " + Quoted(column) + ", 'N')";
    return row + ")";
}

std::string MariaDbRowText(const std::vector<std::string>& columns)
{
    std::string row = "CONCAT_WS('|', `Id`";
    for (const std::string& column : columns)
        row += ", COALESCE(CONCAT('V', " + BackQuoted(column) + "), 'N')";
    return row + ")";
}

// The bytes of a text in hex, as PostgreSQL's encode gives them.
std::string Hex(const std::string& text)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : text)
        hex += std::string(1, digits[c >> 4]) + digits[c & 15];
    return hex;
}

struct Leg {
    const char* name;
    std::string table;                  // as the source names it
    std::vector<std::string> columns;   // after the key column "Id"
    std::string schema;                 // where the target has it
    std::string odbcIni;
    std::vector<std::string> args;
    std::vector<std::string> environment;
    // The source's digest of the table: the row count, then the md5 of
    // its rows' md5s in key order.
    std::function<std::string()> sourceDigest;
};

// The digest of the table on PostgreSQL, where the leg's schema holds it.
std::string Digest(const Leg& leg)
{
    return "SELECT count(*) || ' ' || md5(string_agg(md5(" + PgRowText(leg.columns) + "), ',' ORDER BY \"Id\")) FROM " +
           Quoted(leg.schema) + "." + Quoted(leg.table);
}

// The names of the table's columns after its key: a reserved word in mixed
// case, each quote, a line break, non-ASCII.
std::vector<std::string> HostileColumns(const std::string& extra)
{
    return {"Select", "a\"b", "c`d", "it's", "line\nbreak", "\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "de" + extra};
}

} // namespace

TEST(PiecesLoad, AHostileTableOfSixteenMebibytesArrivesWholeInTwoPieces)
{
    PgServer& pg = PgServer::instance();
    std::vector<Leg> legs;

    // MariaDB, read as a user with a password that only the environment holds.
    {
        MariaDbServer& my = MariaDbServer::instance();
        const std::string password = "pw 'q' \"d\" $(x) `b`;";
        morvane::testing::MakeMariaDbAccount(my, "pl_reader", password, {"pl_source"});
        Leg leg;
        leg.name = "MariaDB";
        leg.table = "Order \"Qu`o't\" Tab";
        leg.columns = HostileColumns("");
        leg.schema = "pl_source";
        my.query("SET NAMES utf8mb4; SET SESSION sql_mode = CONCAT(@@sql_mode, ',PIPES_AS_CONCAT,NO_BACKSLASH_ESCAPES');" +
                     TableSql(BackQuoted, leg.table, leg.columns, "seq", "seq_1_to_" + std::to_string(kRows)),
                 "pl_source");
        leg.odbcIni = "[pl_source]\nDriver=" + std::string(kMariaDbOdbc) + "\nServer=127.0.0.1\nPort=" +
                      std::to_string(my.port()) + "\nDatabase=pl_source\n";
        leg.args = {"/U=pl_reader", "/T=pl_source.*"};
        leg.environment = {"MORVANE_SOURCE_PASSWORD=" + password};
        const std::string digest = "SET SESSION group_concat_max_len = 1073741824; SELECT CONCAT(COUNT(*), ' ', "
                                   "MD5(GROUP_CONCAT(MD5(" + MariaDbRowText(leg.columns) +
                                   ") ORDER BY `Id` SEPARATOR ','))) FROM " + BackQuoted(leg.table);
        leg.sourceDigest = [&my, digest] { return my.query(digest, "pl_source"); };
        legs.push_back(leg);
    }

    // PostgreSQL, whose names take characters outside the BMP.
    {
        pg.freshDatabase("pl_pg_source");
        Leg leg;
        leg.name = "PostgreSQL";
        leg.table = "Order \"Qu`o't\" \xF0\x9F\x98\x80 Tab";
        leg.columns = HostileColumns(" \xF0\x9D\x84\x9E");
        leg.schema = "public";
        pg.query("SET standard_conforming_strings = on; " +
                     TableSql(Quoted, leg.table, leg.columns, "g", "generate_series(1, " + std::to_string(kRows) + ") g"),
                 "pl_pg_source");
        leg.odbcIni = "[pl_source]\nDriver=" + std::string(kPsqlOdbc) + "\nServername=127.0.0.1\nPort=" +
                      std::to_string(pg.port()) + "\nDatabase=pl_pg_source\nUsername=" + pg.user() + "\n";
        leg.args = {"/U=" + pg.user(), "/T=public.*"};
        leg.environment = {"MORVANE_SOURCE_PASSWORD=unused"};
        leg.sourceDigest = [&pg, digest = Digest(leg)] { return pg.query(digest, "pl_pg_source"); };
        legs.push_back(leg);
    }

    TempDir work;
    int n = 0;
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.name);
        const fs::path folder = work.path() / std::to_string(++n);
        const fs::path out =
            morvane::testing::MakeRunFolder(folder, leg.odbcIni, "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
        std::vector<std::string> args = {"/D=pl_source", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1",
                                         "/TD=" + std::string(kTarget), "/TU=" + pg.user(), "/IMPS=Unix",
                                         "/DIR=" + out.string() + "/"};
        args.insert(args.end(), leg.args.begin(), leg.args.end());
        std::vector<std::string> environment = leg.environment;
        environment.push_back("MORVANE_TARGET_PASSWORD=unused");
        const ConverterRun run = morvane::testing::ConvertIn(folder, out, args, environment);
        ASSERT_EQ(run.exitCode, 0) << Describe(run);
        EXPECT_NE(run.log.find("Tables: 1, converted 1, failed 0, skipped 0"), std::string::npos) << Describe(run);
        EXPECT_NE(run.log.find("(" + std::to_string(kRows) + " rows exported"), std::string::npos) << Describe(run);
        const fs::path report = out / "reports" / "data.js";
        const std::string figures = readFile(report);
        const std::string exported = "\"value_count\":" + std::to_string(kRows) + ",";
        ASSERT_NE(figures.find(exported), std::string::npos) << figures.substr(0, 2000);

        // One data file of 16 MiB or more (beside the conflict file), and
        // the pieces' command file beside the whole file's.
        fs::path data, pieces;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string file = entry.path().filename().string();
            if (entry.path().extension() == ".txt" && file.find("_del.txt") == std::string::npos)
                data = entry.path();
            if (file.size() > 11 && file.substr(file.size() - 11) == "_pieces.ldi")
                pieces = entry.path();
        }
        ASSERT_FALSE(data.empty()) << Describe(run);
        EXPECT_GE(fs::file_size(data), 16u << 20) << data;
        ASSERT_FALSE(pieces.empty()) << Describe(run);

        pg.freshDatabase(kTarget);
        if (leg.schema != "public")
            pg.query("CREATE SCHEMA " + Quoted(leg.schema), kTarget);
        const ProcessResult imported =
            morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
        const std::string importLog = fs::exists(out / "morvane_imp.log") ? readFile(out / "morvane_imp.log") : "";
        EXPECT_EQ(imported.exitCode, 0) << Describe(imported) << importLog;
        // The launcher found the exported count in the loaded rows.
        EXPECT_EQ((imported.out + imported.err + importLog).find("rows exported"), std::string::npos)
            << Describe(imported) << importLog;

        // The table and its columns arrive under their own names (in hex:
        // one holds a line break).
        std::string names = Hex("Id");
        for (const std::string& column : leg.columns)
            names += "," + Hex(column);
        EXPECT_EQ(pg.query("SELECT string_agg(encode(convert_to(attname, 'UTF8'), 'hex'), ',' ORDER BY attnum) FROM "
                           "pg_attribute WHERE attnum > 0 AND NOT attisdropped AND attrelid = (SELECT c.oid FROM "
                           "pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace WHERE s.nspname = " +
                               Literal(leg.schema) + " AND c.relname = " + Literal(leg.table) + ")",
                           kTarget),
                  names)
            << pg.query("SELECT string_agg(quote_ident(relname), ', ') FROM pg_class WHERE relkind = 'r' AND "
                        "relnamespace = " + Literal(leg.schema) + "::regnamespace",
                        kTarget);

        // Both pieces and the conflict file loaded: three COPY lines of the
        // table's script, whose sum is every row.
        std::string copies;
        long long loaded = 0;
        int lines = 0;
        for (std::size_t at = importLog.find("> COPY "); at != std::string::npos; at = importLog.find("> COPY ", at + 1)) {
            copies += importLog.substr(at, importLog.find('\n', at) - at) + "\n";
            loaded += std::atoll(importLog.c_str() + at + 7);
            ++lines;
        }
        EXPECT_EQ(lines, 3) << importLog;
        EXPECT_EQ(loaded, kRows) << copies;

        // Every row, by digest: the same text of each value on both servers.
        const std::string expected = leg.sourceDigest();
        EXPECT_EQ(expected.substr(0, expected.find(' ')), std::to_string(kRows));
        EXPECT_EQ(pg.query(Digest(leg), kTarget), expected);

        // The launcher's count is both pieces' rows: told that one row fewer
        // was exported, it names the table with the rows it loaded.
        std::string fewer = figures;
        fewer.replace(fewer.find(exported), exported.size(), "\"value_count\":" + std::to_string(kRows - 1) + ",");
        std::ofstream(report, std::ios::binary | std::ios::trunc) << fewer;
        const ProcessResult told =
            morvane::testing::RunIn(out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
        EXPECT_NE(told.exitCode, 0) << Describe(told);
        EXPECT_NE(readFile(out / "morvane_imp.log")
                      .find(": " + std::to_string(kRows) + " rows loaded, " + std::to_string(kRows - 1) + " rows exported"),
                  std::string::npos)
            << Describe(told) << readFile(out / "morvane_imp.log");
    }
    pg.query("DROP DATABASE IF EXISTS " + Quoted(kTarget));
}
