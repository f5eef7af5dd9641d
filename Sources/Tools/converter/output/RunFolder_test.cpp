#include "output/RunFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The stop of the case below, in the child, which ends at once with 0 when
// it removed the right files (as the stopped converter ends by its signal:
// the guard still held would wait for the locked state for ever).
[[noreturn]] void StopAndCheck(const std::string& data, const std::string& staged, const std::string& whole,
                               const std::string& late)
{
    for (const std::string& path : {data, staged, whole})
        std::ofstream(path) << "rows\n";
    {
        const output::RunFolder::Unfinished done({whole});
    }
    const output::RunFolder::Unfinished exporting({data});
    output::RunFolder::Writing(staged);
    const std::vector<std::string> removed = output::RunFolder::Abandon();
    const bool right = removed == std::vector<std::string>{staged, data} && !fs::exists(data) && !fs::exists(staged) &&
                       fs::exists(whole);
    // Another thread's temporary file, made while the stop removed the
    // others and told after it: removed as it is told, its thread held.
    std::ofstream(late) << "half\n";
    std::thread([late] { output::RunFolder::Writing(late); }).detach();
    for (int waited = 0; fs::exists(late) && waited < 600; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::_Exit(right && !fs::exists(late) ? 0 : 1);
}

} // namespace

// A stop removes exactly the files still being written: a table's data
// files while its export runs, a staged file not yet in place, one staged
// by another thread as the stop runs; a file whose writing ended stays. Abandon leaves the run's state locked for good, so
// the case runs in a child process of its own.
TEST(RunFolderTest, AStopRemovesTheFilesStillBeingWrittenAndNoOthers)
{
    morvane::testing::TempDir dir;
    const std::string data = (dir / "public_t.txt").string();
    const std::string staged = (dir / "morvane_all.sh.Ab12Cd").string();
    const std::string whole = (dir / "public_done.txt").string();
    const std::string late = (dir / "public_t_keyidx.sql.Ef34Gh").string();
    EXPECT_EXIT(StopAndCheck(data, staged, whole, late), ::testing::ExitedWithCode(0), "");
}
