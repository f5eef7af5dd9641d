/*
 * Turns an include name into a file under one normalised path, so that different spellings of a
 * header lead to the same key. openHeader and getFileName walk the same search order, the first
 * opening files and the second looking among those already loaded. Candidates go through
 * simplifyPath, which tidies the text and then has realFilename swap components for the spelling
 * stored on disk. The three global caches serve the whole process, each guarded by its own mutex,
 * and nothing here removes an entry.
 */
#include "macro/IncludeResolution.h"
#include "strings/AsciiCase.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <memory>

namespace MacroPreprocessorChecker {

// Simplified paths that could not be opened as regular files; _openHeader does not try them again.
NonExistingFilesCache nonExistingFilesCache;
// Maps a path as it was asked for to the stored name of its last component; misses are not
// entered.
RealFileNameMap realFileNameMap;
// Maps a whole path to its respelled form, even when some components were not found.
RealFileNameMap realFilePathMap;

namespace internal {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Keeps the trailing separator, so callers append a header directly: "src/a.c" gives "src/".
std::string folderOf(const std::string& path)
{
    const std::size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string joinFolder(const std::string& folder, const std::string& header)
{
    if (folder.empty() || isSeparator(folder.back()))
        return folder + header;
    return folder + "/" + header;
}

}  // namespace

// "C:/x" and "/x" are absolute, with either separator; "C:x.h" and a lone "/" are not.
bool isAbsolutePath(const std::string& path)
{
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && isSeparator(path[2]))
        return true;
    return path.size() >= 2 && isSeparator(path[0]);
}

bool lookUpNameOnDisk(const std::string& path, std::string* realName)
{
    std::string clean = path;
    // Trailing separators would leave an empty last component: "dir//" is looked up as "dir".
    while (clean.size() > 1 && isSeparator(clean.back()))
        clean.pop_back();
    const std::size_t sep = clean.find_last_of("/\\");
    const std::string component = sep == std::string::npos ? clean : clean.substr(sep + 1);
    if (component.empty())
        return false;

    struct stat info;
    if (::stat(clean.c_str(), &info) == 0) {
        *realName = component;
        return true;
    }

    // Sources written for case-insensitive file systems name their headers in
    // any case: look for the one entry of the folder that matches.
    std::string folder = sep == std::string::npos ? std::string(".") : clean.substr(0, sep);
    // For "/Usr" the text before the separator is empty, yet the folder to scan is the root.
    if (folder.empty())
        folder = "/";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    // realFilename may come back here, but with a shorter path each time, so the recursion ends.
    if (!dir && sep != std::string::npos) {
        // The folder may itself be written in another case.
        const std::string stored = realFilename(folder);
        if (stored != folder)
            dir.reset(::opendir(stored.c_str()));
    }
    if (!dir)
        return false;
    // When two entries differ in case alone, the one readdir returns first wins.
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && Vqe::AsciiSameNoCase(name, component)) {
            *realName = name;
            return true;
        }
    }
    return false;
}

// Success is cached and failure is not. The lock is released during the disk look-up, so two
// threads may search for the same path; each then stores its own result.
bool realFileName(const std::string& path, std::string* realName)
{
    if (path.empty())
        return false;
    const std::size_t sep = path.find_last_of("/\\");
    const std::string last = sep == std::string::npos ? path : path.substr(sep + 1);
    bool hasLetter = false;
    for (char c : last)
        hasLetter = hasLetter || std::isalpha(static_cast<unsigned char>(c));
    // A last component such as ".." or "123" has no letter case to correct, so the disk is not
    // asked.
    if (!hasLetter)
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(realFileNameMap.mutex);
        const auto it = realFileNameMap.names.find(path);
        if (it != realFileNameMap.names.end()) {
            *realName = it->second;
            return true;
        }
    }
    std::string found;
    if (!lookUpNameOnDisk(path, &found))
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(realFileNameMap.mutex);
        realFileNameMap.names[path] = found;
    }
    *realName = found;
    return true;
}

// Respells a path one component at a time, looking each up under its prefix as written; one that
// is not found keeps its spelling. The result is cached even then.
std::string realFilename(const std::string& path)
{
    {
        std::lock_guard<std::recursive_mutex> lock(realFilePathMap.mutex);
        const auto it = realFilePathMap.names.find(path);
        if (it != realFilePathMap.names.end())
            return it->second;
    }
    std::string result;
    std::string component;
    for (std::size_t pos = 0; pos < path.size(); ++pos) {
        const char c = path[pos];
        if (!isSeparator(c)) {
            component += c;
            continue;
        }
        if (!component.empty()) {
            std::string name;
            if (pos == 2 && component.size() == 2 && std::isalpha(static_cast<unsigned char>(component[0])) &&
                component[1] == ':')
                result += component;
            else if (realFileName(path.substr(0, pos), &name))
                result += name;
            else
                result += component;
            component.clear();
        }
        result += c;
    }
    if (!component.empty()) {
        std::string name;
        result += realFileName(path, &name) ? name : component;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(realFilePathMap.mutex);
        realFilePathMap.names[path] = result;
    }
    return result;
}

std::string simplifyPath(std::string path)
{
    if (path.empty())
        return path;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    const bool network = path.compare(0, 2, "//") == 0;
    for (std::size_t pos; (pos = path.find("//")) != std::string::npos;)
        path.erase(pos, 1);

    // A "./" counts only at the start of a component, which leaves "x./y.h" and "../x" alone.
    for (std::size_t pos = 0; (pos = path.find("./", pos)) != std::string::npos;) {
        if (pos == 0 || path[pos - 1] == '/')
            path.erase(pos, 2);
        else
            ++pos;
    }
    if (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0)
        path.erase(path.size() - 1);

    // Folds "name/.." away. In "a/b/../c.h" the match is at 3, the component "b" starts at 2, and
    // erasing five characters leaves "a/c.h".
    for (std::size_t pos = 1; (pos = path.find("/..", pos)) != std::string::npos;) {
        const std::size_t after = pos + 3;
        if (after != path.size() && path[after] != '/') {
            pos = after;
            continue;
        }
        const std::size_t prevSlash = path.rfind('/', pos - 1);
        const std::size_t compStart = prevSlash == std::string::npos ? 0 : prevSlash + 1;
        const std::string component = path.substr(compStart, pos - compStart);
        // A ".." with no name before it cannot be folded, so "../../x.h" stays as it is.
        if (component == "..") {
            pos = after;
            continue;
        }
        const std::size_t eraseEnd = (after < path.size()) ? after + 1 : after;
        path.erase(compStart, eraseEnd - compStart);
        if (path.empty())
            path = ".";
        // Resumes at the slash before the erased part, since another ".." may now follow an
        // earlier name: "a/b/../../c" becomes "a/../c" and then "c".
        pos = prevSlash == std::string::npos ? 1 : prevSlash;
        if (pos == 0)
            pos = 1;
    }
    if (network)
        path.insert(0, "/");
    if (path.find_first_of("*?") == std::string::npos)
        return realFilename(path);
    return path;
}

// The stream must be closed on entry, because open() on an open stream fails and leaves the old
// file attached. A failed attempt closes it again, so openHeader can pass the same stream for the
// next candidate.
std::string _openHeader(std::ifstream& stream, const std::string& path)
{
    const std::string simplified = simplifyPath(path);
    {
        std::lock_guard<std::recursive_mutex> lock(nonExistingFilesCache.mutex);
        if (nonExistingFilesCache.paths.count(simplified))
            return std::string();
    }
    stream.open(simplified, std::ios::in | std::ios::binary);
    if (stream.is_open()) {
        // A folder opens as a stream on this platform but cannot be read.
        struct stat info;
        if (::stat(simplified.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return simplified;
        stream.close();
    }
    std::lock_guard<std::recursive_mutex> lock(nonExistingFilesCache.mutex);
    nonExistingFilesCache.paths.insert(simplified);
    return std::string();
}

// A quoted header is first sought beside the including source; a system header goes straight to
// includePaths. Returns the simplified path of the first hit, or an empty string.
std::string openHeader(std::ifstream& stream, const DefaultPresetValues& presets, const std::string& sourceFile,
                       const std::string& header, bool systemHeader)
{
    if (isAbsolutePath(header))
        return _openHeader(stream, header);
    if (!systemHeader) {
        const bool hasFolder = sourceFile.find_first_of("/\\") != std::string::npos;
        const std::string r = _openHeader(stream, hasFolder ? folderOf(sourceFile) + header : header);
        if (!r.empty())
            return r;
    }
    for (const std::string& folder : presets.includePaths) {
        const std::string r = _openHeader(stream, joinFolder(folder, header));
        if (!r.empty())
            return r;
    }
    return std::string();
}

// Mirrors the order of openHeader without opening anything; a change to one order needs the same
// change in the other, or a loaded header would be missed.
std::string getFileName(const std::map<std::string, std::shared_ptr<TokenList>>& loadedFiles,
                        const std::string& sourceFile, const std::string& header, const DefaultPresetValues& presets,
                        bool systemHeader)
{
    if (loadedFiles.empty())
        return std::string();
    if (isAbsolutePath(header))
        return loadedFiles.count(header) ? simplifyPath(header) : std::string();
    if (!systemHeader) {
        const bool hasFolder = sourceFile.find_first_of("/\\") != std::string::npos;
        const std::string candidate = simplifyPath(hasFolder ? folderOf(sourceFile) + header : header);
        if (loadedFiles.count(candidate))
            return candidate;
    }
    for (const std::string& folder : presets.includePaths) {
        const std::string candidate = simplifyPath(joinFolder(folder, header));
        if (loadedFiles.count(candidate))
            return candidate;
    }
    return std::string();
}

}  // namespace internal
}  // namespace MacroPreprocessorChecker
