// Quoting of the names that go into generated shell scripts and command
// files, and whole-file writes. Table and file names come from the source
// database and may hold any byte a shell or cmd.exe gives a meaning to.
#pragma once

#include "strings/U8CString.h"

#include <string>
#include <sys/types.h>

namespace DDL {

// One single-quoted shell word: 'text', each ' written as '\''.
std::string ShellQuote(const std::string& text);
// Text for a cmd.exe echo line: control characters shown as escapes (\n,
// \x01), ^ before each of & | < > ^ ( ) and % as %%.
std::string BatchEchoEscape(const std::string& text);

// The password files that the import-script step writes beside the scripts
// and that a script reads, when present, before a connect line that takes
// the target password from MORVANE_TARGET_PWD.
inline constexpr const char* kShellPasswordFile = "password_info.sh";
inline constexpr const char* kBatchPasswordFile = "password_info.bat";

// Writes `bytes` as the whole content of `path`: into a temporary file of
// the same folder, created with `mode`, then renamed over the path, so a
// reader never sees half a file and a failure leaves the old file. False
// with errno set when it fails.
bool WriteWholeFile(const std::string& path, const std::string& bytes, mode_t mode);

} // namespace DDL
