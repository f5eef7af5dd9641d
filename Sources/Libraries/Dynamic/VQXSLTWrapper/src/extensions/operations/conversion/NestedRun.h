// What the nested conversions share: where the child converter lies, the
// work folder it runs in, the work files written there, and starting the
// child without a shell and waiting for it within a time limit.
//
// Names from the rules and from converted code reach the work folder's
// paths only as file-name tokens, so a query name can neither leave the
// folder nor add a switch to the child's command line.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "strings/U8CString.h"

namespace xsltwrap {

class TransformContext;

namespace nested {

// The option of the run settings that gives the time limit of one child run
// in seconds; one hour when it is not set or not a positive number.
inline constexpr const char* kTimeLimitOption = "NESTED_CONVERSION_TIMEOUT";
inline constexpr int kDefaultTimeLimitSeconds = 3600;

// The execute folder's "Morvane" when that is a regular file, else the one
// in /usr/bin.
std::string ProgramPath(const TransformContext& context);
// The folder below which the work folder lies: the result (output) folder
// when set, else the run's private folder (0700, below the temporary
// folder). "" when neither is there.
std::string BaseFolder(TransformContext& context);
// base + "/tmp_convert_sql", made when missing; "" when it cannot be made or
// is no folder of its own (a link there is refused).
std::string WorkFolder(TransformContext& context);
// The same path without making anything.
std::string WorkFolderPath(TransformContext& context);

// The name as one file-name token: "/", "\", quotes and control characters
// become "_", and no ".." is left.
std::string FileToken(const std::string& name);

// Replaces the file with the bytes: whatever is at the path (a link
// included) is removed first and the file is made anew, never through a
// link (O_EXCL|O_NOFOLLOW, 0600). Throws std::runtime_error on failure.
void WriteWorkFile(const std::string& path, const std::string& bytes);
// The file's bytes with every CR LF made LF; false when it is no regular
// file or cannot be read.
bool ReadResultFile(const std::string& path, std::string& text);
// Removes a regular file or a link at the path (a link is not followed).
void RemoveWorkFile(const std::string& path);

// The arguments of a command line: split at blanks outside double quotes
// (no empty arguments), an argument that begins and ends with a quote loses
// both, and backslash-quote becomes a quote.
std::vector<std::string> SplitCommandLine(const std::string& line);

struct ChildRun {
    std::string commandLine;
    std::string workFolder;
    // Variables set (or replaced) in the child's environment, which is the
    // parent's otherwise.
    std::vector<std::pair<std::string, std::string>> environment;
    std::chrono::seconds timeLimit{kDefaultTimeLimitSeconds};
};

enum class ChildEnd { Ended, Killed };

// Starts the child in its own process group, standard output and error to
// /dev/null, and waits for it; a child still running at the time limit is
// killed with its group. Its exit status decides nothing. Throws
// std::runtime_error when it cannot be started or waited for.
ChildEnd RunChild(const ChildRun& run);

// The time limit of the run settings (kTimeLimitOption).
std::chrono::seconds TimeLimit(TransformContext& context);

} // namespace nested
} // namespace xsltwrap
