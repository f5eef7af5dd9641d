// The file search that the source look-up shares with other extension
// functions.
#pragma once

#include "strings/U8CString.h"

namespace xsltwrap {

// The path of a regular file called exactly name in folder or, when
// recursive, below it (folders in listing order, a folder's own files
// first); "" when there is none or the folder cannot be listed. Links to
// folders are not followed.
Vqe::U8CString FindFile(const Vqe::U8CString& name, const Vqe::U8CString& folder, bool recursive, bool stopAtFirst);

} // namespace xsltwrap
