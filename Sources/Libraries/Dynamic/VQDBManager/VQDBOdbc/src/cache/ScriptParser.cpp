#include "cache/ScriptParser.h"

#include "buffers/VQException.h"
#include "queries/Regex.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// Whether a comparison that came out as c (below, equal or above 0)
// satisfies the operator; an unknown operator never does.
bool Holds(int c, const std::string& op)
{
    if (op == "=") return c == 0;
    if (op == "<>") return c != 0;
    if (op == "<") return c < 0;
    if (op == "<=") return c <= 0;
    if (op == ">") return c > 0;
    if (op == ">=") return c >= 0;
    return false;
}

constexpr const char* kNull = "NULL";
constexpr const char* kEmptyCell = "<empty>";

const char* const kFunctions[] = {"trim", "len", "hex", "round", "mod", "substr"};

int ArgumentCount(int32_t code)
{
    switch (code) {
    case CScriptParser::FnSubstr: return 3;
    case CScriptParser::FnPlus:
    case CScriptParser::FnMinus:
    case CScriptParser::FnMod: return 2;
    default: return 1;
    }
}

// Puts one element of a condition on the condition's queue, as its kind.
void Queue(CScriptParser::SCConditions& conditions, std::shared_ptr<CScriptParser::SCElement> element,
           int32_t kind)
{
    CScriptParser::SCConditionElem elem;
    elem.element = std::move(element);
    elem.kind = kind;
    conditions.queue.push_back(elem);
}

int32_t CodeOfFunction(const std::string& name)
{
    if (name == "trim") return CScriptParser::FnTrim;
    if (name == "len") return CScriptParser::FnLen;
    if (name == "substr") return CScriptParser::FnSubstr;
    if (name == "hex") return CScriptParser::FnHex;
    if (name == "mod") return CScriptParser::FnMod;
    return CScriptParser::FnRound;
}

void Trace(const std::string& text) { CLogWrapper::WriteTrace(text.c_str()); }

// The comparison table of a constant against a text, shared by the text
// and the two-constant forms: only the null-ness and the text of the right
// side matter.
bool CompareConstant(const CScriptParser::SCConstant& k, bool rightNull, const std::string& t, const std::string& op)
{
    if (k.kind == CScriptParser::ConstNull) {
        if (op == "=") return rightNull;
        if (op == "<>") return !rightNull;
        if (op == "<" || op == "<=") return true;
        if (op == ">") return false;
        if (op == ">=") return rightNull;
        return false;
    }
    if (rightNull) {
        if (op == "=" || op == "<" || op == "<=") return false;
        return op == "<>" || op == ">" || op == ">=";
    }
    int c;
    if (k.kind == CScriptParser::ConstString) {
        const int r = static_cast<CScriptParser::SCString*>(k.element.get())->text.compare(t);
        c = r < 0 ? -1 : (r > 0 ? 1 : 0);
    } else {
        const int64_t n = static_cast<CScriptParser::SCNumber*>(k.element.get())->value;
        const int64_t v = CScriptParser::stol(t);
        c = n < v ? -1 : (n > v ? 1 : 0);
    }
    return Holds(c, op);
}

// The same operator with its operands swapped.
std::string Mirror(const std::string& op)
{
    if (op == "<") return ">";
    if (op == ">") return "<";
    if (op == "<=") return ">=";
    if (op == ">=") return "<=";
    return op;
}

int64_t WrappingAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t WrappingSub(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

} // namespace

// ---- constants --------------------------------------------------------

bool CScriptParser::SCConstant::operator==(const std::string& t) const { return CompareConstant(*this, t == kNull, t, "="); }
bool CScriptParser::SCConstant::operator<(const std::string& t) const { return CompareConstant(*this, t == kNull, t, "<"); }
bool CScriptParser::SCConstant::operator<=(const std::string& t) const { return CompareConstant(*this, t == kNull, t, "<="); }
bool CScriptParser::SCConstant::operator>(const std::string& t) const { return CompareConstant(*this, t == kNull, t, ">"); }
bool CScriptParser::SCConstant::operator>=(const std::string& t) const { return CompareConstant(*this, t == kNull, t, ">="); }
bool CScriptParser::SCConstant::operator!=(const std::string& t) const { return CompareConstant(*this, t == kNull, t, "<>"); }

// ---- construction -----------------------------------------------------

CScriptParser::CScriptParser()
{
    m_tokenizer.m_keywords = {"foreach", "in",     "where", "and", "or",    "not",    "output", "as",
                              "exists",  "case",   "when",  "then", "key",  "else",   "order",  "by",
                              "trim",    "return", "like",  "substr", "len", "hex",   "mod",    "round"};
    m_tokenizer.m_operators = {"&", "=", "<", ">", "<>", "<=", ">=", "+", "-"};
    m_tokenizer.m_delimiters = {' ', '\n', '\t'};
    m_comparisons = {"=", "<", ">", "<>", "<=", ">="};
}

CScriptParser::~CScriptParser() = default;

void CScriptParser::Clear()
{
    m_aliases.clear();
    m_keys.clear();
    m_statements.clear();
    m_orderBy.clear();
    m_outputNames.clear();
    m_row.clear();
    m_current.clear();
}

// ---- numbers ----------------------------------------------------------

std::string CScriptParser::ltos(int64_t value) { return std::to_string(value); }

namespace {

// The leading blanks, the sign and the digits of a decimal number, the
// digits summed negatively so that the smallest value fits.
struct DecimalScan {
    bool negative = false;
    bool overflow = false;
    size_t digits = 0;  // how many were read
    size_t end = 0;     // where they stop
    int64_t value = 0;  // minus the magnitude, unless it overflowed
};

DecimalScan ScanDecimal(const std::string& text)
{
    DecimalScan scan;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        scan.negative = text[i++] == '-';
    const size_t first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (!scan.overflow && (scan.value < (INT64_MIN + digit) / 10))
            scan.overflow = true;
        if (!scan.overflow)
            scan.value = scan.value * 10 - digit;
    }
    scan.digits = i - first;
    scan.end = i;
    return scan;
}

} // namespace

int64_t CScriptParser::stol(const std::string& text)
{
    const DecimalScan scan = ScanDecimal(text);
    if (scan.overflow)
        return scan.negative ? INT64_MIN : INT64_MAX;
    if (scan.negative)
        return scan.value;
    return scan.value == INT64_MIN ? INT64_MAX : -scan.value;
}

bool CScriptParser::IsNumber(const std::string& text)
{
    // Digits only after the sign, at least one, and a value that fits.
    const DecimalScan scan = ScanDecimal(text);
    if (scan.end != text.size() || scan.digits == 0 || scan.overflow)
        return false;
    return scan.negative || scan.value != INT64_MIN;
}

// ---- preparation ------------------------------------------------------

int CScriptParser::Prepare(std::string script, OptTableMap* tables)
{
    m_tables = tables;
    m_script = script;
    // A stage that fails ends the preparation (0), its reason in the trace.
    auto stage = [&](const char* name, auto&& run) {
        try {
            run();
            return true;
        } catch (Vqe::VQException* e) {
            Trace(std::string("\n\nCScriptParser::Prepare(") + name + ") failed: " + e->ErrMsg() + "\n\n");
            delete e;
        } catch (...) {
            CLogWrapper::WriteTraceF("\nPrepare: %s", Vqe::CurrentExceptionText().c_str());
            Trace(std::string("\n\nCScriptParser::Prepare(") + name + ") failed: unknown error\n\n");
        }
        return false;
    };
    if (!stage("scanner", [&] { m_tokens = m_tokenizer.Parse(script); }))
        return 0;
    const bool parsed = stage("lexical analysis", [&] {
        size_t pos = 0;
        while (pos < m_tokens.size()) {
            if (IsKeyword(pos, "foreach")) {
                SCOperation op;
                GetForeach(pos, op);
                m_statements.push_back(op);
            } else {
                GetOrderBy(pos);
                break;
            }
        }
    });
    return parsed ? 1 : 0;
}

const VQToken& CScriptParser::Token(size_t pos) const
{
    if (pos >= m_tokens.size())
        VQ_THROW(-993, "Unexpected end of the script");
    return m_tokens[pos];
}

bool CScriptParser::IsKeyword(size_t pos, const char* word) const
{
    return pos < m_tokens.size() && m_tokens[pos].kind == VQToken::Keyword && m_tokens[pos].text == word;
}

void CScriptParser::Unexpected(size_t pos, const char* expected) const
{
    VQ_THROW(-993, "Unexpected token: '%s', expected: %s", Token(pos).text.c_str(), expected);
}

void CScriptParser::GetForeach(size_t& pos, SCForeach& node, bool withBody)
{
    if (!IsKeyword(pos, "foreach"))
        Unexpected(pos, "'foreach'");
    ++pos;
    node.alias = GetStringIdentifier(pos);
    if (!IsKeyword(pos, "in"))
        Unexpected(pos, "'in'");
    ++pos;
    node.table = GetStringIdentifier(pos);
    m_aliases[node.alias] = node.table;
    if (IsKeyword(pos, "where")) {
        ++pos;
        GetConditionQueue(pos, node.conditions);
    }
    if (withBody)
        GetBody(pos, node.body);
}

void CScriptParser::GetForeach(size_t& pos, SCOperation& op)
{
    auto node = std::make_shared<SCForeach>();
    GetForeach(pos, *node, true);
    op.element = node;
    op.kind = OpForeach;
}

void CScriptParser::GetBody(size_t& pos, std::vector<SCOperation>& body)
{
    if (Token(pos).kind == VQToken::OpenBrace) {
        ++pos;
        while (Token(pos).kind != VQToken::CloseBrace) {
            SCOperation op;
            GetOperation(pos, op);
            body.push_back(op);
        }
        ++pos;
        return;
    }
    SCOperation op;
    GetOperation(pos, op);
    body.push_back(op);
}

void CScriptParser::GetOperation(size_t& pos, SCOperation& op)
{
    const VQToken& token = Token(pos);
    if (token.kind != VQToken::Keyword)
        Unexpected(pos, "<operation>");
    if (token.text == "foreach")
        GetForeach(pos, op);
    else if (token.text == "case")
        GetCase(pos, op);
    else if (token.text == "output")
        GetOutput(pos, op);
    else if (token.text == "return")
        GetReturn(pos, op);
    else
        Unexpected(pos, "<operation>");
}

void CScriptParser::GetOutput(size_t& pos, SCOperation& op)
{
    ++pos;
    auto node = std::make_shared<SCOutput>();
    GetValue(pos, node->value);
    if (!IsKeyword(pos, "as"))
        Unexpected(pos, "'as'");
    ++pos;
    node->name = GetStringIdentifier(pos);
    if (std::find(m_outputNames.begin(), m_outputNames.end(), node->name) == m_outputNames.end())
        m_outputNames.push_back(node->name);
    op.element = node;
    op.kind = OpOutput;
}

void CScriptParser::GetReturn(size_t& pos, SCOperation& op)
{
    ++pos;
    op.element = GetValue(pos);
    op.kind = OpReturn;
}

std::string CScriptParser::GetStringIdentifier(size_t& pos)
{
    if (Token(pos).kind != VQToken::Identifier)
        Unexpected(pos, "<identifier>");
    return m_tokens[pos++].text;
}

void CScriptParser::GetConditionQueue(size_t& pos, SCConditions& conditions)
{
    if (IsKeyword(pos, "key")) {
        GetKey(pos);
        if (IsKeyword(pos, "and")) {
            ++pos;
            GetConditions(pos, conditions);
        }
        return;
    }
    GetConditions(pos, conditions);
}

void CScriptParser::GetKey(size_t& pos)
{
    ++pos;
    SCIdentifier column;
    GetIdentifier(pos, column);
    if (Token(pos).kind != VQToken::Operator || m_tokens[pos].text != "=")
        Unexpected(pos, "'='");
    ++pos;
    SCKey key;
    const OptTable& table = m_tables->at(m_aliases.at(column.alias));
    key.column = table.columns[static_cast<size_t>(column.column)];
    GetValue(pos, key.value);
    m_keys[column.alias] = key;
}

void CScriptParser::GetConditions(size_t& pos, SCConditions& conditions)
{
    if (Token(pos).kind == VQToken::OpenParen && !IsKeyword(pos + 1, "foreach")) {
        ++pos;
        GetConditions(pos, conditions);
        if (Token(pos).kind != VQToken::CloseParen)
            Unexpected(pos, "')'");
        ++pos;
        return;
    }
    GetCondition(pos, conditions);
    if (IsKeyword(pos, "and") || IsKeyword(pos, "or")) {
        auto op = std::make_shared<SCString>();
        op->text = m_tokens[pos++].text;
        GetConditions(pos, conditions);
        Queue(conditions, op, QOperator);
    }
}

std::shared_ptr<CScriptParser::SCConditions> CScriptParser::GetConditions(size_t& pos)
{
    auto node = std::make_shared<SCConditions>();
    GetConditions(pos, *node);
    return node;
}

void CScriptParser::GetExists(size_t& pos, SCConditions& conditions)
{
    ++pos;
    if (Token(pos).kind != VQToken::OpenParen)
        Unexpected(pos, "'('");
    ++pos;
    auto loop = std::make_shared<SCForeach>();
    GetForeach(pos, *loop, false);
    if (Token(pos).kind != VQToken::CloseParen)
        Unexpected(pos, "')'");
    ++pos;
    auto node = std::make_shared<SCExists>();
    node->operation.element = loop;
    node->operation.kind = OpForeach;
    Queue(conditions, node, QExists);
}

void CScriptParser::GetSet(size_t& pos, SCConditions& conditions)
{
    if (Token(pos).kind != VQToken::OpenParen)
        Unexpected(pos, "'('");
    ++pos;
    auto set = std::make_shared<SCSet>();
    while (Token(pos).kind != VQToken::CloseParen) {
        SCConstant constant;
        GetConstant(pos, constant);
        set->constants.push_back(constant);
        if (Token(pos).kind == VQToken::Comma)
            ++pos;
    }
    ++pos;
    Queue(conditions, set, QSet);
}

void CScriptParser::GetRegex(size_t& pos, SCConditions& conditions)
{
    if (Token(pos).kind != VQToken::String)
        Unexpected(pos, "<regex>");
    auto pattern = std::make_shared<SCString>();
    pattern->text = m_tokens[pos++].text;
    Queue(conditions, pattern, QPattern);
}

void CScriptParser::GetCondition(size_t& pos, SCConditions& conditions)
{
    if (IsKeyword(pos, "exists")) {
        GetExists(pos, conditions);
        return;
    }
    SCConditionElem left;
    left.element = GetValue(pos);
    left.kind = QValue;
    conditions.queue.push_back(left);

    std::string name;
    const VQToken& token = Token(pos);
    if (token.kind == VQToken::Keyword) {
        if (token.text == "not") {
            ++pos;
            if (Token(pos).kind != VQToken::Keyword)
                Unexpected(pos, "'in' or 'like'");
            name = "not ";
        }
        const std::string& word = m_tokens[pos].text;
        if (word == "in") {
            ++pos;
            GetSet(pos, conditions);
        } else if (word == "like") {
            ++pos;
            GetRegex(pos, conditions);
        } else {
            Unexpected(pos, "'in' or 'like'");
        }
        name += word == "in" ? "in" : "like";
    } else if (token.kind == VQToken::Operator &&
               std::find(m_comparisons.begin(), m_comparisons.end(), token.text) != m_comparisons.end()) {
        name = token.text;
        ++pos;
        SCConditionElem right;
        right.element = GetValue(pos);
        right.kind = QValue;
        conditions.queue.push_back(right);
    } else {
        Unexpected(pos, "<logical operation>");
    }
    auto op = std::make_shared<SCString>();
    op->text = name;
    Queue(conditions, op, QOperator);
}

void CScriptParser::GetCase(size_t& pos, SCOperation& op)
{
    ++pos;
    auto node = std::make_shared<SCCase>();
    const bool withOperand = !IsKeyword(pos, "when");
    if (withOperand)
        GetValue(pos, node->operand);
    while (pos < m_tokens.size() && m_tokens[pos].kind == VQToken::Keyword) {
        if (m_tokens[pos].text == "when") {
            GetWhen(pos, *node, withOperand);
        } else if (m_tokens[pos].text == "else") {
            GetElse(pos, *node);
            break;
        } else {
            break;
        }
    }
    op.element = node;
    op.kind = OpCase;
}

void CScriptParser::GetWhen(size_t& pos, SCCase& node, bool withOperand)
{
    ++pos;
    SCWhen branch;
    if (withOperand) {
        branch.element = GetConstant(pos);
        branch.kind = 0;
    } else {
        branch.element = GetConditions(pos);
        branch.kind = 1;
    }
    if (!IsKeyword(pos, "then"))
        Unexpected(pos, "'then'");
    ++pos;
    GetBody(pos, branch.body);
    node.branches.push_back(branch);
}

void CScriptParser::GetElse(size_t& pos, SCCase& node)
{
    ++pos;
    GetBody(pos, node.elseBody);
}

void CScriptParser::GetValue(size_t& pos, SCValue& value)
{
    const VQToken& token = Token(pos);
    if (token.kind == VQToken::Keyword) {
        GetFunction(pos, value);
    } else if (token.kind == VQToken::Identifier) {
        auto id = GetIdentifier(pos);
        value.element = id;
        value.kind = ValColumn;
        if (pos < m_tokens.size() && m_tokens[pos].kind == VQToken::Operator && m_tokens[pos].text == "&") {
            ++pos;
            if (Token(pos).kind != VQToken::HexNumber)
                Unexpected(pos, "<hex number>");
            const std::string digits = m_tokens[pos].text.substr(2);
            const unsigned long long mask = digits.empty() ? 0 : std::strtoull(digits.c_str(), nullptr, 16);
            id->mask = mask > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(mask);
            ++pos;
            value.kind = ValMaskedColumn;
        }
    } else if (token.kind == VQToken::OpenParen) {
        ++pos;
        auto loop = std::make_shared<SCForeach>();
        GetForeach(pos, *loop, true);
        loop->subquery = true;
        if (Token(pos).kind != VQToken::CloseParen)
            Unexpected(pos, "')'");
        ++pos;
        value.element = loop;
        value.kind = ValSubquery;
    } else {
        value.element = GetConstant(pos);
        value.kind = ValConstant;
    }
    GetPlusMinus(pos, value);
}

std::shared_ptr<CScriptParser::SCValue> CScriptParser::GetValue(size_t& pos)
{
    auto node = std::make_shared<SCValue>();
    GetValue(pos, *node);
    return node;
}

void CScriptParser::GetPlusMinus(size_t& pos, SCValue& value)
{
    if (pos >= m_tokens.size() || m_tokens[pos].kind != VQToken::Operator ||
        (m_tokens[pos].text != "+" && m_tokens[pos].text != "-"))
        return;
    auto function = std::make_shared<SCFunction>();
    function->code = m_tokens[pos].text == "+" ? FnPlus : FnMinus;
    ++pos;
    SCValue left;
    left.element = value.element;
    left.kind = value.kind;
    function->arguments.push_back(left);
    function->arguments.push_back(*GetValue(pos));
    value.element = function;
    value.kind = ValFunction;
}

void CScriptParser::GetFunction(size_t& pos, SCValue& value)
{
    const std::string& name = Token(pos).text;
    if (std::find(std::begin(kFunctions), std::end(kFunctions), name) == std::end(kFunctions))
        Unexpected(pos, "<function>");
    auto function = std::make_shared<SCFunction>();
    function->code = CodeOfFunction(name);
    ++pos;
    if (Token(pos).kind != VQToken::OpenParen)
        Unexpected(pos, "(");
    ++pos;
    const size_t count = static_cast<size_t>(ArgumentCount(function->code));
    for (;;) {
        function->arguments.push_back(*GetValue(pos));
        if (function->arguments.size() == count) {
            if (Token(pos).kind != VQToken::CloseParen)
                Unexpected(pos, ")");
            ++pos;
            break;
        }
        if (Token(pos).kind != VQToken::Comma)
            Unexpected(pos, ",");
        ++pos;
    }
    value.element = function;
    value.kind = ValFunction;
}

void CScriptParser::GetConstant(size_t& pos, SCConstant& constant)
{
    bool negative = false;
    if (Token(pos).kind == VQToken::Operator && m_tokens[pos].text == "-") {
        negative = true;
        ++pos;
    }
    const VQToken& token = Token(pos);
    if (token.kind == VQToken::Number) {
        auto number = std::make_shared<SCNumber>();
        number->value = stol((negative ? "-" : "") + token.text);
        constant.element = number;
        constant.kind = ConstNumber;
    } else if (token.kind == VQToken::String) {
        auto text = std::make_shared<SCString>();
        text->text = token.text;
        constant.element = text;
        constant.kind = ConstString;
    } else if (token.kind == VQToken::Null) {
        constant.element.reset();
        constant.kind = ConstNull;
    } else {
        Unexpected(pos, "<constant>");
    }
    ++pos;
}

std::shared_ptr<CScriptParser::SCConstant> CScriptParser::GetConstant(size_t& pos)
{
    auto node = std::make_shared<SCConstant>();
    GetConstant(pos, *node);
    return node;
}

void CScriptParser::GetIdentifier(size_t& pos, SCIdentifier& identifier)
{
    if (Token(pos).kind != VQToken::Identifier)
        Unexpected(pos, "<identifier>");
    const std::string alias = m_tokens[pos].text;
    const auto bound = m_aliases.find(alias);
    if (bound == m_aliases.end())
        VQ_THROW(-993, "Undeclared table alias: '%s'", alias.c_str());
    ++pos;
    if (Token(pos).kind != VQToken::Point)
        Unexpected(pos, "'.'");
    ++pos;
    if (Token(pos).kind != VQToken::Identifier)
        Unexpected(pos, "<identifier>");
    const std::string column = m_tokens[pos].text;
    const auto table = m_tables ? m_tables->find(bound->second) : OptTableMap::iterator();
    if (!m_tables || table == m_tables->end())
        VQ_THROW(-993, "System table '%s' not found", bound->second.c_str());
    const std::vector<std::string>& names = table->second.columns;
    auto found = std::find(names.begin(), names.end(), AsciiUpper(column));
    if (found == names.end())
        found = std::find(names.begin(), names.end(), column);
    if (found == names.end())
        VQ_THROW(-993, "Column '%s' of system table '%s' not found", column.c_str(), bound->second.c_str());
    ++pos;
    identifier.alias = alias;
    identifier.column = static_cast<int32_t>(found - names.begin());
    identifier.mask = 0;
}

std::shared_ptr<CScriptParser::SCIdentifier> CScriptParser::GetIdentifier(size_t& pos)
{
    auto node = std::make_shared<SCIdentifier>();
    GetIdentifier(pos, *node);
    return node;
}

void CScriptParser::GetOrderBy(size_t& pos)
{
    if (!IsKeyword(pos, "order"))
        Unexpected(pos, "'order'");
    ++pos;
    if (!IsKeyword(pos, "by"))
        Unexpected(pos, "'by'");
    ++pos;
    while (pos < m_tokens.size()) {
        m_orderBy.push_back(GetStringIdentifier(pos));
        if (pos == m_tokens.size())
            break;
        if (m_tokens[pos].kind != VQToken::Comma)
            Unexpected(pos, "','");
        ++pos;
    }
}

// ---- execution --------------------------------------------------------

bool CScriptParser::Execute(OptTable* result)
{
    m_result = result;
    try {
        if (!m_result || !m_tables)
            VQ_THROW(-993, "No result table or no system tables");
        for (const SCOperation& statement : m_statements)
            Foreach(static_cast<SCForeach*>(statement.element.get()), true);
        if (m_row.empty())
            m_result->columns = m_outputNames;
        else
            CloseRow();
        m_row.clear();
        OrderBy();
        Clear();
        return true;
    } catch (Vqe::VQException* e) {
        delete e;
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    Trace("\n\nCScriptParser::Execute failed for query: '" + m_script + "'\n\n");
    Clear();
    return false;
}

void CScriptParser::CloseRow()
{
    for (std::string& cell : m_row)
        if (cell == kEmptyCell)
            cell = kNull;
    m_result->rows.push_back(m_row);
}

void CScriptParser::Body(const std::vector<SCOperation>& body)
{
    for (const SCOperation& op : body) {
        switch (op.kind) {
        case OpForeach: Foreach(static_cast<SCForeach*>(op.element.get()), true); break;
        case OpCase: Case(static_cast<SCCase*>(op.element.get())); break;
        case OpOutput: Output(static_cast<SCOutput*>(op.element.get())); break;
        case OpReturn: Return(*static_cast<SCValue*>(op.element.get())); break;
        default: break;
        }
    }
}

bool CScriptParser::Foreach(SCForeach* loop, bool runBody)
{
    // An absent table is entered empty, so the loop visits no row.
    OptTable& table = (*m_tables)[loop->table];
    auto visit = [&](const std::vector<std::string>& row) {
        m_current[loop->alias] = &row;
        return CheckConditions(loop->conditions);
    };
    const auto key = m_keys.find(loop->alias);
    if (key == m_keys.end()) {
        for (const std::vector<std::string>& row : table.rows) {
            if (!visit(row))
                continue;
            if (!runBody)
                return true;
            Body(loop->body);
        }
        return runBody;
    }
    const std::string wanted = Value(key->second.value);
    const auto& index = table.keys[key->second.column];
    const auto range = index.equal_range(wanted);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second >= table.rows.size())
            continue;
        if (!visit(table.rows[it->second]))
            continue;
        if (!runBody)
            return true;
        Body(loop->body);
    }
    return runBody;
}

bool CScriptParser::Exists(SCExists* node)
{
    return Foreach(static_cast<SCForeach*>(node->operation.element.get()), false);
}

bool CScriptParser::CheckConditions(const SCConditions& conditions)
{
    std::vector<bool> stack;
    const auto& queue = conditions.queue;
    for (size_t i = 0; i < queue.size();) {
        const SCConditionElem& elem = queue[i];
        if (elem.kind == QExists) {
            stack.push_back(Exists(static_cast<SCExists*>(elem.element.get())));
            ++i;
        } else if (elem.kind == QValue) {
            if (i + 2 >= queue.size())
                VQ_THROW(-993, "Broken condition queue");
            const SCValue& a = *static_cast<SCValue*>(elem.element.get());
            const SCConditionElem& b = queue[i + 1];
            const std::string& op = static_cast<SCString*>(queue[i + 2].element.get())->text;
            bool holds = false;
            if (b.kind == QSet)
                holds = InSet(a, *static_cast<SCSet*>(b.element.get())) == (op == "in");
            else if (b.kind == QPattern)
                holds = Like(a, *static_cast<SCString*>(b.element.get())) == (op == "like");
            else
                holds = Compare(a, *static_cast<SCValue*>(b.element.get()), op);
            stack.push_back(holds);
            i += 3;
        } else if (elem.kind == QOperator) {
            if (stack.size() < 2)
                VQ_THROW(-993, "Broken condition queue");
            const bool x = stack.back();
            stack.pop_back();
            const bool y = stack.back();
            stack.pop_back();
            const std::string& op = static_cast<SCString*>(elem.element.get())->text;
            stack.push_back(op == "and" ? (y && x) : (y || x));
            ++i;
        } else {
            VQ_THROW(-993, "Broken condition queue");
        }
    }
    return stack.empty() ? true : stack.back();
}

void CScriptParser::Case(SCCase* node)
{
    std::string operand;
    if (node->operand.element)
        operand = Value(node->operand);
    for (const SCWhen& branch : node->branches) {
        const bool matches = branch.kind == 0
                                 ? Constant(*static_cast<SCConstant*>(branch.element.get())) == operand
                                 : CheckConditions(*static_cast<SCConditions*>(branch.element.get()));
        if (matches) {
            Body(branch.body);
            return;
        }
    }
    Body(node->elseBody);
}

void CScriptParser::Output(SCOutput* node)
{
    std::string value = Value(node->value);
    if (m_row.empty()) {
        m_row.assign(m_outputNames.size(), kEmptyCell);
        m_result->columns = m_outputNames;
    }
    const auto found = std::find(m_outputNames.begin(), m_outputNames.end(), node->name);
    const size_t cell = static_cast<size_t>(found - m_outputNames.begin());
    if (cell >= m_row.size())
        VQ_THROW(-993, "Unknown output column '%s'", node->name.c_str());
    if (m_row[cell] != kEmptyCell) {
        CloseRow();
        m_row.assign(m_outputNames.size(), kEmptyCell);
    }
    m_row[cell] = std::move(value);
}

void CScriptParser::Return(const SCValue& value) { m_return = Value(value); }

std::string CScriptParser::Value(const SCValue& value)
{
    switch (value.kind) {
    case ValColumn:
    case ValMaskedColumn: {
        const auto* id = static_cast<const SCIdentifier*>(value.element.get());
        // An alias whose loop has visited no row yet reads the null value.
        const auto current = m_current.find(id->alias);
        if (current == m_current.end() || id->column < 0 ||
            static_cast<size_t>(id->column) >= current->second->size())
            return kNull;
        const std::string& cell = (*current->second)[static_cast<size_t>(id->column)];
        if (value.kind == ValColumn)
            return cell;
        const int32_t low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(stol(cell))));
        return ltos(low & id->mask);
    }
    case ValConstant: return Constant(*static_cast<const SCConstant*>(value.element.get()));
    case ValFunction: return Function(*static_cast<const SCFunction*>(value.element.get()));
    case ValSubquery:
        // Cleared first: a subquery with no qualifying row is null rather
        // than whatever an earlier return left behind.
        m_return = kNull;
        Foreach(static_cast<SCForeach*>(value.element.get()), true);
        return m_return;
    default: return std::string();
    }
}

std::string CScriptParser::Constant(const SCConstant& constant)
{
    switch (constant.kind) {
    case ConstString: return static_cast<const SCString*>(constant.element.get())->text;
    case ConstNumber: return ltos(static_cast<const SCNumber*>(constant.element.get())->value);
    default: return kNull;
    }
}

std::string CScriptParser::plus(const SCValue& a, const SCValue& b)
{
    const std::string left = Value(a);
    const std::string right = Value(b);
    if (a.kind == ValConstant) {
        const int32_t kind = static_cast<const SCConstant*>(a.element.get())->kind;
        if (kind == ConstNumber || kind == ConstNull)
            return ltos(WrappingAdd(stol(left), stol(right)));
    }
    return left + right;
}

std::string CScriptParser::minus(const SCValue& a, const SCValue& b)
{
    const std::string left = Value(a);
    return ltos(WrappingSub(stol(left), stol(Value(b))));
}

std::string CScriptParser::Function(const SCFunction& function)
{
    const auto& args = function.arguments;
    switch (function.code) {
    case FnTrim: {
        const std::string text = Value(args.at(0));
        const char* blanks = " \n\r\t";
        const size_t first = text.find_first_not_of(blanks);
        if (first == std::string::npos)
            return std::string();
        return text.substr(first, text.find_last_not_of(blanks) - first + 1);
    }
    case FnLen: return ltos(static_cast<int64_t>(Value(args.at(0)).size()));
    case FnSubstr: {
        const std::string text = Value(args.at(0));
        const int64_t start = stol(Value(args.at(1))) - 1;
        const int64_t count = stol(Value(args.at(2)));
        if (start < 0 || static_cast<uint64_t>(start) > text.size())
            VQ_THROW(-993, "substr starts outside the text");
        return count < 0 ? text.substr(static_cast<size_t>(start))
                         : text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
    }
    case FnPlus: return plus(args.at(0), args.at(1));
    case FnMinus: return minus(args.at(0), args.at(1));
    case FnHex: {
        std::string out;
        char buffer[16];
        for (char c : Value(args.at(0))) {
            std::snprintf(buffer, sizeof buffer, "%X",
                          static_cast<unsigned int>(static_cast<int32_t>(static_cast<signed char>(c))));
            out += buffer;
        }
        return out;
    }
    case FnMod: {
        const int64_t divisor = stol(Value(args.at(1)));
        const int64_t dividend = stol(Value(args.at(0)));
        // Both have no defined remainder: the value is null, not a crash.
        if (divisor == 0 || (dividend == INT64_MIN && divisor == -1)) {
            Trace("\n\nCScriptParser: mod(" + ltos(dividend) + ", " + ltos(divisor) + ") has no value\n\n");
            return kNull;
        }
        return ltos(dividend % divisor);
    }
    case FnRound: {
        const std::string text = Value(args.at(0));
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", std::strtod(text.c_str(), nullptr));
        return buffer;
    }
    default: return std::string();
    }
}

bool CScriptParser::Like(const SCValue& a, const SCString& pattern)
{
    Regex re(Vqe::U8CString(pattern.text));
    return re.Match(Vqe::U8CString(Value(a)));
}

bool CScriptParser::InSet(const SCValue& a, const SCSet& set)
{
    if (a.kind == ValConstant) {
        const auto& k = *static_cast<const SCConstant*>(a.element.get());
        for (const SCConstant& member : set.constants) {
            if (member.kind != k.kind)
                continue;
            if (member.kind == ConstNull)
                return true;
            if (Constant(member) == Constant(k))
                return true;
        }
        return false;
    }
    const std::string t = Value(a);
    for (const SCConstant& member : set.constants) {
        if (member.kind == ConstNull) {
            if (t == kNull)
                return true;
        } else if (t != kNull) {
            if (member.kind == ConstString && static_cast<const SCString*>(member.element.get())->text == t)
                return true;
            if (member.kind == ConstNumber && static_cast<const SCNumber*>(member.element.get())->value == stol(t))
                return true;
        }
    }
    return false;
}

bool CScriptParser::Compare(const SCValue& a, const SCValue& b, const std::string& op)
{
    const bool aConst = a.kind == ValConstant;
    const bool bConst = b.kind == ValConstant;
    if (aConst && bConst)
        return Compare(*static_cast<const SCConstant*>(a.element.get()), *static_cast<const SCConstant*>(b.element.get()), op);
    if (aConst)
        return Compare(*static_cast<const SCConstant*>(a.element.get()), Value(b), op);
    if (bConst)
        return Compare(Value(a), *static_cast<const SCConstant*>(b.element.get()), op);
    return Compare(Value(a), Value(b), op);
}

bool CScriptParser::Compare(const SCConstant& a, const SCConstant& b, const std::string& op)
{
    return CompareConstant(a, b.kind == ConstNull, Constant(b), op);
}

bool CScriptParser::Compare(const SCConstant& a, const std::string& b, const std::string& op)
{
    if (op == "=") return a == b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    if (op == "<>") return a != b;
    return false;
}

bool CScriptParser::Compare(const std::string& a, const SCConstant& b, const std::string& op)
{
    if (op != "=" && op != "<" && op != "<=" && op != ">" && op != ">=" && op != "<>")
        return false;
    return Compare(b, a, Mirror(op));
}

bool CScriptParser::Compare(const std::string& a, const std::string& b, const std::string& op)
{
    const int c = a.compare(b);
    return Holds(c, op);
}

void CScriptParser::OrderBy()
{
    if (m_orderBy.empty() || !m_result || m_result->rows.empty())
        return;
    std::vector<size_t> key;
    for (const std::string& name : m_orderBy) {
        const auto found = std::find(m_result->columns.begin(), m_result->columns.end(), name);
        // A name that no output writes does not take part in the order.
        if (found != m_result->columns.end())
            key.push_back(static_cast<size_t>(found - m_result->columns.begin()));
    }
    // "NULL" first, then numbers by value, then other texts byte by byte:
    // ranks keep the order strict and weak whatever the cells hold.
    auto rank = [](const std::string& cell) { return cell == kNull ? 0 : (IsNumber(cell) ? 1 : 2); };
    auto less = [&](const std::vector<std::string>& x, const std::vector<std::string>& y) {
        for (size_t column : key) {
            const std::string& a = column < x.size() ? x[column] : std::string(kNull);
            const std::string& b = column < y.size() ? y[column] : std::string(kNull);
            if (a == b)
                continue;
            const int ra = rank(a);
            const int rb = rank(b);
            if (ra != rb)
                return ra < rb;
            if (ra == 1) {
                const int64_t na = stol(a);
                const int64_t nb = stol(b);
                if (na != nb)
                    return na < nb;
                continue;
            }
            return a < b;
        }
        return false;
    };
    std::stable_sort(m_result->rows.begin(), m_result->rows.end(), less);
}

void CScriptParser::LogSystemTables()
{
    if (!m_tables)
        return;
    for (const auto& [name, table] : *m_tables) {
        std::ofstream out(name + ".stb", std::ios::binary | std::ios::trunc);
        for (const std::string& column : table.columns)
            out << column << ',';
        for (const auto& row : table.rows) {
            out << '\n';
            for (const std::string& cell : row)
                out << cell << ',';
        }
    }
}
