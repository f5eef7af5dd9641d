/*
 * Checks the section rules and the position table through the public functions, with DBMS types
 * written as plain numbers so that a changed constant or row shows up as a failure. The section
 * tests cover rule matching, the agreement of IsSectionTarget with IsSectionValid, and the common
 * names; the last test covers version records built from a position and a text.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "sections/SectionRules.h"
#include "sections/SectionRulesTable.h"

namespace {

// Becomes the largest 64-bit value, which equals neither 0 nor 1, the subtypes that rules ask for;
// only rules that ignore the subtype can accept it.
constexpr std::uint64_t kNoSubType = static_cast<std::uint64_t>(-1);

TEST(SectionRules, ChooseTheSectionsOfATarget) {
  struct Case {
    const char* section;
    std::uint64_t type;
    std::uint64_t subType;
    bool valid;
  };
  // A name that matches no rule is valid for every target, so "ORACLE " with its trailing space
  // and "ORACL" are expected true for type 2, where "Oracle" is false.
  const Case cases[] = {
      {"ORACLE", 1, kNoSubType, true},
      {"oracle", 1, kNoSubType, true},
      {"Oracle", 2, kNoSubType, false},
      // Beyond ASCII a section's name is folded and normalised as before.
      {"\uFF2F\uFF32\uFF21\uFF23\uFF2C\uFF25", 2, kNoSubType, false},
      {"\uFF4F\uFF52\uFF41\uFF43\uFF4C\uFF45", 1, kNoSubType, true},
      {"ORACLE ", 2, kNoSubType, true},
      {"ORACL", 2, kNoSubType, true},
      {"COMMON", 1, kNoSubType, true},
      {"COMMON", 130, 5, true},
      {"POSTGRESPRO", 1, kNoSubType, true},  // no rule names it
      {"POSTGRESPRO", 129, kNoSubType, true},
      {"ODBC", 2, kNoSubType, false},
      {"CPP", 68, kNoSubType, false},
      {"MSSQL", 2, kNoSubType, true},
      {"MSAZURESQL", 2, kNoSubType, false},
      {"MSAZURESQL", 2, 0, true},
      {"MSAZURESQLWAREHOUSE", 2, 1, true},
      {"MSAZURESQLWAREHOUSE", 2, 0, false},
      {"MariaDB", 5, 1, true},
      {"MARIADB", 45, kNoSubType, false},
      {"MYSQL", 5, 1, true},
      {"POSTGRE", 8, 2, true},
      {"PostgreSQL", 8, kNoSubType, true},
      {"SPLICE_MACHINE", 13, kNoSubType, true},
      {"Splice Machine", 13, kNoSubType, true},
      {"HPNONSTOP", 31, kNoSubType, true},
      {"VERTICA_ANALYTIC_DATABASE", 32, kNoSubType, true},
      {"VerticaAnalyticDatabase", 1, kNoSubType, false},
      {"SQLWindows", 74, kNoSubType, true},
      {"CACHE", 38, kNoSubType, true},
      {"CACHE", 1, kNoSubType, false},
      {"AMAZON_AURORA", 1, kNoSubType, true},
      {"", 1, kNoSubType, true},
      {"_WZD_COMMON", 2, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSectionValid(c.section, c.type, c.subType), c.valid)
        << c.section << " T=" << c.type << " S=" << static_cast<std::int64_t>(c.subType);
  }
}

// The two functions differ only when no rule is found, so they must agree on every name in the
// table.
TEST(SectionRules, TargetSectionsAreTheNamedOnesThatApply) {
  const std::uint64_t targets[][2] = {{1, kNoSubType}, {2, kNoSubType}, {2, 0}, {2, 1}, {5, 1}, {8, 2}, {60, 0}};
  for (std::size_t i = 0; i < Vqo::kSectionRuleCount; ++i) {
    const char* name = Vqo::kSectionRules[i].name;
    for (const auto& t : targets) EXPECT_EQ(IsSectionTarget(name, t[0], t[1]), IsSectionValid(name, t[0], t[1])) << name;
  }
  for (const char* unnamed : {"COMMON", "POSTGRESPRO", "JAVASCRIPT", ""}) {
    EXPECT_FALSE(IsSectionTarget(unnamed, 1, kNoSubType)) << unnamed;
    EXPECT_TRUE(IsSectionValid(unnamed, 1, kNoSubType)) << unnamed;
  }
}

// Names are upper-cased but not trimmed, hence "COMMON " is refused.
TEST(SectionRules, CommonSectionsIgnoreCase) {
  for (const char* s : {"_wzd_common", "Data", "cache", "ODBC", "DATA_MIGRATOR", "_WZD_SOURCE_DB2", "unix"})
    EXPECT_TRUE(IsSectionCommon(s)) << s;
  for (const char* s : {"ORACLE", "POSTGRESPRO", "", "COMMON "}) EXPECT_FALSE(IsSectionCommon(s)) << s;
}

TEST(GetTargetDbmsInfo, BuildsTheVersionRecordOfAPosition) {
  struct Case {
    std::uint32_t position;
    const char* version;
    std::int64_t type, subType, major, minor;
  };
  // "10" has no dot, so its minor text is empty and reads as 0; ".5" has an empty major text, so
  // both numbers stay -1. In " 7.2b" the leading space is skipped and reading stops at the b,
  // giving 7 and 2.
  const Case cases[] = {
      {14, "", 5, -1, -1, -1},     {42, "12.4", 8, 2, 12, 4},  {0, "10", 2, -1, 10, 0},
      {44, "9.1", 60, -1, 9, 1},   {1, "15.x", 2, 2, 15, 0},   {43, " 7.2b", 14, -1, 7, 2},
      {28, ".5", 60, -1, -1, -1},  {22, "16.0", 4, 3, 16, 0},  {4000000000u, "-3.1", 60, -1, -3, 1},
  };
  for (const Case& c : cases) {
    // Starts with 1 in every field, so that a field the call failed to overwrite would differ from
    // the expected record.
    DB_VERSION_INFO info{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    GetTargetDbmsInfo(c.position, c.version, &info);
    DB_VERSION_INFO expected;  // fields from the fifth on stay unset
    expected.dbmsType = c.type;
    expected.dbmsSubType = c.subType;
    expected.majorVersion = c.major;
    expected.minorVersion = c.minor;
    EXPECT_EQ(info, expected) << c.position << " " << c.version;
    EXPECT_EQ(info.secondDbmsType, 60);
  }
  GetTargetDbmsInfo(0, "1.0", nullptr);  // no record to fill: nothing happens
}

}  // namespace
