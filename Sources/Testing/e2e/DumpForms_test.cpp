// Every option form of each dump tool, taken the whole road: a source that
// holds every byte pair, each code point from 1 to 255, U+FFFE and
// U+10FFFF, the words the converter carries characters by, generated
// columns and the types whose values take a form of their own (bytea,
// BLOB, bit strings, booleans, JSON, arrays, domains over them, REAL,
// DECIMAL) is built on its real server (or by sqlite3) and written out by
// pg_dump, mariadb-dump or sqlite3 in one form; bin/Morvane converts the
// dump for an empty database of the other family, bin/VQImLA imports it,
// and every value of every row is compared with the source's by the hex of
// its bytes (numbers by their text, REALs as the same double): no value
// changes, and no run that changes one says it went well.
#include "support/DbServers.h"
#include "support/ProgramRun.h"
#include "support/ServerAccounts.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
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
using morvane::testing::PgTool;
using morvane::testing::Unique;

namespace {

enum class Dialect { PostgreSQL, MariaDB, SQLite };

std::string Run(const std::vector<std::string>& argv, const std::string& input = {})
{
    const ProcessResult r = runProcess(argv, input);
    if (r.exitCode != 0)
        throw std::runtime_error(argv[0] + " failed: " + r.err);
    return r.out;
}

// The words that carry characters across the converter's trees, as a
// source may spell them: each must arrive as the letters it is.
const char* const kMarkerWords[] = {
    "MORVANE_", "MORVANE_SOURCE_LETTER_M_REPLACER", "morvane_source_letter_m_replacer",
    "MORVANE_DATA_LINK_ESCAPE_REPLACER", "MORVANE_NONCHARACTER_FFFE_REPLACER", "MORVANE_CONTROL_BYTE_0C_REPLACER",
    "MORVANE_NUL_BYTE_REPLACER",
};

// The code points of the texts: 1 to 255, U+FFFE and U+10FFFF.
std::vector<unsigned> CodePoints()
{
    std::vector<unsigned> list;
    for (unsigned c = 1; c < 256; ++c)
        list.push_back(c);
    list.push_back(0xFFFE);
    list.push_back(0x10FFFF);
    return list;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

std::string Utf8(unsigned cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Each code point between letters: 'a', the character, 'b', the character.
std::string TextOf(unsigned cp) { return "a" + Utf8(cp) + "b" + Utf8(cp); }

// The two bytes of row n's blob: n and its complement, the zero byte beside
// 0xFF, 0x10 beside 0xEF and so on.
std::string PairOf(unsigned n) { return std::string{static_cast<char>(n & 0xFF), static_cast<char>(0xFF - (n & 0xFF))}; }

// Every byte pair, 00 00 to FF FF, in one value of 131,072 bytes.
std::string EveryPair()
{
    std::string s;
    for (unsigned i = 0; i < 65536; ++i) {
        s += static_cast<char>(i >> 8);
        s += static_cast<char>(i & 0xFF);
    }
    return s;
}

// A column compared: its name and the expression of its value in each
// dialect ({} stands for the quoted name).
struct Column {
    const char* name;
    const char* pg;
    const char* my;
    const char* lite;
    const char* in(Dialect d) const { return d == Dialect::PostgreSQL ? pg : d == Dialect::MariaDB ? my : lite; }
};

std::string Spelled(const char* pattern, const std::string& name)
{
    std::string out = pattern;
    for (std::size_t at; (at = out.find("{}")) != std::string::npos;)
        out.replace(at, 2, name);
    return out;
}

std::string Quoted(Dialect d, const std::string& name) { return d == Dialect::MariaDB ? "`" + name + "`" : "\"" + name + "\""; }

// One line per row, ordered by id: the values joined by "|", NULL as NULL.
std::string RowsQuery(Dialect d, const std::string& table, const std::vector<Column>& columns)
{
    std::string select;
    for (const Column& c : columns) {
        const std::string n = Quoted(d, c.name);
        const std::string value = "CASE WHEN " + n + " IS NULL THEN 'NULL' ELSE " + Spelled(c.in(d), n) + " END";
        if (!select.empty())
            select += d == Dialect::MariaDB ? ", '|', " : " || '|' || ";
        select += value;
    }
    if (d == Dialect::MariaDB)
        select = "concat(" + select + ")";
    return "SELECT " + select + " FROM " + Quoted(d, table) + " ORDER BY " + Quoted(d, "id") + ";";
}

std::string Query(Dialect d, const std::string& where, const std::string& sql)
{
    switch (d) {
    case Dialect::PostgreSQL: return PgServer::instance().query(sql, where);
    case Dialect::MariaDB: return MariaDbServer::instance().query(sql, where);
    case Dialect::SQLite: return Run({"sqlite3", where}, sql);
    }
    return {};
}

// ---- The PostgreSQL source: table v, and domains over bytea and boolean.

const char* const kPgSource = R"(
CREATE DOMAIN bdom AS bytea;
CREATE DOMAIN bdom2 AS bdom;
CREATE DOMAIN flag AS boolean;
CREATE DOMAIN posint AS integer CHECK (VALUE > 0);
CREATE DOMAIN zoned AS timestamp(3) with time zone;
CREATE TABLE v (
  id integer PRIMARY KEY,
  b bytea,
  bd bdom,
  bd2 bdom2,
  bits bit(8),
  vb bit varying(16),
  ok boolean,
  okd flag,
  j json,
  jb jsonb,
  arr text[],
  t text,
  n posint,
  z timestamp(3) with time zone,
  zd zoned,
  g integer GENERATED ALWAYS AS (id * 2) STORED
);
INSERT INTO v (id, b, bd, bd2, bits, vb, ok, okd, j, jb, arr, n, z, zd)
SELECT i, decode(lpad(to_hex(i), 2, '0') || lpad(to_hex(255 - i), 2, '0'), 'hex'), decode(lpad(to_hex(i), 2, '0'), 'hex'),
       decode(lpad(to_hex(255 - i), 2, '0'), 'hex'), i::bit(8), (i * 3)::bit(16)::varbit, i % 2 = 0, i % 3 = 0,
       json_build_object('k', i, 's', 'q"\' || chr(i + 1)), jsonb_build_object('k', i), ARRAY['a' || i, 'b"\', NULL], i + 1,
       '2020-02-29 22:59:59.125-05'::timestamptz + i * interval '7 hours 1 minute', '2020-06-30 02:30:00.5+04'::timestamptz - i * interval '1 day'
FROM generate_series(0, 255) AS i;
)";

const char* const kPgBytes = "upper(encode({}, 'hex'))";
const char* const kPgTextBytes = "upper(encode(convert_to({}::text, 'UTF8'), 'hex'))";

const std::vector<Column> kPgColumns = {
    {"id", "{}::text", "{}", ""},
    {"b", kPgBytes, "hex({})", ""},
    {"bd", kPgBytes, "hex({})", ""},
    {"bd2", kPgBytes, "hex({})", ""},
    {"bits", "{}::text", "{}", ""},
    {"vb", "{}::text", "{}", ""},
    {"ok", "({}::int)::text", "{}", ""},
    {"okd", "({}::int)::text", "{}", ""},
    {"j", kPgTextBytes, "hex({})", ""},
    {"jb", kPgTextBytes, "hex({})", ""},
    {"arr", kPgTextBytes, "hex({})", ""},
    {"t", kPgTextBytes, "hex({})", ""},
    {"n", "{}::text", "{}", ""},
    // Zoned time stamps as the same instants in UTC.
    {"z", "to_char({} AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS')", "substr(date_format({}, '%Y-%m-%d %H:%i:%s.%f'), 1, 23)", ""},
    {"zd", "to_char({} AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS.MS')", "substr(date_format({}, '%Y-%m-%d %H:%i:%s.%f'), 1, 23)", ""},
    {"g", "{}::text", "{}", ""},
};

// The rows beyond the first 256: the texts of every code point, the marker
// words in texts and in bytes (beside a NUL, a backslash and 0x10), and
// every byte pair.
std::string PgMoreRows()
{
    std::string sql;
    int id = 1000;
    for (unsigned cp : CodePoints())
        sql += "INSERT INTO v (id, t, b) VALUES (" + std::to_string(id++) + ", convert_from('\\x" + Hex(TextOf(cp)) +
               "'::bytea, 'UTF8'), '\\x" + Hex(PairOf(cp)) + "');\n";
    for (const char* word : kMarkerWords) {
        const std::string w = word;
        sql += "INSERT INTO v (id, t, b, bd) VALUES (" + std::to_string(id++) + ", '" + w + "', '\\x" +
               Hex(w + std::string(1, '\0')) + "', '\\x" + Hex("\\" + w + "\x10") + "');\n";
    }
    sql += "INSERT INTO v (id, b) VALUES (2000, '\\x" + Hex(EveryPair()) + "');\n";
    return sql;
}

// ---- The MariaDB source: table b.

const char* const kMariaDbSource = R"(
CREATE TABLE b (id int PRIMARY KEY, v mediumblob, t text, bt bit(8), ok tinyint(1), j json,
  gv int GENERATED ALWAYS AS (id * 2) VIRTUAL, gs varchar(20) AS (concat('g', id)) STORED) CHARACTER SET utf8mb4;
SET SESSION max_recursive_iterations = 70000;
SET SESSION group_concat_max_len = 1000000;
INSERT INTO b (id, v, bt, ok, j) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 255)
  SELECT i, UNHEX(CONCAT(LPAD(HEX(i), 2, '0'), LPAD(HEX(255 - i), 2, '0'))), i, i % 2, JSON_OBJECT('k', i, 's', CONCAT('q"\\', CHAR(i + 1 USING ucs2))) FROM n;
INSERT INTO b (id, v) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 65535)
  SELECT 2000, UNHEX(GROUP_CONCAT(LPAD(HEX(i), 4, '0') ORDER BY i SEPARATOR '')) FROM n;
)";

const std::vector<Column> kMariaDbColumns = {
    {"id", "{}::text", "{}", ""},
    {"v", kPgBytes, "hex({})", ""},
    {"t", kPgTextBytes, "hex({})", ""},
    {"bt", "{}::text", "lpad(bin({}), 8, '0')", ""},
    {"ok", "({}::int)::text", "{}", ""},
    // JSON by its members' values: PostgreSQL keeps jsonb in a text of
    // its own (\u000b where MariaDB wrote \u000B).
    {"j", "upper(encode(convert_to(({}->>'k') || '|' || ({}->>'s'), 'UTF8'), 'hex'))",
     "hex(concat(json_value({}, '$.k'), '|', json_value({}, '$.s')))", ""},
    {"gv", "{}::text", "{}", ""},
    {"gs", kPgTextBytes, "hex({})", ""},
};

std::string MariaDbMoreRows()
{
    std::string sql;
    int id = 1000;
    for (unsigned cp : CodePoints())
        sql += "INSERT INTO b (id, t, v) VALUES (" + std::to_string(id++) + ", CONVERT(X'" + Hex(TextOf(cp)) +
               "' USING utf8mb4), X'" + Hex(PairOf(cp)) + "');\n";
    for (const char* word : kMarkerWords) {
        const std::string w = word;
        sql += "INSERT INTO b (id, t, v) VALUES (" + std::to_string(id++) + ", '" + w + "', X'" +
               Hex(w + std::string(1, '\0') + "\\" + w + "\x10") + "');\n";
    }
    return sql;
}

// ---- The SQLite source: table r, its REALs as sqlite3's .dump writes them
// (twenty digits), one into a DECIMAL(5,2) column.

const std::vector<Column> kSqliteColumns = {
    {"id", "{}::text", "{}", "{}"},
    {"d", "{}::text", "{}", "printf('%.2f', {})"},
    {"t", kPgTextBytes, "hex({})", "hex({})"},
    {"bl", kPgBytes, "hex({})", "hex({})"},
    {"g", "{}::text", "{}", "{}"},
};

std::string SqliteSource()
{
    std::string sql = "CREATE TABLE r (id INTEGER PRIMARY KEY, x REAL, d DECIMAL(5,2), t TEXT, bl BLOB,\n"
                      "  g INTEGER GENERATED ALWAYS AS (id * 2) VIRTUAL);\n";
    const char* const reals[][2] = {
        {"8.97", "8.97"},   {"0.99", "0.99"},        {"0.1", "0.1"},      {"1e300", "-2.5"},
        {"1e-300", "123.45"}, {"-2.5", "999.99"},    {"1.0/3", "0.3"},    {"5e-324", "-999.99"},
        {"1.7976931348623157e308", "0.07"}, {"-0.0", "0.01"}, {"123456789.123", "-0.3"},
    };
    int id = 0;
    for (const auto& r : reals)
        sql += "INSERT INTO r (id, x, d) VALUES (" + std::to_string(id++) + ", " + r[0] + ", " + r[1] + ");\n";
    id = 1000;
    for (unsigned cp : CodePoints())
        sql += "INSERT INTO r (id, t, bl) VALUES (" + std::to_string(id++) + ", CAST(X'" + Hex(TextOf(cp)) +
               "' AS TEXT), X'" + Hex(PairOf(cp)) + "');\n";
    for (const char* word : kMarkerWords) {
        const std::string w = word;
        sql += "INSERT INTO r (id, t, bl) VALUES (" + std::to_string(id++) + ", '" + w + "', X'" +
               Hex(w + std::string(1, '\0') + "\\" + w + "\x10") + "');\n";
    }
    sql += "INSERT INTO r (id, bl) VALUES (2000, X'" + Hex(EveryPair()) + "');\n";
    return sql;
}

// ---- One form of one dumper.

struct Form {
    const char* label;
    Dialect from;
    Dialect into;
    std::vector<std::string> options;  // the dumper's own, after its environment's words (NAME=value)
    int exitCode;                      // the converter's: 2 where a statement needs manual work
    const char* flagged;               // the start of that statement, or ""
};

void PrintTo(const Form& f, std::ostream* os) { *os << f.label; }

const char* kPassword = "Dump'forms pass";

// The dump of the source in the form's options; `where` is the source's
// database (or file), built once per test process.
std::string Dump(const Form& f, const TempDir& folder, std::string& where)
{
    switch (f.from) {
    case Dialect::PostgreSQL: {
        PgServer& pg = PgServer::instance();
        where = Unique("forms_pg_source_");
        pg.freshDatabase(where);
        const ProcessResult built = pg.psql(std::string("\\set ON_ERROR_STOP on\n") + kPgSource + PgMoreRows(), where);
        if (built.exitCode != 0)
            throw std::runtime_error("pg source: " + built.err);
        std::vector<std::string> argv = {"env"};
        for (const std::string& o : f.options)
            if (o.find('=') != std::string::npos && !o.starts_with("--"))
                argv.push_back(o);
        argv.insert(argv.end(), {PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
                                 pg.user(), "--no-owner"});
        for (const std::string& o : f.options)
            if (o.starts_with("--"))
                argv.push_back(o);
        argv.push_back(where);
        return Run(argv);
    }
    case Dialect::MariaDB: {
        MariaDbServer& my = MariaDbServer::instance();
        where = Unique("forms_my_source_");
        my.query("DROP DATABASE IF EXISTS " + where + "; CREATE DATABASE " + where + " CHARACTER SET utf8mb4;");
        const ProcessResult built = my.mysql(std::string(kMariaDbSource) + MariaDbMoreRows(), where);
        if (built.exitCode != 0)
            throw std::runtime_error("mariadb source: " + built.err);
        std::vector<std::string> argv = {"mariadb-dump", "--no-defaults", "--user=root", "--socket=" + my.socketPath()};
        argv.insert(argv.end(), f.options.begin(), f.options.end());
        argv.push_back(where);
        return Run(argv);
    }
    case Dialect::SQLite: {
        where = (folder / "source.db").string();
        if (!fs::exists(where))
            Run({"sqlite3", "-bail", where}, SqliteSource());
        return Run({"sqlite3", where, ".dump"});
    }
    }
    return {};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class DumpForms : public ::testing::TestWithParam<Form> {};

} // namespace

TEST_P(DumpForms, EveryValueArrivesAsTheSourceHoldsIt)
{
    const Form& f = GetParam();
    TempDir folder;
    std::string where;
    const std::string dump = Dump(f, folder, where);
    ASSERT_FALSE(dump.empty());

    // An empty target database, reached over 127.0.0.1 by the account the
    // conversion names.
    const bool toPg = f.into == Dialect::PostgreSQL;
    const std::string db = Unique(toPg ? "forms_into_pg_" : "forms_into_my_");
    if (toPg)
        PgServer::instance().freshDatabase(db);
    else
        morvane::testing::MakeMariaDbAccount(MariaDbServer::instance(), "forms_writer", kPassword, {db});

    const std::string options = toPg ? "[postgre]\nPORT=" + std::to_string(PgServer::instance().port()) + "\n"
                                     : "[mariadb]\nPORT=" + std::to_string(MariaDbServer::instance().port()) + "\n";
    const fs::path out = morvane::testing::MakeRunFolder(folder.path(), "", options);
    fs::create_directories(folder / "in");
    {
        std::ofstream script(folder / "in" / "dump.sql", std::ios::binary);
        script << dump;
    }
    const char* source = f.from == Dialect::PostgreSQL ? "PostgreSQL" : f.from == Dialect::MariaDB ? "MySQL" : "SQLite";
    std::vector<std::string> args = {std::string("/SOURCE=") + source};
    if (toPg)
        args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + PgServer::instance().user()});
    else
        args.insert(args.end(), {"/TARGET=MariaDB", "/TU=forms_writer"});
    args.insert(args.end(), {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "dump.sql").string(),
                             "/DIR=" + out.string() + "/"});
    const morvane::testing::ConverterRun converted =
        morvane::testing::ConvertIn(folder.path(), out, args, {std::string("MORVANE_TARGET_PASSWORD=") + kPassword});
    ASSERT_EQ(converted.exitCode, f.exitCode) << morvane::testing::Describe(converted);
    const std::string script = readFile(out / "dump.sql");
    if (*f.flagged)
        EXPECT_NE(script.find(std::string("-- Unconverted statement (line ")), std::string::npos) << script.substr(0, 4000);
    else
        EXPECT_EQ(script.find("Unconverted statement"), std::string::npos);
    // No marker word of the converter's is left in the script but those
    // the source's own values spell.
    std::size_t words = 0;
    for (std::size_t at = 0; (at = script.find("MORVANE_", at)) != std::string::npos; ++at)
        ++words;
    EXPECT_LE(words, std::size(kMarkerWords)) << "marker words in the converted script";

    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
    ASSERT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);

    const std::string table = f.from == Dialect::PostgreSQL ? "v" : f.from == Dialect::MariaDB ? "b" : "r";
    const std::vector<Column>& columns =
        f.from == Dialect::PostgreSQL ? kPgColumns : f.from == Dialect::MariaDB ? kMariaDbColumns : kSqliteColumns;
    const std::string expected = Query(f.from, where, RowsQuery(f.from, table, columns));
    const std::string got = Query(f.into, db, RowsQuery(f.into, table, columns));
    const std::vector<std::string> want = Lines(expected), have = Lines(got);
    ASSERT_GT(want.size(), 250u);
    EXPECT_EQ(have.size(), want.size());
    // Row by row, so that a failure names the row.
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::string& a = want[i];
        const std::string b = i < have.size() ? have[i] : "(no row)";
        if (a != b)
            ADD_FAILURE() << "row " << a.substr(0, a.find('|')) << ":\n source " << a.substr(0, 600) << "\n target "
                          << b.substr(0, 600);
    }

    // sqlite3's REALs arrive as the same doubles: SQLite itself compares
    // each one the target holds with its own.
    if (f.from == Dialect::SQLite) {
        const std::string reals = Query(f.into, db, std::string("SELECT ") + (toPg ? "id || '|' || x::text" : "concat(id, '|', x)") +
                                                        " FROM r WHERE x IS NOT NULL ORDER BY id;");
        std::string values;
        int count = 0;
        for (const std::string& line : Lines(reals)) {
            const std::size_t bar = line.find('|');
            values += std::string(values.empty() ? "" : ", ") + "(" + line.substr(0, bar) + ", " + line.substr(bar + 1) + ")";
            ++count;
        }
        EXPECT_EQ(count, std::atoi(Query(Dialect::SQLite, where, "SELECT count(*) FROM r WHERE x IS NOT NULL;").c_str()));
        EXPECT_EQ(std::atoi(Query(Dialect::SQLite, where,
                                  "SELECT count(*) FROM r JOIN (VALUES " + values + ") AS w ON r.id = w.column1 "
                                  "WHERE r.x = w.column2;").c_str()),
                  count)
            << reals;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dumpers, DumpForms,
    ::testing::Values(
        Form{"pg_dump", Dialect::PostgreSQL, Dialect::MariaDB, {}, 0, ""},
        Form{"pg_dump --inserts", Dialect::PostgreSQL, Dialect::MariaDB, {"--inserts"}, 0, ""},
        Form{"pg_dump --column-inserts", Dialect::PostgreSQL, Dialect::MariaDB, {"--column-inserts"}, 0, ""},
        Form{"pg_dump --rows-per-insert", Dialect::PostgreSQL, Dialect::MariaDB, {"--rows-per-insert=7"}, 0, ""},
        // bytea in its escape form, as a server whose bytea_output is escape
        // writes it: COPY rows (backslashes doubled) and INSERTs.
        Form{"pg_dump of escaped bytea", Dialect::PostgreSQL, Dialect::MariaDB, {"PGOPTIONS=-c bytea_output=escape"}, 0, ""},
        Form{"pg_dump --inserts of escaped bytea", Dialect::PostgreSQL, Dialect::MariaDB,
             {"PGOPTIONS=-c bytea_output=escape", "--inserts"}, 0, ""},
        // pg_dump writes COMMENT ON SCHEMA "public" in this form, which
        // the MySQL family has no place for: dropped with a note.
        Form{"pg_dump --quote-all-identifiers", Dialect::PostgreSQL, Dialect::MariaDB, {"--quote-all-identifiers"}, 0,
             ""},
        Form{"mariadb-dump", Dialect::MariaDB, Dialect::PostgreSQL, {}, 0, ""},
        Form{"mariadb-dump --skip-extended-insert", Dialect::MariaDB, Dialect::PostgreSQL, {"--skip-extended-insert"}, 0, ""},
        Form{"mariadb-dump --complete-insert", Dialect::MariaDB, Dialect::PostgreSQL, {"--complete-insert"}, 0, ""},
        Form{"mariadb-dump --hex-blob", Dialect::MariaDB, Dialect::PostgreSQL, {"--hex-blob"}, 0, ""},
        Form{"mariadb-dump --compact", Dialect::MariaDB, Dialect::PostgreSQL, {"--compact"}, 0, ""},
        Form{"mariadb-dump --databases", Dialect::MariaDB, Dialect::PostgreSQL, {"--databases"}, 0, ""},
        Form{"sqlite3 .dump into PostgreSQL", Dialect::SQLite, Dialect::PostgreSQL, {}, 0, ""},
        Form{"sqlite3 .dump into MariaDB", Dialect::SQLite, Dialect::MariaDB, {}, 0, ""}),
    [](const ::testing::TestParamInfo<Form>& info) {
        std::string name;
        for (const char* c = info.param.label; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

// Every escape a COPY text row may hold keeps its meaning in the MySQL
// family: the control letters, a backslash and one to three octal digits,
// an x and one or two hexadecimal digits (the bytes of one character given
// one by one too), and a backslash before any other character, which is
// that character. PostgreSQL reads the rows of the script; the rows that
// arrive in MariaDB through VQImLA are the same bytes.
TEST(DumpFormsCopy, EveryEscapeOfACopyRowKeepsItsMeaning)
{
    const char* const fields[] = {
        "oct\\101 hex\\x42",          // \ooo and \xhh
        "\\303\\251t\\xc3\\xA9",      // one character's bytes, by octal and hexadecimal digits
        "\\b\\f\\n\\r\\t\\v\\\\",     // the control letters and the backslash
        "\\1\\12\\0123\\x9\\x4a1",    // fewer digits, and a digit after the longest escape
        "\\xZ\\q\\N\\'\\\"",         // an x before no digit, and other characters
        "\\047\\x27 it''s",           // quotes given by number, and quotes as they stand
        "a\\\\101 \\\\x41",           // a doubled backslash before digits is itself
        "\\342\\202\\254 \\xf0\\x9f\\x98\\x80", // three and four bytes
    };
    std::string script = "CREATE TABLE c (id integer PRIMARY KEY, t text);\nCOPY c (id, t) FROM stdin;\n";
    int id = 1;
    for (const char* field : fields)
        script += std::to_string(id++) + "\t" + field + "\n";
    script += "\\.\n";

    PgServer& pg = PgServer::instance();
    const std::string sourceDb = Unique("forms_copy_source_");
    pg.freshDatabase(sourceDb);
    const ProcessResult loaded = pg.psql("\\set ON_ERROR_STOP on\n" + script, sourceDb);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;

    TempDir folder;
    const std::string db = Unique("forms_copy_into_");
    morvane::testing::MakeMariaDbAccount(MariaDbServer::instance(), "forms_writer", kPassword, {db});
    const fs::path out = morvane::testing::MakeRunFolder(
        folder.path(), "", "[mariadb]\nPORT=" + std::to_string(MariaDbServer::instance().port()) + "\n");
    fs::create_directories(folder / "in");
    std::ofstream(folder / "in" / "copy.sql", std::ios::binary) << script;
    const morvane::testing::ConverterRun converted = morvane::testing::ConvertIn(
        folder.path(), out,
        {"/SOURCE=PostgreSQL", "/TARGET=MariaDB", "/TU=forms_writer", "/TH=127.0.0.1", "/TD=" + db,
         "/F=" + (folder / "in" / "copy.sql").string(), "/DIR=" + out.string() + "/"},
        {std::string("MORVANE_TARGET_PASSWORD=") + kPassword});
    ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
    const ProcessResult imported = morvane::testing::RunIn(
        out, "VQImLA", {"/BAT=" + (out / "morvane_all.sh").string(), "/D=MariaDB", "/RPT"});
    ASSERT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);

    const std::vector<Column> columns = {{"id", "{}::text", "{}", ""}, {"t", kPgTextBytes, "hex({})", ""}};
    const std::vector<std::string> want = Lines(pg.query(RowsQuery(Dialect::PostgreSQL, "c", columns), sourceDb));
    const std::vector<std::string> have = Lines(MariaDbServer::instance().query(RowsQuery(Dialect::MariaDB, "c", columns), db));
    ASSERT_EQ(want.size(), std::size(fields));
    EXPECT_EQ(have, want) << readFile(out / "copy.sql");
}

// A COPY text row that gives the zero byte by an escape (PostgreSQL refuses
// the whole COPY for it, and no text of the target holds a NUL) is flagged
// for manual work by its line with its rows, never loaded with a value the
// source could not hold; the COPY beside it converts.
TEST(DumpFormsCopy, ACopyWhoseRowGivesTheZeroByteIsFlagged)
{
    for (const char* field : {"a\\000b", "a\\0", "\\x00", "\\x0g", "\\400", "\\\\\\0"}) {
        SCOPED_TRACE(field);
        const std::string script = "CREATE TABLE c (id integer, t text);\nCOPY c (id, t) FROM stdin;\n1\tfine\n2\t" +
                                   std::string(field) + "\n\\.\nCOPY c (id, t) FROM stdin;\n3\t\\\\000 \\0101\n\\.\n";
        TempDir folder;
        const fs::path out = folder / "out";
        fs::create_directories(out);
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "copy.sql", std::ios::binary) << script;
        const morvane::testing::ConverterRun converted = morvane::testing::ConvertIn(
            folder.path(), out,
            {"/SOURCE=PostgreSQL", "/TARGET=MariaDB", "/F=" + (folder / "in" / "copy.sql").string(),
             "/DIR=" + out.string() + "/"});
        EXPECT_EQ(converted.exitCode, 2) << morvane::testing::Describe(converted);
        const std::string text = readFile(out / "copy.sql");
        EXPECT_NE(text.find("-- Unconverted statement (line 2), needs manual work: a COPY whose rows hold a NUL character"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("VALUES ('1'"), std::string::npos) << text;
        EXPECT_NE(text.find("VALUES ('3',CONCAT('\\\\000 ', X'08', '1'))"), std::string::npos) << text;
    }
}

// A real pg_dump (plain) of a table of many rows holds them in one COPY,
// which the converter translates into MariaDB in pieces of a few rows, each
// in a batch that carries the table, and into PostgreSQL in pieces of more
// rows, each written as a COPY of its own of the same head: the dump of a
// table whose name needs quoting, with texts of quotes, backslashes, tabs,
// line breaks, letters of two to four bytes and NULLs, numbers, dates,
// booleans and bytes, taken by bin/Morvane and imported by bin/VQImLA,
// arrives row for row as psql's own load of the dump holds it (every value
// by the hex of its bytes).
TEST(DumpFormsCopy, ALongCopyOfAPgDumpArrivesRowForRowAsPsqlLoadsIt)
{
    const int rows = 4000;
    const std::string source =
        "CREATE TABLE \"lo\"\"ng; copy\" (id integer PRIMARY KEY, t text, n numeric(12,2), d date, ok boolean, b bytea);\n"
        "INSERT INTO \"lo\"\"ng; copy\" SELECT i,"
        " CASE WHEN i % 9 = 0 THEN NULL ELSE (ARRAY['it''s', 'back\\slash', E'tab\\there', E'two\\nlines', 'é日本😀',"
        " '`tick` \"dq\"', ';DROP TABLE x;--', '', '\\N'])[i % 9 + 1] || ' ' || i END,"
        " CASE WHEN i % 7 = 0 THEN NULL ELSE i * 1.25 END, DATE '2021-01-01' + i, i % 2 = 0,"
        " decode(lpad(to_hex(i % 256), 2, '0') || 'ff00', 'hex')"
        " FROM generate_series(1, " + std::to_string(rows) + ") AS i;\n";
    PgServer& pg = PgServer::instance();
    const std::string sourceDb = Unique("forms_long_copy_source_");
    pg.freshDatabase(sourceDb);
    const ProcessResult built = pg.psql("\\set ON_ERROR_STOP on\n" + source, sourceDb);
    ASSERT_EQ(built.exitCode, 0) << built.err;
    const std::string dump = ::Run({PgTool("pg_dump"), "-h", pg.socketDir(), "-p", std::to_string(pg.port()), "-U",
                                  pg.user(), "--no-owner", sourceDb});
    ASSERT_NE(dump.find("FROM stdin;"), std::string::npos);
    // psql's own load of the dump is what the target must hold.
    const std::string loadDb = Unique("forms_long_copy_load_");
    pg.freshDatabase(loadDb);
    const ProcessResult reloaded = pg.psql("\\set ON_ERROR_STOP on\n" + dump, loadDb);
    ASSERT_EQ(reloaded.exitCode, 0) << reloaded.err;

    const std::vector<Column> columns = {{"id", "{}::text", "{}", ""},        {"t", kPgTextBytes, "hex({})", ""},
                                         {"n", "{}::text", "{}", ""},         {"d", "{}::text", "{}", ""},
                                         {"ok", "({})::int::text", "{}", ""}, {"b", kPgBytes, "hex({})", ""}};
    const std::vector<std::string> want =
        Lines(pg.query(RowsQuery(Dialect::PostgreSQL, "lo\"\"ng; copy", columns), loadDb));
    ASSERT_EQ(want.size(), static_cast<std::size_t>(rows));

    const struct {
        Dialect into;
        std::size_t batches; // more than these: the COPY was cut
    } targets[] = {{Dialect::MariaDB, 50}, {Dialect::PostgreSQL, 3}};
    for (const auto& target : targets) {
        const bool toPg = target.into == Dialect::PostgreSQL;
        SCOPED_TRACE(toPg ? "into PostgreSQL" : "into MariaDB");
        TempDir folder;
        const std::string db = Unique(toPg ? "forms_long_copy_into_pg_" : "forms_long_copy_into_");
        if (toPg)
            pg.freshDatabase(db);
        else
            morvane::testing::MakeMariaDbAccount(MariaDbServer::instance(), "forms_writer", kPassword, {db});
        const fs::path out = morvane::testing::MakeRunFolder(
            folder.path(), "",
            toPg ? "[postgre]\nPORT=" + std::to_string(pg.port()) + "\n"
                 : "[mariadb]\nPORT=" + std::to_string(MariaDbServer::instance().port()) + "\n");
        fs::create_directories(folder / "in");
        std::ofstream(folder / "in" / "dump.sql", std::ios::binary) << dump;
        std::vector<std::string> args = {"/SOURCE=PostgreSQL"};
        if (toPg)
            args.insert(args.end(), {"/TARGET=PostgreSQL", "/TVER=15", "/TU=" + pg.user()});
        else
            args.insert(args.end(), {"/TARGET=MariaDB", "/TU=forms_writer"});
        args.insert(args.end(),
                    {"/TH=127.0.0.1", "/TD=" + db, "/F=" + (folder / "in" / "dump.sql").string(),
                     "/DIR=" + out.string() + "/", "/TRACE"});
        const morvane::testing::ConverterRun converted = morvane::testing::ConvertIn(
            folder.path(), out, args, {std::string("MORVANE_TARGET_PASSWORD=") + kPassword});
        ASSERT_EQ(converted.exitCode, 0) << morvane::testing::Describe(converted);
        // The COPY was cut: the script went in more batches than the
        // handful its other statements fill.
        const std::string trace = readFile(out / "morvane.trc");
        const std::size_t at = trace.find("the script is converted in ");
        ASSERT_NE(at, std::string::npos) << trace.substr(0, 2000);
        EXPECT_GT(std::stoul(trace.substr(at + std::strlen("the script is converted in "))), target.batches);
        if (toPg) {
            // Into PostgreSQL each piece is a COPY of the table's own head.
            const std::string script = readFile(out / "dump.sql");
            std::size_t copies = 0;
            for (std::size_t c = script.find("COPY public.\"lo\"\"ng; copy\" "); c != std::string::npos;
                 c = script.find("COPY public.\"lo\"\"ng; copy\" ", c + 1))
                ++copies;
            EXPECT_GT(copies, 2u) << script.substr(0, 2000);
        }
        const ProcessResult imported = morvane::testing::RunIn(
            out, "VQImLA",
            {"/BAT=" + (out / "morvane_all.sh").string(), toPg ? "/D=PostgreSQL" : "/D=MariaDB", "/RPT"});
        ASSERT_EQ(imported.exitCode, 0) << morvane::testing::Describe(imported);
        const std::vector<std::string> have = toPg
            ? Lines(pg.query(RowsQuery(Dialect::PostgreSQL, "lo\"\"ng; copy", columns), db))
            : Lines(MariaDbServer::instance().query(RowsQuery(Dialect::MariaDB, "lo\"ng; copy", columns), db));
        EXPECT_EQ(have, want);
    }
}
