// Every writer's Unix lines, with names and settings that hold blanks,
// quotes and shell characters, pass bash -n and shellcheck, and run no
// command of their own.
#include "ddl/testing/Golden.h"
#include "ddl/testing/WriterHost.h"
#include "ddl/writers/conventions/WriterConventions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace ddltest {
namespace {

// A name in a comment or an echo line shows its control characters as
// escapes and cannot close a block comment.
TEST(WriterShellLines, NamesShownWithoutControlCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"c\n\\! touch pwned\nx", "c\\n\\! touch pwned\\nx"},
        {"a\r\nCREATE DATABASE d;\n-- ", "a\\r\\nCREATE DATABASE d;\\n-- "},
        {"tab\there", "tab\\there"},
        {"bell\x01\x1f\x7f", "bell\\x01\\x1f\\x7f"},
        {"x*/DROP TABLE t;/*", "x*\\/DROP TABLE t;/*"},
        {"\xC3\x9Cml", "\xC3\x9Cml"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(DDL::ShownName(name), shown) << name;
}

TEST(WriterShellLines, EveryWritersLinesPassShellcheck)
{
    struct Target {
        const char* writer;
        std::int64_t type;
        std::int64_t subtype;
        const char* section;
    } targets[] = {
        {"CPostgreSQL_DDL_Writer", VQDB_DB_POSTGRESQL, 0, "postgre"}, {"CEnterpriseDB_DDL_Writer", VQDB_DB_ENTERPRISEDB, 0, "enterprisedb"},
        {"CGreenplum_DDL_Writer", VQDB_DB_GREENPLUM, 0, "greenplum"}, {"CVPostgres_DDL_Writer", VQDB_DB_VPOSTGRES, 0, "vpostgres"},
        {"CRedshift_DDL_Writer", VQDB_DB_REDSHIFT, 0, "Redshift"},    {"CMySQL_DDL_Writer", VQDB_DB_MySQL, 0, "mysql"},
        {"CMariaDB_DDL_Writer", VQDB_DB_MySQL, 1, "MariaDB"},         {"CINGRES_DDL_Writer", VQDB_DB_INGRES, 0, "ingres"},
        {"CINFORMIX_DDL_Writer", VQDB_DB_INFORMIX, 0, "informix"},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(t.writer);
        WriterWorld world;
        WriterHost& host = world.host;
        host.SetTarget(t.type, t.subtype);
        host.SetParts(1, true);
        host.SetOutFilesName("a'b $(touch x) c");
        host.SetDelimiter("$$");
        const std::string s = t.section;
        host.login[s + "/database"] = "my db";
        host.login[s + "/user"] = "o'neil";
        host.login[s + "/pwd"] = "p w";
        host.ini[s + "/HOST"] = "host;name";
        host.ini[s + "/server_name"] = "host;name";
        host.ini[s + "/PORT"] = "5432";
        Vqe::U8CString out = "#!/bin/bash\necho Executing DDL statements using ";
        auto writer = MakeWriter(t.writer, host, world.exporter, t.section);
        writer->WriteDDLScript(out, "a'b $(touch x) c", "_tab", true, -1);
        out += "\necho Importing data using ";
        writer->WriteLoadScript(out);
        out += "\n";
        const auto script = world.dir / "lines.sh";
        std::ofstream(script) << out.c_str();
        auto syntax = RunTool({"bash", "-n", script.string()});
        EXPECT_EQ(syntax.exitCode, 0) << syntax.err << out.c_str();
        auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", script.string()});
        EXPECT_EQ(check.exitCode, 0) << check.out << out.c_str();
        EXPECT_EQ(std::string(out.c_str()).find("p w"), std::string::npos);
    }
}

// A table whose name holds a line break: the writers whose load command or
// load file names the table on a line of its own write no load command and
// no load file, only a line that says so, and the table fails by name.
TEST(WriterShellLines, ALineBreakInATableNameLeavesItsLoadOut)
{
    struct Target {
        const char* writer;
        std::int64_t type;
        std::int64_t subtype;
        const char* section;
    } targets[] = {
        {"CPostgreSQL_DDL_Writer", VQDB_DB_POSTGRESQL, 0, "postgre"}, {"CMySQL_DDL_Writer", VQDB_DB_MySQL, 0, "mysql"},
        {"CMariaDB_DDL_Writer", VQDB_DB_MySQL, 1, "MariaDB"},         {"CINGRES_DDL_Writer", VQDB_DB_INGRES, 0, "ingres"},
        {"CINFORMIX_DDL_Writer", VQDB_DB_INFORMIX, 0, "informix"},    {"CORA_DDL_Writer", VQDB_DB_ORA, -1, "oracle"},
        {"CAccess_DDL_Writer", VQDB_DB_ACCESS, 0, "odbc"},
    };
    for (const Target& t : targets) {
        for (const char* name : {"a\nb", "c\r\n\\! touch pwned"}) {
            SCOPED_TRACE(std::string(t.writer) + " " + DDL::ShownName(name));
            WriterWorld world;
            WriterHost& host = world.host;
            host.SetTarget(t.type, t.subtype);
            host.SetFormat(CSV);
            host.SetDelimiters(",", "\n", "\\n");
            host.SetParts(1, true);
            world.table = MakeTable("public", name);
            host.SetCurrentObject(world.table);
            Vqe::U8CString out;
            MakeWriter(t.writer, host, world.exporter, t.section)->WriteLoadScript(out);
            const std::string text = out.c_str();
            EXPECT_NE(text.find(std::string("Not loaded: the table ") + DDL::kLineBreakInName), std::string::npos) << text;
            // What the echo line continues ("the ... utility"), then the
            // line that says why: no command.
            std::vector<std::string> lines;
            std::istringstream in(text);
            for (std::string line; std::getline(in, line);)
                if (!line.empty())
                    lines.push_back(line);
            ASSERT_FALSE(lines.empty());
            EXPECT_LE(lines.size(), 2u) << text;
            EXPECT_EQ(lines.back().rfind("echo ", 0), 0u) << text;
            for (const auto& entry : std::filesystem::directory_iterator(world.dir.path()))
                ADD_FAILURE() << "load file written: " << entry.path();
            // The whole table: its DDL is written, and it fails.
            world.Add("Table", "CREATE TABLE public.\"a\nb\" (id INTEGER);");
            world.Add("TableData", "");
            EXPECT_EQ(world.Generate(), -1);
        }
    }
}

TEST(WriterShellLines, CommandWordsAndLiterals)
{
    EXPECT_EQ(DDL::CommandWord(2, "orders_1.ldi"), "orders_1.ldi");
    EXPECT_EQ(DDL::CommandWord(2, "it's"), "'it'\\''s'");
    EXPECT_EQ(DDL::CommandWord(1, "a b%c"), "\"a b%%c\"");
    EXPECT_EQ(DDL::FileWord(1, "my table", "_tab", "sql"), "\"my table_tab.sql\"");
    EXPECT_EQ(DDL::FileWord(2, "my table", "_tab", "sql"), "'my table_tab.sql'");
    EXPECT_STREQ(DDL::EncloseObject("T1", "_ddl", "sql").c_str(), "T1_ddl.sql");
    EXPECT_STREQ(DDL::EncloseObject(" T1", "", "log").c_str(), " T1.log");
    EXPECT_EQ(DDL::SqlLiteral("it's \\"), "it''s \\");
    EXPECT_EQ(DDL::MySqlLiteral("it's \\"), "it''s \\\\");
    EXPECT_EQ(DDL::ControlFileName("orders2.txt"), "orders2.ldi");
    EXPECT_EQ(DDL::ControlFileName("orders.csv"), "orders.csv.ldi");
}

} // namespace
} // namespace ddltest
