// The password word of the clients that take the target password only as a
// command-line argument. The word names the variable that the run's password
// script exports, so the password itself never stands in a .sh or .bat file
// that is kept beside the data.
#pragma once

#include <string>

namespace DDL {

// "$MORVANE_TARGET_PWD" in double quotes for a shell script,
// "%MORVANE_TARGET_PWD%" in double quotes for a Windows command file.
std::string TargetPasswordWord(short importSystem);

// A word the tool always gets in double quotes (a connect string, a quoted
// database name): single-quoted in a shell script; double-quoted with %
// and " doubled in a command file.
std::string QuotedWord(short importSystem, const std::string& text);

// The remark mark of the import system: "# " or "rem ".
const char* RemarkMark(short importSystem);

} // namespace DDL
