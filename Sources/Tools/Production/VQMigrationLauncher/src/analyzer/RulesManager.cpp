/*
 * Keeps the active rules in order and files rules by group until a group is poured into that
 * order. Pouring passes each rule of the group through the sorted insertion, while the two
 * removals work on the active list alone. Filing and pouring share one group check, which traces a
 * refused number.
 */
#include "analyzer/RulesManager.h"

#include "trace/VQETrace.h"

namespace Vqa {

namespace {

bool GroupIsKnown(int group)
{
    if (group >= 0 && group < kVQARGroupCount)
        return true;
    Vqe::VQTrace::GetInstance()->Debug("Rules manager", "Can't find rules group (%d)", group);
    return false;
}

} // namespace

bool RuleComesBefore(const IAnalyzeRule& a, const IAnalyzeRule& b)
{
    if (a.GetPriority() != b.GetPriority())
        return a.GetPriority() < b.GetPriority();
    // With equal priorities, group 1 with id 900 comes before group 2 with id 5.
    if (a.GetGroup() != b.GetGroup())
        return a.GetGroup() < b.GetGroup();
    return a.GetId() < b.GetId();
}

PriorityOrderRulesManager::PriorityOrderRulesManager() : m_groups(kVQARGroupCount) {}

void PriorityOrderRulesManager::AddRule(AnalyzeRulesList& list, AnalyzeRulePtr rule)
{
    if (!rule)
        return;
    for (auto it = list.end(); it != list.begin();) {
        auto previous = std::prev(it);
        // The comparison is strict, so the walk also passes equal rules and the new one lands in
        // front of them.
        if (RuleComesBefore(**previous, *rule)) {
            list.insert(it, std::move(rule));
            return;
        }
        it = previous;
    }
    // Reached when the list is empty or no rule in it comes before the new one.
    list.push_front(std::move(rule));
}

void PriorityOrderRulesManager::AddRule(AnalyzeGroupLists& groups, AnalyzeRulePtr rule, int group)
{
    if (!GroupIsKnown(group) || static_cast<std::size_t>(group) >= groups.size())
        return;
    groups[static_cast<std::size_t>(group)].push_back(std::move(rule));
}

void PriorityOrderRulesManager::PourGroupToList(AnalyzeGroupLists& groups, AnalyzeRulesList& list, int group)
{
    if (!GroupIsKnown(group) || static_cast<std::size_t>(group) >= groups.size())
        return;
    // The pointers are copied, so the group keeps its rules and both lists share the same objects.
    for (const auto& rule : groups[static_cast<std::size_t>(group)])
        AddRule(list, rule);
}

void PriorityOrderRulesManager::RemoveRule(int id)
{
    m_rules.remove_if([id](const AnalyzeRulePtr& rule) { return rule->GetId() == id; });
}

void PriorityOrderRulesManager::RemoveRuleGroup(int group)
{
    m_rules.remove_if([group](const AnalyzeRulePtr& rule) { return rule->GetGroup() == group; });
}

} // namespace Vqa
