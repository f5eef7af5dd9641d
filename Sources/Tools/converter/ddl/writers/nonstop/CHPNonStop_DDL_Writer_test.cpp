// mxci and rmxci lines and the NonStop import commands, as golden texts:
// there is no NonStop system here.
#include "ddl/writers/nonstop/CHPNonStop_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class NonStopWriter : public ::testing::Test, public WriterWorld {
protected:
    NonStopWriter()
    {
        host.SetTarget(VQDB_DB_HPNonStop, 0, 2, 0);
        host.SetImpDir("/import/data/");
        host.login["HPNonStop/database"] = "MXDS";
        host.login["HPNonStop/user"] = "super.super";
        host.login["HPNonStop/pwd"] = "secret word";
        host.ini["HPNonStop/HOST"] = "ns1";
        host.ini["HPNonStop/PORT"] = "18650";
    }
    std::shared_ptr<IDataBaseDDLWriter> Writer()
    {
        DDL::WriterContext context;
        context.morvane = &host;
        context.exporter = exporter;
        context.table = table;
        return DDL::FindWriterBinding("CHPNonStop_DDL_Writer")->make(context);
    }
    std::string Ddl(const char* base = "T1")
    {
        Vqe::U8CString out;
        Writer()->WriteDDLScript(out, base, "_ddl", true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        Writer()->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(NonStopWriter, RemoteAndLocalForms)
{
    struct Case {
        const char* importSystem;
        short system;
        const char* bin;
        const char* expected;
    } cases[] = {
        {"remote", 2, "/opt/mx", "\n'/opt/mx/rmxci'  -h ns1 -u super.super -p \"$MORVANE_TARGET_PWD\" -n 18650 -dsn MXDS"
                                 " -s T1_ddl.sql"},
        {"Remote", 1, "C:\\mx\\", "\ncall \"C:\\mx\\\\\\rmxci.cmd\"  -h ns1 -u super.super -p \"%MORVANE_TARGET_PWD%\""
                                  " -n 18650 -dsn MXDS -s T1_ddl.sql"},
        {"Remote", 1, "C:", "\ncall \"C:rmxci.cmd\"  -h ns1 -u super.super -p \"%MORVANE_TARGET_PWD%\" -n 18650 -dsn MXDS"
                            " -s T1_ddl.sql"},
        {"Local", 2, "/opt/mx/", "\n'/opt/mx/mxci' << 'EOF'\nlog \"T1_ddl.log\" clear;\nobey \"T1_ddl.sql\";\nexit;\nEOF"},
        {"", 2, "", "\n'mxci' << 'EOF'\nlog \"T1_ddl.log\" clear;\nobey \"T1_ddl.sql\";\nexit;\nEOF"},
        // cmd.exe has no here-document: the commands go through a file.
        {"Local", 1, "C:\\mx\\", "\necho log \"T1_ddl.log\" clear;> T1_ddl.mxci\necho obey \"T1_ddl.sql\";>> T1_ddl.mxci"
                                  "\necho exit;>> T1_ddl.mxci\n\"C:\\mx\\\\\\mxci\" < T1_ddl.mxci"},
    };
    for (const Case& c : cases) {
        session->SetText("IMPORT_SYSTEM", c.importSystem);
        host.SetSystem(c.system);
        host.ini["HPNonStop/bin"] = c.bin;
        EXPECT_EQ(Ddl(), c.expected) << c.importSystem << " " << c.bin;
    }
    session->SetText("IMPORT_SYSTEM", "Remote");
    host.login.clear();
    host.ini.clear();
    host.SetSystem(2);
    EXPECT_EQ(Ddl(), "\n'rmxci'  -s T1_ddl.sql");
}

TEST_F(NonStopWriter, OneImportPerPartInLowerCase)
{
    host.ini["HPNonStop/bin"] = "/opt/mx/";
    host.ini["ddl/outschema"] = "SALES";
    host.SetParts(2, true);
    const std::string text = Load();
    ExpectWriterGolden("nonstop", "load3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    EXPECT_NE(text.find("/opt/mx/import sales.public.orders"), std::string::npos);
}

} // namespace
} // namespace ddltest
