// Files the rules write through real transforms: a Java class merged from
// three objects' methods that javac compiles, XML merged at an XPath that
// xmllint accepts, binary files from hexadecimal text, the BO-DS folder, the
// path functions, and names that try to lead out of the output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/VQDBDatabaseInfo.h"
#include "names/fileslog/NamesKeeper.h"
#include "extensions/Extensions.h"
#include "extensions/testing/DatabaseCalls.h"
#include "extensions/testing/TextCalls.h"
#include "support/TempDir.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using morvane::testing::readFile;

struct Folders {
    morvane::testing::TempDir root;
    fs::path out = root / "out";
    fs::path outside = root / "outside";
    TransformContext context;
    Folders()
    {
        fs::create_directories(out);
        fs::create_directories(outside);
        context.m_strOutputFolder = Vqe::U8CString(out.c_str());
        context.m_strOutputFolderAtStart = context.m_strOutputFolder;
    }
};

testing::StylesheetRun Call(TransformContext& context, const std::string& expression,
                            const std::vector<std::string>& texts = {})
{
    testing::StylesheetRun run = testing::RunTextCall(context, testing::TextCall{expression, texts});
    EXPECT_TRUE(run.xpathErrors.empty()) << expression << run.traces;
    return run;
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

TEST(ScriptFiles, MethodsOfThreeObjectsMergeIntoOneClassThatCompiles) {
    Folders f;
    const testing::StylesheetRun created =
        Call(f.context, "db:WriteText2File($a, $b, $c, '1')", {"public class Calls {\n}\n", "gen\\Calls.java", "}\n"});
    const fs::path file = f.out / "gen" / "Calls.java";
    EXPECT_NE(created.traces.find("\nCreating file (" + file.string() + ")..."), std::string::npos) << created.traces;
    EXPECT_EQ(created.traces.substr(created.traces.size() - 3), "OK\n") << created.traces;
    for (const char* method : {"    static int one() { return 1; }\n", "    static int two() { return one() + 1; }\n",
                               "    public static void main(String[] a) { System.out.println(two() + 1); }\n"})
        Call(f.context, "db:WriteText2File($a, 'gen/Calls.java', $b, '0')", {method, "}\n"});
    const std::string text = readFile(file);
    EXPECT_EQ(text.substr(text.size() - 2), "}\n");
    EXPECT_LT(text.find("one()"), text.find("main("));
    ASSERT_EQ(Shell("javac -d '" + f.root.path().string() + "' '" + file.string() + "'"), 0) << text;
    ASSERT_EQ(Shell("cd '" + f.root.path().string() + "' && java Calls > run.txt"), 0);
    EXPECT_EQ(readFile(f.root / "run.txt"), "3\n");
}

TEST(ScriptFiles, MergeRules) {
    Folders f;
    struct Case {
        const char* existing; // nullptr: no file
        const char* text;
        const char* separator;
        const char* expected;
    } cases[] = {
        {nullptr, "body", "}", "body"},      // a missing file takes the text alone
        {"", "body", "}", "body"},           // so does an empty one
        {"}", "body", "};", "body};"},       // no more than the separator: dropped
        {"ab\xC3\xA9}", "c", "}", "ab\xC3\xA9" "c}"}, // characters, not bytes
        {"x\xC3\xA9", "c", "\xC3\xA9", "xc\xC3\xA9"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "m" + std::to_string(n++) + ".txt";
        if (c.existing)
            std::ofstream(f.out / name, std::ios::binary) << c.existing;
        Call(f.context, "db:WriteText2File($a, $b, $c, '0')", {c.text, name, c.separator});
        EXPECT_EQ(readFile(f.out / name), c.expected) << name;
    }
}

TEST(ScriptFiles, BoDsFolderFromTheIniFile) {
    Folders f;
    const fs::path ini = f.root / "morvane.ini";
    std::ofstream(ini) << "[COMMON]\nOUTPUT_FOLDER_BO_DS=" << (f.root / "data").string() << "\n";
    f.context.m_strIniFilePath = Vqe::U8CString(ini.c_str());
    fs::create_directories(f.root / "data");
    Call(f.context, "db:WriteText2File('job', 'proj/bo-ds/jobs/j1.txt', '', '1')");
    EXPECT_EQ(readFile(f.root / "data" / "BO-DS" / "jobs" / "j1.txt"), "job");
    Call(f.context, "db:WriteText2File('plain', 'proj/j2.txt', '', '1')");
    EXPECT_EQ(readFile(f.out / "proj" / "j2.txt"), "plain");
    // The BO-DS folder is a root of its own: it cannot lead further out.
    Call(f.context, "db:WriteText2File('no', 'bo-ds/../../outside/x.txt', '', '1')");
    EXPECT_FALSE(fs::exists(f.outside / "x.txt"));
}

TEST(ScriptFiles, NamesLeadingOutOfTheOutputFolderAreRefused) {
    Folders f;
    fs::create_symlink(f.outside, f.out / "link");
    std::ofstream(f.outside / "target.txt") << "keep";
    fs::create_symlink(f.outside / "target.txt", f.out / "planted.txt");
    for (const std::string& name : {std::string("../outside/a.txt"), std::string("sub/../../outside/a.txt"),
                                    std::string("link/a.txt")}) {
        for (const char* call : {"db:WriteText2File('x', $a, '', '1')", "db:WriteXmlFile('<x/>', $a, '/', '1')",
                                 "db:WriteHexStrToFile('41', $a, '', '1')"}) {
            const testing::StylesheetRun run = Call(f.context, call, {name});
            EXPECT_NE(run.traces.find("is outside the output folder"), std::string::npos) << call << name;
        }
    }
    EXPECT_FALSE(fs::exists(f.outside / "a.txt"));
    EXPECT_FALSE(fs::exists(f.out.parent_path() / "a.txt"));
    // A link planted at the name that leads outside is refused; what it
    // points at stays as it was.
    Call(f.context, "db:WriteText2File('new', 'planted.txt', '', '1')");
    Call(f.context, "db:WriteHexStrToFile('41', 'planted.txt', '', '0')");
    EXPECT_EQ(readFile(f.outside / "target.txt"), "keep");
    // No output folder: nothing is written anywhere.
    TransformContext none;
    EXPECT_NE(Call(none, "db:WriteText2File('x', 'a.txt', '', '1')").traces.find("is outside the output folder"),
              std::string::npos);
    // RemoveFile deletes only below the output and run folders.
    std::ofstream(f.out / "old.txt") << "x";
    EXPECT_EQ(Call(f.context, "db:RemoveFile($a)", {(f.out / "old.txt").string()}).output, "1");
    EXPECT_EQ(Call(f.context, "db:RemoveFile($a)", {(f.out / "old.txt").string()}).output, "0");
    EXPECT_EQ(Call(f.context, "db:RemoveFile($a)", {(f.outside / "target.txt").string()}).output, "0");
    EXPECT_EQ(Call(f.context, "db:RemoveFile($a)", {(f.out / "link" / "target.txt").string()}).output, "0");
    EXPECT_TRUE(fs::exists(f.outside / "target.txt"));
}

TEST(ScriptFiles, XmlMergedAtAnXPath) {
    Folders f;
    const fs::path file = f.out / "cfg" / "items.xml";
    Call(f.context, "db:WriteXmlFile('<Root><Items><Item n=\"0\"/></Items><Other/></Root>', 'cfg/items.xml', '', '1')");
    Call(f.context, "db:WriteXmlFile('<Item n=\"1\">caf\xC3\xA9</Item>', 'cfg/items.xml', '/Root/Items', '0')");
    Call(f.context, "db:WriteXml2File(db:nodeset('<Item n=\"2\"/>')/Item, 'cfg/items.xml', '/Root/Items', '0')");
    ASSERT_EQ(Shell("xmllint --noout '" + file.string() + "'"), 0);
    const std::string text = readFile(file);
    EXPECT_EQ(text.find("<?xml"), std::string::npos); // written without its declaration
    const size_t one = text.find("<Item n=\"1\">caf\xC3\xA9</Item>");
    const size_t other = text.find("<Other/>");
    EXPECT_TRUE(one != std::string::npos && one < other) << text;
    // The nodes arrive wrapped in ROOT, as Xml2String gives them.
    EXPECT_NE(text.find("<ROOT>"), std::string::npos) << text;
    // An XPath that selects nothing rewrites the file unchanged.
    Call(f.context, "db:WriteXmlFile('<Item n=\"3\"/>', 'cfg/items.xml', '/Root/None', '0')");
    EXPECT_EQ(readFile(file).find("n=\"3\""), std::string::npos);
    // Text that is not XML writes nothing.
    Call(f.context, "db:WriteXmlFile('<a><b></a>', 'cfg/broken.xml', '', '1')");
    EXPECT_FALSE(fs::exists(f.out / "cfg" / "broken.xml"));
    // A file that does not parse is kept as it is, with a trace.
    std::ofstream(f.out / "cfg" / "hand.xml") << "<not closed";
    const testing::StylesheetRun kept = Call(f.context, "db:WriteXmlFile('<a/>', 'cfg/hand.xml', '/', '0')");
    EXPECT_EQ(readFile(f.out / "cfg" / "hand.xml"), "<not closed");
    EXPECT_NE(kept.traces.find("does not parse"), std::string::npos);
    // Latin-1 content is made UTF-8 before it is parsed.
    Extensions ext(f.context);
    ext.WriteXmlFile("<a>caf\xE9</a>", "latin.xml", "", "1");
    EXPECT_NE(readFile(f.out / "latin.xml").find("<a>caf\xC3\xA9</a>"), std::string::npos);
}

TEST(ScriptFiles, BinaryFilesFromHexadecimalText) {
    Folders f;
    struct Case {
        const char* hex;
        const char* mode;
        const char* separator;
        std::string expected;
    } cases[] = {
        {"414243", "1", "", "ABC"},
        {"  414243\n", "1", "", "ABC"},
        {"41 42", "1", "", std::string("\x41\x04\x02", 3)},
        {"00000000414243", "2", "", "ABC"},
        {"4", "1", "", std::string("\x04", 1)},
        {"4g", "1", "", std::string("\x04", 1)},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "b" + std::to_string(n++) + ".bin";
        Call(f.context, "db:WriteHexStrToFile($a, $b, $c, $d)", {c.hex, name, c.separator, c.mode});
        EXPECT_EQ(readFile(f.out / name), c.expected) << c.hex;
    }
    // Merged in front of the separator, byte-wise.
    std::ofstream(f.out / "m.bin", std::ios::binary) << "AB;";
    Call(f.context, "db:WriteHexStrToFile('4344', 'm.bin', ';', '0')");
    EXPECT_EQ(readFile(f.out / "m.bin"), "ABCD;");
}

TEST(ScriptFiles, PathFunctions) {
    Folders f;
    struct Case {
        std::string expression;
        std::string expected;
    } cases[] = {
        {"db:GetPathFromStr('c:\\x\\y.txt')", "c:\\x\\"},
        {"db:GetPathFromStr('/a/b/c.txt')", ""},
        {"db:GetFileFromStr('a/b/c.tar.gz')", "c.tar"},
        {"db:GetFileFromStr('c:\\x\\y.txt')", "y"},
        {"db:GetFileFromStr('plain')", "plain"},
        {"db:GetFileExtension('a.b/c')", "b/c"},
        {"db:GetFileExtension('abc')", "abc"},
        {"db:GetAbsPathStr('/a/b/../c')", "/a/c"},
        {"db:RemoveFile('/no/such/file')", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call(f.context, c.expression).output, c.expected) << c.expression;
    const fs::path input = f.root / "in";
    fs::create_directories(input / "sub");
    std::ofstream(input / "x.sql") << "";
    std::ofstream(input / "sub" / "y.sql") << "";
    f.context.m_strInputFolder = Vqe::U8CString(input.c_str());
    const Case exists[] = {
        {"db:IsFileExists('', 'x.sql')", "true"},     {"db:IsFileExists('sub', 'y.sql')", "true"},
        {"db:IsFileExists('', 'sub/y.sql')", "true"}, {"db:IsFileExists('', '*.sql')", "true"},
        {"db:IsFileExists('', '.\\.sql')", "true"},  {"db:IsFileExists('', 'x\\..ql')", "true"},
        {"db:IsFileExists('', 'none')", "false"},     {"db:IsFileExists('missing', 'x.sql')", "false"},
    };
    for (const Case& c : exists)
        EXPECT_EQ(Call(f.context, "string(" + c.expression + ")").output, c.expected) << c.expression;
}

TEST(ScriptFiles, WrittenFilesAreTheConvertedObjectsTargets) {
    Folders f;
    NamesKeeper keeper(true);
    ASSERT_TRUE(keeper.Initialize(Vqe::U8CString((f.root / "names").c_str())));
    f.context.set_NamesKeeper(&keeper);
    DB_VERSION_INFO version{};
    version.dbmsType = VQDB_DB_ORA;
    auto source = std::make_shared<CVQDBDatabaseInfo>(version);
    f.context.set_SourceDatabaseInfo(source);
    std::shared_ptr<IVQDBObjectInfo> object;
    ASSERT_GE(source->create_new_object(object, 29), 0);
    int id = 0;
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam<int>(object, "ObjectID", id));
    CVQDBOptionWrapper::SetParam<Vqe::U8CString>(object, "FilePath", Vqe::U8CString((f.root / "src.sql").c_str()));
    f.context.m_nObjectId = id;
    Call(f.context, "db:WriteText2File('t', 'one.txt', '', '1')");
    Call(f.context, "db:WriteXmlFile('<x/>', 'two.xml', '', '1')");
    Call(f.context, "db:WriteHexStrToFile('41', 'three.bin', '', '1')");
    Call(f.context, "db:WriteText2File('t', '../refused.txt', '', '1')");
    const std::string record = keeper.ComposeContent().str();
    // The record writes its paths with backslashes.
    for (const char* name : {"one.txt", "two.xml", "three.bin"})
        EXPECT_NE(record.find(std::string("\\out\\") + name + "\""), std::string::npos) << name << record;
    EXPECT_EQ(record.find("refused.txt"), std::string::npos) << record;
    f.context.set_NamesKeeper(nullptr);
}

} // namespace
} // namespace xsltwrap
