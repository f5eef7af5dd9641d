// Files of the reports are written whole or not at all: the text goes into a
// temporary file beside the target, which is renamed over it once written
// and closed. A reader (the report page, the import launcher, a script)
// never sees half a file, and a failed write leaves the old file as it was.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

// False when the file could not be written; errno tells why.
bool WriteFileWhole(const std::filesystem::path& path, const std::string& text);
// The same for a text written into the open file by `write` as it is made
// (a long one never stands whole in memory); `write` answers false, or
// leaves the file in error, when it failed.
bool WriteFileWhole(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write);
