// The import lock: one import of an output folder at a time.
//
// The import launcher takes an exclusive lock (flock) on the file
// "morvane_import.lock" in the folder of the general script before it runs
// the script, on a descriptor that the script and every client it starts
// inherit. So the lock lasts while any of them still runs, also when the
// launcher itself was killed, and a second import of the folder meanwhile is
// refused instead of loading the same tables a second time beside the
// first. The file is never removed (a lock on a removed file locks nothing
// that a later open finds); it holds the launcher's process id and the
// import's process group, so that whoever started the launcher can stop the
// import's clients when the launcher cannot.
#pragma once

#include <string>
#include <sys/types.h>

namespace Vqe::ImportLock {

inline constexpr const char* kFileName = "morvane_import.lock";

// The lock file of the folder that holds the script at scriptPath.
std::string PathFor(const std::string& scriptPath);

// Takes the lock at lockPath (creating the file 0600, never through a
// link): an open descriptor that exec does not close, or -1 with `refusal`
// saying why, naming the file: another import holds it, or the file
// cannot be opened or locked. `held`, when given, says which of the two.
int Take(const std::string& lockPath, std::string& refusal, bool* held = nullptr);

// Writes "<launcher> <group>" into the file of a lock taken by Take.
bool Record(int descriptor, pid_t launcher, pid_t group);

// The ids written into the lock file at lockPath by Record; false when it
// holds none. A conversion writing into the folder records its own process
// id and no group (0).
bool Recorded(const std::string& lockPath, pid_t& launcher, pid_t& group);

// The import's process group written into the lock file at lockPath while an
// import holds the lock, when its launcher is `launcher`; 0 when no import
// holds it, the file says nothing or another launcher's import holds it.
pid_t HeldGroup(const std::string& lockPath, pid_t launcher);

} // namespace Vqe::ImportLock
