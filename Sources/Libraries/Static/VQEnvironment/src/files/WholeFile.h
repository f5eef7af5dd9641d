// Generated files are written whole or not at all. Every writer of a whole
// file (the converter's scripts and documents, the stylesheets' output
// files) goes through this one step, so that none of them leaves a
// half-written file behind after a full disk, a signal or a crash.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace Vqe {

// Writes bytes as the whole file at path. They go into a new file beside it
// (created exclusively, close-on-exec) that has its final mode before any
// byte is in, is flushed to the disk and only then renamed over path. The
// file at path is never opened: a link planted at that name is replaced,
// not written through. A write cut short or interrupted by a signal goes on
// where it stopped.
// `mode` is the file's mode as given (no umask applies; see CreationMode).
// On failure: false, no file left beside path, errno as the failed step set
// it, and `error` (when given) set to "<path>: <step> failed: <reason>" with
// control characters of the path escaped.
bool WriteWholeFile(const std::string& path, std::string_view bytes, mode_t mode, std::string* error = nullptr);

// mode with the process's umask applied, as open(2) would create it: for a
// file that is to be as readable as any other the process makes.
mode_t CreationMode(mode_t mode);

} // namespace Vqe
