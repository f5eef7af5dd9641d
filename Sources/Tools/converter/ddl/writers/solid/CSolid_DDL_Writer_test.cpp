// solsql and solload lines and the .ctr control files, as golden texts:
// there is no Solid server here.
#include "ddl/writers/solid/CSolid_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace ddltest {
namespace {

class SolidWriter : public ::testing::Test, public WriterWorld {
protected:
    SolidWriter()
    {
        host.SetTarget(VQDB_DB_SOLID, 0, 6, 0);
        host.SetFormat(CSV);
        host.SetDelimiters("|", "\n", "\\n");
        host.dataFolder = "/import/it's data";
        host.login["solid/database"] = "tcp db1 1313";
        host.login["solid/user"] = "dba";
        host.login["solid/pwd"] = "secret word";
    }
    std::string Ddl(const char* base = "T1")
    {
        Vqe::U8CString out;
        MakeWriter("CSolid_DDL_Writer", host, exporter)->WriteDDLScript(out, base, "_ddl", true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CSolid_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(SolidWriter, DdlLineEndsWithTheLoginAndNoPassword)
{
    EXPECT_EQ(Ddl(), "the Solid command line utility\n\nsolsql -fT1_ddl.sql -oT1.log 'tcp db1 1313' dba"
                     " \"$MORVANE_TARGET_PWD\"");
    host.SetSystem(1);
    EXPECT_EQ(Ddl("my t"), "the Solid command line utility\n\nsolsql.exe -f\"my t_ddl.sql\" -o\"my t.log\""
                           " \"tcp db1 1313\" dba \"%MORVANE_TARGET_PWD%\"");
    host.login.clear();
    EXPECT_EQ(Ddl(), "the Solid command line utility\n\nsolsql.exe -fT1_ddl.sql -oT1.log");
}

TEST_F(SolidWriter, OneSolloadAndControlFilePerPart)
{
    host.SetParts(2, true);
    const std::string text = Load();
    ExpectWriterGolden("solid", "load3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    ExpectWriterGolden("solid", "orders2.ctr", Read("orders2.ctr"));
    ExpectWriterGolden("solid", "orders_del.ctr", Read("orders_del.ctr"));
    for (const char* file : {"orders.ctr", "orders3.ctr"})
        EXPECT_FALSE(Read(file).empty()) << file;
    struct stat st {};
    ASSERT_EQ(stat((dir / "orders.ctr").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(text.find("secret"), std::string::npos);
}

TEST_F(SolidWriter, ControlFileClausesByFormat)
{
    struct Case {
        KRV_OUT format;
        const char* expected;
    } cases[] = {
        {TAB, "LOAD DATA NOCNV INFILE '/import/it''s data/orders.txt'\n INTO TABLE public.orders\n"
              " FIELDS TERMINATED BY '\\t'\n OPTIONALLY ENCLOSED BY '\"' ESCAPED BY ''\n"},
        {FIX, "LOAD DATA NOCNV INFILE '/import/it''s data/orders.txt'\n INTO TABLE public.orders\n"},
    };
    for (const Case& c : cases) {
        host.SetFormat(c.format);
        Load();
        EXPECT_EQ(Read("orders.ctr"), c.expected);
    }
}

TEST_F(SolidWriter, ControlFileThatCannotBeWrittenLeavesTheLine)
{
    host.SetFolder((dir / "missing" / "deeper").string());
    EXPECT_NE(Load().find("solload 'tcp db1 1313' dba \"$MORVANE_TARGET_PWD\" orders.ctr\n\n"), std::string::npos);
}

} // namespace
} // namespace ddltest
