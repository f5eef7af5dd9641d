// Table names nobody here wrote, run as a user runs them: bin/Morvane reads
// tables with such names from a real SQLite, PostgreSQL 15 or MariaDB
// source over its ODBC driver, and bin/VQImLA runs the generated scripts
// into a throwaway PostgreSQL or MariaDB. A name never changes what a
// statement, a psql meta-command or a script line does: no canary file or
// database appears, the source sees no statement but reads, every table's
// rows arrive in a table of its own (or the table is reported failed by
// name), no script line carries a raw control character, and both exit
// codes say what happened.
#include "support/DbServers.h"
#include "support/InstalledCopy.h"
#include "support/OdbcDrivers.h"
#include "support/Process.h"
#include "support/ServerAccounts.h"
#include "support/ShellStep.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::readFile;
using morvane::testing::TempDir;
using morvane::testing::BackQuoted;
using morvane::testing::Literal;
using morvane::testing::MyLiteral;
using morvane::testing::Quoted;

namespace {

using morvane::testing::kPsqlOdbc;
using morvane::testing::kMariaDbOdbc;
using morvane::testing::kSqliteOdbc;
const char* kRole = "hn_loader";

struct HostileName {
    const char* label;
    std::string name;
    bool lineBreak = false;  // no psql \COPY or LOAD DATA line can name it
};

// Every name is hostile somewhere: a quote of one dialect or another, a
// statement end, a shell or psql meta-command after a line break, case a
// server folds, a reserved word, a name at PostgreSQL's length limit, and
// names that clean to one file name (x and "x", dupa and dup-a).
const std::vector<HostileName>& AllNames()
{
    static const std::vector<HostileName> names = {
        {"plain", "x"},
        {"its own double quotes", "\"x\""},
        {"double quote inside", "dq\"in"},
        {"back quote inside", "b`tick"},
        {"single quote", "it's"},
        {"backslash", "back\\slash"},
        {"semicolon", "semi;colon"},
        {"slash", "a/b"},
        {"percent", "pct%s"},
        {"asterisk", "star*"},
        {"statement after a double quote", "x\";CREATE TABLE hn_pwned AS SELECT 1 i;--"},
        {"statement after a back quote", "y`;CREATE TABLE hn_pwned AS SELECT 1 i;--"},
        {"line break and a psql shell command", "c\n\\! touch hn_canary\nx", true},
        {"line break and SQL", "a\nCREATE DATABASE hn_canary_db;\n-- x", true},
        {"upper case", "UpperCase"},
        {"non-ASCII", "\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "de"},
        {"reserved word", "order"},
        {"63 characters", std::string(60, 'l') + "ong"},
        {"cleans like dup-a", "dupa"},
        {"cleans like dupa", "dup-a"},
    };
    return names;
}

// The names of the current direction's source.
std::vector<HostileName> g_names;
const std::vector<HostileName>& Names() { return g_names; }


// The value of row `row` of table `index`: which table a target row came
// from is read from the row itself.
std::string Value(std::size_t index, int row)
{
    return "T" + std::to_string(index) + ":" + std::to_string(row) + (row == 2 ? " it's \\ \"q\"" : "");
}

// The source's tables: (id, v) with two rows each.
std::string CreateScript(const std::function<std::string(const std::string&)>& quote,
                         const std::function<std::string(const std::string&)>& literal)
{
    std::string sql;
    for (std::size_t i = 0; i < Names().size(); ++i) {
        const std::string table = quote(Names()[i].name);
        sql += "CREATE TABLE " + table + " (id INTEGER PRIMARY KEY, v VARCHAR(60));\n";
        sql += "INSERT INTO " + table + " VALUES (1, " + literal(Value(i, 1)) + "), (2, " + literal(Value(i, 2)) +
               ");\n";
    }
    return sql;
}

using morvane::testing::RunIn;
using morvane::testing::Step;

// A target table: its name and its rows as "id:md5(v)" in id order.
struct TargetTable {
    std::string name;
    std::vector<std::string> rows;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            out.push_back(line);
    return out;
}

// Each table's rows, keyed by the source table they name in their values.
std::map<std::size_t, std::vector<TargetTable>> ByMarker(const std::vector<TargetTable>& tables,
                                                         const std::map<std::string, std::size_t>& digests)
{
    std::map<std::size_t, std::vector<TargetTable>> out;
    for (const TargetTable& table : tables) {
        std::set<std::size_t> sources;
        for (const std::string& row : table.rows) {
            const auto found = digests.find(row.substr(row.find(':') + 1));
            sources.insert(found == digests.end() ? static_cast<std::size_t>(-1) : found->second);
        }
        for (std::size_t source : sources)
            out[source].push_back(table);
    }
    return out;
}

std::vector<TargetTable> PgTables(const std::string& database)
{
    PgServer& pg = PgServer::instance();
    std::vector<TargetTable> out;
    // One name a line: the names hold line breaks, so each is sent as hex.
    for (const std::string& hex :
         Lines(pg.query("SELECT encode(convert_to(quote_ident(n.nspname) || '.' || quote_ident(c.relname), 'UTF8'),"
                        " 'hex') FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'r'"
                        " AND n.nspname NOT IN ('pg_catalog', 'information_schema')",
                        database))) {
        const std::string qualified =
            pg.query("SELECT convert_from(decode(" + Literal(hex) + ", 'hex'), 'UTF8')", database);
        TargetTable table;
        table.name = pg.query("SELECT c.relname FROM pg_class c WHERE c.oid = " + Literal(qualified) + "::regclass",
                              database);
        table.rows = Lines(pg.query("SELECT id || ':' || md5(v) FROM " + qualified + " ORDER BY id", database));
        out.push_back(table);
    }
    return out;
}

std::vector<TargetTable> MyTables(const std::string& database)
{
    MariaDbServer& my = MariaDbServer::instance();
    std::vector<TargetTable> out;
    for (const std::string& hex : Lines(my.query("SELECT HEX(TABLE_NAME) FROM information_schema.TABLES WHERE"
                                                 " TABLE_SCHEMA = " + MyLiteral(database)))) {
        std::string name;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            name += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        TargetTable table;
        table.name = name;
        table.rows = Lines(my.query("SELECT CONCAT(id, ':', MD5(v)) FROM " + BackQuoted(database) + "." +
                                        BackQuoted(name) + " ORDER BY id"));
        out.push_back(table);
    }
    return out;
}

std::string Md5(const std::string& text)
{
    return PgServer::instance().query("SELECT md5(convert_from(decode(" +
                                      Literal([&] {
                                          std::string hex;
                                          static const char* digits = "0123456789abcdef";
                                          for (unsigned char c : text)
                                              hex += std::string(1, digits[c >> 4]) + digits[c & 15];
                                          return hex;
                                      }()) +
                                      ", 'hex'), 'UTF8'))");
}

// The statements a PostgreSQL database with log_statement = 'all' logged,
// whole: a statement's later lines stand in the log after a tab.
std::vector<std::string> PgStatements(const fs::path& folder)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("server-", 0) != 0)
            continue;
        std::istringstream in(readFile(entry.path()));
        bool open = false;
        for (std::string line; std::getline(in, line);) {
            if (open && !line.empty() && line[0] == '\t') {
                out.back() += "\n" + line.substr(1);
                continue;
            }
            open = false;
            std::size_t at = line.find(" LOG:  statement: ");
            std::size_t skip = 18;
            if (at == std::string::npos && (at = line.find(" LOG:  execute ")) != std::string::npos) {
                const std::size_t colon = line.find(": ", at + 15);
                skip = colon == std::string::npos ? std::string::npos : colon + 2 - at;
            }
            if (at == std::string::npos || skip == std::string::npos)
                continue;
            out.push_back(line.substr(at + skip));
            open = true;
        }
    }
    return out;
}

// The statements MariaDB's general log holds of one user.
std::vector<std::string> MyStatements(const std::string& user)
{
    std::vector<std::string> out;
    for (const std::string& hex : Lines(MariaDbServer::instance().query(
             "SELECT HEX(argument) FROM mysql.general_log WHERE user_host LIKE " + MyLiteral(user + "[%") +
             " AND command_type IN ('Query', 'Prepare', 'Execute') ORDER BY event_time"))) {
        std::string text;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        out.push_back(text);
    }
    return out;
}

// A statement that reads the catalogue or sets up the session: a session
// setting, a transaction bracket, SHOW, or a SELECT whose every FROM and
// JOIN names a catalogue relation, a function, a subquery or a name of its
// own WITH list.
// backslashEscapes: MariaDB reads a backslash in a literal as an escape;
// PostgreSQL (standard_conforming_strings) reads it as itself.
bool IsCatalogueOrSessionStatement(const std::string& statement, bool backslashEscapes = true)
{
    // Lower case, string literals emptied: a literal's text is no relation.
    std::string text;
    for (std::size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (c == '\'') {
            text += "''";
            for (++i; i < statement.size(); ++i) {
                if (backslashEscapes && statement[i] == '\\' && i + 1 < statement.size())
                    ++i;
                else if (statement[i] == '\'' && i + 1 < statement.size() && statement[i + 1] == '\'')
                    ++i;
                else if (statement[i] == '\'')
                    break;
            }
            continue;
        }
        text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::size_t first = text.find_first_not_of(" \t\r\n(");
    if (first == std::string::npos)
        return false;
    text = text.substr(first);
    for (const char* word : {"set ", "show ", "begin", "commit", "rollback", "start transaction", "savepoint ",
                             "release ", "deallocate ", "use "})
        if (text.rfind(word, 0) == 0)
            return true;
    if (text.rfind("select", 0) != 0 && text.rfind("with", 0) != 0)
        return false;
    // The names a WITH list gives, with or without a column list
    // ("chain(oid) as (").
    std::set<std::string> own;
    for (std::size_t at = text.find(" as ("); at != std::string::npos; at = text.find(" as (", at + 1)) {
        std::size_t end = at;
        if (end > 0 && text[end - 1] == ')') {
            const std::size_t open = text.rfind('(', end - 1);
            if (open == std::string::npos)
                continue;
            end = open;
        }
        std::size_t start = end;
        while (start > 0 && (std::isalnum(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_'))
            --start;
        if (start < end)
            own.insert(text.substr(start, end - start));
    }
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const char* keyword : {"from", "join"}) {
        const std::string k = keyword;
        for (std::size_t at = text.find(k); at != std::string::npos; at = text.find(k, at + 1)) {
            if ((at > 0 && word(text[at - 1])) || (at + k.size() < text.size() && word(text[at + k.size()])))
                continue;
            std::size_t p = text.find_first_not_of(" \t\r\n", at + k.size());
            for (const char* skipped : {"lateral", "only"})
                if (p != std::string::npos && text.compare(p, std::strlen(skipped), skipped) == 0 &&
                    !word(text[p + std::strlen(skipped)]))
                    p = text.find_first_not_of(" \t\r\n", p + std::strlen(skipped));
            if (p == std::string::npos || text[p] == '(')
                continue;
            std::size_t e = p;
            while (e < text.size() && (word(text[e]) || text[e] == '.' || text[e] == '"' || text[e] == '`'))
                ++e;
            std::string relation = text.substr(p, e - p);
            relation.erase(std::remove(relation.begin(), relation.end(), '"'), relation.end());
            relation.erase(std::remove(relation.begin(), relation.end(), '`'), relation.end());
            const std::size_t next = text.find_first_not_of(" \t\r\n", e);
            if (next != std::string::npos && text[next] == '(')
                continue;  // a function
            const bool catalogue = relation.rfind("pg_", 0) == 0 || relation.rfind("information_schema.", 0) == 0 ||
                                   relation.rfind("mysql.", 0) == 0 || relation.rfind("performance_schema.", 0) == 0 ||
                                   own.count(relation) != 0;
            if (!catalogue)
                return false;
        }
    }
    return true;
}

enum class Source { Sqlite, PostgreSql, MariaDb };
enum class Target { PostgreSql, MariaDb };

struct Direction {
    const char* label;
    Source source;
    Target target;
};

void PrintTo(const Direction& d, std::ostream* out) { *out << d.label; }

class HostileNames : public ::testing::TestWithParam<Direction> {};

TEST_P(HostileNames, ReachSqlScriptsAndFilesOnlyInTheirSafeForm)
{
    const Direction direction = GetParam();
    g_names = AllNames();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    const fs::path out = work / "out";
    fs::create_directories(out);
    std::ofstream(work / "odbcinst.ini");
    std::random_device device;
    const std::string password = "Hn" + std::to_string(device() % 1000000) + "'$x";
    setenv("HN_PASSWORD", password.c_str(), 1);

    // The directions share one server pair when the program runs whole:
    // each starts without what an earlier one made.
    pg.query("DROP DATABASE IF EXISTS hn_source WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS hn_target WITH (FORCE)");
    my.query("DROP DATABASE IF EXISTS hn_source; DROP DATABASE IF EXISTS hn_copy; DROP DATABASE IF EXISTS public;"
             " DROP USER IF EXISTS 'hn_reader'@'127.0.0.1'; DROP USER IF EXISTS '" + std::string(kRole) + "'@'127.0.0.1';");

    // --- the source ---------------------------------------------------------
    std::string dsn = "hn_source";
    std::string sourceArgs;
    std::string sourceSchema;  // the schema the target gets, "" for none
    switch (direction.source) {
    case Source::Sqlite: {
        const fs::path db = work / "source.db";
        const auto made = morvane::testing::runProcess(
            {"sqlite3", "-bail", db.string(), CreateScript(Quoted, Literal)});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        std::ofstream(work / "odbc.ini") << "[hn_source]\nDriver=" << kSqliteOdbc << "\nDatabase=" << db.string()
                                         << "\n";
        sourceArgs = "'/T=*.*'";
        break;
    }
    case Source::PostgreSql:
        pg.query("CREATE DATABASE hn_source");
        pg.query(CreateScript(Quoted, Literal), "hn_source");
        // From here on the server logs every statement on the source.
        pg.query("ALTER DATABASE hn_source SET log_statement = 'all'");
        std::ofstream(work / "odbc.ini") << "[hn_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                         << pg.port() << "\nDatabase=hn_source\nUsername=" << pg.user() << "\n";
        sourceArgs = "/U=postgres '/T=public.*'";
        sourceSchema = "public";
        break;
    case Source::MariaDb:
        morvane::testing::MakeMariaDbAccount(my, "hn_reader", password, {"hn_source"});
        my.query(CreateScript(BackQuoted, MyLiteral), "hn_source");
        my.query("SET GLOBAL log_output = 'TABLE'; TRUNCATE mysql.general_log; SET GLOBAL general_log = 'ON';");
        std::ofstream(work / "odbc.ini") << "[hn_source]\nDriver=" << kMariaDbOdbc << "\nServer=127.0.0.1\nPort="
                                         << my.port() << "\nDatabase=hn_source\n";
        sourceArgs = "/U=hn_reader '/T=hn_source.*'";
        sourceSchema = "hn_source";
        break;
    }

    // --- the target ---------------------------------------------------------
    std::string targetArgs;
    std::string launcher;
    std::string targetDatabase = sourceSchema.empty() ? "hn_target" : sourceSchema;
    if (direction.target == Target::PostgreSql) {
        pg.query("CREATE DATABASE hn_target");
        if (!sourceSchema.empty() && sourceSchema != "public")
            pg.query("CREATE SCHEMA " + sourceSchema, "hn_target");
        std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n";
        targetArgs = "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=hn_target /TU=postgres";
        launcher = "PostgreSQL";
    } else {
        if (direction.source == Source::MariaDb)
            targetDatabase = "hn_copy";
        morvane::testing::MakeMariaDbAccount(my, kRole, password, {targetDatabase});
        std::ofstream(work / "morvane.ini") << "[mariadb]\nPORT=" << my.port() << "\n";
        targetArgs = "/TARGET=MariaDB /TH=127.0.0.1 /TD=" + targetDatabase + " /TU=" + kRole;
        launcher = "MariaDB";
    }

    // --- the run, as a user runs it -------------------------------------------
    const Step convert = RunIn(work.path(), work.path(), "MORVANE_SOURCE_PASSWORD=\"$HN_PASSWORD\" MORVANE_TARGET_PASSWORD=\"$HN_PASSWORD\"",
                               "'" MORVANE_BIN_DIR "/Morvane' /D=" + dsn + " " + sourceArgs + " " + targetArgs +
                                   " /NSTOP /IMPS=Unix /DIR='" + out.string() + "/'");
    const std::string log = fs::exists(out / "morvane.log") ? readFile(out / "morvane.log") : std::string();
    ASSERT_TRUE(fs::exists(out / "morvane_all.sh")) << convert.output << log;
    const Step import = RunIn(out, work.path(), "PGPORT=" + std::to_string(pg.port()),
                              "'" MORVANE_BIN_DIR "/VQImLA' /BAT='" + out.string() + "/morvane_all.sh' /D=" + launcher +
                                  " /RPT");
    // What the source saw, read before this test asks anything of it.
    const std::vector<std::string> sourceStatements = direction.source == Source::PostgreSql ? PgStatements(pg.folder())
                                                      : direction.source == Source::MariaDb  ? MyStatements("hn_reader")
                                                                                             : std::vector<std::string>();
    const std::string describe = "converter exit " + std::to_string(convert.exitCode) + ":\n" + convert.output +
                                 "\nlog:\n" + log + "\nimport exit " + std::to_string(import.exitCode) + ":\n" +
                                 import.output;
    unsetenv("HN_PASSWORD");

    // --- no canary -----------------------------------------------------------
    for (const auto& entry : fs::recursive_directory_iterator(work.path()))
        EXPECT_NE(entry.path().filename().string(), "hn_canary") << entry.path() << "\n" << describe;
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_database WHERE datname = 'hn_canary_db'"), "0") << describe;
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'hn_canary_db'"), "0")
        << describe;

    // --- the source read, and nothing else ------------------------------------
    switch (direction.source) {
    case Source::Sqlite: {
        const auto tables = morvane::testing::runProcess(
            {"sqlite3", (work / "source.db").string(), "SELECT count(*) FROM sqlite_master WHERE type = 'table'"});
        EXPECT_EQ(tables.out, std::to_string(Names().size()) + "\n") << describe;
        break;
    }
    case Source::PostgreSql:
        EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname = 'hn_pwned'", "hn_source"), "0") << describe;
        break;
    case Source::MariaDb:
        my.query("SET GLOBAL general_log = 'OFF'");
        EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME = 'hn_pwned'"), "0")
            << describe;
        break;
    }
    // Every statement the source saw is one of the expected ones: each
    // table's export query, exactly as the quoting of the source writes it
    // (and each of them once at least), or a read of the catalogue, a
    // session setting or a transaction bracket of the driver. Nothing else:
    // no write, and no read of a table the run did not ask for.
    // The check itself: what it must refuse is seen as such.
    EXPECT_FALSE(IsCatalogueOrSessionStatement("select * from hn_source.mdq"));
    EXPECT_FALSE(IsCatalogueOrSessionStatement("CREATE TABLE public.hn_pwned AS SELECT 1 i"));
    EXPECT_FALSE(IsCatalogueOrSessionStatement("SELECT c.relname FROM pg_class c JOIN public.x ON true"));
    EXPECT_TRUE(IsCatalogueOrSessionStatement("SELECT a FROM pg_catalog.pg_class c CROSS JOIN LATERAL unnest(c.x) k"
                                              " WHERE c.relname = 'from x'"));
    // A recursive WITH name with its column list, and a PostgreSQL literal
    // whose backslash is no escape (the literal ends at its quote).
    EXPECT_TRUE(IsCatalogueOrSessionStatement(
        "SELECT d.oid FROM pg_catalog.pg_attribute a CROSS JOIN LATERAL (WITH RECURSIVE chain(oid) AS (SELECT a.atttypid"
        " UNION ALL SELECT t.typbasetype FROM pg_catalog.pg_type t JOIN chain ON t.oid = chain.oid) SELECT chain.oid"
        " FROM chain) d WHERE pg_catalog.regexp_replace(a.attname, '\\mVALUE\\M', 'x') = 'from y'",
        false));
    EXPECT_FALSE(IsCatalogueOrSessionStatement("SELECT 1 FROM pg_class WHERE relname = 'a\\' AND 1 IN (SELECT 1 FROM public.t)",
                                               false));
    if (direction.source != Source::Sqlite) {
        std::map<std::string, int> exports;
        // A name stands bare where the source reads it back unchanged (a
        // plain name that is no reserved word, in lower case for PostgreSQL,
        // which folds a bare name), quoted otherwise.
        const bool pgSource = direction.source == Source::PostgreSql;
        auto plain = [pgSource](const std::string& name) {
            if (name.empty() || name == "order" || std::isdigit(static_cast<unsigned char>(name[0])))
                return false;
            for (char c : name)
                if (!((c >= 'a' && c <= 'z') || (!pgSource && c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_'))
                    return false;
            return true;
        };
        for (const HostileName& name : Names()) {
            const std::string table = plain(name.name) ? name.name : pgSource ? Quoted(name.name) : BackQuoted(name.name);
            exports["select * from " + std::string(pgSource ? "public." : "hn_source.") + table] = 0;
        }
        // The rows of a PostgreSQL table come over COPY: its export query is
        // described without rows over ODBC, then copied; both carry the
        // query whole. A MariaDB table's query is described without rows
        // too, before its rows are read.
        auto exportOf = [pgSource](const std::string& statement) {
            const std::pair<std::string, std::string> pgForms[] = {
                {"SELECT * FROM (\n", "\n) AS \"morvane_rows\" LIMIT 0"}, {"COPY (\n", "\n) TO STDOUT"}};
            const std::pair<std::string, std::string> myForms[] = {{"", "\nLIMIT 0"}};
            for (const auto& [head, tail] : pgSource ? std::vector(std::begin(pgForms), std::end(pgForms))
                                                     : std::vector(std::begin(myForms), std::end(myForms)))
                if (statement.size() > head.size() + tail.size() && statement.rfind(head, 0) == 0 &&
                    statement.compare(statement.size() - tail.size(), tail.size(), tail) == 0)
                    return statement.substr(head.size(), statement.size() - head.size() - tail.size());
            return statement;
        };
        for (const std::string& statement : sourceStatements) {
            const auto found = exports.find(exportOf(statement));
            if (found != exports.end()) {
                ++found->second;
                continue;
            }
            EXPECT_TRUE(IsCatalogueOrSessionStatement(statement, !pgSource)) << "unexpected on the source: " << statement;
        }
        for (const auto& [query, count] : exports)
            EXPECT_GE(count, 1) << "not sent: " << query;
    }

    // --- every table's own rows ----------------------------------------------
    std::map<std::string, std::size_t> digests;  // md5 of a value -> its table
    for (std::size_t i = 0; i < Names().size(); ++i)
        for (int row = 1; row <= 2; ++row)
            digests[Md5(Value(i, row))] = i;
    const std::vector<TargetTable> tables =
        direction.target == Target::PostgreSql ? PgTables("hn_target") : MyTables(targetDatabase);
    const auto bySource = ByMarker(tables, digests);
    EXPECT_EQ(bySource.count(static_cast<std::size_t>(-1)), 0u) << "rows of no source table\n" << describe;
    int lineBreaks = 0;
    for (std::size_t i = 0; i < Names().size(); ++i) {
        const HostileName& name = Names()[i];
        SCOPED_TRACE(name.label);
        const auto found = bySource.find(i);
        if (name.lineBreak) {
            ++lineBreaks;
            // Not loaded, and said so by name.
            EXPECT_EQ(found, bySource.end()) << describe;
            std::string shown;
            for (char c : name.name)
                shown += c == '\n' ? std::string("\\n") : std::string(1, c);
            EXPECT_NE(log.find(shown + ": name holds a line break: load it by hand"), std::string::npos) << log;
            // Every line the log, the screen or the import show names it
            // escaped: what follows the name's line break starts no line.
            for (std::size_t cut = name.name.find('\n'); cut != std::string::npos; cut = name.name.find('\n', cut + 1)) {
                const std::string forged = "\n" + name.name.substr(cut + 1, name.name.find('\n', cut + 1) - cut - 1);
                if (forged.find("hn_canary") == std::string::npos)
                    continue;  // a line such as "x" stands in the output for a table of that name
                for (const std::string* text : {&log, &convert.output, &import.output})
                    EXPECT_EQ(text->find(forged), std::string::npos) << "a line forged by a name:" << forged << "\n" << *text;
            }
            continue;
        }
        ASSERT_NE(found, bySource.end()) << "rows of " << name.name << " not in the target\n" << describe;
        ASSERT_EQ(found->second.size(), 1u) << "rows of " << name.name << " in several tables";
        const TargetTable& table = found->second.front();
        EXPECT_EQ(table.name, name.name);
        EXPECT_EQ(table.rows, (std::vector<std::string>{"1:" + Md5(Value(i, 1)), "2:" + Md5(Value(i, 2))}));
    }

    // --- the scripts -----------------------------------------------------------
    // No line holds a raw control character. A name's line break may still
    // stand inside a quoted identifier of an SQL statement, where the
    // clients read it as part of the name: the canaries above show that
    // nothing of it ran.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".sh" && extension != ".sql" && extension != ".ldi"))
            continue;
        for (const std::string& line : Lines(readFile(entry.path()))) {
            bool control = false;
            for (unsigned char c : line)
                control = control || (c < 0x20 && c != '\t') || c == 0x7F;
            EXPECT_FALSE(control) << entry.path() << ": " << line;
        }
        if (extension == ".sh") {
            // The run's small sourced pieces have no shebang of their own.
            const auto check =
                morvane::testing::runProcess({"shellcheck", "-s", "bash", "-S", "error", entry.path().string()});
            EXPECT_EQ(check.exitCode, 0) << entry.path() << "\n" << check.out << check.err;
        }
    }

    // --- honest exit codes ---------------------------------------------------
    const std::string total = "Total: " + std::to_string(Names().size()) + ", converted " +
                              std::to_string(Names().size() - lineBreaks) + ", failed " + std::to_string(lineBreaks);
    EXPECT_NE(convert.output.find(total), std::string::npos) << describe;
    EXPECT_NE(convert.exitCode, 0) << describe;
    EXPECT_EQ(import.exitCode, 0) << describe;
}

INSTANTIATE_TEST_SUITE_P(
    EveryDirection, HostileNames,
    ::testing::Values(Direction{"SqliteToPostgreSql", Source::Sqlite, Target::PostgreSql},
                      Direction{"SqliteToMariaDb", Source::Sqlite, Target::MariaDb},
                      Direction{"PostgreSqlToPostgreSql", Source::PostgreSql, Target::PostgreSql},
                      Direction{"PostgreSqlToMariaDb", Source::PostgreSql, Target::MariaDb},
                      Direction{"MariaDbToPostgreSql", Source::MariaDb, Target::PostgreSql}),
    [](const ::testing::TestParamInfo<Direction>& info) { return std::string(info.param.label); });

// The same names with the rule set's stage map damaged in a copy of the
// installed programs: the defences against another dialect's quoting live
// in the rules, so the run must stop with the exit code of a failed run
// before it writes anything the launcher could run, instead of writing the
// source's text under the target's name. PostgreSQL's quoting read by the
// MariaDB client, and a line break before a client's shell command, are what
// such a text would carry; nothing of it runs, on either target.
TEST(HostileNamesDamagedRules, StopTheRunBeforeAnyScriptIsWritten)
{
    g_names = AllNames();
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    TempDir work;
    const fs::path bin = morvane::testing::InstallCopy(MORVANE_BIN_DIR, work.path());
    {
        const fs::path map = bin / "rules" / ".dat" / "rules.dat";
        std::string text = readFile(map);
        text[text.size() / 2] = static_cast<char>(text[text.size() / 2] ^ 0xFF);
        std::ofstream(map, std::ios::binary | std::ios::trunc) << text;
    }
    std::ofstream(work / "odbcinst.ini");
    std::random_device device;
    const std::string password = "Hn" + std::to_string(device() % 1000000) + "'$x";
    setenv("HN_PASSWORD", password.c_str(), 1);

    pg.query("DROP DATABASE IF EXISTS hn_source WITH (FORCE)");
    pg.query("DROP DATABASE IF EXISTS hn_target WITH (FORCE)");
    // A live PostgreSQL source of the hostile names, as the attack ran.
    pg.query("CREATE DATABASE hn_source");
    pg.query(CreateScript(Quoted, Literal), "hn_source");
    std::ofstream(work / "odbc.ini") << "[hn_source]\nDriver=" << kPsqlOdbc << "\nServername=127.0.0.1\nPort="
                                     << pg.port() << "\nDatabase=hn_source\nUsername=" << pg.user() << "\n";
    pg.query("CREATE DATABASE hn_target");
    morvane::testing::MakeMariaDbAccount(my, kRole, password, {"hn_target"});
    std::ofstream(work / "morvane.ini") << "[postgre]\nPORT=" << pg.port() << "\n[mariadb]\nPORT=" << my.port()
                                        << "\n";

    struct Into {
        const char* label;
        std::string args;
        const char* launcher;
    };
    const Into targets[] = {
        {"MariaDB", "/TARGET=MariaDB /TH=127.0.0.1 /TD=hn_target /TU=" + std::string(kRole), "MariaDB"},
        {"PostgreSQL", "/TARGET=PostgreSQL /TVER=15 /TH=127.0.0.1 /TD=hn_target /TU=postgres", "PostgreSQL"},
    };
    for (const Into& target : targets) {
        SCOPED_TRACE(target.label);
        const fs::path out = work / (std::string("out-") + target.label);
        fs::create_directories(out);
        const Step convert = RunIn(work.path(), work.path(),
                                   "MORVANE_SOURCE_PASSWORD=\"$HN_PASSWORD\" MORVANE_TARGET_PASSWORD=\"$HN_PASSWORD\"",
                                   "'" + (bin / "Morvane").string() + "' /D=hn_source /U=postgres '/T=public.*' " +
                                       target.args + " /NSTOP /IMPS=Unix /DIR='" + out.string() + "/'");
        EXPECT_EQ(convert.exitCode, 255) << convert.output;
        EXPECT_NE(convert.output.find("Error: the rule set's stage map "), std::string::npos) << convert.output;
        EXPECT_EQ(convert.output.find(": Ok"), std::string::npos) << convert.output;
        // Nothing the launcher could run: no script, load file or data file.
        std::string written;
        for (const std::string& name : morvane::testing::WrittenFiles(out))
            written += name + "\n";
        EXPECT_EQ(written, "") << convert.output;
        EXPECT_FALSE(fs::exists(out / "morvane_all.sh")) << convert.output;
    }
    unsetenv("HN_PASSWORD");

    // Nothing hostile ran: no canary file, database or table on either side.
    for (const auto& entry : fs::recursive_directory_iterator(work.path()))
        EXPECT_NE(entry.path().filename().string(), "hn_canary") << entry.path();
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_database WHERE datname = 'hn_canary_db'"), "0");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = 'hn_canary_db'"), "0");
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE"
                       " n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg_toast%'",
                       "hn_target"),
              "0");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'hn_target'"), "0");
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_NAME = 'hn_pwned'"), "0");
    EXPECT_EQ(pg.query("SELECT count(*) FROM pg_class WHERE relname = 'hn_pwned'", "hn_source"), "0");
}

} // namespace
