// The cutting of long multi-row INSERTs (see the header). The script's one
// statement reader (texthelpers/ScriptStatements.h) finds its statements; a
// statement longer than the limit is read once more for its head and rows,
// and written in parts only when the whole of it has the shape of a plain
// multi-row INSERT.
#include "plugin/LongInserts.h"

#include "strings/AsciiCase.h"

#include <vector>

namespace longinserts {

namespace {

using VQDB::IsScriptBlank;
using VQDB::IsScriptWordByte;
using Vqe::AsciiSameNoCase;
using Lexer = VQDB::ScriptLexer;

struct CutPoint {
    std::size_t previousEnd;  // after the ")" of the part's last row
    std::size_t nextStart;    // the "(" of the next part's first row
};

// Reads the statement [start, end) as a multi-row INSERT: its head written
// again for every part after the first, and the points between rows where
// parts end. False where the statement is not cut.
bool PlanCuts(const Lexer& lexer, std::string_view t, Dialect dialect, std::size_t start, std::size_t end,
              std::size_t part, std::string& head, std::vector<CutPoint>& cuts)
{
    head.clear();
    cuts.clear();
    const auto wordAt = [&](std::size_t i) {
        std::size_t j = i;
        while (j < end && IsScriptWordByte(t[j]))
            ++j;
        return t.substr(i, j - i);
    };
    const std::string_view first = wordAt(start);
    if (!AsciiSameNoCase(first, "insert") && !(dialect == Dialect::MySql && AsciiSameNoCase(first, "replace")))
        return false;
    // The head, up to and with VALUES, as tokens with one blank between.
    std::size_t i = start;
    int depth = 0;
    bool found = false;
    while (i < end && !found) {
        if (IsScriptBlank(t[i]) || lexer.CommentAt(i)) {
            for (; i < end && (IsScriptBlank(t[i]) || lexer.CommentAt(i));) {
                if (lexer.ConditionalCommentAt(i))
                    return false;
                i = IsScriptBlank(t[i]) ? i + 1 : lexer.QuotedEnd(i);
            }
            if (!head.empty() && head.back() != ' ')
                head += ' ';
            continue;
        }
        if (lexer.QuotedAt(i)) {
            const std::size_t q = lexer.QuotedEnd(i);
            const std::string_view token = t.substr(i, q - i);
            if (q >= end || token.find_first_of("\r\n") != std::string_view::npos)
                return false;
            head.append(token);
            i = q;
            continue;
        }
        if (IsScriptWordByte(t[i])) {
            const std::string_view word = wordAt(i);
            if (depth == 0 && AsciiSameNoCase(word, "select"))
                return false;
            // VALUE is the MySQL family's other spelling; PostgreSQL's
            // OVERRIDING SYSTEM VALUE comes before VALUES.
            if (depth == 0 && (AsciiSameNoCase(word, "values") || (dialect == Dialect::MySql && AsciiSameNoCase(word, "value"))))
                found = true;
            head.append(word);
            i += word.size();
            continue;
        }
        if (t[i] == '(')
            ++depth;
        else if (t[i] == ')' && --depth < 0)
            return false;
        head += t[i++];
    }
    if (!found || depth != 0)
        return false;
    // The rows: "(" ... ")" separated by commas, up to the statement's end.
    // A versioned comment among them leaves the statement whole: its text
    // is the script's own to the client and the server (rows, a quote
    // whose string holds the comment's close), where the lexer steps over
    // it as a comment; a cut across it would leave out the rows it holds.
    const auto skipBlanks = [&](std::size_t from) {
        for (std::size_t k = from; k < end; k = IsScriptBlank(t[k]) ? k + 1 : lexer.QuotedEnd(k))
            if (lexer.ConditionalCommentAt(k))
                return std::string_view::npos;
            else if (!IsScriptBlank(t[k]) && !lexer.CommentAt(k))
                return k;
        return end;
    };
    std::size_t partStart = std::string_view::npos;
    std::size_t previousEnd = 0;
    for (i = skipBlanks(i);;) {
        if (i >= end || t[i] != '(')
            return false;
        const std::size_t rowStart = i;
        depth = 0;
        for (; i < end; ) {
            if (lexer.ConditionalCommentAt(i))
                return false;
            if (lexer.QuotedAt(i)) {
                i = lexer.QuotedEnd(i);
                continue;
            }
            if (t[i] == '(')
                ++depth;
            else if (t[i] == ')' && --depth == 0)
                break;
            ++i;
        }
        if (i >= end)
            return false;
        const std::size_t rowEnd = ++i;
        if (partStart == std::string_view::npos)
            partStart = rowStart;
        else if (rowEnd - partStart > part) {
            cuts.push_back({previousEnd, rowStart});
            partStart = rowStart;
        }
        previousEnd = rowEnd;
        i = skipBlanks(i);
        if (i == std::string_view::npos)
            return false;
        if (i >= end)
            break;
        if (t[i] != ',')
            return false;  // a tail after the rows: the statement stays whole
        i = skipBlanks(i + 1);
    }
    return !cuts.empty();
}

// Whether the mysql client reads `parts` (the parts of a cut statement,
// each ended by `delimiter`) as that many statements it sends, each
// beginning where its part does: the rows are read with the scanner's
// lexing, which takes a versioned comment for a comment and a quote after
// a backslash for a quote, where the client reads text and a command of
// its own. A statement they read otherwise is left whole.
bool TheClientReadsTheParts(const std::string& parts, const std::vector<std::size_t>& starts,
                            std::string_view delimiter)
{
    // Under another delimiter the client reads them after its DELIMITER
    // line; under ";" the parts as they stand, not copied again.
    std::string delimited;
    std::size_t shift = 0;
    if (delimiter != ";") {
        delimited = "DELIMITER " + std::string(delimiter) + "\n";
        shift = delimited.size();
        delimited += parts;
    }
    const std::string_view text = shift > 0 ? std::string_view(delimited) : std::string_view(parts);
    std::size_t read = 0;
    bool same = true;
    VQDB::ForEachMySqlClientUnit(text, [&](const VQDB::MySqlClientUnit& unit) {
        if (unit.kind == VQDB::MySqlUnitKind::Delimiter && read == 0 && shift > 0)
            return true;
        same = unit.kind == VQDB::MySqlUnitKind::Statement && unit.sentBy == ';' && read < starts.size() &&
               unit.start == starts[read] + shift;
        ++read;
        return same;
    });
    return same && read == starts.size();
}

} // namespace

std::size_t CutLongInserts(std::string_view t, Dialect dialect, std::size_t longer, std::size_t part,
                           std::string& out)
{
    out.clear();
    const std::size_t n = t.size();
    std::size_t copied = 0;
    std::size_t added = 0;
    std::string head;
    std::vector<CutPoint> cuts;
    VQDB::ForEachStatement(t, dialect, [&](const VQDB::ScriptStatement& s, const Lexer& lexer) {
        if (s.end - s.start <= longer || !PlanCuts(lexer, t, dialect, s.start, s.end, part, head, cuts))
            return true;
        // The statement in its parts, each ended by the delimiter, and
        // where each part begins.
        std::string parts;
        std::vector<std::size_t> starts = {0};
        std::size_t from = s.start;
        for (const CutPoint& cut : cuts) {
            parts.append(t, from, cut.previousEnd - from);
            parts += s.delimiter;
            // The line breaks between the two rows stay, so that every
            // later line keeps its number.
            bool broke = false;
            for (std::size_t k = cut.previousEnd; k < cut.nextStart; ++k)
                if (t[k] == '\n') {
                    parts += '\n';
                    broke = true;
                }
            if (!broke)
                parts += ' ';
            starts.push_back(parts.size());
            parts += head;
            parts += ' ';
            from = cut.nextStart;
        }
        parts.append(t, from, s.end - from);
        const std::size_t partsEnd = parts.size();
        parts += s.delimiter;
        if (dialect == Dialect::MySql && !TheClientReadsTheParts(parts, starts, s.delimiter))
            return true;
        parts.resize(partsEnd);
        if (out.empty())
            out.reserve(n + n / 64);
        out.append(t, copied, s.start - copied);
        out += parts;
        copied = s.end;
        added += cuts.size();
        return true;
    });
    if (added == 0) {
        out.clear();
        return 0;
    }
    out.append(t, copied, n - copied);
    return added;
}

} // namespace longinserts
