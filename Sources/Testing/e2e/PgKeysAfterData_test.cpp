// A MariaDB schema with every kind of key, migrated into PostgreSQL by the
// real Morvane and VQImLA twice: in the default order, which builds a
// table's keys after its data as unique indexes beside its other indexes
// and attaches them after, loads its data and delimiter-conflict files side
// by side and adds the foreign keys after every table; and in the order
// that creates the keys with the tables. The catalogue must come out the
// same both ways (constraint names, definitions, validation, the indexes
// behind them and their flags, NOT NULL), and every row the source's. The
// default run's morvane_all.sh is then run again the way a user runs it,
// from its folder with bash, into a fresh database, to the same end.
//
// The schema: a composite key; a self-referencing foreign key; two tables
// whose foreign keys close a cycle; unique keys, one with a quoted
// mixed-case name of 60 bytes; plain indexes, one named like a key; a table
// whose name holds quotes, a backquote and shell words; values holding the
// delimiter, so that a table has a conflict file to load; two tables whose
// keys' default names the target schema holds already (a sequence, a check
// constraint of another table), so that PostgreSQL numbers them; a view
// named like a table's key-index script.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::ConverterRun;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kMariaDbOdbc;
const char* kSource = "keys_src";

const char* kSchema = R"SQL(
CREATE TABLE `Staff Mixed` (id INT NOT NULL PRIMARY KEY, boss_id INT, email VARCHAR(50),
  CONSTRAINT `Self "Boss" Key` FOREIGN KEY (boss_id) REFERENCES `Staff Mixed` (id),
  CONSTRAINT `Unique "Email" Of Staff With A Long Mixed Case Name Abcdefg` UNIQUE (email));
CREATE TABLE a (id INT PRIMARY KEY, b_id INT, note VARCHAR(40), KEY a_b_ix (b_id));
CREATE TABLE b (id INT PRIMARY KEY, a_id INT, code VARCHAR(10), UNIQUE KEY b_code_uq (code));
ALTER TABLE a ADD CONSTRAINT a_b_fk FOREIGN KEY (b_id) REFERENCES b (id);
ALTER TABLE b ADD CONSTRAINT b_a_fk FOREIGN KEY (a_id) REFERENCES a (id);
CREATE TABLE order_lines (a_id INT NOT NULL, n INT NOT NULL, qty INT, PRIMARY KEY (a_id, n),
  UNIQUE KEY lines_a_qty_uq (a_id, qty), KEY lines_qty_ix (qty, n),
  CONSTRAINT lines_a_fk FOREIGN KEY (a_id) REFERENCES a (id) ON DELETE CASCADE);
CREATE TABLE `it's "$(touch gone)" ``t` (`k "1"` INT NOT NULL, `k;2` INT NOT NULL, v VARCHAR(20),
  PRIMARY KEY (`k "1"`, `k;2`), UNIQUE KEY `u'$(touch gone)` (v));
SET FOREIGN_KEY_CHECKS = 0;
INSERT INTO `Staff Mixed` VALUES (1, NULL, 'x@y'), (2, 1, 'z@y'), (3, 2, NULL), (4, 2, NULL);
INSERT INTO a VALUES (1, 1, 'tab\there'), (2, NULL, 'plain'), (3, 2, 'line\nbreak');
INSERT INTO b VALUES (1, 2, 'c1'), (2, NULL, NULL), (3, NULL, 't\tb'), (4, 3, 'back\\slash');
INSERT INTO order_lines VALUES (1, 1, 5), (1, 2, NULL), (2, 1, 7), (3, 1, NULL), (3, 2, NULL);
INSERT INTO `it's "$(touch gone)" ``t` VALUES (1, 1, 'a'), (1, 2, 'b\tc'), (2, 1, NULL);
CREATE TABLE clash (id INT PRIMARY KEY, v INT);
CREATE TABLE other (id INT PRIMARY KEY);
INSERT INTO clash VALUES (1, 10), (2, NULL);
INSERT INTO other VALUES (7);
CREATE VIEW a_keyidx AS SELECT id, note FROM a;
)SQL";

// What the target schema holds before the import: relations and constraints
// that take the names PostgreSQL gives the keys of `clash` and `other`.
const char* kTargetBefore =
    "CREATE SEQUENCE keys_src.clash_pkey; CREATE TABLE keys_src.kept (n int CONSTRAINT other_pkey CHECK (n > 0));";

struct Table {
    std::string name;     // as both servers have it
    std::string key;      // the columns to order by, comma-separated
    std::string columns;  // every column, comma-separated
};

const Table kTables[] = {
    {"Staff Mixed", "id", "id,boss_id,email"},
    {"a", "id", "id,b_id,note"},
    {"b", "id", "id,a_id,code"},
    {"order_lines", "a_id,n", "a_id,n,qty"},
    {"it's \"$(touch gone)\" `t", "k \"1\",k;2", "k \"1\",k;2,v"},
    {"clash", "id", "id,v"},
    {"other", "id", "id"},
};

std::vector<std::string> Split(const std::string& list)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at = list.find(','); ; at = list.find(',', from)) {
        out.push_back(list.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return out;
        from = at + 1;
    }
}

std::string MyDigest(const Table& t)
{
    std::string values, order;
    for (const std::string& c : Split(t.columns))
        values += (values.empty() ? "" : ", ") + std::string("IFNULL(HEX(CONVERT(") + morvane::testing::BackQuoted(c) +
                  " USING utf8mb4)), 'N')";
    for (const std::string& c : Split(t.key))
        order += (order.empty() ? "" : ", ") + morvane::testing::BackQuoted(c);
    return MariaDbServer::instance().query("SELECT GROUP_CONCAT(CONCAT_WS('|', " + values + ") ORDER BY " + order +
                                           " SEPARATOR ';') FROM " + morvane::testing::BackQuoted(kSource) + "." +
                                           morvane::testing::BackQuoted(t.name));
}

std::string PgDigest(const Table& t, const std::string& database)
{
    std::string values, order;
    for (const std::string& c : Split(t.columns))
        values += (values.empty() ? "" : ", ") + std::string("coalesce(upper(encode(convert_to(") + Quoted(c) +
                  "::text, 'UTF8'), 'hex')), 'N')";
    for (const std::string& c : Split(t.key))
        order += (order.empty() ? "" : ", ") + Quoted(c);
    return PgServer::instance().query("SELECT string_agg(concat_ws('|', " + values + "), ';' ORDER BY " + order +
                                          ") FROM " + Quoted(kSource) + "." + Quoted(t.name),
                                      database);
}

// What the catalogue says of the migrated schema's keys and indexes, one
// line per fact, in a fixed order.
std::string Catalogue(const std::string& database)
{
    const std::string schema = "(SELECT oid FROM pg_namespace WHERE nspname = " + morvane::testing::Literal(kSource) +
                               ")";
    return PgServer::instance().query(
        "SELECT string_agg(line, E'\\n' ORDER BY line) FROM ("
        " SELECT 'constraint ' || c.conrelid::regclass::text || ' ' || quote_ident(c.conname) || ' ' || c.contype::text ||"
        "  ' ' || pg_get_constraintdef(c.oid) || ' validated=' || c.convalidated || ' deferrable=' || c.condeferrable ||"
        "  ' index=' || coalesce(c.conindid::regclass::text, '-') AS line"
        "  FROM pg_constraint c WHERE c.connamespace = " + schema +
        " UNION ALL SELECT 'index ' || pg_get_indexdef(i.indexrelid) || ' primary=' || i.indisprimary ||"
        "  ' unique=' || i.indisunique || ' immediate=' || i.indimmediate || ' valid=' || i.indisvalid ||"
        "  ' ready=' || i.indisready FROM pg_index i JOIN pg_class t ON t.oid = i.indrelid"
        "  WHERE t.relnamespace = " + schema +
        " UNION ALL SELECT 'column ' || a.attrelid::regclass::text || '.' || quote_ident(a.attname) || ' notnull=' ||"
        "  a.attnotnull FROM pg_attribute a JOIN pg_class t ON t.oid = a.attrelid"
        "  WHERE t.relnamespace = " + schema + " AND t.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped) lines",
        database);
}

struct Migration {
    ConverterRun convert;
    ProcessResult import;
    fs::path out;
    std::string Describe() const
    {
        return "converter " + morvane::testing::Describe(convert) + "\nimport " + morvane::testing::Describe(import);
    }
};

void FreshDatabase(const std::string& database, const std::string& source = kSource)
{
    PgServer& pg = PgServer::instance();
    pg.freshDatabase(database);
    pg.query("CREATE SCHEMA " + Quoted(source), database);
    if (source == kSource)
        pg.query(kTargetBefore, database);
}

Migration Migrate(const fs::path& folder, const std::string& database, const std::string& order,
                  const std::string& source = kSource)
{
    FreshDatabase(database, source);
    Migration run;
    run.out = morvane::testing::MakeRunFolder(folder,
                                              "[keys_src]\nDriver=" + std::string(kMariaDbOdbc) +
                                                  "\nServer=127.0.0.1\nPort=" +
                                                  std::to_string(MariaDbServer::instance().port()) +
                                                  "\nDatabase=" + source + "\nUser=root\n",
                                              "");
    std::vector<std::string> args = {"/D=keys_src", "/U=root", "/T=" + source + ".*", "/V=" + source + ".*",
                                     "/TARGET=PostgreSQL", "/TVER=15",
                                     "/TH=127.0.0.1:" + std::to_string(PgServer::instance().port()),
                                     "/TD=" + database, "/TU=postgres", "/IMPS=Unix"};
    if (!order.empty())
        args.push_back(order);
    args.push_back("/DIR=" + run.out.string() + "/");
    run.convert = morvane::testing::ConvertIn(folder, run.out, args);
    if (run.convert.exitCode == 0)
        run.import = morvane::testing::RunIn(
            run.out, "VQImLA", {"/BAT=" + (run.out / "morvane_all.sh").string(), "/D=PostgreSQL", "/RPT"});
    return run;
}

// The generated script run the way a user runs it: by bash, from its
// folder, with that folder's ODBC configuration.
ProcessResult ByHand(const fs::path& out)
{
    return morvane::testing::runProcess({"env", "-C", out.string(), "ODBCINI=" + (out / "odbc.ini").string(),
                                         "ODBCSYSINI=" + out.string(), "ASAN_OPTIONS=detect_leaks=0", "bash",
                                         "./morvane_all.sh", "all"});
}

} // namespace

TEST(PgKeysAfterData, KeysBuiltBesideIndexesEndAsTheKeysFirstOrderMakesThem)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS " + std::string(kSource) + "; CREATE DATABASE " + kSource +
             " CHARACTER SET utf8mb4");
    my.query(kSchema, kSource);

    TempDir work;
    const Migration after = Migrate(work / "after", "keys_after", "");
    const Migration first = Migrate(work / "first", "keys_first", "/IMPORD=Clean");
    ASSERT_EQ(after.import.exitCode, 0) << after.Describe();
    ASSERT_EQ(first.import.exitCode, 0) << first.Describe();

    // The default run took the new road: keys as indexes beside the other
    // indexes, and two COPY lanes for the table with a conflict file.
    const std::string trace = readFile(after.out / "morvane_imp.log");
    EXPECT_NE(trace.find("Creating the unique indexes of the table keys"), std::string::npos) << trace;
    // The foreign keys were added unchecked and checked apart, beside the
    // indexes of the tables they refer to (a, b and the staff table are).
    EXPECT_NE(trace.find("Checking the foreign keys beside the remaining indexes"), std::string::npos) << trace;
    EXPECT_NE(trace.find("Checking the rows of the foreign keys"), std::string::npos) << trace;
    bool conflictFile = false;
    for (const auto& entry : fs::directory_iterator(after.out))
        conflictFile = conflictFile || entry.path().filename().string().find("_del.ldi") != std::string::npos;
    EXPECT_TRUE(conflictFile);
    // Every script of the run as written passes the shell checkers (the
    // object-type switches of morvane_all.sh are set for the scripts it
    // sources, which shellcheck cannot follow).
    for (const auto& entry : fs::directory_iterator(after.out)) {
        if (entry.path().extension() != ".sh")
            continue;
        const auto check = morvane::testing::runProcess(
            {"shellcheck", "-s", "bash", "-S", "warning", "-e", "SC2034", entry.path().string()});
        EXPECT_EQ(check.exitCode, 0) << entry.path() << "\n" << check.out;
    }

    const std::string catalogue = Catalogue("keys_first");
    ASSERT_NE(catalogue.find("Unique \"\"Email\"\" Of Staff With A Long Mixed Case Name Abcdefg"), std::string::npos)
        << catalogue;
    ASSERT_NE(catalogue.find("PRIMARY KEY (a_id, n)"), std::string::npos) << catalogue;
    // PostgreSQL numbered the names that were taken, in both orders.
    for (const char* numbered : {"keys_src.clash clash_pkey1 p PRIMARY KEY (id)", "keys_src.other other_pkey1 p PRIMARY KEY (id)"})
        EXPECT_NE(catalogue.find(numbered), std::string::npos) << numbered << "\n" << catalogue;
    EXPECT_EQ(Catalogue("keys_after"), catalogue);
    // The view and the table's key indexes keep a script each.
    for (const char* database : {"keys_after", "keys_first"})
        EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM keys_src.a_keyidx", database), "3") << database;
    const std::string keyScript = readFile(after.out / "keys_src_a_keyidx.sql");
    EXPECT_NE(keyScript.find("CREATE UNIQUE INDEX"), std::string::npos) << keyScript;
    EXPECT_EQ(keyScript.find("VIEW"), std::string::npos) << keyScript;
    for (const Table& t : kTables) {
        const std::string source = MyDigest(t);
        ASSERT_FALSE(source.empty()) << t.name;
        EXPECT_EQ(PgDigest(t, "keys_after"), source) << t.name;
        EXPECT_EQ(PgDigest(t, "keys_first"), source) << t.name;
    }

    // The user's way: the same scripts by bash from their folder. A second
    // run over the first's tables drops and makes them again.
    FreshDatabase("keys_after");
    for (int pass = 0; pass < 2; ++pass) {
        const ProcessResult byHand = ByHand(after.out);
        const std::string screen = byHand.out + byHand.err;
        ASSERT_EQ(byHand.exitCode, 0) << screen;
        EXPECT_EQ(screen.find("ERROR"), std::string::npos) << screen;
        EXPECT_EQ(Catalogue("keys_after"), catalogue) << screen;
        for (const Table& t : kTables)
            EXPECT_EQ(PgDigest(t, "keys_after"), MyDigest(t)) << t.name;
    }
    EXPECT_FALSE(fs::exists(after.out / "gone"));

    my.query("DROP DATABASE " + std::string(kSource));
    for (const char* database : {"keys_after", "keys_first"})
        PgServer::instance().query("DROP DATABASE " + std::string(database));
}

// A row whose foreign key refers to no row (the source let it in with its
// checks off) fails the import in either order: the key is not created,
// nothing is left of it that looks like a key the rows keep (the default
// order adds it unchecked first), the server's words naming the key and the
// table are on the screen and in the log, and the launcher exits non-zero.
// The other keys, a self-reference among them, are there and checked, and
// every row arrived.
TEST(PgKeysAfterData, ARowThatBreaksAForeignKeyFailsTheImportAndLeavesNoUncheckedKey)
{
    const std::string source = "orphan_src";
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS " + source + "; CREATE DATABASE " + source + " CHARACTER SET utf8mb4");
    my.query("CREATE TABLE `Parent \"P\" x` (id INT PRIMARY KEY, up INT, note VARCHAR(20), KEY note_ix (note),"
             "  CONSTRAINT `up's key` FOREIGN KEY (up) REFERENCES `Parent \"P\" x` (id));"
             "CREATE TABLE kid (id INT PRIMARY KEY, p_id INT,"
             "  CONSTRAINT `Kid's \"parent\" key` FOREIGN KEY (p_id) REFERENCES `Parent \"P\" x` (id));"
             "CREATE TABLE good (id INT PRIMARY KEY, p_id INT,"
             "  CONSTRAINT good_fk FOREIGN KEY (p_id) REFERENCES `Parent \"P\" x` (id));"
             "SET FOREIGN_KEY_CHECKS = 0;"
             "INSERT INTO `Parent \"P\" x` VALUES (1, NULL, 'one'), (2, 1, 'two');"
             "INSERT INTO kid VALUES (1, 1), (2, 99), (3, NULL);"
             "INSERT INTO good VALUES (1, 2), (2, 1);",
             source);
    const std::string keys =
        "SELECT string_agg(conname || ' ' || convalidated, ', ' ORDER BY conname) FROM pg_constraint WHERE "
        "contype = 'f' AND connamespace = (SELECT oid FROM pg_namespace WHERE nspname = 'orphan_src')";
    TempDir work;
    for (const char* order : {"", "/IMPORD=Clean"}) {
        const std::string database = *order ? "orphan_first" : "orphan_after";
        const Migration run = Migrate(work / database, database, order, source);
        ASSERT_EQ(run.convert.exitCode, 0) << run.Describe();
        EXPECT_NE(run.import.exitCode, 0) << order << run.Describe();
        const std::string screen = run.import.out + run.import.err;
        const std::string words = "violates foreign key constraint \"Kid's \"parent\" key\"";
        // Shown once, in both orders: the check's failure is not told
        // apart from that of the key's own statement after it.
        std::size_t shown = 0;
        for (std::size_t at = screen.find(words); at != std::string::npos;
             at = screen.find(words, at + 1))
            ++shown;
        EXPECT_EQ(shown, 1u) << order << screen;
        // One table failed, the other two arrived.
        EXPECT_NE(screen.find("Total: 3 Table(s), 2 Ok, 1 Error(s), 0 Warning(s)"), std::string::npos)
            << order << screen;
        EXPECT_NE(screen.find("Total imported objects: 3, 2 succeeded, 1 failed."), std::string::npos)
            << order << screen;
        EXPECT_NE(screen.find("table \"kid\""), std::string::npos) << order << screen;
        const std::string trace = readFile(run.out / "morvane_imp.log");
        EXPECT_NE(trace.find(words), std::string::npos) << order << trace;
        EXPECT_EQ(PgServer::instance().query(keys, database), "good_fk true, up's key true") << order;
        EXPECT_EQ(PgServer::instance().query("SELECT count(*) FROM orphan_src.kid", database), "3") << order;
        if (!*order)
            EXPECT_NE(screen.find("Checking the rows of the foreign keys"), std::string::npos)
                << screen;
        PgServer::instance().query("DROP DATABASE " + database);
    }
    my.query("DROP DATABASE " + source);
}
