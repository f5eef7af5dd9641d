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
// names what it flagged.
#include "support/ClientShim.h"
#include "support/DbServers.h"
#include "support/ProgramRun.h"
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
