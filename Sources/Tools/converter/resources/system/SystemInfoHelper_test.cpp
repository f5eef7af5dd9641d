/*
 * Pins down what the system helpers do on this platform: masks become regular expressions, the log
 * header gets its CPU part alone, and the process wrapper starts nothing. RecordingLog keeps
 * screen and file output apart, so the tests can tell where a line went.
 */
#include "resources/system/SystemInfoHelper.h"
#include "resources/system/VQEProcess.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace {

using morvane::testing::RecordingLog;

TEST(VQDir, MasksBecomeRegularExpressions)
{
    struct Case {
        const char* mask;
        const char* expression;
    } cases[] = {{"*", ".*"},
                 {"data.*.csv", "data\\..*\\.csv"},
                 {"file?.txt", "file?\\.txt"},
                 {"*.xml", ".*\\.xml"},
                 {"", ""}};
    for (const auto& c : cases) {
        VQDir dir;
        dir.SetWildCard(c.mask);
        EXPECT_EQ(std::string(dir.GetWildCard().c_str()), c.expression) << c.mask;
    }
    VQDir dir;
    dir.SetPath("/data");
    dir.SetPath(nullptr);
    EXPECT_EQ(std::string(dir.GetPath().c_str()), "/data");
}

TEST(SystemInfo, NothingButTheCpuCountIsKnownHere)
{
    // Set up before the first write, so the checks below cover the output of all the calls.
    RecordingLog log;
    LogHelper::Init();
    auto& info = VQDB::SystemInfoHelper::getInstance();
    // The singleton keeps this state for the rest of the process, so later tests cannot count on
    // finding it uninitialized.
    EXPECT_TRUE(info.IsInitialized());
    info.Init();  // a second call changes nothing
    EXPECT_FALSE(info.IsWindowsX86());
    Vqe::U8CString name = "kept";
    EXPECT_TRUE(info.GetOSName(name).IsEmpty());
    EXPECT_EQ(std::string(name.c_str()), "kept");
    EXPECT_EQ(info.GetProcessMemoryInfoDiff(), 0u);

    LogHelper::WriteSystemCharacterisrics();
    LogHelper::WriteEncodingCharacterisrics();
    LogHelper::WriteLocaleCharacterisrics();
    EXPECT_EQ(log.sink().log, "");
    LogHelper::WriteCpuCharacterisrics();
    EXPECT_EQ(log.sink().log, "");  // nothing on the screen
    // Comparing the whole text also proves that the three calls before the CPU one left nothing in
    // the file.
    EXPECT_EQ(log.sink().logFile,
              "\n\nCPU:\nThreads: " + std::to_string(std::thread::hardware_concurrency()));
}

TEST(VQEProcess, TheProcessIdAndNoChildren)
{
    EXPECT_EQ(Vqe::VQEProcess::GetThisProcessId(), static_cast<int>(::getpid()));
    EXPECT_EQ(Vqe::VQEProcess::GetThisProcessId(), Vqe::VQEProcess::GetThisProcessId());
    Vqe::VQEProcess process;
    process.Start("true", "");
    process.Wait(10);
    // Flag 1 takes the branch that binds the command files, but both handles are -1, so neither
    // file is bound.
    EXPECT_FALSE(process.Start("true", "", 1));
    EXPECT_EQ(process.PrepareSockets(), 1);
    EXPECT_NE(process.GetOutCmdFile(), nullptr);
    EXPECT_NE(process.GetInCmdFile(), process.GetOutCmdFile());
    EXPECT_TRUE(Vqe::VQEODBCConnectionInfo::GetStringInfo("dsn").IsEmpty());
}

} // namespace
