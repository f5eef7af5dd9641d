// The converter's older path helpers, used where output file names are
// made (scripts, control and data files, reports). They differ from
// `Vqe::Path` on purpose: no canonical forms, a separator added for an empty
// second part. Output naming depends on these differences.
#pragma once

#include <vector>

#include "strings/U8CString.h"
#include "strings/VQEstring.h"

namespace Vqe {

// The debugging hook many components call; it does nothing here.
void OutputDebugStringEx(const U8CString& text);
// The pieces between "/" characters, empty ones included ('/a/b/' gives
// '', 'a', 'b', '').
std::vector<VQEstring> SplitPath(const VQEstring& path);
// The working directory at the first call; later changes do not show.
U8CString GetModuleDirectory();
// The running program's directory; throws boost::system::system_error
// when the program's path cannot be read.
U8CString GetProgrammDirectory();
U8CString PathRemoveExtension(const U8CString& path);
U8CString PathGetDirectory(const U8CString& path);
U8CString PathGetFileName(const U8CString& path);
// '' stays ''; anything else is kept byte for byte (a backslash, a quote
// or a blank is part of a Linux folder's name) and ends with exactly one
// "/" ('out//' gives 'out/', '/' stays '/'). The flag is unused.
U8CString PrepareDir(const U8CString& dir, bool flag = false);
U8CString CreatePath(const U8CString& dir, const U8CString& fileName, bool flag = false);
// The name when absolute, else base and name joined ('.' and '..' stay).
U8CString GetFullPathNameEx(const U8CString& base, const U8CString& name);
bool PathAppendEx(U8CString& path, const U8CString& element);
U8CString PathCombine(const U8CString& first, const U8CString& second);
// The first entry of the directory in file-system order; '' when none.
U8CString FindFirstFileName(const U8CString& dir);

} // namespace Vqe
