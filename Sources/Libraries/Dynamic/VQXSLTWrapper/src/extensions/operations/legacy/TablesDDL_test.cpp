// Tables scripts made into cached Table elements: a PostgreSQL script that
// psql runs on a throwaway PostgreSQL 15 is cleaned, parsed with the
// tables-script test grammar and found by GetTableColumns as the golden
// Table elements; the failures of each step end their script only.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/testing/StylesheetHarness.h"
#include "support/DbServers.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

using Text = Vqe::U8CString;
using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

const std::string kFixtures = std::string(MORVANE_FIXTURES_DIR) + "/legacy/ddl/";

// Laid out by xmllint, so that the golden files may be indented.
std::string Canonical(const std::string& xml)
{
    TempDir temp;
    auto formatted = runProcess({"xmllint", "--format", temp.write("doc.xml", xml).string()});
    EXPECT_EQ(formatted.exitCode, 0) << formatted.err << xml;
    auto canonical = runProcess({"xmllint", "--c14n", temp.write("formatted.xml", formatted.out).string()});
    EXPECT_EQ(canonical.exitCode, 0) << canonical.err;
    return canonical.out;
}

struct Scripts {
    Scripts() : source(testing::MakeDatabase(VQDB_DB_POSTGRESQL)), target(testing::MakeDatabase(VQDB_DB_ORA))
    {
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(target);
        Option("SOURCE_DB", "Greenplum");
    }
    void Option(const std::string& name, const std::string& value)
    {
        CVQDBOptionWrapper::SetParam<Text>(source, name, Text(value));
    }
    std::string Run(const std::string& body)
    {
        auto run = testing::RunStylesheet(context, testing::StylesheetWith(body));
        EXPECT_TRUE(run.ok) << run.logs;
        EXPECT_TRUE(run.xpathErrors.empty()) << body;
        traces += run.traces;
        const size_t start = run.output.find("<out>");
        return start == std::string::npos ? run.output : run.output.substr(start);
    }
    std::string Process() { return Run("<xsl:value-of select=\"db:ProcessTablesDDL()\"/>"); }
    std::string Table(const std::string& schema, const std::string& name)
    {
        const std::string out =
            Run("<xsl:copy-of select=\"db:GetTableColumns('" + schema + "', '" + name + "')\"/>");
        return out.substr(5, out.rfind("</out>") - 5);
    }
    TempDir folder;
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source, target;
    std::string traces;
};

TEST(ProcessTablesDDL, ScriptThatPostgreSQLRunsBecomesTheGoldenTables) {
    const std::string script = readFile(kFixtures + "Tables_ddl.sql");
    auto& server = morvane::testing::PgServer::instance();
    const std::string database = "tables_script_" + std::to_string(::getpid());
    server.query("CREATE DATABASE " + database);
    auto ran = server.psql(script, database);
    EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
    EXPECT_EQ(server.query("SELECT count(*) FROM information_schema.tables WHERE table_name IN "
                           "('customers', 'orders', 'big_orders')",
                           database),
              "3");
    server.query("DROP DATABASE " + database);

    Scripts s;
    s.Option("TablesDDL", kFixtures + "Tables_ddl.sql");
    s.Option("TEMP_TABLES_DDL", kFixtures.substr(0, kFixtures.size() - 1)); // a folder: its TempTables_ddl.sql
    EXPECT_EQ(s.Process(), "<out/>\n");
    EXPECT_NE(s.traces.find("Parsing DDL using [Greenplum] parser..."), std::string::npos) << s.traces;
    EXPECT_NE(s.traces.find("ProcessTablesDDL: Tables_ddl.sql - 2 object(s) added."), std::string::npos) << s.traces;
    EXPECT_NE(s.traces.find("ProcessTablesDDL: TempTables_ddl.sql -  1 object(s) added."), std::string::npos);
    EXPECT_TRUE(s.context.m_tablesScriptProcessed);
    // Found under the fixed schema, whatever schema the rules name.
    EXPECT_EQ(Canonical(s.Table("whatever", "CUSTOMERS")), Canonical(readFile(kFixtures + "customers.table.xml")));
    EXPECT_EQ(Canonical(s.Table("", "ORDERS")), Canonical(readFile(kFixtures + "orders.table.xml")));
    EXPECT_EQ(Canonical(s.Table("shop", "WORK_ITEMS")), Canonical(readFile(kFixtures + "work_items.table.xml")));
    EXPECT_EQ(s.Table("", "BIG_ORDERS"), "<Error/>"); // the view was cleaned away
    // Once per context: a second call reads nothing.
    s.traces.clear();
    s.Process();
    EXPECT_EQ(s.traces.find("ProcessTablesDDL started"), std::string::npos);
}

TEST(ProcessTablesDDL, EachFailureEndsItsScript) {
    Scripts none;
    none.Option("SOURCE_DB", "");
    none.Process();
    EXPECT_NE(none.traces.find("ProcessTablesDDL: could not identify parser type."), std::string::npos);
    EXPECT_FALSE(none.context.m_tablesScriptProcessed);

    Scripts target;
    target.Option("SOURCE_DB", "Oracle");
    target.Option("USE_DB", "target");
    target.Option("TARGET_DB", "Greenplum");
    target.Option("TablesDDL", kFixtures + "TempTables_ddl.sql");
    // A missing file whose name has an extension is not taken for a folder.
    target.Option("TEMP_TABLES_DDL", (target.folder / "missing.sql").string());
    target.Process();
    EXPECT_NE(target.traces.find("Parsing DDL using [Greenplum]"), std::string::npos) << target.traces;
    EXPECT_NE(target.traces.find("Tables_ddl.sql - 1 object(s) added."), std::string::npos);
    EXPECT_NE(target.traces.find("ProcessTablesDDL: DDL file not found."), std::string::npos);
    EXPECT_EQ(target.traces.find("missing.sql/"), std::string::npos);

    Scripts s;
    s.folder.write("views/Tables_ddl.sql", "CREATE VIEW v AS SELECT 1;");
    s.folder.write("empty.sql", "");
    s.folder.write("comments.sql", "-- nothing but comments\n-- and more\n");
    s.Option("TablesDDL", (s.folder / "views").string());
    s.Option("TEMP_TABLES_DDL", (s.folder / "empty.sql").string());
    s.Process();
    EXPECT_NE(s.traces.find("Script optimization is failed."), std::string::npos) << s.traces;
    EXPECT_NE(s.traces.find("Tables_ddl.sql - 0 object(s) added."), std::string::npos);
    EXPECT_NE(s.traces.find("DDL file is empty."), std::string::npos);
    EXPECT_FALSE(s.context.m_tablesScriptProcessed);
    s.traces.clear();
    s.Option("TablesDDL", (s.folder / "comments.sql").string());
    s.Option("TEMP_TABLES_DDL", "");
    s.Process();
    EXPECT_EQ(s.traces.find("Script optimization is failed."), std::string::npos) << s.traces;
    EXPECT_NE(s.traces.find("Tables_ddl.sql - 0 object(s) added."), std::string::npos);
}

TEST(ProcessTablesDDL, OneEntryPerTableNameAndNoneForIndexesAlone) {
    Scripts s;
    s.folder.write("two.sql", "CREATE TABLE a.t (x int);\nCREATE TABLE b.t (y int, z text);\n");
    s.folder.write("indexes.sql", "CREATE INDEX i ON t (x);\n");
    s.Option("TablesDDL", (s.folder / "two.sql").string());
    s.Option("TEMP_TABLES_DDL", (s.folder / "indexes.sql").string());
    s.Process();
    EXPECT_NE(s.traces.find("Tables_ddl.sql - 2 object(s) added."), std::string::npos) << s.traces;
    EXPECT_NE(s.traces.find("TempTables_ddl.sql -  0 object(s) added."), std::string::npos) << s.traces;
    const std::string t = s.Table("", "T");
    EXPECT_NE(t.find("schema=\"B\""), std::string::npos) << t; // the later table replaced the earlier
    EXPECT_NE(t.find("name=\"Z\""), std::string::npos) << t;
}

} // namespace
} // namespace xsltwrap
