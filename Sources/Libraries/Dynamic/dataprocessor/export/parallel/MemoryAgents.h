// The fetch buffers of the parallel export, one per column and row box: on
// the fetch thread the connection lends an agent its two ODBC reading
// functions and the agent reads the current row's value into itself; on a
// convert thread the agent turns what it read into the bytes the value
// rules see (UTF-8 text, raw bytes, a bit byte, formatted date and time).
// Character data is always read as UTF-16, so no driver code page gets
// between the source and the file.
#pragma once

#include "interfaces/IMemoryAgent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

// A zero-filled buffer of a fixed size, UTF-16 turned into UTF-8.
class CMemoryAgentFixedSize : public IMemoryAgent {
public:
    CMemoryAgentFixedSize(unsigned short column, std::unique_ptr<char[]> buffer, long length);
    const char* GetTraceName() const override { return "FixedSize"; }
    const char* GetDataBuffer() const override { return m_buffer.get(); }
    long GetDataLength() const override { return m_dataLength; }
    void TransformPureData() override;
    long Capacity() const { return m_capacity; }

protected:
    unsigned short m_column;
    std::unique_ptr<char[]> m_buffer;
    long m_capacity;
    long m_dataLength = 0;
};

class CMemoryAgentFixedSizeWCHAR : public CMemoryAgentFixedSize {
public:
    CMemoryAgentFixedSizeWCHAR(unsigned short column, std::unique_ptr<char[]> buffer, long length)
        : CMemoryAgentFixedSize(column, std::move(buffer), length)
    {
    }
    // A zero-filled buffer of `length` bytes of its own.
    CMemoryAgentFixedSizeWCHAR(unsigned short column, long length);
    const char* GetTraceName() const override { return "FixedSizeW"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
};

class CMemoryAgentBIT : public CMemoryAgentFixedSize {
public:
    explicit CMemoryAgentBIT(unsigned short column);
    const char* GetTraceName() const override { return "BIT_BOOL"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
    void TransformPureData() override {}
};

class CMemoryAgentTimeStamp : public CMemoryAgentFixedSize {
public:
    enum TimeStamp_TYPE : std::int32_t {
        DateTimeScale = 1,
        DateTimeFraction5 = 2,
        Date = 3,
        DateTime = 4,
        Time = 5,
        Year = 6,
        Month = 7,
    };
    CMemoryAgentTimeStamp(unsigned short column, TimeStamp_TYPE kind, long scale);
    const char* GetTraceName() const override { return "TimeStamp"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
    void TransformPureData() override;

    struct Timestamp {
        std::int16_t year;
        std::uint16_t month, day, hour, minute, second;
        std::uint32_t fraction;  // nanoseconds
    };
    // Read and set by the fetch threads of every pipeline: the driver's
    // truncation warning is traced once per process.
    static std::atomic<bool> reported;

private:
    Timestamp m_value{};
    TimeStamp_TYPE m_kind;
    long m_scale;
};

class CMemoryAgentTimestampOffset : public CMemoryAgentFixedSize {
public:
    CMemoryAgentTimestampOffset(unsigned short column, long scale);
    const char* GetTraceName() const override { return "TimeStampOffset"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
    void TransformPureData() override;

    struct Offset {
        std::int16_t year;
        std::uint16_t month, day, hour, minute, second;
        std::uint32_t fraction;
        std::int16_t timezoneHour, timezoneMinute;
    };

private:
    long m_scale;
    Offset m_value{};
};

// Text of unknown length read in one piece after a length probe.
class CMemoryAgentUnknownSizeW : public IMemoryAgent {
public:
    explicit CMemoryAgentUnknownSizeW(unsigned short column) : m_column(column) {}
    const char* GetTraceName() const override { return "UnknownSizeW"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
    const char* GetDataBuffer() const override { return m_buffer ? m_buffer.get() : ""; }
    long GetDataLength() const override { return m_dataLength; }
    void TransformPureData() override;

private:
    unsigned short m_column;
    std::unique_ptr<char[]> m_buffer;
    long m_capacity = 0;
    long m_dataLength = 0;
};

// Binary data read in chunks after a length probe.
class CMemoryAgentBLOB : public IMemoryAgent {
public:
    explicit CMemoryAgentBLOB(unsigned short column) : m_column(column) {}
    const char* GetTraceName() const override { return "BLOB"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
    const char* GetDataBuffer() const override { return m_buffer ? m_buffer.get() : ""; }
    long GetDataLength() const override { return m_dataLength; }
    void TransformPureData() override {}

protected:
    // Chunked read of the given C type; `wide` keeps the UTF-16 terminator
    // a driver writes at the end of each full chunk out of the value.
    short ReadChunks(DataReader& reader, LengthProbe& probe, short type, bool wide, const char* error);
    void Reserve(long size);

    unsigned short m_column;
    std::unique_ptr<char[]> m_buffer;
    long m_capacity = 0;
    long m_dataLength = 0;
};

class CMemoryAgentBLOBRaw : public CMemoryAgentBLOB {
public:
    CMemoryAgentBLOBRaw(unsigned short column, long columnSize);
    const char* GetTraceName() const override { return "BLOBRaw"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
};

class CMemoryAgentCLOB : public CMemoryAgentBLOB {
public:
    explicit CMemoryAgentCLOB(unsigned short column) : CMemoryAgentBLOB(column) {}
    const char* GetTraceName() const override { return "CLOB"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
    void TransformPureData() override;
};

// A large object the server wrote to a client-side file: the value read is
// the file's name, the bytes are read from the file, which is then removed.
class CMemoryAgentInformixLOB : public CMemoryAgentBLOB {
public:
    // `lobDir`: the folder the select expression names; only files the
    // server made there by the expression's name pattern are read.
    CMemoryAgentInformixLOB(unsigned short column, std::string lobDir = {});
    const char* GetTraceName() const override { return "InformixLOB"; }
    short ExecFillMemory(DataReader reader, LengthProbe probe) override;
    void TransformPureData() override;

    // The question marks of the select expression's file name pattern.
    static constexpr std::size_t kNamePatternLength = 15;
    // Whether `file` may be read and deleted: inside `lobDir` once both are
    // resolved, and named by the pattern (hexadecimal digits for the marks,
    // an optional extension).
    static bool IsServerLobFile(const std::string& file, const std::string& lobDir);

private:
    std::unique_ptr<char[]> m_name;
    long m_nameCapacity = 256;
    std::string m_lobDir;
};

namespace MemoryAgents {
// UTF-16LE of `length` bytes in `buffer` turned into UTF-8 in place; the
// buffer is doubled when the UTF-8 form does not fit. Skipped for NULL.
void ConvertUTF16toUTF8(std::unique_ptr<char[]>& buffer, long& capacity, long& length);
} // namespace MemoryAgents
