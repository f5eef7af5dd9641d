#include <gtest/gtest.h>

#include "inimap/IniOptionMap.h"

namespace {

enKRVFOWZDOPTIONS Index(int i) { return static_cast<enKRVFOWZDOPTIONS>(i); }

TEST(IniOptionMap, TurnsAnIndexIntoSectionAndKey) {
  EXPECT_STREQ(Vqo::FindOptionSectionText(Index(80)), "DATA");
  EXPECT_STREQ(Vqo::FindOptionKeyText(Index(80)), "DATETIME_FORMAT");
  EXPECT_EQ(KRVFOWZD_DATA_DATETIME_FORMAT, 80);
  EXPECT_STREQ(Vqo::FindOptionSectionText(KRVFOWZD_OPTIMIZATION_OPTIMIZATION_BY_PERFOMANCE), "OPTIMIZATION");
  EXPECT_STREQ(Vqo::FindOptionSectionText(KRVFOWZD_NOSECTION_EXPORTTABLES), "") << "no section is the empty text";
  EXPECT_EQ(Vqo::SectionOptions().size(), 736u);
}

TEST(IniOptionMap, UnusedAndOutOfRangeIndicesHaveNoPair) {
  for (int i : {207, 521, 539, 739, -1}) {
    EXPECT_EQ(Vqo::FindOptionSectionText(Index(i)), nullptr) << i;
    EXPECT_EQ(Vqo::FindOptionKeyText(Index(i)), nullptr) << i;
  }
}

TEST(IniOptionMap, TextLookupsGiveTheEmptyTextForUnusedIndices) {
  EXPECT_EQ(GetOptionSection(Index(80)), "DATA");
  EXPECT_EQ(GetOptionName(Index(80)), "DATETIME_FORMAT");
  EXPECT_EQ(GetOptionName(Index(11)), "GCMD");
  EXPECT_EQ(GetOptionSection(Index(205)), "HPNONSTOP");
  for (int i : {207, 521, 539, 739}) {
    EXPECT_TRUE(GetOptionSection(Index(i)).IsEmpty()) << i;
    EXPECT_TRUE(GetOptionName(Index(i)).IsEmpty()) << i;
  }
}

TEST(IniOptionMap, RawValueKeysAreExactlyTheTwoClientOptionKeys) {
  EXPECT_TRUE(Vqo::IsOptionWithRawValue("IMPORT_CLIENT_OPTIONS"));
  EXPECT_TRUE(Vqo::IsOptionWithRawValue("BCP_COMMAND_LINE_CUSTOM_PARAMETERS"));
  EXPECT_FALSE(Vqo::IsOptionWithRawValue("import_client_options"));
  EXPECT_FALSE(Vqo::IsOptionWithRawValue(""));
  EXPECT_FALSE(Vqo::IsOptionWithRawValue(nullptr));
  EXPECT_EQ(Vqo::OptionsWithRawValues().size(), 2u);
}

}  // namespace
