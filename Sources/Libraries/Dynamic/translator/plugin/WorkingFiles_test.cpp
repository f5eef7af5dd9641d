// Names and contents of the development-mode working files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dbms/DBMSTypes.h"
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
