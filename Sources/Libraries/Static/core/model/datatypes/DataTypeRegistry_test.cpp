// The registry's choices: which DBMS-to-neutral record a version reads and
// which sheaf it maps through, and that reading never changes the registry.
#include "datatypes/DataTypeLookups.h"
#include "datatypes/DataTypeMapping.h"
#include "datatypes/DataTypeRegistry.h"
#include "datatypes/testing/TestSheaves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using morvane::testing::Dbms;

namespace {

// Synthetic sheaves on DBMS values that have no map of their own, declared
// in the orders the built-in maps use (ascending versions per subtype; one
// value with newer versions declared first, as some maps are written).
constexpr long long kOra = VQDB_DB_PROGRESS_REPORTS;
constexpr long long kSyb = VQDB_DB_ORACLE_REPORTS;
constexpr long long kTwice = VQDB_DB_MS_AZURE_SQL_WAREHOUSE;

const SVQDBToDBMSDataType kRow[] = {{1, 255, 0, 0, 0, "VARCHAR"}};

std::int64_t Sheaf(long long type, long long subtype, long long major, long long minor)
{
    return VQDB::GetIndex(Dbms(type, subtype, major, minor));
}

struct SyntheticSheaves {
    std::int64_t ora83, ora92, ora102;
    std::int64_t sybAsa90, sybAsa120, sybIq90, sybAse125, syb90, syb125;
    std::int64_t first, second;
};

const SyntheticSheaves& Declared()
{
    static const SyntheticSheaves s = [] {
        (void)VQDB::GetIndex(Dbms(kOra));
        SyntheticSheaves r{};
        const auto declare = [](long long type, long long sub, long long major, long long minor) {
            VQDB::RegisterVQDBToDBMSDataTypeSheaf(Dbms(type, sub, major, minor), kRow);
            return static_cast<std::int64_t>(VQDB::GetVQDBToDBMSDataTypeSheafCount()) - 1;
        };
        r.ora83 = declare(kOra, -1, 8, 3);
        r.ora92 = declare(kOra, -1, 9, 2);
        r.ora102 = declare(kOra, -1, 10, 2);
        r.sybAsa90 = declare(kSyb, 2, 9, 0);
        r.sybAsa120 = declare(kSyb, 2, 12, 0);
        r.sybIq90 = declare(kSyb, 3, 9, 0);
        r.sybAse125 = declare(kSyb, 1, 12, 5);
        r.syb90 = declare(kSyb, -1, 9, 0);
        r.syb125 = declare(kSyb, -1, 12, 5);
        r.first = declare(kTwice, -1, 0, 0);
        r.second = declare(kTwice, -1, 0, 0);
        return r;
    }();
    return s;
}

} // namespace

TEST(DataTypeRegistry, SheafChoiceByVersion)
{
    const SyntheticSheaves& s = Declared();
    struct Case {
        long long type, sub, major, minor;
        std::int64_t expected;
    };
    const Case cases[] = {
        {kOra, -1, 9, 0, s.ora92},   {kOra, -1, 8, 1, s.ora83},    {kOra, -1, 11, 2, s.ora102},
        {kOra, -1, -1, -1, s.ora102}, {kOra, -1, 9, 2, s.ora92},   {kOra, -1, 8, 3, s.ora83},
        {kOra, 4, 9, 2, s.ora102},   // no sheaf of that subtype: the last declared of the type
        {kSyb, 1, 15, 7, s.sybAse125}, {kSyb, 0, 9, 0, s.syb125}, {kSyb, 2, 9, 0, s.sybAsa90},
        {kSyb, 2, 16, 0, s.sybAsa120}, {kSyb, 3, 9, 0, s.sybIq90}, {kSyb, -1, 9, 0, s.syb90},
        {kTwice, -1, 0, 0, s.second},  // declared twice: the later one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.sub) + " " + std::to_string(c.major) + "." +
                     std::to_string(c.minor));
        EXPECT_EQ(Sheaf(c.type, c.sub, c.major, c.minor), c.expected);
    }
}

TEST(DataTypeRegistry, VersionsWithoutAMapReadTheCommonMap)
{
    const std::int64_t common = Sheaf(VQDB_DB_COMMON, -1, -1, -1);
    ASSERT_GE(common, 0);
    EXPECT_EQ(VQDB::GetVQDBToDBMSDataTypeSheafVersion(static_cast<std::size_t>(common)).dbmsType, VQDB_DB_COMMON);
    EXPECT_EQ(Sheaf(60, -1, -1, -1), common);
    EXPECT_EQ(Sheaf(VQDB_DB_DELPHI, 2, 7, 0), common);
    for (const std::int64_t id : {1, 35, 25, -1, 140})
        EXPECT_EQ(VQDB::VQDBToDBMSDataType2(Dbms(60), id, 4000, 0, 0), "VARCHAR") << id;
    std::int64_t id = -7;
    std::uint64_t size = 9;
    std::int64_t precision = 3, scale = 2;
    EXPECT_EQ(VQDB::GetDefaultDBMSDataType(Dbms(60), id, size, precision, scale), "VARCHAR");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(size, 255u);
    EXPECT_EQ(precision, 0);
    EXPECT_EQ(scale, 0);
}

TEST(DataTypeRegistry, SubtypesWithoutATableReadTheAnySubtypeTable)
{
    EXPECT_EQ(&VQDB::GetDBMSDataTypeInfo(Dbms(VQDB_DB_DB2, 1)), &VQDB::GetDBMSDataTypeInfo(Dbms(VQDB_DB_DB2)));
    EXPECT_NE(&VQDB::GetDBMSDataTypeInfo(Dbms(VQDB_DB_DB2, 2)), &VQDB::GetDBMSDataTypeInfo(Dbms(VQDB_DB_DB2)));
    EXPECT_EQ(VQDB::GetDBMSDataTypeParamsList(Dbms(VQDB_DB_DB2, 2)).size(), 33u);
    EXPECT_TRUE(VQDB::GetDBMSDataTypeParamsList(Dbms(3)).empty());
    EXPECT_TRUE(VQDB::GetDBMSDataTypeParamsList(Dbms(-5)).empty());
    EXPECT_TRUE(VQDB::GetDBMSDataTypeParamsList(Dbms(131)).empty());
}

TEST(DataTypeRegistry, LookupsInsertNothing)
{
    // A DBMS and a subtype without tables stay without them, however often
    // they are looked up: nothing is inserted while looking up.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(VQDB::DBMSToVQDBDataType(Dbms(3), "VARCHAR"), -1);
        EXPECT_EQ(VQDB::DBMSToVQDBDataType(Dbms(VQDB_DB_DB2, 1), "BLOB"), 23);
    }
    EXPECT_FALSE(VQDB::HasOwnDBMSDataTypeParamsList(Dbms(3)));
    EXPECT_FALSE(VQDB::HasOwnDBMSDataTypeParamsList(Dbms(VQDB_DB_DB2, 1)));
}

TEST(DataTypeRegistry, LookupsFromSeveralThreadsAgreeWithOneThread)
{
    morvane::testing::DeclareTestSheaves();
    const auto pg = morvane::testing::PostgreSQL84();
    const auto work = [&] {
        std::string out;
        for (const char* name : {"NUMBER", "VARCHAR2", "TIMESTAMP(3) WITH TIME ZONE", "BLOB", "nonesuch"}) {
            out += std::to_string(VQDB::DBMSToVQDBDataType(Dbms(VQDB_DB_ORA), name, 10, 0, 2));
            out += std::to_string(VQDB::ODBCToVQDBDataType(Dbms(VQDB_DB_DB2, 1), 93, name, 10, 0, 0));
            out += VQDB::VQDBToDBMSDataType2(pg, VQDB::DBMSToVQDBDataType(Dbms(VQDB_DB_ORA), name), 100, 0, 0).str();
        }
        return out;
    };
    const std::string expected = work();
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                if (work() != expected)
                    ++mismatches;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST(DataTypeRegistry, ARegistrationBeforeAnyLookupComesAfterTheBuiltInMaps)
{
    // Run on its own (as ctest runs it), this is the first use of the
    // registry in the process. A registration must still come after the
    // manifest's maps, whose order decides GetIndex: registered first, it
    // would be sheaf 0 and every built-in sheaf would follow it. The target
    // is one of its own, so no other test's look-ups change.
    static const SVQDBToDBMSDataType kOwn[] = {{1, 255, 0, 0, 0, "OWN_VARCHAR"}};
    const DB_VERSION_INFO own = Dbms(905, -1, 0, 0);
    VQDB::RegisterVQDBToDBMSDataTypeSheaf(own, kOwn);
    const auto registered = static_cast<std::int64_t>(VQDB::GetVQDBToDBMSDataTypeSheafCount()) - 1;
    EXPECT_EQ(VQDB::GetIndex(own), registered);
    for (const DB_VERSION_INFO& builtIn : {morvane::testing::PostgreSQL84(), morvane::testing::MySQL51(),
                                           morvane::testing::SqlServer110()}) {
        SCOPED_TRACE(builtIn.dbmsType);
        EXPECT_GE(VQDB::GetIndex(builtIn), 0);
        EXPECT_LT(VQDB::GetIndex(builtIn), registered);
    }
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(own, 1, 100, 0, 0), "OWN_VARCHAR");
    EXPECT_EQ(VQDB::VQDBToDBMSDataType2(morvane::testing::PostgreSQL84(), 1, 100, 0, 0), "VARCHAR");
}

TEST(DataTypeRegistry, AFirstLookupFromSeveralThreadsAtOnceSeesTheWholeRegistry)
{
    // Run on its own, no thread has looked a type up before: every thread
    // starts with the first look-up, and each must wait for the one build.
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<std::size_t> sheaves(kThreads), neutral(kThreads);
    std::vector<std::int64_t> oracle(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            ++ready;
            while (ready.load() < kThreads)
                std::this_thread::yield();
            oracle[t] = VQDB::DBMSToVQDBDataType(Dbms(VQDB_DB_ORA), "NUMBER", 10, 0, 2);
            sheaves[t] = VQDB::GetVQDBToDBMSDataTypeSheafCount();
            neutral[t] = VQDB::GetVQDBDataTypeParamsMap().size();
        });
    for (auto& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        EXPECT_GE(oracle[t], 0);
        EXPECT_EQ(oracle[t], oracle[0]);
        EXPECT_GT(sheaves[t], 0u);
        EXPECT_EQ(sheaves[t], sheaves[0]);
        EXPECT_GT(neutral[t], 0u);
        EXPECT_EQ(neutral[t], neutral[0]);
    }
}
