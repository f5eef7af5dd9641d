// Copying the options the INI option map names between database infos.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "copy/VQDBCopyOptions.h"
#include "inimap/IniOptionMap.h"
#include "reader/OptionInfo.h"
#include "support/RecordingLog.h"
#include "testing/TestDatabaseInfo.h"

namespace {

using W = CVQDBOptionWrapper;
using Text = Vqe::U8CString;
using morvane::testing::RecordingLog;
using morvane::testing::TestDatabaseInfo;

// The search resumes one character after each match, not after its end, so overlapping matches
// would count too. The trace lines counted here begin with a line feed and hold no other, so they
// cannot overlap.
std::size_t Count(const std::string& text, const std::string& line) {
  std::size_t n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

// Indices whose key is `name`: a key that stands in several sections has
// several indices, and each is copied (or traced) in turn.
std::size_t IndicesOf(const char* name) {
  std::size_t n = 0;
  for (int i = 0; i < 739; ++i) n += GetOptionName(static_cast<enKRVFOWZDOPTIONS>(i)) == name;
  return n;
}

// Names without repetition, which is the number of entries a destination ends up with.
// NamedIndices is larger when a key has several indices.
std::size_t DistinctNames() {
  std::set<std::string> names;
  for (int i = 0; i < 739; ++i) {
    Text name = GetOptionName(static_cast<enKRVFOWZDOPTIONS>(i));
    if (!name.IsEmpty()) names.insert(name.str());
  }
  return names.size();
}

// Counts a repeated name once for each index, as the copy loop visits it. This is the number to
// expect for trace lines.
std::size_t NamedIndices() {
  std::size_t n = 0;
  for (int i = 0; i < 739; ++i) n += !GetOptionName(static_cast<enKRVFOWZDOPTIONS>(i)).IsEmpty();
  return n;
}

// Covers three destination cases: IMPORT_SYSTEM is absent and arrives as text, TEST is held as
// bool and DSN as int, so their texts are converted.
TEST(VQDBCopyOptions, CopiesTheMapsOptionsAsText) {
  TestDatabaseInfo source, destination;
  W::SetOptSetParam<Text>(&source, "IMPORT_SYSTEM", Text("1"));
  W::SetOptSetParam<Text>(&source, "DSN", Text("mydsn"));
  W::SetOptSetParam<int>(&source, "TEST", 1);
  // Held by the source but not named by the map, so the index walk never asks for it.
  W::SetOptSetParam<Text>(&source, "NOT_AN_INI_OPTION", Text("x"));
  // The destination converts into the type it already holds.
  W::SetOptSetParam<bool>(&destination, "TEST", false);
  // Starts at 4 so that a skipped write would show: "mydsn" has no digits and reads as 0.
  W::SetOptSetParam<int>(&destination, "DSN", 4);
  RecordingLog log{0};
  VQDBCopyOptions(&source, &destination);
  Text text;
  EXPECT_TRUE(W::GetOptSetParam<Text>(&destination, "IMPORT_SYSTEM", text));
  EXPECT_EQ(text, "1");
  bool test = false;
  EXPECT_TRUE(W::GetOptSetParam<bool>(&destination, "TEST", test));
  EXPECT_TRUE(test);
  int dsn = 4;
  EXPECT_TRUE(W::GetOptSetParam<int>(&destination, "DSN", dsn));
  EXPECT_EQ(dsn, 0);
  EXPECT_FALSE(destination.IsOptionValid("NOT_AN_INI_OPTION"));
  EXPECT_EQ(destination.Names().size(), 3u);
  EXPECT_EQ(log.sink().trace, "");
}

// Only options the source holds reach the failing write, so the number of lines depends on how
// many indices carry those two names, not on all 739.
TEST(VQDBCopyOptions, ANullDestinationIsTracedForEachOptionTheSourceHolds) {
  TestDatabaseInfo source;
  W::SetOptSetParam<Text>(&source, "IMPORT_SYSTEM", Text("1"));
  W::SetOptSetParam<Text>(&source, "DSN", Text("d"));
  RecordingLog log{0};
  VQDBCopyOptions(&source, nullptr);
  // The type is the mangled name of a pointer to IVQDBDatabaseInfo2: P for pointer, then 18, the
  // length of the class name.
  const std::string line = "\nFAILED to set param. Unsupported object type (type: P18IVQDBDatabaseInfo2)";
  EXPECT_EQ(Count(log.sink().trace, line), IndicesOf("IMPORT_SYSTEM") + IndicesOf("DSN"));
  // Equal sizes prove that the trace holds nothing but repetitions of this line.
  EXPECT_EQ(log.sink().trace.size(), Count(log.sink().trace, line) * line.size());
  EXPECT_EQ(source.Names().size(), 2u);
}

TEST(VQDBCopyINIOptions, CopiesWholeRecords) {
  TestDatabaseInfo source, destination;
  VQOptionInfo record;
  record.name = "IMPORT_SYSTEM";
  record.iniFileSectionName = "COMMON";
  record.defaultValue = "1";
  record.type = DEF_TYPE_UINT;
  W::SetOptSetParam(&source, "IMPORT_SYSTEM", record);
  VQOptionInfo held;
  held.defaultValue = "old";
  W::SetOptSetParam(&destination, "DSN", held);
  // The address of the held record, compared after the copy to tell an overwrite in place from a
  // replacement.
  void* before = nullptr;
  ASSERT_EQ(destination.GetOptValue("DSN", "12VQOptionInfo", &before), 0);

  EXPECT_EQ(VQDBCopyINIOptions(&source, &destination), 739);
  VQOptionInfo copied;
  EXPECT_TRUE(W::GetOptSetParam(&destination, "IMPORT_SYSTEM", copied));
  EXPECT_EQ(copied.defaultValue, "1");
  EXPECT_EQ(copied.iniFileSectionName, "COMMON");
  EXPECT_EQ(copied.type, DEF_TYPE_UINT);
  // A record the destination holds is overwritten in place, with an empty
  // record when the source has none.
  void* after = nullptr;
  ASSERT_EQ(destination.GetOptValue("DSN", "12VQOptionInfo", &after), 0);
  EXPECT_EQ(before, after);
  EXPECT_TRUE(static_cast<VQOptionInfo*>(after)->defaultValue.IsEmpty());
  // Every name of the map gets a record.
  EXPECT_EQ(destination.Names().size(), DistinctNames());
}

// Each named index fails once on the read and once on the write, because the record copy does not
// check first whether the source holds the option. Unnamed indices are skipped before either call.
TEST(VQDBCopyINIOptions, NullInfosAreTracedTwiceForEachNamedIndex) {
  RecordingLog log{0};
  EXPECT_EQ(VQDBCopyINIOptions(nullptr, nullptr), 739);
  EXPECT_EQ(Count(log.sink().trace, "\nFAILED to get param. Unsupported object type (type: P18IVQDBDatabaseInfo2)"),
            NamedIndices());
  EXPECT_EQ(Count(log.sink().trace, "\nFAILED to set param. Unsupported object type (type: P18IVQDBDatabaseInfo2)"),
            NamedIndices());
}

// The source holds IMPORT_SYSTEM as text, so reading it as a record fails and is traced, yet the
// copy still stores the untouched empty record.
TEST(VQDBCopyINIOptions, TextOptionsOfTheSourceAreNotRecords) {
  TestDatabaseInfo source, destination;
  W::SetOptSetParam<Text>(&source, "IMPORT_SYSTEM", Text("1"));
  RecordingLog log{0};
  VQDBCopyINIOptions(&source, &destination);
  EXPECT_NE(log.sink().trace.find("\nFAILED to get str option. Unsupported option type (type: 12VQOptionInfo)"),
            std::string::npos);
  VQOptionInfo copied;
  // Preset so that the empty value below can only come from the stored record.
  copied.defaultValue = "x";
  EXPECT_TRUE(W::GetOptSetParam(&destination, "IMPORT_SYSTEM", copied));
  EXPECT_TRUE(copied.defaultValue.IsEmpty());
}

}  // namespace
