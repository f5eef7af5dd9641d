// Byte reader and writer interfaces, and their implementations over a
// `Vqe::VQBuffer`. The transform context serialises its state through them
// and the container encodings of the shared-memory store are written with
// them. The buffer is borrowed: it must outlive the reader or writer.
#pragma once

#include <cstdint>

#include "buffers/VQBuffer.h"

namespace Vqe {

class IVQInput {
public:
    virtual ~IVQInput() = default;
    virtual bool Create(const char* name) = 0;
    virtual uint64_t Read(void* dest, uint64_t n) = 0;
    virtual bool IsEOF() = 0;
    virtual bool Skip(uint64_t n) = 0;
    virtual bool GoTo(uint64_t offset) = 0;
    virtual bool GoToBegin() = 0;
    virtual bool GoToEnd() = 0;
    virtual bool GoTo(const char* label) = 0;
    virtual uint64_t GetPosition() = 0;
};

class IVQOutput {
public:
    virtual ~IVQOutput() = default;
    virtual bool Create(const char* name) = 0;
    virtual void Write(const void* src, uint64_t n) = 0;
    virtual void WriteLabel(const char* label) = 0;
    virtual void Flush() = 0;
    virtual void Clear() = 0;
    virtual bool GoTo(uint64_t offset) = 0;
    virtual bool GoToBegin() = 0;
    virtual bool GoToEnd() = 0;
    virtual uint64_t GetPosition() = 0;
};

class VQBufferedInput : public IVQInput {
public:
    explicit VQBufferedInput(VQBuffer* buffer) : m_pBuffer(buffer) {}

    bool Create(const char*) override { return true; }
    uint64_t Read(void* dest, uint64_t n) override;
    bool IsEOF() override;
    bool Skip(uint64_t n) override;
    bool GoTo(uint64_t offset) override;
    bool GoToBegin() override;
    bool GoToEnd() override;
    bool GoTo(const char*) override { return true; }
    uint64_t GetPosition() override { return m_nPosition; }

private:
    uint64_t Used() const { return m_pBuffer ? m_pBuffer->m_nSize : 0; }

    VQBuffer* m_pBuffer;
    uint64_t m_nPosition = 0;
};

class VQBufferedOutput : public IVQOutput {
public:
    explicit VQBufferedOutput(VQBuffer* buffer) : m_pBuffer(buffer) {}

    bool Create(const char*) override { return true; }
    // Cuts the used size to position + n: a rewritten buffer ends where the
    // last write ended.
    void Write(const void* src, uint64_t n) override;
    void WriteLabel(const char*) override {}
    void Flush() override {}
    void Clear() override { m_nPosition = 0; }
    bool GoTo(uint64_t offset) override;
    bool GoToBegin() override;
    bool GoToEnd() override;
    uint64_t GetPosition() override { return m_nPosition; }

private:
    VQBuffer* m_pBuffer;
    uint64_t m_nPosition = 0;
};

} // namespace Vqe
