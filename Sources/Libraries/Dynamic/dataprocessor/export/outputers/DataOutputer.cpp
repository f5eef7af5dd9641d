#include "outputers/DataOutputer.h"

#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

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

DataOutputerFile::~DataOutputerFile()
{
    if (m_stream.is_open())
        m_stream.close();
}

bool DataOutputerFile::OutputerValidP()
{
    return m_stream.is_open();
}

bool DataOutputerFile::CreateOutputer(const char* fileName)
{
    if (fileName)
        m_fileName = fileName;
    if (m_stream.is_open())
        m_stream.close();
    m_stream.clear();
    m_stream.open(std::filesystem::u8path(m_fileName.str()),
                  std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
    if (m_stream.is_open())
        m_stream.clear();
    else
        m_stream.setstate(std::ios::failbit);
    m_size = m_stream.is_open() ? 0 : -1;
    return OutputerValidP();
}

bool DataOutputerFile::Write(const char* bytes, std::uint64_t length, std::uint64_t* written, int*)
{
    if (!m_stream.is_open()) {
        errno = EBADF;
        return false;
    }
    errno = 0;
    m_stream.write(bytes, static_cast<std::streamsize>(length));
    if (written)
        *written = length;
    if (m_size >= 0)
        m_size += static_cast<std::int64_t>(length);
    return m_stream.good();
}

bool DataOutputerFile::Destroy()
{
    if (!m_stream.is_open())
        return true;
    // The stream holds bytes back; the close writes them, and a device that
    // is full only says so now.
    errno = 0;
    const bool good = m_stream.good();
    m_stream.close();
    return good && !m_stream.fail();
}

bool DataOutputerFile::VQGetFileSizeEx(std::streampos* size)
{
    if (m_size >= 0 && m_stream.is_open() && m_stream.good()) {
        *size = std::streampos(static_cast<std::streamoff>(m_size));
        return true;
    }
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
    m_stream.open(path, std::ios::binary | std::ios::in | std::ios::out | std::ios::app);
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
    if (!m_stream.is_open()) {
        errno = EBADF;
        return false;
    }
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
