/*
 * Checks the hand-over of a transform context's globals through shared memory, from the run name
 * up to a round trip with a real child process. Block and Put reach the raw bytes beneath the
 * context, so layouts can be compared and short or oversized blocks planted without going through
 * SaveGlobalVariables. Tests that touch blocks take a fresh run name, which keeps their blocks
 * apart.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "context/TransformContext.h"
#include "shm/VQEProcessManager.h"
#include "support/Process.h"

namespace xsltwrap {
namespace {

using Bytes = std::vector<unsigned char>;

Bytes Block(Vqe::VQEProcessManager& manager, const char* name) {
    Vqe::VQBuffer buffer;
    // The two-byte marker cannot equal a layout expected below, since the shortest of those is
    // four bytes long.
    if (!manager.SharedMemory().ReadBuffer(buffer, name))
        return {0xFF, 0xEE}; // marks a missing block
    return Bytes(buffer.m_pData, buffer.m_pData + buffer.m_nSize);
}

void Put(Vqe::VQEProcessManager& manager, const char* name, const Bytes& bytes) {
    manager.SharedMemory().WriteMemory(bytes.data(), bytes.size(), name);
}

TEST(GlobalVariables, RunNamesAreUniqueAndChecked) {
    std::string a = Vqe::VQEProcessManager::NewRunName();
    std::string b = Vqe::VQEProcessManager::NewRunName();
    EXPECT_NE(a, b);
    // rfind with start position 0 can match at the beginning only, so this tests that the name
    // starts with the process id and a dash.
    EXPECT_EQ(a.rfind(std::to_string(::getpid()) + "-", 0), 0u);
    EXPECT_TRUE(Vqe::VQEProcessManager::IsRunName(a));
    for (const char* bad : {"", "g_Files", "12-abc", "../12-00000000000000000000000000000000", "x-0123456789abcdef0123456789abcdef"})
        EXPECT_FALSE(Vqe::VQEProcessManager::IsRunName(bad)) << bad;
    EXPECT_THROW(Vqe::VQEProcessManager("../etc"), std::invalid_argument);
}

TEST(GlobalVariables, TheParentSideClearsTheRunsBlocks) {
    std::string run = Vqe::VQEProcessManager::NewRunName();
    {
        // keepWritten lets the block outlive this manager, so it is still there for the parent
        // after the scope closes.
        Vqe::VQEProcessManager child(run, /*keepWritten=*/true);
        Put(child, "g_Files", {0, 0, 0, 0});
    }
    Vqe::VQEProcessManager* parent = new Vqe::VQEProcessManager(run);
    EXPECT_TRUE(parent->SharedMemory().Exists("g_Files")); // the child's answer, not loaded
    // Destroying the manager is the step under test: without keepWritten it removes the run's
    // blocks, even one that another manager wrote and nobody loaded.
    delete parent;
    Vqe::VQEProcessManager again(run, true);
    EXPECT_FALSE(again.SharedMemory().Exists("g_Files"));
}

TEST(GlobalVariables, WithoutAProcessManagerNothingHappens) {
    TransformContext context;
    context.g_nCurIndex = 4;
    context.SaveGlobalVariables();
    context.LoadGlobalVariables();
    EXPECT_EQ(context.g_nCurIndex, 4);
}

TEST(GlobalVariables, ByteLayouts) {
    Vqe::VQEProcessManager manager(Vqe::VQEProcessManager::NewRunName());
    TransformContext empty;
    empty.ClearVariables();
    empty.set_ProcessManager(&manager);
    empty.SaveGlobalVariables();
    // An empty container is just its zero count: four bytes for an int32 count, eight for
    // g_pstack, whose count is an int64. g_nCurIndex has no count; its four bytes are the value 0.
    const Bytes four(4, 0), eight(8, 0);
    for (const char* name : {"g_Files", "g_FilesStr", "g_pprof", "g_variableMap", "g_variableMapCopy", "g_refcursorstack",
                             "g_nCurIndex"})
        EXPECT_EQ(Block(manager, name), four) << name;
    EXPECT_EQ(Block(manager, "g_pstack"), eight);

    TransformContext filled;
    filled.set_ProcessManager(&manager);
    filled.g_Files = {"abc"};
    filled.g_pstack = {5, 7};
    // Given as b, a but expected as a, b below, because saving copies the profile into an ordered
    // std::map first. The value -1 appears as four 0xFF bytes.
    filled.g_pprof = {{"b", 2}, {"a", -1}};
    filled.g_refcursorstack = {{1, 2}};
    filled.g_variableMap["k"] = "v";
    // Four different bytes make the byte order visible: the low byte 04 comes first in the block.
    filled.g_nCurIndex = 0x01020304;
    filled.SaveGlobalVariables();
    EXPECT_EQ(Block(manager, "g_Files"), (Bytes{1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(Block(manager, "g_pstack"), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_EQ(Block(manager, "g_pprof"),
              (Bytes{2, 0, 0, 0, 1, 0, 0, 0, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'b', 2, 0, 0, 0}));
    EXPECT_EQ(Block(manager, "g_refcursorstack"), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}));
    EXPECT_EQ(Block(manager, "g_variableMap"), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 'k', 1, 0, 0, 0, 'v'}));
    EXPECT_EQ(Block(manager, "g_nCurIndex"), (Bytes{4, 3, 2, 1}));
}

TEST(GlobalVariables, LoadingConsumesTheBlocksAndKeepsWhatIsMissing) {
    Vqe::VQEProcessManager manager(Vqe::VQEProcessManager::NewRunName());
    // Only the local variables are there.
    Put(manager, "g_variableMap", {1, 0, 0, 0, 1, 0, 0, 0, 'k', 1, 0, 0, 0, 'v'});
    TransformContext context;
    context.set_ProcessManager(&manager);
    context.g_Files = {"kept"};
    context.g_nCurIndex = 9;
    // This entry must be gone after loading: a block that is present replaces the whole map
    // instead of merging into it, hence the expected size of 1. Globals without a block, such as
    // g_Files, keep their values.
    context.SetVariable("old", "1", "S");
    context.LoadGlobalVariables();
    ASSERT_EQ(context.g_variableMap.size(), 1u);
    EXPECT_EQ(std::string(context.g_variableMap["k"].c_str()), "v");
    EXPECT_EQ(context.g_Files.size(), 1u);
    EXPECT_EQ(context.g_nCurIndex, 9);
    EXPECT_FALSE(manager.SharedMemory().Exists("g_variableMap"));
}

TEST(GlobalVariables, ShortBlocksNeverReadPastTheirEnd) {
    Vqe::VQEProcessManager manager(Vqe::VQEProcessManager::NewRunName());
    // A text whose count says 10 but whose block ends after 4 more bytes.
    Put(manager, "g_Files", {1, 0, 0, 0, 10, 0, 0, 0, 'a', 'b', 'c', 'd'});
    // Counts no block could hold.
    Put(manager, "g_pstack", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0});
    // The count is the largest int32 and nothing follows it. The reader caps it at 0 / 8 + 1 = 1
    // entry, which reads as an empty key and value.
    Put(manager, "g_FilesStr", {0xFF, 0xFF, 0xFF, 0x7F});
    // Two bytes are fewer than the four an index needs, so the member must stay at 3 rather than
    // become 7.
    Put(manager, "g_nCurIndex", {7, 0});
    TransformContext context;
    context.set_ProcessManager(&manager);
    context.g_nCurIndex = 3;
    context.LoadGlobalVariables();
    ASSERT_EQ(context.g_Files.size(), 1u);
    EXPECT_EQ(std::string(context.g_Files[0].c_str()), "abcd");
    ASSERT_FALSE(context.g_pstack.empty());
    EXPECT_EQ(context.g_pstack.front(), 1);
    // Four bytes follow the huge count, so the cap is 4 / 4 + 1 = 2 entries: the stored 1 and one
    // that reads as zero.
    EXPECT_LE(context.g_pstack.size(), 2u);
    EXPECT_LE(context.g_FilesStr.size(), 1u);
    EXPECT_EQ(context.g_nCurIndex, 3); // a short index block is not read
}

TEST(GlobalVariables, AChildProcessLoadsThemAndHandsThemBack) {
    Vqe::VQEProcessManager manager(Vqe::VQEProcessManager::NewRunName());
    TransformContext parent;
    parent.set_ProcessManager(&manager);
    parent.g_Files = {"a.sql", "it's b.sql"};
    parent.SetVariable("x", "1", "S");
    parent.g_pstack = {5, 7};
    parent.g_nCurIndex = 41;
    parent.SaveGlobalVariables();

    // The fixture gets nothing but the run name and finds the blocks through it. Its printed line
    // proves what it loaded; the loads below prove what it saved in return.
    auto result = morvane::testing::runProcess({std::string(MORVANE_BIN_DIR) + "/xsltwrap_child_fixture", manager.RunName()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "files=2 [a.sql] [it's b.sql] var=[1] pstack=5,7, index=41\n");

    TransformContext back;
    back.set_ProcessManager(&manager);
    back.LoadGlobalVariables();
    // The two files saved by the parent plus the one the child appended. The index likewise went
    // from 41 to 42, while the stack came back unchanged.
    ASSERT_EQ(back.g_Files.size(), 3u);
    EXPECT_EQ(std::string(back.g_Files[2].c_str()), "from-child");
    EXPECT_EQ(back.g_nCurIndex, 42);
    EXPECT_EQ(back.g_pstack, (std::deque<int>{5, 7}));
    // Nothing stays behind once the parent has loaded the answer.
    for (const char* name : {"g_Files", "g_FilesStr", "g_pprof", "g_pstack", "g_variableMap", "g_variableMapCopy",
                             "g_refcursorstack", "g_nCurIndex"})
        EXPECT_FALSE(manager.SharedMemory().Exists(name)) << name;
}

} // namespace
} // namespace xsltwrap
