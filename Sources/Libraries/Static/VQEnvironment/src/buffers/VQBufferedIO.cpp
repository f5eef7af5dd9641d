#include "buffers/VQBufferedIO.h"

#include <algorithm>
#include <cstring>

namespace Vqe {

uint64_t VQBufferedInput::Read(void* dest, uint64_t n) {
    // The position may stand past the used size when the buffer shrank
    // under the reader; nothing beyond the used bytes is ever read.
    uint64_t used = Used();
    if (m_nPosition >= used)
        return 0;
    uint64_t count = std::min(n, used - m_nPosition);
    if (count > 0)
        std::memcpy(dest, m_pBuffer->m_pData + m_nPosition, count);
    m_nPosition += count;
    return count;
}

bool VQBufferedInput::IsEOF() { return m_nPosition >= Used(); }

bool VQBufferedInput::Skip(uint64_t n) {
    uint64_t used = Used();
    m_nPosition = (m_nPosition >= used || used - m_nPosition < n) ? used : m_nPosition + n;
    return true;
}

bool VQBufferedInput::GoTo(uint64_t offset) {
    m_nPosition = std::min(offset, Used());
    return true;
}

bool VQBufferedInput::GoToBegin() {
    m_nPosition = 0;
    return true;
}

bool VQBufferedInput::GoToEnd() {
    m_nPosition = Used();
    return true;
}

void VQBufferedOutput::Write(const void* src, uint64_t n) {
    m_pBuffer->Resize(m_nPosition + n);
    if (n > 0)
        std::memcpy(m_pBuffer->m_pData + m_nPosition, src, n);
    m_nPosition += n;
}

bool VQBufferedOutput::GoTo(uint64_t offset) {
    m_pBuffer->Resize(offset);
    m_nPosition = offset;
    return true;
}

bool VQBufferedOutput::GoToBegin() {
    m_nPosition = 0;
    return true;
}

bool VQBufferedOutput::GoToEnd() {
    m_nPosition = m_pBuffer->m_nSize;
    return true;
}

} // namespace Vqe
