// Quoting of the names that go into generated shell scripts and command
// files, and whole-file writes. Table and file names come from the source
// database and may hold any byte a shell or cmd.exe gives a meaning to.
#pragma once

#include "files/WholeFile.h"
#include "strings/U8CString.h"

#include <string>

namespace DDL {

// One single-quoted shell word: 'text', each ' written as '\''.
std::string ShellQuote(const std::string& text);
// Text for a cmd.exe echo line: control characters shown as escapes (\n,
// \x01), ^ before each of " & | < > ^ ( ) and % as %%.
std::string BatchEchoEscape(const std::string& text);
// A whole cmd.exe echo line (with its line end) of text that
// BatchEchoEscape made. Where delayed expansion is on, cmd takes a "!" of
// the text for the start of a variable and drops it; the general command
// file turns it on and the files it calls inherit that. A line holding
// one runs with delayed expansion off, between setlocal and endlocal, so it
// shows the name as it is whoever calls the file.
std::string BatchEchoLine(const std::string& line);

// The password files that the import-script step writes beside the scripts
// and that a script reads, when present, before a connect line that takes
// the target password from MORVANE_TARGET_PWD.
inline constexpr const char* kShellPasswordFile = "password_info.sh";
inline constexpr const char* kBatchPasswordFile = "password_info.bat";

// The scripts, command and control files are written whole or not at all
// (a temporary file beside the path, renamed over it; false with errno set).
using Vqe::WriteWholeFile;

} // namespace DDL
