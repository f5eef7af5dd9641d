/*
 * Guards a folder with flock on a file inside it and keeps two process ids in that file. Take
 * opens and locks the file and hands back the descriptor that Record writes through, so it has to
 * come first. Recorded and HeldGroup open the file by path, read-only: the first reports the ids
 * whether or not a lock is held, the second only while one is.
 */
#include "files/ImportLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace Vqe::ImportLock {

std::string PathFor(const std::string& scriptPath)
{
    // "out/run.sql" gives "out/morvane_import.lock"; a path without a slash gives the bare name,
    // in the current directory.
    const std::size_t slash = scriptPath.find_last_of('/');
    if (slash == std::string::npos)
        return kFileName;
    return scriptPath.substr(0, slash + 1) + kFileName;
}

int Take(const std::string& lockPath, std::string& refusal, bool* held)
{
    if (held)
        *held = false;
    // Not close-on-exec: the script and its clients hold the lock with it.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (fd < 0) {
        refusal = "the import lock file " + lockPath + " cannot be opened: " + std::strerror(errno);
        return -1;
    }
    int locked = 0;
    // A signal may interrupt the call, which says nothing about the lock, so it is tried again.
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, because close may change errno before it is examined.
        const int error = errno;
        ::close(fd);
        if (held)
            *held = error == EWOULDBLOCK;
        if (error == EWOULDBLOCK)
            refusal = "another import of this folder is still running: its general script or a client it started "
                      "holds the import lock file " +
                      lockPath + "; run the import again once it has ended";
        else
            refusal = "the import lock file " + lockPath + " cannot be locked: " + std::strerror(error);
        return -1;
    }
    // The caller now owns the descriptor; closing its last copy releases the lock.
    return fd;
}

bool Record(int descriptor, pid_t launcher, pid_t group)
{
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%ld %ld\n", long(launcher), long(group));
    // Emptied first, or a short record such as "12 0" would keep the tail of a longer one. Two
    // longs take at most 42 characters with the space and newline, so text is large enough.
    if (length <= 0 || ::ftruncate(descriptor, 0) != 0)
        return false;
    return ::pwrite(descriptor, text, std::size_t(length), 0) == length;
}

bool Recorded(const std::string& lockPath, pid_t& launcher, pid_t& group)
{
    launcher = 0;
    group = 0;
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Zeroed and read one byte short, so sscanf always finds a terminating NUL.
    char text[64] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    ::close(fd);
    long holder = 0;
    long held = 0;
    // The launcher must be above 1, but a group of 0 is valid and means that none was recorded.
    if (n <= 0 || std::sscanf(text, "%ld %ld", &holder, &held) != 2 || holder <= 1 || held < 0)
        return false;
    launcher = pid_t(holder);
    group = pid_t(held);
    return true;
}

pid_t HeldGroup(const std::string& lockPath, pid_t launcher)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return 0;
    // Stays 0 unless the lock is held elsewhere, both ids parse, the launcher matches and the
    // group is above 1.
    pid_t group = 0;
    // A lock this side gets is one that no import holds: the ids in the
    // file are then an ended import's, whose numbers may belong to others.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        char text[64] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        long holder = 0;
        long held = 0;
        if (n > 0 && std::sscanf(text, "%ld %ld", &holder, &held) == 2 && holder == long(launcher) && held > 1)
            group = pid_t(held);
    }
    ::close(fd);
    // A shared lock gained by the probe has already gone with the close above.
    return group;
}

} // namespace Vqe::ImportLock
