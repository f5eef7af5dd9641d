// Whole system headers through every function: no crash, every line kept, and
// each run either succeeds or says why. The "Replace" function reads the
// headers as the compiler does and so always succeeds; the others read macro
// names in #if as 0 and may run into a header's #error.
#include <gtest/gtest.h>

#include <filesystem>

#include "macro/testing/RunHelpers.h"
#include "support/TempDir.h"

namespace MacroPreprocessorChecker {
namespace {

TEST(Robustness, SystemHeadersThroughEveryFunction)
{
    DefaultPresetValues presets;
    presets.includePaths = {"/usr/include", "/usr/include/x86_64-linux-gnu"};
    presets.defines = {"__x86_64__", "__GNUC__=12", "__STDC__"};
    std::size_t total = 0;
    for (const char* name : {"stdio.h", "stdlib.h", "string.h", "pthread.h", "signal.h", "unistd.h", "math.h", "time.h",
                             "sys/stat.h", "sys/socket.h", "netinet/in.h", "fcntl.h", "regex.h", "argp.h", "wchar.h"}) {
        const std::filesystem::path path = std::filesystem::path("/usr/include") / name;
        if (!std::filesystem::exists(path))
            continue;
        const std::string text = morvane::testing::readFile(path);
        for (int32_t function : {PREP_FUNC_APPEND, PREP_FUNC_APPEND_REPLACE, PREP_FUNC_REPLACE}) {
            const auto run = testing::runPass(text, function, presets, path.string());
            ++total;
            if (run.ok) {
                EXPECT_EQ(std::count(run.result.begin(), run.result.end(), '\n'),
                          std::count(text.begin(), text.end(), '\n'))
                    << name << " function " << function;
            } else {
                EXPECT_NE(function, PREP_FUNC_REPLACE) << name << "\n" << run.errors;
                EXPECT_FALSE(run.errors.empty()) << name << " function " << function;
            }
        }
    }
    EXPECT_GT(total, 0U);
}

}  // namespace
}  // namespace MacroPreprocessorChecker
