/*
 * Path operations on U8CString, done by std::filesystem between the converters P and S, or on the
 * text itself. Combining and splitting look only at the text, while GetFullPath and GetCurrentPath
 * ask the file system and can throw its errors.
 */
#include "files/Path.h"

#include <filesystem>
#include <string>

#include "platform/Compat.h"

namespace Vqe {

namespace fs = std::filesystem;

namespace {

fs::path P(const U8CString& s) { return fs::path(s.str()); }
U8CString S(const fs::path& p) { return U8CString(p.string()); }

// Join by the path rule: b when absolute, else a, one "/" unless a is empty
// or ends with one, then b.
std::string Join(const std::string& a, const std::string& b) {
    if (!b.empty() && b.front() == '/')
        return b;
    if (a.empty())
        return b;
    return a.back() == '/' ? a + b : a + "/" + b;
}

} // namespace

U8CString Path::Combine(const U8CString& a, const U8CString& b) {
    // An empty side gives the other unchanged, so Combine("a", "") is "a" and not "a/".
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return U8CString(Join(a.str(), b.str()));
}

U8CString Path::Combine(const U8CString& a, const U8CString& b, const U8CString& c) {
    // Joined from the right: an absolute c discards both a and b.
    return Combine(a, Combine(b, c));
}

U8CString Path::GetFullPath(const U8CString& path, const U8CString& base) {
    // The path need not exist: links are resolved in its existing leading part and the rest is
    // only normalised.
    if (IsAbsolute(path))
        return S(fs::weakly_canonical(P(path)));
    // A relative base is itself taken from the current directory.
    fs::path root = base.IsEmpty() ? fs::current_path() : fs::absolute(P(base));
    return S(fs::weakly_canonical(fs::path(Join(root.string(), path.str()))));
}

U8CString Path::GetFullPath(const U8CString& path) { return GetFullPath(path, U8CString()); }

// "dir/f" and "dir/" both give "dir"; a bare "f" gives an empty string.
U8CString Path::GetDirectory(const U8CString& path) { return S(P(path).parent_path()); }

U8CString Path::GetFileName(const U8CString& path, bool withoutExtension) {
    fs::path p = P(path);
    // Only the last extension goes: "a.tar.gz" gives "a.tar".
    return S(withoutExtension ? p.stem() : p.filename());
}

U8CString Path::GetExtension(const U8CString& path, bool withoutDot) {
    // Holds the dot, as in ".gz" for "a.tar.gz"; a name like ".profile" has no extension.
    std::string ext = P(path).extension().string();
    if (withoutDot && !ext.empty())
        ext.erase(0, 1);
    return U8CString(ext);
}

bool Path::IsAbsolute(const U8CString& path) { return !path.IsEmpty() && path.c_str()[0] == '/'; }
bool Path::IsRelative(const U8CString& path) { return !IsAbsolute(path); }

U8CString Path::GetCurrentPath() { return S(fs::current_path()); }

U8CString Path::GetExePath() { return Compat::GetCurrentProcessExePath(); }

} // namespace Vqe
