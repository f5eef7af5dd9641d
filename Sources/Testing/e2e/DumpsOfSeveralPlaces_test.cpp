// Dumps of several databases or schemas that hold tables of one name, made
// at test time by mariadb-dump --databases and pg_dump, converted by
// bin/Morvane into PostgreSQL and MariaDB and handed to bin/VQImLA. Where the
// run would place both tables under one name (the second's DROP TABLE and
// CREATE TABLE taking the first one's rows, or its rows merged into the
// first one's table), the script is refused before anything of it is
// written, naming the table and both places, and the import fails with
// nothing loaded; where the target keeps them apart (pg_dump's schemas into
// PostgreSQL; databases a script creates afresh into MariaDB, each its own
// database, and into PostgreSQL, each its own schema), every row arrives in
// its own place. With /OSN, which places everything into one, the refusal
// holds, and so it does for mariadb-dump's own --databases form, whose
// CREATE DATABASE IF NOT EXISTS would take a database the target holds for
// the script's.
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::Unique;
using morvane::testing::PgTool;

namespace {

std::string Dumped(const std::vector<std::string>& argv)
{
    const ProcessResult r = morvane::testing::runProcess(argv, {});
    if (r.exitCode != 0)
        throw std::runtime_error(argv[0] + " failed: " + r.err);
    return r.out;
}

} // namespace

TEST(DumpsOfSeveralPlaces, TablesOfOneNameFromTwoPlacesAreKeptApartOrRefusedByName)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    // Two MariaDB databases, each with a table t of its own rows.
    const std::string dba = Unique("place_a_");
    const std::string dbb = Unique("place_b_");
    my.query("DROP DATABASE IF EXISTS " + dba + "; DROP DATABASE IF EXISTS " + dbb + "; CREATE DATABASE " + dba +
             "; CREATE DATABASE " + dbb + "; CREATE TABLE " + dba + ".t (id int PRIMARY KEY); CREATE TABLE " + dbb +
             ".t (id int PRIMARY KEY); INSERT INTO " + dba + ".t VALUES (1), (2); INSERT INTO " + dbb +
             ".t VALUES (3);");
    // Rows enough that the dump's tree is converted in batches, each of
    // which must place its statements where the whole script does.
    my.query("CREATE TABLE big (id int PRIMARY KEY, v varchar(20)); INSERT INTO big SELECT seq, CONCAT('row-', seq) "
             "FROM seq_1_to_30000;",
             dbb);
    const std::string myDump = Dumped(
        {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(), "--databases", dba, dbb});
    ASSERT_NE(myDump.find("USE `" + dbb + "`"), std::string::npos) << myDump;
    // The dump creates each database IF NOT EXISTS, so that it takes one the
    // target holds already for its own: neither is the script's, and the
    // run places both into one, which it refuses by name. A script that
    // creates them afresh (its import fails by name where one exists) keeps
    // each apart.
    std::string myFresh = myDump;
    constexpr std::string_view kIfNotExists = "/*!32312 IF NOT EXISTS*/ ";
    ASSERT_NE(myFresh.find(kIfNotExists), std::string::npos) << myDump;
    for (std::size_t at = myFresh.find(kIfNotExists); at != std::string::npos; at = myFresh.find(kIfNotExists, at))
        myFresh.erase(at, kIfNotExists.size());
    // A PostgreSQL database with public.t and other.t (a schema of a name
    // of this test's own, which becomes a database of the MariaDB server).
    const std::string other = Unique("place_s_");
    const std::string pgSource = Unique("place_pg_");
    pg.freshDatabase(pgSource);
    pg.query("CREATE SCHEMA " + other + "; CREATE TABLE public.t (id int PRIMARY KEY); CREATE TABLE " + other +
                 ".t (id int PRIMARY KEY); INSERT INTO public.t VALUES (1), (2); INSERT INTO " + other +
                 ".t VALUES (3);",
             pgSource);
    const std::string pgDump = Dumped({PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
                                       pg.user(), "--no-owner", "--inserts", pgSource});

    struct Case {
        const char* label;
        const char* source;
        const std::string* dump;
        bool toPg;
        std::string refused;  // the log's words, empty where the rows arrive
        std::string rows;     // into PostgreSQL, where they arrive: the rows of each table t, by schema
        bool oneDatabase = false;  // /OSN places everything into the run's database
        std::vector<std::string> schemas = {};  // into PostgreSQL, the schemas of the tables t
    };
    // The MariaDB case that keeps both databases stands last: it loads
    // them in place of the sources, which it drops first.
    const std::vector<Case> cases = {
        {"mariadb-dump of two databases into MariaDB, all in one by /OSN", "MySQL", &myDump, false,
         "the table t of the databases " + dba + " and " + dbb, "", true},
        {"mariadb-dump of two databases into PostgreSQL, all in one by /OSN", "MySQL", &myDump, true,
         "the table t of the databases " + dba + " and " + dbb, "", true},
        {"mariadb-dump of two databases IF NOT EXISTS into MariaDB", "MySQL", &myDump, false,
         "the table t of the databases " + dba + " and " + dbb, ""},
        {"mariadb-dump of two databases IF NOT EXISTS into PostgreSQL", "MySQL", &myDump, true,
         "the table t of the databases " + dba + " and " + dbb, ""},
        // Each database of the script becomes a schema of its own.
        {"two databases created afresh into PostgreSQL", "MySQL", &myFresh, true, "", dba + ":1,2;" + dbb + ":3", false,
         {dba, dbb}},
        {"pg_dump of two schemas into MariaDB, all in one by /OSN", "PostgreSQL", &pgDump, false,
         "the table t of the schemas " + other + " and public", "", true},
        // The schema the dump creates is a database of its own, public's
        // tables land in the run's database.
        {"pg_dump of two schemas into MariaDB", "PostgreSQL", &pgDump, false, "", ""},
        {"pg_dump of two schemas into PostgreSQL", "PostgreSQL", &pgDump, true, "", other + ":3;public:1,2", false,
         {other, "public"}},
        {"two databases created afresh into MariaDB", "MySQL", &myFresh, false, "", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir folder;
        const std::string db = Unique("place_target_") + "_" + std::to_string(++n);
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "dump.sql", std::ios::binary) << *c.dump;
        std::vector<std::string> args = {"/SOURCE=" + std::string(c.source), "/TH=127.0.0.1", "/TD=" + db,
                                         "/F=" + (folder / "in" / "dump.sql").string()};
        std::vector<std::string> env;
        fs::path out;
        if (c.toPg) {
            pg.freshDatabase(db);
            out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                  "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
            if (c.oneDatabase)
                args.push_back("/OSN=public");
        } else {
            morvane::testing::MakeMariaDbAccount(my, "place_writer", "Place'pass1", {db});
            if (c.oneDatabase)
                args.push_back("/OSN=" + db);
            if (c.refused.empty() && c.dump == &pgDump) {
                my.query("DROP DATABASE IF EXISTS " + other);
                my.query("GRANT ALL ON " + other + ".* TO 'place_writer'@'127.0.0.1'");
            } else if (c.refused.empty()) {
                // Each database of the dump arrives as a database of its
                // own, as a native load makes it: the import's account may
                // create them, and the sources give way to them.
                my.query("DROP DATABASE " + dba + "; DROP DATABASE " + dbb);
                my.query("GRANT ALL ON " + dba + ".* TO 'place_writer'@'127.0.0.1'");
                my.query("GRANT ALL ON " + dbb + ".* TO 'place_writer'@'127.0.0.1'");
            }
            out = morvane::testing::MakeRunFolder(folder.path(), "",
                                                  "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=place_writer"});
            env.push_back("MORVANE_TARGET_PASSWORD=Place'pass1");
        }
        args.push_back("/DIR=" + out.string() + "/");
        const ProcessResult converted = morvane::testing::RunIn(folder.path(), "Morvane", args, env);
        const std::string log = readFile(out / "morvane.log");
        const std::string described = morvane::testing::Describe(converted) + log;
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), c.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
            env);
        if (!c.refused.empty()) {
            EXPECT_EQ(converted.exitCode, 255) << described;
            EXPECT_NE(log.find(c.refused), std::string::npos) << c.refused << "\n" << described;
            EXPECT_NE(imported.exitCode, 0) << morvane::testing::Describe(imported);
            // Nothing of the script reached the target, and what it holds
            // is no statement its part would run by hand.
            const std::string written = fs::exists(out / "dump.sql") ? readFile(out / "dump.sql") : std::string();
            for (std::size_t at = 0; at < written.size();) {
                const std::size_t end = std::min(written.find('\n', at), written.size());
                EXPECT_EQ(written.compare(at, 3, "-- "), 0) << written.substr(at, end - at);
                at = end + 1;
            }
            if (c.toPg)
                EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname = 't'", db), "0");
            else
                EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '" + db + "'"),
                          "0");
        } else if (!c.toPg && c.dump == &pgDump) {
            EXPECT_TRUE(converted.exitCode == 0 || converted.exitCode == 2) << described;
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << readFile(out / "dump.sql");
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", db), "1,2") << readFile(out / "dump.sql");
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", other), "3");
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema IN ('" + db + "', '" +
                               other + "')"),
                      "2");
            my.query("DROP DATABASE " + other);
        } else if (!c.toPg) {
            EXPECT_TRUE(converted.exitCode == 0 || converted.exitCode == 2) << described;
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << readFile(out / "dump.sql");
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", dba), "1,2") << readFile(out / "dump.sql");
            EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", dbb), "3");
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM big", dbb), "30000");
            // Nothing of them landed in the run's database.
            EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = '" + db + "'"), "0");
        } else {
            EXPECT_TRUE(converted.exitCode == 0 || converted.exitCode == 2) << described;
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << readFile(out / "dump.sql");
            std::string each;
            for (const std::string& schema : c.schemas)
                each += (each.empty() ? "" : " UNION ALL ") + std::string("SELECT '") + schema +
                        ":' || string_agg(id::text, ',' ORDER BY id) AS s FROM \"" + schema + "\".t";
            EXPECT_EQ(pg.query("SELECT string_agg(s, ';' ORDER BY s) FROM (" + each + ") x", db), c.rows);
            // No table t stands anywhere else.
            EXPECT_EQ(pg.query("SELECT count(*) FROM pg_tables WHERE tablename = 't'", db), std::to_string(c.schemas.size()));
            if (c.schemas.front() == dba)
                EXPECT_EQ(pg.query("SELECT count(*) || ' ' || max(v) FROM \"" + dbb + "\".big", db), "30000 row-9999");
        }
        if (!c.toPg)
            my.query("DROP DATABASE IF EXISTS " + db);
    }
    // The sources are as they were (the last case loaded them again).
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", dba), "1,2");
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(id ORDER BY id) FROM t", dbb), "3");
    my.query("DROP DATABASE " + dba + "; DROP DATABASE " + dbb);
}
