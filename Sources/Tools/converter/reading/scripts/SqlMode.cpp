// The strings of a MySQL-family script read in the sql_mode its statements
// set: ANSI_QUOTES and NO_BACKSLASH_ESCAPES followed statement by statement.
#include "reading/scripts/SqlMode.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <strings.h>

namespace reading {

namespace {

bool Contains(const std::string& text, const char* word)
{
    const std::size_t n = std::strlen(word);
    for (std::size_t at = 0; at + n <= text.size(); ++at)
        if (strncasecmp(text.data() + at, word, n) == 0)
            return true;
    return false;
}

// The quoted text of s from `at` to `end` as the scanner is to read it in
// `mode`, appended to `out`; where a backslash that is itself is kept
// (`doubleBackslashes` false), its offset in `out` goes to `literal`.
void AppendQuoted(const std::string& s, std::size_t at, std::size_t end, const SqlModeQuoting& mode,
                  bool doubleBackslashes, std::string& out, std::vector<std::size_t>* literal)
{
    const char quote = s[at];
    if (quote == '`' || (quote == '"' && mode.ansiQuotes)) {
        out.append(s, at, end - at);
        return;
    }
    const bool escapes = BackslashEscapes(quote, mode);
    const bool closed = end > at + 1 && s[end - 1] == quote;
    const std::size_t bodyEnd = closed ? end - 1 : end;
    out += '\'';
    for (std::size_t j = at + 1; j < bodyEnd; ++j) {
        const char c = s[j];
        if (c == '\\' && escapes && j + 1 < bodyEnd) {
            out.append(s, j, 2);
            ++j;
        } else if (c == '\\' && !escapes && doubleBackslashes) {
            out += "\\\\";
        } else if (c == '\\' && !escapes) {
            if (literal)
                literal->push_back(out.size());
            out += c;
        } else if (c == quote && j + 1 < bodyEnd) {
            // A doubled quote stands for one.
            out += quote == '\'' ? "''" : "\"";
            ++j;
        } else if (c == '\'') {
            out += "''";
        } else {
            out += c;
        }
    }
    if (closed)
        out += '\'';
}

} // namespace

std::string StringsOfTheirSqlMode(const std::string& s, bool targetRunsTheMode,
                                  std::vector<std::size_t>* literalBackslashes)
{
    std::vector<std::size_t>* const literal = targetRunsTheMode ? literalBackslashes : nullptr;
    if (s.find('"') == std::string::npos && !Contains(s, "NO_BACKSLASH_ESCAPES"))
        return s;
    const std::size_t n = s.size();
    std::string out;
    out.reserve(n + 64);
    // The statements as the client sends them (texthelpers' reader), each
    // read in the mode the server reports after the one before it: a
    // statement's own strings are read in the mode it started in. What
    // stands between them (comments, the client's own lines) crosses as it
    // is; a backslash and the character after it outside a string are the
    // client's (\' opens no string).
    SqlModeQuoting mode;
    std::size_t copied = 0;
    const auto readStatement = [&](std::size_t from, std::size_t to, const SqlModeQuoting& mode) {
        out.append(s, copied, from - copied);
        std::size_t i = from;
        while (i < to) {
            const char c = s[i];
            if (c == '\'' || c == '"' || c == '`') {
                const std::size_t end = QuotedEnd(s, i, mode);
                AppendQuoted(s, i, end, mode, !targetRunsTheMode, out, literal);
                i = end;
            } else if (const std::size_t end = CommentEnd(s, i); end != i) {
                out.append(s, i, end - i);
                i = end;
            } else if (c == '\\' && i + 1 < to) {
                out.append(s, i, 2);
                i += 2;
            } else {
                out += c;
                ++i;
            }
        }
        copied = std::max(i, to);
    };
    VQDB::MySqlClientReader reader(s);
    reader.SetReadsPastQuit(true);
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit)) {
        if (unit.kind == VQDB::MySqlUnitKind::Cleared && unit.start + 2 < unit.end) {
            readStatement(unit.start, unit.end - 2, mode);
        } else if (unit.kind == VQDB::MySqlUnitKind::Statement && unit.start >= copied &&
                   ReadApartFromTheSession(s, unit.start, unit.end, mode)) {
            // After a SET STATEMENT the client read it in the mode that
            // reported and the server in the session's, and they cut its
            // strings apart: the server refuses it. No target runs the SET
            // STATEMENT (it is flagged), so the target's client would read
            // it in the session's mode, where its strings run on into the
            // statements after it. It is flagged whole, as the client cuts
            // it: a "$" before it, which the grammar knows no token by.
            out.append(s, copied, unit.start - copied);
            out += "$ ";
            copied = unit.start;
            readStatement(unit.start, unit.end, mode);
            mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        } else if (unit.kind == VQDB::MySqlUnitKind::Statement && unit.start >= copied) {
            // The server reads it in the session's mode, as the target's
            // client and server do where the SET STATEMENT before it is
            // flagged; the client read it alike (they read its strings apart
            // otherwise), in the mode the last statement reported.
            readStatement(unit.start, unit.end, SessionQuoting(mode));
            mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        }
    }
    out.append(s, copied, n - copied);
    return out;
}

} // namespace reading
