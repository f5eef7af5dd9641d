// Speed and memory of the parser on generated SQL, side by side with the
// natively compiled scanner and parser of the same test grammar. Disabled:
// bench/parser-speed.sh runs one case per process (so that the peak
// resident memory is the case's own), in an optimised build, and under
// callgrind for instruction counts.
//
//   MORVANE_BENCH_CASE    native-scan, native-parse, scan, parse or whole
//                         (scan and parse with the tree, then the plug-in's
//                         whole Parse with the tree-to-serial pass)
//   MORVANE_BENCH_BYTES   size of each text (default 1 MB)
//   MORVANE_BENCH_TEXTS   number of different texts, parsed one after the
//                         other by the same objects (default 1)
//   MORVANE_BENCH_RUNS    runs over all texts; the median is printed (default 15)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "engine/VQGrammarParser.h"
#include "interfaces/IVQDBSQLParser.h"
#include "lexer/VQGrammarLexer.h"
#include "runtime/plugins/PluginHelpers.h"
#include "testing/FakeDatabaseInfo.h"
#include "testing/GrammarTesting.h"
#include "testing/SqlCorpus.h"

namespace vqparser {
namespace {

constexpr int kTestDbms = 60;

size_t EnvNumber(const char* name, size_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? static_cast<size_t>(std::strtoull(v, nullptr, 10)) : fallback;
}

long StatusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

TEST(ParserBench, DISABLED_Case)
{
    const char* env = std::getenv("MORVANE_BENCH_CASE");
    const std::string which = env ? env : "parse";
    const size_t bytes = EnvNumber("MORVANE_BENCH_BYTES", 1 << 20);
    const size_t count = std::max<size_t>(1, EnvNumber("MORVANE_BENCH_TEXTS", 1));
    const size_t runs = std::max<size_t>(1, EnvNumber("MORVANE_BENCH_RUNS", 15));

    std::vector<std::string> texts;
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        texts.push_back(testing::SqlCorpusGenerator(1000 + i).Text(bytes));
        total += texts.back().size();
    }

    morvane::testing::RecordingLog quiet{255};
    CSQLGrammarParser parser("TestSQL", false);
    CSQLGrammarLexer lexer("TestSQL", false);
    ASSERT_EQ(parser.yycreate(&lexer), 1);
    ASSERT_TRUE(lexer.yycreate(&parser));
    // As the plug-in's parse sets its scanner: no colouring line.
    lexer.m_bColouring = false;
    const int general = lexer.m_mapDefines.at("SS_GENERAL");
    std::shared_ptr<IVQDBSQLParser> plugin;
    if (which == "whole") {
        plugin = PluginHelpers::CreateParser();
        ASSERT_TRUE(plugin);
        ASSERT_EQ(plugin->Load("TestSQL"), 0);
        ASSERT_EQ(plugin->Init(""), 0);
        ASSERT_EQ(plugin->set_DatabaseInfo(std::make_shared<testing::FakeDatabaseInfo>()), 0);
    }

    // One text through the case; false when it did not parse cleanly.
    size_t output = 0;
    const auto once = [&](const std::string& text) -> bool {
        if (which == "native-scan") {
            native_lex_begin(text.c_str(), general);
            int line = 0, length = 0;
            const char* token = nullptr;
            while (native_lex_next(&line, &token, &length) != 0) {
            }
            native_lex_end();
            return true;
        }
        if (which == "native-parse")
            return native_parse(text.c_str(), general) == 0 && native_syntax_errors == 0;
        if (which == "scan") {
            parser.m_Implementation.set_Query(text);
            lexer.set_Query(text, kTestDbms);
            while (lexer.yylex() != 0) {
            }
            parser.ReleaseParseMemory();
            return true;
        }
        if (which == "parse") {
            parser.m_Implementation.m_mapErrors.clear();
            parser.m_Implementation.set_Query(text);
            lexer.set_Query(text, kTestDbms);
            const int r = parser.yyparse();
            parser.ReleaseParseMemory();
            output = parser.m_Implementation.m_strResult.size();
            return r == 0 && !parser.HasErrors();
        }
        if (which == "whole") {
            plugin->set_Query(text.c_str());
            const int r = plugin->Parse(true);
            output = plugin->GetParsedXml().size();
            return r == 0;
        }
        ADD_FAILURE() << "unknown case " << which;
        return false;
    };

    const long rssBefore = StatusKb("VmRSS");
    std::vector<double> times;
    bool clean = true;
    for (size_t run = 0; run < runs; ++run) {
        const auto begin = std::chrono::steady_clock::now();
        CALLGRIND_TOGGLE_COLLECT;
        for (const std::string& text : texts)
            clean = once(text) && clean;
        CALLGRIND_TOGGLE_COLLECT;
        times.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begin).count());
    }
    EXPECT_TRUE(clean) << which << ": a text did not parse without errors";
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const long hwm = StatusKb("VmHWM");
    // The texts are parsed one after the other: the peak is set against
    // one text's bytes.
    std::printf("BENCH case=%s texts=%zu bytes=%zu runs=%zu median_ms=%.1f min_ms=%.1f ns_per_byte=%.2f "
                "output_bytes=%zu hwm_kb=%ld rss_before_kb=%ld peak_bytes_per_byte=%.1f\n",
                which.c_str(), count, total, runs, median / 1e6, sorted.front() / 1e6, median / static_cast<double>(total),
                output, hwm, rssBefore, static_cast<double>(hwm) * 1024.0 / (static_cast<double>(total) / static_cast<double>(count)));
}

} // namespace
} // namespace vqparser
