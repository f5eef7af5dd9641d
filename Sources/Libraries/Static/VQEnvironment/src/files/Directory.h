// Directory existence, creation, deletion and listing by a mask.
#pragma once

#include <vector>

#include "strings/U8CString.h"

namespace Vqe {

class Directory {
public:
    static bool Exists(const U8CString& path);
    // Creates the directory and its missing parents; true when at least one
    // was created (false when it existed or on error).
    static bool Create(const U8CString& path);
    static bool Delete(const U8CString& path, bool recursive = false);
    // The argument is a directory and a mask: the mask is an ECMAScript
    // regular expression matched against whole file names ('.*\.sql', not
    // '*.sql'). Lists regular files in the order the file system gives;
    // any error ends the listing with what was found so far.
    static std::vector<U8CString> GetFiles(const U8CString& directoryAndMask);
    // Not available: always throws "Vqe::Directory::GetFiles not implemented!".
    [[noreturn]] static std::vector<U8CString> GetFiles(const U8CString& directory, const U8CString& mask);
};

} // namespace Vqe
