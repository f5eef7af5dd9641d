#include "support/Process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::testing {

namespace {

void closeIfOpen(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input)
{
    return runProcess(argv, input, {});
}

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& environment)
{
    if (argv.empty())
        throw std::runtime_error("runProcess: no program given");

    int inPipe[2], outPipe[2], errPipe[2];
    if (::pipe2(inPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("runProcess: pipe failed");
    if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("runProcess: pipe failed");

    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Made before the fork: the child of a process with threads may only
    // make calls that take no lock until it execs.
    std::vector<char*> env;
    if (!environment.empty()) {
        // A variable given here replaces one of the same name: getenv
        // takes the first.
        for (char** e = environ; *e; ++e) {
            const std::string_view inherited(*e);
            bool replaced = false;
            for (const auto& given : environment)
                replaced = replaced || inherited.substr(0, inherited.find('=') + 1) ==
                                           std::string_view(given).substr(0, given.find('=') + 1);
            if (!replaced)
                env.push_back(*e);
        }
        for (const auto& e : environment)
            env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);
    }

    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("runProcess: fork failed");
    if (pid == 0) {
        ::dup2(inPipe[0], 0);
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        if (env.empty())
            ::execvp(args[0], args.data());
        else
            ::execvpe(args[0], args.data(), env.data());
        const char msg[] = "cannot run program\n";
        [[maybe_unused]] auto n = ::write(2, msg, sizeof msg - 1);
        ::_exit(127);
    }

    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    int inFd = inPipe[1], outFd = outPipe[0], errFd = errPipe[0];

    // A client that exits before reading all its input must not kill us.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);

    ProcessResult result;
    size_t written = 0;
    if (input.empty())
        closeIfOpen(inFd);
    // Written without blocking: a blocking write of all the input left
    // waits until the child has read it, while the child may wait for us
    // to read what it prints (a client printing an error a statement).
    if (inFd >= 0)
        ::fcntl(inFd, F_SETFL, ::fcntl(inFd, F_GETFL) | O_NONBLOCK);
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3];
        int n = 0;
        if (inFd >= 0)
            fds[n++] = {inFd, POLLOUT, 0};
        if (outFd >= 0)
            fds[n++] = {outFd, POLLIN, 0};
        if (errFd >= 0)
            fds[n++] = {errFd, POLLIN, 0};
        if (::poll(fds, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (!fds[i].revents)
                continue;
            if (fds[i].fd == inFd) {
                const ssize_t w = ::write(inFd, input.data() + written, input.size() - written);
                if (w > 0)
                    written += static_cast<size_t>(w);
                if ((w < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                    closeIfOpen(inFd);
                continue;
            }
            char buf[4096];
            const ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
            if (r > 0) {
                (fds[i].fd == outFd ? result.out : result.err).append(buf, static_cast<size_t>(r));
            } else if (r == 0 || errno != EINTR) {
                if (fds[i].fd == outFd)
                    closeIfOpen(outFd);
                else
                    closeIfOpen(errFd);
            }
        }
    }
    closeIfOpen(inFd);
    ::sigaction(SIGPIPE, &previous, nullptr);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

} // namespace morvane::testing
