// Large values of a MariaDB source: its driver holds every row of a result
// in memory, so a value longer than the threshold is selected as '' and read
// after its row from slices of that row, found by the primary key. The real
// Morvane exports the same tables twice, with slices (a threshold of 1,000
// bytes, so that every kind of value takes that road) and without (0); every
// data file of the two runs must be the same bytes, the sliced run's files
// load into PostgreSQL through VQImLA, and every loaded value is the
// source's by digest. Streamed by the MariaDB client library (the default
// road, which holds one row at a time and needs no slices), the same tables
// write the same bytes again.
//
// The values are the awkward ones: NULL beside empty, tabs, line breaks,
// backslashes, quotes, characters outside the BMP, U+00D8 and U+05D8 (whose
// UTF-16 low byte the driver's wide road mishandles), a latin1 column, every
// byte in a blob, and values longer than a slice (the test server's packet
// limit of 16 MB makes slices of 8 MB, 2M characters of text), so that text
// of one-byte and of four-byte characters and bytes are read in several
// slices, the last of them empty once. A text key holds a quote, a backslash and UTF-8; a table without a
// key keeps its values whole.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ProgramRun.h"
#include "support/RunFiles.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::BackQuoted;
using morvane::testing::ConverterRun;
using morvane::testing::DataFiles;
using morvane::testing::Describe;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;
const char* kDatabase = "lv_source";

struct Table {
    std::string name;    // as MariaDB has it
    std::string key;     // the key column
    std::string values;  // the value columns, each digested on both servers
    const char* road;    // what the sliced run's log says of its values
};

const Table kTables[] = {
    {"lob `q' t", "id", "doc,bin,l1,small", "longer than 1000 bytes are read in slices of their rows, found by id."},
    {"text key", "code", "doc", "longer than 1000 bytes are read in slices of their rows, found by code."},
    {"no key", "id", "doc", "are read whole: the table has no primary key of one column to find a row by."},
};

const char* kSource = R"SQL(
CREATE TABLE `lob ``q' t` (id INT PRIMARY KEY, doc LONGTEXT, bin LONGBLOB, l1 MEDIUMTEXT CHARACTER SET latin1,
  small TEXT, n INT NOT NULL);
INSERT INTO `lob ``q' t` VALUES
  (1, NULL, NULL, NULL, NULL, 1),
  (2, '', '', '', '', 2),
  (3, 'short', UNHEX('00'), 'é', 'x', 3),
  (4, REPEAT(CONCAT('a\tb\\c\nd"e''f \r', 'é😀Øט ', CHAR(0x5C), 'N'), 400), REPEAT(UNHEX('00FF5C0A0D0927'), 300),
      REPEAT('ÿé latin \t', 300), REPEAT('s', 2000), 4),
  (5, REPEAT('x', 9437184), NULL, REPEAT('ü', 1001), NULL, 5),
  (6, REPEAT('😀Ø', 1500000), NULL, NULL, NULL, 6),
  (7, REPEAT('ט', 1000), '', REPEAT('x', 1000), NULL, 7),
  (8, NULL, REPEAT(UNHEX('000102030405060708090A0B0C0D0EFF'), 589824), NULL, NULL, 8);
CREATE TABLE `text key` (code VARCHAR(20) PRIMARY KEY, doc LONGTEXT);
INSERT INTO `text key` VALUES ('a''b\\c', REPEAT('k1 ', 2000)), ('Zé', REPEAT('k2 😀', 2000)), ('ü😀', ''),
  ('z', NULL);
CREATE TABLE `no key` (id INT, doc LONGTEXT);
INSERT INTO `no key` VALUES (1, REPEAT('n', 3000)), (2, '');
)SQL";

struct ExportRun {
    ConverterRun convert;
    ProcessResult import;
    fs::path out;
};

// `odbc`: the rows come over ODBC, as the slices need (the client
// library's road streams every value whole).
ExportRun Export(const fs::path& folder, const std::string& threshold, const std::string& targetDatabase,
                 bool import, bool odbc = true)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    ExportRun run;
    run.out = morvane::testing::MakeRunFolder(folder,
                                              "[lv_source]\nDriver=" + std::string(kMariaDbOdbc) +
                                                  "\nServer=127.0.0.1\nPort=" + std::to_string(my.port()) +
                                                  "\nDatabase=" + kDatabase + "\nUser=root\n",
                                              "[DATA]\nLOB_SLICE_THRESHOLD=" + threshold + "\n" +
                                                  (odbc ? "USE_MARIADB_NATIVE_EXPORT=No\n" : ""));
    run.convert = morvane::testing::ConvertIn(
        folder, run.out,
        {"/D=lv_source", "/U=root", "/T=" + std::string(kDatabase) + ".*", "/TARGET=PostgreSQL", "/TVER=15",
         "/TH=127.0.0.1:" + std::to_string(pg.port()), "/TD=" + targetDatabase, "/TU=postgres", "/IMPS=Unix",
         "/DIR=" + run.out.string() + "/"});
    if (import && fs::exists(run.out / "morvane_all.sh"))
        run.import = morvane::testing::RunIn(
            run.out, "VQImLA", {"/BAT=" + (run.out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    return run;
}

std::string Describe(const ExportRun& run)
{
    return "converter " + Describe(run.convert) + "\nimport " + Describe(run.import);
}

// Every row as its key and the md5 of each value's UTF-8 (or bytes), N for
// NULL: the same text on both servers.
std::string MyDigests(const Table& t)
{
    std::string items;
    std::string rest = t.values;
    while (!rest.empty()) {
        const std::string column = rest.substr(0, rest.find(','));
        rest = rest.find(',') == std::string::npos ? std::string() : rest.substr(rest.find(',') + 1);
        const std::string value = column == "bin" ? BackQuoted(column)
                                                  : "CONVERT(" + BackQuoted(column) + " USING utf8mb4)";
        items += ", ' ', IFNULL(MD5(" + value + "), 'N')";
    }
    return MariaDbServer::instance().query("SELECT CONCAT(" + BackQuoted(t.key) + items + ") FROM " +
                                           BackQuoted(kDatabase) + "." + BackQuoted(t.name) + " ORDER BY CONVERT(" +
                                           BackQuoted(t.key) + " USING utf8mb4) COLLATE utf8mb4_bin");
}

std::string PgDigests(const Table& t, const std::string& database)
{
    std::string items;
    std::string rest = t.values;
    while (!rest.empty()) {
        const std::string column = rest.substr(0, rest.find(','));
        rest = rest.find(',') == std::string::npos ? std::string() : rest.substr(rest.find(',') + 1);
        items += " || ' ' || coalesce(md5(" + Quoted(column) + "), 'N')";
    }
    return PgServer::instance().query("SELECT " + Quoted(t.key) + "::text" + items + " FROM " + Quoted(kDatabase) +
                                          "." + Quoted(t.name) + " ORDER BY convert_to(" + Quoted(t.key) +
                                          "::text, 'UTF8')",
                                      database);
}

} // namespace

TEST(MariaDbLargeValues, SlicesWriteTheBytesOfWholeValues)
{
    MariaDbServer& my = MariaDbServer::instance();
    PgServer& pg = PgServer::instance();
    my.freshDatabase(kDatabase);
    my.query(kSource, kDatabase);
    pg.freshDatabase("lv_sliced");
    pg.query("CREATE SCHEMA " + Quoted(kDatabase), "lv_sliced");

    TempDir work;
    const ExportRun sliced = Export(work / "sliced", "1000", "lv_sliced", true);
    const ExportRun whole = Export(work / "whole", "0", "lv_whole", false);
    const ExportRun streamed = Export(work / "streamed", "1000", "lv_streamed", false, false);
    // Every table converts; the latin1 column's collation, which
    // PostgreSQL has not, is all that is left, and the exit says so.
    for (const ExportRun* run : {&sliced, &whole, &streamed}) {
        ASSERT_NE(run->convert.exitCode, 0) << Describe(*run);
        for (const char* line : {"Tables: 3, converted 3, failed 0", "Left for manual work: 1 column collation\n",
                                 "column collation lv_source.lob `q' t.l1: of latin1_swedish_ci"})
            ASSERT_NE(run->convert.log.find(line), std::string::npos) << line << "\n" << Describe(*run);
    }
    EXPECT_EQ(sliced.import.exitCode, 0) << Describe(sliced);
    for (const Table& t : kTables) {
        EXPECT_NE(sliced.convert.log.find(t.road), std::string::npos) << t.name << "\n" << sliced.convert.log;
        EXPECT_EQ(whole.convert.log.find("slices"), std::string::npos) << whole.convert.log;
        EXPECT_EQ(streamed.convert.log.find("slices"), std::string::npos) << streamed.convert.log;
    }
    EXPECT_EQ(streamed.convert.log.find("read through ODBC"), std::string::npos) << streamed.convert.log;

    const auto slicedFiles = DataFiles(sliced.out);
    const auto wholeFiles = DataFiles(whole.out);
    const auto streamedFiles = DataFiles(streamed.out);
    ASSERT_EQ(slicedFiles.size(), wholeFiles.size());
    ASSERT_EQ(streamedFiles.size(), wholeFiles.size());
    for (const auto& [name, bytes] : wholeFiles) {
        const auto other = slicedFiles.find(name);
        ASSERT_NE(other, slicedFiles.end()) << name;
        EXPECT_TRUE(other->second == bytes) << name << ": " << other->second.size() << " bytes from slices, "
                                            << bytes.size() << " whole";
        const auto read = streamedFiles.find(name);
        ASSERT_NE(read, streamedFiles.end()) << name;
        EXPECT_TRUE(read->second == bytes) << name << ": " << read->second.size() << " bytes streamed, "
                                           << bytes.size() << " whole";
    }
    for (const Table& t : kTables) {
        const std::string source = MyDigests(t);
        ASSERT_FALSE(source.empty()) << t.name;
        EXPECT_EQ(PgDigests(t, "lv_sliced"), source) << t.name;
    }
    my.query("DROP DATABASE " + std::string(kDatabase));
    pg.query("DROP DATABASE lv_sliced");
}
