// The driver's table-size query, run as it is handed out: on a real
// PostgreSQL 15 and MariaDB through their clients and on SQLite through
// sqlite3, for tables whose names hold what a quoting or a LIKE pattern can
// get wrong. Each query must answer exactly one row, with that table's own
// row count.
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "testing/FakeSession.h"
#include "testing/TestMorvane.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using morvane::testing::TestMorvane;

struct Named {
    const char* label;
    std::string name;
    int rows;
};

// a_b beside axb: a LIKE that leaves "_" a wildcard finds two tables.
const std::vector<Named>& Tables()
{
    static const std::vector<Named> tables = {
        {"plain", "tsq_plain", 3},
        {"mixed case and a blank", "Tsq Mixed", 5},
        {"single quote", "tsq it's", 2},
        {"double quote", "tsq \"q\"", 4},
        {"back quote", "tsq `b`", 6},
        {"percent", "tsq%", 1},
        {"underscore", "a_b", 7},
        {"what the underscore also matches", "axb", 8},
        {"backslash", "tsq\\x", 9},
    };
    return tables;
}

std::string PgIdent(const std::string& name)
{
    std::string out = "\"";
    for (char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string MyIdent(const std::string& name)
{
    std::string out = "`";
    for (char c : name)
        out += c == '`' ? std::string("``") : std::string(1, c);
    return out + "`";
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, separator))
        out.push_back(field);
    return out;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines = Split(text, '\n');
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// The row count of a catalogue answer: the third of four columns, read from
// the right so that a separator inside a name does not move it.
std::string RowsOf(const std::string& line, char separator)
{
    const std::vector<std::string> fields = Split(line, separator);
    return fields.size() >= 4 ? fields[fields.size() - 2] : "(" + line + ")";
}

// A session that knows the database it is connected to.
class SessionOf : public VQDBTesting::FakeSession {
public:
    explicit SessionOf(std::string database) : m_database(std::move(database)) {}
    int get_DatabaseName(char* buffer, std::size_t size, std::size_t* needed) override
    {
        *needed = m_database.size();
        if (size <= m_database.size())
            return -1;
        m_database.copy(buffer, m_database.size());
        buffer[m_database.size()] = '\0';
        return 0;
    }

private:
    std::string m_database;
};

void GiveSource(TestMorvane& driver, std::int64_t dbms, const std::string& database)
{
    driver.m_inSourceDB = DB_VERSION_INFO();
    driver.m_inSourceDB.dbmsType = dbms;
    driver.m_spDatabaseSession = std::make_shared<SessionOf>(database);
}

TEST(TableSizeQuery, PostgreSqlCountsEachTableOfItsSchema)
{
    auto& pg = morvane::testing::PgServer::instance();
    pg.query("DROP DATABASE IF EXISTS tsq_source");
    pg.query("CREATE DATABASE tsq_source");
    std::string script = "CREATE SCHEMA \"Tsq Sch'ema\";";
    for (const Named& t : Tables())
        for (const char* schema : {"public", "\"Tsq Sch'ema\""})
            script += "CREATE TABLE " + std::string(schema) + "." + PgIdent(t.name) +
                      "(v int); INSERT INTO " + schema + "." + PgIdent(t.name) + " SELECT generate_series(1, " +
                      std::to_string(t.rows) + (schema[0] == 'p' ? "" : " + 10") + ");";
    pg.query(script, "tsq_source");

    TestMorvane driver;
    GiveSource(driver, VQDB_DB_POSTGRESQL, "tsq_source");
    IMorvaneInternal& host = driver;
    for (const Named& t : Tables())
        // No schema: the table the search path finds (public's), though
        // the other schema holds one of the same name.
        for (const std::string schema : {"public", "Tsq Sch'ema", ""}) {
            SCOPED_TRACE(std::string(t.label) + " in " + schema);
            const std::string query = host.GetTableSizeQuery(schema.c_str(), t.name.c_str()).str();
            const auto answer = pg.psql(query, "tsq_source");
            ASSERT_EQ(answer.exitCode, 0) << query << "\n" << answer.err;
            const auto lines = Lines(answer.out);
            ASSERT_EQ(lines.size(), 1u) << query << "\n" << answer.out;
            EXPECT_EQ(RowsOf(lines[0], '|'), std::to_string(t.rows + (schema == "Tsq Sch'ema" ? 10 : 0))) << query;
        }
    pg.query("DROP DATABASE tsq_source");
}

TEST(TableSizeQuery, MariaDbCountsEachTableOfItsDatabaseNamedOrOfTheSession)
{
    auto& my = morvane::testing::MariaDbServer::instance();
    my.query("DROP DATABASE IF EXISTS tsq_source; DROP DATABASE IF EXISTS tsq_other;"
             " CREATE DATABASE tsq_source; CREATE DATABASE tsq_other");
    std::string script;
    for (const Named& t : Tables())
        for (const char* database : {"tsq_source", "tsq_other"}) {
            // MyISAM keeps an exact row count in the catalogue.
            script += "CREATE TABLE " + std::string(database) + "." + MyIdent(t.name) + "(v int) ENGINE=MyISAM;";
            for (int row = 0; row < t.rows + (database == std::string("tsq_other") ? 10 : 0); ++row)
                script += "INSERT INTO " + std::string(database) + "." + MyIdent(t.name) + " VALUES (1);";
        }
    my.query(script);

    TestMorvane driver;
    GiveSource(driver, VQDB_DB_MySQL, "tsq_source");
    IMorvaneInternal& host = driver;
    struct Case {
        const char* label;
        const char* schema;  // as the catalogue gives it, "" for the session's database
        int extra;
    };
    for (const Case& c : {Case{"the database named", "tsq_other", 10}, Case{"the session's database", "", 0}})
        for (const Named& t : Tables()) {
            SCOPED_TRACE(std::string(t.label) + " in " + c.label);
            const std::string query = host.GetTableSizeQuery(c.schema, t.name.c_str()).str();
            const auto answer = my.mysql(query);
            ASSERT_EQ(answer.exitCode, 0) << query << "\n" << answer.err;
            const auto lines = Lines(answer.out);
            ASSERT_EQ(lines.size(), 1u) << query << "\n" << answer.out;
            EXPECT_EQ(RowsOf(lines[0], '\t'), std::to_string(t.rows + c.extra)) << query;
        }
    my.query("DROP DATABASE tsq_source; DROP DATABASE tsq_other");
}

TEST(TableSizeQuery, SqliteTablesWithoutASchemaAreCounted)
{
    // SQLite has no query of its own: the count of every other DBMS, which
    // names a table without a schema bare.
    morvane::testing::TempDir folder;
    const std::string file = (folder.path() / "source.db").string();
    std::string script;
    for (const Named& t : Tables()) {
        script += "CREATE TABLE " + PgIdent(t.name) + "(v int);";
        for (int row = 0; row < t.rows; ++row)
            script += "INSERT INTO " + PgIdent(t.name) + " VALUES (1);";
    }
    const auto made = morvane::testing::runProcess({"sqlite3", "-bail", file, script});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    TestMorvane driver;
    GiveSource(driver, kVQDBUnknownDatabaseType, "");
    IMorvaneInternal& host = driver;
    for (const Named& t : Tables()) {
        SCOPED_TRACE(t.label);
        const std::string query = host.GetTableSizeQuery("", t.name.c_str()).str();
        const auto answer = morvane::testing::runProcess({"sqlite3", "-bail", file, query});
        ASSERT_EQ(answer.exitCode, 0) << query << "\n" << answer.err;
        EXPECT_EQ(answer.out, std::to_string(t.rows) + "\n") << query;
    }
}

} // namespace
