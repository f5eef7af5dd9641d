/*
 * Runs the tokenizer over real system headers and expects the written text to equal the text read.
 * Each file is loaded as raw bytes, filtered by isAscii, passed through ReadText and compared;
 * differing paths are collected so that one failure does not end the scan.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "preprocessor/macro/testing/TokenTestHelpers.h"

namespace MacroPreprocessorChecker::internal {
namespace {

using testing::ReadText;

std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool isAscii(const std::string& text)
{
    for (unsigned char c : text) {
        // Carriage returns are refused too, so files with CRLF line ends are left out of the
        // comparison. The unsigned loop variable matters: as a signed char, a byte of 0x80 or more
        // would be negative and pass.
        if (c >= 0x80 || c == '\r')
            return false;
    }
    return true;
}

// Layout keeping: every ASCII header of the system's include folder reads
// and writes back byte for byte.
TEST(TokenizerLayout, SystemHeadersWriteBackByteIdentical)
{
    std::size_t checked = 0;
    std::vector<std::string> failures;
    for (const char* folder : {"/usr/include", "/usr/include/sys", "/usr/include/linux", "/usr/include/x86_64-linux-gnu/bits",
                               "/usr/include/x86_64-linux-gnu/sys", "/usr/include/libxml2/libxml", "/usr/include/boost"}) {
        if (!std::filesystem::is_directory(folder))
            continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".hpp"))
                continue;
            const std::string text = readBytes(entry.path());
            if (!isAscii(text))
                continue;
            ReadText read(text, entry.path().string());
            ++checked;
            if (read.written() != text)
                failures.push_back(entry.path().string());
        }
    }
    // Absent folders and filtered headers are skipped silently, so without this minimum the test
    // could pass having compared nothing.
    EXPECT_GT(checked, 500U);
    EXPECT_TRUE(failures.empty()) << failures.size() << " headers differ, first: " << (failures.empty() ? std::string() : failures.front() + " " + failures.back());
}

}  // namespace
}  // namespace MacroPreprocessorChecker::internal
