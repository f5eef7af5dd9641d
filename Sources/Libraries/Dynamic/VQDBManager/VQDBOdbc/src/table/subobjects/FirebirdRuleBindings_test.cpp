// Firebird rule bindings (domain checks) through the table reader: the rows
// are those the Firebird set's own query gives on a throwaway Firebird 3
// server, read with isql-fb (Debian has no Firebird ODBC driver) and served
// to the session under the exact text it builds.
#include "table/TableInfo.h"

#include "lists/testing/ScriptedSession.h"
#include "support/FirebirdServer.h"

#include "lists/VQDBList.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using morvane::testing::FirebirdServer;
using VQDBTesting::ScriptedDatabaseApi;
using VQDBTesting::ScriptedSession;
using VQDBTesting::Version;

const char* kFixture = R"sql(
CREATE DOMAIN RB_PRICE AS NUMERIC(10,2) CHECK (VALUE >= 0);
CREATE DOMAIN RB_CODE AS VARCHAR(5) CHECK (VALUE <> '' AND VALUE NOT STARTING WITH 'x');
CREATE TABLE RB_ORDERS (ID INTEGER NOT NULL, TOTAL RB_PRICE, CODE RB_CODE, NOTE VARCHAR(9));
CREATE TABLE RB_OTHER (AMOUNT RB_PRICE);
COMMIT;
)sql";

// The rows of a query, its six columns joined by "~|~" in one list-mode
// column, NULL written "~null~".
std::vector<ScriptedDatabaseApi::Row> Rows(const std::string& query)
{
    std::string select = "SELECT ";
    const char* columns[] = {"TABLE_SCHEM", "TABLE_NAME", "RULE_SCHEM", "RULE_NAME", "COLUMN_NAME", "RULE_TEXT"};
    for (std::size_t i = 0; i < 6; ++i)
        select += std::string(i ? " || '~|~' || " : "") + "COALESCE(CAST(" + columns[i] +
                  " AS VARCHAR(2000)), '~null~')";
    select += " AS R FROM (" + query + ")";
    const auto r = FirebirdServer::instance().isql("SET LIST ON;\n" + select + ";\n");
    EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
    std::vector<ScriptedDatabaseApi::Row> rows;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("R ", 0) != 0)
            continue;
        const std::string value = line.substr(line.find_first_not_of(' ', 1));
        ScriptedDatabaseApi::Row row;
        std::size_t start = 0;
        for (std::size_t at = value.find("~|~");; at = value.find("~|~", start)) {
            const std::string field = value.substr(start, at == std::string::npos ? std::string::npos : at - start);
            row.push_back(field == "~null~" ? std::nullopt : std::optional<std::string>(field));
            if (at == std::string::npos)
                break;
            start = at + 3;
        }
        rows.push_back(row);
    }
    return rows;
}

std::shared_ptr<IVQDBTableInfo> KnownTable(ScriptedSession& s, const char* name)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    EXPECT_EQ(s.session->create_new_object(object, 0), 0);
    auto table = std::dynamic_pointer_cast<IVQDBTableInfo>(object);
    table->set_SchemaName("");
    table->set_ObjectName(name);
    auto tables = std::make_shared<CVQDBUnknownList>();
    tables->Add(object);
    s.session->AddObjectsToCache(0, "", "", name, tables);
    return table;
}

TEST(FirebirdRuleBindings, DomainChecksComeOutAsTheirRows)
{
    const auto made = FirebirdServer::instance().isql(kFixture);
    ASSERT_EQ(made.exitCode, 0) << made.err << made.out;

    ScriptedSession s(Version(VQDB_DB_FIREBIRD, -1, 3));
    VQDBModelOptions::SetText(s.session.get(), "PRECACHE_OBJECTS", "0");
    std::map<Vqe::U8CString, Vqe::U8CString> params = {{"ObjectPatternOperator", "="},
                                                       {"SchemaPatternOperator", "="},
                                                       {"ObjectPattern", "RB_ORDERS"},
                                                       {"SchemaPattern", ""}};
    const std::string query = s.session->GetQuery(VQDB_QUERY_RULEBINDINGLIST, params).str();
    ASSERT_FALSE(query.empty());
    const auto rows = Rows(query);
    ASSERT_EQ(rows.size(), 2u);  // the two domain columns of RB_ORDERS, none of RB_OTHER
    ASSERT_FALSE(rows[0][0].has_value());  // Firebird has no schemas
    s.api->AddResult(query, {"TABLE_SCHEM", "TABLE_NAME", "RULE_SCHEM", "RULE_NAME", "COLUMN_NAME", "RULE_TEXT"}, rows);

    auto table = KnownTable(s, "RB_ORDERS");
    std::shared_ptr<VQDBObjectList> list;
    ASSERT_EQ(table->get_Objects(30, list, nullptr), 0) << s.LastError();
    ASSERT_TRUE(list);
    std::vector<std::string> got;
    std::shared_ptr<IVQDBObject> item;
    list->Reset();
    while (list->get_Next(item) == 0 && item) {
        Vqe::U8CString body;
        item->cast<IVQDBExecuteDatabaseInfo>()->get_XmlBody(body);
        got.push_back(body.str());
    }
    EXPECT_EQ(got, (std::vector<std::string>{
                       "<Row schema=\"\" table=\"RB_ORDERS\" constraint_schema=\"\" constraint_name=\"RB_CODE\" "
                       "column=\"CODE\" rule_clause=\"CHECK (VALUE &lt;&gt; &apos;&apos; AND VALUE NOT STARTING "
                       "WITH &apos;x&apos;)\" />",
                       "<Row schema=\"\" table=\"RB_ORDERS\" constraint_schema=\"\" constraint_name=\"RB_PRICE\" "
                       "column=\"TOTAL\" rule_clause=\"CHECK (VALUE &gt;= 0)\" />"}));
}

} // namespace
