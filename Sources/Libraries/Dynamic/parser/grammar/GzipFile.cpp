/*
 * Reads and writes gzip files through zlib and unpacks gzip or zlib data held in memory. ZFile
 * owns one open handle: Open must succeed before Read delivers data, and Close runs again on
 * reopening and on destruction. CompressBinary and UnpackArchivedText stand alone and keep no
 * state between calls.
 */
#include "grammar/GzipFile.h"

#include <climits>
#include <cstring>

namespace vqparser {

bool ZFile::Open(const std::string& path)
{
    Close();
    m_file = gzopen(path.c_str(), "rb");
    return m_file != nullptr;
}

long ZFile::Read(void* buffer, size_t length)
{
    // Without an open file the result is 0, the same as at the end of the data, so callers must
    // check Open.
    if (!m_file)
        return 0;
    long total = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    // gzread takes an unsigned count; tables may exceed it only in theory,
    // so read in slices instead of truncating the request.
    while (length > 0) {
        // UINT_MAX / 2 equals the largest int, so the count gzread returns as an int cannot
        // overflow.
        const unsigned slice = length > (UINT_MAX / 2) ? (UINT_MAX / 2) : static_cast<unsigned>(length);
        const int n = gzread(m_file, out, slice);
        // Bytes delivered before the error are reported first; -1 means that nothing was read.
        if (n < 0)
            return total > 0 ? total : -1;
        if (n == 0)
            break;
        total += n;
        out += n;
        length -= static_cast<size_t>(n);
    }
    return total;
}

void ZFile::Close()
{
    if (m_file) {
        gzclose(m_file);
        m_file = nullptr;
    }
}

size_t CompressBinary(const std::string& path, const void* data, size_t& length)
{
    gzFile file = gzopen(path.c_str(), "wb");
    if (!file)
        return 0;
    size_t written = 0;
    const auto* in = static_cast<const unsigned char*>(data);
    size_t left = length;
    while (left > 0) {
        const unsigned slice = left > (UINT_MAX / 2) ? (UINT_MAX / 2) : static_cast<unsigned>(left);
        const int n = gzwrite(file, in + written, slice);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
        left -= static_cast<size_t>(n);
    }
    // A failed close loses buffered data: the file is then incomplete.
    if (gzclose(file) != Z_OK)
        return 0;
    return written;
}

bool UnpackArchivedText(const std::string& archived, std::string& result)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // 32 + MAX_WBITS: accept a gzip or a zlib header.
    if (inflateInit2(&zs, 32 + MAX_WBITS) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(archived.data()));
    zs.avail_in = static_cast<uInt>(archived.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buf, sizeof buf - zs.avail_out);
        // The input is used up and buf still has room, so the stream lacks its end mark; rc stays
        // Z_OK and the check below rejects it. A full buf means that output may still be pending,
        // so the loop goes on.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0)
            break;
    }
    inflateEnd(&zs);
    if (rc != Z_STREAM_END)
        return false;
    // result changes only on success.
    result = std::move(out);
    return true;
}

} // namespace vqparser
