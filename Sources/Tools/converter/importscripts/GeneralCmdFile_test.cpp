// morvane_all.bat and morvane_exp_imp.bat: golden texts (no cmd.exe runs
// here), the cases that write nothing, and the owner-only command file.
#include "importscripts/testing/ImportWorld.h"

#include "access/CVQDBOptionWrapper.h"
#include "cmdline/PermitParams.h"
#include "dbms/DBMSTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace importtest {
namespace {


// The ref_ pair names the table the key points at and the fk_ pair the table that holds it. The
// item gets no child columns, so it serves tests that look at table names. An empty refSchema is
// still set, as an empty attribute.
std::shared_ptr<ddltest::Item> ForeignKey(const std::string& refSchema, const std::string& refTable,
                                          const std::string& fkSchema, const std::string& fkTable)
{
    auto key = ddltest::MakeItem("ForeignKey", "", "");
    key->Set_XMLAttributes_attrib("ref_schema", refSchema.c_str());
    key->Set_XMLAttributes_attrib("ref_table", refTable.c_str());
    key->Set_XMLAttributes_attrib("fk_schema", fkSchema.c_str());
    key->Set_XMLAttributes_attrib("fk_table", fkTable.c_str());
    return key;
}

// Stages one run that holds the awkward cases together: names and a password with characters
// cmd.exe treats specially, a table skipped by replication, a table added with a nonzero status,
// and foreign keys of several shapes.
void StageWindowsRun(ImportWorld& world)
{
    ImportHost& host = world.host;
    host.SetSystem(IMPORT_SYSTEM_WINDOWS);
    host.SetTarget(VQDB_DB_POSTGRESQL);
    host.SetTargetLogin("postgre", "pw!%x");
    host.login["postgre/database"] = "mig";
    host.ini["windows/gcmd_after_imp_cmd"] = "if errorlevel 1 echo failed";
    // Any non-empty value here makes PsqlFamilyTargetSteps add the collation step, which is why
    // the golden test can read create_collation.bat.
    world.session->SetText("CASE_INSENS_DATA", "1");
    host.AddObject("Sequence", "orders_id_seq", "orders_id_seq", 0, true);
    host.AddObject("View", "v1", "v1");
    auto orders = host.AddTable("public", "orders", "orders");
    host.AddTable("public", "50%&off", "50%&off");
    host.AddTable("public", "skipped", "skipped");
    // back() is the table added just above, so this line must stay directly after that AddTable
    // call; the same holds for the flag set on "broken" below.
    ddltest::SetText(host.tables->list.back(), "ReplicationTabSkipped", "Yes");
    host.AddTable("public", "broken", "broken", 1);
    // Tables whose foreign keys wait in a script of their own: only the
    // converted one's runs, after every table.
    CVQDBOptionWrapper::SetParam<int>(orders, "ForeignKeyScript", 1);
    CVQDBOptionWrapper::SetParam<int>(host.tables->list.back(), "ForeignKeyScript", 1);
    // Four shapes of reference: with a schema, without one, to a name with special characters, and
    // from the table to itself.
    host.members[orders] = {ForeignKey("public", "customers", "public", "orders"),
                            ForeignKey("", "addresses", "public", "orders"),
                            ForeignKey("public", "100%~pct", "public", "orders"),
                            ForeignKey("public", "orders", "public", "orders")};
}

TEST(GeneralCmdFile, PostgreSQLRunGolden)
{
    ImportWorld world;
    StageWindowsRun(world);
    world.host.CreateGeneralCmdOrScript();
    ASSERT_TRUE(world.Exists("morvane_all.bat"));
    ExpectGolden("postgresql_all.bat", world.Read("morvane_all.bat"));
    ExpectGolden("postgresql_create_lang.bat", world.Read("create_lang.bat"));
    ExpectGolden("postgresql_create_collation.bat", world.Read("create_collation.bat"));
    // The password file is checked for its mode alone: 0600 lets the owner read and write it and
    // shuts out everyone else.
    EXPECT_EQ(world.Mode("password_info.bat"), 0600u);
}

TEST(GeneralCmdFile, ExportAndImportFileHoldsTheCommandLineForItsOwnerOnly)
{
    ImportWorld world;
    world.host.SetSystem(IMPORT_SYSTEM_WINDOWS);
    const char* argv[] = {"Morvane", "/TP=t%p", "/D=src", "/P=s ecret", nullptr};
    CVQCommandLineParser parser(4, const_cast<char**>(argv), PermitParams);
    ASSERT_EQ(parser.Parse(), 0);
    world.host.m_pComLineParser = &parser;
    // A file of that name with a wide mode does not lend it its mode.
    std::ofstream(world.dir / "morvane_exp_imp.bat") << "old";
    // chmod sets the wide mode outright, whatever the umask gave the new file, so the 0600
    // expected below has to come from the writer.
    chmod((world.dir / "morvane_exp_imp.bat").c_str(), 0644);
    world.host.CreateGeneralCmd();
    const std::string text = world.Read("morvane_exp_imp.bat");
    // The options come out as /D, /P, /TP although /TP was given first. The two blanks follow from
    // GetCmdLineString starting its text with one, as the last expectation shows.
    EXPECT_NE(text.find("\nMorvane.exe  /D=src /P=s ecret /TP=t%p\n\""), std::string::npos) << text;
    EXPECT_EQ(text.rfind("cd \"", 0), 0u);
    // 17 is the length of the expected ending, its slash and closing quote included.
    EXPECT_EQ(text.substr(text.size() - 17), "/morvane_all.bat\"");
    EXPECT_EQ(world.Mode("morvane_exp_imp.bat"), 0600u);
    // The same with the two folders, which vary by machine, masked.
    std::string masked = text;
    const std::size_t close = masked.find("\"\n");
    // The opening cd and its quote take 4 characters, so the folder runs from index 4 up to the
    // quote that closes the first line.
    masked.replace(4, close - 4, "<program folder>");
    const std::string folder = world.dir.path().string();
    masked.replace(masked.find(folder), folder.size(), "<output folder>");
    ExpectGolden("morvane_exp_imp.bat", masked);
    EXPECT_EQ(world.host.GetCmdLineString(true).str(), " /D=src /P=***** /TP=*****");
    // The parser is a local declared after world and is destroyed first; clearing the pointer
    // keeps the host from holding a dangling one.
    world.host.m_pComLineParser = nullptr;
}

TEST(GeneralCmdFile, FileConversionAndApplicationTargetsWriteNothing)
{
    ImportWorld world;
    world.host.SetSystem(IMPORT_SYSTEM_WINDOWS);
    const char* argv[] = {"Morvane", "/D=FIXED", nullptr};
    CVQCommandLineParser parser(2, const_cast<char**>(argv), PermitParams);
    ASSERT_EQ(parser.Parse(), 0);
    world.host.m_pComLineParser = &parser;
    // Called directly, so a missing file can't be the work of the catch in
    // CreateGeneralCmdOrScript, which deletes the script after an exception.
    world.host.CreateGeneralCmd();
    EXPECT_FALSE(world.Exists("morvane_all.bat"));
    EXPECT_FALSE(world.Exists("morvane_exp_imp.bat"));
    world.host.m_pComLineParser = nullptr;
}

TEST(GeneralCmdFile, DB2CallPrefix)
{
    for (const bool fullPath : {false, true}) {
        // A new world for each pass keeps the session option and ini entry of one pass out of the
        // other.
        ImportWorld world;
        world.host.SetSystem(IMPORT_SYSTEM_WINDOWS);
        world.host.SetTarget(VQDB_DB_DB2);
        if (fullPath) {
            world.session->SetText("DB2CMD_FULL_PATH", "1");
            world.host.ini["db2/bin"] = "C:/IBM/SQLLIB/BIN";
        }
        world.host.AddTable("DB2INST1", "T1", "T1");
        world.host.CreateGeneralCmd();
        const std::string text = world.Read("morvane_all.bat");
        EXPECT_NE(text.find(fullPath ? "\nC:/IBM/SQLLIB/BIN/db2cmd.exe /w /c /i  \"T1.bat\" %table_import_arg%\n"
                                     : "\ndb2cmd.exe /w /c /i  \"T1.bat\" %table_import_arg%\n"),
                  std::string::npos)
            << text;
    }
}

TEST(GeneralCmdFile, TableWithoutScriptNameLeavesNoFiles)
{
    OwnLog log;
    ImportWorld world;
    world.host.SetSystem(IMPORT_SYSTEM_WINDOWS);
    world.host.AddTable("public", "nameless", "");
    // This has to go through CreateGeneralCmdOrScript: its catch sets the failure flag and writes
    // the trace line expected below.
    world.host.CreateGeneralCmdOrScript();
    EXPECT_FALSE(world.Exists("morvane_all.bat"));
    EXPECT_FALSE(world.Exists("morvane_exp_imp.bat"));
    EXPECT_TRUE(world.host.ImportScriptFailed());
    EXPECT_NE(log.sink().trace.find("\nERROR: CreateGeneralCmd() is completed uncorrectly"), std::string::npos);
}

} // namespace
} // namespace importtest
