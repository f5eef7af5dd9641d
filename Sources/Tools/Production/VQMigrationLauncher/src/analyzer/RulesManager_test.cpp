/*
 * Checks the rule order, the rules manager built on it and the action registry. The manager tests
 * build small rules, file or add them, and compare the ids of the active list after each step.
 * Debug messages are part of the expected behaviour, so some tests collect the trace while they
 * run. The longer tests carry their state from step to step, and each expected list depends on the
 * calls before it.
 */
#include "analyzer/RulesManager.h"

#include <gtest/gtest.h>

#include "analyzer/ActionManager.h"
#include "runtime/errors/MorvaneError.h"
#include "trace/VQETrace.h"

namespace Vqa {
namespace {

// The group given here is the one that ordering and RemoveRuleGroup look at; the group passed to
// AddRule only picks the list the rule is filed in, so the tests give both the same value.
AnalyzeRulePtr Rule(int priority, int group, int id)
{
    return std::make_shared<RegexAnalyzeRule>(id, "r", group, priority, VQAR_NONSTOP, "", "", "", "x", -1);
}

std::vector<int> Ids(const AnalyzeRulesList& list)
{
    std::vector<int> ids;
    for (const auto& rule : list)
        ids.push_back(rule->GetId());
    return ids;
}

// Collects the debug trace of one test.
struct TraceCollector {
    std::shared_ptr<Vqe::VQStringTraceOutputer> text = std::make_shared<Vqe::VQStringTraceOutputer>();
    TraceCollector()
    {
        // The expected messages are written at debug level, so the outputer has to accept that
        // level.
        text->SetMessageLevel(Vqe::TraceDebug);
        Vqe::VQTrace::GetInstance()->AddOutputer(text);
    }
    // Silences the outputer at the end of the test instead of taking it out of the shared trace.
    ~TraceCollector() { text->SetMessageLevel(Vqe::TraceNone); }
    std::string Text() { return text->GetString().str(); }
};

TEST(RuleOrderTest, PriorityThenGroupThenId)
{
    struct Case {
        AnalyzeRulePtr a, b;
        bool before;
    };
    // The third row shows the group deciding before the id, the fourth and fifth that -1 sorts as
    // a signed number, and the last that a rule does not come before its equal.
    const Case cases[] = {
        {Rule(VQAR_HIGH, VQAR_CMD, 299), Rule(VQAR_LOW, VQAR_CMD, 299), true},
        {Rule(VQAR_LOW, VQAR_CMD, 299), Rule(VQAR_LOW, VQAR_ORACLE, 311), true},
        {Rule(VQAR_HIGH, VQAR_ORACLE, 306), Rule(VQAR_HIGH, VQAR_CMD, 251), false},
        {Rule(-1, VQAR_CMD, 5), Rule(VQAR_VERYHIGH, VQAR_COMMON, 1), true},
        {Rule(VQAR_HIGH, -1, 900), Rule(VQAR_HIGH, VQAR_COMMON, 1), true},
        {Rule(VQAR_HIGH, VQAR_CMD, 3), Rule(VQAR_HIGH, VQAR_CMD, 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RuleComesBefore(*c.a, *c.b), c.before) << c.a->GetId() << " " << c.b->GetId();
}

TEST(PriorityOrderRulesManagerTest, FilingPouringAndRemoving)
{
    PriorityOrderRulesManager manager;
    manager.AddRule(VQAR_CMD, Rule(VQAR_LOW, VQAR_CMD, 299));
    manager.AddRule(VQAR_CMD, Rule(VQAR_HIGH, VQAR_CMD, 251));
    manager.AddRule(VQAR_CMD, Rule(VQAR_HIGH, VQAR_CMD, 201));
    manager.AddRule(VQAR_COMMON, Rule(VQAR_VERYLOW, VQAR_COMMON, 1100));
    manager.AddRule(VQAR_ORACLE, Rule(VQAR_HIGH, VQAR_ORACLE, 306));
    manager.AddRule(VQAR_ORACLE, Rule(VQAR_MID, VQAR_ORACLE, 310));
    manager.AddRule(VQAR_ORACLE, Rule(VQAR_LOW, VQAR_ORACLE, 311));
    // Filing appends, so the group list shows the order of the calls; sorting happens only on
    // pouring.
    EXPECT_EQ(Ids(manager.GroupLists()[VQAR_CMD]), (std::vector<int>{299, 251, 201}));

    manager.PourGroupToList(VQAR_COMMON);
    manager.PourGroupToList(VQAR_CMD);
    EXPECT_EQ(Ids(manager.GetRulesList()), (std::vector<int>{201, 251, 299, 1100}));
    manager.PourGroupToList(VQAR_ORACLE);
    // The new rules spread over the list: 306 follows the other HIGH rules because of its group,
    // 310 is alone at MID, and 311 follows 299 within LOW.
    EXPECT_EQ(Ids(manager.GetRulesList()), (std::vector<int>{201, 251, 306, 310, 299, 311, 1100}));

    // A second pour adds every rule again, the new copy first.
    manager.PourGroupToList(VQAR_ORACLE);
    const auto twice = manager.GetRulesList();
    EXPECT_EQ(Ids(twice), (std::vector<int>{201, 251, 306, 306, 310, 310, 299, 311, 311, 1100}));

    // Takes out both copies of 306, since removal goes by id and does not stop at the first match.
    manager.RemoveRule(306);
    EXPECT_EQ(Ids(manager.GetRulesList()), (std::vector<int>{201, 251, 310, 310, 299, 311, 311, 1100}));
    manager.RemoveRuleGroup(VQAR_ORACLE);
    EXPECT_EQ(Ids(manager.GetRulesList()), (std::vector<int>{201, 251, 299, 1100}));
    // Removing a group that has no active rules left changes nothing.
    manager.RemoveRuleGroup(VQAR_ORACLE);
    EXPECT_EQ(Ids(manager.GetRulesList()), (std::vector<int>{201, 251, 299, 1100}));
    // The group lists keep their rules.
    EXPECT_EQ(manager.GroupLists()[VQAR_ORACLE].size(), 3u);

    // The list handed out is a copy.
    auto copy = manager.GetRulesList();
    copy.clear();
    EXPECT_EQ(manager.GetRulesList().size(), 4u);
}

TEST(PriorityOrderRulesManagerTest, UnknownGroupsAreRefused)
{
    TraceCollector trace;
    PriorityOrderRulesManager manager;
    // 7 is the first number past the valid range and -1 the last one before it; the pour of 9 goes
    // through the same check and leaves its own message.
    manager.AddRule(7, Rule(VQAR_HIGH, 7, 1));
    manager.AddRule(-1, Rule(VQAR_HIGH, -1, 2));
    manager.PourGroupToList(9);
    for (const auto& list : manager.GroupLists())
        EXPECT_TRUE(list.empty());
    EXPECT_TRUE(manager.GetRulesList().empty());
    const std::string text = trace.Text();
    EXPECT_NE(text.find("[DBG] Rules manager> Can't find rules group (7)"), std::string::npos) << text;
    EXPECT_NE(text.find("[DBG] Rules manager> Can't find rules group (-1)"), std::string::npos) << text;
    EXPECT_NE(text.find("[DBG] Rules manager> Can't find rules group (9)"), std::string::npos) << text;
}

TEST(PriorityOrderRulesManagerTest, TiesGoBeforeTheirEquals)
{
    PriorityOrderRulesManager manager;
    auto a = Rule(VQAR_HIGH, VQAR_CMD, 5);
    auto b = Rule(VQAR_HIGH, VQAR_CMD, 5);
    manager.AddRule(a);
    manager.AddRule(b);
    const auto list = manager.GetRulesList();
    // Both rules have id 5, so the pointers are compared to tell them apart.
    EXPECT_EQ(list.front(), b);
    EXPECT_EQ(list.back(), a);
}

VQAnalyzeActionFunc Returning(int value)
{
    // The value is captured by copy, because the function is called after this helper has
    // returned.
    return [value](void*, const VQStringList&, VQStringList&) { return value; };
}

int Call(const VQAnalyzeActionFunc& f)
{
    VQStringList out;
    return f(nullptr, {}, out);
}

TEST(SimpleActionManagerTest, RegistersByNameAndId)
{
    TraceCollector trace;
    SimpleActionManager registry;
    EXPECT_EQ(registry.AddAnalyzeAction("DoNothing", Returning(10)), 1);
    EXPECT_EQ(registry.AddAnalyzeAction("Twice", Returning(20)), 2);
    // A name may be used twice: each registration gets its own id, the lookup by name finds the
    // earlier one (20), and id 3 reaches the later one (30).
    EXPECT_EQ(registry.AddAnalyzeAction("Twice", Returning(30)), 3);
    EXPECT_EQ(Call(registry.GetAnalyzeAction(Vqe::VQEstring("Twice"))), 20);
    EXPECT_EQ(Call(registry.GetAnalyzeAction(3)), 30);
    EXPECT_FALSE(registry.GetAnalyzeAction(99));
    // This has to run before the lookup of "Nope": a missing id leaves no such message, but a
    // missing name does, and the collected text keeps it.
    EXPECT_EQ(trace.Text().find("Can't find action"), std::string::npos);
    EXPECT_FALSE(registry.GetAnalyzeAction(Vqe::VQEstring("Nope")));
    EXPECT_NE(trace.Text().find("[DBG] Analyze action manager> Can't find action Nope"), std::string::npos);

    try {
        registry.AddAnalyzeAction(2, "Again", Returning(0));
        FAIL() << "no exception";
    } catch (const Vqe::MorvaneError& e) {
        EXPECT_STREQ(e.what(),
                     "analyze action 'Again': registering it as action 2 failed: the id is held by the action 'Twice'");
    }
    EXPECT_EQ(registry.Actions().size(), 3u);
    // Given a whole action, the registry answers a held id with false instead of an exception; the
    // free id 5 is accepted although 4 was skipped.
    EXPECT_FALSE(registry.AddAnalyzeAction(VQAnalyzeAction{1, "x", Returning(0)}));
    EXPECT_TRUE(registry.AddAnalyzeAction(VQAnalyzeAction{5, "Five", Returning(5)}));

    EXPECT_FALSE(registry.RemoveAnalyzeAction(42));
    EXPECT_FALSE(registry.RemoveAnalyzeAction(Vqe::VQEstring("Nope")));
    EXPECT_EQ(registry.Actions().size(), 4u);
    EXPECT_TRUE(registry.RemoveAnalyzeAction(Vqe::VQEstring("Twice")));
    // With the first "Twice" gone, the same name now leads to the second one.
    EXPECT_EQ(Call(registry.GetAnalyzeAction(Vqe::VQEstring("Twice"))), 30);
    EXPECT_TRUE(registry.RemoveAnalyzeAction(5));
    // Of the ids 1, 2, 3 and 5, the removals of 2 and 5 leave two actions.
    EXPECT_EQ(registry.Actions().size(), 2u);
    // The automatic ids go on from the last one given.
    EXPECT_EQ(registry.AddAnalyzeAction("Next", Returning(0)), 4);
}

} // namespace
} // namespace Vqa
