/*
 * Runs the trace against real outputers (a file in a temporary directory, a text in memory and
 * captured standard output) and compares whole lines with their CR LF. Time stamps are masked
 * first, as they differ from run to run. Errors are thrown as pointers, so the tests catch
 * VQException* and delete it. Most tests build a trace of their own; the last one works on the
 * process-wide instance and leaves another one installed.
 */
#include "trace/VQETrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "buffers/VQException.h"
#include "support/TempDir.h"

namespace Vqe {
namespace {

using morvane::testing::TempDir;
using morvane::testing::readFile;

// Replaces every "Mmm dd hh:mm:ss yyyy" stamp at a line start by "<time>".
std::string MaskTimes(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The line feed stays with its line; a last line without one runs to the end of the text.
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        // Only the separators are tested: in "Jan 02 03:04:05 2024", 20 characters long, they
        // stand at 3, 6, 9, 12 and 15.
        if (line.size() >= 20 && line[3] == ' ' && line[6] == ' ' && line[9] == ':' && line[12] == ':' &&
            line[15] == ' ')
            line = "<time>" + line.substr(20);
        out += line;
        start = end;
    }
    return out;
}

// A trace of its own with a file, a string and a console outputer.
struct TraceRig {
    // Declared first and so destroyed last, after the trace and the outputer whose file lies in
    // it.
    TempDir dir;
    VQTrace trace;
    // The rig shares the outputers with the trace, so a test can open the file or read the text
    // directly.
    std::shared_ptr<VQTextFileTraceOutputer> file = std::make_shared<VQTextFileTraceOutputer>();
    std::shared_ptr<VQStringTraceOutputer> text = std::make_shared<VQStringTraceOutputer>();
    std::shared_ptr<VQConsoleTraceOutputer> console = std::make_shared<VQConsoleTraceOutputer>();

    TraceRig()
    {
        trace.AddOutputer(file);
        trace.AddOutputer(text);
        trace.AddOutputer(console);
        // Opened before any message, since a write to an unopened file raises. The levels are
        // still TraceNone here; each test sets its own.
        file->OpenFile((dir / "trace.log").c_str());
    }
    // Reads while the outputer still holds the file open, so a line must have reached the file
    // when Write returns.
    std::string File() const { return MaskTimes(readFile(dir / "trace.log")); }
};

TEST(VQTraceTest, LinesAreLaidOutPerOutputer)
{
    TraceRig rig;
    rig.trace.SetTraceLevel(TraceDebug);
    testing::internal::CaptureStdout();
    rig.trace.Warning("src", "msg %d", 7);
    rig.trace.Trace("plain %s", "x");
    // A null source here and an empty one in the next call must both leave out the "> ".
    rig.trace.Debug(nullptr, "dbg");
    rig.trace.Write(TraceMessage, "", "empty source");
    // The caller's own line end is replaced, not doubled, and the blank before it stays.
    rig.trace.Notice("S", "ends in a blank \r\n");
    const std::string console = testing::internal::GetCapturedStdout();

    // Lines without a level text keep two blanks after the time.
    EXPECT_EQ(rig.File(),
              "<time> [WRN] src> msg 7\r\n"
              "<time>  plain x\r\n"
              "<time> [DBG] dbg\r\n"
              "<time>  empty source\r\n"
              "<time> [NTC] S> ends in a blank \r\n");
    // The console has no text for the debug level, so that line starts at the message.
    EXPECT_EQ(console,
              "Warning: src> msg 7\r\n"
              "plain x\r\n"
              "dbg\r\n"
              "empty source\r\n"
              "Notice: S> ends in a blank \r\n");
    EXPECT_EQ(MaskTimes(rig.text->GetString().str()), rig.File());
}

TEST(VQTraceTest, LevelTextsOfEveryLevel)
{
    VQTextFileTraceOutputer file;
    VQConsoleTraceOutputer console;
    const char* fileTexts[] = {"[DBG]", "[INF]", "[NTC]", "[WRN]", "[ERR]", "[CRI]", "[ALR]", "[EMR]", "", ""};
    const char* consoleTexts[] = {"", "", "Notice:", "Warning:", "Error:", "Critical:", "Alert:", "Emergency:", "",
                                  ""};
    // Covers the whole enum, TraceNone included; the level is also the index into the expected
    // texts.
    for (int level = TraceDebug; level <= TraceNone; ++level) {
        EXPECT_EQ(file.GetMsgLevelString(static_cast<VQTraceLevel>(level)), fileTexts[level]) << level;
        EXPECT_EQ(console.GetMsgLevelString(static_cast<VQTraceLevel>(level)), consoleTexts[level]) << level;
        // A code must not change the file's text at any level.
        EXPECT_EQ(file.GetMsgLevelString(static_cast<VQTraceLevel>(level), 17), fileTexts[level]) << level;
    }
    EXPECT_EQ(console.GetMsgLevelString(TraceError, 17), "Error(id=17):");
    EXPECT_EQ(console.GetMsgLevelString(TraceWarning, 17), "Warning:");
}

// The coded Write takes only a va_list, so this helper starts and ends one for the test.
void WriteCoded(VQTrace& trace, std::uint64_t code, const char* source, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    trace.Write(TraceError, code, source, format, args);
    va_end(args);
}

TEST(VQTraceTest, CodedErrorShowsItsCodeOnTheConsoleOnly)
{
    TraceRig rig;
    rig.trace.SetTraceLevel(TraceDebug);
    testing::internal::CaptureStdout();
    WriteCoded(rig.trace, 17, "S", "bad %s", "thing");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error(id=17): S> bad thing\r\n");
    EXPECT_EQ(rig.File(), "<time> [ERR] S> bad thing\r\n");
}

TEST(VQTraceTest, LevelsFilterPerOutputer)
{
    TraceRig rig;
    testing::internal::CaptureStdout();
    // The outputers are still at TraceNone, so even a critical message is dropped.
    rig.trace.Critical("S", "nothing yet");
    // At level 8 the five messages with levels 0 to 5 below are dropped, and only those of
    // TraceMessage pass.
    rig.trace.SetTraceLevel(TraceMessage);
    rig.trace.Debug("S", "d");
    rig.trace.Info("S", "i");
    rig.trace.Warning("S", "w");
    rig.trace.Error("S", "e");
    rig.trace.Critical("S", "c");
    rig.trace.Trace("x");
    // An int cannot be a format string, so this picks Write(format, ...) and "%d" is not taken for
    // a source.
    rig.trace.Write("%d", 5);
    // Silences one outputer only: the next message still reaches the console and the file.
    rig.trace.SetTraceLevel(OutputerString, TraceNone);
    rig.trace.Trace("not collected");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "x\r\n5\r\nnot collected\r\n");
    EXPECT_EQ(rig.File(), "<time>  x\r\n<time>  5\r\n<time>  not collected\r\n");
    EXPECT_EQ(MaskTimes(rig.text->GetString().str()), "<time>  x\r\n<time>  5\r\n");
}

TEST(VQTraceTest, DetailingLevelsOfTheTraceFile)
{
    struct Case {
        unsigned detail;
        VQTraceLevel file;
    };
    // Details 4 and 7 both lie past the level table. Detail 0 is not among the cases; it would
    // also switch on the process-wide profiler.
    for (const Case& c : {Case{1, TraceError}, Case{2, TraceNotice}, Case{3, TraceInfo}, Case{4, TraceDebug},
                          Case{7, TraceDebug}}) {
        VQTrace trace;
        auto console = std::make_shared<VQConsoleTraceOutputer>();
        auto file = std::make_shared<VQTextFileTraceOutputer>();
        trace.AddOutputer(console);
        trace.AddOutputer(file);
        // The file is never opened, which is fine here as no message is written.
        trace.SetDetailingLevel(c.detail);
        EXPECT_EQ(file->GetMessageLevel(), c.file) << c.detail;
        EXPECT_EQ(console->GetMessageLevel(), TraceNotice) << c.detail;
    }
}

TEST(VQTraceTest, TimedActionWritesThreeLines)
{
    TraceRig rig;
    rig.trace.SetTraceLevel(OutputerConsole, TraceNone);
    rig.trace.SetTraceLevel(OutputerTextFile, TraceMessage);
    // A begin writes one line and an end writes two, the second with the elapsed time.
    rig.trace.WriteActionBegin("Start %s", "child");
    rig.trace.WriteActionEnd("Finish %s", "child");
    // The stack is empty by now, so the time reported is 0.0.
    rig.trace.WriteActionEnd("end without a begin");
    EXPECT_EQ(rig.File(),
              "<time>  Action begin> Start child\r\n"
              "<time>  Action end> Finish child\r\n"
              "<time>  Action time> 0.0 seconds\r\n"
              "<time>  Action end> end without a begin\r\n"
              "<time>  Action time> 0.0 seconds\r\n");
}

TEST(VQTraceTest, LongActionTextIsCut)
{
    TraceRig rig;
    rig.trace.SetTraceLevel(OutputerConsole, TraceNone);
    rig.trace.SetTraceLevel(OutputerTextFile, TraceMessage);
    // 4,465 characters more than the limit of 65,535, which counts the text alone and not the time
    // or "Action begin> ".
    const std::string longText(70000, 'a');
    rig.trace.WriteActionBegin("%s", longText.c_str());
    const std::string file = rig.File();
    EXPECT_EQ(file, "<time>  Action begin> " + std::string(65535, 'a') + "\r\n");
}

TEST(VQTraceTest, PercentSignsInArgumentsStayText)
{
    TraceRig rig;
    rig.trace.SetTraceLevel(OutputerConsole, TraceNone);
    rig.trace.SetTraceLevel(TraceMessage);
    // Were the argument formatted again, its %s and %n would read arguments that were not passed.
    rig.trace.Write(TraceMessage, nullptr, "%s", "100% done %s %n");
    EXPECT_EQ(rig.File(), "<time>  100% done %s %n\r\n");
}

TEST(VQTraceTest, WritesToAnUnopenedOrBrokenFileRaise)
{
    VQTrace trace;
    trace.AddOutputer(std::make_shared<VQTextFileTraceOutputer>());
    trace.SetTraceLevel(TraceMessage);
    try {
        trace.Trace("x");
        FAIL() << "no exception";
    } catch (VQException* e) {
        EXPECT_EQ(e->ErrCode(), VQERR_FILE_WRITE);
        delete e;
    }
    // The lock was released: the next write is not blocked.
    trace.SetTraceLevel(TraceNone);
    // Write takes the lock before it looks at any level, so even a dropped message would hang on a
    // lock still held.
    trace.Trace("dropped");

    VQTextFileTraceOutputer file;
    try {
        // The folder does not exist, so creating the file fails at once, before any message is
        // written.
        file.OpenFile("/nonexistent-folder/trace.log");
        FAIL() << "no exception";
    } catch (VQException* e) {
        EXPECT_EQ(e->ErrCode(), VQERR_FILE_CREATE);
        EXPECT_STREQ(e->ErrMsg(), "cannot create file: /nonexistent-folder/trace.log");
        delete e;
    }
}

TEST(VQTraceTest, SingleInstanceStartsSilentWithConsoleAndFile)
{
    VQTrace* trace = VQTrace::GetInstance();
    ASSERT_EQ(trace, VQTrace::GetInstance());
    auto console = trace->GetOutputer(OutputerConsole);
    auto file = trace->GetOutputer(OutputerTextFile);
    ASSERT_TRUE(console && file);
    EXPECT_FALSE(trace->GetOutputer(OutputerString));
    EXPECT_EQ(console->GetMessageLevel(), TraceNone);
    EXPECT_EQ(file->GetMessageLevel(), TraceNone);
    testing::internal::CaptureStdout();
    trace->Critical("S", "silent");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    TempDir dir;
    // Opens the file of the instance's own outputer, which stays silent until the next line sets
    // its level.
    trace->OpenTraceFile((dir / "t.log").c_str());
    trace->SetTraceLevel(OutputerTextFile, TraceWarning);
    trace->Warning("S", "w");
    EXPECT_EQ(MaskTimes(readFile(dir / "t.log")), "<time> [WRN] S> w\r\n");

    // Made with new because SetInstance takes ownership and deletes it when it is replaced.
    auto* other = new VQTrace();
    // Destroys the former instance, so `trace` must not be used from here on; console and file
    // live on through their shared pointers.
    VQTrace::SetInstance(other);
    EXPECT_EQ(VQTrace::GetInstance(), other);
    // Installing the same object again must not delete it.
    VQTrace::SetInstance(other);
    EXPECT_EQ(VQTrace::GetInstance(), other);
}

} // namespace
} // namespace Vqe
