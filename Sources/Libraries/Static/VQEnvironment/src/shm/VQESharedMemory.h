// A store of named byte blocks that a conversion shares with the child
// conversions it starts (the transform context saves its global state here
// before a child runs and the child reads it back).
//
// Blocks are POSIX shared-memory objects of the current user, readable and
// writable by that user only (0600); a block someone else owns or others
// may read is treated as missing, and is never written into. A store is
// named by the parent and the name handed to the child; by default a store
// removes the blocks it wrote when it is destroyed.
//
// Containers are encoded as follows (host byte order, texts without
// terminator): map<VQEstring,int> as a 4-byte count then (4-byte key
// length, key bytes, 4-byte value) per entry in key order; deque<int> as an
// 8-byte count then the values; vector<pair<int,int>> as a 4-byte count
// then (first, second) per element.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "buffers/VQBuffer.h"
#include "buffers/VQBufferedIO.h"
#include "strings/VQEstring.h"

namespace Vqe {

class VQESharedMemory {
public:
    explicit VQESharedMemory(const char* storeName, bool removeWrittenBlocks = true);
    VQESharedMemory(const VQESharedMemory&) = delete;
    VQESharedMemory& operator=(const VQESharedMemory&) = delete;
    virtual ~VQESharedMemory();

    // Removes a block of this store; false when there was none.
    virtual bool Remove(const char* name);
    // Whether the named block exists (and is ours); its size in *size.
    virtual bool Exists(const char* name, uint64_t* size = nullptr);

    // Write failures throw a `Vqe::VQException*` with code -996.
    virtual void WriteMemory(const void* data, uint64_t n, const char* name);
    // Copies the whole block into dest, which must be large enough (ask
    // Exists for the size, or use ReadBuffer); count receives its size, 0
    // when there is no such block.
    virtual void ReadMemory(void* dest, uint64_t& count, const char* name);
    virtual void WriteBuffer(const VQBuffer& buffer, const char* name);
    virtual bool ReadBuffer(VQBuffer& buffer, const char* name);

    template <class Container>
    void WriteContainer(const Container& container, const char* name);
    template <class Container>
    bool ReadContainer(Container& container, const char* name);

    // The object name of a block, as the system lists it under /dev/shm.
    std::string ObjectName(const char* name) const;

private:
    std::string m_sPrefix;
    bool m_bRemoveWritten;
    std::set<std::string> m_Written;
};

namespace shmcodec {

void Encode(IVQOutput& out, const std::map<VQEstring, int32_t>& map);
void Encode(IVQOutput& out, const std::deque<int32_t>& deque);
void Encode(IVQOutput& out, const std::vector<std::pair<int32_t, int32_t>>& vector);
// False when the bytes end before the layout does.
bool Decode(IVQInput& in, std::map<VQEstring, int32_t>& map);
bool Decode(IVQInput& in, std::deque<int32_t>& deque);
bool Decode(IVQInput& in, std::vector<std::pair<int32_t, int32_t>>& vector);

} // namespace shmcodec

template <class Container>
void VQESharedMemory::WriteContainer(const Container& container, const char* name) {
    VQBuffer buffer;
    {
        VQBufferedOutput out(&buffer);
        shmcodec::Encode(out, container);
    }
    WriteBuffer(buffer, name);
}

template <class Container>
bool VQESharedMemory::ReadContainer(Container& container, const char* name) {
    VQBuffer buffer;
    if (!ReadBuffer(buffer, name))
        return false;
    VQBufferedInput in(&buffer);
    Container decoded;
    if (!shmcodec::Decode(in, decoded))
        return false;
    container = std::move(decoded);
    return true;
}

} // namespace Vqe
