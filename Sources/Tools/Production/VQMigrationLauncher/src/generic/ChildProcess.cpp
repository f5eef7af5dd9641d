#include "generic/ChildProcess.h"

#include <boost/process.hpp>
#include <boost/process/extend.hpp>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "generic/SecretMask.h"
#include "trace/VQETrace.h"

namespace bp = boost::process;

namespace Vqa {

std::vector<std::string_view> AddImportArgs(std::string_view args)
{
    std::vector<std::string_view> out{"no_echo"};
    std::size_t start = 0;
    while (start <= args.size()) {
        std::size_t end = args.find(';', start);
        if (end == std::string_view::npos)
            end = args.size();
        if (end > start)
            out.push_back(args.substr(start, end - start));
        start = end + 1;
    }
    out.push_back("2>&1");
    return out;
}

namespace {

// The import runs in a process group of its own, so that the script and
// every client it starts can be stopped together: a signal sent to the
// launcher alone would leave the script loading on. A launcher that leads a
// group of its own already (started so by the wizard, or as a job of an
// interactive shell) keeps them in that group, where whoever started it
// stops them all at once, as it always did.
struct OwnProcessGroup : bp::extend::handler {
    bool apart;
    template <class Executor> void on_exec_setup(Executor&) const
    {
        if (apart)
            ::setpgid(0, 0);
    }
};

std::atomic<pid_t> g_importGroup{0};
std::atomic<int> g_stopSignal{0};

// Forwards a stop to the import's group: SIGTERM the first time, SIGKILL
// when the signal comes again. Only async-signal-safe calls. A launcher in
// the import's group gets its own forwarded signal back: that one is no
// second stop.
extern "C" void ForwardStop(int signal, siginfo_t* info, void*)
{
    if (info != nullptr && info->si_code == SI_USER && info->si_pid == ::getpid())
        return;
    const int before = g_stopSignal.exchange(signal);
    const pid_t group = g_importGroup.load();
    if (group > 0)
        ::kill(-group, before == 0 ? SIGTERM : SIGKILL);
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Installs the forwarding handlers for the time of one import and puts the
// ones before back.
class StopForwarding {
public:
    StopForwarding()
    {
        g_stopSignal = 0;
        struct sigaction action {};
        action.sa_sigaction = ForwardStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_SIGINFO;
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
            ::sigaction(kStopSignals[i], &action, &m_before[i]);
    }
    ~StopForwarding()
    {
        g_importGroup = 0;
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
            ::sigaction(kStopSignals[i], &m_before[i], nullptr);
    }
    StopForwarding(const StopForwarding&) = delete;
    StopForwarding& operator=(const StopForwarding&) = delete;

private:
    struct sigaction m_before[std::size(kStopSignals)] {};
};

// The lock of one import of a script: an exclusive lock on the script file
// itself, held by a descriptor the script and its clients inherit, so that
// it lasts while any of them still runs, even when the launcher was killed.
class ImportLock {
public:
    explicit ImportLock(const std::string& script) : m_fd(::open(script.c_str(), O_RDONLY))
    {
        if (m_fd < 0)
            throw std::runtime_error("the import script " + script + " cannot be opened: " + std::strerror(errno));
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(m_fd);
            if (error == EWOULDBLOCK)
                throw std::runtime_error("another import of " + script +
                                         " is still running (its script or a client it started holds the script's "
                                         "lock); run the import again when it has ended");
            throw std::runtime_error("the import script " + script + " cannot be locked: " + std::strerror(error));
        }
    }
    ~ImportLock() { ::close(m_fd); }
    ImportLock(const ImportLock&) = delete;
    ImportLock& operator=(const ImportLock&) = delete;

private:
    int m_fd;
};

} // namespace

ChildRunResult RunChild(const std::string& script, const std::vector<std::string>& argv,
                        const std::function<void(const std::string&)>& onLine,
                        const std::function<void(const ChildRunResult&)>& onEarlyExit)
{
    ChildRunResult result;
    const ImportLock lock(script);
    const StopForwarding forwarding;
    bp::ipstream pipe;
    // Standard error shares the pipe: the client tools print their errors
    // there, and the import must see every one of them in order.
    const bool apart = ::getpgrp() != ::getpid();
    bp::child child(bp::exe = script, bp::args = argv, (bp::std_out & bp::std_err) > pipe, OwnProcessGroup{{}, apart});
    // Set from this side too: a signal that comes before the child's own
    // setpgid must still find the group.
    if (apart)
        ::setpgid(child.id(), child.id());
    const pid_t group = apart ? child.id() : ::getpgrp();
    g_importGroup = group;
    if (g_stopSignal.load() != 0)
        ::kill(-group, SIGTERM);
    result.started = true;
    if (!child.running() && onEarlyExit) {
        ChildRunResult early = result;
        early.exitCode = child.exit_code();
        onEarlyExit(early);
    }
    // Read to the end of the output, also after the child has ended: lines
    // after an empty one are still lines of the import.
    std::string line;
    while (std::getline(pipe, line)) {
        if (line.empty())
            continue;
        onLine(MaskSecrets(line));
    }
    child.wait();
    const int status = child.native_exit_code();
    result.signalled = WIFSIGNALED(status);
    result.exitCode = child.exit_code();
    result.stopSignal = g_stopSignal.load();
    return result;
}

int Run(std::string_view script, std::string_view args)
{
    const std::vector<std::string_view> pieces = AddImportArgs(args);
    std::string joined;
    std::vector<std::string> argv;
    for (std::string_view piece : pieces) {
        joined.append(piece).append(" ");
        argv.emplace_back(piece);
    }
    Vqe::VQTrace* trace = Vqe::VQTrace::GetInstance();
    const std::string path(script);
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    trace->Write(Vqe::TraceMessage, nullptr, "\n %s arguments: %s", name.c_str(), joined.c_str());
    try {
        const ChildRunResult result = RunChild(
            path, argv,
            [trace](const std::string& line) { trace->Write(Vqe::TraceMessage, nullptr, "%s", line.c_str()); },
            [&](const ChildRunResult& early) {
                const std::string text = "Failed to start command: " + path + " " + joined +
                                         "\n Return Code: " + std::to_string(early.exitCode);
                trace->Write(Vqe::TraceMessage, nullptr, "%s", text.c_str());
            });
        if (result.stopSignal != 0)
            trace->Write(Vqe::TraceMessage, nullptr,
                         "The import was stopped by signal %d (%s): tables it was loading may be partly loaded; run "
                         "the import again to load them whole",
                         result.stopSignal, strsignal(result.stopSignal));
        else if (result.signalled)
            trace->Write(Vqe::TraceMessage, nullptr, "Import script ended by signal %d", result.exitCode);
        else if (result.exitCode != 0)
            trace->Write(Vqe::TraceMessage, nullptr, "Import script exit code: %d", result.exitCode);
        if (result.stopSignal != 0)
            return 128 + result.stopSignal;
        return result.signalled ? 128 + result.exitCode : result.exitCode;
    } catch (const std::exception& e) {
        std::cout << "\nUnhandled error: " << e.what() << "\n" << std::flush;
        return -1;
    }
}

} // namespace Vqa
