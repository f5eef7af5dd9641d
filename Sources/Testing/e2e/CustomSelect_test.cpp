// Tables exported from custom SELECT statements (/S), run as a user runs
// them: bin/Morvane reads each statement's rows from a real source over its
// ODBC driver, names a table after the table the statement reads (a second
// statement on it gets the name with "2"), writes its DDL from the
// statement's own columns, and bin/VQImLA loads the generated script into a
// throwaway PostgreSQL 15. Names and literals of the statements that look
// like SQL arrive as data.
#include "support/Catalogues.h"
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::Literal;
using morvane::testing::Quoted;

namespace {

using morvane::testing::kPsqlOdbc;
using morvane::testing::kMariaDbOdbc;

using morvane::testing::Step;

// A command of this test in the folder, with the folder's own ODBC
// configuration.
Step RunIn(const fs::path& folder, const std::string& environment, const std::string& command)
{
    return morvane::testing::RunIn(folder, folder, environment, command);
}

// A shell word holding the text as it stands.
std::string ShellQuoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct SelectRun {
    Step convert;
    Step import;
    std::string log;
    std::string Describe() const
    {
        return "converter exit " + std::to_string(convert.exitCode) + ":\n" + convert.output + "\nlog:\n" + log +
               "\nimport exit " + std::to_string(import.exitCode) + ":\n" + import.output;
    }
};

// The target of a run: the converter's switches, and the environment and
// kind the launcher runs the generated script with.
struct TargetSide {
    std::string switches;
    std::string importEnvironment;
    std::string launcher;
};

TargetSide PgTarget(const std::string& database)
{
    return {"/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=" + database + " /TU=postgres",
            "PGPORT=" + std::to_string(PgServer::instance().port()), "PostgreSQL"};
}

// The converter with the custom SELECT switch (/S or /SF) into the
// folder's out/, then the generated script into the target.
SelectRun ExportSelects(const fs::path& folder, const std::string& dsn, const std::string& sourceArgs,
                        const std::string& environment, const std::string& selectSwitch, const TargetSide& target)
{
    SelectRun run;
    fs::create_directories(folder / "out");
    const std::string out = (folder / "out").string();
    run.convert = RunIn(folder, environment,
                        "'" MORVANE_BIN_DIR "/Morvane' /D=" + dsn + " " + sourceArgs + " " + ShellQuoted(selectSwitch) +
                            " " + target.switches + " /IMPS=Unix /DIR='" + out + "/'");
    if (fs::exists(folder / "out" / "morvane.log"))
        run.log = readFile(folder / "out" / "morvane.log");
    if (!fs::exists(folder / "out" / "morvane_all.sh"))
        return run;
    run.import = RunIn(folder / "out", target.importEnvironment,
                       "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out + "/morvane_all.sh' /D=" + target.launcher + " /RPT");
    return run;
}

// "name type" of each column of a PostgreSQL table, in order.
std::string PgColumns(const std::string& database, const std::string& table)
{
    std::string out;
    for (const auto& [name, type] : morvane::testing::PgColumns(PgServer::instance(), database, "public", table))
        out += (out.empty() ? "" : ", ") + name + " " + type;
    return out;
}

std::string PgColumnNames(const std::string& database, const std::string& table)
{
    std::string out;
    for (const auto& column : morvane::testing::PgColumns(PgServer::instance(), database, "public", table))
        out += (out.empty() ? "" : ", ") + column.first;
    return out;
}

// The rows of a PostgreSQL table as one text: each row as JSON, in the
// order of its first column.
std::string PgRows(const std::string& database, const std::string& table)
{
    const std::string name = "public." + Quoted(table);
    return PgServer::instance().query(
        "SELECT coalesce(string_agg(line, E'\\n' ORDER BY k), '') FROM (SELECT (row_to_json(t)::jsonb ->> (SELECT"
        " a.attname FROM pg_attribute a WHERE a.attrelid = " + Literal(name) + "::regclass AND a.attnum = 1))::numeric"
        " AS k, row_to_json(t)::text AS line FROM " + name + " t) s",
        database);
}

} // namespace

// Three statements on a PostgreSQL source: two on the same table (the
// second gets the name orders2) and one that joins two tables and takes
// the columns of one of them; a table and a column whose names hold quotes
// and SQL, a literal that reads as a statement, CR/LF and 4-byte UTF-8 in
// the rows.
TEST(CustomSelect, PostgreSqlStatementsArriveAsTablesOfTheirRows)
{
    PgServer& pg = PgServer::instance();
    pg.query("CREATE DATABASE cs_source");
    pg.query("CREATE DATABASE cs_target");
    pg.query(R"SQL(
CREATE TABLE customers (id int PRIMARY KEY, name text NOT NULL, city varchar(40));
CREATE TABLE orders (id int PRIMARY KEY, customer int REFERENCES customers(id), amount numeric(10,2), memo text);
CREATE TABLE "odd'; drop table customers; --" (id int PRIMARY KEY, "it's; --x" text);
CREATE TABLE victim (id int);
INSERT INTO customers VALUES (1, 'O''Brien', 'Cork'), (2, E'line\r\nbreak', NULL), (3, E'emoji \U0001F600', 'Ülm');
INSERT INTO orders VALUES (10, 1, 5.50, 'first'), (11, 3, 120.00, NULL), (12, 3, 7.25, E'a\\b'), (13, 2, 0, '');
INSERT INTO "odd'; drop table customers; --" VALUES (1, 'kept'), (2, NULL);
)SQL",
             "cs_source");

    TempDir work;
    const fs::path folder = work / "pg";
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "odbc.ini") << "[cs_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                       << pg.port() << "\nDatabase=cs_source\nUsername=" << pg.user() << "\n";
    std::ofstream(folder / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
    // Quoted names cannot stand in a /S value: the statements come from a
    // file.
    std::ofstream(folder / "selects.sql") <<
        "select id, customer, amount, memo from orders where amount > 5;"
        " select o.id, o.memo, 'x''); drop table victim; --' as note from orders o where o.customer = 3;"
        " select c.* from orders o, customers c where o.customer = c.id and o.amount < 100;"
        " select id, \"it's; --x\" from \"odd'; drop table customers; --\"";
    const SelectRun run = ExportSelects(folder, "cs_source", "/U=postgres", "", "/SF=" + (folder / "selects.sql").string(),
                                        PgTarget("cs_target"));
    ASSERT_EQ(run.convert.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.import.exitCode, 0) << run.Describe();

    // A statement on a table of the source takes the types the catalogue
    // gives; one that names no table its own columns, typed as the driver
    // describes them.
    EXPECT_EQ(PgColumns("cs_target", "orders"), "id integer, customer integer, amount numeric(10,2), memo text");
    EXPECT_EQ(PgRows("cs_target", "orders"),
              pg.query("SELECT string_agg(row_to_json(t)::text, E'\\n' ORDER BY id) FROM (SELECT id, customer, amount,"
                       " memo FROM orders WHERE amount > 5) t",
                       "cs_source"));
    EXPECT_EQ(PgColumnNames("cs_target", "orders2"), "id, memo, note");
    EXPECT_EQ(PgRows("cs_target", "orders2"),
              "{\"id\":11,\"memo\":null,\"note\":\"x'); drop table victim; --\"}\n"
              "{\"id\":12,\"memo\":\"a\\\\b\",\"note\":\"x'); drop table victim; --\"}");
    // The join reads the customers' columns: the table is customers.
    EXPECT_EQ(PgColumns("cs_target", "customers"), "id integer, name text, city character varying(40)");
    EXPECT_EQ(PgRows("cs_target", "customers"),
              pg.query("SELECT string_agg(row_to_json(c)::text, E'\\n' ORDER BY c.id) FROM orders o, customers c"
                       " WHERE o.customer = c.id AND o.amount < 100",
                       "cs_source"));
    EXPECT_EQ(PgRows("cs_target", "odd'; drop table customers; --"),
              "{\"id\":1,\"it's; --x\":\"kept\"}\n{\"id\":2,\"it's; --x\":null}");
    // Nothing of the names and literals ran as SQL, on either side.
    EXPECT_EQ(pg.query("SELECT count(*) FROM victim", "cs_source"), "0");
    EXPECT_EQ(pg.query("SELECT count(*) FROM customers", "cs_source"), "3");
}

// Two statements on one MariaDB table through the MariaDB ODBC driver,
// given on the command line: tables items and items2 with the statements'
// columns and rows; a literal that reads as SQL stays a value.
TEST(CustomSelect, MariaDbStatementsOnOneTableGiveItAndItsSecond)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    std::random_device device;
    const std::string password = "Cs" + std::to_string(device() % 1000000) + "'$x";
    morvane::testing::MakeMariaDbAccount(my, "cs_reader", password, {"cs_my"});
    my.query("CREATE TABLE items (id INT PRIMARY KEY, label VARCHAR(40), price DECIMAL(8,2), note TEXT);"
             " CREATE TABLE victim (id INT);"
             " INSERT INTO items VALUES (1, 'O''Neil', 1.50, 'a'), (2, 'two; drop', 2.75, NULL), (3, '', 9.00, 'c'),"
             " (4, NULL, 0.25, '');",
             "cs_my");
    pg.query("CREATE DATABASE cs_from_my");

    TempDir work;
    const fs::path folder = work / "my";
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "odbc.ini") << "[cs_my]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                       << my.port() << "\nDatabase=cs_my\n";
    std::ofstream(folder / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
    setenv("CS_SOURCE_PASSWORD", password.c_str(), 1);
    const SelectRun run = ExportSelects(
        folder, "cs_my", "/U=cs_reader", "MORVANE_SOURCE_PASSWORD=\"$CS_SOURCE_PASSWORD\"",
        "/S=\"select id, label from items where id < 3; select id, price, 'x''); drop table victim; --' as tag"
        " from items where price > 2\"",
        PgTarget("cs_from_my"));
    unsetenv("CS_SOURCE_PASSWORD");
    ASSERT_EQ(run.convert.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.import.exitCode, 0) << run.Describe();

    const auto rows = [&](const std::string& table) {
        return pg.query("SELECT coalesce(string_agg(row_to_json(t)::text, E'\\n' ORDER BY id), '') FROM public." + table +
                            " t",
                        "cs_from_my");
    };
    EXPECT_EQ(rows("items"), "{\"id\":1,\"label\":\"O'Neil\"}\n{\"id\":2,\"label\":\"two; drop\"}");
    EXPECT_EQ(rows("items2"), "{\"id\":2,\"price\":2.75,\"tag\":\"x'); drop table victim; --\"}\n"
                              "{\"id\":3,\"price\":9.00,\"tag\":\"x'); drop table victim; --\"}");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM items", "cs_my"), "4");
}

// A statement on the bundled SQLite example through the SQLite ODBC driver,
// a source without schemas: the table takes the statement's columns and
// only the rows it selects.
TEST(CustomSelect, SqliteStatementOfTheExampleShop)
{
    PgServer& pg = PgServer::instance();
    pg.query("CREATE DATABASE cs_from_shop");
    TempDir work;
    const fs::path folder = work / "shop";
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "odbc.ini") << "[shop]\nDriver=" << morvane::testing::kSqliteOdbc << "\nDatabase="
                                       << MORVANE_EXAMPLE_SHOP_DB << "\n";
    std::ofstream(folder / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
    const SelectRun run =
        ExportSelects(folder, "shop", "", "",
                      "/S=\"select product_id, sku, price from products where price > 10 order by product_id\"",
                      PgTarget("cs_from_shop"));
    ASSERT_EQ(run.convert.exitCode, 0) << run.Describe();
    EXPECT_EQ(run.import.exitCode, 0) << run.Describe();
    EXPECT_EQ(PgColumnNames("cs_from_shop", "products"), "product_id, sku, price");
    const auto sqlite = morvane::testing::runProcess(
        {"sqlite3", MORVANE_EXAMPLE_SHOP_DB,
         "SELECT group_concat(product_id || '|' || sku, ',') FROM (SELECT product_id, sku FROM products"
         " WHERE price > 10 ORDER BY product_id)"});
    ASSERT_EQ(sqlite.exitCode, 0) << sqlite.err;
    std::string expected = sqlite.out;
    while (!expected.empty() && expected.back() == '\n')
        expected.pop_back();
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(pg.query("SELECT string_agg(product_id || '|' || sku, ',' ORDER BY product_id) FROM public.products",
                       "cs_from_shop"),
              expected);
}

// A statement the grammar does not take ends the run before any table is
// written, with the prepared text in the message and a failing exit code.
TEST(CustomSelect, AStatementThatDoesNotParseEndsTheRun)
{
    PgServer& pg = PgServer::instance();
    pg.query("CREATE DATABASE cs_bad");
    pg.query("CREATE TABLE t (id int)", "cs_bad");
    TempDir work;
    const fs::path folder = work / "bad";
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "odbc.ini") << "[cs_bad]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                       << pg.port() << "\nDatabase=cs_bad\nUsername=" << pg.user() << "\n";
    std::ofstream(folder / "morvane.ini");
    const SelectRun run = ExportSelects(folder, "cs_bad", "/U=postgres", "", "/S=\"select id from t where\"",
                                        PgTarget("cs_bad"));
    EXPECT_NE(run.convert.exitCode, 0) << run.Describe();
    EXPECT_NE((run.convert.output + run.log).find("Unable to parse query: select id from t where;"), std::string::npos)
        << run.Describe();
    EXPECT_FALSE(fs::exists(folder / "out" / "t.txt"));
    EXPECT_FALSE(fs::exists(folder / "out" / "public_t.txt"));
}

// Two statements on one PostgreSQL table into a throwaway MariaDB through
// LOAD DATA: tables lines and lines2 with the statements' columns and rows,
// byte for byte (quotes, backslashes, CR/LF, 4-byte UTF-8, NULL beside the
// empty text).
TEST(CustomSelect, PostgreSqlStatementsLoadIntoMariaDb)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    pg.query("CREATE DATABASE cs_lines");
    pg.query("CREATE TABLE lines (id int PRIMARY KEY, label text, qty numeric(10,3));"
             " INSERT INTO lines VALUES (1, 'O''Brien \"q\" \\ x', 1.125), (2, E'cr\\r\\nlf', -2.5),"
             " (3, E'emoji \\U0001F600', 0), (4, '', NULL), (5, NULL, 7.001);",
             "cs_lines");
    std::random_device device;
    const std::string password = "Cs" + std::to_string(device() % 1000000) + "'$x";
    // MariaDB's "public" is the database of PostgreSQL's schema: other
    // tests of the program make it too.
    morvane::testing::MakeMariaDbAccount(my, "cs_loader", password, {"public"});

    TempDir work;
    const fs::path folder = work / "to-mariadb";
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "odbc.ini") << "[cs_lines]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                       << pg.port() << "\nDatabase=cs_lines\nUsername=" << pg.user() << "\n";
    std::ofstream(folder / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n";
    setenv("CS_TARGET_PASSWORD", password.c_str(), 1);
    const SelectRun run = ExportSelects(
        folder, "cs_lines", "/U=postgres", "MORVANE_TARGET_PASSWORD=\"$CS_TARGET_PASSWORD\"",
        "/S=\"select id, label from lines where id <> 3; select id, qty from public.lines where qty is not null\"",
        {"/TARGET=MariaDB /TH=127.0.0.1 /TD=public /TU=cs_loader", "", "MariaDB"});
    unsetenv("CS_TARGET_PASSWORD");
    ASSERT_EQ(run.convert.exitCode, 0) << run.Describe();
    std::string tableScripts;
    for (const auto& entry : fs::directory_iterator(folder / "out"))
        if (entry.path().string().ends_with("_tab.sql"))
            tableScripts += entry.path().filename().string() + ":\n" + morvane::testing::readFile(entry.path());
    EXPECT_EQ(run.import.exitCode, 0) << run.Describe() << tableScripts;

    const auto pgRows = [&](const std::string& select) {
        return pg.query("SELECT string_agg(line, ',' ORDER BY id) FROM (SELECT id, id || ':' || coalesce(md5(v), 'N')"
                        " AS line FROM (" + select + ") s) t",
                        "cs_lines");
    };
    const auto myRows = [&](const std::string& table, const std::string& column) {
        return my.query("SELECT GROUP_CONCAT(CONCAT(id, ':', COALESCE(MD5(" + column + "), 'N')) ORDER BY id) FROM `" +
                            table + "`",
                        "public");
    };
    EXPECT_EQ(myRows("lines", "label"), pgRows("SELECT id, label AS v FROM lines WHERE id <> 3"));
    EXPECT_EQ(myRows("lines2", "CAST(qty AS CHAR)"),
              pgRows("SELECT id, qty::text AS v FROM lines WHERE qty IS NOT NULL"));
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM information_schema.COLUMNS"
                       " WHERE TABLE_SCHEMA = 'public' AND TABLE_NAME = 'lines2'"),
              "id,qty");
}
