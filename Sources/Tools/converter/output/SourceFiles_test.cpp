// Objects from source files: files named by direction with the source
// file's extension where the direction keeps it, bitmap resources as
// binary files, and the replication table list.
#include "output/testing/OutputHost.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using outputtest::FreshFolder;
using outputtest::GetText;
using outputtest::Host;
using outputtest::MakeObject;
using outputtest::ReadFile;
using outputtest::SetText;

TEST(SourceFiles, EmptyScriptsAndKeptSourceExtension)
{
    const auto folder = FreshFolder("sources");
    Host d(folder);
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_ORA, -1, 19, 0};
    d.target = DB_VERSION_INFO{VQDB_DB_HIRDB, -1, 10, 0};
    auto empty = MakeObject("Script", "", "lib/empty.pkb");
    EXPECT_EQ(d.WriteObject(empty, "lib/empty", "", "lib/empty.pkb", nullptr), 0);
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(GetText(empty, "DDLFile"), "");

    auto util = MakeObject("Script", "", "lib/util.pkb", "CREATE PACKAGE util IS END;");
    util->Set_XMLAttributes_attrib("file", "/src/lib/util.pkb");
    SetText(util, "SourceScript", "x");
    ASSERT_EQ(d.WriteObject(util, "lib/util", "", "lib/util.pkb", nullptr), 0);
    EXPECT_EQ(ReadFile(folder / "lib" / "util.pkb"), "CREATE PACKAGE util IS END;");
    EXPECT_EQ(GetText(util, "DDLFile"), (folder / "lib" / "util.pkb").string());
    EXPECT_TRUE(d.generator->calls.empty());  // a file that is no .sql has no part of its own

    // A folder taken from the source files cannot lead out.
    auto out = MakeObject("Script", "", "x.pkb", "x");
    EXPECT_EQ(d.WriteObject(out, "../x", "", "x.pkb", nullptr), -1);
}

TEST(SourceFiles, BitmapResourcesAreBinary)
{
    const auto folder = FreshFolder("bitmap");
    Host d(folder);
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_PASCAL_FRM, -1, -1, -1};
    d.target = DB_VERSION_INFO{VQDB_DB_CS, -1, -1, -1};
    auto bitmap = MakeObject("Script", "", "logo.bmp", "ab 424D\n3600");
    SetText(bitmap, "TargetExt", "bmp");
    ASSERT_EQ(d.WriteObject(bitmap, "logo", "", "logo.bmp", nullptr), 0);
    EXPECT_EQ(ReadFile(folder / "logo.bmp"), std::string("\x42\x4D\x36\x00", 4));
}

TEST(SourceFiles, ReplicationTableListIsLeftOut)
{
    const auto folder = FreshFolder("replication");
    Host d(folder);
    d.m_importSystem = IMPORT_SYSTEM_UNIX;
    d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    d.target = DB_VERSION_INFO{VQDB_DB_MSSQL, -1, 15, 0};
    d.session->SetText("REPLICATION_CONVERT", "1");
    auto list = MakeObject("Script", "", "TableList", "t1\nt2");
    SetText(list, "SourceScript", "x");
    auto other = MakeObject("Script", "", "publish", "EXEC sp_addpublication 'p'");
    SetText(other, "SourceScript", "x");
    ASSERT_EQ(d.WriteObject(list, "tablelist", "", "TableList", nullptr), 0);
    ASSERT_EQ(d.WriteObject(other, "publish", "", "publish", nullptr), 0);
    EXPECT_EQ(GetText(list, "ReplicationTabSkipped"), "Yes");
    ASSERT_EQ(d.generator->calls.size(), 1u);
    EXPECT_EQ(d.generator->calls[0].form, "sh");
    EXPECT_EQ(d.generator->calls[0].name, "publish");
    EXPECT_EQ(d.generator->calls[0].label, "Script");
}

// A converted SQL script gets the part its general script calls, named
// after its file, in the form of the import system; a part that cannot be
// written fails the script.
TEST(SourceFiles, AnSqlScriptGetsItsOwnImportPart)
{
    struct Case {
        short system;
        const char* form;
    };
    for (const Case& k : {Case{IMPORT_SYSTEM_UNIX, "sh"}, Case{IMPORT_SYSTEM_WINDOWS, "cmd"}}) {
        SCOPED_TRACE(k.form);
        const auto folder = FreshFolder(std::string("part_") + k.form);
        Host d(folder);
        d.m_importSystem = k.system;
        d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_MySQL, -1, 8, 0};
        d.target = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
        auto shop = MakeObject("Script", "", "shop.sql", "CREATE TABLE t (id INT);");
        SetText(shop, "SourceScript", "x");
        ASSERT_EQ(d.WriteObject(shop, "shop", "", "shop.sql", nullptr), 0);
        EXPECT_EQ(ReadFile(folder / "shop.sql"), "CREATE TABLE t (id INT);");
        ASSERT_EQ(d.generator->calls.size(), 1u);
        EXPECT_EQ(d.generator->calls[0].form, k.form);
        EXPECT_EQ(d.generator->calls[0].name, "shop");
        EXPECT_EQ(d.generator->calls[0].type, VQDB_DBO_SCRIPT);
        EXPECT_EQ(d.generator->calls[0].label, "Script");

        d.generator->result = -1;
        auto other = MakeObject("Script", "", "other.sql", "CREATE TABLE u (id INT);");
        SetText(other, "SourceScript", "x");
        EXPECT_EQ(d.WriteObject(other, "other", "", "other.sql", nullptr), -1);
    }
}

} // namespace
