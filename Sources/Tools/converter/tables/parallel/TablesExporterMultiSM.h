// The state machine of a multi-threaded tables export: prepare, start the
// DDL thread, start the download threads and the service thread, wait
// until every download thread has run out of tables, stop them, let the
// DDL thread finish, and finish; an error from any thread stops the run in
// order.
#pragma once

#include "runtime/statechart/SafeStateMachine.h"

#include <boost/mpl/list.hpp>
#include <boost/statechart/custom_reaction.hpp>
#include <boost/statechart/event.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>

#include <atomic>
#include <string>

class CTablesExporterMulti;

namespace TablesExporterMulti {

namespace sc = boost::statechart;

struct EvStart : sc::event<EvStart> {};
struct EvInitWork : sc::event<EvInitWork> {};
struct EvStartState : sc::event<EvStartState> {};
struct EvDownloadNothing : sc::event<EvDownloadNothing> {
    explicit EvDownloadNothing(int thread) : thread(thread) {}
    int thread;
};
struct EvFinishWork : sc::event<EvFinishWork> {};
struct EvError : sc::event<EvError> {
    explicit EvError(std::string text) : text(std::move(text)) {}
    std::string text;
};
struct EvCheckPostEvent : sc::event<EvCheckPostEvent> {};

struct StateIdle;
struct StateWorking;
struct StateStartDDLController;
struct StateStartDownloadThreads;
struct StateWaitEndWork;
struct StateStopedDownloadTreads;
struct StateStopedDDLController;
struct StateDone;

class CTablesExporterMultiSM : public sc::safe_state_machine<CTablesExporterMultiSM, StateIdle> {
public:
    explicit CTablesExporterMultiSM(CTablesExporterMulti& exporter);
    void OnException(const sc::exception_thrown& event);

    CTablesExporterMulti& m_exporter;
    std::atomic<int> m_result{-2};
    int m_threadCount = 0;
};

struct StateIdle : sc::simple_state<StateIdle, CTablesExporterMultiSM> {
    using reactions = sc::custom_reaction<EvStart>;
    sc::result react(const EvStart&);
};

struct StateWorking : sc::state<StateWorking, CTablesExporterMultiSM, StateStartDDLController> {
    using reactions = boost::mpl::list<sc::custom_reaction<EvInitWork>, sc::custom_reaction<EvDownloadNothing>,
                                       sc::custom_reaction<EvError>, sc::custom_reaction<sc::exception_thrown>>;
    explicit StateWorking(my_context context);
    sc::result react(const EvInitWork&);
    sc::result react(const EvDownloadNothing&);
    sc::result react(const EvError&);
    sc::result react(const sc::exception_thrown&);
    std::atomic<int> m_finished{0};
};

struct StateStartDDLController : sc::state<StateStartDDLController, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStartDDLController(my_context context);
    sc::result react(const EvStartState&);
};

struct StateStartDownloadThreads : sc::state<StateStartDownloadThreads, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStartDownloadThreads(my_context context);
    sc::result react(const EvStartState&);
};

struct StateWaitEndWork : sc::state<StateWaitEndWork, StateWorking> {
    using reactions = boost::mpl::list<sc::custom_reaction<EvStartState>, sc::custom_reaction<EvFinishWork>>;
    explicit StateWaitEndWork(my_context context);
    sc::result react(const EvStartState&);
    sc::result react(const EvFinishWork&);
};

struct StateStopedDownloadTreads : sc::state<StateStopedDownloadTreads, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStopedDownloadTreads(my_context context);
    sc::result react(const EvStartState&);
};

struct StateStopedDDLController : sc::state<StateStopedDDLController, StateWorking> {
    using reactions = sc::custom_reaction<EvStartState>;
    explicit StateStopedDDLController(my_context context);
    sc::result react(const EvStartState&);
};

struct StateDone : sc::state<StateDone, CTablesExporterMultiSM> {
    explicit StateDone(my_context context);
};

} // namespace TablesExporterMulti
