// A TCP listener on the loopback interface that counts the connections it
// is offered, for tests that must show that nothing reaches the network.
// It answers each connection with a small XML document over HTTP, so that a
// fetch that should have been refused succeeds visibly instead of failing
// for some other reason.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace morvane::testing {

class LoopbackListener {
public:
    LoopbackListener(); // throws std::runtime_error when it cannot listen
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/" followed by path.
    std::string url(const std::string& path) const;
    int connections() const { return connections_.load(); }

private:
    void serve();

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace morvane::testing
