// The per-table shell script and command file for every import order and
// both import systems, against golden texts, and the shell scripts through
// bash -n and shellcheck.
#include "ddl/testing/FakeWriters.h"
#include "ddl/testing/GeneratorFixture.h"
#include "ddl/testing/Golden.h"

#include "access/CVQDBOptionWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace ddltest {
namespace {

// Creates a table's import script for a target, import order and import system and compares its
// text with a golden one; shell scripts also go through bash and shellcheck. Make sets up the
// host, runs the generator and returns the text of orders.sh or orders.bat. What Make does not
// set, such as the data format, NoDDL, DDLOnly and the table's options, carries over from one call
// to the next within a test. Tests of several tables or special cases call the generator
// themselves.
struct Target {
    const char* name;
    DB_VERSION_INFO version;
    const char* text;
};

// Tests pick PostgreSQL as entry 0 and Teradata as entry 3, so a new target goes at the end.
const Target kTargets[] = {
    {"postgresql", DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15}, "PostgreSQL"},
    {"oracle", DB_VERSION_INFO{VQDB_DB_ORA, -1, 11}, "Oracle"},
    {"db2", DB_VERSION_INFO{VQDB_DB_DB2, 0, 11}, "DB2 UDB"},
    {"teradata", DB_VERSION_INFO{VQDB_DB_TERADATA, -1, 16}, "Teradata"},
};

// The foreign key test takes entries 0 and 1, Clean and Fast. CreateBourneShellScript writes no
// create or load block for Replication, so that shell script is little more than its head and
// closing lines.
const std::pair<short, const char*> kOrders[] = {
    {IMPORT_ORDER_CLEAN, "clean"},
    {IMPORT_ORDER_FAST, "fast"},
    {IMPORT_ORDER_READY, "ready"},
    {IMPORT_ORDER_REPLICATION, "replication"},
};

class Scripts : public GeneratorTest {
protected:
    // The script of one table, for one target, order and import system.
    std::string Make(const Target& target, short order, short system)
    {
        FakeWriters writers(system == IMPORT_SYSTEM_UNIX);
        host.target = target.version;
        host.targetText = target.text;
        host.SetOrder(order);
        host.SetSystem(system);
        host.SetSource(DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15});
        host.login["db2/database"] = "SAMPLE";
        host.login["db2/user"] = "db2inst1";
        host.login["db2/pwd"] = "secret";
        // Without constraints the Clean and Ready shell scripts would lose their _cns step, and
        // the golden texts would no longer cover it.
        host.SetTableWithConstraints(true);
        host.SetTableWithIndexes(true);
        auto generator = MakeGenerator();
        // CreateBourneShellScript puts the sequence and trigger for an identity column into Oracle
        // scripts, so the column is prepared on this generator before the script is written.
        if (target.version.dbmsType == VQDB_DB_ORA) {
            auto column = std::make_shared<Column>();
            column->m_ColumnName = "id";
            exporter->identity = column;
            generator->CreateOraIdentityColumn();
        }
        if (system == IMPORT_SYSTEM_UNIX) {
            generator->CreateBourneShellScript();
            return Read("orders.sh");
        }
        generator->CreateCmdFile();
        return Read("orders.bat");
    }
};

TEST_F(Scripts, ShellScriptsOfEveryOrderAndTargetMatchAndPassTheShellCheckers)
{
    for (const Target& target : kTargets) {
        for (auto [order, orderName] : kOrders) {
            const std::string name = std::string("scripts/") + target.name + "_" + orderName + ".sh";
            SCOPED_TRACE(name);
            const std::string text = Make(target, order, IMPORT_SYSTEM_UNIX);
            ExpectGolden(name, text);
            struct stat info {};
            ASSERT_EQ(stat((dir / "orders.sh").c_str(), &info), 0);
            // The mask drops the file type bits: a regular file's 0100700 becomes 0700, which
            // leaves group and others no access.
            EXPECT_EQ(info.st_mode & 0777, 0700u);
            auto syntax = RunTool({"bash", "-n", (dir / "orders.sh").string()});
            EXPECT_EQ(syntax.exitCode, 0) << syntax.err;
            // SC2034 reports unused variables. The script sets a flag for each word even when no
            // block tests it, as in the Replication order.
            auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", (dir / "orders.sh").string()});
            EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        }
    }
}

TEST_F(Scripts, CommandFilesOfEveryOrderAndTargetMatch)
{
    // Sixteen texts, four targets by four orders. No checker parses the command files here, so the
    // golden comparison is the whole test.
    for (const Target& target : kTargets) {
        for (auto [order, orderName] : kOrders) {
            const std::string name = std::string("scripts/") + target.name + "_" + orderName + ".bat";
            SCOPED_TRACE(name);
            ExpectGolden(name, Make(target, order, IMPORT_SYSTEM_WINDOWS));
        }
    }
}

TEST_F(Scripts, ForeignKeysRunOnTheirOwnWordInBothImportSystems)
{
    // A table whose foreign keys stand in a script of their own: the word fk
    // runs that script alone, in the shell script and the command file
    // alike, so that the general script can run it after every table.
    CVQDBOptionWrapper::SetParam<int>(table, "ForeignKeyScript", 1);
    // Make keeps the table, so the option just set holds for each script in this test.
    const Target& pg = kTargets[0];
    for (auto [order, orderName] : {kOrders[0], kOrders[1]}) {
        SCOPED_TRACE(orderName);
        const std::string shell = Make(pg, order, IMPORT_SYSTEM_UNIX);
        ExpectGolden(std::string("scripts/postgresql_") + orderName + "_fk.sh", shell);
        auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", (dir / "orders.sh").string()});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
        const std::string batch = Make(pg, order, IMPORT_SYSTEM_WINDOWS);
        ExpectGolden(std::string("scripts/postgresql_") + orderName + "_fk.bat", batch);
        for (const std::string& text : {shell, batch})
            EXPECT_NE(text.find("orders_fk"), std::string::npos) << text;
        EXPECT_NE(batch.find("  if \"%%~x\"==\"fk\" call:create_fk\n"), std::string::npos) << batch;
        // The word all never runs the keys: the general script does, later.
        const std::size_t all = batch.find("  if \"%%~x\"==\"all\" (");
        // substr throws when it starts at npos, so the search must have succeeded first. The piece
        // checked runs from the line for all to the first closing bracket after it.
        ASSERT_NE(all, std::string::npos);
        EXPECT_EQ(batch.substr(all, batch.find("  )\n", all) - all).find("create_fk"), std::string::npos) << batch;
    }
    // A run without data definitions writes no keys.
    host.SetNoDDL(true);
    // ForeignKeyScript is still 1 here, so the missing _fk comes from NoDDL alone.
    EXPECT_EQ(Make(pg, IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_WINDOWS).find("_fk"), std::string::npos);
}

TEST_F(Scripts, DataOnlyAndDdlOnlyVariants)
{
    const Target& pg = kTargets[0];
    host.SetNoDDL(true);
    auto checked = [&](const std::string& text) {
        auto check = RunTool({"shellcheck", "-S", "warning", "-e", "SC2034", (dir / "orders.sh").string()});
        EXPECT_EQ(check.exitCode, 0) << check.out;
        return text;
    };
    // With both switches on, neither a DDL nor a data block is written: what remains is the usage,
    // the flags and the echo lines.
    host.SetDDLOnly(true);
    ExpectGolden("scripts/postgresql_nodata_noddl.sh", checked(Make(pg, IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_UNIX)));
    host.SetDDLOnly(false);
    ExpectGolden("scripts/postgresql_dataonly.bat", Make(pg, IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_WINDOWS));
    host.SetNoDDL(false);
    // INS makes the data step run inserts instead of a load; DDL and data are both switched on
    // again by now.
    host.SetFormat(INS);
    ExpectGolden("scripts/postgresql_inserts_fast.sh", checked(Make(pg, IMPORT_ORDER_FAST, IMPORT_SYSTEM_UNIX)));
    host.SetFormat(CSV);
    // Teradata data-only with FastLoad: the FastLoad call is the data part.
    session->SetText("USE_FASTLOAD_UTILITY", "1");
    host.SetNoDDL(true);
    ExpectGolden("scripts/teradata_fastload.bat", Make(kTargets[3], IMPORT_ORDER_CLEAN, IMPORT_SYSTEM_WINDOWS));
}

TEST_F(Scripts, NoScriptForApplicationTargetsOrSkippedReplicationTables)
{
    host.target = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15};
    host.SetSource(DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15});
    session->SetText("REPLICATION_CONVERT", "1");
    MakeGenerator()->CreateCmdFile();
    EXPECT_FALSE(Exists("orders.bat"));
    // The mark on the table tells a deliberate skip from a file that merely failed to appear.
    EXPECT_EQ(GetText(table, "ReplicationTabSkipped"), "Yes");
}

TEST_F(Scripts, NetezzaCleanDataBlockIsOpenedAndClosed)
{
    FakeWriters writers(true);
    host.target = DB_VERSION_INFO{VQDB_DB_NETEZZA, -1, 7};
    host.SetOrder(IMPORT_ORDER_CLEAN);
    MakeGenerator()->CreateBourneShellScript();
    const std::string text = Read("orders.sh");
    // This line shows that the block is opened; an if without its fi would make bash -n below
    // fail.
    EXPECT_NE(text.find("if test $import_all -eq 1 -o $import_data -eq 1;"), std::string::npos);
    auto syntax = RunTool({"bash", "-n", (dir / "orders.sh").string()});
    EXPECT_EQ(syntax.exitCode, 0) << syntax.err;
}

TEST_F(Scripts, OneFileRunGetsOneCommandFileWithEveryTablesSections)
{
    FakeWriters writers(false);
    host.SetSystem(IMPORT_SYSTEM_WINDOWS);
    host.SetOrder(IMPORT_ORDER_CLEAN);
    host.SetDDLOnly(true);
    session->SetText("TARGET_FILES_GROUPING", "all");
    for (const char* name : {"orders", "lines"}) {
        // These three change together: options are read from the table, the shown name from the
        // current object and the file names from the out files name.
        table = MakeTable("public", name);
        host.SetCurrentObject(table);
        host.SetOutFilesName(name);
        MakeGenerator()->CreateCmdFile();
    }
    // The driver's general command file, with one ".bat".
    const std::string runFile = host.GetGeneralCmdFile();
    ASSERT_EQ(runFile.substr(runFile.size() - 4), ".bat");
    ASSERT_TRUE(Exists(runFile)) << runFile;
    EXPECT_FALSE(Exists(runFile + ".bat"));
    ExpectGolden("scripts/union_clean.bat", Read(runFile));
}

// In the Fast and Ready orders too, a one-file run's command file runs the
// run's one DDL file, once, from the first table's section, and names no
// per-table DDL file (none is written in that mode).
TEST_F(Scripts, OneFileRunInEveryOrderCallsOnlyTheOneDdlFile)
{
    for (const short order : {IMPORT_ORDER_FAST, IMPORT_ORDER_READY, IMPORT_ORDER_CLEAN}) {
        SCOPED_TRACE(order);
        // A folder of its own: the one command file is kept per path.
        morvane::testing::TempDir run;
        host.SetFolder(run.path().string());
        FakeWriters writers(false);
        host.SetSystem(IMPORT_SYSTEM_WINDOWS);
        host.SetOrder(order);
        host.SetDDLOnly(true);
        session->SetText("TARGET_FILES_GROUPING", "all");
        for (const char* name : {"orders", "lines"}) {
            table = MakeTable("public", name);
            host.SetCurrentObject(table);
            host.SetOutFilesName(name);
            MakeGenerator()->CreateCmdFile();
        }
        // The file went to this run's own folder and not to dir, so it is read by its full path.
        const std::string text = morvane::testing::readFile(run.path() / host.GetGeneralCmdFile());
        // An empty text would pass the checks for per-table names below.
        ASSERT_FALSE(text.empty());
        std::size_t calls = 0;
        // The search starts again one character past each match, so a call found at 100 is counted
        // once and the next search begins at 101.
        for (std::size_t at = 0; (at = text.find("call  \"db_sql_all.bat\" %1 %2", at)) != std::string::npos; ++at)
            ++calls;
        EXPECT_EQ(calls, 1u) << text;
        for (const char* perTable : {"orders_tab", "orders_ddl", "lines_tab", "lines_ddl"})
            EXPECT_EQ(text.find(perTable), std::string::npos) << perTable << "\n" << text;
    }
}

TEST_F(Scripts, CommandFileEchoLinesEscapeTheNames)
{
    FakeWriters writers(false);
    host.SetSystem(IMPORT_SYSTEM_WINDOWS);
    host.SetOrder(IMPORT_ORDER_CLEAN);
    table = MakeTable("s", "a&b|c%d");
    // The out files name stays as it was, so the file is still orders.bat and only the shown name
    // holds the odd characters.
    host.SetCurrentObject(table);
    MakeGenerator()->CreateCmdFile();
    const std::string text = Read("orders.bat");
    // In a command file ^ takes the special meaning from & and |, and a percent sign is doubled to
    // print one. %exit_code% in the closing line stays single because cmd has to expand it.
    EXPECT_NE(text.find("echo Importing Table s.a^&b^|c%%d to PostgreSQL\n"), std::string::npos) << text;
    EXPECT_NE(text.find("echo Finishing s.a^&b^|c%%d table import with exit code %exit_code%\n"), std::string::npos);
}

} // namespace
} // namespace ddltest
