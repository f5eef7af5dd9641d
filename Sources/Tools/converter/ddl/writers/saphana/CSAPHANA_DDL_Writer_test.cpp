// hdbsql lines and the IMPORT .ldi and .ctl files, as golden texts: there
// is no SAP HANA here.
#include "ddl/writers/saphana/CSAPHANA_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class SapHanaWriter : public ::testing::Test, public WriterWorld {
protected:
    SapHanaWriter()
    {
        host.SetTarget(VQDB_DB_SAP_HANA);
        host.SetFormat(CSV);
        host.SetDelimiters(",", "\n", "\\n");
        host.SetOutFilesName("orders");
        host.SetDelimiter(";");
        host.ini["saphana/user"] = "SYSTEM";
        host.ini["saphana/HOST"] = "hana1";
        host.ini["saphana/PORT"] = "30015";
        host.login["saphana/pwd"] = "secret word";
        host.login["SAPHANA/pwd"] = "secret word";
        session->SetText("INSTANCE_NUMBER", "00");
    }
    std::string Ddl(const char* suffix = "_tab")
    {
        Vqe::U8CString out;
        MakeWriter("CSAPHANA_DDL_Writer", host, exporter)->WriteDDLScript(out, "T1", suffix, true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CSAPHANA_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(SapHanaWriter, DdlLineWithConnectionOptions)
{
    const std::string line = Ddl();
    EXPECT_EQ(line.find("the SAPHANA hdbsql utility\n\n'hdbsql' -n hana1:30015 -i 00 -u SYSTEM"), 0u) << line;
    EXPECT_NE(line.find(" -c ';' -I ./T1_tab.sql"), std::string::npos) << line;
    EXPECT_EQ(line.find("secret"), std::string::npos);
    host.ini["saphana/HOST"] = "";
    host.ini["saphana/user"] = "";
    host.SetDelimiter("");
    host.SetSystem(1);
    EXPECT_EQ(Ddl(), "the SAPHANA hdbsql utility\n\n\"hdbsql\":30015 -i 00 -I ./T1_tab.sql");
}

TEST_F(SapHanaWriter, ImportAndControlFilesByFolder)
{
    struct Case {
        const char* importDir;
        const char* appliance;
        const char* ldi;
    } cases[] = {
        {"", "", "IMPORT FROM CONTROL FILE '/orders.ctl';"},
        {"", "/data/load/", "IMPORT FROM CONTROL FILE '/data/load/orders.ctl';"},
        {"/imp/it's", "/data/load/", "IMPORT FROM CONTROL FILE '/imp/it''s/orders.ctl';"},
    };
    for (const Case& c : cases) {
        host.ini["common/import_dir"] = c.importDir;
        session->SetText("APPLIANCE_DIR", c.appliance);
        const std::string line = Load();
        EXPECT_EQ(Read("orders.ldi"), c.ldi);
        EXPECT_NE(line.find(" -I "), std::string::npos);
    }
    ExpectWriterGolden("saphana", "orders.ctl", Read("orders.ctl"));
    session->SetText("OUTSCHEMA", "SALES");
    table->set_SchemaName("");
    table->set_ObjectName("sales.orders");
    Load();
    EXPECT_NE(Read("orders.ctl").find("into table SALES.orders\n"), std::string::npos) << Read("orders.ctl");
}

TEST_F(SapHanaWriter, CdsFileOfTwoTablesOfOneSchema)
{
    CommonSAPHANA_DDL::getInstance().files.clear();
    session->SetText("GENERATE_CDS", "1");
    session->SetText("CDS_NAMESPACE", "shop.cds");
    table->set_SchemaName("S1");
    SetText(table, "TARGET_TAB_SCRIPT", "\nALTER TABLE S1.orders ADD CONSTRAINT UQ1 UNIQUE (id, code)\n"
                                        "--ALTER TABLE S1.orders ADD CONSTRAINT UQ2 UNIQUE (code)");
    SetText(table, "TAB_WITH_PK", "1");
    Ddl("_ddl");
    auto second = MakeTable("S1", "lines");
    SetText(second, "TARGET_IDX_SCRIPT", "CREATE INDEX S1.IX1 ON S1.lines (A ASC, B DESC);\nCREATE INDEX IX2 ON S1.lines (C);");
    host.SetCurrentObject(second);
    Ddl("_ddl");
    Ddl("_tab");  // other scripts write no CDS
    ExpectWriterGolden("saphana", "DDL_S1.hdbdd", Read("DDL_S1.hdbdd"));
    EXPECT_EQ(Read("S1.hdbschema"), "schema_name = \"S1\";");
    const std::string cds = Read("DDL_S1.hdbdd");
    EXPECT_EQ(cds.find("namespace"), cds.rfind("namespace"));
    EXPECT_EQ(cds.find("\n};"), cds.size() - 3);
    CommonSAPHANA_DDL::getInstance().files.clear();
}

} // namespace
} // namespace ddltest
