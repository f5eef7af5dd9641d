// UTF-8 <-> SQL wide characters.
#include "encoding/SqlWchar.h"

#include "encoding/Utf16Buffers.h"

#include <memory>

namespace Vqe {

namespace {

// Serves both overloads below. The size is counted in units but handed on as a byte capacity: one
// four-byte character gives 5 units (10 bytes), the surrogate pair fills 4 bytes and the rest
// stays zero. The array is handed over before converting, so the caller must delete[] it even when
// the result is -2.
long ToSqlWchar(const char* bytes, long byteCount, long units, SqlWchar** out, long* outLength)
{
    // Four units per code point (or byte) leave room for any conversion:
    // the converter is given half of them, in bytes, and the zeroed rest
    // keeps the result terminated.
    const long size = 4 * units + 1;
    auto* array = new SqlWchar[static_cast<std::size_t>(size)]();
    *out = array;
    *outLength = size;
    long inLength = byteCount;
    return VQDB::UTF8ToUTF16LE(reinterpret_cast<unsigned char*>(array), outLength,
                               reinterpret_cast<const unsigned char*>(bytes), &inLength);
}

} // namespace

U8CString SqlWcharToUTF8String(const SqlWchar* units, long lengthBytes)
{
    if (!units || lengthBytes <= 0) return U8CString();
    // A two-byte unit gives at most three UTF-8 bytes, so the 16 bytes for one unit leave zeroed
    // bytes behind the text; the pointer-only U8CString construction below needs that terminator.
    const std::size_t scratchSize = 4 * static_cast<std::size_t>(lengthBytes) + 8;
    std::unique_ptr<unsigned char[]> scratch(new unsigned char[scratchSize]());
    long outLength = static_cast<long>(scratchSize);
    long inLength = lengthBytes;
    const long written =
        VQDB::UTF16LEToUTF8(scratch.get(), &outLength, reinterpret_cast<const unsigned char*>(units), &inLength);
    if (written <= 0) return U8CString();
    return U8CString(reinterpret_cast<const char*>(scratch.get()));
}

long SqlWcharToUTF8Char(const SqlWchar* units, long n, unsigned char* out, long capacity)
{
    // Both updated lengths stay local, so a caller sees only the return value, not how many units
    // were read.
    long outLength = capacity;
    long inLength = 2 * n;
    return VQDB::UTF16LEToUTF8(out, &outLength, reinterpret_cast<const unsigned char*>(units), &inLength);
}

long UTF8StringToSqlWchar(const U8CString& text, SqlWchar** out, long* outLength)
{
    if (text.IsEmpty()) return 0;
    return ToSqlWchar(text.c_str(), static_cast<long>(text.GetLengthBytes()), text.GetLength(), out, outLength);
}

long UTF8StringToSqlWchar(const char* bytes, long n, SqlWchar** out, long* outLength)
{
    if (!bytes || n <= 0) return 0;
    return ToSqlWchar(bytes, n, n, out, outLength);
}

} // namespace Vqe
