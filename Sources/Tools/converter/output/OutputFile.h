// Output files of converted objects, written safely: the path always stays
// inside the output folder (the file item, a DDL file name or a folder taken
// from source files may hold anything), a separate file appears whole or
// not at all, and a file that holds a password is readable by its owner
// alone from the moment it exists.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

namespace output {

// The output folder joined with `relative`, its missing parent folders
// made. False, with the reason in `error`, when `relative` is absolute,
// holds "..", a NUL or a backslash-separated climb, or when a folder on the
// way is a link that leads out of the output folder.
// An input file of the run is refused as well: a run never writes over
// what it reads.
bool PreparePathInside(const std::string& folder, const std::string& relative, std::string& full, std::string& error);

// The run's input files (its source scripts), known by the file itself, so
// that no output path reaches one under another name.
void AddRunInput(const std::string& path);
bool IsRunInput(const std::string& path, std::string& input);

// Whether `path` (already joined) stays inside `folder`, following links of
// its existing folders.
bool IsInside(const std::string& folder, const std::string& path);

// Whether a file's text can log in to the target (a user account's
// password, a connect line, or the target's header commands, which connect):
// such a file must not be readable by anyone else.
bool HoldsSecret(int objectType, const std::string& text, bool withHeaderCommands);
// Whether the text with `inserted` put in at the byte offset `at` holds one,
// as HoldsSecret answers of that text, where `at` is a line's start, or the
// text's end with `inserted` opening a line of its own (the opening of a
// MySQL-family script, DDL::OpeningOnFirstLinePlace); the text is not
// copied for it.
bool HoldsSecretAround(int objectType, const std::string& text, std::size_t at, const std::string& inserted);

enum class FileMode { Replace, Append };

// Writes through `write` into a temporary file beside `path` and renames it
// over `path` (Replace), or appends to `path` (Append). `secret` files are
// 0600. False when the file cannot be made, a write or the close fails, or
// the rename fails; errno then tells why and nothing is left half-written
// under `path` (an appended file keeps what it held before).
bool WriteFile(const std::string& path, FileMode mode, bool secret, const std::function<void(FILE*)>& write);

} // namespace output
