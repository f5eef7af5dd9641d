#include "files/WholeFile.h"

#include "runtime/errors/MorvaneError.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Vqe {

namespace {

// Records the failed step, removes the temporary file and leaves errno as
// the step set it (unlink and close may change it on their way).
bool Fail(const std::string& path, const char* step, int descriptor, const std::vector<char>& temporary,
          std::string* error)
{
    const int saved = errno;
    if (descriptor >= 0)
        ::close(descriptor);
    if (!temporary.empty())
        ::unlink(temporary.data());
    if (error)
        *error = MorvaneError::Compose(path, step, std::strerror(saved));
    errno = saved;
    return false;
}

} // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error)
{
    const std::string pattern = path + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return Fail(path, "creating a temporary file beside it", -1, {}, error);
    // mkostemp makes the file 0600; a password script must never be more
    // open than that even for a moment, so the mode is set before the bytes.
    if (::fchmod(descriptor, mode) != 0)
        return Fail(path, "setting its mode", descriptor, temporary, error);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(path, "writing it", descriptor, temporary, error);
        if (n == 0) {
            errno = EIO;
            return Fail(path, "writing it", descriptor, temporary, error);
        }
        done += static_cast<std::size_t>(n);
    }
    // Without the flush a crash after the rename could leave an empty or
    // partial file under the final name.
    if (::fsync(descriptor) != 0)
        return Fail(path, "flushing it to the disk", descriptor, temporary, error);
    const int closed = ::close(descriptor);
    if (closed != 0)
        return Fail(path, "closing it", -1, temporary, error);
    if (std::rename(temporary.data(), path.c_str()) != 0)
        return Fail(path, "putting it in place", -1, temporary, error);
    return true;
}

mode_t CreationMode(mode_t mode)
{
    // umask can only be read by setting it; set straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

} // namespace Vqe
