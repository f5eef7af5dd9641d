// The option reader over the built-in table, and the look-ups of the option
// table by section and key, wizard name and option index.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "dbms/DBMSTypes.h"
#include "inimap/IniOptionMap.h"
#include "reader/OptionDefaultValues.h"
#include "reader/XMLOptionReader.h"
#include "table/OptionTableResource.h"
#include "testing/OptionTableScope.h"
#include "xml/VQXMLReader.h"

namespace {

class OptionTableTest : public ::testing::Test {
 protected:
  void SetUp() override { g_INIOptionsDefaultMap.options.clear(); }
  void TearDown() override { g_INIOptionsDefaultMap.options.clear(); }

  OptionTableScope m_table;  // put back after TearDown, for the tests that follow

  // One record made by the reader from a single Option element.
  static VQOptionInfo ParseOne(const std::string& element, bool filter = false, std::int64_t type = 0,
                               std::int64_t subType = 0) {
    std::string text = "<Morvane><Options><page name='P'>" + element + "</page></Options></Morvane>";
    XMLOptionReader reader;
    reader.filterByTarget = filter;
    reader.targetType = type;
    reader.targetSubType = subType;
    reader.Open(text.data(), static_cast<int>(text.size()));
    reader.SetCondition("Option", &XMLOptionReader::GetOption, &reader);
    reader.Parse();
    reader.Close();
    EXPECT_EQ(g_INIOptionsDefaultMap.options.size(), 1u);
    VQOptionInfo record = g_INIOptionsDefaultMap.options.back();
    g_INIOptionsDefaultMap.options.clear();
    return record;
  }
};

TEST_F(OptionTableTest, ReadsEveryRowOfTheBuiltInTableInOrder) {
  XMLOptionReader reader;
  EXPECT_FALSE(reader.filterByTarget);
  reader.ReadOptions();
  ASSERT_EQ(g_INIOptionsDefaultMap.options.size(), 860u);
  int hidden = 0, invalid = 0, noKey = 0;
  for (const VQOptionInfo& r : g_INIOptionsDefaultMap.options) {
    hidden += r.hidden;
    invalid += !r.sectionValid;
    noKey += r.name.IsEmpty();
    EXPECT_EQ(r.validValues == nullptr, r.validValuesCount == 0u) << r.name.c_str();
    EXPECT_FALSE(r.iniOnly);
  }
  EXPECT_EQ(hidden, 5);
  EXPECT_EQ(invalid, 0);
  EXPECT_EQ(noKey, 15);

  // The core keeps the Windows default, not the wizard's Linux one.
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("COMMON", "IMPORT_SYSTEM"), "0");
  // A wizard name finds its record as well as the key.
  const VQOptionInfo* delimiter = g_INIOptionsDefaultMap.GetOption("DDL", "STATEMENTDELIMITER");
  ASSERT_NE(delimiter, nullptr);
  EXPECT_EQ(delimiter->name, "STATEMENT_DELIMITER");
  EXPECT_EQ(delimiter->defaultValue, ";");
  for (const VQOptionInfo& r : g_INIOptionsDefaultMap.options) {
    if (r.name == "STATEMENT_DELIMITER") {
      EXPECT_EQ(r.validValues, nullptr);
    }
  }

  // (empty, empty) is the first wizard-only row, as is any index the map
  // does not hold.
  const VQOptionInfo* blank = g_INIOptionsDefaultMap.GetOption("", "");
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->name.IsEmpty());
  EXPECT_TRUE(blank->iniFileSectionName.IsEmpty());
  EXPECT_EQ(g_INIOptionsDefaultMap.GetOption(static_cast<enKRVFOWZDOPTIONS>(207)), blank);

  // By index: DATA/DATETIME_FORMAT.
  const VQOptionInfo* byIndex = g_INIOptionsDefaultMap.GetOption(KRVFOWZD_DATA_DATETIME_FORMAT);
  ASSERT_NE(byIndex, nullptr);
  EXPECT_EQ(byIndex->name, "DATETIME_FORMAT");
  EXPECT_EQ(byIndex->iniFileSectionName, "DATA");
}

TEST_F(OptionTableTest, ReadingTwiceDoublesTheTableAndTheFirstReadWins) {
  XMLOptionReader().ReadOptions();
  XMLOptionReader().ReadOptions();
  ASSERT_EQ(g_INIOptionsDefaultMap.options.size(), 2 * 860u);
  const VQOptionInfo* found = g_INIOptionsDefaultMap.GetOption("DDL", "STATEMENT_DELIMITER");
  std::size_t first = 0;
  while (first < g_INIOptionsDefaultMap.options.size() && &g_INIOptionsDefaultMap.options[first] != found) ++first;
  EXPECT_LT(first, 859u);
}

TEST_F(OptionTableTest, FilteringByTargetMarksTheSectionsOfOtherTargets) {
  XMLOptionReader reader;
  reader.ReadOptions(VQDB_DB_ORA, 0);
  EXPECT_TRUE(reader.filterByTarget);
  const VQOptionInfo* oracle = g_INIOptionsDefaultMap.GetOption("ORACLE", "LOAD_OPTION");
  ASSERT_NE(oracle, nullptr);
  EXPECT_TRUE(oracle->sectionValid);
  const VQOptionInfo* mssql = g_INIOptionsDefaultMap.GetOption("MSSQL", "INDEX_FILEGROUP");
  ASSERT_NE(mssql, nullptr);
  EXPECT_FALSE(mssql->sectionValid);
  EXPECT_TRUE(g_INIOptionsDefaultMap.GetOption("COMMON", "IMPORT_SYSTEM")->sectionValid);
}

// The table is read from the built-in document once a deliverable and copied
// on every later read; each read must still be what walking the document's
// tree element by element makes, the sections judged for the target of that
// read, not of the first.
TEST_F(OptionTableTest, EveryReadEqualsTheTreeWalkOfTheDocumentForItsTarget) {
  struct Target {
    bool filter;
    std::int64_t type, subType;
  };
  const Target targets[] = {{true, VQDB_DB_ORA, 0}, {false, 0, 0}, {true, VQDB_DB_MSSQL, 0},
                            {true, VQDB_DB_POSTGRESQL, 0}, {true, VQDB_DB_ORA, 0}};
  const std::string text = Vqo::ReadOptionTableResource();
  for (const Target& target : targets) {
    SCOPED_TRACE(target.filter ? static_cast<int>(target.type) : -1);
    g_INIOptionsDefaultMap.options.clear();
    XMLOptionReader reader;
    if (target.filter)
      reader.ReadOptions(target.type, target.subType);
    else
      reader.ReadOptions();
    const std::deque<VQOptionInfo> read = g_INIOptionsDefaultMap.options;

    g_INIOptionsDefaultMap.options.clear();
    XMLOptionReader walker;
    walker.filterByTarget = target.filter;
    walker.targetType = target.type;
    walker.targetSubType = target.subType;
    walker.Open(text.data(), static_cast<int>(text.size()));
    walker.SetCondition("Option", &XMLOptionReader::GetOption, &walker);
    walker.Parse();
    walker.Close();
    const std::deque<VQOptionInfo>& walked = g_INIOptionsDefaultMap.options;

    ASSERT_EQ(read.size(), walked.size());
    int invalid = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
      const VQOptionInfo& a = read[i];
      const VQOptionInfo& b = walked[i];
      SCOPED_TRACE(b.name.c_str());
      EXPECT_EQ(a.type, b.type);
      EXPECT_EQ(a.iniDataType, b.iniDataType);
      EXPECT_EQ(a.commandLineName, b.commandLineName);
      EXPECT_EQ(a.name, b.name);
      EXPECT_EQ(a.nameWzd, b.nameWzd);
      EXPECT_EQ(a.iniFileSectionName, b.iniFileSectionName);
      EXPECT_EQ(a.validValues, b.validValues);
      EXPECT_EQ(a.validValuesCount, b.validValuesCount);
      EXPECT_EQ(a.defaultValue, b.defaultValue);
      EXPECT_EQ(a.sectionValid, b.sectionValid);
      EXPECT_EQ(a.iniOnly, b.iniOnly);
      EXPECT_EQ(a.hidden, b.hidden);
      invalid += !a.sectionValid;
    }
    // Each target leaves out the sections of the others.
    EXPECT_EQ(invalid > 0, target.filter);
  }
}

struct RowCase {
  const char* element;
  std::int32_t type;
  const char* defaultValue;
};

TEST_F(OptionTableTest, DefaultsAreStoredInTheNotationOfTheirType) {
  const RowCase cases[] = {
      {"<Option name='A' type='BOOL' default='TRUE'/>", DEF_TYPE_BOOL, "1"},
      {"<Option name='A' type='BOOL' default='true'/>", DEF_TYPE_BOOL, "0"},
      {"<Option name='A' type='BOOL' default=''/>", DEF_TYPE_BOOL, "0"},
      {"<Option name='A' type='BOOL'/>", DEF_TYPE_BOOL, ""},
      {"<Option name='A' type='UINT' default='CHDVV_DEFAULT'/>", DEF_TYPE_UINT, "2"},
      {"<Option name='A' type='UINT' default='IMPORD_FAST'/>", DEF_TYPE_UINT, "IMPORD_FAST"},
      {"<Option name='A' type='UINT' default='1000'/>", DEF_TYPE_UINT, "1000"},
      {"<Option name='A' type='UINT' default='OFR_WINDOWS'/>", DEF_TYPE_UINT, "0"},
      {"<Option name='A' type='UINT' default='IMPORD_CLEAN'/>", DEF_TYPE_UINT, "0"},
      {"<Option name='A' type='UINT' default='DSN_TYPE_USERSYSTEM'/>", DEF_TYPE_UINT, "0"},
      {"<Option name='A' type='BSTR' default='OFR_WINDOWS'/>", DEF_TYPE_BSTR, "OFR_WINDOWS"},
      {"<Option name='A' type='uint' default='CHDVV_DEFAULT'/>", DEF_TYPE_BSTR, "CHDVV_DEFAULT"},
      {"<Option name='A' default='TRUE'/>", DEF_TYPE_BSTR, "TRUE"},
  };
  for (const RowCase& c : cases) {
    VQOptionInfo r = ParseOne(c.element);
    EXPECT_EQ(r.type, c.type) << c.element;
    EXPECT_EQ(r.defaultValue, c.defaultValue) << c.element;
  }
}

TEST_F(OptionTableTest, AttributesOfARow) {
  VQOptionInfo r = ParseOne(
      "<Option nameWzd='NULL' type='BOOL' default='FALSE' IniDataType='UINT' CommandLineName='NULL' "
      "INIFileSectionName='NULL' name='NULL' ValidValues='g_CheckValidValues' Hidden='true'/>");
  EXPECT_TRUE(r.name.IsEmpty());
  EXPECT_TRUE(r.nameWzd.IsEmpty());
  EXPECT_TRUE(r.iniFileSectionName.IsEmpty());
  EXPECT_EQ(r.commandLineName, "NULL");
  EXPECT_EQ(r.iniDataType, DEF_TYPE_UINT);
  EXPECT_NE(r.validValues, nullptr);
  EXPECT_GT(r.validValuesCount, 0u);
  EXPECT_TRUE(r.hidden);

  VQOptionInfo plain = ParseOne("<Option name='X' ValidValues='g_NoSuchList' Hidden='yes'/>");
  EXPECT_EQ(plain.validValues, nullptr);
  EXPECT_EQ(plain.validValuesCount, 0u);
  EXPECT_FALSE(plain.hidden);
  EXPECT_TRUE(plain.sectionValid);

  VQOptionInfo delimiter = ParseOne("<Option name='STATEMENT_DELIMITER' ValidValues='g_CheckValidValues'/>");
  EXPECT_EQ(delimiter.validValues, nullptr);
  EXPECT_EQ(delimiter.validValuesCount, 0u);

  // The section decides sectionValid only when filtering.
  EXPECT_FALSE(ParseOne("<Option name='X' INIFileSectionName='MSSQL'/>", true, VQDB_DB_ORA, 0).sectionValid);
  EXPECT_TRUE(ParseOne("<Option name='X' INIFileSectionName='MSSQL'/>", false).sectionValid);
  EXPECT_TRUE(ParseOne("<Option name='X' INIFileSectionName='COMMON'/>", true, VQDB_DB_ORA, 0).sectionValid);
}

TEST_F(OptionTableTest, CommentedRowsAndMalformedDocumentsGiveNoRecords) {
  std::string text = "<Morvane><Options><!-- <Option name='A'/> --></Options></Morvane>";
  XMLOptionReader reader;
  reader.Open(text.data(), static_cast<int>(text.size()));
  reader.SetCondition("Option", &XMLOptionReader::GetOption, &reader);
  reader.Parse();
  EXPECT_TRUE(g_INIOptionsDefaultMap.options.empty());
}

TEST_F(OptionTableTest, SetValueChangesTheRecordOrAppendsOne) {
  XMLOptionReader().ReadOptions();
  g_INIOptionsDefaultMap.SetValue("DDL", "STATEMENT_DELIMITER", "$$");
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("DDL", "STATEMENT_DELIMITER"), "$$");
  EXPECT_EQ(g_INIOptionsDefaultMap.options.size(), 860u);

  g_INIOptionsDefaultMap.SetValue("MYSECTION", "MYKEY", "v1");
  ASSERT_EQ(g_INIOptionsDefaultMap.options.size(), 861u);
  const VQOptionInfo& added = g_INIOptionsDefaultMap.options.back();
  EXPECT_EQ(added.type, DEF_TYPE_BSTR);
  EXPECT_EQ(added.iniDataType, DEF_TYPE_BSTR);
  EXPECT_TRUE(added.commandLineName.IsEmpty());
  EXPECT_TRUE(added.nameWzd.IsEmpty());
  EXPECT_TRUE(added.sectionValid);
  EXPECT_FALSE(added.iniOnly);
  EXPECT_FALSE(added.hidden);
  g_INIOptionsDefaultMap.SetValue("MYSECTION", "MYKEY", "v2");
  EXPECT_EQ(g_INIOptionsDefaultMap.options.size(), 861u);
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("MYSECTION", "MYKEY"), "v2");
  // Look-ups are exact: no case folding of sections or keys.
  EXPECT_EQ(g_INIOptionsDefaultMap.GetOption("mysection", "MYKEY"), nullptr);
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("NOSECTION", "NOKEY"), "");

  g_INIOptionsDefaultMap.SetValue(KRVFOWZD_DATA_DATETIME_FORMAT, "X");
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("DATA", "DATETIME_FORMAT"), "X");
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue(KRVFOWZD_DATA_DATETIME_FORMAT), "X");
}

}  // namespace
