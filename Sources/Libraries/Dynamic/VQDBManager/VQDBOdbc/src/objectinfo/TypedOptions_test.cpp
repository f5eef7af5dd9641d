// The typed option accessors on the plug-in's owners (the session by plain
// and shared pointer, object-info items): owner refusals, the text forms of
// values stored as text, the "BodyXML" rules and the version record.
#include "objectinfo/testing/TestKinds.h"

#include "lists/testing/ScriptedSession.h"
#include "support/RecordingLog.h"
#include "table/columns/ColumnInfo.h"

#include "access/CVQDBOptionWrapper.h"
#include "optionhost/ModelOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace VQDBTesting;
using W = CVQDBOptionWrapper;

// Gives an option's value as text. "<absent>" stands for a failed read, so that it cannot be
// mistaken for an option holding empty text.
std::string Text(IVQDBOptionSet* set, const char* name)
{
    Vqe::U8CString text;
    return VQDBModelOptions::GetText(set, name, text) ? text.str() : "<absent>";
}

std::string TypeOf(IVQDBOptionSet* set, const char* name)
{
    Vqe::U8CString type;
    return set->GetOptTypeName(name, type) ? type.str() : "<none>";
}

// Each test gets its own session and trace, so options set by one test do not reach the next. With
// the trace emptied in SetUp, tests can compare it whole instead of searching it for a line.
struct TypedOptions : ::testing::Test {
    ScriptedSession s{Version(VQDB_DB_POSTGRESQL, -1, 15)};
    morvane::testing::RecordingLog trace{255};
    // Lines written earlier without a sink reach the first sink attached.
    void SetUp() override { trace.sink().trace.clear(); }
};

TEST_F(TypedOptions, MissingOwnersAreRefusedWithTheirTypeNames)
{
    // The pointer needs its type even though it is null, because the refusal names that type. The
    // name is in the Itanium C++ ABI's mangled form: P for pointer, then 20, the length of the
    // class name that follows.
    CODBCDatabaseSession* none = nullptr;
    Vqe::U8CString text("kept");
    EXPECT_FALSE(W::GetParam(none, "PDQPRIORITY", text));
    // A missing owner is refused before the output is touched, so the caller's preset value stays.
    EXPECT_EQ(text.str(), "kept");
    EXPECT_EQ(trace.sink().trace, "\nFAILED to get param. Unsupported object type (type: P20CODBCDatabaseSession)");

    // Emptied before each check because the next comparison expects exactly one line.
    trace.sink().trace.clear();
    const std::shared_ptr<CODBCDatabaseSession> empty;
    EXPECT_EQ(W::SetStrParam(empty, "IdentityMinVal", -5L), -1);
    EXPECT_EQ(trace.sink().trace,
              "\nFAILED to set str option. Unsupported object type (type: St10shared_ptrI20CODBCDatabaseSessionE)");

    trace.sink().trace.clear();
    const std::shared_ptr<IVQDBObjectInfo> noItem;
    EXPECT_EQ(W::SetParam(noItem, "BodyEncrypted", true), -1);
    EXPECT_EQ(trace.sink().trace, "\nFAILED to set param. Unsupported object type (type: St10shared_ptrI15IVQDBObjectInfoE)");

    trace.sink().trace.clear();
    bool flag = true;
    EXPECT_FALSE(W::GetStrParam(empty, "CONVERT_COMMENTS", flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(trace.sink().trace,
              "\nFAILED to get str param. Unsupported object type (type: St10shared_ptrI20CODBCDatabaseSessionE)");
}

TEST_F(TypedOptions, ValuesStoredAsTextTakeTheirTextForms)
{
    std::shared_ptr<IVQDBObjectInfo> column = std::make_shared<TestSubObjectItem<21> >(SessionLink());
    struct Case {
        const char* name;
        std::function<int()> set;
        const char* text;
    };
    // Numbers with a fraction are stored as whole ones, and a tie goes to the even neighbour: 2.5
    // becomes "2" but 3.5 becomes "4". Flags become "1" or "0". The writes are wrapped in
    // functions so that one loop can run calls with different value types.
    const Case cases[] = {
        {"IdentityStart", [&] { return W::SetStrParam(column, "IdentityStart", 2.5); }, "2"},
        {"IdentityInc", [&] { return W::SetStrParam(column, "IdentityInc", 3.5); }, "4"},
        {"IdentityMax", [&] { return W::SetStrParam(column, "IdentityMax", 12.0); }, "12"},
        {"IdentityMinVal", [&] { return W::SetStrParam(column, "IdentityMinVal", -5L); }, "-5"},
        {"Zero", [&] { return W::SetStrParam(column, "Zero", 0); }, "0"},
        {"GEN_EXPRESSION_COLUMN", [&] { return W::SetStrParam(column, "GEN_EXPRESSION_COLUMN", true); }, "1"},
        {"Nullable", [&] { return W::SetOptSetStrParam(column.get(), "Nullable", 1); }, "1"},
        {"Flag", [&] { return W::SetOptSetStrParam(column.get(), "Flag", false); }, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.set(), 0) << c.name;
        EXPECT_EQ(Text(column.get(), c.name), c.text) << c.name;
        EXPECT_EQ(TypeOf(column.get(), c.name), kVQDBTextTypeKey) << c.name;
    }

    // Updated in place: the same value object, the new text.
    void* before = nullptr;
    // Keeps the address of the stored value, to show that the next write changes the text inside
    // that object. A pointer fetched earlier thus sees "99" too.
    column->GetOptValue("IdentityMax", kVQDBTextTypeKey, &before);
    W::SetStrParam(column, "IdentityMax", 99.0);
    void* after = nullptr;
    column->GetOptValue("IdentityMax", kVQDBTextTypeKey, &after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(Text(column.get(), "IdentityMax"), "99");

    // An option held as a flag stays one when text is written into it.
    W::SetOptSetParam<bool>(column.get(), "IsHidden", true);
    // The first type wins: the written value is converted to the held flag type, and the option
    // does not turn into text. The same goes for the text "1" written further down.
    EXPECT_EQ(W::SetStrParam(column, "IsHidden", false), 0);
    EXPECT_EQ(TypeOf(column.get(), "IsHidden"), "b");
    bool hidden = true;
    EXPECT_TRUE(W::GetOptSetParam<bool>(column.get(), "IsHidden", hidden));
    EXPECT_FALSE(hidden);
    W::SetParam<Vqe::U8CString>(column, "IsHidden", Vqe::U8CString("1"));
    EXPECT_TRUE(W::GetOptSetParam<bool>(column.get(), "IsHidden", hidden));
    EXPECT_TRUE(hidden);
    // None of the conversions above counts as a failure, so nothing was traced.
    EXPECT_EQ(trace.sink().trace, "");
}

TEST_F(TypedOptions, IntegersAreReadFromTheLeadingNumberOfTheText)
{
    IVQDBOptionSet* store = s.session.get();
    VQDBModelOptions::SetText(store, "SEQ_A", " 42abc");
    VQDBModelOptions::SetText(store, "SEQ_B", "abc");
    VQDBModelOptions::SetText(store, "SEQ_C", "-17");
    struct Case {
        const char* name;
        bool read;
        int value;
    };
    // Leading blanks are skipped and reading stops at the first character that is not part of the
    // number, so " 42abc" gives 42. "abc" gives 0 and still counts as read: a true result says the
    // option is held, not that it contains a number. A missing option leaves the preset 5.
    for (const Case& c : {Case{"SEQ_A", true, 42}, Case{"SEQ_B", true, 0}, Case{"SEQ_C", true, -17},
                          Case{"SEQ_NEVER_SET", false, 5}}) {
        int value = 5;
        EXPECT_EQ(W::GetOptSetStrParam(store, c.name, value), c.read) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

TEST_F(TypedOptions, BodyXmlIsOnlyEverReadAsTheOwnersBody)
{
    const std::shared_ptr<CODBCDatabaseSession>& session = s.session;
    Vqe::U8CString text("kept");
    EXPECT_FALSE(W::GetParam(session, "BodyXML", text));
    // Here the owner exists but holds no body. The read fails and empties the text, unlike a
    // missing owner, which leaves it alone.
    EXPECT_EQ(text.str(), "");

    VQDBModelOptions::SetText(session.get(), "BodyXML", "1");
    bool flag = false;
    // The stored "1" would read as true under another name, but under "BodyXML" any output other
    // than text is refused and left unchanged.
    EXPECT_FALSE(W::GetParam(session, "BodyXML", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(W::GetParam(session, "BodyXML", text));
    EXPECT_EQ(text.str(), "1");
    DB_VERSION_INFO version;
    version.dbmsType = 60;
    EXPECT_FALSE(W::GetParam(session, "BodyXML", version));
    EXPECT_EQ(version.dbmsType, 60);
    // These refusals write no trace line, unlike a type conflict under an ordinary name.
    EXPECT_EQ(trace.sink().trace, "");

    // Plain and shared session pointers reach the same store.
    W::SetParam(session.get(), "HOST_NAME", Vqe::U8CString("db1"));
    // The number is stored as text, which is why the text read below returns "65001" without a
    // conversion.
    W::SetStrParam(session.get(), "CHARSET", 65001);
    EXPECT_TRUE(W::GetParam(session, "HOST_NAME", text));
    EXPECT_EQ(text.str(), "db1");
    EXPECT_TRUE(W::GetParam(session.get(), "CHARSET", text));
    EXPECT_EQ(text.str(), "65001");
}

TEST_F(TypedOptions, VersionRecordsAreReadOnlyUnderTheirOwnType)
{
    const std::shared_ptr<CODBCDatabaseSession>& session = s.session;
    // Its type is set to a value that differs from the stored record's, so the loop can tell an
    // untouched output from one that was filled in.
    DB_VERSION_INFO preset;
    preset.dbmsType = 60;
    struct Case {
        const char* name;
        std::function<void()> store;
        bool read;
        std::string traceText;
    };
    DB_VERSION_INFO oracle;
    oracle.dbmsType = VQDB_DB_ORA;
    oracle.majorVersion = 19;
    // A missing option fails silently. One held as text and one held as an integer fail with
    // differently worded lines, and an empty name reports the store's result -4. The last case,
    // stored under the record's own type, is the only one that reads.
    const Case cases[] = {
        {"TEST_TARGET_NEVER_SET", [] {}, false, ""},
        {"TEST_TARGET_AS_TEXT", [&] { VQDBModelOptions::SetText(session.get(), "TEST_TARGET_AS_TEXT", "Oracle"); },
         false, "\nFAILED to get str option. Unsupported option type (type: 15DB_VERSION_INFO)"},
        {"TEST_TARGET_AS_INT", [&] { VQDBModelOptions::SetInt(session.get(), "TEST_TARGET_AS_INT", 7); }, false,
         "\nFAILED to get typed option. Unsupported option type (value type: 15DB_VERSION_INFO)"},
        {"", [] {}, false, "\nFAILED to get option  (result: -4)"},
        {"TEST_TARGET", [&] { W::SetOptSetParam<DB_VERSION_INFO>(session.get(), "TEST_TARGET", oracle); }, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.sink().trace.clear();
        // Runs after the trace is emptied, so a line written by the store step itself would also
        // fail the comparison.
        c.store();
        DB_VERSION_INFO out = preset;
        // On a refused read the whole preset has to survive, including the major version, which is
        // -1 in a new record.
        EXPECT_EQ(W::GetParam(session, c.name, out), c.read);
        EXPECT_EQ(out.dbmsType, c.read ? VQDB_DB_ORA : 60);
        EXPECT_EQ(out.majorVersion, c.read ? 19 : -1);
        EXPECT_EQ(trace.sink().trace, c.traceText);
    }
}

TEST_F(TypedOptions, SwitchesHeldAsTextAreTrueForOneOrYes)
{
    const std::shared_ptr<CODBCDatabaseSession>& session = s.session;
    struct Case {
        const char* text;
        bool value;
    };
    // "true" is not a yes here. Any held text counts as read, even an empty one, so the result
    // says that the switch exists and the output says how it is set.
    for (const Case& c : {Case{"1", true}, Case{"yes", true}, Case{"YES", true}, Case{"0", false},
                          Case{"true", false}, Case{"no", false}, Case{"", false}}) {
        VQDBModelOptions::SetText(session.get(), "TEST_SWITCH", c.text);
        // Starts as the opposite of the expected value, so a read that reports success without
        // writing would be caught.
        bool out = !c.value;
        EXPECT_TRUE(W::GetStrParam(session, "TEST_SWITCH", out)) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    // A switch held as a real flag can be read through the same call, so callers need not know how
    // it was stored.
    W::SetOptSetParam<bool>(session.get(), "TEST_FLAG", true);
    bool out = false;
    EXPECT_TRUE(W::GetStrParam(session, "TEST_FLAG", out));
    EXPECT_TRUE(out);
    out = true;
    EXPECT_FALSE(W::GetStrParam(session, "TEST_SWITCH_NEVER_SET", out));
    EXPECT_TRUE(out);
    EXPECT_EQ(trace.sink().trace, "");
}

TEST_F(TypedOptions, ColumnOwnersStoreTheirPropertiesAsText)
{
    // The null pointer is refused for this owner type as well, and the trace line names the column
    // class.
    const std::shared_ptr<CODBCColumnInfo> none;
    EXPECT_EQ(W::SetStrParam(none, "IdentityMinVal", -5L), -1);
    EXPECT_EQ(trace.sink().trace,
              "\nFAILED to set str option. Unsupported object type (type: St10shared_ptrI15CODBCColumnInfoE)");

    // The column class follows the same text rules as the test item above, with 2.5 again stored
    // as "2".
    auto column = std::make_shared<CODBCColumnInfo>(s.session->WeakSelf());
    EXPECT_EQ(W::SetStrParam(column, "IdentityMinVal", -5L), 0);
    EXPECT_EQ(W::SetStrParam(column, "IdentityStart", 2.5), 0);
    EXPECT_EQ(W::SetStrParam(column, "GEN_EXPRESSION_COLUMN", true), 0);
    EXPECT_EQ(Text(column.get(), "IdentityMinVal"), "-5");
    EXPECT_EQ(Text(column.get(), "IdentityStart"), "2");
    EXPECT_EQ(Text(column.get(), "GEN_EXPRESSION_COLUMN"), "1");
}

} // namespace
