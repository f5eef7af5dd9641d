// PostgreSQL into MariaDB through the real Morvane and VQImLA, the tables
// loaded side by side and then their foreign keys checked and added side by
// side, one table's keys beside another's: a parts-and-suppliers schema
// whose two parents (part, supplier) are shared by two tables that refer
// to them, one of them also through a two-column key to the other. Every
// table arrives with its rows (by count and checksum), its primary key,
// index and foreign keys on the catalogue. The import stopped while it
// waits on a table the target holds, then run again twice, loads every
// row once and adds every key.
#include "files/ImportLock.h"
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::Describe;
using morvane::testing::MariaDbServer;
using morvane::testing::Migration;
using morvane::testing::MigrationSetup;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {

const char* kSource = R"SQL(
CREATE TABLE region (r_key integer PRIMARY KEY, r_name varchar(25) NOT NULL);
CREATE TABLE nation (n_key integer PRIMARY KEY, n_name varchar(25) NOT NULL, n_region integer NOT NULL,
  CONSTRAINT nation_region_fk FOREIGN KEY (n_region) REFERENCES region);
CREATE TABLE supplier (s_key integer PRIMARY KEY, s_name varchar(25) NOT NULL, s_nation integer NOT NULL,
  CONSTRAINT supplier_nation_fk FOREIGN KEY (s_nation) REFERENCES nation);
CREATE TABLE part (p_key integer PRIMARY KEY, p_name varchar(55), p_size integer NOT NULL);
CREATE TABLE partsupp (ps_part integer NOT NULL, ps_supp integer NOT NULL, ps_qty integer NOT NULL,
  PRIMARY KEY (ps_part, ps_supp),
  CONSTRAINT partsupp_part_fk FOREIGN KEY (ps_part) REFERENCES part,
  CONSTRAINT partsupp_supplier_fk FOREIGN KEY (ps_supp) REFERENCES supplier);
CREATE INDEX partsupp_qty_ix ON partsupp (ps_qty);
CREATE INDEX part_name_ix ON part (p_name);
CREATE INDEX supplier_name_ix ON supplier (s_name, s_nation);
CREATE INDEX nation_key_name_ix ON nation (n_key, n_name);
CREATE TABLE "line ""item""" (l_order integer NOT NULL, l_no integer NOT NULL, l_part integer NOT NULL,
  l_supp integer NOT NULL, l_note varchar(44), PRIMARY KEY (l_order, l_no),
  CONSTRAINT "line; part`s fk" FOREIGN KEY (l_part) REFERENCES part,
  CONSTRAINT line_supplier_fk FOREIGN KEY (l_supp) REFERENCES supplier,
  CONSTRAINT line_partsupp_fk FOREIGN KEY (l_part, l_supp) REFERENCES partsupp);
CREATE INDEX line_note_ix ON "line ""item""" (l_note);
INSERT INTO region SELECT g, 'region ' || g FROM generate_series(0, 4) g;
INSERT INTO nation SELECT g, 'nation ' || g, g % 5 FROM generate_series(0, 24) g;
INSERT INTO supplier SELECT g, 'supplier ' || g, g % 25 FROM generate_series(1, 100) g;
INSERT INTO part SELECT g, CASE WHEN g % 9 = 0 THEN NULL ELSE 'part ''' || md5(g::text) || '''' END, g % 50
  FROM generate_series(1, 2000) g;
INSERT INTO partsupp SELECT p, (p * 4 + s) % 100 + 1, (p * s) % 9999 FROM generate_series(1, 2000) p,
  generate_series(0, 3) s;
INSERT INTO "line ""item""" SELECT o, l, (o * 3 + l) % 2000 + 1, (((o * 3 + l) % 2000 + 1) * 4 + l % 4) % 100 + 1,
  CASE WHEN o % 7 = 0 THEN NULL ELSE left(md5((o * 8 + l)::text), 10 + l * 4) || E'\t"' END
  FROM generate_series(1, 3000) o, generate_series(1, 4) l;
)SQL";

struct Table {
    const char* name;
    const char* columns;  // its columns in order, NULL as <null>
    const char* key;
};
const Table kTables[] = {
    {"region", "r_key, r_name", "r_key"},
    {"nation", "n_key, n_name, n_region", "n_key"},
    {"supplier", "s_key, s_name, s_nation", "s_key"},
    {"part", "p_key, COALESCE(p_name, '<null>'), p_size", "p_key"},
    {"partsupp", "ps_part, ps_supp, ps_qty", "ps_part, ps_supp"},
    {"line \"item\"", "l_order, l_no, l_part, l_supp, COALESCE(l_note, '<null>')", "l_order, l_no"},
};

// Per table its name, row count and the md5 of its rows' md5s in key order.
std::string PgSums(const std::string& database)
{
    std::string sums;
    for (const Table& t : kTables) {
        std::string name = t.name;
        for (std::size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at + 2))
            name.insert(at, "\"");
        sums += PgServer::instance().query(std::string("SELECT count(*) || ' ' || md5(string_agg(md5(concat_ws('|', ") +
                                               t.columns + ")), '' ORDER BY " + t.key + ")) FROM public.\"" + name +
                                               "\"",
                                           database) +
                " " + t.name + "\n";
    }
    return sums;
}

std::string MySums(const std::string& database)
{
    std::string sums;
    for (const Table& t : kTables) {
        std::string name = t.name;
        for (std::size_t at = name.find('`'); at != std::string::npos; at = name.find('`', at + 2))
            name.insert(at, "`");
        sums += MariaDbServer::instance().query(
                    std::string("SET SESSION group_concat_max_len = 16777216; SELECT CONCAT(COUNT(*), ' ', "
                                "MD5(GROUP_CONCAT(MD5(CONCAT_WS('|', ") +
                        t.columns + ")) ORDER BY " + t.key + " SEPARATOR ''))) FROM `" + name + "`",
                    database) +
                " " + t.name + "\n";
    }
    return sums;
}

// The keys the catalogue holds: every foreign key with its columns and what
// they refer to, every primary key and the indexes.
std::string MyKeys(const std::string& database)
{
    const MariaDbServer& my = MariaDbServer::instance();
    return my.query("SELECT GROUP_CONCAT(k ORDER BY k SEPARATOR '\\n') FROM (SELECT CONCAT(TABLE_NAME, ' ', CONSTRAINT_NAME,"
                    " ' (', GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION), ') -> ', REFERENCED_TABLE_NAME, ' (',"
                    " GROUP_CONCAT(REFERENCED_COLUMN_NAME ORDER BY ORDINAL_POSITION), ')') k"
                    " FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = '" + database +
                    "' AND REFERENCED_TABLE_NAME IS NOT NULL GROUP BY TABLE_NAME, CONSTRAINT_NAME, REFERENCED_TABLE_NAME) keys_") +
           "\n" +
           my.query("SELECT GROUP_CONCAT(CONCAT(TABLE_NAME, ' ', INDEX_NAME, ' ', c) ORDER BY TABLE_NAME, INDEX_NAME"
                    " SEPARATOR '\\n') FROM (SELECT TABLE_NAME, INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) c"
                    " FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '" + database +
                    "' AND (INDEX_NAME = 'PRIMARY' OR INDEX_NAME LIKE '%\\_ix') GROUP BY TABLE_NAME, INDEX_NAME) indexes_");
}

const char* kKeys = "line \"item\" line; part`s fk (l_part) -> part (p_key)\n"
                    "line \"item\" line_partsupp_fk (l_part,l_supp) -> partsupp (ps_part,ps_supp)\n"
                    "line \"item\" line_supplier_fk (l_supp) -> supplier (s_key)\n"
                    "nation nation_region_fk (n_region) -> region (r_key)\n"
                    "partsupp partsupp_part_fk (ps_part) -> part (p_key)\n"
                    "partsupp partsupp_supplier_fk (ps_supp) -> supplier (s_key)\n"
                    "supplier supplier_nation_fk (s_nation) -> nation (n_key)\n"
                    "line \"item\" line_note_ix l_note\n"
                    "line \"item\" PRIMARY l_order,l_no\n"
                    "nation nation_key_name_ix n_key,n_name\n"
                    "nation PRIMARY n_key\n"
                    "part part_name_ix p_name\n"
                    "part PRIMARY p_key\n"
                    "partsupp partsupp_qty_ix ps_qty\n"
                    "partsupp PRIMARY ps_part,ps_supp\n"
                    "region PRIMARY r_key\n"
                    "supplier PRIMARY s_key\n"
                    "supplier supplier_name_ix s_name,s_nation";

// Waits for `done`, looking again every 100 ms, for at most `seconds`: the
// bound only keeps a failing test from hanging.
bool Eventually(const std::function<bool()>& done, int seconds = 120)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// A session of the test that reads a table of the target in an open
// transaction until it is ended: its metadata lock makes the import's DROP
// of the table wait meanwhile.
class TableHolder {
public:
    TableHolder(const std::string& database, const std::string& table) : m_database(database)
    {
        const MariaDbServer& my = MariaDbServer::instance();
        m_session = std::thread([&my, database, table] {
            morvane::testing::runProcess({"mariadb", "--no-defaults", "-uroot", "--socket=" + my.socketPath(), database,
                                          "-e",
                                          "START TRANSACTION; SELECT COUNT(*) FROM " + table +
                                              "; SELECT SLEEP(3600) AS morvane_holder"});
        });
        m_locked = Eventually([&] { return !Session().empty(); });
    }
    ~TableHolder() { Release(); }
    bool Locked() const { return m_locked; }
    // Whether another session of the database waits for a table's lock.
    bool Waited() const
    {
        return MariaDbServer::instance().query("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" +
                                               m_database + "' AND STATE = 'Waiting for table metadata lock'") != "0";
    }
    void Release()
    {
        if (!m_session.joinable())
            return;
        const std::string id = Session();
        if (!id.empty())
            MariaDbServer::instance().query("KILL " + id);
        m_session.join();
    }

private:
    std::string Session() const
    {
        const std::string id = MariaDbServer::instance().query(
            "SELECT ID FROM information_schema.PROCESSLIST WHERE INFO LIKE 'SELECT SLEEP(3600) AS morvane_holder%'");
        return id == "NULL" ? std::string() : id;
    }

    std::string m_database;
    std::thread m_session;
    bool m_locked = false;
};

bool SeveralProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 1;
}

} // namespace

TEST(MariaDbKeysSideBySide, TablesThatShareParentsGetEveryRowAndKeyAndAStoppedImportRunsAgainWhole)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("DROP DATABASE IF EXISTS ks_source WITH (FORCE)");
    pg.query("CREATE DATABASE ks_source");
    pg.query(kSource, "ks_source");
    const std::string source = PgSums("ks_source");
    ASSERT_NE(source.find("12000 "), std::string::npos) << source;
    const std::string database = "ks_copy";
    my.query("DROP DATABASE IF EXISTS " + database + "; CREATE DATABASE " + database +
             " CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");

    TempDir work;
    const Migration run = morvane::testing::Migrate(
        work.path(), morvane::testing::PgSource("ks_source"),
        {"/U=" + pg.user(), "/T=public.*", "/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()),
         "/TD=" + database, "/TU=root"},
        "MariaDB");
    ASSERT_EQ(run.convert.exitCode, 0) << Describe(run);
    ASSERT_EQ(run.import.exitCode, 0) << Describe(run);
    if (SeveralProcessors()) {
        const std::string said = run.import.out + run.import.err;
        const std::size_t keysAt = said.find("Creating the foreign keys of the tables, up to");
        EXPECT_NE(keysAt, std::string::npos) << Describe(run.import);
        // The indexes of the tables that keys refer to are put off from
        // their loads: part's is built as soon as part has loaded, beside
        // the other loads and the checks that read it (after every load has
        // started, so its output comes after theirs), supplier's and
        // partsupp's in their key steps, before their own keys. The line
        // items' (no key refers to them) and nation's come with their loads:
        // InnoDB would add supplier's key on nation's index, whose first
        // column it is.
        const std::string all = readFile(run.out / "morvane_all.sh");
        EXPECT_NE(all.find("morvane_index_scripts+=('public_part.sh')\n"), std::string::npos) << all;
        for (const char* table : {"public_supplier", "public_partsupp"})
            EXPECT_NE(all.find("morvane_load '" + std::string(table) + ".sh' $morvane_later_words fk\n"),
                      std::string::npos)
                << table << "\n" << all;
        const std::size_t lastLoad = said.rfind("> Importing data using");
        ASSERT_NE(lastLoad, std::string::npos) << said;
        EXPECT_GT(said.find("public_part> Creating indexes"), lastLoad) << said;
        EXPECT_NE(said.find("public_part> Creating indexes"), std::string::npos) << said;
        for (const char* table : {"public_supplier", "public_partsupp"})
            EXPECT_GT(said.find(std::string(table) + "> Creating indexes"), keysAt) << table << "\n" << said;
        for (const char* table : {"public_line_item", "public_nation"})
            EXPECT_LT(said.find(std::string(table) + "> Creating indexes"), keysAt) << table << "\n" << said;
    }
    EXPECT_EQ(MySums(database), source);
    EXPECT_EQ(MyKeys(database), kKeys);

    // Stopped while it waits on a table the target holds (a table of the
    // name left from before), the import ends its clients and frees the
    // folder; run again, twice, it loads every row once and adds every key.
    const fs::path out = run.out;
    const std::vector<std::string> import = {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"};
    my.query("SET foreign_key_checks = 0; DROP TABLE part; CREATE TABLE part (stray TEXT)", database);
    {
        TableHolder holder(database, "part");
        ASSERT_TRUE(holder.Locked());
        const pid_t first = morvane::testing::StartIn(out, "VQImLA", import, work / "first.txt");
        ASSERT_GT(first, 0);
        ASSERT_TRUE(Eventually([&] { return holder.Waited(); })) << readFile(work / "first.txt");
        ::kill(first, SIGTERM);
        EXPECT_EQ(morvane::testing::WaitFor(first), 128 + SIGTERM);
        const std::string said = readFile(work / "first.txt");
        EXPECT_NE(said.find("The import was stopped by signal 15 (Terminated)"), std::string::npos) << said;
        std::string refusal;
        const int free = Vqe::ImportLock::Take((out / Vqe::ImportLock::kFileName).string(), refusal);
        EXPECT_GE(free, 0) << refusal;
        if (free >= 0)
            ::close(free);
    }
    // The stopped clients' sessions end once the table is free.
    ASSERT_TRUE(Eventually([&] {
        return my.query("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" + database +
                        "' AND ID <> CONNECTION_ID()") == "0";
    }));
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again == 0 ? "the rerun" : "a rerun of it");
        const ProcessResult rerun = RunIn(out, "VQImLA", import);
        ASSERT_EQ(rerun.exitCode, 0) << Describe(rerun);
        EXPECT_EQ(MySums(database), source);
        EXPECT_EQ(MyKeys(database), kKeys);
    }
    my.query("DROP DATABASE " + database);
    pg.query("DROP DATABASE ks_source WITH (FORCE)");
}
