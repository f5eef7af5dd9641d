// Loading a run's options file into the option table and computing the
// options of a target into a database info.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "ini/OptionIniReader.h"
#include "reader/OptionDefaultValues.h"
#include "reader/XMLOptionReader.h"
#include "sections/SectionRules.h"
#include "support/TempDir.h"
#include "support/RecordingLog.h"
#include "testing/OptionTableScope.h"
#include "testing/TestDatabaseInfo.h"

namespace {

using W = CVQDBOptionWrapper;
using Text = Vqe::U8CString;
using morvane::testing::RecordingLog;
using morvane::testing::TempDir;
using morvane::testing::TestDatabaseInfo;

DB_VERSION_INFO Target(std::int64_t type, std::int64_t subType = -1) {
  DB_VERSION_INFO v;
  v.dbmsType = type;
  v.dbmsSubType = subType;
  return v;
}

const std::string kSample = std::string(MORVANE_FIXTURES_DIR) + "/ini/morvane.ini";

class IniLoadTest : public ::testing::Test {
 protected:
  void SetUp() override { g_INIOptionsDefaultMap.options.clear(); }
  void TearDown() override { g_INIOptionsDefaultMap.options.clear(); }

  OptionTableScope m_table;  // put back after TearDown, for the tests that follow

  // The sample file loaded for a target.
  void Load(std::int64_t type, std::int64_t subType = -1) {
    ASSERT_TRUE(reader.ParseIniFile(kSample));
    reader.ReadINIOptions(Target(type, subType));
  }

  static Text Value(TestDatabaseInfo& info, const char* name) {
    Text value("<none>");
    void* held = nullptr;
    if (info.GetOptValue(name, Vqo::TextTypeKey(), &held) == 0) value = *static_cast<Text*>(held);
    return value;
  }

  // What holds on the whole table without rebuilding Compute (its exact
  // sets are written out over a small table below): every stored name has a
  // visible row, and a name that only override rows carry is never stored.
  static void ExpectOnlyVisibleNames(TestDatabaseInfo& info) {
    std::map<std::string, bool> visible;
    for (const VQOptionInfo& r : g_INIOptionsDefaultMap.options) {
      bool& seen = visible[(r.name.IsEmpty() ? r.nameWzd : r.name).str()];
      seen = seen || !r.hidden;
    }
    std::size_t stored = 0;
    for (const std::string& name : info.Names()) {
      if (name == "TargetDB") continue;
      ++stored;
      EXPECT_TRUE(visible[name]) << name << " is stored but has no visible row";
    }
    EXPECT_GT(stored, 100u);
  }

  OptionIniReader reader;
};

TEST_F(IniLoadTest, ValuesAreConvertedByTheTypeOfTheirOption) {
  RecordingLog log{0};
  Load(VQDB_DB_ORA);
  auto& table = g_INIOptionsDefaultMap;
  // Flags: only YES and 1 switch on; an empty value keeps the default.
  EXPECT_EQ(table.GetValue("COMMON", "TEST"), "0");
  EXPECT_EQ(table.GetValue("COMMON", "GENERATE_VERSION_TIMESTAMP"), "0");
  EXPECT_EQ(table.GetValue("COMMON", "PLACE_COMMENTED_SOURCE_END"), "1");
  EXPECT_EQ(table.GetValue("COMMON", "REPLICATION_CONVERT"), "0");
  EXPECT_EQ(table.GetValue("COMMON", "USE_ODBC_FUNCTIONS"), "0");
  // List options take a name of their list; a plain number is ignored.
  EXPECT_EQ(table.GetValue("COMMON", "IMPORT_SYSTEM"), "1");
  EXPECT_EQ(table.GetValue("ORACLE", "LOAD_OPTION"), "1");
  EXPECT_EQ(table.GetValue("COMMON", "IMPORT_ORDER"), "IMPORD_FAST");
  // Texts lose their surrounding double quotes; the DDL folder its backslashes.
  EXPECT_EQ(table.GetValue("ORACLE", "USER"), "scott");
  EXPECT_EQ(table.GetValue("DDL", "TABLES_DDL"), "./out/ddl");
  // Oracle keeps fractions of seconds unless the file says otherwise.
  EXPECT_EQ(table.GetValue("DATA", "DATETIME_FORMAT"), "SYYYY-MM-DD HH24:MI:SS.FF");

  // A key nobody knows is kept for this run only; a known key in a section
  // where it does not belong is ignored.
  const VQOptionInfo* custom = table.GetOption("COMMON", "MY_CUSTOM_KEY");
  ASSERT_NE(custom, nullptr);
  EXPECT_TRUE(custom->iniOnly);
  EXPECT_EQ(custom->defaultValue, "abc");
  EXPECT_EQ(table.GetOption("COMMON", "PORT"), nullptr);

  // What the user should know is traced; passwords never are.
  const std::string& trace = log.sink().trace;
  EXPECT_NE(trace.find("\nOption COMMON.TEST: \"TRUE\" reads as false (only YES or 1 switch a flag on)"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("\nOption COMMON.REPLICATION_CONVERT: \"ON\" reads as false"), std::string::npos);
  EXPECT_EQ(trace.find("GENERATE_VERSION_TIMESTAMP"), std::string::npos);
  EXPECT_NE(trace.find("\nOption COMMON.IMPORT_ORDER: \"1\" is not one of its values and is ignored (the value stays "
                       "\"IMPORD_FAST\"; write one of: Clean, Fast, Ready)"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("\nOption PORT is not read from section COMMON"), std::string::npos);
  EXPECT_EQ(trace.find("s3cr3t"), std::string::npos);
  EXPECT_EQ(trace.find("Mssql_Pa55"), std::string::npos);
  EXPECT_EQ(log.sink().log, "");
}

TEST_F(IniLoadTest, SecretValuesAreMaskedInTraces) {
  XMLOptionReader().ReadOptions();
  // A flag and a list option whose names say they hold secrets.
  VQOptionInfo& flag = g_INIOptionsDefaultMap.SetValue("COMMON", "SAVE_PWD_FLAG", "0");
  flag.type = DEF_TYPE_BOOL;
  VQOptionInfo& listed = *g_INIOptionsDefaultMap.GetOption("ORACLE", "LOAD_OPTION");
  listed.name = "LOAD_SECRET_KEY";
  RecordingLog log{0};
  reader.SetParam("COMMON", "SAVE_PWD_FLAG", "hunter2");
  reader.SetParam("ORACLE", "LOAD_SECRET_KEY", "hunter3");
  EXPECT_EQ(log.sink().trace.find("hunter"), std::string::npos) << log.sink().trace;
  EXPECT_NE(log.sink().trace.find("\"********\" reads as false"), std::string::npos) << log.sink().trace;
  EXPECT_NE(log.sink().trace.find("\"********\" is not one of its values"), std::string::npos) << log.sink().trace;
}

TEST_F(IniLoadTest, TheFileOverridesTheOracleDateTimePreset) {
  TempDir dir;
  ASSERT_TRUE(reader.ParseIniFile(dir.write("x.ini", "[DATA]\nDATETIME_FORMAT=YYYY\n").string()));
  reader.ReadINIOptions(Target(VQDB_DB_ORA));
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("DATA", "DATETIME_FORMAT"), "YYYY");
  g_INIOptionsDefaultMap.options.clear();
  reader.ReadINIOptions(Target(VQDB_DB_MSSQL));
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("DATA", "DATETIME_FORMAT"), "YYYY");
}

// A key written twice loads the value written last into the option table,
// and every other key of its section and of a section header written again
// loads as written, in the target's section and in the general ones.
TEST_F(IniLoadTest, ARepeatedKeyLoadsItsLastValueBesideEveryOtherKeyOfTheFile) {
  TempDir dir;
  RecordingLog log{0};
  ASSERT_TRUE(reader.ParseIniFile(dir.write("x.ini",
                                            "[MARIADB]\nPORT=3307\nPRESERVE_COMMENTS=NO\nPRESERVE_COMMENTS=YES\n"
                                            "[COMMON]\nTEST=1\n[DDL]\nGENERATE_DROP_TABLE=No\n"
                                            "[mariadb]\nHOST=db.local\nport = 3308\n[common]\ntest=0\n")
                                      .string()));
  reader.ReadINIOptions(Target(VQDB_DB_MySQL));
  auto& table = g_INIOptionsDefaultMap;
  EXPECT_EQ(table.GetValue("MARIADB", "PORT"), "3308");
  EXPECT_EQ(table.GetValue("MARIADB", "PRESERVE_COMMENTS"), "1");
  EXPECT_EQ(table.GetValue("MARIADB", "HOST"), "db.local");
  EXPECT_EQ(table.GetValue("COMMON", "TEST"), "0");
  EXPECT_EQ(table.GetValue("DDL", "GENERATE_DROP_TABLE"), "0");
  EXPECT_NE(log.sink().log.find("key PRESERVE_COMMENTS is written 2 times in section [MARIADB] (lines 3 and 4)"),
            std::string::npos)
      << log.sink().log;
  EXPECT_NE(log.sink().log.find("key port is written 2 times in section [MARIADB] (lines 2 and 11); the value on "
                                "line 11 is used."),
            std::string::npos)
      << log.sink().log;
}

TEST_F(IniLoadTest, KeysOutsideSectionsAreNotLoaded) {
  TempDir dir;
  ASSERT_TRUE(reader.ParseIniFile(dir.write("x.ini", "LOOSE=1\n[COMMON]\nTEST=1\n").string()));
  reader.ReadINIOptions(Target(VQDB_DB_MySQL));
  EXPECT_EQ(g_INIOptionsDefaultMap.GetOption("", "LOOSE"), nullptr);
  EXPECT_EQ(g_INIOptionsDefaultMap.GetValue("COMMON", "TEST"), "1");
}

TEST_F(IniLoadTest, FindOptionAndFindOptionNameScanTheMap) {
  EXPECT_TRUE(OptionIniReader::FindOption("COMMON", "TEST"));
  EXPECT_FALSE(OptionIniReader::FindOption("COMMON", "PORT"));
  EXPECT_TRUE(OptionIniReader::FindOptionName("PORT"));
  EXPECT_FALSE(OptionIniReader::FindOptionName("MY_CUSTOM_KEY"));
}

struct TargetCase {
  const char* name;
  std::int64_t type;
  std::int64_t subType;
};

TEST_F(IniLoadTest, ComputeGivesEachTargetItsOptions) {
  const TargetCase cases[] = {
      {"Oracle", VQDB_DB_ORA, -1},
      {"SQL Server", VQDB_DB_MSSQL, -1},
      {"PostgreSQL", VQDB_DB_POSTGRESQL, 0},
      {"MySQL", VQDB_DB_MySQL, -1},
  };
  for (const TargetCase& c : cases) {
    SCOPED_TRACE(c.name);
    g_INIOptionsDefaultMap.options.clear();
    Load(c.type, c.subType);
    auto info = std::make_shared<TestDatabaseInfo>();
    W::SetOptSetParam(info.get(), "TargetDB", Target(c.type, c.subType));
    RecordingLog log{0};
    reader.Compute(info, nullptr);
    EXPECT_EQ(log.sink().trace, "");
    ExpectOnlyVisibleNames(*info);

    // Common sections reach every target with the file's values.
    EXPECT_EQ(Value(*info, "IMPORT_SYSTEM"), "1");
    EXPECT_EQ(Value(*info, "TABLES_DDL"), "./out/ddl");
    EXPECT_EQ(Value(*info, "MY_CUSTOM_KEY"), "abc");
    // The table name of the wizard-only rows is their wizard name.
    EXPECT_NE(Value(*info, "EXPORT_OBJECTS_SUMMARY"), "<none>");
    // Override rows are never stored; SQL Server's terminator is the table's.
    EXPECT_EQ(Value(*info, "STATEMENT_DELIMITER"), c.type == VQDB_DB_MSSQL ? "GO" : ";");
    bool oracle = c.type == VQDB_DB_ORA, mssql = c.type == VQDB_DB_MSSQL, pg = c.type == VQDB_DB_POSTGRESQL,
         my = c.type == VQDB_DB_MySQL;
    EXPECT_EQ(Value(*info, "LOAD_OPTION") == "1", oracle);
    EXPECT_EQ(Value(*info, "DATETIME_FORMAT"),
              oracle ? "SYYYY-MM-DD HH24:MI:SS.FF" : g_INIOptionsDefaultMap.GetValue("DATA", "DATETIME_FORMAT"));
    EXPECT_EQ(Value(*info, "INDEX_FILEGROUP") == "IDX", mssql);
    EXPECT_EQ(Value(*info, "CONVERT_OPENXML_USING_LIBRARY") == "1", pg);
    // Connection keys recur in the sections that apply to every target
    // (ODBC, CACHE, the wizard's): being later in the table, those rows give
    // the database info its value, not the target's own section.
    const VQOptionInfo* lastPwd = nullptr;
    for (const VQOptionInfo& r : g_INIOptionsDefaultMap.options)
      if (r.name == "PWD" && !r.hidden && IsSectionValid(r.iniFileSectionName, c.type, c.subType)) lastPwd = &r;
    ASSERT_NE(lastPwd, nullptr);
    EXPECT_NE(lastPwd->iniFileSectionName, oracle ? "ORACLE" : "MSSQL");
    EXPECT_EQ(Value(*info, "PWD"), lastPwd->defaultValue);
    // PostgreSQL of subtype 0 takes POSTGRE and POSTGRESPRO; the later row
    // in table order wins a shared key.
    if (pg) {
      EXPECT_TRUE(Value(*info, "HOST") == "pg.local" || Value(*info, "HOST") == "pgpro.local");
    }
    if (my) {
      EXPECT_EQ(Value(*info, "HOST"), "my.local");
    }
  }
}

TEST_F(IniLoadTest, ComputeForTheFamiliesWithSectionsOfTheirOwn) {
  Load(VQDB_DB_POSTGRESQL, 2);
  // Postgres Pro, by type or as PostgreSQL of subtype 2: only its own
  // section besides the common ones.
  for (std::uint64_t dbms : {std::uint64_t{129}}) {
    auto info = std::make_shared<TestDatabaseInfo>();
    reader.Compute(info, &dbms);
    ExpectOnlyVisibleNames(*info);
    EXPECT_EQ(Value(*info, "HOST"), "pgpro.local");
    EXPECT_EQ(Value(*info, "CONVERT_OPENXML_USING_LIBRARY"), "<none>");
  }
  auto pgSub2 = std::make_shared<TestDatabaseInfo>();
  W::SetOptSetParam(pgSub2.get(), "TargetDB", Target(VQDB_DB_POSTGRESQL, 2));
  reader.Compute(pgSub2, nullptr);
  EXPECT_EQ(Value(*pgSub2, "HOST"), "pgpro.local");
  EXPECT_EQ(Value(*pgSub2, "CONVERT_OPENXML_USING_LIBRARY"), "<none>");

  std::uint64_t singleStore = 130;
  auto ss = std::make_shared<TestDatabaseInfo>();
  reader.Compute(ss, &singleStore);
  ExpectOnlyVisibleNames(*ss);
  EXPECT_EQ(Value(*ss, "HOST"), g_INIOptionsDefaultMap.GetValue("SINGLESTOREDB", "HOST"));

  // Azure SQL as a number: the SQL Server family asks for type 2.
  std::uint64_t azure = 122;
  auto az = std::make_shared<TestDatabaseInfo>();
  reader.Compute(az, &azure);
  ExpectOnlyVisibleNames(*az);
  EXPECT_EQ(Value(*az, "INDEX_FILEGROUP"), "<none>");
  EXPECT_EQ(Value(*az, "MY_CUSTOM_KEY"), "abc");
}

// Compute over a small table of its own, with what each target must hold
// written out: override rows (hidden) are never stored, not even over a
// visible row of the same name, and the last applicable row of a name wins.
TEST_F(IniLoadTest, ComputeStoresTheApplicableVisibleRowsOnly) {
  struct Row {
    const char* section;
    const char* name;
    const char* nameWzd;
    const char* value;
    bool hidden;
  };
  const Row rows[] = {
      {"COMMON", "A", "", "a1", false},
      {"COMMON", "H", "", "hidden-common", true},
      {"ORACLE", "B", "", "b-oracle", false},
      {"ORACLE", "A", "", "a-oracle-override", true},
      {"MSSQL", "B", "", "b-mssql", false},
      {"MSSQL", "M", "", "m-mssql-override", true},
      {"COMMON", "", "W_FIELD", "w", false},
      {"PostgreSQL", "P", "", "p-postgresql", false},
      {"POSTGRESPRO", "P", "", "p-pro", false},
      {"SINGLESTOREDB", "S", "", "s-singlestore", false},
      {"DATA", "A", "", "a2", false},
      {"DATA", "D", "", "d-override", true},
  };
  using Expected = std::map<std::string, Text>;
  struct Case {
    const char* name;
    std::int64_t type;
    std::int64_t subType;
    bool asNumber;
    Expected expected;
  };
  const Case cases[] = {
      {"Oracle", VQDB_DB_ORA, -1, false,
       {{"A", "a2"}, {"B", "b-oracle"}, {"W_FIELD", "w"}, {"P", "p-pro"}}},
      {"SQL Server", VQDB_DB_MSSQL, -1, false,
       {{"A", "a2"}, {"B", "b-mssql"}, {"W_FIELD", "w"}, {"P", "p-pro"}}},
      // Both PostgreSQL sections apply; the later row gives P.
      {"PostgreSQL", VQDB_DB_POSTGRESQL, 0, false, {{"A", "a2"}, {"W_FIELD", "w"}, {"P", "p-pro"}}},
      {"Postgres Pro", 129, 129, true, {{"A", "a2"}, {"W_FIELD", "w"}, {"P", "p-pro"}}},
      {"SingleStore", 130, 130, true, {{"A", "a2"}, {"W_FIELD", "w"}, {"S", "s-singlestore"}}},
  };
  g_INIOptionsDefaultMap.options.clear();
  for (const Row& r : rows) {
    VQOptionInfo record;
    record.iniFileSectionName = r.section;
    record.name = r.name;
    record.nameWzd = r.nameWzd;
    record.defaultValue = r.value;
    record.hidden = r.hidden;
    g_INIOptionsDefaultMap.options.push_back(record);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = std::make_shared<TestDatabaseInfo>();
    std::uint64_t dbms = static_cast<std::uint64_t>(c.type);
    if (!c.asNumber) W::SetOptSetParam(info.get(), "TargetDB", Target(c.type, c.subType));
    reader.Compute(info, c.asNumber ? &dbms : nullptr);
    Expected held;
    for (const std::string& name : info->Names())
      if (name != "TargetDB") held[name] = Value(*info, name.c_str());
    EXPECT_EQ(held, c.expected);
  }
}

TEST_F(IniLoadTest, AnEmptyDatabaseInfoIsTracedAndGetsNothing) {
  Load(VQDB_DB_MySQL);
  RecordingLog log{0};
  EXPECT_EQ(reader.GetTargetDatabaseVersion(nullptr), DB_VERSION_INFO{});
  EXPECT_EQ(log.sink().trace, "\nFAILED to get param. Unsupported object type (type: St10shared_ptrI18IVQDBDatabaseInfo2E)");
  log.sink().clear();
  std::uint64_t mysql = VQDB_DB_MySQL;
  reader.Compute(nullptr, &mysql);
  const std::string line = "\nFAILED to set param. Unsupported object type (type: St10shared_ptrI18IVQDBDatabaseInfo2E)";
  std::size_t count = 0;
  for (std::size_t at = log.sink().trace.find(line); at != std::string::npos; at = log.sink().trace.find(line, at + 1)) ++count;
  std::size_t stores = 0;
  for (const VQOptionInfo& r : g_INIOptionsDefaultMap.options)
    stores += !r.hidden && IsSectionValid(r.iniFileSectionName, VQDB_DB_MySQL, VQDB_DB_MySQL);
  EXPECT_EQ(count, stores);
  EXPECT_EQ(log.sink().trace.size(), count * line.size());
}

TEST_F(IniLoadTest, ATargetRecordThatCannotBeReadIsTheUnidentifiedOne) {
  auto info = std::make_shared<TestDatabaseInfo>();
  EXPECT_EQ(reader.GetTargetDatabaseVersion(info), DB_VERSION_INFO{});
  DB_VERSION_INFO oracle = Target(VQDB_DB_ORA, 0);
  oracle.majorVersion = 19;
  W::SetOptSetParam(info.get(), "TargetDB", oracle);
  EXPECT_EQ(reader.GetTargetDatabaseVersion(info), oracle);
}

TEST(ReadOption, NeedsTheProfileFunctionsThisPlatformLacks) {
  VQOptionInfo record;
  record.iniFileSectionName = "COMMON";
  record.name = "TEST";
  Text value("kept");
  EXPECT_ANY_THROW(ReadOption(&record, value, "x.ini"));
  record.iniDataType = DEF_TYPE_UINT;
  EXPECT_ANY_THROW(ReadOption(&record, value, "x.ini"));
  record.iniFileSectionName = "";
  ReadOption(&record, value, "x.ini");
  record.iniDataType = 7;
  record.iniFileSectionName = "COMMON";
  ReadOption(&record, value, "x.ini");
  EXPECT_EQ(value, "kept");
}

}  // namespace
