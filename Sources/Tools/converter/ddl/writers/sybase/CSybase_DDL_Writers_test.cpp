// The Sybase client lines and command files, as golden texts: there is no
// Sybase server here. The Unix lines pass shellcheck.
#include "ddl/writers/sybase/CSybase_DDL_Writers.h"

#include "ddl/testing/Golden.h"
#include "ddl/testing/WriterHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ddltest {
namespace {

class SybaseWriter : public ::testing::Test, public WriterWorld {
protected:
    SybaseWriter()
    {
        host.SetTarget(VQDB_DB_SYBASE, 1, 16, 0);
        host.SetFormat(CSV);
        host.SetDelimiters(",", "\n", "\\n");
        host.GetDelim()->m_colPlaceholder = "__MORVANE_CDEL__";
        host.GetDelim()->m_linePlaceholder = "__MORVANE_LDEL__\n";
        host.SetSystem(1);
        Login("sa", "secret", "shop", "SYB1");
    }
    void Login(const char* user, const char* password, const char* database, const char* server)
    {
        host.login["sybase/user"] = user;
        host.login["sybase/pwd"] = password;
        host.login["sybase/database"] = database;
        host.ini["sybase/server_name"] = server;
    }
    std::string Ddl(const char* writer, const char* base = "T1", const char* suffix = "_ddl")
    {
        Vqe::U8CString out;
        MakeWriter(writer, host, exporter)->WriteDDLScript(out, base, suffix, true, -1);
        return out.c_str();
    }
    std::string Load(const char* writer)
    {
        Vqe::U8CString out;
        MakeWriter(writer, host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(SybaseWriter, IsqlAndBcpLines)
{
    struct Case {
        const char* what;
        short system;
        const char* password;
        const char* database;
        KRV_OUT format;
        const char* ddl;
        const char* load;
    } cases[] = {
        {"Windows", 1, "secret", "shop", CSV, "the Sybase ISQL utility\n\nisql.exe -i T1_ddl.sql -U sa -P %MORVANE_TARGET_PWD% -D shop -S SYB1",
         "the Sybase BCP utility\n\nbcp.exe shop.public.orders in orders.txt -c \"-t,\" \"-r\\n\" -e orders.err  -U sa -P %MORVANE_TARGET_PWD% -S SYB1 -b1000 \n\n"},
        {"Unix, no password, a database with a blank, FIX", 2, "", "my db", FIX,
         "the Sybase ISQL utility\n\nisql -i T1_ddl.sql -U sa -P -D '[my db]' -S SYB1",
         "the Sybase BCP utility\n\nbcp 'my db.public.orders' in orders.txt -c  '-r\\n' -e orders.err -q -U sa -S SYB1 -b1000 \n\n"},
        {"TAB", 2, "p|w", "shop", TAB, "the Sybase ISQL utility\n\nisql -i T1_ddl.sql -U sa -P \"$MORVANE_TARGET_PWD\" -D shop -S SYB1",
         "the Sybase BCP utility\n\nbcp shop.public.orders in orders.txt -c '-t\\t' '-r\\n' -e orders.err  -U sa -P \"$MORVANE_TARGET_PWD\" -S SYB1 -b1000 \n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.SetSystem(c.system);
        host.SetFormat(c.format);
        Login("sa", c.password, c.database, "SYB1");
        for (const char* writer : {"CSybaseASEnterprise_DDL_Writer", "CSybaseSqlAnywhere_DDL_Writer"}) {
            EXPECT_EQ(Ddl(writer), c.ddl) << writer;
            EXPECT_EQ(Load(writer), c.load) << writer;
        }
    }
}

TEST_F(SybaseWriter, BcpPartsConflictFileSchemaAndOptions)
{
    session->SetText("CLIENT_SIDE_PWD_ENCRYPTION", "1");
    session->SetText("CLIENT_SIDE_CHARACTER_SET_CONVERSION", "1");
    session->SetText("PREFETCH_SIZE", "500");
    session->SetText("BCP_COMMAND_LINE_CUSTOM_PARAMETERS", "-A 8192");
    SetText(table, "TargetObjectName", "ORDERS");
    SetText(table, "TargetObjectSchema", "dbo");
    host.SetParts(2, true);
    ExpectWriterGolden("sybase", "bcp.bat.txt", Load("CSybaseASEnterprise_DDL_Writer"));
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    // Without a schema the table is named database..table.
    SetText(table, "TargetObjectName", "");
    table->set_SchemaName("");
    EXPECT_NE(Load("CSybaseASEnterprise_DDL_Writer").find("bcp.exe shop..orders in orders.txt"), std::string::npos);
    EXPECT_NE(Ddl("CSybaseASEnterprise_DDL_Writer").find(" -S SYB1 -X"), std::string::npos);
}

TEST_F(SybaseWriter, AsaLinesAndCommandFiles)
{
    host.SetTarget(VQDB_DB_SYBASE, 2, 9, 0);
    EXPECT_EQ(Ddl("CSybaseASAnywhere_DDL_Writer"),
              "the Sybase ISQL utility\n\ndbisql.exe -q -nogui  -c \"uid=sa;pwd=%MORVANE_TARGET_PWD%;dbn=shop;eng=SYB1;CommLinks=tcpip\" -d \"GO\"  T1_ddl.sql");
    host.SetTarget(VQDB_DB_SYBASE, 2, 12, 0);
    Login("", "", "c:\\data\\my shop.db", "SYB1");
    EXPECT_EQ(Ddl("CSybaseASAnywhere_DDL_Writer"),
              "the Sybase ISQL utility\n\nisql.exe -q -s \"dbclient.exe SYB1\"  -c \"dbf=\"[c:\\data\\my shop.db]\";eng=SYB1\" -d \"GO\"  T1_ddl.sql");
    Login("", "", "", "");
    EXPECT_EQ(Ddl("CSybaseASAnywhere_DDL_Writer"), "the Sybase ISQL utility\n\nisql.exe -c \"\" -d \"GO\"  T1_ddl.sql");
    Login("sa", "pw", "shop", "SYB1");
    host.SetParts(1, true);
    host.SetOutFilesName("o'rders");
    ExpectWriterGolden("sybase", "asa.bat.txt", Load("CSybaseASAnywhere_DDL_Writer"));
    EXPECT_EQ(Read("o'rders2.ldi"), "INPUT INTO public.orders \n FROM  'o''rders2.txt' \n FORMAT ASCII");
    EXPECT_EQ(Read("o'rders_del.ldi"), "INPUT INTO public.orders \n FROM  'o''rders_del.txt' \n FORMAT ASCII");
}

TEST_F(SybaseWriter, IqLinesAndLoadStatements)
{
    host.SetTarget(VQDB_DB_SYBASE, 3, 16, 0);
    Login("", "", "", "");
    EXPECT_EQ(Ddl("CSybaseIQ_DDL_Writer"), "the Sybase ISQL utility\n\n\"dbisql.exe\" -q -host localhost -c \"uid=;pwd=;dbn=\" "
                                           "-d \"GO\"  -onerror continue -nogui T1_ddl.sql");
    Login("dba", "sql", "iqdemo", "iq1");
    host.ini["sybase/PORT"] = "2638";
    EXPECT_EQ(Ddl("CSybaseIQ_DDL_Writer"), "the Sybase ISQL utility\n\n\"dbisql.exe\" -q -host iq1 -port 2638 -c "
                                           "\"uid=dba;pwd=%MORVANE_TARGET_PWD%;dbn=iqdemo\" -d \"GO\"  -onerror continue -nogui T1_ddl.sql");
    exporter->columns.push_back(std::make_shared<ColumnDescription>("name", "VARCHAR"));
    exporter->columns.push_back(std::make_shared<ColumnDescription>("note", "VARCHAR"));
    host.SetDelimiters("|", "\r\n", "\\r\\n");
    host.SetParts(0, true);
    ExpectWriterGolden("sybase", "iq.bat.txt", Load("CSybaseIQ_DDL_Writer"));
    // The file path is the test's own folder; the golden text names it <dir>.
    auto withoutFolder = [&](std::string text) {
        const std::string folder = std::string(host.GetDir()) + "/";
        for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder))
            text.replace(at, folder.size(), "<dir>/");
        return text;
    };
    ExpectWriterGolden("sybase", "orders.ldi", withoutFolder(Read("orders.ldi")));
    ExpectWriterGolden("sybase", "orders_del.ldi", withoutFolder(Read("orders_del.ldi")));
    exporter->columns.clear();
    Load("CSybaseIQ_DDL_Writer");
    EXPECT_NE(Read("orders.ldi").find("LOAD INTO TABLE public.orders  \n USING"), std::string::npos);
}

TEST_F(SybaseWriter, UnixLinesPassShellcheck)
{
    host.SetSystem(2);
    host.SetOutFilesName("a'b $(touch x) c");
    Login("o'neil", "p w$x", "my db", "host;name|x");
    host.ini["sybase/PORT"] = "2638";
    host.SetParts(1, true);
    std::string all = "#!/bin/bash\n";
    const std::pair<const char*, std::int64_t> writers[] = {{"CSybaseASEnterprise_DDL_Writer", 1},
                                                            {"CSybaseSqlAnywhere_DDL_Writer", 0},
                                                            {"CSybaseASAnywhere_DDL_Writer", 2},
                                                            {"CSybaseASAnywhere_DDL_Writer", 2},
                                                            {"CSybaseIQ_DDL_Writer", 3}};
    int round = 0;
    for (const auto& [writer, subtype] : writers) {
        host.SetTarget(VQDB_DB_SYBASE, subtype, ++round == 4 ? 9 : 16);
        all += "echo Executing DDL statements using " + Ddl(writer, "a'b $(touch x) c", "_tab") + "\n";
        all += "echo Importing data using " + Load(writer) + "\n";
    }
    const auto script = dir.path() / "lines.sh";
    std::ofstream(script) << all;
    auto syntax = RunTool({"bash", "-n", script.string()});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err << all;
    auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", script.string()});
    EXPECT_EQ(check.exitCode, 0) << check.out << all;
    EXPECT_EQ(all.find("p w$x"), std::string::npos);
    EXPECT_EQ(all.find(".exe"), std::string::npos);
}

} // namespace
} // namespace ddltest
