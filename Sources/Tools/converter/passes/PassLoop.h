// The loop of conversion passes: a further pass while objects of a kind the
// target supports stay dirty, up to a maximum, or exactly one pass for a
// SELECT-query run. The steps it calls are the driver's; they are given as
// functions so that the loop's own rules stand on their own.
#pragma once

#include "driver/Morvane.h"

#include <functional>
#include <set>

namespace Passes {

struct PassSteps {
    bool selectQuery = false;                               // /S or /SF given
    std::function<bool()> needIteration;                    // any supported list dirty
    std::function<bool()> tableListDirty;
    std::function<bool()> hasTablesExporter;
    std::function<int()> exportTables;
    std::function<void()> stopHint;
    std::function<void()> rulesAndDefaults;
    std::function<int()> createConverter;
    std::function<void(Morvane::ExecutionList&)> prepareExecution;
    // Skips synonyms that the run does not convert; true keeps the object.
    std::function<bool(int type, const std::shared_ptr<IVQDBObjectInfo>&)> keep;
    std::function<int(int type, const VQDBObjectInfoList& objects)> extractObjects;
    std::function<void(int type)> runSummary;
    std::function<void()> endOfPass;
    // Every object the session has cached so far, flattened.
    std::function<VQDBObjectInfoList()> cachedObjects;
};

// Created-objects rounds per pass before the step gives up with a trace.
inline constexpr int kMaxCreatedObjectRounds = 100;

class PassLoop {
public:
    explicit PassLoop(PassSteps steps) : m_steps(std::move(steps)) {}
    // -2 when a step asked the run to stop; else the last step's result.
    int Run(int maxPasses);
    int PassCount() const { return m_passes; }

private:
    int CreatedObjects();

    PassSteps m_steps;
    int m_passes = 0;
    // Created objects already handed to the converter in this run.
    std::set<std::shared_ptr<IVQDBObjectInfo>> m_createdConverted;
};

} // namespace Passes
