#include "analyzer/ActionManager.h"

#include <algorithm>
#include <string>

#include "runtime/errors/MorvaneError.h"
#include "trace/VQETrace.h"

namespace Vqa {

std::int32_t SimpleActionManager::AddAnalyzeAction(const Vqe::VQEstring& name, const VQAnalyzeActionFunc& action)
{
    ++m_counter;
    return AddAnalyzeAction(m_counter, name, action);
}

std::int32_t SimpleActionManager::AddAnalyzeAction(std::int32_t id, const Vqe::VQEstring& name,
                                                   const VQAnalyzeActionFunc& action)
{
    if (!AddAnalyzeAction(VQAnalyzeAction{id, name, action})) {
        const auto holder = std::find_if(m_actions.begin(), m_actions.end(),
                                         [&](const VQAnalyzeAction& a) { return a.id == id; });
        throw Vqe::MorvaneError("analyze action '" + name.str() + "'", "registering it as action " + std::to_string(id),
                                "the id is held by the action '" + holder->name.str() + "'");
    }
    return id;
}

bool SimpleActionManager::AddAnalyzeAction(const VQAnalyzeAction& record)
{
    const bool exists = std::any_of(m_actions.begin(), m_actions.end(),
                                    [&](const VQAnalyzeAction& a) { return a.id == record.id; });
    if (exists)
        return false;
    m_actions.push_back(record);
    return true;
}

bool SimpleActionManager::RemoveAnalyzeAction(std::int32_t id)
{
    auto it = std::find_if(m_actions.begin(), m_actions.end(), [&](const VQAnalyzeAction& a) { return a.id == id; });
    if (it == m_actions.end())
        return false;
    m_actions.erase(it);
    return true;
}

bool SimpleActionManager::RemoveAnalyzeAction(const Vqe::VQEstring& name)
{
    auto it = std::find_if(m_actions.begin(), m_actions.end(),
                           [&](const VQAnalyzeAction& a) { return a.name.str() == name.str(); });
    if (it == m_actions.end())
        return false;
    m_actions.erase(it);
    return true;
}

VQAnalyzeActionFunc SimpleActionManager::GetAnalyzeAction(std::int32_t id)
{
    for (const auto& a : m_actions)
        if (a.id == id)
            return a.action;
    return {};
}

VQAnalyzeActionFunc SimpleActionManager::GetAnalyzeAction(const Vqe::VQEstring& name)
{
    for (const auto& a : m_actions)
        if (a.name.str() == name.str())
            return a.action;
    Vqe::VQTrace::GetInstance()->Debug("Analyze action manager", "Can't find action %s", name.c_str());
    return {};
}

} // namespace Vqa
