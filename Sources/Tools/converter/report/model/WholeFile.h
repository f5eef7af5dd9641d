// Files of the reports are written whole or not at all: the text goes into a
// temporary file beside the target, which is renamed over it once written
// and closed. A reader (the report page, the import launcher, a script)
// never sees half a file, and a failed write leaves the old file as it was.
#pragma once

#include <filesystem>
#include <string>

// False when the file could not be written; errno tells why.
bool WriteFileWhole(const std::filesystem::path& path, const std::string& text);
