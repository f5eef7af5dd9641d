#include "lifecycle/InputFolder.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace morvane {
namespace {

std::string Trimmed(const std::string& text)
{
    static const char* const kBlanks = " \t\r\n\v\f\"";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The folder part of an entry, cut before the first component that holds a
// mask: "/in/*/x.sql" and "/in/*.sql" both give "/in".
fs::path EntryFolder(const std::string& entry, const fs::path& current)
{
    std::string folder = entry;
    const auto mask = folder.find_first_of("*?");
    if (mask != std::string::npos)
        folder.erase(mask);
    const auto slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    fs::path path(folder);
    if (!path.is_absolute())
        path = current / path;
    path = path.lexically_normal();
    // "/in/" and "/in" are one folder.
    if (path.has_relative_path() && path.filename().empty())
        path = path.parent_path();
    return path;
}

fs::path CommonFolder(const fs::path& a, const fs::path& b)
{
    fs::path common;
    for (auto i = a.begin(), j = b.begin(); i != a.end() && j != b.end() && *i == *j; ++i, ++j)
        common /= *i;
    return common;
}

} // namespace

std::string RunInputFolder(const std::string& fileList, const std::string& projectFile,
                           const std::string& currentFolder)
{
    const fs::path current(currentFolder);
    std::vector<fs::path> folders;
    std::string::size_type start = 0;
    while (start <= fileList.size()) {
        auto bar = fileList.find('|', start);
        if (bar == std::string::npos)
            bar = fileList.size();
        const std::string entry = Trimmed(fileList.substr(start, bar - start));
        if (!entry.empty())
            folders.push_back(EntryFolder(entry, current));
        start = bar + 1;
    }
    if (folders.empty()) {
        const std::string project = Trimmed(projectFile);
        if (project.empty())
            return std::string();
        return EntryFolder(project, current).string();
    }
    fs::path common = folders.front();
    for (const fs::path& folder : folders)
        common = CommonFolder(common, folder);
    const bool rootNamed = [&] {
        for (const fs::path& folder : folders)
            if (folder == folder.root_path())
                return true;
        return false;
    }();
    if (common.empty() || (common == common.root_path() && !rootNamed))
        common = folders.front();
    return common.string();
}

} // namespace morvane
