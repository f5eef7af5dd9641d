// The run's own marks in its output folder (the marker is described in
// files/RunMarker.h): the earlier run's general script and marker go before
// this run writes anything, the data files of the tables that converted are
// gathered as the run goes, and the marker is written when the run has
// finished. One per process: the converter makes one run.
#pragma once

#include <string>

namespace output::RunFolder {

// Starts the run in the folder: makes the run id, removes the marker of an
// earlier run and then its general script. False (reason logged) when they
// cannot be removed: the run must not write over the folder then.
bool Begin(const std::string& folder, const std::string& generalScript);

// The run id; empty before Begin (a general script written outside a run,
// as the tests of the writers do, carries no run line).
const std::string& Id();

// A data file that this run's scripts load.
void AddDataFile(const std::string& path);

// Writes the marker with the sizes the data files have now. False (reason
// logged) when it cannot be written; nothing to do before Begin.
bool Finish();

} // namespace output::RunFolder
