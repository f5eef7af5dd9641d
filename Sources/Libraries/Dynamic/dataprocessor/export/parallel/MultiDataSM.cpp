#include "parallel/MultiDataSM.h"

#include <boost/statechart/transition.hpp>

namespace MultiExportData {

CMultiDataSM::CMultiDataSM(IMultiDataSMOwner& owner) : m_owner(owner)
{
    initiate();
}

void CMultiDataSM::Destroy()
{
    safely_process_event(EvCancel(ExitOk));
    sc::safe_state_machine<CMultiDataSM, StateIdle>::Destroy();
}

void CMultiDataSM::OnException(const sc::safe_state_machine_exception_thrown& event)
{
    std::string text = "!!ERROR!! something do wrong\n";
    m_owner.WriteLogMessage(text.c_str());
    text += "exception.err_message->" + event.message + "\n";
    m_owner.WriteTrace(text.c_str());
    m_owner.WriteCallStack();
    // Inside the processing that caught the exception: queued, runs next.
    safely_process_event(EvError(std::string()));
}

sc::result StateIdle::react(const EvStart&)
{
    return transit<StateWorking>();
}

sc::result StateIdle::react(const EvStartWithoutWork&)
{
    outermost_context().m_owner.InitWithOutWork();
    return transit<StateDone>();
}

StateWorking::StateWorking(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvInitWork());
}

sc::result StateWorking::react(const EvInitWork&)
{
    CMultiDataSM& m = outermost_context();
    if (m.m_owner.Init()) {
        m.m_workState = WorkInitialised;
        return discard_event();
    }
    m.m_owner.WriteLogMessage("!!ERROR!! session not initilize!");
    return transit<StateDone>();
}

sc::result StateWorking::react(const EvError& event)
{
    CMultiDataSM& m = outermost_context();
    m.m_exitCode = ExitError;
    if (!event.message.empty()) {
        m.m_owner.WriteTrace("CMultiDataSM EvError(Fail): ");
        m.m_owner.WriteTrace(event.message.c_str());
    }
    m.m_owner.ErrorStoped();
    return transit<StateDone>();
}

sc::result StateWorking::react(const sc::exception_thrown& event)
{
    const auto* safe = dynamic_cast<const sc::safe_state_machine_exception_thrown*>(&event);
    outermost_context().OnException(safe ? *safe : sc::safe_state_machine_exception_thrown("unknown"));
    return discard_event();
}

StateStartConvertThreads::StateStartConvertThreads(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStartConvertThreads::react(const EvStartState&)
{
    CMultiDataSM& m = outermost_context();
    if (m.m_workState != WorkInitialised)
        return discard_event();
    m.m_owner.StartConvertThreads();
    return transit<StateStartFetchThread>();
}

StateStartFetchThread::StateStartFetchThread(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStartFetchThread::react(const EvStartState&)
{
    CMultiDataSM& m = outermost_context();
    if (m.m_workState == WorkInitialised || m.m_workState == WorkPaused)
        m.m_owner.StartFetchThread();
    return transit<StateWaitEndWorking>();
}

StateWaitEndWorking::StateWaitEndWorking(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateWaitEndWorking::react(const EvStartState&)
{
    CMultiDataSM& m = outermost_context();
    switch (m.m_workState.load()) {
    case WorkInitialised:
        m.m_serviceStarted = true;
        m.m_owner.StartServiceThread();
        m.m_workState = WorkRunning;
        break;
    case WorkFetchFinished:
        // The fetch ended before this state's own start event ran.
        if (!m.m_serviceStarted) {
            m.m_serviceStarted = true;
            m.m_owner.StartServiceThread();
        }
        break;
    case WorkPaused:
        m.m_workState = WorkRunning;
        break;
    default:
        break;
    }
    return discard_event();
}

sc::result StateWaitEndWorking::react(const EvFinishFetch&)
{
    outermost_context().m_workState = WorkFetchFinished;
    return discard_event();
}

sc::result StateWaitEndWorking::react(const EvPause&)
{
    outermost_context().m_workState = WorkPaused;
    return transit<StateStopedFetchThread>();
}

sc::result StateWaitEndWorking::react(const EvFinishWork&)
{
    CMultiDataSM& m = outermost_context();
    m.m_workState = WorkFinishing;
    m.m_exitCode = ExitOk;
    return transit<StateStopedFetchThread>();
}

sc::result StateWaitEndWorking::react(const EvCancel& event)
{
    CMultiDataSM& m = outermost_context();
    m.m_exitCode = event.code;
    m.m_workState = WorkFinishing;
    return transit<StateStopedFetchThread>();
}

sc::result StatePause::react(const EvResume&)
{
    return transit<StateStartFetchThread>();
}

StateStopedFetchThread::StateStopedFetchThread(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStopedFetchThread::react(const EvStartState&)
{
    CMultiDataSM& m = outermost_context();
    if (m.m_workState == WorkFinishing) {
        m.m_owner.StopFetchThread();
        return transit<StateStopedConvertThreads>();
    }
    if (m.m_workState == WorkPaused) {
        m.m_owner.StopFetchThread();
        return transit<StatePause>();
    }
    return discard_event();
}

StateStopedConvertThreads::StateStopedConvertThreads(my_context context) : my_base(context)
{
    outermost_context().safely_post_event(EvStartState());
}

sc::result StateStopedConvertThreads::react(const EvStartState&)
{
    outermost_context().m_owner.StopConvertThreads();
    return transit<StateDone>();
}

StateDone::StateDone(my_context context) : my_base(context)
{
    outermost_context().m_owner.ExportFinish();
}

} // namespace MultiExportData
