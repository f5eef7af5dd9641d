#include "engine/VQGrammarParser.h"

#include <boost/program_options/variables_map.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "lexer/VQGrammarLexer.h"
#include "support/ParserError.h"
#include "runtime/logging/LogWrapper.h"
#include "support/ProgramPath.h"
#include "tree/SerialForm.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

// An attribute array that remembers its length, so that it can be
// destroyed through a plain pointer.
struct AttributeBlock {
    size_t count;
};

int DecimalOf(const std::string& s)
{
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

} // namespace

void CSQLGrammarParserImplementation::set_Query(const std::string& text)
{
    m_strLastError.clear();
    // The tree of the last text goes with its memory: kept, it would sit
    // beside the next text's tree while that one is joined.
    std::string().swap(m_strResult);
    BuildState().lastChildEnd = 0;
    BuildState().errorPosition = -1;
    m_pQuery = std::make_shared<const std::string>(text);
    std::vector<size_t>().swap(m_lineFeeds);
    m_bLineFeedsFound = false;
}

const std::vector<size_t>& CSQLGrammarParserImplementation::LineFeeds() const
{
    if (!m_bLineFeedsFound) {
        const std::string& q = *m_pQuery;
        for (size_t at = q.find('\n'); at != std::string::npos; at = q.find('\n', at + 1))
            m_lineFeeds.push_back(at);
        m_bLineFeedsFound = true;
    }
    return m_lineFeeds;
}

CSQLGrammarParser::CSQLGrammarParser()
{
    yyinittables();
}

CSQLGrammarParser::CSQLGrammarParser(const char* moduleName, bool patternTool)
{
    yyinittables();
    try {
        yytables(moduleName, patternTool);
    } catch (...) {
        yydestroy();
        throw;
    }
}

CSQLGrammarParser::CSQLGrammarParser(const boost::program_options::variables_map& options)
{
    yyinittables();
    m_Implementation.m_bShowErrors = options["SHOWERR"].as<bool>();
    const bool pattern = options["PATTERNVER"].as<bool>();
    const std::string name = options["DBNAME"].as<std::string>();
    try {
        yytables(name.c_str(), pattern);
    } catch (...) {
        yydestroy();
        throw;
    }
}

CSQLGrammarParser::~CSQLGrammarParser()
{
    yydestroy();
    CleanUp();
}

void CSQLGrammarParser::CleanUp()
{
    m_decodedActions.clear();
    VQDBGrammarKeeper::FreeActionsMap(m_mapActions.map);
}

int CSQLGrammarParser::yycreate(CSQLGrammarLexer* lexer)
{
    if (!lexer)
        return 0;
    m_pLexer = lexer;
    return yyParser::yycreate();
}

void CSQLGrammarParser::yytables(const char* moduleName, bool patternTool)
{
    m_strModuleName = moduleName ? moduleName : "";
    m_bPatternTool = patternTool;
    const std::string folder = GrammarFolder(m_strModuleName, patternTool, "Parser");

    CleanUp();
    VQDBGrammarKeeper::CreateActionsMap(GetDatFile(folder, folder, "actions.dat"), m_mapActions.map);
    DecodeActions(folder);
    m_mapDefines.clear();
    // Unique over every parser of the process: a parser made later at the
    // same address never matches a number kept for this one.
    static std::atomic<uint64_t> loads{0};
    m_nDefinesGeneration = ++loads;
    const uint64_t defines = VQDBGrammarKeeper::CreateDefinesMap(GetDatFile(folder, folder, "defines.dat"), m_mapDefines);
    yyset_yymaxutok(static_cast<int>(static_cast<uint32_t>(defines)));
    // Token lists of bison 3.6 and later name the end of input (YYEOF), the
    // error token and the undefined token themselves: then every terminal is
    // an entry. Older lists leave out error and undefined (and the end of
    // input unless the grammar names it), which the engine adds.
    if (m_mapDefines.count("YYerror") && m_mapDefines.count("YYUNDEF"))
        yyset_yyntokens(static_cast<int>(m_mapDefines.size()) - 2, 1);
    else
        yyset_yyntokens(static_cast<int>(m_mapDefines.size()), (defines >> 32) ? 1 : 0);
    const std::string constants = GetDatFile(folder, folder, "const.dat");
    yyset_yyfinal(VQDBGrammarKeeper::GetFinalStateNum(constants));
    const long tableNinf = VQDBGrammarKeeper::GetConstant(constants, "YYTABLE_NINF", 1);
    if (tableNinf <= 0)
        yyset_yytable_ninf(static_cast<int>(tableNinf));

    yyremove_tables();
    const auto path = [&](const char* name) { return GetDatFilePath(folder, folder, std::string(name) + ".dat"); };
    yy_pact = VQDBGrammarKeeper::GetBinaryTableFromFile(path("pact"), yy_n_pact);
    yy_defact = VQDBGrammarKeeper::GetBinaryTableFromFileUnsigned(path("defact"), yy_n_defact);
    yy_pgoto = VQDBGrammarKeeper::GetBinaryTableFromFile(path("pgoto"), yy_n_pgoto);
    yy_defgoto = VQDBGrammarKeeper::GetBinaryTableFromFile(path("defgoto"), yy_n_defgoto);
    yy_table = VQDBGrammarKeeper::GetBinaryTableFromFile(path("table"), yy_n_table);
    yy_check = VQDBGrammarKeeper::GetBinaryTableFromFile(path("check"), yy_n_check);
    yy_stos = VQDBGrammarKeeper::GetBinaryTableFromFileUnsigned(path("stos"), yy_n_stos);
    yy_r1 = VQDBGrammarKeeper::GetBinaryTableFromFileUnsigned(path("r1"), yy_n_r1);
    yy_r2 = VQDBGrammarKeeper::GetBinaryTableFromFileUnsigned(path("r2"), yy_n_r2);
    yy_translate = VQDBGrammarKeeper::GetBinaryTableFromFileUnsigned(path("translate"), yy_n_translate);
    yyset_yybase_ninf(std::min(VQDBGrammarKeeper::TableNinfRemap(yy_pact, static_cast<unsigned>(yy_n_pact)),
                               VQDBGrammarKeeper::TableNinfRemap(yy_pgoto, static_cast<unsigned>(yy_n_pgoto))));
    yyset_yylast(static_cast<int>(yy_n_table));
    CheckTables(folder);
    yy_initial_depth = 200;
    yy_max_depth = kMaxStackDepth;
}

void CSQLGrammarParser::CheckTables(const std::string& folder)
{
    // The parse loop indexes its tables without checks: every index it can
    // form from these tables must stay inside them.
    std::string fault;
    const size_t states = yy_n_pact;
    if (states == 0 || yy_n_defact != states || yy_n_stos != states)
        fault = "pact, defact and stos differ in size";
    else if (yy_n_pgoto == 0 || yy_n_defgoto != yy_n_pgoto)
        fault = "pgoto and defgoto differ in size";
    else if (yy_n_table == 0 || yy_n_check != yy_n_table)
        fault = "table and check differ in size";
    else if (yy_n_r1 == 0 || yy_n_r2 != yy_n_r1)
        fault = "r1 and r2 differ in size";
    else if (yy_n_translate <= static_cast<size_t>(std::max(yy_maxutok, 0)))
        fault = "translate does not cover every token";
    else if (yy_final < 0 || static_cast<size_t>(yy_final) >= states)
        fault = "the final state is not a state";
    for (size_t s = 0; s < states && fault.empty(); ++s)
        if (yy_defact[s] >= yy_n_r1)
            fault = "defact names a rule outside r1";
    for (size_t i = 0; i < yy_n_table && fault.empty(); ++i) {
        const int v = yy_table[i];
        if (v > 0 && static_cast<size_t>(v) >= states)
            fault = "table names a state outside pact";
        else if (v <= 0 && !yytable_value_is_error(v) && static_cast<size_t>(-static_cast<long>(v)) >= yy_n_r1)
            fault = "table names a rule outside r1";
    }
    for (size_t g = 0; g < yy_n_defgoto && fault.empty(); ++g)
        if (yy_defgoto[g] < 0 || static_cast<size_t>(yy_defgoto[g]) >= states)
            fault = "defgoto names a state outside pact";
    for (size_t r = 1; r < yy_n_r1 && fault.empty(); ++r) {
        const long g = static_cast<long>(yy_r1[r]) - yy_ntokens;
        if (g < 0 || static_cast<size_t>(g) >= yy_n_pgoto)
            fault = "r1 names a symbol outside pgoto";
    }
    // A reduction pops one state per symbol of its rule, and each symbol of
    // a right-hand side was pushed by a move into a state of its own: a rule
    // longer than there are states could only pop below the stack's bottom.
    for (size_t r = 0; r < yy_n_r2 && fault.empty(); ++r)
        if (yy_r2[r] >= states || yy_r2[r] >= kMaxStackDepth)
            fault = "r2 names a rule longer than the stack it pops";
    // A rule's action builds its element from the values the rule pops;
    // a child count past the rule's length read values below them, and
    // below the stack's bottom.
    for (size_t r = 0; r < m_decodedActions.size() && fault.empty(); ++r) {
        if (!m_decodedActions[r].present)
            continue;
        if (r >= yy_n_r2) {
            fault = "actions name a rule outside r2";
            break;
        }
        for (const NodeAction& a : m_decodedActions[r].actions) {
            if (a.kind == NodeAction::kBegin)
                continue;
            if (a.count < 0 || static_cast<unsigned>(a.count) > yy_r2[r])
                fault = "an action of rule " + std::to_string(r) + " takes more values than the rule has";
            else if (a.kind == NodeAction::kErrorNode && (a.errorIndex < 0 || a.errorIndex >= a.count))
                fault = "an action of rule " + std::to_string(r) + " names an error value outside the rule";
            if (!fault.empty())
                break;
        }
    }
    // The table writer gives every rule after bison's own two an action (a
    // rule that builds nothing an EMPTY one): a rule without one is a file
    // cut short or damaged, whose rules would parse and build nothing, the
    // statements written back unconverted as if all were well.
    for (size_t r = 2; r < yy_n_r1 && fault.empty(); ++r) {
        if (m_mapActions.map.count(static_cast<int>(r)) != 0)
            continue;
        size_t last = r;
        while (last + 1 < yy_n_r1 && m_mapActions.map.count(static_cast<int>(last + 1)) == 0)
            ++last;
        fault = "actions.dat names no action for rule " + std::to_string(r) +
                (last > r ? " to " + std::to_string(last) : std::string()) + " of " + std::to_string(yy_n_r1 - 1) +
                ": the file is cut short or damaged";
    }
    // The loop accepts when it enters the final state, and it enters that
    // state only by shifting the end of the input; a final state no shift
    // of the end reaches is never entered, and the loop runs on for ever.
    if (fault.empty()) {
        bool reached = false;
        for (size_t s = 0; s < states && !reached; ++s) {
            if (yy_pact[s] == yy_pact_ninf)
                continue;
            const long n = yy_pact[s];
            reached = n >= 0 && n <= yy_last && yy_check[n] == 0 && yy_table[n] > 0 && yy_table[n] == yy_final;
        }
        if (!reached)
            fault = "no shift of the end of input reaches the final state";
    }
    if (!fault.empty())
        ThrowParserError("\nVQParser ERROR: Parser tables do not fit each other (" + fault + "): " + folder);
}

int CSQLGrammarParser::TokenNumber(const std::string& name)
{
    return m_mapDefines[name];
}

bool CSQLGrammarParser::EntriesAtHand() const
{
    return m_nDocumentEntry != kNoEntry && m_tree.Size() == m_nEntriesAtDocument;
}

bool CSQLGrammarParser::WriteTreeText(std::string& out, size_t expectedBytes) const
{
    out.clear();
    if (!EntriesAtHand())
        return false;
    m_tree.AppendXml(out, m_nDocumentEntry, m_nDocumentEntry, m_Implementation.Query(), expectedBytes);
    return true;
}

bool CSQLGrammarParser::WriteSerialForm(std::string& out, size_t expectedBytes, const SerialSpill& spill)
{
    if (!EntriesAtHand())
        return false;
    // A spilled text holds about a megabyte at a time, and a little more
    // where an element's end comes late.
    out.reserve(spill ? std::min<size_t>(expectedBytes, size_t(5) << 19) : expectedBytes);
    return vqparser::WriteSerialForm(m_tree, m_nDocumentEntry, m_Implementation.Query(), out, spill);
}

void CSQLGrammarParser::ReleaseParseMemory()
{
    m_tree.Clear();
    m_nDocumentEntry = kNoEntry;
    for (ParserNode* slot : {yy_lval, yy_val})
        if (slot)
            *slot = ParserNode();
}

void CSQLGrammarParser::yyinitdebug(std::string& folder)
{
    if (folder.empty())
        return;
    folder += "/ParserDebug.out";
    yyParser::yyinitdebug(std::fopen(folder.c_str(), "w+t"));
}

void CSQLGrammarParser::yyset_last_error(const char* text)
{
    m_Implementation.m_strLastError = text ? text : "";
    yythrowerror(0);
}

void CSQLGrammarParser::yylvaltostack()
{
    ++yy_vs_top;
    yy_vs_top->CopyValue(*yy_lval);
}

void CSQLGrammarParser::yylvalafterror()
{
    // Where the token ended, with no entries: the text that follows it is a
    // gap from there, and its own text stays with the error token alone.
    ParserNode marker;
    marker.start = yy_lval->start + yy_lval->length;
    marker.line = yy_lval->line;
    *yy_lval = marker;
}

void CSQLGrammarParser::yyvaltostack()
{
    ++yy_vs_top;
    yy_vs_top->CopyValue(*yy_val);
}

void CSQLGrammarParser::yystacktoval(int offset)
{
    if (offset > 0) {
        // An empty rule has no first value: the slot above the top holds a
        // stale value whose chunks may already be spliced elsewhere, and
        // merging them twice would tie the tree's lists into a loop.
        ParserNode empty;
        empty.start = -1;
        empty.line = -1;
        yy_val->CopyValue(empty);
        return;
    }
    yy_val->CopyValue(yy_vs_top[offset]);
}

void CSQLGrammarParser::yyshift_attributes(size_t n)
{
    yy_vs_top = yy_vs_base + n;
}

void CSQLGrammarParser::yypop_attributes(int n)
{
    yy_ss_top -= n;
    yy_vs_top -= n;
}

void CSQLGrammarParser::yycopy_attributes(ParserNode* target, const ParserNode* source, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        target[i].CopyValue(source[i]);
}

ParserNode* CSQLGrammarParser::yynewattribute(size_t n)
{
    void* raw = ::operator new(sizeof(ParserNode) * n + alignof(ParserNode) * 2, std::nothrow);
    if (!raw)
        return nullptr;
    auto* block = static_cast<AttributeBlock*>(raw);
    block->count = n;
    auto* nodes = reinterpret_cast<ParserNode*>(static_cast<char*>(raw) + alignof(ParserNode) * 2);
    for (size_t i = 0; i < n; ++i)
        new (nodes + i) ParserNode();
    return nodes;
}

void CSQLGrammarParser::yydeleteattribute(ParserNode* array)
{
    if (!array)
        return;
    char* raw = reinterpret_cast<char*>(array) - alignof(ParserNode) * 2;
    const size_t n = reinterpret_cast<AttributeBlock*>(raw)->count;
    for (size_t i = n; i-- > 0;)
        array[i].~ParserNode();
    ::operator delete(raw);
}

void CSQLGrammarParser::yyerror(const char* text)
{
    m_Implementation.m_strLastError = text ? text : "";
}

int CSQLGrammarParser::yygettoken()
{
    return m_pLexer ? m_pLexer->yylex() : 0;
}

void CSQLGrammarParser::yysyntaxerror()
{
    const int line = m_pLexer ? m_pLexer->yyget_lineno() : 0;
    const std::string token = m_pLexer && m_pLexer->yyget_text() ? m_pLexer->yyget_text() : "";
    m_Implementation.m_strLastError = std::to_string(line) + " '" + token + "'";
    m_Implementation.m_mapErrors.emplace(static_cast<uint64_t>(line), token);
}

int CSQLGrammarParser::yyexhausted()
{
    // A text nested deeper than the stack may grow is refused where the
    // limit was met, as a syntax error at that token, so that the user
    // sees where the text goes too deep.
    yysyntaxerror();
    m_Implementation.m_strLastError += " (nested more than " + std::to_string(kMaxStackDepth) + " levels deep)";
    return 1;
}

void CSQLGrammarParser::DecodeActions(const std::string& folder)
{
    m_decodedActions.clear();
    const auto& map = m_mapActions.map;
    if (map.empty() || map.rbegin()->first < 0)
        return;
    // The decoded list has a slot for every rule up to the last one named:
    // a number far past the rules the file holds is damage, and a list
    // sized by it would take memory without bound.
    if (static_cast<size_t>(map.rbegin()->first) >= 16 * map.size() + 4096)
        ThrowParserError("\nVQParser ERROR: Parser tables do not fit each other (actions name rule " +
                         std::to_string(map.rbegin()->first) + ", past every table): " + folder);
    m_decodedActions.resize(static_cast<size_t>(map.rbegin()->first) + 1);
    for (const auto& [rule, actions] : map) {
        if (rule < 0)
            continue;
        RuleAction& decoded = m_decodedActions[static_cast<size_t>(rule)];
        decoded.present = actions != nullptr;
        if (!actions)
            continue;
        for (const auto& entry : *actions) {
            const std::string verb = entry.first.substr(0, entry.first.find('#'));
            const VQDBGrammarKeeper::ArgumentList* args = entry.second;
            const auto arg = [&](size_t i) -> std::string { return args && i < args->size() ? (*args)[i] : std::string(); };
            NodeAction a;
            if (verb == "CREATE_NODE") {
                a.kind = NodeAction::kNode;
                a.count = DecimalOf(arg(1));
            } else if (verb == "CREATE_NODE_WITH_ERROR") {
                a.kind = NodeAction::kErrorNode;
                a.count = DecimalOf(arg(1));
                a.errorIndex = DecimalOf(arg(2));
            } else if (verb == "EMPTY") {
                a.kind = NodeAction::kNode;
                a.count = 0;
            } else if (verb == "yylexerptr->yybegin") {
                a.kind = NodeAction::kBegin;
            } else {
                continue;
            }
            a.name = arg(0);
            a.tag = m_tree.Name(a.name);
            decoded.actions.push_back(std::move(a));
        }
    }
}

void CSQLGrammarParser::yyaction(int rule)
{
    // Decoded at load: the verbs, their counts and the element tags.
    if (rule < 0 || static_cast<size_t>(rule) >= m_decodedActions.size() || !m_decodedActions[static_cast<size_t>(rule)].present) {
        CLogWrapper::WriteTraceF("\nVQGrammarParser: Empty action: %d", rule);
        return;
    }
    for (const NodeAction& a : m_decodedActions[static_cast<size_t>(rule)].actions) {
        switch (a.kind) {
        case NodeAction::kNode:
            CreateNodeTags(a.tag, a.count);
            break;
        case NodeAction::kErrorNode:
            CreateErrorNodeTags(a.tag, a.count, a.errorIndex);
            break;
        case NodeAction::kBegin:
            if (m_pLexer)
                m_pLexer->yybegin(m_mapDefines[a.name]);
            break;
        }
    }
}

} // namespace vqparser
