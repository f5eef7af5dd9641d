#include "analyzer/LogAnalyzer.h"

#include <iterator>
#include <set>
#include <string>

namespace Vqa {

namespace {

// The script psql names at the start of an error line,
// "psql:<script>:<line>: ERROR: ...", or nothing when the line does not
// start so. The script is what stands before the first ":<digits>:" after
// the prefix; the file names the converter writes hold no colon.
std::string PsqlScriptOf(const std::string& line)
{
    static const char prefix[] = "psql:";
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, sizeof prefix - 1, prefix) != 0)
        return {};
    const std::size_t from = start + sizeof prefix - 1;
    for (std::size_t colon = line.find(':', from); colon != std::string::npos; colon = line.find(':', colon + 1)) {
        std::size_t end = colon + 1;
        while (end < line.size() && line[end] >= '0' && line[end] <= '9')
            ++end;
        if (end > colon + 1 && end < line.size() && line[end] == ':')
            return line.substr(from, colon - from);
    }
    return {};
}

// Errors that these optional set-up scripts raise do not count. Only the
// script psql reports for the line decides: a value, a table's name or a
// message that merely mentions one of them is an error like any other.
bool FromOptionalSetupScript(const VQStringList& chunk)
{
    if (chunk.empty())
        return false;
    std::string script = PsqlScriptOf(chunk.front().str());
    const std::size_t slash = script.find_last_of("/\\");
    if (slash != std::string::npos)
        script = script.substr(slash + 1);
    return script == "create_lang.sql" || script == "create_extension_postgis.sql" ||
           script == "create_extension_pgcrypto.sql";
}

} // namespace

LogAnalyzer::~LogAnalyzer() = default;

void LogAnalyzer::Init(bool flag)
{
    m_storage = std::make_shared<LogTextStorage>();
    m_storage->Reset();
    m_collector = std::make_shared<Vqe::VQStringTraceOutputer>();
    m_collector->SetMessageLevel(Vqe::TraceDebug);
    Vqe::VQTrace::GetInstance()->AddOutputer(m_collector);
    m_rules = std::make_shared<LogAnalyzerRulesManager>(this);
    m_rules->Init(flag);
}

void LogAnalyzer::AddInput(Vqe::VQEstring text)
{
    m_storage->AddSubject(std::move(text));
}

std::int32_t LogAnalyzer::Analyze(int minimum)
{
    // A minimum of 0 would keep asking for lines once all are analysed.
    const std::size_t needed = minimum < 1 ? 1 : static_cast<std::size_t>(minimum);
    std::int32_t errors = 0;
    while (m_storage && m_storage->GetCountUnalized() >= needed)
        errors += ProcessRules(m_storage->GetNext());
    return errors;
}

Vqe::VQEstring LogAnalyzer::GetOutput()
{
    return m_collector ? m_collector->GetString() : Vqe::VQEstring();
}

std::int32_t LogAnalyzer::ProcessRules(const VQStringList& lines)
{
    const AnalyzeRulesList rules = m_rules ? m_rules->GetRulesList() : AnalyzeRulesList();
    VQStringList chunk = lines;
    VQStringList output;
    std::int32_t errors = 0;
    // Rules that have already sent this chunk's walk back once: a rule that
    // applied on every pass would otherwise repeat the walk for ever.
    std::set<const IAnalyzeRule*> restarted;
    const std::size_t position = m_storage ? m_storage->GetPos() : 0;

    auto it = rules.begin();
    while (it != rules.end()) {
        IAnalyzeRule& rule = **it;
        rule.SetLogPos(position - 1);
        if (!rule.Check(static_cast<LogAnalyzer*>(this), chunk, output)) {
            ++it;
            continue;
        }
        if (rule.GetRuleType() == kVQARRuleTypeError && !FromOptionalSetupScript(chunk))
            ++errors;
        chunk = std::move(output);
        output.clear();

        const int behavior = rule.GetCheckBehavior();
        if (behavior == VQAR_HARDSTOP)
            break;
        if (behavior == VQAR_SOFTSTOP) {
            const int priority = rule.GetPriority();
            ++it;
            while (it != rules.end() && (*it)->GetPriority() == priority)
                ++it;
            continue;
        }
        if (behavior == VQAR_SOFTRETURN || behavior == VQAR_HARDRETURN) {
            if (!restarted.insert(&rule).second) {
                Vqe::VQTrace::GetInstance()->Debug(
                    "LogAnalyzer", "Rule %d already restarted the walk over this line; going on with the next rule",
                    rule.GetId());
                ++it;
                continue;
            }
            if (behavior == VQAR_HARDRETURN) {
                it = rules.begin();
            } else {
                const int priority = rule.GetPriority();
                while (it != rules.begin() && (*std::prev(it))->GetPriority() == priority)
                    --it;
            }
            continue;
        }
        ++it;
    }
    return errors;
}

} // namespace Vqa
