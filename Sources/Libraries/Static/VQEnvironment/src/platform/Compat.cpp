/*
 * Implements Windows-style calls on top of POSIX and the C++ library, largely as thin wrappers
 * that report their outcome through return values. The temporary-file functions first find the
 * directory and then let mkstemp create a unique file in it. The sized string functions check
 * their arguments before touching the destination, and ctime_s hands its final copy to strcpy_s.
 * The number parsers share one decimal scanner and differ in how they treat signs and limits.
 */
#include "platform/Compat.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

#include "files/Path.h"

namespace Vqe::Compat {

void GetPrivateProfileString(const U8CString&, const U8CString&, const U8CString&, U8CString&, const U8CString&) {
    throw "Compat::GetPrivateProfileString not implemented!";
}

int GetPrivateProfileInt(const U8CString&, const U8CString&, int, const U8CString&) {
    throw "Compat::GetPrivateProfileInt not implemented!";
}

void FindFirstFileExA(const VQEstring&, VQEstring&) { throw "Compat::FindFirstFileExA not implemented!"; }

// The std:: qualifier matters: inside this namespace a plain fopen would find this function again
// and recurse.
FILE* fopen(const U8CString& path, const U8CString& mode) { return std::fopen(path.c_str(), mode.c_str()); }

int fopen_s(FILE** stream, const U8CString& path, const U8CString& mode) {
    FILE* f = fopen(path, mode);
    if (stream)
        *stream = f;
    // errno still belongs to the failed open here, so no call that might change it may come
    // between the two.
    return f ? 0 : errno;
}

int _isatty(int fd) { return ::isatty(fd); }
int _fileno(FILE* stream) { return ::fileno(stream); }
int GetLastError() { return errno; }

U8CString GetLastErrorMessage() {
    const char* text = std::strerror(errno);
    return U8CString(text ? text : "");
}

U8CString GetCurrentProcessExePath() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    // A full buffer may be a cut path: give nothing rather than a wrong one.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buf)
        return U8CString();
    // readlink adds no terminator, so the length has to be passed along.
    return U8CString(buf, static_cast<size_t>(n));
}

bool GetTempPathW(U8CString& out) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    // The directory test can fail by itself and reuses ec, hence the second look at it. The output
    // is assigned only after these checks, which keeps it unchanged on failure.
    if (ec || !std::filesystem::is_directory(dir, ec) || ec)
        return false;
    std::string text = dir.string();
    // Stopping at one character keeps the root directory: "/tmp//" becomes "/tmp", but "//"
    // becomes "/".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    out = text;
    return true;
}

bool GetTempFileNameW(const U8CString& dir, const U8CString& prefix, unsigned, U8CString& out) {
    std::string templ = std::string(dir.c_str()) + "/" + prefix.c_str() + "XXXXXX";
    // mkstemp replaces the six X characters in place, so it needs a writable copy with its own
    // terminator.
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    // mkstemp picks the name and creates the file in one step (O_EXCL, 0600):
    // nobody can slip a file or link in between.
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    ::close(fd);
    out = name.data();
    return true;
}

int GetTemporaryFilePath(const U8CString& prefix, U8CString& out) {
    U8CString dir;
    if (!GetTempPathW(dir))
        return 2;
    return GetTempFileNameW(dir, prefix, 0, out) ? 0 : 2;
}

FILE* OpenTemporaryFile(const U8CString& prefix, U8CString& path) {
    U8CString dir;
    if (!GetTempPathW(dir))
        return nullptr;
    // The name is built as in GetTempFileNameW, but that function closes its descriptor, and here
    // the descriptor must stay open to become the stream.
    std::string templ = std::string(dir.c_str()) + "/" + prefix.c_str() + "XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    FILE* file = ::fdopen(fd, "w+b");
    // fdopen takes over the descriptor only when it succeeds. On failure the descriptor must be
    // closed and the new file removed here, or both would be left behind.
    if (!file) {
        ::close(fd);
        ::unlink(name.data());
        return nullptr;
    }
    path = name.data();
    return file;
}

bool GetUserDirectory(U8CString& out) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system states no size, and the fixed size is used then.
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry;
    passwd* found = nullptr;
    // A user without an entry is not an error to getpwuid_r: it returns 0 and leaves found null,
    // so both have to be checked.
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) != 0 || !found)
        return false;
    // The strings of the entry lie inside buf, which must therefore live until they have been
    // used.
    if (found->pw_dir)
        out = found->pw_dir;
    return true;
}

int GetPublicDirectory(U8CString& out) {
    out = "";
    return 0;
}

int ClearReadOnlyFlag(const U8CString&) { return 0; }
unsigned GetACP() { return 0; }

int ctime_s(char* dest, size_t size, const time_t* t) {
    if (!dest || size == 0 || !t)
        return EINVAL;
    // A failed conversion gives no text, which the copy answers as EINVAL
    // with an empty destination.
    char text[26];
    return strcpy_s(dest, size, ::ctime_r(t, text));
}

int localtime_s(struct tm* out, const time_t* t) {
    if (!out || !t)
        return EINVAL;
    // The destination comes first in this signature, the reverse of localtime_r.
    return ::localtime_r(t, out) ? 0 : errno;
}

int strcpy_s(char* dest, size_t size, const char* src) {
    if (!dest || size == 0)
        return EINVAL;
    if (!src) {
        dest[0] = '\0';
        return EINVAL;
    }
    size_t len = std::strlen(src);
    // The extra byte is the terminator: with size 4, "abc" fits exactly and "abcd" gives ERANGE.
    if (len + 1 > size) {
        dest[0] = '\0';
        return ERANGE;
    }
    std::memcpy(dest, src, len + 1);
    return 0;
}

int strcat_s(char* dest, size_t size, const char* src) {
    if (!dest || size == 0)
        return EINVAL;
    // The search stops at size, so a result equal to size means that there is no terminator to
    // append at.
    size_t have = ::strnlen(dest, size);
    if (have == size || !src) {
        dest[0] = '\0';
        return EINVAL;
    }
    size_t len = std::strlen(src);
    // With size 5, "ab" plus "cd" needs 2 + 2 + 1 = 5 and fits; adding "e" to "abcd" needs 6 and
    // is refused.
    if (have + len + 1 > size) {
        dest[0] = '\0';
        return ERANGE;
    }
    std::memcpy(dest + have, src, len + 1);
    return 0;
}

int strncpy_s(char* dest, size_t size, const char* src, size_t count) {
    if (!dest || size == 0)
        return EINVAL;
    if (!src) {
        dest[0] = '\0';
        return EINVAL;
    }
    if (count > size)
        count = size;
    std::strncpy(dest, src, count);
    return 0;
}

int memcpy_s(void* dest, size_t size, const void* src, size_t count) {
    // A zero count succeeds before either pointer is looked at, so null is accepted in that case.
    if (count == 0)
        return 0;
    if (!dest)
        return EINVAL;
    // A refused copy clears the whole destination, not just count bytes, so no old content remains
    // within size.
    if (!src || count > size) {
        std::memset(dest, 0, size);
        return src ? ERANGE : EINVAL;
    }
    // memmove allows the source and destination to overlap.
    std::memmove(dest, src, count);
    return 0;
}

int _strupr_s(char* buffer, size_t size) {
    if (!buffer)
        return EINVAL;
    size_t len = ::strnlen(buffer, size);
    if (len == size)
        return EINVAL;
    // The cast to unsigned char keeps bytes from 0x80 up non-negative, as toupper requires.
    for (size_t i = 0; i < len; ++i)
        buffer[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer[i])));
    return 0;
}

int _strnicmp(const char* a, const char* b, size_t count) {
    U8CString la(a), lb(b);
    la.MakeLower();
    lb.MakeLower();
    // The count applies to the lowered bytes, whose number can differ from that of the original
    // text.
    return std::strncmp(la.c_str(), lb.c_str(), count);
}

int stricmp(const char* a, const char* b) { return U8CString(a).CollateNoCase(b); }

bool IsCharAlphaNumeric(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

char* itoa(int value, char* dest, int) {
    // Twelve bytes hold the longest value, "-2147483648", with its terminator.
    if (dest)
        std::snprintf(dest, 12, "%d", value);
    return dest;
}

namespace {

// Digits after optional white space and sign; false when there are none.
bool ParseDecimal(const char* text, bool& negative, uint64_t& magnitude, bool& overflow) {
    negative = false;
    magnitude = 0;
    overflow = false;
    if (!text)
        return false;
    const char* p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // Either sign is stepped over, but only "-" sets the flag.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        unsigned digit = static_cast<unsigned>(*p - '0');
        // The test precedes the multiplication because a wrapped product could not be recognised
        // afterwards. At 1844674407370955161 a further 5 still fits and a 6 does not. Once
        // overflow is set it stays set, and callers then ignore the magnitude.
        if (magnitude > (UINT64_MAX - digit) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    return true;
}

uint64_t ParseUnsigned(const char* text) {
    bool negative, overflow;
    uint64_t m;
    if (!ParseDecimal(text, negative, m, overflow))
        return 0;
    // Overflow is decided before the sign, so a negative number that is too long also gives the
    // maximum.
    if (overflow)
        return UINT64_MAX;
    // A negative number wraps modulo 2^64: "-1" gives UINT64_MAX.
    return negative ? uint64_t(0) - m : m;
}

int64_t ParseSigned(const char* text) {
    bool negative, overflow;
    uint64_t m;
    if (!ParseDecimal(text, negative, m, overflow))
        return 0;
    if (negative) {
        // The negative range reaches one further than the positive one. The magnitude
        // 9223372036854775808 has no positive int64_t form to negate, so it is answered with the
        // constant.
        if (overflow || m > uint64_t(INT64_MAX) + 1)
            return INT64_MIN;
        return m == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(m);
    }
    if (overflow || m > uint64_t(INT64_MAX))
        return INT64_MAX;
    return static_cast<int64_t>(m);
}

void CopyOut(char* dest, const U8CString& text) {
    // A null destination skips that part; otherwise the terminator is copied along with the text.
    if (dest)
        std::memcpy(dest, text.c_str(), text.GetLengthBytes() + 1);
}

} // namespace

uint64_t _strtoui64(const char* text, char**, int) { return ParseUnsigned(text); }
uint64_t strtoul(const char* text, char**, int) { return ParseUnsigned(text); }
int64_t _strtoi64(const char* text, char**, int) { return ParseSigned(text); }
int64_t strtol(const char* text, char**, int) { return ParseSigned(text); }
int64_t _atoi64(const char* text) { return ParseSigned(text); }

void _splitpath(const char* path, char* drive, char* dir, char* name, char* ext) {
    U8CString p(path ? path : "");
    if (drive)
        drive[0] = '\0';
    CopyOut(dir, Path::GetDirectory(p));
    CopyOut(name, Path::GetFileName(p, true));
    CopyOut(ext, Path::GetExtension(p, false));
}

} // namespace Vqe::Compat
