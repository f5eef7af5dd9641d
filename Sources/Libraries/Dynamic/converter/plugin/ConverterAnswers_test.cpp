// The converter object's answers to what its translator returns, with a
// scripted translator in place of the plug-in (the parser is the real one,
// loaded with the PostgreSQL test grammar).
#include <gtest/gtest.h>

#include <sched.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "encoding/PackedText.h"
#include "support/ConverterTesting.h"
#include "testing/ScriptedTranslator.h"

using converter::testing::Database;
using converter::testing::LastError;
using converter::testing::ScriptedConverter;

namespace {

struct Scripted {
    std::shared_ptr<converter::testing::KeptLog> log = converter::testing::SharedLog();
    std::shared_ptr<morvane::testing::TestDatabaseInfo> source = Database(VQDB_DB_POSTGRESQL);
    std::shared_ptr<morvane::testing::TestDatabaseInfo> target = Database(VQDB_DB_POSTGRESQL);
    ScriptedConverter converter;

    Scripted()
    {
        converter::testing::KeepPluginsLoaded();
        converter.set_Log(log);
        EXPECT_EQ(converter.set_SourceDatabaseInfo(source), 0) << log->trace;
        EXPECT_EQ(converter.set_TargetDatabaseInfo(target), 0);
        EXPECT_EQ(converter.Init("<Settings/>"), 0);
    }
    converter::testing::ScriptedTranslator& translator() { return *converter.translator; }
    std::string Target()
    {
        Vqe::U8CString text;
        converter.get_TargetQuery(text);
        return text.str();
    }
};

} // namespace

TEST(ConverterAnswers, EmptyAndUnreadableTranslations)
{
    Scripted run;
    ASSERT_EQ(run.converter.set_SourceQuery("select 1;"), 0);
    ASSERT_EQ(run.converter.Convert(false), 0);
    EXPECT_EQ(run.Target(), "translated");

    // An empty tree: -1 with "Translation result is empty!".
    run.translator().targetTree.clear();
    EXPECT_EQ(run.converter.Convert(false), -1);
    auto record = LastError(run.converter);
    EXPECT_EQ(record.code, 0);
    EXPECT_EQ(record.description, "Translation result is empty!");
    // The previous object's text never stands for this one.
    EXPECT_EQ(run.Target(), "");

    // A tree that does not read back as XML is a translation error.
    run.translator().targetTree = "<SQL>unclosed";
    ASSERT_EQ(run.converter.set_SourceQuery("select 2;"), 0);
    EXPECT_EQ(run.converter.Convert(false), -1);
    record = LastError(run.converter);
    EXPECT_EQ(record.code, 2);
    EXPECT_EQ(run.Target(), "");
}

// A script's long converted text is handed over when it is asked for, not
// copied: asked again it comes back byte for byte, and an object converted
// after it never gets it.
TEST(ConverterAnswers, ALongConvertedTextIsHandedOverAndAskedAgainComesBackWhole)
{
    Scripted run;
    std::string lines;
    for (int i = 0; lines.size() < Vqe::KeptText::kPackFrom * 3; ++i)
        lines += "CREATE TABLE t" + std::to_string(i) + " (id int PRIMARY KEY, \xE2\x82\xAC text);\n";
    const struct {
        const char* name;
        std::string converted;
    } cases[] = {
        {"a long text", lines},
        {"a short text", "SELECT 1;\n"},
        {"a text one byte short of being handed over", std::string(Vqe::KeptText::kPackFrom - 1, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run.translator().targetTree = "<SQL>" + c.converted + "</SQL>";
        ASSERT_EQ(run.converter.set_SourceQuery("select 1;"), 0);
        ASSERT_EQ(run.converter.Convert(false), 0);
        EXPECT_TRUE(run.Target() == c.converted);
        EXPECT_TRUE(run.Target() == c.converted);
    }
    // A later object's conversion that fails has no text, not the one
    // handed over before it.
    run.translator().targetTree = "<SQL>" + lines + "</SQL>";
    ASSERT_EQ(run.converter.set_SourceQuery("select 1;"), 0);
    ASSERT_EQ(run.converter.Convert(false), 0);
    ASSERT_TRUE(run.Target() == lines);
    run.translator().targetTree.clear();
    ASSERT_EQ(run.converter.set_SourceQuery("select 2;"), 0);
    EXPECT_EQ(run.converter.Convert(false), -1);
    EXPECT_EQ(run.Target(), "");
    // Nor one that converts to a text of its own.
    run.translator().targetTree = "<SQL>" + lines + "</SQL>";
    ASSERT_EQ(run.converter.Convert(false), 0);
    ASSERT_TRUE(run.Target() == lines);
    run.translator().targetTree = "<SQL>SELECT 3;</SQL>";
    ASSERT_EQ(run.converter.set_SourceQuery("select 3;"), 0);
    ASSERT_EQ(run.converter.Convert(false), 0);
    EXPECT_EQ(run.Target(), "SELECT 3;");
    EXPECT_EQ(run.Target(), "SELECT 3;");
}

// A script's translated tree, which the caller reads once for the flags
// of the rules, is handed over when it is asked for (a batched script's
// marks are held packed as they are joined): asked again it comes back
// byte for byte, whether the script was converted whole or in batches, on
// threads or on one, and an object converted after it never gets it.
TEST(ConverterAnswers, ATranslatedTreeIsHandedOverAndAskedAgainComesBackWhole)
{
    std::string lines;
    for (int i = 0; lines.size() < Vqe::KeptText::kPackFrom * 3; ++i)
        lines += "<script_statement>CREATE TABLE t" + std::to_string(i) + " (\xE2\x82\xAC text);</script_statement>";
    std::string batched = "<SQL><script_statements>";
    std::string marks = "<SQL>";
    for (int i = 0; i < 30000; ++i) {
        batched += "<script_statement><other_statement><T_X line=\"" + std::to_string(i) +
                   "\">x</T_X></other_statement></script_statement><T__SPACE> </T__SPACE>";
        marks += "<unconverted_statement line=\"" + std::to_string(i) + "\">-- " + std::to_string(i) +
                 "</unconverted_statement>";
    }
    batched += "</script_statements></SQL>";
    marks += "</SQL>";
    const struct {
        const char* name;
        std::string tree;  // the translator's tree, or empty for the batches
        bool oneProcessor;
        std::string expected;
    } cases[] = {
        {"a whole script's long tree", "<SQL>" + lines + "</SQL>", false, "<SQL>" + lines + "</SQL>"},
        {"a short tree", "<SQL>SELECT 1;</SQL>", false, "<SQL>SELECT 1;</SQL>"},
        {"a tree one byte short of being handed over",
         "<SQL>" + std::string(Vqe::KeptText::kPackFrom - 12, 'x') + "</SQL>",
         false, "<SQL>" + std::string(Vqe::KeptText::kPackFrom - 12, 'x') + "</SQL>"},
        {"the marks of a script's batches on threads", "", false, marks},
        {"the marks of a script's batches on one thread", "", true, marks},
    };
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &one);
            break;
        }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.oneProcessor)
            ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        Scripted run;
        run.translator().siblings = true;
        if (c.tree.empty()) {
            run.translator().echo = true;
            run.translator().flagEach = true;
            ASSERT_EQ(run.converter.set_SourceQueryXML(batched.c_str()), 0);
            ASSERT_EQ(run.converter.Convert(true), 0) << run.log->trace.substr(0, 2000);
            EXPECT_NE(run.log->trace.find("is converted in "), std::string::npos) << run.log->trace.substr(0, 2000);
        } else {
            run.translator().targetTree = c.tree;
            ASSERT_EQ(run.converter.set_SourceQuery("select 1;"), 0);
            ASSERT_EQ(run.converter.Convert(false), 0);
        }
        if (c.oneProcessor)
            ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
        for (int ask = 0; ask < 2; ++ask) {
            Vqe::U8CString tree;
            EXPECT_EQ(run.converter.get_TargetXML(tree), 0);
            EXPECT_TRUE(tree.str() == c.expected) << "ask " << ask << ": " << tree.str().substr(0, 200);
        }
        // The converted text is the script's still.
        EXPECT_FALSE(run.Target().empty());
        // A later object's conversion that fails has no tree, not the one
        // handed over before it.
        run.translator().echo = false;
        run.translator().targetTree.clear();
        ASSERT_EQ(run.converter.set_SourceQuery("select 2;"), 0);
        EXPECT_EQ(run.converter.Convert(false), -1);
        Vqe::U8CString later("stale");
        EXPECT_EQ(run.converter.get_TargetXML(later), 0);
        EXPECT_EQ(later.str(), "");
    }
}

TEST(ConverterAnswers, TranslatorFailuresAndTermination)
{
    Scripted run;
    ASSERT_EQ(run.converter.set_SourceQuery("select 1;"), 0);
    // A description of 2000 bytes is kept to its first 1023, never half a
    // character.
    run.translator().translateResult = -1;
    run.translator().description = std::string(1022, 'x') + "\xC3\xA9" + std::string(976, 'y');
    EXPECT_EQ(run.converter.Convert(false), -1);
    auto record = LastError(run.converter);
    EXPECT_EQ(record.code, 2);
    EXPECT_EQ(record.description, std::string(1022, 'x'));

    // A termination is handed on as it is.
    run.translator().translateResult = -2;
    run.translator().description = "terminated";
    EXPECT_EQ(run.converter.Convert(false), -2);
    EXPECT_EQ(LastError(run.converter).description, "terminated");

    // Without the driver's function and parameter the plug-in's own function
    // runs, with the converter as its parameter.
    EXPECT_EQ(run.translator().lastCallback, &CVQDBSQLConverter::DefaultProgress);
    EXPECT_EQ(run.translator().lastParameter, &run.converter);
}

TEST(ConverterAnswers, SetUpFailuresAndHandOvers)
{
    Scripted run;
    // Hand-overs to the translator.
    EXPECT_EQ(run.converter.TranslatorAddParameter("p", "v", ""), 7);
    EXPECT_EQ(run.converter.GetPatternReport(), "<report/>");
    Vqe::U8CString log;
    EXPECT_EQ(run.converter.get_ConversionReportLog("o", log), 0);
    EXPECT_EQ(log, "log");
    run.converter.set_IniFilePath("/etc/morvane.ini");
    EXPECT_EQ(run.translator().iniFilePath, "/etc/morvane.ini");

    // A failed Init drops the translator; the next set-up makes a new one.
    run.translator().initResult = -3;
    EXPECT_EQ(run.converter.Init(nullptr), -3);
    EXPECT_FALSE(run.converter.get_Translator());
    EXPECT_EQ(run.converter.set_TargetDatabaseInfo(run.target), 0);
    EXPECT_EQ(run.converter.loads, 2);

    // A translator that refuses the target database.
    run.translator().initResult = 0;
    run.translator().targetResult = -5;
    EXPECT_EQ(run.converter.set_TargetDatabaseInfo(run.target), -5);
    auto record = LastError(run.converter);
    EXPECT_EQ(record.code, 1);
    EXPECT_EQ(record.description, "Converter can't set target database info for the translator");
    run.translator().sourceResult = -6;
    EXPECT_EQ(run.converter.set_SourceDatabaseInfo(run.source), -6);
    EXPECT_EQ(LastError(run.converter).description, "Converter can't set source database info for the translator");

    // Without a parser the sources are refused.
    run.converter.removeCurrentParser();
    EXPECT_EQ(run.converter.set_SourceQuery("select 1;"), -1);
    EXPECT_EQ(run.converter.set_SourceQueryXML("<SQL/>"), -1);
}

// The failures of the batch at each line (the translator's answer) and
// the conversion's answer, each case a test of its own, so that they run
// side by side.
namespace {

struct FailedBatchCase {
    const char* name;
    std::vector<std::pair<int, int>> failures;
    int expected;
    bool threads = true;  // whether other threads start
};

const FailedBatchCase kFailedBatchCases[] = {
    {"EveryBatchConverts", {}, 0},
    {"ABatchIsTerminated", {{20000, -2}}, -2},
    {"AFailureBeforeATermination", {{15000, -1}, {25000, -2}}, -1},
    {"ATerminationBeforeAFailure", {{15000, -2}, {25000, -1}}, -2},
    // The first batch runs alone, before any other thread starts.
    {"TheFirstBatchIsTerminated", {{2, -2}}, -2, false},
};

// Named by its name in the test lists.
void PrintTo(const FailedBatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConverterBatches : public ::testing::TestWithParam<FailedBatchCase> {};

} // namespace

// A long script's batches translated side by side: the first batch (in the
// script's order) that fails decides, as it does one batch after another on
// one thread, whichever thread finished first: a failed translation
// converts the script whole (which fails again here, with its message), a
// termination ends the conversion with its error; the texts of batches
// that convert join in their order.
TEST_P(ConverterBatches, TheFirstFailedBatchOnThreadsDecidesAsOnOne)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2)
        GTEST_SKIP() << "one processor: the batches run on one thread only";
    std::string tree = "<SQL><script_statements>";
    for (int i = 0; i < 30000; ++i)
        tree += "<script_statement><other_statement><T_X line=\"" + std::to_string(i) +
                "\">x</T_X></other_statement></script_statement><T__SPACE> </T__SPACE>";
    tree += "</script_statements></SQL>";
    std::string lines;
    for (int i = 0; i < 30000; ++i)
        lines += std::to_string(i) + ";";
    const auto Mark = [](int line) { return "line=\"" + std::to_string(line) + "\""; };
    const FailedBatchCase& c = GetParam();
    std::vector<std::pair<std::string, int>> failures;
    for (const auto& [line, answer] : c.failures)
        failures.emplace_back(Mark(line), answer);
    struct Outcome {
        int result = -99;
        std::string text, error, traces;
    };
    const auto Run = [&] {
        auto log = converter::testing::SharedLog();
        ScriptedConverter converter;
        converter::testing::KeepPluginsLoaded();
        converter.set_Log(log);
        converter.translator->echo = true;
        converter.translator->siblings = true;
        converter.translator->failures = failures;
        converter.translator->description = "the rules stop here";
        EXPECT_EQ(converter.set_SourceDatabaseInfo(Database(VQDB_DB_POSTGRESQL)), 0);
        EXPECT_EQ(converter.set_TargetDatabaseInfo(Database(VQDB_DB_MySQL)), 0);
        EXPECT_EQ(converter.Init("<Settings/>"), 0);
        EXPECT_EQ(converter.set_SourceQueryXML(tree.c_str()), 0);
        Outcome out;
        out.result = converter.Convert(true);
        Vqe::U8CString text;
        converter.get_TargetQuery(text);
        out.text = text.str();
        out.error = LastError(converter).description;
        out.traces = log->trace;
        return out;
    };
    const Outcome threaded = Run();
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &one);
            break;
        }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const Outcome alone = Run();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);

    EXPECT_EQ(threaded.traces.find("the batches are translated on ") != std::string::npos, c.threads)
        << threaded.traces.substr(0, 2000);
    EXPECT_EQ(alone.traces.find("the batches are translated on "), std::string::npos);
    EXPECT_EQ(threaded.result, c.expected);
    EXPECT_EQ(alone.result, c.expected);
    EXPECT_EQ(threaded.error, alone.error);
    EXPECT_TRUE(threaded.text == alone.text) << "the texts differ";
    if (c.expected == 0) {
        EXPECT_TRUE(threaded.text == lines) << threaded.text.substr(0, 200);
    } else {
        EXPECT_EQ(threaded.text, "");
    }
    if (c.expected == -2) {
        EXPECT_EQ(threaded.error, "the rules stop here");
    }
    // A failed batch has the script converted whole, and only then.
    const bool whole = threaded.traces.find("a batch failed; the script is converted whole") != std::string::npos;
    EXPECT_EQ(whole, c.expected == -1);
}

INSTANTIATE_TEST_SUITE_P(Failures, ConverterBatches, ::testing::ValuesIn(kFailedBatchCases),
                         [](const ::testing::TestParamInfo<FailedBatchCase>& info) {
                             return std::string(info.param.name);
                         });
