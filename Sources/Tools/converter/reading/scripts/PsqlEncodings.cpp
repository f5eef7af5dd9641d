// The bytes of a PostgreSQL script read in the client encodings its
// settings give psql's session.
#include "reading/scripts/PsqlEncodings.h"

#include "reading/scripts/ByteStrings.h"
#include "texthelpers/ScriptStatements.h"

#include <utf8.h>

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <map>
#include <string_view>
#include <vector>

namespace reading {

namespace {

// A client encoding of PostgreSQL: the name the server gives it, and the
// iconv decoder of a set of one byte a character ("" where the bytes stand
// as they are, nullptr where the reading does not read them).
struct ClientEncoding {
    const char* name;
    const char* decoder;
};

// The client encodings by each name PostgreSQL 15 takes for them, as the
// server compares names: lower case, letters and digits only (tried on its
// SET client_encoding, which refuses "cp1252").
const std::map<std::string, const ClientEncoding*>& EncodingNames()
{
    static const ClientEncoding utf8{"UTF8", ""}, ascii{"SQL_ASCII", ""};
    static const ClientEncoding latin[] = {{"LATIN1", "ISO-8859-1"},   {"LATIN2", "ISO-8859-2"},
                                           {"LATIN3", "ISO-8859-3"},   {"LATIN4", "ISO-8859-4"},
                                           {"LATIN5", "ISO-8859-9"},   {"LATIN6", "ISO-8859-10"},
                                           {"LATIN7", "ISO-8859-13"},  {"LATIN8", "ISO-8859-14"},
                                           {"LATIN9", "ISO-8859-15"},  {"LATIN10", "ISO-8859-16"}};
    static const ClientEncoding iso[] = {
        {"ISO_8859_5", "ISO-8859-5"}, {"ISO_8859_6", "ISO-8859-6"}, {"ISO_8859_7", "ISO-8859-7"}, {"ISO_8859_8", "ISO-8859-8"}};
    static const ClientEncoding windows[] = {{"WIN1250", "CP1250"}, {"WIN1251", "CP1251"}, {"WIN1252", "CP1252"},
                                             {"WIN1253", "CP1253"}, {"WIN1254", "CP1254"}, {"WIN1255", "CP1255"},
                                             {"WIN1256", "CP1256"}, {"WIN1257", "CP1257"}, {"WIN1258", "CP1258"}};
    static const ClientEncoding win866{"WIN866", "CP866"}, win874{"WIN874", "CP874"}, koi8r{"KOI8R", "KOI8-R"},
        koi8u{"KOI8U", "KOI8-U"};
    static const ClientEncoding multi[] = {{"BIG5", nullptr},    {"GBK", nullptr},         {"GB18030", nullptr},
                                           {"UHC", nullptr},     {"JOHAB", nullptr},       {"SJIS", nullptr},
                                           {"SHIFT_JIS_2004", nullptr}, {"EUC_JP", nullptr}, {"EUC_CN", nullptr},
                                           {"EUC_KR", nullptr},  {"EUC_TW", nullptr},      {"EUC_JIS_2004", nullptr}};
    static const std::map<std::string, const ClientEncoding*> names = [] {
        std::map<std::string, const ClientEncoding*> m = {
            {"utf8", &utf8},         {"unicode", &utf8},     {"sqlascii", &ascii},
            {"iso88591", &latin[0]}, {"iso88592", &latin[1]}, {"iso88593", &latin[2]}, {"iso88594", &latin[3]},
            {"iso88599", &latin[4]}, {"iso885910", &latin[5]}, {"iso885913", &latin[6]}, {"iso885914", &latin[7]},
            {"iso885915", &latin[8]}, {"iso885916", &latin[9]}, {"iso88595", &iso[0]}, {"iso88596", &iso[1]},
            {"iso88597", &iso[2]},   {"iso88598", &iso[3]},  {"win", &windows[1]},  {"abc", &windows[8]},
            {"tcvn", &windows[8]},   {"tcvn5712", &windows[8]}, {"vscii", &windows[8]}, {"win866", &win866},
            {"windows866", &win866},     {"alt", &win866},      {"win874", &win874},
            {"windows874", &win874},     {"koi8", &koi8r},      {"koi8r", &koi8r},
            {"koi8u", &koi8u},       {"big5", &multi[0]},    {"win950", &multi[0]}, {"windows950", &multi[0]},
            {"gbk", &multi[1]},   {"win936", &multi[1]}, {"windows936", &multi[1]},
            {"gb18030", &multi[2]},  {"uhc", &multi[3]},  {"win949", &multi[3]},
            {"windows949", &multi[3]}, {"johab", &multi[4]}, {"sjis", &multi[5]},   {"shiftjis", &multi[5]},
            {"mskanji", &multi[5]},  {"win932", &multi[5]},  {"windows932", &multi[5]}, {"shiftjis2004", &multi[6]},
            {"eucjp", &multi[7]},    {"euccn", &multi[8]},   {"euckr", &multi[9]},  {"euctw", &multi[10]},
            {"eucjis2004", &multi[11]}};
        for (int k = 0; k < 10; ++k)
            m["latin" + std::to_string(k + 1)] = &latin[k];
        for (int k = 0; k < 9; ++k) {
            const std::string number = std::to_string(1250 + k);
            m["win" + number] = m["windows" + number] = &windows[k];
        }
        return m;
    }();
    return names;
}

// The encoding a name the script gives stands for ("Latin-1" and "LATIN1"
// are one); nullptr for a name the server does not take as a client
// encoding.
const ClientEncoding* EncodingNamed(const std::string& given)
{
    std::string name;
    for (const char c : given)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = EncodingNames().find(name);
    return found == EncodingNames().end() ? nullptr : found->second;
}

// What psql's session reads the bytes above ASCII as at a point of the
// script.
struct State {
    enum class Kind { AsTheyStand, Decoded, Unknown } kind = Kind::AsTheyStand;
    const ClientEncoding* encoding = nullptr;  // Decoded; Unknown where the reading does not read one it names
};

// The characters of bytes 0x80 to 0xFF under a decoder, 0 where it has
// none: every decoder's table made once, before any is read.
const std::array<char32_t, 128>& HighCharacters(const char* decoder)
{
    static const std::map<std::string, std::array<char32_t, 128>> tables = [] {
        std::map<std::string, std::array<char32_t, 128>> made;
        for (const auto& [name, encoding] : EncodingNames())
            if (encoding->decoder != nullptr && *encoding->decoder != '\0' && made.count(encoding->decoder) == 0)
                made.emplace(encoding->decoder, IconvHighCharacters(encoding->decoder));
        return made;
    }();
    return tables.at(decoder);
}

// A word of a statement as the server reads it: a name (lower case
// unless double-quoted), a literal's value, or one character of
// punctuation; [from, to) its text, quotes included.
struct Word {
    std::string text;
    std::size_t from = 0;
    std::size_t to = 0;
    bool literal = false;
    bool quoted = false;  // a double-quoted name, its case kept
    bool unread = false;  // the word the reading stopped at, its text empty
};

// The first `count` words of [start, end) of `s`, comments passed over, up
// to the first word the reading here does not read (a dollar quote,
// U&'...', U&"..."), which ends them as an unread word: enough for a SET or
// RESET of the session's encoding.
std::vector<Word> WordsOf(std::string_view s, std::size_t start, std::size_t end, std::size_t count)
{
    std::vector<Word> words;
    for (std::size_t i = start; i < end && words.size() < count;) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && i + 1 < end && s[i + 1] == '-') {
            while (i < end && s[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < end && s[i + 1] == '*') {
            int depth = 0;
            do {
                if (s.compare(i, 2, "/*") == 0)
                    ++depth, i += 2;
                else if (s.compare(i, 2, "*/") == 0)
                    --depth, i += 2;
                else
                    ++i;
            } while (i < end && depth > 0);
        } else if (c == '\'' || c == '"' || ((c == 'E' || c == 'e') && i + 1 < end && s[i + 1] == '\'')) {
            // A literal ('..', E'..' with its backslash escapes) or a quoted
            // name, its quote doubled inside.
            const bool escapes = c == 'E' || c == 'e';
            const char quote = escapes ? '\'' : c;
            Word w{std::string(), i, i, quote == '\'', quote == '"'};
            std::size_t k = i + (escapes ? 2 : 1);
            for (; k < end; ++k) {
                if (escapes && s[k] == '\\' && k + 1 < end) {
                    w.text += s[++k];
                } else if (s[k] == quote) {
                    if (k + 1 < end && s[k + 1] == quote) {
                        w.text += quote;
                        ++k;
                    } else {
                        break;
                    }
                } else {
                    w.text += s[k];
                }
            }
            w.to = std::min(k + 1, end);
            words.push_back(std::move(w));
            i = words.back().to;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            Word w{std::string(), i, i, false};
            std::size_t k = i;
            while (k < end && (std::isalnum(static_cast<unsigned char>(s[k])) || s[k] == '_' || s[k] == '$' ||
                               static_cast<unsigned char>(s[k]) >= 0x80))
                w.text += static_cast<char>(std::tolower(static_cast<unsigned char>(s[k++])));
            w.to = k;
            if (k < end && (s[k] == '\'' || s[k] == '&')) {
                // U&'...', U&"...", a typed literal: not read here
                words.push_back({std::string(), i, k, false, false, true});
                break;
            }
            words.push_back(std::move(w));
            i = k;
        } else if (c == '$') {
            words.push_back({std::string(), i, i, false, false, true});
            break;
        } else {
            words.push_back({std::string(1, c), i, i + 1, false});
            ++i;
        }
    }
    return words;
}

// A keyword or punctuation: never a literal or a quoted name ("to" is a
// name the server's syntax refuses there).
bool Is(const std::vector<Word>& words, std::size_t k, const char* text)
{
    return k < words.size() && !words[k].literal && !words[k].quoted && words[k].text == text;
}

// The name of a setting, quoted or not: the server finds a setting by its
// name in any case ("Client_Encoding" is client_encoding).
bool IsSetting(const std::vector<Word>& words, std::size_t k, std::string_view name)
{
    return k < words.size() && !words[k].literal && words[k].text.size() == name.size() &&
           strncasecmp(words[k].text.data(), name.data(), name.size()) == 0;
}

bool Unread(const std::vector<Word>& words, std::size_t k)
{
    return k < words.size() && words[k].unread;
}

// Whether the text [start, end) of `s` holds `word` in any case.
bool Holds(std::string_view s, std::size_t start, std::size_t end, std::string_view word)
{
    for (std::size_t i = start; i + word.size() <= end; ++i)
        if (strncasecmp(s.data() + i, word.data(), word.size()) == 0)
            return true;
    return false;
}

// Whether a routine's body (a DO block's, a function's or a procedure's,
// run now or at a later call the script may make) may set the session's
// encoding: it names client_encoding, or NAMES after SET, anywhere in its
// text, which the reading does not follow into the body.
bool BodyMaySetEncoding(std::string_view s, std::size_t start, std::size_t end)
{
    if (Holds(s, start, end, "client_encoding"))
        return true;
    for (std::size_t i = start; i + 5 <= end; ++i) {
        if (strncasecmp(s.data() + i, "names", 5) != 0)
            continue;
        std::size_t k = i;
        while (k > start && std::isspace(static_cast<unsigned char>(s[k - 1])))
            --k;
        if (k >= start + 3 && strncasecmp(s.data() + k - 3, "set", 3) == 0)
            return true;
    }
    return false;
}

// Whether the statement [start, end) of `s` names the session's encoding
// as one of its words, a name or a literal (`set_config('client_encoding',
// ...)`, an UPDATE of pg_settings); its words are read only where its text
// holds the word at all.
bool NamesClientEncoding(std::string_view s, std::size_t start, std::size_t end)
{
    static constexpr std::string_view name = "client_encoding";
    if (!Holds(s, start, end, name))
        return false;
    const std::vector<Word> words = WordsOf(s, start, end, std::string::npos);
    return std::any_of(words.begin(), words.end(), [](const Word& w) {
        return w.text.size() == name.size() && strncasecmp(w.text.data(), name.data(), name.size()) == 0;
    });
}

// A point where the session's encoding changes: from `at` on, `state`; the
// setting's value [valueFrom, valueTo), written as UTF8 where the bytes
// after it are decoded.
struct Change {
    std::size_t at = 0;
    State state;
    std::size_t valueFrom = std::string::npos;
    std::size_t valueTo = std::string::npos;
    bool quoted = true;
};

State StateOf(const ClientEncoding* encoding)
{
    if (encoding == nullptr)
        return {State::Kind::Unknown, nullptr};
    if (encoding->decoder == nullptr)
        return {State::Kind::Unknown, encoding};
    if (*encoding->decoder == '\0')
        return {State::Kind::AsTheyStand, encoding};
    return {State::Kind::Decoded, encoding};
}

} // namespace

bool MaySetPsqlClientEncoding(const std::string& script)
{
    for (std::size_t i = 0; i < script.size(); ++i)
        if (strncasecmp(script.data() + i, "names", 5) == 0 || strncasecmp(script.data() + i, "u&", 2) == 0 ||
            script.compare(i, 2, "\\c") == 0 ||
            (i + 8 <= script.size() && strncasecmp(script.data() + i, "encoding", 8) == 0))
            return true;
    return false;
}

PsqlEncodedText PsqlTextInItsClientEncodings(const std::string& script)
{
    PsqlEncodedText out;
    std::vector<Change> changes;
    // Rows of a COPY with an ENCODING of its own, which the server reads
    // in that encoding whatever the session's.
    std::vector<std::pair<std::size_t, std::size_t>> ownRows;
    bool rowsOfTheirOwn = false;
    bool inBlock = false;
    bool environment = false;  // a \setenv ran
    const auto change = [&](std::size_t at, State state) { changes.push_back({at, state}); };
    VQDB::ForEachPsqlUnit(script, [&](const VQDB::PsqlUnit& unit) {
        if (unit.kind == VQDB::PsqlUnitKind::CopyRows) {
            if (rowsOfTheirOwn)
                ownRows.emplace_back(unit.start, unit.end);
            rowsOfTheirOwn = false;
            return true;
        }
        if (!unit.runs && unit.decided)
            return true;
        if (unit.kind == VQDB::PsqlUnitKind::MetaCommand) {
            const std::string_view text(script.data() + unit.start, unit.end - unit.start);
            if (unit.copiesFromStdin) {
                std::string lower(text);
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
                rowsOfTheirOwn = lower.find("encoding") != std::string::npos;
            }
            if (unit.name == "setenv") {
                environment = true;
                return true;
            }
            if (unit.name == "c" || unit.name == "connect") {
                // A new session after a setting: its encoding is the
                // connection's, which the script does not give. So is it
                // where the connection's words may name one (client_encoding,
                // options, a service, a URI's %-escapes) or a \setenv before
                // it may have (PGCLIENTENCODING, read by a connection of new
                // words).
                const bool named = environment || text.find('%') != std::string_view::npos ||
                                   Holds(text, 0, text.size(), "encoding") || Holds(text, 0, text.size(), "options") ||
                                   Holds(text, 0, text.size(), "service");
                if (named || (!changes.empty() && (changes.back().state.kind != State::Kind::AsTheyStand ||
                                                   changes.back().state.encoding != nullptr)))
                    change(unit.end, {State::Kind::Unknown, nullptr});
                return true;
            }
            if (unit.name != "encoding")
                return true;
            // Its first word, quotes off, as psql takes it.
            std::size_t k = 1 + unit.name.size();
            while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
                ++k;
            std::size_t e = k;
            while (e < text.size() && !std::isspace(static_cast<unsigned char>(text[e])) && text[e] != '\\')
                ++e;
            if (e == k)
                return true;  // \encoding alone shows the encoding
            std::string name(text.substr(k, e - k));
            const bool quoted = name.size() >= 2 && name.front() == '\'' && name.back() == '\'';
            if (quoted)
                name = name.substr(1, name.size() - 2);
            const bool variable = !unit.backquotes.empty() || name.find_first_of(":`'\"") != std::string::npos;
            State state = variable || !unit.decided ? State{State::Kind::Unknown, nullptr} : StateOf(EncodingNamed(name));
            if (inBlock && state.kind != State::Kind::Unknown)
                state = {State::Kind::Unknown, state.encoding};
            change(unit.end, state);
            changes.back().valueFrom = unit.start + k;
            changes.back().valueTo = unit.start + e;
            changes.back().quoted = false;
            return true;
        }
        if (unit.kind != VQDB::PsqlUnitKind::Statement)
            return true;
        // A statement's first words tell a SET, a RESET, a transaction's
        // start and end, and a COPY's ENCODING (among its options, read
        // only where rows follow): the rest of a long INSERT is not read.
        const std::vector<Word> words =
            WordsOf(script, unit.start, unit.end, unit.copiesFromStdin ? std::string::npos : 8);
        if (words.empty())
            return true;
        if (unit.copiesFromStdin)
            rowsOfTheirOwn = std::any_of(words.begin(), words.end(), [](const Word& w) { return !w.literal && w.text == "encoding"; });
        const std::string& first = words[0].literal ? std::string() : words[0].text;
        if (first == "begin" || (first == "start" && Is(words, 1, "transaction"))) {
            inBlock = true;
            return true;
        }
        if (first == "commit" || first == "end" || first == "abort" || (first == "rollback" && !Is(words, 1, "to"))) {
            inBlock = false;
            return true;
        }
        std::size_t k = 1;
        const ClientEncoding* named = nullptr;
        bool reset = false;
        bool read = false;
        std::size_t value = std::string::npos;
        bool unread = false;
        if (first == "set") {
            if (Is(words, k, "session"))
                ++k;
            const bool local = Is(words, k, "local");
            if (local)
                ++k;
            if (IsSetting(words, k, "client_encoding") && (Is(words, k + 1, "to") || Is(words, k + 1, "=")))
                value = k + 2;
            else if (Is(words, k, "names"))
                value = k + 1;
            // SET NAMES takes a literal or DEFAULT (or nothing: the default),
            // never a bare name, which the server refuses by its syntax.
            const bool names = Is(words, k, "names");
            // A name or a value the reading does not read (U&"...",
            // $$...$$) may be the encoding's.
            unread = Unread(words, k) || (value != std::string::npos && Unread(words, value));
            if (value == std::string::npos && !unread)
                return true;  // a setting of another parameter
            if (unread) {
            } else if (names && (value == words.size() || Is(words, value, ";"))) {
                read = reset = !local;
            } else if (names && value < words.size() && !words[value].literal && !Is(words, value, "default")) {
                return true;
            } else if (value != std::string::npos && value < words.size() && !local &&
                (value + 1 == words.size() || (value + 2 == words.size() && Is(words, value + 1, ";")))) {
                read = true;
                if (Is(words, value, "default"))
                    reset = true;
                else
                    named = EncodingNamed(words[value].text);
            }
        } else if ((first == "reset" && (IsSetting(words, 1, "client_encoding") || Is(words, 1, "all"))) ||
                   (first == "discard" && Is(words, 1, "all"))) {
            // DISCARD ALL resets every setting as RESET ALL does.
            read = true;
            reset = true;
        } else if (first == "reset" && Unread(words, 1)) {
        } else if ((first == "do" || (first == "create" && (Is(words, 1, "function") || Is(words, 1, "procedure") ||
                                                           (Is(words, 1, "or") && Is(words, 2, "replace") &&
                                                            (Is(words, 3, "function") || Is(words, 3, "procedure")))))) &&
                   BodyMaySetEncoding(script, unit.start, unit.end)) {
            // The body may set it now (DO) or at any later call.
        } else if (first == "alter" || first == "create" || first == "comment" || first == "show" ||
                   !NamesClientEncoding(script, unit.start, unit.end)) {
            return true;
        }
        State state;
        if (!read || !unit.decided)
            state = {State::Kind::Unknown, nullptr};
        else if (reset)
            state = {};
        else
            state = StateOf(named);
        if (inBlock && state.kind != State::Kind::Unknown)
            state = {State::Kind::Unknown, state.encoding};
        change(unit.end, state);
        if (read && !reset) {
            changes.back().valueFrom = words[value].from;
            changes.back().valueTo = words[value].to;
        }
        return true;
    });
    // A script whose settings all keep the bytes (a pg_dump's UTF8) is
    // read as it stands, never copied.
    if (std::all_of(changes.begin(), changes.end(),
                    [](const Change& c) { return c.state.kind == State::Kind::AsTheyStand; })) {
        out.unchanged = true;
        return out;
    }
    // The settings whose bytes after them are decoded: each one's value is
    // written UTF8, which the target's session reads them as.
    std::vector<bool> rewritten(changes.size(), false);
    for (std::size_t k = 0; k < changes.size(); ++k) {
        const std::size_t to = k + 1 < changes.size() ? changes[k + 1].at : script.size();
        rewritten[k] = changes[k].state.kind == State::Kind::Decoded && changes[k].valueFrom != std::string::npos &&
                       std::any_of(script.begin() + static_cast<std::ptrdiff_t>(std::min(changes[k].at, to)),
                                   script.begin() + static_cast<std::ptrdiff_t>(to),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    out.text.reserve(script.size() + script.size() / 8);
    std::size_t next = 0;
    std::size_t value = 0;
    std::size_t rows = 0;
    State state;
    for (std::size_t i = 0; i < script.size(); ++i) {
        while (value < changes.size() && (!rewritten[value] || changes[value].valueFrom < i))
            ++value;
        if (value < changes.size() && changes[value].valueFrom == i) {
            out.text += changes[value].quoted ? "'UTF8'" : "UTF8";
            i = changes[value].valueTo - 1;
            ++value;
            continue;
        }
        while (next < changes.size() && changes[next].at <= i)
            state = changes[next++].state;
        const auto byte = static_cast<unsigned char>(script[i]);
        if (byte < 0x80) {
            out.text += script[i];
            continue;
        }
        while (rows < ownRows.size() && ownRows[rows].second <= i)
            ++rows;
        State here = state;
        if (rows < ownRows.size() && ownRows[rows].first <= i && here.kind != State::Kind::AsTheyStand)
            here = {State::Kind::Unknown, nullptr};
        if (here.kind == State::Kind::AsTheyStand) {
            out.text += script[i];
            continue;
        }
        out.encoding = here.encoding != nullptr ? here.encoding->name : "";
        if (here.kind == State::Kind::Unknown) {
            out.foreignAt = i;
            return out;
        }
        const char32_t c = HighCharacters(here.encoding->decoder)[byte - 0x80];
        if (c == 0) {
            out.foreignAt = i;
            out.undefined = true;
            return out;
        }
        utf8::append(c, std::back_inserter(out.text));
    }
    out.encoding.clear();
    return out;
}

} // namespace reading
