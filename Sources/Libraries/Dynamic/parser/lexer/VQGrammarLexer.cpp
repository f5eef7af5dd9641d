#include "lexer/VQGrammarLexer.h"

#include <boost/program_options/variables_map.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/VQGrammarParser.h"
#include "lexer/ScannerTables.h"
#include "support/ParserError.h"
#include "runtime/logging/LogWrapper.h"
#include "support/ProgramPath.h"

namespace vqparser {

namespace {

// Scanner tables that passed CSQLGrammarLexer::CheckTables in this process,
// with what the check made of them. The check follows def from every state
// for every byte, the longest part of making a scanner; a program makes one
// for every parser it creates (a converter for each object, a test for each
// case) from the same few grammars' files. Tables equal to ones that passed,
// byte for byte, with the same defines and rules, pass again with the same
// moves: the check's outcome depends on nothing else. A scanner whose
// tables are found here reads them from here and frees its own: a
// grammar's tables (8 MB of PostgreSQL's) stand in memory once, not once
// for the scanner and again for the check.
struct CheckedTables {
    std::array<std::vector<int>, 8> tables;
    VQDBGrammarKeeper::DefinesMap defines;
    std::vector<int> rules;  // the rule numbers actions.dat gives actions
    std::vector<int> moves;
};

// One grammar's scanner a table set: a few in a run. Bounded all the same,
// so that a program reading many grammars keeps no more than these.
constexpr std::size_t kCheckedTablesKept = 16;

// Objects of the library's own, not allocated: a program that unloads the
// plug-in frees them with it (a pointer to them would go with the library,
// and what it held be lost).
std::mutex& CheckedTablesLock()
{
    static std::mutex lock;
    return lock;
}

std::deque<std::shared_ptr<const CheckedTables>>& CheckedTablesKept()
{
    static std::deque<std::shared_ptr<const CheckedTables>> kept;
    return kept;
}

bool SameTable(const std::vector<int>& kept, const int* table, size_t count)
{
    return kept.size() == count && (count == 0 || std::memcmp(kept.data(), table, count * sizeof(int)) == 0);
}

template <typename Actions>
bool SameRules(const std::vector<int>& kept, const Actions& actions)
{
    if (kept.size() != actions.size())
        return false;
    std::size_t i = 0;
    for (const auto& action : actions)
        if (kept[i++] != action.first)
            return false;
    return true;
}

} // namespace

const std::shared_ptr<const std::string>& CSQLGrammarLexerImplementation::EmptyQuery()
{
    static const std::shared_ptr<const std::string> empty = std::make_shared<const std::string>();
    return empty;
}

void CSQLGrammarLexerImplementation::clean()
{
    m_pQuery = EmptyQuery();
    // The colouring line of an earlier text says nothing about this one.
    m_strColoring.clear();
    m_stkIndent.clear();
    m_lstPendingTokens.clear();
    m_mapStacks.clear();
    m_stkStartConditions.clear();
    m_mapConditions.clear();
    m_nChar = 0;
    m_nCurColor = 0;
    m_nBrackets = 0;
    // The line-start search runs backwards from the token to the position
    // of the previous search; positions of an earlier text mean nothing in
    // this one, so each text starts the search afresh.
    m_nLastLineStart = 0;
    m_nPrevChar = 0;
    m_nLineShift = 0;
    m_nShiftSearchedTo = 0;
    m_bLineMarks = false;
}

CSQLGrammarLexer::CSQLGrammarLexer()
{
    yyinittables();
}

CSQLGrammarLexer::CSQLGrammarLexer(const char* grammarName, bool patternTool)
{
    yyinittables();
    yytables(grammarName, patternTool);
}

CSQLGrammarLexer::CSQLGrammarLexer(const boost::program_options::variables_map& options)
{
    yyinittables();
    m_Extension.m_nCurColor = options["CURCOLOR"].as<int>();
    m_Extension.m_bQuotedIdentifiers = options["MSSQL_QID"].as<bool>();
    m_Extension.m_nChar = options["CHAR"].as<int>();
    m_Extension.m_nBrackets = options["LBRACKETS"].as<int>();
    m_Extension.m_nLastLineStart = options["LLINE"].as<int>();
    m_Extension.m_nPrevChar = options["PRCHAR"].as<int>();
    m_Extension.m_nStartState = options["SSTATE"].as<int>();
    m_Extension.m_bParserPr4GL = options["PARSER_PR4GL"].as<bool>();
    m_Extension.m_strSrcUiType = options["SRC_UI_TYPE"].as<std::string>();
    const bool pattern = options["PATTERNVER"].as<bool>();
    const std::string name = options["DBNAME"].as<std::string>();
    yytables(name.c_str(), pattern);
}

CSQLGrammarLexer::~CSQLGrammarLexer()
{
    yydestroy();
    Cleanup();
}

void CSQLGrammarLexer::Cleanup()
{
    m_decodedActions.clear();
    VQDBGrammarKeeper::FreeActionsMap(m_mapActions.map);
}

void CSQLGrammarLexer::yytables(const char* grammarName, bool patternTool)
{
    m_bPatternTool = patternTool;
    m_strGrammarName = grammarName ? grammarName : "";
    const std::string folder = GrammarFolder(m_strGrammarName, patternTool, "Lexer");

    Cleanup();
    VQDBGrammarKeeper::CreateActionsMap(GetDatFile(folder, folder, "actions.dat"), m_mapActions.map);
    DecodeActions(folder);
    m_mapDefines.clear();
    m_nEofDefines = static_cast<size_t>(-1);
    VQDBGrammarKeeper::CreateDefinesMap(GetDatFile(folder, folder, "defines.dat"), m_mapDefines);

    yyremove_tables();
    size_t n[8] = {};
    int** slots[8] = {&yy_accept, &yy_base, &yy_chk, &yy_def, &yy_NUL_trans, &yy_nxt, &yy_rule_can_match_eol, &yy_acclist};
    for (int i = 0; i < 8; ++i) {
        const std::string name = std::string(VQDBGrammarKeeper::tableFilesLexer[i]) + ".dat";
        *slots[i] = VQDBGrammarKeeper::GetBinaryTableFromFile(GetDatFilePath(folder, folder, name), n[i]);
    }
    CheckTables(folder, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
    yy_NUL_trans_count = n[4];
    yyset_lastdfa(n[0]);
    yyset_jambase(n[1]);
    yyset_rules_num(static_cast<int>(n[6]));
    yy_text_initial_size = 200;
    yy_text_max_size = 0;
}

void CSQLGrammarLexer::CheckTables(const std::string& folder, size_t nAccept, size_t nBase, size_t nChk, size_t nDef,
                                   size_t nNul, size_t nNxt, size_t nEol, size_t nAcc)
{
    const int* const tables[8] = {yy_accept, yy_base, yy_chk, yy_def, yy_NUL_trans, yy_nxt, yy_rule_can_match_eol, yy_acclist};
    const size_t counts[8] = {nAccept, nBase, nChk, nDef, nNul, nNxt, nEol, nAcc};
    {
        const std::lock_guard<std::mutex> guard(CheckedTablesLock());
        for (const std::shared_ptr<const CheckedTables>& kept : CheckedTablesKept()) {
            bool same = kept->defines == m_mapDefines && SameRules(kept->rules, m_mapActions.map);
            for (int i = 0; i < 8 && same; ++i)
                same = SameTable(kept->tables[i], tables[i], counts[i]);
            if (same) {
                m_nAcceptEntries = nAccept;
                m_nBaseEntries = nBase;
                yy_move = kept->moves;
                ReadTablesOf(kept);
                return;
            }
        }
    }
    CheckTablesAfresh(folder, nAccept, nBase, nChk, nDef, nNul, nNxt, nEol, nAcc);
    auto passed = std::make_shared<CheckedTables>();
    for (int i = 0; i < 8; ++i)
        passed->tables[i].assign(tables[i], tables[i] + counts[i]);
    passed->defines = m_mapDefines;
    for (const auto& action : m_mapActions.map)
        passed->rules.push_back(action.first);
    passed->moves = yy_move;
    ReadTablesOf(passed);
    const std::lock_guard<std::mutex> guard(CheckedTablesLock());
    std::deque<std::shared_ptr<const CheckedTables>>& kept = CheckedTablesKept();
    if (kept.size() >= kCheckedTablesKept)
        kept.pop_front();
    kept.push_back(std::move(passed));
}

void CSQLGrammarLexer::ReadTablesOf(const std::shared_ptr<const void>& holder)
{
    const auto* checked = static_cast<const CheckedTables*>(holder.get());
    // An empty table keeps the scanner's own array: a vector holds no
    // place for one, where the scanner's tables are never null.
    for (const std::vector<int>& table : checked->tables)
        if (table.empty())
            return;
    int** slots[8] = {&yy_accept, &yy_base, &yy_chk, &yy_def, &yy_NUL_trans, &yy_nxt, &yy_rule_can_match_eol, &yy_acclist};
    std::vector<int> moves = std::move(yy_move);
    yyremove_tables();
    yy_move = std::move(moves);
    // The scanner only reads its tables.
    for (int i = 0; i < 8; ++i)
        *slots[i] = const_cast<int*>(checked->tables[i].data());
    yy_tables_holder = holder;
}

void CSQLGrammarLexer::CheckTablesAfresh(const std::string& folder, size_t nAccept, size_t nBase, size_t nChk,
                                         size_t nDef, size_t nNul, size_t nNxt, size_t nEol, size_t nAcc)
{
    std::string fault;
    if (nAccept < 3)
        fault = "accept holds fewer than 3 entries";
    else if (nBase <= nAccept - 3 + 1)
        fault = "base does not cover every state of accept";
    else if (nDef != nBase)
        fault = "def and base differ in size";
    else if (nNxt != nChk || nNxt == 0)
        fault = "nxt and chk differ in size";
    else if (nNul < nAccept - 2)
        fault = "NUL_trans does not cover every state";
    else if (nEol == 0)
        fault = "rule_can_match_eol is empty";
    if (fault.empty()) {
        m_nAcceptEntries = nAccept;
        m_nBaseEntries = nBase;
        // The scan of a start condition begins in its start state or the
        // one after it (at a line start) and reads accept one entry further.
        // A name the defines lack reads as 0, the initial condition.
        if (!StartConditionFits(0))
            fault = "base holds no initial start state";
        for (const auto& [name, value] : m_mapDefines)
            if (fault.empty() && !StartConditionFits(value)) {
                fault = "start condition " + name + " outside base";
                break;
            }
    }
    if (fault.empty()) {
        // Every index the matching loop can form must stay inside the tables.
        // The search along def is the same for every scan: its results are
        // kept as one table where the states are few enough.
        std::vector<int> moves;
        if (nBase <= kMaxDirectMoveStates)
            moves.assign(nBase * 256, 0);
        const ScannerTables tables{yy_accept, nAccept, yy_base, nBase, yy_def, yy_chk, yy_nxt, nNxt, yy_NUL_trans,
                                   nNul, yy_acclist, nAcc, nEol, YY_TRAILING_MASK | YY_TRAILING_HEAD_MASK};
        const ScannerIndexFault checked = CheckScannerIndexes(tables, moves.empty() ? nullptr : moves.data());
        if (checked.movesFound)
            yy_move = std::move(moves);
        if (checked.fault)
            fault = checked.fault;
    }
    // rule_can_match_eol holds an entry for every rule, the scanner's default
    // rule and its end-of-buffer rule among them, and the table writer gives
    // every rule before those two a line (an empty one for a rule that does
    // nothing): a rule without one is a file cut short or damaged, whose
    // rules would scan and give nothing, the text coming out garbled.
    for (size_t r = 1; r + 2 <= nEol && fault.empty(); ++r) {
        if (m_mapActions.map.count(static_cast<int>(r)) != 0)
            continue;
        size_t last = r;
        while (last + 3 <= nEol && m_mapActions.map.count(static_cast<int>(last + 1)) == 0)
            ++last;
        fault = "actions.dat names no action for rule " + std::to_string(r) +
                (last > r ? " to " + std::to_string(last) : std::string()) + " of " + std::to_string(nEol - 2) +
                ": the file is cut short or damaged";
    }
    if (!fault.empty()) {
        m_nAcceptEntries = m_nBaseEntries = 0;
        ThrowParserError("\nVQParser ERROR: Scanner tables do not fit each other (" + fault + "): " + folder);
    }
}

bool CSQLGrammarLexer::StartConditionFits(long s) const
{
    if (s < 0)
        return false;
    const auto start = static_cast<size_t>(s) * 2 + 1;
    return start + 2 < m_nAcceptEntries && start + 1 < m_nBaseEntries;
}

void CSQLGrammarLexer::yybegin(int s)
{
    if (!StartConditionFits(s))
        yyfatal_error(("start condition " + std::to_string(s) + " outside the scanner tables").c_str());
    yyLexer::yybegin(s);
}

bool CSQLGrammarLexer::yycreate(CSQLGrammarParser* parser)
{
    if (!parser)
        return false;
    m_pParser = parser;
    return yyFlexLexer::yycreate() != 0;
}

void CSQLGrammarLexer::set_Query(const std::string& text, int dbms)
{
    yycleanup();
    m_Extension.m_nStartState = m_mapDefines["INITIAL"];
    int c = ComputeGeneralStartState(dbms);
    if (c == -1)
        c = m_Extension.m_nStartState;
    else
        m_Extension.m_nStartState = c;
    yybegin(c);
    // A scanner that tells where a statement begins (STMT_START, where a
    // COPY may ask for rows) reads a text's first statement from there,
    // the whole script's or a parse piece's, in its general mode.
    if (c == StateNamed("SS_GENERAL")) {
        const int first = StateNamed("STMT_START");
        if (first != -1)
            yybegin(first);
    }
    m_Extension.clean();
    if (m_pParser && (&m_pParser->m_Implementation.Query() == &text || m_pParser->m_Implementation.Query() == text))
        m_Extension.m_pQuery = m_pParser->m_Implementation.SharedQuery();
    else
        m_Extension.m_pQuery = std::make_shared<const std::string>(text);
    m_Extension.m_nLength = static_cast<int32_t>(text.size());
    m_Extension.m_bLineMarks = m_Extension.m_pQuery->find("/*copy_line_") != std::string::npos;
    m_ownTree.Clear();
    // Tokens point into the text instead of holding copies; a pool that
    // still holds another text's tokens keeps that text, and this one's
    // tokens are copied.
    TreePool& tree = TokenTree();
    if (tree.Size() == 0)
        tree.SetText(m_Extension.m_pQuery);
}

int CSQLGrammarLexer::GetVQDBNumByParserName(const std::string& name)
{
    static const std::unordered_map<std::string, int> names = {
#include "lexer/GrammarNames.inc"
    };
    const auto it = names.find(name);
    if (it == names.end()) {
        CLogWrapper::WriteTrace("\nError in GrammarParserLib: Unknown parser name\n");
        return 60;
    }
    return it->second;
}

int CSQLGrammarLexer::StateNamed(const std::string& name) const
{
    const auto it = m_mapDefines.find(name);
    return it == m_mapDefines.end() ? -1 : it->second;
}

int CSQLGrammarLexer::ComputeGeneralStartState(int dbms)
{
    std::string name = "SS_GENERAL";
    if (m_strGrammarName == "Progress4GL" || m_strGrammarName == "OpenEdgeABL")
        name = m_Extension.m_bParserPr4GL ? "SS_PROGRESS" : "SS_PROGRESS_UNIX";
    const auto it = m_mapDefines.find(name);
    if (it == m_mapDefines.end() || it->second == -1) {
        CLogWrapper::WriteTraceF("\nCSQLGrammarLexer::ComputeNativeStartState: Unknown parser name: %s", m_strGrammarName.c_str());
        return -1;
    }
    const int v = it->second;
    const int g = GetVQDBNumByParserName(m_strGrammarName);
    if (g == 14 || g == 64 || g == 108) {
        // A grammar that several sources share may read one of them its own
        // way (SQLite's strings have no backslash escape, the MySQL family's
        // do): a start condition named for the source's number, when the
        // scanner has one.
        const auto own = m_mapDefines.find("SS_DBMS_" + std::to_string(dbms));
        if (own != m_mapDefines.end() && own->second != -1)
            return own->second;
        return v;
    }
    if (g == dbms || (dbms == 116 && g == 82) || (dbms == 117 && g == 83))
        return v;
    return -1;
}

void CSQLGrammarLexer::BeginAction(const std::string& name)
{
    if (name == "m_Extension.m_nStartState") {
        yybegin(m_Extension.m_nStartState);
        return;
    }
    char* end = nullptr;
    const long number = std::strtol(name.c_str(), &end, 10);
    if (!name.empty() && std::to_string(number) == name) {
        yybegin(static_cast<int>(number));
        return;
    }
    yybegin(m_mapDefines[name]);
}

yybuffer_state* CSQLGrammarLexer::yyinputbuffer()
{
    return yyscan_string(m_Extension.Query().c_str());
}

void CSQLGrammarLexer::yyincrementchar(int n)
{
    // The position stops one past the end of the text.
    auto& ext = m_Extension;
    if (n > 0 && ext.m_nChar <= ext.m_nLength)
        ext.m_nChar = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(ext.m_nChar) + n, static_cast<int64_t>(ext.m_nLength) + 1));
}

void CSQLGrammarLexer::yydecrementchar(int n)
{
    m_Extension.m_nChar -= n;
}

bool CSQLGrammarLexer::yycheck_state_eof(int action)
{
    // The end-of-file actions follow the end-of-buffer action, one for each
    // start condition the defines name. The defines only grow after the load
    // (a name an action looks up is added with 0), so the set of their values
    // is made again when their count changes, not walked for every token.
    if (m_nEofDefines != m_mapDefines.size())
        MakeEofValues();
    const int64_t index = static_cast<int64_t>(action) - yy_end_of_buffer - 1 - m_nEofLow;
    return index >= 0 && static_cast<size_t>(index) < m_eofValues.size() && m_eofValues[static_cast<size_t>(index)];
}

// The set of the defines' values, made again whenever their count changes.
void CSQLGrammarLexer::MakeEofValues()
{
    m_nEofDefines = m_mapDefines.size();
    m_nEofLow = 0;
    m_eofValues.clear();
    if (m_mapDefines.empty())
        return;
    int low = m_mapDefines.begin()->second, high = low;
    for (const auto& [name, value] : m_mapDefines) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    m_nEofLow = low;
    m_eofValues.assign(static_cast<size_t>(static_cast<int64_t>(high) - low) + 1, 0);
    for (const auto& [name, value] : m_mapDefines)
        m_eofValues[static_cast<size_t>(static_cast<int64_t>(value) - low)] = 1;
}

void CSQLGrammarLexer::yyerror(const char* msg)
{
    if (m_pParser)
        m_pParser->yyset_last_error(msg);
    else
        CLogWrapper::WriteTraceF("\n%s", msg);
}

void CSQLGrammarLexer::yyfatal_error(const char* msg)
{
    // The parse that met the condition fails with this text as its last
    // error; the process goes on.
    if (m_pParser)
        m_pParser->yyset_last_error(msg);
    throw ScannerError(msg);
}

} // namespace vqparser
