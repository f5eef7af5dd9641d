#include "analyzer/AnalyzeRule.h"

#include <cstring>
#include <string>

#include "analyzer/LogAnalyzer.h"

namespace Vqa {

const std::vector<const char*> VQARTypeNames = {"REGEX", "CUSTOM"};
const std::vector<const char*> VQARPriorityNames = {"VERYHIGH", "HIGH", "MID", "LOW", "VERYLOW"};
const std::vector<const char*> VQARCheckBehaviorNames = {"HARDSTOP", "SOFTSTOP", "NONSTOP", "SOFTRETURN",
                                                         "HARDRETURN"};
const std::vector<const char*> VQARGroupNames = {"COMMON", "CMD", "ORACLE", "POSTGRESQL",
                                                 "MICROSOFT SQL SERVER", "MYSQL", "SINGLESTOREDB"};
const std::vector<const char*> VQARRuleTypes = {"Error"};

namespace {

int Lookup(const std::vector<const char*>& names, const char* name)
{
    if (!name)
        return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (std::strcmp(names[i], name) == 0)
            return static_cast<int>(i);
    return -1;
}

Vqe::VQEstring StringOption(LogAnalyzer* analyzer, const char* name)
{
    Vqe::VQEstring value;
    if (analyzer)
        analyzer->GetOption(Vqe::VQOPT_PSZ, name, &value);
    return value;
}

} // namespace

int GetVQARType(const char* name)
{
    return Lookup(VQARTypeNames, name);
}

int GetVQARPriority(const char* name)
{
    return Lookup(VQARPriorityNames, name);
}

int GetVQARCheckBehavior(const char* name)
{
    return Lookup(VQARCheckBehaviorNames, name);
}

int GetVQARGroup(const char* name)
{
    return Lookup(VQARGroupNames, name);
}

int GetVQARRuleType(const char* name)
{
    return Lookup(VQARRuleTypes, name);
}

IAnalyzeRule::IAnalyzeRule(std::int32_t id, const Vqe::VQEstring& name, int group, int priority, int behavior,
                           const Vqe::VQEstring& description, const Vqe::VQEstring& outputFormat)
    : m_id(id),
      m_name(name),
      m_group(group),
      m_priority(priority),
      m_behavior(behavior),
      m_description(description),
      m_outputFormat(outputFormat)
{
}

IAnalyzeRule::~IAnalyzeRule() = default;

int IAnalyzeRule::RunOuterActions(const VQStringList& lines, VQStringList& output)
{
    // A copy: an action may add actions to this rule while it runs.
    const auto actions = m_actions;
    for (const auto& action : actions)
        if (action)
            action(this, lines, output);
    return 0;
}

RegexAnalyzeRule::RegexAnalyzeRule(std::int32_t id, const Vqe::VQEstring& name, int group, int priority,
                                   int behavior, const Vqe::VQEstring& description,
                                   const Vqe::VQEstring& outputFormat, const Vqe::VQEstring& prematch,
                                   const Vqe::VQEstring& match, int ruleType)
    : IAnalyzeRule(id, name, group, priority, behavior, description, outputFormat),
      m_prematch(std::make_unique<AnalyzePattern>(prematch.str())),
      m_match(std::make_unique<AnalyzePattern>(match.str())),
      m_ruleType(ruleType)
{
}

void RegexAnalyzeRule::SetPrematch(const Vqe::VQEstring& pattern)
{
    m_prematch = std::make_unique<AnalyzePattern>(pattern.str());
}

void RegexAnalyzeRule::SetMatch(const Vqe::VQEstring& pattern)
{
    m_match = std::make_unique<AnalyzePattern>(pattern.str());
}

int RegexAnalyzeRule::Check(void* context, const VQStringList& lines, VQStringList& output)
{
    const std::string text = Joined(lines);
    if (!m_prematch->Text().empty() && !m_prematch->MatchWhole(text))
        return 0;
    std::vector<std::string> groups;
    if (!m_match->MatchWhole(text, &groups))
        return 0;
    for (const auto& group : groups) {
        Vqe::VQEstring entry;
        entry = group;
        output.push_back(std::move(entry));
    }
    const Vqe::VQEstring name = GetName();
    if (name == "EndScript" || name == "FinishShellScript") {
        auto* analyzer = static_cast<LogAnalyzer*>(context);
        output.push_back(StringOption(analyzer, "import_ver_info"));
        output.push_back(StringOption(analyzer, "import_db"));
        output.push_back(StringOption(analyzer, "import_host"));
        output.push_back(StringOption(analyzer, "export_path"));
        output.push_back(analyzer ? analyzer->GetImportStage() : Vqe::VQEstring());
        output.push_back(StringOption(analyzer, "report_dir"));
    }
    Action(context, lines, output);
    return 1;
}

int RegexAnalyzeRule::Action(void*, const VQStringList& lines, VQStringList& output)
{
    return RunOuterActions(lines, output);
}

CustomAnalyzeRule::CustomAnalyzeRule(std::int32_t id, const Vqe::VQEstring& name, int group, int priority,
                                     int behavior, const Vqe::VQEstring& description,
                                     const Vqe::VQEstring& outputFormat, VQAnalyzeActionFunc check)
    : IAnalyzeRule(id, name, group, priority, behavior, description, outputFormat), m_check(std::move(check))
{
}

int CustomAnalyzeRule::Check(void* context, const VQStringList& lines, VQStringList& output)
{
    if (!m_check)
        return 0;
    const int result = m_check(this, lines, output);
    if (result != 0)
        Action(context, lines, output);
    return result;
}

int CustomAnalyzeRule::Action(void*, const VQStringList& lines, VQStringList& output)
{
    return RunOuterActions(lines, output);
}

} // namespace Vqa
