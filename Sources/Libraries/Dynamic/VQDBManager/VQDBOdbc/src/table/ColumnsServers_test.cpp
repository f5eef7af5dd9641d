// The table reader's columns against real servers through their real ODBC
// drivers: PostgreSQL 15 (psqlODBC), MariaDB (Connector/ODBC) and SQLite
// (SQLite ODBC, through SQLColumnsW since its set has no column query).
#include "table/TableInfo.h"
#include "table/columns/ColumnInfo.h"
#include "lists/testing/TestLists.h"
#include "support/OdbcTestSources.h"
#include "testing/ServerTables.h"

#include "interfaces/IVQDBErrorInfo.h"
#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"
#include "support/SqlQuoting.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using morvane::testing::BackQuoted;
using VQDBTesting::Connected;
using VQDBTesting::NativeError;
using VQDBTesting::OdbcTestSources;
using VQDBTesting::Recording;
using VQDBTesting::Table;

template <class T>
std::string Text(T& object, int (T::*getter)(char*, unsigned long, unsigned long*))
{
    unsigned long length = 0;
    (object.*getter)(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    (object.*getter)(text.data(), length + 1, &length);
    text.resize(length);
    return text;
}

std::string Option(IVQDBObjectInfo& object, const char* name)
{
    Vqe::U8CString value;
    return VQDBModelOptions::GetText(&object, name, value) ? std::string(value.bytes()) : std::string("<none>");
}

struct Column {
    std::string name, type;
    long length;
    long scale;  // -1: none
    std::string nullable, defaultValue;
    std::string identity = "";  // IsIdentity, IdentityStart, IdentityInc, IdentityMax
    long validLength = -1;      // the length or precision the type answers as valid (-1: none)
    long odbcType = 0;          // the SQL type the column is read as
};

std::vector<Column> Columns(CODBCDatabaseSession& session, IVQDBTableInfo& table)
{
    std::shared_ptr<VQDBObjectList> list;
    const int rc = table.get_Objects(VQDB_DBO_COLUMN, list, nullptr);
    EXPECT_EQ(rc, 0) << NativeError(session);
    std::vector<Column> out;
    if (!list)
        return out;
    list->Reset();
    std::shared_ptr<IVQDBObject> item;
    while (list->get_Next(item) == 0 && item) {
        auto column = std::dynamic_pointer_cast<IVQDBColumnInfo>(item);
        if (!column)
            continue;
        std::shared_ptr<IVQDBDataTypeInfo> type;
        column->get_DataTypeInfo(type);
        long length = -1, scale = -1, validLength = -1, odbcType = 0;
        std::string typeName;
        if (type) {
            if (type->get_Length(&validLength) != 0 && type->get_Precision(&validLength) != 0)
                validLength = -1;
            typeName = Text(*type, &IVQDBDataTypeInfo::get_TypeName);
            if (auto model = std::dynamic_pointer_cast<CDataTypeInfo>(type)) {
                if (model->m_SizeKnown)
                    length = static_cast<long>(model->m_Size);
                odbcType = model->m_OdbcType;
            }
            if (type->get_MaxScale(&scale) != 0)
                scale = -1;
        }
        out.push_back({Text(*column, &IVQDBColumnInfo::get_ColumnName), typeName, length, scale,
                       Option(*column, "Nullable"), Text(*column, &IVQDBColumnInfo::get_DefaultValue),
                       Option(*column, "IsIdentity") + "," + Option(*column, "IdentityStart") + "," +
                           Option(*column, "IdentityInc") + "," + Option(*column, "IdentityMax"),
                       validLength, odbcType});
    }
    return out;
}

void Print(const std::vector<Column>& columns)
{
    for (const Column& c : columns)
        std::printf("  %s | %s | %ld | %ld | %s | %s | %s\n", c.name.c_str(), c.type.c_str(), c.length, c.scale,
                    c.nullable.c_str(), c.defaultValue.c_str(), c.identity.c_str());
}

TEST(ColumnsServers, PostgresColumnsTypesAndDefaults)
{
    auto session = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
    session->ExecuteDirect("drop table if exists col_t1, \"Grüße \"\"q\"\"\", col_t3");
    ASSERT_EQ(session->ExecuteDirect(
                  "create table col_t1(id serial primary key, n numeric(10,2) not null default 1.5, "
                  "v varchar(30) default 'it''s \\ x', c char(4), t text, d date default current_date, "
                  "ts timestamp, b boolean, i8 bigint generated always as identity, arr integer[], "
                  "g numeric generated always as (n * 2) stored)"),
              0)
        << NativeError(*session);
    ASSERT_EQ(session->ExecuteDirect("insert into col_t1(n) values (1), (2), (3)"), 0) << NativeError(*session);
    ASSERT_EQ(session->ExecuteDirect("create table \"Grüße \"\"q\"\"\"(\"Straße\" int not null)"), 0);
    ASSERT_EQ(session->ExecuteDirect("create table col_t3(a int, b int, c int)"), 0);
    auto t1 = Table(*session, "public", "col_t1");
    Table(*session, "public", "Grüße \"q\"");
    Table(*session, "public", "col_t3");
    const std::vector<Column> columns = Columns(*session, *t1);
    Print(columns);
    ASSERT_EQ(columns.size(), 11u);
    // name, type, length, scale, nullable, default: as information_schema gives them.
    const std::vector<Column> expected = {
        {"id", "int4", 32, 0, "0", "nextval('col_t1_id_seq'::regclass)"},
        {"n", "numeric", 10, 2, "0", "1.5"},
        {"v", "varchar", 30, -1, "1", "'it''s \\ x'::character varying"},
        {"c", "char", 4, -1, "1", ""},
        {"t", "text", -1, -1, "1", ""},
        {"d", "date", 10, 0, "1", "CURRENT_DATE"},
        {"ts", "timestamp", 26, 6, "1", ""},
        {"b", "bool", 1, -1, "1", ""},
        {"i8", "int8", 64, 0, "0", ""},
        {"arr", "_int4", -1, -1, "1", ""},
        {"g", "numeric", -1, -1, "1", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].type, expected[i].type);
        EXPECT_EQ(columns[i].length, expected[i].length);
        EXPECT_EQ(columns[i].scale, expected[i].scale);
        EXPECT_EQ(columns[i].nullable, expected[i].nullable);
        EXPECT_EQ(columns[i].defaultValue, expected[i].defaultValue);
        // serial and identity columns both come with the value their
        // sequence hands out next (three rows took 1 to 3), the increment
        // and the highest value the table holds.
        const bool identity = expected[i].name == "id" || expected[i].name == "i8";
        EXPECT_EQ(columns[i].identity, identity ? "1,4,1,3" : "<none>,<none>,<none>,<none>");
    }
    // The sizes count as the type's length or precision: every DDL text of
    // the column is written from them (a varchar without them became
    // "VARCHAR(0)", a char(n) lost its n).
    EXPECT_EQ(columns[1].validLength, 10);
    EXPECT_EQ(columns[2].validLength, 30);
    EXPECT_EQ(columns[3].validLength, 4);
    // Quoted, non-ASCII names.
    auto odd = Table(*session, "public", "Grüße \"q\"");
    const std::vector<Column> oddColumns = Columns(*session, *odd);
    ASSERT_EQ(oddColumns.size(), 1u);
    EXPECT_EQ(oddColumns[0].name, "Straße");
    EXPECT_EQ(oddColumns[0].nullable, "0");
    // Precache read: one group per table.
    for (const char* name : {"col_t1", "Grüße \"q\"", "col_t3"}) {
        VQDBObjectListPtr cached;
        EXPECT_EQ(session->GetObjectsFromCache(VQDB_DBO_COLUMN, "", "public", name, cached, 0), 0) << name;
    }
    session->ExecuteDirect("drop table if exists col_t1, \"Grüße \"\"q\"\"\", col_t3");
}

TEST(ColumnsServers, MariaDbColumnsTypesAndDefaults)
{
    auto session = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                             OdbcTestSources::kMariaDbPassword);
    session->ExecuteDirect("drop table if exists col_m1");
    ASSERT_EQ(session->ExecuteDirect(
                  "create table col_m1(id int auto_increment primary key, n decimal(10,2) not null default 1.50, "
                  "v varchar(30) default 'it''s \\\\ x', c char(4), t text, d date, dt datetime(3), "
                  "bl blob, e enum('a','b'), `odd name` int, f tinyint(1) not null default 0, g tinyint)"),
              0)
        << NativeError(*session);
    ASSERT_EQ(session->ExecuteDirect("insert into col_m1(n) values (1), (2), (3)"), 0) << NativeError(*session);
    auto t1 = Table(*session, "morvane", "col_m1");
    const std::vector<Column> columns = Columns(*session, *t1);
    Print(columns);
    ASSERT_EQ(columns.size(), 12u);
    // tinyint(1) is MySQL's boolean (BOOL is its alias): the type says so,
    // or a boolean column would come back from MySQL as a number.
    const std::vector<Column> expected = {
        {"id", "int", 10, 0, "0", ""},          {"n", "decimal", 10, 2, "0", "1.50"},
        {"v", "varchar", 30, -1, "1", "'it''s \\\\ x'"}, {"c", "char", 4, -1, "1", ""},
        {"t", "text", 65535, -1, "1", ""},      {"d", "date", 10, -1, "1", ""},
        {"dt", "datetime", 19, 3, "1", ""},     {"bl", "blob", 65535, -1, "1", ""},
        {"e", "enum", 1, -1, "1", ""},          {"odd name", "int", 10, 0, "1", ""},
        {"f", "bool", 3, 0, "0", "0"},          {"g", "tinyint", 3, 0, "1", ""}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].type, expected[i].type);
        EXPECT_EQ(columns[i].length, expected[i].length);
        EXPECT_EQ(columns[i].scale, expected[i].scale);
        EXPECT_EQ(columns[i].nullable, expected[i].nullable);
        EXPECT_EQ(columns[i].defaultValue, expected[i].defaultValue);
        // AUTO_INCREMENT: the table's next value (information_schema's
        // TABLES.AUTO_INCREMENT), the server's increment, the highest value.
        EXPECT_EQ(columns[i].identity, i == 0 ? "1,4,1,3" : "<none>,<none>,<none>,<none>");
    }
    session->ExecuteDirect("drop table if exists col_m1");
}

// MariaDB's catalogue queries have a form of their own for one table asked
// by its exact name (the server opens that table alone) beside the form that
// reads the whole database. Both must read the same columns, defaults and
// identities of tables whose names are hostile; a name with "%" is asked
// with the whole-database form's text even for one table.
TEST(ColumnsServers, MariaDbOneTableReadEqualsWholeDatabaseRead)
{
    const std::vector<std::string> names = {"cm P'a\"b`c", "cm new\nline", "cm pct%_x", "cm \xC3\xBC\xE5\x90\x8D select"};
    const std::vector<std::string> ddl = {
        " (id int auto_increment primary key, `n'\\x` varchar(20) default 'a''b\\\\c', u int) auto_increment=77",
        " (id bigint primary key, `select` int default 5, c char(3) not null default '')",
        " (a int, b int, primary key (a, b), `t\ttab` text)",
        " (`ü` int auto_increment, k int, primary key (`ü`))"};
    auto session = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                             OdbcTestSources::kMariaDbPassword);
    for (std::size_t i = 0; i < names.size(); ++i) {
        session->ExecuteDirect(("drop table if exists " + BackQuoted(names[i])).c_str());
        ASSERT_EQ(session->ExecuteDirect(("create table " + BackQuoted(names[i]) + ddl[i]).c_str()), 0)
            << names[i] << ": " << NativeError(*session);
    }
    ASSERT_EQ(session->ExecuteDirect(("insert into " + BackQuoted(names[0]) + " (u) values (1), (2)").c_str()), 0)
        << NativeError(*session);
    auto rendered = [](const std::vector<Column>& columns) {
        std::string out;
        for (const Column& c : columns)
            out += c.name + "|" + c.type + "|" + std::to_string(c.length) + "|" + std::to_string(c.scale) + "|" +
                   c.nullable + "|" + c.defaultValue + "|" + c.identity + "\n";
        return out;
    };
    const VQDBTesting::TwoReads reads = VQDBTesting::MariaDbTwoReads(names);
    CODBCDatabaseSession& perTable = *reads.perTable;
    CODBCDatabaseSession& whole = *reads.whole;
    const auto& one = reads.one;
    const auto& all = reads.all;
    const std::vector<std::size_t> counts = {3, 3, 3, 2};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const std::string byTable = rendered(Columns(perTable, *one[i]));
        EXPECT_EQ(byTable, rendered(Columns(whole, *all[i])));
        EXPECT_EQ(static_cast<std::size_t>(std::count(byTable.begin(), byTable.end(), '\n')), counts[i]) << byTable;
    }
    // The identity and the default with a quote and a backslash came through
    // the one-table form.
    const std::string first = rendered(Columns(perTable, *one[0]));
    EXPECT_NE(first.find("id|int|10|0|0||1,79,1,78\n"), std::string::npos) << first;
    EXPECT_NE(first.find("n'\\x|varchar|20|-1|1|'a''b\\\\c'|"), std::string::npos) << first;
    for (const std::string& name : names)
        session->ExecuteDirect(("drop table if exists " + BackQuoted(name)).c_str());
}

TEST(ColumnsServers, SqliteColumnsThroughTheDriver)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    morvane::testing::TempDir folder;
    auto session = Connected(OdbcTestSources::instance().Sqlite(folder.path() / "cols.db"), "", "");
    ASSERT_EQ(session->ExecuteDirect("create table t_1(a integer primary key, b varchar(20) not null default 'x', "
                                     "c numeric(8,3), d text default 'it''s', e real, f date default current_date, g int default (1 + 2))"),
              0)
        << NativeError(*session);
    ASSERT_EQ(session->ExecuteDirect("create table tx1(z int, y int)"), 0);
    auto t1 = Table(*session, "", "t_1");
    Table(*session, "", "tx1");
    const std::vector<Column> columns = Columns(*session, *t1);
    Print(columns);
    // t_1 alone: the "_" of its name is no pattern, so tx1's columns stay out.
    ASSERT_EQ(columns.size(), 7u);
    EXPECT_EQ(columns[0].name, "a");
    EXPECT_EQ(columns[1].name, "b");
    EXPECT_EQ(columns[1].nullable, "0");
    EXPECT_EQ(columns[1].defaultValue, "'x'");
    EXPECT_EQ(columns[3].defaultValue, "'it''s'");
    EXPECT_EQ(columns[0].defaultValue, "");
    EXPECT_EQ(columns[4].type, "REAL");
    EXPECT_EQ(columns[5].defaultValue, "current_date");
    // In the parentheses that SQL's DEFAULT needs around an expression.
    EXPECT_EQ(columns[6].defaultValue, "(1 + 2)");

    // Read for the one table, the name goes to SQLColumnsW as a literal:
    // its "_" matches only itself. Quotes in a name reach the driver as
    // they are.
    {
        auto single = Connected(OdbcTestSources::instance().Sqlite(folder.path() / "cols.db"), "", "");
        VQDBModelOptions::SetText(single.get(), "PRECACHE_OBJECTS", "0");
        ASSERT_EQ(single->ExecuteDirect("create table \"it's\"(q int)"), 0);
        auto only = Table(*single, "", "t_1");
        Table(*single, "", "tx1");
        EXPECT_EQ(Columns(*single, *only).size(), 7u);
        auto quoted = Table(*single, "", "it's");
        const std::vector<Column> q = Columns(*single, *quoted);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].name, "q");
    }

    // The driver's own type list, read once and then from the cache.
    VQDBObjectListPtr types;
    ASSERT_EQ(session->get_DataTypes(types), 0) << NativeError(*session);
    ASSERT_TRUE(types);
    std::map<std::string, long> sizes;
    std::shared_ptr<IVQDBObject> item;
    types->Reset();
    while (types->get_Next(item) == 0 && item)
        if (auto type = std::dynamic_pointer_cast<CDataTypeInfo>(item)) {
            sizes[std::string(type->m_TypeName.bytes())] = type->m_SizeKnown ? static_cast<long>(type->m_Size) : -1;
            std::printf("  type %s %ld %ld\n", type->m_TypeName.c_str(), static_cast<long>(type->m_Size),
                        static_cast<long>(type->m_OdbcType));
        }
    EXPECT_TRUE(sizes.count("varchar"));
    EXPECT_TRUE(sizes.count("integer"));
    VQDBObjectListPtr again;
    EXPECT_EQ(session->get_DataTypes(again), 0);
}

// The SQLite driver reports the size of a declared NUMERIC(p,s) wrongly
// (precision 2 for NUMERIC(10,2)) and types DECIMAL(38,10) as text; the
// declared type text, which SQLite keeps as written, gives precision and
// scale, and the type is numeric again.
TEST(ColumnsServers, SqliteDeclaredPrecisionAndScale)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    morvane::testing::TempDir folder;
    auto session = Connected(OdbcTestSources::instance().Sqlite(folder.path() / "num.db"), "", "");
    ASSERT_EQ(session->ExecuteDirect("create table num_t(a numeric(10,2), b decimal(38, 10), c NUMERIC, d numeric(5), "
                                     "e varchar(40), f integer, g DECIMAL ( 12 , 4 ) not null, h numeric(99999999999999999999, 2))"),
              0)
        << NativeError(*session);
    auto table = Table(*session, "", "num_t");
    const std::vector<Column> columns = Columns(*session, *table);
    Print(columns);
    struct Expected {
        const char* name;
        const char* type;
        long length, scale, validLength, odbcType;
    };
    // name, type, length, scale, the valid length or precision, SQL type.
    // A NUMERIC without numbers and a declaration that is no number in
    // range keep what the driver reports (a double of precision 53, 2).
    const Expected expected[] = {
        {"a", "numeric()", 10, 2, 10, 2 /* SQL_NUMERIC */}, {"b", "decimal()", 38, 10, 38, 3 /* SQL_DECIMAL */},
        {"c", "NUMERIC", 53, 10, 53, 8 /* SQL_DOUBLE */},   {"d", "numeric()", 5, 0, 5, 2},
        {"e", "varchar()", 40, 10, 40, 12 /* SQL_VARCHAR */}, {"f", "INTEGER", 9, 10, 9, 4 /* SQL_INTEGER */},
        {"g", "DECIMAL ()", 12, 4, 12, 3},                  {"h", "numeric()", 2, 10, 2, 8}};
    ASSERT_EQ(columns.size(), std::size(expected));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(columns[i].name, expected[i].name);
        EXPECT_EQ(columns[i].type, expected[i].type);
        EXPECT_EQ(columns[i].length, expected[i].length);
        EXPECT_EQ(columns[i].scale, expected[i].scale);
        EXPECT_EQ(columns[i].validLength, expected[i].validLength);
        EXPECT_EQ(columns[i].odbcType, expected[i].odbcType);
    }
    EXPECT_EQ(columns[6].nullable, "0");
}

// A table without a single column cannot be read: the report names it,
// the table is marked invalid and the read fails.
TEST(ColumnsServers, PostgresTableWithoutColumnsIsInvalid)
{
    auto session = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
    session->ExecuteDirect("drop table if exists \"no_cols'x\"");
    ASSERT_EQ(session->ExecuteDirect("create table \"no_cols'x\"()"), 0) << NativeError(*session);
    auto table = Table(*session, "public", "no_cols'x");
    std::shared_ptr<VQDBObjectList> list;
    EXPECT_EQ(table->get_Objects(VQDB_DBO_COLUMN, list, nullptr), -1);
    std::shared_ptr<IVQDBErrorInfo> error;
    session->get_LastError(error);
    ASSERT_TRUE(error);
    unsigned long length = 0;
    error->get_Description(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    error->get_Description(text.data(), length + 1, &length);
    text.resize(length);
    EXPECT_EQ(text, "No Data (public,no_cols''x,NULL).");
    EXPECT_EQ(Option(*table, "InvalidTable"), "1");
    session->ExecuteDirect("drop table if exists \"no_cols'x\"");
}

// A PostgreSQL column read is recorded; the recording replays on a session
// that never connects and gives the same columns, defaults and identities.
TEST(ColumnsServers, PostgresColumnReadReplaysOffline)
{
    Recording recording;
    DB_VERSION_INFO version;
    std::vector<Column> live;
    {
        auto session = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
        session->ExecuteDirect("drop table if exists rep_t, rep_u");
        ASSERT_EQ(session->ExecuteDirect("create table rep_t(id serial, v varchar(9) default 'a''b', n numeric(5,1))"), 0);
        ASSERT_EQ(session->ExecuteDirect("create table rep_u(z int)"), 0);
        ASSERT_EQ(session->ExecuteDirect("insert into rep_t(n) values (1), (2)"), 0);
        session->get_DbmsVersion(&version);
        auto writer = recording.Writer();
        session->SetOutputStream(writer.get());
        auto table = Table(*session, "public", "rep_t");
        live = Columns(*session, *table);
        session->SetOutputStream(nullptr);
        session->ExecuteDirect("drop table if exists rep_t, rep_u");
    }
    ASSERT_EQ(live.size(), 3u);
    // The serial's start is what its sequence hands out next: two rows
    // took 1 and 2.
    EXPECT_EQ(live[0].identity, "1,3,1,2");

    auto offline = std::make_shared<CODBCDatabaseSession>(version, false);
    auto reader = recording.Reader();
    offline->SetInputStream(reader.get());
    auto table = Table(*offline, "public", "rep_t");
    const std::vector<Column> replayed = Columns(*offline, *table);
    ASSERT_EQ(replayed.size(), live.size());
    for (std::size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(replayed[i].name, live[i].name);
        EXPECT_EQ(replayed[i].type, live[i].type);
        EXPECT_EQ(replayed[i].length, live[i].length);
        EXPECT_EQ(replayed[i].nullable, live[i].nullable);
        EXPECT_EQ(replayed[i].defaultValue, live[i].defaultValue);
        EXPECT_EQ(replayed[i].identity, live[i].identity);
    }
    EXPECT_EQ(offline->GetHDBC(), nullptr);
}

// Keys and indexes of SQLite through the driver's catalogue functions (the
// indexes through the generic query set): the "<Result>" documents handed to
// the CreateObject stylesheets. The index SQLite made for the composite
// primary key is not among the indexes: the key makes it again.
TEST(ColumnsServers, SqliteKeysAndIndexesAsResultDocuments)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    morvane::testing::TempDir folder;
    auto session = Connected(OdbcTestSources::instance().Sqlite(folder.path() / "keys.db"), "", "");
    ASSERT_EQ(session->ExecuteDirect("create table parent(id integer primary key, code varchar(5))"), 0);
    ASSERT_EQ(session->ExecuteDirect("create table child(a int, b int, p int references parent(id), "
                                     "primary key (a, b))"),
              0);
    ASSERT_EQ(session->ExecuteDirect("create index child_p on child(p)"), 0);
    auto child = Table(*session, "", "child");
    auto* reader = dynamic_cast<CODBCTableInfo*>(child.get());
    ASSERT_TRUE(reader);
    std::shared_ptr<VQDBObjectList> list;
    const std::map<long, std::string> golden = {
        // A primary key's columns carry the collation each compares by,
        // as an index's do.
        {21L, "<Result><Row table_cat=\"\" table_schem=\"\" table_name=\"child\" column_name=\"a\" key_seq=\"1\" "
              "pk_name=\"\" collation=\"BINARY\" column_collation=\"\" /><Row table_cat=\"\" table_schem=\"\" "
              "table_name=\"child\" column_name=\"b\" key_seq=\"2\" pk_name=\"\" collation=\"BINARY\" "
              "column_collation=\"\" /></Result>"},
        {22L, "<Result><Row pktable_cat=\"\" pktable_schem=\"\" pktable_name=\"parent\" pkcolumn_name=\"id\" "
              "fktable_cat=\"\" fktable_schem=\"\" fktable_name=\"child\" fkcolumn_name=\"p\" key_seq=\"1\" "
              "update_rule=\"3\" delete_rule=\"3\" fk_name=\"\" pk_name=\"\" deferrability=\"7\" /></Result>"},
        {33L, "<Result><Row table_cat=\"\" table_schem=\"\" table_name=\"child\" non_unique=\"1\" "
              "index_qualifier=\"\" index_name=\"child_p\" type=\"3\" ordinal_position=\"1\" column_name=\"p\" "
              "asc_or_desc=\"A\" cardinality=\"\" pages=\"\" filter_condition=\"\" collation=\"BINARY\" "
              "column_collation=\"\" /></Result>"}};
    for (const auto& [kind, expected] : golden) {
        EXPECT_EQ(child->get_Objects(kind, list, nullptr), 0) << kind << ": " << NativeError(*session);
        EXPECT_EQ(std::string(reader->LastResult().bytes()), expected) << kind;
    }
    // A table without keys: no rows, nothing handed on; the cache answers
    // the next request with an empty list.
    auto parent = Table(*session, "", "parent");
    EXPECT_EQ(parent->get_Objects(22L, list, nullptr), 100);
    EXPECT_EQ(std::string(dynamic_cast<CODBCTableInfo&>(*parent).LastResult().bytes()), "<Result></Result>");
    ASSERT_TRUE(list);
    long length = -1;
    list->get_Length(&length);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(parent->get_Objects(22L, list, nullptr), 0);
}

// Two sessions in one process: what one reads for the whole database or
// cannot read says nothing about the other.
TEST(ColumnsServers, PostgresAndSqliteSessionsAnswerIndependently)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    morvane::testing::TempDir folder;
    auto postgres = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
    auto sqlite = Connected(OdbcTestSources::instance().Sqlite(folder.path() / "two.db"), "", "");
    for (auto* s : {postgres.get(), sqlite.get()})
        VQDBModelOptions::SetText(s, "MAIN_PRECACHE_OBJECTS", "1");
    postgres->ExecuteDirect("drop table if exists two_a, two_b");
    ASSERT_EQ(postgres->ExecuteDirect("create table two_a(x int default 7)"), 0);
    ASSERT_EQ(postgres->ExecuteDirect("create table two_b(y int)"), 0);
    ASSERT_EQ(sqlite->ExecuteDirect("create table two_c(z int default 8)"), 0);
    auto a = Table(*postgres, "public", "two_a");
    auto c = Table(*sqlite, "", "two_c");

    std::shared_ptr<VQDBObjectList> list;
    EXPECT_EQ(c->get_Objects(18, list, nullptr), 300);  // SQLite's set has no default-value query
    EXPECT_EQ(a->get_Objects(18, list, nullptr), 0);
    const std::vector<Column> pg = Columns(*postgres, *a);
    ASSERT_EQ(pg.size(), 1u);
    EXPECT_EQ(pg[0].defaultValue, "7");
    // PostgreSQL read its columns for the whole database while the session
    // knew two_a only: two_b's rows were left out of that read, so two_b is
    // read when it is asked for, not answered with no column. SQLite's
    // session still reads its own.
    auto b = Table(*postgres, "public", "two_b");
    const std::vector<Column> later = Columns(*postgres, *b);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0].name, "y");
    const std::vector<Column> lite = Columns(*sqlite, *c);
    ASSERT_EQ(lite.size(), 1u);
    EXPECT_EQ(lite[0].defaultValue, "8");
    postgres->ExecuteDirect("drop table if exists two_a, two_b");
}

} // namespace
