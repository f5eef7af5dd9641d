// Objects from source files: files named by direction with the source
// file's extension where the direction keeps it, bitmap resources as
// binary files, and the replication table list.
#include "output/testing/OutputHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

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

// A MySQL-family script gets the client's character set in front of its
// first line (after the DELIMITER lines it opens with), written between
// the text's two parts: the file holds what the whole text with it would,
// in each target encoding, and is the owner's alone where that text would
// hold a secret.
TEST(SourceFiles, AMySqlScriptOpensWithTheClientsCharacterSetOnItsFirstLine)
{
    const struct {
        const char* script;
        const char* written;
        bool secret;
    } cases[] = {
        {"CREATE TABLE t (id INT);\n", "SET NAMES utf8mb4; CREATE TABLE t (id INT);\n", false},
        {"CREATE TABLE t (id INT);\r\nSELECT 1;\r\n", "SET NAMES utf8mb4; CREATE TABLE t (id INT);\nSELECT 1;\n", false},
        {"DELIMITER //\nCREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\n",
         "DELIMITER //\nSET NAMES utf8mb4// CREATE PROCEDURE p() BEGIN SELECT 1; END//\nDELIMITER ;\n", false},
        // DELIMITER lines alone, the last without its line break.
        {"DELIMITER //\nDELIMITER ;", "DELIMITER //\nDELIMITER ;\nSET NAMES utf8mb4; ", false},
        // Nothing that runs: no character set.
        {"-- nothing runs here\n", "-- nothing runs here\n", false},
        {"CREATE USER u IDENTIFIED BY 'x';\n", "SET NAMES utf8mb4; CREATE USER u IDENTIFIED BY 'x';\n", true},
        {"SELECT 1;\n-- the password of u\n", "SET NAMES utf8mb4; SELECT 1;\n-- the password of u\n", true},
        {"DELIMITER //\nSELECT 'password'//\n", "DELIMITER //\nSET NAMES utf8mb4// SELECT 'password'//\n", true},
    };
    // TARGET_ENCODING: ANSI (the system's, UTF-8 here), UTF-8, UTF-16LE.
    for (const auto& [setting, encoding] : {std::pair{0, "UTF-8"}, std::pair{1, "UTF-8"}, std::pair{3, "UTF-16LE"}}) {
        int n = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(encoding) + " " + std::to_string(setting) + ": " + c.script);
            const auto folder = FreshFolder("opening_" + std::to_string(setting) + "_" + std::to_string(n++));
            Host d(folder);
            d.m_importSystem = IMPORT_SYSTEM_UNIX;
            d.m_inSourceDB = DB_VERSION_INFO{VQDB_DB_POSTGRESQL, -1, 15, 0};
            d.target = DB_VERSION_INFO{VQDB_DB_MARIADB, -1, 10, 11};
            d.targetText = "MariaDB";
            d.headerCommands = "SET NAMES utf8mb4;\n";
            d.session->SetInt("TARGET_ENCODING", setting);
            auto script = MakeObject("Script", "", "shop.sql", c.script);
            SetText(script, "SourceScript", "x");
            ASSERT_EQ(d.WriteObject(script, "shop", "", "shop.sql", nullptr), 0);
            const fs::path path = folder / "shop.sql";
            std::string bytes = ReadFile(path);
            if (setting == 3) {
                ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE");
                const fs::path back = folder / "back.txt";
                const std::string command = "tail -c +3 '" + path.string() + "' | iconv -f UTF-16LE -t UTF-8 > '" +
                                            back.string() + "'";
                ASSERT_EQ(std::system(command.c_str()), 0) << command;
                bytes = ReadFile(back);
            }
            EXPECT_EQ(bytes, c.written);
            const auto mode = fs::status(path).permissions();
            EXPECT_EQ((mode & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none, c.secret);
        }
    }
}

} // namespace
