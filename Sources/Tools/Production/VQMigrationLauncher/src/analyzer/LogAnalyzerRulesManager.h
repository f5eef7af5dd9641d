// Loads the launcher's embedded rule sets: the groups file names the rule
// files by id, each rule file turns into rules filed in its group, and the
// COMMON and CMD groups become active at once. The DBMS groups wait until
// the import script names its target.
#pragma once

#include <memory>

#include "analyzer/ImpLogAnalyzerActionManager.h"
#include "analyzer/RulesManager.h"
#include "xml/VQXMLReader.h"

namespace Vqa {

class LogAnalyzer;

class LogAnalyzerRulesManager : public PriorityOrderRulesManager {
public:
    explicit LogAnalyzerRulesManager(LogAnalyzer* analyzer) : m_analyzer(analyzer) {}
    ~LogAnalyzerRulesManager() override;

    // Sets up the action registry first (rules resolve their action names
    // while they load), then loads every rule set. The flag tells the
    // actions whether the launcher keeps a report.
    void Init(bool flag) override;

    // 0, or -1 when the text is no XML document.
    int LoadGroups(const Vqe::VQEstring& text);
    int LoadRules(const Vqe::VQEstring& text);
    void LoadGroup(VQXMLNode* node);
    void LoadRule(VQXMLNode* node);

    std::shared_ptr<ImpLogAnalyzerActionManager> GetActionManager() const { return m_actions; }

private:
    // Each `element` of the document handed to `load` with this manager.
    int LoadElements(const Vqe::VQEstring& text, const char* element, VQXMLCallback load, const char* failure);

    LogAnalyzer* m_analyzer;
    std::shared_ptr<ImpLogAnalyzerActionManager> m_actions;
};

void LoadGroupCallback(VQXMLNode* node, void* user);
void LoadRuleCallback(VQXMLNode* node, void* user);

} // namespace Vqa
