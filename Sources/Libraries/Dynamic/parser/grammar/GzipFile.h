// gzip reading and writing of grammar table files.
//
// Table files are gzip streams; zlib's gzip reader also passes an
// uncompressed file through unchanged, so plain tables load the same way.
// Archived text files ("actions.dat_" and the like) are unpacked by
// UnpackArchivedText.
#pragma once

#include <cstddef>
#include <string>

#include <zlib.h>

namespace vqparser {

class ZFile {
public:
    ZFile() = default;
    ~ZFile() { Close(); }
    ZFile(const ZFile&) = delete;
    ZFile& operator=(const ZFile&) = delete;

    bool Open(const std::string& path);
    // Decompressed bytes read; 0 at the end, negative on a read error.
    long Read(void* buffer, size_t length);
    void Close();

private:
    gzFile m_file = nullptr;
};

// Writes length bytes as a new gzip file; returns the number of bytes
// written, 0 when the file cannot be created. A short result means the file
// is incomplete.
size_t CompressBinary(const std::string& path, const void* data, size_t& length);

// Unpacks the content of an archived text file into result; false when the
// content is not a valid archive.
bool UnpackArchivedText(const std::string& archived, std::string& result);

} // namespace vqparser
