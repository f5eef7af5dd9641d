#include "resources/pack/MorvaneRcEx.h"
#include "resources/testing/ResourceTesting.h"
#include "support/DbServers.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using namespace morvane::resources::testing;
namespace fs = std::filesystem;
using MorvaneRcEx::ResourceManager;

std::string Message(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return error.what();
    } catch (std::runtime_error* error) {
        std::unique_ptr<std::runtime_error> owned(error);
        return std::string("by pointer: ") + owned->what();
    }
    return "(nothing thrown)";
}

class Pack : public ::testing::Test {
protected:
    void SetUp() override { ResourceManager::getInstance().initResource(PackPath().string()); }
    void TearDown() override { ResourceManager::getInstance().initResource(PackPath().string()); }
    ResourceManager& manager = ResourceManager::getInstance();
};

TEST_F(Pack, TheBuildWritesThePackAndItsTableFromOneList)
{
    const std::vector<PackRow> rows = PackList();
    ASSERT_EQ(rows.size(), 215u);
    const std::string pack = ReadFile(PackPath());
    EXPECT_EQ(pack.size(), MorvaneRcEx::kPackSize);
    std::uint64_t offset = 0;
    for (const PackRow& row : rows) {
        SCOPED_TRACE(row.name);
        const auto& entry = MorvaneRcEx::kPackTable[row.number - 1];
        EXPECT_EQ(std::string(entry.name), row.name);
        EXPECT_EQ(entry.offset, offset);
        const std::string member = PackMember(row);
        EXPECT_EQ(entry.size, member.size());
        EXPECT_EQ(manager.getResource(row.number), member);
        EXPECT_EQ(manager.getResource(std::string_view(row.name)), member);
        offset += member.size();
    }
    EXPECT_EQ(offset, pack.size());
    // Resource 1 opens the pack and 215 closes it; archives are zip files.
    EXPECT_EQ(manager.getResource(1u), pack.substr(0, MorvaneRcEx::kPackTable[0].size));
    EXPECT_EQ(manager.getResource(215u), pack.substr(pack.size() - MorvaneRcEx::kPackTable[214].size));
    for (unsigned id = 198; id <= 215; ++id)
        EXPECT_EQ(manager.getResource(id).compare(0, 4, "PK\x03\x04"), 0) << id;
    EXPECT_EQ(manager.getResource(187u).compare(0, 4, "PK\x03\x04"), 0);
}

TEST_F(Pack, UnknownNumbersAndNames)
{
    for (unsigned id : {0u, 216u})
        EXPECT_EQ(Message([&] { manager.getResource(id); }), "unknown resource id") << id;
    for (const char* name : {"res/lua/JSF_Simple/controls/Singlelineedit.java",
                             "res\\LUA\\JSF_Simple\\controls\\Singlelineedit.java",
                             "/res/LUA/JSF_Simple/controls/Singlelineedit.java", "res/LUA/JSF_Simple"})
        EXPECT_EQ(Message([&] { manager.getResource(std::string_view(name)); }), "unknown resource id") << name;

    // The pack is checked before the number.
    manager.initResource("/nonexistent/resources/Frameworks.bin");
    for (unsigned id : {0u, 1u, 216u})
        EXPECT_EQ(Message([&] { manager.getResource(id); }), "unable to open resource file") << id;
}

// Thrown by value like every other error here: a pointer was leaked by any
// handler that did not know to delete it.
TEST_F(Pack, EmptyPathsThrowByValue)
{
    EXPECT_EQ(Message([&] { manager.initResource(""); }),
              "initResource: path to the external resource storage is empty");
    EXPECT_EQ(manager.path(), PackPath().string());  // the earlier path stays
    manager.forgetPathForTests();
    for (unsigned id : {1u, 216u})
        EXPECT_EQ(Message([&] { manager.getResource(id); }),
                  "getResource: path to the external resource storage is empty");
}

// A pack shorter than its table is an error naming the resource, never a
// resource padded with zero bytes.
TEST_F(Pack, TruncatedPackIsAnError)
{
    ScratchDir scratch("pack");
    const std::string pack = ReadFile(PackPath());
    const auto& fifth = MorvaneRcEx::kPackTable[4];
    const fs::path truncated = scratch.path() / "Frameworks.bin";
    WriteFile(truncated, pack.substr(0, fifth.offset + fifth.size / 2));
    manager.initResource(truncated.string());
    EXPECT_EQ(manager.getResource(4u), pack.substr(MorvaneRcEx::kPackTable[3].offset, MorvaneRcEx::kPackTable[3].size));
    for (unsigned id : {5u, 6u, 215u}) {
        const std::string message = Message([&] { manager.getResource(id); });
        EXPECT_NE(message.find("resource " + std::to_string(id) + " ("), std::string::npos) << message;
        EXPECT_NE(message.find("shorter than its table"), std::string::npos) << message;
    }
    // Bytes after the last resource are ignored.
    WriteFile(truncated, pack + "extra");
    EXPECT_EQ(manager.getResource(215u), pack.substr(pack.size() - MorvaneRcEx::kPackTable[214].size));
}

// The time-zone tables the build wrote from the system's zone files load
// into a real MariaDB's time-zone tables, and the server then converts
// between named zones (summer and winter time included).
TEST_F(Pack, TheTimeZoneTablesLoadIntoMariaDB)
{
    const std::string tables = manager.getResource(std::string_view("res/LUA/MySQL/timezone_posix.sql"));
    ASSERT_NE(tables.find("'Europe/Paris'"), std::string::npos);
    auto& server = morvane::testing::MariaDbServer::instance();
    const auto loaded = server.mysql(tables, "mysql");
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    EXPECT_EQ(server.query("SELECT CONVERT_TZ('2026-07-01 12:00:00', 'UTC', 'Europe/Paris'),"
                           " CONVERT_TZ('2026-01-15 12:00:00', 'UTC', 'America/New_York')"),
              "2026-07-01 14:00:00\t2026-01-15 07:00:00");
}

} // namespace
