/*
 * Binds a loopback socket and serves it from one background thread until destruction. The
 * constructor throws before that thread starts if a socket step fails, so a finished object is
 * already listening. Clients are handled one after another, and the thread reports to its owner
 * through an atomic counter.
 */
#include "support/LoopbackListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace morvane::testing {

LoopbackListener::LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        throw std::runtime_error("loopback listener: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so bind picks a free one and getsockname reads it back.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd_);
        throw std::runtime_error(std::string("loopback listener: ") + std::strerror(errno));
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackListener::~LoopbackListener() {
    stop_ = true;
    // Join before closing, because serve() uses fd_ until it sees stop_, within about 50 ms when
    // idle.
    thread_.join();
    ::close(fd_);
}

std::string LoopbackListener::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

void LoopbackListener::serve() {
    static const char kAnswer[] =
        "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n"
        "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
        "<fetched>FETCHED-FROM-THE-NETWORK</fetched></xsl:stylesheet>";
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Counted before answering, so a client holding the reply is already in connections().
        ++connections_;
        char request[4096];
        pollfd c{client, POLLIN, 0};
        // A client that sends nothing for a second is answered anyway.
        if (::poll(&c, 1, 1000) > 0)
            (void)::recv(client, request, sizeof request, 0);
        (void)::send(client, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
        ::close(client);
    }
}

} // namespace morvane::testing
