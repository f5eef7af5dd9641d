// nuosql and nuoloader lines, as golden texts: there is no NuoDB here.
#include "ddl/writers/nuodb/CNuoDB_DDL_Writer.h"
#include "ddl/testing/WriterHost.h"

#include "ddl/testing/Golden.h"

#include <gtest/gtest.h>

namespace ddltest {
namespace {

class NuoDBWriter : public ::testing::Test, public WriterWorld {
protected:
    NuoDBWriter()
    {
        host.SetTarget(VQDB_DB_NUODB, 0, 4, 0);
        host.SetFormat(CSV);
        host.SetDelimiters("|", "\n", "\\n");
        host.ini["NuoDB/host"] = "nuo1";
        host.ini["NuoDB/database"] = "shop";
        host.ini["NuoDB/port"] = "48004";
        host.ini["NuoDB/user"] = "dba";
        host.ini["NuoDB/pwd"] = "secret word";
        host.ini["NuoDB/schema"] = "Sales";
        SetText(table, "XMLName", "Table");
        exporter->columns.push_back(std::make_shared<ColumnDescription>("name", "VARCHAR(10)"));
        exporter->columns.push_back(std::make_shared<ColumnDescription>("at", "DATE"));
    }
    std::string Ddl(const char* suffix = "_ddl", const char* base = "orders")
    {
        Vqe::U8CString out;
        MakeWriter("CNuoDB_DDL_Writer", host, exporter)->WriteDDLScript(out, base, suffix, true, -1);
        return out.c_str();
    }
    std::string Load()
    {
        Vqe::U8CString out;
        MakeWriter("CNuoDB_DDL_Writer", host, exporter)->WriteLoadScript(out);
        return out.c_str();
    }
};

TEST_F(NuoDBWriter, DdlLineRunsTheScriptItIsGiven)
{
    EXPECT_EQ(Ddl(), "Nuosql utility\n\nnuosql shop@nuo1:48004 --user dba --password \"$MORVANE_TARGET_PWD\""
                     " --schema Sales --file orders_ddl.sql");
    // Each DDL step of the table runs its own script.
    struct Case {
        short system;
        const char* suffix;
        const char* base;
        const char* file;
    } cases[] = {
        {2, "_idx", "orders", " --file orders_idx.sql"},
        {2, "_cns", "orders", " --file orders_cns.sql"},
        {2, "_ddl", "my table", " --file 'my table_ddl.sql'"},
        {2, "_ddl", "it's", " --file 'it'\\''s_ddl.sql'"},
        {1, "_ddl", "my table", " --file \"my table_ddl.sql\""},
        {1, "_ddl", "100%", " --file \"100%%_ddl.sql\""},
    };
    for (const Case& c : cases) {
        host.SetSystem(c.system);
        const std::string line = Ddl(c.suffix, c.base);
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
    }
    // Without a script name the file is named from the object.
    host.SetSystem(2);
    EXPECT_NE(Ddl("_ddl", "").find(" --file public.orders.ddl.sql"), std::string::npos);
    table->set_SchemaName("Sales");
    table->set_ObjectName("Orders");
    host.ini["ddl/empty_schema"] = "No";
    EXPECT_NE(Ddl("_ddl", "").find(" --file sales_orders_ddl.sql"), std::string::npos);
    SetText(table, "XMLName", "View");
    EXPECT_NE(Ddl("_ddl", "").find(" --file sales_orders.sql"), std::string::npos);
}

TEST_F(NuoDBWriter, ConnectionPiecesLeftOutWhenUnset)
{
    // An unset user or password leaves its option out: a bare --user would
    // take --password as the user's name.
    host.ini["NuoDB/database"] = "";
    host.ini["NuoDB/user"] = "";
    host.ini["NuoDB/pwd"] = "";
    host.ini["NuoDB/schema"] = "";
    EXPECT_EQ(Ddl(), "Nuosql utility\n\nnuosql:48004 --file orders_ddl.sql");
    host.ini["NuoDB/port"] = "";
    host.ini["NuoDB/database"] = "shop";
    host.SetSystem(1);
    EXPECT_EQ(Ddl(), "Nuosql utility\n\nnuosql.exe shop@nuo1 --file orders_ddl.sql");
    host.ini["NuoDB/pwd"] = "secret word";
    EXPECT_EQ(Ddl(), "Nuosql utility\n\nnuosql.exe shop@nuo1 --password \"%MORVANE_TARGET_PWD%\" --file orders_ddl.sql");
}

TEST_F(NuoDBWriter, OneNuoloaderPerPartWithItsSeparator)
{
    host.SetParts(2, true);
    const std::string text = Load();
    ExpectWriterGolden("nuodb", "load3.sh.txt", text);
    EXPECT_EQ(host.GetDataFilePartCurrent(), 2);
    for (const char* file : {"'orders.txt,separator=|'", "'orders2.txt,separator=|'", "'orders3.txt,separator=|'",
                             "'orders_del.txt,separator=__MORVANE_CDEL__'"})
        EXPECT_NE(text.find(file), std::string::npos) << file;
    EXPECT_NE(text.find(" --to 'insert into public.orders values(?,?,?)'\n\n"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);
}

} // namespace
} // namespace ddltest
