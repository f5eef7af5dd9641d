#include "output/RunFolder.h"

#include "files/ImportLock.h"
#include "files/RunMarker.h"
#include "runtime/logging/LogWrapper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace output::RunFolder {

namespace {

struct State {
    std::mutex mutex;
    // Set by Abandon before it takes the mutex for good.
    std::atomic<bool> abandoned{false};
    std::string folder;
    std::string id;
    std::vector<std::string> dataFiles;
    std::set<std::string> seen;
    std::multiset<std::string> writing;
    int importLock = -1;
};

State& TheState()
{
    static State state;
    return state;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// An import of the folder that still runs loads the files this run would
// write over: the run holds the folder's import lock (files/ImportLock.h)
// for its whole time, so that neither an import nor a second conversion
// starts there meanwhile, or refuses. The lock ends with the process.
bool HoldImportLock(State& state, const std::string& generalScript)
{
    if (state.importLock >= 0) {
        ::close(state.importLock);
        state.importLock = -1;
    }
    struct stat info {};
    // A folder the run has still to make has no import in it.
    if (::stat(state.folder.c_str(), &info) != 0 && errno == ENOENT)
        return true;
    const std::string path = Vqe::ImportLock::PathFor(
        Joined(state.folder, generalScript.empty() ? std::string(Vqe::ImportLock::kFileName) : generalScript));
    std::string refusal;
    bool held = false;
    const int fd = Vqe::ImportLock::Take(path, refusal, &held);
    if (fd < 0) {
        if (!held) {
            CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the output folder %s cannot be used: %s\n",
                                   state.folder.c_str(), refusal.c_str());
            return false;
        }
        pid_t holder = 0;
        pid_t group = 0;
        std::string who = "an import of it (VQImLA, its general script or a client they started)";
        if (Vqe::ImportLock::Recorded(path, holder, group))
            who = group == 0 ? "another conversion (Morvane, process " + std::to_string(holder) + ")"
                             : "an import of it started by VQImLA (process " + std::to_string(holder) +
                                   "; it, its general script or a client they started)";
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                               "\nError: the output folder %s is in use: %s still runs and holds its import lock %s; "
                               "this run would write over the files it reads, and stops before it writes over any "
                               "of them. Convert again once it has ended.\n",
                               state.folder.c_str(), who.c_str(), path.c_str());
        return false;
    }
    // Not for the programs a run starts: the lock is the run's own.
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    Vqe::ImportLock::Record(fd, ::getpid(), 0);
    state.importLock = fd;
    return true;
}

} // namespace

bool Begin(const std::string& folder, const std::string& generalScript, const std::vector<std::string>& otherScripts)
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.folder = folder.empty() ? std::string(".") : folder;
    state.id = Vqe::RunMarker::NewRunId();
    state.dataFiles.clear();
    state.seen.clear();
    if (!HoldImportLock(state, generalScript))
        return false;
    // The marker first: a run stopped between the two steps leaves a general
    // script that the launcher refuses, never one that it takes for whole.
    std::string error;
    if (!Vqe::RunMarker::Remove(state.folder, error)) {
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                               "\nError: the run marker of an earlier run in %s cannot be removed: %s\n",
                               state.folder.c_str(), error.c_str());
        return false;
    }
    std::vector<std::string> scripts;
    if (!generalScript.empty())
        scripts.push_back(generalScript);
    for (const std::string& other : otherScripts)
        if (!other.empty() && std::find(scripts.begin(), scripts.end(), other) == scripts.end())
            scripts.push_back(other);
    for (const std::string& name : scripts) {
        const std::string script = Joined(state.folder, name);
        if (::unlink(script.c_str()) == 0) {
            CLogWrapper::WriteLogF("\nThe general import script %s of an earlier run was removed.\n", script.c_str());
        } else if (errno != ENOENT) {
            CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0,
                                   "\nError: the general import script %s of an earlier run cannot be removed: %s\n",
                                   script.c_str(), std::strerror(errno));
            return false;
        }
    }
    return true;
}

const std::string& Id()
{
    return TheState().id;
}

void AddDataFile(const std::string& path)
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!path.empty() && state.seen.insert(path).second)
        state.dataFiles.push_back(path);
}

bool Finish()
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.id.empty())
        return true;
    std::vector<std::pair<std::string, unsigned long long>> files;
    for (const std::string& path : state.dataFiles) {
        struct stat info {};
        // A data file the run never wrote (a table without rows in a format
        // that writes none) is nothing the scripts load.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            files.emplace_back(path, static_cast<unsigned long long>(info.st_size));
    }
    // Both absolute, so that the marker names the files relative to the
    // folder however the run was given its paths.
    std::error_code ignored;
    const std::string folder = std::filesystem::absolute(state.folder, ignored).lexically_normal().string();
    for (auto& file : files)
        file.first = std::filesystem::absolute(file.first, ignored).lexically_normal().string();
    std::string error;
    if (Vqe::RunMarker::Write(folder, state.id, files, error))
        return true;
    CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "\nError: the run marker %s cannot be written: %s\n",
                           Joined(state.folder, Vqe::RunMarker::kFileName).c_str(), error.c_str());
    return false;
}

namespace {

// Takes the state's lock for a file told as being written. After the stop
// has taken the state (a thread that made its file while the stop removed
// the others) `stopped` runs and the thread goes no further, as the stop's
// own lock holds it.
void LockToTell(State& state, const std::function<void()>& stopped)
{
    while (!state.mutex.try_lock()) {
        if (state.abandoned.load()) {
            stopped();
            state.mutex.lock();
        }
        std::this_thread::yield();
    }
}

} // namespace

void Writing(const std::string& path)
{
    if (path.empty())
        return;
    State& state = TheState();
    // A file told after the stop is removed: a file named before it is made
    // is then never made.
    LockToTell(state, [&] { ::unlink(path.c_str()); });
    const std::lock_guard<std::mutex> lock(state.mutex, std::adopt_lock);
    state.writing.insert(path);
}

int MakeStaged(std::string& path)
{
    State& state = TheState();
    // Made and told under the one lock: a stop between the two would end
    // the process with the file made and not told, which no one removes.
    LockToTell(state, [] {});
    const std::lock_guard<std::mutex> lock(state.mutex, std::adopt_lock);
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // 0600 from creation
    if (fd >= 0) {
        path = name.data();
        state.writing.insert(path);
    }
    return fd;
}

void Written(const std::string& path)
{
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (const auto found = state.writing.find(path); found != state.writing.end())
        state.writing.erase(found);
}

Unfinished::Unfinished(std::function<std::vector<std::string>()> files)
    : m_files(std::move(files)), m_paths(m_files ? m_files() : std::vector<std::string>())
{
    for (const std::string& path : m_paths)
        Writing(path);
}

Unfinished::Unfinished(std::vector<std::string> paths) : m_paths(std::move(paths))
{
    for (const std::string& path : m_paths)
        Writing(path);
}

Unfinished::~Unfinished()
{
    std::vector<std::string> paths = m_paths;
    if (m_files) {
        try {
            const std::vector<std::string> now = m_files();
            paths.insert(paths.end(), now.begin(), now.end());
        } catch (...) {
            // The files named at the start are still settled.
        }
    }
    State& state = TheState();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (const std::string& path : paths)
        state.writing.erase(path);
}

std::vector<std::string> Abandon()
{
    State& state = TheState();
    // Never unlocked: the process ends by its signal right after.
    state.abandoned = true;
    state.mutex.lock();
    std::vector<std::string> removed;
    for (const std::string& path : std::set<std::string>(state.writing.begin(), state.writing.end()))
        if (::unlink(path.c_str()) == 0)
            removed.push_back(path);
    return removed;
}

} // namespace output::RunFolder
