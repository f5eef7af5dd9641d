// The converter's entry point: one run of the single driver, whose result
// becomes the exit status (lifecycle/ExitCodes.h: 0 done, 2 statements of
// scripts left for manual work, 3 an input of files that gave nothing, 255
// a failed step or the usage text, 254 stopped passes); an error that
// escapes the run is logged and gives 1.
#include "driver/Morvane.h"

#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <libxml/parser.h>

#include <signal.h>

#include <exception>
#include <string>

namespace {

// A signal mask is inherited through exec: a converter started from a thread
// that keeps its termination signals blocked (to wait for them itself) would
// never see SIGTERM, and one waiting for a FIFO's writer or a server would
// then end only on SIGKILL. The converter waits for no signal of its own, so
// it takes these as they come; a signal its parent chose to ignore stays
// ignored (a run started in the background keeps ignoring SIGINT).
void UnblockTermination()
{
    sigset_t termination;
    sigemptyset(&termination);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&termination, signal);
    sigprocmask(SIG_UNBLOCK, &termination, nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    UnblockTermination();
    xmlInitParser();
    Morvane* driver = Morvane::GetInstance(argc, argv);
    int status = 0;
    try {
        status = driver->Make();
    } catch (const char* message) {
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "%s", message ? message : "");
        status = 1;
    } catch (const Vqe::U8CString& message) {
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "%s", message.c_str());
        status = 1;
    } catch (const std::exception& error) {
        const std::string text = std::string("Std exception: ") + error.what() + "\n";
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "%s", text.c_str());
        status = 1;
    } catch (...) {
        CLogWrapper::WriteLogF(TRACE_ERROR, nullptr, 0, 0, "Error: %s", Vqe::CurrentExceptionText().c_str());
        CLogWrapper::WriteTrace(CProfilerWrapper::GetWatchPoint("MakeALL"));
        status = 1;
    }
    CLogWrapper::WriteLog("\n");
    driver->Destroy();
    xmlCleanupParser();
    return status;
}
