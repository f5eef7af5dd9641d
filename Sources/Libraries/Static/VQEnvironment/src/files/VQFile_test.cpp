#include "files/VQFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "buffers/VQException.h"
#include "support/TempDir.h"

namespace Vqe {
namespace {

using morvane::testing::TempDir;
using morvane::testing::readFile;
namespace fs = std::filesystem;

// Runs f and returns the code and message of the VQException it raises.
template <class F>
std::pair<int, std::string> Raised(F f) {
    try {
        f();
    } catch (VQException* e) {
        std::unique_ptr<VQException> owned(e);
        return {e->ErrCode(), e->ErrMsg()};
    }
    return {0, ""};
}

TEST(VQFile, OpenCreateAndPositions) {
    TempDir tmp;
    std::string missing = (tmp / "missing").string();
    VQFile f;
    auto [code, msg] = Raised([&] { f.Open(missing.c_str()); });
    EXPECT_EQ(code, -999);
    EXPECT_EQ(msg, "cannot open file: " + missing);
    EXPECT_FALSE(fs::exists(missing));

    std::string path = tmp.write("data", "old contents").string();
    f.Create(path.c_str());
    EXPECT_EQ(f.Size(), 0u);
    EXPECT_STREQ(f.Path(), path.c_str());
    {
        VQFile fresh;
        std::string created = (tmp / "fresh").string();
        fresh.Create(created.c_str());
        struct stat st;
        ASSERT_EQ(stat(created.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(f.Write("0123456789", 10), 10u);
    EXPECT_EQ(f.FilePosition(), 10u);
    EXPECT_EQ(f.GoTo(UINT64_MAX), 10u);
    EXPECT_EQ(f.GoToBegin(), 0u);
    char buf[4];
    EXPECT_EQ(f.Read(buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    EXPECT_EQ(f.Resize(6), 6u);
    EXPECT_EQ(f.FilePosition(), 6u);
    EXPECT_EQ(f.Read(buf, 4), 0u);
    EXPECT_EQ(f.Flush(), 0);
    f.Close();
    EXPECT_STREQ(f.Path(), "");
    EXPECT_EQ(readFile(path), "012345");

    // Read-only files cannot be written through the object.
    bool on = true;
    f.SetOption(VQOPT_BOOL, "ReadOnly", &on);
    f.Open(path.c_str());
    auto [wcode, wmsg] = Raised([&] { f.Write("x", 1); });
    EXPECT_EQ(wcode, -996);
    EXPECT_EQ(wmsg, "cannot write to file: " + path);

    // Failures of a closed object name the empty path.
    VQFile closed;
    EXPECT_EQ(Raised([&] { closed.Size(); }), (std::pair<int, std::string>{-995, "cannot access file: "}));
    EXPECT_EQ(Raised([&] { closed.Read(buf, 1); }).first, -997);
    EXPECT_EQ(Raised([&] { closed.Create((tmp / "no/such/dir").c_str()); }).first, -998);
}

TEST(VQFile, DeleteOnClose) {
    TempDir tmp;
    std::string path = (tmp / "scratch").string();
    VQFile f;
    bool on = true;
    f.SetOption(VQOPT_BOOL, "DeleteOnClose", &on);
    f.Create(path.c_str());
    EXPECT_FALSE(fs::exists(path));
    f.Write("abc", 3);
    f.GoToBegin();
    char buf[3];
    EXPECT_EQ(f.Read(buf, 3), 3u);

    // A failed creation removes no name.
    std::string dir = (tmp / "sub").string();
    fs::create_directory(dir);
    std::string keep = tmp.write("sub/keep", "k").string();
    chmod(dir.c_str(), 0500);
    if (geteuid() != 0) {
        EXPECT_EQ(Raised([&] { f.Create((dir + "/new").c_str()); }).first, -998);
        EXPECT_TRUE(fs::exists(keep));
    }
    chmod(dir.c_str(), 0700);
}

TEST(VQFile, AdoptsDescriptors) {
    TempDir tmp;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    VQFile w;
    w.CreateFromHandle(fds[1], "pipe");
    EXPECT_STREQ(w.Path(), "pipe");
    w.Write("hi", 2);
    w.Close();
    char buf[2];
    EXPECT_EQ(read(fds[0], buf, 2), 2);
    close(fds[0]);
}

// A file-size limit turns the second half of a write into an error: the
// object must raise instead of returning the short count.
TEST(VQFile, WriteThatCannotCompleteRaises) {
    TempDir tmp;
    std::string path = (tmp / "limited").string();
    VQFile f;
    f.Create(path.c_str());
    signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    lim.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
    auto [code, msg] = Raised([&] { f.Write("01234567890123456789", 20); });
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(code, -996);
    EXPECT_EQ(msg, "cannot write to file: " + path);
}

// Signals that interrupt a large write into a pipe leave short counts; the
// object continues them until every byte is through.
TEST(VQFile, ShortWritesAreContinued) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const size_t total = 8 << 20;
    size_t received = 0;
    std::thread reader([&] {
        char buf[4096];
        ssize_t n;
        for (;;) {
            n = read(fds[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            received += size_t(n);
            usleep(10);
        }
    });
    struct sigaction sa {};
    sa.sa_handler = [](int) {};
    sigaction(SIGALRM, &sa, nullptr);  // no SA_RESTART: writes come back short
    itimerval every{{0, 500}, {0, 500}};
    setitimer(ITIMER_REAL, &every, nullptr);
    std::string data(total, 'x');
    VQFile w;
    w.CreateFromHandle(fds[1], "pipe");
    uint64_t written = w.Write(data.data(), data.size());
    itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    w.Close();
    reader.join();
    close(fds[0]);
    EXPECT_EQ(written, total);
    EXPECT_EQ(received, total);
}

// A write blocked on a full pipe that a signal interrupts before any byte
// is through fails with EINTR; the object writes again instead of raising.
std::atomic<int> g_alarms{0};

TEST(VQFile, WriteContinuesAfterEintr) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Fill the pipe, so that the next write blocks whole (it is shorter than
    // PIPE_BUF, so nothing of it goes through before there is room).
    ASSERT_EQ(fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    std::string chunk(4096, 'f');
    size_t filled = 0;
    for (ssize_t n; (n = write(fds[1], chunk.data(), chunk.size())) > 0;)
        filled += size_t(n);
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(fcntl(fds[1], F_SETFL, 0), 0);

    g_alarms = 0;
    struct sigaction sa {};
    sa.sa_handler = [](int) { ++g_alarms; };
    struct sigaction old {};
    sigaction(SIGALRM, &sa, &old);  // no SA_RESTART: the blocked write fails with EINTR
    std::string received;
    std::thread reader([&] {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &alarm, nullptr);  // the writer's thread takes the signal
        while (g_alarms == 0)
            usleep(1000);
        usleep(20000);
        char buf[4096];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
            received.append(buf, size_t(n));
    });
    itimerval once{{0, 0}, {0, 50000}};
    setitimer(ITIMER_REAL, &once, nullptr);
    const std::string tail(100, 't');
    VQFile w;
    w.CreateFromHandle(fds[1], "pipe");
    uint64_t written = w.Write(tail.data(), tail.size());
    w.Close();
    reader.join();
    close(fds[0]);
    sigaction(SIGALRM, &old, nullptr);
    EXPECT_GE(g_alarms.load(), 1);
    EXPECT_EQ(written, tail.size());
    ASSERT_EQ(received.size(), filled + tail.size());
    EXPECT_EQ(received.substr(filled), tail);
}

} // namespace
} // namespace Vqe
