// The XML parse tree: reduction actions splice the entry lists of a rule's
// right-hand values into the children of one element entry, keep the text
// between tokens as gap entries (T__SPACE elements), and write the whole
// document once, when the start rule builds the root "SQL" element.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <unistd.h>

#include "engine/VQGrammarParser.h"
#include "lexer/VQGrammarLexer.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "support/ProgramPath.h"
#include "texthelpers/ControlBytes.h"
#include "tree/TreeBuilding.h"

namespace vqparser {

TreeBuildState& BuildState()
{
    static TreeBuildState state;
    return state;
}

namespace {

// Writes the escaped text through out.Put (bytes) and out.Push (one byte):
// the same escapes whether they land in a string or in place in a buffer.
template <class Out>
void EscapeXmlInto(Out& out, const char* text, size_t length, bool keepFormFeeds)
{
    static const char hex[] = "0123456789ABCDEF";
    const char* const end = text + length;
    for (const char* p = text; p < end;) {
        // Runs of plain bytes are copied whole.
        const char* run = p;
        while (run < end && static_cast<unsigned char>(*run) >= 0x20 && *run != '&' && *run != '<' && *run != '>' &&
               *run != '\'' && *run != '"')
            ++run;
        if (run > p) {
            out.Put(p, static_cast<size_t>(run - p));
            p = run;
            continue;
        }
        const char c = *p++;
        switch (c) {
        case '&': out.Put("&amp;", 5); break;
        case '<': out.Put("&lt;", 4); break;
        case '>': out.Put("&gt;", 4); break;
        case '\'': out.Put("&apos;", 6); break;
        case '"': out.Put("&quot;", 6); break;
        case '\t':
        case '\n': out.Push(c); break;
        // The XML reader turns a carriage return of the text into a line
        // feed; a token (a string literal) keeps its own as a reference.
        case '\r':
            if (keepFormFeeds)
                out.Put("&#13;", 5);
            else
                out.Push(c);
            break;
        case '\x10': out.Put(kDataLinkEscapeMarker, sizeof kDataLinkEscapeMarker - 1); break;
        default:
            if (c != '\f' || keepFormFeeds) {
                out.Put("&#x24", 5);
                out.Push(hex[static_cast<unsigned char>(c) >> 4]);
                out.Push(hex[static_cast<unsigned char>(c) & 0xF]);
                out.Push(';');
            }
            break;
        }
    }
}

struct StringOut {
    std::string& s;
    void Put(const char* p, size_t n) { s.append(p, n); }
    void Push(char c) { s += c; }
};

struct BufferOut {
    char* p;
    void Put(const char* from, size_t n)
    {
        std::memcpy(p, from, n);
        p += n;
    }
    void Push(char c) { *p++ = c; }
};

struct CountOut {
    size_t n = 0;
    void Put(const char*, size_t count) { n += count; }
    void Push(char) { ++n; }
};

void AppendEscapedXmlText(std::string& out, const char* text, size_t length, bool keepFormFeeds)
{
    StringOut o{out};
    EscapeXmlInto(o, text, length, keepFormFeeds);
}

std::string EscapeXmlText(const std::string& text, bool keepFormFeeds)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    AppendEscapedXmlText(out, text.data(), text.size(), keepFormFeeds);
    return out;
}

} // namespace

void AppendEscapedTreeText(std::string& out, const char* text, size_t length)
{
    AppendEscapedXmlText(out, text, length, false);
}

void AppendEscapedTokenText(std::string& out, const char* text, size_t length)
{
    AppendEscapedXmlText(out, text, length, true);
}

char* WriteEscapedTreeText(char* out, const char* text, size_t length)
{
    BufferOut o{out};
    EscapeXmlInto(o, text, length, false);
    return o.p;
}

char* WriteEscapedTokenText(char* out, const char* text, size_t length)
{
    BufferOut o{out};
    EscapeXmlInto(o, text, length, true);
    return o.p;
}

size_t EscapedTokenTextLength(const char* text, size_t length)
{
    CountOut o;
    EscapeXmlInto(o, text, length, true);
    return o.n;
}

size_t EscapedTreeTextLength(const char* text, size_t length)
{
    CountOut o;
    EscapeXmlInto(o, text, length, false);
    return o.n;
}

std::string EscapeTreeText(const std::string& text)
{
    return EscapeXmlText(text, false);
}

std::string EscapeTokenText(const std::string& text)
{
    return EscapeXmlText(text, true);
}

std::string GapBreaks(std::string_view gap)
{
    std::string breaks;
    if (gap.find('\r') == std::string_view::npos)
        return breaks;
    bool lone = false;
    for (size_t i = 0; i < gap.size(); ++i) {
        if (gap[i] == '\n') {
            breaks += 'n';
        } else if (gap[i] == '\r') {
            const bool end = i + 1 < gap.size() && gap[i + 1] == '\n';
            breaks += end ? 'n' : 'r';
            lone = lone || !end;
            i += end ? 1 : 0;
        }
    }
    if (!lone)
        breaks.clear();
    return breaks;
}

void WriteMessageToErrorStream(const std::string& message)
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0 && std::string(buf, static_cast<size_t>(n)).find("VQParserUtil.exe") != std::string::npos)
        std::fputs(message.c_str(), stderr);
}

namespace {

// Appends the list from otherHead to otherTail to the list head..tail.
void AppendList(TreePool& pool, uint32_t& head, uint32_t& tail, uint32_t otherHead, uint32_t otherTail)
{
    if (otherHead == kNoEntry)
        return;
    if (tail != kNoEntry)
        pool.Next(tail) = otherHead;
    else
        head = otherHead;
    tail = otherTail;
}

int CountLineFeeds(const std::string& s)
{
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

// The text without each comment "/*" head, 32 hex digits, a tail that
// `tailEnd` reads (one past it, or npos where none stands there) and "*/".
template <typename TailEnd>
std::string WithoutMarks(const std::string& text, std::string_view head, TailEnd tailEnd)
{
    // One past the mark at `at`, or npos where none stands there.
    const auto markEnd = [&](size_t at) {
        size_t i = at + head.size();
        size_t digits = 0;
        while (i < text.size() && digits < 32 && std::isxdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
        if (digits != 32 || i >= text.size())
            return std::string::npos;
        i = tailEnd(i);
        return i != std::string::npos && text.compare(i, 2, "*/") == 0 ? i + 2 : std::string::npos;
    };
    std::string out;
    size_t i = 0;
    for (size_t at = text.find(head); at != std::string::npos; at = text.find(head, i)) {
        const size_t end = markEnd(at);
        out.append(text, i, (end == std::string::npos ? at + 1 : at) - i);
        i = end == std::string::npos ? at + 1 : end;
    }
    out.append(text, i, std::string::npos);
    return out;
}

// The lines without the comments the reading of a MySQL-family script
// marks a text of several statements by, which the client sends whole
// (reading/scripts/Delimiters.h: "server_text_", 32 hex digits, then "<",
// ">" or ":" and a line), and a SQLite script's ".bail" by ("!on", "!off",
// reading/scripts/SqliteText.h): a reader is shown the script's own lines.
// A source that spells one loses it from this excerpt alone.
std::string WithoutServerTextMarks(const std::string& text)
{
    return WithoutMarks(text, "/*server_text_", [&](size_t i) {
        for (const std::string_view bail : {"!on", "!off"})
            if (text.compare(i, bail.size(), bail) == 0)
                return i + bail.size();
        if (text[i] == ':') {
            ++i;
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
                ++i;
            return i;
        }
        return text[i] == '<' || text[i] == '>' ? i + 1 : std::string::npos;
    });
}

// The lines without the comments the reading of a PostgreSQL script keeps
// the line of a statement moved after a COPY's rows by
// (reading/scripts/CopyLines.h: "copy_line_", 32 hex digits, then "-" or
// "+" and a number of lines).
std::string WithoutCopyLineMarks(const std::string& text)
{
    return WithoutMarks(text, "/*copy_line_", [&](size_t i) {
        if (text[i] != '-' && text[i] != '+')
            return std::string::npos;
        const size_t number = ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i > number ? i : std::string::npos;
    });
}

} // namespace

std::string CSQLGrammarParser::CodeLines(uint64_t line) const
{
    // The line before the one given, that line and the one after: from
    // after the (line - 2)th line feed to the (line + 1)th.
    const std::string_view q = m_pieceReports.active ? m_pieceReports.whole : std::string_view(m_Implementation.Query());
    const std::vector<size_t>& feeds = m_pieceReports.active ? m_pieceReports.feeds : m_Implementation.LineFeeds();
    size_t from = 0;
    if (line > 2)
        from = line - 2 <= feeds.size() ? feeds[line - 3] + 1 : q.size();
    const size_t to = line < feeds.size() ? feeds[line] : q.size();
    // A script file's text holds marker words in place of some of its own
    // spellings (texthelpers/ControlBytes.h): the lines a reader is shown
    // are the script's.
    return to > from ? WithoutCopyLineMarks(
                           WithoutServerTextMarks(morvane_scripts::RestoreSourceLetters(q.substr(from, to - from))))
                     : std::string();
}

void CSQLGrammarParser::BeginPieceReports(std::string_view whole)
{
    m_pieceReports = PieceReports();
    m_pieceReports.whole = whole;
    for (size_t at = whole.find('\n'); at != std::string_view::npos; at = whole.find('\n', at + 1))
        m_pieceReports.feeds.push_back(at);
    m_pieceReports.active = true;
}

void CSQLGrammarParser::EndPieceReports(bool allTaken)
{
    std::vector<std::pair<ReportTo, std::string>> taken;
    taken.swap(m_pieceReports.taken);
    m_pieceReports = PieceReports();
    if (allTaken)
        for (auto& [to, text] : taken)
            Report(to, std::move(text));
}

void CSQLGrammarParser::Report(ReportTo to, std::string text)
{
    if (m_pieceReports.active) {
        m_pieceReports.held.emplace_back(to, std::move(text));
        return;
    }
    switch (to) {
    case ReportTo::kLog: CLogWrapper::WriteLog(text.c_str()); break;
    case ReportTo::kTrace: CLogWrapper::WriteTrace(text); break;
    case ReportTo::kErrorStream: WriteMessageToErrorStream(text); break;
    case ReportTo::kFirstError:
        if (m_Implementation.m_bShowErrors)
            CLogWrapper::WriteLog(text.c_str());
        else
            CLogWrapper::WriteTrace(text);
        break;
    }
}

void CSQLGrammarParser::TakePieceReports()
{
    for (auto& [to, text] : m_pieceReports.held) {
        if (to == ReportTo::kFirstError) {
            if (m_pieceReports.firstLogged)
                to = ReportTo::kTrace;
            m_pieceReports.firstLogged = true;
        }
        m_pieceReports.taken.emplace_back(to, std::move(text));
    }
    m_pieceReports.held.clear();
}

void CSQLGrammarParser::InlineErrorReport(const ParserNode& child, const std::string& gap, bool reportToLog)
{
    try {
        const long last = child.line;
        const long first = last - CountLineFeeds(gap);
        char header[512];
        std::snprintf(header, sizeof header, " (%ld,%ld) :\n", first, last);
        std::string text = "\n/*PARSER ERROR: " + m_strModuleName + header;
        std::string others;
        const std::pair<const uint64_t, std::string>* firstEntry = nullptr;
        // Only the errors of the child's lines: the map holds those of the
        // whole script, and a walk over all of them at each error node
        // would cost the script's errors per error.
        const auto& errors = m_Implementation.m_mapErrors;
        const auto from = errors.lower_bound(first > 0 ? static_cast<uint64_t>(first) : 0);
        const auto to = last >= 0 ? errors.upper_bound(static_cast<uint64_t>(last)) : errors.begin();
        for (auto it = from; it != errors.end() && it != to; ++it) {
            const auto& entry = *it;
            const std::string line = "    line " + std::to_string(entry.first) + " - unexpected token " + entry.second + "\n";
            if (!firstEntry) {
                firstEntry = &entry;
                text += line;
            } else {
                others += line;
            }
        }
        if (!firstEntry)
            return;
        const std::string code = "    Code lines:\n<<<<\n" + CodeLines(firstEntry->first) + "\n>>>>\n";
        if (reportToLog) {
            Report(ReportTo::kLog, std::move(text));
            Report(ReportTo::kLog, code);
            Report(ReportTo::kLog, "*/\n");
            BuildState().errorReported = true;
        } else {
            Report(ReportTo::kTrace, std::move(text));
            Report(ReportTo::kTrace, code);
            Report(ReportTo::kTrace, others);
            Report(ReportTo::kErrorStream, others);
            Report(ReportTo::kTrace, "*/\n");
        }
    } catch (...) {
        CLogWrapper::WriteTraceF("Protection error processing failed: %s\n", Vqe::CurrentExceptionText().c_str());
        WriteMessageToErrorStream("Protection error processing failed\n");
    }
}

// Adds one child's list to target, with the text between the children
// before it as a gap. lastChildEnd is where the last child of a length
// ended (-1 before the first one).
inline void CSQLGrammarParser::CreateNode(ParserNode& target, const ParserNode& child, int32_t& lastChildEnd,
                                          int32_t errorPosition, bool reportToLog)
{
    if (target.start == -1)
        target.start = child.start;
    if (target.line == -1)
        target.line = child.line;
    if (lastChildEnd != -1 && child.start != -1) {
        const int32_t len = child.start - lastChildEnd;
        target.length += len;
        if (len > 0) {
            // The gap's bytes come from the query: a start outside it is the
            // run-time library's out-of-range error, which the engine reports
            // as "Syntax error".
            const std::string& q = m_Implementation.Query();
            const size_t from = static_cast<size_t>(lastChildEnd);
            if (from > q.size())
                throw std::out_of_range("gap outside the query");
            const size_t n = std::min(static_cast<size_t>(len), q.size() - from);
            if (errorPosition != -1 && child.start >= errorPosition)
                InlineErrorReport(child, q.substr(from, n), reportToLog);
            const uint32_t gap = m_tree.Gap(static_cast<uint32_t>(from), static_cast<uint32_t>(n));
            AppendList(m_tree, target.head, target.tail, gap, gap);
            target.bytes += TreePool::GapBytes(std::string_view(q).substr(from, n));
        }
    }
    if (child.length == 0) {
        // A value with a place but no text (a token read again after the
        // error token took its text): the text after it is a gap from there.
        if (lastChildEnd == -1 && child.start != -1)
            lastChildEnd = child.start;
        AppendList(m_tree, target.pendingHead, target.pendingTail, child.head, child.tail);
        target.pendingBytes += child.bytes;
        return;
    }
    target.length += child.length;
    AppendList(m_tree, target.head, target.tail, target.pendingHead, target.pendingTail);
    target.pendingHead = target.pendingTail = kNoEntry;
    target.bytes += target.pendingBytes;
    target.pendingBytes = 0;
    AppendList(m_tree, target.head, target.tail, child.head, child.tail);
    target.bytes += child.bytes;
    lastChildEnd = child.start + child.length;
}

void CSQLGrammarParser::CreateNodeExt(const std::string& name, int count)
{
    CreateNodeTags(m_tree.Name(name), count);
}

namespace {

void StartNode(ParserNode& node)
{
    node.start = -1;
    node.length = 0;
    node.line = -1;
    node.head = node.tail = kNoEntry;
    node.pendingHead = node.pendingTail = kNoEntry;
    node.bytes = node.pendingBytes = 0;
}

} // namespace

// The element of tag over the children gathered in node, which then holds
// that element alone. Empty children after the last non-empty one belong to
// the element as well; leaving them in the pending list would lose them.
inline void CSQLGrammarParser::CloseNode(ParserNode& node, uint32_t tag)
{
    AppendList(m_tree, node.head, node.tail, node.pendingHead, node.pendingTail);
    node.pendingHead = node.pendingTail = kNoEntry;
    const uint32_t element = m_tree.Element(tag, node.head, node.tail);
    node.head = node.tail = element;
    node.bytes += node.pendingBytes + m_tree.TagBytes(tag);
    node.pendingBytes = 0;
}

void CSQLGrammarParser::CreateNodeTags(uint32_t tag, int count)
{
    // Built in a local from the stack slots as they are: no slot is
    // written before the result, which goes to yy_val.
    ParserNode node;
    StartNode(node);
    int32_t lastChildEnd = -1;
    const ParserNode* const children = yy_vs_top - count + 1;
    for (int i = 0; i < count; ++i)
        CreateNode(node, children[i], lastChildEnd, BuildState().errorPosition, true);
    BuildState().lastChildEnd = lastChildEnd;
    CloseNode(node, tag);
    yy_val->CopyValue(node);
    if (tag == m_nRootTag)
        addRootSpaces(node);
}

void CSQLGrammarParser::CreateErrorNodeExt(const std::string& name, int count, int errorIndex)
{
    CreateErrorNodeTags(m_tree.Name(name), count, errorIndex);
}

void CSQLGrammarParser::CreateErrorNodeTags(uint32_t tag, int count, int errorIndex)
{
    TreeBuildState& st = BuildState();
    if (m_Implementation.m_bDevelopmentMode)
        yythrowerror(0);
    ParserNode node;
    StartNode(node);
    int32_t lastChildEnd = -1;
    const ParserNode* const children = yy_vs_top - count + 1;
    for (int i = 0; i < count; ++i) {
        const ParserNode& child = children[i];
        if (i == errorIndex) {
            st.errorPosition = lastChildEnd != -1 ? lastChildEnd : child.start;
            continue;
        }
        CreateNode(node, child, lastChildEnd, st.errorPosition, m_Implementation.m_bShowErrors);
    }
    st.lastChildEnd = lastChildEnd;
    st.errorPosition = -1;
    CloseNode(node, tag);
    yy_val->CopyValue(node);
}

void CSQLGrammarParser::addRootSpaces(ParserNode& root)
{
    TreeBuildState& st = BuildState();
    const std::string& q = m_Implementation.Query();
    // The document element holds the text before the root's first token,
    // the root and the text after its last one, as gaps.
    const size_t leading = root.start > 0 ? std::min(static_cast<size_t>(root.start), q.size()) : 0;
    long tail = static_cast<long>(root.start) + root.length;
    if (tail < 0)
        tail = 0;
    const size_t trailingFrom = static_cast<size_t>(tail) < q.size() ? static_cast<size_t>(tail) : 0;
    const size_t trailing = static_cast<size_t>(tail) < q.size() ? q.size() - static_cast<size_t>(tail) : 0;
    const uint32_t before = m_tree.Gap(0, static_cast<uint32_t>(leading));
    const uint32_t after = m_tree.Gap(static_cast<uint32_t>(trailingFrom), static_cast<uint32_t>(trailing));
    m_tree.Next(before) = root.head;
    m_tree.Next(root.tail) = after;
    const uint32_t document = m_tree.Element(m_nRootTag, before, after);
    // One allocation for the whole document, from the counts the lists
    // carry. The root is reduced again after each error its recovery
    // meets; each time only its own entries are written.
    m_nTreeTextBytes = m_tree.TagBytes(m_nRootTag) + TreePool::GapBytes(std::string_view(q).substr(0, leading)) +
                       root.bytes + TreePool::GapBytes(std::string_view(q).substr(trailingFrom, trailing));
    std::string doc;
    if (!m_bDeferTreeText)
        m_tree.AppendXml(doc, document, document, q, m_nTreeTextBytes);
    m_Implementation.m_strResult = std::move(doc);
    m_nDocumentEntry = document;
    m_nEntriesAtDocument = m_tree.Size();
    root.head = root.tail = root.pendingHead = root.pendingTail = kNoEntry;

    const auto& errors = m_Implementation.m_mapErrors;
    if (!errors.empty()) {
        try {
            if (!st.errorReported) {
                bool first = true;
                for (const auto& [line, token] : errors) {
                    char head[1024];
                    std::snprintf(head, sizeof head, "\n/*PARSER ERROR: %s ()\n    line %d - unexpected token %s\n    Code lines:\n<<<<\n",
                                  m_strModuleName.c_str(), static_cast<int>(line), token.c_str());
                    const std::string message = head + CodeLines(line) + "\n>>>>\n\n*/\n";
                    Report(first ? ReportTo::kFirstError : ReportTo::kTrace, message);
                    Report(ReportTo::kErrorStream, message);
                    first = false;
                }
            }
            if (!m_pieceReports.active)
                ReportErrorCount(errors.size(), q);
        } catch (...) {
            CLogWrapper::WriteTraceF("\nVQParser: Protection error processing failed: %s\n",
                                     Vqe::CurrentExceptionText().c_str());
            WriteMessageToErrorStream("\nVQParser: Protection error processing failed\n");
        }
    }
    st.errorReported = false;
}

void CSQLGrammarParser::ReportErrorCount(size_t errors, std::string_view text)
{
    char summary[128];
    std::snprintf(summary, sizeof summary, "\n\nWARNING: %d unexpected token(s) found\n", static_cast<int>(errors));
    std::string block;
    block.reserve(text.size() + 10);
    block.append("<<<<\n").append(text).append(">>>>\n");
    if (m_Implementation.m_bShowErrors) {
        CLogWrapper::WriteLog(summary);
        WriteMessageToErrorStream(summary);
        CLogWrapper::WriteTrace(block);
        WriteMessageToErrorStream(block);
    } else {
        CLogWrapper::WriteTrace(std::string(summary) + block);
        WriteMessageToErrorStream(std::string(summary) + block);
    }
}

} // namespace vqparser
