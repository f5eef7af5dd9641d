// Columns of PostgreSQL enumerated types, run as a user runs them:
// bin/Morvane reads a real PostgreSQL 15 source, bin/VQImLA loads the
// scripts into a throwaway PostgreSQL or MariaDB, and a second import into
// the filled target is a user's rerun. PostgreSQL gets the types themselves,
// the MariaDB column an ENUM of the labels in their order; labels with a
// quote, a backslash and a dollar quote arrive as they are.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kPsqlOdbc;

const char* kSource =
    "CREATE TYPE public.mood AS ENUM ('sad', 'it''s ok', 'back\\slash', '$morvane$ x');"
    "CREATE TYPE public.unused AS ENUM ('a');"
    "CREATE TABLE public.feelings (id int PRIMARY KEY, m public.mood NOT NULL DEFAULT 'sad', n public.mood);"
    "CREATE TABLE public.others (id int PRIMARY KEY, m public.mood);"
    "INSERT INTO public.feelings VALUES (1, 'sad', NULL), (2, 'it''s ok', 'back\\slash'), (3, '$morvane$ x', 'sad');"
    "INSERT INTO public.others VALUES (1, 'back\\slash');"
    // A type of a schema that no search path holds, named bare by its
    // table's catalogue.
    "CREATE SCHEMA shop; CREATE TYPE shop.level AS ENUM ('lo', 'hi');"
    "CREATE TABLE shop.items (id int PRIMARY KEY, l shop.level NOT NULL DEFAULT 'lo');"
    "INSERT INTO shop.items VALUES (1, 'hi'), (2, 'lo');"
    // Labels that hold a line break, a tab and a carriage return, which the
    // catalogue's answer carries as character references, and a type whose
    // name holds a line break.
    "CREATE TYPE public.spaced AS ENUM (E'two\\nlines', E'tab\\there', E'cr\\rend', 'plain');"
    "CREATE TABLE public.spacing (id int PRIMARY KEY, s public.spaced);"
    "INSERT INTO public.spacing VALUES (1, E'two\\nlines'), (2, E'tab\\there'), (3, E'cr\\rend'), (4, 'plain');"
    "CREATE TYPE public.\"odd\nname\" AS ENUM ('a', E'b\\nc');";

using morvane::testing::Step;

// The target's password arrives in the environment only.
Step RunIn(const fs::path& folder, const fs::path& config, const std::string& command)
{
    return morvane::testing::RunIn(folder, config, "MORVANE_TARGET_PASSWORD=\"$ENUM_PASSWORD\"", command);
}

enum class Target { PostgreSql, MariaDb };

class EnumColumns : public ::testing::TestWithParam<Target> {};

TEST_P(EnumColumns, ArriveWithTheirLabelsAndARerunKeepsThem)
{
    const Target target = GetParam();
    PgServer& pg = PgServer::instance();
    TempDir work;
    const fs::path out = work / "out";
    fs::create_directories(out);
    std::ofstream(work / "odbcinst.ini");
    setenv("ENUM_PASSWORD", "En5ecret", 1);
    // Both targets share one server pair when the program runs whole.
    pg.query("DROP DATABASE IF EXISTS enum_source WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS enum_target WITH (FORCE)");
    MariaDbServer::instance().query("DROP DATABASE IF EXISTS public; DROP USER IF EXISTS 'enum_writer'@'127.0.0.1'");
    pg.query("CREATE DATABASE enum_source");
    pg.query(kSource, "enum_source");
    std::ofstream(work / "odbc.ini") << "[enum_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                     << pg.port() << "\nDatabase=enum_source\nUsername=" << pg.user() << "\n";
    std::string targetArgs, launcher;
    if (target == Target::PostgreSql) {
        pg.query("CREATE DATABASE enum_target");
        pg.query("CREATE SCHEMA shop", "enum_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=enum_target /TU=postgres";
        launcher = "PostgreSQL";
    } else {
        MariaDbServer& my = MariaDbServer::instance();
        morvane::testing::MakeMariaDbAccount(my, "enum_writer", "En5ecret", {"public"});
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n";
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=public /TU=enum_writer";
        launcher = "MariaDB";
    }
    const Step convert = RunIn(work.path(), work.path(),
                               "'" MORVANE_BIN_DIR "/Morvane' /D=enum_source /U=postgres '/T=" +
                                   std::string(target == Target::PostgreSql ? "*.*" : "public.*") + "' " + targetArgs +
                                   " /IMPS=Unix /DIR='" + out.string() + "/'");
    const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    ASSERT_EQ(convert.exitCode, 0) << convert.output << log;
    // The types are converted with their columns: none is listed as left
    // behind.
    EXPECT_EQ(log.find("enum type public."), std::string::npos) << log;

    auto import = [&] {
        return RunIn(out, work.path(), "PGPORT=" + std::to_string(pg.port()) + " '" MORVANE_BIN_DIR "/VQImLA' /BAT='" +
                                           out.string() + "/morvane_all.sh' /D=" + launcher + " /RPT");
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first import" : "rerun");
        const Step step = import();
        EXPECT_EQ(step.exitCode, 0) << step.output << log;
        std::string rows, type;
        if (target == Target::PostgreSql) {
            rows = pg.query("SELECT string_agg(id || ':' || m || ':' || coalesce(n::text, '-'), ',' ORDER BY id)"
                            " FROM public.feelings",
                            "enum_target");
            type = pg.query("SELECT string_agg(e.enumlabel, '|' ORDER BY e.enumsortorder) FROM pg_enum e"
                            " WHERE e.enumtypid = 'public.mood'::regtype",
                            "enum_target");
            EXPECT_EQ(pg.query("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid ="
                               " 'public.feelings'::regclass AND attname = 'm'",
                               "enum_target"),
                      "mood");
            EXPECT_EQ(pg.query("SELECT string_agg(id || ':' || l, ',' ORDER BY id) || ' ' ||"
                               " format_type((SELECT atttypid FROM pg_attribute WHERE attrelid = 'shop.items'::regclass"
                               " AND attname = 'l'), NULL) FROM shop.items",
                               "enum_target"),
                      "1:hi,2:lo shop.level");
        } else {
            MariaDbServer& my = MariaDbServer::instance();
            rows = my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', m, ':', COALESCE(n, '-')) ORDER BY id) FROM feelings",
                            "public");
            type = my.query("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'public'"
                            " AND TABLE_NAME = 'feelings' AND COLUMN_NAME = 'm'");
        }
        // Each control character of a label arrives as itself, read back
        // in hexadecimal: a line break 0a, a tab 09, a carriage return 0d.
        std::string spaced;
        if (target == Target::PostgreSql) {
            spaced = pg.query("SELECT string_agg(id || ':' || encode(convert_to(s::text, 'UTF8'), 'hex'), ',' ORDER BY id)"
                              " FROM public.spacing",
                              "enum_target");
            EXPECT_EQ(pg.query("SELECT string_agg(encode(convert_to(e.enumlabel, 'UTF8'), 'hex'), ',' ORDER BY"
                               " e.enumsortorder) FROM pg_enum e JOIN pg_type t ON t.oid = e.enumtypid WHERE t.typname ="
                               " E'odd\\nname'",
                               "enum_target"),
                      "61,620a63");
        } else {
            spaced = MariaDbServer::instance().query(
                "SELECT GROUP_CONCAT(CONCAT(id, ':', LOWER(HEX(s))) ORDER BY id) FROM spacing", "public");
        }
        EXPECT_EQ(spaced, "1:74776f0a6c696e6573,2:7461620968657265,3:63720d656e64,4:706c61696e");
        EXPECT_EQ(rows, "1:sad:-,2:it's ok:back\\slash,3:$morvane$ x:sad");
        EXPECT_EQ(type, target == Target::PostgreSql ? "sad|it's ok|back\\slash|$morvane$ x"
                                                      : "enum('sad','it''s ok','back\\\\slash','$morvane$ x')");
    }
    unsetenv("ENUM_PASSWORD");
}

INSTANTIATE_TEST_SUITE_P(BothTargets, EnumColumns, ::testing::Values(Target::PostgreSql, Target::MariaDb),
                         [](const ::testing::TestParamInfo<Target>& info) {
                             return std::string(info.param == Target::PostgreSql ? "IntoPostgreSql" : "IntoMariaDb");
                         });

} // namespace
