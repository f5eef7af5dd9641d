/*
 * Turns an include name written in a source into the text of a file, or into a status that tells
 * why there is none. SourceFolders gives the ordered list of roots, and ReadIncludeFile tries the
 * name under each of them. Both root and candidate are resolved before Within compares them, and
 * only a candidate inside its root is opened by ReadWhole. The first existing file inside a root
 * ends the search.
 */
#include "preformat/IncludeFiles.h"
#include "preformat/ScriptFormatter.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace vqparser::preformat {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so /src2/a is not inside /src as a string prefix test would have
// it. Both paths must already be resolved, since ".." is not interpreted here.
bool Within(const fs::path& file, const fs::path& root)
{
    auto f = file.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++f) {
        if (r->empty())
            continue; // a trailing separator of the root
        if (f == file.end() || *f != *r)
            return false;
    }
    return true;
}

bool ReadWhole(const fs::path& path, std::string& text)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    char buffer[65535];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        text.append(buffer, n);
    // The loop ends alike on end of file and on a read error; on an error, text may hold part of
    // the file.
    return !std::ferror(file.get());
}

} // namespace

std::vector<std::string> SourceFolders(const FormatContext& context)
{
    std::vector<std::string> roots;
    if (!context.filePath.empty()) {
        const std::string dir = fs::path(context.filePath).parent_path().string();
        // A bare file name has no parent path, and an empty root would be skipped by
        // ReadIncludeFile.
        roots.push_back(dir.empty() ? std::string(".") : dir);
    }
    roots.insert(roots.end(), context.includeFolders.begin(), context.includeFolders.end());
    return roots;
}

std::string RefusedIncludeMessage(const std::string& name)
{
    return "Include file " + name + " is outside the source folder and the include folders; it is not read.\n";
}

IncludeFile ReadIncludeFile(const std::string& rawName, const std::vector<std::string>& roots, bool baseNameFallback)
{
    IncludeFile result;
    std::string name = rawName;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const fs::path given(name);
    // A drive prefix such as C: is tested separately because it does not make a path absolute on
    // POSIX systems.
    if (given.is_absolute() || (name.size() > 1 && name[1] == ':')) {
        result.status = IncludeFile::Status::Refused;
        result.path = rawName;
        return result;
    }
    std::vector<fs::path> names{given};
    if (baseNameFallback && given.has_parent_path())
        names.push_back(given.filename());

    bool refused = false;
    // The full name is tried under every root before the base name: sub/a.h with roots A and B
    // gives A/sub/a.h, B/sub/a.h, A/a.h, B/a.h.
    for (const fs::path& candidateName : names) {
        for (const std::string& rootText : roots) {
            if (rootText.empty())
                continue;
            std::error_code ec;
            const fs::path root = fs::weakly_canonical(fs::absolute(rootText, ec), ec);
            if (ec)
                continue;
            const fs::path candidate = root / candidateName;
            if (result.path.empty())
                result.path = candidate.string();
            const fs::path resolved = fs::weakly_canonical(candidate, ec);
            if (ec)
                continue;
            // Tested before existence, so a name leading outside is refused whether or not a file
            // is there. The search goes on, as ../a.h may still be found by its base name.
            if (!Within(resolved, root)) {
                refused = true;
                continue;
            }
            if (!fs::exists(resolved, ec))
                continue;
            result.path = candidate.string();
            result.canonical = resolved.string();
            result.status = ReadWhole(resolved, result.text) && fs::is_regular_file(resolved, ec) ? IncludeFile::Status::Read
                                                                                                  : IncludeFile::Status::Unreadable;
            // Partly read text must not reach the caller.
            if (result.status != IncludeFile::Status::Read)
                result.text.clear();
            return result;
        }
    }
    if (refused) {
        result.status = IncludeFile::Status::Refused;
        result.path = rawName;
    }
    return result;
}

} // namespace vqparser::preformat
