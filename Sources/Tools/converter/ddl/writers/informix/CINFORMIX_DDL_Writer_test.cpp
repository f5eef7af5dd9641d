// dbaccess lines and LOAD FROM files of the Informix writer, as golden
// texts: there is no Informix server here.
#include "ddl/writers/informix/CINFORMIX_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ddltest {
namespace {

class InformixHost : public WriterHost {
public:
    using WriterHost::WriterHost;
    Vqe::U8CString GetHeaderCommandsForSQLfiles() override { return header.c_str(); }
    void SetImpDir(const char* dir) { m_impDir = dir; }
    std::string header;
};

class InformixWriter : public ::testing::Test {
protected:
    InformixWriter()
    {
        host.SetTarget(VQDB_DB_INFORMIX, 0, 14, 10);
        host.SetDelimiters("|", "\n", "\\n");
        host.SetImpDir("/import/it's here");
        host.login["informix/database"] = "shop";
    }
    std::string Ddl(const char* base = "T1", const char* suffix = "_tab")
    {
        Vqe::U8CString out;
        MakeWriter("CINFORMIX_DDL_Writer", host)->WriteDDLScript(out, base, suffix, true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CINFORMIX_DDL_Writer", host)->WriteLoadScript(out);
        return out.c_str();
    }
    std::string Read(const std::string& file) { return morvane::testing::readFile(dir / file); }
    morvane::testing::TempDir dir;
    InformixHost host{dir.path()};
    std::shared_ptr<Table> table = MakeTable("public", "orders");
    void SetUp() override { host.SetCurrentObject(table); }
};

TEST_F(InformixWriter, DatabaseFormOnlyWithoutUserAndServer)
{
    EXPECT_EQ(Ddl(), "the Informix DBACCESS utility\n\ndbaccess shop T1_tab.sql");
    host.login["informix/user"] = "u";
    EXPECT_EQ(Ddl("my table"), "the Informix DBACCESS utility\n\ndbaccess - 'my table_tab.sql'");
    host.login.erase("informix/user");
    host.ini["informix/server_name"] = "ifx1";
    host.SetSystem(1);
    EXPECT_EQ(Ddl(), "the Informix DBACCESS utility\n\ndbaccess.exe - T1_tab.sql");
    host.login.clear();
    host.ini.clear();
    EXPECT_EQ(Ddl(), "the Informix DBACCESS utility\n\ndbaccess.exe - T1_tab.sql");
}

TEST_F(InformixWriter, EveryPartGetsALoadFileAndTheConflictFileAWarning)
{
    host.login["informix/user"] = "u";
    host.header = "CONNECT TO 'shop@ifx1' USER 'u' USING 'secret';\n";
    host.SetParts(1, true);
    ExpectWriterGolden("informix", "load.sh.txt", Load());
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    ExpectWriterGolden("informix", "orders2_load.sql", Read("orders2_load.sql"));
    EXPECT_FALSE(std::filesystem::exists(dir / "orders_del_load.sql"));
    struct stat info {};
    ASSERT_EQ(stat((dir / "orders_load.sql").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(InformixWriter, XmlDataFilesKeepTheirName)
{
    host.extension = ".xml";
    EXPECT_NE(Load().find("dbaccess shop orders.xml_load.sql"), std::string::npos);
}

} // namespace
} // namespace ddltest
