// The converter's exit codes, which scripts and the wizard read (the wizard
// takes every code but 0 as a run that needs the user): a run either did
// all it was asked, or converted everything it read but left statements of
// scripts for manual work, or found an input of files that gave it nothing
// to read, or failed.
#pragma once

#include <cstddef>

namespace lifecycle {

// Every object converted and written.
inline constexpr int kExitDone = 0;
// An error escaped the run (main's handler).
inline constexpr int kExitEscapedError = 1;
// Every script read converted, but some of their statements are written
// back as flagged comments ("Unconverted statement (line N), needs manual
// work"); the rest of each is written and its part loads it.
inline constexpr int kExitManualWork = 2;
// Files mode: a pattern of /F names no file, or a file named is empty, so
// that nothing of it was read (the other inputs are converted).
inline constexpr int kExitNothingRead = 3;
// The passes were stopped (-2).
inline constexpr int kExitStopped = 254;
// Any other failure of the run, its settings or an object (-1), and the
// usage text shown because the start gave nothing to do.
inline constexpr int kExitFailed = 255;

// What the run's objects came to, for its exit code.
struct RunOutcome {
    bool failed = false;          // a step failed (the run's own result, a source list, the import script)
    std::size_t otherFailed = 0;  // objects failed for another cause than the two below
    std::size_t flagged = 0;      // scripts whose only fault is flagged statements
    bool nothingRead = false;     // an input of files named no file or an empty one
};

// The code of a finished run as Make returns it (-1 for a failure; main's
// status takes it modulo 256): a failure outranks an input that gave
// nothing, which outranks statements left for manual work.
inline int RunExitCode(const RunOutcome& outcome)
{
    if (outcome.failed || outcome.otherFailed > 0)
        return -1;
    if (outcome.nothingRead)
        return kExitNothingRead;
    if (outcome.flagged > 0)
        return kExitManualWork;
    return kExitDone;
}

} // namespace lifecycle
