// The strings of a MySQL-family script read in the sql_mode its statements
// set: ANSI_QUOTES and NO_BACKSLASH_ESCAPES followed statement by statement.
#include "reading/scripts/SqlMode.h"

#include "reading/scripts/MySqlText.h"
#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <cctype>
#include <utility>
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

// One unit of a script as one reading takes it: what and where it is, what
// ended it, and each quoted text and comment in it, with the text the
// server takes from each string (a double-quoted name as a name).
struct UnitRead {
    VQDB::MySqlUnitKind kind = VQDB::MySqlUnitKind::Statement;
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t next = 0;
    char sentBy = 0;
    char command = 0;
    std::string delimiter;
    std::vector<std::pair<std::size_t, std::size_t>> quoted;
    std::vector<std::string> texts;
    bool operator==(const UnitRead&) const = default;
};

// A reading of the script from some place on, in one mode the client may
// have been given.
struct Reading {
    VQDB::MySqlClientReader reader;
    SqlModeQuoting mode;
    std::size_t at = 0;
    bool ended = false;
};

// Takes the reading's next unit into `read`; false at the text's end.
bool Step(Reading& r, const std::string& s, UnitRead& read)
{
    std::vector<VQDB::MySqlQuoted> quoted;
    r.reader.KeepQuoted(&quoted);
    VQDB::MySqlClientUnit unit;
    const bool more = r.reader.Next(unit);
    r.reader.KeepQuoted(nullptr);
    if (!more) {
        r.ended = true;
        r.at = s.size();
        return false;
    }
    read = {unit.kind, unit.start, unit.end, unit.next, unit.sentBy, unit.command, std::string(unit.delimiter)};
    // The server reads a statement the SET STATEMENT's mode was reported
    // for in the session's, where the two read it alike.
    const bool statement = unit.kind == VQDB::MySqlUnitKind::Statement;
    const SqlModeQuoting server = statement && r.mode.forOneStatement &&
                                          !ReadApartFromTheSession(s, unit.start, unit.end, r.mode)
                                      ? SessionQuoting(r.mode)
                                      : r.mode;
    for (const VQDB::MySqlQuoted& q : quoted) {
        // A comment before the unit's start stands between units, which a
        // reading that stood elsewhere may have read otherwise.
        if (q.start < unit.start)
            continue;
        read.quoted.emplace_back(q.start, q.end);
        if (q.open == '"' && server.ansiQuotes)
            read.texts.push_back("\x01name");
        else if (q.open == '\'' || q.open == '"')
            read.texts.push_back(StringBytes(s, q.start, q.end, server));
        else
            read.texts.push_back(std::string(1, q.open));
    }
    if (statement) {
        r.mode = QuotingAfterStatement(s, unit.start, unit.end, r.mode);
        r.reader.SetQuoting(r.mode.noBackslashEscapes, r.mode.ansiQuotes);
    }
    r.at = unit.next;
    return true;
}

// What reading a script every way it may be read, from a place where the
// mode is not known, finds: the stretches where the readings part (from
// the place before the first unit they read otherwise to the start of the
// first one all read alike again, each reading in the mode it had where
// they parted, or to the text's end), the end of the first unit after which
// every reading knows one mode (`knownAfter`, npos where none comes) and
// that mode.
struct EveryWay {
    std::vector<std::pair<std::size_t, std::size_t>> apart;
    std::size_t knownAfter = std::string::npos;
    SqlModeQuoting known;
};

EveryWay ReadEveryWay(const VQDB::MySqlClientReader& reader, const std::string& s, const SqlModeQuoting& mode,
                      std::size_t at)
{
    EveryWay found;
    std::vector<Reading> ways;
    for (const SqlModeQuoting& may : ModesAReaderCannotTell(mode)) {
        ways.push_back({reader, may, at, false});
        ways.back().reader.SetQuoting(may.noBackslashEscapes, may.ansiQuotes);
    }
    bool apart = false;
    std::vector<SqlModeQuoting> partedIn;
    for (;;) {
        // Each takes its next unit: where all take the same one, in the same
        // mode after it, they go on as one (apart, the ones behind may come
        // to it across texts the others read otherwise).
        std::vector<Reading> next = ways;
        std::vector<UnitRead> reads(next.size());
        bool same = true;
        bool ended = true;
        for (std::size_t k = 0; k < next.size(); ++k) {
            const bool more = !next[k].ended && Step(next[k], s, reads[k]);
            ended = ended && !more;
            same = same && more && reads[k] == reads[0];
        }
        if (ended) {
            if (apart)
                found.apart.back().second = s.size();
            return found;
        }
        // Met again where each reads in the mode it parted in: the target,
        // which runs none of what lies between, reads on in one of them.
        if (same && apart) {
            bool unchanged = true;
            for (std::size_t k = 0; k < ways.size(); ++k)
                unchanged = unchanged && SameQuoting(ways[k].mode, partedIn[k]);
            if (unchanged) {
                found.apart.back().second = reads[0].start;
                apart = false;
            }
        }
        bool sameAfter = same;
        for (const Reading& way : next)
            sameAfter = sameAfter && SameQuoting(way.mode, next[0].mode);
        if (sameAfter && !next[0].mode.unknown) {
            if (apart)
                found.apart.back().second = reads[0].start;
            found.knownAfter = reads[0].next;
            found.known = next[0].mode;
            return found;
        }
        if (same && !apart) {
            ways = std::move(next);
            // A mode not known set again: every way from it.
            if (sameAfter) {
                const std::vector<SqlModeQuoting> modes = ModesAReaderCannotTell(ways[0].mode);
                for (std::size_t k = 0; k < ways.size(); ++k) {
                    ways[k].mode = modes[k];
                    ways[k].reader.SetQuoting(modes[k].noBackslashEscapes, modes[k].ansiQuotes);
                }
            }
            continue;
        }
        if (!apart) {
            apart = true;
            found.apart.emplace_back(ways[0].at, s.size());
            partedIn.clear();
            for (const Reading& way : ways)
                partedIn.push_back(way.mode);
        }
        if (same) {
            ways = std::move(next);
            continue;
        }
        // Apart: the ones behind read on.
        std::size_t least = std::string::npos;
        for (const Reading& way : ways)
            if (!way.ended)
                least = std::min(least, way.at);
        for (std::size_t k = 0; k < ways.size(); ++k)
            if (!ways[k].ended && ways[k].at == least)
                ways[k] = std::move(next[k]);
    }
}

// The text [from, to) of `s` as one statement the grammar flags whole, by
// the line it begins on: a "$" the grammar knows no token by, and the text
// as one string in the scanner's spelling (every quote and backslash
// doubled), so that nothing of it is read as a statement or a command; the
// blanks after its last statement stay after it. No line break is added or
// removed.
std::string FlaggedWhole(const std::string& s, std::size_t from, std::size_t to, const std::string& delimiter)
{
    std::size_t body = to;
    while (body > from && std::isspace(static_cast<unsigned char>(s[body - 1])))
        --body;
    std::size_t lead = from;
    while (lead < body && std::isspace(static_cast<unsigned char>(s[lead])))
        ++lead;
    std::string out = s.substr(from, lead - from);
    out += "$ /* the sql_mode these statements are read in cannot be known */ '";
    for (std::size_t i = lead; i < body; ++i) {
        if (s[i] == '\'' || s[i] == '\\')
            out += s[i];
        out += s[i];
    }
    out += "'";
    out += delimiter.empty() ? std::string(";") : delimiter;
    out.append(s, body, to - body);
    return out;
}

} // namespace

std::string StringsOfTheirSqlMode(const std::string& s, bool targetRunsTheMode,
                                  std::vector<std::size_t>* literalBackslashes)
{
    std::vector<std::size_t>* const literal = targetRunsTheMode ? literalBackslashes : nullptr;
    if (s.find('"') == std::string::npos && !Contains(s, "NO_BACKSLASH_ESCAPES") && !Contains(s, "SQL_MODE") &&
        !Contains(s, "CALL") && !Contains(s, "EXECUTE"))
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
    // A quote or comment the client's unit ends inside (a delimiter in a
    // versioned comment nothing closes, where the client ends a statement)
    // is read to the unit's end only: the text after it is the next unit's,
    // read once, there.
    const auto readStatement = [&](std::size_t from, std::size_t to, const SqlModeQuoting& mode) {
        if (from < copied)
            from = std::min(copied, to);
        out.append(s, copied, from - copied);
        std::size_t i = from;
        while (i < to) {
            const char c = s[i];
            if (c == '\'' || c == '"' || c == '`') {
                const std::size_t end = std::min(QuotedEnd(s, i, mode), to);
                AppendQuoted(s, i, end, mode, !targetRunsTheMode, out, literal);
                i = end;
            } else if (const std::size_t end = std::min(CommentEnd(s, i), to); end != i) {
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
    // Where the mode is not known, the script is read every way it may be
    // (ReadEveryWay) up to where the mode is known again (`knownAfter`):
    // what all ways read alike is read as before; from where they part to
    // where they meet, the text is flagged whole (FlaggedWhole).
    EveryWay ways;
    std::size_t waysTo = 0;
    std::size_t stretch = 0;
    bool flaggedOut = false;
    while (reader.Next(unit)) {
        while (stretch < ways.apart.size() && unit.start >= ways.apart[stretch].second) {
            ++stretch;
            flaggedOut = false;
        }
        if (stretch < ways.apart.size() && unit.start >= ways.apart[stretch].first) {
            const auto [from, to] = ways.apart[stretch];
            if (!flaggedOut) {
                out.append(s, copied, from - copied);
                out += FlaggedWhole(s, from, to, std::string(unit.delimiter));
                copied = to;
                flaggedOut = true;
            }
            if (unit.kind == VQDB::MySqlUnitKind::Statement) {
                mode = QuotingAfterStatement(s, unit.start, unit.end, mode);
                reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
            }
            continue;
        }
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
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            continue;
        if (unit.next == ways.knownAfter) {
            // Every way read it alike and knows the mode after it.
            mode = ways.known;
            reader.SetQuoting(mode.noBackslashEscapes, mode.ansiQuotes);
        }
        if (mode.unknown && unit.next >= waysTo) {
            ways = ReadEveryWay(reader, s, mode, unit.next);
            waysTo = ways.knownAfter != std::string::npos ? ways.knownAfter : s.size() + 1;
            stretch = 0;
            flaggedOut = false;
        }
    }
    out.append(s, copied, n - copied);
    return out;
}

} // namespace reading
