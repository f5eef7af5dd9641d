// Table columns of a PostgreSQL 15 table read through psqlODBC by the ODBC
// access plug-in (loaded from the program folder, data source in an
// odbc.ini of this process): the builder's Table element, then the cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "context/TransformContext.h"
#include "database/DatabaseInfoHelper.h"
#include "dbinfoxml/XMLDatabaseInfoBuilder.h"
#include "extensions/testing/DatabaseCalls.h"
#include "support/DbServers.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using morvane::testing::PgServer;
using testing::Nodes;
using testing::Traces;
using testing::Value;

std::string PgDataSource(const PgServer& server)
{
    static morvane::testing::TempDir folder;
    std::ofstream(folder.path() / "odbcinst.ini") << "";
    const fs::path ini = folder.path() / "odbc-columns.ini";
    std::ofstream(ini) << "[MorvCols]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\nServername=127.0.0.1\nPort="
                       << server.port() << "\nDatabase=postgres\n";
    setenv("ODBCSYSINI", folder.path().c_str(), 1);
    setenv("ODBCINI", ini.c_str(), 1);
    return "MorvCols";
}

// Without the object ids, which every builder run numbers anew, written as
// the serialiser writes the parsed element.
std::string WithoutIds(std::string text)
{
    for (size_t at = text.find("&apos;"); at != std::string::npos; at = text.find("&apos;", at))
        text.replace(at, 6, "'");
    for (size_t at = text.find(" id=\""); at != std::string::npos; at = text.find(" id=\"", at))
        text.erase(at, text.find('"', at + 5) + 1 - at);
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  "))
        text.erase(at, 1);
    for (size_t at = text.find("></"); at != std::string::npos; at = text.find("></", at + 1)) {
        const size_t open = text.rfind('<', at);
        const std::string name = text.substr(open + 1, text.find_first_of(" >", open) - open - 1);
        if (text.compare(at + 3, name.size() + 1, name + ">") == 0)
            text.replace(at, name.size() + 4, "/>");
    }
    // The builder writes an empty element with a blank before "/>", the
    // node serialiser without.
    for (size_t at = text.find(" />"); at != std::string::npos; at = text.find(" />"))
        text.erase(at, 1);
    return text;
}

TEST(TableColumnsServer, PostgresTableThroughPsqlOdbcThenFromTheCache) {
    auto& server = PgServer::instance();
    // No keys: their bodies come from a later part of the rules.
    server.query("CREATE TABLE morv_cols (id serial, \"Gr\xC3\xB6\xC3\x9F" "e\" varchar(20) DEFAULT 'x', "
                 "amount numeric(10,2) NOT NULL);");
    const std::string dsn = PgDataSource(server);
    auto session = testing::Connected(dsn, "postgres", "");
    ASSERT_TRUE(session);
    TransformContext context;
    context.set_SourceDatabaseInfo(session);
    context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_ORA));
    context.m_bOptimizationByPerformance = true;

    const std::string first = Nodes(context, "db:GetTableColumns('public', 'morv_cols')");
    CDatabaseInfoHelper helper(session, nullptr);
    auto table = helper.GetTable("public", "morv_cols", true);
    ASSERT_TRUE(table) << first;
    CXMLDatabaseInfoBuilder builder;
    builder.SetDatabaseSession(session);
    Vqe::U8CString expected;
    builder.GetTable(table, expected, false);
    EXPECT_EQ(WithoutIds(first), WithoutIds("<out>" + expected.str() + "</out>\n"));
    EXPECT_NE(first.find("name=\"Gr\xC3\xB6\xC3\x9F" "e\""), std::string::npos) << first;
    EXPECT_EQ(Value(context, "count(db:GetTableColumns('public', 'morv_cols')/Table/Columns/Column)"), "3");

    for (const char* call : {"db:GetTableColumns('public', 'morv_cols')", "db:GetTableColumnsEx('', 'public', 'morv_cols')",
                             "db:GetTableColumnsEx2('', 'public', 'morv_cols')"}) {
        Nodes(context, call);
        const std::string traces = Traces(context, call);
        EXPECT_NE(traces.find("(HIT("), std::string::npos) << call << traces;
        EXPECT_EQ(traces.find("Get Table Columns"), std::string::npos) << call << traces;
        EXPECT_EQ(WithoutIds(Nodes(context, call)), WithoutIds(first)) << call;
    }
    EXPECT_EQ(Nodes(context, "db:GetTableColumns('public', 'morv_no_such')"), "<out><Error/></out>\n");
    session->Disconnect();
}

} // namespace
} // namespace xsltwrap
