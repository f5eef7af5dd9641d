// Comments of a table and its columns arrive in a MariaDB target byte for
// byte, as a user's run takes them: bin/Morvane reads a real MariaDB source
// through MariaDB Connector/ODBC, or a real PostgreSQL source through
// psqlODBC, bin/VQImLA
// runs the generated morvane_all.sh with the mariadb client into a throwaway
// MariaDB, and HEX() of each comment in the target is the source's own.
//
// The comments hold what a text format or an XML reader changes: a carriage
// return before a line feed (which the mariadb client drops inside a string
// read from a script), a lone carriage return, a line feed, a tab (the XML
// reader of the converter's structure documents makes each of them a blank
// in an attribute), a quote, a backslash, non-ASCII.
#include "support/DbServers.h"
#include "support/Migration.h"
#include "support/ProgramRun.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using morvane::testing::BackQuoted;
using morvane::testing::Describe;
using morvane::testing::Literal;
using morvane::testing::MariaDbServer;
using morvane::testing::MyLiteral;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::Quoted;
using morvane::testing::readFile;
using morvane::testing::RunIn;
using morvane::testing::TempDir;

namespace {


// A column's comment: the column's name, the comment's bytes in hex as
// HEX() writes them.
struct CommentCase {
    const char* column;
    const char* hex;
};

// c_crlf: a\r\nb; c_cr: c\rd; c_lf: e\nf; c_tab: g\th; c_mixed: \r\n x \r\n;
// c_quote: it's a back\slash "q"; c_text: Zürich \r\n€ (\r, \n, \t the bytes).
const CommentCase kColumns[] = {
    {"c_crlf", "610D0A62"},
    {"c_cr", "630D64"},
    {"c_lf", "650A66"},
    {"c_tab", "670968"},
    {"c_mixed", "0D0A2078200D0A"},
    {"c_quote", "697427732061206261636B5C736C61736820227122"},
    {"c_text", "5AC3BC72696368200D0AE282AC"},
};
// The table's own comment: t\r\nx.
const char* kTableHex = "740D0A78";
// A column's default and a view's literal: l\r\nm.
const char* kLiteralHex = "6C0D0A6D";

// `times` copies of the bytes `hex`.
std::string Repeated(const std::string& hex, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += hex;
    return out;
}

// The text of the bytes `hex` in MariaDB's SQL.
std::string MariaDbText(const std::string& hex)
{
    return "CONVERT(UNHEX('" + hex + "') USING utf8mb4)";
}

// One leg: the converter into the folder's out/ with the source `odbcIni`,
// then the whole import into `target` of the MariaDB server; `scripts` gets
// the tables' scripts for a failure's message. The converter exits 0 unless
// the run leaves something for manual work, whose lines of the log `left`
// holds: then it exits otherwise, and the import still runs whole.
void Migrate(std::string& scripts, const fs::path& folder, const std::string& odbcIni, std::vector<std::string> args,
             const std::string& target, const std::vector<std::string>& left = {})
{
    MariaDbServer& my = MariaDbServer::instance();
    args.insert(args.end(), {"/TARGET=MariaDB", "/TH=127.0.0.1:" + std::to_string(my.port()), "/TD=" + target, "/TU=root"});
    const morvane::testing::Migration run = morvane::testing::Migrate(folder, odbcIni, args, "MariaDB");
    if (left.empty())
        ASSERT_EQ(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    else
        ASSERT_NE(run.convert.exitCode, 0) << Describe(run.convert) << run.log;
    for (const std::string& line : left)
        ASSERT_NE(run.log.find(line), std::string::npos) << line << "\n" << run.log;
    scripts += morvane::testing::TableScripts(run.out);
    ASSERT_EQ(run.import.exitCode, 0) << Describe(run.import) << run.log;
}

// Every column's comment in `database` against the table of cases, and the
// table's own comment.
void ExpectComments(const std::string& database, const std::string& table, const std::string& scripts = {})
{
    MariaDbServer& my = MariaDbServer::instance();
    for (const CommentCase& c : kColumns)
        EXPECT_EQ(my.query("SELECT HEX(COLUMN_COMMENT) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = '" +
                           database + "' AND TABLE_NAME = '" + table + "' AND COLUMN_NAME = '" + c.column + "'"),
                  c.hex)
            << c.column << "\n" << scripts;
    EXPECT_EQ(my.query("SELECT HEX(TABLE_COMMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + database +
                       "' AND TABLE_NAME = '" + table + "'"),
              kTableHex)
        << scripts;
}

} // namespace

TEST(CommentBytes, MariaDbCommentsArriveInMariaDbByteForByte)
{
    MariaDbServer& my = MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS cb_source; DROP DATABASE IF EXISTS cb_copy;"
             " CREATE DATABASE cb_source CHARACTER SET utf8mb4; CREATE DATABASE cb_copy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    // COMMENT takes a literal only: the bytes go in quoted by the server,
    // in a prepared statement.
    std::string sql = "CREATE TABLE notes (id INT PRIMARY KEY";
    for (const CommentCase& c : kColumns)
        sql += std::string(", ") + c.column + " INT COMMENT ', QUOTE(" + MariaDbText(c.hex) + "), '";
    // Beside them a default and a view's literal with a carriage return
    // before a line feed, which the converter writes as literals too.
    sql = "SET @ddl = CONCAT('" + sql + ", d VARCHAR(20) DEFAULT ', QUOTE(" + MariaDbText(kLiteralHex) +
          "), ') COMMENT = ', QUOTE(" + MariaDbText(kTableHex) +
          ")); PREPARE s FROM @ddl; EXECUTE s; DEALLOCATE PREPARE s;"
          " SET @ddl = CONCAT('CREATE VIEW seen AS SELECT id, ', QUOTE(" + MariaDbText(kLiteralHex) +
          "), ' AS lit FROM notes'); PREPARE s FROM @ddl; EXECUTE s; DEALLOCATE PREPARE s;";
    my.query(sql, "cb_source");
    // The source holds the bytes of the cases.
    ExpectComments("cb_source", "notes");
    if (::testing::Test::HasFailure())
        return;

    TempDir work;
    std::string scripts;
    Migrate(scripts, work.path(),
            morvane::testing::MariaDbSource("cb_source"),
            {"/U=root", "/T=cb_source.*", "/V=cb_source.*"}, "cb_copy");
    if (::testing::Test::HasFailure())
        return;
    ExpectComments("cb_copy", "notes", scripts);
    my.query("INSERT INTO notes (id) VALUES (1)", "cb_copy");
    EXPECT_EQ(my.query("SELECT CONCAT(HEX(d), ' ', (SELECT HEX(lit) FROM seen)) FROM notes", "cb_copy"),
              std::string(kLiteralHex) + " " + kLiteralHex)
        << scripts;
}

// A PostgreSQL table's comments (COMMENT ON TABLE and COLUMN) arrive in its
// MariaDB table byte for byte, where MariaDB can keep them: the table's
// name is a reserved word in mixed case. What MariaDB cannot keep is
// changed so that the table is still created, and the converter warns of
// it by name: a column comment longer than 1024 characters and a table
// comment longer than 2048 are cut there (MariaDB's strict mode refuses
// the table for them), a character beyond U+FFFF is a '?' (MariaDB holds
// comments in three-byte UTF-8 and makes it one itself, silently).
TEST(CommentBytes, PostgreSqlCommentsArriveInMariaDbByteForByte)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    struct PgCase {
        std::string column;
        std::string source;  // the comment's bytes in hex
        std::string target;  // in the target
    };
    std::vector<PgCase> cases;
    for (const CommentCase& c : kColumns)
        cases.push_back({c.column, c.hex, c.hex});
    // x<U+1F600>y
    cases.push_back({"c_wide", "78F09F988079", "783F79"});
    // 1024 characters of two bytes: kept whole.
    cases.push_back({"c_full", Repeated("C3BC", 1024), Repeated("C3BC", 1024)});
    // 1023 letters, a backslash, then more: the first 1024 characters, in
    // a column whose name needs quoting.
    cases.push_back({"Long \"Note\"", Repeated("61", 1023) + "5C" + Repeated("62", 400), Repeated("61", 1023) + "5C"});
    // The table's: 2047 characters of two bytes, a quote, then more.
    const std::string tableSource = Repeated("C3A9", 2047) + "27" + Repeated("0D0A", 300);
    const std::string tableTarget = Repeated("C3A9", 2047) + "27";

    pg.query("DROP DATABASE IF EXISTS cb_pg");
    pg.query("CREATE DATABASE cb_pg ENCODING 'UTF8' TEMPLATE template0");
    my.query("DROP DATABASE IF EXISTS cb_pgcopy; CREATE DATABASE cb_pgcopy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    // COMMENT takes a literal only: the bytes go in quoted by the server.
    std::string sql = "CREATE TABLE \"Order\" (id integer PRIMARY KEY";
    for (const PgCase& c : cases)
        sql += ", " + Quoted(c.column) + " integer";
    sql += "); DO $$ BEGIN EXECUTE format('COMMENT ON TABLE %I IS %L', 'Order', convert_from(decode('" + tableSource +
           "', 'hex'), 'UTF8'));";
    for (const PgCase& c : cases)
        sql += " EXECUTE format('COMMENT ON COLUMN %I.%I IS %L', 'Order', " + Literal(c.column) +
               ", convert_from(decode('" + c.source + "', 'hex'), 'UTF8'));";
    sql += " END $$;";
    pg.query(sql, "cb_pg");
    // The source holds the bytes of the cases.
    for (const PgCase& c : cases)
        ASSERT_EQ(pg.query("SELECT upper(encode(convert_to(col_description('\"Order\"'::regclass, attnum), 'UTF8'), "
                           "'hex')) FROM pg_attribute WHERE attrelid = '\"Order\"'::regclass AND attname = " +
                               Literal(c.column),
                           "cb_pg"),
                  c.source)
            << c.column;

    TempDir work;
    std::string scripts;
    // The '?' MariaDB makes of the character beyond U+FFFF is named and
    // left for manual work.
    Migrate(scripts, work.path(), morvane::testing::PgSource("cb_pg"), {"/U=" + pg.user(), "/T=public.*"}, "cb_pgcopy",
            {"Left for manual work: 1 comment character\n",
             "comment character public.Order.c_wide: holds a character beyond U+FFFF"});
    if (::testing::Test::HasFailure())
        return;
    for (const PgCase& c : cases)
        EXPECT_EQ(my.query("SELECT HEX(COLUMN_COMMENT) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                           "'cb_pgcopy' AND TABLE_NAME = 'Order' AND COLUMN_NAME = " + MyLiteral(c.column)),
                  c.target)
            << c.column << "\n" << scripts;
    EXPECT_EQ(my.query("SELECT HEX(TABLE_COMMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'cb_pgcopy' "
                       "AND TABLE_NAME = 'Order'"),
              tableTarget)
        << scripts;
    // Each change is a warning of the run that names what changed.
    const std::string log = readFile(work.path() / "out" / "morvane.log");
    for (const std::string& warning :
         {std::string("the comment of the column \"c_wide\" holds characters beyond U+FFFF"),
          std::string("the comment of the column \"Long \"Note\"\" is longer than the 1024 characters"),
          std::string("the comment of the table \"Order\" is longer than the 2048 characters")})
        EXPECT_NE(log.find(warning), std::string::npos) << warning << "\n" << log;
    EXPECT_EQ(log.find("\"c_full\""), std::string::npos) << log;
}

namespace {

// The bytes of `text` in hex as HEX() and encode(..., 'hex') write them.
std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text)
        out += {digits[c >> 4], digits[c & 15]};
    return out;
}

} // namespace

// A PostgreSQL table shaped as the ones people migrate, with comments on it
// and its columns, arrives in MariaDB row for row: its name holds a quote
// and a double quote, a column is of an enumerated type whose labels hold a
// quote, a backslash and non-ASCII, a key refers to the table itself, and
// the text holds code points beyond U+FFFF, quotes, backslashes, tabs, line
// breaks (CR LF, LF, a lone CR), empty texts and NULLs, in more rows than
// one fetch holds. Each row's digest on the target, from a canonical text
// each side makes of its own row, is the source's; the comments arrive
// byte for byte, but for the one with a character beyond U+FFFF, which is
// a '?' there, a warning of the run and left for manual work.
TEST(CommentBytes, PostgreSqlTableWithEnumSelfReferenceAndAstralRowsArrivesRowForRow)
{
    PgServer& pg = PgServer::instance();
    MariaDbServer& my = MariaDbServer::instance();
    const std::string table = "Tree's \"Node\"";
    const std::string tableComment = "Family's \"tree\"\r\nback\\slash\tend";
    struct ColumnComment {
        const char* column;
        std::string source;
        std::string target;
    };
    const std::vector<ColumnComment> comments = {
        {"id", "the key", "the key"},
        {"parent", "self\r\nreference 'up'\n", "self\r\nreference 'up'\n"},
        {"mood", "enum: \"calm\" or back\\slash\t", "enum: \"calm\" or back\\slash\t"},
        {"note", "astral x\xF0\x9F\x98\x80y\rz", "astral x?y\rz"},
        {"label", "Z\xC3\xBCrich \xE2\x82\xAC", "Z\xC3\xBCrich \xE2\x82\xAC"},
    };

    pg.query("DROP DATABASE IF EXISTS cb_tree");
    pg.query("CREATE DATABASE cb_tree ENCODING 'UTF8' TEMPLATE template0");
    my.query("DROP DATABASE IF EXISTS cb_treecopy; CREATE DATABASE cb_treecopy CHARACTER SET utf8mb4;"
             " SET GLOBAL local_infile = 1;");
    const std::string q = Quoted(table);
    std::string sql =
        "CREATE TYPE mood AS ENUM ('calm', 'it''s ok', 'back\\slash', '\xC3\x89t\xC3\xA9');"
        "CREATE TABLE " + q + " (id integer PRIMARY KEY, parent integer REFERENCES " + q +
        " (id), mood mood NOT NULL, note text, label varchar(40));"
        // 1 and every seventh row have no parent, the others the row of half
        // their number; every eleventh note is NULL, every thirteenth empty.
        "INSERT INTO " + q + " SELECT i, CASE WHEN i = 1 OR i % 7 = 0 THEN NULL ELSE i / 2 END,"
        " (enum_range(NULL::mood))[1 + i % 4],"
        " CASE WHEN i % 11 = 0 THEN NULL WHEN i % 13 = 0 THEN '' ELSE concat('n', i, chr(128512), chr(9), chr(92),"
        " '''\"', chr(13), chr(10), 'x', chr(10), chr(119070), chr(13), 'y', chr(92), 'N', chr(92)) END,"
        " CASE WHEN i % 17 = 0 THEN NULL ELSE concat(chr(92), 'L', i, '\"', chr(128512), '''') END"
        " FROM generate_series(1, 1500) AS i;"
        "DO $$ BEGIN EXECUTE format('COMMENT ON TABLE %I IS %L', " + Literal(table) + ", convert_from(decode('" +
        Hex(tableComment) + "', 'hex'), 'UTF8'));";
    for (const ColumnComment& c : comments)
        sql += " EXECUTE format('COMMENT ON COLUMN %I.%I IS %L', " + Literal(table) + ", " + Literal(c.column) +
               ", convert_from(decode('" + Hex(c.source) + "', 'hex'), 'UTF8'));";
    sql += " END $$;";
    pg.query(sql, "cb_tree");
    // Each row as its key and the md5 of its values' bytes, N for a NULL.
    const std::string source = pg.query(
        "SELECT id || ':' || md5(concat_ws('|', id, coalesce(parent::text, 'N'),"
        " upper(encode(convert_to(mood::text, 'UTF8'), 'hex')), coalesce(upper(encode(convert_to(note, 'UTF8'), 'hex')), 'N'),"
        " coalesce(upper(encode(convert_to(label, 'UTF8'), 'hex')), 'N'))) FROM " + q + " ORDER BY id",
        "cb_tree");
    ASSERT_EQ(std::count(source.begin(), source.end(), '\n'), 1499) << source.substr(0, 200);
    ASSERT_EQ(pg.query("SELECT upper(encode(convert_to(obj_description(" + Literal(q) + "::regclass, 'pg_class'), 'UTF8'),"
                       " 'hex'))",
                       "cb_tree"),
              Hex(tableComment));

    TempDir work;
    std::string scripts;
    Migrate(scripts, work.path(), morvane::testing::PgSource("cb_tree"), {"/U=" + pg.user(), "/T=public.*"}, "cb_treecopy",
            {"Left for manual work: 1 comment character\n", ".note: holds a character beyond U+FFFF"});
    if (::testing::Test::HasFailure())
        return;
    const std::string target = BackQuoted("cb_treecopy") + "." + BackQuoted(table);
    EXPECT_EQ(my.query("SELECT CONCAT(id, ':', MD5(CONCAT_WS('|', id, COALESCE(parent, 'N'), HEX(mood),"
                       " COALESCE(HEX(note), 'N'), COALESCE(HEX(label), 'N')))) FROM " + target + " ORDER BY id"),
              source)
        << scripts;
    // The enumerated column and the self-reference arrived as such: a label
    // outside the type and a parent that is not there are refused.
    EXPECT_EQ(my.query("SELECT DATA_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'cb_treecopy' AND"
                       " TABLE_NAME = " + MyLiteral(table) + " AND COLUMN_NAME = 'mood'"),
              "enum")
        << scripts;
    EXPECT_EQ(my.query("SELECT COUNT(*) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA ="
                       " 'cb_treecopy' AND TABLE_NAME = " + MyLiteral(table) + " AND REFERENCED_TABLE_NAME = " +
                       MyLiteral(table)),
              "1")
        << scripts;
    EXPECT_ANY_THROW(my.query("INSERT INTO " + target + " (id, parent, mood) VALUES (9999, 8888, 'calm')"));
    EXPECT_ANY_THROW(my.query("SET SESSION sql_mode = 'STRICT_ALL_TABLES'; INSERT INTO " + target +
                              " (id, mood) VALUES (9999, 'sad')"));

    for (const ColumnComment& c : comments)
        EXPECT_EQ(my.query("SELECT HEX(COLUMN_COMMENT) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA ="
                           " 'cb_treecopy' AND TABLE_NAME = " + MyLiteral(table) + " AND COLUMN_NAME = " +
                           MyLiteral(c.column)),
                  Hex(c.target))
            << c.column << "\n" << scripts;
    EXPECT_EQ(my.query("SELECT HEX(TABLE_COMMENT) FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'cb_treecopy'"
                       " AND TABLE_NAME = " + MyLiteral(table)),
              Hex(tableComment))
        << scripts;
    const std::string log = readFile(work.path() / "out" / "morvane.log");
    EXPECT_NE(log.find("the comment of the column \"note\" holds characters beyond U+FFFF"), std::string::npos) << log;
    EXPECT_EQ(log.find("the comment of the column \"label\""), std::string::npos) << log;
}
