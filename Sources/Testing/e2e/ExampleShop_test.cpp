// The README's first command as a test: the bundled SQLite shop, read
// through the real SQLite ODBC driver by bin/Morvane run as a user runs it,
// then (once the conversion passes write tables) the generated import script
// run by bin/VQImLA into a throwaway PostgreSQL 15, and the rows compared.
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;

namespace {

using morvane::testing::kSqliteOdbc;

std::string Sqlite(const std::string& sql)
{
    const auto result = morvane::testing::runProcess({"sqlite3", "-bail", MORVANE_EXAMPLE_SHOP_DB, sql});
    if (result.exitCode != 0)
        throw std::runtime_error("sqlite3 failed: " + result.err + " in: " + sql);
    std::string out = result.out;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

struct ConverterRun {
    int exitCode = -1;
    std::string out;
    std::string log;
};

// Runs bin/Morvane in the folder with its own odbc.ini naming the driver by
// library path, the way scripts/run-example.sh does.
ConverterRun RunConverter(const TempDir& folder, const std::string& arguments,
                          const std::string& database = MORVANE_EXAMPLE_SHOP_DB, const std::string& options = "")
{
    folder.write("odbcinst.ini", "");
    folder.write("odbc.ini", std::string("[shop]\nDriver=") + kSqliteOdbc + "\nDatabase=" + database + "\n");
    folder.write("morvane.ini", options);
    fs::create_directories(folder / "out");
    const std::string f = folder.path().string();
    const std::string command = "cd '" + f + "' && ODBCINI='" + f + "/odbc.ini' ODBCSYSINI='" + f +
                                "' ASAN_OPTIONS=detect_leaks=0 '" MORVANE_BIN_DIR "/Morvane' /D=shop " + arguments +
                                " /DIR='" + f + "/out/' </dev/null >run.txt 2>&1";
    const int status = std::system(command.c_str());
    ConverterRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(folder / "run.txt");
    if (fs::exists(folder / "out" / "morvane.log"))
        run.log = readFile(folder / "out" / "morvane.log");
    return run;
}

} // namespace

// The build made shop.db from its SQL text with every awkward value intact.
TEST(ExampleShop, TheBuiltDatabaseHoldsTheAwkwardRows)
{
    EXPECT_EQ(Sqlite("SELECT count(*) FROM customers; SELECT count(*) FROM products;"
                     " SELECT count(*) FROM orders; SELECT count(*) FROM order_lines;"
                     " SELECT count(*) FROM order_totals;"),
              "8\n5\n5\n8\n5");
    // The big picture is over 64 KiB and holds NUL bytes; the small ones keep
    // their NULs, and an empty BLOB stays apart from a NULL one.
    EXPECT_EQ(Sqlite("SELECT product_id, length(picture), typeof(picture), instr(picture, X'00') > 0 FROM products"
                     " ORDER BY product_id"),
              "1|1|blob|1\n2|12|blob|1\n3|0|blob|0\n4||null|\n5|70000|blob|1");
    // Empty texts beside NULLs, trailing blanks, the word NULL, 4-byte UTF-8.
    EXPECT_EQ(Sqlite("SELECT quote(email), quote(city), quote(note) FROM customers WHERE customer_id IN (4, 5, 6)"
                     " ORDER BY customer_id"),
              "'NULL'|'NULL'|'NULL'\n''|'   '|''\nNULL|NULL|NULL");
    EXPECT_EQ(Sqlite("SELECT hex(substr(note, 7, 1)) FROM customers WHERE customer_id = 7"), "F09F9880");
    EXPECT_EQ(Sqlite("SELECT name FROM customers WHERE customer_id = 2"), "Back\\slash \\\\ and \\n not a newline");
}

// The converter reads every table and the view of the example through the
// generic catalogue set and gets its converter plug-in set up (a run without
// a project file once had no options document, and the plug-in refused it).
TEST(ExampleShop, TheConverterReadsTheWholeExampleAndSetsUpItsConverter)
{
    TempDir folder;
    const ConverterRun run = RunConverter(folder, "/T=*.* /V=*.* /TARGET=PostgreSQL /IMPS=Unix");
    EXPECT_NE(run.log.find("Reading tables (template *.*)...Ok (4 tables"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Reading views (template *.*)...Ok (1 view"), std::string::npos) << run.log;
    EXPECT_EQ(run.out.find("VQDBSQLConverter initialization failed."), std::string::npos) << run.out;
    EXPECT_EQ(run.log.find("VQDBSQLConverter initialization failed."), std::string::npos) << run.log;
}

// A SQLite table whose rows cannot be read (a generated column calling a
// function the driver's SQLite lacks) fails with a message that starts with
// the table's name, as SQLite names it without a schema, in the log and the
// report, whether the tables are exported one after another or side by side.
TEST(ExampleShop, AFailedTableOfSqliteIsNamedWithoutAStrayDot)
{
    for (const char* multi : {"No", "Yes"}) {
        SCOPED_TRACE(std::string("USE_MULTIPROCESS_EXPORT=") + multi);
        TempDir folder;
        const auto made = morvane::testing::runProcess(
            {"sqlite3", "-bail", (folder / "gen.db").string(),
             "CREATE TABLE good (a INTEGER PRIMARY KEY, b TEXT); INSERT INTO good VALUES (1, 'x');"
             " CREATE TABLE bad (a INTEGER, b INTEGER AS (abs(a))); INSERT INTO bad (a) VALUES (1);"
             " PRAGMA writable_schema = ON;"
             " UPDATE sqlite_master SET sql = replace(sql, 'abs(', 'nosuch(') WHERE name = 'bad';"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const ConverterRun run = RunConverter(folder, "/T=*.* /TARGET=PostgreSQL /IMPS=Unix /NSTOP",
                                              (folder / "gen.db").string(),
                                              std::string("[DATA]\nUSE_MULTIPROCESS_EXPORT=") + multi + "\n");
        EXPECT_EQ(run.exitCode, 255) << run.out;
        EXPECT_NE(run.log.find("Tables: 2, converted 1, failed 1"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find(".bad"), std::string::npos) << run.log;
        const std::string data = readFile(folder / "out" / "reports" / "data.js");
        const std::string key = "\"conversion_error\":\"bad: ";
        const std::size_t at = data.find(key);
        ASSERT_NE(at, std::string::npos) << data;
        EXPECT_NE(data.substr(at, data.find('"', at + key.size()) - at).find("nosuch"), std::string::npos) << data;
        EXPECT_EQ(data.find("\".bad"), std::string::npos) << data;
    }
}

// An object that fails to convert makes the run's exit code say so, while
// the others are still written: a view in SQL the shipped grammars do not
// take.
TEST(ExampleShop, AnObjectThatFailsToConvertGivesAFailingExitCode)
{
    TempDir folder;
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", (folder / "bad.db").string(),
         "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); INSERT INTO t VALUES (1, 'x');"
         " CREATE VIEW v AS SELECT a FROM t WINDOW w AS (PARTITION BY b);"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ConverterRun run =
        RunConverter(folder, "/T=*.* /V=*.* /TARGET=PostgreSQL /IMPS=Unix", (folder / "bad.db").string());
    EXPECT_EQ(run.exitCode, 255) << run.out;
    EXPECT_NE(run.out.find("1 of 2 objects failed"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(folder / "out" / "t_tab.sql")) << run.out;
}

// The report page of a real run, opened in a real browser engine (Debian's
// chromium, headless): the run's objects are in its table and its chart
// was drawn with one slice per status. The page lists what the chart drew,
// read back from the chart, in a hidden element of the DOM that chromium
// prints.
TEST(ExampleShop, TheReportPageDrawsTheRunsChartInABrowser)
{
    TempDir folder;
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", (folder / "mixed.db").string(),
         "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); CREATE TABLE \"<b>bold</b>\" (c INTEGER);"
         " CREATE VIEW v AS SELECT a FROM t WINDOW w AS (PARTITION BY b);"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ConverterRun run =
        RunConverter(folder, "/T=*.* /V=*.* /TARGET=PostgreSQL /IMPS=Unix", (folder / "mixed.db").string());
    ASSERT_NE(run.out.find("1 of 3 objects failed"), std::string::npos) << run.out;
    const fs::path page = folder / "out" / "reports" / "index.html";
    ASSERT_TRUE(fs::exists(page));
    ASSERT_TRUE(fs::exists(folder / "out" / "reports" / "chart.min.js"));

    std::vector<std::string> argv = {"chromium", "--headless", "--disable-gpu", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--no-first-run",
                                     "--user-data-dir=" + (folder / "browser").string()};
    if (::getuid() == 0)
        argv.push_back("--no-sandbox");  // chromium refuses root without it
    argv.push_back("--dump-dom");
    argv.push_back("file://" + page.string());
    const auto browser = morvane::testing::runProcess(argv);
    ASSERT_EQ(browser.exitCode, 0) << browser.err;
    const std::string& dom = browser.out;
    EXPECT_NE(dom.find("<pre id=\"status-chart-drawn\" hidden=\"\">Converted: 2\nFailed: 1\nslices: 2</pre>"),
              std::string::npos)
        << dom;
    // The objects' names as text, the hostile one never as markup.
    EXPECT_NE(dom.find("<td>t</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("<td>v</td>"), std::string::npos) << dom;
    EXPECT_NE(dom.find("&lt;b&gt;bold&lt;/b&gt;"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<b>bold</b>"), std::string::npos) << dom;
}

// The target password of a run reaches the output folder only in owner-only
// files (the password script that the import script sources), never in the
// log, the trace, the reports or a load script; the converter takes it from
// the environment, so it is on no command line either.
TEST(ExampleShop, TheTargetPasswordStaysInOwnerOnlyFiles)
{
    TempDir folder;
    const std::string password = "Pw" + std::to_string(::getpid()) + "x'$q";
    setenv("MORVANE_TARGET_PASSWORD", password.c_str(), 1);
    const ConverterRun run = RunConverter(
        folder, "/T=*.* /V=*.* /TARGET=PostgreSQL /IMPS=Unix /TH=127.0.0.1 /TD=shop /TU=postgres /TRACE");
    unsetenv("MORVANE_TARGET_PASSWORD");
    EXPECT_EQ(run.out.find(password), std::string::npos);
    int scanned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder / "out")) {
        if (!entry.is_regular_file())
            continue;
        ++scanned;
        if (readFile(entry.path()).find(password) == std::string::npos)
            continue;
        const auto permissions = entry.status().permissions();
        EXPECT_EQ(permissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << entry.path();
        EXPECT_EQ(entry.path().filename().string().rfind("password", 0), 0u) << entry.path();
    }
    EXPECT_GT(scanned, 1) << run.out;  // at least the log and the trace
}

// The README's first command as the example runs it: the whole shop into a
// fresh PostgreSQL 15 with the default import order, an import without
// errors, and every table and the view arriving with equal rows.
TEST(ExampleShop, MigratesIntoPostgreSQLWithEqualRows)
{
    PgServer& server = PgServer::instance();
    server.query("CREATE DATABASE shop");
    TempDir folder;
    const ConverterRun run =
        RunConverter(folder, "/T=*.* /V=*.* /TARGET=PostgreSQL /TH=127.0.0.1:" + std::to_string(server.port()) +
                                 " /TD=shop /TU=postgres /TVER=15");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("All 5 objects were converted."), std::string::npos) << run.out;
    // The scripts carry the port of /TH: the import runs without PGPORT.
    const std::string f = folder.path().string();
    const std::string import = "cd '" + f + "/out' && env -u PGPORT -u PGHOST '" MORVANE_BIN_DIR
                               "/VQImLA' /BAT='" + f + "/out/morvane_all.sh' /D=PostgreSQL /RPT </dev/null >import.txt 2>&1";
    const int status = std::system(import.c_str());
    const std::string importText = readFile(folder / "out" / "import.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << importText;
    EXPECT_EQ(importText.find("Error(id="), std::string::npos) << importText;
    EXPECT_EQ(readFile(folder / "out" / "reports" / "Import" / "import_log.html").find("<error id="), std::string::npos);

    for (const char* table : {"customers", "products", "orders", "order_lines", "order_totals"})
        EXPECT_EQ(server.query(std::string("SELECT count(*) FROM ") + table, "shop"),
                  Sqlite(std::string("SELECT count(*) FROM ") + table))
            << table;
    // The report page, as a browser shows it after the import: each table
    // with the rows the converter exported and the rows the client loaded.
    {
        std::vector<std::string> argv = {"chromium", "--headless", "--disable-gpu", "--disable-background-networking",
                                         "--disable-component-update", "--disable-sync", "--no-first-run",
                                         "--user-data-dir=" + (folder / "browser").string()};
        if (::getuid() == 0)
            argv.push_back("--no-sandbox");  // chromium refuses root without it
        argv.push_back("--dump-dom");
        argv.push_back("file://" + (folder / "out" / "reports" / "index.html").string());
        const auto browser = morvane::testing::runProcess(argv);
        ASSERT_EQ(browser.exitCode, 0) << browser.err;
        for (const char* table : {"customers", "products", "orders", "order_lines"}) {
            const std::string count = Sqlite(std::string("SELECT count(*) FROM ") + table);
            const auto at = browser.out.find(std::string("<tr><td>") + table + "</td><td>table</td>");
            ASSERT_NE(at, std::string::npos) << table << "\n" << browser.out;
            const std::string line = browser.out.substr(at, browser.out.find("</tr>", at) - at);
            EXPECT_NE(line.find("<td>" + count + "</td><td>" + count + "</td>"), std::string::npos) << line;
        }
    }
    // Every text column byte for byte: upper-case hex of each value, NULL
    // apart from empty, one line per key (quotes, backslashes, line breaks,
    // the word NULL, trailing blanks, 4-byte UTF-8).
    struct Texts {
        const char* table;
        const char* key;
        std::vector<const char*> columns;
    };
    const Texts texts[] = {{"customers", "customer_id", {"name", "email", "city", "note"}},
                           {"products", "product_id", {"sku", "title"}},
                           {"orders", "order_id", {"remark"}}};
    for (const Texts& t : texts) {
        std::string pg = std::string(t.key) + "::text", lite = std::string(t.key);
        for (const char* c : t.columns) {
            pg += std::string(" || '|' || coalesce(upper(encode(convert_to(") + c + ", 'UTF8'), 'hex')), 'N')";
            // hex(NULL) is the empty text in SQLite: NULL is told apart first.
            lite += std::string(" || '|' || CASE WHEN ") + c + " IS NULL THEN 'N' ELSE hex(" + c + ") END";
        }
        EXPECT_EQ(server.query("SELECT string_agg(" + pg + ", ',' ORDER BY " + t.key + ") FROM " + t.table, "shop"),
                  Sqlite("SELECT group_concat(line, ',') FROM (SELECT " + lite + " AS line FROM " + t.table +
                         " ORDER BY " + t.key + ")"))
            << t.table;
    }
    // BLOBs with NUL bytes, one over 64 KiB, an empty one and a NULL one.
    EXPECT_EQ(server.query("SELECT string_agg(product_id || '|' || coalesce(md5(picture), 'N'), ',' ORDER BY product_id)"
                           " FROM products",
                           "shop"),
              server.query("SELECT string_agg(id || '|' || coalesce(md5(decode(h, 'hex')), 'N'), ',' ORDER BY id) FROM (VALUES " +
                           Sqlite("SELECT group_concat('(' || product_id || ',' || CASE WHEN picture IS NULL THEN 'NULL'"
                                  " ELSE '''' || hex(picture) || '''' END || ')', ',') FROM products") +
                           ") AS v(id, h)"));
    // The keys, the foreign keys and the indexes arrive, the one SQLite made
    // for a key not among them; VARCHAR(n) keeps its length.
    EXPECT_EQ(server.query("SELECT string_agg(conrelid::regclass || ':' || contype::text, ',' ORDER BY conrelid::regclass::text, contype)"
                           " FROM pg_constraint WHERE connamespace = 'public'::regnamespace",
                           "shop"),
              "customers:p,order_lines:f,order_lines:f,order_lines:p,orders:f,orders:p,products:p");
    EXPECT_EQ(server.query("SELECT string_agg(indexname || ':' || (indexdef LIKE 'CREATE UNIQUE%'), ',' ORDER BY indexname)"
                           " FROM pg_indexes WHERE schemaname = 'public' AND indexname NOT LIKE '%pkey'",
                           "shop"),
              "customers_city_idx:false,orders_customer_idx:false,products_sku_uk:true");
    EXPECT_EQ(server.query("SELECT data_type || coalesce('(' || character_maximum_length || ')', '') FROM"
                           " information_schema.columns WHERE table_name = 'products' AND column_name IN ('sku', 'picture')"
                           " ORDER BY column_name",
                           "shop"),
              "bytea\ncharacter varying(20)");
    // NUMERIC(10,2) keeps its precision and scale, and the prices their cents.
    EXPECT_EQ(server.query("SELECT data_type || '(' || numeric_precision || ',' || numeric_scale || ')' FROM"
                           " information_schema.columns WHERE table_name = 'products' AND column_name = 'price'",
                           "shop"),
              "numeric(10,2)");
    EXPECT_EQ(server.query("SELECT string_agg(product_id || '|' || price, ',' ORDER BY product_id) FROM products", "shop"),
              Sqlite("SELECT group_concat(line, ',') FROM (SELECT product_id || '|' || printf('%.2f', price) AS line"
                     " FROM products ORDER BY product_id)"));
    // The view answers the same rows.
    EXPECT_EQ(server.query("SELECT string_agg(order_id || '|' || customer_id || '|' || line_count || '|' || items, ','"
                           " ORDER BY order_id) FROM order_totals",
                           "shop"),
              Sqlite("SELECT group_concat(line, ',') FROM (SELECT order_id || '|' || customer_id || '|' || line_count ||"
                     " '|' || items AS line FROM order_totals ORDER BY order_id)"));
}

// Declared precision and scale reach the target, whatever the SQLite driver
// reports for them: a table of declared types, converted and imported into
// PostgreSQL, then read back from its catalogue with its values.
TEST(ExampleShop, DeclaredNumericPrecisionAndScaleArrive)
{
    PgServer& server = PgServer::instance();
    server.query("CREATE DATABASE declared");
    TempDir folder;
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", (folder / "declared.db").string(),
         "CREATE TABLE kinds (id INTEGER PRIMARY KEY, a numeric(10,2), b decimal(38, 10), c NUMERIC, d numeric(5),"
         " e varchar(40), f integer, g DECIMAL ( 12 , 4 ));"
         " INSERT INTO kinds VALUES (1, 12345678.99, '0.0123456789', 1.5, 99999, 'x', 7, 12345678.1234),"
         " (2, -0.01, '-0.0000000001', NULL, -5, '', -7, 0), (3, NULL, NULL, 2, NULL, NULL, NULL, NULL);"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ConverterRun run = RunConverter(folder,
                                          "/T=*.* /TARGET=PostgreSQL /TH=127.0.0.1:" + std::to_string(server.port()) +
                                              " /TD=declared /TU=postgres /TVER=15",
                                          (folder / "declared.db").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string f = folder.path().string();
    const std::string import = "cd '" + f + "/out' && env -u PGPORT -u PGHOST '" MORVANE_BIN_DIR
                               "/VQImLA' /BAT='" + f + "/out/morvane_all.sh' /D=PostgreSQL /RPT </dev/null >import.txt 2>&1";
    const int status = std::system(import.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(folder / "out" / "import.txt");
    // The declared type of each column and the PostgreSQL type it arrives as.
    EXPECT_EQ(server.query("SELECT string_agg(column_name || ':' || data_type || coalesce('(' || character_maximum_length"
                           " || ')', '(' || numeric_precision || ',' || numeric_scale || ')', ''), ' ' ORDER BY"
                           " ordinal_position) FROM information_schema.columns WHERE table_name = 'kinds'",
                           "declared"),
              "id:bigint(64,0) a:numeric(10,2) b:numeric(38,10) c:numeric d:numeric(5,0) e:character varying(40)"
              " f:bigint(64,0) g:numeric(12,4)");
    EXPECT_EQ(server.query("SELECT string_agg(concat_ws('|', id, a, b, c, d, e, f, g), ',' ORDER BY id) FROM kinds",
                           "declared"),
              "1|12345678.99|0.0123456789|1.5|99999|x|7|12345678.1234,2|-0.01|-0.0000000001|-5||-7|0.0000,3|2");
}

// SQLite numbers a row id alias itself (a single-column INTEGER PRIMARY KEY
// of a table with row ids, whether the key is written in the column or
// apart): in PostgreSQL it becomes an identity that goes on after the
// largest row id, or after an AUTOINCREMENT table's counter where a deleted
// row left it further on. Keys that only look alike stay plain columns.
TEST(ExampleShop, RowIdAliasesBecomeIdentitiesThatGoOnNumbering)
{
    PgServer& server = PgServer::instance();
    server.query("CREATE DATABASE rowids");
    TempDir folder;
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", (folder / "rowids.db").string(),
         "CREATE TABLE alias (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO alias VALUES (1, 'a'), (5, 'b');"
         " CREATE TABLE counted (id INTEGER PRIMARY KEY AUTOINCREMENT, v TEXT);"
         " INSERT INTO counted (v) VALUES ('a'), ('b'), ('c'); DELETE FROM counted WHERE id = 3;"
         " CREATE TABLE apart (id integer, v TEXT, PRIMARY KEY (id)); INSERT INTO apart VALUES (3, 'a');"
         " CREATE TABLE empty (id INTEGER PRIMARY KEY, v TEXT);"
         " CREATE TABLE \"we'ird \"\"t\" (\"i'd\" INTEGER PRIMARY KEY, v TEXT); INSERT INTO \"we'ird \"\"t\" VALUES (41, 'a');"
         " CREATE TABLE intkey (id INT PRIMARY KEY, v TEXT); INSERT INTO intkey VALUES (1, 'a');"
         " CREATE TABLE descending (id INTEGER PRIMARY KEY DESC, v TEXT); INSERT INTO descending VALUES (1, 'a');"
         " CREATE TABLE norowid (id INTEGER PRIMARY KEY, v TEXT) WITHOUT ROWID; INSERT INTO norowid VALUES (1, 'a');"
         " CREATE TABLE pair (id INTEGER, n INTEGER, PRIMARY KEY (id, n)); INSERT INTO pair VALUES (1, 1);"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ConverterRun run = RunConverter(folder,
                                          "/T=*.* /TARGET=PostgreSQL /TH=127.0.0.1:" + std::to_string(server.port()) +
                                              " /TD=rowids /TU=postgres /TVER=15",
                                          (folder / "rowids.db").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string f = folder.path().string();
    const std::string import = "cd '" + f + "/out' && env -u PGPORT -u PGHOST '" MORVANE_BIN_DIR
                               "/VQImLA' /BAT='" + f + "/out/morvane_all.sh' /D=PostgreSQL /RPT </dev/null >import.txt 2>&1";
    const int status = std::system(import.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(folder / "out" / "import.txt");

    // Names as stored; written below as PostgreSQL identifiers and literals.
    auto identifier = [](const std::string& name) {
        std::string out = "\"";
        for (char ch : name)
            out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        return out + "\"";
    };
    auto literal = [](const std::string& text) {
        std::string out = "'";
        for (char ch : text)
            out += ch == '\'' ? std::string("''") : std::string(1, ch);
        return out + "'";
    };
    struct Case {
        const char* table;
        const char* column;
        const char* identity;  // information_schema's is_identity
        const char* next;      // the key of a row inserted without one; "" without an identity
    };
    const Case cases[] = {
        {"alias", "id", "YES", "6"},
        {"counted", "id", "YES", "4"},
        {"apart", "id", "YES", "4"},
        {"empty", "id", "YES", "1"},
        {"we'ird \"t", "i'd", "YES", "42"},
        {"intkey", "id", "NO", ""},
        {"descending", "id", "NO", ""},
        {"norowid", "id", "NO", ""},
        {"pair", "id", "NO", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(server.query("SELECT is_identity FROM information_schema.columns WHERE table_name = " +
                                   literal(c.table) + " AND column_name = " + literal(c.column),
                               "rowids"),
                  c.identity)
            << c.table;
        if (*c.next != '\0')
            EXPECT_EQ(server.query("INSERT INTO " + identifier(c.table) + " (v) VALUES ('new') RETURNING " +
                                       identifier(c.column),
                                   "rowids"),
                      c.next)
                << c.table;
    }
}

// The extremes of SQLite's common declared types, empty apart from NULL, and
// the text that MySQL-family drivers get wrong as UTF-16 (U+00D7-U+00DC,
// U+05D8, U+4ED8, four-byte characters), converted and imported into
// PostgreSQL and compared per row and column. The type each declaration
// arrives as stays a table here; SQLite's NUMERIC keeps fifteen significant
// digits, so its extremes stand within them.
TEST(ExampleShop, ExtremesOfTheCommonTypesArriveWhole)
{
    PgServer& server = PgServer::instance();
    server.query("CREATE DATABASE extremes");
    TempDir folder;
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", (folder / "extremes.db").string(),
         "CREATE TABLE extremes (id INTEGER PRIMARY KEY, n NUMERIC(38,10), i INTEGER, r REAL, d DATE, ts DATETIME,"
         " t TIME, v VARCHAR(40), c CHAR(4), tx TEXT, b BLOB, bo BOOLEAN);"
         " INSERT INTO extremes VALUES (1, 12345678.99, 9223372036854775807, 1.5, '0001-01-01', '0001-01-01 00:00:00',"
         " '23:59:59.999999', 'a×ØÙÚÛÜbc ט 付 😀 𝄞', 'ØÙÚÛ', replace(hex(zeroblob(2000)), '00', '付Ø😀×'), x'00ff', 1),"
         " (2, -0.01, -9223372036854775808, -2.25, '9999-12-31', '9999-12-31 23:59:59.999999', '00:00:00',"
         " 'Ü\\Ø' || char(9) || 'Û', 'ט付', '\\N', x'', 0),"
         " (3, '0.0000000001', 0, 0, '2000-02-29', '2000-02-29 12:00:00.5', '12:00:00.5', '', '', '', x'', 0),"
         " (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const ConverterRun run = RunConverter(folder,
                                          "/T=*.* /TARGET=PostgreSQL /TH=127.0.0.1:" + std::to_string(server.port()) +
                                              " /TD=extremes /TU=postgres /TVER=15",
                                          (folder / "extremes.db").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string f = folder.path().string();
    const std::string import = "cd '" + f + "/out' && env -u PGPORT -u PGHOST '" MORVANE_BIN_DIR
                               "/VQImLA' /BAT='" + f + "/out/morvane_all.sh' /D=PostgreSQL /RPT </dev/null >import.txt 2>&1";
    const int status = std::system(import.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(folder / "out" / "import.txt");

    struct Column {
        const char* name;
        const char* type;   // PostgreSQL's spelling of what the declaration arrives as
        const char* value;  // the value as text in PostgreSQL; <null> for NULL
        const char* rows[4];
    };
    const std::string longText = server.query("SELECT md5(repeat('付Ø😀×', 2000))");
    const Column columns[] = {
        {"id", "bigint", "id::text", {"1", "2", "3", "4"}},
        {"n", "numeric(38,10)", "n::text", {"12345678.9900000000", "-0.0100000000", "0.0000000001", "<null>"}},
        {"i", "bigint", "i::text", {"9223372036854775807", "-9223372036854775808", "0", "<null>"}},
        {"r", "double precision", "r::text", {"1.5", "-2.25", "0", "<null>"}},
        {"d", "date", "d::text", {"0001-01-01", "9999-12-31", "2000-02-29", "<null>"}},
        {"ts", "timestamp without time zone", "ts::text",
         {"0001-01-01 00:00:00", "9999-12-31 23:59:59.999999", "2000-02-29 12:00:00.5", "<null>"}},
        {"t", "time without time zone", "t::text", {"23:59:59.999999", "00:00:00", "12:00:00.5", "<null>"}},
        {"v", "character varying(40)", "v", {"a×ØÙÚÛÜbc ט 付 😀 𝄞", "Ü\\Ø\tÛ", "", "<null>"}},
        {"c", "character varying(4)", "c", {"ØÙÚÛ", "ט付", "", "<null>"}},
        {"tx", "text", "CASE WHEN length(tx) > 100 THEN md5(tx) ELSE tx END", {longText.c_str(), "\\N", "", "<null>"}},
        {"b", "bytea", "encode(b, 'hex')", {"00ff", "", "", "<null>"}},
        {"bo", "boolean", "bo::text", {"true", "false", "false", "<null>"}},
    };
    for (const Column& c : columns) {
        EXPECT_EQ(server.query("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = "
                               "'extremes'::regclass AND attname = '" + std::string(c.name) + "'",
                               "extremes"),
                  c.type)
            << c.name;
        for (int row = 1; row <= 4; ++row)
            EXPECT_EQ(server.query("SELECT coalesce(" + std::string(c.value) + ", '<null>') FROM extremes WHERE id = " +
                                       std::to_string(row),
                                   "extremes"),
                      c.rows[row - 1])
                << c.name << " row " << row;
    }
}

// SQLite's documented type names, which SQLite keeps as written and reads by
// affinity, each into PostgreSQL and MariaDB through a whole run: the
// table is created, its rows load, and each value reads back as it was.
// Keys over a text or a blob of no length (common in SQLite) are keys in
// MariaDB too, which keys no whole text, and keep their values whole.
TEST(ExampleShop, DocumentedTypeNamesConvertByAffinityIntoPostgreSqlAndMariaDb)
{
    struct Case {
        const char* declared;
        const char* literal;  // SQLite's
        const char* pgType;   // format_type of the PostgreSQL column
        const char* pgValue;
        const char* myType;   // COLUMN_TYPE of the MariaDB column
        const char* myValue;
    };
    const Case cases[] = {
        {"UNSIGNED BIG INT", "9223372036854775807", "bigint", "9223372036854775807", "bigint(20)", "9223372036854775807"},
        {"INT2", "32767", "bigint", "32767", "bigint(20)", "32767"},
        {"INT8", "-9223372036854775808", "bigint", "-9223372036854775808", "bigint(20)", "-9223372036854775808"},
        {"MEDIUMINT", "8388607", "bigint", "8388607", "bigint(20)", "8388607"},
        {"NATIVE CHARACTER(70)", "'native é'", "character varying(70)", "native é", "varchar(70)", "native é"},
        {"VARYING CHARACTER(255)", "'varying ''q'''", "character varying(255)", "varying 'q'", "varchar(255)", "varying 'q'"},
        {"NCHAR(55)", "'nchar 付'", "character varying(55)", "nchar 付", "varchar(55)", "nchar 付"},
        {"NVARCHAR(100)", "'nvarchar'", "character varying(100)", "nvarchar", "varchar(100)", "nvarchar"},
        {"DOUBLE PRECISION", "1.5", "double precision", "1.5", "double", "1.5"},
        {"CLOB", "'clob <x>&'", "text", "clob <x>&", "longtext", "clob <x>&"},
        {"DATE", "'2024-02-29'", "date", "2024-02-29", "date", "2024-02-29"},
        {"DATETIME", "'2024-02-29 23:59:58'", "timestamp without time zone", "2024-02-29 23:59:58", "datetime(6)",
         "2024-02-29 23:59:58.000000"},
    };
    std::string create = "CREATE TABLE kinds (id INTEGER PRIMARY KEY", values = "1";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        create += ", c" + std::to_string(i) + " " + cases[i].declared;
        values += std::string(", ") + cases[i].literal;
    }
    TempDir folder;
    const auto made = morvane::testing::runProcess(
        {"sqlite3", "-bail", (folder / "kinds.db").string(),
         create + "); INSERT INTO kinds VALUES (" + values + "); INSERT INTO kinds (id) VALUES (2);"
                  " CREATE TABLE text_keyed (k TEXT PRIMARY KEY, v TEXT);"
                  " INSERT INTO text_keyed VALUES ('alpha', '1'), ('beta', '2'), (replace(hex(zeroblob(300)), '00', 'ké'), '3');"
                  " CREATE TABLE char_keyed (k CHAR PRIMARY KEY); INSERT INTO char_keyed VALUES ('a key of some length');"
                  " CREATE TABLE blob_keyed (k BLOB PRIMARY KEY); INSERT INTO blob_keyed VALUES (x'00ff10'), (x'00');"});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    PgServer& pg = PgServer::instance();
    morvane::testing::MariaDbServer& my = morvane::testing::MariaDbServer::instance();
    // Left by an earlier run of the program that stopped half-way.
    pg.query("DROP DATABASE IF EXISTS kinds WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS kinds");
    pg.query("CREATE DATABASE kinds");
    my.query("CREATE DATABASE kinds CHARACTER SET utf8mb4; SET GLOBAL local_infile = 1;");
    struct Target {
        const char* args;
        const char* launcher;
    };
    const std::string pgArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1:" + std::to_string(pg.port()) +
                               " /TD=kinds /TU=postgres";
    const std::string myArgs = "/TARGET=MariaDB /TH=127.0.0.1:" + std::to_string(my.port()) + " /TD=kinds /TU=root";
    for (const Target& target : {Target{pgArgs.c_str(), "PostgreSQL"}, Target{myArgs.c_str(), "MariaDB"}}) {
        SCOPED_TRACE(target.launcher);
        TempDir run;
        const ConverterRun converted =
            RunConverter(run, std::string("/T=*.* /IMPS=Unix ") + target.args, (folder / "kinds.db").string());
        ASSERT_EQ(converted.exitCode, 0) << converted.out;
        const std::string f = run.path().string();
        const std::string import = "cd '" + f + "/out' && env -u PGPORT -u PGHOST '" MORVANE_BIN_DIR "/VQImLA' /BAT='" +
                                   f + "/out/morvane_all.sh' /D=" + target.launcher +
                                   " /RPT </dev/null >import.txt 2>&1";
        const int status = std::system(import.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(run / "out" / "import.txt");
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.declared);
        const std::string column = "c" + std::to_string(i);
        EXPECT_EQ(pg.query("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = 'kinds'::regclass"
                           " AND attname = '" + column + "'",
                           "kinds"),
                  k.pgType);
        EXPECT_EQ(pg.query("SELECT string_agg(coalesce(" + column + "::text, '<null>'), '|' ORDER BY id) FROM kinds",
                           "kinds"),
                  std::string(k.pgValue) + "|<null>");
        EXPECT_EQ(my.query("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'kinds'"
                           " AND TABLE_NAME = 'kinds' AND COLUMN_NAME = '" + column + "'"),
                  k.myType);
        EXPECT_EQ(my.query("SELECT GROUP_CONCAT(COALESCE(CAST(" + column + " AS CHAR), '<null>') ORDER BY id"
                           " SEPARATOR '|') FROM kinds",
                           "kinds"),
                  std::string(k.myValue) + "|<null>");
    }
    struct Keyed {
        const char* table;
        const char* pgRows;
        const char* myRows;
    };
    for (const Keyed& k : {Keyed{"text_keyed", "string_agg(md5(k) || ':' || v, ',' ORDER BY v)",
                                 "GROUP_CONCAT(CONCAT(MD5(k), ':', v) ORDER BY v)"},
                           Keyed{"char_keyed", "string_agg(k, ',')", "GROUP_CONCAT(k)"},
                           Keyed{"blob_keyed", "string_agg(encode(k, 'hex'), ',' ORDER BY k)",
                                 "GROUP_CONCAT(LOWER(HEX(k)) ORDER BY k)"}}) {
        SCOPED_TRACE(k.table);
        const auto expected = morvane::testing::runProcess(
            {"sqlite3", (folder / "kinds.db").string(),
             std::string("SELECT ") +
                 (std::string(k.table) == "text_keyed"   ? "group_concat(v, ',')"
                  : std::string(k.table) == "char_keyed" ? "group_concat(k, ',')"
                                                         : "group_concat(lower(hex(k)), ',')") +
                 " FROM (SELECT * FROM " + k.table + " ORDER BY " + (std::string(k.table) == "text_keyed" ? "v" : "k") + ")"});
        const std::string pgRows = pg.query(std::string("SELECT ") + k.pgRows + " FROM " + k.table, "kinds");
        EXPECT_EQ(my.query(std::string("SELECT ") + k.myRows + " FROM " + k.table, "kinds"), pgRows);
        if (std::string(k.table) == "text_keyed") {
            // Three keys, one of 600 characters.
            EXPECT_EQ(pg.query("SELECT string_agg(length(k)::text, ',' ORDER BY v) FROM text_keyed", "kinds"), "5,4,600");
        } else {
            std::string rows = expected.out;
            while (!rows.empty() && rows.back() == '\n')
                rows.pop_back();
            EXPECT_EQ(pgRows, rows);
        }
        EXPECT_EQ(my.query(std::string("SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'kinds'"
                                       " AND TABLE_NAME = '") + k.table + "' AND INDEX_NAME = 'PRIMARY'"),
                  "1");
    }
    // The row id alias is the table's key in both targets, not only its
    // identity: MariaDB needs the key inside CREATE TABLE, and a key left
    // out of the constraint script for that reason must arrive there.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(COLUMN_NAME) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'kinds'"
                       " AND TABLE_NAME = 'kinds' AND INDEX_NAME = 'PRIMARY'"),
              "id");
    EXPECT_EQ(my.query("SELECT EXTRA FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'kinds'"
                       " AND TABLE_NAME = 'kinds' AND COLUMN_NAME = 'id'"),
              "auto_increment");
    EXPECT_EQ(pg.query("SELECT string_agg(a.attname, ',') FROM pg_index i JOIN pg_attribute a"
                       " ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey)"
                       " WHERE i.indrelid = 'kinds'::regclass AND i.indisprimary",
                       "kinds"),
              "id");
    pg.query("DROP DATABASE kinds WITH (FORCE)");
    my.query("DROP DATABASE kinds");
}
