// XML data files through real transforms: the locator's folders by
// direction, one parse per run and name, the hand-over files of
// GetXMLFileEx (one per name), the rule set's mapping file, and data files
// that try to read outside the conversion's folders or expand entities.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "dbms/DBMSTypes.h"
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

struct Conversion {
    morvane::testing::TempDir root;
    TransformContext context;
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source;
    Conversion(int64_t sourceType, int64_t targetType)
    {
        source = testing::MakeDatabase(sourceType);
        context.set_SourceDatabaseInfo(source);
        context.set_TargetDatabaseInfo(testing::MakeDatabase(targetType));
        context.m_strInputFolder = Text((root.path() / "p" / "in").c_str());
        context.m_strOutputFolder = Text((root.path() / "out").c_str());
        context.m_strOutputFolderAtStart = context.m_strOutputFolder;
        context.m_bOptimizationByPerformance = true;
    }
    void Option(const char* name, const char* value) { CVQDBOptionWrapper::SetParam<Text>(source, name, Text(value)); }
    testing::StylesheetRun Call(const std::string& expression, const std::vector<std::string>& texts = {})
    {
        testing::StylesheetRun run = testing::RunTextCall(context, testing::TextCall{expression, texts});
        EXPECT_TRUE(run.xpathErrors.empty()) << expression << run.traces;
        return run;
    }
    std::string Root(const std::string& name) { return Call("name(db:GetXMLFile($a)/*)", {name}).output; }
};

TEST(DataFiles, OneParsePerRunAndName) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    Write(c.root / "p" / "in" / "sub" / "x.xml", "<X/>");
    EXPECT_EQ(c.Root("sub\\x.xml"), "X");
    fs::remove(c.root / "p" / "in" / "sub" / "x.xml");
    const testing::StylesheetRun again = c.Call("name(db:GetXMLFile('sub/x.xml')/*)");
    EXPECT_EQ(again.output, "X");
    EXPECT_NE(again.traces.find("Open XML File [sub/x.xml] From map"), std::string::npos) << again.traces;
    // Missing at the first call: the error node for the rest of the run.
    EXPECT_EQ(c.Root("late.xml"), "Error");
    Write(c.root / "p" / "in" / "late.xml", "<Late/>");
    EXPECT_EQ(c.Root("late.xml"), "Error");
    // Not in the input folder: the output folder.
    Write(c.root / "out" / "made.xml", "<Made/>");
    EXPECT_EQ(c.Root("made.xml"), "Made");
    // An Oracle source reads its data files from the input folder only.
    Conversion oracle(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    Write(oracle.root / "out" / "made.xml", "<Made/>");
    EXPECT_EQ(oracle.Root("made.xml"), "Error");
    // A file that does not parse.
    Write(c.root / "p" / "in" / "bad.xml", "<a>");
    EXPECT_EQ(c.Root("bad.xml"), "Error");
}

TEST(DataFiles, FoldersByDirection) {
    {
        Conversion c(VQDB_DB_PASCAL, VQDB_DB_PASCAL);
        Write(c.root / "p" / "in" / "uses_info" / "u.xml", "<FromInput/>");
        Write(c.root / "out" / "uses_info" / "u.xml", "<FromOutput/>");
        c.Option("USES_INFO", "Yes");
        EXPECT_EQ(c.Root("uses_info/u.xml"), "FromInput");
        Conversion both(VQDB_DB_PASCAL, VQDB_DB_PASCAL);
        Write(both.root / "p" / "in" / "uses_info" / "u.xml", "<FromInput/>");
        Write(both.root / "out" / "uses_info" / "u.xml", "<FromOutput/>");
        both.Option("USES_INFO", "yes");
        both.Option("UNDEFINED_INFO", "YES");
        EXPECT_EQ(both.Root("uses_info/u.xml"), "FromOutput");
    }
    {
        // One folder above the input; a "/" joins ".." and a bare name.
        Conversion c(VQDB_DB_4GL_PROGRESS, VQDB_DB_CS);
        Write(c.root / "p" / "ObjectsInfo.xml", "<Above/>");
        Write(c.root / "p" / "bare.xml", "<Bare/>");
        EXPECT_EQ(c.Root("/ObjectsInfo.xml"), "Above");
        EXPECT_EQ(c.Root("bare.xml"), "Bare");
    }
    {
        // The absolute input folder joined with "/" when the name has none.
        Conversion c(VQDB_DB_4GL_PROGRESS, VQDB_DB_CS);
        c.context.m_strAbsoluteInputFolder = Text((c.root.path() / "abs").c_str());
        Write(c.root / "abs" / "info.xml", "<Abs/>");
        EXPECT_EQ(c.Root("info.xml"), "Abs");
    }
    {
        Conversion c(VQDB_DB_COBOL, VQDB_DB_JAVA);
        EXPECT_EQ(c.Root("ProgramInfo.xml"), "Error"); // no absolute input folder
    }
}

TEST(DataFiles, FilesOutsideTheConversionAndEntitiesAreNotRead) {
    Conversion c(VQDB_DB_ORA, VQDB_DB_POSTGRESQL);
    Write(c.root / "secret" / "s.xml", "<Secret/>");
    Write(c.root / "secret.txt", "TOP-SECRET");
    fs::create_directories(c.root / "p" / "in");
    fs::create_symlink(c.root / "secret", c.root / "p" / "in" / "link");
    Write(c.root / "p" / "up.xml", "<Up/>");
    for (const std::string& name : {std::string("../../secret/s.xml"), std::string("link/s.xml"), std::string("../up.xml"),
                                    (c.root / "secret" / "s.xml").string()}) {
        const testing::StylesheetRun run = c.Call("name(db:GetXMLFile($a)/*)", {name});
        EXPECT_EQ(run.output, "Error") << name;
        EXPECT_NE(run.traces.find("is outside the conversion's folders"), std::string::npos) << name;
    }
    Write(c.root / "p" / "in" / "ent.xml", "<!DOCTYPE r [<!ENTITY e SYSTEM \"" + (c.root / "secret.txt").string() +
                                               "\">]><r>a&e;b</r>");
    const std::string text = c.Call("string(db:GetXMLFile('ent.xml'))").output;
    EXPECT_EQ(text.find("TOP-SECRET"), std::string::npos) << text;
}

TEST(DataFiles, HandOverFilesKeepOnePerName) {
    Conversion c(VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL);
    Write(c.root / "p" / "in" / "a.xml", "<A/>");
    Write(c.root / "p" / "in" / "b.xml", "<B/>");
    // In memory mode the same as GetXMLFile.
    EXPECT_EQ(c.Call("name(db:GetXMLFileEx('a.xml')/*)").output, "A");
    c.context.m_bOptimizationByPerformance = false;
    auto handOver = [&](const std::string& name) {
        EXPECT_EQ(c.Call("name(db:GetXMLFileEx($a)/*)", {name}).output, "Info") << name;
        return c.context.GetVariable("GetXmlFile", "GetXmlFile").str();
    };
    const std::string a = handOver("a.xml");
    const std::string b = handOver("b.xml");
    EXPECT_NE(a, b);
    EXPECT_EQ(handOver("a.xml"), a);
    EXPECT_NE(morvane::testing::readFile(a).find("<A/>"), std::string::npos);
    EXPECT_NE(morvane::testing::readFile(b).find("<B/>"), std::string::npos);
    EXPECT_EQ(fs::path(a).parent_path(), fs::path(c.context.m_strRunFolder.c_str()));
    EXPECT_EQ(c.Call("name(db:GetXMLFileEx('none.xml')/*)").output, "Error");
}

TEST(DataFiles, RuleSetMappingIsReadInPlace) {
    Conversion c(VQDB_DB_SYBASE, VQDB_DB_ORA);
    EXPECT_EQ(c.Call("string(db:GetXMLFile('Asa2Ora_Error_mapping.dat')/Mapping/Error/@ora)").output, "ORA-00942");
    EXPECT_EQ(c.Call("count(db:GetXMLFile('Asa2Ora_Error_mapping.dat')/Mapping/Error)").output, "1");
    EXPECT_NE(testing::Value(c.context, "db:GetDatFile('Asa2Ora_Error_mapping.dat')").find("ORA-00942"),
              std::string::npos);
}

} // namespace
} // namespace xsltwrap
