// Include files named inside a source are read only from the source's own
// folder tree and the configured include folders: a name in a source is
// outside input and must not reach an arbitrary file of the machine.
#pragma once

#include <string>
#include <vector>

namespace vqparser::preformat {

struct IncludeFile {
    enum class Status { Read, Missing, Unreadable, Refused };
    Status status = Status::Missing;
    std::string path;      // where it was looked for (first candidate)
    std::string canonical; // the file read, symbolic links resolved
    std::string text;
};

// Looks for `name` under each root in turn (the source folder first). With
// `baseNameFallback` a name not found as given is looked for by its last
// component as well. An absolute name, or one that leads out of the root
// (by "..", or by a symbolic link), is refused.
IncludeFile ReadIncludeFile(const std::string& name, const std::vector<std::string>& roots, bool baseNameFallback);

struct FormatContext;
// The folders include files are read from: the source's own folder (when
// the source has a path), then the configured include folders.
std::vector<std::string> SourceFolders(const FormatContext& context);

// The message of a refused include, as written to the log.
std::string RefusedIncludeMessage(const std::string& name);

} // namespace vqparser::preformat
