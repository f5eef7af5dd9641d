#include "files/WholeFile.h"
#include "files/StagingObserver.h"

#include "runtime/errors/MorvaneError.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <utility>

extern "C" __attribute__((weak)) std::atomic<Vqe::StagingObserver>* morvane_process_staging_observer_slot();

namespace Vqe {

namespace {

// The process's one observer, in the core's process state where the program
// or plug-in links it; this copy's own without it.
std::atomic<StagingObserver>& ObserverSlot()
{
    static std::atomic<StagingObserver>* const slot = [] {
        if (morvane_process_staging_observer_slot)
            return morvane_process_staging_observer_slot();
        static std::atomic<StagingObserver> own{nullptr};
        return &own;
    }();
    return *slot;
}

void Tell(const std::string& temporary, bool staged)
{
    TellStaging(temporary, staged);
}

} // namespace

void SetStagingObserver(StagingObserver observer)
{
    ObserverSlot() = observer;
}

void TellStaging(const std::string& path, bool staged)
{
    if (const StagingObserver observer = ObserverSlot().load())
        observer(path, staged);
}

StagedFile::StagedFile(std::string path, mode_t mode) : m_path(std::move(path))
{
    std::string pattern = m_path + ".XXXXXX";
    m_descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_descriptor < 0) {
        Fail("creating a temporary file beside it");
        return;
    }
    m_temporary = pattern;
    Tell(m_temporary, true);
    // mkostemp makes the file 0600; a password script must never be more
    // open than that even for a moment, so the mode is set before the bytes.
    if (::fchmod(m_descriptor, mode) != 0)
        Fail("setting its mode");
}

StagedFile::~StagedFile()
{
    const int saved = errno;
    Close();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        Tell(m_temporary, false);
    }
    errno = saved;
}

void StagedFile::Close()
{
    if (m_stream != nullptr)
        std::fclose(m_stream);
    else if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_stream = nullptr;
    m_descriptor = -1;
}

// Records the failed step, closes and removes the temporary file and leaves
// errno as the step set it (unlink and close may change it on their way).
bool StagedFile::Fail(const char* step)
{
    const int saved = errno;
    Close();
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        Tell(m_temporary, false);
    }
    m_temporary.clear();
    m_error = MorvaneError::Compose(m_path, step, std::strerror(saved));
    errno = saved;
    return false;
}

bool StagedFile::Write(std::string_view bytes)
{
    if (!Opened() || m_finished) {
        errno = EBADF;
        return false;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(m_descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail("writing it");
        if (n == 0) {
            errno = EIO;
            return Fail("writing it");
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

FILE* StagedFile::Stream()
{
    if (m_stream == nullptr && Opened() && !m_finished) {
        m_stream = ::fdopen(m_descriptor, "wb");
        if (m_stream == nullptr)
            Fail("opening it for writing");
    }
    return m_stream;
}

bool StagedFile::Finish()
{
    if (m_finished)
        return true;
    if (!Opened()) {
        errno = EBADF;
        return false;
    }
    // A byte the stream could not write leaves its error set.
    if (m_stream != nullptr && (std::fflush(m_stream) != 0 || std::ferror(m_stream) != 0)) {
        if (errno == 0)
            errno = EIO;
        return Fail("writing it");
    }
    // Without the flush a crash after the rename could leave an empty or
    // partial file under the final name.
    if (::fsync(m_descriptor) != 0)
        return Fail("flushing it to the disk");
    const int closed = m_stream != nullptr ? std::fclose(m_stream) : ::close(m_descriptor);
    m_stream = nullptr;
    m_descriptor = -1;
    if (closed != 0)
        return Fail("closing it");
    m_finished = true;
    return true;
}

bool StagedFile::PutInPlace()
{
    if (!Finish())
        return false;
    if (m_temporary.empty()) {
        errno = EBADF;
        return false;
    }
    if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0)
        return Fail("putting it in place");
    Tell(m_temporary, false);
    m_temporary.clear();
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error)
{
    StagedFile file(path, mode);
    if (file.Opened() && file.Write(bytes) && file.PutInPlace())
        return true;
    if (error)
        *error = file.Error();
    return false;
}

void KeepOthersFromWriting()
{
    ::umask(::umask(0) | kOthersWrite);
}

mode_t CreationMode(mode_t mode)
{
    // umask can only be read by setting it; set straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // What the run writes is run or read later: another user must not be
    // able to change it in between, whatever the umask lets through.
    return mode & ~mask & ~kOthersWrite;
}

// A symbolic link at `path` is removed, so that the file made there next
// is the run's own and no write reaches where the link pointed.
static bool ReplaceLink(const std::string& path)
{
    struct stat link {};
    return ::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) || ::unlink(path.c_str()) == 0;
}

static bool PrepareFile(const std::string& path, bool empty)
{
    if (!ReplaceLink(path))
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666 & ~kOthersWrite);
    if (fd < 0)
        return false;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    if (ok && (status.st_mode & kOthersWrite))
        ok = ::fchmod(fd, status.st_mode & 07777 & ~kOthersWrite) == 0;
    if (ok && empty && status.st_size > 0)
        ok = ::ftruncate(fd, 0) == 0;
    return ::close(fd) == 0 && ok;
}

bool PrepareOutputFile(const std::string& path)
{
    return PrepareFile(path, false);
}

bool PrepareEmptyOutputFile(const std::string& path)
{
    return PrepareFile(path, true);
}

int OpenOutputDescriptor(const std::string& path, int flags, mode_t mode)
{
    if (!ReplaceLink(path))
        return -1;
    // Not blocking on a FIFO planted there: it is refused below.
    const int access = (flags & O_ACCMODE) == O_RDONLY ? O_WRONLY : 0;
    const int fd = ::open(path.c_str(), flags | access | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                          mode & ~kOthersWrite);
    if (fd < 0)
        return -1;
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    // A device stays writable (a log into /dev/null); a FIFO or a folder
    // planted there is no file of the run's.
    if (ok && !S_ISREG(status.st_mode) && !S_ISCHR(status.st_mode)) {
        ok = false;
        errno = EINVAL;
    }
    const int descriptorFlags = ok ? ::fcntl(fd, F_GETFL) : -1;
    ok = ok && descriptorFlags >= 0 && ::fcntl(fd, F_SETFL, descriptorFlags & ~O_NONBLOCK) == 0;
    if (ok && S_ISREG(status.st_mode) && (status.st_mode & kOthersWrite))
        ok = ::fchmod(fd, status.st_mode & 07777 & ~kOthersWrite) == 0;
    if (!ok) {
        const int saved = errno;
        ::close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

bool OpenOutputStream(std::ofstream& stream, const std::string& path, std::ios::openmode mode)
{
    const int flags = (mode & std::ios::trunc) ? O_TRUNC : (mode & std::ios::app) ? O_APPEND : 0;
    const int fd = OpenOutputDescriptor(path, flags, 0666);
    if (fd < 0)
        return false;
    stream.open("/proc/self/fd/" + std::to_string(fd), mode);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return stream.is_open();
}

bool MakeOutputFolders(const std::string& path)
{
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (part.empty())
            continue;
        if (::mkdir(part.c_str(), 0777 & ~kOthersWrite) != 0 && errno != EEXIST)
            return false;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace Vqe
