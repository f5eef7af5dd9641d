// Default cleaning: MySQL-family literals stay one literal whatever they
// hold, and only a pair of parentheses that belong together is stripped.
#include "table/defaults/ColumnDefaultValue.h"

#include <gtest/gtest.h>

namespace {

TEST(ColumnDefaultValue, MySqlDefaultsBecomeOneLiteral)
{
    struct Case {
        const char* value;
        const char* type;
        bool doubleInner;
        const char* expected;
    } cases[] = {
        {"abc", "VARCHAR(10)", true, "'abc'"},
        {"it's", "VARCHAR(10)", true, "'it''s'"},
        {"a\\' OR 1=1 --", "CHAR(20)", true, "'a\\\\'' OR 1=1 --'"},
        {"'already'", "VARCHAR(10)", true, "'already'"},
        {"x", "ENUM('x','y')", true, "'x'"},
        {"2024-01-02", "DATE", true, "'2024-01-02'"},
        {"CURRENT_TIMESTAMP", "TIMESTAMP", true, "CURRENT_TIMESTAMP"},
        {"current_timestamp()", "DATETIME", true, "current_timestamp()"},
        {"NULL", "DATETIME", true, "NULL"},
        {"now", "DATETIME", true, "now"},
        {"42", "INT", true, "42"},
        {"'Empty_Default'", "VARCHAR(5)", true, "''"},
        {"", "VARCHAR(5)", true, ""},
        // SQLite's driver doubles inner quotes already.
        {"it''s", "TEXT CHAR", false, "'it''s'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VQDBTable::QuoteMySqlDefault(c.value, c.type, c.doubleInner).bytes()), c.expected)
            << c.value << " as " << c.type;
}

// The server's own rule: MariaDB from 10.2.7 writes every default as SQL,
// MySQL marks an expression with DEFAULT_GENERATED; older servers write a
// literal bare.
TEST(ColumnDefaultValue, MySqlFamilyDefaultsAreReadByTheServersRule)
{
    DB_VERSION_INFO mariaDb;
    mariaDb.dbmsType = VQDB_DB_MySQL;
    mariaDb.dbmsSubType = VQDB_MySQL_FOR_MariaDB;
    mariaDb.majorVersion = 10;
    mariaDb.minorVersion = 11;
    mariaDb.subMinorVersion = 6;
    DB_VERSION_INFO oldMariaDb = mariaDb;
    oldMariaDb.minorVersion = 2;
    oldMariaDb.subMinorVersion = 6;
    DB_VERSION_INFO mySql;
    mySql.dbmsType = VQDB_DB_MySQL;
    mySql.majorVersion = 8;
    mySql.minorVersion = 0;
    mySql.subMinorVersion = 36;
    struct Case {
        const DB_VERSION_INFO* version;
        const char* value;
        const char* type;
        const char* extra;
        const char* expected;
    } cases[] = {
        {&mariaDb, "current_timestamp(6)", "DATETIME(6)", "", "current_timestamp(6)"},
        {&mariaDb, "current_timestamp()", "TIMESTAMP", "on update current_timestamp()", "current_timestamp()"},
        {&mariaDb, "curdate()", "DATE", "", "curdate()"},
        {&mariaDb, "uuid()", "CHAR(36)", "", "uuid()"},
        {&mariaDb, "'uuid()'", "CHAR(36)", "", "'uuid()'"},
        {&mariaDb, "'it''s'", "VARCHAR(20)", "", "'it''s'"},
        {&mariaDb, "''", "VARCHAR(20)", "", "''"},
        {&mariaDb, "'2024-01-02'", "DATE", "", "'2024-01-02'"},
        {&mariaDb, "42", "INT(11)", "", "42"},
        {&oldMariaDb, "abc", "VARCHAR(20)", "", "'abc'"},
        {&oldMariaDb, "CURRENT_TIMESTAMP", "TIMESTAMP", "", "CURRENT_TIMESTAMP"},
        {&mySql, "uuid()", "CHAR(36)", "DEFAULT_GENERATED", "uuid()"},
        {&mySql, "CURRENT_TIMESTAMP", "DATETIME", "DEFAULT_GENERATED on update CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP"},
        {&mySql, "uuid()", "CHAR(36)", "", "'uuid()'"},
        {&mySql, "it's", "VARCHAR(20)", "", "'it''s'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VQDBTable::MySqlDefaultAsSql(c.value, c.type, c.extra, *c.version).bytes()), c.expected)
            << c.value << " as " << c.type << " (" << c.extra << ")";
}

TEST(ColumnDefaultValue, OnUpdateClauseIsFoundInTheExtraText)
{
    struct Case {
        const char* extra;
        const char* expected;
    } cases[] = {
        {"on update current_timestamp()", "on update current_timestamp()"},
        {"DEFAULT_GENERATED on update CURRENT_TIMESTAMP(3)", "on update CURRENT_TIMESTAMP(3)"},
        {"on update current_timestamp(6) INVISIBLE", "on update current_timestamp(6)"},
        {"auto_increment", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VQDBTable::MySqlOnUpdateClause(c.extra).bytes()), c.expected) << c.extra;
}

// The clause is written into the table's DDL text: only the current time
// stamp with at most a fraction's digits passes, whatever else a server's
// text might hold.
TEST(ColumnDefaultValue, OnlyTheCurrentTimestampOnUpdateIsCarried)
{
    struct Case {
        const char* clause;
        bool carried;
    } cases[] = {
        {"on update current_timestamp()", true},
        {"on update CURRENT_TIMESTAMP(3)", true},
        {"ON UPDATE current_timestamp", true},
        {"on update current_timestamp(6)", true},
        {"on update current_timestamp(66)", true},
        {"on update current_timestamp(666)", false},
        {"on update current_timestamp(x)", false},
        {"on update current_timestamp(", false},
        {"on update current_timestamp(); DROP TABLE t", false},
        {"on update current_timestamp() ", false},
        {"on update now()", false},
        {"on update current_timestampx", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VQDBTable::IsCurrentTimestampOnUpdate(c.clause), c.carried) << c.clause;
}

TEST(ColumnDefaultValue, OnlyAMatchingOuterPairIsStripped)
{
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"(1)", "1"},
        {"((getdate()))", "(getdate())"},
        {"(a) + (b)", "(a) + (b)"},
        {"('(x')", "'(x'"},
        {"(')')", "')'"},
        {"()", ""},
        {"x", "x"},
        {"(", "("},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(VQDBTable::StripOuterParentheses(c.value).bytes()), c.expected) << c.value;
}

} // namespace

// SQLite's defaults as its driver gives them (one layer of quotes or
// parentheses off), by the column's declared type: the current time on a
// column of its kind, constants as constants of the column's type, other
// calls as written for the rules, and what cannot be carried left out and
// flagged, never a literal of an expression's text.
TEST(ColumnDefaultValue, SqliteDefaultsAreReadByTheColumnsType)
{
    struct Case {
        const char* value;  // the driver's COLUMN_DEF
        const char* type;   // the declared type
        const char* expected;
        bool dropped;
    } cases[] = {
        {"CURRENT_TIMESTAMP", "DATETIME", "CURRENT_TIMESTAMP", false},
        {"current_timestamp", "TIMESTAMP", "current_timestamp", false},
        {"datetime('now')", "DATETIME", "CURRENT_TIMESTAMP", false},
        {"datetime( 'now' , 'localtime' )", "datetime", "CURRENT_TIMESTAMP", false},
        {"strftime('%Y-%m-%d %H:%M:%f','now')", "DATETIME", "CURRENT_TIMESTAMP", false},
        {"STRFTIME('%Y-%m-%d %H:%M:%S', 'now', 'localtime')", "DATETIME", "CURRENT_TIMESTAMP", false},
        {"date('now')", "DATE", "CURRENT_DATE", false},
        {"date('now','localtime')", "DATE", "CURRENT_DATE", false},
        {"CURRENT_DATE", "DATE", "CURRENT_DATE", false},
        {"current_date", "date", "current_date", false},
        {"time('now')", "TIME", "CURRENT_TIME", false},
        {"CURRENT_TIME", "TIME", "CURRENT_TIME", false},
        // The current time into a column of another kind, or of another form.
        {"strftime('%Y-%m-%d %H:%M:%f','now')", "TEXT", "", true},
        {"datetime('now')", "DATE", "", true},
        // Other calls are left to the rules, which convert them or name them.
        {"strftime('%s','now')", "INTEGER", "", true},
        {"datetime('now','+1 day')", "DATETIME", "", true},
        {"CURRENT_DATE", "DATETIME", "", true},
        // A text literal that holds a call: its quotes came doubled.
        {"strftime(''%Y'',''now'')", "TEXT", "'strftime(''%Y'',''now'')'", false},
        {"datetime(''now'')", "DATETIME", "", true},
        // Constants of the column's type.
        {"0", "DATETIME", "", true},
        {"0", "INTEGER", "0", false},
        {"-5", "INT", "-5", false},
        {"1.5e3", "REAL", "1.5e3", false},
        {"12.50", "NUMERIC(10,2)", "12.50", false},
        {"5", "TEXT", "'5'", false},
        {"", "TEXT", "''", false},
        {"", "VARCHAR(10)", "''", false},
        {"", "INTEGER", "", true},
        {"", "DATETIME", "", true},
        {"it''s", "TEXT", "'it''s'", false},
        {"x\\y", "TEXT", "'x\\y'", false},
        {"'a'", "TEXT", "'a'", false},           // DEFAULT ('a')
        {"''", "TEXT", "''''", false},           // DEFAULT '''': one quote
        // DEFAULT ('a' || 'b'): the driver took its first and last quote off.
        {"a' || 'b", "TEXT", "", true},
        {"lower('ABC')", "TEXT", "(lower('ABC'))", false},
        {"upper(x'41')", "TEXT", "(upper(x'41'))", false},
        {"random()", "TEXT", "(random())", false},
        {"1 + 2", "INT", "(1 + 2)", false},
        {"abs(-1)", "INTEGER", "(abs(-1))", false},
        {"abs(random())", "INTEGER", "(abs(random()))", false},
        // A function of SQLite's own, also inside one the targets share.
        {"lower(hex(randomblob(4)))", "TEXT", "", true},
        {"randomblob(16)", "BLOB", "", true},
        {"printf('%d', 1)", "TEXT", "", true},
        {"abc", "INTEGER", "", true},
        {"2020-01-01 00:00:00", "DATETIME", "'2020-01-01 00:00:00'", false},
        {"2020-01-01", "DATE", "'2020-01-01'", false},
        {"12:30:00", "TIME", "'12:30:00'", false},
        {"not a date", "DATETIME", "", true},
        {"TRUE", "BOOLEAN", "TRUE", false},
        {"1", "BOOLEAN", "TRUE", false},
        {"0", "BOOLEAN", "FALSE", false},
        {"TRUE", "INTEGER", "1", false},
        {"x'00ff'", "BLOB", "x'00ff'", false},
        {"7", "BLOB", "7", false},
        {"ab", "BLOB", "'ab'", false},
        {"NULL", "TEXT", "", false},
        {"NULL", "DATETIME", "", false},
    };
    for (const Case& c : cases) {
        bool dropped = !c.dropped;
        EXPECT_EQ(std::string(VQDBTable::SqliteDefaultAsSql(c.value, c.type, dropped).bytes()), c.expected)
            << c.value << " as " << c.type;
        EXPECT_EQ(dropped, c.dropped) << c.value << " as " << c.type;
    }
}

// SQLite's own text of a default (dflt_value) stands where it is one
// literal on a column of text, every byte of it; anything else is left to
// the driver's form.
TEST(SqliteDefaults, OneTextLiteralIsTakenAsSqliteKeepsIt)
{
    const struct {
        const char* exact;
        const char* type;
        const char* expected;
    } cases[] = {
        {"'CURRENT_TIMESTAMP'", "VARCHAR(20)", "'CURRENT_TIMESTAMP'"},
        {"'now()'", "TEXT", "'now()'"},
        {"'NULL'", "TEXT", "'NULL'"},
        {"'1+1'", "TEXT", "'1+1'"},
        {"'it''s'", "TEXT", "'it''s'"},
        {"''''", "TEXT", "''''"},  // one quote
        {"''", "CLOB", "''"},
        {"'a'';\n-- '", "TEXT", "'a'';\n-- '"}, // a blank at its end
        {"'x\\'", "TEXT", "'x\\'"},
        // Not one literal, or not a column of text.
        {"'a' || 'b'", "TEXT", ""},
        {"('a')", "TEXT", ""},
        {"CURRENT_TIMESTAMP", "TEXT", ""},
        {"NULL", "TEXT", ""},
        {"", "TEXT", ""},
        {"'", "TEXT", ""},
        {"'a''", "TEXT", ""},
        {"'5'", "INTEGER", ""},
        {"'2020-01-01'", "DATETIME", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(VQDBTable::SqliteTextLiteralDefault(c.exact, c.type).bytes()), c.expected)
            << c.exact << " as " << c.type;
    EXPECT_EQ(VQDBTable::SqliteExactDefaultQuery("it's", "c'1"),
              "SELECT dflt_value FROM pragma_table_info('it''s') WHERE name = 'c''1'");
}

// A default that is an expression of texts goes to the rules as SQLite
// keeps it, in parentheses; anything that is no constant of literals,
// operators and carried calls is not handed on.
TEST(ColumnDefaultValue, ASqliteExpressionOfTextsIsHandedOnWhole)
{
    struct {
        const char* exact;
        const char* type;
        const char* expected;
    } cases[] = {
        {"'a' || 'b'", "TEXT", "('a' || 'b')"},
        {"'it''s' || '|' || upper('x')", "VARCHAR(20)", "('it''s' || '|' || upper('x'))"},
        {"('x' || 1.5) || lower('Y')", "CLOB", "(('x' || 1.5) || lower('Y'))"},
        {"'a''; DROP TABLE t; --' || 'b'", "TEXT", "('a''; DROP TABLE t; --' || 'b')"},
        // A word that is no carried call, a quoted name, an open literal or
        // bracket, another column type, a bare number.
        {"'a' || b", "TEXT", ""},
        {"'a' || \"b\"", "TEXT", ""},
        {"'a' || CURRENT_TIMESTAMP", "TEXT", ""},
        {"'a' || hex('b')", "TEXT", ""},
        {"'a' || 'b", "TEXT", ""},
        {"('a' || 'b'", "TEXT", ""},
        {"'a' || 'b')", "TEXT", ""},
        {"'a' || 'b'; SELECT 1", "TEXT", ""},
        {"'1' || '2'", "INTEGER", ""},
        {"1 + 2", "TEXT", ""},
        {"", "TEXT", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(VQDBTable::SqliteTextExpressionDefault(c.exact, c.type).bytes()), c.expected)
            << c.exact << " as " << c.type;
}
