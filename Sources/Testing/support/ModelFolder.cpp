/*
 * Looks for the part without a lock, then again under an exclusive flock, and only then has the
 * callback fill a temporary folder. A rename publishes that folder, so the unlocked look never
 * meets a half-filled one.
 */
#include "support/ModelFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace morvane::testing {

namespace fs = std::filesystem;

fs::path ModelFolder(const fs::path& root, const std::string& name, const std::string& part,
                     const std::function<void(const fs::path& making)>& make)
{
    const fs::path ready = root / name;
    if (fs::exists(ready / part))
        return ready / part;
    fs::create_directories(root);
    // A flock belongs to the open file description: without O_CLOEXEC, a program started by make
    // could inherit it and hold the lock on.
    const int lock = ::open((root / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + (root / "lock").string());
    struct Unlock {
        int fd;
        ~Unlock() { ::close(fd); }
    } unlock{lock};
    while (::flock(lock, LOCK_EX) != 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "cannot lock " + (root / "lock").string());
    }
    // Made by the process that held the lock before.
    if (fs::exists(ready / part))
        return ready / part;
    // A sibling of ready, since rename cannot cross file systems; "pg" gives
    // root/pg.making-XXXXXX, whose X's mkdtemp replaces in place.
    std::string pattern = (root / (name + ".making-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder below " + root.string());
    const fs::path making = pattern;
    std::error_code ec;
    try {
        make(making);
    } catch (...) {
        fs::remove_all(making, ec);
        throw;
    }
    // An empty folder at ready is replaced; one with entries makes this fail.
    if (std::rename(making.c_str(), ready.c_str()) != 0) {
        // Saved first, as the clean-up may change errno.
        const int error = errno;
        fs::remove_all(making, ec);
        if (!fs::exists(ready / part))
            throw std::system_error(error, std::generic_category(), "cannot rename a model folder into " +
                                                                        ready.string());
    }
    return ready / part;
}

} // namespace morvane::testing
