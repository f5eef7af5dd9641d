// The rules manager: every loaded rule is filed in its group's list, and
// the active list (the rules the analyzer tries) is kept sorted by
// priority, then group, then id. A group enters the active list as a whole
// when it becomes relevant.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "analyzer/AnalyzeRule.h"

namespace Vqa {

using AnalyzeRulePtr = std::shared_ptr<IAnalyzeRule>;
using AnalyzeRulesList = std::list<AnalyzeRulePtr>;
using AnalyzeGroupLists = std::vector<AnalyzeRulesList>;

// True when a comes before b: lower priority value, then lower group, then
// lower id, all as signed numbers.
bool RuleComesBefore(const IAnalyzeRule& a, const IAnalyzeRule& b);

class IAnalyzeRulesManager {
public:
    virtual void Init(bool flag) = 0;
    virtual AnalyzeRulesList GetRulesList() = 0;
    virtual void AddRule(AnalyzeRulePtr rule) = 0;
    virtual void AddRule(int group, AnalyzeRulePtr rule) = 0;
    virtual void PourGroupToList(int group) = 0;
    virtual void RemoveRule(int id) = 0;
    virtual void RemoveRuleGroup(int group) = 0;
    virtual ~IAnalyzeRulesManager() = default;
};

class PriorityOrderRulesManager : public IAnalyzeRulesManager {
public:
    PriorityOrderRulesManager();

    void Init(bool) override {}
    // A copy of the active list: rules added while a chunk is analysed take
    // effect from the next chunk.
    AnalyzeRulesList GetRulesList() override { return m_rules; }
    void AddRule(AnalyzeRulePtr rule) override { AddRule(m_rules, std::move(rule)); }
    void AddRule(int group, AnalyzeRulePtr rule) override { AddRule(m_groups, std::move(rule), group); }
    void PourGroupToList(int group) override { PourGroupToList(m_groups, m_rules, group); }
    void RemoveRule(int id) override;
    void RemoveRuleGroup(int group) override;

    // Ordered insertion, walking from the back: a rule that ties with rules
    // already there goes before them.
    virtual void AddRule(AnalyzeRulesList& list, AnalyzeRulePtr rule);
    // Appends to the group's list; a group outside 0 to 6 is refused.
    virtual void AddRule(AnalyzeGroupLists& groups, AnalyzeRulePtr rule, int group);
    virtual void PourGroupToList(AnalyzeGroupLists& groups, AnalyzeRulesList& list, int group);

    const AnalyzeGroupLists& GroupLists() const { return m_groups; }

private:
    AnalyzeRulesList m_rules;
    AnalyzeGroupLists m_groups;
};

} // namespace Vqa
