// Owning wrappers over a reader or writer: the record and replay streams
// that the database model accepts for catalogue results. Without an
// attached reader or writer they behave as an empty stream.
#pragma once

#include <cstdint>

#include "buffers/VQBufferedIO.h"

namespace Vqe {

class VQInputStream {
public:
    explicit VQInputStream(IVQInput* reader = nullptr) : m_pReader(reader) {}
    VQInputStream(const VQInputStream&) = delete;
    VQInputStream& operator=(const VQInputStream&) = delete;
    virtual ~VQInputStream() { delete m_pReader; }

    virtual uint64_t Read(void* dest, uint64_t n) { return m_pReader ? m_pReader->Read(dest, n) : 0; }
    virtual bool IsEOF() { return m_pReader ? m_pReader->IsEOF() : true; }
    virtual bool GoToBegin() { return m_pReader ? m_pReader->GoToBegin() : true; }
    virtual bool GoTo(const char* label) { return m_pReader ? m_pReader->GoTo(label) : false; }

private:
    IVQInput* m_pReader;
};

class VQOutputStream {
public:
    explicit VQOutputStream(IVQOutput* writer = nullptr) : m_pWriter(writer) {}
    VQOutputStream(const VQOutputStream&) = delete;
    VQOutputStream& operator=(const VQOutputStream&) = delete;
    virtual ~VQOutputStream() { delete m_pWriter; }

    virtual void Write(const void* src, uint64_t n) {
        if (m_pWriter)
            m_pWriter->Write(src, n);
    }
    virtual void WriteLabel(const char* label) {
        if (m_pWriter)
            m_pWriter->WriteLabel(label);
    }
    virtual void Flush() {
        if (m_pWriter)
            m_pWriter->Flush();
    }
    virtual void Clear() {
        if (m_pWriter)
            m_pWriter->Clear();
    }

private:
    IVQOutput* m_pWriter;
};

} // namespace Vqe
