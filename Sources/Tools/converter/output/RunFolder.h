// The run's own marks in its output folder (the marker is described in
// files/RunMarker.h): the earlier run's general script and marker go before
// this run writes anything, the data files of the tables that converted are
// gathered as the run goes, and the marker is written when the run has
// finished. One per process: the converter makes one run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace output::RunFolder {

// Starts the run in the folder: makes the run id, removes the marker of an
// earlier run and then its general script, and the general scripts named
// by `otherScripts` (the other import system's, which an earlier run may
// have written there). False (reason logged) when they cannot be removed:
// the run must not write over the folder then.
bool Begin(const std::string& folder, const std::string& generalScript,
           const std::vector<std::string>& otherScripts = {});

// The run id; empty before Begin (a general script written outside a run,
// as the tests of the writers do, carries no run line).
const std::string& Id();

// A data file that this run's scripts load.
void AddDataFile(const std::string& path);

// Writes the marker with the sizes the data files have now. False (reason
// logged) when it cannot be written; nothing to do before Begin.
bool Finish();

// Files of the run that are being written and are not whole yet: a table's
// data files while its rows are exported, a file staged beside its final
// name. A run stopped by a signal removes them (Abandon).
void Writing(const std::string& path);
void Written(const std::string& path);
// Makes a file staged beside its final name from `path`, a pattern ending
// in XXXXXX (mkostemp's), told as being written as it is made; `path` is
// then its name. Its descriptor, or -1 (errno set).
int MakeStaged(std::string& path);

// For the time of one table's export: its data files are being written.
// `files` names them, at the start and again at the end, when it names
// every part the export began (each told as staged when it began, see
// files/StagingObserver.h); all of them are settled then, however often
// they were told.
class Unfinished {
public:
    explicit Unfinished(std::function<std::vector<std::string>()> files);
    explicit Unfinished(std::vector<std::string> paths);
    ~Unfinished();
    Unfinished(const Unfinished&) = delete;
    Unfinished& operator=(const Unfinished&) = delete;

private:
    std::function<std::vector<std::string>()> m_files;
    std::vector<std::string> m_paths;
};

// For a run that a signal stops: removes every file that is being written
// and gives their names. The run's state stays locked afterwards, so no
// thread of the ending process registers or marks anything more; without a
// marker the launcher refuses the folder, as after a kill.
std::vector<std::string> Abandon();

} // namespace output::RunFolder
