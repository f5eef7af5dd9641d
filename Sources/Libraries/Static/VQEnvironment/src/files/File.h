// Whole-file operations: existence, deletion, text reading with encoding
// detection, text writing, size.
#pragma once

#include <cstdint>
#include <istream>
#include <utility>

#include "strings/U8CString.h"

namespace Vqe {

class File {
public:
    enum Encoding : int {
        System = 0,
        UTF8 = 1,  // the default
        UTF8BOM = 2,
        UTF16LE = 3,
        UTF16BE = 4,
        UTF32LE = 5,
        UTF32BE = 6,
    };

    // Regular files only (links followed); any error gives false.
    static bool Exists(const U8CString& path);
    static bool Delete(const U8CString& path);
    static void MakeFileExecutable(const U8CString& path);
    // The bytes unchanged; a file that cannot be opened is left alone.
    static void WriteAllText(const U8CString& path, const U8CString& text);
    // The whole file as UTF-8. A byte-order mark decides the encoding;
    // without one the stated encoding is used and every byte is read.
    // Throws std::runtime_error when the file is missing or unreadable.
    static U8CString ReadAllText(const U8CString& path, Encoding encoding = UTF8);
    static uint64_t GetFileSize(const U8CString& path);
};

// Reads up to four bytes of a stream at its start; returns how many bytes
// of byte-order mark to skip and the encoding to read with.
std::pair<uint64_t, File::Encoding> DetectEncoding(std::istream& in, File::Encoding stated);

} // namespace Vqe
