// Neoview and Vertica lines, Transporter control files and Vertica COPY
// files, as golden texts: neither server runs here.
#include "ddl/writers/neoview/CNeoviewFamily_DDL_Writers.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ddltest {
namespace {

class NeoviewFamily : public ::testing::Test, public WriterWorld {
protected:
    NeoviewFamily()
    {
        host.SetFormat(CSV);
        host.SetDelimiters("|", "\n", "\\n");
        for (const char* s : {"neoview", "VERTICA_ANALYTIC_DATABASE"}) {
            host.login[std::string(s) + "/database"] = "shop";
            host.login[std::string(s) + "/user"] = "dba";
            host.login[std::string(s) + "/pwd"] = "secret word";
            host.ini[std::string(s) + "/HOST"] = "db1";
        }
    }
    std::string Ddl(const char* writer)
    {
        Vqe::U8CString out;
        MakeWriter(writer, host, exporter)->WriteDDLScript(out, "T1", "_ddl", true, -1);
        return out.c_str();
    }
    std::string Load(const char* writer)
    {
        Vqe::U8CString out;
        MakeWriter(writer, host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(NeoviewFamily, ScriptLinesWithoutPasswords)
{
    host.SetTarget(VQDB_DB_NEOVIEW);
    EXPECT_EQ(Ddl("CNeoview_DDL_Writer"), "the Neoview command line utility\n\nhpnvs.sh -h db1 -u dba"
                                          " -p \"$MORVANE_TARGET_PWD\" -dsn shop -s T1_ddl.sql ");
    host.SetSystem(1);
    EXPECT_EQ(Ddl("CNeoview_DDL_Writer"), "the Neoview command line utility\n\ncall hpnvs.bat -h db1 -u dba"
                                          " -p \"%MORVANE_TARGET_PWD%\" -dsn shop -s T1_ddl.sql ");
    host.SetSystem(2);
    host.SetTarget(VQDB_DB_VERTICA_ANALYTIC_DATABASE);
    EXPECT_EQ(Ddl("CVerticaAnalyticDatabase_DDL_Writer"),
              "the Vertica Analytic Database command line utility\n\nvsql -h db1 -p 5433 -U dba -d shop -f T1_ddl.sql ");
    host.ini["VERTICA_ANALYTIC_DATABASE/HOST"] = "";
    host.ini["VERTICA_ANALYTIC_DATABASE/PORT"] = "6000";
    host.SetSystem(1);
    EXPECT_EQ(Ddl("CVerticaAnalyticDatabase_DDL_Writer"),
              "the Vertica Analytic Database command line utility\n\nvsql.exe -p 6000 -U dba -d shop -f T1_ddl.sql ");
}

TEST_F(NeoviewFamily, NeoviewLoadsEveryPartWithAControlFile)
{
    host.SetTarget(VQDB_DB_NEOVIEW);
    host.SetParts(2, true);
    const std::string text = Load("CNeoview_DDL_Writer");
    ExpectWriterGolden("neoview", "neoview3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    ExpectWriterGolden("neoview", "orders_del.ctl", Read("orders_del.ctl"));
    struct stat st {};
    ASSERT_EQ(stat((dir / "orders3.ctl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(text.find("secret"), std::string::npos);
    host.SetSystem(1);
    host.SetParts(0, false);
    EXPECT_EQ(Load("CNeoview_DDL_Writer"), "the Neoview load tool\n\njtrans.bat -run orders.txt\n\n");
}

TEST_F(NeoviewFamily, VerticaLoadsEveryPartThroughItsCopyFile)
{
    host.SetTarget(VQDB_DB_VERTICA_ANALYTIC_DATABASE);
    host.SetParts(2, true);
    const std::string text = Load("CVerticaAnalyticDatabase_DDL_Writer");
    ExpectWriterGolden("neoview", "vertica3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    for (const char* file : {"orders.ldi", "orders2.ldi", "orders3.ldi", "orders_del.ldi"})
        EXPECT_FALSE(Read(file).empty()) << file;
    EXPECT_EQ(text.find("secret"), std::string::npos);
}

} // namespace
} // namespace ddltest
