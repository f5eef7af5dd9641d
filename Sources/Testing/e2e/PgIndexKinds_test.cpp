// A live PostgreSQL's indexes on the first characters of a column and its
// GIN indexes over the words of columns, run as a user runs them:
// bin/Morvane reads the source, bin/VQImLA loads the scripts into a
// throwaway MariaDB. No index becomes another without a word: an index on
// substr(col, 1, n) is MariaDB's key on the prefix col(n) (unique where the
// source's was), a GIN index over to_tsvector of columns is a FULLTEXT index
// on them, each with a warning naming it, and each answers its searches on
// the target; a GIN index over anything else, and an index the grammar does
// not read (the server writes left() quoted), are left out by name, and the
// converter's exit code says so. Every row arrives.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::TempDir;

namespace {

const char* kSource =
    "CREATE SCHEMA pik;"
    "CREATE TABLE pik.docs (id int PRIMARY KEY, name varchar(200), body text, note varchar(50));"
    "CREATE INDEX k_name ON pik.docs (substr(name, 1, 10));"
    "CREATE UNIQUE INDEX k_body ON pik.docs (substr(body, 1, 30));"
    "CREATE INDEX k_left ON pik.docs (left(note, 5));"
    "CREATE INDEX ft_body ON pik.docs USING gin (to_tsvector('english', body));"
    "CREATE INDEX ft_both ON pik.docs"
    " USING gin (to_tsvector('simple', coalesce(name, '') || ' ' || coalesce(note, '')));"
    "CREATE INDEX g_upper ON pik.docs USING gin (to_tsvector('simple', upper(note)));"
    "INSERT INTO pik.docs VALUES (1, 'first name that is long', repeat('text ', 400), 'n1'),"
    " (2, 'second', 'short body', NULL), (3, NULL, NULL, 'third note');";

} // namespace

TEST(PgIndexKinds, PrefixAndTextSearchIndexesAnswerInMariaDbAndTheRestIsLeftOutByName)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    pg.query("DROP DATABASE IF EXISTS pik_source WITH (FORCE)");
    pg.query("CREATE DATABASE pik_source");
    pg.query(kSource, "pik_source");
    const std::string sourceRows =
        pg.query("SELECT string_agg(id || ':' || coalesce(name, '-') || ':' || coalesce(md5(body), '-') || ':'"
                 " || coalesce(note, '-'), '|' ORDER BY id) FROM pik.docs",
                 "pik_source");
    my.query("DROP DATABASE IF EXISTS pik_target; CREATE DATABASE pik_target CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");

    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::PgSource("pik_source"),
        {"/U=" + pg.user(), "/T=pik.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
         "/TD=pik_target", "/TU=root"},
        "MariaDB");
    const std::string describe = Describe(run);
    EXPECT_NE(run.convert.exitCode, 0) << describe;
    EXPECT_EQ(run.import.exitCode, 0) << describe;
    for (const char* said : {
             "the index \"k_name\" on substr((name)::text, 1, 10) becomes a key on the first 10 characters of the "
             "column \"name\"",
             "the index \"k_body\" on substr(body, 1, 30) becomes a key on the first 30 characters of the column "
             "\"body\"",
             "the GIN index \"ft_body\" over to_tsvector('english'::regconfig, body) becomes a FULLTEXT index on its "
             "columns",
             "(the text search configuration \"english\" is not kept)",
             "the GIN index \"ft_both\" over to_tsvector('simple'::regconfig,",
             "statement not converted: the GIN index \"g_upper\", which the MySQL family has no form of",
             "USING btree (\"left\"((note)::text, 5))",
         })
        EXPECT_NE(run.log.find(said), std::string::npos) << said << "\n" << describe;

    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(INDEX_NAME, ':', INDEX_TYPE, ':', NON_UNIQUE, ':', COLUMN_NAME, ':',"
                       " COALESCE(SUB_PART, '-')) ORDER BY INDEX_NAME, SEQ_IN_INDEX SEPARATOR '|')"
                       " FROM information_schema.STATISTICS"
                       " WHERE TABLE_SCHEMA = 'pik_target' AND TABLE_NAME = 'docs' AND INDEX_NAME <> 'PRIMARY'"),
              "ft_body:FULLTEXT:1:body:-|ft_both:FULLTEXT:1:name:-|ft_both:FULLTEXT:1:note:-|"
              "k_body:BTREE:0:body:30|k_name:BTREE:1:name:10")
        << describe;
    for (const auto& [search, ids] : std::vector<std::pair<std::string, std::string>>{
             {"MATCH (body) AGAINST ('short')", "2"},
             {"MATCH (name, note) AGAINST ('second')", "2"},
             {"MATCH (name, note) AGAINST ('third')", "3"}})
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM docs WHERE " + search, "pik_target"), ids)
            << search;
    // The unique prefix holds as the source's unique substr() did.
    EXPECT_NE(my.mysql("INSERT INTO docs (id, body) VALUES (9, REPEAT('text ', 10))", "pik_target")
                  .exitCode,
              0);
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT_WS(':', id, COALESCE(name, '-'), COALESCE(MD5(body), '-'),"
                       " COALESCE(note, '-')) ORDER BY id SEPARATOR '|') FROM docs",
                       "pik_target"),
              sourceRows);
}
