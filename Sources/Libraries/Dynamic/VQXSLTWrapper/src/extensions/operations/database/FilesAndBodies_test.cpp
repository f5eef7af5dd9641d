// The files the database functions touch: source bodies read only below the
// input folder, once per path; the shared file operations writing only in
// the run folder and the output folders; and the trigger lists taken from
// the source session's cache.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "context/TransformContext.h"
#include "engine/FileGuard.h"
#include "extensions/Extensions.h"
#include "extensions/testing/DatabaseCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using testing::Value;

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FilesAndBodies, SourceBodiesComeFromBelowTheInputFolderOnly) {
    morvane::testing::TempDir root;
    const fs::path input = root.path() / "in";
    Write(input / "forms" / "Main.frm", "form text");
    Write(input / "forms" / "Main.frx", std::string("bin\0ary", 7));
    Write(input / "forms" / "Two.frm", "one");
    Write(input / "forms" / "Two.txt", "two");
    Write(input / "forms" / "a+b.frm", "plus");
    Write(input / "forms" / "aab.frm", "decoy");
    Write(root.path() / "secret" / "Main.frm", "outside");
    fs::create_symlink(root.path() / "secret", input / "link");
    TransformContext context;
    context.m_strInputFolder = Vqe::U8CString(input.c_str());
    struct Case {
        const char* path;
        std::string expected;
    } cases[] = {
        {"/forms/Main", "form text"},
        {"forms/Two", "#warning More than one forms/Two file was found during conversion process. Please, check the sources!"},
        {"forms/a+b", "plus"},
        {"../secret/Main.frm", "#warning ../secret/Main.frm file wasn't found during conversion process!"},
        {"forms/None", "#warning forms/None file wasn't found during conversion process!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(context, "db:GetSourceObjectBody($a)", {c.path}), c.expected) << c.path;
    {
        // A link out of the input folder leads nowhere.
        TransformContext fresh;
        fresh.m_strInputFolder = context.m_strInputFolder;
        EXPECT_EQ(Value(fresh, "db:GetSourceObjectBody('link/Main.frm')"),
                  "#warning link/Main.frm file wasn't found during conversion process!");
    }
    // Stored by full path: the leading "/" makes no difference, and a file
    // deleted since is still answered.
    fs::remove(input / "forms" / "Main.frm");
    EXPECT_EQ(Value(context, "db:GetSourceObjectBody('forms/Main')"), "form text");
    TransformContext none;
    EXPECT_EQ(Value(none, "db:GetSourceObjectBody('forms/Main')"), "");
    EXPECT_TRUE(none.m_sourceBodies.empty());
}

TEST(FilesAndBodies, SharedFileOperationsWriteOnlyWhereTheRulesMay) {
    morvane::testing::TempDir root;
    std::string runFolder;
    {
        TransformContext context;
        context.set_SourceDatabaseInfo(testing::MakeDatabase(2));
        context.m_strOutputFolder = Vqe::U8CString((root.path() / "out").c_str());
        fs::create_directories(root.path() / "out");
        Extensions ext(context);
        runFolder = ext.CreateDirInResultFolder().str();
        ASSERT_FALSE(runFolder.empty());
        const std::string a = ext.GenerateUniqueFileName(runFolder.c_str(), ".xml").str();
        const std::string b = ext.GenerateUniqueFileName((runFolder + "/").c_str(), ".xml").str();
        EXPECT_NE(a, b);
        EXPECT_EQ(a.rfind(runFolder + "/TMP", 0), 0u);
        EXPECT_EQ(a.size(), runFolder.size() + 1 + 3 + 6 + 4);
        EXPECT_TRUE(fs::is_regular_file(a));
        EXPECT_EQ(fs::file_size(a), 0u);
        EXPECT_EQ(ext.GenerateUniqueFileName((root.path() / "elsewhere").c_str(), ".xml").str(), "");

        const fs::path out = root.path() / "out" / "t.sql";
        Write(out, "old text");
        EXPECT_TRUE(ext.WriteToFile(out.c_str(), "new"));
        std::ifstream in(out);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "new");
        // A C# target's file gets the generated-file comment in front.
        context.set_TargetDatabaseInfo(testing::MakeDatabase(VQDB_DB_CS));
        const fs::path cs = root.path() / "out" / "Program.cs";
        EXPECT_TRUE(ext.WriteToFile(cs.c_str(), "class A {}"));
        std::ifstream csin(cs);
        const std::string cstext((std::istreambuf_iterator<char>(csin)), std::istreambuf_iterator<char>());
        EXPECT_EQ(cstext.rfind("///", 0), 0u) << cstext;
        EXPECT_EQ(cstext.substr(cstext.size() - 10), "class A {}");
        EXPECT_FALSE(ext.WriteToFile((root.path() / "elsewhere.sql").c_str(), "x"));
        EXPECT_FALSE(fs::exists(root.path() / "elsewhere.sql"));
        EXPECT_FALSE(ext.WriteToFile((root.path() / "out" / ".." / "climb.sql").c_str(), "x"));
        EXPECT_FALSE(fs::exists(root.path() / "climb.sql"));
        // Reads below the input folders only; deletes where writes may go.
        context.m_strInputFolder = Vqe::U8CString((root.path() / "in").c_str());
        EXPECT_TRUE(IsReadableByRules((root.path() / "in" / "x").string(), context));
        EXPECT_FALSE(IsReadableByRules((root.path() / "in" / ".." / "x").string(), context));
        EXPECT_FALSE(RemoveGuardedFile((root.path() / "in" / "x").string(), context));
        EXPECT_TRUE(RemoveGuardedFile(a, context));
        EXPECT_FALSE(fs::exists(a));
    }
    EXPECT_FALSE(fs::exists(runFolder));
}

TEST(FilesAndBodies, TextFilesWithAZeroByteAreNotText) {
    morvane::testing::TempDir root;
    Write(root.path() / "t.txt", "a\r\nb");
    Write(root.path() / "b.bin", std::string("ab\0cd", 5));
    Vqe::U8CString text;
    EXPECT_TRUE(ReadTextFile((root.path() / "t.txt").c_str(), text, false));
    EXPECT_EQ(text.str(), "a\r\nb");
    EXPECT_FALSE(ReadTextFile((root.path() / "b.bin").c_str(), text, false));
    EXPECT_EQ(text.str(), "ab");
    Vqe::U8CString unchanged("kept");
    EXPECT_FALSE(ReadTextFile((root.path() / "none").c_str(), unchanged, true));
    EXPECT_EQ(unchanged.str(), "kept");
}

} // namespace
} // namespace xsltwrap
