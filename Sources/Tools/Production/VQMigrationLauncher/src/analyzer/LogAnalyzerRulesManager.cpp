/*
 * Turns the embedded XML rule documents into rule objects and files each one under its group.
 * Loading runs as two nested reads: resource 1 is searched for Group elements, and each of these
 * picks a further resource that is searched for AnalyzeRule elements. The XML reader gets back to
 * the manager through two free callbacks that carry it as a void pointer. The order in Init
 * matters: rules look up their actions while they load, and groups can be poured into the active
 * list only once they are filled.
 */
#include "analyzer/LogAnalyzerRulesManager.h"

#include <charconv>
#include <cstring>
#include <string>

#include "resources/VQMigrationLauncherRc/ResourceManager.h"
#include "trace/VQETrace.h"

namespace Vqa {

namespace {

constexpr const char* kLoadSource = "Analyze rules load";

// A whole decimal integer, or false.
bool ParseInt(const char* text, int& value)
{
    if (!text || !*text)
        return false;
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, value);
    // from_chars stores the leading digits even when other text follows, so "12x" sets value to 12
    // and still returns false. Leading blanks, a plus sign and a number too large for int also
    // fail.
    return ec == std::errc() && ptr == end;
}

Vqe::VQEstring Text(VQXMLNode* node)
{
    // An element that the rule leaves out reads as empty text, so callers can pass the result of
    // Child on unchecked.
    if (!node)
        return Vqe::VQEstring();
    const char* text = node->GetText();
    return Vqe::VQEstring(text ? text : "");
}

// The first element of that name in document order inside the rule.
VQXMLNode* Child(VQXMLNode* rule, const char* name)
{
    return VQXMLNode::FindChild(rule, name);
}

std::string Resource(unsigned id)
{
    return VQMigrationLauncherRc::ResourceManager::getInstance().getResource(id);
}

} // namespace

void LoadGroupCallback(VQXMLNode* node, void* user)
{
    static_cast<LogAnalyzerRulesManager*>(user)->LoadGroup(node);
}

void LoadRuleCallback(VQXMLNode* node, void* user)
{
    static_cast<LogAnalyzerRulesManager*>(user)->LoadRule(node);
}

LogAnalyzerRulesManager::~LogAnalyzerRulesManager() = default;

void LogAnalyzerRulesManager::Init(bool flag)
{
    m_actions = std::make_shared<ImpLogAnalyzerActionManager>(m_analyzer, flag);
    m_actions->Init();
    Vqe::VQEstring groups;
    groups = Resource(1);
    LoadGroups(groups);
    PourGroupToList(VQAR_COMMON);
    PourGroupToList(VQAR_CMD);
}

int LogAnalyzerRulesManager::LoadElements(const Vqe::VQEstring& text, const char* element, VQXMLCallback load,
                                          const char* failure)
{
    // Each call has a reader of its own, because LoadGroup starts a second read while the groups
    // document is still being parsed.
    VQXMLReader reader;
    reader.Open(text.data(), static_cast<int>(text.size()));
    if (!reader.HasDocument()) {
        Vqe::VQTrace::GetInstance()->Debug("LogAnalyzer rules manager", "%s", failure);
        return -1;
    }
    reader.SetCondition(element, load, this);
    reader.Parse();
    reader.Close();
    return 0;
}

int LogAnalyzerRulesManager::LoadGroups(const Vqe::VQEstring& text)
{
    return LoadElements(text, "Group", &LoadGroupCallback, "Error read groups xml file");
}

int LogAnalyzerRulesManager::LoadRules(const Vqe::VQEstring& text)
{
    return LoadElements(text, "AnalyzeRule", &LoadRuleCallback, "Error parse rules xml file");
}

void LogAnalyzerRulesManager::LoadGroup(VQXMLNode* node)
{
    const char* idText = node->GetAttributeValue("id");
    int id = 0;
    std::string text;
    // Only 100, 200 and so on up to 700 pass, and they map to resources 2 to 8: 300 gives 3 + 1 =
    // 4. Without the upper limit 800 would fetch resource 9, which is no rule file.
    if (ParseInt(idText, id) && id % 100 == 0 && id >= 100 && id <= 700)
        text = Resource(static_cast<unsigned>(id / 100 + 1));
    if (text.empty()) {
        Vqe::VQTrace::GetInstance()->Debug(kLoadSource, "Can't load rules group id = %s", idText ? idText : "");
        return;
    }
    Vqe::VQEstring rules;
    rules = text;
    LoadRules(rules);
}

void LogAnalyzerRulesManager::LoadRule(VQXMLNode* node)
{
    // Rules loaded without Init still resolve their names in a registry.
    if (!m_actions)
        m_actions = std::make_shared<ImpLogAnalyzerActionManager>(m_analyzer, false);
    int baseId = 0;
    int group = -1;
    if (VQXMLNode* file = VQXMLNode::FindParent(node, "AnalyzeRules")) {
        // A failed parse may have left leading digits in baseId, hence the reset to 0.
        if (!ParseInt(file->GetAttributeValue("id"), baseId))
            baseId = 0;
        group = GetVQARGroup(file->GetAttributeValue("group"));
    }
    int ownId = 0;
    // Rule ids count from the id of their file: 400 and 9 give 409. An own id that is missing or
    // unreadable gives -1, whatever the base.
    const int id = ParseInt(node->GetAttributeValue("id"), ownId) ? baseId + ownId : -1;
    const char* nameText = node->GetAttributeValue("name");
    const Vqe::VQEstring name(nameText ? nameText : "---");
    const int kind = GetVQARType(node->GetAttributeValue("type"));
    const int priority = GetVQARPriority(node->GetAttributeValue("priority"));
    const int behavior = GetVQARCheckBehavior(node->GetAttributeValue("behavior"));
    const Vqe::VQEstring description = Text(Child(node, "Describe"));
    const Vqe::VQEstring output = Text(Child(node, "Output"));

    AnalyzeRulePtr rule;
    if (kind == VQAR_REGEX) {
        const VQXMLNode* typeNode = Child(node, "Type");
        // A regex rule without a Type element gets -1, so it never adds to the analyzer's error
        // count.
        const int ruleType = typeNode ? GetVQARRuleType(Text(const_cast<VQXMLNode*>(typeNode)).c_str()) : -1;
        rule = std::make_shared<RegexAnalyzeRule>(id, name, group, priority, behavior, description, output,
                                                  Text(Child(node, "Prematch")), Text(Child(node, "Match")),
                                                  ruleType);
    } else if (kind == VQAR_CUSTOM) {
        rule = std::make_shared<CustomAnalyzeRule>(id, name, group, priority, behavior, description, output,
                                                   m_actions->GetAnalyzeAction(Text(Child(node, "Check"))));
    } else {
        return;
    }
    if (VQXMLNode* first = Child(node, "Action")) {
        // The remaining actions are siblings of the first, and elements of other names between
        // them are passed over. Actions are added in document order.
        for (VQXMLNode* action = first; action; action = VQXMLNode::GetNextElement(action))
            if (std::strcmp(action->GetName(), "Action") == 0)
                rule->AddOuterAction(m_actions->GetAnalyzeAction(Text(action)));
    }
    AddRule(group, rule);
    Vqe::VQTrace::GetInstance()->Debug(kLoadSource, "Added rule %s", name.c_str());
}

} // namespace Vqa
