/*
 * Checks the log sink against real files and captured standard streams, driving it directly or
 * through two logging facades: the converter's own and one in a shared library loaded at run time.
 * Attach() makes one sink and hands it to both facades, and TearDown() takes it back, since the
 * facades outlive a test. Some tests read the files while the sink is still open, which works
 * because it flushes each write. A capture of standard output must be ended before the next one
 * begins.
 */
#include "sinks/Log.h"
#include "sinks/LoggedErrors.h"

#include "runtime/logging/LogWrapper.h"
#include "support/TempDir.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using morvane::testing::readFile;
using morvane::testing::TempDir;

// The facade of a library built like a deliverable, loaded with local
// symbols so that it keeps a facade state of its own.
struct OtherDeliverable {
    void* handle = nullptr;
    void (*attach)(const std::shared_ptr<ILog>*) = nullptr;
    void (*write)(int, const char*) = nullptr;

    // Leaves the pointers null when the library or a symbol is not found; ok() tells, so nothing
    // may be called through them before it has been asked.
    OtherDeliverable()
    {
        const std::string path = std::string(MORVANE_BIN_DIR) + "/libLogFacadeFixture.so";
        handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        attach = reinterpret_cast<decltype(attach)>(dlsym(handle, "FixtureAttach"));
        write = reinterpret_cast<decltype(write)>(dlsym(handle, "FixtureWrite"));
    }
    bool ok() const { return attach && write; }
};

// Loads the library on first use and keeps it for the whole test process, so its facade state
// carries over from test to test.
OtherDeliverable& Library()
{
    static OtherDeliverable library;
    return library;
}

// The values cross to the library as plain ints, so their order must match what FixtureWrite
// expects.
enum Op { kWriteLog, kWriteLogScreen, kWriteLogFile, kWriteTrace, kWriteProfile, kWriteTraceF, kSetLog };

// The converter's own facade, operation for operation like the library's.
void ConverterWrite(int op, const char* text)
{
    switch (op) {
    case kWriteLog: CLogWrapper::WriteLog(text); break;
    case kWriteLogScreen: CLogWrapper::WriteLogScreen(text); break;
    case kWriteLogFile: CLogWrapper::WriteLogFile(text); break;
    case kWriteTrace: CLogWrapper::WriteTrace(text); break;
    case kWriteProfile: CLogWrapper::WriteProfile(text); break;
    case kWriteTraceF: CLogWrapper::WriteTraceF("%s", text); break;
    case kSetLog: CLogWrapper::SetLog(*text == '1'); break;
    }
}

class LogSinkTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, which may write through the library.
    void SetUp() override { ASSERT_TRUE(Library().ok()) << dlerror(); }
    void TearDown() override
    {
        CLogWrapper::Init(nullptr);
        Library().attach(nullptr);
    }

    // An empty trace name switches trace mode off. The library takes the address of a
    // shared_ptr<ILog>, so the sink is first converted: a pointer to the shared_ptr<CLog> would be
    // a different type.
    std::shared_ptr<CLog> Attach(bool trace, bool profile)
    {
        auto sink = std::make_shared<CLog>(Vqe::U8CString(dir.path().string()), "run.log",
                                           trace ? "run.trc" : "", profile, 3);
        const std::shared_ptr<ILog> asLog = sink;
        CLogWrapper::Init(asLog);
        Library().attach(&asLog);
        return sink;
    }

    std::string Log() const { return readFile(dir / "run.log"); }
    std::string Trace() const { return readFile(dir / "run.trc"); }

    TempDir dir;
};

// Every operation of the routing table, alternating between the two
// facades, with the switches in each combination that changes a route.
TEST_F(LogSinkTest, RoutingTableThroughTwoDeliverablesFacades)
{
    struct Case {
        bool trace, profile;
        std::string screen, log, trace_;
    };
    // Even entries go through the converter's facade and odd ones through the library's. Logging
    // is switched off by entry 6 and on again by entry 13, so one facade undoes what the other
    // did, and the texts L2 to X2 must appear nowhere.
    const std::vector<std::pair<int, std::string> > script = {
        {kWriteLog, "L1 "},        {kWriteLogScreen, "S1 "}, {kWriteLogFile, "F1 "},   {kWriteTrace, "T1 "},
        {kWriteProfile, "P1 "},    {kWriteTraceF, "X1 "},    {kSetLog, "0"},           {kWriteLog, "L2 "},
        {kWriteLogScreen, "S2 "},  {kWriteLogFile, "F2 "},   {kWriteTrace, "T2 "},     {kWriteProfile, "P2 "},
        {kWriteTraceF, "X2 "},     {kSetLog, "1"},           {kWriteLog, "L3\n"},      {kWriteTraceF, "X3 is a longer text"},
    };
    // With trace on, L1 reaches all three outputs, S1 the screen alone and F1 the log and the
    // trace. P1 needs trace and profile both, so it appears in the first case only.
    const std::vector<Case> cases = {
        {true, true, "L1 S1 L3\n", "L1 F1 L3\n", "L1 F1 T1 P1 X1 L3\nX3 is a longer text"},
        {true, false, "L1 S1 L3\n", "L1 F1 L3\n", "L1 F1 T1 X1 L3\nX3 is a longer text"},
        {false, true, "L1 S1 L3\n", "L1 F1 L3\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("trace ") + (c.trace ? "on" : "off") + ", profile " + (c.profile ? "on" : "off"));
        // Removes the trace file of the case before, so that the existence check below speaks of
        // this sink.
        std::filesystem::remove(dir / "run.trc");
        auto sink = Attach(c.trace, c.profile);
        testing::internal::CaptureStdout();
        for (std::size_t i = 0; i < script.size(); ++i) {
            if (i % 2 == 0)
                ConverterWrite(script[i].first, script[i].second.c_str());
            else
                Library().write(script[i].first, script[i].second.c_str());
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.screen);
        EXPECT_EQ(Log(), c.log);
        EXPECT_EQ(std::filesystem::exists(dir / "run.trc"), c.trace);
        if (c.trace) {
            EXPECT_EQ(Trace(), c.trace_);
        }
        // Called by hand to detach this case's sink before the next one opens the same files.
        TearDown();
    }
}

TEST_F(LogSinkTest, FilesArePlacedInTheFolderAndTruncated)
{
    const std::filesystem::path deep = dir / "a" / "b" / "c";
    std::filesystem::create_directories(dir / "abs");
    const std::string absolute = (dir / "abs" / "x.log").string();
    {
        // The unnamed stream is closed at the end of the statement, so the old text is on disk
        // before the sink truncates the file.
        std::ofstream(absolute) << "old text that must go";
        CLog sink(Vqe::U8CString(deep.string()), Vqe::U8CString(absolute), "t.trc", false, 0);
        sink.WriteLogFile("new");
        EXPECT_EQ(sink.GetLogFilePath(), absolute);
        EXPECT_EQ(sink.GetTraceFilePath(), deep / "t.trc");
    }
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_EQ(readFile(absolute), "new");
    EXPECT_EQ(readFile(deep / "t.trc"), "new");
    {
        std::ofstream(deep / "t.trc") << "old trace";
        CLog sink(Vqe::U8CString(deep.string()), "rel.log", "t.trc", false, 0);
    }
    EXPECT_EQ(readFile(deep / "rel.log"), "");
    EXPECT_EQ(readFile(deep / "t.trc"), "");
}

// Without a folder nothing is created, and relative names are relative to
// the working folder.
TEST_F(LogSinkTest, NoFolderMeansTheWorkingFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        CLog sink("", "here.log", "here.trc", false, 0);
        sink.WriteLogFile("x");
    }
    // The files were opened inside the temporary folder; the working folder belongs to the whole
    // process, so it is put back for the tests that follow.
    std::filesystem::current_path(before);
    EXPECT_EQ(readFile(dir / "here.log"), "x");
    EXPECT_EQ(readFile(dir / "here.trc"), "x");
}

TEST_F(LogSinkTest, SwitchesAndTraceModeWithoutAFile)
{
    CLog sink(Vqe::U8CString(dir.path().string()), "run.log", "", true, 7);
    EXPECT_EQ(sink.GetTraceLevel(), 7);
    // Turns the flag on with no trace file open: the three trace texts go nowhere, and f still
    // reaches the log.
    sink.SetTraceMode(true);
    sink.WriteTrace("t");
    sink.WriteTraceF("%d", 1);
    sink.WriteProfile("p");
    sink.WriteLogFile("f");
    EXPECT_FALSE(std::filesystem::exists(dir / "run.trc"));
    EXPECT_EQ(Log(), "f");
}

TEST_F(LogSinkTest, FormattedTracesOfEveryLengthAreWrittenWhole)
{
    CLog sink(Vqe::U8CString(dir.path().string()), "run.log", "run.trc", false, 0);
    std::string expected;
    // The brackets add two characters, so the lengths run 2, 3, 21, 22, 23, 41 and on. 21
    // overflows the first buffer of 20 and 41 the second of 40; 70002 needs twelve doublings, to
    // 81920. Each length gets a different letter, so text left from another round would show.
    for (std::size_t length : {0u, 1u, 19u, 20u, 21u, 39u, 40u, 41u, 1000u, 70000u}) {
        const std::string text(length, static_cast<char>('a' + length % 26));
        sink.WriteTraceF("<%s>", text.c_str());
        expected += "<" + text + ">";
    }
    sink.WriteTraceF("%d%%|%s|%5.2f", -12, "x", 3.14159);
    expected += "-12%|x| 3.14";
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(Log(), "");
}

TEST_F(LogSinkTest, NullTextWritesNothingAndTheFilesStayUsable)
{
    CLog sink(Vqe::U8CString(dir.path().string()), "run.log", "run.trc", true, 0);
    testing::internal::CaptureStdout();
    // A null must neither crash nor mark a stream as failed: the last text still has to reach all
    // three outputs.
    sink.WriteLog(nullptr);
    sink.WriteLogScreen(nullptr);
    sink.WriteLogFile(nullptr);
    sink.WriteTrace(nullptr);
    sink.WriteProfile(nullptr);
    sink.WriteTraceF(nullptr);
    sink.WriteLog("after");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "after");
    EXPECT_EQ(Log(), "after");
    EXPECT_EQ(Trace(), "after");
}

TEST_F(LogSinkTest, FilesThatCannotBeOpenedAreSaidAndTheRestWorks)
{
    // A folder of that name makes opening the file fail. The trace file is then not tried, so
    // run.trc must not exist, while the screen goes on working.
    std::filesystem::create_directories(dir / "run.log");
    {
        testing::internal::CaptureStdout();
        CLog sink(Vqe::U8CString(dir.path().string()), "run.log", "run.trc", false, 0);
        sink.WriteLog("screen");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nError: unable to create log file.screen");
        EXPECT_FALSE(std::filesystem::exists(dir / "run.trc"));
    }
    std::filesystem::create_directories(dir / "t.trc");
    testing::internal::CaptureStdout();
    CLog sink(Vqe::U8CString(dir.path().string()), "ok.log", "t.trc", false, 0);
    sink.WriteLogFile("kept");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n\nError: unable to create trace file.");
    EXPECT_EQ(readFile(dir / "ok.log"), "kept");
}

TEST_F(LogSinkTest, AFailedWriteIsSaidOnceOnStandardError)
{
    // On Linux /dev/full opens normally and fails each write for lack of space. The first write
    // leaves the stream in its error state, and the second text is dropped before it is written,
    // so one message is expected.
    CLog sink("", "/dev/full", "", false, 0);
    testing::internal::CaptureStderr();
    sink.WriteLogFile("lost");
    sink.WriteLogFile("lost again");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "\nError: writing to /dev/full failed; it takes no more text.\n");
}

TEST_F(LogSinkTest, AFolderThatCannotBeMadeThrows)
{
    std::ofstream(dir / "plain") << "a file, not a folder";
    EXPECT_THROW(CLog(Vqe::U8CString((dir / "plain" / "sub").string()), "x.log", "", false, 0),
                 std::filesystem::filesystem_error);
}

// The compound writes go through the virtual slots, so a derived sink that
// replaces one of them changes what the others do.
TEST_F(LogSinkTest, CompoundWritesUseTheVirtualSlots)
{
    // WriteLog of the base calls the screen override, then the base's WriteLogFile, which calls
    // the empty WriteTrace; so the trace file is opened but stays empty.
    struct Quiet : CLog {
        using CLog::CLog;
        std::string screen;
        void WriteLogScreen(const char* text) override { screen += text; }
        void WriteTrace(const char*) override {}
    };
    Quiet sink(Vqe::U8CString(dir.path().string()), "run.log", "run.trc", false, 0);
    testing::internal::CaptureStdout();
    sink.WriteLog("a");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(sink.screen, "a");
    EXPECT_EQ(Log(), "a");
    EXPECT_EQ(Trace(), "");
}

// Threads of two deliverables write through their own facades into one
// sink: every text arrives whole, each thread's texts in its own order.
TEST_F(LogSinkTest, ThreadsOfTwoDeliverablesShareOneSink)
{
    auto sink = Attach(true, true);
    constexpr int kThreads = 8;
    constexpr int kTexts = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Even threads use the converter's facade and odd ones the library's, four each.
            auto write = t % 2 == 0 ? &ConverterWrite : Library().write;
            for (int i = 0; i < kTexts; ++i) {
                const std::string text = "t" + std::to_string(t) + " " + std::to_string(i);
                write(kWriteLogFile, (text + " file\n").c_str());
                write(kWriteTrace, (text + " trace\n").c_str());
                write(kWriteProfile, (text + " profile\n").c_str());
                write(kWriteTraceF, (text + " formatted\n").c_str());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // Groups lines by the word before the first blank: "t3 17 file" goes under t3. Lines keep
    // their order in the file, so the comparison below checks both whole texts and order: 300
    // lines a thread in the log, 1200 in the trace.
    auto lines = [](const std::string& bytes) {
        std::map<std::string, std::vector<std::string> > byThread;
        std::istringstream in(bytes);
        std::string line;
        while (std::getline(in, line))
            byThread[line.substr(0, line.find(' '))].push_back(line);
        return byThread;
    };
    const auto log = lines(Log());
    const auto trace = lines(Trace());
    ASSERT_EQ(log.size(), static_cast<std::size_t>(kThreads));
    ASSERT_EQ(trace.size(), static_cast<std::size_t>(kThreads));
    for (int t = 0; t < kThreads; ++t) {
        const std::string key = "t" + std::to_string(t);
        std::vector<std::string> wantLog, wantTrace;
        for (int i = 0; i < kTexts; ++i) {
            const std::string text = key + " " + std::to_string(i);
            wantLog.push_back(text + " file");
            // The order in which each round writes; the log-file text comes first because it
            // passes into the trace at once.
            for (const char* kind : {" file", " trace", " profile", " formatted"})
                wantTrace.push_back(text + kind);
        }
        EXPECT_EQ(log.at(key), wantLog) << key;
        EXPECT_EQ(trace.at(key), wantTrace) << key;
    }
}

} // namespace

// A table's failure in the words of the step that failed: the first error
// line written while its capture is open, through either deliverable's
// facade, in each form the facades give one; other lines, other threads
// and the lines of a capture nested inside are not its.
TEST_F(LogSinkTest, ErrorLinesAreCapturedForTheThreadThatOpenedTheCapture)
{
    auto sink = Attach(false, false);
    testing::internal::CaptureStdout();
    // The expected text begins after the error head, with its bracketed stage or its code and
    // source position, and lacks a closing full stop. The fifth case has no such head and gives an
    // empty text; in the sixth the second error is not taken.
    const struct {
        const char* text;
        const char* first;
    } cases[] = {
        {"\nError: s.t: exporting the rows failed: [SQLite]no such column: x\n", "s.t: exporting the rows failed: [SQLite]no such column: x"},
        {"\nError(conversion): Table s.t: the type WEIRD has no mapping.\n", "Table s.t: the type WEIRD has no mapping"},
        {"\nERROR: the rows of s.t are not exported: no connection to the source.\n", "the rows of s.t are not exported: no connection to the source"},
        {"\ngen.cpp(12) : error E0042: Creating DDL script file: Permission denied", "Creating DDL script file: Permission denied"},
        {"\nData exported: t (3 rows)\nan error in passing: not a line's head\n", ""},
        {"\nThe export of s.t did not complete.\nError: first: one\nError: second: two", "first: one"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (bool library : {false, true}) {
            LoggedErrors errors;
            if (library)
                Library().write(kWriteLog, c.text);
            else
                CLogWrapper::WriteLog(c.text);
            EXPECT_EQ(errors.First(), c.first);
        }
    }
    {
        LoggedErrors outer;
        std::thread([] { CLogWrapper::WriteLog("\nError: elsewhere: another thread's table\n"); }).join();
        {
            LoggedErrors inner;
            CLogWrapper::WriteLog("\nError: inner: the nested step's own\n");
            EXPECT_EQ(inner.First(), "inner: the nested step's own");
        }
        EXPECT_EQ(outer.First(), "");
        CLogWrapper::WriteLogFile("\nError: outer: after the nested step\n");
        EXPECT_EQ(outer.First(), "outer: after the nested step");
    }
    // Without a capture nothing is kept, and the log has every line.
    CLogWrapper::WriteLog("\nError: nobody: listens\n");
    testing::internal::GetCapturedStdout();
    EXPECT_NE(Log().find("nobody: listens"), std::string::npos);
}

// A quiet scope drops what either deliverable's facade logs on its thread,
// screen, log file and the errors a capture notes alike; another thread's
// texts and the trace's own pass, and the log speaks again when it ends.
TEST_F(LogSinkTest, AQuietScopeDropsItsThreadsLogTextsOnly)
{
    auto sink = Attach(true, false);
    testing::internal::CaptureStdout();
    LoggedErrors errors;
    {
        CLog::Quiet quiet;
        CLogWrapper::WriteLog("\nError: q1: the converter's\n");
        // The library's facade calls the same sink object, whose methods test the converter's
        // thread-local flag, so the scope covers it.
        Library().write(kWriteLog, "\nError: q2: the plug-in's\n");
        Library().write(kWriteLogFile, "q3 ");
        CLogWrapper::WriteLogScreen("q4 ");
        CLogWrapper::WriteTrace("traced ");
        {
            // Its end must restore quiet rather than switch it off, or q5 would be written.
            CLog::Quiet nested;
        }
        CLogWrapper::WriteLog("q5 ");
        std::thread([] { CLogWrapper::WriteLog("other "); }).join();
    }
    CLogWrapper::WriteLog("after ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "other after ");
    EXPECT_EQ(Log(), "other after ");
    EXPECT_EQ(Trace(), "traced other after ");
    // The sink tests the flag before it notes errors, so q1 and q2 left nothing.
    EXPECT_EQ(errors.First(), "");
}
