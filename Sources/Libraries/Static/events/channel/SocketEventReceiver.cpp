#include "channel/SocketEventReceiver.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>
#include <boost/system/system_error.hpp>
#include <rapidjson/document.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Past the largest datagram, so that one that is too big is seen whole.
constexpr std::size_t kReceiveBuffer = 65536;

// Compares every byte whatever the first difference, so that the time a
// datagram takes tells a sender nothing about how much of the token it hit.
bool StartsWithToken(const unsigned char* data, std::size_t size, const std::string& token)
{
    if (size < token.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token.size(); ++i)
        difference |= static_cast<unsigned char>(data[i] ^ static_cast<unsigned char>(token[i]));
    return difference == 0;
}

// The deepest nesting of arrays and objects in a JSON text, brackets in
// strings left out; stops counting once past the limit. RapidJSON's default
// parse recurses once per level, and half a megabyte of "[" ran the
// receiver's stack out.
int Nesting(const std::string& text, std::size_t from, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                break;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

} // namespace

SocketEventReceiver::SocketEventReceiver(std::uint16_t port, std::string token)
    : m_work(boost::asio::make_work_guard(m_io)), m_socket(m_io), m_datagram(kReceiveBuffer), m_token(std::move(token))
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
    if (!m_token.empty() && !StartsWithToken(m_datagram.data(), size, m_token)) {
        // Not from the child: another local process found the port.
        ++m_dropped;
        return;
    }
    const unsigned char* const zipped = m_datagram.data() + m_token.size();
    const std::size_t zippedSize = size - m_token.size();
    std::string text(kMaxInflated, '\0');
    uLongf length = static_cast<uLongf>(text.size());
    const int result =
        uncompress(reinterpret_cast<Bytef*>(text.data()), &length, zipped, static_cast<uLong>(zippedSize));
    if (result == Z_BUF_ERROR)
        throw std::runtime_error("Received event inflates past 524288 bytes.");
    if (result != Z_OK)
        throw std::runtime_error("Unable to inflate received event, error code " + std::to_string(result) + ".");
    text.resize(length);
    std::size_t start = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    if (Nesting(text, start, kMaxNesting) > kMaxNesting)
        throw std::runtime_error("Received event nests deeper than " + std::to_string(kMaxNesting) + " levels.");
    rapidjson::Document message;
    // The depth check above bounds the recursion of the parse. Debian's
    // RapidJSON 1.1's iterative parse is no alternative: its stack does
    // arithmetic on a null pointer before the first push.
    message.Parse(text.data() + start, text.size() - start);
    if (message.HasParseError())
        throw std::runtime_error("Unable to parse received event (" + std::to_string(text.size() - start) +
                                 " bytes, error at byte " + std::to_string(message.GetErrorOffset()) + ").");
    processEvent(message);
}
