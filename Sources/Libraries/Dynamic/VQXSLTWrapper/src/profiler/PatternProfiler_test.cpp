/*
 * Drives the profiler both through a TransformContext and directly, then judges it by the log file
 * it leaves. As timings vary, WithoutTimes masks them for the comparison with the stored log, and
 * AttributeOf picks out single values where a time itself matters. The remaining tests cover
 * profiling switched off, paths Init refuses and logs that cannot be read or replaced.
 */
#include "profiler/PatternProfiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "context/TransformContext.h"
#include "support/TempDir.h"
#include "support/RecordingLog.h"

namespace xsltwrap {
namespace {

namespace fs = std::filesystem;
using morvane::testing::readFile;
using morvane::testing::TempDir;

// Timings differ from run to run: every number of a time attribute becomes #.
std::string WithoutTimes(const std::string& text) {
    std::string out;
    size_t pos = 0;
    while (true) {
        // The shortened key matches both time=" and stageTotalTime=" but not timeUnit=" or
        // stageTotalTimeUnit=", so units and call counts are still compared. For example,
        // time="12" becomes time="#".
        size_t a = text.find("ime=\"", pos);
        if (a == std::string::npos)
            break;
        a += 5;
        size_t b = text.find('"', a);
        out += text.substr(pos, a - pos) + "#";
        // Continues at the closing quote, which is thus copied with the next piece.
        pos = b;
    }
    return out + text.substr(pos);
}

// Takes the first such attribute after the first match of element, which may be any stretch of
// text and not just a tag name. Gives an empty string when either is not found.
std::string AttributeOf(const std::string& text, const std::string& element, const std::string& attribute) {
    size_t at = text.find(element);
    at = text.find(attribute + "=\"", at);
    if (at == std::string::npos)
        return "";
    at += attribute.size() + 2;
    return text.substr(at, text.find('"', at) - at);
}

TEST(PatternProfiler, GoldenConversionLog) {
    TempDir dir;
    fs::path log = dir / "reports" / "ConversionLog.xml";
    TransformContext context;
    context.InitPatternProfiler(log.string());
    EXPECT_TRUE(fs::is_directory(dir / "reports"));
    PatternProfiler& p = context.GetPatternProfiler();

    context.BeginConversion("first");
    context.BeginStage("stage_1");
    p.StartPattern("PATTERN_NAME__rule");
    p.StartPattern("inner");
    // The same name inside itself: this inner call counts toward the stage's calls and total just
    // like the outer one and the later one at the top level.
    p.StartPattern("PATTERN_NAME__rule");
    p.StopPattern();
    p.StopPattern();
    p.StopPattern();
    p.StartPattern("PATTERN_NAME__rule");
    p.StopPattern();
    context.EndStage();
    context.BeginStage("stage_2");
    // One underscore after NAME instead of two, so this is not the prefix and the name must appear
    // unshortened.
    p.StartPattern("PATTERN_NAME_one_underscore");
    p.StopPattern();
    context.EndStage();
    context.EndConversion();
    std::string afterFirst = readFile(log);

    context.BeginConversion("second");
    context.BeginStage("stage_1");
    context.EndStage();
    context.EndConversion();

    std::string text = readFile(log);
    EXPECT_EQ(WithoutTimes(text), readFile(std::string(MORVANE_FIXTURES_DIR) + "/profiler/expected.xml"));
    // The first entry is left as it was.
    std::string firstObject = afterFirst.substr(afterFirst.find("<Object"), afterFirst.find("</Object>") - afterFirst.find("<Object"));
    // The first entry is compared with its real timings, not masked ones, so it must survive the
    // second write byte for byte.
    EXPECT_NE(text.find(firstObject), std::string::npos);
    // Every instance of one name in a stage carries the same total.
    std::string total = AttributeOf(text, "name=\"rule\"", "stageTotalTime");
    // Finds a call of 0 ms by a text that ends in the expected total, then reads the whole value
    // back. The search alone would also accept a longer number that merely begins with the same
    // digits.
    EXPECT_EQ(AttributeOf(text, "<Pattern name=\"rule\" time=\"0\" timeUnit=\"ms\" stageTotalTime=\"" + total, "stageTotalTime"), total);
}

TEST(PatternProfiler, AnUnstoppedStageShowsANegativeTime) {
    TempDir dir;
    PatternProfiler p;
    p.Init(dir / "log.xml");
    p.StartConvertionObject("o");
    // StopStage is not called, so the stage's end keeps its initial value, which lies before the
    // start, and the difference is negative.
    p.StartStage("open");
    ASSERT_TRUE(p.StopConvertionObject());
    EXPECT_EQ(AttributeOf(readFile(dir / "log.xml"), "<Stage", "time").rfind("-", 0), 0u);
}

TEST(PatternProfiler, OffWithoutAPath) {
    TempDir dir;
    PatternProfiler p;
    p.Init(fs::path());
    EXPECT_FALSE(p.IsEnabled());
    p.StartConvertionObject("o");
    p.StartStage("s");
    p.StartPattern("x");
    p.StopPattern();
    p.StopStage();
    EXPECT_TRUE(p.StopConvertionObject());
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(PatternProfiler, InitNeedsAFolderWhoseParentExists) {
    TempDir dir;
    PatternProfiler p;
    // Two folders are missing here and Init creates one at most.
    EXPECT_THROW(p.Init(dir / "missing" / "deeper" / "log.xml"), fs::filesystem_error);
    // A bare file name has an empty parent path, which Init rejects before it touches the disk.
    EXPECT_THROW(p.Init("log.xml"), fs::filesystem_error);
}

TEST(PatternProfiler, CopesWithABrokenLogAStopTooManyAndAFailedWrite) {
    morvane::testing::RecordingLog scope{255};
    TempDir dir;
    fs::path log = dir.write("log.xml", "<ConversionLog><Object name=");
    PatternProfiler p;
    p.Init(log);
    p.StopPattern(); // nothing open: ignored
    p.StartConvertionObject("o");
    p.StartStage("s");
    // The stage is open but no pattern is, so this stop is ignored too and must not disturb the
    // stage.
    p.StopPattern();
    p.StopStage();
    EXPECT_FALSE(p.StopConvertionObject());
    EXPECT_EQ(readFile(log), "<ConversionLog><Object name="); // left as it was
    EXPECT_NE(scope.sink().FileText().find("is not readable XML"), std::string::npos);

    // A log that cannot be rewritten: the place of the new file is taken.
    fs::path good = dir / "good.xml";
    PatternProfiler q;
    q.Init(good);
    q.StartConvertionObject("o");
    ASSERT_TRUE(q.StopConvertionObject());
    std::string before = readFile(good);
    // A directory under the temporary name makes opening that file fail, so the write stops before
    // the rename and the log keeps its earlier content.
    fs::create_directory(fs::path(good.string() + ".tmp"));
    q.StartConvertionObject("o2");
    EXPECT_FALSE(q.StopConvertionObject());
    EXPECT_EQ(readFile(good), before);
    EXPECT_NE(scope.sink().FileText().find("cannot write the conversion log"), std::string::npos)
        << scope.sink().FileText();
}

TEST(PatternProfiler, TimeTexts) {
    auto t0 = Clock::time_point{};
    EXPECT_EQ(GetString(t0, t0 + std::chrono::microseconds(999)), "0");
    EXPECT_EQ(GetString(t0, t0 + std::chrono::milliseconds(12)), "12");
    // An end before the start is reported with its sign, not clamped to zero; the unstopped stage
    // above depends on this.
    EXPECT_EQ(GetString(t0 + std::chrono::milliseconds(5), t0), "-5");
    EXPECT_EQ(GetString<std::chrono::milliseconds>(), "ms");
    EXPECT_EQ(GetString<std::chrono::microseconds>(), "us");
}

} // namespace
} // namespace xsltwrap
