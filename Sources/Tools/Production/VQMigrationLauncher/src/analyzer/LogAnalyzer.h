// The log analyzer: stores the import script's output lines, takes them one
// at a time and walks the active rules over each in rule order. The first
// rules to apply decide what a line means; each rule's check behaviour
// decides whether later rules still see it. It counts the import errors it
// recognises, carries the options and the import stage that the script-end
// rules hand to their actions, and collects the launcher's trace as text.
#pragma once

#include <cstdint>
#include <memory>

#include "analyzer/LogAnalyzerRulesManager.h"
#include "analyzer/LogTextStorage.h"
#include "options/VQOptions.h"
#include "trace/VQETrace.h"

namespace Vqa {

class IAnalyzer {
public:
    virtual void Init(bool flag) = 0;
    virtual void AddInput(Vqe::VQEstring text) = 0;
    virtual std::int32_t Analyze(int minimum) = 0;
    virtual Vqe::VQEstring GetOutput() = 0;
    virtual void SetImportStage(Vqe::VQEstring stage) = 0;
    virtual Vqe::VQEstring GetImportStage() = 0;
    virtual ~IAnalyzer() = default;
};

class LogAnalyzer : public IAnalyzer, public Vqe::VQOptions {
public:
    LogAnalyzer() = default;
    ~LogAnalyzer() override;

    // Creates the store, attaches the trace collector and loads the rules;
    // the flag says whether the launcher keeps a report.
    void Init(bool flag) override;
    void AddInput(Vqe::VQEstring text) override;
    // Analyses stored lines while at least `minimum` wait (0 counts as 1);
    // returns the import errors counted in this call.
    std::int32_t Analyze(int minimum) override;
    Vqe::VQEstring GetOutput() override;
    void SetImportStage(Vqe::VQEstring stage) override { m_importStage = stage; }
    Vqe::VQEstring GetImportStage() override { return m_importStage; }
    // Walks the active rules over one chunk; returns its error count.
    virtual std::int32_t ProcessRules(const VQStringList& lines);

    std::shared_ptr<LogAnalyzerRulesManager> GetRulesManager() const { return m_rules; }
    std::shared_ptr<LogTextStorage> GetAnalyzeStorage() const { return m_storage; }

private:
    std::shared_ptr<LogAnalyzerRulesManager> m_rules;
    std::shared_ptr<LogTextStorage> m_storage;
    std::shared_ptr<Vqe::VQStringTraceOutputer> m_collector;
    Vqe::VQEstring m_importStage;
};

} // namespace Vqa
