// Analyze rules: a rule recognises one kind of output line (or several
// consecutive lines) of the import script and its client tools and then
// runs its named actions. A REGEX rule decides with regular expressions, a
// CUSTOM rule with a check function from the action registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "analyzer/AnalyzePattern.h"
#include "analyzer/AnalyzeTypes.h"

namespace Vqa {

enum VQARType : int { VQAR_REGEX = 0, VQAR_CUSTOM = 1 };

enum VQARPriority : int {
    VQAR_VERYHIGH = 0,
    VQAR_HIGH = 1,
    VQAR_MID = 2,
    VQAR_LOW = 3,
    VQAR_VERYLOW = 4,
};

enum VQARCheckBehavior : int {
    VQAR_HARDSTOP = 0,
    VQAR_SOFTSTOP = 1,
    VQAR_NONSTOP = 2,
    VQAR_SOFTRETURN = 3,
    VQAR_HARDRETURN = 4,
};

enum VQARGroup : int {
    VQAR_COMMON = 0,
    VQAR_CMD = 1,
    VQAR_ORACLE = 2,
    VQAR_POSTGRESQL = 3,
    VQAR_MSSQL = 4,
    VQAR_MYSQL = 5,
    VQAR_SINGLESTOREDB = 6,
};

inline constexpr int kVQARGroupCount = 7;

// Rule type 0 is the only one that counts as an import error.
inline constexpr int kVQARRuleTypeError = 0;

// The names of each enumeration, index = value. The look-ups compare byte
// for byte and give the first equal name's index, or -1.
extern const std::vector<const char*> VQARTypeNames;
extern const std::vector<const char*> VQARPriorityNames;
extern const std::vector<const char*> VQARCheckBehaviorNames;
extern const std::vector<const char*> VQARGroupNames;
extern const std::vector<const char*> VQARRuleTypes;

int GetVQARType(const char* name);
int GetVQARPriority(const char* name);
int GetVQARCheckBehavior(const char* name);
int GetVQARGroup(const char* name);
int GetVQARRuleType(const char* name);

class IAnalyzeRule {
public:
    IAnalyzeRule() = default;
    virtual ~IAnalyzeRule();

    // Non-zero when the rule applies to `lines`; its actions have then run.
    // The context is the analyzer (REGEX rules read its options).
    virtual int Check(void* context, const VQStringList& lines, VQStringList& output) = 0;
    virtual int GetType() const = 0;
    virtual std::int32_t GetId() const { return m_id; }
    virtual void SetId(std::int32_t id) { m_id = id; }
    virtual int GetPriority() const { return m_priority; }
    virtual void SetPriority(int priority) { m_priority = priority; }
    virtual int GetGroup() const { return m_group; }
    virtual void SetGroup(int group) { m_group = group; }
    virtual int GetCheckBehavior() const { return m_behavior; }
    virtual void SetCheckBehavior(int behavior) { m_behavior = behavior; }
    virtual Vqe::VQEstring GetName() const { return m_name; }
    virtual void SetName(const Vqe::VQEstring& name) { m_name = name; }
    virtual Vqe::VQEstring GetDescription() const { return m_description; }
    virtual void SetDescription(const Vqe::VQEstring& description) { m_description = description; }
    virtual void SetOutputFormat(const Vqe::VQEstring& format) { m_outputFormat = format; }
    virtual Vqe::VQEstring GetOutputFormat() const { return m_outputFormat; }
    virtual void AddOuterAction(const VQAnalyzeActionFunc& action) { m_actions.push_back(action); }
    virtual int GetRuleType() const { return -1; }
    virtual void SetLogPos(std::size_t pos) { m_logPos = pos; }
    virtual std::size_t GetLogPos() const { return m_logPos; }
    // Runs the outer actions in order with the rule itself as context.
    virtual int Action(void* context, const VQStringList& lines, VQStringList& output) = 0;

protected:
    // What every kind of rule is made with, as its rule file gives it.
    IAnalyzeRule(std::int32_t id, const Vqe::VQEstring& name, int group, int priority, int behavior,
                 const Vqe::VQEstring& description, const Vqe::VQEstring& outputFormat);
    int RunOuterActions(const VQStringList& lines, VQStringList& output);

private:
    std::int32_t m_id = -1;
    Vqe::VQEstring m_name;
    int m_group = -1;
    int m_priority = -1;
    int m_behavior = -1;
    Vqe::VQEstring m_description;
    Vqe::VQEstring m_outputFormat;
    std::size_t m_logPos = 0;
    std::vector<VQAnalyzeActionFunc> m_actions;
};

class RegexAnalyzeRule : public IAnalyzeRule {
public:
    RegexAnalyzeRule(std::int32_t id, const Vqe::VQEstring& name, int group, int priority, int behavior,
                     const Vqe::VQEstring& description, const Vqe::VQEstring& outputFormat,
                     const Vqe::VQEstring& prematch, const Vqe::VQEstring& match, int ruleType);

    int Check(void* context, const VQStringList& lines, VQStringList& output) override;
    int GetType() const override { return VQAR_REGEX; }
    void SetOutputFormat(const Vqe::VQEstring& format) override { IAnalyzeRule::SetOutputFormat(format); }
    Vqe::VQEstring GetOutputFormat() const override { return IAnalyzeRule::GetOutputFormat(); }
    int GetRuleType() const override { return m_ruleType; }
    int Action(void* context, const VQStringList& lines, VQStringList& output) override;
    virtual Vqe::VQEstring GetPrematch() const { return Vqe::VQEstring(m_prematch->Text().c_str()); }
    virtual void SetPrematch(const Vqe::VQEstring& pattern);
    virtual Vqe::VQEstring GetMatch() const { return Vqe::VQEstring(m_match->Text().c_str()); }
    virtual void SetMatch(const Vqe::VQEstring& pattern);

private:
    std::unique_ptr<AnalyzePattern> m_prematch;
    std::unique_ptr<AnalyzePattern> m_match;
    int m_ruleType;
};

class CustomAnalyzeRule : public IAnalyzeRule {
public:
    CustomAnalyzeRule(std::int32_t id, const Vqe::VQEstring& name, int group, int priority, int behavior,
                      const Vqe::VQEstring& description, const Vqe::VQEstring& outputFormat,
                      VQAnalyzeActionFunc check);

    int Check(void* context, const VQStringList& lines, VQStringList& output) override;
    int GetType() const override { return VQAR_CUSTOM; }
    int Action(void* context, const VQStringList& lines, VQStringList& output) override;

private:
    VQAnalyzeActionFunc m_check;
};

} // namespace Vqa
