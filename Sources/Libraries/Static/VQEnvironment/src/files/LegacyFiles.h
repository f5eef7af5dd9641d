// The older file helpers on byte strings, kept by the callers that predate
// `Vqe::Path`, `Vqe::File` and `Vqe::Directory`.
#pragma once

#include "strings/U8CString.h"
#include "strings/VQEstring.h"

namespace Vqe {

// One directory, mode 0700.
bool VQMakeDir(const char* path);
// The directory and its missing parents, mode 0700; 1, or 0 when the path
// cannot be made and has no separator.
int VQMakeFullDir(const char* path);
// dir, a "/" unless it is empty or ends with one, then name; a null dir
// gives the name.
VQEstring VQMakePath(const char* dir, const char* name);
bool VQFileExists(const char* path);
// Without one trailing "/"; the root gives ''.
VQEstring VQGetCurrentDir();
U8CString VQGetUserProfileDir();
// A file name (not a path): "vq_tmp" and two hexadecimal numbers. Only a
// name; create the file with O_EXCL, or use Compat::GetTempFileNameW.
VQEstring VQGetTmpFileName();

} // namespace Vqe
