// Trace lines, the conversion log and the object's messages, profiler
// blocks, named marks and pattern brackets, through real transforms where a
// stylesheet would call them.
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "access/CVQDBOptionWrapper.h"
#include "context/TransformContext.h"
#include "database/VQDBDatabaseInfo.h"
#include "extensions/Extensions.h"
#include "extensions/testing/TextCalls.h"
#include "runtime/logging/IProfiler.h"
#include "runtime/logging/ProfilerWrapper.h"

namespace xsltwrap {
namespace {

using testing::RunTextCall;
using testing::StylesheetRun;
using testing::TextCall;

StylesheetRun Call(TransformContext& context, const std::string& expression, const std::vector<std::string>& texts = {},
                   const std::string& source = "<r/>")
{
    StylesheetRun run = RunTextCall(context, TextCall{expression, texts, source});
    EXPECT_TRUE(run.ok) << expression << run.logs;
    EXPECT_TRUE(run.xpathErrors.empty()) << expression;
    return run;
}

int SecondsOfDay(const std::string& clock)
{
    return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 + std::stoi(clock.substr(6, 2));
}

int NowSecondsOfDay()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

TEST(Traces, TraceLinesAreWrittenAsTheyStand) {
    TransformContext context;
    StylesheetRun run = Call(context, "db:WriteTrace($a)", {"100% done %s"});
    EXPECT_EQ(run.output, "");
    EXPECT_NE(run.traces.find("100% done %s\n"), std::string::npos) << run.traces;
    // An empty text is a single line feed.
    run = Call(context, "db:WriteTrace('')");
    EXPECT_EQ(run.traces, "\n");
    run = Call(context, "db:DebugString($a)", {"to the hook é"});
    EXPECT_EQ(run.output, "to the hook é");
}

TEST(Traces, TimedTraceLineHasTheLocalTimeWithZeros) {
    TransformContext context;
    const int before = NowSecondsOfDay();
    StylesheetRun run = Call(context, "db:WriteStr2Trace($a)", {"step 7 % ü"});
    const int after = NowSecondsOfDay();
    EXPECT_EQ(run.output, "step 7 % ü");
    ASSERT_EQ(run.traces.size(), 1 + 8 + 1 + std::string("step 7 % ü").size()) << run.traces;
    EXPECT_EQ(run.traces[0], '\n');
    const std::string clock = run.traces.substr(1, 8);
    for (int at : {0, 1, 3, 4, 6, 7})
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(clock[at]))) << clock;
    EXPECT_EQ(clock[2], ':');
    EXPECT_EQ(clock[5], ':');
    EXPECT_EQ(run.traces.substr(9), " step 7 % ü");
    const int seconds = SecondsOfDay(clock);
    if (after >= before) { // not across midnight
        EXPECT_TRUE(seconds >= before && seconds <= after) << clock;
    }

    // The nodes as Xml2String gives them, written the same way.
    run = Call(context, "db:WriteXml2Trace(/r/a)", {}, "<r><a x='1'>t</a></r>");
    EXPECT_EQ(run.output, "<ROOT>\n<a x=\"1\">t</a></ROOT>");
    EXPECT_EQ(run.traces.substr(9), " " + run.output);
}

TEST(Traces, LogKindsActOnTheObjectTheRunAndTheLog) {
    TransformContext context;
    DB_VERSION_INFO version{};
    version.dbmsType = VQDB_DB_ORA;
    auto source = std::make_shared<CVQDBDatabaseInfo>(version);
    context.set_SourceDatabaseInfo(source);
    std::shared_ptr<IVQDBObjectInfo> object;
    ASSERT_GE(source->create_new_object(object, 29), 0);
    int id = 0;
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam<int>(object, "ObjectID", id));
    context.m_nObjectId = id;

    auto status = [&] {
        int value = 0;
        EXPECT_TRUE(CVQDBOptionWrapper::GetParam<int>(object, "ConvertStatus", value));
        return value;
    };
    // 2.9 acts as 2: an error, status -2.
    EXPECT_EQ(Call(context, "db:WriteStr2Log('bad', 2.9)").output, "Ok");
    EXPECT_EQ(status(), -2);
    CVQDBOptionWrapper::SetParam(source, "CONVERTED_OBJECT_TYPE", 5);
    EXPECT_EQ(Call(context, "concat(db:WriteStr2Log('w1', 3), db:WriteStr2Log('w2', 3))").output, "OkOk");
    // A warning after the error leaves -3.
    EXPECT_EQ(status(), -3);
    CVQDBOptionWrapper::SetParam(source, "CONVERTED_OBJECT_TYPE", 7);
    Call(context, "db:WriteStr2Log('w3', 3)");
    std::map<std::int32_t, std::uint64_t> counts;
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam(source, "WARNINGS_COUNT", counts));
    EXPECT_EQ(counts, (std::map<std::int32_t, std::uint64_t>{{5, 2}, {7, 1}}));

    StylesheetRun run = Call(context, "db:WriteStr2Log($a, 4)", {"50% read"});
    EXPECT_NE(run.logs.find("Info: 50% read"), std::string::npos) << run.logs;
    Call(context, "db:WriteStr2Log('noted', 5)");
    // Kinds without a meaning do nothing and still answer Ok.
    for (const char* kind : {"0", "6", "-1"}) {
        run = Call(context, std::string("db:WriteStr2Log('none', ") + kind + ")");
        EXPECT_EQ(run.output, "Ok") << kind;
        EXPECT_EQ(run.logs.find("none"), std::string::npos) << kind;
    }
    EXPECT_EQ(std::vector<Vqe::U8CString>(object->get_ConvErrors()->begin(), object->get_ConvErrors()->end()),
              std::vector<Vqe::U8CString>{"bad"});
    EXPECT_EQ(object->get_ConvWarnings()->size(), 3u);
    EXPECT_EQ(std::vector<Vqe::U8CString>(object->get_ConvInfos()->begin(), object->get_ConvInfos()->end()),
              std::vector<Vqe::U8CString>{"noted"});
    EXPECT_FALSE(context.m_bTerminate);

    // Kind 1 terminates, as Terminate does, and the stylesheet runs on.
    run = Call(context, "concat(db:WriteStr2Log('stop 100%', 1), ' after')");
    EXPECT_EQ(run.output, "Ok after");
    EXPECT_TRUE(context.m_bTerminate);
    EXPECT_EQ(context.m_strTerminateMessage, "stop 100%");
    EXPECT_NE(run.traces.find("\nTranslator> Terminate has been called: stop 100%"), std::string::npos);
    run = Call(context, "db:Terminate('')");
    EXPECT_EQ(run.output, "S_OK");
    EXPECT_EQ(run.traces, "\nTranslator> Terminate has been called: ");
    EXPECT_EQ(context.m_strTerminateMessage, "");
}

TEST(Traces, MissingObjectStillCountsTheWarning) {
    TransformContext context;
    DB_VERSION_INFO version{};
    version.dbmsType = VQDB_DB_ORA;
    auto source = std::make_shared<CVQDBDatabaseInfo>(version);
    context.set_SourceDatabaseInfo(source);
    context.m_nObjectId = 4242;
    CVQDBOptionWrapper::SetParam(source, "CONVERTED_OBJECT_TYPE", 3);
    EXPECT_EQ(Call(context, "concat(db:WriteStr2Log('e', 2), db:WriteStr2Log('w', 3), db:WriteStr2Log('i', 5))").output,
              "OkOkOk");
    std::map<std::int32_t, std::uint64_t> counts;
    ASSERT_TRUE(CVQDBOptionWrapper::GetParam(source, "WARNINGS_COUNT", counts));
    EXPECT_EQ(counts, (std::map<std::int32_t, std::uint64_t>{{3, 1}}));
    // No source info at all: nothing to act on, still Ok.
    TransformContext bare;
    EXPECT_EQ(Call(bare, "db:WriteStr2Log('w', 3)").output, "Ok");
}

class CountingProfiler : public IProfiler {
public:
    std::uint64_t GetNextID(const std::string& name) override
    {
        names.push_back(name);
        return 40 + names.size();
    }
    void EnterFunction(std::uint64_t id) override { events.push_back("+" + std::to_string(id)); }
    void LeaveFunction(std::uint64_t id) override { events.push_back("-" + std::to_string(id)); }
    void SetWatchPoint(const std::string&) override {}
    std::string GetWatchPoint(const std::string&) override { return ""; }
    std::string GetCallStack(std::uint64_t) override { return ""; }
    void SetTimePoint(const std::string&) override {}
    std::string GetTimePoint(const std::string&) override { return ""; }
    void AddMemBlock(std::uint64_t, std::uint64_t, const char*, std::uint64_t) override {}
    void RemoveMemBlock(std::uint64_t) override {}
    void SetMemPoint() override {}
    std::string MemBlocksStat() override { return ""; }

    std::vector<std::string> names;
    std::vector<std::string> events;
};

TEST(Traces, ProfiledBlocksShareOneIdPerNameAndCloseInnermostFirst) {
    TransformContext context;
    auto profiler = std::make_shared<CountingProfiler>();
    context.set_Profiler(profiler);
    EXPECT_EQ(Call(context, "concat(db:prof_start('a'), db:prof_start('b'), db:prof_start('a'), db:prof_end(), "
                            "db:prof_end(), db:prof_end(), db:prof_end(), 'x')")
                  .output,
              "x");
    EXPECT_EQ(profiler->names, (std::vector<std::string>{"a", "b"}));
    // The fourth end found no open block and changed nothing.
    EXPECT_EQ(profiler->events, (std::vector<std::string>{"+41", "+42", "+41", "-41", "-42", "-41"}));
    context.set_Profiler(nullptr);
    CProfilerWrapper::Init(nullptr);
}

TEST(Traces, NamedMarksCheckTheirNestingAcrossTransforms) {
    TransformContext context;
    struct Step {
        const char* name;
        const char* mode;
        const char* expected;
    };
    const Step steps[] = {
        {"A", "S", "Ok"},   {"B", "s", "Ok"},    {"A", "E", "Error"}, // the top was B
        {"", "E", "Error"}, // the top, A, is not empty
        {"", "E", "Error"}, // nothing open: a mismatch, the stack stays empty
        {"C", "x", "Error"}, {"C", "start", "Error"}, {"", "S", "Ok"}, {"", "e", "Ok"},
        {"D", "S", "Ok"},
    };
    for (const Step& step : steps)
        EXPECT_EQ(Call(context, "db:Profiler_Profiler($a, $b)", {step.name, step.mode}).output, step.expected)
            << step.name << "/" << step.mode;
    // Unknown modes left the stack alone; D stays open for a later stage.
    EXPECT_EQ(context.m_profilingMarks, std::vector<Vqe::U8CString>{"D"});
    EXPECT_EQ(Call(context, "db:Profiler_Profiler('D', 'E')").output, "Ok");
    EXPECT_TRUE(context.m_profilingMarks.empty());
}

TEST(Traces, PatternBracketsTraceTheBareNameOnlyInTraceMode) {
    TransformContext context;
    StylesheetRun run = Call(context, "concat(db:StartPattern('PATTERN_NAME__Join'), db:StopPattern('PATTERN_NAME__Join'))");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.traces, "");
    context.m_bTraceMode = true;
    run = Call(context, "concat(db:StartPattern('PATTERN_NAME__Join'), db:StopPattern($a))", {"PATTERN_NAME__Jo%sin"});
    EXPECT_EQ(run.traces, "\nTranslator> Started CR Join...\nTranslator> Finished CR Jo%sin");
}

} // namespace
} // namespace xsltwrap
