#include "report/assessment/TargetsAnalyzer.h"

TargetsAnalyzer& TargetsAnalyzer::GetInstance()
{
    static TargetsAnalyzer instance;
    return instance;
}

void TargetsAnalyzer::set_DefsRulesPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
    if (!m_rules && !path.empty()) {
        m_rules = std::make_unique<DefsRules>();
        m_rules->SetPath(path);
    }
}

void TargetsAnalyzer::set_Xml(const std::string& tree)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_xml = tree;
}

void TargetsAnalyzer::FindSignificantObjects()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_xml.empty() || !m_rules)
        return;
    ++m_analysed;
}

void TargetsAnalyzer::SetNumberedObjectName(const std::string& schema, const std::string& xmlName,
                                            const std::string& name)
{
    if (schema.empty() || xmlName.empty() || name.empty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_numbered.emplace_back(schema, xmlName, name);
}

void TargetsAnalyzer::SetCurrentObject(const std::string& xmlName, const std::string& schema, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_rules)
        return;
    m_current = std::make_tuple(xmlName, schema, name);
}

std::string TargetsAnalyzer::DefsRulesPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

std::string TargetsAnalyzer::Xml() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_xml;
}

unsigned long TargetsAnalyzer::AnalysedTrees() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_analysed;
}

std::vector<std::tuple<std::string, std::string, std::string> > TargetsAnalyzer::NumberedNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_numbered;
}

std::tuple<std::string, std::string, std::string> TargetsAnalyzer::CurrentObject() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_current;
}

bool TargetsAnalyzer::HasRules() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rules != nullptr;
}

void TargetsAnalyzer::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rules.reset();
    m_path.clear();
    m_xml.clear();
    m_analysed = 0;
    m_numbered.clear();
    m_current = {};
}
