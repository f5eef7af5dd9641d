// The parser-error block of the log file: counts merged across letter case,
// byte-wise order, trimmed texts, and nothing at all when no token failed.
#include "driver/UnexpectedToken.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

namespace {

using morvane::testing::RecordingLog;

TEST(UnexpectedToken, NoFailedTokenWritesNothing)
{
    RecordingLog log;
    UnexpectedToken report;
    report.WriteReportInLogFile();
    std::map<std::string, int> none;
    report.AddListTokens(none);
    report.WriteReportInLogFile();
    EXPECT_EQ(log.sink().logFile, "");
    EXPECT_EQ(log.sink().log, "");
}

TEST(UnexpectedToken, TokensOfSeveralFailuresAreCountedTogether)
{
    struct Case {
        std::vector<std::map<std::string, int> > failures;
        const char* block;
    };
    const Case cases[] = {
        {{{{"MERGE", 2}}, {{"merge", 1}}}, "\nParser errors (1 types):\n- unexpected token 'merge' (3 Failed)\n"},
        // Not trimmed when stored: two entries printing the same text.
        {{{{"go ", 1}, {"go", 2}}},
         "\nParser errors (2 types):\n- unexpected token 'go' (2 Failed)\n- unexpected token 'go' (1 Failed)\n"},
        {{{{"   ", 1}}}, "\nParser errors (1 types):\n- unexpected token '' (1 Failed)\n"},
        // Byte-wise order of the lower-cased tokens.
        {{{{"Zeta", 1}, {"(", 4}, {"1e", 2}, {"ÉTÉ", 1}}},
         "\nParser errors (4 types):\n- unexpected token '(' (4 Failed)\n- unexpected token '1e' (2 Failed)\n"
         "- unexpected token 'zeta' (1 Failed)\n- unexpected token '\xC3\x89t\xC3\x89' (1 Failed)\n"},
        {{{{"100%d", 1}}}, "\nParser errors (1 types):\n- unexpected token '100%d' (1 Failed)\n"},
    };
    for (const auto& c : cases) {
        RecordingLog log;
        UnexpectedToken report;
        for (auto failure : c.failures) {
            const auto before = failure;
            report.AddListTokens(failure);
            EXPECT_EQ(failure, before);  // the caller's map is not changed
        }
        report.WriteReportInLogFile();
        report.WriteReportInLogFile();  // writing does not empty the report
        EXPECT_EQ(log.sink().logFile, std::string(c.block) + c.block);
        EXPECT_EQ(log.sink().log, "");  // the log file only, never the screen
    }
}

} // namespace
