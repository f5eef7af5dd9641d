// Every process's argument list, read again and again while an import
// runs, looking for a secret that must never stand on a command line.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace importtest {

class ArgvWatch {
public:
    explicit ArgvWatch(std::string secret) : m_secret(std::move(secret))
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                // Processes come and go while the folder is read: every
                // step takes its error instead of throwing.
                std::error_code error;
                std::filesystem::directory_iterator it("/proc", error), end;
                for (; !error && it != end; it.increment(error)) {
                    const std::string argv = ReadCmdline(it->path() / "cmdline");
                    if (!argv.empty())
                        ++m_seen;
                    if (argv.find(m_secret) != std::string::npos)
                        m_found = argv;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~ArgvWatch() { Stop(); }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    std::string found() const { return m_found; }
    long seen() const { return m_seen; }

private:
    // A process that ends while its argument list is read makes read()
    // fail with ESRCH; a file stream would throw from underflow there, so
    // the file is read with the plain calls and a failure ends the read.
    static std::string ReadCmdline(const std::filesystem::path& path)
    {
        std::string text;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return text;
        char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return text;
    }

    std::string m_secret;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_seen{0};
    std::string m_found;
    std::thread m_thread;
};

} // namespace importtest
