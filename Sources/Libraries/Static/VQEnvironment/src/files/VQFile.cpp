/*
 * Wraps one POSIX descriptor and throws an exception with the path when opening, reading, writing
 * or seeking fails. Open, Create and CreateFromHandle first close what the object held and then
 * take over a new descriptor, which Close or the destructor gives back. The other operations share
 * its single file position; on a closed object the descriptor is -1, so their system calls fail
 * and they throw.
 */
#include "files/VQFile.h"
#include "files/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "buffers/VQException.h"

namespace Vqe {

VQFile::~VQFile() {
    if (m_nFile >= 0)
        ::close(m_nFile);
}

bool VQFile::Flag(const char* name) {
    bool value = false;
    return GetOption(VQOPT_BOOL, name, &value) >= 0 && value;
}

void VQFile::Open(const char* path) {
    Close();
    int fd = ::open(path, (Flag("ReadOnly") ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        VQ_THROW(VQERR_FILE_OPEN, "cannot open file: %s", path);
    // The fields are set only after success, so a failed open leaves the object closed with an
    // empty path.
    m_nFile = fd;
    m_sPath = path;
}

void VQFile::Create(const char* path) {
    Close();
    // As every output of the run: a link planted at the path is replaced.
    int fd = Vqe::OpenOutputDescriptor(path, O_RDWR | O_TRUNC, 0600);
    if (fd < 0)
        VQ_THROW(VQERR_FILE_CREATE, "cannot create file: %s", path);
    // The open descriptor keeps the file usable without a name until it is closed. The name is
    // removed after the creation succeeded, so a failed one deletes nothing.
    if (Flag("DeleteOnClose"))
        ::unlink(path);
    m_nFile = fd;
    m_sPath = path;
}

void VQFile::CreateFromHandle(int fd, const char* name) {
    Close();
    m_nFile = fd;
    m_sPath = name ? name : "";
}

void VQFile::Close() {
    if (m_nFile >= 0) {
        ::close(m_nFile);
        // With -1 here a second Close does nothing and cannot hit a descriptor number that the
        // process has since reused.
        m_nFile = -1;
        m_sPath = "";
    }
}

uint64_t VQFile::Read(void* dest, uint64_t n) {
    ssize_t got;
    do
        got = ::read(m_nFile, dest, n);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        VQ_THROW(VQERR_FILE_READ, "cannot read from file: %s", m_sPath.c_str());
    return static_cast<uint64_t>(got);
}

uint64_t VQFile::Write(const void* src, uint64_t n) {
    // A short count is not an error of the system call, but returning it
    // lets callers that never check it lose the rest of their data.
    const auto* p = static_cast<const unsigned char*>(src);
    uint64_t done = 0;
    while (done < n) {
        ssize_t put = ::write(m_nFile, p + done, n - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            VQ_THROW(VQERR_FILE_WRITE, "cannot write to file: %s", m_sPath.c_str());
        done += static_cast<uint64_t>(put);
    }
    return done;
}

int VQFile::Flush() {
    if (::fsync(m_nFile) != 0)
        VQ_THROW(VQERR_FILE_WRITE, "cannot write to file: %s", m_sPath.c_str());
    return 0;
}

uint64_t VQFile::Resize(uint64_t n) {
    if (::ftruncate(m_nFile, static_cast<off_t>(n)) != 0)
        VQ_THROW(VQERR_FILE_ACCESS, "cannot access file: %s", m_sPath.c_str());
    // Finding the new size moves the position to the end: after ten bytes written, Resize(6)
    // returns 6 and leaves the position at 6.
    off_t end = ::lseek(m_nFile, 0, SEEK_END);
    if (end < 0)
        VQ_THROW(VQERR_FILE_ACCESS, "cannot access file: %s", m_sPath.c_str());
    return static_cast<uint64_t>(end);
}

// Unlike Resize, this leaves the file position where it is.
uint64_t VQFile::Size() {
    struct stat st;
    if (::fstat(m_nFile, &st) != 0)
        VQ_THROW(VQERR_FILE_ACCESS, "cannot access file: %s", m_sPath.c_str());
    return static_cast<uint64_t>(st.st_size);
}

// A pipe has no position, so this throws for an adopted pipe descriptor.
uint64_t VQFile::FilePosition() {
    off_t pos = ::lseek(m_nFile, 0, SEEK_CUR);
    if (pos < 0)
        VQ_THROW(VQERR_FILE_ACCESS, "cannot access file: %s", m_sPath.c_str());
    return static_cast<uint64_t>(pos);
}

uint64_t VQFile::GoTo(uint64_t offset) {
    // Cast to off_t this value would become -1, an offset that lseek rejects, so it is handled
    // before the cast.
    if (offset == UINT64_MAX)
        return GoToEnd();
    off_t pos = ::lseek(m_nFile, static_cast<off_t>(offset), SEEK_SET);
    if (pos < 0)
        VQ_THROW(VQERR_FILE_ACCESS, "cannot access file: %s", m_sPath.c_str());
    return static_cast<uint64_t>(pos);
}

uint64_t VQFile::GoToBegin() {
    GoTo(0);
    return 0;
}

uint64_t VQFile::GoToEnd() {
    off_t pos = ::lseek(m_nFile, 0, SEEK_END);
    if (pos < 0)
        VQ_THROW(VQERR_FILE_ACCESS, "cannot access file: %s", m_sPath.c_str());
    return static_cast<uint64_t>(pos);
}

} // namespace Vqe
