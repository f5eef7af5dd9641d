// Generated files are written whole or not at all: a temporary file beside
// the target, then a rename over it.
#pragma once

#include "strings/U8CString.h"

#include <string>

namespace reading {

// False, with nothing left behind, when the folder cannot hold the file.
bool WriteWholeFile(const Vqe::U8CString& path, const std::string& bytes);

} // namespace reading
