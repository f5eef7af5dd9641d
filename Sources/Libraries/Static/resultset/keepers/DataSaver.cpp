#include "keepers/DataSaver.h"

#include "platform/Compat.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

// A long value that cannot be kept (no memory, no temporary file, a full
// device) fails its row: the error says which step and why, for the
// table's log line.
[[noreturn]] void KeeperFailed(const char* step, long size, int error)
{
    CLogWrapper::WriteTraceF("DataSaver: %s failed, len = %d\n", step, static_cast<int>(size));
    throw Vqe::MorvaneError("a long value", step, error ? std::strerror(error) : "no reason given");
}

} // namespace

long DataSaverMemory::AddData(long size)
{
    try {
        if (size > 0) {
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), m_bufferLength);
            m_chunks.push_back(Chunk{std::vector<char>(m_buffer, m_buffer + n), static_cast<std::int64_t>(n)});
        } else if (size < 0)
            m_chunks.push_back(Chunk{{}, -1});
        else
            m_chunks.push_back(Chunk{{}, 0});
    } catch (const std::bad_alloc&) {
        KeeperFailed("keeping it in memory", size, ENOMEM);
    }
    return size;
}

bool DataSaverMemory::GetData(long& size)
{
    // A NULL marker stays at the front: every later read is NULL too.
    if (m_chunks.empty() || m_chunks.front().length < 0) {
        size = -1;
        return false;
    }
    std::memset(m_buffer, 0, m_bufferLength);
    Chunk chunk = std::move(m_chunks.front());
    m_chunks.pop_front();
    if (!chunk.bytes.empty())
        std::memcpy(m_buffer, chunk.bytes.data(), chunk.bytes.size());
    size = static_cast<long>(chunk.length);
    return !m_chunks.empty();
}

DataSaver::~DataSaver()
{
    if (m_file) {
        std::fclose(m_file);
        // The file held a copy of a source value: it goes with its keeper.
        ::unlink(m_path.c_str());
    }
}

void DataSaver::OpenFile()
{
    // An exclusively created file only its owner can read, never a name
    // someone else could have put a link at: the stream is opened on the
    // descriptor that made the file, not on its name.
    errno = 0;
    m_file = Vqe::Compat::OpenTemporaryFile("morvane_lob", m_path);
    if (!m_file)
        KeeperFailed("making its temporary file", 0, errno);
}

long DataSaver::AddData(long size)
{
    if (size < 0) {
        m_null = true;
        return 0;
    }
    m_hasData = true;
    if (size == 0)
        return 0;
    try {
        if (m_first.empty() && !m_file && size < kChunk) {
            m_first.assign(m_buffer, m_buffer + size);
            m_length = size;
            m_stored = size;
            return size;
        }
        if (!m_file) {
            OpenFile();
            if (!m_first.empty() && std::fwrite(m_first.data(), 1, m_first.size(), m_file) != m_first.size())
                KeeperFailed("writing its temporary file", size, errno);
            m_first.clear();
        }
        m_length += size;
        m_stored += size;
        const std::size_t written = std::fwrite(m_buffer, 1, static_cast<std::size_t>(size), m_file);
        if (written != static_cast<std::size_t>(size))
            KeeperFailed("writing its temporary file", size, errno);
        return static_cast<long>(written);
    } catch (const std::bad_alloc&) {
        KeeperFailed("keeping it in memory", size, ENOMEM);
    }
}

bool DataSaver::GetData(long& size)
{
    if (m_null) {
        size = -1;
        return false;
    }
    // Nothing stored: the size stays as it was and nothing more follows.
    if (!m_hasData)
        return false;
    std::memset(m_buffer, 0, static_cast<std::size_t>(std::min<std::int64_t>(m_length, kChunk)));
    if (m_length == 0) {
        size = -1;
        return false;
    }
    if (!m_file) {
        std::memcpy(m_buffer, m_first.data(), m_first.size());
        size = static_cast<long>(m_length);
        m_length = 0;
        return false;
    }
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(m_length, kChunk));
    const std::size_t got = std::fread(m_buffer, 1, want, m_file);
    m_length -= static_cast<std::int64_t>(want);
    size = got ? static_cast<long>(got) : -1;
    return m_length > 0;
}

int DataSaver::Reset()
{
    // Rewinding restores everything stored, so a value can be read any
    // number of times.
    if (m_file) {
        std::fflush(m_file);
        std::rewind(m_file);
    }
    m_length = m_stored;
    return 0;
}

Vqe::U8CString CreateTemporaryDirectory(int attempts)
{
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<std::uint64_t> draw;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    for (int i = 0; i <= attempts; ++i) {
        const std::filesystem::path candidate = folder / std::to_string(draw(generator));
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error)))
            return Vqe::U8CString(candidate.string());
    }
    throw std::runtime_error("Could not find non-existing file.");
}

Vqe::U8CString PrintDouble(double value)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    std::string out(text);
    while (!out.empty() && out.back() == '0')
        out.pop_back();
    if (!out.empty() && out.back() == '.')
        out.pop_back();
    if (out == "-0")
        out = "0";
    return Vqe::U8CString(out);
}
