// The lists of built-in functions a converted script may call are the
// servers' own: builtins/generate-builtins.sh, run on real PostgreSQL 15
// and MariaDB 10.11 servers through their clients, writes the committed
// files byte for byte. A server of another version, or a rule changed in
// the script and not in the files (or the other way round), fails here.
#include "support/DbServers.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using morvane::testing::MariaDbServer;
using morvane::testing::PgServer;
using morvane::testing::ProcessResult;
using morvane::testing::runProcess;

namespace {

const std::string kBuiltins = MORVANE_FIXTURES_DIR "/../../../Libraries/Static/core/model/sqlcheck/builtins";

std::string Committed(const std::string& name)
{
    std::ifstream in(kBuiltins + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ListCase {
    const char* file;
    std::vector<std::string> (*command)();
};

TEST(BuiltinFunctionLists, AreWhatTheServersOwnCataloguesGive)
{
    const ListCase cases[] = {
        {"PostgreSqlFunctions.inc",
         [] {
             const PgServer& pg = PgServer::instance();
             return std::vector<std::string>{"sh", kBuiltins + "/generate-builtins.sh", "postgresql",
                                             morvane::testing::PgTool("psql"), "-h", pg.socketDir(), "-p",
                                             std::to_string(pg.port()), "-U", pg.user(), "-d", "postgres"};
         }},
        {"MariaDbFunctions.inc",
         [] {
             const MariaDbServer& my = MariaDbServer::instance();
             return std::vector<std::string>{"sh", kBuiltins + "/generate-builtins.sh", "mariadb", "mariadb",
                                             "--no-defaults", "--user=root", "--socket=" + my.socketPath()};
         }},
    };
    for (const ListCase& c : cases) {
        const std::string committed = Committed(c.file);
        ASSERT_FALSE(committed.empty()) << c.file;
        const ProcessResult generated = runProcess(c.command());
        ASSERT_EQ(generated.exitCode, 0) << c.file << "\n" << generated.err;
        EXPECT_EQ(generated.out, committed) << c.file << " is not what generate-builtins.sh writes from the server";
    }
    // Landmarks of the rule, so that an empty or inverted list cannot pass.
    for (const char* line : {"MORVANE_KNOWN(\"lower\")", "MORVANE_KNOWN(\"nextval\")", "MORVANE_WITHHELD(\"pg_read_file\")",
                             "MORVANE_WITHHELD(\"pg_terminate_backend\")", "MORVANE_WITHHELD(\"lo_import\")",
                             "MORVANE_WITHHELD(\"pg_advisory_lock\")", "MORVANE_WITHHELD(\"set_config\")"})
        EXPECT_NE(Committed("PostgreSqlFunctions.inc").find(std::string(line) + "\n"), std::string::npos) << line;
    for (const char* line : {"MORVANE_KNOWN(\"concat\")", "MORVANE_KNOWN(\"now\")", "MORVANE_WITHHELD(\"load_file\")",
                             "MORVANE_WITHHELD(\"sleep\")", "MORVANE_WITHHELD(\"benchmark\")",
                             "MORVANE_WITHHELD(\"get_lock\")"})
        EXPECT_NE(Committed("MariaDbFunctions.inc").find(std::string(line) + "\n"), std::string::npos) << line;
}

} // namespace
