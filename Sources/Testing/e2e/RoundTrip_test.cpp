// A real PostgreSQL 15 database migrated into MariaDB and back by the
// programs a user runs: bin/Morvane reads the source over its ODBC driver
// and writes the DDL, the data files and morvane_all.sh, bin/VQImLA runs
// that script with the real clients (mariadb, psql) into a throwaway server.
// Each end is compared with the one before it: the catalogue (tables,
// columns in order with the types of the documented mapping, NOT NULL,
// keys, foreign keys, check constraints, indexes, the view) and every row,
// as an md5 of a canonical text that each server computes itself, by key.
//
// The target logins need a password made for this run: it reaches the
// programs only through the environment and the owner-only password
// script, and must stand on no process's command line and in no other file.
#include "support/Catalogues.h"
#include "support/DbServers.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;
// A literal of both dialects: the texts put into SQL here hold no
// backslash, the one character the two read differently.
using morvane::testing::Literal;

namespace {

using morvane::testing::kPsqlOdbc;
using morvane::testing::kMariaDbOdbc;
const char* kRole = "morvane_rt";

// The documented type mapping as each end's catalogue spells it: the
// source, its MariaDB copy, the PostgreSQL copy of that copy. "AUTO" marks
// a column the target numbers itself (serial, identity, AUTO_INCREMENT).
struct ColumnRow {
    const char* column;
    const char* source;
    const char* mariadb;
    const char* back;
};
const ColumnRow kColumns[] = {
    {"customers.customer_id", "integer NOT NULL AUTO", "int(11) NOT NULL AUTO", "integer NOT NULL AUTO"},
    {"customers.code", "character(8) NOT NULL", "char(8) NOT NULL", "character(8) NOT NULL"},
    {"customers.name", "character varying(100) NOT NULL", "varchar(100) NOT NULL", "character varying(100) NOT NULL"},
    {"customers.email", "character varying(120)", "varchar(120)", "character varying(120)"},
    {"customers.note", "text", "longtext", "text"},
    {"customers.active", "boolean NOT NULL", "tinyint(1) NOT NULL", "boolean NOT NULL"},
    {"customers.born", "date", "date", "date"},
    {"customers.created", "timestamp without time zone NOT NULL", "datetime(6) NOT NULL",
     "timestamp(6) without time zone NOT NULL"},
    {"docs.doc_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"docs.tags", "text[]", "longtext", "text"},
    {"docs.body", "tsvector", "longtext", "text"},
    {"employees.employee_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"employees.name", "character varying(60) NOT NULL", "varchar(60) NOT NULL", "character varying(60) NOT NULL"},
    {"employees.reports_to", "integer", "int(11)", "integer"},
    {"extremes.id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"extremes.t6", "time(6) without time zone", "time(6)", "time(6) without time zone"},
    {"extremes.t3", "time(3) without time zone", "time(3)", "time(3) without time zone"},
    {"extremes.ts6", "timestamp(6) without time zone", "datetime(6)", "timestamp(6) without time zone"},
    {"extremes.ts3", "timestamp(3) without time zone", "datetime(3)", "timestamp(3) without time zone"},
    {"extremes.d", "date", "date", "date"},
    {"extremes.n", "numeric(38,10)", "decimal(38,10)", "numeric(38,10)"},
    {"extremes.i", "bigint", "bigint(20)", "bigint"},
    {"extremes.s", "smallint", "smallint(6)", "smallint"},
    {"extremes.f", "double precision", "double", "double precision"},
    {"extremes.r", "real", "float", "real"},
    {"extremes.b", "boolean", "tinyint(1)", "boolean"},
    {"extremes.c", "character(4)", "char(4)", "character(4)"},
    {"extremes.v", "character varying(40)", "varchar(40)", "character varying(40)"},
    {"extremes.tx", "text", "longtext", "text"},
    {"extremes.bin", "bytea", "longblob", "bytea"},
    {"members.member_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"members.team_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"moods.mood_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"moods.m", "mood NOT NULL", "enum('sad','ok','it''s fine') NOT NULL", "character varying(9) NOT NULL"},
    {"moods.code", "short_code", "varchar(10) NOT NULL", "character varying(10) NOT NULL"},
    {"moods.day", "date", "date", "date"},
    {"moods.label", "text", "longtext", "text"},
    {"moods.amount", "numeric(10,2)", "decimal(10,2)", "numeric(10,2)"},
    {"order_lines.order_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"order_lines.line_no", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"order_lines.product_id", "bigint NOT NULL", "bigint(20) NOT NULL", "bigint NOT NULL"},
    {"order_lines.quantity", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"order_lines.unit_price", "numeric(12,2) NOT NULL", "decimal(12,2) NOT NULL", "numeric(12,2) NOT NULL"},
    {"orders.order_id", "integer NOT NULL AUTO", "int(11) NOT NULL AUTO", "integer NOT NULL AUTO"},
    {"orders.customer_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"orders.ordered_at", "timestamp without time zone NOT NULL", "datetime(6) NOT NULL",
     "timestamp(6) without time zone NOT NULL"},
    {"orders.shipped", "boolean", "tinyint(1)", "boolean"},
    {"orders.comment", "character varying(200)", "varchar(200)", "character varying(200)"},
    {"products.product_id", "bigint NOT NULL AUTO", "bigint(20) NOT NULL AUTO", "bigint NOT NULL AUTO"},
    {"products.sku", "character varying(40) NOT NULL", "varchar(40) NOT NULL", "character varying(40) NOT NULL"},
    {"products.title", "text NOT NULL", "longtext NOT NULL", "text NOT NULL"},
    {"products.price", "numeric(12,2) NOT NULL", "decimal(12,2) NOT NULL", "numeric(12,2) NOT NULL"},
    {"products.weight", "double precision", "double", "double precision"},
    {"products.stock", "bigint", "bigint(20)", "bigint"},
    {"products.small_count", "smallint", "smallint(6)", "smallint"},
    {"products.picture", "bytea", "longblob", "bytea"},
    {"stock.stock_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"stock.level", "stock_level NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"teams.team_id", "integer NOT NULL", "int(11) NOT NULL", "integer NOT NULL"},
    {"teams.lead_id", "integer", "int(11)", "integer"},
};

const char* kTables[] = {"customers", "docs",   "employees", "extremes", "members", "moods",
                         "order_lines", "orders", "products",  "stock",    "teams"};
const char* kView = "order_totals";

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

// The catalogues of both kinds in one line form, so that the ends compare
// as sorted lists.
struct Catalogue {
    std::vector<std::string> columns;      // "table.column type [NOT NULL] [AUTO]", in column order
    std::vector<std::string> constraints;  // "table p|u|f (columns)[ -> table (columns)]"
    std::vector<std::string> checks;       // "table"
    std::vector<std::string> indexes;      // "table [unique ](columns)", indexes behind no key
    std::vector<std::string> views;
};

Catalogue PgCatalogue(const PgServer& server, const std::string& database)
{
    Catalogue c;
    c.columns = Lines(server.query(
        "SELECT c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod)"
        " || CASE WHEN a.attnotnull THEN ' NOT NULL' ELSE '' END"
        " || CASE WHEN a.attidentity <> '' OR pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%' THEN ' AUTO' ELSE '' END"
        " FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace"
        " LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
        " WHERE n.nspname = 'public' AND c.relkind = 'r' AND a.attnum > 0 AND NOT a.attisdropped"
        " ORDER BY c.relname COLLATE \"C\", a.attnum",
        database));
    const std::string columnsOf =
        "(SELECT string_agg(a.attname, ',' ORDER BY u.ord) FROM unnest(%K) WITH ORDINALITY AS u(num, ord)"
        " JOIN pg_attribute a ON a.attrelid = %R AND a.attnum = u.num)";
    auto cols = [&](const std::string& keys, const std::string& rel) {
        std::string text = columnsOf;
        text.replace(text.find("%K"), 2, keys);
        text.replace(text.find("%R"), 2, rel);
        return text;
    };
    c.constraints = Sorted(Lines(server.query(
        "SELECT t.relname || ' ' || con.contype::text || ' (' || " + cols("con.conkey", "con.conrelid") +
            " || ')' || CASE WHEN con.contype = 'f' THEN ' -> ' || r.relname || ' (' || " +
            cols("con.confkey", "con.confrelid") +
            " || ')' ELSE '' END"
            " FROM pg_constraint con JOIN pg_class t ON t.oid = con.conrelid"
            " JOIN pg_namespace n ON n.oid = t.relnamespace LEFT JOIN pg_class r ON r.oid = con.confrelid"
            " WHERE n.nspname = 'public' AND con.contype IN ('p', 'u', 'f')",
        database)));
    c.checks = Sorted(Lines(server.query(
        "SELECT t.relname FROM pg_constraint con JOIN pg_class t ON t.oid = con.conrelid"
        " JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = 'public' AND con.contype = 'c'",
        database)));
    c.indexes = Sorted(Lines(server.query(
        "SELECT t.relname || ' ' || CASE WHEN ix.indisunique THEN 'unique ' ELSE '' END || '(' || " +
            cols("ix.indkey::int2[]", "ix.indrelid") +
            " || ')' FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid"
            " JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = 'public'"
            " AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = ix.indexrelid"
            " AND k.contype IN ('p', 'u'))",
        database)));
    c.views = Lines(server.query("SELECT viewname FROM pg_views WHERE schemaname = 'public' ORDER BY 1", database));
    return c;
}

Catalogue MariaDbCatalogue(const MariaDbServer& server, const std::string& database)
{
    Catalogue c;
    const std::string schema = Literal(database);
    c.columns = Lines(server.query(
        "SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME, ' ', COLUMN_TYPE, IF(IS_NULLABLE = 'NO', ' NOT NULL', ''),"
        " IF(EXTRA LIKE '%auto_increment%', ' AUTO', '')) FROM information_schema.COLUMNS c"
        " WHERE TABLE_SCHEMA = " + schema + " AND EXISTS (SELECT 1 FROM information_schema.TABLES t"
        " WHERE t.TABLE_SCHEMA = c.TABLE_SCHEMA AND t.TABLE_NAME = c.TABLE_NAME AND t.TABLE_TYPE = 'BASE TABLE')"
        " ORDER BY BINARY TABLE_NAME, ORDINAL_POSITION"));
    c.constraints = Sorted(Lines(server.query(
        "SELECT CONCAT(c.TABLE_NAME, ' ', CASE c.CONSTRAINT_TYPE WHEN 'PRIMARY KEY' THEN 'p' WHEN 'UNIQUE' THEN 'u'"
        " ELSE 'f' END, ' (', GROUP_CONCAT(k.COLUMN_NAME ORDER BY k.ORDINAL_POSITION), ')',"
        " IF(c.CONSTRAINT_TYPE = 'FOREIGN KEY', CONCAT(' -> ', MAX(k.REFERENCED_TABLE_NAME), ' (',"
        " GROUP_CONCAT(k.REFERENCED_COLUMN_NAME ORDER BY k.ORDINAL_POSITION), ')'), ''))"
        " FROM information_schema.TABLE_CONSTRAINTS c JOIN information_schema.KEY_COLUMN_USAGE k"
        " ON k.CONSTRAINT_SCHEMA = c.CONSTRAINT_SCHEMA AND k.TABLE_NAME = c.TABLE_NAME"
        " AND k.CONSTRAINT_NAME = c.CONSTRAINT_NAME WHERE c.CONSTRAINT_SCHEMA = " + schema +
        " AND c.CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY')"
        " GROUP BY c.TABLE_NAME, c.CONSTRAINT_NAME, c.CONSTRAINT_TYPE")));
    c.checks = Sorted(Lines(server.query("SELECT TABLE_NAME FROM information_schema.CHECK_CONSTRAINTS"
                                         " WHERE CONSTRAINT_SCHEMA = " + schema)));
    // The indexes behind no primary key or unique constraint.
    c.indexes = Sorted(Lines(server.query(
        "SELECT CONCAT(s.TABLE_NAME, ' ', IF(MAX(s.NON_UNIQUE) = 0, 'unique ', ''), '(',"
        " GROUP_CONCAT(s.COLUMN_NAME ORDER BY s.SEQ_IN_INDEX), ')') FROM information_schema.STATISTICS s"
        " WHERE s.TABLE_SCHEMA = " + schema + " AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c"
        " WHERE c.CONSTRAINT_SCHEMA = s.TABLE_SCHEMA AND c.TABLE_NAME = s.TABLE_NAME"
        " AND c.CONSTRAINT_NAME = s.INDEX_NAME AND c.CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE'))"
        " GROUP BY s.TABLE_NAME, s.INDEX_NAME")));
    c.views = Lines(server.query("SELECT TABLE_NAME FROM information_schema.VIEWS WHERE TABLE_SCHEMA = " + schema +
                                 " ORDER BY 1"));
    return c;
}

// The canonical text of one value, written in each server's SQL by the
// column's type there: NULL stays NULL (and becomes "N" below), numbers in
// their plain form, floating point at fifteen decimals, booleans 1/0,
// fixed-length text without its padding (MariaDB never returns it), binary
// as lower-case hex, times to the microsecond.
std::string PgCanonical(const std::string& column, const std::string& type)
{
    const std::string c = "\"" + column + "\"";
    if (type == "boolean")
        return "CASE WHEN " + c + " THEN '1' WHEN NOT " + c + " THEN '0' END";
    if (type.rfind("character(", 0) == 0)
        return "rtrim(" + c + ")";
    if (type == "double precision" || type == "real")
        return c + "::numeric(38,15)::text";
    if (type == "bytea")
        return "encode(" + c + ", 'hex')";
    if (type == "date")
        return "to_char(" + c + ", 'YYYY-MM-DD')";
    if (type.rfind("timestamp", 0) == 0)
        return "to_char(" + c + ", 'YYYY-MM-DD HH24:MI:SS.US')";
    if (type.rfind("time", 0) == 0)
        return "to_char(" + c + "::interval, 'HH24:MI:SS.US')";
    return c + "::text";
}

std::string MariaDbCanonical(const std::string& column, const std::string& type)
{
    const std::string c = "`" + column + "`";
    if (type.rfind("char(", 0) == 0)
        return "RTRIM(" + c + ")";
    if (type == "double" || type == "float")
        return "CAST(CAST(" + c + " AS DECIMAL(38,15)) AS CHAR)";
    if (type.find("blob") != std::string::npos || type.find("binary") != std::string::npos)
        return "LOWER(HEX(" + c + "))";
    if (type == "date")
        return "DATE_FORMAT(" + c + ", '%Y-%m-%d')";
    if (type.rfind("datetime", 0) == 0 || type.rfind("timestamp", 0) == 0)
        return "DATE_FORMAT(" + c + ", '%Y-%m-%d %H:%i:%s.%f')";
    if (type.rfind("time", 0) == 0)
        return "TIME_FORMAT(" + c + ", '%H:%i:%s.%f')";
    return "CAST(" + c + " AS CHAR)";
}

// The columns of one object of the public schema (PostgreSQL) or of the
// database (MariaDB) with their catalogue types, in order.
std::vector<std::pair<std::string, std::string>> PgColumns(const PgServer& server, const std::string& database,
                                                           const std::string& object)
{
    return morvane::testing::PgColumns(server, database, "public", object);
}

using morvane::testing::MariaDbColumns;

// One line per row: the key, then the md5 of the row's canonical values.
// The view has no key: its rows go by their first two columns.
std::vector<std::string> PgRows(const PgServer& server, const std::string& database, const std::string& object,
                                int keyColumns)
{
    const auto columns = PgColumns(server, database, object);
    std::string key, values, order;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string value = "coalesce(md5(" + PgCanonical(columns[i].first, columns[i].second) + "), 'N')";
        values += (i ? ", " : "") + value;
        if (static_cast<int>(i) < keyColumns) {
            key += std::string(i ? " || ',' || " : "") + "\"" + columns[i].first + "\"::text";
            order += std::string(i ? ", " : "") + "\"" + columns[i].first + "\"";
        }
    }
    return Lines(server.query("SELECT " + key + " || ' ' || md5(concat_ws(',', " + values + ")) FROM public.\"" +
                                  object + "\" ORDER BY " + order,
                              database));
}

std::vector<std::string> MariaDbRows(const MariaDbServer& server, const std::string& database,
                                     const std::string& object, int keyColumns)
{
    const auto columns = MariaDbColumns(server, database, object);
    std::string key, values, order;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string value = "COALESCE(MD5(" + MariaDbCanonical(columns[i].first, columns[i].second) + "), 'N')";
        values += (i ? ", " : "") + value;
        if (static_cast<int>(i) < keyColumns) {
            key += (i ? ", ',', " : "") + std::string("`") + columns[i].first + "`";
            order += std::string(i ? ", " : "") + "`" + columns[i].first + "`";
        }
    }
    return Lines(server.query("SELECT CONCAT(" + key + ", ' ', MD5(CONCAT_WS(',', " + values + "))) FROM `" +
                                  object + "` ORDER BY " + order,
                              database));
}

int KeyColumns(const std::string& object) { return object == "order_lines" || object == kView ? 2 : 1; }

// Every command line of every process, read again and again while the
// programs run, looking for the password.
class ArgvWatch {
public:
    explicit ArgvWatch(std::string secret) : secret_(std::move(secret))
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                std::error_code error;
                for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
                    // Plain reads: a process may end in the middle of one.
                    const int fd = ::open((it->path() / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
                    if (fd < 0)
                        continue;
                    std::string argv;
                    char buffer[4096];
                    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                        argv.append(buffer, static_cast<std::size_t>(n));
                    ::close(fd);
                    if (argv.find(secret_) != std::string::npos)
                        found_ = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~ArgvWatch() { stop(); }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    bool found() const { return found_; }

private:
    std::string secret_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> found_{false};
    std::thread thread_;
};

using morvane::testing::Step;

// Runs a command line of this test in the folder with the run's own ODBC
// configuration; the password arrives in the environment only.
Step RunIn(const fs::path& folder, const std::string& environment, const std::string& command)
{
    return morvane::testing::RunIn(folder, folder, environment, command);
}

// One migration: the converter into the folder's out/, then the import of
// the generated script under the launcher.
struct Leg {
    Step convert;
    Step import;
    std::string log;
    std::string importLog;
};

Leg Migrate(const fs::path& folder, const std::string& dsn, const std::string& sourceArgs,
            const std::string& target, const std::string& targetArgs, const std::string& launcherTarget)
{
    Leg leg;
    fs::create_directories(folder / "out");
    const std::string out = (folder / "out").string();
    leg.convert = RunIn(folder, "MORVANE_SOURCE_PASSWORD=\"$RT_SOURCE_PASSWORD\" MORVANE_TARGET_PASSWORD=\"$RT_PASSWORD\"",
                      "'" MORVANE_BIN_DIR "/Morvane' /D=" + dsn + " " + sourceArgs + " /TARGET=" + target + " " +
                          targetArgs + " /IMPS=Unix /DIR='" + out + "/'");
    if (fs::exists(folder / "out" / "morvane.log"))
        leg.log = readFile(folder / "out" / "morvane.log");
    if (!fs::exists(folder / "out" / "morvane_all.sh"))
        return leg;
    leg.import = RunIn(folder / "out", "",
                     "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out + "/morvane_all.sh' /D=" + launcherTarget + " /RPT");
    const fs::path importLog = folder / "out" / "reports" / "Import" / "import_log.html";
    if (fs::exists(importLog))
        leg.importLog = readFile(importLog);
    return leg;
}

// The leg's import once more into the target it filled: a user's rerun.
Step Reimport(const fs::path& out, const std::string& launcherTarget, std::string& importLog)
{
    const Step step = RunIn(out, "", "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" +
                                         launcherTarget + " /RPT");
    const fs::path log = out / "reports" / "Import" / "import_log.html";
    importLog = fs::exists(log) ? readFile(log) : std::string();
    return step;
}

std::string Describe(const Leg& leg)
{
    return "converter exit " + std::to_string(leg.convert.exitCode) + ":\n" + leg.convert.output + "\nlog:\n" + leg.log +
           "\nimport exit " + std::to_string(leg.import.exitCode) + ":\n" + leg.import.output;
}

// No file below the folder holds the password, but for the owner-only
// password script the import sources.
void ExpectPasswordOnlyInOwnerOnlyFiles(const fs::path& folder, const std::string& password)
{
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || readFile(entry.path()).find(password) == std::string::npos)
            continue;
        EXPECT_EQ(entry.path().filename().string().rfind("password", 0), 0u) << entry.path();
        EXPECT_EQ(entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
            << entry.path();
    }
}

// The import of one output folder run again after the last row of
// order_lines' data file was cut: the client loads the rest without an
// error, and the launcher fails that table for the row it did not load,
// in its exit code, its log and the report data; the other tables pass.
void ExpectLostRowFailsItsTable(const fs::path& out, const std::string& launcherTarget)
{
    fs::path data;
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().filename().string().size() >= 15 &&
            entry.path().filename().string().rfind("order_lines.txt") == entry.path().filename().string().size() - 15)
            data = entry.path();
    ASSERT_FALSE(data.empty()) << out;
    std::string rows = readFile(data);
    ASSERT_FALSE(rows.empty());
    rows.pop_back();
    rows.erase(rows.rfind('\n') + 1);
    std::ofstream(data, std::ios::trunc | std::ios::binary) << rows;

    const Step step = RunIn(out, "", "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" +
                                         launcherTarget + " /RPT");
    EXPECT_EQ(step.exitCode, 1) << step.output;
    const std::string log = readFile(out / "reports" / "Import" / "import_log.html");
    const std::string report = readFile(out / "reports" / "data.js");
    const std::size_t entry = report.find("\"object_name\":\"public.order_lines\"");
    ASSERT_NE(entry, std::string::npos) << report;
    const std::string lines = report.substr(entry, report.find('}', entry) - entry);
    EXPECT_NE(lines.find("\"import_status\":\"Failed\""), std::string::npos) << lines;
    EXPECT_NE(lines.find("7 rows loaded, 8 rows exported"), std::string::npos) << lines;
    const std::size_t link = lines.find("import_log.html#");
    ASSERT_NE(link, std::string::npos) << lines;
    const std::string id = lines.substr(link + 16, lines.find('"', link) - link - 16);
    const std::size_t error = log.find("<error id=\"" + id + "\">");
    ASSERT_NE(error, std::string::npos) << id << "\n" << log;
    EXPECT_NE(log.substr(error, log.find("</error>", error) - error).find("public.order_lines: 7 rows loaded, 8 rows exported"),
              std::string::npos)
        << log.substr(error, 300);
    for (const char* other : {"public.customers", "public.products", "public.orders", "public.extremes"}) {
        const std::size_t at = report.find(std::string("\"object_name\":\"") + other + "\"");
        ASSERT_NE(at, std::string::npos) << other;
        EXPECT_NE(report.substr(at, report.find('}', at) - at).find("\"import_status\":\"Ok\""), std::string::npos)
            << other << "\n" << step.output;
    }
}

} // namespace

TEST(RoundTrip, PostgreSqlToMariaDbAndBackKeepsEveryRowAndTheSchema)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string password = morvane::testing::MakePassword("Rt");
    setenv("RT_PASSWORD", password.c_str(), 1);

    // The source, made by psql from the fixture so that it is PostgreSQL's
    // own text.
    pg.query("CREATE DATABASE rt_source");
    const auto load = morvane::testing::runProcess(
        {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
         pg.user(), "-d", "rt_source", "-f", std::string(MORVANE_FIXTURES_DIR) + "/roundtrip_source.sql"});
    ASSERT_EQ(load.exitCode, 0) << load.err;

    // The logins of both targets need the run's password: a MariaDB account
    // on the loopback address, a PostgreSQL role under scram-sha-256.
    // PostgreSQL's schema becomes MariaDB's database of the same name
    // (other tests of the program make it too).
    morvane::testing::MakeMariaDbAccount(my, kRole, password, {"public"});
    morvane::testing::MakePgPasswordRole(pg, kRole, password, {"rt_back"});

    TempDir work;
    ArgvWatch watch(password);
    const std::string port = std::to_string(my.port());

    // --- PostgreSQL -> MariaDB ------------------------------------------------
    const fs::path there = work / "to-mariadb";
    fs::create_directories(there);
    std::ofstream(there / "odbcinst.ini");
    std::ofstream(there / "odbc.ini") << "[rt_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                      << pg.port() << "\nDatabase=rt_source\nUsername=" << pg.user() << "\n";
    // The target's port on the command line, as a user gives it: the
    // options file stays empty.
    std::ofstream(there / "morvane.ini");
    const Leg first = Migrate(there, "rt_source", "/U=postgres '/T=public.*' '/V=public.*'", "MariaDB",
                              "/TH=127.0.0.1:" + port + " /TD=public /TU=" + std::string(kRole), "MariaDB");
    // The source's aggregate and rule are left for manual work, as is the
    // view that calls the aggregate, to be checked by hand, and the exit
    // code says so; every table and the view converted: a run that lost an
    // object is no round trip.
    EXPECT_NE(first.convert.exitCode, 0) << Describe(first);
    ASSERT_NE(first.log.find("All 13 objects were converted, but 3 source objects or parts of them are left for "
                             "manual work (1 aggregate, 1 rule, 1 view warning)"),
              std::string::npos)
        << Describe(first);
    EXPECT_NE(first.convert.output.find("Total: 13, converted 13, failed 0"), std::string::npos) << Describe(first);
    // The objects that no rule set converts are named with their kinds.
    EXPECT_NE(first.log.find("\n  aggregate public.group_concat(text)\n  rule public.members.members_keep_zero\n"
                             "Not converted, by kind: aggregate 1, rule 1\n"),
              std::string::npos)
        << first.log;
    // The report page names them too, and counts what the run read by kind.
    {
        const fs::path data = there / "out" / "reports" / "data.js";
        const std::string report = fs::exists(data) ? readFile(data) : std::string();
        for (const char* entry : {"{\"kind\":\"aggregate\",\"object_name\":\"public.group_concat(text)\",\"note\":\"\"}",
                                  "{\"kind\":\"rule\",\"object_name\":\"public.members.members_keep_zero\",\"note\":\"\"}",
                                  "\"objects_read\":{\"aggregate\":1,\"rule\":1,\"table\":11,\"view\":2}"})
            EXPECT_NE(report.find(entry), std::string::npos) << entry << "\n" << report.substr(0, 3000);
    }
    // The view that calls the source's own aggregate is warned on.
    EXPECT_NE(first.log.find("view public.team_members calls public.group_concat(text), an aggregate of the source"),
              std::string::npos)
        << first.log;
    // The array and the full-text column become text, each with a warning.
    {
        std::size_t warnings = 0;
        for (std::size_t at = first.log.find("has no counterpart in the target"); at != std::string::npos;
             at = first.log.find("has no counterpart in the target", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 2u) << first.log;
    }
    EXPECT_EQ(first.import.exitCode, 0) << Describe(first) << first.importLog;
    EXPECT_EQ(first.importLog.find("<error id="), std::string::npos) << first.importLog;

    const Catalogue source = PgCatalogue(pg, "rt_source");
    const Catalogue copy = MariaDbCatalogue(my, "public");
    std::vector<std::string> expectSource, expectCopy, expectBack;
    for (const ColumnRow& row : kColumns) {
        expectSource.push_back(std::string(row.column) + " " + row.source);
        expectCopy.push_back(std::string(row.column) + " " + row.mariadb);
        expectBack.push_back(std::string(row.column) + " " + row.back);
    }
    ASSERT_EQ(Joined(source.columns), Joined(expectSource)) << "the fixture's own catalogue";
    EXPECT_EQ(Joined(copy.columns), Joined(expectCopy));
    EXPECT_EQ(Joined(copy.constraints), Joined(source.constraints));
    // The domain's check stands on its column's table in the copy: the
    // source keeps it on the domain.
    std::vector<std::string> expectChecks = source.checks;
    expectChecks.push_back("stock");
    expectChecks = Sorted(expectChecks);
    EXPECT_EQ(Joined(copy.checks), Joined(expectChecks));
    // Defaults that are casts arrive as the expressions they stand for.
    EXPECT_EQ(my.query("SELECT GROUP_CONCAT(CONCAT(COLUMN_NAME, ' ', COALESCE(COLUMN_DEFAULT, 'none'))"
                       " ORDER BY ORDINAL_POSITION SEPARATOR '\\n') FROM information_schema.COLUMNS"
                       " WHERE TABLE_SCHEMA = 'public' AND TABLE_NAME = 'moods'"),
              "mood_id none\nm 'ok'\ncode none\nday curdate()\nlabel 'a'\namount 0.00");
    EXPECT_NO_THROW(my.query("INSERT INTO moods (mood_id, code) VALUES (9, 'n'); DELETE FROM moods WHERE mood_id = 9",
                             "public"));
    EXPECT_EQ(my.query("SELECT CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = 'public'"
                       " AND TABLE_NAME = 'stock'"),
              "`level` >= 0");
    for (const std::string& index : source.indexes)
        EXPECT_NE(std::find(copy.indexes.begin(), copy.indexes.end(), index), copy.indexes.end())
            << index << "\nin MariaDB:\n" << Joined(copy.indexes);
    EXPECT_EQ(Joined(copy.views), Joined(source.views));

    std::map<std::string, std::vector<std::string>> sourceRows;
    for (const char* object : kTables) {
        sourceRows[object] = PgRows(pg, "rt_source", object, KeyColumns(object));
        EXPECT_EQ(Joined(MariaDbRows(my, "public", object, KeyColumns(object))), Joined(sourceRows[object]))
            << object;
    }
    sourceRows[kView] = PgRows(pg, "rt_source", kView, KeyColumns(kView));
    // The comparisons below are only as good as the rows they see.
    EXPECT_EQ(sourceRows["customers"].size(), 7u);
    EXPECT_EQ(sourceRows["products"].size(), 5u);
    EXPECT_EQ(sourceRows["orders"].size(), 5u);
    EXPECT_EQ(sourceRows["order_lines"].size(), 8u);
    EXPECT_EQ(sourceRows["extremes"].size(), 4u);
    EXPECT_EQ(sourceRows[kView].size(), 5u);
    if (!copy.views.empty()) {
        EXPECT_EQ(Joined(MariaDbRows(my, "public", kView, KeyColumns(kView))), Joined(sourceRows[kView]));
    }
    EXPECT_EQ(sourceRows["employees"].size(), 4u);

    // A rerun of the leg into the database it filled replaces what the
    // first run wrote (tables that keys and the view depend on included):
    // it exits 0 and leaves the same catalogue and rows.
    {
        std::string log;
        const Step again = Reimport(there / "out", "MariaDB", log);
        EXPECT_EQ(again.exitCode, 0) << again.output << log;
        EXPECT_EQ(log.find("<error id="), std::string::npos) << log;
        const Catalogue rerun = MariaDbCatalogue(my, "public");
        EXPECT_EQ(Joined(rerun.columns), Joined(copy.columns));
        EXPECT_EQ(Joined(rerun.constraints), Joined(copy.constraints));
        EXPECT_EQ(Joined(rerun.views), Joined(copy.views));
        for (const char* object : kTables)
            EXPECT_EQ(Joined(MariaDbRows(my, "public", object, KeyColumns(object))), Joined(sourceRows[object]))
                << object;
    }

    // --- MariaDB -> PostgreSQL ------------------------------------------------
    // A table of MariaDB's own defaults joins the copy: expressions, which
    // the server reports bare, beside literals it reports quoted, and an
    // ON UPDATE clause, which PostgreSQL keeps by a trigger.
    my.query("CREATE TABLE stamps (id INT PRIMARY KEY,"
             " made DATETIME(6) NOT NULL DEFAULT current_timestamp(6),"
             " changed TIMESTAMP NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),"
             " day DATE DEFAULT curdate(), token CHAR(36) DEFAULT uuid(), label VARCHAR(20) DEFAULT 'it''s',"
             " literal VARCHAR(20) DEFAULT 'uuid()');"
             " INSERT INTO stamps (id) VALUES (1);"
             // Key names that MariaDB keeps per table and PostgreSQL per schema.
             " CREATE TABLE tags_a (id INT PRIMARY KEY, label VARCHAR(20), UNIQUE KEY u (label), KEY k (id, label));"
             " CREATE TABLE tags_b (id INT PRIMARY KEY, label VARCHAR(20), UNIQUE KEY u (label), KEY k (id, label));"
             " INSERT INTO tags_a VALUES (1, 'x'); INSERT INTO tags_b VALUES (1, 'x');",
             "public");
    // The copy is read as the account that wrote it, with the same password.
    setenv("RT_SOURCE_PASSWORD", password.c_str(), 1);
    const fs::path back = work / "to-postgresql";
    fs::create_directories(back);
    std::ofstream(back / "odbcinst.ini");
    std::ofstream(back / "odbc.ini") << "[rt_copy]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort=" << port
                                     << "\nDatabase=public\n";
    std::ofstream(back / "morvane.ini");
    const Leg second = Migrate(back, "rt_copy", "/U=" + std::string(kRole) + " '/T=public.*' '/V=public.*'",
                               "PostgreSQL",
                               "/TVER=15 /TH=127.0.0.1:" + std::to_string(pg.port()) + " /TD=rt_back /TU=" +
                                   std::string(kRole),
                               "PostgreSQL");
    ASSERT_EQ(second.convert.exitCode, 0) << Describe(second);
    EXPECT_NE(second.convert.output.find("Total: 16, converted 16, failed 0"), std::string::npos) << Describe(second);
    // The clause is converted, so it is not named for manual work.
    EXPECT_EQ(second.log.find("on update current_timestamp(), which is not converted"), std::string::npos)
        << second.log;
    // A key name taken in the target schema is renamed, in the log and in
    // the report beside its table.
    {
        const fs::path data = back / "out" / "reports" / "data.js";
        const std::string report = fs::exists(data) ? readFile(data) : std::string();
        EXPECT_NE(report.find("u is named u_2 in the target"), std::string::npos) << report.substr(0, 2000);
        EXPECT_NE(second.log.find("is named u_2: the name is taken in the target schema"), std::string::npos)
            << second.log;
    }
    EXPECT_EQ(second.import.exitCode, 0) << Describe(second) << second.importLog;
    EXPECT_EQ(second.importLog.find("<error id="), std::string::npos) << second.importLog;

    const Catalogue returned = PgCatalogue(pg, "rt_back");
    // The tables made on the MariaDB side are checked on their own.
    auto withoutStamps = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.rfind("stamps", 0) != 0 && line.rfind("tags_", 0) != 0)
                kept.push_back(line);
        return kept;
    };
    for (const char* key : {"tags_a u (label)", "tags_b u (label)"})
        EXPECT_NE(std::find(returned.constraints.begin(), returned.constraints.end(), key), returned.constraints.end())
            << key << "\n" << Joined(returned.constraints);
    for (const char* index : {"tags_a (id,label)", "tags_b (id,label)"})
        EXPECT_NE(std::find(returned.indexes.begin(), returned.indexes.end(), index), returned.indexes.end())
            << index << "\n" << Joined(returned.indexes);
    EXPECT_EQ(pg.query("SELECT (SELECT count(*) FROM public.tags_a) + (SELECT count(*) FROM public.tags_b)", "rt_back"),
              "2");
    EXPECT_EQ(Joined(withoutStamps(returned.columns)), Joined(expectBack));
    EXPECT_EQ(Joined(withoutStamps(returned.constraints)), Joined(source.constraints));
    // MariaDB's defaults by PostgreSQL's spelling of each.
    EXPECT_EQ(pg.query("SELECT string_agg(a.attname || ' ' || pg_get_expr(d.adbin, d.adrelid), E'\\n' ORDER BY a.attnum)"
                       " FROM pg_attrdef d JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum"
                       " WHERE d.adrelid = 'public.stamps'::regclass",
                       "rt_back"),
              "made CURRENT_TIMESTAMP(6)\n"
              "changed CURRENT_TIMESTAMP\n"
              "day CURRENT_DATE\n"
              "token gen_random_uuid()\n"
              "label 'it''s'::character varying\n"
              "literal 'uuid()'::character varying");
    EXPECT_EQ(pg.query("SELECT count(*) FROM public.stamps WHERE id = 1 AND label = 'it''s'", "rt_back"), "1");
    EXPECT_NO_THROW(pg.query("INSERT INTO public.stamps (id) VALUES (2)", "rt_back"));
    EXPECT_EQ(pg.query("SELECT length(token) || ' ' || (made IS NOT NULL) || ' ' || literal FROM public.stamps"
                       " WHERE id = 2",
                       "rt_back"),
              "36 true uuid()");
    // An UPDATE that sets the stamped column keeps what it set; one that
    // changes another value stamps it, as MariaDB does.
    EXPECT_EQ(pg.query("UPDATE public.stamps SET changed = '2001-01-01 00:00:00' WHERE id = 2;"
                       " SELECT changed FROM public.stamps WHERE id = 2;"
                       " UPDATE public.stamps SET literal = 'moved' WHERE id = 2;"
                       " SELECT changed > '2020-01-01' FROM public.stamps WHERE id = 2",
                       "rt_back"),
              "2001-01-01 00:00:00\nt");
    // MariaDB's ENUM comes back as text with a check of its labels.
    std::vector<std::string> expectBackChecks = expectChecks;
    expectBackChecks.push_back("moods");
    EXPECT_EQ(Joined(returned.checks), Joined(Sorted(expectBackChecks)));
    EXPECT_EQ(pg.query("SELECT pg_get_expr(d.adbin, d.adrelid) FROM pg_attrdef d JOIN pg_attribute a"
                       " ON a.attrelid = d.adrelid AND a.attnum = d.adnum WHERE d.adrelid = 'public.moods'::regclass"
                       " AND a.attname = 'day'",
                       "rt_back"),
              "CURRENT_DATE");
    for (const std::string& index : source.indexes)
        EXPECT_NE(std::find(returned.indexes.begin(), returned.indexes.end(), index), returned.indexes.end())
            << index << "\nback in PostgreSQL:\n" << Joined(returned.indexes);
    // The copy comes back with the source's indexes and, for each foreign key
    // whose columns lead no index, the one MariaDB made itself when the key
    // was added (an index of the MariaDB database like any other); the run
    // writes no index of its own for a key.
    std::vector<std::string> expectIndexes = source.indexes;
    for (const char* made : {"employees (reports_to)", "members (team_id)", "teams (lead_id)"})
        expectIndexes.push_back(made);
    EXPECT_EQ(Joined(withoutStamps(returned.indexes)), Joined(Sorted(expectIndexes)));
    EXPECT_EQ(Joined(returned.views), Joined(source.views));
    for (const char* object : kTables)
        EXPECT_EQ(Joined(PgRows(pg, "rt_back", object, KeyColumns(object))), Joined(sourceRows[object])) << object;
    if (!returned.views.empty()) {
        EXPECT_EQ(Joined(PgRows(pg, "rt_back", kView, KeyColumns(kView))), Joined(sourceRows[kView]));
    }
    {
        std::string log;
        const Step again = Reimport(back / "out", "PostgreSQL", log);
        EXPECT_EQ(again.exitCode, 0) << again.output << log;
        EXPECT_EQ(log.find("<error id="), std::string::npos) << log;
        const Catalogue rerun = PgCatalogue(pg, "rt_back");
        EXPECT_EQ(Joined(rerun.columns), Joined(returned.columns));
        EXPECT_EQ(Joined(rerun.constraints), Joined(returned.constraints));
        EXPECT_EQ(Joined(rerun.views), Joined(returned.views));
        for (const char* object : kTables)
            EXPECT_EQ(Joined(PgRows(pg, "rt_back", object, KeyColumns(object))), Joined(sourceRows[object])) << object;
    }

    // Both copies go on numbering their keys where the source's sequences
    // stand: past a key handed out and deleted (customers, an identity of
    // orders) and past a sequence moved on by setval (products), never at
    // the largest copied key plus one.
    struct Next {
        const char* table;
        const char* key;
        const char* insert;
        const char* expected;  // what the source hands out next
    };
    for (const Next& next : {
             Next{"customers", "customer_id",
                  "INSERT INTO customers (code, name, created) VALUES ('N1', 'new', '2025-01-01 00:00:00')", "9"},
             Next{"products", "product_id", "INSERT INTO products (sku, title, price) VALUES ('N-1', 'new', 1)", "101"},
             Next{"orders", "order_id", "INSERT INTO orders (customer_id, ordered_at) VALUES (1, '2025-01-01 00:00:00')",
                  "7"}}) {
        const std::string table = next.table, key = next.key;
        ASSERT_GT(std::stoll(next.expected), static_cast<long long>(sourceRows[table].size()) + 1) << table;
        EXPECT_EQ(pg.query(std::string(next.insert) + " RETURNING " + key, "rt_source"), next.expected) << table;
        EXPECT_NO_THROW(my.query(next.insert, "public")) << table;
        EXPECT_EQ(my.query("SELECT MAX(" + key + ") FROM " + table, "public"), next.expected) << table;
        EXPECT_NO_THROW(pg.query(next.insert, "rt_back")) << table;
        EXPECT_EQ(pg.query("SELECT max(" + key + ") FROM " + table, "rt_back"), next.expected) << table;
    }

    // A statement made to fail: the first leg's import again, into an empty
    // database, with a broken statement in one table's script. The launcher
    // fails, and its log and the report data name that table.
    my.query("DROP DATABASE public; CREATE DATABASE public CHARACTER SET utf8mb4");
    const fs::path out = there / "out";
    std::ofstream(out / "public_orders_tab.sql", std::ios::app) << "\nALTER TABLE `orders` ADD COLUMN broken NOT A TYPE;\n";
    const Step broken = RunIn(out, "", "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=MariaDB /RPT");
    EXPECT_EQ(broken.exitCode, 1) << broken.output;
    const std::string log = readFile(out / "reports" / "Import" / "import_log.html");
    const std::string data = readFile(out / "reports" / "data.js");
    const std::size_t entry = data.find("\"object_name\":\"public.orders\"");
    ASSERT_NE(entry, std::string::npos) << data;
    const std::string orders = data.substr(entry, data.find('}', entry) - entry);
    EXPECT_NE(orders.find("\"import_status\":\"Failed\""), std::string::npos) << orders;
    const std::size_t link = orders.find("import_log.html#");
    ASSERT_NE(link, std::string::npos) << orders;
    const std::string id = orders.substr(link + 16, orders.find('"', link) - link - 16);
    const std::size_t error = log.find("<error id=\"" + id + "\">");
    ASSERT_NE(error, std::string::npos) << id << "\n" << log;
    EXPECT_NE(log.substr(error, log.find("</error>", error) - error).find("public_orders>"), std::string::npos)
        << log.substr(error, 300);
    for (const char* other : {"public.customers", "public.products", "public.order_lines"}) {
        const std::size_t at = data.find(std::string("\"object_name\":\"") + other + "\"");
        ASSERT_NE(at, std::string::npos) << other;
        EXPECT_NE(data.substr(at, data.find('}', at) - at).find("\"import_status\":\"Ok\""), std::string::npos) << other;
    }

    // Both legs again, each with a row lost from a data file.
    std::string ddl = readFile(out / "public_orders_tab.sql");
    ddl.erase(ddl.rfind("\nALTER TABLE `orders` ADD COLUMN broken"));
    std::ofstream(out / "public_orders_tab.sql", std::ios::trunc | std::ios::binary) << ddl;
    my.query("DROP DATABASE public; CREATE DATABASE public CHARACTER SET utf8mb4");
    ExpectLostRowFailsItsTable(out, "MariaDB");
    pg.query("DROP DATABASE rt_back WITH (FORCE)");
    pg.query("CREATE DATABASE rt_back OWNER " + std::string(kRole));
    ExpectLostRowFailsItsTable(back / "out", "PostgreSQL");

    watch.stop();
    EXPECT_FALSE(watch.found()) << "the password stood on a command line";
    ExpectPasswordOnlyInOwnerOnlyFiles(work.path(), password);
    unsetenv("RT_PASSWORD");
    unsetenv("RT_SOURCE_PASSWORD");
}

// MariaDB's TIME reaches 838:59:59 either way, PostgreSQL's TIME only
// 00:00:00 to 24:00:00. The rows with such a value are named with their
// column and value and kept apart for manual work; every other row of the
// table loads (one through the conflict file among them), and the import
// fails that table for the rows it did not load.
TEST(RoundTrip, MariaDbTimesBeyondADayAreNamedPerRowAndTheOtherRowsLoad)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string password = morvane::testing::MakePassword("Rt");
    setenv("RT_SOURCE_PASSWORD", password.c_str(), 1);
    setenv("RT_PASSWORD", "unused", 1);
    morvane::testing::MakeMariaDbAccount(my, "lt", password, {"lt"});
    my.query("CREATE TABLE times (id INT PRIMARY KEY, t TIME(6), note VARCHAR(20));"
             " INSERT INTO times VALUES (1, '01:02:03.4', 'a'), (2, '838:59:59', 'b'), (3, '-12:00:00.5', 'c'),"
             " (4, '24:00:00', 'd'), (5, '23:59:59.999999', 'back\\\\slash'), (6, NULL, 'f'), (7, '00:00:00', 'g');",
             "lt");
    pg.query("CREATE DATABASE lt_back");
    pg.query("CREATE SCHEMA lt", "lt_back");

    TempDir work;
    const fs::path folder = work / "times";
    fs::create_directories(folder);
    std::ofstream(folder / "odbcinst.ini");
    std::ofstream(folder / "odbc.ini") << "[lt_source]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                       << my.port() << "\nDatabase=lt\n";
    std::ofstream(folder / "morvane.ini");
    const Leg leg = Migrate(folder, "lt_source", "/U=lt '/T=lt.*'", "PostgreSQL",
                            "/TVER=15 /TH=127.0.0.1:" + std::to_string(pg.port()) + " /TD=lt_back /TU=" + pg.user(),
                            "PostgreSQL");
    ASSERT_EQ(leg.convert.exitCode, 0) << Describe(leg);
    for (const char* named : {"table lt.times, column t, row 2: the TIME value 838:59:59.000000 is outside",
                              "table lt.times, column t, row 3: the TIME value -12:00:00.500000 is outside",
                              "2 row(s) of lt.times hold values that the target type cannot hold"})
        EXPECT_NE(leg.log.find(named), std::string::npos) << named << "\n" << leg.log;
    const std::string rejected = readFile(folder / "out" / "lt_times_rejected.txt");
    EXPECT_NE(rejected.find("838:59:59"), std::string::npos) << rejected;
    EXPECT_NE(rejected.find("-12:00:00.5"), std::string::npos) << rejected;
    EXPECT_EQ(Lines(rejected).size(), 2u) << rejected;

    EXPECT_EQ(leg.import.exitCode, 1) << Describe(leg);
    EXPECT_NE(leg.importLog.find("lt.times: 5 rows loaded, 7 rows exported"), std::string::npos) << leg.importLog;
    EXPECT_EQ(pg.query("SELECT string_agg(id || '|' || coalesce(t::text, 'N') || '|' || note, ',' ORDER BY id)"
                       " FROM lt.times",
                       "lt_back"),
              "1|01:02:03.4|a,4|24:00:00|d,5|23:59:59.999999|back\\slash,6|N|f,7|00:00:00|g");
    unsetenv("RT_PASSWORD");
    unsetenv("RT_SOURCE_PASSWORD");
}
