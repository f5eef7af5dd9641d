// Datagrams through the wizard's event receiver, sent over the loopback
// socket as another local process would: no datagram may crash the
// receiver, run its stack out or be taken without the run's token; every
// datagram is taken (true) or refused with a short note that quotes none of
// it, and an event that decodes re-encodes and decodes to the same event.
//
// Input: one byte choosing how the rest is framed, then the bytes. 0: sent
// as it is (the token check). 1: the run's token, then the bytes as they
// are (the inflater). 2 and 3: the token, then the bytes compressed (the
// JSON check and the event factories); 3 also puts the bytes in the
// "data" of each known type.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "channel/SocketEventReceiver.h"
#include "channel/SocketEventSender.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/ImportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"
#include "kinds/QUILLETEvent_ReportToWizzard.h"
#include "kinds/RawStringEvent.h"
#include "kinds/ReadingDBStructStatusEvent.h"

namespace {

const std::string kToken = "9b1e4c7a2f6d4e0b8c3a5f7e1d2c4b6a";

struct Recorder : IEventHandler {
    std::vector<std::shared_ptr<IEvent> > got;
    bool canHandle(std::string) override { return true; }
    void handle(const std::shared_ptr<IEvent>& event) override { got.push_back(event); }
};

struct Channel {
    Channel() : receiver(0, kToken), recorder(std::make_shared<Recorder>()), socket(io)
    {
        for (EventReceiver* r : {static_cast<EventReceiver*>(&receiver), &decoder}) {
            r->registerEventCreator(std::make_shared<ProgressEventCreator>());
            r->registerEventCreator(std::make_shared<RawStringEventCreator>());
            r->registerEventCreator(std::make_shared<ReadingDBStructStatusEventCreator>());
            r->registerEventCreator(std::make_shared<ExportEventCreator_ObjectsToWizzard>());
            r->registerEventCreator(std::make_shared<ImportEventCreator_ObjectsToWizzard>());
            r->registerEventCreator(std::make_shared<QUILLETEventCreator_ReportToWizzard>());
        }
        receiver.registerEventHandler(recorder);
        decoder.registerEventHandler(recorder);
        socket.open(boost::asio::ip::udp::v4());
    }
    void send(const std::string& bytes)
    {
        socket.send_to(boost::asio::buffer(bytes.data(), bytes.size()),
                       boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::loopback(), receiver.localPort()));
    }
    SocketEventReceiver receiver;
    EventReceiver decoder;
    std::shared_ptr<Recorder> recorder;
    boost::asio::io_context io;
    boost::asio::ip::udp::socket socket;
};

std::string Zip(const std::string& text)
{
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), 1) != Z_OK)
        std::abort();
    out.resize(size);
    return out;
}

// One datagram through the receiver; false when it could not be sent.
bool Deliver(Channel& c, const std::string& datagram)
{
    if (datagram.empty() || datagram.size() > SocketEventSender::kMaxDatagram)
        return false;
    c.send(datagram);
    try {
        if (!c.receiver.receive(10000))
            std::abort();  // a loopback datagram that never arrived
    } catch (const std::runtime_error& error) {
        // A short note: it goes to the page and the trace.
        if (std::string(error.what()).size() > 120)
            std::abort();
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Channel* c = new Channel;
    if (size < 1)
        return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> datagrams;
    switch (data[0] % 4) {
    case 0: datagrams.push_back(bytes); break;
    case 1: datagrams.push_back(kToken + bytes); break;
    case 2: datagrams.push_back(kToken + Zip(bytes)); break;
    default:
        for (const char* type : {"progress", "rawstring", "reading_db_struct_status", "export_report",
                                 "import_report", "quillet_report"})
            datagrams.push_back(kToken + Zip("{\"type\":\"" + std::string(type) + "\",\"data\":" + bytes + "}"));
        break;
    }
    for (const std::string& datagram : datagrams) {
        const std::uint64_t dropped = c->receiver.droppedDatagrams();
        c->recorder->got.clear();
        const bool sent = Deliver(*c, datagram);
        const bool tokened = datagram.compare(0, kToken.size(), kToken) == 0;
        if (sent && !tokened && (c->receiver.droppedDatagrams() != dropped + 1 || !c->recorder->got.empty()))
            std::abort();
        // What was taken goes out again as the sender writes it and must
        // come back as the same text.
        std::vector<std::shared_ptr<IEvent> > taken = std::move(c->recorder->got);
        for (const auto& event : taken) {
            const std::string payload = SocketEventSender::Payload(*event);
            rapidjson::Document again;
            again.Parse(payload.data(), payload.size());
            if (again.HasParseError())
                std::abort();
            c->recorder->got.clear();
            c->decoder.processEvent(again);
            if (c->recorder->got.size() != 1 || SocketEventSender::Payload(*c->recorder->got[0]) != payload)
                std::abort();
        }
    }
    return 0;
}
