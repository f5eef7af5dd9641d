/*
 * Packs a file in place into a scrambled zlib archive and unpacks such an archive from memory,
 * alongside helpers for gzip files and plain reading. Archive writes the unpacked size, a dot, the
 * unused flag, a dot and the payload; ResourceUnarchive lets ParceHeader split that header, undoes
 * the scramble and inflates the rest. Scramble positions count from the first payload byte, so
 * both sides must start there. Both directions apply the same limit, kMaxUnpackedSize.
 */
#include "runtime/rules/Compressor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string_view>

namespace {

// A file holding this text anywhere gets flag 1 in its archive header.
const char kUnusedMarker[] = "THIS_XSLT_IS_UNUSED";

// The scramble: a byte is xor-ed with a value drawn from its position and
// then rotated by a position-dependent amount. Both steps are bijections of
// the byte, so the reader undoes them in reverse order.
unsigned char positionMask(unsigned int position)
{
    // Mixing in the higher bits keeps the masks from repeating every 256 bytes: position 0 gives
    // 0x5B, position 256 gives 0x5A. Existing archives can be read only while this formula and
    // rotation() stay as they are.
    return static_cast<unsigned char>((position * 167u + 0x5Bu) ^ (position >> 8));
}

unsigned int rotation(unsigned int position)
{
    // The result runs from 1 to 7, so both shifts in rotl and rotr stay below 8: position 6 gives
    // 7, position 7 gives 1 again.
    return 1u + position % 7u;
}

unsigned char rotl(unsigned char b, unsigned int n)
{
    // The shift works on an int, and the cast drops the bits above 8: 0x81 rotated by 1 is 0x102 |
    // 0x01, which becomes 0x03.
    return static_cast<unsigned char>((b << n) | (b >> (8u - n)));
}

unsigned char rotr(unsigned char b, unsigned int n)
{
    return static_cast<unsigned char>((b >> n) | (b << (8u - n)));
}

// Reads an unsigned 32-bit decimal number from text at pos after optional
// white space, as stream extraction does; false when no digit is there or
// the number does not fit.
bool readNumber(const std::string& text, std::size_t pos, std::uint64_t limit, std::uint64_t& value)
{
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos])))
        return false;
    value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + static_cast<unsigned>(text[pos] - '0');
        // Checked after each digit, so value is at most limit before the next multiplication and
        // 64 bits suffice for the limits used here. With limit 1, "10" fails at its second digit.
        if (value > limit)
            return false;
        ++pos;
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string& out)
{
    return ReadRegularFile(path, out);
}

} // namespace

void EncryptBuffer(unsigned char* buffer, int length)
{
    for (int i = 0; i < length; ++i) {
        unsigned int p = static_cast<unsigned int>(i);
        // Byte 0x41 at position 0 becomes 0x1A after the mask and 0x34 after rotating by 1;
        // DecryptBuffer goes from 0x34 to 0x1A and back to 0x41.
        buffer[i] = rotl(static_cast<unsigned char>(buffer[i] ^ positionMask(p)), rotation(p));
    }
}

void DecryptBuffer(unsigned char* buffer, int length)
{
    for (int i = 0; i < length; ++i) {
        unsigned int p = static_cast<unsigned int>(i);
        buffer[i] = static_cast<unsigned char>(rotr(buffer[i], rotation(p)) ^ positionMask(p));
    }
}

// For "1200.0." followed by the payload it gives size 1200, unused false and offset 7. The outputs
// are filled one by one, so some may be set even when the result is false.
bool Compressor::ParceHeader(const std::string& archive, unsigned int& size, bool& unused, unsigned int& offset) const
{
    std::size_t firstDot = archive.find('.');
    if (firstDot == std::string::npos)
        return false;
    std::uint64_t value = 0;
    bool sizeOk = readNumber(archive, 0, UINT_MAX, value);
    if (sizeOk)
        size = static_cast<unsigned int>(value);
    std::uint64_t flag = 0;
    bool flagOk = readNumber(archive, firstDot + 1, 1, flag);
    if (flagOk)
        unused = flag == 1;
    // Only the first two dots are separators; later ones belong to the binary payload.
    std::size_t secondDot = archive.find('.', firstDot + 1);
    if (secondDot == std::string::npos || secondDot + 1 > UINT_MAX)
        return false;
    offset = static_cast<unsigned int>(secondDot + 1);
    return sizeOk && flagOk;
}

unsigned int Compressor::ResourceUnarchive(const std::string& archive, std::string& out, std::string* reason) const
{
    auto fail = [&](const std::string& why) -> unsigned int {
        out.clear();
        if (reason)
            *reason = why;
        return 0;
    };

    unsigned int size = 0;
    bool unused = false;
    unsigned int offset = 0;
    if (!ParceHeader(archive, size, unused, offset))
        return fail("the archive header is missing or malformed");
    // Refusing size 0 keeps the return value 0 free to mean failure.
    if (size == 0)
        return fail("the archive declares no content");
    // Tested before the output is allocated, so a damaged header cannot demand gigabytes.
    if (size > kMaxUnpackedSize)
        return fail("the archive declares " + std::to_string(size) + " bytes, more than the allowed " +
                    std::to_string(kMaxUnpackedSize));

    std::string payload = archive.substr(offset);
    if (payload.size() > static_cast<std::size_t>(INT_MAX))
        return fail("the archive is too large");
    DecryptBuffer(payload.data(), static_cast<int>(payload.size()));

    out.assign(size, '\0');
    // Goes in as the room available and comes back as the number of bytes written.
    uLongf produced = size;
    int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &produced,
                        reinterpret_cast<const Bytef*>(payload.data()), static_cast<uLong>(payload.size()));
    // A full output buffer with Z_BUF_ERROR means more data was waiting; with room left, the error
    // falls through to the general message.
    if (rc == Z_BUF_ERROR && produced == size)
        return fail("the archive holds more than the " + std::to_string(size) + " bytes its header declares");
    if (rc != Z_OK)
        return fail(std::string("the compressed data is damaged (zlib: ") + zError(rc) + ")");
    if (produced != size)
        return fail("the archive holds " + std::to_string(produced) + " bytes, its header declares " +
                    std::to_string(size));
    return static_cast<unsigned int>(produced);
}

bool Compressor::IsXSLTUnused(const std::string& text) const
{
    return !text.empty() && text.find(kUnusedMarker) != std::string::npos;
}

bool Compressor::IsCompressed(const std::string& path) const
{
    // Zero-filled, so a file that is short or cannot be opened simply shows no declaration, and
    // the answer is then true.
    char head[100] = {};
    std::ifstream in(path, std::ios::binary);
    if (in)
        in.read(head, sizeof head);
    static const char kDecl[] = "<?xml";
    return std::string_view(head, sizeof head).find(std::string_view(kDecl, 5)) == std::string_view::npos;
}

void Compressor::Archive(const std::string& path) const
{
    if (path.empty())
        return;
    std::string content;
    // Unreadable and empty files are left untouched without an error. Other content is packed as
    // found, so a second run wraps the archive in another one.
    if (!readWholeFile(path, content) || content.empty())
        return;
    if (content.size() > kMaxUnpackedSize)
        throw std::runtime_error("Unable to archive '" + path + "': the file is larger than " +
                                 std::to_string(kMaxUnpackedSize) + " bytes.");

    const bool unused = IsXSLTUnused(content);
    std::cout << "\n" << path << " Unused XSLT = " << (unused ? "1" : "0") << "\n" << std::flush;

    // compressBound is the size zlib guarantees for any input; a fixed
    // allowance can be too small for incompressible data.
    uLongf packedSize = compressBound(static_cast<uLong>(content.size()));
    std::string packed(packedSize, '\0');
    int rc = compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                       reinterpret_cast<const Bytef*>(content.data()), static_cast<uLong>(content.size()), 9);
    if (rc != Z_OK)
        throw std::runtime_error("Unable to archive '" + path + "': " + zError(rc) + ".");
    // packedSize now holds the real length; the unused rest must go before scrambling.
    packed.resize(packedSize);
    EncryptBuffer(packed.data(), static_cast<int>(packed.size()));

    const std::string archive = std::to_string(content.size()) + "." + (unused ? "1" : "0") + "." + packed;
    // Written beside the target so that the rename stays within one file system and replaces the
    // file in a single step.
    const std::string temp = path + ".archive-tmp";
    {
        std::ofstream outFile(temp, std::ios::binary | std::ios::trunc);
        outFile.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        // Closing flushes the buffered data, so the check after it also catches errors that appear
        // only then.
        outFile.close();
        if (!outFile) {
            std::remove(temp.c_str());
            throw std::runtime_error("Unable to write '" + temp + "'.");
        }
    }
    std::error_code ec;
    // The rename would otherwise leave the file with the temporary's default mode. A failure here
    // is ignored.
    std::filesystem::permissions(temp, std::filesystem::status(path, ec).permissions(), ec);
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Taken before the remove, which may change errno.
        std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        throw std::runtime_error("Unable to replace '" + path + "': " + why + ".");
    }
}

bool ZFile::Open(const std::string& path)
{
    // Releases a file still open from an earlier call.
    Close();
    m_file = gzopen(path.c_str(), "rb");
    return m_file != nullptr;
}

int ZFile::Read(void* buffer, std::uint64_t length)
{
    if (!m_file)
        return 0;
    // gzread returns an int, so larger requests are cut and may need several calls. A result of 0
    // means the end or no open file, a negative one an error.
    if (length > static_cast<std::uint64_t>(INT_MAX))
        length = INT_MAX;
    return gzread(m_file, buffer, static_cast<unsigned>(length));
}

void ZFile::Close()
{
    if (m_file) {
        gzclose(m_file);
        m_file = nullptr;
    }
}

unsigned int CompressBinary(const std::string& path, const void* data, std::uint64_t size)
{
    if (size > static_cast<std::uint64_t>(INT_MAX))
        return 0;
    gzFile file = gzopen(path.c_str(), "wb");
    if (!file)
        return 0;
    // An empty input skips gzwrite and leaves a valid empty gzip file; the result is then 0, as on
    // failure.
    int written = size ? gzwrite(file, data, static_cast<unsigned>(size)) : 0;
    // The last block only reaches the disk on close: a failing close means
    // the file is incomplete, which must not pass for success.
    int closed = gzclose(file);
    if (written < 0 || static_cast<std::uint64_t>(written) != size || closed != Z_OK) {
        std::remove(path.c_str());
        return 0;
    }
    return static_cast<unsigned int>(written);
}

bool ReadRegularFile(const std::string& path, std::string& out, bool followLinks)
{
    // Not blocking on open, so that a FIFO is refused instead of waited
    // for; the check is made on the descriptor that is read.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string text;
    // The size is only a hint for the allocation; the loop reads until the end, even if the file
    // grows.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // Swapped in only after a complete read, so out keeps its old content on failure.
    out.swap(text);
    return true;
}

std::int64_t GetFileSize(std::istream& stream)
{
    if (!stream)
        return -1;
    stream.seekg(0, std::ios::end);
    std::streamoff length = stream.tellg();
    // The stream is left at its beginning, not at the position it had before the call.
    stream.seekg(0, std::ios::beg);
    if (!stream || length < 0)
        return -1;
    return static_cast<std::int64_t>(length);
}
