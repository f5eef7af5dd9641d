// SocketEventSender: sends events to the parent process (the wizard), which
// listens on the loopback address at a port it hands to the child.
//
// How to send (converter, launcher):
//
//     #include "channel/SocketEventSender.h"
//     #include "kinds/ProgressEvent.h"
//
//     SocketEventSender sender(port);   // throws boost::system::system_error
//     sender.send(std::make_shared<ProgressEvent>(0.25, static_cast<std::int32_t>(getpid())));
//
// send builds {"type": ..., "data": ...}, writes it compactly, compresses it
// with zlib at level 9 and sends it as one datagram to 127.0.0.1 only: the
// events carry object names of the run and are meant for a process on this
// machine. An event that does not compress into one datagram is not sent
// (the log says so): an empty datagram would stop the parent's receiver.
// A full socket buffer is waited for; another socket error throws
// boost::system::system_error. One sender may be shared by several threads.
//
// The parent hands its child a token of the run in MORVANE_EVENT_TOKEN;
// each datagram starts with it, so that the parent can drop what another
// local process sends to its port. Without the variable no token is sent.
#pragma once

#include "channel/IEvent.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class SocketEventSender : public IEventSender {
public:
    // The most a loopback IPv4 datagram carries.
    static constexpr std::size_t kMaxDatagram = 65507;

    // The environment variable that carries the run's token.
    static constexpr const char* kTokenVariable = "MORVANE_EVENT_TOKEN";
    // The longest token taken from the environment; a longer one is cut.
    static constexpr std::size_t kMaxToken = 256;

    // The token is MORVANE_EVENT_TOKEN's value.
    explicit SocketEventSender(std::uint16_t port);
    SocketEventSender(std::uint16_t port, std::string token);
    ~SocketEventSender() override;

    void send(const std::shared_ptr<IEvent>& event) override;

    // The uncompressed text of the datagram of an event.
    static std::string Payload(IEvent& event);

private:
    boost::asio::io_context m_io;
    boost::asio::ip::udp::socket m_socket;
    boost::asio::ip::udp::endpoint m_target;
    std::string m_token;
    std::mutex m_mutex;
};
