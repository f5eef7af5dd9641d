// The pipeline's state machine over a recording owner: the start, pause,
// resume, finish, cancel and error roads as tables of event sequences,
// exceptions out of reactions, and the safe machine's delivery of events
// from other threads and its deferred deletion.
#include "parallel/MultiDataSM.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace MultiExportData;

namespace {

struct Owner : IMultiDataSMOwner {
    bool initResult = true;
    std::map<std::string, int> calls;
    std::vector<std::string> order;
    std::string log, trace;
    std::function<void(const std::string&)> hook;

    void Call(const std::string& name)
    {
        ++calls[name];
        order.push_back(name);
        if (hook)
            hook(name);
    }
    bool Init() override { Call("Init"); return initResult; }
    bool InitWithOutWork() override { Call("InitWithOutWork"); return true; }
    void StartConvertThreads() override { Call("StartConvertThreads"); }
    void StartFetchThread() override { Call("StartFetchThread"); }
    void StartServiceThread() override { Call("StartServiceThread"); }
    void StopFetchThread() override { Call("StopFetchThread"); }
    void StopConvertThreads() override { Call("StopConvertThreads"); }
    int ErrorStoped() override { Call("ErrorStoped"); return 0; }
    void ExportFinish() override { Call("ExportFinish"); }
    void WriteLogMessage(const char* text) override { log += text; }
    void WriteTrace(const char* text) override { trace += text; }
    void WriteCallStack() override { Call("WriteCallStack"); }
};

// Sends one step of a sequence: processed like the service thread does, or
// posted like a worker and then run by a do-nothing processing.
void Send(CMultiDataSM& m, const std::string& step)
{
    if (step == "Start") m.safely_process_event(EvStart());
    else if (step == "StartWithoutWork") m.safely_process_event(EvStartWithoutWork());
    else if (step == "FinishFetch") { m.safely_post_event(EvFinishFetch()); m.safely_process_event(EvCheckPostEvent()); }
    else if (step == "Pause") { m.safely_post_event(EvPause()); m.safely_process_event(EvCheckPostEvent()); }
    else if (step == "Resume") m.safely_process_event(EvResume());
    else if (step == "FinishWork") m.safely_process_event(EvFinishWork());
    else if (step == "Cancel") m.safely_process_event(EvCancel(0));
    else if (step == "Error") { m.safely_post_event(EvError("boom\n")); m.safely_process_event(EvCheckPostEvent()); }
    else if (step == "ErrorEmpty") { m.safely_post_event(EvError("")); m.safely_process_event(EvCheckPostEvent()); }
    else FAIL() << step;
}

} // namespace

TEST(MultiDataSM, EventSequences)
{
    struct Case {
        const char* name;
        bool initOk;
        std::vector<std::string> steps;
        int exitCode;
        int workState;
        std::map<std::string, int> calls;  // counts that must match (others unchecked)
    };
    const Case cases[] = {
        {"full run", true, {"Start", "FinishFetch", "FinishWork"}, 0, 5,
         {{"Init", 1}, {"StartConvertThreads", 1}, {"StartFetchThread", 1}, {"StartServiceThread", 1},
          {"StopFetchThread", 1}, {"StopConvertThreads", 1}, {"ExportFinish", 1}, {"ErrorStoped", 0}}},
        {"init fails", false, {"Start", "FinishFetch", "FinishWork"}, -2, 0,
         {{"Init", 1}, {"StartConvertThreads", 0}, {"StartFetchThread", 0}, {"ExportFinish", 1}}},
        {"without work", true, {"StartWithoutWork", "Error", "Cancel"}, -2, 0,
         {{"InitWithOutWork", 1}, {"ExportFinish", 1}, {"StartConvertThreads", 0}, {"ErrorStoped", 0}}},
        {"error", true, {"Start", "Error", "Error", "Cancel", "Pause", "FinishFetch"}, -1, 2,
         {{"ErrorStoped", 1}, {"ExportFinish", 1}, {"StopFetchThread", 0}}},
        {"empty error", true, {"Start", "ErrorEmpty"}, -1, 2, {{"ErrorStoped", 1}, {"ExportFinish", 1}}},
        {"two pauses", true, {"Start", "Pause", "Resume", "Pause", "Resume", "FinishFetch", "FinishWork"}, 0, 5,
         {{"StartServiceThread", 1}, {"StartFetchThread", 3}, {"StopFetchThread", 3}, {"ExportFinish", 1}}},
        {"cancel in pause dropped", true, {"Start", "Pause", "Cancel"}, -2, 4,
         {{"StopFetchThread", 1}, {"ExportFinish", 0}}},
        {"resume outside pause dropped", true, {"Start", "Resume", "FinishFetch", "FinishWork"}, 0, 5,
         {{"StartFetchThread", 1}, {"ExportFinish", 1}}},
        {"cancel while working", true, {"Start", "Cancel", "FinishWork"}, 0, 5,
         {{"StopFetchThread", 1}, {"StopConvertThreads", 1}, {"ExportFinish", 1}}},
        {"finish work before fetch end", true, {"Start", "FinishWork", "Error"}, 0, 5, {{"ErrorStoped", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        owner.initResult = c.initOk;
        auto* m = new CMultiDataSM(owner);
        for (const std::string& step : c.steps)
            Send(*m, step);
        EXPECT_EQ(c.exitCode, m->ExitCode());
        EXPECT_EQ(c.workState, m->WorkState());
        for (const auto& [name, count] : c.calls)
            EXPECT_EQ(count, owner.calls[name]) << name;
        if (!c.initOk) {
            EXPECT_EQ("!!ERROR!! session not initilize!", owner.log);
        }
        if (std::string(c.name) == "error") {
            EXPECT_EQ("CMultiDataSM EvError(Fail): boom\n", owner.trace);
        }
        if (std::string(c.name) == "empty error") {
            EXPECT_EQ("", owner.trace);
        }
        m->Destroy();
    }
}

TEST(MultiDataSM, FullRunOrderAndFetchFinishingFirst)
{
    Owner owner;
    auto* m = new CMultiDataSM(owner);
    m->safely_process_event(EvStart());
    const std::vector<std::string> start = {"Init", "StartConvertThreads", "StartFetchThread", "StartServiceThread"};
    EXPECT_EQ(start, owner.order);
    m->Destroy();

    // The fetch thread ends before the wait state's own start event runs:
    // the service thread is still started, once.
    Owner early;
    CMultiDataSM* machine = nullptr;
    early.hook = [&](const std::string& name) {
        if (name == "StartFetchThread")
            machine->safely_post_event(EvFinishFetch());
    };
    machine = new CMultiDataSM(early);
    machine->safely_process_event(EvStart());
    EXPECT_EQ(1, early.calls["StartServiceThread"]);
    EXPECT_EQ(3, machine->WorkState());
    machine->safely_process_event(EvFinishWork());
    EXPECT_EQ(0, machine->ExitCode());
    EXPECT_EQ(1, early.calls["ExportFinish"]);
    machine->Destroy();
}

TEST(MultiDataSM, ExceptionInReactionEndsWithError)
{
    for (bool standard : {true, false}) {
        Owner owner;
        owner.hook = [standard](const std::string& name) {
            if (name == "StartFetchThread") {
                if (standard)
                    throw std::runtime_error("no thread");
                throw 7;
            }
        };
        auto* m = new CMultiDataSM(owner);
        m->safely_process_event(EvStart());
        EXPECT_EQ(-1, m->ExitCode());
        EXPECT_EQ("!!ERROR!! something do wrong\n", owner.log);
        EXPECT_EQ(std::string("!!ERROR!! something do wrong\nexception.err_message->") + (standard ? "no thread" : "error code 7") + "\n",
                  owner.trace);
        EXPECT_EQ(1, owner.calls["WriteCallStack"]);
        EXPECT_EQ(1, owner.calls["ErrorStoped"]);
        EXPECT_EQ(1, owner.calls["ExportFinish"]);
        m->Destroy();
    }
}

TEST(MultiDataSM, ExceptionDuringTransitionTerminatesAndRethrows)
{
    Owner owner;
    owner.hook = [](const std::string& name) {
        if (name == "ExportFinish")
            throw std::runtime_error("finish failed");
    };
    auto* m = new CMultiDataSM(owner);
    m->safely_process_event(EvStart());
    m->safely_post_event(EvFinishFetch());
    EXPECT_THROW(m->safely_process_event(EvFinishWork()), std::runtime_error);
    EXPECT_TRUE(m->terminated());
    // Dropped; the processing flag is clear, so this processes at once.
    m->safely_process_event(EvFinishFetch());
    m->Destroy();
}

TEST(MultiDataSM, EventsFromAnotherThreadRunInsideTheProcessing)
{
    Owner owner;
    std::atomic<bool> inside{false}, sent{false};
    CMultiDataSM* m = nullptr;
    owner.hook = [&](const std::string& name) {
        if (name != "StartServiceThread")
            return;
        inside = true;
        while (!sent)
            std::this_thread::yield();
    };
    m = new CMultiDataSM(owner);
    std::thread other([&] {
        while (!inside)
            std::this_thread::yield();
        // Queued behind the running processing: returns at once.
        m->safely_process_event(EvFinishFetch());
        m->safely_process_event(EvFinishWork());
        sent = true;
    });
    m->safely_process_event(EvStart());
    other.join();
    // Both ran on this thread, in arrival order, before it returned.
    EXPECT_EQ(0, m->ExitCode());
    EXPECT_EQ(1, owner.calls["ExportFinish"]);
    m->Destroy();
}

TEST(MultiDataSM, DestroyDuringProcessingDeletesAtItsEnd)
{
    // The owner is woken inside the processing that finishes the run and
    // destroys the machine at once; the processing thread deletes it.
    Owner owner;
    std::atomic<bool> finishing{false}, destroyed{false};
    CMultiDataSM* m = nullptr;
    owner.hook = [&](const std::string& name) {
        if (name != "ExportFinish")
            return;
        finishing = true;
        while (!destroyed)
            std::this_thread::yield();
    };
    m = new CMultiDataSM(owner);
    m->safely_process_event(EvStart());
    m->safely_post_event(EvFinishFetch());
    std::thread service([&] { m->safely_process_event(EvFinishWork()); });
    while (!finishing)
        std::this_thread::yield();
    EXPECT_EQ(0, m->ExitCode());
    m->Destroy();  // returns at once
    destroyed = true;
    service.join();  // the service thread deleted it (ASan would see a leak or a use after free)
}
