// Keepers of a long value's chunks, for values the LOB writer must read
// twice: DataSaverMemory holds every chunk in memory, DataSaver moves to a
// temporary file as soon as the value outgrows one chunk.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

class IDataSaver {
public:
    virtual ~IDataSaver() = default;
    // Stores size bytes from the buffer; a negative size stores NULL.
    virtual long AddData(long size) = 0;
    // The next stored chunk into the buffer; true when more follow.
    virtual bool GetData(long& size) = 0;
    virtual int Reset() = 0;
    virtual bool HaveDataP() = 0;
    virtual bool IsNullData() = 0;
};

class DataSaverMemory : public IDataSaver {
public:
    DataSaverMemory(char* buffer, std::uint64_t bufferLength) : m_buffer(buffer), m_bufferLength(bufferLength) {}
    long AddData(long size) override;
    bool GetData(long& size) override;
    int Reset() override { return 0; }
    bool HaveDataP() override { return !m_chunks.empty(); }
    bool IsNullData() override { return !m_chunks.empty() && m_chunks.front().length < 0; }

private:
    struct Chunk {
        std::vector<char> bytes;
        std::int64_t length;
    };
    char* m_buffer;
    std::uint64_t m_bufferLength;
    std::deque<Chunk> m_chunks;
};

class DataSaver : public IDataSaver {
public:
    static constexpr long kChunk = 65500;

    explicit DataSaver(char* buffer) : m_buffer(buffer) {}
    ~DataSaver() override;
    DataSaver(const DataSaver&) = delete;
    DataSaver& operator=(const DataSaver&) = delete;

    long AddData(long size) override;
    bool GetData(long& size) override;
    int Reset() override;
    bool HaveDataP() override { return m_hasData || m_null; }
    bool IsNullData() override { return m_null; }

    bool DataInFile() const { return m_file != nullptr; }
    bool DataInMemoryP() const { return !m_file && !m_first.empty() && m_length != 0; }
    const Vqe::U8CString& FilePath() const { return m_path; }

private:
    void OpenFile();

    std::FILE* m_file = nullptr;
    Vqe::U8CString m_path;
    std::vector<char> m_first;
    char* m_buffer;
    std::int64_t m_length = 0;
    std::int64_t m_stored = 0;
    bool m_hasData = false;
    bool m_null = false;
};

// A path in the system temporary folder at which nothing exists; nothing is
// created. Throws std::runtime_error "Could not find non-existing file.".
Vqe::U8CString CreateTemporaryDirectory(int attempts);
// "%f" without trailing zeros or a trailing point.
Vqe::U8CString PrintDouble(double value);
