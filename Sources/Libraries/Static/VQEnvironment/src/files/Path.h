// Combining and taking apart path texts (UTF-8, "/" separators, POSIX
// rules: absolute means starting with "/"; the extension starts at the last
// dot of the last element).
#pragma once

#include "strings/U8CString.h"

namespace Vqe {

class Path {
public:
    // b when a is empty, a when b is empty, b when it is absolute, else a
    // and b with one "/" between them.
    static U8CString Combine(const U8CString& a, const U8CString& b);
    static U8CString Combine(const U8CString& a, const U8CString& b, const U8CString& c);
    // The weakly canonical absolute form; a relative path is taken against
    // base (made absolute against the working directory; empty: the working
    // directory). Passes std::filesystem::filesystem_error on.
    static U8CString GetFullPath(const U8CString& path, const U8CString& base);
    static U8CString GetFullPath(const U8CString& path);
    // Everything before the last element, without a trailing separator
    // ('/c.txt' gives "/").
    static U8CString GetDirectory(const U8CString& path);
    static U8CString GetFileName(const U8CString& path, bool withoutExtension = false);
    // From the last dot of the last element; '' for '.profile', '.', '..'.
    static U8CString GetExtension(const U8CString& path, bool withoutDot = false);
    static bool IsAbsolute(const U8CString& path);
    static bool IsRelative(const U8CString& path);
    static U8CString GetCurrentPath();
    static U8CString GetExePath();
};

} // namespace Vqe
