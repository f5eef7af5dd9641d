// The batch utility lines of Access, ANSI SQL and Pervasive, the Access
// INSERT INTO files and the butil line, as golden texts and case tables.
#include "ddl/writers/batch/CBatch_DDL_Writers.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class BatchWriters : public ::testing::Test, public WriterWorld {
protected:
    BatchWriters()
    {
        host.SetSystem(1);
        host.SetDelimiter(";");
        host.SetImpDir("C:\\import");
        host.login["odbc/database"] = "shop";
        host.login["pervasive/user"] = "u";
    }
    std::string Ddl(const char* writer)
    {
        Vqe::U8CString out;
        MakeWriter(writer, host, exporter)->WriteDDLScript(out, "T1", "_ddl", false, -1);
        return out.c_str();
    }
    std::string Load(const char* writer)
    {
        Vqe::U8CString out;
        MakeWriter(writer, host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(BatchWriters, DdlLinesByLoginSection)
{
    EXPECT_EQ(Ddl("CAccess_DDL_Writer"), "tolvrun.exe /SF=T1_ddl.sql /STDEL=; /D=shop");
    EXPECT_EQ(Ddl("CAnsi_DDL_Writer"), "tolvrun.exe /SF=T1_ddl.sql /STDEL=; /D=shop");
    EXPECT_EQ(Ddl("CPervasive_DDL_Writer"), "tolvrun.exe /SF=T1_ddl.sql /STDEL=; /U=u");
    EXPECT_EQ(Load("CAnsi_DDL_Writer"), "");
}

TEST_F(BatchWriters, AccessLoadsEveryDataPart)
{
    host.SetParts(2, true);
    const std::string text = Load("CAccess_DDL_Writer");
    ExpectWriterGolden("batch", "access3.bat.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    EXPECT_EQ(Read("orders2_load.sql"), "INSERT INTO public.orders SELECT * FROM"
                                        " [Text;FMT=Delimited;HDR=NO;DATABASE=C:\\import;].[orders2.txt]$\n");
    EXPECT_EQ(text.find("orders_del"), std::string::npos);
    host.extension = ".csv";
    host.SetParts(0, false);
    EXPECT_NE(Load("CAccess_DDL_Writer").find("/SF=orders.csv_load.sql /STDEL=$"), std::string::npos);
    EXPECT_FALSE(Read("orders.csv_load.sql").empty());
}

TEST_F(BatchWriters, PervasiveLoadsMicroKernelDataOnly)
{
    host.SetOutFilesName("orders");
    host.SetFormat(CSV);
    EXPECT_EQ(Load("CPervasive_DDL_Writer"), "");
    host.SetFormat(static_cast<KRV_OUT>(6));
    host.ini["pervasive/data_dir"] = "C:\\data";
    EXPECT_EQ(Load("CPervasive_DDL_Writer"),
              "the Pervasive BUTIL utility\n\nbutil.exe -load \"orders.txt\" \"C:\\data\\orders.mkd\"");
}

} // namespace
} // namespace ddltest
