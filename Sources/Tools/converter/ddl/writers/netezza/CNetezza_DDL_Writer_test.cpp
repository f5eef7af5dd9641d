// nzload lines per data part and the GBase dbaccess line, as golden texts:
// neither server runs here.
#include "ddl/writers/gbase/CGBase_DDL_Writer.h"
#include "ddl/writers/netezza/CNetezza_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class NetezzaWriter : public ::testing::Test, public WriterWorld {
protected:
    NetezzaWriter()
    {
        host.SetTarget(VQDB_DB_NETEZZA, 0, 7, 0);
        host.SetFormat(CSV);
        host.SetDelimiters("|", "\n", "\\n");
        host.login["netezza/database"] = "shop";
        host.login["netezza/user"] = "admin";
        host.login["netezza/pwd"] = "secret word";
        host.ini["netezza/HOST"] = "nz1";
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CNetezza_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(NetezzaWriter, OneNzloadPerPartWithTheRunsDelimiter)
{
    host.SetParts(2, true);
    const std::string text = Load();
    ExpectWriterGolden("netezza", "load3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    for (const char* file : {"-df orders.txt", "-df orders2.txt", "-df orders3.txt", "-df orders_del.txt"})
        EXPECT_NE(text.find(file), std::string::npos) << file;
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // The conflict file's placeholder is longer than nzload takes: its
    // command is left for loading by hand.
    EXPECT_NE(text.find("\n# nzload"), std::string::npos);
}

TEST_F(NetezzaWriter, PiecesLeftOutWhenUnset)
{
    host.SetParts(0, false);
    host.ini["netezza/PORT"] = "";
    EXPECT_EQ(Load(), "the Netezza COPY command\n\nnzload -host nz1 -u admin -db shop -t public.orders -delim '|'"
                      " -df orders.txt\n\n");
    host.ini["netezza/trusted_connection"] = "YES";
    host.ini["netezza/PORT"] = "5480";
    host.SetSystem(1);
    host.SetDelimiters(",", "\n", "\\n");
    EXPECT_EQ(Load(), "the Netezza COPY command\n\nnzload.exe -host nz1 -u admin -p 5480 -db shop -t public.orders"
                      " -delim \",\" -df orders.txt\n\n");
}

TEST_F(NetezzaWriter, DdlLineComesFromTheDriver)
{
    Vqe::U8CString out = "x ";
    MakeWriter("CNetezza_DDL_Writer", host, exporter)->WriteDDLScript(out, "T1", "_ddl", true, -1);
    EXPECT_EQ(std::string(out.c_str()),
              "x the Netezza command line utility\n\nnzsql -host nz1 -u admin -d shop -f " +
                  (dir / "T1_ddl.sql").string() + " -o " + (dir / "T1.log").string());
}

TEST(GBaseWriter, DatabaseOnlyForAPlainLocalLogin)
{
    struct Case {
        const char* database;
        const char* user;
        const char* server;
        short system;
        const char* expected;
    } cases[] = {
        {"shop", "", "", 2, "the GBase DBACCESS utility\n\ndbaccess shop T1_ddl.sql"},
        {"shop", "u", "", 2, "the GBase DBACCESS utility\n\ndbaccess - T1_ddl.sql"},
        {"shop", "", "gb1", 2, "the GBase DBACCESS utility\n\ndbaccess - T1_ddl.sql"},
        {"", "", "", 1, "the GBase DBACCESS utility\n\ndbaccess.exe - T1_ddl.sql"},
        {"my db", "", "", 2, "the GBase DBACCESS utility\n\ndbaccess 'my db' T1_ddl.sql"},
    };
    for (const Case& c : cases) {
        WriterWorld world;
        world.host.SetSystem(c.system);
        world.host.login["GBase/database"] = c.database;
        world.host.login["GBase/user"] = c.user;
        world.host.ini["GBase/HOST"] = c.server;
        auto writer = MakeWriter("CGBase_DDL_Writer", world.host, world.exporter);
        Vqe::U8CString out;
        writer->WriteDDLScript(out, "T1", "_ddl", true, -1);
        EXPECT_STREQ(out.c_str(), c.expected) << c.database << "/" << c.user << "/" << c.server;
        Vqe::U8CString load = "unchanged";
        writer->WriteLoadScript(load);
        EXPECT_STREQ(load.c_str(), "unchanged");
    }
}

} // namespace
} // namespace ddltest
