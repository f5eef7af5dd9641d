// SocketEventReceiver: receives the events of a child process (converter,
// launcher) on a UDP socket bound to 127.0.0.1 only, so that no other
// machine can feed the parent events.
//
// receive waits for one datagram, inflates it into at most 524,288 bytes,
// parses the JSON and processes it (EventReceiver). A datagram that is
// empty, does not inflate, inflates past the limit or is not JSON is an
// error (std::runtime_error), never a crash; the receiver stays usable.
#pragma once

#include "channel/EventReceiver.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class SocketEventReceiver : public EventReceiver {
public:
    static constexpr std::size_t kMaxInflated = 524288;

    // Binds 127.0.0.1 at the port (0: a free port, see localPort) and starts
    // the input thread; a port that cannot be bound throws
    // boost::system::system_error.
    explicit SocketEventReceiver(std::uint16_t port);
    ~SocketEventReceiver() override;
    SocketEventReceiver(const SocketEventReceiver&) = delete;
    SocketEventReceiver& operator=(const SocketEventReceiver&) = delete;

    // Waits at most timeoutMs milliseconds for one datagram: false when none
    // came, true when one was processed. A socket error throws
    // boost::system::system_error; a broken datagram throws
    // std::runtime_error ("Unable to parse received event.\n" and the text
    // for text that is not JSON).
    bool receive(int timeoutMs);

    // Cancels and closes the socket and ends the input thread; once.
    void shutdown();

    std::uint16_t localPort() const { return m_port; }

private:
    void process(std::size_t size);

    boost::asio::io_context m_io;
    std::optional<boost::asio::executor_work_guard<boost::asio::io_context::executor_type> > m_work;
    boost::asio::ip::udp::socket m_socket;
    std::uint16_t m_port = 0;
    std::thread m_thread;
    std::vector<unsigned char> m_datagram;
    std::mutex m_shutdownMutex;
    bool m_shutDown = false;
    std::atomic<bool> m_stopped{false};
};
