// A temporary folder for one test, removed with everything in it when the
// object goes away. Its name holds the test process's id, so that the
// folders of a process that was killed (a test over its time limit) are
// removed by the next test process that makes one.
#pragma once

#include <filesystem>
#include <string>

namespace morvane::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes bytes to a file below the folder and returns its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// Removes the folders "<prefix><pid>-..." of the temporary folder whose
// process is gone.
void removeFoldersOfDeadProcesses(const std::string& prefix);

// Reads a whole file as bytes; throws std::runtime_error when it cannot.
std::string readFile(const std::filesystem::path& path);

} // namespace morvane::testing
