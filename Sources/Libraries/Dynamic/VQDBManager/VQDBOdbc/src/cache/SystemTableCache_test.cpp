// The system-table cache on a real source: a query set of the test's own
// copies four pg_catalog tables of the throwaway PostgreSQL 15 through
// psqlODBC, and its column list has a cache variant beside the SQL one; a
// list bound as the catalogue lists bind reads the same rows either way.
// A DBMS whose set has no system-table queries keeps working on ODBC.
#include "cache/DatabaseApiOpt.h"
#include "session/ODBCDatabaseSession.h"

#include "lists/testing/TestLists.h"
#include "support/RecordingLog.h"
#include "support/OdbcTestSources.h"
#include "testing/ServerTables.h"

#include "interfaces/IVQDBErrorInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using VQDBTesting::Connected;
using VQDBTesting::OdbcTestSources;
using VQDBTesting::ReadAll;
using VQDBTesting::ReadItem;
using VQDBTesting::TestObjectList;

class FixtureBuilder : public CQueryBuilder {
public:
    explicit FixtureBuilder(const std::string& set)
    {
        m_dbmsSetText = set;
        m_allSetText = "<?xml version=\"1.0\" encoding=\"utf-8\"?><QuerySet></QuerySet>";
    }
};

const char* const kParams =
    "<Parameters><param num=\"1\" name=\"SchemaPattern\"/><param num=\"2\" name=\"ObjectPattern\"/></Parameters>";

std::string FixtureSet()
{
    const std::string columns =
        std::string("<Queries name=\"VQDB_QUERY_COLUMNLIST\">") +
        "<Query cache=\"true\"><body>foreach n in pg_namespace where n.NSPNAME = '%1' "
        "foreach c in pg_class where c.RELNAMESPACE = n.OID and c.RELNAME = '%2' "
        "foreach a in pg_attribute where key a.ATTRELID = c.OID "
        "foreach t in pg_type where key t.OID = a.ATTTYPID "
        "{ output n.NSPNAME as table_schem output a.ATTNAME as column_name output t.TYPNAME as type_name "
        "output a.ATTNUM as ordinal } order by ordinal</body>" +
        kParams + "</Query>" +
        "<Query><body>SELECT n.nspname AS table_schem, a.attname AS column_name, t.typname AS type_name, "
        "a.attnum AS ordinal FROM pg_catalog.pg_namespace n JOIN pg_catalog.pg_class c ON c.relnamespace = n.oid "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
        "WHERE a.attnum &gt; 0 AND NOT a.attisdropped AND n.nspname = '%1' AND c.relname = '%2' "
        "ORDER BY a.attnum</body>" +
        kParams + "</Query></Queries>";
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuerySet>\n") +
           "<Queries name=\"VQDB_QUERY_SELECT_SYSTEMTABLE\">"
           "<Query name=\"pg_namespace\"><body>SELECT oid, nspname FROM pg_catalog.pg_namespace</body>"
           "<Keys><key>oid</key></Keys></Query>"
           "<Query name=\"pg_class\"><body>SELECT oid, relname, relnamespace FROM pg_catalog.pg_class</body>"
           "<Keys><key>oid</key><key>relname</key></Keys></Query>"
           // Replaced by the later entry of the same name.
           "<Query name=\"pg_type\"><body>SELECT oid, typname FROM pg_catalog.pg_type WHERE false</body>"
           "<Keys><key>oid</key></Keys></Query>"
           "<Query name=\"pg_attribute\"><body>SELECT attrelid, attname, atttypid, attnum FROM "
           "pg_catalog.pg_attribute WHERE attnum &gt; 0 AND NOT attisdropped</body>"
           "<Keys><key> attrelid </key></Keys></Query>"
           "<Query name=\"missing\"><body>SELECT x FROM no_such_catalogue_table</body></Query>"
           "<Query name=\"pg_type\"><body>SELECT oid, typname FROM pg_catalog.pg_type</body>"
           "<Keys><key>oid</key><key>nothing_of_it</key></Keys></Query>"
           "</Queries>" +
           columns + "\n</QuerySet>\n";
}

std::shared_ptr<CODBCDatabaseSession> PostgresWithFixtureSet()
{
    auto session = Connected(OdbcTestSources::instance().Postgres(), "postgres", "");
    session->SetQueryBuilder(std::make_unique<FixtureBuilder>(FixtureSet()));
    return session;
}

void Execute(CODBCDatabaseSession& session, const std::string& sql)
{
    Vqe::U8CString result;
    ASSERT_EQ(session.ExecuteDatabaseQuery(sql.c_str(), result, true), 0) << sql;
}

std::vector<ReadItem> ColumnsThroughList(CODBCDatabaseSession& session, bool& fromCache)
{
    const Vqe::U8CString text = session.GetQuery(VQDB_QUERY_COLUMNLIST, "cache_s", "t\xC3\xA4 b", false, false);
    fromCache = session.LastQueryFromCache();
    TestObjectList list(session.WeakSelf(), text.str());
    EXPECT_EQ(list.Load("", ""), 0) << text.str();
    int end = 0;
    std::vector<ReadItem> items = ReadAll(list, end);
    EXPECT_EQ(end, 100);
    return items;
}

// What the trace says after a table's caching was announced: the text
// after the list's closing cursor line, up to the next table.
std::string Outcome(const std::string& trace, const std::string& table)
{
    const std::size_t start = trace.find("\nCaching system table (" + table + ")...");
    if (start == std::string::npos)
        return "<not announced>";
    std::size_t end = trace.find("\nCaching system table (", start + 1);
    if (end == std::string::npos)
        end = trace.find("\nSystem tables caching finished.", start);
    const std::string part = trace.substr(start, end - start);
    const std::size_t closed = part.rfind("msec)");
    return closed == std::string::npos ? part : part.substr(closed + 5);
}

} // namespace

TEST(SystemTableCache, PostgresTablesCachedAndColumnListMatchesTheSqlVariant)
{
    auto plain = PostgresWithFixtureSet();
    Execute(*plain, "DROP SCHEMA IF EXISTS cache_s CASCADE");
    Execute(*plain, "CREATE SCHEMA cache_s");
    Execute(*plain, "CREATE TABLE cache_s.\"t\xC3\xA4 b\" (id integer, \"b x\" text, gone int, amount numeric(9,2))");
    Execute(*plain, "ALTER TABLE cache_s.\"t\xC3\xA4 b\" DROP COLUMN gone");

    bool fromCache = true;
    const std::vector<ReadItem> overOdbc = ColumnsThroughList(*plain, fromCache);
    EXPECT_FALSE(fromCache);
    const std::vector<ReadItem> expected = {
        {"cache_s", "id", "int4"}, {"cache_s", "b x", "text"}, {"cache_s", "amount", "numeric"}};
    EXPECT_EQ(overOdbc, expected);

    auto cached = PostgresWithFixtureSet();
    {
        morvane::testing::RecordingLog capture{255};
        capture.sink().trace.clear(); // lines buffered before the sink was attached
        ASSERT_EQ(cached->CacheSystemTables(), 0);
        const std::string& trace = capture.sink().trace;
        EXPECT_EQ(trace.rfind("\n\nCaching system tables...", 0), 0u) << trace;
        // The list's own lines come between a table's announcement and its
        // outcome.
        EXPECT_EQ(Outcome(trace, "missing"), "Failed (loading)") << trace;
        EXPECT_EQ(Outcome(trace, "pg_attribute").rfind("Ok (", 0), 0u) << trace;
        EXPECT_NE(Outcome(trace, "pg_attribute").find(" row(s), "), std::string::npos) << trace;
        EXPECT_NE(Outcome(trace, "pg_attribute").find(" sec)"), std::string::npos) << trace;
        EXPECT_NE(trace.find("\nSystem tables caching finished.\n"), std::string::npos) << trace;
    }
    auto* backEnd = dynamic_cast<CDatabaseApiOpt*>(cached->GetCachedBackEnd());
    ASSERT_NE(backEnd, nullptr);
    OptTableMap& tables = backEnd->SystemTables();
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables.count("missing"), 0u);
    const OptTable& type = tables["pg_type"];
    EXPECT_FALSE(type.rows.empty()) << "the later pg_type entry replaces the empty one";
    EXPECT_EQ(type.columns, (std::vector<std::string>{"OID", "TYPNAME"}));
    EXPECT_EQ(type.keys.size(), 1u) << "a key naming no column is not indexed";
    EXPECT_EQ(type.keys.at("OID").size(), type.rows.size());
    EXPECT_EQ(tables["pg_class"].keys.size(), 2u);
    EXPECT_EQ(tables["pg_attribute"].keys.count("ATTRELID"), 1u);

    // Built once: a second call reads nothing and keeps the tables.
    {
        morvane::testing::RecordingLog capture{255};
        EXPECT_EQ(cached->CacheSystemTables(), 0);
        EXPECT_EQ(capture.sink().trace, "");
        EXPECT_EQ(cached->GetCachedBackEnd(), backEnd);
    }

    const std::vector<ReadItem> fromTables = ColumnsThroughList(*cached, fromCache);
    EXPECT_TRUE(fromCache);
    EXPECT_EQ(fromTables, overOdbc);

    // The source itself is still reached for queries without a cache variant.
    Execute(*cached, "SELECT 1");
    Execute(*plain, "DROP SCHEMA cache_s CASCADE");
}

TEST(SystemTableCache, DbmsWithoutSystemTableQueriesKeepsRunningOnOdbc)
{
    auto session = Connected(OdbcTestSources::instance().MariaDb(), OdbcTestSources::kMariaDbUser,
                             OdbcTestSources::kMariaDbPassword);
    EXPECT_EQ(session->CacheSystemTables(), 100);
    EXPECT_EQ(session->GetCachedBackEnd(), nullptr);
    Vqe::U8CString result;
    EXPECT_EQ(session->ExecuteDatabaseQuery("SELECT 1 AS one", result, true), 0);
    EXPECT_NE(result.str().find("one=\"1\""), std::string::npos) << result.str();
}
