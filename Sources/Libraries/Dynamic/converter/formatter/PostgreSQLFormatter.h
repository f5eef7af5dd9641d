// The formatter of PostgreSQL code: the keywords whose case it sets, the
// rule table, and the walk that lays out procedure bodies, blocks, exception
// sections, IF and CASE, select lists, FROM and WHERE, CREATE TABLE, VIEW,
// PROCEDURE and TRIGGER, UPDATE and DELETE over the element names of the
// PostgreSQL grammar. Elements of other names get the generic treatment.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "formatter/SqlFormatter.h"

namespace sqlformat {

class PostgreSQLFormatter : public SqlFormatter {
public:
    PostgreSQLFormatter();

    void ProcessNode(xmlNodePtr element, std::string& out) override;

    // Built at library load, read only afterwards.
    static const std::vector<std::string> m_PostgreSQLKeyWords;
    static const std::vector<TokFormatRef> m_tokensPostgreSQL;

private:
    TokFormatRef FindRule(const std::string& name) const;
    bool Inside(const char* name) const;
    // The rules before the contents: true when one ended the element's
    // processing; `moved` then names a whitespace token it wrote ahead.
    bool RulesBefore(xmlNodePtr element, const std::string& name, const std::string& text, std::string& out,
                     xmlNodePtr& moved);
    void RulesAfterContents(xmlNodePtr element, const std::string& name, std::string& out);
    void RulesAfterPop(const std::string& name);
    void WriteGenerically(xmlNodePtr element, const std::string& name, const std::string& text, std::string& out);
    std::string KeywordCase(const std::string& text) const;
};

} // namespace sqlformat
