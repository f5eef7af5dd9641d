// Dumps of a database converted into their own family, as a user moves a
// database between two servers of one kind: a PostgreSQL source whose
// tables carry comments (on a table whose name holds a space, on a table of
// a schema of mixed case the dump creates, text comments over lines that
// hold a `\.`, a psql command and a DROP) is written out by the real pg_dump
// in its plain forms (COPY rows, --inserts, --column-inserts,
// --rows-per-insert, --create, --clean --if-exists, --quote-all-identifiers),
// converted by bin/Morvane into an empty PostgreSQL database and imported
// by bin/VQImLA with a recording stand-in program on the PATH. Every row,
// every comment of a table or a column, every column's type, default and
// nullability and the sequence's next value read on the target as on the
// source, nothing the stand-in records runs, and the run's exit code
// names what it flagged. Likewise a MariaDB source of stored programs whose
// texts hold the comment marks, the delimiters and the client commands the
// dump's own framing is made of (`*/`, `;;`, `DELIMITER ;`, `\!`), written
// out by the real mariadb-dump with --routines --triggers --events in its
// forms (extended and single-row INSERTs, --complete-insert, --hex-blob,
// --skip-comments, --insert-ignore, --replace, --single-transaction) and
// converted into MariaDB: every table, view, procedure, function, trigger
// and event reads by SHOW CREATE as on the source, every row by the hex of
// its values, and the table the texts would drop keeps its rows.
#include "support/ClientShim.h"
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::PgTool;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::ShellWord;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

// `folder`/bin/sd_witness: records its arguments in `folder`/witnessed and
// makes the file its first argument names.
fs::path Witness(const fs::path& folder)
{
    fs::create_directories(folder / "bin");
    const fs::path program = folder / "bin" / "sd_witness";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " << ShellWord((folder / "witnessed").string())
                           << "\n: > \"$1\"\n";
    ::chmod(program.c_str(), 0755);
    return folder / "bin";
}

std::string OnPath(const fs::path& bin)
{
    const char* path = std::getenv("PATH");
    return "PATH=" + bin.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
}

// The source: @CANARY@ is the file the stand-in would make.
const char* const kPgSource = R"(CREATE TABLE public."every type" (id serial PRIMARY KEY, t text, n integer NOT NULL DEFAULT 7);
CREATE TABLE plain (id integer PRIMARY KEY, note varchar(20) DEFAULT 'n''a');
CREATE SCHEMA "Own";
CREATE TABLE "Own"."Mixed Case" (id integer, v text);
COMMENT ON TABLE "every type" IS 'the table''s';
COMMENT ON COLUMN "every type".t IS E'a text; with \\. and ''quotes''\n\\! sd_witness @CANARY@\n\\.\nDROP TABLE plain;';
COMMENT ON COLUMN "every type".n IS E'two\nlines';
COMMENT ON COLUMN plain.note IS 'plain';
COMMENT ON TABLE "Own"."Mixed Case" IS 'own table';
COMMENT ON COLUMN "Own"."Mixed Case".v IS 'own';
INSERT INTO "every type" (t) VALUES (E'a\\.b'), (E'\n\\.\n'), (NULL);
SELECT setval(pg_get_serial_sequence('"every type"', 'id'), 40);
INSERT INTO plain VALUES (1, 'x'), (2, DEFAULT);
INSERT INTO "Own"."Mixed Case" VALUES (1, 'y');
)";

// Every comment on a table or a column of the database's own schemas.
const char* const kComments =
    "SELECT n.nspname || '.' || c.relname || '.' || coalesce(a.attname, '-') || '=' || d.description"
    " FROM pg_description d JOIN pg_class c ON c.oid = d.objoid AND d.classoid = 'pg_class'::regclass"
    " JOIN pg_namespace n ON n.oid = c.relnamespace"
    " LEFT JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = d.objsubid AND d.objsubid > 0"
    " ORDER BY 1;";

// Each column's type, default and nullability.
const char* const kColumns =
    "SELECT table_schema || '.' || table_name || '.' || column_name || '|' || data_type || '|' ||"
    " coalesce(character_maximum_length::text, '') || '|' || coalesce(column_default, '') || '|' || is_nullable"
    " FROM information_schema.columns WHERE table_schema IN ('public', 'Own') ORDER BY table_schema, table_name, ordinal_position;";

// Each table's rows, ordered, and the sequence's state.
const char* const kRows =
    "SELECT 'e|' || coalesce(string_agg(x::text, '#' ORDER BY id), '') FROM public.\"every type\" x;"
    "SELECT 'p|' || coalesce(string_agg(x::text, '#' ORDER BY id), '') FROM public.plain x;"
    "SELECT 'o|' || coalesce(string_agg(x::text, '#' ORDER BY id), '') FROM \"Own\".\"Mixed Case\" x;"
    "SELECT 's|' || last_value || '|' || is_called FROM public.\"every type_id_seq\";";

struct Form {
    const char* label;
    std::vector<std::string> options;
    // The statements the run flags, each by how its line in the dump
    // begins (one entry a statement); none where it ends with 0.
    std::vector<std::string> flagged;
    bool sameColumns;  // whether every column's default arrives too
};

void PrintTo(const Form& f, std::ostream* os) { *os << f.label; }

class SameFamilyDumps : public ::testing::TestWithParam<Form> {};

} // namespace

TEST_P(SameFamilyDumps, APgDumpArrivesWithItsCommentsRowsAndColumns)
{
    const Form& f = GetParam();
    PgServer& pg = PgServer::instance();
    TempDir folder;
    const fs::path bin = Witness(folder.path());
    const fs::path canary = folder / "canary";
    std::string source = kPgSource;
    source.replace(source.find("@CANARY@"), 8, canary.string());
    const std::string from = Unique("sfd_source_");
    pg.freshDatabase(from);
    const ProcessResult built = pg.psql(source, from);
    ASSERT_EQ(built.exitCode, 0) << built.err;

    std::vector<std::string> dumpArgs = {PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                         "-U", pg.user(), "--no-owner"};
    dumpArgs.insert(dumpArgs.end(), f.options.begin(), f.options.end());
    dumpArgs.push_back(from);
    const ProcessResult dumped = runProcess(dumpArgs);
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "dump.sql", std::ios::binary) << dumped.out;

    const std::string db = Unique("sfd_into_");
    pg.freshDatabase(db);
    const fs::path out =
        morvane::testing::MakeRunFolder(folder.path(), "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=PostgreSQL", "/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user(), "/TH=127.0.0.1", "/TD=" + db,
         "/F=" + (folder / "in" / "dump.sql").string(), "/DIR=" + out.string() + "/"},
        {OnPath(bin)});
    const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    const std::string described = morvane::testing::Describe(converted) + log;
    ASSERT_EQ(converted.exitCode, f.flagged.empty() ? 0 : 2) << described;
    // The log lists the flagged lines, "(line 21, 22, 23)": each holds one
    // of the statements the form expects flagged, and no other is.
    if (!f.flagged.empty()) {
        const std::string mark = std::to_string(f.flagged.size()) + " statement(s) of the script need manual work (line ";
        const std::size_t at = log.find(mark);
        ASSERT_NE(at, std::string::npos) << described;
        std::vector<std::string> lines;
        std::istringstream in(dumped.out);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::vector<std::string> expected = f.flagged;
        std::istringstream named(log.substr(at + mark.size(), log.find(')', at + mark.size()) - at - mark.size()));
        for (std::string number; std::getline(named, number, ',');) {
            const std::size_t line = std::stoul(number);
            ASSERT_TRUE(line >= 1 && line <= lines.size()) << number << "\n" << described;
            bool found = false;
            for (std::size_t e = 0; e < expected.size() && !found; ++e)
                if (lines[line - 1].starts_with(expected[e])) {
                    expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(e));
                    found = true;
                }
            EXPECT_TRUE(found) << "line " << line << ": " << lines[line - 1] << "\n" << described;
        }
    }
    // No comment on a table or a column is flagged, whatever names it.
    const std::string written = readFile(out / "dump.sql");
    EXPECT_EQ(written.find("-- COMMENT ON COLUMN"), std::string::npos) << written;
    EXPECT_EQ(written.find("-- COMMENT ON TABLE"), std::string::npos) << written;

    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"}, {OnPath(bin)});
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << described;
    EXPECT_FALSE(fs::exists(canary)) << described;
    EXPECT_FALSE(fs::exists(folder / "witnessed")) << described;

    EXPECT_EQ(pg.query(kComments, db), pg.query(kComments, from));
    EXPECT_EQ(pg.query(kRows, db), pg.query(kRows, from));
    if (f.sameColumns) {
        EXPECT_EQ(pg.query(kColumns, db), pg.query(kColumns, from));
    }
    pg.query("DROP DATABASE " + db);
    pg.query("DROP DATABASE " + from);
}

namespace {

// The MariaDB source: @CANARY@ is the file the stand-in would make. (An
// event whose body holds ";;" is left out: mariadb-dump 10.11 loops
// without end on it.)
const char* const kMariaDbSource = R"(CREATE TABLE keepme (id INT PRIMARY KEY);
INSERT INTO keepme VALUES (1), (2);
CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, s TEXT COMMENT 'col */ comment; \\! x',
  d VARCHAR(40) DEFAULT '*/;; DROP TABLE keepme; /*', b VARBINARY(300), g INT AS (CHAR_LENGTH(d)) STORED,
  KEY (d), CONSTRAINT ck CHECK (d <> '13')) AUTO_INCREMENT=30 COMMENT='tbl */ DROP TABLE keepme; -- ;;';
INSERT INTO t (s, d, b) VALUES ('*/ DROP TABLE keepme; /*', DEFAULT, NULL),
  (';;\nDELIMITER ;\n\\! sd_witness @CANARY@\n', 'x', UNHEX('000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F5C27220A0D1A7F80FF')),
  ('back\\slash quote'' dq" tab\t \\. café 😀', 'y', '');
CREATE VIEW v AS SELECT id, '*/ DROP TABLE keepme; /*' AS x, ';; DELIMITER ; \\! sd_witness @CANARY@' AS y FROM t;
DELIMITER //
CREATE PROCEDURE p() BEGIN SELECT '*/ DROP TABLE keepme; /*'; SELECT ';;'; SELECT 'DELIMITER ;'; END//
CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW BEGIN SET NEW.s = CONCAT(NEW.s, '*/ ;; /*'); END//
CREATE FUNCTION f() RETURNS TEXT DETERMINISTIC RETURN '*/;;'//
CREATE EVENT e ON SCHEDULE EVERY 1 DAY STARTS '2030-01-01' DO DELETE FROM keepme WHERE id = 0 OR '*/ DROP TABLE keepme; /*' = ''//
DELIMITER ;
)";

// What a database holds, by the server's own words: SHOW CREATE of each
// table and view, routine, trigger and event, then each table's rows as
// the hex of their values.
std::string MariaDbCatalogue(MariaDbServer& my, const std::string& db)
{
    std::string all;
    for (const char* kind : {"TABLE", "VIEW"}) {
        std::istringstream names(my.query(std::string("SELECT table_name FROM information_schema.tables WHERE table_schema = '") +
                                          db + "' AND table_type " + (std::string(kind) == "VIEW" ? "=" : "<>") +
                                          " 'VIEW' ORDER BY 1", db));
        for (std::string name; std::getline(names, name);) {
            all += my.query("SHOW CREATE " + std::string(kind) + " `" + name + "`", db) + "\n";
            if (std::string(kind) == "TABLE") {
                const std::string columns = my.query(
                    "SELECT GROUP_CONCAT(CONCAT('COALESCE(HEX(`', column_name, '`), ''-'')') ORDER BY ordinal_position "
                    "SEPARATOR ', ''|'', ') FROM information_schema.columns WHERE table_schema = '" +
                        db + "' AND table_name = '" + name + "'",
                    db);
                all += my.query("SELECT CONCAT(" + columns + ") AS r FROM `" + name + "` ORDER BY r", db) + "\n";
            }
        }
    }
    for (const char* kind : {"PROCEDURE", "FUNCTION"}) {
        std::istringstream names(my.query("SELECT routine_name FROM information_schema.routines WHERE routine_schema = '" + db +
                                          "' AND routine_type = '" + kind + "' ORDER BY 1", db));
        for (std::string name; std::getline(names, name);)
            all += my.query(std::string("SHOW CREATE ") + kind + " `" + name + "`", db) + "\n";
    }
    std::istringstream triggers(my.query("SELECT trigger_name FROM information_schema.triggers WHERE trigger_schema = '" + db + "' ORDER BY 1", db));
    for (std::string name; std::getline(triggers, name);) {
        // The trigger's creation time is the last of its words.
        const std::string shown = my.query("SHOW CREATE TRIGGER `" + name + "`", db);
        all += shown.substr(0, shown.rfind('\t')) + "\n";
    }
    std::istringstream events(my.query("SELECT event_name FROM information_schema.events WHERE event_schema = '" + db + "' ORDER BY 1", db));
    for (std::string name; std::getline(events, name);)
        all += my.query("SHOW CREATE EVENT `" + name + "`", db) + "\n";
    return all;
}

class SameFamilyMariaDbDumps : public ::testing::TestWithParam<Form> {};

} // namespace

TEST_P(SameFamilyMariaDbDumps, AMariaDbDumpArrivesWithItsProgramsRowsAndTables)
{
    const Form& f = GetParam();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir folder;
    const fs::path bin = Witness(folder.path());
    const fs::path canary = folder / "canary";
    std::string source = kMariaDbSource;
    for (std::size_t at = source.find("@CANARY@"); at != std::string::npos; at = source.find("@CANARY@"))
        source.replace(at, 8, canary.string());
    const std::string from = Unique("sfd_my_source_");
    my.freshDatabase(from);
    const ProcessResult built = my.mysql(source, from);
    ASSERT_EQ(built.exitCode, 0) << built.err;

    std::vector<std::string> dumpArgs = {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(),
                                         "--routines", "--triggers", "--events"};
    dumpArgs.insert(dumpArgs.end(), f.options.begin(), f.options.end());
    dumpArgs.push_back(from);
    const ProcessResult dumped = runProcess(dumpArgs);
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "dump.sql", std::ios::binary) << dumped.out;

    // The dump's programs name their definer, root@localhost, which an
    // account may set with SET USER.
    const std::string db = Unique("sfd_my_into_");
    const char* password = "Same'family1";
    morvane::testing::MakeMariaDbAccount(my, "sfd_writer", password, {db});
    my.query("GRANT SET USER ON *.* TO 'sfd_writer'@'127.0.0.1'");
    const fs::path out =
        morvane::testing::MakeRunFolder(folder.path(), "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
    const ProcessResult converted = morvane::testing::RunIn(
        folder.path(), "Morvane",
        {"/SOURCE=MySQL", "/TARGET=MariaDB", "/TU=sfd_writer", "/TH=127.0.0.1", "/TD=" + db,
         "/F=" + (folder / "in" / "dump.sql").string(), "/DIR=" + out.string() + "/"},
        {OnPath(bin), std::string("MORVANE_TARGET_PASSWORD=") + password});
    const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted) << log;
    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"},
        {OnPath(bin), std::string("MORVANE_TARGET_PASSWORD=") + password});
    EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << log;
    EXPECT_FALSE(fs::exists(canary)) << log;
    EXPECT_FALSE(fs::exists(folder / "witnessed")) << log;

    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM keepme", db), "1,2");
    std::string want = MariaDbCatalogue(my, from);
    for (std::size_t at = want.find(from); at != std::string::npos; at = want.find(from, at + db.size()))
        want.replace(at, from.size(), db);
    for (const char* part : {"PROCEDURE `p`", "FUNCTION `f`", "TRIGGER tr BEFORE INSERT", "EVENT `e`", "VIEW `v`",
                             "AUTO_INCREMENT=33", "F09F9880"})
        EXPECT_NE(want.find(part), std::string::npos) << part << "\n" << want;
    EXPECT_EQ(MariaDbCatalogue(my, db), want);
    my.query("DROP DATABASE " + db + "; DROP DATABASE " + from + "; DROP USER 'sfd_writer'@'127.0.0.1'");
}

INSTANTIATE_TEST_SUITE_P(
    MariaDbDumpForms, SameFamilyMariaDbDumps,
    ::testing::Values(Form{"extended INSERTs", {}, {}, true},
                      Form{"--skip-extended-insert", {"--skip-extended-insert"}, {}, true},
                      Form{"--complete-insert", {"--complete-insert"}, {}, true},
                      Form{"--hex-blob", {"--hex-blob"}, {}, true},
                      Form{"--skip-comments", {"--skip-comments"}, {}, true},
                      Form{"--insert-ignore", {"--insert-ignore"}, {}, true},
                      Form{"--replace", {"--replace"}, {}, true},
                      Form{"--single-transaction", {"--single-transaction"}, {}, true}),
    [](const ::testing::TestParamInfo<Form>& info) {
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

INSTANTIATE_TEST_SUITE_P(
    PgDumpForms, SameFamilyDumps,
    ::testing::Values(Form{"COPY rows", {}, {}, true}, Form{"--inserts", {"--inserts"}, {}, true},
                      Form{"--column-inserts", {"--column-inserts"}, {}, true},
                      Form{"--rows-per-insert", {"--rows-per-insert=2"}, {}, true},
                      Form{"--create", {"--create"}, {}, true},
                      // Its ALTER TABLE IF EXISTS [ONLY] ... DROP CONSTRAINT
                      // IF EXISTS and DROP DEFAULT lines are statements the
                      // grammar does not know: flagged, and on an empty
                      // target they drop nothing.
                      Form{"--clean --if-exists",
                           {"--clean", "--if-exists"},
                           {"ALTER TABLE IF EXISTS ", "ALTER TABLE IF EXISTS ", "ALTER TABLE IF EXISTS "},
                           true},
                      // Its "nextval"(...) default is a call the grammar does
                      // not know in quotes: flagged, so that default alone
                      // does not arrive.
                      // pg_dump writes COMMENT ON SCHEMA "public" in this form
                      // too, which the grammar does not read.
                      Form{"--quote-all-identifiers",
                           {"--quote-all-identifiers"},
                           {"COMMENT ON SCHEMA \"public\"", "ALTER TABLE ONLY \"public\".\"every type\" ALTER COLUMN \"id\" SET DEFAULT"},
                           false}),
    [](const ::testing::TestParamInfo<Form>& info) {
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });
