#include "passes/PassLoop.h"

#include "access/CVQDBOptionWrapper.h"
#include "runtime/logging/LogWrapper.h"

namespace Passes {

int PassLoop::Run(int maxPasses)
{
    CLogWrapper::WriteTrace("\nConverting started.");
    int result = 0;
    for (;;) {
        if (!m_steps.selectQuery && !m_steps.needIteration())
            return result;
        if (++m_passes > maxPasses) {
            CLogWrapper::WriteTraceF(
                "FAILED Count of conversion iterations reaches maximum allowed value in %d. Break conversion.\n",
                maxPasses);
            return result;
        }
        Morvane::ExecutionList execution;
        m_steps.prepareExecution(execution);

        if (m_steps.selectQuery || m_steps.tableListDirty()) {
            CLogWrapper::WriteTrace("\nExportTables started...");
            if (!m_steps.hasTablesExporter())
                return result;
            result = m_steps.exportTables();
            if (result == -2)
                return -2;
        }
        m_steps.stopHint();
        if (result == 0)
            m_steps.rulesAndDefaults();

        CLogWrapper::WriteTrace("Creating VQDBSQLConverter instance...");
        result = m_steps.createConverter();
        CLogWrapper::WriteTraceF("\nConverting %d stage...", m_passes);

        for (std::size_t i = 0; i < execution.size();) {
            const int type = execution[i].first;
            if (type == 0 || type == 1 || type == 10 || type == 11 || result != 0) {
                ++i;
                continue;
            }
            VQDBObjectInfoList run;
            for (; i < execution.size() && execution[i].first == type; ++i)
                if (!m_steps.keep || m_steps.keep(type, execution[i].second))
                    run.push_back(execution[i].second);
            result = m_steps.extractObjects(type, run);
            if (result == -2)
                return -2;
            m_steps.runSummary(type);
        }

        m_steps.endOfPass();
        int created = CreatedObjects();
        if (created == -2)
            return -2;
        if (created != 1)
            result = created;
        if (m_steps.selectQuery)
            return result;
    }
}

// 1 when nothing was converted, else the conversion's result.
int PassLoop::CreatedObjects()
{
    int result = 1;
    std::size_t previous = 0;
    for (int round = 0;; ++round) {
        VQDBObjectInfoList cached = m_steps.cachedObjects();
        if (cached.size() == previous)
            return result;
        if (round == kMaxCreatedObjectRounds) {
            CLogWrapper::WriteTraceF("\nObjects created during conversion still grow after %d rounds; "
                                     "the rest are left for the next pass.",
                                     kMaxCreatedObjectRounds);
            return result;
        }
        previous = cached.size();
        // Only objects not converted before: a created object stays in the
        // cache, and converting it again each round would never end.
        VQDBObjectInfoList fresh;
        for (const auto& object : cached) {
            bool created = false;
            CVQDBOptionWrapper::GetParam(object, "TargetObjectCreatedInTranslator", created);
            if (created && object && m_createdConverted.insert(object).second)
                fresh.push_back(object);
        }
        if (fresh.empty())
            continue;
        result = m_steps.extractObjects(-1, fresh);
        if (result == -2)
            return -2;
    }
}

} // namespace Passes
