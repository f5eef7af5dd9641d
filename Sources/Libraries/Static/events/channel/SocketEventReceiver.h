// SocketEventReceiver: receives the events of a child process (converter,
// launcher) on a UDP socket bound to 127.0.0.1 only, so that no other
// machine can feed the parent events.
//
// Any process of this machine can still send to the port. A receiver made
// with a token (the parent hands the same one to its child, see
// SocketEventSender) takes only datagrams that start with it and drops the
// others unread: they are counted, never inflated, parsed or reported.
//
// receive waits for one datagram, inflates what follows the token into at
// most 524,288 bytes, checks that the JSON nests no deeper than 32 levels
// (the events nest four), parses it and processes it (EventReceiver). A
// datagram that is empty, does not inflate, inflates past the limit, nests
// too deep or is not JSON is an error (std::runtime_error) whose text is a
// short note that quotes none of the datagram, never a crash; the receiver
// stays usable.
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
#include <string>
#include <thread>
#include <vector>

class SocketEventReceiver : public EventReceiver {
public:
    static constexpr std::size_t kMaxInflated = 524288;
    static constexpr int kMaxNesting = 32;

    // Binds 127.0.0.1 at the port (0: a free port, see localPort) and starts
    // the input thread; a port that cannot be bound throws
    // boost::system::system_error. An empty token takes every datagram.
    explicit SocketEventReceiver(std::uint16_t port, std::string token = std::string());
    ~SocketEventReceiver() override;
    SocketEventReceiver(const SocketEventReceiver&) = delete;
    SocketEventReceiver& operator=(const SocketEventReceiver&) = delete;

    // Waits at most timeoutMs milliseconds for one datagram: false when none
    // came, true when one was processed or dropped for want of the token. A
    // socket error throws boost::system::system_error; a broken datagram
    // throws std::runtime_error.
    bool receive(int timeoutMs);

    // The datagrams dropped because they did not start with the token.
    std::uint64_t droppedDatagrams() const { return m_dropped; }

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
    const std::string m_token;
    std::atomic<std::uint64_t> m_dropped{0};
    std::mutex m_shutdownMutex;
    bool m_shutDown = false;
    std::atomic<bool> m_stopped{false};
};
