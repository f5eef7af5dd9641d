// antscmd and impexp lines, as golden texts: there is no ANTs server here.
#include "ddl/writers/ants/CANTS_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class AntsWriter : public ::testing::Test, public WriterWorld {
protected:
    AntsWriter()
    {
        host.SetTarget(VQDB_DB_ANTS, 0, 3, 0);
        host.login["ants/database"] = "shop";
        host.login["ants/user"] = "dba";
        host.login["ants/pwd"] = "secret word";
    }
    std::string Ddl(int type)
    {
        Vqe::U8CString out;
        MakeWriter("CANTS_DDL_Writer", host, exporter)->WriteDDLScript(out, "T1", "_ddl", true, type);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CANTS_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(AntsWriter, DdlLineSeparatorByObjectType)
{
    EXPECT_EQ(Ddl(2), "the ANTs command line utility\n\nantscmd -d shop -u dba -p \"$MORVANE_TARGET_PWD\" -t ';'"
                      "  -v -k  -i T1_ddl.sql -o T1.log");
    EXPECT_NE(Ddl(6).find(" -t GO  -v -k "), std::string::npos);
    host.SetSystem(1);
    host.login.clear();
    EXPECT_EQ(Ddl(-1), "the ANTs command line utility\n\nantscmd.exe -t ;  -v -k  -i T1_ddl.sql -o T1.log");
}

TEST_F(AntsWriter, TableImportedOnceAndFurtherPartsNamedForLoadingByHand)
{
    host.SetParts(0, false);
    EXPECT_EQ(Load(), "the ANTs import/export utlity\n\nimpexp -d shop -u dba -p \"$MORVANE_TARGET_PWD\""
                      " -K -C -D . -i public.orders\n\n");
    host.SetParts(2, true);
    const std::string text = Load();
    ExpectWriterGolden("ants", "load3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
}

} // namespace
} // namespace ddltest
