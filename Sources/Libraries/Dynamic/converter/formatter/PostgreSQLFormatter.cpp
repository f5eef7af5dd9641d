// The PostgreSQL formatting rules and the walk over the parse tree.
#include "formatter/PostgreSQLFormatter.h"
#include "strings/AsciiCase.h"

#include <cctype>

namespace sqlformat {

namespace {

TokFormatRef Rule(const char* name) { return std::make_shared<const TokFormat>(name); }

TokFormatRef Rule(const char* name, int g1, int i1, int n1, int s1, int g2, int i2, int n2, int s2)
{
    return std::make_shared<const TokFormat>(name, g1, i1, n1, s1, g2, i2, n2, s2);
}

const std::unordered_set<std::string>& KeywordSet()
{
    static const std::unordered_set<std::string> set(PostgreSQLFormatter::m_PostgreSQLKeyWords.begin(),
                                                     PostgreSQLFormatter::m_PostgreSQLKeyWords.end());
    return set;
}

bool Named(const std::string& name, const char* wanted) { return Vqe::AsciiSameNoCase(name, wanted); }

} // namespace

const std::vector<std::string> PostgreSQLFormatter::m_PostgreSQLKeyWords = {
#include "formatter/PostgreSQLKeywords.inc"
};

const std::vector<TokFormatRef> PostgreSQLFormatter::m_tokensPostgreSQL = {
#define RULE(name) Rule(name),
#define RULE_STEPS(name, g1, i1, n1, s1, g2, i2, n2, s2) Rule(name, g1, i1, n1, s1, g2, i2, n2, s2),
#include "formatter/PostgreSQLRules.inc"
#undef RULE
#undef RULE_STEPS
};

PostgreSQLFormatter::PostgreSQLFormatter() { m_tokens = m_tokensPostgreSQL; }

TokFormatRef PostgreSQLFormatter::FindRule(const std::string& name) const
{
    for (const auto& entry : m_tokens)
        if (Vqe::AsciiSameNoCase(entry->name, name))
            return entry;
    return {};
}

bool PostgreSQLFormatter::Inside(const char* name) const
{
    return !m_stack.empty() && Vqe::AsciiSameNoCase(m_stack.back()->name, name);
}

std::string PostgreSQLFormatter::KeywordCase(const std::string& text) const
{
    if (m_keyWordCase == 2 || text.empty() || !KeywordSet().count(Vqe::AsciiUpper(text)))
        return text;
    std::string out = text;
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        c = static_cast<char>(m_keyWordCase == 0 ? std::tolower(byte) : std::toupper(byte));
    }
    return out;
}

void PostgreSQLFormatter::ProcessNode(xmlNodePtr node, std::string& out)
{
    for (xmlNodePtr element = node; element; element = element->next) {
        if (element->type != XML_ELEMENT_NODE)
            continue;
        if (element == m_writtenSpace) {
            m_writtenSpace = nullptr;
            continue;
        }
        const std::string name = reinterpret_cast<const char*>(element->name);
        const std::string text = KeywordCase(ElementText(element));
        const TokFormatRef entry = FindRule(name);
        if (entry) {
            xmlNodePtr moved = nullptr;
            if (RulesBefore(element, name, text, out, moved)) {
                if (moved) {
                    // The walk goes on after the token the rule wrote; one
                    // lying elsewhere in the tree is passed over there.
                    if (moved->parent == element->parent)
                        element = moved;
                    else
                        m_writtenSpace = moved;
                }
                continue;
            }
            m_stack.push_back(entry);
            FormatTag(out, element, entry->before, true);
            if (element->children && element->children->type != XML_TEXT_NODE)
                ProcessNode(element->children, out);
            RulesAfterContents(element, name, out);
            m_stack.pop_back();
            RulesAfterPop(name);
            WriteGenerically(element, name, text, out);
            FormatTag(out, element, entry->after, false);
        } else {
            if (element->children && element->children->type != XML_TEXT_NODE)
                ProcessNode(element->children, out);
            WriteGenerically(element, name, text, out);
        }
    }
}

void PostgreSQLFormatter::WriteGenerically(xmlNodePtr element, const std::string& name, const std::string& text,
                                           std::string& out)
{
    if (!IsToken(element))
        return;
    if (Named(name, "T__SPACE")) {
        processT_SPACEtoken(out, element, false, false);
        return;
    }
    addGlobalIndent(out);
    out += text;
}

bool PostgreSQLFormatter::RulesBefore(xmlNodePtr element, const std::string& name, const std::string& text,
                                      std::string& out, xmlNodePtr& moved)
{
    auto strip = [&] { removeUnnecessarySpaces(out); };
    auto lineBreak = [&] { addNewLine(out, 1); };
    auto endLine = [&] { addNewLineIfNeed(out, element, true); };
    auto global = [&] { addGlobalIndent(out); };
    auto unit = [&] { addIndent(out, 1); };
    auto write = [&] { out += text; };
    auto raise = [&] { increaseGlobalIndent(1); };
    auto lower = [&] { decreaseGlobalIndent(1); };

    if (Named(name, "T__BEGIN")) {
        if (Inside("procedure_body")) { // 1
            strip(), endLine(), write(), endLine(), raise();
            return true;
        }
        if (!m_stack.empty() && checkNextNonSpaceToken(element, "pl_sql_statements")) { // 2
            strip(), endLine(), global(), write(), endLine();
            m_blockIndent = true;
            raise();
            return true;
        }
    }
    if (Named(name, "T__END")) {
        if (Inside("procedure_body")) { // 3
            lineBreak(), write(), lower();
            return true;
        }
        if (Inside("CASE_expression")) { // 4
            strip(), lineBreak(), global(), write();
            return true;
        }
    }
    if (Named(name, "T__EXCEPTION") && Inside("exception_handling")) { // 5
        strip(), endLine(), global(), write(), raise(), endLine();
        m_exceptionIndent = true;
        return true;
    }
    if (Named(name, "select_statement") && Inside("OPEN_statement")) { // 6
        raise();
        return false;
    }
    if (Named(name, "full_select") && Inside("create_view_statement")) { // 7
        raise();
        return false;
    }
    if (Named(name, "T__IF") && Inside("IF_clause")) { // 8
        strip(), lineBreak(), global(), write(), raise();
        return true;
    }
    if (Named(name, "T__THEN") && Inside("THEN_statements_clause")) { // 9
        write(), endLine(), raise();
        return true;
    }
    if (Named(name, "T__ELSE") && Inside("ELSE_statements_clause")) { // 10
        strip(), lineBreak(), global(), write(), endLine(), raise();
        return true;
    }
    if (Named(name, "create_table_statement")) { // 11
        m_createTable = true;
        return false;
    }
    if (Named(name, "create_table_clause") || Named(name, "UPDATE_clause") || Named(name, "update_set_item") ||
        Named(name, "create_trigger_clause") || (Named(name, "table_definition") && m_createTable)) { // 12
        m_joinLines = true;
        return false;
    }
    const bool leftBracket = Named(name, "T__LEFT_BRACKET");
    if ((leftBracket || Named(name, "T__RIGHT_BRACKET")) && (Inside("table_definitions") || Inside("view_columns"))) {
        lineBreak(), write(); // 13
        if (leftBracket)
            endLine();
        return true;
    }
    if (Named(name, "table_definition_list") && Inside("table_definitions")) { // 14
        raise();
        return false;
    }
    if (Named(name, "column_name_list") && Inside("view_columns")) { // 15
        raise();
        return false;
    }
    if (Named(name, "T__COMMA")) {
        if (Inside("select_list")) { // 16
            strip(), write();
            xmlNodePtr next = getNext(element);
            if (isT_SPACEtoken(next)) {
                processT_SPACEtoken(out, next, true, false);
                moved = next;
            }
            lineBreak(), global(), unit();
            return true;
        }
        if (Inside("parameter_declaration_list") || Inside("table_definition_list") ||
            Inside("column_name_list")) { // 17
            strip(), write(), endLine();
            return true;
        }
        if (Inside("CONCAT_expression")) { // 18
            strip(), write();
            out += ' ';
            xmlNodePtr next = getNext(element);
            if (isT_SPACEtoken(next)) {
                processT_SPACEtoken(out, next, true, true);
                moved = next;
            }
            return true;
        }
    }
    if (Named(name, "select_expression") && Inside("select_list") && out.size() >= 2 && out.back() == '\n' &&
        out[out.size() - 2] != ',') { // 19
        global(), unit();
        return false;
    }
    if (Named(name, "T__RIGHT_BRACKET") && Inside("create_procedure_statement")) { // 20
        removeSpacesBeforeClosingBracket(out, element);
        return false;
    }
    if (Named(name, "from_clause") && Inside("sub_select")) { // 21
        m_joinLines = true;
        return false;
    }
    if (Named(name, "parameter_declaration_list") && Inside("create_procedure_statement")) { // 22
        m_joinLines = true;
        return false;
    }
    if (Named(name, "T__WHERE") && Inside("where_clause")) { // 23
        strip(), lineBreak(), global(), write(), raise();
        return true;
    }
    if (Named(name, "search_condition") && Inside("where_clause")) { // 24
        m_joinLines = true;
        return false;
    }
    if ((Named(name, "T__AND") || Named(name, "T__OR")) && Inside("search_condition")) { // 25
        strip(), lineBreak(), global(), write();
        return true;
    }
    if ((Named(name, "T__WHEN") && Inside("CASE_when_clause")) ||
        (Named(name, "T__ELSE") && Inside("CASE_else_clause"))) { // 26
        strip(), lineBreak(), global(), unit(), write();
        return true;
    }
    return false;
}

void PostgreSQLFormatter::RulesAfterContents(xmlNodePtr element, const std::string& name, std::string& out)
{
    if (Named(name, "pl_sql_statements")) {
        if (m_blockIndent) {
            m_blockIndent = false;
            decreaseGlobalIndent(1);
        }
    } else if (Named(name, "delimited_pl_sql_statement")) {
        addNewLineIfNeed(out, element, true);
    } else if (Named(name, "exception_handling")) {
        if (m_exceptionIndent) {
            m_exceptionIndent = false;
            decreaseGlobalIndent(1);
        }
    } else if (Named(name, "IF_clause") || Named(name, "THEN_statements_clause")) {
        decreaseGlobalIndent(1);
    } else if (Named(name, "ELSE_statements_clause")) {
        if (element->children)
            decreaseGlobalIndent(1);
    } else if (Named(name, "create_table_statement")) {
        m_createTable = false;
    } else if (Named(name, "create_table_clause") || Named(name, "UPDATE_clause") ||
               Named(name, "update_set_item") || (Named(name, "table_definition") && m_createTable)) {
        m_joinLines = false;
    } else if (Named(name, "create_trigger_clause")) {
        m_joinLines = false;
        removeUnnecessarySpaces(out);
        increaseGlobalIndent(1);
        addNewLineIfNeed(out, element, false);
    } else if (Named(name, "create_trigger_statement")) {
        decreaseGlobalIndent(1);
    } else if (Named(name, "where_clause")) {
        if (element->children) {
            decreaseGlobalIndent(1);
            m_joinLines = false;
        }
    }
}

void PostgreSQLFormatter::RulesAfterPop(const std::string& name)
{
    if ((Named(name, "parameter_declaration_list") && Inside("create_procedure_statement")) ||
        (Named(name, "from_clause") && Inside("sub_select")))
        m_joinLines = false;
    else if ((Named(name, "select_statement") && Inside("OPEN_statement")) ||
             (Named(name, "full_select") && Inside("create_view_statement")) ||
             (Named(name, "table_definition_list") && Inside("table_definitions")) ||
             (Named(name, "column_name_list") && Inside("view_columns")))
        decreaseGlobalIndent(1);
}

} // namespace sqlformat
