/*
 * Sends events as UDP datagrams over loopback and checks what arrives, once with a Python program
 * listening and otherwise with SocketEventReceiver. A receiver is given creators, which turn a
 * datagram's data into an event, and handlers, which are then called with it; each call to receive
 * takes at most one datagram. Most tests use port 0 and hand the sender the port the receiver
 * reports. SocketEventSender::Payload, the JSON text of an event, is the yardstick for comparing
 * what was sent with what came back. The fixture with a plain UDP socket sends bytes that the
 * sender class would not produce.
 */
#include "channel/SocketEventReceiver.h"
#include "channel/SocketEventSender.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/ImportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"
#include "kinds/QUILLETEvent_ReportToWizzard.h"
#include "kinds/RawStringEvent.h"
#include "kinds/ReadingDBStructStatusEvent.h"
#include "runtime/logging/LogWrapper.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using morvane::testing::readFile;
using morvane::testing::runProcess;
using morvane::testing::TempDir;

// Progress is there twice: 1.0 is a whole number that must still travel as a float. The object
// names hold quotes, a backslash and letters outside ASCII to exercise the escaping. Tests compare
// by position and count two progress events, so a change to this list reaches their expectations.
std::vector<std::shared_ptr<IEvent> > OneOfEachKind()
{
    return {
        std::make_shared<ProgressEvent>(0.5, 4242),
        std::make_shared<ProgressEvent>(1.0, 4242),
        std::make_shared<RawStringEvent>("a raw text"),
        std::make_shared<ReadingDBStructStatusEvent>("OK"),
        std::make_shared<ExportEvent_ObjectsToWizzard>(
            ObjectsToWED{{"TABLE", "hr.\"emp\\x\"", "ok"}, {"STORED_PROCEDURE", "Grüße", "processing"}}),
        std::make_shared<ImportEvent_ObjectsToWizzard>(12, 1, 3),
        std::make_shared<QUILLETEvent_ReportToWizzard>(ObjectsToWED{{"SCRIPT", "main.pas", "failed"}}),
    };
}

// A listener written with Python's own zlib and json: it binds a free
// loopback port, says it through a file, and prints each datagram it gets as
// JSON with the type of "progress" noted.
const char* kListener = R"PY(
import json, os, socket, sys, zlib
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('127.0.0.1', 0))
s.settimeout(30)
with open(sys.argv[1] + '.tmp', 'w') as f:
    f.write(str(s.getsockname()[1]))
os.rename(sys.argv[1] + '.tmp', sys.argv[1])
for i in range(int(sys.argv[2])):
    data, peer = s.recvfrom(70000)
    message = json.loads(zlib.decompress(data).decode('utf-8'))
    if message['type'] == 'progress':
        print('progress is float:', isinstance(message['data']['progress'], float))
    print(json.dumps(message, ensure_ascii=False))
)PY";

TEST(SocketEvents, APythonListenerGetsExactlyTheDatagramsSent)
{
    // The listener is told to expect exactly this many datagrams and exits after the last one, so
    // a lost datagram ends in its 30 second socket timeout and a non-zero exit code.
    const auto events = OneOfEachKind();
    TempDir dir;
    const auto portFile = dir / "port";
    morvane::testing::ProcessResult result;
    // The listener has to run while this thread sends, hence the thread of its own. It writes
    // result, which may be read only after the join.
    std::thread listener([&] {
        result = runProcess({"python3", "-c", kListener, portFile.string(), std::to_string(events.size())});
    });
    // Waits up to 60 seconds (1200 times 50 ms) for Python to start and bind. The script writes
    // the port under another name and renames the file, so once the file exists its number is
    // complete.
    for (int i = 0; i < 1200 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(portFile));
    const auto port = static_cast<std::uint16_t>(std::stoi(readFile(portFile)));

    std::string expected;
    {
        SocketEventSender sender(port);
        for (const auto& event : events) {
            // Loopback datagrams are not lost, but give the listener time to
            // take each one so that a small socket buffer drops none.
            sender.send(event);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (event->type() == "progress")
                expected += "progress is float: True\n";
            // Python writes the same members in the same order, with ", "
            // and ": " between them.
            std::string payload = SocketEventSender::Payload(*event);
            // Turns the compact payload into Python's spacing: {"pid":4242,"progress":0.5} becomes
            // {"pid": 4242, "progress": 0.5}. Commas and colons inside strings must stay as they
            // are, so the loop tracks whether it is within quotes.
            std::string spaced;
            bool inString = false;
            for (std::size_t i = 0; i < payload.size(); ++i) {
                const char c = payload[i];
                spaced += c;
                // An escape is copied as a pair, so an escaped quote does not count as the end of
                // the string. In \\x\" the first pair is the backslash, then comes x, then the
                // pair for the quote, and the string is still open.
                if (c == '\\' && inString) {
                    spaced += payload[++i];
                    continue;
                }
                if (c == '"')
                    inString = !inString;
                else if (!inString && (c == ',' || c == ':'))
                    spaced += ' ';
            }
            expected += spaced + "\n";
        }
    }
    // Joining first makes sure that result is complete and no longer written to.
    listener.join();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected);
}

// Keeps the events it is handed, so a test can look at them after receive has returned. An empty
// wanted accepts all types, otherwise only the one named.
struct Recorder : IEventHandler {
    std::string wanted;
    std::vector<std::shared_ptr<IEvent> > got;
    explicit Recorder(std::string type) : wanted(std::move(type)) {}
    bool canHandle(std::string type) override { return wanted.empty() || type == wanted; }
    void handle(const std::shared_ptr<IEvent>& event) override { got.push_back(event); }
};

// Without a creator for its type a datagram is taken but yields no event, so tests that expect
// events call this before they receive.
void RegisterAllCreators(EventReceiver& receiver)
{
    receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
    receiver.registerEventCreator(std::make_shared<RawStringEventCreator>());
    receiver.registerEventCreator(std::make_shared<ReadingDBStructStatusEventCreator>());
    receiver.registerEventCreator(std::make_shared<ExportEventCreator_ObjectsToWizzard>());
    receiver.registerEventCreator(std::make_shared<ImportEventCreator_ObjectsToWizzard>());
    receiver.registerEventCreator(std::make_shared<QUILLETEventCreator_ReportToWizzard>());
}

TEST(SocketEvents, OurReceiverRoundTripsEveryKind)
{
    SocketEventReceiver receiver(0);
    RegisterAllCreators(receiver);
    auto all = std::make_shared<Recorder>("");
    // Both handlers accept progress events, which shows that one event reaches every handler that
    // can take it, not just the first.
    auto progressOnly = std::make_shared<Recorder>("progress");
    receiver.registerEventHandler(all);
    receiver.registerEventHandler(progressOnly);

    const auto events = OneOfEachKind();
    SocketEventSender sender(receiver.localPort());
    // One datagram is received before the next is sent, so the socket buffer never has to hold
    // several and a failure names the kind that caused it.
    for (const auto& event : events) {
        sender.send(event);
        ASSERT_TRUE(receiver.receive(5000)) << event->type();
    }
    ASSERT_EQ(all->got.size(), events.size());
    // Comparing the payload texts covers all members and their order without code for each kind.
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(SocketEventSender::Payload(*all->got[i]), SocketEventSender::Payload(*events[i]));
    EXPECT_EQ(progressOnly->got.size(), 2u);
    // Nothing may be left over: with no datagram waiting, receive returns false once its time is
    // up.
    EXPECT_FALSE(receiver.receive(50));
}

// Gives each test a receiver with all creators, a handler that takes everything and a bare UDP
// socket, so that a test decides on every byte of a datagram.
class RawDatagrams : public ::testing::Test {
protected:
    void SetUp() override
    {
        receiver = std::make_unique<SocketEventReceiver>(0);
        RegisterAllCreators(*receiver);
        handler = std::make_shared<Recorder>("");
        receiver->registerEventHandler(handler);
        socket.open(boost::asio::ip::udp::v4());
    }

    void Send(const std::string& bytes)
    {
        socket.send_to(boost::asio::buffer(bytes.data(), bytes.size()),
                       boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::loopback(), receiver->localPort()));
    }

    static std::string Zip(const std::string& text)
    {
        // compressBound gives the largest size the result can have. The size variable goes into
        // compress2 as the room available and comes back as the bytes written, to which the string
        // is then cut.
        std::string out(compressBound(text.size()), '\0');
        uLongf size = out.size();
        EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                            text.size(), 9),
                  Z_OK);
        out.resize(size);
        return out;
    }

    // Sends one datagram, receives it and returns the text of the error thrown. The result of
    // receive is not looked at, so "no error" means only that nothing was thrown.
    std::string ErrorOf(const std::string& bytes)
    {
        Send(bytes);
        try {
            receiver->receive(5000);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "no error";
    }

    // The socket is built on io, so io must be declared before it: members are constructed in this
    // order and destroyed in reverse.
    boost::asio::io_context io;
    boost::asio::ip::udp::socket socket{io};
    std::unique_ptr<SocketEventReceiver> receiver;
    std::shared_ptr<Recorder> handler;
};

// Each broken datagram is an error of its own, and the receiver goes on.
TEST_F(RawDatagrams, BrokenDatagramsAreErrorsNotCrashes)
{
    EXPECT_EQ(ErrorOf(""), "Received an empty event datagram.");
    // The code -3 is zlib's Z_DATA_ERROR; the text does not begin with a valid zlib header.
    EXPECT_EQ(ErrorOf("not compressed at all"), "Unable to inflate received event, error code -3.");
    // Cut to 6 bytes, the datagram has a valid header but its stream never ends, which is reported
    // with the same code.
    EXPECT_EQ(ErrorOf(Zip("{\"type\":").substr(0, 6)), "Unable to inflate received event, error code -3.");
    // The note quotes nothing of the datagram: it lands in the page and
    // the trace, and another process may have written it.
    EXPECT_EQ(ErrorOf(Zip("{\"type\": oops")), "Unable to parse received event (13 bytes, error at byte 9).");
    // Half a megabyte of "[" in a datagram of about 530 bytes once ran the
    // recursive parse out of stack; the depth is checked before parsing.
    const std::string nested = Zip(std::string(SocketEventReceiver::kMaxInflated, '['));
    // Shows that the size of a datagram says little about what it inflates to.
    EXPECT_LT(nested.size(), 600u);
    EXPECT_EQ(ErrorOf(nested), "Received event nests deeper than 32 levels.");
    // This text is well-formed, so only its depth can be the reason: 40 arrays within the outer
    // object make 41 levels.
    EXPECT_EQ(ErrorOf(Zip(R"({"type":"rawstring","data":)" + std::string(40, '[') + std::string(40, ']') + "}")),
              "Received event nests deeper than 32 levels.");
    // A small datagram that inflates past the limit.
    EXPECT_EQ(ErrorOf(Zip(std::string(SocketEventReceiver::kMaxInflated + 1, ' '))),
              "Received event inflates past 524288 bytes.");
    // The data parses, but the creator refuses a status that is a number, and its exception comes
    // out of receive.
    EXPECT_EQ(ErrorOf(Zip(R"({"type":"reading_db_struct_status","data":{"status":3}})")),
              "The reading_db_struct_status event has no status text.");
    // None of the datagrams above may have reached a handler.
    EXPECT_TRUE(handler->got.empty());

    // Exactly the limit, a byte-order mark, unknown or missing types.
    const std::string padded = R"({"type":"rawstring","data":{"text":"x"}})";
    // Trailing spaces are valid JSON and bring the text to exactly kMaxInflated bytes. One byte
    // more was an error above, so the limit itself is still allowed.
    Send(Zip(padded + std::string(SocketEventReceiver::kMaxInflated - padded.size(), ' ')));
    EXPECT_TRUE(receiver->receive(5000));
    Send(Zip("\xEF\xBB\xBF" R"({"type":"progress","data":{"progress":0.5}})"));
    EXPECT_TRUE(receiver->receive(5000));
    // These are well-formed but give no event: an unknown type, no type, no object, a type that is
    // no string, no data, and a progress written as an integer. Each is consumed without an error,
    // so receive still returns true.
    for (const char* ignored : {R"({"type":"nobody","data":{}})", R"({"data":{}})", R"([1,2])", R"({"type":5})",
                                R"({"type":"progress"})", R"({"type":"progress","data":{"progress":1}})"}) {
        Send(Zip(ignored));
        EXPECT_TRUE(receiver->receive(5000)) << ignored;
    }
    // Only the padded text and the one with the byte-order mark arrived.
    ASSERT_EQ(handler->got.size(), 2u);
    EXPECT_EQ(handler->got[0]->type(), "rawstring");
    EXPECT_EQ(std::dynamic_pointer_cast<ProgressEvent>(handler->got[1])->progress(), 0.5);
}

// A receiver with the run's token takes what the child sends with it and
// drops the rest unread, without an error: another local process that found
// the port must not be able to change the counts the page shows.
TEST(SocketEvents, AReceiverWithATokenDropsDatagramsWithoutIt)
{
    const std::string token = "3f9c0a7e5b1d42c8a6e0f1b2c3d4e5f6";
    SocketEventReceiver receiver(0, token);
    RegisterAllCreators(receiver);
    auto handler = std::make_shared<Recorder>("");
    receiver.registerEventHandler(handler);
    const auto report = std::make_shared<ImportEvent_ObjectsToWizzard>(12, 0, 0);

    // The last two wrong tokens share their first 31 characters with the right one, so a
    // comparison that stops early or ignores the length would let them through.
    const struct {
        const char* what;
        std::string token;
        bool taken;
    } senders[] = {
        {"no token", "", false},
        {"another token of the same length", "00000000000000000000000000000000", false},
        {"the token cut short", token.substr(0, 31), false},
        {"the token with a byte changed", token.substr(0, 31) + "7", false},
        {"the token", token, true},
    };
    // Counts along with the receiver: it rises to 4 over the four wrong senders and stays there
    // for the right one.
    std::uint64_t dropped = 0;
    for (const auto& s : senders) {
        SocketEventSender sender(receiver.localPort(), s.token);
        sender.send(report);
        // True here means that a datagram was taken from the socket, not that an event was made of
        // it; dropped ones give true as well.
        ASSERT_TRUE(receiver.receive(5000)) << s.what;
        dropped += s.taken ? 0 : 1;
        EXPECT_EQ(receiver.droppedDatagrams(), dropped) << s.what;
    }
    ASSERT_EQ(handler->got.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(handler->got[0])->success(), 12);

    // The environment's token is the one a child sends, as a Python sender
    // in a process of its own would.
    ::setenv(SocketEventSender::kTokenVariable, token.c_str(), 1);
    // The variable is unset before the send, so this passes only if the constructor has already
    // read the token. Unsetting it also keeps it from the processes started below.
    SocketEventSender child(receiver.localPort());
    ::unsetenv(SocketEventSender::kTokenVariable);
    child.send(report);
    ASSERT_TRUE(receiver.receive(5000));
    EXPECT_EQ(handler->got.size(), 2u);
    // Spells out the layout on the wire without the sender class: the token as plain bytes,
    // directly followed by the zlib stream, with no separator between them.
    const std::string script =
        "import socket, sys, zlib\n"
        "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
        "body = zlib.compress(b'{\"type\":\"import_report\",\"data\":{\"success_import\":99}}')\n"
        "s.sendto(sys.argv[2].encode() + body, ('127.0.0.1', int(sys.argv[1])))\n";
    // The prefix "x" must be dropped and the token accepted, which makes one more drop and a third
    // event.
    for (const std::string& prefix : {std::string("x"), token}) {
        const auto sent = runProcess({"python3", "-c", script, std::to_string(receiver.localPort()), prefix});
        ASSERT_EQ(sent.exitCode, 0) << sent.err;
        ASSERT_TRUE(receiver.receive(5000));
    }
    ASSERT_EQ(handler->got.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(handler->got[2])->success(), 99);
    EXPECT_EQ(receiver.droppedDatagrams(), dropped + 1);
}

TEST(SocketEvents, RegistryShutdownAndPorts)
{
    SocketEventReceiver receiver(0);
    receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
    try {
        // A type can have one creator only; the second registration must throw instead of
        // replacing the first.
        receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
        FAIL() << "a second factory of one type was taken";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Factory with the specified type already registered.");
    }
    // The port is bound to the loopback address, and only once.
    EXPECT_THROW(SocketEventReceiver{receiver.localPort()}, boost::system::system_error);

    // The steady clock is not moved by changes to the system time, so the check that receive
    // waited its full 100 ms holds.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(receiver.receive(100));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

    // A shutdown from another thread ends a waiting receive.
    std::thread stopper([&receiver] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        receiver.shutdown();
    });
    // The long timeout makes the shutdown, due after about 100 ms, the expected reason for the
    // return.
    EXPECT_FALSE(receiver.receive(60000));
    stopper.join();
    // A second shutdown must do no harm. After it, receive throws instead of returning false, so a
    // caller can tell a closed receiver from a timeout.
    receiver.shutdown();
    EXPECT_THROW(receiver.receive(10), boost::system::system_error);
}

// Collects what goes to WriteLog and discards the rest, so the test can compare the whole log
// text.
class LineLog : public ILog {
public:
    std::string text;
    void SetTraceMode(bool) override {}
    void WriteLog(const char* t) override { text += t; }
    void WriteLogScreen(const char*) override {}
    void WriteTrace(const char*) override {}
    void WriteTraceFV(const char*, va_list) override {}
    void WriteTraceF(const char*, ...) override {}
    void WriteLogFile(const char*) override {}
    void SetLog(bool) override {}
    void WriteProfile(const char*) override {}
    unsigned char GetTraceLevel() const override { return 0; }
};

// An event too big for one datagram is not sent: an empty datagram would
// stop the parent's receiver.
TEST(SocketEvents, AnEventThatDoesNotFitIsLoggedAndNotSent)
{
    auto log = std::make_shared<LineLog>();
    // CLogWrapper holds its log globally, so it is detached again at the end of the test.
    CLogWrapper::Init(log);
    SocketEventReceiver receiver(0);
    RegisterAllCreators(receiver);
    auto handler = std::make_shared<Recorder>("");
    receiver.registerEventHandler(handler);
    SocketEventSender sender(receiver.localPort());

    // Random letters carry about 4.7 bits each, so 200000 of them need well over 100000 bytes
    // however well they are compressed, while a UDP datagram over IPv4 holds at most 65507. The
    // fixed seed gives the same text on every run.
    std::mt19937 random(7);
    std::string noise(200000, ' ');
    for (char& c : noise)
        c = static_cast<char>('a' + random() % 26);
    sender.send(std::make_shared<RawStringEvent>(noise));
    // The code -5 is zlib's Z_BUF_ERROR: the compressed text did not fit the room given.
    EXPECT_EQ(log->text, "\nEvent can not be zipped! Error code - -5");
    EXPECT_FALSE(receiver.receive(200));

    // A big list that compresses well still goes as one datagram.
    ObjectsToWED many(3000, ObjectToWED{"TABLE", "schema.some_table_name", "stage_1_ok"});
    // The 3000 items are identical, so they shrink to a small fraction of their JSON text.
    sender.send(std::make_shared<ExportEvent_ObjectsToWizzard>(many));
    ASSERT_TRUE(receiver.receive(5000));
    ASSERT_EQ(handler->got.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<ExportEvent_ObjectsToWizzard>(handler->got[0])->items().size(), 3000u);
    CLogWrapper::Init(nullptr);
}

} // namespace
