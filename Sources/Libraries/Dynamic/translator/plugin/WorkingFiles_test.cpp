// Names and contents of the development-mode working files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <algorithm>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "objects/ObjectInfo.h"
#include "plugin/VQDBSQLTranslator.h"
#include "testing/TranslatorTesting.h"

using translator::testing::Database;

namespace {

struct Named {
    CVQDBSQLTranslator translator;
    Named(const char* folder, const char* query, std::int64_t start = 0)
    {
        translator.set_SourceDatabaseInfo(Database(VQDB_DB_ORA, 12, 1));
        translator.set_TargetDatabaseInfo(Database(VQDB_DB_POSTGRESQL));
        translator.set_DevelopmentFolder(folder);
        translator.set_QueryName(query);
        translator.set_TranslatorStartStageNumber(start);
    }
};

std::string Read(const std::filesystem::path& path)
{
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

} // namespace

TEST(WorkingFiles, NamesCarryDirectionsStageNumbersAndSuffixes)
{
    Named dev("/dev///", "proc1");
    EXPECT_EQ(dev.translator.GetFileName(3, "IDR_XSLT_TEST"),
              "/dev/translator/proc1 Oracle 12.1 - PostgreSQL #00003 IDR_XSLT_TEST");
    EXPECT_EQ(dev.translator.get_XmlSourceFileName(), "/dev/translator/proc1 Oracle 12.1 - PostgreSQL #00000 Input.xml");
    Named later("/dev", "proc1", 100);
    EXPECT_EQ(later.translator.get_XmlTargetFileName(),
              "/dev/translator/proc1 Oracle 12.1 - PostgreSQL #00199 Output.xml");
    Named empty("", "p");
    EXPECT_EQ(empty.translator.GetFileName(1, "S").str().rfind("/translator/p ", 0), 0u);
    // A query name cannot take the dumps out of the development folder.
    Named escaping("/dev", "../../etc/x");
    const std::string name = escaping.translator.GetFileName(1, "S").str();
    EXPECT_EQ(name.rfind("/dev/translator/", 0), 0u) << name;
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    EXPECT_EQ(name.find('/', std::string("/dev/translator/").size()), std::string::npos) << name;
}

TEST(WorkingFiles, JavaFileNames)
{
    CVQDBSQLTranslator translator;
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"my_file-name.java", "myFileName.java"}, {"a-1b", "a_1b"}, {"1-b", "_1b"},
                 {"dir/sub/my_name", "dir/sub/myName"}, {"", ""}};
    for (const auto& c : cases) {
        Vqe::U8CString name = c.in;
        translator.NormalizeJavaFileName(name);
        EXPECT_EQ(name, c.out) << c.in;
    }
}

TEST(WorkingFiles, SaveWritesTheTreeAndItsText)
{
    auto folder = std::filesystem::temp_directory_path() / ("translator-save-" + std::to_string(getpid()));
    Named named(folder.c_str(), "q");
    xmlDocPtr doc = xmlReadMemory("<SQL><a>SELECT </a><b>1</b></SQL>", 34, nullptr, "UTF-8", XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    named.translator.Save(Vqe::XmlDocument(doc), folder / "deep" / "base");
    EXPECT_EQ(Read(folder / "deep" / "base.sql"), "SELECT 1");
    EXPECT_EQ(Read(folder / "deep" / "base.xml").rfind("<SQL><a>SELECT </a>", 0), 0u);
    xmlFreeDoc(doc);
    xmlDocPtr empty = xmlReadMemory("<SQL/>", 6, nullptr, "UTF-8", XML_PARSE_NONET);
    named.translator.Save(Vqe::XmlDocument(empty), folder / "empty");
    EXPECT_TRUE(std::filesystem::exists(folder / "empty.sql"));
    EXPECT_EQ(Read(folder / "empty.sql"), "");
    xmlFreeDoc(empty);
    std::filesystem::remove_all(folder);
}

namespace {

// A source that knows one object, the one being converted.
struct SourceWithObject : morvane::testing::TestDatabaseInfo {
    std::shared_ptr<IVQDBObjectInfo> object;
    int id = 0;
    int get_ObjectId(int wanted, std::shared_ptr<IVQDBObjectInfo>& out) override
    {
        if (wanted != id || !object)
            return -1;
        out = object;
        return 0;
    }
};

} // namespace

// A WPF view-model conversion in development mode: the run's working files
// take the object's new name, the target extension as the object stores it.
TEST(WorkingFiles, ViewModelConversionsRenameTheirWorkingFiles)
{
    const auto folder = std::filesystem::temp_directory_path() / ("translator-vm-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    auto source = std::make_shared<SourceWithObject>();
    source->version.dbmsType = VQDB_DB_PBScripts;
    source->id = 5;
    source->object = std::make_shared<CPlainObjectInfo>();
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(source->object.get(), "TargetExt", "viewmodel");
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(source.get(), "UI_TYPE", "wpf");
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(source.get(), "DESIGN_PATTERN", "Mvvm");

    CVQDBSQLTranslator translator;
    translator.set_SourceDatabaseInfo(source);
    translator.set_TargetDatabaseInfo(Database(VQDB_DB_CS));
    ASSERT_EQ(translator.Init("<Settings><Options/></Settings>"), 0);
    translator.set_TranslatorDevelopmentMode(true);
    translator.set_DevelopmentFolder(folder.c_str());
    translator.set_QueryName("w_main");
    translator.set_ConvertingFilePath("/src/w_main.srw");
    translator.set_ObjectId(5);
    translator.set_SourceSQLTree("<SQL>x</SQL>");
    ASSERT_EQ(translator.Translate(nullptr, nullptr), 0);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "translator"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // The query name inside the PowerBuilder name part "w_main_srw" is what
    // takes the new name.
    EXPECT_EQ(names, (std::vector<std::string>{"PROFILER.txt",
                                               "w_main_srwviewmodel_srw PBScripts - CS #00000 Input.xml.sql",
                                               "w_main_srwviewmodel_srw PBScripts - CS #00000 Input.xml.xml",
                                               "w_main_srwviewmodel_srw PBScripts - CS #00099 Output.xml.sql",
                                               "w_main_srwviewmodel_srw PBScripts - CS #00099 Output.xml.xml"}));
    std::filesystem::remove_all(folder);
}

// ASP to ASP.NET: the object's VB part reaches the stylesheets as a local
// conversion variable.
TEST(WorkingFiles, AspRunsHandTheVbPartToTheContext)
{
    auto source = Database(VQDB_DB_ASP);
    CVQDBOptionWrapper::SetOptSetParam<Vqe::U8CString>(source.get(), "7VBPart", "Dim x As Integer");
    CVQDBSQLTranslator translator;
    translator.set_SourceDatabaseInfo(source);
    translator.set_TargetDatabaseInfo(Database(VQDB_DB_ASPNET));
    ASSERT_EQ(translator.Init("<Settings><Options/></Settings>"), 0);
    translator.set_ObjectId(7);
    translator.set_SourceSQLTree("<SQL>x</SQL>");
    ASSERT_EQ(translator.Translate(nullptr, nullptr), 0);
    EXPECT_EQ(translator.Context().GetVariable("VBPart_MORVA_VAR_DEL_7_Source", "VBPart_MORVA_VAR_DEL_7"),
              "Dim x As Integer");

    // Another pair of languages leaves the variable alone.
    CVQDBSQLTranslator other;
    other.set_SourceDatabaseInfo(source);
    other.set_TargetDatabaseInfo(Database(VQDB_DB_CS));
    other.Init("<Settings><Options/></Settings>");
    other.set_ObjectId(7);
    other.set_SourceSQLTree("<SQL>x</SQL>");
    other.Translate(nullptr, nullptr);
    EXPECT_EQ(other.Context().GetVariable("VBPart_MORVA_VAR_DEL_7_Source", "VBPart_MORVA_VAR_DEL_7"), "");
}
