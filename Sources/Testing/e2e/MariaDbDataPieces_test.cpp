// A PostgreSQL table whose data file is large enough to load in two pieces
// side by side, migrated into MariaDB by the real Morvane and imported by
// the real VQImLA. Its values are the ones a load line can break on: tabs,
// line feeds and carriage returns (most notes are of several lines, which
// the data file keeps raw inside their quotes, so that a cut at a line end
// would land inside a value), a double quote at a value's start, end or
// alone, backslashes, the text
// NULL and \N beside a real NULL, blanks at either end, letters of two to
// four bytes, an enum of a hostile name and label, and a key of the table
// to itself. Every row arrives once, each value as its bytes, the key is
// added, and the client logs hold both pieces' loads.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

// 600,000 rows, about 24 MB of data file; two rows in five with a value
// of their own, the rest plain text. The VARCHAR column, which takes the
// short row path where the TEXT column does not, holds its own set. The
// small table it refers to comes first in the order of references and
// loads after it.
const char* kSource = R"SQL(
CREATE TYPE "Mo od" AS ENUM ('sad', 'ok', 'h''appy é');
CREATE TABLE "sm'all" (id integer PRIMARY KEY, name text);
INSERT INTO "sm'all" SELECT g, E'k\u00e9 ' || g || E' \U0001F600' FROM generate_series(1, 7) g;
CREATE TABLE "big `t`" (id integer PRIMARY KEY, note text, tag varchar(20), mood "Mo od",
  up integer CONSTRAINT "up; `self`" REFERENCES "big `t`" (id),
  kind integer CONSTRAINT "kind; `k`" REFERENCES "sm'all" (id));
INSERT INTO "big `t`" SELECT g,
  CASE g % 28
    WHEN 0 THEN E'tab\there'
    WHEN 1 THEN E'line\nfeed'
    WHEN 2 THEN E'carriage\rreturn'
    WHEN 3 THEN '"starts with a quote'
    WHEN 4 THEN 'ends with a quote"'
    WHEN 5 THEN '"'
    WHEN 6 THEN E'back\\slash \\N'
    WHEN 7 THEN 'NULL'
    WHEN 8 THEN NULL
    WHEN 9 THEN '  blanks  '
    WHEN 10 THEN E'\u00e9\u20ac\U0001F600'
    WHEN 11 THEN 'note ' || g || ' and some more words to fill the row'
    ELSE E'note ' || g || E'\nof \\ several "lines"\r\n\tand some more\nwords to fill the row\n'
  END,
  CASE g % 17
    WHEN 0 THEN NULL
    WHEN 1 THEN 'NULL'
    WHEN 2 THEN 'null'
    WHEN 3 THEN ''
    WHEN 4 THEN E'a\tb'
    WHEN 5 THEN E'c\nd'
    WHEN 6 THEN E'e\r\nf'
    WHEN 7 THEN '"q'
    WHEN 8 THEN 'q"'
    WHEN 9 THEN '"'
    WHEN 10 THEN E'\\N'
    WHEN 11 THEN ' t '
    WHEN 12 THEN E'\u00e9\U0001F600'
    ELSE 't' || (g % 1000)
  END,
  (ARRAY['sad', 'ok', E'h''appy \u00e9', NULL])[g % 4 + 1]::"Mo od",
  CASE WHEN g = 1 OR g % 5 = 0 THEN NULL ELSE g - 1 END,
  CASE WHEN g % 11 = 0 THEN NULL ELSE g % 7 + 1 END
FROM generate_series(1, 600000) g;
)SQL";

} // namespace

TEST(MariaDbDataPieces, ALargeTableOfHostileValuesArrivesWholeInTwoPieces)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS dp_source WITH (FORCE)");
    pg.query("CREATE DATABASE dp_source");
    pg.query(kSource, "dp_source");
    const std::string database = "dp_copy";
    my.query("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
             " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    // Per 100,000 ids the row count and the md5 of every row's values as
    // hex, in key order (a group's text stays under the packet limit).
    const std::string source = pg.query(
        "SELECT string_agg(s, ' ' ORDER BY k) FROM (SELECT id / 100000 k, count(*) || ':' || "
        "md5(string_agg(md5(concat_ws('|', id, coalesce(encode(convert_to(note, 'UTF8'), 'hex'), '<null>'), "
        "coalesce(encode(convert_to(tag, 'UTF8'), 'hex'), '<null>'), coalesce(encode(convert_to(mood::text, 'UTF8'), "
        "'hex'), '<null>'), coalesce(up::text, '<null>'), coalesce(kind::text, '<null>'))), '' ORDER BY id)) s "
        "FROM public.\"big `t`\" GROUP BY 1) g",
        "dp_source");
    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::PgSource("dp_source"),
        {"/U=" + pg.user(), "/T=public.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
         "/TD=" + database, "/TU=root"},
        "MariaDB");
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
    EXPECT_EQ(run.import.exitCode, 0) << Describe(run);
    EXPECT_EQ(my.query("SET SESSION group_concat_max_len = 16777216; SELECT GROUP_CONCAT(s ORDER BY k SEPARATOR ' ') "
                       "FROM (SELECT id DIV 100000 k, CONCAT(COUNT(*), ':', MD5(GROUP_CONCAT(MD5(CONCAT_WS('|', id, "
                       "IFNULL(LOWER(HEX(note)), '<null>'), IFNULL(LOWER(HEX(tag)), '<null>'), IFNULL(LOWER(HEX(mood)), '<null>'), "
                       "IFNULL(up, '<null>'), IFNULL(kind, '<null>'))) ORDER BY id "
                       "SEPARATOR ''))) s FROM `big ``t``` GROUP BY 1) g",
                       database),
              source);

    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id, ':', LOWER(HEX(name)) ORDER BY id) FROM `sm'all`", database),
              pg.query("SELECT string_agg(id || ':' || encode(convert_to(name, 'UTF8'), 'hex'), ',' ORDER BY id) "
                       "FROM \"sm'all\"",
                       "dp_source"));

    // The key of the table to itself and the one to the small table,
    // checked in parts, stand and hold.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONSTRAINT_NAME, '>', REFERENCED_TABLE_NAME ORDER BY CONSTRAINT_NAME) FROM "
                       "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '" + database + "'"),
              "kind; `k`>sm'all,up; `self`>big `t`");
    EXPECT_NE(my.mysql("INSERT INTO `big ``t``` (id, up) VALUES (700001, 700000)", database).exitCode, 0);
    EXPECT_NE(my.mysql("INSERT INTO `big ``t``` (id, kind) VALUES (700001, 8)", database).exitCode, 0);

    // The large table, second in the order of references, loads first and
    // takes its second client as it starts; its key checks run in as many
    // parts as there are client slots.
    const std::string general = readFile(run.out / "morvane_all.sh");
    const std::size_t loading = general.find("echo Loading the tables");
    ASSERT_NE(loading, std::string::npos) << general;
    const std::size_t large = general.find("morvane_large=1\nmorvane_load '", loading);
    ASSERT_NE(large, std::string::npos) << general;
    EXPECT_EQ(general.find("morvane_load '", loading), large + 16) << general;
    const std::size_t jobsAt = general.find("\nmorvane_jobs=");
    ASSERT_NE(jobsAt, std::string::npos) << general;
    const int jobs = std::stoi(general.substr(jobsAt + 14));
    if (jobs > 1)
        EXPECT_NE(readFile(run.out / "morvane_imp.log")
                      .find("Checking the rows of the foreign keys in " + std::to_string(std::min(jobs, 4)) +
                            " parts at once"),
                  std::string::npos)
            << readFile(run.out / "morvane_imp.log");

    // The table's data file loaded in two pieces, the conflict file beside.
    std::string pieces, logs;
    std::size_t rowStarts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(run.out)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 11 && name.compare(name.size() - 11, 11, "_pieces.ldi") == 0)
            pieces = readFile(entry.path());
        if (entry.path().extension() == ".log" && name != "morvane.log" && name != "morvane_imp.log")
            logs += readFile(entry.path());
        if (entry.path().extension() == ".rowstarts")
            ++rowStarts;
    }
    EXPECT_NE(pieces.find("LOAD DATA LOCAL INFILE '/dev/fd/3'"), std::string::npos) << pieces;
    std::size_t loads = 0;
    for (std::size_t at = logs.find("LOAD DATA LOCAL INFILE '/dev/fd/3'"); at != std::string::npos;
         at = logs.find("LOAD DATA LOCAL INFILE '/dev/fd/3'", at + 1))
        ++loads;
    EXPECT_EQ(loads, 2u) << logs << Describe(run);
    // Cut where the exporter's list beside the data file says a row starts.
    EXPECT_EQ(rowStarts, 1u) << Describe(run);
    EXPECT_EQ(logs.find("ERROR"), std::string::npos) << logs;
    pg.query("DROP DATABASE dp_source WITH (FORCE)");
    my.query("DROP DATABASE " + database);
}
