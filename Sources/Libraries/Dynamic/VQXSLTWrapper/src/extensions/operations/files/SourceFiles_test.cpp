// Source files read through real transforms: the folder rules of the
// source languages, encodings (a UTF-16LE include made by iconv), the
// table DDL script, the PL/I search below the absolute input folder, listed
// names, and names that lead out of the conversion's folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
#include "extensions/operations/files/SourceFiles.h"
#include "extensions/testing/DatabaseCalls.h"
#include "extensions/testing/TextCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using Text = Vqe::U8CString;

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

testing::StylesheetRun Read(TransformContext& context, const std::string& name)
{
    testing::StylesheetRun run = testing::RunTextCall(context, testing::TextCall{"db:GetFileContent($a)", {name}});
    EXPECT_TRUE(run.xpathErrors.empty()) << name << run.traces;
    return run;
}

struct Conversion {
    morvane::testing::TempDir root;
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source;
    Conversion(int64_t sourceType, int64_t targetType, const std::string& input, const std::string& absolute = "")
    {
        source = testing::MakeDatabase(sourceType);
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(testing::MakeDatabase(targetType));
        context.m_strInputFolder = Text((root.path() / input).c_str());
        if (!absolute.empty())
            context.m_strAbsoluteInputFolder = Text((root.path() / absolute).c_str());
    }
    void Option(const char* name, const std::string& value)
    {
        CVQDBOptionWrapper::SetParam<Text>(source, name, Text(value.c_str()));
    }
};

TEST(SourceFiles, IncludeInUtf16WithByteOrderMarkReadsAsUtf8) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL, "p/in");
    const fs::path utf8 = c.root / "plain.txt";
    Write(utf8, "caf\xC3\xA9 \xE2\x82\xAC\r\nline two\r\n");
    const fs::path include = c.root / "p" / "in" / "inc.sql";
    fs::create_directories(include.parent_path());
    ASSERT_EQ(std::system(("printf '\\377\\376' > '" + include.string() + "' && iconv -f UTF-8 -t UTF-16LE '" +
                           utf8.string() + "' >> '" + include.string() + "'")
                              .c_str()),
              0);
    c.Option("SOURCE_ENCODING", "3");
    const testing::StylesheetRun run = Read(c.context, "inc.sql");
    EXPECT_EQ(run.output, "caf\xC3\xA9 \xE2\x82\xAC\nline two\n");
    EXPECT_NE(run.traces.find("GetFileContent> output: " + include.string()), std::string::npos);
    EXPECT_EQ(c.context.GetVariable("PathName_inc.sql", "FullPathName").str(), include.string());
}

TEST(SourceFiles, NamesLeadingOutAreRefusedWithATrace) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL, "p/in");
    Write(c.root / "p" / "secret.sql", "outside");
    Write(c.root / "p" / "in" / "inside.sql", "inside");
    fs::create_symlink(c.root / "p", c.root / "p" / "in" / "up");
    for (const std::string& name : {std::string("../secret.sql"), std::string("up/secret.sql"),
                                    (c.root / "p" / "secret.sql").string(), std::string("/etc/passwd")}) {
        const testing::StylesheetRun run = Read(c.context, name);
        EXPECT_EQ(run.output, "") << name;
        EXPECT_NE(run.traces.find("is outside the conversion's folders"), std::string::npos) << name << run.traces;
    }
    // An absolute name inside the input folder is read unchanged.
    EXPECT_EQ(Read(c.context, (c.root / "p" / "in" / "inside.sql").string()).output, "inside");
    // An include folder of the parser is a root too.
    Write(c.root / "inc" / "h.sql", "header");
    c.Option("PREPROCESSOR_ADDITIONAL_INCLUDE_DIRECTORIES", (c.root / "none").string() + ";" + (c.root / "inc").string());
    EXPECT_EQ(Read(c.context, (c.root / "inc" / "h.sql").string()).output, "header");
}

TEST(SourceFiles, FolderRulesOfTheSourceLanguages) {
    struct Case {
        int64_t source, target;
        const char* absolute; // "" for none
        const char* name;
        const char* expected; // which copy is read
    } cases[] = {
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_JAVA, "", "inc.i", "above"},
        {VQDB_DB_4GL_PROGRESS, VQDB_DB_PHP, "", "inc.i", "input"},
        {VQDB_DB_COBOL, VQDB_DB_JAVA, "", "copy.cpy", "input"},
        {VQDB_DB_ADABAS, VQDB_DB_JAVA, "", "copy.cpy", "above"},
        {VQDB_DB_COBOL, VQDB_DB_JAVA, "abs", "copy.cpy", "absolute"},
        {VQDB_DB_ADABAS, VQDB_DB_JAVA, "abs", "copy.cpy", "absolute"},
        {VQDB_DB_CRYSTAL, VQDB_DB_CS, "", "copy.cpy", "input"},
        {VQDB_DB_CRYSTAL, VQDB_DB_CS, "abs", "copy.cpy", "input"},
        {VQDB_DB_4GL_SEA, VQDB_DB_JAVA, "", "lib/copy.cpy", "input"},
        {VQDB_DB_PASCAL, VQDB_DB_CS, "abs", "copy.cpy", "absolute"},
        {VQDB_DB_CPP, VQDB_DB_JAVA, "abs", "only.h", "input"},
    };
    for (const Case& k : cases) {
        Conversion c(k.source, k.target, "p/in", k.absolute);
        for (const char* name : {"inc.i", "copy.cpy", "only.h"}) {
            Write(c.root / "p" / name, "above");
            Write(c.root / "p" / "in" / name, "input");
            if (std::string(name) != "only.h")
                Write(c.root / "abs" / name, "absolute");
        }
        EXPECT_EQ(Read(c.context, k.name).output, k.expected) << k.source << " " << k.absolute << " " << k.name;
    }
}

TEST(SourceFiles, LineEndsEmptyFilesAndTheTableScript) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL, "p/in");
    Write(c.root / "p" / "in" / "crlf.sql", "a\r\nb");
    Write(c.root / "p" / "in" / "empty.sql", "");
    EXPECT_EQ(Read(c.context, "crlf.sql").output, "a\nb");
    EXPECT_EQ(Read(c.context, "empty.sql").output, "");
    EXPECT_EQ(c.context.GetVariable("PathName_empty.sql", "FullPathName").str(), "");
    EXPECT_EQ(Read(c.context, "missing.sql").output, "");
    // The table DDL script by its own name: the bytes as they are.
    const fs::path script = c.root / "p" / "Tables_ddl.sql";
    Write(script, "CREATE TABLE t (a int);\r\n");
    c.Option("TablesDDL", script.string());
    EXPECT_EQ(Read(c.context, "tables_DDL.sql").output, "CREATE TABLE t (a int);\r\n");
    EXPECT_EQ(c.context.GetVariable("PathName_tables_DDL.sql", "FullPathName").str(), "");
    // Any other name holding it: read like any other file.
    EXPECT_EQ(Read(c.context, "sub/Tables_ddl.sql").output, "CREATE TABLE t (a int);\n");
    // A folder of scripts: every "*t*" file in it.
    const fs::path folder = c.root / "p" / "ddl";
    Write(folder / "t1.sql", "one;");
    Write(folder / "t2.sql", "two;");
    Write(folder / "none.sql", "no");
    c.Option("TablesDDL", folder.string());
    const std::string both = Read(c.context, "Tables_ddl.sql").output;
    EXPECT_TRUE(both == "one;two;" || both == "two;one;") << both;
}

TEST(SourceFiles, PliIncludesFoundBelowTheAbsoluteInputFolder) {
    Conversion c(VQDB_DB_PLI, VQDB_DB_JAVA, "p/in", "abs");
    Write(c.root / "abs" / "sub" / "x" / "inc.pli", "deep");
    Write(c.root / "abs" / "top.pli", "top");
    EXPECT_EQ(Read(c.context, "inc.pli").output, "deep");
    EXPECT_EQ(c.context.GetVariable("FileName_inc.pli", "FilePath").str(), "sub/x");
    EXPECT_EQ(Read(c.context, "top.pli").output, "top");
    EXPECT_EQ(c.context.GetVariable("FileName_top.pli", "FilePath").str(), "");
    // A search folder that does not exist finds nothing.
    Conversion missing(VQDB_DB_PLI, VQDB_DB_JAVA, "p/in", "nowhere");
    EXPECT_EQ(Read(missing.context, "inc.pli").output, "");
    EXPECT_EQ(FindFile("inc.pli", Text((c.root / "nowhere").c_str()), true, true).str(), "");
}

TEST(SourceFiles, ListedNamesAndRuleDataFiles) {
    Conversion c(VQDB_DB_PASCAL, VQDB_DB_CS, "p/in", "abs");
    Write(c.root / "abs" / "units" / "Upper.PAS", "u");
    EXPECT_EQ(testing::Value(c.context, "db:GetRealFileName('units/upper.pas')"), "units/Upper.PAS");
    EXPECT_EQ(testing::Value(c.context, "db:GetRealFileName('units/Upper.PAS')"), "");
    Conversion none(VQDB_DB_PASCAL, VQDB_DB_CS, "p/in");
    EXPECT_EQ(testing::Value(none.context, "db:GetRealFileName('units/upper.pas')"), "");
    EXPECT_EQ(testing::Value(c.context, "db:GetDatFile('no-such-file.xml')"), "");
}

} // namespace
} // namespace xsltwrap
