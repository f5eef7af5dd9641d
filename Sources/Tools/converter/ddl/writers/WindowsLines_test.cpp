// Every writer's Windows command lines run by a Windows command interpreter:
// a table's DDL line and its load lines, for a table whose name holds a
// blank, go into a command file that `wine cmd /c` runs with recording
// stand-ins of the clients (support/WineCmd.h). The interpreter knows every
// command, a client is called, and the DDL file reaches its client whole:
// as one argument, inside one (sqlplus's @file), or as its input; a client
// that reads commands (mxci) gets exactly the commands that run the file.
#include "ddl/testing/WriterHost.h"

#include "support/WineCmd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace ddltest {
namespace {

namespace fs = std::filesystem;
using morvane::testing::CmdRun;
using morvane::testing::WineCmd;

struct WriterCase {
    const char* writer;
    std::int64_t target;
    const char* file = "my table_tab.sql";  // what must reach the client whole
    const char* importSystem = "";          // the session's IMPORT_SYSTEM text
    const char* commands = nullptr;         // the client's whole input, when it reads commands
    const char* base = "my table";          // the script's name as the writer is given it
};

// Every client name a writer's lines may call.
const std::vector<std::string>& Clients()
{
    static const std::vector<std::string> clients = {
        "psql.exe",     "mysql.exe",   "sqlcmd.exe",   "bcp.exe",      "isql.exe",    "dbisql.exe",  "dbaccess.exe",
        "vsql.exe",     "INGRES.exe",  "sql.exe",      "copydb.exe",   "solsql.exe",  "solload.exe", "nzload.exe",
        "nzsql.exe",    "dbclient.exe", "butil.exe",   "antscmd.exe",  "impexp.exe",  "nuosql.exe",  "nuoloader.exe",
        "tolvrun.exe",  "sqlplus.exe", "sqlldr.exe",   "db2.exe",      "db2cmd.exe",  "bteq.exe",    "fastload.exe",
        "mload.exe",    "tpump.exe",   "hdbsql.exe",   "trafci.exe",   "sqlci.exe",   "mxci.exe",    "pdbcmd.exe",
        "pdsql.exe",    "gsql.exe",    "dbimport.exe", "dbload.exe",   "onload.exe",  "sqlite3.exe", "gpload.exe",
        "lpexport.exe", "lpimport.exe",
    };
    return clients;
}

class WindowsLines : public ::testing::TestWithParam<WriterCase>, public WriterWorld {};

void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.writer << c.importSystem; }

TEST_P(WindowsLines, TheInterpreterRunsEachLineAndTheFileReachesItsClientWhole)
{
    const WriterCase c = GetParam();
    host.SetSystem(1);
    host.SetTarget(c.target, -1, 15, 0);
    host.SetDelimiters("|", "\n", "\\n");
    const fs::path folder = dir.path() / "run";
    fs::create_directories(folder);
    const std::string ddl = "CREATE TABLE \"my table\" (id int);\n";
    std::ofstream(folder / c.file, std::ios::binary) << ddl;

    WineCmd wine(Clients());
    // The Neoview family calls a command file of the client's own.
    wine.AddCommandFileClient("hpnvs.bat");
    // So does the remote HP NonStop form.
    wine.AddCommandFileClient("rmxci.cmd");
    session->SetText("IMPORT_SYSTEM", c.importSystem);
    // Teradata's lines name the client's folder.
    host.ini["Teradata/bin"] = wine.ClientFolder();

    Vqe::U8CString lines;
    auto writer = MakeWriter(c.writer, host, exporter);
    writer->WriteDDLScript(lines, c.base, "_tab", false, 0);
    std::string text = "@echo off\r\nsetlocal\r\nset /A exit_code=0\r\n";
    for (char ch : std::string(lines.c_str())) {
        if (ch == '\n')
            text += '\r';
        text += ch;
    }
    text += "\r\necho end of lines\r\n";
    std::ofstream(folder / "lines.bat", std::ios::binary) << text;

    const CmdRun run = wine.Run(folder / "lines.bat", {});
    const std::string describe = "lines:\n" + std::string(lines.c_str()) + "\noutput:\n" + run.output;
    EXPECT_EQ(run.output.find("Can't recognize"), std::string::npos) << describe;
    EXPECT_NE(run.output.find("end of lines"), std::string::npos) << describe;
    ASSERT_FALSE(run.calls.empty()) << describe;
    bool reached = false;
    for (const auto& call : run.calls) {
        for (const std::string& arg : call.args)
            reached = reached || arg.find(c.file) != std::string::npos;
        reached = reached || (c.commands ? wine.Input(call) == c.commands : wine.Input(call) == ddl);
    }
    EXPECT_TRUE(reached) << describe;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, WindowsLines,
    ::testing::Values(WriterCase{"CPostgreSQL_DDL_Writer", VQDB_DB_POSTGRESQL},
                      WriterCase{"CGreenplum_DDL_Writer", VQDB_DB_GREENPLUM},
                      WriterCase{"CRedshift_DDL_Writer", VQDB_DB_REDSHIFT},
                      WriterCase{"CEnterpriseDB_DDL_Writer", VQDB_DB_ENTERPRISEDB},
                      WriterCase{"CVPostgres_DDL_Writer", VQDB_DB_VPOSTGRES},
                      WriterCase{"CMySQL_DDL_Writer", VQDB_DB_MySQL},
                      WriterCase{"CORA_DDL_Writer", VQDB_DB_ORA},
                      WriterCase{"CMSSQL_DDL_Writer", VQDB_DB_MSSQL},
                      WriterCase{"CDB2_DDL_Writer", VQDB_DB_DB2},
                      WriterCase{"CSybaseASEnterprise_DDL_Writer", VQDB_DB_SYBASE},
                      WriterCase{"CSybaseASAnywhere_DDL_Writer", VQDB_DB_SYBASE},
                      WriterCase{"CSybaseIQ_DDL_Writer", VQDB_DB_SYBASE},
                      WriterCase{"CINFORMIX_DDL_Writer", VQDB_DB_INFORMIX},
                      WriterCase{"CINGRES_DDL_Writer", VQDB_DB_INGRES},
                      WriterCase{"CTeradata_DDL_Writer", VQDB_DB_TERADATA, "my table_ddl.bteq"},
                      WriterCase{"CNetezza_DDL_Writer", VQDB_DB_NETEZZA},
                      WriterCase{"CVerticaAnalyticDatabase_DDL_Writer", VQDB_DB_VERTICA_ANALYTIC_DATABASE},
                      WriterCase{"CSAPHANA_DDL_Writer", VQDB_DB_SAP_HANA},
                      WriterCase{"CSolid_DDL_Writer", VQDB_DB_SOLID},
                      WriterCase{"CANTS_DDL_Writer", VQDB_DB_ANTS},
                      WriterCase{"CHiRDB_DDL_Writer", VQDB_DB_HIRDB},
                      WriterCase{"CSpliceMachine_DDL_Writer", VQDB_DB_SPLICE_MACHINE},
                      WriterCase{"CNeoview_DDL_Writer", VQDB_DB_NEOVIEW},
                      WriterCase{"CSeaBase_DDL_Writer", VQDB_DB_SEABASE},
                      WriterCase{"CGBase_DDL_Writer", VQDB_DB_GBASE},
                      WriterCase{"CNuoDB_DDL_Writer", VQDB_DB_NUODB},
                      WriterCase{"CHPNonStop_DDL_Writer", VQDB_DB_HPNonStop, "my table_tab.sql", "Local",
                                 "log \"my table_tab.log\" clear;\r\nobey \"my table_tab.sql\";\r\nexit;\r\n"},
                      WriterCase{"CHPNonStop_DDL_Writer", VQDB_DB_HPNonStop, "my table_tab.sql", "Remote"},
                      // What cmd.exe would expand or take as an operator.
                      WriterCase{"CHPNonStop_DDL_Writer", VQDB_DB_HPNonStop, "50%x% & (b)^!_tab.sql", "local",
                                 "log \"50%x% & (b)^!_tab.log\" clear;\r\nobey \"50%x% & (b)^!_tab.sql\";\r\n"
                                 "exit;\r\n",
                                 "50%x% & (b)^!"}),
    [](const ::testing::TestParamInfo<WriterCase>& info) {
        return std::string(info.param.writer) + info.param.importSystem;
    });

} // namespace
} // namespace ddltest
