// Growable byte buffer that carries raw bytes between components: file
// contents, serialised records and containers, typed option values.
//
// The members are public on purpose: readers and writers over a buffer work
// on m_pData and m_nSize directly. Allocation goes through the virtual
// Alloc/Realloc/Free so that a derived buffer can supply its own storage.
// Every failed allocation throws a `Vqe::VQException*` with code -993 and
// leaves the buffer as it was.
#pragma once

#include <cstdint>

namespace Vqe {

class VQBuffer {
public:
    VQBuffer();
    explicit VQBuffer(uint64_t n);
    VQBuffer(const VQBuffer& other);
    VQBuffer& operator=(const VQBuffer& other);
    virtual ~VQBuffer();

    // Replaces the storage by a fresh block of n bytes; contents are not kept.
    virtual void Alloc(uint64_t n);
    // Resizes the storage to n bytes, keeping the first min(capacity, n).
    virtual void Realloc(uint64_t n);
    // Releases the storage; the used size is left for the caller to reset.
    virtual void Free();

    // Grows the storage to exactly n bytes when it is smaller.
    void ReserveMemory(uint64_t n);
    // Makes n bytes used, copying them from src unless src is null.
    void Assign(const void* src, uint64_t n);
    // Makes n bytes used; never shrinks the storage, never writes new bytes.
    void Resize(uint64_t n);

    unsigned char* m_pData = nullptr;
    uint64_t m_nCapacity = 0;
    uint64_t m_nSize = 0;

private:
    void Grow(uint64_t n);
};

} // namespace Vqe
