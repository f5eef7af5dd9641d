// The Unix lines of the Netezza, GBase, Solid, NuoDB, ANTs, NonStop, DB2,
// HiRDB, Teradata, SeaBase, Splice Machine, Neoview, Vertica and SAP HANA
// writers, with names and settings that hold blanks, quotes and shell
// characters, pass bash -n and shellcheck, name no Windows tool and carry
// no password.
#include "ddl/testing/Golden.h"
#include "ddl/testing/WriterHost.h"

#include <gtest/gtest.h>

#include <fstream>

namespace ddltest {
namespace {

TEST(SmallClientShellLines, UnixLinesPassShellcheck)
{
    struct Target {
        const char* writer;
        std::int64_t type;
        const char* section;
    } targets[] = {
        {"CNetezza_DDL_Writer", VQDB_DB_NETEZZA, "netezza"}, {"CGBase_DDL_Writer", VQDB_DB_GBASE, "GBase"},
        {"CSolid_DDL_Writer", VQDB_DB_SOLID, "solid"},       {"CNuoDB_DDL_Writer", VQDB_DB_NUODB, "NuoDB"},
        {"CANTS_DDL_Writer", VQDB_DB_ANTS, "ants"},          {"CHPNonStop_DDL_Writer", VQDB_DB_HPNonStop, "HPNonStop"},
        {"CDB2_DDL_Writer", VQDB_DB_DB2, "db2"},             {"CHiRDB_DDL_Writer", VQDB_DB_HIRDB, "hirdb"},
        {"CTeradata_DDL_Writer", VQDB_DB_TERADATA, "Teradata"}, {"CSeaBase_DDL_Writer", VQDB_DB_SEABASE, "SeaBase"},
        {"CSpliceMachine_DDL_Writer", VQDB_DB_SPLICE_MACHINE, "SPLICE_MACHINE"},
        {"CNeoview_DDL_Writer", VQDB_DB_NEOVIEW, "neoview"},
        {"CVerticaAnalyticDatabase_DDL_Writer", VQDB_DB_VERTICA_ANALYTIC_DATABASE, "VERTICA_ANALYTIC_DATABASE"},
        {"CSAPHANA_DDL_Writer", VQDB_DB_SAP_HANA, "saphana"},
    };
    for (const Target& t : targets) {
        for (const char* importSystem : {"Remote", "Local"}) {
            SCOPED_TRACE(std::string(t.writer) + " " + importSystem);
            WriterWorld world;
            WriterHost& host = world.host;
            host.SetTarget(t.type);
            host.SetFormat(CSV);
            host.SetParts(2, true);
            host.SetDelimiters("|", "\n", "\\n");
            host.SetOutFilesName("a'b $(touch x) c");
            host.SetImpDir("/import/it's $HOME/");
            world.session->SetText("IMPORT_SYSTEM", importSystem);
            world.table->set_ObjectName("o'rders $(touch y)");
            const std::string s = t.section;
            for (const char* key : {"database", "user", "pwd"})
                host.login[s + "/" + key] = key == std::string("pwd") ? "p w" : "my db;x";
            for (const char* key : {"host", "database", "user", "schema", "port"})
                host.ini[s + "/" + key] = "v $(touch z)";
            host.ini[s + "/pwd"] = "p w";
            host.ini[s + "/HOST"] = "host;name";
            host.ini[s + "/PORT"] = "5432";
            host.ini[s + "/bin"] = "/opt/it's tools";
            Vqe::U8CString out = "#!/bin/bash\necho Executing DDL statements using ";
            DDL::WriterContext context;
            context.morvane = &host;
            context.exporter = world.exporter;
            context.table = world.table;
            auto writer = DDL::FindWriterBinding(t.writer)->make(context);
            // The section a run gives the writer: its target's dispatch row's.
            writer->SetTargetSection(DDL::FindWriterRow(t.type, static_cast<unsigned long>(-1))->section);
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
            const std::string text = out.c_str();
            EXPECT_EQ(text.find("p w"), std::string::npos) << text;
            EXPECT_EQ(text.find(".exe"), std::string::npos) << text;
            EXPECT_EQ(text.find(".cmd"), std::string::npos) << text;
        }
    }
}

} // namespace
} // namespace ddltest
