// A PostgreSQL source into MariaDB through the real Morvane and VQImLA,
// with the parts of a table the MySQL family has no form for.
//
// One index the rules could not convert (a partial one) failed its whole
// table, rows and all; a domain's default did not reach the columns that
// take it; a foreign key that sets a NOT NULL column to NULL was written
// for MariaDB to refuse; and aggregates, rules and inheritance, when they
// were a run's only losses, left the exit code at 0. Now every table
// arrives with its rows: a plain partial index covers every row, a unique
// one and the refused key are left out by name, a domain's default is the
// column's, and the converter's exit code is not 0 exactly when something
// is left for manual work. Column collations become MariaDB's nearest
// ones (or go, named), named column constraints keep their names, and the
// copy goes back into PostgreSQL with the real programs: every table's
// rows, keys, checks, indexes and defaults arrive again, and the way back,
// which leaves nothing, exits 0.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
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
using morvane::testing::Migration;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

const char* kSource = R"SQL(
CREATE SCHEMA lo;
CREATE DOMAIN lo.yr AS int NOT NULL DEFAULT 2000 CHECK (VALUE > 1900);
CREATE TABLE lo.parts (id int PRIMARY KEY, x int, y int, note text COLLATE "C", born lo.yr, died lo.yr DEFAULT 1999,
  tag uuid NOT NULL DEFAULT gen_random_uuid());
INSERT INTO lo.parts (id, x, y, note, born, died, tag) VALUES
  (1, 5, 1, 'it''s', 1950, 1990, '0e37df36-f698-11e6-8dd4-cb9ced3df976'),
  (2, -1, -1, 'b\c', 1960, 2000, 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11'),
  (3, -1, -1, NULL, 1970, 2010, 'A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A12');
CREATE INDEX parts_x ON lo.parts (x) WHERE x > 0;
CREATE UNIQUE INDEX parts_y ON lo.parts (y) WHERE y > 0;
CREATE TABLE lo.kids (id int PRIMARY KEY, keep int NOT NULL REFERENCES lo.parts (id) ON DELETE SET NULL,
  gone int REFERENCES lo.parts (id) ON DELETE CASCADE ON UPDATE RESTRICT, other int REFERENCES lo.parts (id) ON DELETE SET DEFAULT);
INSERT INTO lo.kids VALUES (1, 1, 2, 3), (2, 2, NULL, NULL);
CREATE AGGREGATE lo.total (int) (SFUNC = int4pl, STYPE = int);
CREATE TABLE lo.base (id int PRIMARY KEY);
CREATE TABLE lo.derived (extra text) INHERITS (lo.base);
INSERT INTO lo.derived VALUES (7, 'e');
CREATE RULE keep_base AS ON DELETE TO lo.base DO INSTEAD NOTHING;
CREATE COLLATION lo.nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE TABLE lo.named (id int PRIMARY KEY, code varchar(10) CONSTRAINT named_code_key UNIQUE,
  qty int CONSTRAINT qty_positive CHECK (qty > 0), word varchar(20) COLLATE "de-x-icu", tag varchar(20) COLLATE lo.nocase,
  part int REFERENCES lo.parts (id) ON DELETE RESTRICT ON UPDATE CASCADE,
  maybe int REFERENCES lo.parts (id) ON DELETE SET NULL, plain int REFERENCES lo.parts (id) ON DELETE NO ACTION);
INSERT INTO lo.named VALUES (1, 'a', 1, 'Äpfel', 'X', 1, 1, 2), (2, 'b', 2, 'apfel', 'x', 2, NULL, NULL),
  (3, 'c', 3, 'a ', 'y', NULL, 3, 3);
)SQL";

// Every table's rows as one text per table, in the same form from both
// servers: md5 of the rows in key order, each row's values joined by '|'
// (NULL as 'N', uuids in small letters).
struct TableRows {
    const char* table;
    const char* values;  // in PostgreSQL's spelling; MariaDB's is derived
};
const TableRows kTables[] = {
    {"parts", "id, x, y, coalesce(note, 'N'), born, died, lower(tag::text)"},
    {"kids", "id, keep, coalesce(gone::text, 'N'), coalesce(other::text, 'N')"},
    {"base", "id"},
    {"derived", "id, extra"},
    {"named", "id, code, qty, word, tag, coalesce(part::text, 'N'), coalesce(maybe::text, 'N'), coalesce(plain::text, 'N')"},
};

std::string PgDigests(const std::string& database, const std::string& schema)
{
    std::string out;
    for (const TableRows& t : kTables)
        out += std::string(t.table) + "=" +
               PgServer::instance().query("SELECT md5(coalesce(string_agg(concat_ws('|', " + std::string(t.values) +
                                              "), ';' ORDER BY id), '')) FROM ONLY " + schema + "." + t.table,
                                          database) +
               "\n";
    return out;
}

std::string MyDigests(const std::string& database)
{
    std::string out;
    for (const TableRows& t : kTables) {
        std::string values = t.values;
        for (const auto& [pg, my] : std::vector<std::pair<std::string, std::string>>{
                 {"coalesce(", "IFNULL("}, {"::text", ""}, {"lower(tag)", "LOWER(tag)"}})
            for (std::size_t at = values.find(pg); at != std::string::npos; at = values.find(pg, at + my.size()))
                values.replace(at, pg.size(), my);
        out += std::string(t.table) + "=" +
               MariaDbServer::instance().query("SELECT MD5(IFNULL(GROUP_CONCAT(CONCAT_WS('|', " + values +
                                                   ") ORDER BY id SEPARATOR ';'), '')) FROM " + t.table,
                                               database) +
               "\n";
    }
    return out;
}

Migration FromPg(const fs::path& folder, const std::string& tables)
{
    fs::remove_all(folder);
    return morvane::testing::Migrate(folder, morvane::testing::PgSource("lo_source"),
                                     {"/U=" + PgServer::instance().user(), "/T=" + tables, "/TARGET=MariaDB",
                                      "/TH=127.0.0.1:" + std::to_string(MariaDbServer::instance().port()),
                                      "/TD=lo_copy", "/TU=root"},
                                     "MariaDB");
}

} // namespace

TEST(PgPartsLeftOut, EveryTableArrivesAndWhatIsLeftIsNamedAndCounted)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS lo_source WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS lo_back WITH (FORCE)");
    pg.query("CREATE DATABASE lo_source");
    pg.query(kSource, "lo_source");
    const std::string rows = PgDigests("lo_source", "lo");
    ASSERT_EQ(pg.query("SELECT count(*) FROM lo.named", "lo_source"), "3");
    my.query("DROP DATABASE IF EXISTS lo_copy; CREATE DATABASE lo_copy CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");

    TempDir work;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const Migration leg = FromPg(work.path() / "all", "lo.*");
        // Something is left for manual work: the exit code says so, and the
        // log names each part with its table and the kinds with counts.
        EXPECT_NE(leg.convert.exitCode, 0) << Describe(leg.convert);
        for (const char* named :
             {"Warning(conversion): index parts_x of table lo.parts is partial (WHERE (x > 0))",
              "index parts_y of table lo.parts is left out: it is a partial unique index (WHERE (y > 0))",
              "foreign key kids_keep_fkey of table lo.kids sets column keep to NULL on delete, but the column is NOT NULL, "
              "which the MySQL family refuses: the key is left out",
              "the collation \"de-x-icu\" of the column \"word\" becomes utf8mb4_uca1400_nopad_as_cs",
              "the collation \"nocase\" of the column \"tag\" is dropped",
              "Tables: 5, converted 5, failed 0",
              "column collation lo.named.tag: of lo.nocase, which the target has not",
              "Left for manual work: 1 aggregate, 1 column collation, 1 foreign key, 1 index, 1 rule, 1 table inheritance"})
            EXPECT_NE(leg.log.find(named), std::string::npos) << named << "\n" << leg.log;
        EXPECT_EQ(leg.import.exitCode, 0) << Describe(leg.import);
        EXPECT_EQ(MyDigests("lo_copy"), rows);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id) FROM derived", "lo_copy"), "7");

        // What arrived: the plain index over every row, the domain's default
        // and check on the column, the column's own default before it, the
        // uuid default, the other keys with their actions.
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(DISTINCT INDEX_NAME ORDER BY INDEX_NAME) FROM information_schema.STATISTICS"
                           " WHERE TABLE_SCHEMA = 'lo_copy' AND TABLE_NAME = 'parts'"),
                  "parts_x,PRIMARY");
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, '=', COLUMN_DEFAULT, ':', IS_NULLABLE) ORDER BY"
                           " ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lo_copy' AND"
                           " TABLE_NAME = 'parts' AND COLUMN_NAME IN ('born', 'died', 'tag')"),
                  "born=2000:NO,died=1999:NO,tag=uuid():NO");
        // The collations: "C" compares bytes, the German ICU locale is the
        // Unicode order, case- and accent-sensitive; the source's own
        // collation went, and the column has the table's.
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, '.', COLUMN_NAME, ':', COLLATION_NAME) ORDER BY"
                           " TABLE_NAME, COLUMN_NAME) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'lo_copy'"
                           " AND CONCAT(TABLE_NAME, '.', COLUMN_NAME) IN ('parts.note', 'named.word', 'named.tag')"),
                  "named.tag:utf8mb4_general_ci,named.word:utf8mb4_uca1400_nopad_as_cs,parts.note:utf8mb4_nopad_bin");
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM named WHERE word = 'apfel'", "lo_copy"), "2");
        // Named column constraints keep their names.
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(CONSTRAINT_NAME, ':', CONSTRAINT_TYPE) ORDER BY CONSTRAINT_NAME)"
                           " FROM information_schema.TABLE_CONSTRAINTS WHERE TABLE_SCHEMA = 'lo_copy' AND TABLE_NAME ="
                           " 'named' AND CONSTRAINT_TYPE IN ('UNIQUE', 'CHECK')"),
                  "named_code_key:UNIQUE,qty_positive:CHECK");
        EXPECT_NE(my.mysql("INSERT INTO named (id, code, qty) VALUES (9, 'z', 0)", "lo_copy").exitCode, 0);
        // InnoDB refuses a SET DEFAULT action's delete instead: said on the
        // table. RESTRICT stays RESTRICT (a key added in place, with the
        // checks off, would show an ON DELETE RESTRICT as NO ACTION, so it
        // is written without the clause, whose action it is).
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(CONSTRAINT_NAME, ':', DELETE_RULE, ':', UPDATE_RULE) ORDER BY"
                           " CONSTRAINT_NAME) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA ="
                           " 'lo_copy'"),
                  "kids_gone_fkey:CASCADE:RESTRICT,kids_other_fkey:NO ACTION:NO ACTION,named_maybe_fkey:SET NULL:NO "
                  "ACTION,named_part_fkey:RESTRICT:CASCADE,named_plain_fkey:NO ACTION:NO ACTION");
        // Deleting a referenced row: the cascade removes its kid, the other
        // key refuses the delete.
        EXPECT_NE(my.mysql("DELETE FROM parts WHERE id = 3", "lo_copy").exitCode, 0);
        EXPECT_NE(leg.log.find("foreign key kids_other_fkey of table lo.kids sets its columns to their defaults on "
                               "delete, which the MySQL family does not do"),
                  std::string::npos)
            << leg.log;
        // A new row takes the defaults the source gives it, and the check.
        my.query("INSERT INTO parts (id, x, y) VALUES (100 + " + std::to_string(run) + ", 0, 0)", "lo_copy");
        EXPECT_EQ(my.query("SELECT CONCAT(born, '|', died, '|', LENGTH(tag)) FROM parts WHERE id = 10" +
                               std::to_string(run),
                           "lo_copy"),
                  "2000|1999|36");
        EXPECT_NE(my.mysql("INSERT INTO parts (id, born) VALUES (200, 1800)", "lo_copy").exitCode, 0);
        my.query("DELETE FROM parts WHERE id = 10" + std::to_string(run), "lo_copy");
        // The report page names what was left: the parts left out on their
        // tables, the objects no rule set converts by kind.
        const fs::path data = work.path() / "all" / "out" / "reports" / "data.js";
        const std::string report = fs::exists(data) ? readFile(data) : std::string();
        for (const char* entry : {"index parts_y of table lo.parts is left out",
                                  "foreign key kids_keep_fkey of table lo.kids sets column keep to NULL on delete",
                                  "{\"kind\":\"aggregate\",\"object_name\":\"lo.total(integer)\"",
                                  "{\"kind\":\"rule\",\"object_name\":\"lo.base.keep_base\"",
                                  "{\"kind\":\"table inheritance\",\"object_name\":\"lo.derived\""})
            EXPECT_NE(report.find(entry), std::string::npos) << entry << "\n" << report.substr(0, 3000);
    }

    // And back: the MariaDB copy into PostgreSQL. Only the collations the
    // way there chose are left on this way (PostgreSQL has no equal of
    // either MariaDB collation), named and counted; the rows are the
    // source's, the keys, checks, indexes and defaults that reached MariaDB
    // are PostgreSQL's again.
    pg.query("CREATE DATABASE lo_back");
    pg.query("CREATE SCHEMA lo_copy", "lo_back");
    const Migration back = morvane::testing::Migrate(
        work.path() / "back", morvane::testing::MariaDbSource("lo_copy"),
        {"/U=root", "/T=lo_copy.*", "/TARGET=PostgreSQL", "/TVER=15", "/TH=127.0.0.1:" + std::to_string(pg.port()),
         "/TD=lo_back", "/TU=" + pg.user()},
        "PostgreSQL");
    EXPECT_NE(back.convert.exitCode, 0) << Describe(back.convert) << back.log;
    EXPECT_NE(back.log.find("Left for manual work: 2 column collation\n"), std::string::npos) << back.log;
    for (const char* named : {"column collation lo_copy.named.word: of utf8mb4_uca1400_nopad_as_cs",
                              "column collation lo_copy.parts.note: of utf8mb4_nopad_bin"})
        EXPECT_NE(back.log.find(named), std::string::npos) << named << "\n" << back.log;
    EXPECT_EQ(back.import.exitCode, 0) << Describe(back.import);
    EXPECT_EQ(PgDigests("lo_back", "lo_copy"), rows);
    EXPECT_EQ(pg.query("SELECT string_agg(indexname, ',' ORDER BY indexname) FROM pg_indexes WHERE schemaname ="
                       " 'lo_copy' AND tablename = 'parts'",
                       "lo_back"),
              "parts_pkey,parts_x");
    EXPECT_EQ(pg.query("SELECT string_agg(concat(conname, ':', contype::text, ':', confdeltype::text, confupdtype::text), ','"
                       " ORDER BY conname) FROM pg_constraint WHERE conrelid = 'lo_copy.named'::regclass AND contype IN ('f',"
                       " 'u', 'c')",
                       "lo_back"),
              "named_code_key:u:  ,named_maybe_fkey:f:na,named_part_fkey:f:rc,named_plain_fkey:f:aa,qty_positive:c:  ");
    EXPECT_EQ(pg.query("SELECT string_agg(attname || '=' || pg_get_expr(adbin, adrelid), ',' ORDER BY attname) FROM"
                       " pg_attrdef JOIN pg_attribute ON attrelid = adrelid AND attnum = adnum WHERE adrelid ="
                       " 'lo_copy.parts'::regclass",
                       "lo_back"),
              "born=2000,died=1999,tag=gen_random_uuid()");
    EXPECT_NE(pg.psql("INSERT INTO lo_copy.parts (id, born) VALUES (200, 1800)", "lo_back").exitCode, 0);
    EXPECT_NE(pg.psql("INSERT INTO lo_copy.named (id, code, qty) VALUES (9, 'z', 0)", "lo_back").exitCode, 0);

    // Tables whose parts all arrive: the run is a success, whatever the
    // schema holds beside them for other tables (the rule and inheritance
    // of lo.base and lo.derived); the aggregates and types of a schema it
    // reads would still count.
    pg.query("CREATE SCHEMA lc; CREATE TABLE lc.plain (id int PRIMARY KEY, v varchar(10));"
             " INSERT INTO lc.plain VALUES (1, 'v'); CREATE TABLE lc.base (id int); CREATE TABLE lc.kid () INHERITS"
             " (lc.base); CREATE RULE r AS ON INSERT TO lc.base DO ALSO NOTHING;",
             "lo_source");
    const Migration clean = FromPg(work.path() / "plain", "lc.plain");
    EXPECT_EQ(clean.convert.exitCode, 0) << Describe(clean.convert) << clean.log;
    EXPECT_EQ(clean.log.find("Left for manual work"), std::string::npos) << clean.log;
    EXPECT_EQ(clean.import.exitCode, 0) << Describe(clean.import);
    EXPECT_EQ(my.query("SELECT CONCAT(id, v) FROM plain", "lo_copy"), "1v");

    my.query("DROP DATABASE lo_copy");
    pg.query("DROP DATABASE lo_source WITH (FORCE)");
    pg.query("DROP DATABASE lo_back WITH (FORCE)");
}
