#include "lifecycle/ExitCodes.h"

#include <gtest/gtest.h>

namespace {

TEST(ExitCodes, AFailureOutranksAnInputThatGaveNothingWhichOutranksFlaggedStatements)
{
    struct Case {
        lifecycle::RunOutcome outcome;
        int code;
    };
    const Case cases[] = {
        {{}, 0},
        {{false, 0, 3, false}, lifecycle::kExitManualWork},
        {{false, 0, 0, true}, lifecycle::kExitNothingRead},
        {{false, 0, 2, true}, lifecycle::kExitNothingRead},
        {{false, 1, 2, true}, -1},
        {{true, 0, 0, false}, -1},
        {{true, 0, 1, true}, -1},
    };
    for (const Case& k : cases)
        EXPECT_EQ(lifecycle::RunExitCode(k.outcome), k.code)
            << k.outcome.failed << " " << k.outcome.otherFailed << " " << k.outcome.flagged << " " << k.outcome.nothingRead;
    // The codes a caller reads are apart from each other and from the
    // escaped error's and the stopped run's.
    EXPECT_EQ(lifecycle::kExitManualWork, 2);
    EXPECT_EQ(lifecycle::kExitNothingRead, 3);
    EXPECT_EQ(-1 & 0xFF, lifecycle::kExitFailed);
    EXPECT_EQ(-2 & 0xFF, lifecycle::kExitStopped);
}

} // namespace
