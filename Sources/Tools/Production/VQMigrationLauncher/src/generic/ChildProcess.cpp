#include "generic/ChildProcess.h"

#include <boost/process.hpp>
#include <boost/process/extend.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "files/ImportLock.h"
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

ImportLock::ImportLock(const std::string& script) : m_path(Vqe::ImportLock::PathFor(script))
{
    std::string refusal;
    m_fd = Vqe::ImportLock::Take(m_path, refusal);
    if (m_fd < 0)
        throw std::runtime_error(refusal);
}

ImportLock::~ImportLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// The import runs in a process group of its own, so that the script and
// every client it starts can be stopped together: a terminal's Ctrl-C
// reaches only the launcher's group, and a signal sent to the launcher
// alone would leave the script loading on, reparented, its clients holding
// the import's lock.
struct OwnProcessGroup : bp::extend::handler {
    template <class Executor> void on_exec_setup(Executor&) const { ::setpgid(0, 0); }
};

std::atomic<pid_t> g_importGroup{0};
std::atomic<int> g_stopSignal{0};
// The write end of the pipe on which the handler wakes the grace watch.
std::atomic<int> g_wake{-1};

// Tells the grace watch that a stop was sent. Async-signal-safe.
void WakeWatch()
{
    if (const int wake = g_wake.load(); wake >= 0) {
        const char byte = 's';
        [[maybe_unused]] const ssize_t written = ::write(wake, &byte, 1);
    }
}

// Forwards a stop to the import's group: SIGTERM the first time, SIGKILL
// when the signal comes again; the grace watch then counts the time the
// group has. Only async-signal-safe calls.
extern "C" void ForwardStop(int signal)
{
    const int saved = errno;
    const int before = g_stopSignal.exchange(signal);
    const pid_t group = g_importGroup.load();
    if (group > 0)
        ::kill(-group, before == 0 ? SIGTERM : SIGKILL);
    WakeWatch();
    errno = saved;
}

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// For the time of one import: the forwarding handlers (the ones before are
// put back after), and a thread that kills the import's group when it has
// not ended `grace` after a stop. It waits on its pipe, woken by the
// handler's byte and by the end of the import, so it never polls.
class StopForwarding {
public:
    explicit StopForwarding(std::chrono::milliseconds grace)
    {
        g_stopSignal = 0;
        if (::pipe2(m_pipe, O_CLOEXEC) != 0)
            throw std::runtime_error(std::string("the stop watch of the import cannot be made: ") +
                                     std::strerror(errno));
        g_wake = m_pipe[1];
        m_watch = std::thread([this, grace] { Watch(grace); });
        struct sigaction action {};
        action.sa_handler = ForwardStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
            ::sigaction(kStopSignals[i], &action, &m_before[i]);
    }
    ~StopForwarding()
    {
        for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
            ::sigaction(kStopSignals[i], &m_before[i], nullptr);
        g_wake = -1;
        const char byte = 'e';
        [[maybe_unused]] const ssize_t written = ::write(m_pipe[1], &byte, 1);
        m_watch.join();
        g_importGroup = 0;
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    StopForwarding(const StopForwarding&) = delete;
    StopForwarding& operator=(const StopForwarding&) = delete;

private:
    void Watch(std::chrono::milliseconds grace)
    {
        using Clock = std::chrono::steady_clock;
        bool counting = false;
        Clock::time_point deadline;
        for (;;) {
            int timeout = -1;
            if (counting) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                timeout = int(std::max<std::chrono::milliseconds::rep>(0, left.count()));
            }
            pollfd wait{m_pipe[0], POLLIN, 0};
            const int ready = ::poll(&wait, 1, timeout);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 0) {
                // The group had its time: whatever of it is left is killed,
                // so that its end of the pipe closes and the launcher ends.
                if (const pid_t group = g_importGroup.load(); group > 0)
                    ::kill(-group, SIGKILL);
                counting = false;
                continue;
            }
            char byte = 0;
            if (::read(m_pipe[0], &byte, 1) != 1 || byte == 'e')
                return;
            if (!counting && g_importGroup.load() > 0) {
                counting = true;
                deadline = Clock::now() + grace;
            }
        }
    }

    int m_pipe[2] = {-1, -1};
    std::thread m_watch;
    struct sigaction m_before[std::size(kStopSignals)] {};
};

} // namespace

ChildRunResult RunChild(const std::string& script, const std::vector<std::string>& argv,
                        const std::function<void(const std::string&)>& onLine, const ImportLock* lock,
                        std::chrono::milliseconds grace)
{
    ChildRunResult result;
    std::unique_ptr<ImportLock> own;
    if (!lock) {
        own = std::make_unique<ImportLock>(script);
        lock = own.get();
    }
    const StopForwarding forwarding(grace);
    bp::ipstream pipe;
    // Standard error shares the pipe: the client tools print their errors
    // there, and the import must see every one of them in order.
    bp::child child(bp::exe = script, bp::args = argv, (bp::std_out & bp::std_err) > pipe, OwnProcessGroup{});
    // Set from this side too: a signal that comes before the child's own
    // setpgid must still find the group.
    ::setpgid(child.id(), child.id());
    g_importGroup = child.id();
    Vqe::ImportLock::Record(lock->Descriptor(), ::getpid(), child.id());
    if (g_stopSignal.load() != 0) {
        ::kill(-child.id(), SIGTERM);
        WakeWatch();
    }
    // A child that has ended by the time it is first looked at (a script
    // with nothing to run) did start: its output and exit code are read as
    // any other's, and its end is no failure to start.
    result.started = true;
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

int Run(std::string_view script, std::string_view args, const std::function<void(const std::string&)>& onLine)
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
            [trace, &onLine](const std::string& line) {
                trace->Write(Vqe::TraceMessage, nullptr, "%s", line.c_str());
                if (onLine)
                    onLine(line);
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
