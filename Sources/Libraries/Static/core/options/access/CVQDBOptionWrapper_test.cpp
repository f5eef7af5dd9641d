// Typed access to options: conversions between text and the other value
// types, the fall-back to the defaults set, the traces of every failure and
// the adapters over model objects.
#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "access/CVQDBOptionWrapper.h"
#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInfo.h"
#include "optionhost/OptionsHost.h"
#include "reader/OptionInfo.h"
#include "support/RecordingLog.h"
#include "testing/TestDatabaseInfo.h"

namespace {

using W = CVQDBOptionWrapper;
using Text = Vqe::U8CString;
using morvane::testing::RecordingLog;

// Names that no table row and no object default uses, so that the
// process-wide defaults never answer for them unless a test puts them there.
std::string Unique(const char* name) { return std::string("wrapper_test_") + name; }

TEST(OptionTypeKeys, AreTheMangledNamesEveryDeliverableUses) {
  EXPECT_STREQ(Vqo::OptionTypeKey<bool>(), "b");
  EXPECT_STREQ(Vqo::OptionTypeKey<int>(), "i");
  EXPECT_STREQ(Vqo::OptionTypeKey<unsigned int>(), "j");
  EXPECT_STREQ(Vqo::OptionTypeKey<long>(), "l");
  EXPECT_STREQ(Vqo::OptionTypeKey<unsigned long>(), "m");
  EXPECT_STREQ(Vqo::OptionTypeKey<unsigned long long>(), "y");
  EXPECT_STREQ(Vqo::OptionTypeKey<double>(), "d");
  EXPECT_STREQ(Vqo::OptionTypeKey<Text>(), "N3Vqe9U8CStringE");
  EXPECT_STREQ(Vqo::OptionTypeKey<std::shared_ptr<IVQDBDatabaseSession>>(), "St10shared_ptrI20IVQDBDatabaseSessionE");
  EXPECT_STREQ(Vqo::OptionTypeKey<std::shared_ptr<IVQDBObjectInfo>>(), "St10shared_ptrI15IVQDBObjectInfoE");
  EXPECT_STREQ(Vqo::OptionTypeKey<VQOptionInfo>(), "12VQOptionInfo");
  EXPECT_STREQ(Vqo::OptionTypeKey<DB_VERSION_INFO>(), "15DB_VERSION_INFO");
  EXPECT_STREQ(Vqo::OptionTypeKey<std::shared_ptr<IVQDBDatabaseInfo2>>(), "St10shared_ptrI18IVQDBDatabaseInfo2E");
  EXPECT_STREQ(Vqo::OptionTypeKey<IVQDBOptionSet*>(), "P14IVQDBOptionSet");
  EXPECT_STREQ(Vqo::OptionTypeKey<IVQDBDatabaseInfo2*>(), "P18IVQDBDatabaseInfo2");
}

TEST(OptionConversions, WholeAndFloatingNumbersFromText) {
  struct Case {
    const char* text;
    std::int64_t whole;
  } cases[] = {
      {" -12abc", -12}, {"abc", 0}, {"", 0}, {"+7", 7}, {"4294967297", 4294967297LL},
      {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN}, {"9223372036854775808", INT64_MAX},
      {"-9223372036854775808", INT64_MIN}, {"- 3", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Vqo::ReadWholeNumber(c.text), c.whole) << c.text;
  EXPECT_EQ(Vqo::FromText<int>(" -12abc"), -12);
  EXPECT_EQ(Vqo::FromText<int>("4294967297"), 1);
  EXPECT_EQ(Vqo::FromText<unsigned int>("-1"), 4294967295u);
  EXPECT_EQ(Vqo::FromText<unsigned long>("-1"), 18446744073709551615ul);
  EXPECT_DOUBLE_EQ(Vqo::ReadFloatingNumber(" 2.5e1x"), 25.0);
  EXPECT_DOUBLE_EQ(Vqo::ReadFloatingNumber("-.5"), -0.5);
  EXPECT_DOUBLE_EQ(Vqo::ReadFloatingNumber("inf"), 0.0);
  EXPECT_DOUBLE_EQ(Vqo::ReadFloatingNumber("0x10"), 0.0);
  EXPECT_EQ(Vqo::WriteNumber(2.7), "3");
  EXPECT_EQ(Vqo::WriteNumber(-5L), "-5");
  EXPECT_EQ(Vqo::WriteNumber(18446744073709551615ul), "18446744073709551615");
}

TEST(CVQDBOptionWrapper, TextReadAsFlagsAndNumbers) {
  VQDBOptionSet set;
  struct FlagCase {
    const char* text;
    bool value;
  } flags[] = {{"YES", true}, {"yes", true}, {"1", true}, {" YES", false}, {"true", false}, {"", false},
               {"Y", false},  {"2", false}};
  for (const FlagCase& c : flags) {
    ASSERT_EQ(W::SetOptSetParam<Text>(&set, Unique("A"), Text(c.text)), 0);
    bool value = !c.value;
    EXPECT_TRUE(W::GetOptSetParam<bool>(&set, Unique("A"), value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  W::SetOptSetParam<Text>(&set, Unique("N"), Text(" -12abc"));
  int n = 0;
  EXPECT_TRUE(W::GetOptSetParam<int>(&set, Unique("N"), n));
  EXPECT_EQ(n, -12);
  long l = 0;
  unsigned long long y = 0;
  double d = 0;
  W::SetOptSetParam<Text>(&set, Unique("N"), Text("4294967297"));
  EXPECT_TRUE(W::GetOptSetParam<int>(&set, Unique("N"), n));
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(W::GetOptSetParam<long>(&set, Unique("N"), l));
  EXPECT_EQ(l, 4294967297L);
  EXPECT_TRUE(W::GetOptSetParam<unsigned long long>(&set, Unique("N"), y));
  EXPECT_EQ(y, 4294967297ull);
  W::SetOptSetParam<Text>(&set, Unique("N"), Text("letters"));
  EXPECT_TRUE(W::GetOptSetParam<int>(&set, Unique("N"), n));
  EXPECT_EQ(n, 0);
  W::SetOptSetParam<Text>(&set, Unique("N"), Text("2.5"));
  EXPECT_TRUE(W::GetOptSetParam<double>(&set, Unique("N"), d));
  EXPECT_DOUBLE_EQ(d, 2.5);
  unsigned int u = 0;
  W::SetOptSetParam<Text>(&set, Unique("N"), Text("42"));
  EXPECT_TRUE((W::GetOptSetStrParamT<unsigned int, W::CGetOptSetStrParam>(&set, Unique("N"), u)));
  EXPECT_EQ(u, 42u);
}

TEST(CVQDBOptionWrapper, OtherTypesReadAndWrittenAsText) {
  setlocale(LC_NUMERIC, "C");
  VQDBOptionSet set;
  W::SetOptSetParam<double>(&set, Unique("D"), 2.7);
  Text text;
  EXPECT_TRUE(W::GetOptSetParam<Text>(&set, Unique("D"), text));
  EXPECT_EQ(text, "3");

  W::SetOptSetParam<bool>(&set, Unique("B"), true);
  EXPECT_TRUE(W::GetOptSetParam<Text>(&set, Unique("B"), text));
  EXPECT_EQ(text, "1");
  EXPECT_EQ(W::SetOptSetParam<Text>(&set, Unique("B"), Text("yes")), 0);
  bool b = false;
  EXPECT_TRUE(W::GetOptSetParam<bool>(&set, Unique("B"), b));
  EXPECT_TRUE(b);
  EXPECT_EQ(W::SetOptSetParam<Text>(&set, Unique("B"), Text("2")), 0);
  EXPECT_TRUE(W::GetOptSetParam<bool>(&set, Unique("B"), b));
  EXPECT_FALSE(b);

  struct Typed {
    std::string name;
    Text expected;
  };
  W::SetOptSetParam<int>(&set, Unique("I"), -4);
  W::SetOptSetParam<unsigned int>(&set, Unique("J"), 4000000000u);
  W::SetOptSetParam<long>(&set, Unique("L"), -5000000000L);
  W::SetOptSetParam<unsigned long>(&set, Unique("M"), 18446744073709551615ul);
  for (const Typed& t : {Typed{Unique("I"), "-4"}, Typed{Unique("J"), "4000000000"}, Typed{Unique("L"), "-5000000000"},
                         Typed{Unique("M"), "18446744073709551615"}}) {
    EXPECT_TRUE(W::GetOptSetParam<Text>(&set, t.name, text)) << t.name;
    EXPECT_EQ(text, t.expected) << t.name;
  }
  // Written from text into the type the set holds.
  EXPECT_EQ(W::SetOptSetParam<Text>(&set, Unique("I"), Text("17")), 0);
  int i = 0;
  EXPECT_TRUE(W::GetOptSetParam<int>(&set, Unique("I"), i));
  EXPECT_EQ(i, 17);
  EXPECT_EQ(W::SetOptSetParam<Text>(&set, Unique("D"), Text("-1.4")), 0);
  double d = 0;
  EXPECT_TRUE(W::GetOptSetParam<double>(&set, Unique("D"), d));
  EXPECT_DOUBLE_EQ(d, -1.4);

  // A flag written into a text option is stored as text.
  W::SetOptSetParam<Text>(&set, Unique("E"), Text("x"));
  EXPECT_EQ(W::SetOptSetParam<bool>(&set, Unique("E"), true), 0);
  Vqe::U8CString key;
  EXPECT_TRUE(set.GetOptTypeName(Unique("E").c_str(), key));
  EXPECT_EQ(key, "N3Vqe9U8CStringE");
  EXPECT_TRUE(W::GetOptSetParam<Text>(&set, Unique("E"), text));
  EXPECT_EQ(text, "1");
}

TEST(CVQDBOptionWrapper, ConversionsThatDoNotExistAreTracedAndRefused) {
  VQDBOptionSet set;
  W::SetOptSetParam<long>(&set, Unique("L"), 9L);
  RecordingLog log{0};
  int i = 5;
  EXPECT_FALSE(W::GetOptSetParam<int>(&set, Unique("L"), i));
  EXPECT_EQ(i, 5);
  EXPECT_EQ(log.sink().trace, "\nFAILED to get typed option. Unsupported option type (value type: i)");
  log.sink().clear();
  EXPECT_EQ(W::SetOptSetParam<int>(&set, Unique("L"), 1), 0);
  EXPECT_EQ(log.sink().trace, "\nFAILED to set typed option. Unsupported option type (value type: i)");
  long l = 0;
  EXPECT_TRUE(W::GetOptSetParam<long>(&set, Unique("L"), l));
  EXPECT_EQ(l, 9L);

  // unsigned long long reads as text but is never written from text.
  unsigned long long five = 5;
  ASSERT_EQ(set.SetOptValue(Unique("Y").c_str(), "y", &five), 0);
  Text text;
  log.sink().clear();
  EXPECT_TRUE(W::GetOptSetParam<Text>(&set, Unique("Y"), text));
  EXPECT_EQ(text, "5");
  EXPECT_EQ(W::SetOptSetParam<Text>(&set, Unique("Y"), Text("6")), 0);
  EXPECT_EQ(log.sink().trace, "\nFAILED to set typed option. Unsupported option type (value type: N3Vqe9U8CStringE)");
  EXPECT_EQ(five, 5u);

  // Types without a text form.
  W::SetOptSetParam<Text>(&set, Unique("T"), Text("x"));
  log.sink().clear();
  DB_VERSION_INFO version;
  EXPECT_FALSE(W::GetOptSetParam<DB_VERSION_INFO>(&set, Unique("T"), version));
  EXPECT_EQ(log.sink().trace, "\nFAILED to get str option. Unsupported option type (type: 15DB_VERSION_INFO)");
  log.sink().clear();
  EXPECT_EQ(W::SetOptSetParam<std::shared_ptr<IVQDBObjectInfo>>(&set, Unique("T"), nullptr), 0);
  EXPECT_EQ(log.sink().trace, "\nFAILED to set str option. Unsupported option type (type: St10shared_ptrI15IVQDBObjectInfoE)");
  EXPECT_TRUE(W::GetOptSetParam<Text>(&set, Unique("T"), text));
  EXPECT_EQ(text, "x");
}

TEST(CVQDBOptionWrapper, MissingOptionsNullSetsAndEmptyNames) {
  VQDBOptionSet set;
  RecordingLog log{0};
  int i = 3;
  Text text("kept");
  EXPECT_FALSE(W::GetOptSetParam<int>(&set, Unique("absent"), i));
  EXPECT_FALSE(W::GetOptSetParam<Text>(&set, Unique("absent"), text));
  EXPECT_EQ(log.sink().trace, "");
  EXPECT_EQ(i, 3);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(W::SetOptSetParam<int>(&set, Unique("absent"), 8), 0);
  Vqe::U8CString key;
  EXPECT_TRUE(set.GetOptTypeName(Unique("absent").c_str(), key));
  EXPECT_EQ(key, "i");

  EXPECT_FALSE(W::GetOptSetParam<int>(nullptr, "X", i));
  EXPECT_EQ(W::SetOptSetParam<int>(nullptr, "X", 1), -1);
  EXPECT_EQ(log.sink().trace, "\nFAILED to get option X (pObject is NULL)\nFAILED to set option X (pObject is NULL)");
  log.sink().clear();
  EXPECT_FALSE(W::GetOptSetParam<int>(&set, "", i));
  EXPECT_EQ(W::SetOptSetParam<int>(&set, "", 1), -1);
  EXPECT_EQ(log.sink().trace, "\nFAILED to get option  (result: -4)\nFAILED to set option  (type: i, result: -4)");
}

TEST(CVQDBOptionWrapper, DefaultsAnswerForOptionsASetLacks) {
  IVQDBOptionSet* defaults = GetDefaultsValues();
  ASSERT_NE(defaults, nullptr);
  W::SetOptSetParam<Text>(defaults, Unique("DefaultFlag"), Text("1"));
  W::SetOptSetParam<int>(defaults, Unique("DefaultNumber"), 12);
  VQDBOptionSet set;
  int n = 0;
  EXPECT_TRUE(W::GetOptSetParam<int>(&set, Unique("DefaultNumber"), n));
  EXPECT_EQ(n, 12);

  RecordingLog log{0};
  bool b = false;
  EXPECT_FALSE(W::GetOptSetParam<bool>(&set, Unique("DefaultFlag"), b));
  EXPECT_EQ(log.sink().trace, "\nFAILED to get default value for option " + Unique("DefaultFlag") +
                             " (result: -1)\nFAILED to get typed option. Unsupported option type (value type: b)");
  log.sink().clear();
  EXPECT_TRUE(W::GetOptSetStrParam(&set, Unique("DefaultFlag"), b));
  EXPECT_TRUE(b);
  Text text;
  EXPECT_TRUE(W::GetOptSetParam<Text>(&set, Unique("DefaultFlag"), text));
  EXPECT_EQ(text, "1");
  EXPECT_EQ(log.sink().trace, "");
  // A set gets the option under the key of what is written to it, whatever
  // key the defaults hold it under.
  EXPECT_EQ(W::SetOptSetParam<bool>(&set, Unique("DefaultFlag"), false), 0);
  Vqe::U8CString key;
  EXPECT_TRUE(set.GetOptTypeName(Unique("DefaultFlag").c_str(), key));
  EXPECT_EQ(key, "b");
}

TEST(CVQDBOptionWrapper, ValuesAreChangedInPlaceAndReleasedWithTheirSet) {
  std::weak_ptr<void> watch;
  {
    VQDBOptionSet set;
    W::SetOptSetParam<Text>(&set, Unique("Held"), Text("one"));
    void* first = nullptr;
    ASSERT_EQ(set.GetOptValue(Unique("Held").c_str(), "N3Vqe9U8CStringE", &first), 0);
    W::SetOptSetParam<Text>(&set, Unique("Held"), Text("two"));
    void* second = nullptr;
    ASSERT_EQ(set.GetOptValue(Unique("Held").c_str(), "N3Vqe9U8CStringE", &second), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(*static_cast<Text*>(first), "two");
    watch = set.GetAdoptedOptValue(Unique("Held").c_str());
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

class OwnerTest : public ::testing::Test {
 protected:
  std::shared_ptr<morvane::testing::TestDatabaseInfo> info = std::make_shared<morvane::testing::TestDatabaseInfo>();
};

TEST_F(OwnerTest, AdaptersReachTheOptionSetOfTheirOwner) {
  std::shared_ptr<IVQDBDatabaseInfo2> database = info;
  EXPECT_EQ(W::SetParam<Text>(database, Unique("Name"), Text("YES")), 0);
  Text text;
  EXPECT_TRUE(W::GetParam(database, Unique("Name"), text));
  EXPECT_EQ(text, "YES");
  bool b = false;
  EXPECT_TRUE(W::GetStrParam(database, Unique("Name"), b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(W::GetParam<bool>(database, Unique("Name"), b));
  unsigned int u = 1;
  W::SetParam<Text>(database, Unique("Count"), Text("14"));
  EXPECT_TRUE(W::GetParam<unsigned int>(database, Unique("Count"), u));
  EXPECT_EQ(u, 14u);

  IVQDBOptionSet* plain = info.get();
  EXPECT_EQ(W::SetParam<bool>(plain, Unique("Flag"), true), 0);
  EXPECT_TRUE(W::GetParam<bool>(plain, Unique("Flag"), b));
  IVQDBDatabaseInfo2* raw = info.get();
  EXPECT_TRUE(W::GetParam(raw, Unique("Name"), text));
}

TEST_F(OwnerTest, BodyXmlComesFromTheOwnerAndOnlyAsText) {
  std::shared_ptr<IVQDBDatabaseInfo2> database = info;
  info->body = "<body/>";
  info->bodyResult = 0;
  W::SetParam<Text>(database, "BodyXML", Text("held"));
  RecordingLog log{0};
  Text text;
  EXPECT_TRUE(W::GetParam(database, "BodyXML", text));
  EXPECT_EQ(text, "<body/>");
  Text typed("kept");
  EXPECT_FALSE(W::GetParam<Text>(database, "BodyXML", typed));
  EXPECT_EQ(typed, "kept");
  bool b = false;
  EXPECT_FALSE(W::GetParam<bool>(database, "BodyXML", b));
  info->bodyResult = 1;
  EXPECT_FALSE(W::GetParam(database, "BodyXML", text));
  EXPECT_EQ(log.sink().trace, "");
}

TEST_F(OwnerTest, EmptyOwnersAreTracedWithTheirKey) {
  RecordingLog log{0};
  Text text;
  bool b = false;
  EXPECT_FALSE(W::GetParam(std::shared_ptr<IVQDBDatabaseInfo2>(), "X", text));
  EXPECT_FALSE(W::GetStrParam(std::shared_ptr<IVQDBDatabaseInfo2>(), "X", b));
  EXPECT_EQ(W::SetParam<Text>(std::shared_ptr<IVQDBObjectInfo>(), "X", Text("v")), -1);
  EXPECT_EQ(W::SetParam<bool>(static_cast<IVQDBOptionSet*>(nullptr), "X", true), -1);
  int i = 0;
  EXPECT_FALSE(W::GetParam<int>(std::shared_ptr<IVQDBObjectInfo>(), "X", i));
  EXPECT_EQ(log.sink().trace,
            "\nFAILED to get param. Unsupported object type (type: St10shared_ptrI18IVQDBDatabaseInfo2E)"
            "\nFAILED to get str param. Unsupported object type (type: St10shared_ptrI18IVQDBDatabaseInfo2E)"
            "\nFAILED to set param. Unsupported object type (type: St10shared_ptrI15IVQDBObjectInfoE)"
            "\nFAILED to set param. Unsupported object type (type: P14IVQDBOptionSet)"
            "\nFAILED to get param. Unsupported object type (type: St10shared_ptrI15IVQDBObjectInfoE)");
}

TEST_F(OwnerTest, SharedReferencesAndRecordsAreHeldAsTheirOwnTypes) {
  VQDBOptionSet set;
  std::shared_ptr<IVQDBDatabaseSession> none;
  EXPECT_EQ(W::SetOptSetParam(&set, Unique("Session"), none), 0);
  Vqe::U8CString key;
  EXPECT_TRUE(set.GetOptTypeName(Unique("Session").c_str(), key));
  EXPECT_EQ(key, "St10shared_ptrI20IVQDBDatabaseSessionE");

  VQOptionInfo record;
  record.name = "K";
  record.defaultValue = "v";
  EXPECT_EQ(W::SetOptSetParam(&set, Unique("Record"), record), 0);
  VQOptionInfo read;
  EXPECT_TRUE(W::GetOptSetParam(&set, Unique("Record"), read));
  EXPECT_EQ(read.name, "K");
  EXPECT_EQ(read.defaultValue, "v");

  DB_VERSION_INFO version;
  version.dbmsType = VQDB_DB_ORA;
  EXPECT_EQ(W::SetOptSetParam(&set, Unique("Version"), version), 0);
  DB_VERSION_INFO back;
  EXPECT_TRUE(W::GetOptSetParam(&set, Unique("Version"), back));
  EXPECT_EQ(back, version);
}

}  // namespace
