// A small Windows-style interface to files, the process, time and byte
// strings, over POSIX and the standard library. Callers use these as they
// would their Windows namesakes; where a shim behaves differently, this
// header says so.
//
// The sized byte-string shims honour the size they are given: a result that
// would not fit leaves an empty destination and returns ERANGE, as their
// namesakes do, and nothing is ever written past the stated size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "strings/U8CString.h"
#include "strings/VQEstring.h"

namespace Vqe::Compat {

// Not available on this platform: each always throws its
// "Compat::<name> not implemented!" text as a const char*.
[[noreturn]] void GetPrivateProfileString(const U8CString& section, const U8CString& key, const U8CString& def,
                                          U8CString& out, const U8CString& file);
[[noreturn]] int GetPrivateProfileInt(const U8CString& section, const U8CString& key, int def,
                                      const U8CString& file);
[[noreturn]] void FindFirstFileExA(const VQEstring& pattern, VQEstring& name);

FILE* fopen(const U8CString& path, const U8CString& mode);
// 0 when the file opened, otherwise errno; *stream receives the result.
int fopen_s(FILE** stream, const U8CString& path, const U8CString& mode);
int _isatty(int fd);
int _fileno(FILE* stream);
int GetLastError();
U8CString GetLastErrorMessage();
// The target of /proc/self/exe; empty when it cannot be read.
U8CString GetCurrentProcessExePath();
// The temporary directory without a trailing "/"; false (out unchanged) on error.
bool GetTempPathW(U8CString& out);
// Creates a new empty file dir + "/" + prefix + six characters, exclusively
// (mkstemp, mode 0600), closes it and stores its path. The number is unused.
bool GetTempFileNameW(const U8CString& dir, const U8CString& prefix, unsigned number, U8CString& out);
// 0 on success, 2 when no temporary file could be made.
int GetTemporaryFilePath(const U8CString& prefix, U8CString& out);
// The same file, opened for reading and writing ("w+b") on the descriptor
// mkstemp returned: the name is never opened a second time, when another
// process could have replaced the file behind it. Null, path unchanged,
// when no file could be made.
FILE* OpenTemporaryFile(const U8CString& prefix, U8CString& path);
bool GetUserDirectory(U8CString& out);
int GetPublicDirectory(U8CString& out);
int ClearReadOnlyFlag(const U8CString& path);
unsigned GetACP();

// Writes the 26-byte ctime text, cut to fit size.
int ctime_s(char* dest, size_t size, const time_t* t);
int localtime_s(struct tm* out, const time_t* t);

int strcpy_s(char* dest, size_t size, const char* src);
int strcat_s(char* dest, size_t size, const char* src);
// As strncpy with count, never past size.
int strncpy_s(char* dest, size_t size, const char* src, size_t count);
int memcpy_s(void* dest, size_t size, const void* src, size_t count);
// Upper-cases up to the terminator, within size; EINVAL without a
// terminator inside size.
int _strupr_s(char* buffer, size_t size);
// Unicode lower-casing of both, then strncmp of the first count bytes.
int _strnicmp(const char* a, const char* b, size_t count);
// Case-folded locale collation; 0 means equal.
int stricmp(const char* a, const char* b);
bool IsCharAlphaNumeric(char c);
// Decimal only (the radix is not consulted); at most 12 bytes are written.
char* itoa(int value, char* dest, int radix);

// Decimal parsing as a standard stream extracts the type: white space, an
// optional sign, digits up to the first other character; out of range
// gives the type's limit; no number or a null text gives 0. The end pointer
// is not set and the base is not consulted.
uint64_t _strtoui64(const char* text, char** end, int base);
uint64_t strtoul(const char* text, char** end, int base);
int64_t _strtoi64(const char* text, char** end, int base);
int64_t strtol(const char* text, char** end, int base);
int64_t _atoi64(const char* text);

// Drive is always empty; directory without trailing "/", name without
// extension, extension with its dot. Destinations must be large enough.
void _splitpath(const char* path, char* drive, char* dir, char* name, char* ext);

} // namespace Vqe::Compat
