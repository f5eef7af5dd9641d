// pdsql lines and the HiRDB IMPORT/LOAD commands, as golden texts: there is
// no HiRDB here.
#include "ddl/writers/hirdb/CHiRDB_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class HiRDBWriter : public ::testing::Test, public WriterWorld {
protected:
    HiRDBWriter()
    {
        host.SetTarget(VQDB_DB_HIRDB, 1, 10, 0);
        host.SetFormat(CSV);
        host.SetDelimiters("|", "\n", "\\n");
        host.dataFolder = "/import/data";
        session->SetText("PREFETCH_SIZE", "1000");
    }
    std::string Ddl()
    {
        Vqe::U8CString out;
        MakeWriter("CHiRDB_DDL_Writer", host, exporter)->WriteDDLScript(out, "T1", "_ddl", true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CHiRDB_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(HiRDBWriter, DdlLinePieces)
{
    EXPECT_EQ(Ddl(), "the HiRDB CLP utility\n\npdsql < T1_ddl.sql > T1_ddl.log");
    host.login["hirdb/pwd"] = "secret word";
    EXPECT_EQ(Ddl(), "the HiRDB CLP utility\n\npdsql/'\"'\"$MORVANE_TARGET_PWD\"'\"' < T1_ddl.sql > T1_ddl.log");
    host.login["hirdb/user"] = "u";
    host.ini["hirdb/HOST"] = "h1";
    host.ini["hirdb/PORT"] = "22200";
    EXPECT_EQ(Ddl(), "the HiRDB CLP utility\n\npdsql -u '\"'u'\"'/'\"'\"$MORVANE_TARGET_PWD\"'\"' -h h1 -n 22200"
                     " < T1_ddl.sql > T1_ddl.log");
    host.SetSystem(1);
    EXPECT_EQ(Ddl(), "the HiRDB CLP utility\n\npdsql -u \\\"u\\\"/\\\"%MORVANE_TARGET_PWD%\\\" -h h1 -n 22200"
                     " < T1_ddl.sql > T1_ddl.log");
}

TEST_F(HiRDBWriter, ThreePartsAlwaysWithCommitCount)
{
    host.ini["hirdb/load_nonrecoverable"] = "YES";
    host.ini["common/target_product"] = "DB2LUW";
    host.SetTableWithIndexes(true);
    host.SetParts(2, true);
    const std::string text = Load();
    ExpectWriterGolden("hirdb", "load3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    EXPECT_EQ(text.find("connect"), std::string::npos);
    EXPECT_EQ(text.find("SET INTEGRITY"), std::string::npos);
}

} // namespace
} // namespace ddltest
