// The strings of a PostgreSQL script read in the standard_conforming_strings
// the server reads them in: SET LOCAL holds inside a transaction only, a
// rolled-back SET is undone, and a mention of the setting inside another
// statement changes nothing.
#include "reading/scripts/LocalSettings.h"

#include "texthelpers/ScriptStatements.h"
#include "texthelpers/StringsSetting.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

namespace reading {

namespace {

bool IdentifierCharacter(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool Contains(const std::string& text, const char* word)
{
    const std::size_t n = std::strlen(word);
    for (std::size_t at = 0; at + n <= text.size(); ++at)
        if (strncasecmp(text.data() + at, word, n) == 0)
            return true;
    return false;
}

// The word at `at`, whole (no identifier character after it).
bool WordAt(const std::string& s, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    return at + n <= s.size() && strncasecmp(s.data() + at, word, n) == 0 &&
        (at + n == s.size() || !IdentifierCharacter(s[at + n]));
}

// Blanks and comments from `at` on.
std::size_t SkipBlanks(const std::string& s, std::size_t at)
{
    while (at < s.size()) {
        if (std::isspace(static_cast<unsigned char>(s[at]))) {
            ++at;
            continue;
        }
        const std::size_t end = pgstrings::CommentEnd(s, at);
        if (end == at)
            break;
        at = end;
    }
    return at;
}

// One past the closing quote of the quoted text opening at `at`; a doubled
// quote stands for one, a backslash escapes where `escapes`.
std::size_t QuotedEnd(const std::string& s, std::size_t at, bool escapes)
{
    const char quote = s[at];
    std::size_t j = at + 1;
    while (j < s.size()) {
        if (escapes && s[j] == '\\' && j + 1 < s.size()) {
            j += 2;
            continue;
        }
        if (s[j] == quote) {
            if (j + 1 < s.size() && s[j + 1] == quote) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return s.size();
}

// The string prefix of the word [i, end) before a quote: E'...' escapes
// whatever the setting, B'...' and X'...' hold no backslash, N'...' follows
// the setting. 0 where the word is no prefix.
char StringPrefix(const std::string& s, std::size_t i, std::size_t end)
{
    if (end != i + 1 || end >= s.size() || s[end] != '\'')
        return 0;
    const char p = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
    return p == 'E' || p == 'N' || p == 'B' || p == 'X' ? p : 0;
}

// The ";" that ends the statement beginning at `at`, or the script's end,
// its plain strings read with backslash escapes where `off`.
std::size_t StatementEnd(const std::string& s, std::size_t at, bool off)
{
    const std::size_t n = s.size();
    std::size_t i = at;
    while (i < n) {
        const char c = s[i];
        if (const std::size_t end = pgstrings::CommentEnd(s, i); end != i) {
            i = end;
        } else if (c == ';') {
            return i;
        } else if (c == '"' || c == '\'') {
            i = QuotedEnd(s, i, c == '\'' && off);
        } else if (const std::size_t end = pgstrings::DollarEnd(s, i); end != i) {
            i = end;
        } else if (IdentifierCharacter(c)) {
            std::size_t end = i;
            while (end < n && IdentifierCharacter(s[end]))
                ++end;
            if (const char p = StringPrefix(s, i, end))
                i = QuotedEnd(s, end, p == 'E' || (p == 'N' && off));
            else if (end - i == 1 && (c == 'U' || c == 'u') && end + 1 < n && s[end] == '&' && s[end + 1] == '\'')
                i = QuotedEnd(s, end + 1, false);
            else
                i = end;
        } else {
            ++i;
        }
    }
    return n;
}

constexpr const char* kName = "STANDARD_CONFORMING_STRINGS";
constexpr std::size_t kNameSize = 27;

// A mention of the setting the scanner takes for the session's: the name
// of a SET (SET SESSION) or a RESET at the statement's start, or the
// statement's own RESET or DISCARD.
struct ScannerReading {
    std::size_t keptName = std::string::npos;
    std::size_t keptReset = std::string::npos;
    // The kept SET's value where it is a string of the scanner's rule,
    // which takes it as it stands (it holds no backslash nor quote: read
    // alike either way).
    std::size_t value = std::string::npos;
    bool offAfter = false;
};

// How the scanner reads the statement [at, end), a session statement of
// the setting (`effective`) or not: which mentions it may keep, and the
// mode it reads in after it, from `off`. Its rules switch on the bare name
// followed by a value of theirs, on RESET and its blanks before the name or
// ALL, and on DISCARD and its blanks before ALL.
ScannerReading ReadAsTheScanner(const std::string& s, std::size_t at, std::size_t end, bool effective, bool off)
{
    ScannerReading r;
    r.offAfter = off;
    if (!effective)
        return r;
    const auto blanksThen = [&](std::size_t k, const char* word) {
        std::size_t b = k;
        while (b < end && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
            ++b;
        const std::size_t size = std::strlen(word);
        return b > k && b + size < s.size() && strncasecmp(s.data() + b, word, size) == 0 &&
               !IdentifierCharacter(s[b + size]);
    };
    if (WordAt(s, at, "RESET") || WordAt(s, at, "DISCARD")) {
        r.keptReset = at;
        const bool reset = WordAt(s, at, "RESET");
        const std::size_t k = at + (reset ? 5 : 7);
        // A RESET's name, bare, waits for a value that the ";" ends: the
        // mode stays the one the RESET gave.
        if (reset && WordAt(s, SkipBlanks(s, k), kName))
            r.keptName = SkipBlanks(s, k);
        if (blanksThen(k, "ALL") || (reset && blanksThen(k, kName)))
            r.offAfter = false;
        return r;
    }
    if (!WordAt(s, at, "SET"))
        return r;
    std::size_t name = SkipBlanks(s, at + 3);
    if (WordAt(s, name, "SESSION"))
        name = SkipBlanks(s, name + 7);
    if (!WordAt(s, name, kName))
        return r;
    r.keptName = name;
    std::size_t v = SkipBlanks(s, name + kNameSize);
    if (v < end && s[v] == '=')
        v = SkipBlanks(s, v + 1);
    else if (WordAt(s, v, "TO"))
        v = SkipBlanks(s, v + 2);
    std::size_t vEnd = v;
    std::string value;
    if (v < end && s[v] == '\'') {
        vEnd = QuotedEnd(s, v, false);
        value = s.substr(v + 1, vEnd - v - 2);
        for (const char* known : {"OFF", "NO", "FALSE", "0"})
            if (strcasecmp(value.c_str(), known) == 0) {
                r.offAfter = true;
                r.value = v;
            }
        for (const char* known : {"ON", "YES", "TRUE", "1"})
            if (strcasecmp(value.c_str(), known) == 0) {
                r.offAfter = false;
                r.value = v;
            }
        return r;
    }
    while (vEnd < end && IdentifierCharacter(s[vEnd]))
        ++vEnd;
    value = s.substr(v, vEnd - v);
    for (const char* known : {"OFF", "NO", "FALSE", "0"})
        if (strcasecmp(value.c_str(), known) == 0)
            r.offAfter = true;
    for (const char* known : {"ON", "YES", "TRUE", "DEFAULT", "1"})
        if (strcasecmp(value.c_str(), known) == 0)
            r.offAfter = false;
    return r;
}

} // namespace

std::string StringsOfTheirLocalSettings(const std::string& s)
{
    if (!Contains(s, kName))
        return s;
    const std::size_t n = s.size();
    std::string out;
    out.reserve(n + 64);
    // The rows psql reads as data, as the one reader of its units finds
    // them (a COPY's or a \copy's from stdin, whatever the shape of its
    // head): they are copied as they stand.
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    VQDB::ForEachPsqlUnit(s, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::CopyRows)
            rows.emplace_back(unit.start, unit.end);
        return true;
    });
    std::size_t nextRows = 0;
    // The server's value (which a statement's change reaches from the next
    // statement on) and the scanner's mode, which follows the mentions this
    // reading keeps bare.
    pgstrings::Session session;
    bool scannerOff = false;
    pgstrings::Statement statement;
    ScannerReading scanner;
    bool statementStart = true;
    // A session SET inside a transaction block may not hold where the
    // script runs on the target: a refused statement before it aborts the
    // block, so that it does not run, or the block is rolled back at its
    // COMMIT. From it on, up to a SET outside every block or the block's own
    // ROLLBACK (which gives the value back in either case), a plain string
    // that holds a backslash is written as the escape string of its value,
    // which psql and the server read alike whatever the setting is.
    enum class Doubt { kNone, kThisBlock, kLasting } doubt = Doubt::kNone;
    const auto endStatement = [&] {
        using Kind = pgstrings::Statement::Kind;
        const bool inBlock = session.InBlock();
        if (statement.kind == Kind::kSet)
            doubt = !inBlock ? Doubt::kNone : doubt == Doubt::kLasting ? Doubt::kLasting : Doubt::kThisBlock;
        else if (inBlock && doubt == Doubt::kThisBlock && statement.kind == Kind::kCommit)
            doubt = Doubt::kLasting;
        else if (inBlock && doubt == Doubt::kThisBlock && statement.kind == Kind::kRollback)
            doubt = Doubt::kNone;
        session.After(statement);
        scannerOff = scanner.offAfter;
        statement = {};
        scanner = {};
        scanner.offAfter = scannerOff;
        statementStart = true;
    };
    std::size_t i = 0;
    while (i < n) {
        if (nextRows < rows.size() && i >= rows[nextRows].first) {
            if (i < rows[nextRows].second) {
                out.append(s, i, rows[nextRows].second - i);
                i = rows[nextRows].second;
            }
            ++nextRows;
            continue;
        }
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            out += c;
            ++i;
            continue;
        }
        if (const std::size_t end = pgstrings::CommentEnd(s, i); end != i) {
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (statementStart) {
            statementStart = false;
            // A meta-command of psql: its line (the rows of a \copy from
            // stdin follow it).
            if (c == '\\') {
                const std::size_t end = s.find('\n', i);
                const std::size_t stop = end == std::string::npos ? n : end;
                out.append(s, i, stop - i);
                i = stop;
                endStatement();
                continue;
            }
            const std::size_t end = StatementEnd(s, i, session.Off());
            statement = pgstrings::ReadStatement(std::string_view(s).substr(i, end - i));
            scanner = ReadAsTheScanner(s, i, end, statement.kind == pgstrings::Statement::Kind::kSet, scannerOff);
        }
        if (c == ';') {
            out += c;
            ++i;
            endStatement();
            continue;
        }
        if (c == '"') {
            const std::size_t end = QuotedEnd(s, i, false);
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (const std::size_t end = pgstrings::DollarEnd(s, i); end != i) {
            out.append(s, i, end - i);
            i = end;
            continue;
        }
        if (c == '\'') {
            const bool readOff = session.Off();
            const std::size_t end = QuotedEnd(s, i, readOff);
            const bool doubtful = doubt != Doubt::kNone && s.find('\\', i) < end;
            if ((readOff == scannerOff && !doubtful) || i == scanner.value) {
                out.append(s, i, end - i);
            } else {
                // The string as the escape string of its value.
                out += 'E';
                for (std::size_t j = i; j < end; ++j) {
                    out += s[j];
                    if (s[j] == '\\' && !readOff)
                        out += '\\';
                }
            }
            i = end;
            continue;
        }
        if (IdentifierCharacter(c)) {
            std::size_t end = i;
            while (end < n && IdentifierCharacter(s[end]))
                ++end;
            if (const char p = StringPrefix(s, i, end)) {
                const bool readOff = session.Off();
                const std::size_t close = QuotedEnd(s, end, p == 'E' || (p == 'N' && readOff));
                const bool differs = readOff != scannerOff || doubt != Doubt::kNone;
                if (p == 'N' && differs && close > end + 1 && s[close - 1] == '\'' && s.find('\\', end) < close) {
                    // A national string is PostgreSQL's character type, whose
                    // trailing blanks are no part of its value: it becomes
                    // the escape string of its value without them.
                    std::string body = s.substr(end + 1, close - end - 2);
                    const std::size_t kept = body.find_last_not_of(' ');
                    body.erase(kept == std::string::npos ? 0 : kept + 1);
                    if (readOff) {
                        // An escaped blank was the last one taken: its
                        // backslash goes with it.
                        std::size_t slashes = 0;
                        while (slashes < body.size() && body[body.size() - 1 - slashes] == '\\')
                            ++slashes;
                        if (slashes % 2 == 1 && kept != std::string::npos && kept + 1 < close - end - 2)
                            body.pop_back();
                    }
                    out += "E'";
                    for (const char b : body) {
                        out += b;
                        if (b == '\\' && !readOff)
                            out += '\\';
                    }
                    out += '\'';
                } else {
                    out.append(s, i, close - i);
                }
                i = close;
                continue;
            }
            if (end - i == 1 && (c == 'U' || c == 'u') && end + 1 < n && s[end] == '&' && s[end + 1] == '\'') {
                const std::size_t close = QuotedEnd(s, end + 1, false);
                out.append(s, i, close - i);
                i = close;
                continue;
            }
            const std::string word = s.substr(i, end - i);
            if (strcasecmp(word.c_str(), kName) == 0 && i != scanner.keptName) {
                // Any other mention (a SET LOCAL's, ALTER ROLE's, a
                // function's SET clause, SHOW) quoted: the server reads the
                // same setting, the scanner a name.
                out += "\"standard_conforming_strings\"";
            } else if ((strcasecmp(word.c_str(), "RESET") == 0 || strcasecmp(word.c_str(), "DISCARD") == 0) &&
                       i != scanner.keptReset && WordAt(s, SkipBlanks(s, end), "ALL")) {
                // ALTER ROLE r RESET ALL: a comment after the word, which
                // the server reads as a blank and the scanner's rule, which
                // wants blanks right after it, does not take.
                out += word;
                out += "/**/";
            } else {
                out += word;
            }
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace reading
