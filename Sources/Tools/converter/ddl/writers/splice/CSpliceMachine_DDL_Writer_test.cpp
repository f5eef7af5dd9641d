// The SeaBase dbaccess and Splice Machine psql lines, as case tables:
// neither server runs here.
#include "ddl/writers/splice/CSpliceMachine_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

std::string Line(const char* writer, WriterWorld& world, const char* suffix = "_ddl")
{
    Vqe::U8CString out;
    MakeWriter(writer, world.host, world.exporter)->WriteDDLScript(out, "T1", suffix, true, -1);
    return out.c_str();
}

TEST(SpliceMachineWriter, PsqlLinePieces)
{
    WriterWorld world;
    world.host.SetTarget(VQDB_DB_SPLICE_MACHINE);
    world.host.ini["SPLICE_MACHINE/trusted_connection"] = "YES";
    EXPECT_EQ(Line("CSpliceMachine_DDL_Writer", world),
              "the Splice Machine command line utility\n\npsql --file T1_ddl.sql >> T1.log");
    world.host.login["SPLICE_MACHINE/database"] = "splicedb";
    world.host.login["SPLICE_MACHINE/user"] = "splice";
    world.host.login["SPLICE_MACHINE/pwd"] = "secret word";
    world.host.ini["SPLICE_MACHINE/HOST"] = "sp1";
    world.host.ini["SPLICE_MACHINE/PORT"] = "1527";
    EXPECT_EQ(Line("CSpliceMachine_DDL_Writer", world, "_idx"),
              "the Splice Machine command line utility\n\npsql -h sp1 -U splice -p 1527 -d splicedb"
              " --file T1_idx.sql >> T1.log");
    world.host.ini["SPLICE_MACHINE/trusted_connection"] = "NO";
    world.host.SetSystem(1);
    const std::string line = Line("CSpliceMachine_DDL_Writer", world);
    EXPECT_EQ(line.find("psql.exe -h sp1"), std::string(line).find("psql.exe"));
    EXPECT_EQ(line.find("secret"), std::string::npos);
    Vqe::U8CString load = "unchanged";
    MakeWriter("CSpliceMachine_DDL_Writer", world.host, world.exporter)->WriteLoadScript(load);
    EXPECT_STREQ(load.c_str(), "unchanged");
}

TEST(SeaBaseWriter, DatabaseOnlyForAPlainLocalLogin)
{
    struct Case {
        const char* database;
        const char* user;
        const char* server;
        const char* expected;
    } cases[] = {
        {"sb", "", "", "the SeaBase DBACCESS utility\n\ndbaccess sb T1_ddl.sql"},
        {"sb", "u", "", "the SeaBase DBACCESS utility\n\ndbaccess - T1_ddl.sql"},
        {"sb", "", "h", "the SeaBase DBACCESS utility\n\ndbaccess - T1_ddl.sql"},
        {"", "", "", "the SeaBase DBACCESS utility\n\ndbaccess - T1_ddl.sql"},
    };
    for (const Case& c : cases) {
        WriterWorld world;
        world.host.login["SeaBase/database"] = c.database;
        world.host.login["SeaBase/user"] = c.user;
        world.host.ini["SeaBase/HOST"] = c.server;
        EXPECT_EQ(Line("CSeaBase_DDL_Writer", world), c.expected) << c.database << c.user << c.server;
    }
}

} // namespace
} // namespace ddltest
