#include "outputers/DataOutputer.h"

#include "files/WholeFile.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

IDataOutputer* IDataOutputer::Factory(int kind, IMorvane*)
{
    if (kind == 0)
        return new DataOutputerFile;
    if (kind == 1)
        return new DataOutputerMemory;
    throw "Unknown data outputer type";
}

std::int64_t CBaseOutputer::WriteBuffer(const char* bytes, std::uint64_t length)
{
    if (length == 0)
        return 0;
    std::uint64_t written = 0;
    if (Write(bytes, length, &written, nullptr))
        return static_cast<std::int64_t>(written);
    CLogWrapper::WriteLog("Failed");
    CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s",
                           m_error.GetErrorMessage("Writing to the text file"));
    CLogWrapper::WriteTrace(CProfilerWrapper::GetCallStack(10));
    return -1;
}

// ---- file ---------------------------------------------------------------

// The blocks on their way to the file. The row writer fills a block while
// the one before it is written: writing into the page cache cost the row
// writer about a sixth of its time. At most two blocks wait, so a file's
// bytes in memory stay bounded whatever the table's size; the stream is
// touched by this thread alone while a block waits or is being written.
struct DataOutputerFile::Behind {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> waiting;
    std::vector<std::string> spare;
    bool writing = false;
    bool stop = false;
    // The errno of the first write that failed (EIO when it gave none);
    // every later block is dropped, the sink has failed.
    int failure = 0;
    std::atomic<bool> failed{false};
    std::thread thread;

    void Run(std::fstream& stream)
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || !waiting.empty(); });
            if (waiting.empty())
                return;
            std::string block = std::move(waiting.front());
            waiting.pop_front();
            writing = true;
            const bool skip = failed.load(std::memory_order_relaxed);
            lock.unlock();
            int error = 0;
            if (!skip) {
                errno = 0;
                stream.write(block.data(), static_cast<std::streamsize>(block.size()));
                if (!stream.good())
                    error = errno != 0 ? errno : EIO;
            }
            block.clear();
            lock.lock();
            if (error != 0 && !failed.load(std::memory_order_relaxed)) {
                failure = error;
                failed.store(true, std::memory_order_relaxed);
            }
            spare.push_back(std::move(block));
            writing = false;
            changed.notify_all();
        }
    }
};

DataOutputerFile::DataOutputerFile() = default;

DataOutputerFile::~DataOutputerFile()
{
    Drain();
    if (m_behind && m_behind->thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_behind->mutex);
            m_behind->stop = true;
        }
        m_behind->changed.notify_all();
        m_behind->thread.join();
    }
    if (m_stream.is_open())
        m_stream.close();
}

void DataOutputerFile::Submit()
{
    if (!m_behind) {
        m_behind = std::make_unique<Behind>();
        try {
            Behind* behind = m_behind.get();
            std::fstream* stream = &m_stream;
            m_behind->thread = std::thread([behind, stream] { behind->Run(*stream); });
        } catch (const std::system_error&) {
            // No thread: the blocks are written here, as they fill.
        }
    }
    if (!m_behind->thread.joinable()) {
        WriteHere(m_block.data(), m_block.size());
        m_block.clear();
        return;
    }
    std::unique_lock<std::mutex> lock(m_behind->mutex);
    m_behind->changed.wait(lock, [&] { return m_behind->waiting.size() < 2; });
    m_behind->waiting.push_back(std::move(m_block));
    if (!m_behind->spare.empty()) {
        m_block = std::move(m_behind->spare.back());
        m_behind->spare.pop_back();
    } else {
        m_block = std::string();
    }
    lock.unlock();
    m_behind->changed.notify_all();
    m_block.clear();
    m_block.reserve(kBlock);
}

bool DataOutputerFile::Drain()
{
    if (m_behind && m_behind->thread.joinable()) {
        std::unique_lock<std::mutex> lock(m_behind->mutex);
        m_behind->changed.wait(lock, [&] { return m_behind->waiting.empty() && !m_behind->writing; });
    }
    const bool written = !BehindFailed() && (m_block.empty() || !m_stream.is_open() ||
                                             WriteHere(m_block.data(), m_block.size()));
    m_block.clear();
    return written;
}

bool DataOutputerFile::WriteHere(const char* bytes, std::size_t length)
{
    errno = 0;
    m_stream.write(bytes, static_cast<std::streamsize>(length));
    if (m_stream.good())
        return true;
    m_failure = errno != 0 ? errno : EIO;
    errno = m_failure;
    return false;
}

bool DataOutputerFile::OutputerValidP()
{
    return m_open;
}

bool DataOutputerFile::CreateOutputer(const char* fileName)
{
    if (fileName)
        m_fileName = fileName;
    Drain();
    m_failure = 0;
    if (m_behind)
        m_behind->failed.store(false, std::memory_order_relaxed);
    if (m_stream.is_open())
        m_stream.close();
    m_stream.clear();
    // The import loads the file later: no other user may change it
    // meanwhile, whatever the umask. Emptied before, it is opened without
    // a truncate (which would make its close write it back at once).
    if (Vqe::PrepareEmptyOutputFile(m_fileName.str()))
        m_stream.open(std::filesystem::u8path(m_fileName.str()), std::ios::binary | std::ios::in | std::ios::out);
    if (m_stream.is_open())
        m_stream.clear();
    else
        m_stream.setstate(std::ios::failbit);
    m_open = m_stream.is_open();
    m_size = m_open ? 0 : -1;
    return OutputerValidP();
}

bool DataOutputerFile::Write(const char* bytes, std::uint64_t length, std::uint64_t* written, int*)
{
    if (!m_open) {
        errno = EBADF;
        return false;
    }
    if (BehindFailed())
        return false;
    errno = 0;
    if (length >= kBlock) {
        // A large value goes to the stream as it is, after the bytes before
        // it: copying it into a block would hold it twice.
        if (!Drain() || !WriteHere(bytes, static_cast<std::size_t>(length)))
            return false;
    } else {
        if (m_block.capacity() < kBlock)
            m_block.reserve(kBlock);
        m_block.append(bytes, static_cast<std::size_t>(length));
        if (m_block.size() >= kBlock)
            Submit();
    }
    if (written)
        *written = length;
    if (m_size >= 0)
        m_size += static_cast<std::int64_t>(length);
    return !BehindFailed();
}

bool DataOutputerFile::Failed() const
{
    return m_failure != 0 || (m_behind && m_behind->failed.load(std::memory_order_relaxed));
}

bool DataOutputerFile::BehindFailed()
{
    if (m_failure != 0) {
        errno = m_failure;
        return true;
    }
    if (!Failed())
        return false;
    std::lock_guard<std::mutex> lock(m_behind->mutex);
    errno = m_behind->failure;
    return true;
}

bool DataOutputerFile::Destroy()
{
    if (!m_open)
        return true;
    // The blocks and the stream hold bytes back; the close writes them, and
    // a device that is full only says so now.
    const bool drained = Drain();
    const int cause = errno;
    errno = 0;
    const bool good = m_stream.good();
    m_stream.close();
    m_open = false;
    if (!drained)
        errno = cause;
    return drained && good && !m_stream.fail();
}

bool DataOutputerFile::VQGetFileSizeEx(std::streampos* size)
{
    if (m_size >= 0 && m_open && !Failed()) {
        *size = std::streampos(static_cast<std::streamoff>(m_size));
        return true;
    }
    Drain();
    const std::streampos position = m_stream.tellp();
    if (position == std::streampos(-1))
        return false;
    *size = std::streampos(std::streamoff(position));
    return true;
}

char* DataOutputerFile::GetLastRow(std::streampos end, std::streampos rowStart, std::streampos* length)
{
    const std::streamoff n = std::streamoff(end) - std::streamoff(rowStart);
    *length = std::streampos(n);
    auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(n > 0 ? n : 0) + 1);
    if (!Drain())
        return nullptr;
    m_stream.flush();
    m_stream.seekg(-n, std::ios::end);
    m_stream.read(buffer.get(), n);
    const bool readOk = !m_stream.fail();
    m_stream.close();
    const bool closed = !m_stream.fail();
    std::error_code error;
    const auto path = std::filesystem::u8path(m_fileName.str());
    bool cut = false;
    if (readOk && closed) {
        const auto size = std::filesystem::file_size(path, error);
        if (!error && size >= static_cast<std::uintmax_t>(n)) {
            std::filesystem::resize_file(path, size - static_cast<std::uintmax_t>(n), error);
            cut = !error;
        }
    }
    m_stream.clear();
    Vqe::PrepareOutputFile(path.string());
    m_stream.open(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::app);
    m_open = m_stream.is_open();
    if (m_stream.is_open()) {
        m_stream.clear();
        // The size is read from the put position, which an append stream
        // only moves to the end with its first write.
        m_stream.seekp(0, std::ios::end);
        const std::streampos end = m_stream.tellp();
        m_size = end == std::streampos(-1) ? -1 : static_cast<std::int64_t>(std::streamoff(end));
    }
    else
        m_stream.setstate(std::ios::failbit);
    // A row that could not be taken out of the file would be written twice
    // (or lost): the caller must treat the table as failed.
    if (!cut || !m_stream.is_open()) {
        if (error)
            errno = error.value();
        return nullptr;
    }
    return buffer.release();
}

bool DataOutputerFile::CutTo(std::streampos size)
{
    // The file stays open: it is cut under the stream, whose next write then
    // lands at the new end. Closing and reopening it cost an open, a close
    // and a fresh stream buffer for every row sent to the conflict file.
    if (!m_open) {
        errno = EBADF;
        return false;
    }
    if (!Drain())
        return false;
    m_stream.flush();
    if (m_stream.fail())
        return false;
    std::error_code error;
    std::filesystem::resize_file(std::filesystem::u8path(m_fileName.str()),
                                 static_cast<std::uintmax_t>(std::streamoff(size)), error);
    if (error) {
        errno = error.value();
        return false;
    }
    m_stream.seekp(size);
    if (m_stream.fail()) {
        m_size = -1;
        return false;
    }
    m_size = static_cast<std::int64_t>(std::streamoff(size));
    return true;
}

// ---- memory -------------------------------------------------------------

bool DataOutputerMemory::CreateOutputer(const char*)
{
    m_valid = true;
    return true;
}

bool DataOutputerMemory::Write(const char* bytes, std::uint64_t length, std::uint64_t* written, int*)
{
    if (!m_valid)
        return false;
    m_data.append(bytes, static_cast<std::size_t>(length));
    if (written)
        *written = length;
    return true;
}

bool DataOutputerMemory::Destroy()
{
    m_valid = false;
    return true;
}

bool DataOutputerMemory::VQGetFileSizeEx(std::streampos* size)
{
    *size = std::streampos(static_cast<std::streamoff>(m_data.size()));
    return true;
}

char* DataOutputerMemory::GetLastRow(std::streampos end, std::streampos rowStart, std::streampos* length)
{
    const auto start = static_cast<std::size_t>(std::streamoff(rowStart));
    if (start > m_data.size())
        throw std::out_of_range("row start beyond the data");
    const std::streamoff n = std::streamoff(end) - std::streamoff(rowStart);
    *length = std::streampos(n);
    auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(n > 0 ? n : 0) + 1);
    std::memcpy(buffer.get(), m_data.data() + start,
                std::min<std::size_t>(m_data.size() - start, static_cast<std::size_t>(n > 0 ? n : 0)));
    m_data.resize(start);
    return buffer.release();
}
