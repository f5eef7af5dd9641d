/*
 * Carries a child's events from the socket to Qt signals in two hops. Worker's constructor sets up
 * a receiver with four creators and four handlers, and doWork loops on receive, in the course of
 * which a handler turns a decoded event into a signal of the worker. ConversionEventHandler runs
 * that worker in a thread of its own and passes its signals on in the thread the relay itself
 * lives in. The stop flag is the one piece of state both threads touch directly; everything else
 * crosses as queued signals.
 */
#include "runs/EventReception.h"

#include <QRandomGenerator>

#include <boost/system/system_error.hpp>

#include <exception>

namespace MorvaneDMWzd {

void registerEventMetaTypes()
{
    qRegisterMetaType<ProgressEventPtr>("ProgressEventPtr");
    qRegisterMetaType<ExportEvent_ObjectsToWizzardPtr>("ExportEvent_ObjectsToWizzardPtr");
    qRegisterMetaType<ImportEvent_ObjectsToWizzardPtr>("ImportEvent_ObjectsToWizzardPtr");
    qRegisterMetaType<ReadingDBStructStatusEventPtr>("ReadingDBStructStatusEventPtr");
}

void ProgressEventHandler::handle(const std::shared_ptr<IEvent>& event)
{
    // The cast gives null for an event of another class, and then nothing is emitted. The signal's
    // shared pointer keeps the event alive until a queued receiver has run.
    if (auto e = std::dynamic_pointer_cast<ProgressEvent>(event))
        emit onProgressEventRecieved(e);
}

void ReadingDBStructStatusEventHandler::handle(const std::shared_ptr<IEvent>& event)
{
    if (auto e = std::dynamic_pointer_cast<ReadingDBStructStatusEvent>(event))
        emit onReadingDBStructStatusEventRecieved(e);
}

void ExportEventHandler_ObjectsToWizzard::handle(const std::shared_ptr<IEvent>& event)
{
    if (auto e = std::dynamic_pointer_cast<ExportEvent_ObjectsToWizzard>(event))
        emit onObjectsToWizzardEventRecieved(e);
}

void ImportEventHandler_ObjectsToWizzard::handle(const std::shared_ptr<IEvent>& event)
{
    if (auto e = std::dynamic_pointer_cast<ImportEvent_ObjectsToWizzard>(event))
        emit onObjectsToWizzardEventRecieved(e);
}

std::string newEventToken()
{
    // Four words of 32 bits give 128 random bits. Each word is written high digit first in eight
    // steps with leading zeros kept, so 0x1f becomes 0000001f and the token is 32 digits long
    // whatever the values.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    std::string token;
    static const char kHex[] = "0123456789abcdef";
    for (quint32 word : words)
        for (int shift = 28; shift >= 0; shift -= 4)
            token += kHex[(word >> shift) & 0xF];
    return token;
}

Worker::Worker(std::uint16_t port, const std::string& token, QObject* parent)
    : QObject(parent), m_receiver(port, token)
{
    registerEventMetaTypes();
    m_receiver.registerEventCreator(std::make_shared<ProgressEventCreator>());
    m_receiver.registerEventCreator(std::make_shared<ExportEventCreator_ObjectsToWizzard>());
    m_receiver.registerEventCreator(std::make_shared<ReadingDBStructStatusEventCreator>());
    m_receiver.registerEventCreator(std::make_shared<ImportEventCreator_ObjectsToWizzard>());

    // As children of the worker the handlers move along when it changes threads, so their signals
    // reach it by a direct call.
    auto progress = std::make_shared<ProgressEventHandler>(this);
    auto exportReport = std::make_shared<ExportEventHandler_ObjectsToWizzard>(this);
    auto reading = std::make_shared<ReadingDBStructStatusEventHandler>(this);
    auto importReport = std::make_shared<ImportEventHandler_ObjectsToWizzard>(this);
    connect(progress.get(), &ProgressEventHandler::onProgressEventRecieved, this, &Worker::progressEventRecieved);
    connect(exportReport.get(), &ExportEventHandler_ObjectsToWizzard::onObjectsToWizzardEventRecieved, this,
            &Worker::ExportObjectsToWizzardEventRecieved);
    connect(reading.get(), &ReadingDBStructStatusEventHandler::onReadingDBStructStatusEventRecieved, this,
            &Worker::ReadingDBStructStatusEventRecieved);
    connect(importReport.get(), &ImportEventHandler_ObjectsToWizzard::onObjectsToWizzardEventRecieved, this,
            &Worker::ImportObjectsToWizzardEventRecieved);
    m_receiver.registerEventHandler(progress);
    m_receiver.registerEventHandler(exportReport);
    m_receiver.registerEventHandler(reading);
    m_receiver.registerEventHandler(importReport);
}

Worker::~Worker()
{
    // doWork shuts the receiver down when it ends; this call covers a worker whose loop was not
    // run.
    m_receiver.shutdown();
}

void Worker::doWork()
{
    // The flag is looked at between two receives, so on a quiet channel a stop takes up to
    // kReceiveTimeoutMs to be noticed.
    while (!m_stop.load()) {
        try {
            m_receiver.receive(kReceiveTimeoutMs);
        } catch (const boost::system::system_error& error) {
            // The socket itself failed: nothing more can arrive on it.
            emit errorOccurred(QString::fromLocal8Bit(error.what()));
            break;
        } catch (const std::exception& error) {
            // system_error derives from std::exception, so its clause has to stand first.
            // Otherwise a dead socket would end up here and be reported over and over.
            emit errorOccurred(QString::fromUtf8(error.what()));
        }
    }
    m_receiver.shutdown();
}

void Worker::stopWork()
{
    // Called directly from the other thread: a queued call would wait behind doWork, which keeps
    // the worker's event loop busy.
    m_stop.exchange(true);
}

ConversionEventHandler::ConversionEventHandler(QObject* parent) : QObject(parent) {}

ConversionEventHandler::~ConversionEventHandler()
{
    // Null when start was not called or threw. The wait must come before the QObject part deletes
    // the QThread, because destroying a running QThread aborts the program.
    if (m_thread) {
        if (m_worker)
            m_worker->stopWork();
        m_thread->quit();
        m_thread->wait();
    }
}

void ConversionEventHandler::start(std::uint16_t port, const std::string& token)
{
    // Bound first: a port taken in between fails here, before any thread.
    auto* worker = new Worker(port, token);
    m_thread = new QThread(this);
    m_worker = worker;
    // Qt refuses to move an object that has a parent, so the worker was created without one and is
    // deleted through finished instead.
    worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(this, &ConversionEventHandler::operate, worker, &Worker::doWork);
    connect(worker, &Worker::progressEventRecieved, this, &ConversionEventHandler::progressEventRecieved);
    connect(worker, &Worker::ExportObjectsToWizzardEventRecieved, this,
            &ConversionEventHandler::ExportObjectsToWizzardEventRecieved);
    connect(worker, &Worker::ImportObjectsToWizzardEventRecieved, this,
            &ConversionEventHandler::ImportObjectsToWizzardEventRecieved);
    connect(worker, &Worker::ReadingDBStructStatusEventRecieved, this,
            &ConversionEventHandler::ReadingDBStructStatusEventRecieved);
    connect(worker, &Worker::errorOccurred, this, &ConversionEventHandler::errorOccurred);
    m_thread->start(QThread::InheritPriority);
    // A signal, so that doWork is queued to the worker's thread; a plain call would block the
    // caller in the receive loop.
    emit operate();
}

} // namespace MorvaneDMWzd
