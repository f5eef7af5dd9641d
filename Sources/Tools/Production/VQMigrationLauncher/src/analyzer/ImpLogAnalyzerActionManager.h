// The launcher's action registry. The actions themselves (script flow,
// tool errors and warnings, import objects, report feeding) are not built
// yet: Init registers none, so rules load with empty actions and CUSTOM
// rules never apply. The constructor already takes what the actions will
// need.
#pragma once

#include "analyzer/ActionManager.h"

namespace Vqa {

class LogAnalyzer;

class ImpLogAnalyzerActionManager : public SimpleActionManager {
public:
    ImpLogAnalyzerActionManager(LogAnalyzer* analyzer, bool reportEnabled)
        : m_analyzer(analyzer), m_reportEnabled(reportEnabled)
    {
    }
    ~ImpLogAnalyzerActionManager() override = default;

    void Init() override {}

    LogAnalyzer* Analyzer() const { return m_analyzer; }
    bool ReportEnabled() const { return m_reportEnabled; }

private:
    LogAnalyzer* m_analyzer;
    bool m_reportEnabled;
};

} // namespace Vqa
