// The action registry: rule files name their actions and check functions
// by text, and the loader resolves the names here. Ids are unique; names
// are unique by convention only (a look-up finds the first).
#pragma once

#include <cstdint>
#include <vector>

#include "analyzer/AnalyzeTypes.h"

namespace Vqa {

struct VQAnalyzeAction {
    std::int32_t id = 0;
    Vqe::VQEstring name;
    VQAnalyzeActionFunc action;
};

class IAnalyzeActionManager {
public:
    virtual void Init() = 0;
    virtual std::int32_t AddAnalyzeAction(const Vqe::VQEstring& name, const VQAnalyzeActionFunc& action) = 0;
    virtual std::int32_t AddAnalyzeAction(std::int32_t id, const Vqe::VQEstring& name,
                                          const VQAnalyzeActionFunc& action) = 0;
    virtual bool RemoveAnalyzeAction(std::int32_t id) = 0;
    virtual bool RemoveAnalyzeAction(const Vqe::VQEstring& name) = 0;
    virtual VQAnalyzeActionFunc GetAnalyzeAction(std::int32_t id) = 0;
    virtual VQAnalyzeActionFunc GetAnalyzeAction(const Vqe::VQEstring& name) = 0;
    virtual ~IAnalyzeActionManager() = default;
};

class SimpleActionManager : public IAnalyzeActionManager {
public:
    void Init() override {}
    // Registers under the next automatic id (the first is 1) and returns it.
    std::int32_t AddAnalyzeAction(const Vqe::VQEstring& name, const VQAnalyzeActionFunc& action) override;
    // Throws a Vqe::MorvaneError naming the action, the id and the action
    // that holds it when the id exists.
    std::int32_t AddAnalyzeAction(std::int32_t id, const Vqe::VQEstring& name,
                                  const VQAnalyzeActionFunc& action) override;
    bool RemoveAnalyzeAction(std::int32_t id) override;
    bool RemoveAnalyzeAction(const Vqe::VQEstring& name) override;
    VQAnalyzeActionFunc GetAnalyzeAction(std::int32_t id) override;
    // An unknown name is traced and gives an empty function.
    VQAnalyzeActionFunc GetAnalyzeAction(const Vqe::VQEstring& name) override;

    // False, adding nothing, when the record's id exists.
    bool AddAnalyzeAction(const VQAnalyzeAction& record);

    const std::vector<VQAnalyzeAction>& Actions() const { return m_actions; }

private:
    std::vector<VQAnalyzeAction> m_actions;
    std::int32_t m_counter = 0;
};

} // namespace Vqa
