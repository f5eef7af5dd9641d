// Rule archives and the small zlib helpers.
//
// A rule archive is a plain rule file (stylesheet or data file) compressed
// with zlib and scrambled byte by byte, behind a short text header:
//
//   <unpacked size>.<unused flag 0|1>.<payload>
//
// The unused flag is "1" when the plain text contains THIS_XSLT_IS_UNUSED.
// The scramble is keyless: it keeps the rules from being read by eye, it is
// not encryption.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

typedef struct gzFile_s* gzFile;

class Compressor {
public:
    // The largest plain file an archive may declare. Rule files are far
    // smaller; a larger figure means a damaged header, and trusting it would
    // let one bad file allocate gigabytes.
    static constexpr unsigned int kMaxUnpackedSize = 256u * 1024u * 1024u;

    // Reads the header. True when both separators were found and the size
    // and flag fields are well-formed numbers; size, unused and offset are
    // written only as far as they could be read.
    bool ParceHeader(const std::string& archive, unsigned int& size, bool& unused, unsigned int& offset) const;

    // Unpacks an archive into out and returns the number of plain bytes.
    // A damaged or foreign archive (bad header, declared size above the cap,
    // corrupt stream, or a stream that does not yield exactly the declared
    // size) returns 0 and leaves out empty; reason, when given, says why.
    // An archive of an empty text does not exist, so 0 always means failure.
    unsigned int ResourceUnarchive(const std::string& archive, std::string& out,
                                   std::string* reason = nullptr) const;

    bool IsXSLTUnused(const std::string& text) const;

    // True unless "<?xml" occurs within the first 100 bytes of the file.
    bool IsCompressed(const std::string& path) const;

    // Rewrites a plain rule file as an archive, atomically (the file is
    // replaced only once the archive is complete). An empty path, or an
    // empty or unreadable file, is left alone. Throws std::runtime_error
    // when the archive cannot be made or written.
    void Archive(const std::string& path) const;
};

void EncryptBuffer(unsigned char* buffer, int length);
void DecryptBuffer(unsigned char* buffer, int length);
inline void EncryptBuffer(char* buffer, int length) { EncryptBuffer(reinterpret_cast<unsigned char*>(buffer), length); }
inline void DecryptBuffer(char* buffer, int length) { DecryptBuffer(reinterpret_cast<unsigned char*>(buffer), length); }

// A gzip file opened for reading (the parser's grammar tables).
class ZFile {
public:
    ZFile() = default;
    ~ZFile() { Close(); }
    ZFile(const ZFile&) = delete;
    ZFile& operator=(const ZFile&) = delete;

    bool Open(const std::string& path);
    // Bytes delivered, -1 on a read error, 0 when no file is open. Longer
    // requests than one zlib call can serve deliver a first part.
    int Read(void* buffer, std::uint64_t length);
    void Close();

private:
    gzFile m_file = nullptr;
};

// Writes size bytes of data as a gzip file (zlib's default level). Returns
// the bytes written, or 0 when the file cannot be created or written
// completely; a file that could not be finished is removed.
unsigned int CompressBinary(const std::string& path, const void* data, std::uint64_t size);

// The length of an open stream in bytes, -1 when the stream is not usable.
// Leaves the stream positioned at its start.
std::int64_t GetFileSize(std::istream& stream);

// Reads a whole regular file (a symbolic link to one counts unless
// followLinks is false). False, with out untouched, for anything else: a
// folder opens and "measures" the largest offset there is (an import with an
// empty name once named the rules folder itself), and a pipe or device would
// block or never end.
bool ReadRegularFile(const std::string& path, std::string& out, bool followLinks = true);
