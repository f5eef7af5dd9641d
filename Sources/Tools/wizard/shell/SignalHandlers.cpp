#include "shell/SignalHandlers.h"

#include "shell/DMWzdLogger.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace MorvaneDMWzd {

SignalHandler previousAbrtHandler = SIG_DFL;
SignalHandler previousTermHandler = SIG_DFL;
SignalHandler previousFpeHandler = SIG_DFL;
SignalHandler previousIllHandler = SIG_DFL;
SignalHandler previousIntHandler = SIG_DFL;
SignalHandler previousSegvHandler = SIG_DFL;

namespace {

int g_stopPipe[2] = {-1, -1};

// Only async-signal-safe calls from here on: the text is a literal and the
// trace is reached through its raw descriptor.
void writeAll(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    while (fd >= 0 && left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

SignalHandler previousFor(int signal)
{
    switch (signal) {
    case SIGABRT: return previousAbrtHandler;
    case SIGFPE: return previousFpeHandler;
    case SIGILL: return previousIllHandler;
    case SIGSEGV: return previousSegvHandler;
    default: return SIG_DFL;
    }
}

} // namespace

void signal_handler(int signal)
{
    const char* line = "Signal  has been caught.\n";
    switch (signal) {
    case SIGINT: line = "Signal SIGINT has been caught.\n"; break;
    case SIGILL: line = "Signal SIGILL has been caught.\n"; break;
    case SIGABRT: line = "Signal SIGABRT has been caught.\n"; break;
    case SIGFPE: line = "Signal SIGFPE has been caught.\n"; break;
    case SIGSEGV: line = "Signal SIGSEGV has been caught.\n"; break;
    case SIGTERM: line = "Signal SIGTERM has been caught.\n"; break;
    default: break;
    }
    const int saved = errno;
    writeAll(DMWzdLogger::descriptor(), line);
    if (signal == SIGINT || signal == SIGTERM) {
        const char byte = static_cast<char>(signal);
        if (g_stopPipe[1] >= 0)
            (void)!::write(g_stopPipe[1], &byte, 1);
        errno = saved;
        return;
    }
    // Returning would run the failing instruction again: end the process the
    // way it would have ended without the wizard's handler.
    SignalHandler previous = previousFor(signal);
    if (previous == SIG_IGN || previous == SIG_ERR || previous == signal_handler || previous == nullptr)
        previous = SIG_DFL;
    std::signal(signal, previous);
    std::raise(signal);
}

void installSignalHandlers()
{
    if (g_stopPipe[0] < 0 && ::pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_stopPipe[0] = -1;
        g_stopPipe[1] = -1;
    }
    previousAbrtHandler = std::signal(SIGABRT, signal_handler);
    previousTermHandler = std::signal(SIGTERM, signal_handler);
    previousFpeHandler = std::signal(SIGFPE, signal_handler);
    previousIllHandler = std::signal(SIGILL, signal_handler);
    previousIntHandler = std::signal(SIGINT, signal_handler);
    previousSegvHandler = std::signal(SIGSEGV, signal_handler);
}

void setPreviousHandlers()
{
    std::signal(SIGABRT, previousAbrtHandler);
    std::signal(SIGTERM, previousTermHandler);
    std::signal(SIGFPE, previousFpeHandler);
    std::signal(SIGILL, previousIllHandler);
    std::signal(SIGINT, previousIntHandler);
    std::signal(SIGSEGV, previousSegvHandler);
}

int stopPipeReadEnd()
{
    return g_stopPipe[0];
}

} // namespace MorvaneDMWzd
