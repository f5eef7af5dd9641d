// The converter's entry point: one run of the single driver, whose result
// becomes the exit status (lifecycle/ExitCodes.h: 0 done, 2 statements of
// scripts left for manual work, 3 an input of files that gave nothing, 255
// a failed step or the usage text, 254 stopped passes); an error that
// escapes the run is logged and gives 1.
#include "driver/Morvane.h"

#include "files/StagingObserver.h"
#include "files/WholeFile.h"
#include "lifecycle/ExitCodes.h"
#include "output/RunFolder.h"
#include "report/manager/ReportManager.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "runtime/logging/ProfilerWrapper.h"

#include <libxml/parser.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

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

int g_stops[2] = {-1, -1};

extern "C" void NoteStop(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_stops[1], &byte, 1);
    errno = saved;
}

void Say(const std::string& text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

// A run stopped by SIGTERM, SIGINT or SIGHUP writes its report data with
// that end, removes what it had half written (the data files of the tables being exported, files staged beside
// their names) and then ends by the signal as before, so that its parent
// sees how it ended. Its output folder has no run marker then, and the
// launcher refuses it, as after a kill. The handler only wakes a thread of
// its own, which does the removing outside the signal's context; a signal
// the parent chose to ignore stays ignored.
void RemoveHalfWrittenOnStop()
{
    Vqe::SetStagingObserver([](const std::string& temporary, bool staged) {
        if (staged)
            output::RunFolder::Writing(temporary);
        else
            output::RunFolder::Written(temporary);
    });
    if (::pipe2(g_stops, O_CLOEXEC) != 0)
        return;
    std::thread([] {
        unsigned char byte = 0;
        while (::read(g_stops[0], &byte, 1) != 1)
            if (errno != EINTR)
                return;
        const int signal = byte;
        // The report data says that the run was terminated, and where,
        // before the run's half-written files go.
        ReportManager::EndRun(ReportManager::RunEnd::Terminated, signal);
        const std::vector<std::string> removed = output::RunFolder::Abandon();
        std::string text = "\nStopped by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
        text += removed.empty() ? ": no half-written file to remove" : ": removed what was half written:";
        for (const std::string& path : removed)
            text += "\n  " + path;
        Say(text + "\nThe output folder holds no finished run; run the conversion again.\n");
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        ::_exit(128 + signal);
    }).detach();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        if (before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = NoteStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A run started under a careless umask (000) still makes nothing that
    // another user could change before the import reads or runs it.
    Vqe::KeepOthersFromWriting();
    UnblockTermination();
    RemoveHalfWrittenOnStop();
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
    // Whichever way the run ended (a failed step returns early, an error
    // escapes), the report data is written with its end.
    const bool finished =
        status == lifecycle::kExitDone || status == lifecycle::kExitManualWork || status == lifecycle::kExitNothingRead;
    // The exit code the process ends with (a run's -1 is 255).
    ReportManager::EndRun(finished ? ReportManager::RunEnd::Finished : ReportManager::RunEnd::Failed,
                          static_cast<unsigned char>(status));
    driver->Destroy();
    xmlCleanupParser();
    return status;
}
