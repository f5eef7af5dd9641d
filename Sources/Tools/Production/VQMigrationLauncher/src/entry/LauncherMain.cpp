#include "entry/LauncherMain.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <exception>
#include <memory>

#include <cerrno>
#include <sys/wait.h>

#include "buffers/VQException.h"
#include "entry/BuildInfo.h"
#include "entry/IMigrationLauncher.h"
#include "files/WholeFile.h"
#include "platform/Compat.h"
#include "runtime/errors/MorvaneError.h"
#include "strings/VQEstring.h"
#include "trace/VQETrace.h"

namespace Vqa {

namespace {

// The banner shows the notice as the build was released.
constexpr int kBannerLastYear = 2023;

constexpr const char* kSource = "Migration launcher";

// The last word of a failed run. The trace itself may be what failed (a
// trace file that can no longer be written): its error must not escape the
// handler and turn the exit code into an abort, and it goes to stderr, the
// one place left to say it.
__attribute__((format(printf, 1, 2))) void TraceCritical(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    try {
        Vqe::VQTrace::GetInstance()->Write(Vqe::TraceCritical, kSource, format, args);
    } catch (Vqe::VQException* raised) {
        const std::unique_ptr<Vqe::VQException> error(raised);
        std::fprintf(stderr, "%s: the trace could not be written: %s\n", kSource, error->ErrMsg());
    } catch (...) {
        std::fprintf(stderr, "%s: the trace could not be written: %s\n", kSource,
                     Vqe::CurrentExceptionText().c_str());
    }
    va_end(args);
}

// The launcher says its result only when nothing it started still runs:
// it reaps any child left (normally none, the import script has been
// waited for), instead of pausing a fixed second on every run.
void WaitForChildren()
{
    for (;;) {
        if (::waitpid(-1, nullptr, 0) > 0)
            continue;
        if (errno == EINTR)
            continue;
        return;
    }
}

} // namespace

std::string BannerText(const std::string& timeText)
{
    Vqe::VQEstring banner;
    banner.Format("%s - %s\nTimestamp: %s", GetBuildVersion(kLauncherTitle).c_str(),
                  GetProductText(kBannerLastYear).c_str(), timeText.c_str());
    return banner.str();
}

int LauncherMain(int argc, char** argv)
{
    // The reports, the logs and what the import scripts and their clients
    // write (the table logs whose row counts are read back) are made with no
    // write bit for others, whatever umask the launcher was started under.
    Vqe::KeepOthersFromWriting();
    try {
        const std::string title = GetBuildVersion(kAnalyzerTitle);
        char timeText[256] = {};
        const std::time_t now = std::time(nullptr);
        Vqe::Compat::ctime_s(timeText, sizeof timeText, &now);
        const std::string banner = BannerText(timeText);
        std::fwrite(banner.data(), 1, banner.size(), stdout);
        std::fflush(stdout);

        // The help asked for is the whole answer of a successful run; a
        // command line that cannot be read ends the run as a failure before
        // any launcher reads the missing switches.
        switch (IMigrationLauncher::InitLauncher(argc, argv)) {
        case IMigrationLauncher::Start::Help:
            return 0;
        case IMigrationLauncher::Start::BadCommandLine:
            return 255;
        case IMigrationLauncher::Start::Run:
            break;
        }
        std::shared_ptr<IMigrationLauncher> launcher(IMigrationLauncher::Factory(argc, argv));
        int result = 2;
        if (launcher) {
            result = launcher->Init(Vqe::VQEstring(title.c_str()));
            if (result == 0)
                result = launcher->Make();
            launcher->FinishWork();
        }
        launcher.reset();
        WaitForChildren();
        return result;
    } catch (Vqe::VQException* raised) {
        // The environment library throws its exception as a pointer that the
        // handler owns (every catcher of it relies on that); owned at once,
        // it is freed on every way out of the handler.
        // The trace file may be what could not be opened, and the user
        // reads the screen: the reason goes to both.
        const std::unique_ptr<Vqe::VQException> error(raised);
        std::fprintf(stderr, "ERROR: %s\n", error->ErrMsg());
        TraceCritical("code %d, message %s", error->ErrCode(), error->ErrMsg());
        WaitForChildren();
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ERROR: %s\n", e.what());
        TraceCritical("Exception: %s", e.what());
        WaitForChildren();
        return -1;
    } catch (...) {
        const std::string text = Vqe::CurrentExceptionText();
        std::fprintf(stderr, "ERROR: %s\n", text.c_str());
        TraceCritical("Exception: %s", text.c_str());
        WaitForChildren();
        return -1;
    }
}

} // namespace Vqa
