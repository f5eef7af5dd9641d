/*
 * Runs the data-type list against the same registry map the list reads, so the expected values
 * come from the map and not from literals. Fake sessions supply nothing but a DBMS number. Besides
 * the walk itself, the tests cover the refused operations, the lifetime of the session behind a
 * data type, and the cases of an empty map and of no session.
 */
#include "lists/DataTypeInfoList.h"

#include "datatypes/DataTypeRegistry.h"
#include "objects/DataTypeInfo.h"
#include "testing/FakeSession.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

std::shared_ptr<VQDBTesting::FakeSession> SessionFor(std::int64_t dbms)
{
    auto session = std::make_shared<VQDBTesting::FakeSession>();
    session->version.dbmsType = dbms;
    return session;
}

// Walks the list of each DBMS against its data-type map: one data type per
// entry, 400 for the other spellings, 100 at the end.
TEST(DataTypeInfoList, FollowsTheSessionsDataTypeMap)
{
    // Counted over all DBMSs, so that the test fails if no map exercised the 400 branch.
    int synonymsSeen = 0;
    for (std::int64_t dbms : {VQDB_DB_ORA, VQDB_DB_MSSQL, VQDB_DB_POSTGRESQL, VQDB_DB_MySQL, VQDB_DB_DB2}) {
        auto session = SessionFor(dbms);
        auto list = std::make_shared<CDataTypeInfoList>(session);
        const auto& entries = VQDB::GetDBMSDataTypeParamsList(session->version);
        ASSERT_FALSE(entries.empty()) << dbms;
        EXPECT_EQ(list->Load(), 0);
        for (const SDataTypeParams& entry : entries) {
            std::shared_ptr<IVQDBDataTypeInfo> item;
            int r = list->get_Next(item);
            // A synonym uses up one get_Next call, which keeps the loop over the entries and the
            // list's cursor in step.
            if (entry.synonym) {
                ++synonymsSeen;
                EXPECT_EQ(r, 400) << entry.name;
                EXPECT_FALSE(item);
                continue;
            }
            ASSERT_EQ(r, 0) << entry.name;
            ASSERT_TRUE(item);
            long id = 0;
            item->get_DataType(&id);
            EXPECT_EQ(id, entry.vqdbDataType);
            EXPECT_STREQ(item->get_TypeName().c_str(), entry.name);
            long scale = 0;
            // 300 is the getter's answer for a value whose Known flag was not set.
            EXPECT_EQ(item->get_MaxScale(&scale), entry.scaleValid ? 0 : 300) << entry.name;
            if (entry.scaleValid) {
                EXPECT_EQ(scale, entry.maxScale);
            }
            long leading = 0;
            EXPECT_EQ(item->get_LeadingPrecision(&leading), entry.leadingPrecisionValid ? 0 : 300);
            char params[64];
            unsigned long length = 0;
            item->get_CreateParams(params, sizeof params, &length);
            EXPECT_STREQ(params, entry.createParams ? entry.createParams : "");
        }
        std::shared_ptr<IVQDBDataTypeInfo> item;
        EXPECT_EQ(list->get_Next(item), 100);
        unsigned long count = 0, cached = 0;
        list->get_Count(count, cached);
        // Synonyms were stepped over too and count here, so the figure is the whole map and not
        // the number of objects handed out.
        EXPECT_EQ(count, entries.size());
        list->Reset();
        // The first entry may be a synonym, so both 0 and 400 are right; only the end would show
        // that Reset failed.
        EXPECT_NE(list->get_Next(item), 100);
    }
    EXPECT_GT(synonymsSeen, 0) << "no map with another spelling was walked";
}

TEST(DataTypeInfoList, UnsupportedOperations)
{
    auto list = std::make_shared<CDataTypeInfoList>(SessionFor(VQDB_DB_ORA));
    long length = 0;
    EXPECT_EQ(list->get_Length(&length), -3);
    EXPECT_EQ(list->Clear(), -3);
    // The thrown value is a plain text and not a std::exception, hence the handler for const
    // char*.
    try {
        list->Add(nullptr);
        FAIL() << "Add must throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "CDataTypeInfoList::Add not implemented!");
    }
}

// The list owns its session, but the data types it makes must not: otherwise an object kept by a
// caller would hold the session alive.
TEST(DataTypeInfoList, DataTypesRememberTheSessionWithoutOwningIt)
{
    auto session = SessionFor(VQDB_DB_POSTGRESQL);
    std::shared_ptr<IVQDBDataTypeInfo> item;
    {
        auto list = std::make_shared<CDataTypeInfoList>(session);
        // Skips leading synonyms and stops at the first other answer. The list dies with this
        // block, so its owning pointer to the session is gone before the checks.
        while (list->get_Next(item) == 400) {
        }
    }
    ASSERT_TRUE(item);
    auto* type = dynamic_cast<CDataTypeInfo*>(item.get());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetSession().get(), static_cast<IVQDBDatabaseSession*>(session.get()));
    std::weak_ptr<VQDBTesting::FakeSession> watch = session;
    // The test's own pointer was the last owner, although the item is still alive.
    session.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace

namespace {

// Searches for a DBMS number with an empty map and checks the first one found; Load reports 300
// while get_Next simply reports the end. If each number has a map, the test is skipped and not
// passed.
TEST(DataTypeInfoList, DbmsWithoutDataTypes)
{
    for (std::int64_t dbms = 0; dbms <= 140; ++dbms) {
        auto session = SessionFor(dbms);
        if (!VQDB::GetDBMSDataTypeParamsList(session->version).empty())
            continue;
        auto list = std::make_shared<CDataTypeInfoList>(session);
        EXPECT_EQ(list->Load(), 300) << dbms;
        std::shared_ptr<IVQDBDataTypeInfo> item;
        EXPECT_EQ(list->get_Next(item), 100) << dbms;
        return;
    }
    GTEST_SKIP() << "every DBMS has a data-type map (those without one share the common map)";
}

// A null session must read the same map as a default version record.
TEST(DataTypeInfoList, WithoutSessionReadsTheUnknownDbms)
{
    auto list = std::make_shared<CDataTypeInfoList>(nullptr);
    const auto& entries = VQDB::GetDBMSDataTypeParamsList(DB_VERSION_INFO());
    EXPECT_EQ(list->Load(), entries.empty() ? 300 : 0);
}

} // namespace
