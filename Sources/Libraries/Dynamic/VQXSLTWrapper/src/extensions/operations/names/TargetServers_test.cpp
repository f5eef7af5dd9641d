// Names and data types made for PostgreSQL 15 and MariaDB targets (MySQL
// of the MariaDB subtype), created on throwaway servers and read back from
// information_schema; the mapping over the unconnected "FIXED" session of
// the ODBC access plug-in, which is the source of a file conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "extensions/testing/DatabaseCalls.h"
#include "extensions/testing/NameConversion.h"
#include "support/DbServers.h"

namespace xsltwrap {
namespace {

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using testing::Conversion;
using testing::Value;

// Cuts a text at the part marker and keeps empty parts, so n markers always give n + 1 parts. The
// step of 16 is the marker's length and must change with it.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find("__VQ_DELIM_DOT__", from)) != std::string::npos; from = at + 16)
        parts.push_back(text.substr(from, at - from));
    parts.push_back(text.substr(from));
    return parts;
}

// The table and column names the rules would write for the target.
std::pair<std::string, std::string> Names(Conversion& c, const std::string& table, const std::string& column)
{
    // The last argument, qualify, is 0, so the schema part comes back empty but still keeps its
    // place. That is why the table is read at index 1 and the column at index 2.
    const auto tableParts =
        Split(Value(c.context, "db:TranslateObjectNameStr('Table', 'dbo', $a, '', '', '', '', 0, 0)", {table}));
    const auto columnParts =
        Split(Value(c.context, "db:TranslateObjectNameStr('Column', 'dbo', $a, $b, '', '', '', 0, 0)", {table, column}));
    // These expectations report a wrong count but don't stop the test; the at() calls after them
    // throw on a missing part instead of reading past the end.
    EXPECT_EQ(tableParts.size(), 3u);
    EXPECT_EQ(columnParts.size(), 3u);
    return {tableParts.at(1), columnParts.at(2)};
}

// The last part is the mapped type. A text without a marker comes back whole.
std::string Target(const std::string& text) { return Split(text).back(); }

// Covers names with a blank, with letters outside ASCII, that are reserved words, and plain ones.
// The literals are broken before "e" because a hex escape takes in every hex digit that follows,
// and "e" is one.
const std::vector<std::pair<std::string, std::string>> kSourceNames = {
    {"Order Details", "Unit Price"}, {"Gr\xC3\xB6\xC3\x9F" "e", "Stra\xC3\x9F" "e"}, {"select", "from"}, {"Plain", "Id"}};

// Creating the tables proves that the server accepts the names unaided, as the test adds no
// quotes. Reading them back shows the spelling: "Plain" and "Id" arrive in lower case, the others
// keep theirs.
TEST(TargetServers, SqlServerNamesMadeForPostgresCreateTheirTables) {
    auto& server = PgServer::instance();
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    server.query("CREATE SCHEMA morv_names;");
    for (const auto& [table, column] : kSourceNames) {
        const auto [t, col] = Names(c, table, column);
        server.query("CREATE TABLE morv_names." + t + " (" + col + " int);");
    }
    EXPECT_EQ(server.query("SELECT string_agg(table_name || '|' || column_name, ',' ORDER BY table_name) "
                           "FROM information_schema.columns WHERE table_schema = 'morv_names'"),
              "Gr\xC3\xB6\xC3\x9F" "e|Stra\xC3\x9F" "e,Order Details|Unit Price,plain|id,select|from");
}

// Uses the same names as the PostgreSQL test, but here "Plain" and "Id" must keep their capitals.
TEST(TargetServers, SqlServerNamesMadeForMariaDbCreateTheirTables) {
    auto& server = MariaDbServer::instance();
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_MySQL, 0, VQDB_MySQL_FOR_MariaDB, 10);
    server.query("CREATE DATABASE morv_names CHARACTER SET utf8mb4;");
    for (const auto& [table, column] : kSourceNames) {
        const auto [t, col] = Names(c, table, column);
        server.query("CREATE TABLE morv_names." + t + " (" + col + " int);");
    }
    EXPECT_EQ(server.query("SELECT group_concat(concat(table_name, '|', column_name) ORDER BY table_name SEPARATOR ',') "
                           "FROM information_schema.columns WHERE table_schema = 'morv_names'"),
              "Gr\xC3\xB6\xC3\x9F" "e|Stra\xC3\x9F" "e,Order Details|Unit Price,Plain|Id,select|from");
}

// Builds the XPath call that maps one type. Note the parameter order, with length last, and that
// the numbers are pasted in unquoted. In XPath number('x') is NaN, which is how the call passes
// arguments that hold no number.
std::string Str(const std::string& type, const std::string& precision, const std::string& scale,
                const std::string& length = "0")
{
    return "db:GetDBMSToDBMSStr(0, 0, 0, 0, '" + type + "', '', " + length + ", " + precision + ", 0, " + scale +
           ", false(), '" + type + "', -1, -1, number('x'), number('x'), false(), '', true())";
}

TEST(TargetServers, MappedTypesAreAcceptedByPostgres) {
    auto& server = PgServer::instance();
    Conversion o(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    Conversion m(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    // NUMBER(2,-5) needs 2 + 5 = 7 digits before the point and becomes numeric(7,0). NUMBER(2,5)
    // has its precision raised to its scale, numeric(5,5). Ten digits can exceed the 32-bit limit
    // of 2147483647, so NUMBER(10,0) becomes bigint.
    const std::vector<std::string> types = {
        Target(Value(o.context, Str("NUMBER", "2", "-5"))), Target(Value(o.context, Str("NUMBER", "5", "-2"))),
        Target(Value(o.context, Str("NUMBER", "2", "5"))), Target(Value(o.context, Str("NUMBER", "10", "0"))),
        Target(Value(m.context, Str("NVARCHAR", "0", "0", "50"))),
        Target(Value(m.context, Str("UNIQUEIDENTIFIER", "0", "0"))),
        Target(Value(m.context, Str("DATETIME2", "0", "3")))};
    std::string columns;
    for (size_t i = 0; i < types.size(); ++i)
        columns += (i ? ", c" : "c") + std::to_string(i) + " " + types[i];
    server.query("CREATE TABLE morv_types (" + columns + ");");
    // Joining NULL with || gives NULL, so coalesce drops the brackets for types that have no
    // numeric precision or no length, such as uuid.
    EXPECT_EQ(server.query("SELECT string_agg(column_name || ' ' || data_type || coalesce('(' || numeric_precision || ',' "
                           "|| numeric_scale || ')', '') || coalesce('(' || character_maximum_length || ')', ''), ', ' "
                           "ORDER BY ordinal_position) FROM information_schema.columns WHERE table_name = 'morv_types'"),
              "c0 numeric(7,0), c1 numeric(5,0), c2 numeric(5,5), c3 bigint(64,0), c4 character varying(50), "
              "c5 uuid, c6 timestamp without time zone")
        << columns;
}

TEST(TargetServers, MappedTypesAreAcceptedByMariaDb) {
    auto& server = MariaDbServer::instance();
    Conversion o(VQDB_DB_ORA, VQDB_DB_MySQL, 0, VQDB_MySQL_FOR_MariaDB, 10);
    // The character set decides where VARCHAR ends. At four bytes a character, 16383 characters
    // take 65532 bytes and fit the row limit of 65535; 16384 would take 65536, so that column is
    // expected as text.
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(o.source, "CHARACTER_SET", Vqe::U8CString("utf8mb4"));
    const std::vector<std::string> types = {
        Target(Value(o.context, Str("VARCHAR2", "0", "0", "16383"))), Target(Value(o.context, Str("VARCHAR2", "0", "0", "16384"))),
        Target(Value(o.context, Str("NUMBER", "10", "0"))), Target(Value(o.context, Str("NUMBER", "12", "2")))};
    // The widest VARCHAR fills a row of its own.
    std::string columns;
    // Starts at 1 because the first type goes to table t0. The column numbers still follow the
    // list, so ordering by column name across both tables gives c0 to c3.
    for (size_t i = 1; i < types.size(); ++i)
        columns += (i > 1 ? ", c" : "c") + std::to_string(i) + " " + types[i];
    server.query("CREATE DATABASE morv_types CHARACTER SET utf8mb4; CREATE TABLE morv_types.t0 (c0 " + types[0] +
                 "); CREATE TABLE morv_types.t (" + columns + ");");
    EXPECT_EQ(server.query("SELECT group_concat(concat(column_name, ' ', column_type) ORDER BY column_name "
                           "SEPARATOR ', ') FROM information_schema.columns WHERE table_schema = 'morv_types'"),
              "c0 varchar(16383), c1 text, c2 bigint(20), c3 decimal(12,2)")
        << columns;
}

// No server takes part, so the mapped type is checked as text. The version is set by hand on the
// session, and the mapping has to work from that alone.
TEST(TargetServers, FileConversionsMapTypesOverTheUnconnectedSession) {
    auto session = testing::NewSession();
    ASSERT_TRUE(session);
    session->set_DatabaseName("FIXED");
    DB_VERSION_INFO version;
    version.dbmsType = VQDB_DB_ORA;
    version.majorVersion = 19;
    session->set_DbmsVersion(&version);
    TransformContext context;
    context.set_SourceDatabaseInfo(session);
    context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_POSTGRESQL, 15));
    EXPECT_EQ(Target(Value(context, Str("NUMBER", "2", "-5"))), "DECIMAL(7,0)");
    // The default mapping answers a node instead of a marked text, so the type is read from the
    // target attribute of its DataType element.
    EXPECT_EQ(Value(context, "string(db:GetDefDBMSToDBMS(0, 0, 0, 0, 'NUMBER', '', 0, 10, 0, 2, false(), true())/DataType/@target)"),
              "DECIMAL(10,2)");
}

} // namespace
} // namespace xsltwrap
