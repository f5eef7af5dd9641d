// The parse run's flag and number options are found wherever the run keeps
// them: the info's own value (typed, as text or as another number type) or
// the run-wide defaults.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "defaults/DefaultValues.h"
#include "plugin/DatabaseInfoSettings.h"
#include "testing/FakeDatabaseInfo.h"
#include "testing/GrammarTesting.h"

namespace {

using vqparser::testing::FakeDatabaseInfo;

// Both tests call this before reading: GetFlagOrNumber turns to the run-wide defaults when the
// info's own set answers 1, so the expected values depend on these being loaded.
void LoadTableDefaults()
{
    DB_VERSION_INFO target;
    target.dbmsType = VQDB_DB_POSTGRESQL;
    target.dbmsSubType = 0;
    ReadDefaultOptions(target);
}

TEST(ParserOptionReads, AnInfoWithoutTheOptionsTakesTheTableDefaults)
{
    // Declared ahead of the loading, so the empty trace expected at the end covers that step as
    // well as the reads.
    morvane::testing::RecordingLog capture{255};
    LoadTableDefaults();
    DatabaseInfoSettings settings(std::make_shared<FakeDatabaseInfo>());

    // The preset differs from the expected 4, so a read that returns true without writing the
    // value still fails.
    int32_t tabWidth = -7;
    EXPECT_TRUE(settings.GetInt("COBOL_TAB_WIDTH", tabWidth));
    EXPECT_EQ(tabWidth, 4);
    // "Default" (2) is not an on-value of a flag.
    bool quoted = true;
    EXPECT_TRUE(settings.GetBool("ANSI_QUOTED_IDENTIFIERS", quoted));
    EXPECT_FALSE(quoted);
    // A default held typed is read as it is.
    bool child = true;
    EXPECT_TRUE(settings.GetBool("MORV_CHILD", child));
    EXPECT_FALSE(child);

    // Absent everywhere: nothing read, the caller's preset stays.
    bool assessor = true;
    EXPECT_FALSE(settings.GetBool("AssessorIsParent", assessor));
    EXPECT_TRUE(assessor);
    // GetInt reads into a local and copies it out only on success, which is what keeps the 9 here.
    int32_t type = 9;
    EXPECT_FALSE(settings.GetInt("CONVERTED_OBJECT_TYPE", type));
    EXPECT_EQ(type, 9);
    // The two reads that found nothing must not have logged anything either.
    EXPECT_EQ(capture.sink().trace, "");
}

TEST(ParserOptionReads, ValuesHeldAsTextOrAnotherNumberTypeAreFound)
{
    morvane::testing::RecordingLog capture{255};
    LoadTableDefaults();
    auto info = std::make_shared<FakeDatabaseInfo>();
    // The settings share ownership of this info, so values stored through info later are seen
    // without building new settings.
    DatabaseInfoSettings settings(info);

    struct IntCase {
        const char* what;
        void (*store)(FakeDatabaseInfo&);
        int32_t expected;
    };
    // No case expects 4, the table default, so a read that missed the info's own value would show.
    // The cases share one info, so each store has to displace the one before: if the int 8 stayed
    // held, the unsigned int case would read 8 instead of 2.
    const IntCase ints[] = {
        {"int", [](FakeDatabaseInfo& i) { i.SetOption<int>("COBOL_TAB_WIDTH", 8); }, 8},
        {"text", [](FakeDatabaseInfo& i) { i.SetText("COBOL_TAB_WIDTH", "8"); }, 8},
        {"unsigned int", [](FakeDatabaseInfo& i) { i.SetOption<unsigned int>("COBOL_TAB_WIDTH", 2); }, 2},
        {"long", [](FakeDatabaseInfo& i) { i.SetOption<long>("COBOL_TAB_WIDTH", 6); }, 6},
        {"unsigned long", [](FakeDatabaseInfo& i) { i.SetOption<unsigned long>("COBOL_TAB_WIDTH", 3); }, 3},
        {"bool", [](FakeDatabaseInfo& i) { i.SetOption<bool>("COBOL_TAB_WIDTH", true); }, 1},
    };
    for (const auto& c : ints) {
        c.store(*info);
        int32_t value = -7;
        EXPECT_TRUE(settings.GetInt("COBOL_TAB_WIDTH", value)) << c.what;
        EXPECT_EQ(value, c.expected) << c.what;
    }

    struct FlagCase {
        const char* what;
        void (*store)(FakeDatabaseInfo&);
        bool expected;
    };
    // The default of this flag reads as false, so the cases expecting true are the ones that prove
    // the info's value was used. The long 2 must give false, although a plain C++ conversion to
    // bool would make it true.
    const FlagCase flags[] = {
        {"bool", [](FakeDatabaseInfo& i) { i.SetOption<bool>("ANSI_QUOTED_IDENTIFIERS", true); }, true},
        {"text YES", [](FakeDatabaseInfo& i) { i.SetText("ANSI_QUOTED_IDENTIFIERS", "yes"); }, true},
        {"text 1", [](FakeDatabaseInfo& i) { i.SetText("ANSI_QUOTED_IDENTIFIERS", "1"); }, true},
        {"text No", [](FakeDatabaseInfo& i) { i.SetText("ANSI_QUOTED_IDENTIFIERS", "No"); }, false},
        {"unsigned int 1", [](FakeDatabaseInfo& i) { i.SetOption<unsigned int>("ANSI_QUOTED_IDENTIFIERS", 1); }, true},
        {"unsigned int 0", [](FakeDatabaseInfo& i) { i.SetOption<unsigned int>("ANSI_QUOTED_IDENTIFIERS", 0); }, false},
        {"int 1", [](FakeDatabaseInfo& i) { i.SetOption<int>("ANSI_QUOTED_IDENTIFIERS", 1); }, true},
        {"long 2", [](FakeDatabaseInfo& i) { i.SetOption<long>("ANSI_QUOTED_IDENTIFIERS", 2); }, false},
    };
    for (const auto& c : flags) {
        c.store(*info);
        // Starting from the opposite value makes a read that writes nothing fail in both
        // directions.
        bool value = !c.expected;
        EXPECT_TRUE(settings.GetBool("ANSI_QUOTED_IDENTIFIERS", value)) << c.what;
        EXPECT_EQ(value, c.expected) << c.what;
    }
    // An info's own value wins over a typed default.
    info->SetText("MORV_CHILD", "Yes");
    bool child = false;
    EXPECT_TRUE(settings.GetBool("MORV_CHILD", child));
    EXPECT_TRUE(child);
    EXPECT_EQ(capture.sink().trace, "");
}

} // namespace
