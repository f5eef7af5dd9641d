// Schema-and-data dumps as users feed them in: a small shop of each source
// dialect (fixtures/dumps) is built on its real server, or by sqlite3, and
// written out by the dialect's own dump tool (pg_dump --inserts,
// mariadb-dump, sqlite3's .dump); bin/Morvane converts the dump into each
// other dialect it writes for, the target's own client loads the result
// whole, and every row of every table and view is compared with the
// source's, value by value, through a text form both sides compute alike
// (texts as the hex of their UTF-8 bytes, so that quotes, backslashes, tabs
// and letters beyond ASCII are compared byte for byte).
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

namespace {

enum class Dialect { PostgreSQL, MariaDB, SQLite };

// How a column's values are compared: integers, texts, truth values (0 and
// 1), decimals at two places, dates and timestamps to the second.
enum class Kind { Int, Text, Bool, Dec, Date, Stamp };

struct Column {
    const char* name;
    Kind kind;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
};

std::string Expression(Dialect dialect, const Column& c)
{
    const std::string n = dialect == Dialect::MariaDB ? "`" + std::string(c.name) + "`" : "\"" + std::string(c.name) + "\"";
    std::string e;
    switch (dialect) {
    case Dialect::PostgreSQL:
        switch (c.kind) {
        case Kind::Int: case Kind::Date: e = n + "::text"; break;
        case Kind::Text: e = "upper(encode(convert_to(" + n + "::text, 'UTF8'), 'hex'))"; break;
        case Kind::Bool: e = "(" + n + "::int)::text"; break;
        case Kind::Dec: e = "round(" + n + "::numeric, 2)::text"; break;
        case Kind::Stamp: e = "to_char(" + n + ", 'YYYY-MM-DD HH24:MI:SS')"; break;
        }
        break;
    case Dialect::MariaDB:
        switch (c.kind) {
        case Kind::Int: case Kind::Date: e = n; break;
        case Kind::Text: e = "hex(cast(" + n + " AS char))"; break;
        case Kind::Bool: e = n + " + 0"; break;
        case Kind::Dec: e = "cast(" + n + " AS decimal(20,2))"; break;
        case Kind::Stamp: e = "date_format(" + n + ", '%Y-%m-%d %H:%i:%s')"; break;
        }
        break;
    case Dialect::SQLite:
        switch (c.kind) {
        case Kind::Int: case Kind::Date: case Kind::Bool: case Kind::Stamp: e = n; break;
        case Kind::Text: e = "hex(" + n + ")"; break;
        case Kind::Dec: e = "printf('%.2f', " + n + ")"; break;
        }
        break;
    }
    // SQLite's hex() of NULL is the empty text.
    return "CASE WHEN " + n + " IS NULL THEN 'NULL' ELSE " + e + " END";
}

// One line per row, its values joined by "|" (the lines are sorted by the
// caller: the dialects' collations order texts apart). A PostgreSQL table
// is read without the rows of the tables that inherit from it, which are
// theirs.
std::string RowsQuery(Dialect dialect, const std::string& qualifier, const Table& t, bool view)
{
    std::string select;
    for (const Column& c : t.columns) {
        if (!select.empty())
            select += dialect == Dialect::MariaDB ? ", '|', " : " || '|' || ";
        select += Expression(dialect, c);
    }
    if (dialect == Dialect::MariaDB)
        select = "concat(" + select + ")";
    const std::string table = dialect == Dialect::MariaDB ? "`" + std::string(t.name) + "`" : "\"" + std::string(t.name) + "\"";
    const char* only = dialect == Dialect::PostgreSQL && !view ? "ONLY " : "";
    return "SELECT " + select + " FROM " + only + qualifier + table + ";";
}

// A source database, a way to read its rows, and where its dump is.
struct Source {
    Dialect dialect;
    std::vector<Table> tables;
    std::vector<Table> views;
    std::string dump;
};

std::string Unique(const char* prefix) { return std::string(prefix) + std::to_string(::getpid()); }

std::string Fixture(const char* name)
{
    return readFile(fs::path(MORVANE_FIXTURES_DIR) / "dumps" / name);
}

std::string Program(const char* postgresTool)
{
    const fs::path own = fs::path("/usr/lib/postgresql/15/bin") / postgresTool;
    return fs::exists(own) ? own.string() : std::string(postgresTool);
}

std::string Run(const std::vector<std::string>& argv, const std::string& input = {})
{
    const ProcessResult r = runProcess(argv, input);
    if (r.exitCode != 0)
        throw std::runtime_error(argv[0] + " failed: " + r.err);
    return r.out;
}

const std::vector<Column> kCategories = {{"id", Kind::Int}, {"title", Kind::Text}, {"parent_id", Kind::Int}};
const std::vector<Column> kOrderLines = {{"order_id", Kind::Int}, {"line_no", Kind::Int}, {"product_id", Kind::Int}, {"qty", Kind::Int}};
const std::vector<Column> kSuppliers = {{"id", Kind::Int}, {"name", Kind::Text}, {"country", Kind::Text}};
const std::vector<Column> kProductSuppliers = {{"product_id", Kind::Int}, {"supplier_id", Kind::Int}};
const std::vector<Column> kPayments = {{"id", Kind::Int}, {"order_id", Kind::Int}, {"amount", Kind::Dec}, {"paid_at", Kind::Stamp}};
const std::vector<Column> kReviews = {{"id", Kind::Int}, {"product_id", Kind::Int}, {"stars", Kind::Int}, {"body", Kind::Text}};
const std::vector<Column> kStaff = {{"id", Kind::Int}, {"name", Kind::Text}, {"boss_id", Kind::Int}};
const std::vector<Table> kViews = {
    {"customer_orders", {{"id", Kind::Int}, {"name", Kind::Text}, {"orders", Kind::Int}}},
};

// The PostgreSQL shop, in a schema named as the MariaDB database its tables
// land in.
// `more` runs in the source after its fixture, before the dump.
Source PgSource(const std::string& schema, bool inserts, const std::string& more = {})
{
    PgServer& pg = PgServer::instance();
    const std::string db = Unique("dump_pg_source_");
    pg.query("DROP DATABASE IF EXISTS " + db + ";");
    pg.query("CREATE DATABASE " + db + ";");
    const ProcessResult built = pg.psql("CREATE SCHEMA " + schema + ";\nSET search_path = " + schema + ";\n" +
                                        Fixture("pg_source.sql") + more, db);
    if (built.exitCode != 0)
        throw std::runtime_error("pg fixture: " + built.err);
    std::vector<std::string> argv = {Program("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()),
                                     "-U", pg.user(), "--no-owner"};
    if (inserts)
        argv.push_back("--inserts");
    argv.push_back(db);
    Source s{Dialect::PostgreSQL, {}, kViews, Run(argv)};
    s.tables = {
        {"categories", kCategories},
        {"customers", {{"id", Kind::Int}, {"name", Kind::Text}, {"email", Kind::Text}, {"feeling", Kind::Text},
                       {"active", Kind::Bool}, {"created", Kind::Stamp}}},
        {"products", {{"id", Kind::Int}, {"category_id", Kind::Int}, {"label", Kind::Text}, {"price", Kind::Dec},
                      {"stock", Kind::Int}, {"tags", Kind::Text}, {"words", Kind::Text}}},
        {"orders", {{"id", Kind::Int}, {"customer_id", Kind::Int}, {"invoice", Kind::Int}, {"placed", Kind::Date}, {"note", Kind::Text}}},
        {"order_lines", kOrderLines},
        {"suppliers", kSuppliers},
        {"product_suppliers", kProductSuppliers},
        {"payments", kPayments},
        {"reviews", kReviews},
        {"staff", kStaff},
        {"former_staff", {{"id", Kind::Int}, {"name", Kind::Text}, {"boss_id", Kind::Int}, {"left_on", Kind::Date}}},
    };
    s.views.push_back({"category_products", {{"title", Kind::Text}, {"labels", Kind::Text}}});
    return s;
}

Source MariaDbSource(const std::string& more = {})
{
    MariaDbServer& my = MariaDbServer::instance();
    const std::string db = Unique("dump_my_source_");
    my.query("DROP DATABASE IF EXISTS " + db + "; CREATE DATABASE " + db + " CHARACTER SET utf8mb4;");
    const ProcessResult built = my.mysql(Fixture("mariadb_source.sql") + more, db);
    if (built.exitCode != 0)
        throw std::runtime_error("mariadb fixture: " + built.err);
    Source s{Dialect::MariaDB, {}, kViews,
             Run({"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(), db})};
    s.tables = {
        {"categories", kCategories},
        {"customers", {{"id", Kind::Int}, {"name", Kind::Text}, {"email", Kind::Text}, {"feeling", Kind::Text},
                       {"perks", Kind::Text}, {"active", Kind::Bool}, {"created", Kind::Stamp}, {"changed", Kind::Stamp}}},
        {"products", {{"id", Kind::Int}, {"category_id", Kind::Int}, {"label", Kind::Text}, {"price", Kind::Dec},
                      {"stock", Kind::Int}, {"blurb", Kind::Text}}},
        {"orders", {{"id", Kind::Int}, {"customer_id", Kind::Int}, {"placed", Kind::Date}, {"note", Kind::Text}}},
        {"order_lines", kOrderLines},
        {"suppliers", kSuppliers},
        {"product_suppliers", kProductSuppliers},
        {"payments", kPayments},
        {"reviews", kReviews},
        {"stock_log", {{"id", Kind::Int}, {"product_id", Kind::Int}, {"delta", Kind::Int}}},
    };
    s.views.push_back({"category_products", {{"title", Kind::Text}, {"labels", Kind::Text}}});
    return s;
}

Source SqliteSource(const TempDir& folder)
{
    const std::string file = (folder / "source.db").string();
    Run({"sqlite3", "-bail", file}, Fixture("sqlite_source.sql"));
    Source s{Dialect::SQLite, {}, kViews, Run({"sqlite3", file, ".dump"})};
    s.tables = {
        {"categories", kCategories},
        {"customers", {{"id", Kind::Int}, {"name", Kind::Text}, {"email", Kind::Text}, {"feeling", Kind::Text},
                       {"active", Kind::Bool}, {"created", Kind::Stamp}}},
        {"products", {{"id", Kind::Int}, {"category_id", Kind::Int}, {"label", Kind::Text}, {"price", Kind::Dec},
                      {"stock", Kind::Int}, {"path", Kind::Text}}},
        {"orders", {{"id", Kind::Int}, {"customer_id", Kind::Int}, {"placed", Kind::Date}, {"note", Kind::Text}}},
        {"order_lines", kOrderLines},
        {"suppliers", kSuppliers},
        {"product_suppliers", kProductSuppliers},
        {"payments", kPayments},
        {"reviews", kReviews},
        {"staff", kStaff},
    };
    s.views.push_back({"cheap_products", {{"id", Kind::Int}, {"label", Kind::Text}, {"title", Kind::Text}}});
    return s;
}

std::string Sorted(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines)
        out += line + "\n";
    return out;
}

// The rows of one table or view, read with the dialect's own client, one
// sorted line each.
std::string Rows(Dialect dialect, const std::string& where, const std::string& qualifier, const Table& t, bool view)
{
    const std::string sql = RowsQuery(dialect, qualifier, t, view);
    switch (dialect) {
    case Dialect::PostgreSQL: return Sorted(PgServer::instance().query(sql, where));
    case Dialect::MariaDB: return Sorted(MariaDbServer::instance().query("SET time_zone = '+00:00'; " + sql, where));
    case Dialect::SQLite: return Sorted(Run({"sqlite3", where}, sql));
    }
    return {};
}

int Lines(const std::string& text)
{
    if (text.empty())
        return 0;
    int n = 1;
    for (char c : text)
        n += c == '\n';
    return n;
}

struct Conversion {
    int exitCode = -1;
    std::string screen;
    std::string script;
};

Conversion Convert(const TempDir& folder, const std::string& dump, const char* source, const char* target)
{
    const fs::path in = folder / (std::string("in_") + source + "_" + target);
    const fs::path out = folder / (std::string("out_") + source + "_" + target);
    fs::create_directories(in);
    fs::create_directories(out);
    {
        std::ofstream file(in / "shop.sql", std::ios::binary);
        file << dump;
    }
    const ProcessResult r = runProcess({"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0",
                                        MORVANE_BIN_DIR "/Morvane", std::string("/SOURCE=") + source,
                                        std::string("/TARGET=") + target, "/F=" + in.string() + "/*",
                                        "/DIR=" + out.string() + "/"});
    Conversion c;
    c.exitCode = r.exitCode;
    c.screen = r.out + r.err;
    if (fs::exists(out / "shop.sql"))
        c.script = readFile(out / "shop.sql");
    return c;
}

struct Case {
    const char* label;
    const char* source;     // as /SOURCE= spells it
    const char* target;     // as /TARGET= spells it
    int exitCode;           // 2 where a statement needs manual work
    const char* flagged;    // the start of that statement, or ""
};

void CheckLoadedDump(const Source& source, const std::string& sourceWhere, const std::string& sourceQualifier,
                     const Case& k, const TempDir& folder, const std::string& schema)
{
    SCOPED_TRACE(k.label);
    const Conversion c = Convert(folder, source.dump, k.source, k.target);
    EXPECT_EQ(c.exitCode, k.exitCode) << c.screen;
    if (*k.flagged) {
        // The statement the rules do not convert is written back flagged,
        // and the screen names its line in the dump.
        const std::size_t at = source.dump.find(k.flagged);
        ASSERT_NE(at, std::string::npos);
        const int line = Lines(source.dump.substr(0, at));
        EXPECT_NE(c.screen.find("line " + std::to_string(line) + " - statement not converted"), std::string::npos)
            << line << "\n" << c.screen;
        EXPECT_NE(c.script.find("-- Unconverted statement (line " + std::to_string(line) + ")"), std::string::npos);
    } else {
        EXPECT_EQ(c.script.find("Unconverted statement"), std::string::npos) << c.script;
    }
    ASSERT_FALSE(c.script.empty()) << c.screen;

    const bool toPg = std::string(k.target) == "PostgreSQL";
    const Dialect target = toPg ? Dialect::PostgreSQL : Dialect::MariaDB;
    const std::string db = Unique(toPg ? "dump_into_pg_" : "dump_into_my_");
    // The tables land where the import's connection points (the MySQL
    // family's target omits the schema a PostgreSQL dump names them in;
    // the script still makes that database, dropped below).
    if (toPg) {
        PgServer& pg = PgServer::instance();
        pg.query("DROP DATABASE IF EXISTS " + db + ";");
        pg.query("CREATE DATABASE " + db + ";");
        const ProcessResult loaded = pg.psql(c.script, db);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.script;
    } else {
        MariaDbServer& my = MariaDbServer::instance();
        my.query("DROP DATABASE IF EXISTS " + db + ";" + (schema.empty() ? "" : " DROP DATABASE IF EXISTS " + schema + ";") +
                 " CREATE DATABASE " + db + " CHARACTER SET utf8mb4;");
        const ProcessResult loaded = my.mysql(c.script, db);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.script;
    }
    for (const std::vector<Table>* list : {&source.tables, &source.views}) {
        for (const Table& t : *list) {
            const bool view = list == &source.views;
            const std::string expected = Rows(source.dialect, sourceWhere, sourceQualifier, t, view);
            EXPECT_GT(Lines(expected), 0) << t.name;
            EXPECT_EQ(Rows(target, db, "", t, view), expected) << t.name;
        }
    }
    // The key of a new row follows the loaded ones (ten categories; a
    // MariaDB source may have set its counter further on).
    const std::string next = toPg ? PgServer::instance().query("INSERT INTO categories (title) VALUES ('new') RETURNING id;", db)
                                  : MariaDbServer::instance().query("INSERT INTO categories (title) VALUES ('new'); "
                                                                    "SELECT LAST_INSERT_ID();", db);
    EXPECT_GE(std::atoi(next.c_str()), 11) << next;
    // SQLite numbers a row of an INTEGER PRIMARY KEY (customers has no
    // AUTOINCREMENT) after the largest key; so do both targets.
    if (source.dialect == Dialect::SQLite) {
        const int largest = std::atoi(Run({"sqlite3", sourceWhere, "SELECT max(id) FROM customers;"}).c_str());
        const std::string added = toPg ? PgServer::instance().query("INSERT INTO customers (name, created) VALUES ('new', now()) "
                                                                    "RETURNING id;", db)
                                       : MariaDbServer::instance().query("INSERT INTO customers (name, created) VALUES ('new', now()); "
                                                                         "SELECT LAST_INSERT_ID();", db);
        EXPECT_EQ(std::atoi(added.c_str()), largest + 1) << added;
    }
    // The timestamp that MariaDB keeps by ON UPDATE CURRENT_TIMESTAMP is
    // kept by a trigger in PostgreSQL: a change of the row stamps it.
    if (toPg && source.dialect == Dialect::MariaDB)
        EXPECT_EQ(PgServer::instance().query("UPDATE customers SET changed = '2001-01-01' WHERE id = 1; "
                                             "UPDATE customers SET name = name || '!' WHERE id = 1; "
                                             "SELECT changed > '2020-01-01' FROM customers WHERE id = 1;", db),
                  "t");
    // The free-standing sequence of a PostgreSQL dump numbers the invoices
    // of new orders in MariaDB where the source's stood.
    if (!toPg && source.dialect == Dialect::PostgreSQL)
        EXPECT_EQ(MariaDbServer::instance().query("INSERT INTO orders (customer_id, placed) VALUES (1, '2026-06-01'); "
                                                  "SELECT invoice FROM orders WHERE id = LAST_INSERT_ID();", db),
                  PgServer::instance().query("SELECT nextval('" + schema + ".invoice_no');", sourceWhere));
    // The checks that stand for the source's types hold on the target:
    // MariaDB's SET members in PostgreSQL, PostgreSQL's domain in MariaDB.
    if (toPg && source.dialect == Dialect::MariaDB) {
        const std::string insert = "INSERT INTO customers (name, created, perks) VALUES ('checked', now(), ";
        EXPECT_EQ(PgServer::instance().psql(insert + "'gift,vip');", db).exitCode, 0);
        EXPECT_NE(PgServer::instance().psql(insert + "'gift,bogus');", db).exitCode, 0);
    }
    if (!toPg && source.dialect == Dialect::PostgreSQL) {
        const std::string insert = "INSERT INTO products (category_id, label, stock) VALUES (1, 'checked', ";
        EXPECT_EQ(MariaDbServer::instance().mysql(insert + "1);", db).exitCode, 0);
        EXPECT_NE(MariaDbServer::instance().mysql(insert + "0);", db).exitCode, 0);
    }
    if (toPg)
        PgServer::instance().query("DROP DATABASE " + db + ";");
    else
        MariaDbServer::instance().query("DROP DATABASE " + db + ";" + (schema.empty() ? "" : " DROP DATABASE IF EXISTS " + schema + ";"));
}

} // namespace

TEST(SchemaDumps, APgDumpWithInsertsLoadsIntoMariaDbWithItsRows)
{
    TempDir folder;
    const std::string schema = Unique("dump_shop_");
    const Source source = PgSource(schema, true);
    CheckLoadedDump(source, Unique("dump_pg_source_"), "\"" + schema + "\".",
                    {"pg_dump --inserts into MariaDB", "PostgreSQL", "MariaDB", 2, "CREATE RULE former_staff_kept"}, folder, schema);
    PgServer::instance().query("DROP DATABASE " + Unique("dump_pg_source_") + ";");
}

// pg_dump's own form: the rows of each table as COPY ... FROM stdin, which
// MariaDB takes as INSERTs.
TEST(SchemaDumps, APgDumpInCopyFormLoadsIntoMariaDbWithItsRows)
{
    TempDir folder;
    const std::string schema = Unique("dump_shop_");
    const Source source = PgSource(schema, false);
    ASSERT_NE(source.dump.find(" FROM stdin;\n"), std::string::npos);
    CheckLoadedDump(source, Unique("dump_pg_source_"), "\"" + schema + "\".",
                    {"pg_dump into MariaDB", "PostgreSQL", "MariaDB", 2, "CREATE RULE former_staff_kept"}, folder, schema);
    PgServer::instance().query("DROP DATABASE " + Unique("dump_pg_source_") + ";");
}

TEST(SchemaDumps, AMariaDbDumpLoadsIntoPostgreSqlWithItsRows)
{
    TempDir folder;
    const Source source = MariaDbSource();
    CheckLoadedDump(source, Unique("dump_my_source_"), "",
                    {"mariadb-dump into PostgreSQL", "MySQL", "PostgreSQL", 2, "/*!50003 CREATE*/ /*!50017 DEFINER"},
                    folder, "");
    MariaDbServer::instance().query("DROP DATABASE " + Unique("dump_my_source_") + ";");
}

// A dump long enough to be parsed in pieces of whole statements: 4,000
// more customers whose names hold a quote, a double quote, a backslash, a
// semicolon, line breaks and a code point beyond the first plane, beside
// the shop's enum, self-references and keys; every row of every table
// arrives as a native load of the source holds it.
const char* const kPgMoreCustomers =
    "\nINSERT INTO customers (name, email, feeling) SELECT concat('n', i, chr(39), '\"', chr(92), ';', chr(10), "
    "'INSERT ', chr(13), chr(128512)), concat('bulk', i, '@example.org'), (enum_range(NULL::mood))[1 + i % 3] "
    "FROM generate_series(1, 4000) AS i;\n";
const char* const kMariaDbMoreCustomers =
    "\nSET SESSION max_recursive_iterations = 5000;\n"
    "INSERT INTO customers (name, email, feeling, created) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
    "FROM n WHERE i < 4000) SELECT CONCAT('n', i, CHAR(39), '\"', CHAR(92), ';', CHAR(10), 'INSERT ', CHAR(13), "
    "_utf8mb4 X'F09F9880'), CONCAT('bulk', i, '@example.org'), 1 + i % 3, '2026-01-02 03:04:05' FROM n;\n";

TEST(SchemaDumps, ALongPgDumpParsedInPiecesLoadsIntoMariaDbWithItsRows)
{
    TempDir folder;
    const std::string schema = Unique("dump_shop_");
    const Source source = PgSource(schema, false, kPgMoreCustomers);
    ASSERT_GT(source.dump.size(), std::size_t(256) << 10);
    CheckLoadedDump(source, Unique("dump_pg_source_"), "\"" + schema + "\".",
                    {"a long pg_dump into MariaDB", "PostgreSQL", "MariaDB", 2, "CREATE RULE former_staff_kept"}, folder,
                    schema);
    PgServer::instance().query("DROP DATABASE " + Unique("dump_pg_source_") + ";");
}

TEST(SchemaDumps, ALongMariaDbDumpParsedInPiecesLoadsIntoPostgreSqlWithItsRows)
{
    TempDir folder;
    const Source source = MariaDbSource(kMariaDbMoreCustomers);
    ASSERT_GT(source.dump.size(), std::size_t(256) << 10);
    CheckLoadedDump(source, Unique("dump_my_source_"), "",
                    {"a long mariadb-dump into PostgreSQL", "MySQL", "PostgreSQL", 2, "/*!50003 CREATE*/ /*!50017 DEFINER"},
                    folder, "");
    MariaDbServer::instance().query("DROP DATABASE " + Unique("dump_my_source_") + ";");
}

// mariadb-dump writes each view first as a stand-in (a view of NULLs, a
// table of its columns before MariaDB 10.11), dropped and replaced by the
// view at the end: a long dump of views (one reading another) is converted
// in batches all the same, and every table's and view's rows arrive.
TEST(SchemaDumps, ALongMariaDbDumpOfViewsIsConvertedInBatchesWithItsRows)
{
    TempDir folder;
    Source source = MariaDbSource(std::string(kMariaDbMoreCustomers) +
                                  "CREATE VIEW z_labels AS SELECT title, labels FROM category_products;\n");
    source.views.push_back({"z_labels", {{"title", Kind::Text}, {"labels", Kind::Text}}});
    // MariaDB 10.11 writes the stand-in as a view of NULLs.
    ASSERT_NE(source.dump.find("CREATE VIEW `z_labels` AS SELECT\n NULL AS `title`"), std::string::npos)
        << source.dump.substr(std::min(source.dump.find("z_labels"), source.dump.size()), 3000);
    const fs::path in = folder / "in_traced";
    const fs::path out = folder / "out_traced";
    fs::create_directories(in);
    fs::create_directories(out);
    std::ofstream(in / "shop.sql", std::ios::binary) << source.dump;
    const ProcessResult traced = runProcess({"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0",
                                             MORVANE_BIN_DIR "/Morvane", "/SOURCE=MySQL", "/TARGET=PostgreSQL",
                                             "/F=" + (in / "shop.sql").string(), "/DIR=" + out.string() + "/", "/TRACE"});
    const std::string trace = fs::exists(out / "morvane.trc") ? readFile(out / "morvane.trc") : std::string();
    EXPECT_NE(trace.find("the script is converted in "), std::string::npos)
        << traced.out << traced.err << trace.substr(0, 4000);
    EXPECT_EQ(trace.find("the script is converted whole"), std::string::npos);
    CheckLoadedDump(source, Unique("dump_my_source_"), "",
                    {"a long mariadb-dump of views into PostgreSQL", "MySQL", "PostgreSQL", 2,
                     "/*!50003 CREATE*/ /*!50017 DEFINER"},
                    folder, "");
    MariaDbServer::instance().query("DROP DATABASE " + Unique("dump_my_source_") + ";");
}

// mariadb-dump sets sql_mode before every trigger and routine and sets it
// back after (a saved copy of it first), on top of its header's
// NO_AUTO_VALUE_ON_ZERO: three statements of the mode each. A long dump of
// forty triggers into PostgreSQL converts in batches that carry the SETs in
// force at their start, into the text of the whole conversion byte for
// byte (the same dump converted whole, asked for by the environment, with
// a value the converted text cannot hold added before its closing SETs,
// whose lines are left out of that text), and
// loads with the source's rows.
TEST(SchemaDumps, ALongMariaDbDumpOfManyTriggersIsConvertedInBatchesAsTheWholeDumpIs)
{
    TempDir folder;
    std::string more = kMariaDbMoreCustomers;
    for (int i = 0; i < 40; ++i)
        more += "CREATE TRIGGER `log``ged ;" + std::to_string(i) + "` BEFORE INSERT ON stock_log FOR EACH ROW SET NEW.delta = NEW.delta;\n";
    const Source source = MariaDbSource(more);
    ASSERT_GT(source.dump.size(), std::size_t(256) << 10);
    // The marker's statements stand before the line break ahead of the
    // dump's closing SETs: its last comment stays after the list, and the
    // blanks between the statements are the dump's.
    const std::string marker = "zz_whole_marker";
    const std::size_t closing = source.dump.find("\n/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;");
    ASSERT_NE(closing, std::string::npos);
    const std::string whole = source.dump.substr(0, closing) + "CREATE TABLE `" + marker + "` (a text);\nINSERT INTO `" + marker +
                              "` VALUES ('" + marker + "\x01\xE2\x90\x81');" + source.dump.substr(closing);
    const auto Traced = [&](const std::string& tag, const std::string& dump, std::string& trace) {
        const fs::path in = folder / ("in_" + tag);
        const fs::path out = folder / ("out_" + tag);
        fs::create_directories(in);
        fs::create_directories(out);
        std::ofstream(in / "shop.sql", std::ios::binary) << dump;
        const ProcessResult r = runProcess({"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0",
                                            std::string("MORVANE_SCRIPT_WHOLE=") + (tag == "whole" ? "1" : "0"),
                                            MORVANE_BIN_DIR "/Morvane", "/SOURCE=MySQL", "/TARGET=PostgreSQL",
                                            "/F=" + (in / "shop.sql").string(), "/DIR=" + out.string() + "/", "/TRACE"});
        trace = fs::exists(out / "morvane.trc") ? readFile(out / "morvane.trc") : std::string();
        EXPECT_EQ(r.exitCode, 2) << r.out << r.err;
        return fs::exists(out / "shop.sql") ? readFile(out / "shop.sql") : std::string();
    };
    std::string batchedTrace, wholeTrace;
    const std::string batched = Traced("batched", source.dump, batchedTrace);
    EXPECT_NE(batchedTrace.find("the script is converted in "), std::string::npos) << batchedTrace.substr(0, 4000);
    EXPECT_EQ(batchedTrace.find("the script is converted whole"), std::string::npos);
    const std::string wholeText = Traced("whole", whole, wholeTrace);
    EXPECT_NE(wholeTrace.find("the script is converted whole: MORVANE_SCRIPT_WHOLE asks for it"), std::string::npos)
        << wholeTrace.substr(0, 4000);
    // The whole text without the lines of the marker's statements.
    std::string kept;
    std::istringstream lines(wholeText);
    for (std::string line; std::getline(lines, line);)
        if (line.find(marker) == std::string::npos && line.find("beside their control pictures") == std::string::npos)
            kept += line + "\n";
    if (!wholeText.empty() && wholeText.back() != '\n' && !kept.empty())
        kept.pop_back();
    ASSERT_FALSE(batched.empty());
    const std::string& a = batched;
    const std::string& b = kept;
    const std::size_t differs = std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin();
    EXPECT_TRUE(a == b) << "the batched text differs from the whole conversion's at byte " << differs << ":\n"
                        << a.substr(differs > 300 ? differs - 300 : 0, 600) << "\n---- whole:\n"
                        << b.substr(differs > 300 ? differs - 300 : 0, 600);
    CheckLoadedDump(source, Unique("dump_my_source_"), "",
                    {"a long mariadb-dump of many triggers into PostgreSQL", "MySQL", "PostgreSQL", 2,
                     "/*!50003 CREATE*/ /*!50017 DEFINER"},
                    folder, "");
    MariaDbServer::instance().query("DROP DATABASE " + Unique("dump_my_source_") + ";");
}

// mariadb-dump --databases of many databases (a shared hosting server holds
// hundreds) writes a USE at each one's start and again before its views.
// Into PostgreSQL the rules read of them the change of database in force at
// a statement and whether the script uses the database a name qualifies
// anywhere (a view of one database reading a table of the next, dumped
// after it): converted in batches (past 64 databases such a dump once went
// whole, at some 440 bytes of memory a byte), into the whole conversion's
// text byte for byte (asked for by the environment), which psql loads with
// every row of every table and view of the source. The databases' names
// hold quotes, back quotes, ";", "--" and letters beyond ASCII.
TEST(SchemaDumps, AMariaDbDumpOfManyDatabasesIsConvertedInBatchesAsTheWholeDumpIs)
{
    TempDir folder;
    auto& my = MariaDbServer::instance();
    auto& pg = PgServer::instance();
    const int count = 80;
    const std::string tag = Unique("md");
    const auto Name = [&](int i) {
        static const char* const forms[] = {" it's `b`;-- \xC3\xA4", " \"dq\" ;x", " --c \xC3\xA9", " `;` \xC3\xB6", " plain"};
        return tag + "_" + std::to_string(i) + forms[i % 5];
    };
    const auto Back = [](const std::string& name) {
        std::string q = "`";
        for (const char c : name)
            q += c == '`' ? std::string("``") : std::string(1, c);
        return q + "`";
    };
    std::string make;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        make += "CREATE DATABASE " + Back(Name(i)) + ";\nUSE " + Back(Name(i)) + ";\n"
                "CREATE TABLE `it'ems " + n + "` (id int PRIMARY KEY AUTO_INCREMENT, label varchar(40), flag tinyint(1), "
                "made datetime, note text);\nINSERT INTO `it'ems " + n + "` VALUES ";
        for (int k = 1; k <= 30; ++k)
            make += std::string(k > 1 ? "," : "") + "(" + std::to_string(k) + ",'x" + n + "''" + std::to_string(k) + ";--'," +
                    std::to_string(k % 2) + ",'2020-01-0" + std::to_string(1 + k % 9) + " 10:00:00','n\\\\" + std::to_string(k) +
                    " \xC3\xA4')";
        make += ";\nCREATE TABLE log_" + n + " (id int PRIMARY KEY, msg varchar(20), ok tinyint(1));\n"
                "INSERT INTO log_" + n + " VALUES (1,'a;',1),(2,'b''',0);\n";
    }
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i), next = std::to_string((i + 1) % count);
        make += "USE " + Back(Name(i)) + ";\nCREATE VIEW `v``w " + n + "` AS SELECT a.id, a.label, b.msg FROM `it'ems " + n +
                "` a JOIN " + Back(Name((i + 1) % count)) + ".log_" + next + " b ON b.id = a.id WHERE a.flag = 1;\n";
    }
    const ProcessResult made = my.mysql(make);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::vector<std::string> dumpArgs = {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(), "--databases"};
    for (int i = 0; i < count; ++i)
        dumpArgs.push_back(Name(i));
    const ProcessResult dumped = runProcess(dumpArgs, {});
    ASSERT_EQ(dumped.exitCode, 0) << dumped.err;
    const std::string& dump = dumped.out;
    std::size_t uses = 0;
    for (std::size_t at = dump.find("\nUSE `"); at != std::string::npos; at = dump.find("\nUSE `", at + 1))
        ++uses;
    ASSERT_EQ(uses, std::size_t(2 * count));
    const auto Traced = [&](const std::string& mode, std::string& trace) {
        const fs::path in = folder / ("in_" + mode);
        const fs::path out = folder / ("out_" + mode);
        fs::create_directories(in);
        fs::create_directories(out);
        std::ofstream(in / "all.sql", std::ios::binary) << dump;
        const ProcessResult r = runProcess({"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0",
                                            std::string("MORVANE_SCRIPT_WHOLE=") + mode, MORVANE_BIN_DIR "/Morvane",
                                            "/SOURCE=MariaDB", "/TARGET=PostgreSQL", "/F=" + (in / "all.sql").string(),
                                            "/DIR=" + out.string() + "/", "/TRACE"});
        trace = fs::exists(out / "morvane.trc") ? readFile(out / "morvane.trc") : std::string();
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        return fs::exists(out / "all.sql") ? readFile(out / "all.sql") : std::string();
    };
    std::string batchedTrace, wholeTrace;
    const std::string batched = Traced("0", batchedTrace);
    const std::size_t said = batchedTrace.find("Converter: the script is converted ");
    ASSERT_NE(said, std::string::npos);
    EXPECT_EQ(batchedTrace.compare(said, 38, "Converter: the script is converted in "), 0) << batchedTrace.substr(said, 200);
    const std::string whole = Traced("1", wholeTrace);
    EXPECT_NE(wholeTrace.find("the script is converted whole: MORVANE_SCRIPT_WHOLE asks for it"), std::string::npos);
    ASSERT_FALSE(batched.empty());
    const std::size_t differs =
        std::mismatch(batched.begin(), batched.begin() + std::min(batched.size(), whole.size()), whole.begin()).first - batched.begin();
    EXPECT_TRUE(batched == whole) << "the batched text differs from the whole conversion's at byte " << differs << ":\n"
                                  << batched.substr(differs > 300 ? differs - 300 : 0, 600) << "\n---- whole:\n"
                                  << whole.substr(differs > 300 ? differs - 300 : 0, 600);
    // psql loads each text whole into a database of its own; every table
    // and view of both holds the source's rows (texts as the hex of their
    // bytes).
    std::string mine, theirs;
    const auto Hex = [](const char* column) { return std::string("upper(encode(convert_to(") + column + ", 'UTF8'), 'hex'))"; };
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i), db = Back(Name(i)) + ".";
        mine += std::string(i ? " UNION ALL " : "") + "SELECT concat('t" + n + "|', id, '|', hex(label), '|', flag, '|', "
                "date_format(made, '%Y-%m-%d %H:%i:%s'), '|', hex(note)) FROM " + db + "`it'ems " + n + "`"
                " UNION ALL SELECT concat('l" + n + "|', id, '|', hex(msg), '|', ok) FROM " + db + "log_" + n +
                " UNION ALL SELECT concat('v" + n + "|', id, '|', hex(label), '|', hex(msg)) FROM " + db + "`v``w " + n + "`";
        theirs += std::string(i ? " UNION ALL " : "") + "SELECT 't" + n + "|' || id || '|' || " + Hex("label") +
                  " || '|' || flag::int || '|' || to_char(made, 'YYYY-MM-DD HH24:MI:SS') || '|' || " + Hex("note") +
                  " FROM \"it'ems " + n + "\" UNION ALL SELECT 'l" + n + "|' || id || '|' || " + Hex("msg") +
                  " || '|' || ok::int FROM log_" + n + " UNION ALL SELECT 'v" + n + "|' || id || '|' || " + Hex("label") +
                  " || '|' || " + Hex("msg") + " FROM \"v`w " + n + "\"";
    }
    const std::string sourceRows = Sorted(my.query(mine + ";"));
    EXPECT_EQ(std::count(sourceRows.begin(), sourceRows.end(), '\n'), count * (30 + 2 + 1));
    for (const std::string* text : {&batched, &whole}) {
        SCOPED_TRACE(text == &batched ? "the batched text" : "the whole conversion's text");
        const std::string target = Unique(text == &batched ? "dump_many_dbs_batched_" : "dump_many_dbs_whole_");
        pg.freshDatabase(target);
        const ProcessResult loaded = pg.psql(*text, target);
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err.substr(0, 2000);
        EXPECT_EQ(Sorted(pg.query(theirs + ";", target)), sourceRows);
        pg.query("DROP DATABASE " + target + ";");
    }
    std::string drop;
    for (int i = 0; i < count; ++i)
        drop += "DROP DATABASE " + Back(Name(i)) + ";\n";
    my.mysql(drop);
}

// A pg_dump of some hundreds of tables, each numbered by a serial, with
// defaults, a column's comment and a row (pg_dump writes their sequences,
// defaults and keys after every table): converted into MariaDB in batches,
// whose copies of each other's statements are held packed against a
// dictionary of the first ones, every table gets its AUTO_INCREMENT key, its
// comment and its row, and numbers a new row after it.
TEST(SchemaDumps, APgDumpOfManyNumberedTablesIsConvertedInBatchesWithEachTablesKeyAndRows)
{
    TempDir folder;
    const std::string schema = Unique("dump_many_");
    const int count = 200;
    const std::string more =
        "DO $do$ BEGIN FOR i IN 1.." + std::to_string(count) + " LOOP\n"
        "EXECUTE format('CREATE TABLE wide_%s (id serial PRIMARY KEY, label varchar(40) DEFAULT %L NOT NULL, "
        "amount numeric(10,2) DEFAULT 0, made timestamp DEFAULT now())', i, 'it''s; \\ x');\n"
        "EXECUTE format('COMMENT ON COLUMN wide_%s.label IS %L', i, 'label of ' || i);\n"
        "EXECUTE format('INSERT INTO wide_%s (label, amount, made) VALUES (%L, %s, %L)', i, 'row ' || i || ' it''s; \\ \"q\"', "
        "i, '2026-01-02 03:04:05');\n"
        "END LOOP; END $do$;\n";
    Source source = PgSource(schema, false, more);
    static std::vector<std::string> names;
    names.clear();
    for (int i = 1; i <= count; ++i)
        names.push_back("wide_" + std::to_string(i));
    for (const std::string& name : names)
        source.tables.push_back({name.c_str(), {{"id", Kind::Int}, {"label", Kind::Text}, {"amount", Kind::Dec}, {"made", Kind::Stamp}}});

    const fs::path in = folder / "in_traced";
    const fs::path out = folder / "out_traced";
    fs::create_directories(in);
    fs::create_directories(out);
    std::ofstream(in / "many.sql", std::ios::binary) << source.dump;
    const ProcessResult traced = runProcess({"env", "-C", folder.path().string(), "ASAN_OPTIONS=detect_leaks=0",
                                             MORVANE_BIN_DIR "/Morvane", "/SOURCE=PostgreSQL", "/TARGET=MariaDB",
                                             "/F=" + (in / "many.sql").string(), "/DIR=" + out.string() + "/", "/TRACE"});
    const std::string trace = fs::exists(out / "morvane.trc") ? readFile(out / "morvane.trc") : std::string();
    EXPECT_NE(trace.find("the script is converted in "), std::string::npos)
        << traced.out << traced.err << trace.substr(0, 4000);
    EXPECT_EQ(trace.find("the script is converted whole"), std::string::npos);
    CheckLoadedDump(source, Unique("dump_pg_source_"), "\"" + schema + "\".",
                    {"many numbered tables of a pg_dump into MariaDB", "PostgreSQL", "MariaDB", 2, "CREATE RULE former_staff_kept"},
                    folder, schema);

    // Loaded once more, to ask each table for its next number and comment.
    const std::string script = fs::exists(out / "many.sql") ? readFile(out / "many.sql") : std::string();
    ASSERT_FALSE(script.empty()) << traced.out << traced.err;
    MariaDbServer& my = MariaDbServer::instance();
    const std::string db = Unique("dump_many_into_my_");
    my.query("DROP DATABASE IF EXISTS " + db + "; DROP DATABASE IF EXISTS " + schema + "; CREATE DATABASE " + db +
             " CHARACTER SET utf8mb4;");
    const ProcessResult loaded = my.mysql(script, db);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    for (const int i : {1, 2, count / 2, count - 1, count}) {
        const std::string table = "`wide_" + std::to_string(i) + "`";
        SCOPED_TRACE(table);
        EXPECT_EQ(my.query("INSERT INTO " + table + " (amount) VALUES (1); SELECT id, label FROM " + table +
                           " WHERE id = LAST_INSERT_ID();", db),
                  "2\tit's; \\ x");
        EXPECT_EQ(my.query("SELECT column_comment FROM information_schema.columns WHERE table_schema = DATABASE() "
                           "AND table_name = 'wide_" + std::to_string(i) + "' AND column_name = 'label';", db),
                  "label of " + std::to_string(i));
    }
    my.query("DROP DATABASE " + db + "; DROP DATABASE IF EXISTS " + schema + ";");
    PgServer::instance().query("DROP DATABASE " + Unique("dump_pg_source_") + ";");
}

TEST(SchemaDumps, ASqliteDumpLoadsIntoPostgreSqlAndMariaDbWithItsRows)
{
    TempDir folder;
    const Source source = SqliteSource(folder);
    const std::string file = (folder / "source.db").string();
    for (const Case& k : {Case{"sqlite3 .dump into PostgreSQL", "SQLite", "PostgreSQL", 0, ""},
                          Case{"sqlite3 .dump into MariaDB", "SQLite", "MariaDB", 0, ""}})
        CheckLoadedDump(source, file, "", k, folder, "");
}

namespace {

// The characters a text column may hold that XML 1.0 cannot carry or its
// reader rewrites (every C0 control but NUL, which neither server stores in
// a text, and U+FFFE and U+FFFF), and DEL, NEL and the line separator,
// which it carries as they are.
std::vector<unsigned> ControlCharacters()
{
    std::vector<unsigned> list;
    for (unsigned c = 1; c < 0x20; ++c)
        list.push_back(c);
    for (unsigned c : {0x7Fu, 0x85u, 0x2028u, 0xFFFEu, 0xFFFFu})
        list.push_back(c);
    return list;
}

std::string Utf8Hex(unsigned cp)
{
    std::string bytes;
    if (cp < 0x80) {
        bytes += static_cast<char>(cp);
    } else if (cp < 0x800) {
        bytes += static_cast<char>(0xC0 | (cp >> 6));
        bytes += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        bytes += static_cast<char>(0xE0 | (cp >> 12));
        bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (cp & 0x3F));
    }
    // The character at the start, between letters, at the end and twice.
    const std::string value = bytes + "a" + bytes + "b" + bytes + bytes;
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : value) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

const Table kControlTable = {"ctrl", {{"id", Kind::Int}, {"v", Kind::Text}}};

// The rows of the target, loaded from the converted dump, are the source's
// byte for byte; the run said Ok.
void CheckControlCharactersArrive(const Source& source, const std::string& sourceWhere, const Case& k,
                                  const TempDir& folder)
{
    SCOPED_TRACE(k.label);
    const Conversion c = Convert(folder, source.dump, k.source, k.target);
    EXPECT_EQ(c.exitCode, 0) << c.screen;
    EXPECT_EQ(c.script.find("Unconverted statement"), std::string::npos) << c.script;
    ASSERT_FALSE(c.script.empty()) << c.screen;
    const bool toPg = std::string(k.target) == "PostgreSQL";
    const std::string db = Unique(toPg ? "ctrl_into_pg_" : "ctrl_into_my_");
    if (toPg) {
        PgServer& pg = PgServer::instance();
        pg.query("DROP DATABASE IF EXISTS " + db + ";");
        pg.query("CREATE DATABASE " + db + ";");
        const ProcessResult loaded = pg.psql(c.script, db);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.script;
    } else {
        MariaDbServer& my = MariaDbServer::instance();
        my.query("DROP DATABASE IF EXISTS " + db + "; CREATE DATABASE " + db + " CHARACTER SET utf8mb4;");
        const ProcessResult loaded = my.mysql(c.script, db);
        ASSERT_EQ(loaded.exitCode, 0) << loaded.err << "\n" << c.script;
    }
    const std::string expected = Rows(source.dialect, sourceWhere, "", kControlTable, false);
    EXPECT_EQ(Lines(expected), static_cast<int>(ControlCharacters().size()) + 1);
    // Row by row, so that a failure names the character.
    std::istringstream want(expected);
    std::istringstream got(Rows(toPg ? Dialect::PostgreSQL : Dialect::MariaDB, db, "", kControlTable, false));
    for (std::string a, b; std::getline(want, a);) {
        std::getline(got, b);
        EXPECT_EQ(b, a);
    }
    if (toPg)
        PgServer::instance().query("DROP DATABASE " + db + ";");
    else
        MariaDbServer::instance().query("DROP DATABASE " + db + ";");
}

} // namespace

// Literals of a dump hold control characters as the dump tool wrote them
// (pg_dump --inserts raw, mariadb-dump raw or as its escapes \r, \n, \Z,
// sqlite3 raw or through char()): each arrives in the other server as the
// same bytes.
TEST(SchemaDumps, ControlCharactersInLiteralsArriveByteForByte)
{
    TempDir folder;
    {
        PgServer& pg = PgServer::instance();
        const std::string db = Unique("ctrl_pg_source_");
        pg.query("DROP DATABASE IF EXISTS " + db + ";");
        pg.query("CREATE DATABASE " + db + ";");
        std::string sql = "CREATE TABLE ctrl (id integer PRIMARY KEY, v text);\n";
        for (unsigned cp : ControlCharacters())
            sql += "INSERT INTO ctrl VALUES (" + std::to_string(cp) + ", convert_from(decode('" + Utf8Hex(cp) +
                   "', 'hex'), 'UTF8'));\n";
        const ProcessResult built = pg.psql(sql, db);
        ASSERT_EQ(built.exitCode, 0) << built.err;
        const Source source{Dialect::PostgreSQL, {kControlTable}, {},
                            ::Run({Program("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
                                 pg.user(), "--no-owner", "--inserts", db})};
        ASSERT_NE(source.dump.find(std::string("a\fb")), std::string::npos) << "pg_dump writes the bytes raw";
        for (const Case& k : {Case{"pg_dump --inserts into MariaDB", "PostgreSQL", "MariaDB", 0, ""},
                              Case{"pg_dump --inserts into PostgreSQL", "PostgreSQL", "PostgreSQL", 0, ""}})
            CheckControlCharactersArrive(source, db, k, folder);
        pg.query("DROP DATABASE " + db + ";");
    }
    {
        MariaDbServer& my = MariaDbServer::instance();
        const std::string db = Unique("ctrl_my_source_");
        my.query("DROP DATABASE IF EXISTS " + db + "; CREATE DATABASE " + db + " CHARACTER SET utf8mb4;");
        std::string sql = "CREATE TABLE ctrl (id int PRIMARY KEY, v text) CHARACTER SET utf8mb4;\n";
        for (unsigned cp : ControlCharacters())
            sql += "INSERT INTO ctrl VALUES (" + std::to_string(cp) + ", CONVERT(UNHEX('" + Utf8Hex(cp) +
                   "') USING utf8mb4));\n";
        const ProcessResult built = my.mysql(sql, db);
        ASSERT_EQ(built.exitCode, 0) << built.err;
        const Source source{Dialect::MariaDB, {kControlTable}, {},
                            ::Run({"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath(), db})};
        CheckControlCharactersArrive(source, db, {"mariadb-dump into PostgreSQL", "MySQL", "PostgreSQL", 0, ""},
                                     folder);
        my.query("DROP DATABASE " + db + ";");
    }
    {
        // sqlite3's .dump writes line ends as replace(..., '\n', char(10)).
        const std::string file = (folder / "ctrl.db").string();
        std::string sql = "CREATE TABLE ctrl (id INTEGER PRIMARY KEY, v TEXT);\n";
        for (unsigned cp : ControlCharacters())
            sql += "INSERT INTO ctrl VALUES (" + std::to_string(cp) + ", CAST(X'" + Utf8Hex(cp) + "' AS TEXT));\n";
        ::Run({"sqlite3", "-bail", file}, sql);
        const Source source{Dialect::SQLite, {kControlTable}, {}, ::Run({"sqlite3", file, ".dump"})};
        for (const Case& k : {Case{"sqlite3 .dump into PostgreSQL", "SQLite", "PostgreSQL", 0, ""},
                              Case{"sqlite3 .dump into MariaDB", "SQLite", "MariaDB", 0, ""}})
            CheckControlCharactersArrive(source, file, k, folder);
    }
}

// A text of the source that holds a control picture (U+2400 to U+241F) keeps
// it; one that holds a control byte and its picture both cannot be carried
// through the parse tree, which writes the byte as the picture, and a NUL
// (MySQL's \0, or a NUL byte of the file) is held by no target's text: that statement is written back
// as a comment flagged with its line and the reason, the run says it needs
// manual work, and the statements beside it convert and load, never Ok
// with a changed value.
TEST(SchemaDumps, ControlPicturesOfTheSourceAreKeptOrTheirStatementIsFlagged)
{
    struct PictureCase {
        const char* label;
        const char* source;
        const char* target;
        std::string literal;
        int exitCode;
        std::string converted;  // the literal in the converted script, or why its statement is flagged
    };
    const std::string formFeedPicture = "\xE2\x90\x8C";
    const PictureCase cases[] = {
        {"picture alone", "PostgreSQL", "MariaDB", "'a" + formFeedPicture + "b'", 0, "'a" + formFeedPicture + "b'"},
        {"byte alone", "PostgreSQL", "MariaDB", "'a\fb'", 0, "'a\fb'"},
        {"picture and another byte", "PostgreSQL", "MariaDB", "'a" + formFeedPicture + "b\vc'", 0,
         "'a" + formFeedPicture + "b\vc'"},
        {"byte and its picture", "PostgreSQL", "MariaDB", "'a\f" + formFeedPicture + "b'", 2, "cannot tell them apart"},
        {"MySQL's \\Z and \\b", "MySQL", "PostgreSQL", "'a\\Zb\\bc'", 0, "'a\x1A" "b\bc'"},
        {"MySQL's \\0", "MySQL", "PostgreSQL", "'a\\0b'", 2, "a NUL character"},
        {"PostgreSQL's E'\\0'", "PostgreSQL", "MariaDB", "E'a\\000b'", 2, "a NUL character"},
        // A NUL byte of the file never reaches the grammar: psql -f loses
        // the rest of its line's piece and joins the next line there, the
        // mysql client stops the script at its line, the sqlite3 shell
        // loses the rest of its line and joins the next one, and each
        // script is read as its client reads it (ClientReading_test.cpp,
        // "a NUL byte in a psql script's line", "... in a mysql client's
        // script", "... in a SQLite script's line", each compared with the
        // client's own load).
    };
    TempDir folder;
    for (const PictureCase& k : cases) {
        SCOPED_TRACE(k.label);
        const std::string dump = "CREATE TABLE t (id integer, v text);\nINSERT INTO t VALUES (1, " + k.literal +
                                 ");\nINSERT INTO t VALUES (2, 'beside');\n";
        const Conversion c = Convert(folder, dump, k.source, k.target);
        EXPECT_EQ(c.exitCode, k.exitCode) << c.screen;
        if (k.exitCode == 0) {
            EXPECT_NE(c.script.find("VALUES (1, " + k.converted + ")"), std::string::npos) << c.script;
            continue;
        }
        EXPECT_NE(c.screen.find("line 2 - statement not converted: it holds"), std::string::npos) << c.screen;
        EXPECT_NE(c.screen.find(k.converted), std::string::npos) << c.screen;
        EXPECT_NE(c.script.find("-- Unconverted statement (line 2), needs manual work: it holds"), std::string::npos) << c.script;
        EXPECT_EQ(c.script.find("INSERT INTO `t` VALUES (1"), std::string::npos) << c.script;
        EXPECT_EQ(c.script.find("INSERT INTO \"t\" VALUES (1"), std::string::npos) << c.script;
        // The rest of the script loads.
        const std::string db = Unique("pictures_");
        if (std::string(k.target) == "PostgreSQL") {
            PgServer& pg = PgServer::instance();
            pg.query("DROP DATABASE IF EXISTS " + db + ";");
            pg.query("CREATE DATABASE " + db + ";");
            EXPECT_EQ(pg.psql(c.script, db).exitCode, 0) << c.script;
            EXPECT_EQ(pg.query("SELECT id || '|' || v FROM t;", db), "2|beside");
            pg.query("DROP DATABASE " + db + ";");
        } else {
            MariaDbServer& my = MariaDbServer::instance();
            my.query("DROP DATABASE IF EXISTS " + db + "; CREATE DATABASE " + db + " CHARACTER SET utf8mb4;");
            EXPECT_EQ(my.mysql(c.script, db).exitCode, 0) << c.script;
            EXPECT_EQ(my.query("SELECT CONCAT(id, '|', v) FROM t;", db), "2|beside");
            my.query("DROP DATABASE " + db + ";");
        }
    }
}

// The words that carry characters through the conversion (U+FFFE, U+FFFF,
// the data-link escape 0x10, the control bytes) are words a source could
// spell: spelt in a script's values and names, in any case, they arrive as
// written, beside the characters they stand for.
TEST(SchemaDumps, MarkerWordsOfTheSourceArriveAsWritten)
{
    const std::vector<std::string> values = {
        "MORVANE_NONCHARACTER_FFFE_REPLACER", "MORVANE_NONCHARACTER_FFFF_REPLACER",
        "MORVANE_DATA_LINK_ESCAPE_REPLACER",  "MORVANE_CONTROL_BYTE_0C_REPLACER",
        "MORVANE_SOURCE_LETTER_M_REPLACER",   "morvane_source_letter_m_replacer",
        "MORVANE_NUL_BYTE_REPLACER",          "Morvane_nul_byte_replacer",
        "morvane_nonCHARACTER_fffe_replacer", "a\xEF\xBF\xBE" "MORVANE_NONCHARACTER_FFFE_REPLACER\x10" "b",
    };
    struct Direction {
        const char* source;
        const char* target;
    };
    TempDir folder;
    for (const Direction& d : {Direction{"PostgreSQL", "MariaDB"}, Direction{"MySQL", "PostgreSQL"}}) {
        SCOPED_TRACE(std::string(d.source) + " into " + d.target);
        const bool toPg = std::string(d.target) == "PostgreSQL";
        // A bare column name that spells the words' beginning, which
        // PostgreSQL folds to lower case.
        std::string dump = "CREATE TABLE t (id integer, MORVANE_v text);\n";
        std::string expected;
        for (size_t i = 0; i < values.size(); ++i) {
            std::string literal;
            for (char c : values[i])
                literal += c == '\'' ? std::string("''") : std::string(1, c);
            dump += "INSERT INTO t VALUES (" + std::to_string(i + 1) + ", '" + literal + "');\n";
            static const char digits[] = "0123456789ABCDEF";
            std::string hex;
            for (unsigned char c : values[i])
                hex += std::string(1, digits[c >> 4]) + digits[c & 0xF];
            expected += (expected.empty() ? "" : "\n") + std::to_string(i + 1) + "|" + hex;
        }
        const Conversion c = Convert(folder, dump, d.source, d.target);
        EXPECT_EQ(c.exitCode, 0) << c.screen;
        const std::string db = Unique("marker_words_");
        if (toPg) {
            PgServer& pg = PgServer::instance();
            pg.query("DROP DATABASE IF EXISTS " + db + ";");
            pg.query("CREATE DATABASE " + db + ";");
            ASSERT_EQ(pg.psql(c.script, db).exitCode, 0) << c.script;
            EXPECT_EQ(pg.query("SELECT id || '|' || upper(encode(convert_to(\"MORVANE_v\", 'UTF8'), 'hex')) FROM t ORDER BY id;", db),
                      expected);
            pg.query("DROP DATABASE " + db + ";");
        } else {
            MariaDbServer& my = MariaDbServer::instance();
            my.query("DROP DATABASE IF EXISTS " + db + "; CREATE DATABASE " + db + " CHARACTER SET utf8mb4;");
            ASSERT_EQ(my.mysql(c.script, db).exitCode, 0) << c.script;
            EXPECT_EQ(my.query("SELECT CONCAT(id, '|', hex(morvane_v)) FROM t ORDER BY id;", db), expected);
            my.query("DROP DATABASE " + db + ";");
        }
    }
}

// pg_dump writes the columns key, index and alter bare (PostgreSQL reserves
// none of them) and unsigned, auto_increment and unlock (no words of it),
// and sqlite3's .dump the columns key and end, unsigned, auto_increment and
// unlock; the MySQL family's `KEY name (columns)` starts as such a column
// would. Each dump, converted into both families and imported by VQImLA as
// a user runs it, brings every table with its rows, its keys and indexes.
TEST(SchemaDumps, ColumnsNamedKeyIndexAndEndArriveWithTheirRowsThroughTheImport)
{
    TempDir folder;
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string pgSource = Unique("dump_kw_pg_");
    pg.query("DROP DATABASE IF EXISTS " + pgSource + ";");
    pg.query("CREATE DATABASE " + pgSource + ";");
    const ProcessResult built = pg.psql(
        "CREATE TABLE kv (key character varying(40) PRIMARY KEY, index integer, value text);\n"
        "CREATE INDEX kv_index ON kv (index, key);\n"
        "INSERT INTO kv VALUES ('a', 1, 'x'), ('b''q', NULL, NULL), ('c', 3, 'KEY k (v)');\n"
        "CREATE TABLE kw (id integer PRIMARY KEY, key character varying(20) NOT NULL UNIQUE, index numeric(10,2));\n"
        "INSERT INTO kw VALUES (1, 'one', 1.5), (2, 'two', NULL);\n"
        "CREATE TABLE w2 (alter serial PRIMARY KEY, unsigned integer DEFAULT 7 CHECK (unsigned >= 0),\n"
        "  auto_increment character varying(20) NOT NULL UNIQUE, unlock character varying(40) REFERENCES kv (key));\n"
        "COMMENT ON COLUMN w2.alter IS 'the alter column';\n"
        "INSERT INTO w2 (unsigned, auto_increment, unlock) VALUES (1, 'a', 'a'), (DEFAULT, 'b''q', NULL);\n"
        "CREATE INDEX w2_u ON w2 (unlock, unsigned);\n",
        pgSource);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const std::string pgDump = ::Run({Program("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
                                    pg.user(), "--no-owner", pgSource});
    // The dump names them bare, as a user's dump does.
    ASSERT_NE(pgDump.find("    key character varying(40) NOT NULL,\n    index integer,"), std::string::npos) << pgDump;
    ASSERT_NE(pgDump.find("    alter integer NOT NULL,\n    unsigned integer DEFAULT 7,"), std::string::npos) << pgDump;
    ASSERT_NE(pgDump.find("OWNED BY public.w2.alter;"), std::string::npos) << pgDump;
    const std::string lite = (folder / "kv.db").string();
    ::Run({"sqlite3", "-bail", lite},
        "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT);\n"
        "INSERT INTO kv VALUES ('a', '1'), ('b', NULL);\n"
        "CREATE TABLE ev (id int, end int, key varchar(10));\n"
        "CREATE INDEX ev_end ON ev (end, key);\n"
        "INSERT INTO ev VALUES (1, 2, 'k'), (2, NULL, NULL);\n"
        "CREATE TABLE uw (id int, unsigned INTEGER, auto_increment TEXT, unlock REAL);\n"
        "CREATE INDEX uw_u ON uw (unsigned, auto_increment);\n"
        "INSERT INTO uw VALUES (1, 2, 'a', 1.5), (2, NULL, NULL, NULL);\n");
    const std::string liteDump = ::Run({"sqlite3", lite, ".dump"});
    ASSERT_NE(liteDump.find("CREATE TABLE ev (id int, end int, key varchar(10));"), std::string::npos) << liteDump;
    ASSERT_NE(liteDump.find("CREATE TABLE uw (id int, unsigned INTEGER,"), std::string::npos) << liteDump;

    struct Dump {
        Dialect dialect;
        const char* name;  // as /SOURCE= spells it
        const std::string& dump;
        std::string where;
        std::vector<Table> tables;
    };
    const Dump sources[] = {
        {Dialect::PostgreSQL, "PostgreSQL", pgDump, pgSource,
         {{"kv", {{"key", Kind::Text}, {"index", Kind::Int}, {"value", Kind::Text}}},
          {"kw", {{"id", Kind::Int}, {"key", Kind::Text}, {"index", Kind::Dec}}},
          {"w2", {{"alter", Kind::Int}, {"unsigned", Kind::Int}, {"auto_increment", Kind::Text}, {"unlock", Kind::Text}}}}},
        {Dialect::SQLite, "SQLite", liteDump, lite,
         {{"kv", {{"key", Kind::Text}, {"value", Kind::Text}}},
          {"ev", {{"id", Kind::Int}, {"end", Kind::Int}, {"key", Kind::Text}}},
          {"uw", {{"id", Kind::Int}, {"unsigned", Kind::Int}, {"auto_increment", Kind::Text}, {"unlock", Kind::Dec}}}}},
    };
    int n = 0;
    for (const Dump& source : sources) {
        for (const bool toPg : {true, false}) {
            SCOPED_TRACE(std::string(source.name) + (toPg ? " into PostgreSQL" : " into MariaDB"));
            const fs::path run = folder / ("run" + std::to_string(++n));
            fs::create_directories(run / "in");
            std::ofstream(run / "in" / "kw.sql", std::ios::binary) << source.dump;
            const std::string db = Unique("dump_kw_into_") + "_" + std::to_string(n);
            std::vector<std::string> args = {"/SOURCE=" + std::string(source.name), "/TH=127.0.0.1", "/TD=" + db,
                                             "/F=" + (run / "in" / "kw.sql").string()};
            std::vector<std::string> env;
            fs::path out;
            if (toPg) {
                pg.query("CREATE DATABASE " + db + ";");
                out = morvane::testing::MakeRunFolder(run, "", "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n");
                args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
            } else {
                morvane::testing::MakeMariaDbAccount(my, "kw_writer", "Kw'pass1", {db});
                out = morvane::testing::MakeRunFolder(run, "", "[mariadb]\nPORT=" + std::to_string(my.port()) + "\n");
                args.insert(args.end(), {"/TARGET=MariaDB", "/TU=kw_writer"});
                env.push_back("MORVANE_TARGET_PASSWORD=Kw'pass1");
            }
            args.push_back("/DIR=" + out.string() + "/");
            const ProcessResult converted = morvane::testing::RunIn(run, "Morvane", args, env);
            const std::string script = fs::exists(out / "kw.sql") ? readFile(out / "kw.sql") : std::string();
            EXPECT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted) << script;
            EXPECT_EQ(script.find("Unconverted statement"), std::string::npos) << script;
            const ProcessResult imported = morvane::testing::RunIn(
                out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"},
                env);
            EXPECT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported) << script;
            const Dialect target = toPg ? Dialect::PostgreSQL : Dialect::MariaDB;
            for (const Table& t : source.tables) {
                const std::string expected = Rows(source.dialect, source.where, "", t, false);
                EXPECT_GT(Lines(expected), 2) << t.name;
                EXPECT_EQ(Rows(target, db, "", t, false), expected) << t.name << "\n" << script;
            }
            // The key and the index came along: a second row of the same
            // key is refused.
            const std::string again = toPg ? "INSERT INTO kv (key) VALUES ('a');" : "INSERT INTO kv (`key`) VALUES ('a');";
            EXPECT_NE((toPg ? pg.psql(again, db) : my.mysql(again, db)).exitCode, 0) << script;
            const std::string indexes =
                toPg ? pg.query("SELECT count(*) FROM pg_indexes WHERE schemaname = 'public' AND indexname NOT LIKE '%pkey'", db)
                     : my.query("SELECT count(DISTINCT index_name) FROM information_schema.statistics WHERE table_schema = '" + db +
                                "' AND index_name <> 'PRIMARY'");
            EXPECT_EQ(indexes, source.dialect == Dialect::PostgreSQL ? "4" : "2") << script;
            // The serial column alter goes on from the rows it holds, and
            // its check and its foreign key hold.
            if (source.dialect == Dialect::PostgreSQL) {
                const std::string next = toPg ? "INSERT INTO w2 (auto_increment) VALUES ('c');"
                                              : "INSERT INTO w2 (`auto_increment`) VALUES ('c');";
                EXPECT_EQ((toPg ? pg.psql(next, db) : my.mysql(next, db)).exitCode, 0) << script;
                EXPECT_EQ(toPg ? pg.query("SELECT alter || '|' || unsigned FROM w2 WHERE auto_increment = 'c'", db)
                               : my.query("SELECT concat(`alter`, '|', `unsigned`) FROM w2 WHERE `auto_increment` = 'c'", db),
                          "3|7")
                    << script;
                const char* const refused[][2] = {
                    {"INSERT INTO w2 (unsigned, auto_increment) VALUES (-1, 'd');",
                     "INSERT INTO w2 (`unsigned`, `auto_increment`) VALUES (-1, 'd');"},
                    {"INSERT INTO w2 (auto_increment, unlock) VALUES ('e', 'nosuch');",
                     "INSERT INTO w2 (`auto_increment`, `unlock`) VALUES ('e', 'nosuch');"}};
                for (const auto& r : refused)
                    EXPECT_NE((toPg ? pg.psql(r[0], db) : my.mysql(r[1], db)).exitCode, 0) << r[toPg ? 0 : 1] << "\n" << script;
            }
            if (toPg)
                pg.query("DROP DATABASE " + db + ";");
            else
                my.query("DROP DATABASE " + db + ";");
        }
    }
    pg.query("DROP DATABASE " + pgSource + ";");
}
