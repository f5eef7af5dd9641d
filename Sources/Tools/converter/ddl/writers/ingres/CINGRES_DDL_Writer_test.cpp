// The Ingres client's lines and LOAD DATA command files, as golden texts:
// there is no Ingres server here.
#include "ddl/writers/ingres/CINGRES_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "access/CVQDBOptionWrapper.h"
#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class IngresWriter : public ::testing::Test, public WriterWorld {
protected:
    IngresWriter()
    {
        host.SetTarget(VQDB_DB_INGRES, 0, 11, 0);
        host.SetFormat(CSV);
        host.SetDelimiters(",", "\n", "\\n");
        host.dataFolder = "/import/data";
        host.login["ingres/database"] = "shop";
        host.login["ingres/user"] = "u";
        host.login["ingres/pwd"] = "two words";
        host.ini["ingres/HOST"] = "db1";
    }
    std::string Ddl(int type = -1, const char* base = "T1", const char* suffix = "_ddl")
    {
        Vqe::U8CString out;
        MakeWriter("CINGRES_DDL_Writer", host, exporter)->WriteDDLScript(out, base, suffix, true, type);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CINGRES_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(IngresWriter, DdlLinesCarryNoPassword)
{
    EXPECT_EQ(Ddl(), "the INGRES command line utility\n\nINGRES --host=db1 --user=u  --force -vvv shop < T1_ddl.sql >> T1.log");
    host.ini["ingres/preserve_comments"] = "YES";
    host.ini["ingres/PORT"] = "21064";
    host.SetDelimiter("GO");
    host.SetSystem(1);
    EXPECT_EQ(Ddl(-1, "my table"), "the INGRES command line utility\n\nINGRES.exe --host=db1 --user=u --comments"
                                   " --port=21064 --delimiter=GO --force -vvv shop < \"my table_ddl.sql\" >> \"my table.log\"");
    EXPECT_EQ(Ddl(7).find("--delimiter"), std::string::npos);
}

TEST_F(IngresWriter, LoadLinesAndCommandFilesOfEveryPart)
{
    host.SetParts(1, true);
    ExpectWriterGolden("ingres", "load.sh.txt", Load());
    EXPECT_EQ(host.GetDataFilePartCurrent(), 1);
    ExpectWriterGolden("ingres", "orders.ldi", Read("orders.ldi"));
    ExpectWriterGolden("ingres", "orders_del.ldi", Read("orders_del.ldi"));
    CVQDBOptionWrapper::SetOptSetParam<bool>(session.get(), "ENABLE_LOCAL_LOAD", true);
    host.SetParts(0, false);
    EXPECT_NE(Load().find(" --local-infile --force -vvv shop < orders.ldi >> orders.log\n\n"), std::string::npos);
}

TEST_F(IngresWriter, CommandFileClausesByFormat)
{
    struct Case {
        KRV_OUT format;
        const char* set;
        const char* fromClient;
        const char* expected;
    } cases[] = {
        {TAB, "", nullptr,
         "LOAD DATA LOCAL INFILE '/import/data/orders.txt'\n INTO TABLE public.orders\n FIELDS TERMINATED BY '\\t'\n"
         " OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n LINES TERMINATED BY '\\n'\n"},
        {FIX, "utf8", "NO",
         "LOAD DATA INFILE '/import/data/orders.txt'\n INTO TABLE public.orders\n CHARACTER SET utf8\n"
         " LINES TERMINATED BY '\\n'\n"},
    };
    for (const Case& c : cases) {
        host.SetFormat(c.format);
        session->SetText("CHARACTER_SET", c.set);
        if (c.fromClient)
            host.ini["ingres/import_from_client"] = c.fromClient;
        Load();
        EXPECT_EQ(Read("orders.ldi"), c.expected);
    }
}

} // namespace
} // namespace ddltest
