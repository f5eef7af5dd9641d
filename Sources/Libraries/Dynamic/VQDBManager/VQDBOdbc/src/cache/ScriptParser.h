// CScriptParser: the interpreter of cache scripts, the catalogue queries
// that run over the in-memory copies of a DBMS's system tables instead of on
// the driver.
//
// One interpreter serves one statement:
//   CScriptParser parser;
//   if (parser.Prepare(script, &tables) && parser.Execute(&result)) { ... }
// Prepare compiles the script into a tree (parse errors go to the trace and
// give 0); Execute runs the tree once over the tables and fills the result's
// column names and rows. Every value of the language is text; the null value
// is the text "NULL".
#pragma once

#include "cache/OptTable.h"
#include "tokenizer/VQParser.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CScriptParser {
public:
    struct SCElement {
        virtual ~SCElement() = default;
    };
    // A node together with the kind that tells its dynamic type.
    struct SCContainer {
        std::shared_ptr<SCElement> element;
        int32_t kind = 0;
    };

    enum OperationKind : int32_t { OpForeach = 0, OpCase = 1, OpOutput = 2, OpReturn = 4 };
    enum ValueKind : int32_t { ValColumn = 0, ValMaskedColumn = 1, ValConstant = 2, ValFunction = 3, ValSubquery = 4 };
    enum ConstantKind : int32_t { ConstNull = 0, ConstString = 1, ConstNumber = 2 };
    enum QueueKind : int32_t { QValue = 0, QOperator = 1, QSet = 2, QExists = 3, QPattern = 4 };
    enum FunctionCode : int32_t { FnTrim = 0, FnLen = 1, FnSubstr = 2, FnPlus = 4, FnMinus = 5, FnHex = 6, FnMod = 7, FnRound = 8 };

    struct SCValue : SCContainer, SCElement {};
    struct SCConstant : SCContainer, SCElement {
        // The constant on the left, a text on the right; "NULL" in the text
        // is the null value.
        bool operator==(const std::string& t) const;
        bool operator<(const std::string& t) const;
        bool operator<=(const std::string& t) const;
        bool operator>(const std::string& t) const;
        bool operator>=(const std::string& t) const;
        bool operator!=(const std::string& t) const;
    };
    struct SCConditionElem : SCContainer, SCElement {};
    struct SCNumber : SCElement {
        int64_t value = 0;
    };
    struct SCString : SCElement {
        std::string text;
    };
    struct SCIdentifier : SCElement {
        std::string alias;
        int32_t column = 0;
        int32_t mask = 0;
    };
    struct SCFunction : SCElement {
        int32_t code = 0;
        std::vector<SCValue> arguments;
    };
    struct SCSet : SCElement {
        std::vector<SCConstant> constants;
    };
    struct SCConditions : SCElement {
        // Postfix order: operands before their operator.
        std::deque<SCConditionElem> queue;
    };
    struct SCOperation {
        std::shared_ptr<SCElement> element;
        int32_t kind = 0;
    };
    struct SCForeach : SCElement {
        std::string alias;
        bool subquery = false;
        SCConditions conditions;
        std::vector<SCOperation> body;
        // The table the alias named when this loop was read: a later foreach
        // may bind the same alias to another table.
        std::string table;
    };
    struct SCExists : SCElement {
        SCOperation operation;
    };
    struct SCWhen {
        std::shared_ptr<SCElement> element;
        int32_t kind = 0; // 0 constant, 1 conditions
        std::vector<SCOperation> body;
    };
    struct SCCase : SCElement {
        SCValue operand;
        std::vector<SCWhen> branches;
        std::vector<SCOperation> elseBody;
    };
    struct SCOutput : SCElement {
        SCValue value;
        std::string name;
    };
    struct SCKey {
        std::string column;
        SCValue value;
    };

    CScriptParser();
    ~CScriptParser();
    CScriptParser(const CScriptParser&) = delete;
    CScriptParser& operator=(const CScriptParser&) = delete;

    // 1 when the script was tokenized and parsed, 0 otherwise (traced).
    // The tables must outlive preparation and execution.
    int Prepare(std::string script, OptTableMap* tables);
    // Runs the prepared script once into the result; false (traced) when it
    // failed. Never throws.
    bool Execute(OptTable* result);
    void Clear();

    static std::string ltos(int64_t value);
    static int64_t stol(const std::string& text);
    static bool IsNumber(const std::string& text);

    const std::vector<SCOperation>& Statements() const { return m_statements; }
    const std::vector<std::string>& OutputNames() const { return m_outputNames; }
    const std::vector<std::string>& OrderByNames() const { return m_orderBy; }
    const std::map<std::string, SCKey>& Keys() const { return m_keys; }

    // Writes every cached table to "<name>.stb" in the working folder.
    void LogSystemTables();

    // The parse routines: each reads from pos, leaves pos after what it read
    // and throws Vqe::VQException* (-993) on a parse error.
    void GetForeach(size_t& pos, SCForeach& node, bool withBody);
    void GetForeach(size_t& pos, SCOperation& op);
    void GetBody(size_t& pos, std::vector<SCOperation>& body);
    void GetOperation(size_t& pos, SCOperation& op);
    void GetOutput(size_t& pos, SCOperation& op);
    void GetReturn(size_t& pos, SCOperation& op);
    void GetConditionQueue(size_t& pos, SCConditions& conditions);
    void GetKey(size_t& pos);
    void GetConditions(size_t& pos, SCConditions& conditions);
    std::shared_ptr<SCConditions> GetConditions(size_t& pos);
    void GetCondition(size_t& pos, SCConditions& conditions);
    void GetExists(size_t& pos, SCConditions& conditions);
    void GetSet(size_t& pos, SCConditions& conditions);
    void GetRegex(size_t& pos, SCConditions& conditions);
    void GetCase(size_t& pos, SCOperation& op);
    void GetWhen(size_t& pos, SCCase& node, bool withOperand);
    void GetElse(size_t& pos, SCCase& node);
    void GetValue(size_t& pos, SCValue& value);
    std::shared_ptr<SCValue> GetValue(size_t& pos);
    void GetPlusMinus(size_t& pos, SCValue& value);
    void GetFunction(size_t& pos, SCValue& value);
    void GetConstant(size_t& pos, SCConstant& constant);
    std::shared_ptr<SCConstant> GetConstant(size_t& pos);
    void GetIdentifier(size_t& pos, SCIdentifier& identifier);
    std::shared_ptr<SCIdentifier> GetIdentifier(size_t& pos);
    std::string GetStringIdentifier(size_t& pos);
    void GetOrderBy(size_t& pos);

    // Evaluation.
    void Body(const std::vector<SCOperation>& body);
    bool Foreach(SCForeach* loop, bool runBody);
    bool Exists(SCExists* node);
    bool CheckConditions(const SCConditions& conditions);
    void Case(SCCase* node);
    void Output(SCOutput* node);
    void Return(const SCValue& value);
    std::string Value(const SCValue& value);
    std::string Constant(const SCConstant& constant);
    std::string Function(const SCFunction& function);
    std::string plus(const SCValue& a, const SCValue& b);
    std::string minus(const SCValue& a, const SCValue& b);
    bool Like(const SCValue& a, const SCString& pattern);
    bool InSet(const SCValue& a, const SCSet& set);
    bool Compare(const SCValue& a, const SCValue& b, const std::string& op);
    bool Compare(const SCConstant& a, const SCConstant& b, const std::string& op);
    bool Compare(const SCConstant& a, const std::string& b, const std::string& op);
    bool Compare(const std::string& a, const SCConstant& b, const std::string& op);
    bool Compare(const std::string& a, const std::string& b, const std::string& op);
    void OrderBy();

private:
    const VQToken& Token(size_t pos) const;
    bool IsKeyword(size_t pos, const char* word) const;
    [[noreturn]] void Unexpected(size_t pos, const char* expected) const;
    void CloseRow();

    std::vector<VQToken> m_tokens;
    VQParser m_tokenizer;
    OptTableMap* m_tables = nullptr;
    std::map<std::string, std::string> m_aliases;
    std::map<std::string, SCKey> m_keys;
    std::vector<SCOperation> m_statements;
    std::vector<std::string> m_comparisons;
    std::vector<std::string> m_orderBy;
    std::vector<std::string> m_outputNames;
    std::string m_script;

    OptTable* m_result = nullptr;
    std::vector<std::string> m_row;
    std::map<std::string, const std::vector<std::string>*> m_current;
    std::string m_return;
};
