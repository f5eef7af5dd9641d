#include "output/OutputPaths.h"

#include <dirent.h>

#include <boost/dll/runtime_symbol_info.hpp>
#include <filesystem>
#include <cstring>
#include <string>

#include "files/Path.h"

namespace Vqe {

namespace {

// The output layer's join: the second part when absolute; otherwise the
// first, one "/" when it is not empty and lacks one, then the second (so an
// empty second part leaves a trailing "/").
std::string Join(const std::string& a, const std::string& b) {
    if (!b.empty() && b.front() == '/')
        return b;
    if (a.empty() || a.back() == '/')
        return a + b;
    return a + "/" + b;
}

U8CString& CachedModuleDirectory() {
    static U8CString cache;
    return cache;
}

} // namespace

void OutputDebugStringEx(const U8CString&) {}

std::vector<VQEstring> SplitPath(const VQEstring& path) {
    std::vector<VQEstring> pieces;
    std::string text = path.c_str();
    size_t start = 0;
    for (;;) {
        size_t sep = text.find('/', start);
        if (sep == std::string::npos) {
            pieces.emplace_back(text.substr(start).c_str());
            return pieces;
        }
        pieces.emplace_back(text.substr(start, sep - start).c_str());
        start = sep + 1;
    }
}

U8CString GetModuleDirectory() {
    U8CString& cache = CachedModuleDirectory();
    if (cache.IsEmpty()) {
        std::error_code ec;
        auto cwd = std::filesystem::current_path(ec);
        if (!ec)
            cache = cwd.string();
    }
    return cache;
}

U8CString GetProgrammDirectory() {
    std::string exe = boost::dll::program_location().string();
    size_t slash = exe.rfind('/');
    return U8CString(slash == std::string::npos ? exe : exe.substr(0, slash));
}

U8CString PathRemoveExtension(const U8CString& path) {
    U8CString ext = Path::GetExtension(path);
    std::string text = path.str();
    if (!ext.IsEmpty())
        text.erase(text.size() - ext.GetLengthBytes());
    return U8CString(text);
}

U8CString PathGetDirectory(const U8CString& path) { return Path::GetDirectory(path); }

U8CString PathGetFileName(const U8CString& path) { return Path::GetFileName(path); }

U8CString PrepareDir(const U8CString& dir, bool) {
    // On Linux every byte but "/" and NUL is part of a file name: a
    // backslash, a quote or a blank at either end names another folder when
    // it is changed, so the folder is kept as given and only its end is made
    // one "/" (the file names are appended to it).
    std::string text = dir.str();
    if (text.empty())
        return dir;
    size_t end = text.find_last_not_of('/');
    if (end == std::string::npos)
        return U8CString("/");
    text.erase(end + 1);
    text += '/';
    return U8CString(text);
}

U8CString CreatePath(const U8CString& dir, const U8CString& fileName, bool flag) {
    if (dir.IsEmpty())
        return fileName;
    return U8CString(PrepareDir(dir, flag).str() + fileName.str());
}

U8CString GetFullPathNameEx(const U8CString& base, const U8CString& name) {
    return U8CString(Join(base.str(), name.str()));
}

bool PathAppendEx(U8CString& path, const U8CString& element) {
    path = U8CString(Join(path.str(), element.str()));
    return true;
}

U8CString PathCombine(const U8CString& first, const U8CString& second) {
    return U8CString(Join(first.str(), second.str()));
}

U8CString FindFirstFileName(const U8CString& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return U8CString();
    U8CString name;
    while (dirent* entry = ::readdir(d)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        name = entry->d_name;
        break;
    }
    ::closedir(d);
    return name;
}

} // namespace Vqe
