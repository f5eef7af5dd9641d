// The run marker: how a conversion run tells the import launcher (and the
// wizard) that the general import script in its output folder and the data
// files that script loads were made together by one run that finished.
//
// The marker is the file "morvane_run.marker" in the output folder. A run
//  1. removes the marker of any earlier run, then that run's general script,
//     before it writes anything into the folder;
//  2. puts its run id in a comment line of its general script
//     ("# morvane-run <id>" in a shell script, "rem morvane-run <id>" in a
//     command file), and ends the script with an end line of the same id
//     ("# morvane-end <id>", "rem morvane-end <id>");
//  3. writes the marker last, when it has finished (temporary file, then
//     rename), as text lines:
//        morvane-run <id>
//        data <size in bytes> <file name relative to the folder>
//     one "data" line per data file that its scripts load. Bytes below 0x21,
//     0x7F and "%" in a name are written as %XX.
// So a folder without a marker holds a run that was stopped or is still
// going on, and a general script whose id is not the marker's belongs to
// another run: the launcher refuses to import it, and so it does when a
// listed data file is gone or the script does not end with its end line
// (a script cut short would run its first steps and import nothing). A data file whose size is not the one listed
// was changed after the run: the launcher says so, and the import's row
// counts fail the tables that lost rows. A general script without a run
// line was not made by a run of this kind and is not checked.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Vqe::RunMarker {

inline constexpr const char* kFileName = "morvane_run.marker";
inline constexpr const char* kWord = "morvane-run";
inline constexpr const char* kEndWord = "morvane-end";

// 32 hexadecimal digits from the system's random source.
std::string NewRunId();

// The comment line of a general script that carries the id, with its line
// break.
std::string ScriptLine(const std::string& id, bool commandFile);
// The last line of a general script of the run, with its line break.
std::string EndLine(const std::string& id, bool commandFile);

// Writes the marker of a finished run into the folder, whole or not at all.
// The data files are (path inside the folder, size) pairs; a path given
// absolute is written relative to the folder. False with the reason when
// the file cannot be written.
bool Write(const std::string& folder, const std::string& id,
           const std::vector<std::pair<std::string, unsigned long long>>& dataFiles, std::string& error);

// Removes the marker from the folder; false with the reason when a marker
// is there and cannot be removed.
bool Remove(const std::string& folder, std::string& error);

// Why the general script at the path must not be imported, or "" when it
// may: its run line names a run whose marker is missing, names another run,
// or lists a data file that is missing, or the script does not end with the
// end line of its run. A listed data file of another size
// is added to `changed` (when given) and does not stop the import.
std::string Check(const std::string& scriptPath, std::vector<std::string>* changed = nullptr);

} // namespace Vqe::RunMarker
