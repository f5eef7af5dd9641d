#include "analyzer/LogAnalyzer.h"

#include <gtest/gtest.h>

namespace Vqa {
namespace {

// An analyzer whose active list holds only the test's rules; every rule
// records its id when it applies.
class WalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        analyzer.Init(false);
        analyzer.GetRulesManager()->RemoveRuleGroup(VQAR_COMMON);
        analyzer.GetRulesManager()->RemoveRuleGroup(VQAR_CMD);
    }

    std::shared_ptr<RegexAnalyzeRule> Add(int id, int priority, int behavior, const std::string& match,
                                          int ruleType = -1)
    {
        Vqe::VQEstring pattern;
        pattern = match;
        auto rule = std::make_shared<RegexAnalyzeRule>(id, "r", VQAR_COMMON, priority, behavior, "", "", "",
                                                       pattern, ruleType);
        rule->AddOuterAction([this](void* context, const VQStringList&, VQStringList&) {
            applied.push_back(static_cast<IAnalyzeRule*>(context)->GetId());
            return 0;
        });
        analyzer.GetRulesManager()->AddRule(rule);
        return rule;
    }

    int Feed(const std::string& line)
    {
        applied.clear();
        Vqe::VQEstring text;
        text = line;
        analyzer.AddInput(text);
        return analyzer.Analyze(1);
    }

    LogAnalyzer analyzer;
    std::vector<int> applied;
};

TEST_F(WalkTest, HardstopEndsTheWalkAndErrorsCount)
{
    Add(1, VQAR_HIGH, VQAR_HARDSTOP, "^(?:psql:[^ ]+ )?ERR (.*)\\n", 0);
    Add(2, VQAR_VERYLOW, VQAR_NONSTOP, "^(.+)\\n");
    EXPECT_EQ(Feed("ERR one"), 1);
    EXPECT_EQ(applied, std::vector<int>{1});
    EXPECT_EQ(Feed("plain"), 0);
    EXPECT_EQ(applied, std::vector<int>{2});
    // Errors of the optional set-up scripts do not count.
    EXPECT_EQ(Feed("psql:create_lang.sql:1: ERR x"), 0);
    EXPECT_EQ(Feed("psql:create_extension_postgis.sql:1: ERR x"), 0);
    EXPECT_EQ(Feed("psql:create_extension_pgcrypto.sql:1: ERR x"), 0);
    EXPECT_EQ(applied, std::vector<int>{1});
    // Several waiting lines are all analysed by one call.
    Vqe::VQEstring two = "ERR a\nERR b\n";
    analyzer.AddInput(two);
    EXPECT_EQ(analyzer.Analyze(1), 2);
    EXPECT_EQ(analyzer.Analyze(1), 0);
    // 0 works like 1 instead of waiting for ever.
    Feed("ERR c");
    analyzer.GetAnalyzeStorage()->Reset();
    EXPECT_EQ(analyzer.Analyze(0), 4);
    EXPECT_EQ(analyzer.Analyze(0), 0);
}

// Only the script psql names before the line number makes an error one of
// the optional set-up scripts'; the same names anywhere else in the line
// (a value, a table, a message) count like any error.
TEST_F(WalkTest, OnlyTheScriptPsqlNamesSkipsTheSetUpScripts)
{
    Add(1, VQAR_HIGH, VQAR_HARDSTOP, "^(.*ERROR.*)\\n", 0);
    const std::pair<const char*, int> cases[] = {
        {"psql:create_lang.sql:1: ERROR:  language \"plpgsql\" already exists", 0},
        {"psql:/srv/out dir/create_extension_postgis.sql:12: ERROR:  extension \"postgis\" is not available", 0},
        {"psql:C:\\out\\create_extension_pgcrypto.sql:3: ERROR:  permission denied", 0},
        {"  psql:create_lang.sql:2: ERROR:  x", 0},
        {"psql:orders.sql:4: ERROR:  invalid input syntax for type integer: \"create_lang.sql\"", 1},
        {"psql:orders.ldi:1: ERROR:  value psql:create_lang.sql:1: in a row", 1},
        {"psql:x_create_lang.sql:2: ERROR:  relation \"x\" does not exist", 1},
        {"psql:create_lang.sql.ldi:1: ERROR:  x", 1},
        {"ERROR:  COPY of table create_extension_pgcrypto.sql failed", 1},
        {"ERROR 1064 (42000) at line 1: near 'create_extension_postgis.sql'", 1},
        {"psql:create_lang.sql: ERROR:  no line number", 1},
    };
    for (const auto& [line, errors] : cases)
        EXPECT_EQ(Feed(line), errors) << line;
}

TEST_F(WalkTest, AnAppliedRuleReplacesTheChunk)
{
    // NONSTOP: the later rule sees the capture entries, not the line.
    Add(1, VQAR_HIGH, VQAR_NONSTOP, "^(\\w+)>(.*)\\n");
    Add(2, VQAR_LOW, VQAR_NONSTOP, "^(.+)\\n");
    Add(3, VQAR_VERYLOW, VQAR_NONSTOP, "^prompt>dir\\npromptdir");
    Feed("prompt>dir");
    EXPECT_EQ(applied, (std::vector<int>{1, 3}));
    Feed("plain");
    EXPECT_EQ(applied, (std::vector<int>{2}));
}

TEST_F(WalkTest, SoftstopSkipsTheRestOfItsLevel)
{
    Add(1, VQAR_LOW, VQAR_SOFTSTOP, "^W(.*)\\n");
    Add(2, VQAR_LOW, VQAR_NONSTOP, "^W[\\s\\S]*");
    Add(3, VQAR_VERYLOW, VQAR_NONSTOP, "^W[\\s\\S]*");
    Feed("Wx");
    EXPECT_EQ(applied, (std::vector<int>{1, 3}));
}

TEST_F(WalkTest, SoftstopInTheLastLevelEndsTheWalk)
{
    Add(1, VQAR_VERYLOW, VQAR_SOFTSTOP, "^(.+)\\n");
    Add(2, VQAR_VERYLOW, VQAR_NONSTOP, ".*");
    Feed("x");
    EXPECT_EQ(applied, (std::vector<int>{1}));
}

TEST_F(WalkTest, ReturnsRestartAtMostOncePerRule)
{
    // HARDRETURN: back to the first rule with the replaced chunk; the rule
    // applies again, but does not restart a second time.
    Add(1, VQAR_HIGH, VQAR_NONSTOP, "^(A)\\nA");
    Add(2, VQAR_LOW, VQAR_HARDRETURN, "^(.+)\\n(.+)|^(.+)\\n");
    Feed("A");
    EXPECT_EQ(applied, (std::vector<int>{2, 1, 2}));
    EXPECT_NE(analyzer.GetOutput().str().find("LogAnalyzer> Rule 2 already restarted the walk over this line"),
              std::string::npos);
}

TEST_F(WalkTest, SoftreturnGoesBackToItsLevel)
{
    Add(1, VQAR_HIGH, VQAR_NONSTOP, "^(x)\\n");
    Add(2, VQAR_LOW, VQAR_NONSTOP, "^(x)\\nx");
    Add(3, VQAR_LOW, VQAR_SOFTRETURN, "^([\\s\\S]+)");
    Feed("x");
    // 3 sends the walk back to 2, the first LOW rule (not to 1), which no
    // longer applies; 3 applies again and is not allowed to restart twice.
    EXPECT_EQ(applied, (std::vector<int>{1, 2, 3, 3}));
}

TEST_F(WalkTest, EmptyListAndNothingWaiting)
{
    EXPECT_EQ(analyzer.Analyze(1), 0);
    EXPECT_EQ(Feed("anything"), 0);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(analyzer.GetAnalyzeStorage()->IsEnd());
}

TEST_F(WalkTest, LogPositionIsTheLineJustTaken)
{
    auto rule = Add(1, VQAR_HIGH, VQAR_HARDSTOP, "^(.+)\\n");
    Feed("a");
    Feed("b");
    EXPECT_EQ(rule->GetLogPos(), 1u);
    analyzer.SetImportStage("tables ");
    EXPECT_EQ(analyzer.GetImportStage(), "tables ");
}

} // namespace
} // namespace Vqa
