// The state machine of one table's parallel pipeline: initialise, start the
// convert, fetch and service threads in that order, pause and resume the
// fetch when the row boxes run out, stop the fetch thread and then the
// convert threads when every row is written or the run is cancelled, and
// finish. The machine does no work itself: each action calls its owner.
#pragma once

#include "runtime/statechart/SafeStateMachine.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/custom_reaction.hpp>
#include <boost/statechart/event.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>

#include <atomic>
#include <string>

namespace MultiExportData {

namespace sc = boost::statechart;

// What the machine's actions call: the pipeline, or a test's recorder.
class IMultiDataSMOwner {
public:
    virtual ~IMultiDataSMOwner() = default;
    virtual bool Init() = 0;
    virtual bool InitWithOutWork() = 0;
    virtual void StartConvertThreads() = 0;
    virtual void StartFetchThread() = 0;
    virtual void StartServiceThread() = 0;
    virtual void StopFetchThread() = 0;
    virtual void StopConvertThreads() = 0;
    virtual int ErrorStoped() = 0;
    virtual void ExportFinish() = 0;
    virtual void WriteLogMessage(const char* text) = 0;
    virtual void WriteTrace(const char* text) = 0;
    virtual void WriteCallStack() = 0;
};

enum ExitCodes : int {
    ExitNotEnded = -2,
    ExitError = -1,
    ExitOk = 0,
};

// Work states, read by the service thread to decide on resume and finish.
enum WorkState : int {
    WorkBuilt = 0,
    WorkInitialised = 1,
    WorkRunning = 2,
    WorkFetchFinished = 3,
    WorkPaused = 4,
    WorkFinishing = 5,
};

struct EvStart : sc::event<EvStart> {};
struct EvStartWithoutWork : sc::event<EvStartWithoutWork> {};
struct EvInitWork : sc::event<EvInitWork> {};
struct EvStartState : sc::event<EvStartState> {};
struct EvPause : sc::event<EvPause> {};
struct EvResume : sc::event<EvResume> {};
struct EvFinishFetch : sc::event<EvFinishFetch> {};
struct EvFinishWork : sc::event<EvFinishWork> {};
// Reacted to by no state: processing it runs what other threads posted.
struct EvCheckPostEvent : sc::event<EvCheckPostEvent> {};
struct EvCancel : sc::event<EvCancel> {
    explicit EvCancel(int code) : code(code) {}
    int code;
};
struct EvError : sc::event<EvError> {
    explicit EvError(std::string message) : message(std::move(message)) {}
    std::string message;
};

struct StateIdle;
struct StateWorking;
struct StateStartConvertThreads;
struct StateStartFetchThread;
struct StateWaitEndWorking;
struct StatePause;
struct StateStopedFetchThread;
struct StateStopedConvertThreads;
struct StateDone;

class CMultiDataSM : public sc::safe_state_machine<CMultiDataSM, StateIdle> {
public:
    explicit CMultiDataSM(IMultiDataSMOwner& owner);
    ~CMultiDataSM() override = default;

    // Cancels a running table, then deletes the machine (now, or at the end
    // of the processing another thread is doing).
    void Destroy() override;
    // The working state's reaction to an exception out of a reaction.
    void OnException(const sc::safe_state_machine_exception_thrown& event);

    int WorkState() const { return m_workState.load(); }
    int ExitCode() const { return m_exitCode.load(); }

    // Written by reactions (one thread at a time), read by the service
    // thread and the owner while other threads process.
    std::atomic<int> m_workState{WorkBuilt};
    std::atomic<int> m_exitCode{ExitNotEnded};
    // Tells the first entry into StateWaitEndWorking (service thread still
    // to start) from one after a resume when the fetch finished first.
    bool m_serviceStarted = false;
    IMultiDataSMOwner& m_owner;
};

struct StateIdle : sc::simple_state<StateIdle, CMultiDataSM> {
    using reactions = boost::mpl::list<sc::custom_reaction<EvStart>, sc::custom_reaction<EvStartWithoutWork>>;
    sc::result react(const EvStart&);
    sc::result react(const EvStartWithoutWork&);
};

struct StateWorking : sc::state<StateWorking, CMultiDataSM, StateStartConvertThreads> {
    using reactions = boost::mpl::list<sc::custom_reaction<EvInitWork>, sc::custom_reaction<EvError>,
                                       sc::custom_reaction<sc::exception_thrown>>;
    explicit StateWorking(my_context context);
    sc::result react(const EvInitWork&);
    sc::result react(const EvError&);
    sc::result react(const sc::exception_thrown&);
};

struct StateStartConvertThreads : sc::state<StateStartConvertThreads, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStartConvertThreads(my_context context);
    sc::result react(const EvStartState&);
};

struct StateStartFetchThread : sc::state<StateStartFetchThread, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStartFetchThread(my_context context);
    sc::result react(const EvStartState&);
};

struct StateWaitEndWorking : sc::state<StateWaitEndWorking, StateWorking> {
    using reactions = boost::mpl::list<sc::custom_reaction<EvStartState>, sc::custom_reaction<EvFinishFetch>,
                                       sc::custom_reaction<EvPause>, sc::custom_reaction<EvFinishWork>,
                                       sc::custom_reaction<EvCancel>>;
    explicit StateWaitEndWorking(my_context context);
    sc::result react(const EvStartState&);
    sc::result react(const EvFinishFetch&);
    sc::result react(const EvPause&);
    sc::result react(const EvFinishWork&);
    sc::result react(const EvCancel&);
};

struct StatePause : sc::simple_state<StatePause, StateWorking> {
    using reactions = sc::custom_reaction<EvResume>;
    sc::result react(const EvResume&);
};

struct StateStopedFetchThread : sc::state<StateStopedFetchThread, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStopedFetchThread(my_context context);
    sc::result react(const EvStartState&);
};

struct StateStopedConvertThreads : sc::state<StateStopedConvertThreads, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStopedConvertThreads(my_context context);
    sc::result react(const EvStartState&);
};

struct StateDone : sc::state<StateDone, CMultiDataSM> {
    explicit StateDone(my_context context);
};

} // namespace MultiExportData
