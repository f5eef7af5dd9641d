// A live MariaDB's keys on a prefix of a column, its FULLTEXT keys and its
// SPATIAL key, run as a user runs them: bin/Morvane reads the source,
// bin/VQImLA loads the scripts into a throwaway PostgreSQL or MariaDB. No
// key becomes another without a word: a prefix key stays one in MariaDB and
// keys the prefix in PostgreSQL, a FULLTEXT key stays one in MariaDB and is
// a GIN index over the words of its columns in PostgreSQL, each with a
// warning naming it, and each answers its searches on the target; the
// SPATIAL key, which the run does not carry, is left out and counted for
// manual work, and the converter's exit code says so. Every row arrives.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::TempDir;

namespace {

// Each row probes an edge. Row 1's name (23 characters) and body (2000) run past their key
// prefixes of 10 and 20, row 2 has no note, and row 3 has only a note, so ft_both must cope with a
// NULL name. k_note covers its whole column, as a contrast to the prefix keys.
const char* kSource =
    "CREATE TABLE docs (id INT PRIMARY KEY, name VARCHAR(200), body TEXT, note VARCHAR(50),"
    " KEY k_name (name(10)), KEY k_body (body(20)), KEY k_note (note), FULLTEXT KEY ft_body (body),"
    " FULLTEXT KEY ft_both (name, note));"
    "INSERT INTO docs VALUES (1, 'first name that is long', REPEAT('text ', 400), 'n1'),"
    " (2, 'second', 'short body', NULL), (3, NULL, NULL, 'n3');"
    "CREATE TABLE places (id INT PRIMARY KEY, g POINT NOT NULL, SPATIAL KEY sp_g (g));"
    "INSERT INTO places VALUES (1, POINT(1, 2)), (2, POINT(3.5, -4));";

// CONCAT_WS skips NULL arguments, so without COALESCE a missing value would shift the fields; row
// 3 reads "3:-:-:n3". MD5 stands in for the long body to keep the joined text short. The table
// name is unqualified, so the same query serves the source and the MariaDB target.
const char* kRowsQuery = "SELECT GROUP_CONCAT(CONCAT_WS(':', id, COALESCE(name, '-'), COALESCE(MD5(body), '-'),"
                         " COALESCE(note, '-')) ORDER BY id SEPARATOR '|') FROM docs";
// id:x:y for each point, the text expected from the source and from both targets.
const char* kPlacesRows = "1:1:2|2:3.5:-4";

enum class Target { PostgreSql, MariaDb };

// GoogleTest finds this by argument-dependent lookup, so it must stay in Target's own namespace;
// it makes the parameter readable in test output.
void PrintTo(Target target, std::ostream* out) { *out << (target == Target::PostgreSql ? "PostgreSQL" : "MariaDB"); }

class MariaDbIndexKinds : public ::testing::TestWithParam<Target> {};

// Both parameters use the databases ik and ik_target and leave them behind, so each run drops and
// rebuilds them first and must not overlap another on the same server.
TEST_P(MariaDbIndexKinds, PrefixAndFullTextKeysAnswerOnTheTargetAndSpatialIsLeftOutByName)
{
    const Target target = GetParam();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    // LOAD DATA LOCAL is refused while local_infile is off. The setting is global, so it applies
    // to later connections and outlasts the test.
    my.query("DROP DATABASE IF EXISTS ik; CREATE DATABASE ik CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    my.query(kSource, "ik");
    const std::string sourceRows = my.query(kRowsQuery, "ik");
    const char* placesQuery =
        "SELECT GROUP_CONCAT(CONCAT_WS(':', id, ST_X(g), ST_Y(g)) ORDER BY id SEPARATOR '|') FROM places";
    // Stops here if the source itself is wrong, since the targets are later held to the same
    // constant.
    ASSERT_EQ(my.query(placesQuery, "ik"), kPlacesRows);

    std::vector<std::string> args = {"/U=root", "/T=ik.*"};
    std::string launcher;
    if (target == Target::PostgreSql) {
        // PostgreSQL refuses DROP or CREATE DATABASE inside a transaction, and statements sent
        // together in one string form one, so each gets its own call. FORCE ends sessions still
        // connected to the old database.
        pg.query("DROP DATABASE IF EXISTS ik_target WITH (FORCE)");
        pg.query("CREATE DATABASE ik_target");
        // The tables are looked up under the source database's name, as ik.docs and ik.places, so
        // that schema is made beforehand.
        pg.query("CREATE SCHEMA ik", "ik_target");
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
                                 "/TD=ik_target", "/TU=" + pg.user()});
        launcher = "PostgreSQL";
    } else {
        // Source and target share one server here, so the target needs a name other than ik.
        my.query("DROP DATABASE IF EXISTS ik_target; CREATE DATABASE ik_target CHARACTER SET utf8mb4;");
        args.insert(args.end(),
                    {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=ik_target", "/TU=root"});
        launcher = "MariaDB";
    }
    const Migration run = morvane::testing::Migrate(work.path(), morvane::testing::MariaDbSource("ik"), args, launcher);
    const std::string describe = Describe(run);
    // The omitted spatial key alone makes the converter's code nonzero; the import below must
    // still end with 0.
    EXPECT_NE(run.convert.exitCode, 0) << describe;
    EXPECT_NE(run.log.find("spatial index ik.places.sp_g: on g"), std::string::npos) << describe;
    EXPECT_NE(run.log.find("Left for manual work: 1 spatial index"), std::string::npos) << describe;
    // The search is case-sensitive: lower-case "fulltext index" would be an entry like the spatial
    // one above, while the conversion warnings write "FULLTEXT index" and do not match.
    EXPECT_EQ(run.log.find("fulltext index ik.docs"), std::string::npos) << describe;
    EXPECT_EQ(run.import.exitCode, 0) << describe;

    if (target == Target::PostgreSql) {
        for (const char* key : {"index ik.docs.k_name keys the first 10 characters of name:",
                                "index ik.docs.k_body keys the first 20 characters of body:",
                                "FULLTEXT index ik.docs.ft_body on body becomes a GIN index",
                                "FULLTEXT index ik.docs.ft_both on name, note becomes a GIN index"})
            EXPECT_NE(run.log.find(std::string("Warning(conversion): ") + key), std::string::npos) << key << "\n"
                                                                                                    << describe;
        // The greedy pattern strips everything through " USING ", leaving only method and
        // expression, such as "btree (note)". COLLATE "C" fixes the order whatever the database's
        // locale. In the gin expressions COALESCE matters: one NULL would turn the whole
        // concatenation NULL, and row 3 could not be found by "n3".
        EXPECT_EQ(pg.query("SELECT string_agg(d, '|' ORDER BY d COLLATE \"C\") FROM (SELECT"
                           " regexp_replace(indexdef, '^.* USING ', '') AS d FROM pg_indexes"
                           " WHERE schemaname = 'ik' AND tablename = 'docs'"
                           " AND indexname <> 'docs_pkey' AND indexdef NOT LIKE '%UNIQUE%') AS i",
                           "ik_target"),
                  "btree (note)|btree (substr((name)::text, 1, 10))|btree (substr(body, 1, 20))|"
                  "gin (to_tsvector('simple'::regconfig, ((COALESCE((name)::text, ''::text) || ' '::text) ||"
                  " COALESCE((note)::text, ''::text))))|"
                  "gin (to_tsvector('simple'::regconfig, COALESCE(body, ''::text)))")
            << describe;
        // The words a FULLTEXT search found are found by the GIN index's
        // expression; the scan is the index's, not the table's.
        for (const auto& [words, column, ids] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"short", "coalesce(body::text, '')", "2"},
                 {"second", "coalesce(name::text, '') || ' ' || coalesce(note::text, '')", "2"},
                 {"n3", "coalesce(name::text, '') || ' ' || coalesce(note::text, '')", "3"}})
            EXPECT_EQ(pg.query("SET enable_seqscan = off; SELECT string_agg(id::text, ',' ORDER BY id) FROM ik.docs"
                               " WHERE to_tsvector('simple', " + column + ") @@ to_tsquery('simple', '" + words + "')",
                               "ik_target"),
                      ids)
                << words;
        // The definitions above were compared without names; this shows that both FULLTEXT keys
        // kept theirs and that their indexes are valid.
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
                           " WHERE c.relname IN ('ft_body', 'ft_both') AND i.indisvalid",
                           "ik_target"),
                  "2");
        // Rebuilds the format of kRowsQuery in PostgreSQL's syntax, where || with a NULL gives
        // NULL, so each nullable column needs its coalesce.
        EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || coalesce(name, '-') || ':' || coalesce(md5(body), '-')"
                           " || ':'"
                           " || coalesce(note, '-'), '|' ORDER BY id) FROM ik.docs",
                           "ik_target"),
                  sourceRows);
        // Subscripts 0 and 1 of a PostgreSQL point are its x and y, so (3.5, -4) reads "2:3.5:-4".
        // The rows must arrive even though their key was left out.
        EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || g[0] || ':' || g[1], '|' ORDER BY id) FROM ik.places",
                           "ik_target"),
                  kPlacesRows);
    } else {
        EXPECT_EQ(run.log.find("keys the first 10 characters"), std::string::npos) << describe;
        // STATISTICS holds one row per indexed column, so ft_both appears twice, in SEQ_IN_INDEX
        // order. SUB_PART is the prefix length, NULL for a whole column: k_body gives 20, k_note
        // "-".
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(INDEX_NAME, ':', INDEX_TYPE, ':', COLUMN_NAME, ':',"
                           " COALESCE(SUB_PART, '-')) ORDER BY INDEX_NAME, SEQ_IN_INDEX SEPARATOR '|')"
                           " FROM information_schema.STATISTICS"
                           " WHERE TABLE_SCHEMA = 'ik_target' AND TABLE_NAME = 'docs' AND INDEX_NAME <> 'PRIMARY'"),
                  "ft_body:FULLTEXT:body:-|ft_both:FULLTEXT:name:-|ft_both:FULLTEXT:note:-|"
                  "k_body:BTREE:body:20|k_name:BTREE:name:10|k_note:BTREE:note:-")
            << describe;
        // MATCH must name exactly the columns of a FULLTEXT key, so the second search also proves
        // that ft_both spans name and note. "n3" is not searched here: it is shorter than InnoDB's
        // default minimum word length of three.
        for (const auto& [search, ids] : std::vector<std::pair<std::string, std::string>>{
                 {"MATCH (body) AGAINST ('short')", "2"}, {"MATCH (name, note) AGAINST ('second')", "2"}})
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM docs WHERE " + search, "ik_target"), ids)
                << search;
        EXPECT_EQ(my.query(kRowsQuery, "ik_target"), sourceRows);
        EXPECT_EQ(my.query(placesQuery, "ik_target"), kPlacesRows);
    }
}

INSTANTIATE_TEST_SUITE_P(BothTargets, MariaDbIndexKinds, ::testing::Values(Target::PostgreSql, Target::MariaDb),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             // GoogleTest requires these suffixes to be unique and made of
                             // letters, digits or underscores, so PrintTo's text is not reused.
                             return std::string(info.param == Target::PostgreSql ? "IntoPostgreSql" : "IntoMariaDb");
                         });

} // namespace
