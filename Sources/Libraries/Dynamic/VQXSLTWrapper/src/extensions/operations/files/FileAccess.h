// What the file functions of the rules share: the two-argument folder
// listing, the folders a function may read or write below, and whole-file
// writing below such a folder.
//
// Names reach these functions from converted sources and from the rules,
// so every path is resolved (links and "..") and checked against the roots
// of its function before a byte is read or written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "strings/U8CString.h"

namespace xsltwrap {

class TransformContext;

namespace files {

// The regular files of the folder whose names match the name as the
// one-argument listing matches the last part of its mask: a whole-name
// ECMAScript expression, case-sensitive. A name that begins with "*" is a
// wildcard instead ("*" any run of characters, "?" one character). A folder
// that cannot be read lists nothing; ignoreCase matches without regard to
// case.
std::vector<Vqe::U8CString> ListFiles(const std::string& folder, const std::string& name, bool ignoreCase = false);
// The same over a folder and name in one mask.
std::vector<Vqe::U8CString> ListMask(const std::string& mask);

// Whether path, resolved, lies at or below one of the roots (each resolved
// too; empty roots are skipped).
bool IsBelowRoots(const std::string& path, const std::vector<std::string>& roots);

// The text written whole below one of the roots: a new file beside the
// target, renamed over it once complete (a link at the name is replaced,
// never followed). False, and the old file kept, otherwise.
bool WriteBelow(const std::string& path, std::string_view bytes, const std::vector<std::string>& roots);

// The folders the rules write to: the output folders and the run folder.
std::vector<std::string> WriteRoots(const TransformContext& context);

// Whether path names a regular file (an empty path names none).
bool Exists(const std::string& path);
// name made whole against the folder base (Vqe::Path::GetFullPath); name
// as it is when that fails.
std::string Full(const std::string& name, const std::string& base);

// The file's bytes; false when it cannot be opened.
bool ReadBytes(const std::string& path, std::string& bytes);

// Texts as bytes that may not be UTF-8: code points counted by their lead
// bytes, the last n of them dropped; Latin-1 bytes made UTF-8.
size_t CharacterCount(const std::string& text);
std::string DropLastCharacters(const std::string& text, size_t count);
std::string Latin1ToUtf8(const std::string& bytes);
// An option text that switches something on: "1", "yes" or "true" in any case.
bool IsOn(const std::string& value);

} // namespace files
} // namespace xsltwrap
