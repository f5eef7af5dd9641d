// The wizard program itself, started as a user would start it.
#include "testing/WizardTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/syscall.h>

using MorvaneDMWzd::testing::WizardHome;

namespace {

struct WizardRun {
    QProcess::ExitStatus status;
    int code;
    QByteArray trace;
};

// Whether the wizard holds the trace open and its main thread, which opened
// it, has gone on to wait in poll (its event loop): the trace's descriptor
// is then the one its signal handlers write to, and a stop they pass on is
// read from their pipe.
bool tracingAndWaiting(qint64 pid, const QString& trace)
{
    namespace fs = std::filesystem;
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::error_code error;
    const fs::path file = fs::weakly_canonical(trace.toStdString(), error);
    bool open = false;
    for (fs::directory_iterator fd(proc / "fd", error), end; !error && fd != end; fd.increment(error)) {
        std::error_code unread;  // a descriptor closed meanwhile
        open = open || fs::read_symlink(fd->path(), unread) == file;
    }
    long call = -1;
    std::ifstream(proc / "syscall") >> call;
    return open && (call == SYS_poll || call == SYS_ppoll);
}

// Starts MorvaneWzd, waits until it has opened the trace of its project
// folder and waits in its event loop, sends the signal and waits for the
// end.
WizardRun runAndSignal(int signal, const QStringList& args = {})
{
    WizardHome home;
    const QString trace = home.userProjectDir() + "/morvane_db.trc";
    QProcess wizard;
    wizard.setEnvironment(MorvaneDMWzd::testing::wizardEnvironment(home));
    wizard.setProcessChannelMode(QProcess::SeparateChannels);
    wizard.start(MorvaneDMWzd::testing::wizardProgram(), args);
    EXPECT_TRUE(wizard.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!tracingAndWaiting(wizard.processId(), trace) && clock.elapsed() < 30000 &&
           wizard.state() == QProcess::Running)
        QThread::msleep(50);
    EXPECT_TRUE(tracingAndWaiting(wizard.processId(), trace));
    ::kill(static_cast<pid_t>(wizard.processId()), signal);
    EXPECT_TRUE(wizard.waitForFinished(30000));
    QFile file(trace);
    file.open(QIODevice::ReadOnly);
    return {wizard.exitStatus(), wizard.exitCode(), file.readAll()};
}

} // namespace

TEST(WizardProcess, TermAndIntEndAsCancelWithoutSaving)
{
    for (int signal : {SIGTERM, SIGINT}) {
        const WizardRun run = runAndSignal(signal, {"/SKIP_CONVERSION"});
        EXPECT_EQ(run.status, QProcess::NormalExit);
        // The cancel code 1000 reaches the parent as 1000 mod 256.
        EXPECT_EQ(run.code, 232);
        EXPECT_EQ(run.trace, signal == SIGTERM ? "Signal SIGTERM has been caught.\n" : "Signal SIGINT has been caught.\n");
    }
}

TEST(WizardProcess, SegvFailsAfterTheTraceLine)
{
    const WizardRun run = runAndSignal(SIGSEGV);
    // Ended by the signal itself, or by the sanitizer's report of it.
    EXPECT_TRUE(run.status == QProcess::CrashExit || run.code != 0) << run.code;
    EXPECT_NE(run.code, 232);
    EXPECT_TRUE(run.trace.startsWith("Signal SIGSEGV has been caught.\n")) << run.trace.toStdString();
}
