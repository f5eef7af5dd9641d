// The process-wide defaults: filled from the option table for a target,
// with the object-level options, and the target's override rows applied to
// the table only.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "defaults/DefaultValues.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "optionhost/OptionsHost.h"
#include "reader/OptionDefaultValues.h"
#include "sections/SectionRules.h"
#include "support/RecordingLog.h"
#include "testing/OptionTableScope.h"

namespace {

using W = CVQDBOptionWrapper;
using Text = Vqe::U8CString;

DB_VERSION_INFO Target(std::int64_t type, std::int64_t subType = -1) {
  DB_VERSION_INFO v;
  v.dbmsType = type;
  v.dbmsSubType = subType;
  return v;
}

class DefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { g_INIOptionsDefaultMap.options.clear(); }
  void TearDown() override { g_INIOptionsDefaultMap.options.clear(); }

  OptionTableScope m_table;  // put back after TearDown, for the tests that follow

  static Text Default(const char* name) {
    Text value("<none>");
    void* held = nullptr;
    if (GetDefaultsValues()->GetOptValue(name, Vqo::TextTypeKey(), &held) == 0) value = *static_cast<Text*>(held);
    return value;
  }
};

TEST_F(DefaultsTest, NothingIsKnownBeforeLoading) {
  // Only meaningful in a process that has not loaded options yet, as each
  // test runs under CTest.
  if (!GetDefaultsValues()->IsEmpty()) GTEST_SKIP() << "defaults were loaded earlier in this process";
  VQDBOptionSet set;
  int status = 0;
  Text text("kept");
  EXPECT_FALSE(W::GetOptSetParam<int>(&set, "ConvertStatus", status));
  EXPECT_FALSE(W::GetOptSetParam<Text>(&set, "IMPORT_SYSTEM", text));
  EXPECT_EQ(text, "kept");
}

TEST_F(DefaultsTest, OracleTargetTakesTheLastApplicableRowOfEachKey) {
  bool fresh = GetDefaultsValues()->IsEmpty();
  ReadDefaultOptions(Target(VQDB_DB_ORA));
  ASSERT_EQ(g_INIOptionsDefaultMap.options.size(), 860u);
  // Each key's default is its last row whose section applies to Oracle.
  std::map<std::string, Text> expected;
  for (const VQOptionInfo& r : g_INIOptionsDefaultMap.options)
    if (!r.hidden && !r.name.IsEmpty() && IsSectionValid(r.iniFileSectionName, VQDB_DB_ORA, -1))
      expected[r.name.str()] = r.defaultValue;
  for (const char* fixed : {"DATABASE_PRJ", "CHARSET", "Nullable", "Exclude", "MULTIPROCESSING",
                            "REPLACE_NON_EN_SYMBOLS", "CONVERT_CLUSTERED_INDEX_TO", "GENERATE_IDENTITY_IF_PK",
                            "NOT_GENERATE_INDEX", "INDEXES_TABLESPACE", "TableName"})
    expected.erase(fixed);
  for (const auto& [name, value] : expected) EXPECT_EQ(Default(name.c_str()), value) << name;

  // LOAD_OPTION stands in ORACLE, DB2 and HIRDB; the Oracle row's symbolic
  // default is stored as its number.
  EXPECT_EQ(Default("LOAD_OPTION"), "0");
  EXPECT_EQ(Default("IMPORT_SYSTEM"), "0");
  EXPECT_EQ(Default("STATEMENT_DELIMITER"), ";");
  // DATABASE_PRJ has a row too; the object-level value is the one kept.
  EXPECT_EQ(Default("DATABASE_PRJ"), "");
  if (fresh) {
    // Only the SQL Server sections hold INDEX_FILEGROUP.
    EXPECT_EQ(Default("INDEX_FILEGROUP"), "<none>");
  }
}

TEST_F(DefaultsTest, ObjectLevelDefaultsAnswerObjectsThatNeverSetThem) {
  ReadDefaultOptions(Target(VQDB_DB_MSSQL));
  VQDBOptionSet object;
  int status = 0;
  EXPECT_TRUE(W::GetOptSetParam<int>(&object, "ConvertStatus", status));
  EXPECT_EQ(status, -1);
  bool dirty = false;
  EXPECT_TRUE(W::GetOptSetParam<bool>(&object, "Dirty", dirty));
  EXPECT_TRUE(dirty);
  Text text;
  EXPECT_TRUE(W::GetOptSetParam<Text>(&object, "DBObjectStatus", text));
  EXPECT_EQ(text, "VALID");
  EXPECT_TRUE(W::GetOptSetParam<Text>(&object, "Nullable", text));
  EXPECT_EQ(text, "2");
  std::shared_ptr<IVQDBObjectInfo> parent;
  EXPECT_TRUE(W::GetOptSetParam(&object, "Parent", parent));
  EXPECT_EQ(parent, nullptr);
  std::shared_ptr<IVQDBDatabaseSession> session;
  EXPECT_TRUE(W::GetOptSetParam(&object, "DatabaseInfo", session));
  long convertTime = 1;
  EXPECT_TRUE(W::GetOptSetParam<long>(&object, "ConvertTime", convertTime));
  EXPECT_EQ(convertTime, 0);
  unsigned long rows = 1;
  EXPECT_TRUE(W::GetOptSetParam<unsigned long>(&object, "RowsCount", rows));
  EXPECT_EQ(rows, 0u);
  int extension = 1;
  EXPECT_TRUE(W::GetOptSetParam<int>(&object, "TypeExtension", extension));
  EXPECT_EQ(extension, 0);
  bool ansi = true;
  EXPECT_TRUE(W::GetOptSetParam<bool>(&object, "IsAnsi", ansi));
  EXPECT_FALSE(ansi);
}

struct OverrideCase {
  std::int64_t type;
  const char* delimiter;
};

TEST_F(DefaultsTest, OverrideRowsChangeTheTableButNotTheDefaultsSet) {
  const OverrideCase cases[] = {
      {VQDB_DB_MSSQL, "GO"}, {VQDB_DB_SYBASE, "GO"}, {VQDB_DB_PERVASIVE, "#"}, {VQDB_DB_ORA, ";"}, {60, ";"},
  };
  for (const OverrideCase& c : cases) {
    g_INIOptionsDefaultMap.options.clear();
    morvane::testing::RecordingLog log{0};
    ReadDefaultOptions(Target(c.type));
    EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("DDL", "STATEMENT_DELIMITER"), c.delimiter) << c.type;
    EXPECT_EQ(Default("STATEMENT_DELIMITER"), ";") << c.type;
    // The override rows themselves keep their own value.
    EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("MSSQL", "STATEMENT_DELIMITER"), "GO");
    bool traced = log.sink().trace.find("STATEMENT_DELIMITER") != std::string::npos;
    EXPECT_EQ(traced, std::string(c.delimiter) != ";") << log.sink().trace;
  }
  g_INIOptionsDefaultMap.options.clear();
  morvane::testing::RecordingLog log{0};
  ReadDefaultOptions(Target(VQDB_DB_MSSQL));
  EXPECT_EQ(log.sink().trace,
            "\nDefault of option DDL.STATEMENT_DELIMITER for the target MSSQL: \"GO\" (the process-wide defaults keep "
            "\";\")");
}

TEST_F(DefaultsTest, FillDefaultsReadsAnUnfilteredTableWhenThereIsNone) {
  FillDefaults();
  ASSERT_EQ(g_INIOptionsDefaultMap.options.size(), 860u);
  for (const VQOptionInfo& r : g_INIOptionsDefaultMap.options) EXPECT_TRUE(r.sectionValid);
  // Unfiltered, the last section of a key wins whatever it is.
  EXPECT_EQ(Default("PORT"), g_INIOptionsDefaultMap.GetValue("VERTICA_ANALYTIC_DATABASE", "PORT"));
}

// A fixture that reads another run's options inside a scope leaves the
// defaults as it found them: empty stays empty, and a filled set is filled
// again from the table put back, not left with the fixture's values.
TEST(OptionTableScopeTest, PutsTheDefaultsBackAsItFoundThem) {
  OptionTableScope outer;
  auto defaultOf = [](const char* name) {
    Text value("<none>");
    void* held = nullptr;
    if (GetDefaultsValues()->GetOptValue(name, Vqo::TextTypeKey(), &held) == 0) value = *static_cast<Text*>(held);
    return value.str();
  };
  ForgetDefaults();
  g_INIOptionsDefaultMap.options.clear();
  {
    OptionTableScope inner;
    ReadDefaultOptions(Target(VQDB_DB_ORA));
    ASSERT_FALSE(GetDefaultsValues()->IsEmpty());
  }
  EXPECT_TRUE(GetDefaultsValues()->IsEmpty());
  EXPECT_TRUE(g_INIOptionsDefaultMap.options.empty());

  ReadDefaultOptions(Target(VQDB_DB_MSSQL));
  const std::string mssql = defaultOf("MAX_ERRORS");
  {
    OptionTableScope inner;
    g_INIOptionsDefaultMap.options.clear();
    ReadDefaultOptions(Target(VQDB_DB_ORA));
    ASSERT_NE(defaultOf("MAX_ERRORS"), mssql) << "the two targets must differ for this test to show anything";
  }
  EXPECT_EQ(defaultOf("MAX_ERRORS"), mssql);
  EXPECT_EQ(defaultOf("ConvertStatus"), "<none>") << "object defaults keep their own types";
  int status = 0;
  EXPECT_TRUE(W::GetOptSetParam<int>(GetDefaultsValues(), "ConvertStatus", status));
  EXPECT_EQ(status, -1);
}

}  // namespace
