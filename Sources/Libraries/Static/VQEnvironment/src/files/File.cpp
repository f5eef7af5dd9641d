/*
 * Checks, reads, writes and deletes regular files through the standard streams and
 * std::filesystem. A text read opens the file at its end to learn the size, lets DetectEncoding
 * look at the first bytes, then seeks past the mark and converts the rest to UTF-8. Reading and
 * sizing throw when the file cannot be opened; the other operations return false or stay silent.
 */
#include "files/File.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "encoding/UTF8Converters.h"

namespace Vqe {

namespace fs = std::filesystem;

namespace {

const char kMissing[] = "Unable to open file. File does not exists.";
const char kUnreadable[] = "Unable to open file. The file does not exist, or there are insufficient read permissions.";

} // namespace

// The file open for reading in binary, positioned at its end; a file that
// is not there or cannot be read throws the message that says which.
static std::ifstream OpenAtEnd(const U8CString& path) {
    // Checked before opening so that the two messages can differ. A directory also gets kMissing,
    // since Exists accepts regular files only.
    if (!File::Exists(path))
        throw std::runtime_error(kMissing);
    std::ifstream in(path.str(), std::ios::binary);
    if (!in)
        throw std::runtime_error(kUnreadable);
    in.seekg(0, std::ios::end);
    return in;
}

bool File::Exists(const U8CString& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path.str()), ec) && !ec;
}

bool File::Delete(const U8CString& path) {
    if (!Exists(path))
        return false;
    std::error_code ec;
    // Without an error, remove still returns false if the file has gone since the check above.
    return fs::remove(fs::path(path.str()), ec) && !ec;
}

void File::MakeFileExecutable(const U8CString& path) {
    std::error_code ec;
    // Adds the owner's execute bit and keeps the other bits; a failure ends in ec and is not
    // reported.
    fs::permissions(fs::path(path.str()), fs::perms::owner_exec, fs::perm_options::add, ec);
}

void File::WriteAllText(const U8CString& path, const U8CString& text) {
    std::ofstream out(path.str(), std::ios::binary | std::ios::trunc);
    if (!out)
        return;
    out.write(text.c_str(), static_cast<std::streamsize>(text.GetLengthBytes()));
}

std::pair<uint64_t, File::Encoding> DetectEncoding(std::istream& in, File::Encoding stated) {
    unsigned char b[4] = {};
    in.read(reinterpret_cast<char*>(b), 2);
    if (in.gcount() == 2) {
        if (b[0] == 0xFE && b[1] == 0xFF)
            return {2, File::UTF16BE};
        // FF FE begins both little-endian marks, so two more bytes decide: FF FE 00 00 skips 4 as
        // UTF-32LE, FF FE 41 00 skips 2 as UTF-16LE.
        if (b[0] == 0xFF && b[1] == 0xFE) {
            in.read(reinterpret_cast<char*>(b + 2), 2);
            if (in.gcount() == 2 && b[2] == 0 && b[3] == 0)
                return {4, File::UTF32LE};
            return {2, File::UTF16LE};
        }
        if (b[0] == 0xEF && b[1] == 0xBB) {
            in.read(reinterpret_cast<char*>(b + 2), 1);
            if (in.gcount() == 1 && b[2] == 0xBF)
                return {3, File::UTF8BOM};
        } else if (b[0] == 0 && b[1] == 0) {
            in.read(reinterpret_cast<char*>(b + 2), 2);
            if (in.gcount() == 2 && b[2] == 0xFE && b[3] == 0xFF)
                return {4, File::UTF32BE};
        }
    }
    // No mark: nothing to skip, whatever encoding was stated. Skipping the
    // length of the stated encoding's mark would drop real text.
    return {0, stated};
}

U8CString File::ReadAllText(const U8CString& path, Encoding encoding) {
    std::ifstream in = OpenAtEnd(path);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    auto [skip, detected] = DetectEncoding(in, encoding);
    // Detection may have run past the end: a one-byte file fails the two-byte read, and with
    // failbit left set the seek and the read below would give nothing.
    in.clear();
    in.seekg(static_cast<std::streamoff>(skip), std::ios::beg);
    std::string bytes;
    // The size only saves reallocations; the read itself goes on to the end of the stream.
    if (size > 0)
        bytes.reserve(static_cast<size_t>(size));
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    switch (detected) {
    case UTF8:
    case UTF8BOM:
        // Taken over: a script's text would stand twice, as read and as
        // its copy.
        return U8CString(std::move(bytes));
    case System:
        return ::Vqe::Encoding::UTF8::FromSystem(bytes.data(), bytes.size());
    case UTF16LE:
        return ::Vqe::Encoding::UTF8::FromUTF16LE(bytes.data(), bytes.size());
    case UTF16BE:
        return ::Vqe::Encoding::UTF8::FromUTF16BE(bytes.data(), bytes.size());
    case UTF32LE:
        return ::Vqe::Encoding::UTF8::FromUTF32LE(bytes.data(), bytes.size());
    case UTF32BE:
        return ::Vqe::Encoding::UTF8::FromUTF32BE(bytes.data(), bytes.size());
    }
    // Reached only with a stated value outside the enumerators, as each of them returns above.
    throw std::runtime_error("Unable to detect file encoding.");
}

uint64_t File::GetFileSize(const U8CString& path) {
    std::ifstream in = OpenAtEnd(path);
    // The end position counts every byte, a byte-order mark included.
    return static_cast<uint64_t>(in.tellg());
}

} // namespace Vqe
