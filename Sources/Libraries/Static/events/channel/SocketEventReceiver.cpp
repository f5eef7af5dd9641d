#include "channel/SocketEventReceiver.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>
#include <boost/system/system_error.hpp>
#include <rapidjson/document.h>
#include <zlib.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Past the largest datagram, so that one that is too big is seen whole.
constexpr std::size_t kReceiveBuffer = 65536;

} // namespace

SocketEventReceiver::SocketEventReceiver(std::uint16_t port)
    : m_work(boost::asio::make_work_guard(m_io)), m_socket(m_io), m_datagram(kReceiveBuffer)
{
    const boost::asio::ip::udp::endpoint local(boost::asio::ip::address_v4::loopback(), port);
    m_socket.open(local.protocol());
    m_socket.bind(local);
    m_port = m_socket.local_endpoint().port();
    m_thread = std::thread([this] { m_io.run(); });
}

SocketEventReceiver::~SocketEventReceiver()
{
    shutdown();
}

void SocketEventReceiver::shutdown()
{
    std::lock_guard<std::mutex> lock(m_shutdownMutex);
    if (m_shutDown)
        return;
    m_shutDown = true;
    boost::asio::post(m_io, [this] {
        boost::system::error_code ignored;
        m_socket.cancel(ignored);
        m_socket.close(ignored);
    });
    m_work.reset();
    if (m_thread.joinable())
        m_thread.join();
    m_stopped = true;
}

bool SocketEventReceiver::receive(int timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(m_shutdownMutex);
        if (m_shutDown)
            throw boost::system::system_error(boost::asio::error::bad_descriptor);
    }
    using Outcome = std::pair<boost::system::error_code, std::size_t>;
    std::promise<Outcome> done;
    std::future<Outcome> outcome = done.get_future();
    // Every touch of the socket runs on the input thread.
    boost::asio::post(m_io, [this, &done] {
        m_socket.async_receive(boost::asio::buffer(m_datagram),
                               [&done](const boost::system::error_code& error, std::size_t size) {
                                   done.set_value(Outcome(error, size));
                               });
    });
    if (outcome.wait_for(std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs)) != std::future_status::ready) {
        boost::asio::post(m_io, [this] {
            boost::system::error_code ignored;
            m_socket.cancel(ignored);
        });
    }
    // The handler runs also when cancelled, and done must live until then;
    // only a shutdown from another thread may end the input thread before
    // the wait was posted, and then nothing will come.
    while (outcome.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (m_stopped)
            return false;
    }
    const Outcome result = outcome.get();
    if (result.first == boost::asio::error::operation_aborted)
        return false;
    if (result.first)
        throw boost::system::system_error(result.first);
    process(result.second);
    return true;
}

void SocketEventReceiver::process(std::size_t size)
{
    if (size == 0)
        throw std::runtime_error("Received an empty event datagram.");
    std::string text(kMaxInflated, '\0');
    uLongf length = static_cast<uLongf>(text.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(text.data()), &length, m_datagram.data(),
                                  static_cast<uLong>(size));
    if (result == Z_BUF_ERROR)
        throw std::runtime_error("Received event inflates past 524288 bytes.");
    if (result != Z_OK)
        throw std::runtime_error("Unable to inflate received event, error code " + std::to_string(result) + ".");
    text.resize(length);
    std::size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    rapidjson::Document message;
    message.Parse(text.data() + start, text.size() - start);
    if (message.HasParseError())
        throw std::runtime_error("Unable to parse received event.\n" + text.substr(start));
    processEvent(message);
}
