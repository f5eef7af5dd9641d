// The options document of a fixture options file: well-formed for xmllint,
// equal to its golden file, every known option 0 to 738 with a section, the
// excluded columns as Column elements, the project text as option 732, the
// keys the table does not know from 739 on, and no password in the clear.
#include "options/XMLOptionsBuilder.h"

#include "ini/OptionIniReader.h"
#include "inimap/IniOptionMap.h"
#include "reader/OptionDefaultValues.h"
#include "support/TempDir.h"
#include "testing/OptionTableScope.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const std::string kFixtures = MORVANE_FIXTURES_DIR;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class OptionsDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_INIOptionsDefaultMap.options.clear();
        OptionIniReader reader;
        ASSERT_TRUE(reader.ParseIniFile((kFixtures + "/options/morvane.ini").c_str()));
        DB_VERSION_INFO target;
        target.dbmsType = VQDB_DB_ORA;
        reader.ReadINIOptions(target);
    }
    // The next test must not meet this fixture's options document either.
    void TearDown() override { CXMLOptionsBuilder::Clear(); }

    OptionTableScope m_table;
};

TEST_F(OptionsDocument, FixtureGivesItsGoldenDocument)
{
    ASSERT_EQ(CXMLOptionsBuilder::Build("<?XML version=\"1.0\"?><DatabaseInfo><SelectedObjects/></DatabaseInfo>"), 0);
    const std::string xml = CXMLOptionsBuilder::get_Xml();
    EXPECT_STREQ(CXMLOptionsBuilder::get_Errors(), "<Errors></Errors>");

    morvane::testing::TempDir dir;
    const std::string path = (dir / "options.xml").string();
    std::ofstream(path, std::ios::binary) << xml;
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0);

    const std::string golden = ReadFile(kFixtures + "/options/options_document.xml");
    EXPECT_EQ(xml + "\n", golden);

    EXPECT_EQ(xml.find("Tiger"), std::string::npos);
    EXPECT_EQ(xml.find("hidden"), std::string::npos);
    EXPECT_NE(xml.find("name=\"PWD\" value=\"********\""), std::string::npos);
    EXPECT_NE(xml.find("<Option id=\"140\" section=\"DDL\" name=\"EXCLUDED_COLUMNS\" value=\"A, B,,D%x\">"
                       "<Column name=\"A\"/><Column name=\"B\"/><Column name=\"D%x\"/></Option>"),
              std::string::npos);
    EXPECT_NE(xml.find("<Option id=\"732\" section=\"\" name=\"PROJECTFILE\"><DatabaseInfo><SelectedObjects/>"
                       "</DatabaseInfo></Option>"),
              std::string::npos);
    EXPECT_NE(xml.find("<Option id=\"739\" "), std::string::npos);
    EXPECT_EQ(xml.find("<Option id=\"521\""), std::string::npos);
    EXPECT_EQ(xml.find("<Option id=\"539\""), std::string::npos);
    EXPECT_EQ(xml.rfind("<Options>", 0), 0u);
}

TEST_F(OptionsDocument, ProjectTextForms)
{
    struct Case {
        const char* project;
        const char* element;
    };
    const Case cases[] = {
        {"", "<Option id=\"732\" section=\"\" name=\"PROJECTFILE\"></Option>"},
        {"<?xml version=\"1.0\"?>\n<P/>", "<Option id=\"732\" section=\"\" name=\"PROJECTFILE\"><P/></Option>"},
        {"<?xml", "<Option id=\"732\" section=\"\" name=\"PROJECTFILE\"></Option>"},
        {"<Q a='1'/>", "<Option id=\"732\" section=\"\" name=\"PROJECTFILE\"><Q a='1'/></Option>"},
    };
    for (const auto& c : cases) {
        CXMLOptionsBuilder::Build(c.project);
        EXPECT_NE(std::string(CXMLOptionsBuilder::get_Xml()).find(c.element), std::string::npos) << c.project;
    }
    // Without a project text option 732 has no section and is not written.
    CXMLOptionsBuilder::Build(nullptr);
    EXPECT_EQ(std::string(CXMLOptionsBuilder::get_Xml()).find("id=\"732\""), std::string::npos);
}

// Each option shows the value of the first record its section and key (or
// wizard name) find, as the table's own look-up does: a record read again
// later does not win, a wizard name before the key does, and a key the table
// lacks shows an empty value.
TEST_F(OptionsDocument, EachOptionShowsTheFirstRecordThatMatches)
{
    const auto index = static_cast<enKRVFOWZDOPTIONS>(1);
    const Vqe::U8CString section = GetOptionSection(index);
    const Vqe::U8CString name = GetOptionName(index);
    ASSERT_FALSE(section.IsEmpty());
    auto shown = [&] {
        EXPECT_EQ(CXMLOptionsBuilder::Build(nullptr), 0);
        const std::string xml = CXMLOptionsBuilder::get_Xml();
        const std::string head =
            "<Option id=\"1\" section=\"" + section.str() + "\" name=\"" + name.str() + "\" value=\"";
        const std::size_t at = xml.find(head);
        EXPECT_NE(at, std::string::npos);
        if (at == std::string::npos)
            return std::string();
        const std::size_t from = at + head.size();
        return xml.substr(from, xml.find('"', from) - from);
    };
    const std::string first = g_INIOptionsDefaultMap.GetValue(section, name).str();
    EXPECT_EQ(shown(), first);

    VQOptionInfo later;
    later.iniFileSectionName = section;
    later.name = name;
    later.defaultValue = "later";
    g_INIOptionsDefaultMap.options.push_back(later);
    EXPECT_EQ(shown(), first);

    VQOptionInfo byWizardName;
    byWizardName.iniFileSectionName = section;
    byWizardName.name = "SOME_OTHER_KEY";
    byWizardName.nameWzd = name;
    byWizardName.defaultValue = "wizard";
    g_INIOptionsDefaultMap.options.push_front(byWizardName);
    EXPECT_EQ(shown(), "wizard");

    for (VQOptionInfo& record : g_INIOptionsDefaultMap.options)
        if (record.iniFileSectionName == section && (record.name == name || record.nameWzd == name))
            record.iniFileSectionName = "ELSEWHERE";
    EXPECT_EQ(shown(), "");
}

TEST(OptionsDocumentEscaping, ValuesAndColumnNames)
{
    struct Case {
        const char* value;
        const char* written;
    };
    const Case cases[] = {
        {"a&b<c>d'e\"f", "a&amp;b&lt;c&gt;d&apos;e&quot;f"},
        {"x\fy", "xMORVANE_CONTROL_BYTE_0C_REPLACERy"},
        {"x\x10y", "xMORVANE_DATA_LINK_ESCAPE_REPLACERy"},
        {"&amp;", "&amp;amp;"},
        {"100%", "100%"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CXMLOptionsBuilder::EscapeValue(c.value).c_str(), c.written);
}

} // namespace
