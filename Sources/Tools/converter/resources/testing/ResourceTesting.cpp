/*
 * Gives the resource tests file access, the rows of the pack list, scratch folders and a shell
 * runner. PackList parses the rows, and PackMember follows a row's kind to the bytes expected in
 * the pack. Reading and writing files report errors by exception, while RunCommand reports them in
 * the status.
 */
#include "resources/testing/ResourceTesting.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace morvane::resources::testing {

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    std::ostringstream bytes;
    // An empty file sets the fail bit of the string stream, but str() still returns the empty
    // string.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    // Folders are left out, so an empty one leaves no trace in the map. A missing root throws
    // here, while Listing returns an empty text for it.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(root).generic_string()] = ReadFile(entry.path());
    return files;
}

std::string Listing(const fs::path& root)
{
    std::vector<std::string> names;
    if (fs::exists(root))
        for (const auto& entry : fs::recursive_directory_iterator(root))
            names.push_back(entry.path().lexically_relative(root).generic_string() +
                            (entry.is_directory() ? "/" : ""));
    // Directory iteration has no fixed order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names)
        text += name + "\n";
    return text;
}

fs::path SourceDir() { return MORVANE_RC_SOURCE_DIR; }
fs::path GeneratedDir() { return MORVANE_RC_GEN_DIR; }
fs::path PackPath() { return MORVANE_PACK_PATH; }

std::vector<PackRow> PackList()
{
    std::ifstream in(SourceDir() / "res" / "pack.list");
    std::vector<PackRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        PackRow row;
        std::string number;
        std::getline(fields, number, '\t');
        std::getline(fields, row.kind, '\t');
        std::getline(fields, row.name, '\t');
        std::getline(fields, row.source, '\t');
        // Throws when the first field does not start with a number, such as a row indented by
        // text.
        row.number = static_cast<unsigned>(std::stoul(number));
        rows.push_back(row);
    }
    return rows;
}

std::string PackMember(const PackRow& row)
{
    // Zips are named by number, so a zip row numbered 198 reads pack/198.zip and its source field
    // is not used. Any kind other than "zip" and "built" is read from the source tree.
    if (row.kind == "zip")
        return ReadFile(GeneratedDir() / "pack" / (std::to_string(row.number) + ".zip"));
    if (row.kind == "built")
        return ReadFile(GeneratedDir() / "built" / row.source);
    return ReadFile(SourceDir() / "res" / row.source);
}

ScratchDir::ScratchDir(const std::string& tag)
{
    std::string pattern = (fs::temp_directory_path() / ("morvane-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so the pattern must be writable and names the
    // folder only after the call.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code error;
    // A test may have taken away rights on the folder; the owner's are restored so that it can be
    // emptied. The error-code overloads keep failures from throwing out of the destructor.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

Command RunCommand(const std::string& commandLine)
{
    Command result{-1, {}};
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    const int status = ::pclose(pipe);
    // pclose returns a wait status, not the exit code. A command ended by a signal gives -1, the
    // same as a pipe that could not be opened.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace morvane::resources::testing
