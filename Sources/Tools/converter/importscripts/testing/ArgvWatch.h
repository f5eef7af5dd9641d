// Every process's argument list, read again and again while an import
// runs, looking for a secret that must never stand on a command line.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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
                    std::ifstream in(it->path() / "cmdline", std::ios::binary);
                    std::string argv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
    std::string m_secret;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_seen{0};
    std::string m_found;
    std::thread m_thread;
};

} // namespace importtest
