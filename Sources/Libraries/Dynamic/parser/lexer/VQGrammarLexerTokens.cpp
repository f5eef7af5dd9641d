// Token creation: the record the grammar lexer writes into the parser's
// lookahead slot for each token, its tree entry, the colouring text, the
// indentation tokens and the queue of pending tokens.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "tree/TreeBuilding.h"

namespace vqparser {
namespace {

void AppendColouring(std::string& coloring, int id, int first, int last)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d %d %d\n", id, first, last);
    coloring += buf;
}

} // namespace

TreePool& CSQLGrammarLexer::TokenTree()
{
    return m_pParser ? m_pParser->Tree() : m_ownTree;
}

ParserNode* CSQLGrammarLexer::TokenNode(ParserNode& local)
{
    ParserNode* slot = m_pParser ? m_pParser->yylookahead_slot() : nullptr;
    return slot ? slot : &local;
}

int CSQLGrammarLexer::TokenNumber(const std::string& name)
{
    // A scanner without a parser (the colouring scan) numbers no tokens;
    // answering 0 would end its scan at the first token, so every token
    // counts as one.
    return m_pParser ? m_pParser->TokenNumber(name) : 1;
}

// The offset of the line feed in front of a token. The search runs
// backwards from the token's start to where the previous search began, so
// every byte is looked at once however long the text; m_nPrevChar is that
// position. On the first line, where no line feed is found, the line start
// stays 0.
int CSQLGrammarLexer::LineStart(int start)
{
    auto& ext = m_Extension;
    const std::string& q = ext.Query();
    const int s = std::min(start - 1, static_cast<int>(q.size()) - 1);
    if (s < ext.m_nPrevChar - 1) {
        // The scan went back (a token given back to the input): search the
        // whole way from the token.
        for (int i = s; i >= 0; --i)
            if (q[static_cast<size_t>(i)] == '\n')
                return i;
        return ext.m_nLastLineStart > s ? 0 : ext.m_nLastLineStart;
    }
    for (int i = s; i >= ext.m_nPrevChar && i >= 0; --i)
        if (q[static_cast<size_t>(i)] == '\n') {
            ext.m_nLastLineStart = i;
            break;
        }
    ext.m_nPrevChar = std::max(ext.m_nPrevChar, s + 1);
    return ext.m_nLastLineStart;
}

ParserNode CSQLGrammarLexer::CreateToken(const char* name, int colour, int length, bool empty)
{
    return CreateToken(name, std::strlen(name), colour, length, empty);
}

ParserNode CSQLGrammarLexer::CreateToken(const char* name, size_t nameLength, int colour, int length, bool empty)
{
    return CreateNamedToken(TokenTree().Name(std::string_view(name, nameLength)), colour, length, empty);
}

uint32_t CSQLGrammarLexer::ActionName(DecodedAction& action)
{
    // Numbered once per tree pool: the pool keeps its names for its life.
    const TreePool& tree = TokenTree();
    if (action.namePool != tree.Serial()) {
        action.nameId = TokenTree().Name(action.element);
        action.namePool = tree.Serial();
    }
    return action.nameId;
}

ParserNode CSQLGrammarLexer::CreateNamedToken(uint32_t nameId, int colour, int length, bool empty)
{
    ParserNode node;
    WriteNamedToken(node, nameId, colour, length, empty);
    return node;
}

__attribute__((always_inline)) inline void CSQLGrammarLexer::WriteNamedToken(ParserNode& node, uint32_t nameId, int colour,
                                                                          int length, bool empty)
{
    // The match as a C string: a replaced one, or the scanner's text up to
    // its first NUL.
    const char* match = "";
    size_t matchLength = 0;
    if (!empty) {
        if (m_bMatchReplaced) {
            match = m_strMatch.c_str();
            matchLength = m_strMatch.size();
        } else if (yytext) {
            match = yytext;
            matchLength = std::strlen(yytext);
        }
    }
    const int start = m_Extension.m_nChar - yyleng;
    const int v = LineStart(start);
    // The scanner has counted the match's own line breaks by now: a token
    // over lines (a string, COPY's rows, a psql command with its rows)
    // stands on the line of its first byte, as its column does, so that a
    // statement it begins is named by the line it begins on.
    const int shift = m_Extension.m_bLineMarks ? LineShiftBefore(start) : 0;
    int line = yylineno - 1 + shift;
    if (yytext && yyleng > 0)
        line -= static_cast<int>(std::count(yytext, yytext + yyleng, '\n'));
    // The element is kept as numbers; the tree writes it at the root.
    TreePool& tree = TokenTree();
    // The token points into the scanned text where its match stands there
    // as it is; a replaced match, or text the actions changed, is copied.
    const std::string* scanned = tree.Text();
    const uint32_t entry =
        matchLength && scanned == m_Extension.m_pQuery.get() && start >= 0 &&
                tree.CanPointAt(static_cast<size_t>(start), matchLength) &&
                std::memcmp(scanned->data() + start, match, matchLength) == 0
            ? tree.TokenAt(nameId, static_cast<uint32_t>(start), static_cast<uint32_t>(matchLength), line, start - v - 1)
            : tree.Token(nameId, match, matchLength, line, start - v - 1);
    node.start = start;
    if (length >= 1)
        node.length = length;
    else if (empty)
        node.length = 0;
    else
        node.length = static_cast<int32_t>(matchLength);
    node.head = node.tail = entry;
    node.pendingHead = node.pendingTail = kNoEntry;
    node.bytes = tree.LastTokenBytes();
    node.pendingBytes = 0;
    node.line = yylineno + shift;
    if (m_Extension.m_bLineMarks)
        m_Extension.m_nShiftSearchedTo = std::max(m_Extension.m_nShiftSearchedTo, start + yyleng);
    if (m_bColouring)
        AppendColouring(m_Extension.m_strColoring, colour, start, m_Extension.m_nChar - 1);
}

int CSQLGrammarLexer::LineShiftBefore(int start)
{
    static constexpr std::string_view head = "/*copy_line_";
    const std::string_view q = m_Extension.Query();
    int32_t& from = m_Extension.m_nShiftSearchedTo;
    if (start <= from || start > static_cast<int>(q.size()))
        return m_Extension.m_nLineShift;
    const std::string_view gap = q.substr(static_cast<size_t>(from), static_cast<size_t>(start - from));
    for (size_t at = gap.find(head); at != std::string_view::npos; at = gap.find(head, at + 1)) {
        size_t i = at + head.size();
        size_t digits = 0;
        while (i < gap.size() && digits < 32 && std::isxdigit(static_cast<unsigned char>(gap[i])))
            ++i, ++digits;
        if (digits != 32 || i >= gap.size() || (gap[i] != '-' && gap[i] != '+'))
            continue;
        const char sign = gap[i];
        const size_t number = ++i;
        int lines = 0;
        while (i < gap.size() && i < number + 9 && std::isdigit(static_cast<unsigned char>(gap[i])))
            lines = lines * 10 + (gap[i++] - '0');
        if (i == number || gap.compare(i, 2, "*/") != 0)
            continue;
        m_Extension.m_nLineShift += sign == '-' ? -lines : lines;
    }
    from = start;
    return m_Extension.m_nLineShift;
}

int CSQLGrammarLexer::TokenAction(const char* name, ParserNode* node)
{
    return TokenActionE(name, 0, node);
}

int CSQLGrammarLexer::TokenActionE(const char* name, int colour, ParserNode* node)
{
    return TokenElementAction(std::string("T") + name, colour, node);
}

int CSQLGrammarLexer::TokenElementAction(const std::string& element, int colour, ParserNode* node)
{
    TokenElement(element, colour, node);
    return TokenNumber(element);
}

void CSQLGrammarLexer::TokenElement(DecodedAction& action, int colour, ParserNode* node)
{
    WriteNamedToken(*node, ActionName(action), colour, 0, false);
}

void CSQLGrammarLexer::TokenElement(const std::string& element, int colour, ParserNode* node)
{
    node->CopyValue(CreateToken(element.c_str(), element.size(), colour, 0, false));
    node->pendingHead = node->pendingTail = kNoEntry;
}

int CSQLGrammarLexer::ActionTokenNumber(DecodedAction& action)
{
    if (!m_pParser)
        return TokenNumber(action.element);
    // A missing name is added with 0 by the look-up, which grows the
    // defines: the count is taken after it.
    if (action.tokenParser != m_pParser || action.tokenGeneration != m_pParser->DefinesGeneration() ||
        action.tokenDefines != m_pParser->m_mapDefines.size()) {
        action.tokenNumber = m_pParser->TokenNumber(action.element);
        action.tokenParser = m_pParser;
        action.tokenGeneration = m_pParser->DefinesGeneration();
        action.tokenDefines = m_pParser->m_mapDefines.size();
    }
    return action.tokenNumber;
}

int CSQLGrammarLexer::CpyTokenAction(const char* text, const char* name, ParserNode* node)
{
    const int length = static_cast<int>(std::strlen(yytext ? yytext : ""));
    m_strMatch = text;
    m_bMatchReplaced = true;
    const std::string element = std::string("T") + name;
    node->CopyValue(CreateToken(element.c_str(), 0, length, false));
    return TokenNumber(element);
}

int CSQLGrammarLexer::PseudoTokenAction(const char* name, ParserNode* node)
{
    const std::string element = std::string("T") + name;
    node->CopyValue(CreateToken(element.c_str(), 0, 0, true));
    return TokenNumber(element);
}

void CSQLGrammarLexer::ColoringFunc(int colour)
{
    if (m_bColouring)
        AppendColouring(m_Extension.m_strColoring, colour, m_Extension.m_nChar - yyleng, m_Extension.m_nChar - 1);
}

bool CSQLGrammarLexer::TokenActionIndentation(ParserNode* node, int& token)
{
    auto& stack = m_Extension.m_stkIndent;
    const uint64_t b = stack.empty() ? 0 : stack.back();
    uint64_t w = 0;
    for (char c : Match())
        w += c == ' ' ? 1 : c == '\t' ? 4 : 0;
    for (const auto& [name, s] : m_Extension.m_mapStacks)
        if (!s.empty())
            return false;
    if (w > b) {
        stack.push_back(w);
        token = TokenAction("__INDENT", node);
        return true;
    }
    if (w == b)
        return false;
    stack.pop_back();
    token = TokenAction("__UNINDENT", node);
    if (stack.empty() || w >= stack.back())
        return true;
    while (!stack.empty() && w < stack.back()) {
        m_Extension.m_lstPendingTokens.push_back("__UNINDENT");
        stack.pop_back();
    }
    return true;
}

int CSQLGrammarLexer::yylex()
{
    if (!m_Extension.m_lstPendingTokens.empty()) {
        const std::string name = m_Extension.m_lstPendingTokens.back();
        m_Extension.m_lstPendingTokens.pop_back();
        ParserNode local;
        return PseudoTokenAction(name.c_str(), TokenNode(local));
    }
    return yyFlexLexer::yylex();
}

void CSQLGrammarLexer::yylvalue(ParserNode** out)
{
    if (m_pParser)
        *out = m_pParser->yylookahead_slot();
}

} // namespace vqparser
