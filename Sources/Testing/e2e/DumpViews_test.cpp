// A MariaDB database of views over views, written out by the real
// mariadb-dump with its default options (each view first as a stand-in of
// NULLs among the tables, in the order of the names, and created at the
// end, again in that order), converted by bin/Morvane and imported by
// bin/VQImLA into an empty database, then imported again into the same
// one: both times both programs end with 0 and every view and table reads
// on the target as on the source, whatever the order of the names, the
// depth of the views, or where the tables they read stand in the dump;
// also, into PostgreSQL, a dump of --databases: of one database (its
// CREATE DATABASE and USE of the dump's own database: it lands where the
// run places the script), and of two whose names are the same, each in the
// schema of its database (mariadb-dump writes every database's tables, and
// then each one's views under a USE of it again).
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;
using morvane::testing::Unique;

namespace {

const char* kPassword = "Dump'views pass";

// Views over views in both orders of their names: a_top reads b_mid reads
// c_base (the reader's name first, three deep, with a comparison of a
// column with a number at each step); y_after reads x_before (the read
// one's name first). c_base and m_late read tables whose names sort after
// theirs (t, z_late: their stand-ins come before the tables in the dump);
// u_count reads t, whose name sorts before its own, and calls a function.
const char* const kSource = R"(
CREATE TABLE t (id int PRIMARY KEY, n varchar(10), amount decimal(8,2));
INSERT INTO t VALUES (1, 'one', 1.50), (2, 'two', 20.25), (3, 'three', NULL), (4, 'O''Hara', 4.00);
CREATE TABLE z_late (k int PRIMARY KEY, v int);
INSERT INTO z_late VALUES (1, 5), (2, 50), (3, 500);
CREATE VIEW c_base AS SELECT id, n, amount FROM t WHERE id > 0;
CREATE VIEW b_mid AS SELECT id, n FROM c_base WHERE id > 1;
CREATE VIEW a_top AS SELECT id, n FROM b_mid WHERE id < 4;
CREATE VIEW x_before AS SELECT id, amount FROM t WHERE amount > 2;
CREATE VIEW y_after AS SELECT id FROM x_before WHERE amount < 10;
CREATE VIEW m_late AS SELECT k, v * 2 AS w FROM z_late WHERE v > 10;
CREATE VIEW u_count AS SELECT count(*) AS c FROM t;
)";

struct Relation {
    const char* name;
    const char* columns;  // as both servers' concat_ws reads them
};

const Relation kRelations[] = {
    {"t", "id, n, amount"},   {"z_late", "k, v"}, {"c_base", "id, n, amount"}, {"b_mid", "id, n"},
    {"a_top", "id, n"},       {"x_before", "id, amount"}, {"y_after", "id"},     {"m_late", "k, w"},
    {"u_count", "c"},
};

// The rows of a table or view (of `schema` where not empty), one line
// each, sorted.
std::string Rows(bool pg, const std::string& db, const std::string& schema, const Relation& r)
{
    const std::string sql = std::string("SELECT concat_ws('|', ") + r.columns + ") FROM " +
                            (schema.empty() ? "" : schema + ".") + r.name + ";";
    const std::string out = pg ? PgServer::instance().query(sql, db) : MariaDbServer::instance().query(sql, db);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines)
        sorted += line + "\n";
    return sorted;
}

struct Case {
    const char* label;
    bool toPg;
    int databases;  // mariadb-dump --databases of so many databases (0: without it)
};

void PrintTo(const Case& k, std::ostream* os) { *os << k.label; }

class DumpViews : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(DumpViews, EveryViewArrivesWithItsRowsOnTheFirstImportAndOnARerun)
{
    const Case& k = GetParam();
    TempDir folder;
    MariaDbServer& my = MariaDbServer::instance();
    const std::string source = Unique("views_source_");
    my.query("DROP DATABASE IF EXISTS " + source + "; CREATE DATABASE " + source + " CHARACTER SET utf8mb4;");
    const ProcessResult built = my.mysql(kSource, source);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // A second database of the same names, dumped beside the first.
    const std::string other = Unique("views_other_");
    if (k.databases > 1) {
        my.query("DROP DATABASE IF EXISTS " + other + "; CREATE DATABASE " + other + " CHARACTER SET utf8mb4;");
        const ProcessResult second = my.mysql(kSource, other);
        ASSERT_EQ(second.exitCode, 0) << second.err;
    }
    std::vector<std::string> dumper = {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath()};
    if (k.databases)
        dumper.push_back("--databases");
    dumper.push_back(source);
    if (k.databases > 1)
        dumper.push_back(other);
    const ProcessResult dumped = runProcess(dumper);
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    const std::string& dump = dumped.out;
    // The dump's own order: the stand-ins of views of NULLs first, a
    // reader's definition before what it reads.
    ASSERT_NE(dump.find("CREATE VIEW `a_top` AS SELECT\n NULL AS `id`"), std::string::npos) << dump;
    ASSERT_LT(dump.find("VIEW `a_top` AS select"), dump.find("VIEW `b_mid` AS select")) << dump;
    ASSERT_LT(dump.find("CREATE VIEW `m_late` AS SELECT"), dump.find("CREATE TABLE `z_late`")) << dump;

    const std::string db = Unique(k.toPg ? "views_into_pg_" : "views_into_my_");
    if (k.toPg)
        PgServer::instance().freshDatabase(db);
    else {
        morvane::testing::MakeMariaDbAccount(my, "views_writer", kPassword, {db});
        // The dump's views name their definer, root, as a native load of it
        // needs the right to.
        my.query("GRANT SET USER ON *.* TO 'views_writer'@'127.0.0.1';");
    }
    const std::string options = k.toPg ? "[postgre]\nPORT=" + std::to_string(PgServer::instance().port()) + "\n"
                                       : "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n";
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", options);
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "views.sql", std::ios::binary) << dump;
    std::vector<std::string> args = {"/SOURCE=MySQL"};
    if (k.toPg)
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + PgServer::instance().user()});
    else
        args.insert(args.end(), {"/TARGET=MariaDB", "/TU=views_writer"});
    args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "views.sql").string(),
                             "/DIR=" + out.string() + "/"});
    const morvane::testing::ConverterRun converted =
        morvane::testing::ConvertIn(folder.path(), out, args, {std::string("MORVANE_TARGET_PASSWORD=") + kPassword});
    if (k.toPg && k.databases > 1) {
        // mariadb-dump's --databases form makes each database only if the
        // target lacks it (IF NOT EXISTS), which makes no place the
        // script's own: both databases go where the run puts the script,
        // and their views of one name meet there. The run refuses the
        // script by name before anything is imported.
        EXPECT_EQ(converted.exitCode, 255) << morvane::testing::Describe(converted);
        EXPECT_NE(converted.log.find("which the run places under one name"), std::string::npos)
            << morvane::testing::Describe(converted);
        return;
    }
    ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
    const std::string script = readFile(out / "views.sql");
    EXPECT_EQ(script.find("Unconverted statement"), std::string::npos) << script;

    for (const char* run : {"the first import", "the rerun into the same target"}) {
        SCOPED_TRACE(run);
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), k.toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        ASSERT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << "\n" << script;
        // One database lands where the run places the script; each of
        // several in the schema of its name.
        for (const std::string& from : k.databases > 1 ? std::vector<std::string>{source, other}
                                                        : std::vector<std::string>{source})
            for (const Relation& r : kRelations) {
                const std::string expected = Rows(false, from, "", r);
                EXPECT_FALSE(expected.empty()) << r.name;
                EXPECT_EQ(Rows(k.toPg, db, k.databases > 1 ? from : "", r), expected) << from << "." << r.name << "\n"
                                                                                      << script;
            }
    }
    if (k.toPg) {
        // The seven views stand as views, and a_top reads t through b_mid
        // and c_base: a row added to t shows there.
        const std::string schema = k.databases > 1 ? source : "public";
        EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM pg_views WHERE schemaname = '" + schema + "';", db),
                  "7");
        EXPECT_EQ(PgServer::instance().query("UPDATE " + schema + ".t SET n = 'changed' WHERE id = 2; "
                                             "SELECT string_agg(n, ',' ORDER BY id) FROM " + schema + ".a_top;",
                                             db),
                  "changed,three");
        PgServer::instance().query("DROP DATABASE " + db + ";");
    } else {
        my.query("DROP DATABASE " + db + ";");
    }
    my.query("DROP DATABASE " + source + ";");
    if (k.databases > 1)
        my.query("DROP DATABASE " + other + ";");
}

INSTANTIATE_TEST_SUITE_P(Targets, DumpViews,
                         ::testing::Values(Case{"into PostgreSQL", true, 0},
                                           Case{"--databases into PostgreSQL", true, 1},
                                           Case{"--databases of two into PostgreSQL", true, 2},
                                           Case{"into MariaDB", false, 0}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.toPg ? "IntoPostgreSql" : "IntoMariaDb") +
                                    (info.param.databases ? "WithDatabases" + std::to_string(info.param.databases) : "");
                         });
