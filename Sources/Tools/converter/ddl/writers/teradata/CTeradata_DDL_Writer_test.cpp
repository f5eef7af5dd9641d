// BTEQ and FastLoad scripts and their command lines, as golden texts: there
// is no Teradata here.
#include "ddl/writers/teradata/CTeradata_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/dispatch/CDDLWriters.h"
#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ddltest {
namespace {

class TeradataWriter : public ::testing::Test, public WriterWorld {
protected:
    TeradataWriter()
    {
        host.SetTarget(VQDB_DB_TERADATA, 0, 16, 0);
        host.SetFormat(CSV);
        host.SetDelimiters("|", "\n", "\\n");
        host.SetOutFilesName("orders");
        host.SetSystem(1);
        host.ini["Teradata/bin"] = "C:\\td";
        host.ini["Teradata/server_name"] = "td1";
        host.ini["Teradata/user"] = "dbc";
        host.ini["Teradata/pwd"] = "secret word";
        host.ini["Teradata/database"] = "shop";
        session->SetText("EXPORT_DATA", "1");
        exporter->columns.clear();
        auto column = [&](const char* name, const char* type) {
            exporter->columns.push_back(std::make_shared<ColumnDescription>(name, type));
        };
        column("id", "INTEGER");
        column("name", "VARCHAR");
        column("code", "CHAR");
    }
    std::string Ddl()
    {
        Vqe::U8CString out;
        MakeWriter("CTeradata_DDL_Writer", host, exporter)->WriteDDLScript(out, "orders", "_ddl", true, -1);
        return out.c_str();
    }
    std::string FastLoad()
    {
        Vqe::U8CString out;
        std::dynamic_pointer_cast<CTeradata_DDL_Writer>(MakeWriter("CTeradata_DDL_Writer", host, exporter))
            ->WriteTeradataFLDScript(out, "orders");
        return out.c_str();
    }
    mode_t Mode(const char* file)
    {
        struct stat st {};
        return stat((dir / file).c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
};

TEST_F(TeradataWriter, BteqScriptImportsEveryPart)
{
    host.SetParts(2, true);
    host.SetTableWithConstraints(true);
    host.SetTableWithIndexes(true);
    session->SetText("QUERYBAND", "app=morvane;");
    session->SetText("LOGGING_MECHANISM", "2");
    EXPECT_EQ(Ddl(), "\n\n\"C:\\td\\bteq.exe\" < orders_ddl.bteq;");
    ExpectWriterGolden("teradata", "orders_ddl.bteq", Read("orders_ddl.bteq"));
    EXPECT_EQ(Mode("orders_ddl.bteq"), 0600u);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
}

TEST_F(TeradataWriter, ToolPathsByFolderAndSystem)
{
    host.ini["Teradata/bin"] = "C:\\td\\";
    EXPECT_EQ(Ddl(), "\n\n\"C:\\td\\bteq.exe\" < orders_ddl.bteq;");
    host.ini["Teradata/bin"] = "";
    EXPECT_EQ(Ddl(), "\n\n\"\\bteq.exe\" < orders_ddl.bteq;");
    host.SetSystem(2);
    host.ini["Teradata/bin"] = "/opt/teradata/client/bin";
    EXPECT_EQ(Ddl(), "\n\n/opt/teradata/client/bin/bteq < orders_ddl.bteq");
}

TEST_F(TeradataWriter, FieldsAndPlainDdlRuns)
{
    session->SetText("EXPORT_DATA", "0");
    session->SetText("LOGGING_MECHANISM", "3");
    Ddl();
    EXPECT_EQ(Read("orders_ddl.bteq"), ".logon td1/dbc, secret word;\nDATABASE shop;\n.run FILE=orders_ddl.sql;\n"
                                       ".logoff;\n");
    session->SetText("EXPORT_DATA", "1");
    host.SetFormat(FIX);
    host.SetParts(0, false);
    Ddl();
    EXPECT_NE(Read("orders_ddl.bteq").find("(col1 CHAR (11),\n\tcol2 CHAR (20),\n\tcol3 CHAR (20))"),
              std::string::npos)
        << Read("orders_ddl.bteq");
    host.SetFormat(CSV);
    Ddl();
    EXPECT_NE(Read("orders_ddl.bteq").find("(col1 VARCHAR (255),\n\tcol2 VARCHAR (21),\n\tcol3 VARCHAR (21))"),
              std::string::npos);
    EXPECT_NE(Read("orders_ddl.bteq").find("values(:col1, :col2, :col3);\n\n"), std::string::npos);
}

TEST_F(TeradataWriter, FastLoadForThreeParts)
{
    session->SetText("USE_FASTLOAD_UTILITY", "1");
    session->SetText("CHECKPOINT", "");
    host.SetParts(2, false);
    const std::string lines = Ddl();
    ExpectWriterGolden("teradata", "fastload3.bat.txt", lines);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    ExpectWriterGolden("teradata", "orders.fld", Read("orders.fld"));
    ExpectWriterGolden("teradata", "orders3.fld", Read("orders3.fld"));
    const std::string middle = Read("orders2.fld");
    EXPECT_EQ(middle.find("DROP TABLE"), std::string::npos);
    EXPECT_EQ(middle.find("END LOADING"), std::string::npos);
    EXPECT_EQ(Read("orders3.fld").find("DROP TABLE"), std::string::npos);
    for (const char* file : {"orders.fld", "orders2.fld", "orders3.fld"})
        EXPECT_EQ(Mode(file), 0600u) << file;
    // The BTEQ script only runs the DDL when FastLoad takes the data.
    EXPECT_EQ(Read("orders_ddl.bteq"), ".logon td1/dbc, secret word;\nDATABASE shop;\n.run FILE=orders_ddl.sql;\n"
                                       ".logoff;\n");
}

TEST_F(TeradataWriter, FastLoadOptionsAndRecordFormats)
{
    session->SetText("FLOAD_ERRLIMIT", "");
    session->SetText("CHECKPOINT", "5000");
    session->SetText("FLOAD_SESSIONS", "4");
    host.SetFormat(TAB);
    host.SetParts(0, false);
    FastLoad();
    const std::string text = Read("orders.fld");
    EXPECT_EQ(text.find("SESSIONS 4;\n\nERRLIMIT 50;\n\n"), 0u) << text;
    EXPECT_NE(text.find("SET RECORD VARTEXT \"\t\" DISPLAY_ERRORS;"), std::string::npos);
    EXPECT_NE(text.find("ERRORFILES public.orders_Err1,public.orders_Err2\n\tCHECKPOINT 5000;\n\n\n"), std::string::npos);
    EXPECT_NE(text.find("END LOADING;\n\nLOGOFF;"), std::string::npos);
    host.SetFormat(FIX);
    FastLoad();
    EXPECT_NE(Read("orders.fld").find("SET RECORD TEXT;\n\nDEFINE\n\n\tcol1 (CHAR (11)),"), std::string::npos);
}

TEST_F(TeradataWriter, ObjectScriptsCompileRoutinesAndRunTheRest)
{
    host.login["Teradata/database"] = "shop";
    host.login["Teradata/user"] = "dbc";
    host.login["Teradata/pwd"] = "secret word";
    DDL::CDDLWriters dispatch(&host, exporter, table);
    DDL::DDLScriptFunction object;
    dispatch.GetWriteDDLScriptFuncForCreateCmdFileForDBObj(object);
    ASSERT_TRUE(object);
    Vqe::U8CString out;
    object(out, "p1", "", false, 6);
    ExpectWriterGolden("teradata", "p1.bat.txt", out.c_str());
    EXPECT_NE(Read("p1.bteq").find(".compile FILE=p1.sql;\n\n"), std::string::npos);
    EXPECT_EQ(Mode("p1.bteq"), 0600u);
    Vqe::U8CString view;
    object(view, "v1", "", false, 2);
    EXPECT_NE(Read("v1.bteq").find(".run FILE=v1.sql;\n\n"), std::string::npos);
}

} // namespace
} // namespace ddltest
