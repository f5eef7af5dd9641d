// The sinks into which the export engines write the bytes of a data file:
// a file on disk or a buffer in memory. Besides writing, a sink reports its
// size and can hand back and remove its last bytes, which the row writers
// use to move a row into a conflict file or into the next part file. A
// file takes the bytes into blocks of its own and a thread of its own
// writes the full ones while the row writer goes on.
// Slot order is shared with the parallel export pipeline.
#pragma once

#include "text/SystemError.h"

#include "strings/U8CString.h"

#include <cstdint>
#include <fstream>
#include <ios>
#include <memory>
#include <string>

class IMorvane;

class IDataOutputer {
public:
    // 0, 1
    virtual ~IDataOutputer() = default;
    // 2
    virtual bool OutputerValidP() = 0;
    // 3: opens the sink (null: the name given before); whether it is open.
    virtual bool CreateOutputer(const char* fileName) = 0;
    // 4: true when every byte was taken; `written` is then the length.
    virtual bool Write(const char* bytes, std::uint64_t length, std::uint64_t* written, int* unused) = 0;
    // 5: closes the sink. False when bytes held back could not be written
    // out, so that a data file that lost bytes is never taken as complete.
    virtual bool Destroy() = 0;
    // 6
    virtual bool VQGetFileSizeEx(std::streampos* size) = 0;
    // 7: the bytes from rowStart to end, removed from the sink; the caller
    // frees the buffer with delete[]. Null when the sink could not give
    // them back or shorten itself.
    virtual char* GetLastRow(std::streampos end, std::streampos rowStart, std::streampos* length) = 0;
    // 8: 0 for nothing, the count written, or -1 after the failure lines.
    virtual std::int64_t WriteBuffer(const char* bytes, std::uint64_t length) = 0;

    // kind 0: a file; kind 1: memory; any other kind throws a text.
    static IDataOutputer* Factory(int kind, IMorvane* host);
};

class CBaseOutputer : public IDataOutputer {
public:
    std::int64_t WriteBuffer(const char* bytes, std::uint64_t length) override;

protected:
    CSystemError m_error;
};

class DataOutputerFile : public CBaseOutputer {
public:
    DataOutputerFile();
    ~DataOutputerFile() override;
    bool OutputerValidP() override;
    bool CreateOutputer(const char* fileName) override;
    bool Write(const char* bytes, std::uint64_t length, std::uint64_t* written, int* unused) override;
    bool Destroy() override;
    bool VQGetFileSizeEx(std::streampos* size) override;
    char* GetLastRow(std::streampos end, std::streampos rowStart, std::streampos* length) override;

    const Vqe::U8CString& fileName() const { return m_fileName; }
    // Cuts the file back to `size` bytes without reading what is cut off
    // (a row of large values need not be held in memory to be dropped);
    // false when the file could not be shortened.
    bool CutTo(std::streampos size);

    // The bytes gathered before a block goes to the file.
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

private:
    // Every byte taken so far is in the stream (written out by the stream
    // itself later); false when a write failed, with errno its cause.
    bool Drain();
    void Submit();
    // Whether a write of a block failed (behind or here); errno is then
    // its cause.
    bool BehindFailed();
    bool Failed() const;
    // Bytes into the stream on this thread; a failure is kept, with its
    // errno, for every later call.
    bool WriteHere(const char* bytes, std::size_t length);

    std::fstream m_stream;
    bool m_open = false;
    Vqe::U8CString m_fileName;
    // The file's size as written through this sink: asking the stream for
    // its position would write out its buffer on every call.
    std::int64_t m_size = -1;
    // Bytes taken and not yet handed to the stream.
    std::string m_block;
    // The errno of a write of this thread's own that failed, or 0.
    int m_failure = 0;
    // The thread that writes full blocks behind the row writer (started
    // with the first full block; a small file never needs it).
    struct Behind;
    std::unique_ptr<Behind> m_behind;
};

class DataOutputerMemory : public CBaseOutputer {
public:
    bool OutputerValidP() override { return m_valid; }
    bool CreateOutputer(const char* fileName) override;
    bool Write(const char* bytes, std::uint64_t length, std::uint64_t* written, int* unused) override;
    bool Destroy() override;
    bool VQGetFileSizeEx(std::streampos* size) override;
    char* GetLastRow(std::streampos end, std::streampos rowStart, std::streampos* length) override;

    const std::string& data() const { return m_data; }

private:
    std::string m_data;
    bool m_valid = false;
};
