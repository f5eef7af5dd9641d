// The assessment analyzer: checks each converted object's parse tree
// against the assessment definitions file of the source DBMS.
//
// Stand-in: the analysis rules are not built. It keeps what it is given
// (the definitions path, the parse trees, the numbered names and the
// current object) so that the assessment steps run and can be checked, and
// finds no significant object.
#pragma once

#include "report/assessment/DefsRules.h"

#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

class TargetsAnalyzer {
public:
    static TargetsAnalyzer& GetInstance();

    // The first non-empty path makes the rules.
    void set_DefsRulesPath(const std::string& path);
    void set_Xml(const std::string& tree);
    // Nothing for an empty tree; the stand-in finds nothing in any tree.
    void FindSignificantObjects();
    // Nothing when one of the three is empty.
    void SetNumberedObjectName(const std::string& schema, const std::string& xmlName, const std::string& name);
    // Nothing before the rules exist.
    void SetCurrentObject(const std::string& xmlName, const std::string& schema, const std::string& name);

    // What it kept.
    std::string DefsRulesPath() const;
    std::string Xml() const;
    unsigned long AnalysedTrees() const;
    std::vector<std::tuple<std::string, std::string, std::string> > NumberedNames() const;
    std::tuple<std::string, std::string, std::string> CurrentObject() const;
    bool HasRules() const;
    // Back to the state of the process start (tests).
    void Reset();

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<DefsRules> m_rules;
    std::string m_path;
    std::string m_xml;
    unsigned long m_analysed = 0;
    std::vector<std::tuple<std::string, std::string, std::string> > m_numbered;
    std::tuple<std::string, std::string, std::string> m_current;
};
