/*
 * Checks the option value lists and named constants through their look-up functions, without
 * touching the tables. A list look-up returns the entry count and points its out argument at the
 * first entry, so the tests index entries from there. A failed look-up must leave the out argument
 * as it was, so the failure tests seed it with a recognisable value first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "values/OptionValueLists.h"

namespace {

TEST(OptionValueLists, LooksListsUpByExactName) {
  struct Case {
    const char* name;
    int count;
    int probe;           // an entry to check
    const char* text;    // its text
    const char* label;   // its label
  };
  const Case cases[] = {
      {"g_CheckValidValues", 2, 1, "Yes", "Yes"},
      {"g_TargetDBType", 44, 22, "Sybase", "Sybase IQ"},
      {"g_TextFilesFormat", 7, 6, "IXF", "PC/IXF"},
      {"g_CheckDefValidValues", 3, 2, "", "Default"},
      {"g_EncodingValidValues", 4, 1, "UTF8", "UTF8_ENC"},
      {"g_TargetMSSQLVersions", 10, 6, "9.x", "2005"},
      {"gSourceViewValidValues", 2, 1, "DBA", "DBA"},
      {"g_MysqlAuthPluginValues", 4, 3, "sha256_password", "sha256_password"},
  };
  for (const Case& c : cases) {
    const _OPTION_VALID_VALUE* first = nullptr;
    ASSERT_EQ(Vqo::GetDefaultValues(c.name, first), c.count) << c.name;
    // Fatal, because the checks below read through the pointer.
    ASSERT_NE(first, nullptr);
    // In these lists an entry's value equals its position: entry 6 of g_TargetMSSQLVersions has
    // value 6, text 9.x and label 2005.
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(first[i].value, i) << c.name;
    EXPECT_STREQ(first[c.probe].text, c.text) << c.name;
    EXPECT_STREQ(first[c.probe].label, c.label) << c.name;
  }
}

TEST(OptionValueLists, UnknownNamesGiveNoListAndLeaveTheOutArgument) {
  const _OPTION_VALID_VALUE sentinel{7, "x", "y"};
  // The text NULL is just an unknown name here; the null pointer is tried separately below.
  for (const char* name : {"NULL", "", "g_checkvalidvalues", "g_HPNONSTOPImportSystem", "g_DataModels",
                           "g_DataInsertIndexes"}) {
    const _OPTION_VALID_VALUE* first = &sentinel;
    EXPECT_EQ(Vqo::GetDefaultValues(name, first), 0) << name;
    EXPECT_EQ(first, &sentinel);
  }
  const _OPTION_VALID_VALUE* first = &sentinel;
  EXPECT_EQ(Vqo::GetDefaultValues(nullptr, first), 0);
}

TEST(OptionValueLists, HoldsFortyTwoDistinctLists) {
  ASSERT_EQ(Vqo::OptionValueListCount(), 42u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < Vqo::OptionValueListCount(); ++i) names.insert(Vqo::OptionValueListName(i));
  // A repeated name would leave the set smaller than 42.
  EXPECT_EQ(names.size(), 42u);
  // Valid indexes run from 0 to 41, and the first one past them gives null.
  EXPECT_EQ(Vqo::OptionValueListName(42), nullptr);
}

TEST(OptionConstants, ResolveByExactName) {
  struct Case {
    const char* name;
    int value;
  };
  const Case known[] = {{"MSSQL_2005", 6},  {"CHDVV_DEFAULT", 2}, {"CLMNNC_UPPER", 2}, {"TDBT_HIRDB", 9},
                        {"UTF16BE_ENC", 2}, {"OFR_WINDOWS", 0},   {"CHDYVV_DEFAULT", 1}, {"CNUI_ALL", 1}};
  for (const Case& c : known) {
    int value = -1;
    EXPECT_TRUE(Vqo::FindOptionConstant(c.name, value)) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  for (const char* name : {"IMPORD_FAST", "ansi_enc", "", "SSL_MODE_VERIFY_CA"}) {
    int value = 42;
    EXPECT_FALSE(Vqo::FindOptionConstant(name, value)) << name;
    EXPECT_EQ(value, 42);
  }
  EXPECT_EQ(Vqo::OptionConstantCount(), 32u);
}

TEST(OptionConstants, GiveTheirNumberAsDecimalText) {
  Vqe::U8CString out("unchanged");
  EXPECT_TRUE(Vqo::GetConstValue("MSSQL_2005", out));
  EXPECT_EQ(out, "6");
  EXPECT_TRUE(Vqo::GetConstValue("TDBST_UNKNOWN", out));
  EXPECT_EQ(out, "0");
  // Reset after the successes, so that the final comparison shows none of the three failures wrote
  // to it.
  out = "unchanged";
  EXPECT_FALSE(Vqo::GetConstValue("IMPORD_FAST", out));
  EXPECT_FALSE(Vqo::GetConstValue("ansi_enc", out));
  EXPECT_FALSE(Vqo::GetConstValue(nullptr, out));
  EXPECT_EQ(out, "unchanged");
}

}  // namespace
