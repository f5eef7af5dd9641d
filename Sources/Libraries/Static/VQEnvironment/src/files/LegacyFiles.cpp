/*
 * Small file helpers that take C strings and call POSIX directly. They report failure by their
 * return value, an empty string included, and do not throw on a failed system call. VQMakeFullDir
 * builds on VQMakeDir and calls itself for the parents.
 */
#include "files/LegacyFiles.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Compat.h"

namespace Vqe {

bool VQMakeDir(const char* path) { return path && ::mkdir(path, 0700) == 0; }

// For "a/b/c" with nothing there, mkdir fails, the call repeats for "a/b" and then "a", and each
// level is made on the way back. A directory that already exists fails the first mkdir too and,
// having a separator, still ends in 1.
int VQMakeFullDir(const char* path) {
    if (VQMakeDir(path))
        return 1;
    if (!path)
        return 0;
    std::string p = path;
    size_t sep = p.find_last_of("/\\");
    if (sep == std::string::npos)
        return 0;
    // A separator at 0 means the parent is the root, which needs no making.
    if (sep > 0)
        VQMakeFullDir(p.substr(0, sep).c_str());
    VQMakeDir(path);
    return 1;
}

VQEstring VQMakePath(const char* dir, const char* name) {
    std::string out;
    if (dir) {
        out = dir;
        if (!out.empty() && out.back() != '/')
            out += '/';
    }
    out += name ? name : "";
    return VQEstring(out.c_str());
}

bool VQFileExists(const char* path) {
    struct stat st;
    return path && ::stat(path, &st) == 0 && (st.st_mode & 0100000) != 0;
}

VQEstring VQGetCurrentDir() {
    char buf[4097];
    if (!::getcwd(buf, sizeof buf))
        return VQEstring("");
    size_t len = std::strlen(buf);
    if (len > 4096)
        return VQEstring("");
    // For the root this leaves an empty string.
    if (len > 0 && buf[len - 1] == '/')
        buf[len - 1] = '\0';
    return VQEstring(buf);
}

U8CString VQGetUserProfileDir() {
    U8CString home;
    if (!Compat::GetUserDirectory(home))
        return U8CString();
    return home;
}

VQEstring VQGetTmpFileName() {
    // The random part comes from the system's entropy source, not from a
    // reseeded rand(): a guessable name invites a planted file.
    static thread_local std::random_device entropy;
    unsigned first = static_cast<unsigned>(std::time(nullptr));
    unsigned second = static_cast<unsigned>(std::clock()) + entropy();
    char name[64];
    std::snprintf(name, sizeof name, "vq_tmp%x%x", first, second);
    return VQEstring(name);
}

} // namespace Vqe
