#include "buffers/VQBuffer.h"

#include <cstdlib>
#include <cstring>

#include "buffers/VQException.h"

namespace Vqe {

namespace {

[[noreturn]] void RaiseNoMemory(uint64_t n) {
    VQ_THROW(VQERR_NO_MEMORY, "Not enough memory, try to alloc: %d", static_cast<int32_t>(n));
}

} // namespace

VQBuffer::VQBuffer() = default;

VQBuffer::VQBuffer(uint64_t n) {
    if (n > 0) {
        Alloc(n);
        m_nSize = n;
    }
}

VQBuffer::VQBuffer(const VQBuffer& other) {
    // A freed source may report a size above its (zero) capacity: size the
    // copy so that every used byte has room.
    uint64_t want = other.m_nCapacity;
    if (want < other.m_nSize)
        want = other.m_nSize;
    if (want > 0)
        Alloc(want);
    m_nSize = other.m_nSize;
    if (m_nSize > 0 && other.m_pData)
        std::memcpy(m_pData, other.m_pData, m_nSize);
}

VQBuffer& VQBuffer::operator=(const VQBuffer& other) {
    if (this == &other)
        return *this;
    if (m_nCapacity < other.m_nCapacity)
        Realloc(other.m_nCapacity);
    if (m_nCapacity < other.m_nSize)
        Grow(other.m_nSize);
    m_nSize = other.m_nSize;
    if (m_nSize > 0 && other.m_pData)
        std::memcpy(m_pData, other.m_pData, m_nSize);
    return *this;
}

VQBuffer::~VQBuffer() { std::free(m_pData); }

void VQBuffer::Alloc(uint64_t n) {
    if (n == m_nCapacity)
        return;
    unsigned char* fresh = nullptr;
    if (n > 0) {
        fresh = static_cast<unsigned char*>(std::malloc(n));
        if (!fresh)
            RaiseNoMemory(n);
    }
    std::free(m_pData);
    m_pData = fresh;
    m_nCapacity = n;
}

void VQBuffer::Realloc(uint64_t n) {
    if (n == m_nCapacity)
        return;
    if (n == 0) {
        // realloc(p, 0) may free p and hand back null or a stub; keep the
        // buffer well-defined by releasing outright.
        Free();
        return;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(m_pData, n));
    if (!grown)
        RaiseNoMemory(n);
    m_pData = grown;
    m_nCapacity = n;
}

void VQBuffer::Free() {
    if (m_pData) {
        std::free(m_pData);
        m_pData = nullptr;
        m_nCapacity = 0;
    }
}

void VQBuffer::ReserveMemory(uint64_t n) {
    if (m_nCapacity < n)
        Realloc(n);
}

void VQBuffer::Grow(uint64_t n) {
    if (m_nCapacity >= n)
        return;
    uint64_t next = m_nCapacity > UINT64_MAX / 2 ? UINT64_MAX : 2 * m_nCapacity;
    if (next < n)
        next = n;
    if (m_nCapacity > 0)
        Realloc(next);
    else
        Alloc(next);
}

void VQBuffer::Assign(const void* src, uint64_t n) {
    Grow(n);
    m_nSize = n;
    if (src && n > 0)
        std::memmove(m_pData, src, n);
}

void VQBuffer::Resize(uint64_t n) {
    Grow(n);
    m_nSize = n;
}

} // namespace Vqe
