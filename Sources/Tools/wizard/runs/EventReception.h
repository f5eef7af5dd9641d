// Reception of a child's events (converter, import launcher) in the wizard:
// a Worker owns the channel's receiver and loops on it in a QThread of its
// own; four handlers turn decoded events into Qt signals; the relay
// ConversionEventHandler starts and stops that thread and re-emits the
// signals on the GUI thread.
//
// Any local process can find the port. Each child run therefore gets a
// random token of its own (newEventToken, handed over in the child's
// environment) and the receiver drops every datagram that does not start
// with it. Events still only change what the page shows (the bar, the
// status tree, the counts), never what runs or which files are written.
#pragma once

#include "channel/SocketEventReceiver.h"
#include "kinds/ExportEvent_ObjectsToWizzard.h"
#include "kinds/ImportEvent_ObjectsToWizzard.h"
#include "kinds/ProgressEvent.h"
#include "kinds/ReadingDBStructStatusEvent.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

Q_DECLARE_METATYPE(ProgressEventPtr)
Q_DECLARE_METATYPE(ExportEvent_ObjectsToWizzardPtr)
Q_DECLARE_METATYPE(ImportEvent_ObjectsToWizzardPtr)
Q_DECLARE_METATYPE(ReadingDBStructStatusEventPtr)

#define MorvaneIEventHandler_iid "com.morvane.IEventHandler"
Q_DECLARE_INTERFACE(IEventHandler, MorvaneIEventHandler_iid)

namespace MorvaneDMWzd {

// Registers the four pointer types for queued signals; idempotent.
void registerEventMetaTypes();

// 32 hexadecimal digits from the system's cryptographic generator.
std::string newEventToken();

class ProgressEventHandler : public QObject, public IEventHandler {
    Q_OBJECT
    Q_INTERFACES(IEventHandler)
public:
    using QObject::QObject;
    bool canHandle(std::string type) override { return type == ProgressEvent::kType; }
    void handle(const std::shared_ptr<IEvent>& event) override;
signals:
    void onProgressEventRecieved(ProgressEventPtr e);
};

class ReadingDBStructStatusEventHandler : public QObject, public IEventHandler {
    Q_OBJECT
    Q_INTERFACES(IEventHandler)
public:
    using QObject::QObject;
    bool canHandle(std::string type) override { return type == ReadingDBStructStatusEvent::kType; }
    void handle(const std::shared_ptr<IEvent>& event) override;
signals:
    void onReadingDBStructStatusEventRecieved(ReadingDBStructStatusEventPtr e);
};

class ExportEventHandler_ObjectsToWizzard : public QObject, public IEventHandler {
    Q_OBJECT
    Q_INTERFACES(IEventHandler)
public:
    using QObject::QObject;
    bool canHandle(std::string type) override { return type == ExportEvent_ObjectsToWizzard::kType; }
    void handle(const std::shared_ptr<IEvent>& event) override;
signals:
    void onObjectsToWizzardEventRecieved(ExportEvent_ObjectsToWizzardPtr e);
};

class ImportEventHandler_ObjectsToWizzard : public QObject, public IEventHandler {
    Q_OBJECT
    Q_INTERFACES(IEventHandler)
public:
    using QObject::QObject;
    bool canHandle(std::string type) override { return type == ImportEvent_ObjectsToWizzard::kType; }
    void handle(const std::shared_ptr<IEvent>& event) override;
signals:
    void onObjectsToWizzardEventRecieved(ImportEvent_ObjectsToWizzardPtr e);
};

// Binds the port at construction (a port that cannot be bound leaves the
// constructor as an exception) and receives on it in doWork until stopWork.
class Worker : public QObject {
    Q_OBJECT
public:
    static constexpr int kReceiveTimeoutMs = 2000;

    explicit Worker(std::uint16_t port, const std::string& token, QObject* parent = nullptr);
    ~Worker() override;

signals:
    void progressEventRecieved(ProgressEventPtr e);
    void ExportObjectsToWizzardEventRecieved(ExportEvent_ObjectsToWizzardPtr e);
    void ImportObjectsToWizzardEventRecieved(ImportEvent_ObjectsToWizzardPtr e);
    void ReadingDBStructStatusEventRecieved(ReadingDBStructStatusEventPtr e);
    void errorOccurred(QString err);

public slots:
    // A datagram that cannot be inflated, parsed or decoded is reported
    // through errorOccurred and skipped: one bad datagram must not blind
    // the page for the rest of the stage. Only a socket error ends the loop.
    void doWork();
    void stopWork();

private:
    // Destroyed before the QObject part, so the handlers it owns go before
    // their Qt parent would delete them.
    SocketEventReceiver m_receiver;
    std::atomic<bool> m_stop{false};
};

// The relay: its thread and worker exist from start until destruction,
// which stops the worker and waits for the thread (at most about the
// receive time-out).
class ConversionEventHandler : public QObject {
    Q_OBJECT
public:
    explicit ConversionEventHandler(QObject* parent);
    ~ConversionEventHandler() override;

    // Binds the port (throws when it cannot) and starts reception of the
    // datagrams that carry the token.
    void start(std::uint16_t port, const std::string& token);

signals:
    void operate();
    void progressEventRecieved(ProgressEventPtr e);
    void ExportObjectsToWizzardEventRecieved(ExportEvent_ObjectsToWizzardPtr e);
    void ImportObjectsToWizzardEventRecieved(ImportEvent_ObjectsToWizzardPtr e);
    void ReadingDBStructStatusEventRecieved(ReadingDBStructStatusEventPtr e);
    void errorOccurred(QString err);

private:
    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
};

} // namespace MorvaneDMWzd
