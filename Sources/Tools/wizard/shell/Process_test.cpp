// The wizard program itself, started as a user would start it.
#include "testing/WizardTestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using MorvaneDMWzd::testing::WizardHome;

namespace {

struct WizardRun {
    QProcess::ExitStatus status;
    int code;
    QByteArray trace;
};

// Starts MorvaneWzd, waits until it has opened the trace of its project
// folder, sends the signal and waits for the end.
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
    while (!QFile::exists(trace) && clock.elapsed() < 30000 && wizard.state() == QProcess::Running)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(trace));
    QThread::msleep(300);  // the event loop runs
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
