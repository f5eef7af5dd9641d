// Parameter target names and database-link targets taken from a project
// file into the driver and its source session.
#include "access/CVQDBOptionWrapper.h"
#include "testing/FakeSession.h"
#include "support/RecordingLog.h"
#include "testing/TestMorvane.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using morvane::testing::RecordingLog;
using morvane::testing::TestMorvane;

// The name and target_name differ, so this one parameter must yield two keys, one under PROC1 and
// one under NEWPROC.
const char* const kProject =
    "<DatabaseInfo><SelectedObjects><StoredProcedures>"
    "<StoredProcedure name=\"PROC1\" target_name=\"NEWPROC\"><Parameters>"
    "<Parameter name=\"id\" target=\"new_id\"/></Parameters></StoredProcedure>"
    "</StoredProcedures></SelectedObjects></DatabaseInfo>";

// Copies the map into a std::map of plain strings, so that a test can compare the whole content at
// once with literals, whatever order names::TextMap iterates in.
std::map<std::string, std::string> Sorted(const names::TextMap& map)
{
    std::map<std::string, std::string> out;
    for (const auto& [key, value] : map)
        out[key.str()] = value.str();
    return out;
}

class TargetNames : public ::testing::Test {
protected:
    // The fixture and the driver share one session: an option set through `session` is what the
    // driver reads, and what the driver writes can be read back here.
    void SetUp() override
    {
        session = std::make_shared<VQDBTesting::FakeSession>();
        driver.m_spDatabaseSession = session;
    }
    std::shared_ptr<VQDBTesting::FakeSession> session;
    TestMorvane driver;
};

TEST_F(TargetNames, ParameterKeysByPrefixSetting)
{
    struct Case {
        const char* what;
        bool removePrefix;
        const char* prefix;  // null: VAR_PREFIX not set
        const char* project;
        std::map<std::string, std::string> map;
    };
    // The first case sets VAR_PREFIX as well, so it proves that REMOVE_VAR_PREFIX overrules a
    // prefix that is present. The case without target_name expects the key ".a", as a missing
    // attribute leaves nothing before the dot.
    const Case cases[] = {
        {"prefix removed", true, "v_", kProject, {{"PROC1.id", "new_id"}, {"NEWPROC.id", "new_id"}}},
        {"prefix kept", false, "v_", kProject, {{"PROC1.v_id", "new_id"}, {"NEWPROC.v_id", "new_id"}}},
        {"no prefix set", false, nullptr, kProject, {{"PROC1.id", "new_id"}, {"NEWPROC.id", "new_id"}}},
        {"no target name", true, nullptr,
         "<DatabaseInfo><SelectedObjects><StoredProcedures><StoredProcedure name=\"P\"><Parameters>"
         "<Parameter name=\"a\" target=\"b\"/></Parameters></StoredProcedure></StoredProcedures></SelectedObjects>"
         "</DatabaseInfo>",
         {{"P.a", "b"}, {".a", "b"}}},
        {"the last parameter of a key wins", true, nullptr,
         "<DatabaseInfo><SelectedObjects><StoredProcedures>"
         "<StoredProcedure name=\"P\" target_name=\"P\"><Parameters><Parameter name=\"a\" target=\"one\"/>"
         "<Parameter name=\"a\" target=\"two\"/></Parameters></StoredProcedure>"
         "<StoredProcedure name=\"P\"><Parameters/></StoredProcedure>"
         "</StoredProcedures></SelectedObjects></DatabaseInfo>",
         {{"P.a", "two"}}},
        {"not XML", true, nullptr, "PROC1.id", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh session, because options stay in it: the "v_" of the first two
        // cases would otherwise still apply in "no prefix set", which sets no VAR_PREFIX of its
        // own.
        session = std::make_shared<VQDBTesting::FakeSession>();
        driver.m_spDatabaseSession = session;
        ASSERT_EQ(CVQDBOptionWrapper::SetParam(session, "REMOVE_VAR_PREFIX", c.removePrefix), 0);
        if (c.prefix) {
            ASSERT_EQ(CVQDBOptionWrapper::SetParam(session, "VAR_PREFIX", Vqe::U8CString(c.prefix)), 0);
        }
        driver.SetParamTargetName(kProject);  // something to replace
        driver.SetParamTargetName(c.project);
        // Comparing the whole map also catches entries left over from the kProject call above; in
        // the "not XML" case it passes only if the map was emptied before the parse failed.
        EXPECT_EQ(Sorted(driver.GetParamTargetNames()), c.map);
    }
}

TEST_F(TargetNames, DatabaseLinksGoToTheSessionOption)
{
    // L1 is given twice, first with S1 and then with S3; the later one must be what the option
    // holds.
    driver.SetDblinkTargetName("<DatabaseInfo><MappingOptions><DBLinks><DBLink name=\"L1\" target=\"S1\"/>"
                               "<DBLink name=\"L2\" target=\"S2\"/><DBLink name=\"L1\" target=\"S3\"/>"
                               "</DBLinks></MappingOptions></DatabaseInfo>");
    names::TextMap links;
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam(session, "DBLINK_TARGET_NAME", links));
    EXPECT_EQ(Sorted(links), (std::map<std::string, std::string>{{"L1", "S3"}, {"L2", "S2"}}));

    // Not XML: the option keeps what it held.
    driver.SetDblinkTargetName("<DatabaseInfo>");
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam(session, "DBLINK_TARGET_NAME", links));
    EXPECT_EQ(links.size(), 2u);

    // Well-formed without links: an empty map.
    driver.SetDblinkTargetName("<DatabaseInfo/>");
    // `links` still holds two entries before this read, so finding it empty shows that the stored
    // empty map replaced them.
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam(session, "DBLINK_TARGET_NAME", links));
    EXPECT_TRUE(links.empty());
}

// The parameter names are kept in the driver itself, so they are filled even without a session;
// only the options need one. Both prefix reads fail, which leaves the keys without a prefix.
TEST(TargetNamesWithoutSession, NothingIsStoredAndTheTraceSaysWhy)
{
    // Made before the driver is used, so that it is in place when the messages checked below are
    // written.
    RecordingLog log;
    TestMorvane driver;
    driver.SetParamTargetName(kProject);
    EXPECT_EQ(Sorted(driver.GetParamTargetNames()),
              (std::map<std::string, std::string>{{"PROC1.id", "new_id"}, {"NEWPROC.id", "new_id"}}));
    driver.SetDblinkTargetName("<DatabaseInfo/>");
    // The failed read comes from the prefix options in SetParamTargetName, the failed write from
    // DBLINK_TARGET_NAME in SetDblinkTargetName.
    EXPECT_NE(log.sink().trace.find("\nFAILED to get param. Unsupported object type"), std::string::npos);
    EXPECT_NE(log.sink().trace.find("\nFAILED to set param. Unsupported object type"), std::string::npos);
}

} // namespace
