// The foreign-server script that the PostgreSQL generator writes runs on a
// real PostgreSQL 15, and the server and user mapping hold exactly the
// login given, quotes and backslashes included.
#include "frameworks/testing/GeneratorRun.h"

#include "support/DbServers.h"

#include <gtest/gtest.h>

namespace {

using namespace morvane::frameworks::testing;
using namespace morvane::resources::testing;
namespace fs = std::filesystem;

TEST(ForeignServerScript, RunsInPsqlAndKeepsTheLoginExactly)
{
    ScratchDir scratch("pgfs");
    const fs::path results = scratch.path() / "out";
    fs::create_directories(results);
    GeneratorDriver driver(results.string() + "/", 1, 8, {{"CREATE_DBLINK_EXTENSION", "1"}});
    driver.SetTargetLogin("shop's db", "o'neil", "p'a''ss\\w;rd");
    const GeneratorResult run = RunGenerator(driver, results);
    ASSERT_EQ(run.generated, 0) << run.trace << run.log;

    auto& server = morvane::testing::PgServer::instance();
    server.query(ReadFile(results / "create_extension_dblink.sql"));
    const morvane::testing::ProcessResult script =
        server.psql(ReadFile(results / "Autonomous_transaction_script" / "create_foreign_server.sql"));
    ASSERT_EQ(script.exitCode, 0) << script.out << script.err;
    EXPECT_EQ(server.query("SELECT array_to_string(srvoptions, '|') FROM pg_foreign_server "
                           "WHERE srvname = 'loopback_dblink'"),
              "hostaddr=127.0.0.1|dbname=shop's db");
    EXPECT_EQ(server.query("SELECT array_to_string(umoptions, '|') FROM pg_user_mappings "
                           "WHERE srvname = 'loopback_dblink'"),
              "user=o'neil|password=p'a''ss\\w;rd");
}

} // namespace
