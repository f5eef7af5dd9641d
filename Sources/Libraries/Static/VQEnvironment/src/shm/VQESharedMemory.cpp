/*
 * Keeps named byte blocks as POSIX shared-memory objects and turns containers into bytes and back.
 * A block name passes through Escape and gets the store's prefix, so two stores opened by the same
 * user under the same name reach the same objects. Reads go through OpenOwnBlock, which checks
 * owner and mode before a byte is used, while writes replace the object and note its name in
 * m_Written for the destructor. The shmcodec functions know nothing of shared memory: they work on
 * streams, and Encode and Decode of a container must change together.
 */
#include "shm/VQESharedMemory.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "buffers/VQException.h"

namespace Vqe {

namespace {

// Object names allow one leading "/" and no other; anything outside a
// plain set is written as hex so that every block name maps to one object.
std::string Escape(const char* text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // Read as unsigned, so that a byte of 0x80 or more gives a table index from 8 to 15 below, not
    // a negative one. A null text counts as empty.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') || *p == '_' ||
            *p == '-')
            out += static_cast<char>(*p);
        else {
            // The dot is outside the plain set and is itself written as ".2e", so an escape cannot
            // be confused with plain text: "a/b" becomes "a.2fb" and "a.2fb" becomes "a.2e2fb".
            out += '.';
            out += hex[*p >> 4];
            out += hex[*p & 15];
        }
    }
    return out;
}

// Opens a block for reading only when it is ours and private.
int OpenOwnBlock(const std::string& object, uint64_t& size) {
    int fd = ::shm_open(object.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    struct stat st;
    // The mask 077 covers all group and other permissions, so 0600 passes and 0644 does not. On
    // failure size is left unset; on success the caller must close the descriptor.
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0 || st.st_size < 0) {
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(st.st_size);
    return fd;
}

bool ReadAll(int fd, unsigned char* dest, uint64_t size) {
    uint64_t done = 0;
    while (done < size) {
        ssize_t got = ::pread(fd, dest + done, size - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        // A result of 0 means the object ended before size bytes were read, for instance because
        // it shrank after fstat; counting it as failure also keeps the loop from spinning. A size
        // of 0 succeeds without a read.
        if (got <= 0)
            return false;
        done += static_cast<uint64_t>(got);
    }
    return true;
}

} // namespace

// Only computes the prefix; no object is created or opened until a block is used. The user id in
// it keeps equal store names of different users apart.
VQESharedMemory::VQESharedMemory(const char* storeName, bool removeWrittenBlocks)
    : m_sPrefix("/morvane." + std::to_string(::geteuid()) + "." + Escape(storeName) + "."),
      m_bRemoveWritten(removeWrittenBlocks) {}

VQESharedMemory::~VQESharedMemory() {
    if (m_bRemoveWritten)
        for (const auto& object : m_Written)
            ::shm_unlink(object.c_str());
}

std::string VQESharedMemory::ObjectName(const char* name) const { return m_sPrefix + Escape(name); }

bool VQESharedMemory::Remove(const char* name) {
    std::string object = ObjectName(name);
    // Forgotten even if the unlink fails, so the destructor will not later remove an object that
    // another store has since created under this name.
    m_Written.erase(object);
    return ::shm_unlink(object.c_str()) == 0;
}

bool VQESharedMemory::Exists(const char* name, uint64_t* size) {
    uint64_t n = 0;
    int fd = OpenOwnBlock(ObjectName(name), n);
    if (fd < 0)
        return false;
    ::close(fd);
    if (size)
        *size = n;
    return true;
}

void VQESharedMemory::WriteMemory(const void* data, uint64_t n, const char* name) {
    std::string object = ObjectName(name);
    // Always a fresh object, created exclusively with mode 0600: an object
    // left or planted under the name is replaced, never written into.
    ::shm_unlink(object.c_str());
    // O_EXCL makes the call fail if the name has come back since the unlink, so an existing object
    // is never opened here.
    int fd = ::shm_open(object.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        VQ_THROW(VQERR_FILE_WRITE, "cannot write to file: %s", object.c_str());
    // The umask can take bits away from the mode given to shm_open, so fchmod sets it exactly. The
    // size is set before the data; with n of 0 the write loop is skipped and an empty block
    // remains, which Exists reports as present.
    bool ok = ::fchmod(fd, 0600) == 0 && ::ftruncate(fd, static_cast<off_t>(n)) == 0;
    const auto* p = static_cast<const unsigned char*>(data);
    for (uint64_t done = 0; ok && done < n;) {
        ssize_t put = ::pwrite(fd, p + done, n - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            ok = false;
        else
            done += static_cast<uint64_t>(put);
    }
    ::close(fd);
    // A half-written block is removed before the throw, so a reader finds it missing rather than
    // short.
    if (!ok) {
        ::shm_unlink(object.c_str());
        VQ_THROW(VQERR_FILE_WRITE, "cannot write to file: %s", object.c_str());
    }
    m_Written.insert(object);
}

// A count of 0 can mean a missing block, an empty one or a failed read, and after a failed read
// dest may already hold some bytes. ReadBuffer tells an empty block from the other two.
void VQESharedMemory::ReadMemory(void* dest, uint64_t& count, const char* name) {
    count = 0;
    uint64_t size = 0;
    int fd = OpenOwnBlock(ObjectName(name), size);
    if (fd < 0)
        return;
    if (ReadAll(fd, static_cast<unsigned char*>(dest), size))
        count = size;
    ::close(fd);
}

void VQESharedMemory::WriteBuffer(const VQBuffer& buffer, const char* name) {
    WriteMemory(buffer.m_pData, buffer.m_nSize, name);
}

bool VQESharedMemory::ReadBuffer(VQBuffer& buffer, const char* name) {
    uint64_t size = 0;
    int fd = OpenOwnBlock(ObjectName(name), size);
    if (fd < 0)
        return false;
    // A missing block has returned by now with the buffer untouched; from here its old content is
    // lost, and a failed read leaves it empty.
    buffer.Resize(size);
    bool ok = ReadAll(fd, buffer.m_pData, size);
    ::close(fd);
    if (!ok)
        buffer.Resize(0);
    return ok;
}

namespace shmcodec {

namespace {

// Writes the bytes of the value as they lie in memory, so the type of the argument sets the width
// in the layout. That is why callers cast size() to a fixed-width type first.
template <class T>
void Put(IVQOutput& out, T value) {
    out.Write(&value, sizeof value);
}

template <class T>
bool Get(IVQInput& in, T& value) {
    return in.Read(&value, sizeof value) == sizeof value;
}

} // namespace

void Encode(IVQOutput& out, const std::map<VQEstring, int32_t>& map) {
    Put(out, static_cast<uint32_t>(map.size()));
    for (const auto& [key, value] : map) {
        // The length is taken up to the first NUL, matching Decode, which rebuilds the key from a
        // NUL-terminated string.
        uint32_t len = static_cast<uint32_t>(std::strlen(key.c_str()));
        Put(out, len);
        out.Write(key.c_str(), len);
        Put(out, value);
    }
}

void Encode(IVQOutput& out, const std::deque<int32_t>& deque) {
    Put(out, static_cast<uint64_t>(deque.size()));
    for (int32_t v : deque)
        Put(out, v);
}

void Encode(IVQOutput& out, const std::vector<std::pair<int32_t, int32_t>>& vector) {
    Put(out, static_cast<uint32_t>(vector.size()));
    for (const auto& [first, second] : vector) {
        Put(out, first);
        Put(out, second);
    }
}

// Entries read before a failure stay in the map, so a caller that needs all or nothing must decode
// into a fresh container, as ReadContainer does. Bytes after the last entry are ignored, and of
// two equal keys the later value wins.
bool Decode(IVQInput& in, std::map<VQEstring, int32_t>& map) {
    uint32_t count;
    if (!Get(in, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t len;
        if (!Get(in, len))
            return false;
        std::string key(len, '\0');
        int32_t value;
        if (in.Read(key.data(), len) != len || !Get(in, value))
            return false;
        map[VQEstring(key.c_str())] = value;
    }
    return true;
}

// Appends without clearing first. The count has 8 bytes here but 4 in the other two layouts, so a
// block must be read as the container type it was written from.
bool Decode(IVQInput& in, std::deque<int32_t>& deque) {
    uint64_t count;
    if (!Get(in, count))
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        int32_t v;
        if (!Get(in, v))
            return false;
        deque.push_back(v);
    }
    return true;
}

bool Decode(IVQInput& in, std::vector<std::pair<int32_t, int32_t>>& vector) {
    uint32_t count;
    if (!Get(in, count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        int32_t a, b;
        if (!Get(in, a) || !Get(in, b))
            return false;
        vector.emplace_back(a, b);
    }
    return true;
}

} // namespace shmcodec

} // namespace Vqe
