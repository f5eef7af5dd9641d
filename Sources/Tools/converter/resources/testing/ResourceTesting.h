// Test support of the converter's resources: the source files, the build's
// outputs and scratch folders.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace morvane::resources::testing {

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// Every regular file below root, relative name to bytes.
std::map<std::string, std::string> Tree(const std::filesystem::path& root);
// `find | sort` of a folder: relative names of files and folders, folders
// ending with "/".
std::string Listing(const std::filesystem::path& root);

std::filesystem::path SourceDir();  // the resources folder
std::filesystem::path GeneratedDir();
std::filesystem::path PackPath();

// One row of res/pack.list.
struct PackRow {
    unsigned number;
    std::string kind;
    std::string name;
    std::string source;
};
std::vector<PackRow> PackList();
// The bytes the build appended for a row: the source file, its zip, or the
// file an earlier build step wrote.
std::string PackMember(const PackRow& row);

// A fresh folder below the system's temporary folder, removed at the end.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string() + "/"; }

private:
    std::filesystem::path m_path;
};

// Runs a shell command line; its exit status and what it printed.
struct Command {
    int status;
    std::string output;
};
Command RunCommand(const std::string& commandLine);

} // namespace morvane::resources::testing
