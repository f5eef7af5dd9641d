// Round trips through real servers and real drivers: a PostgreSQL 15 table
// (psqlODBC) and a MariaDB table (MariaDB Connector/ODBC) are read through
// CODBCManager (describe, bind, fetch, long values in SQLGetData pieces)
// with both character bind types, written by a small writer in the \copy
// text form and the LOAD DATA form, loaded back with psql and the mariadb
// client into copies, and compared row by row by a server-computed md5.
// The access plug-in is loaded from the program folder as the converter
// loads it.
#include "manager/ODBCManager.h"

#include "support/OdbcTestSources.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IVQDBManager.h"
#include "objects/ColumnInfo.h"
#include "runtime/plugins/PluginHelpers.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using VQDBTesting::OdbcTestSources;
using Value = std::optional<std::string>;
using Row = std::vector<Value>;

std::shared_ptr<IVQDBManager2> Manager()
{
    static std::shared_ptr<IVQDBManager2> manager = [] {
        auto m = PluginHelpers::CreateDatabaseManager(0);
        if (m)
            m->Initialize(false);
        return m;
    }();
    return manager;
}

std::shared_ptr<IVQDBDatabaseSession> Connect(const std::string& dsn, const char* user, const char* password)
{
    auto manager = Manager();
    if (!manager)
        return {};
    auto session = manager->CreateDatabaseSession();
    session->set_DatabaseName(dsn.c_str());
    session->set_UserName(user);
    session->set_Password(password);
    if (session->Connect() != 0)
        return {};
    return session;
}

std::shared_ptr<IVQDBDatabaseSession> Postgres()
{
    return Connect(OdbcTestSources::instance().Postgres(), "postgres", "");
}

std::shared_ptr<IVQDBDatabaseSession> MariaDb()
{
    return Connect(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                   OdbcTestSources::kMariaDbPassword);
}

// A long value of the current row, read chunk by chunk through SQLGetData
// as the export reads it.
Value LongValue(CODBCManager& connection, RSColumnDesc& c)
{
    std::string value;
    for (short piece = 1; piece == 1;) {
        piece = connection.SQLGetData(&c, -1, nullptr, false);
        if (piece < 0) {
            ADD_FAILURE() << "SQLGetData " << piece << ": " << connection.GetLastErrorMessage();
            break;
        }
        if (c.lengthIndicator == -1)
            return Value();
        value.append(c.buffer(), static_cast<std::size_t>(c.lengthIndicator));
    }
    return Value(value);
}

// Every row of a query as the exporter reads it: bound values converted
// once, long values read chunk by chunk.
std::vector<Row> ReadAll(CODBCManager& connection, const std::string& query, int target, const char* datetimeFormat)
{
    std::vector<Row> rows;
    EXPECT_EQ(0, connection.SQLExecDirect(query)) << connection.GetLastErrorMessage();
    EXPECT_EQ(0, connection.CreateColumnDesc(nullptr, target, "")) << connection.GetLastErrorMessage();
    EXPECT_EQ(0, connection.BindColumnsToChar(nullptr, true, datetimeFormat, nullptr, nullptr, false))
        << connection.GetLastErrorMessage();
    for (;;) {
        const short rc = connection.SQLFetch();
        if (rc == SQL_NO_DATA)
            break;
        if (rc != SQL_SUCCESS) {
            ADD_FAILURE() << "fetch " << rc << ": " << connection.GetLastErrorMessage();
            break;
        }
        Row row;
        for (RSColumnDesc& c : connection.Columns()) {
            c.rowConverted = false;
            if (!c.longData) {
                c.UpdateData();
                row.push_back(c.lengthIndicator == -1 ? Value()
                                                      : Value(std::string(c.buffer(), static_cast<std::size_t>(c.lengthIndicator))));
                continue;
            }
            row.push_back(LongValue(connection, c));
        }
        rows.push_back(std::move(row));
    }
    connection.FreeStatementResources(0);
    return rows;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        if (end > at)
            lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The \copy text form: backslash escapes, \N for NULL; bytea as hex.
std::string CopyText(const std::vector<Row>& rows, const std::vector<bool>& binary)
{
    std::string out;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                out += '\t';
            if (!row[i]) {
                out += "\\N";
                continue;
            }
            const std::string text = binary[i] ? "\\x" + Hex(*row[i]) : *row[i];
            for (char c : text) {
                switch (c) {
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default: out += c;
                }
            }
        }
        out += '\n';
    }
    return out;
}

// The LOAD DATA form: tab-separated, backslash escapes (\0 for NUL), \N for
// NULL; binary columns as hex, unhexed by the statement.
std::string LoadDataText(const std::vector<Row>& rows, const std::vector<bool>& binary)
{
    std::string out;
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i)
                out += '\t';
            if (!row[i]) {
                out += "\\N";
                continue;
            }
            if (binary[i]) {
                out += Hex(*row[i]);
                continue;
            }
            for (char c : *row[i]) {
                switch (c) {
                case '\\': out += "\\\\"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\0': out += "\\0"; break;
                default: out += c;
                }
            }
        }
        out += '\n';
    }
    return out;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.flush());
}

const char* kPgColumns = "id, t, v, b, n, u, big, d, r, ts, iv";

// One md5 per row over every column, NULL marked apart from empty and bytes
// as hex.
std::string PgDigest(const std::string& table)
{
    return morvane::testing::PgServer::instance().query(
        "select string_agg(id || ':' || md5(concat_ws('|', coalesce('V' || md5(t), 'N'), coalesce('V' || md5(v), 'N'),"
        " coalesce('V' || encode(b, 'hex'), 'N'), coalesce('V' || n::text, 'N'), coalesce('V' || u::text, 'N'),"
        " coalesce('V' || big::text, 'N'), coalesce('V' || d::text, 'N'), coalesce('V' || r::text, 'N'),"
        " coalesce('V' || ts::text, 'N'), coalesce('V' || iv::text, 'N'))), ',' order by id) from " + table);
}

void PreparePostgres()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    morvane::testing::PgServer::instance().query(R"SQL(
drop table if exists rt, rt_copy;
create table rt(id int primary key, t text, v varchar(100), b bytea, n numeric(38,10), u numeric, big bigint,
                d float8, r real, ts timestamp(6), iv interval);
insert into rt values
 (1, E'it''s "quoted" ,;|\t tab\r\nCRLF\n \\ back\\slash €', 'é𝄞', '\x00010203ff00'::bytea,
  9999999999999999999999999999.9999999999, (repeat('9', 1000) || '.' || repeat('1', 300))::numeric,
  9007199254740993, 0.1::float8 + 0.2::float8, 0.1, '2024-01-02 03:04:05.123456', '-3 days -04:05:06.5'),
 (2, '', '', ''::bytea, -9999999999999999999999999999.9999999999, -0.000000000000000000001,
  -9223372036854775808, 2.2250738585072014e-308, 3.4028235e38, '0001-01-01 00:00:00', '1 year 2 mons'),
 (3, null, null, null, null, null, null, null, null, null, null),
 (4, repeat(E'x€𝄞\n', 700000), 'big', decode(repeat('00ff10', 1500000), 'hex'), 0, 0, 0, 0, 0, now(), '0'),
 (5, repeat('a', 65499), null, decode(repeat('ab', 65499), 'hex'), 1, 1, 1, 1, 1, null, null),
 (6, repeat('b', 65500), null, decode(repeat('cd', 65500), 'hex'), 1, 1, 1, 1, 1, null, null),
 (7, repeat('c', 65501), null, decode(repeat('ef', 65501), 'hex'), 1, 1, 1, 1, 1, null, null),
 (8, repeat('d', 65497) || '𝄞z', null, null, null, null, null, null, null, null, null),
 (9, repeat('e', 32748) || '𝄞z', null, null, null, null, null, null, null, null, null);
create table rt_copy (like rt);
)SQL");
}

class PostgresRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(PostgresRoundTrip, CopiesEveryRowExactly)
{
    const int bindType = GetParam();
    PreparePostgres();
    auto session = Postgres();
    ASSERT_TRUE(session);
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    CODBCManager connection(session, target, bindType);
    // The wide pass also binds the timestamps as structures and formats
    // them with their six fraction digits.
    const char* format = bindType == SQL_C_WCHAR ? "YYYY-MM-DD HH24:MI:SS.FFFFFF" : nullptr;
    const std::vector<Row> rows =
        ReadAll(connection, std::string("select ") + kPgColumns + " from rt order by id", VQDB_DB_POSTGRESQL, format);
    ASSERT_EQ(9u, rows.size());
    EXPECT_EQ("0.30000000000000004", rows[0][7].value_or("NULL"));
    EXPECT_EQ("9007199254740993", rows[0][6].value_or("NULL"));
    EXPECT_EQ("", rows[1][1].value_or("NULL"));
    EXPECT_FALSE(rows[2][1].has_value());

    std::vector<bool> binary(11, false);
    binary[3] = true;
    morvane::testing::TempDir folder;
    const std::string file = (folder.path() / "rt.txt").string();
    WriteFile(file, CopyText(rows, binary));
    auto& server = morvane::testing::PgServer::instance();
    server.query("truncate rt_copy");
    const auto load = server.copyFrom("rt_copy", file);
    ASSERT_EQ(0, load.exitCode) << load.err;
    const std::string source = PgDigest("rt"), copy = PgDigest("rt_copy");
    EXPECT_EQ(source, copy);
    EXPECT_EQ(9u, static_cast<std::size_t>(std::count(copy.begin(), copy.end(), ':')));
}

INSTANTIATE_TEST_SUITE_P(BindTypes, PostgresRoundTrip, ::testing::Values(SQL_C_CHAR, SQL_C_WCHAR));

const char* kMariaColumns = "id, t, lt, v, b, lb, n, big, d, ts";

std::string MariaDigest(const std::string& table, const std::string& where)
{
    return morvane::testing::MariaDbServer::instance().query(
        "select group_concat(concat(id, ':', md5(concat_ws('|', coalesce(concat('V', md5(t)), 'N'),"
        " coalesce(concat('V', md5(lt)), 'N'), coalesce(concat('V', md5(v)), 'N'), coalesce(concat('V', hex(b)), 'N'),"
        " coalesce(concat('V', md5(lb)), 'N'), coalesce(concat('V', n), 'N'), coalesce(concat('V', big), 'N'),"
        " coalesce(concat('V', d), 'N'), coalesce(concat('V', ts), 'N')))) order by id separator ',') from " + table + where,
        "morvane");
}

void PrepareMariaDb()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    OdbcTestSources::instance().MariaDb();
    morvane::testing::MariaDbServer::instance().query(R"SQL(
set names utf8mb4;
drop table if exists rt, rt_copy;
create table rt(id int primary key, t text, lt longtext, v varchar(100), b blob, lb longblob, n decimal(65,30),
                big bigint, d double, ts datetime(6)) character set utf8mb4;
insert into rt values
 (1, 'it''s "quoted" ,;|\t tab\r\nCRLF\n \\ back\\slash €', 'x', 'é𝄞',
  unhex('00010203FF00'), unhex('00'), 99999999999999999999999999999999999.999999999999999999999999999999,
  9007199254740993, 0.1 + 0.2e0, '2024-01-02 03:04:05.123456'),
 (2, '', '', '', '', '', -99999999999999999999999999999999999.999999999999999999999999999999,
  -9223372036854775808, 2.2250738585072014e-308, '1000-01-01 00:00:00'),
 (3, null, null, null, null, null, null, null, null, null),
 (4, 'big', repeat('x€𝄞\n', 700000), 'big', null, repeat(unhex('00FF10'), 1500000), 0, 0, 0, now(6)),
 (5, repeat('a', 65499), repeat('a', 65499), null, repeat('a', 65499), repeat('a', 65499), 1, 1, 1, null),
 (6, repeat('b', 65500), repeat('b', 65500), null, repeat('b', 65500), repeat('b', 65500), 1, 1, 1, null),
 (7, repeat('c', 65501), repeat('c', 65501), null, repeat('c', 65501), repeat('c', 65501), 1, 1, 1, null),
 (8, concat(repeat('d', 65497), '𝄞z'), concat(repeat('d', 65497), '𝄞z'), null, null, null, null, null, null, null),
 (9, concat(repeat('e', 32748), '𝄞z'), concat(repeat('e', 32748), '𝄞z'), null, null, null, null, null, null, null),
 (10, concat('NUL', char(0), 'end'), concat(char(0), 'x'), null, null, null, null, null, null, null);
create table rt_copy like rt;
)SQL",
        "morvane");
}

class MariaDbRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(MariaDbRoundTrip, CopiesEveryRowExactly)
{
    const int bindType = GetParam();
    PrepareMariaDb();
    auto session = MariaDb();
    ASSERT_TRUE(session);
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_MySQL;
    CODBCManager connection(session, target, bindType);
    const std::vector<Row> rows =
        ReadAll(connection, std::string("select ") + kMariaColumns + " from rt order by id", VQDB_DB_MySQL, nullptr);
    ASSERT_EQ(10u, rows.size());
    EXPECT_EQ("0.30000000000000004", rows[0][8].value_or("NULL"));
    EXPECT_EQ("9007199254740993", rows[0][7].value_or("NULL"));
    EXPECT_EQ("", rows[1][1].value_or("NULL"));
    EXPECT_FALSE(rows[2][1].has_value());

    std::vector<bool> binary(10, false);
    binary[4] = binary[5] = true;
    morvane::testing::TempDir folder;
    const std::string file = (folder.path() / "rt.txt").string();
    WriteFile(file, LoadDataText(rows, binary));
    auto& server = morvane::testing::MariaDbServer::instance();
    server.query("truncate table rt_copy", "morvane");
    const auto load = server.mysql(
        "LOAD DATA LOCAL INFILE " + morvane::testing::MyLiteral(file) +
            " INTO TABLE rt_copy CHARACTER SET utf8mb4 FIELDS TERMINATED BY "
            "'\\t' ESCAPED BY '\\\\' LINES TERMINATED BY '\\n' (id, t, lt, v, @b, @lb, n, big, d, ts) "
            "SET b = unhex(@b), lb = unhex(@lb)",
        "morvane", true);
    ASSERT_EQ(0, load.exitCode) << load.err;
    // The text is read as UTF-8 whatever bind type the exporter asks for:
    // the text with NUL characters (row 10) arrives in both passes.
    const std::string source = MariaDigest("rt", ""), copy = MariaDigest("rt_copy", "");
    EXPECT_EQ(source, copy);
    EXPECT_EQ(10u, static_cast<std::size_t>(std::count(copy.begin(), copy.end(), ':')));
}

// Text that MariaDB Connector/ODBC turns into wrong UTF-16: a character
// whose UTF-16 unit has a low byte D8-DB (U+00D8-U+00DB, U+05D8, U+4ED8)
// ended the value, and a latin1 text lost characters in C0-DF. Each value
// read is compared with the server's own UTF-8 of it, by column and row,
// bound (varchar) and long (text).
TEST_P(MariaDbRoundTrip, EveryCharacterOfUtf8mb4AndLatin1TextArrives)
{
    const int bindType = GetParam();
    OdbcTestSources::instance().MariaDb();
    auto& server = morvane::testing::MariaDbServer::instance();
    const std::vector<std::string> characters = {"×", "Ø", "Ù", "Ú", "Û", "Ü", "ט", "付", "😀", "𝄞", "é"};
    // latin1 C0-DF: the UTF-8 of U+00C0-U+00DF.
    std::string latin;
    for (unsigned cp = 0xC0; cp <= 0xDF; ++cp) {
        latin += static_cast<char>(0xC0 | (cp >> 6));
        latin += static_cast<char>(0x80 | (cp & 0x3F));
    }
    std::string all;
    for (const std::string& c : characters)
        all += c;
    std::string rows;
    int count = 0;
    auto add = [&](const std::string& v, const std::string& t, const std::string& lv, const std::string& lt) {
        if (count++)
            rows += ",";
        rows += "(" + std::to_string(count) + ", " + v + ", " + t + ", " + lv + ", " + lt + ")";
    };
    auto text = [](const std::string& s) { return "'" + s + "'"; };
    // The latin1 values grow across multiples of 32 characters.
    for (std::size_t i = 0; i < characters.size(); ++i)
        add(text("a" + characters[i] + "bc"), text(characters[i]), text("a" + latin.substr(4 * i, 2) + "bc"),
            "concat(repeat(" + text(latin) + ", " + std::to_string(i) + "), " + text(latin.substr(0, 6 * i)) + ")");
    add(text(all), "repeat(" + text(all) + ", 3000)", text(latin + latin), "repeat(" + text(latin) + ", 2100)");
    add(text(""), text(""), text(""), text(""));
    add("null", "null", "null", "null");
    server.query("set names utf8mb4; drop table if exists cp;"
                 "create table cp(id int primary key, v varchar(60), t mediumtext, lv varchar(80) character set latin1,"
                 " lt mediumtext character set latin1) character set utf8mb4;"
                 "insert into cp values " + rows,
                 "morvane");

    auto session = MariaDb();
    ASSERT_TRUE(session);
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    CODBCManager connection(session, target, bindType);
    const std::vector<Row> read = ReadAll(connection, "select id, v, t, lv, lt from cp order by id", VQDB_DB_POSTGRESQL, nullptr);
    ASSERT_EQ(static_cast<std::size_t>(count), read.size());
    const std::vector<std::string> expected = Lines(server.query(
        "select concat_ws('|', id, coalesce(hex(convert(v using utf8mb4)), 'N'), coalesce(hex(convert(t using utf8mb4)), 'N'),"
        " coalesce(hex(convert(lv using utf8mb4)), 'N'), coalesce(hex(convert(lt using utf8mb4)), 'N')) from cp order by id",
        "morvane"));
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t r = 0; r < read.size(); ++r) {
        std::string line = *read[r][0];
        for (std::size_t c = 1; c < read[r].size(); ++c) {
            std::string hex = read[r][c] ? Hex(*read[r][c]) : "N";
            for (char& ch : hex)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            line += "|" + hex;
        }
        EXPECT_EQ(expected[r], line) << "row " << r + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(BindTypes, MariaDbRoundTrip, ::testing::Values(SQL_C_CHAR, SQL_C_WCHAR));

// The manager's own record of the DATETIME and TIMESTAMP columns whose text
// it writes from the driver's timestamp structures.
class StampReadingManager : public CODBCManager {
public:
    using CODBCManager::CODBCManager;
    // What the binding chose, kept by ReadAsExported.
    std::size_t stamps = 0;
    bool block = false;
    void Note()
    {
        stamps = m_stampsAsText.size();
        block = m_block.active;
    }
};

// Every row of `query` as the export reads it (long values in pieces), and
// the C type each column is bound as (`types`) for the driver's own read.
std::vector<Row> ReadAsExported(StampReadingManager& connection, const std::string& query, std::vector<short>& types)
{
    std::vector<Row> read;
    EXPECT_EQ(0, connection.SQLExecDirect(query)) << connection.GetLastErrorMessage();
    EXPECT_EQ(0, connection.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, "")) << connection.GetLastErrorMessage();
    EXPECT_EQ(0, connection.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false))
        << connection.GetLastErrorMessage();
    connection.Note();
    for (const RSColumnDesc& c : connection.Columns())
        types.push_back(c.longData ? SQL_C_CHAR : static_cast<short>(c.bindType));
    for (;;) {
        const short rc = connection.SQLFetch();
        if (rc == SQL_NO_DATA)
            break;
        if (rc != SQL_SUCCESS) {
            ADD_FAILURE() << "fetch " << rc << ": " << connection.GetLastErrorMessage();
            break;
        }
        Row row;
        for (RSColumnDesc& c : connection.Columns()) {
            if (!c.longData) {
                row.push_back(c.lengthIndicator == SQL_NULL_DATA
                                  ? Value()
                                  : Value(std::string(c.buffer(), static_cast<std::size_t>(c.lengthIndicator))));
                continue;
            }
            row.push_back(LongValue(connection, c));
        }
        read.push_back(std::move(row));
    }
    connection.FreeStatementResources(0);
    return read;
}

// Every value as the driver gives it bound as the manager binds the
// column, read by SQLGetData on a statement of the test's own: the bytes
// the export wrote before DATETIMEs were read as structures.
std::vector<Row> DriverText(IVQDBDatabaseSession& session, const std::string& query, const std::vector<short>& types)
{
    std::vector<Row> rows;
    SQLHSTMT statement = nullptr;
    EXPECT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(session.GetHDBC()), &statement)));
    if (!statement)
        return rows;
    EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR*>(const_cast<char*>(query.c_str())),
                                            SQL_NTS)));
    std::vector<char> buffer(1 << 20);
    while (SQL_SUCCEEDED(SQLFetch(statement))) {
        Row row;
        for (std::size_t i = 0; i < types.size(); ++i) {
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(statement, static_cast<SQLUSMALLINT>(i + 1), types[i], buffer.data(),
                                            static_cast<SQLLEN>(buffer.size()), &indicator);
            EXPECT_EQ(SQL_SUCCESS, rc) << "column " << i + 1;
            row.push_back(indicator == SQL_NULL_DATA
                              ? Value()
                              : Value(std::string(buffer.data(), static_cast<std::size_t>(indicator))));
        }
        rows.push_back(std::move(row));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return rows;
}

// DATETIME and TIMESTAMP values are bound as timestamp structures and
// written as text by the manager; every other column keeps the driver's
// text. Both roads must give the same bytes and the same NULLs on the
// awkward values: fractions of 0 to 6 digits, zero dates (which the
// structure gives as NULL) in NULL and NOT NULL columns, dates with zero
// parts, the range's ends, and around them the integers (ZEROFILL, UNSIGNED
// maxima, negative, TINYINT(1), YEAR, BIT), DECIMAL, DATE, TIME beyond a
// day and negative (whose text did not fit the buffer of its display size:
// the row failed), and a long text column read in pieces after the row.
TEST(MariaDbStamps, TextFromStructuresEqualsTheDriversText)
{
    OdbcTestSources::instance().MariaDb();
    auto& server = morvane::testing::MariaDbServer::instance();
    server.query(R"SQL(
set session sql_mode = '';
drop table if exists stamps;
create table stamps(k int primary key,
  d0 datetime null, d1 datetime(1) not null, d2 datetime(2) null, d3 datetime(3) not null, d4 datetime(4) null,
  d5 datetime(5) null, d6 datetime(6) not null, ts0 timestamp null, ts3 timestamp(3) null, ts6 timestamp(6) null,
  z int(6) zerofill, ub bigint unsigned, sb bigint, ui int unsigned, si smallint, ti tinyint(1), y year, b bit(5),
  n decimal(30,10), dt date, tm time(6), t0 time, tx text) character set utf8mb4;
insert into stamps values
 (1, '2020-01-02 03:04:05', '2020-01-02 03:04:05.1', '2020-01-02 03:04:05.12', '2020-01-02 03:04:05.123',
  '2020-01-02 03:04:05.1234', '2020-01-02 03:04:05.12345', '2020-01-02 03:04:05.123456', '2020-01-02 03:04:05',
  '2020-01-02 03:04:05.123', '2020-01-02 03:04:05.123456', 42, 18446744073709551615, -9223372036854775808,
  4294967295, -32768, 1, 2024, b'10101', -12345678901234567890.0123456789, '2020-01-02', '838:59:59.000000', '-838:59:59', 'x'),
 (2, '0000-00-00 00:00:00', '0000-00-00 00:00:00', '0000-00-00 00:00:00', '0000-00-00 00:00:00',
  '0000-00-00 00:00:00', '0000-00-00 00:00:00', '0000-00-00 00:00:00', '0000-00-00 00:00:00',
  '0000-00-00 00:00:00', '0000-00-00 00:00:00', 0, 0, 9223372036854775807, 0, 32767, 0, 0, b'0',
  0, '0000-00-00', '-838:59:59.000000', '100:00:00', repeat('long€\t\n', 20000)),
 (3, '2020-00-00 00:00:00', '2020-01-00 10:00:00.5', '0000-01-01 00:00:00.01', '2020-02-00 00:00:00',
  null, '0001-01-01 00:00:00.00001', '1000-01-01 00:00:00.000001', null, null, null, 1234567, 1, -1, 1, -1, 127,
  1901, b'11111', 0.0000000001, '2020-00-00', '-00:00:00.000001', '-00:00:01', ''),
 (4, null, '9999-12-31 23:59:59.9', null, '9999-12-31 23:59:59.999', '9999-12-31 23:59:59.9999', null,
  '9999-12-31 23:59:59.999999', '1970-01-01 00:00:01', '2038-01-19 03:14:07.999', '2038-01-19 03:14:07.999999',
  null, null, null, null, null, -128, 2155, null, null, null, null, null, null),
 (5, '1999-12-31 23:59:59', '2000-01-01 00:00:00.0', '2000-02-29 12:00:00.00', '2000-02-29 12:00:00.000',
  '2000-02-29 12:00:00.0000', '2000-02-29 12:00:00.00000', '2000-02-29 12:00:00.000000', '2000-02-29 12:00:00',
  '2000-02-29 12:00:00.000', '2000-02-29 12:00:00.000000', 999999, 9223372036854775808, 0, 2147483648, 0, null,
  null, b'1', 99999999999999999999.9999999999, '9999-12-31', '100:00:00.5', '23:59:59', null);
)SQL",
                 "morvane");
    const std::string query = "select k, d0, d1, d2, d3, d4, d5, d6, ts0, ts3, ts6, z, ub, sb, ui, si, ti, y, b, n, dt, "
                              "tm, t0, tx from stamps order by k";
    auto session = MariaDb();
    ASSERT_TRUE(session);
    for (const int bindType : {SQL_C_CHAR, SQL_C_WCHAR}) {
        SCOPED_TRACE("bind type " + std::to_string(bindType));
        DB_VERSION_INFO target;
        target.dbmsType = VQDB_DB_POSTGRESQL;
        StampReadingManager connection(session, target, bindType);
        std::vector<short> types;
        const std::vector<Row> read = ReadAsExported(connection, query, types);
        EXPECT_EQ(10u, connection.stamps);
        EXPECT_FALSE(connection.block) << "a long column is read after its row";
        const std::vector<Row> expected = DriverText(*session, query, types);
        ASSERT_EQ(5u, read.size());
        ASSERT_EQ(expected.size(), read.size());
        for (std::size_t r = 0; r < read.size(); ++r)
            for (std::size_t c = 0; c < read[r].size(); ++c)
                EXPECT_EQ(expected[r][c].value_or("<NULL>"), read[r][c].value_or("<NULL>"))
                    << "row " << r + 1 << ", column " << c + 1;
        // The zero dates are text, not NULL, in NULL and NOT NULL columns;
        // the fraction digits are the column's.
        EXPECT_EQ("0000-00-00 00:00:00", read[1][1].value_or("<NULL>"));
        EXPECT_EQ("0000-00-00 00:00:00.000000", read[1][7].value_or("<NULL>"));
        EXPECT_EQ("2020-01-00 10:00:00.5", read[2][2].value_or("<NULL>"));
        EXPECT_EQ("0001-01-01 00:00:00.00001", read[2][6].value_or("<NULL>"));
        EXPECT_EQ("2020-01-02 03:04:05.1234", read[0][5].value_or("<NULL>"));
        EXPECT_FALSE(read[3][1].has_value());
        EXPECT_FALSE(read[2][8].has_value());
        // A TIME of 100 hours or more, or below zero, arrives whole.
        EXPECT_EQ("-838:59:59.000000", read[1][21].value_or("<NULL>"));
        EXPECT_EQ("-838:59:59", read[0][22].value_or("<NULL>"));
    }
}

// A table without long values is fetched in row arrays: every row of every
// block, the last one short, must hold what a fetch of one row held, for
// text (tabs, quotes, backslashes, characters of four bytes at the declared
// width, empty beside NULL), numbers, TIMEs and NOT NULL DATETIMEs read as
// structures (zero dates among them); a DATETIME that may be NULL is read as
// the driver's text in a block.
TEST(MariaDbStamps, RowArraysHoldWhatOneRowAFetchHeld)
{
    OdbcTestSources::instance().MariaDb();
    auto& server = morvane::testing::MariaDbServer::instance();
    server.query(R"SQL(
set session sql_mode = '';
drop table if exists blocks;
create table blocks(k int primary key, v varchar(10), c char(3), n decimal(12,2), u bigint unsigned,
  d6 datetime(6) not null, d0 datetime not null, dn datetime(3) null, z int(5) zerofill, t time) character set utf8mb4;
insert into blocks select seq,
  case seq % 6 when 0 then null when 1 then '' when 2 then repeat('😀', 10) when 3 then concat('a\tb\\c"', seq)
    when 4 then 'it''s' else concat('x', seq) end,
  if(seq % 5 = 0, null, 'ab'), seq / 100,
  18446744073709551615 - seq,
  if(seq % 11 = 0, '0000-00-00 00:00:00', timestampadd(microsecond, seq * 1000001, '2020-01-01')),
  if(seq % 13 = 0, '0000-00-00 00:00:00', timestampadd(second, seq, '1999-12-31 23:00:00')),
  case seq % 4 when 0 then null when 1 then '0000-00-00 00:00:00' else timestampadd(microsecond, seq * 1000, '2000-02-29') end,
  seq, if(seq % 9 = 0, '-838:59:59', sec_to_time(seq * 37))
from seq_1_to_1234;
)SQL",
                 "morvane");
    const std::string query = "select k, v, c, n, u, d6, d0, dn, z, t from blocks order by k";
    auto session = MariaDb();
    ASSERT_TRUE(session);
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    StampReadingManager connection(session, target, SQL_C_CHAR);
    std::vector<short> types;
    const std::vector<Row> read = ReadAsExported(connection, query, types);
    EXPECT_TRUE(connection.block);
    EXPECT_EQ(2u, connection.stamps);
    const std::vector<Row> expected = DriverText(*session, query, types);
    ASSERT_EQ(1234u, read.size());
    ASSERT_EQ(expected.size(), read.size());
    std::size_t differences = 0;
    for (std::size_t r = 0; r < read.size(); ++r)
        for (std::size_t c = 0; c < read[r].size(); ++c)
            if (expected[r][c] != read[r][c] && ++differences <= 20)
                ADD_FAILURE() << "row " << r + 1 << ", column " << c + 1 << ": "
                              << expected[r][c].value_or("<NULL>") << " against " << read[r][c].value_or("<NULL>");
    EXPECT_EQ(0u, differences);
    EXPECT_EQ("0000-00-00 00:00:00.000000", read[10][5].value_or("<NULL>"));
    EXPECT_EQ("0000-00-00 00:00:00", read[12][6].value_or("<NULL>"));
    EXPECT_EQ("0000-00-00 00:00:00.000", read[0][7].value_or("<NULL>"));
    EXPECT_FALSE(read[3][7].has_value());
    EXPECT_EQ("", read[0][1].value_or("<NULL>"));
    EXPECT_FALSE(read[5][1].has_value());
}

// The next blocks are fetched on a thread of the manager's own while the
// rows of one are handed out. Wherever the row loop stops, the statement
// must be the manager's again at once: closed in the middle of the second
// block (the third read ahead, or being read), at its first fetch of a
// table without rows (asked twice), or after the row whose value the
// driver cut in the third block, named by its column; then the same manager reads the whole table again, equal to
// the driver's text row by row.
TEST(MariaDbStamps, BlocksReadAheadLeaveTheStatementWhereverTheRowLoopStops)
{
    OdbcTestSources::instance().MariaDb();
    auto& server = morvane::testing::MariaDbServer::instance();
    server.query(R"SQL(
drop table if exists ahead;
create table ahead(k int primary key, v varchar(10), d datetime(2) not null, n decimal(8,1)) character set utf8mb4;
insert into ahead select seq, if(seq = 1100, repeat('😀', 10), concat('v\t', seq)),
  timestampadd(microsecond, seq * 10000, '2021-06-30 23:59:50'), if(seq % 3 = 0, null, seq / 10)
from seq_1_to_1234;
)SQL",
                 "morvane");
    const std::string whole = "select k, v, d, n from ahead order by k";
    auto session = MariaDb();
    ASSERT_TRUE(session);
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    StampReadingManager connection(session, target, SQL_C_CHAR);
    std::vector<short> types;
    const std::vector<Row> expected = DriverText(*session, whole, {SQL_C_CHAR, SQL_C_CHAR, SQL_C_CHAR, SQL_C_CHAR});
    ASSERT_EQ(1234u, expected.size());
    auto text = [](const RSColumnDesc& c) {
        return c.lengthIndicator == SQL_NULL_DATA ? Value()
                                                  : Value(std::string(c.buffer(), static_cast<std::size_t>(c.lengthIndicator)));
    };
    struct Case {
        const char* what;
        std::string query;
        std::size_t stopAfter;  // rows read before the statement is closed; 0: to the end
        bool narrowV;           // v bound for 2 characters: the driver cuts row 1100's
        std::size_t rows;       // rows read in all
        short last;             // what the fetch after them returns
    };
    const Case cases[] = {
        {"closed inside the second block", whole, 700, false, 700, SQL_SUCCESS},
        {"no row", "select k, v, d, n from ahead where k < 0", 0, false, 0, SQL_NO_DATA},
        {"a value cut in the third block", whole, 0, true, 1099, SQL_ERROR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(0, connection.SQLExecDirect(c.query)) << connection.GetLastErrorMessage();
        ASSERT_EQ(0, connection.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, "")) << connection.GetLastErrorMessage();
        if (c.narrowV)
            for (RSColumnDesc& column : connection.Columns())
                if (std::string(column.GetColName()) == "v")
                    column.displaySize = column.columnSize = 2;
        ASSERT_EQ(0, connection.BindColumnsToChar(nullptr, true, nullptr, nullptr, nullptr, false))
            << connection.GetLastErrorMessage();
        connection.Note();
        EXPECT_TRUE(connection.block);
        std::size_t rows = 0;
        short rc = SQL_SUCCESS;
        while (c.stopAfter == 0 || rows < c.stopAfter) {
            rc = connection.SQLFetch();
            if (rc != SQL_SUCCESS)
                break;
            Row row;
            for (const RSColumnDesc& column : connection.Columns())
                row.push_back(text(column));
            EXPECT_EQ(expected[rows], row) << "row " << rows + 1;
            ++rows;
        }
        EXPECT_EQ(c.rows, rows);
        EXPECT_EQ(c.last, rc);
        if (c.last == SQL_NO_DATA)
            EXPECT_EQ(SQL_NO_DATA, connection.SQLFetch());
        if (c.last == SQL_ERROR)
            EXPECT_NE(std::string::npos, std::string(connection.GetLastErrorMessage()).find("column v does not fit"))
                << connection.GetLastErrorMessage();
        connection.FreeStatementResources(0);
        types.clear();
        const std::vector<Row> again = ReadAsExported(connection, whole, types);
        EXPECT_TRUE(again == expected) << "the whole table read again differs";
    }
}

std::shared_ptr<IVQDBColumnInfo> ModelColumn(const char* name)
{
    auto column = std::make_shared<CColumnInfoBase>();
    std::string n = name;
    column->set_ColumnName(n.data());
    return column;
}

std::string IdentityMax(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    Vqe::U8CString value;
    CVQDBOptionWrapper::GetParam(column, "IdentityMax", value);
    return value.str();
}

TEST(IdentityMaximum, PostgresMixedCaseNameWithABlankAndAQuote)
{
    morvane::testing::PgServer::instance().query(
        "drop table if exists \"Id Tab\", \"Empty Tab\";"
        "create table \"Id Tab\"(\"My Id \"\"q\" bigint generated by default as identity, x int);"
        "insert into \"Id Tab\" values (9007199254740993, 1), (12, 2);"
        "create table \"Empty Tab\"(\"My Id \"\"q\" bigint);");
    auto session = Postgres();
    ASSERT_TRUE(session);
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    CODBCManager connection(session, target, SQL_C_CHAR);
    auto column = ModelColumn("My Id \"q");
    EXPECT_EQ(0, connection.ColumnIdentityGetCurrMax("\"Id Tab\"", column)) << connection.GetLastErrorMessage();
    EXPECT_EQ("9007199254740993", IdentityMax(column));
    auto empty = ModelColumn("My Id \"q");
    connection.ColumnIdentityGetCurrMax("Empty Tab", empty);
    EXPECT_EQ("0", IdentityMax(empty));
}

TEST(IdentityMaximum, MariaDbMixedCaseNameWithABlankAndAQuote)
{
    OdbcTestSources::instance().MariaDb();
    morvane::testing::MariaDbServer::instance().query(
        "drop table if exists `Id Tab`, `Empty Tab`;"
        "create table `Id Tab`(`My Id \"q` bigint auto_increment primary key, x int);"
        "insert into `Id Tab` values (9007199254740993, 1), (12, 2);"
        "create table `Empty Tab`(`My Id \"q` bigint);",
        "morvane");
    auto session = MariaDb();
    ASSERT_TRUE(session);
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    CODBCManager connection(session, target, SQL_C_CHAR);
    auto column = ModelColumn("My Id \"q");
    EXPECT_EQ(0, connection.ColumnIdentityGetCurrMax("Id Tab", column)) << connection.GetLastErrorMessage();
    EXPECT_EQ("9007199254740993", IdentityMax(column));
    auto empty = ModelColumn("My Id \"q");
    connection.ColumnIdentityGetCurrMax("Empty Tab", empty);
    EXPECT_EQ("0", IdentityMax(empty));

    // Describing the table finds the identity column itself.
    ASSERT_EQ(0, connection.SQLExecDirect("select `My Id \"q`, x from `Id Tab`"));
    ASSERT_EQ(0, connection.CreateColumnDesc(nullptr, VQDB_DB_POSTGRESQL, "Id Tab"));
    const RSColumnDesc* id = connection.GetColumnDesc(0);
    ASSERT_NE(nullptr, id);
    EXPECT_EQ("9007199254740993", IdentityMax(id->columnInfo));
}

} // namespace
