#include "channel/SocketEventSender.h"

#include "runtime/logging/LogWrapper.h"

#include <boost/asio/error.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/system/system_error.hpp>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::string TokenOfTheEnvironment()
{
    const char* token = std::getenv(SocketEventSender::kTokenVariable);
    return token ? std::string(token).substr(0, SocketEventSender::kMaxToken) : std::string();
}

} // namespace

SocketEventSender::SocketEventSender(std::uint16_t port) : SocketEventSender(port, TokenOfTheEnvironment()) {}

SocketEventSender::SocketEventSender(std::uint16_t port, std::string token)
    : m_socket(m_io), m_target(boost::asio::ip::address_v4::loopback(), port), m_token(std::move(token))
{
    m_socket.open(boost::asio::ip::udp::v4());
}

SocketEventSender::~SocketEventSender()
{
    boost::system::error_code ignored;
    m_socket.close(ignored);
}

std::string SocketEventSender::Payload(IEvent& event)
{
    rapidjson::Document message(rapidjson::kObjectType);
    auto& allocator = message.GetAllocator();
    const std::string type = event.type();
    rapidjson::Document data = event.serialize();
    rapidjson::Value dataCopy(data, allocator);
    message.AddMember("type", rapidjson::Value(type.c_str(), static_cast<rapidjson::SizeType>(type.size()), allocator),
                      allocator);
    message.AddMember("data", dataCopy, allocator);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    message.Accept(writer);
    return std::string(text.GetString(), text.GetSize());
}

void SocketEventSender::send(const std::shared_ptr<IEvent>& event)
{
    if (!event)
        return;
    const std::string payload = Payload(*event);
    std::vector<unsigned char> datagram(kMaxDatagram);
    std::copy(m_token.begin(), m_token.end(), datagram.begin());
    uLongf size = static_cast<uLongf>(datagram.size() - m_token.size());
    const int result = compress2(datagram.data() + m_token.size(), &size,
                                 reinterpret_cast<const Bytef*>(payload.data()), static_cast<uLong>(payload.size()), 9);
    if (result != Z_OK) {
        CLogWrapper::WriteLogF("\nEvent can not be zipped! Error code - %d", result);
        return;
    }
    size += static_cast<uLongf>(m_token.size());
    std::lock_guard<std::mutex> lock(m_mutex);
    for (;;) {
        boost::system::error_code error;
        m_socket.send_to(boost::asio::buffer(datagram.data(), size), m_target, 0, error);
        if (!error)
            return;
        if (error == boost::asio::error::would_block || error == boost::asio::error::try_again ||
            error == boost::asio::error::no_buffer_space) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        throw boost::system::system_error(error);
    }
}
