#include "parallel/MemoryAgents.h"

#include "encoding/UTF8Converters.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr short kSuccess = 0;
constexpr short kSuccessWithInfo = 1;
constexpr long kNullData = -1;
constexpr long kNoTotal = -4;
constexpr short kCWChar = -8;
constexpr short kCBinary = -2;
constexpr short kCBit = -7;
constexpr short kCTimestamp = 93;

std::unique_ptr<char[]> Zeroed(long size)
{
    return std::unique_ptr<char[]>(new char[static_cast<std::size_t>(size)]());
}

} // namespace

namespace MemoryAgents {

void ConvertUTF16toUTF8(std::unique_ptr<char[]>& buffer, long& capacity, long& length)
{
    if (length < 0 || !buffer || capacity <= 0)
        return;
    // A driver's length can run past the buffer when it cut the value; the
    // bytes read are what the buffer holds, less its terminator.
    const long bytes = std::min(length, std::max(0L, capacity - 2));
    const long outCapacity = 2 * capacity;
    std::unique_ptr<char[]> out = Zeroed(outCapacity);
    // Leave room for the terminator the rules rely on.
    const auto written =
        Vqe::Encoding::UTF8::UTF16LEToUTF8(buffer.get(), static_cast<std::size_t>(bytes), out.get(),
                                           static_cast<std::size_t>(outCapacity - 1));
    const long count = written ? static_cast<long>(*written) : 0;
    if (count <= 0) {
        if (bytes == 0)
            length = 0;
        return;
    }
    if (count < capacity) {
        std::memcpy(buffer.get(), out.get(), static_cast<std::size_t>(count));
        buffer[count] = 0;
        length = count;
        return;
    }
    buffer = std::move(out);
    capacity = outCapacity;
    length = count;
}

} // namespace MemoryAgents

// ---- fixed-size buffers -------------------------------------------------------------------

CMemoryAgentFixedSize::CMemoryAgentFixedSize(unsigned short column, std::unique_ptr<char[]> buffer, long length)
    : m_column(column), m_buffer(std::move(buffer)), m_capacity(length)
{
}

void CMemoryAgentFixedSize::TransformPureData()
{
    MemoryAgents::ConvertUTF16toUTF8(m_buffer, m_capacity, m_dataLength);
}

CMemoryAgentFixedSizeWCHAR::CMemoryAgentFixedSizeWCHAR(unsigned short column, long length)
    : CMemoryAgentFixedSize(column, Zeroed(length), length)
{
}

short CMemoryAgentFixedSizeWCHAR::ExecFillMemory(DataReader reader, LengthProbe)
{
    m_dataLength = kNullData;
    return reader(m_column, kCWChar, m_buffer.get(), m_capacity, m_dataLength);
}

CMemoryAgentBIT::CMemoryAgentBIT(unsigned short column) : CMemoryAgentFixedSize(column, Zeroed(2), 2) {}

short CMemoryAgentBIT::ExecFillMemory(DataReader reader, LengthProbe)
{
    m_dataLength = kNullData;
    return reader(m_column, kCBit, m_buffer.get(), m_capacity, m_dataLength);
}

// ---- date and time ------------------------------------------------------------------------

std::atomic<bool> CMemoryAgentTimeStamp::reported{false};

// 30 bytes hold every form of a four-digit year; a negative year of the
// widest form needs one more, so the buffer has room to spare.
CMemoryAgentTimeStamp::CMemoryAgentTimeStamp(unsigned short column, TimeStamp_TYPE kind, long scale)
    : CMemoryAgentFixedSize(column, Zeroed(40), 40), m_kind(kind), m_scale(scale)
{
}

short CMemoryAgentTimeStamp::ExecFillMemory(DataReader reader, LengthProbe)
{
    m_dataLength = kNullData;
    std::memset(&m_value, 0, sizeof m_value);
    const short rc = reader(m_column, kCTimestamp, &m_value, static_cast<long>(sizeof m_value), m_dataLength);
    if (rc != kSuccessWithInfo)
        return rc;
    if (!reported.exchange(true))
        CLogWrapper::WriteTrace("INFO: Warning! The ODBC driver truncates TIMESTAMP precision. The export query should "
                                "be changed to prevent this truncation in case the precision is crucial.");
    return kSuccess;
}

void CMemoryAgentTimeStamp::TransformPureData()
{
    if (m_dataLength == kNullData)
        return;
    char text[100] = {0};
    const Timestamp& t = m_value;
    const int y = t.year;
    const unsigned mo = t.month, d = t.day, h = t.hour, mi = t.minute, s = t.second;
    const unsigned long f = t.fraction;
    int n = -1;
    switch (m_kind) {
    case DateTimeScale: {
        // Each scale keeps its own number of digits: 4 and 5 were cut to 3.
        static const struct {
            long scale;
            const char* format;
            unsigned long divisor;
        } forms[] = {
            {4, "%04d-%02u-%02u %02u:%02u:%02u.%04lu", 100000}, {5, "%04d-%02u-%02u %02u:%02u:%02u.%05lu", 10000},
            {6, "%04d-%02u-%02u %02u:%02u:%02u.%06lu", 1000},   {7, "%04d-%02u-%02u %02u:%02u:%02u.%07lu", 100},
            {8, "%04d-%02u-%02u %02u:%02u:%02u.%08lu", 10},     {9, "%04d-%02u-%02u %02u:%02u:%02u.%09lu", 1},
            {10, "%04d-%02u-%02u %02u:%02u:%02u.%09lu", 1},
        };
        const char* format = "%04d-%02u-%02u %02u:%02u:%02u.%03lu";
        unsigned long divisor = 1000000;
        for (const auto& form : forms)
            if (form.scale == m_scale) {
                format = form.format;
                divisor = form.divisor;
            }
        n = std::snprintf(text, sizeof text, format, y, mo, d, h, mi, s, f / divisor);
        break;
    }
    case DateTimeFraction5:
        n = std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u.%05lu", y, mo, d, h, mi, s, f / 10000);
        break;
    case Date:
        n = std::snprintf(text, sizeof text, "%04d-%02u-%02u", y, mo, d);
        break;
    case DateTime:
        n = std::snprintf(text, sizeof text, "%04d-%02u-%02u %02u:%02u:%02u", y, mo, d, h, mi, s);
        break;
    case Time:
        n = m_scale == 7 ? std::snprintf(text, sizeof text, "%02u:%02u:%02u.%07lu", h, mi, s, f / 100)
                         : std::snprintf(text, sizeof text, "%02u:%02u:%02u", h, mi, s);
        break;
    case Year:
        n = std::snprintf(text, sizeof text, "%04d", y);
        break;
    case Month:
        n = std::snprintf(text, sizeof text, "%02u", mo);
        break;
    default:
        return;
    }
    n = std::min<int>(n, static_cast<int>(m_capacity) - 1);
    std::memcpy(m_buffer.get(), text, static_cast<std::size_t>(n));
    m_buffer[n] = 0;
    m_dataLength = n;
}

CMemoryAgentTimestampOffset::CMemoryAgentTimestampOffset(unsigned short column, long scale)
    : CMemoryAgentFixedSize(column, Zeroed(37), 37), m_scale(scale)
{
}

short CMemoryAgentTimestampOffset::ExecFillMemory(DataReader reader, LengthProbe)
{
    m_dataLength = kNullData;
    std::memset(&m_value, 0, sizeof m_value);
    return reader(m_column, kCBinary, &m_value, 20, m_dataLength);
}

void CMemoryAgentTimestampOffset::TransformPureData()
{
    if (m_dataLength == kNullData)
        return;
    const Offset& t = m_value;
    const char* sign = t.timezoneHour < 0 || t.timezoneMinute < 0 ? "-" : "+";
    const int th = std::abs(t.timezoneHour), tm = std::abs(t.timezoneMinute);
    const unsigned mo = t.month, d = t.day, h = t.hour, mi = t.minute, s = t.second;
    const unsigned long f = t.fraction;
    char text[100] = {0};
    int n = 0;
    switch (m_scale) {
    case 6:
        n = std::snprintf(text, sizeof text, "%4d-%02u-%02u %02u:%02u:%02u.%06lu %s%02d:%02d", t.year, mo, d, h, mi, s,
                          f / 1000, sign, th, tm);
        break;
    case 7:
        n = std::snprintf(text, sizeof text, "%4d-%02u-%02u %02u:%02u:%02u.%07lu %s%02d:%02d", t.year, mo, d, h, mi, s,
                          f / 100, sign, th, tm);
        break;
    case 3:
        n = std::snprintf(text, sizeof text, "%4d-%02u-%02u %02u:%02u:%02u.%03lu %s%02d:%02d", t.year, mo, d, h, mi, s,
                          f / 1000000, sign, th, tm);
        break;
    default:
        n = std::snprintf(text, sizeof text, "%4d-%02u-%02u %02u:%02u:%02u %s%02d:%02d", t.year, mo, d, h, mi, s, sign,
                          th, tm);
        break;
    }
    n = std::min<int>(n, static_cast<int>(m_capacity) - 1);
    std::memcpy(m_buffer.get(), text, static_cast<std::size_t>(n));
    m_buffer[n] = 0;
    m_dataLength = n;
}

// ---- text of unknown size -----------------------------------------------------------------

short CMemoryAgentUnknownSizeW::ExecFillMemory(DataReader reader, LengthProbe probe)
{
    m_dataLength = kNullData;
    long indicator = 0;
    const short rc = probe(m_column, kCWChar, indicator);
    // An empty text leaves nothing to read after the probe: it is an empty
    // value, not NULL.
    if (rc == kSuccess && indicator == 0) {
        if (m_capacity < 2) {
            m_buffer = Zeroed(2);
            m_capacity = 2;
        }
        m_buffer[0] = m_buffer[1] = 0;
        m_dataLength = 0;
        return rc;
    }
    // A driver may answer the probe of a value that does not fit the empty
    // buffer with plain success: the length it gives still says there is
    // data to read.
    const bool more = rc == kSuccessWithInfo || (rc == kSuccess && (indicator > 0 || indicator == kNoTotal));
    if (!more || indicator == kNullData)
        return rc;
    const long required = indicator == kNoTotal ? 65536 : indicator + 2;
    if (m_capacity < required) {
        m_buffer = Zeroed(required);
        m_capacity = required;
    }
    const short read = reader(m_column, kCWChar, m_buffer.get(), m_capacity, m_dataLength);
    if (read == kSuccessWithInfo)
        throw std::runtime_error("ExecFillMemory<<Attention unexpected sqlret code >>");
    return read;
}

void CMemoryAgentUnknownSizeW::TransformPureData()
{
    MemoryAgents::ConvertUTF16toUTF8(m_buffer, m_capacity, m_dataLength);
}

// ---- large objects -------------------------------------------------------------------------

void CMemoryAgentBLOB::Reserve(long size)
{
    m_buffer = Zeroed(size);
    m_capacity = size;
}

short CMemoryAgentBLOB::ReadChunks(DataReader& reader, LengthProbe& probe, short type, bool wide, const char* error)
{
    m_dataLength = kNullData;
    long indicator = 0;
    const short rc = probe(m_column, type, indicator);
    if (indicator == kNullData)
        return rc;
    if (indicator == 0 && (rc == kSuccess || rc == kSuccessWithInfo)) {
        // Nothing to read: an empty value (a driver answers a later read of
        // an empty value with "no data", and may answer the probe of an
        // empty value with "success with information").
        Reserve(2);
        m_dataLength = 0;
        return kSuccess;
    }
    if (rc != kSuccess && rc != kSuccessWithInfo)
        return rc;
    const long chunkLength = indicator == kNoTotal ? 65536 : indicator + 2;
    const long allocated = wide ? chunkLength + 2 : chunkLength;
    std::vector<std::pair<std::unique_ptr<char[]>, long>> chunks;
    long total = 0;
    for (;;) {
        std::unique_ptr<char[]> chunk = Zeroed(allocated);
        long got = 0;
        const short read = reader(m_column, type, chunk.get(), chunkLength, got);
        long part = got;
        if (got == kNullData)
            part = 0;
        else if (wide && got == kNoTotal) {
            long units = 0;
            while (2 * units + 1 < chunkLength && (chunk[2 * units] || chunk[2 * units + 1]))
                ++units;
            part = 2 * units;
        } else if (got == kNoTotal || got > chunkLength)
            part = chunkLength;
        // A full wide chunk ends in the driver's terminator, not in data.
        if (wide && read == kSuccessWithInfo)
            part = std::min(part, chunkLength - 2);
        part = std::min(part, chunkLength);
        if (read == kSuccess || read == kSuccessWithInfo) {
            chunks.emplace_back(std::move(chunk), part);
            total += part;
        }
        if (read == kSuccessWithInfo)
            continue;
        if (read != kSuccess && !(read == 100 && !chunks.empty()))
            throw std::runtime_error(std::string("ExecFillMemory") + error);
        break;
    }
    if (total + 1 >= m_capacity)
        Reserve(total + 2);
    long at = 0;
    for (const auto& [bytes, length] : chunks) {
        std::memcpy(m_buffer.get() + at, bytes.get(), static_cast<std::size_t>(length));
        at += length;
    }
    m_buffer[total] = 0;
    if (total + 1 < m_capacity)
        m_buffer[total + 1] = 0;
    m_dataLength = total;
    return kSuccess;
}

short CMemoryAgentBLOB::ExecFillMemory(DataReader reader, LengthProbe probe)
{
    return ReadChunks(reader, probe, kCBinary, false, "<<sqlret != SQL_SUCCESS >>");
}

CMemoryAgentBLOBRaw::CMemoryAgentBLOBRaw(unsigned short column, long columnSize) : CMemoryAgentBLOB(column)
{
    Reserve(columnSize + 2);
}

short CMemoryAgentBLOBRaw::ExecFillMemory(DataReader reader, LengthProbe)
{
    m_dataLength = kNullData;
    return reader(m_column, kCBinary, m_buffer.get(), m_capacity, m_dataLength);
}

short CMemoryAgentCLOB::ExecFillMemory(DataReader reader, LengthProbe probe)
{
    return ReadChunks(reader, probe, kCWChar, true, "<< sqlret != SQL_SUCCESS >>");
}

void CMemoryAgentCLOB::TransformPureData()
{
    MemoryAgents::ConvertUTF16toUTF8(m_buffer, m_capacity, m_dataLength);
}

// ---- files of the server ------------------------------------------------------------------

CMemoryAgentInformixLOB::CMemoryAgentInformixLOB(unsigned short column, std::string lobDir)
    : CMemoryAgentBLOB(column), m_name(Zeroed(256)), m_lobDir(std::move(lobDir))
{
}

short CMemoryAgentInformixLOB::ExecFillMemory(DataReader reader, LengthProbe)
{
    m_dataLength = kNullData;
    std::memset(m_name.get(), 0, static_cast<std::size_t>(m_nameCapacity));
    return reader(m_column, kCWChar, m_name.get(), m_nameCapacity, m_dataLength);
}

bool CMemoryAgentInformixLOB::IsServerLobFile(const std::string& file, const std::string& lobDir)
{
    namespace fs = std::filesystem;
    if (file.empty() || lobDir.empty())
        return false;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(lobDir), ec);
    if (ec)
        return false;
    const fs::path resolved = fs::weakly_canonical(fs::path(file), ec);
    if (ec || resolved.parent_path() != folder)
        return false;
    const std::string name = resolved.filename().string();
    if (name.size() < kNamePatternLength)
        return false;
    for (std::size_t i = 0; i < kNamePatternLength; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    if (name.size() == kNamePatternLength)
        return true;
    if (name[kNamePatternLength] != '.' || name.size() == kNamePatternLength + 1)
        return false;
    for (std::size_t i = kNamePatternLength + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

void CMemoryAgentInformixLOB::TransformPureData()
{
    if (m_dataLength == kNullData)
        return;
    long nameLength = m_dataLength;
    MemoryAgents::ConvertUTF16toUTF8(m_name, m_nameCapacity, nameLength);
    const std::string file(m_name.get());
    // The name comes from the server: only a file the select expression
    // made inside the LOB folder is read, and only such a file is removed.
    if (!IsServerLobFile(file, m_lobDir))
        throw std::runtime_error("TransformPureData<<File " + file + " >> is not a LOB file of the LOB folder");
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("TransformPureData<<File " + file + " >>");
    const std::int64_t size = static_cast<std::int64_t>(in.tellg());
    if (m_capacity <= size + 1)
        Reserve(static_cast<long>(size + 2));
    in.seekg(0);
    in.read(m_buffer.get(), static_cast<std::streamsize>(size));
    m_buffer[size] = 0;
    m_dataLength = static_cast<long>(size);
    in.close();
    std::error_code ec;
    std::filesystem::remove(file, ec);
}
