// Which statements of a PostgreSQL script change the session's
// standard_conforming_strings, and how the session keeps the value through
// transactions and savepoints.
#include "texthelpers/StringsSetting.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <strings.h>

namespace pgstrings {

namespace {

constexpr std::string_view kName = "standard_conforming_strings";

bool WordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool HoldsName(std::string_view text)
{
    if (text.size() < kName.size())
        return false;
    for (std::size_t at = 0; at + kName.size() <= text.size(); ++at)
        if (strncasecmp(text.data() + at, kName.data(), kName.size()) == 0)
            return true;
    return false;
}

struct Token {
    enum Kind { kWord, kQuoted, kString, kOther };
    Kind kind;
    // A word lower-cased, a quoted name or a string as its value, another
    // token as its text.
    std::string text;
};

// The statement's first tokens up to its ";", blanks and comments passed
// over; `textNamesSetting` tells whether a string or a dollar-quoted text
// of it holds the setting's name (set_config's argument, a body that sets
// it).
std::vector<Token> Tokens(std::string_view s, bool& textNamesSetting)
{
    constexpr std::size_t kMost = 16;
    std::vector<Token> tokens;
    textNamesSetting = false;
    const std::size_t n = s.size();
    const auto add = [&](Token::Kind kind, std::string text) {
        if (tokens.size() < kMost)
            tokens.push_back({kind, std::move(text)});
    };
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (const std::size_t end = CommentEnd(s, i); end != i) {
            i = end;
        } else if (c == ';') {
            break;
        } else if (c == '"' || c == '\'') {
            // E'...' escapes with a backslash; the word before it was read
            // as the token E, which the string replaces.
            const bool escapes = c == '\'' && !tokens.empty() && i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') &&
                tokens.back().kind == Token::kWord && tokens.back().text == "e";
            if (escapes)
                tokens.pop_back();
            std::string value;
            std::size_t j = i + 1;
            while (j < n) {
                if (escapes && s[j] == '\\' && j + 1 < n) {
                    value += s[j + 1];
                    j += 2;
                    continue;
                }
                if (s[j] == c) {
                    if (j + 1 < n && s[j + 1] == c) {
                        value += c;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += s[j++];
            }
            if (c == '\'' && HoldsName(value))
                textNamesSetting = true;
            add(c == '"' ? Token::kQuoted : Token::kString, std::move(value));
            i = j;
        } else if (c == '$') {
            // A dollar-quoted text up to its own tag; a "$" that opens none
            // is a token of its own.
            if (const std::size_t end = DollarEnd(s, i); end != i) {
                if (HoldsName(s.substr(i, end - i)))
                    textNamesSetting = true;
                add(Token::kOther, std::string(s.substr(i, end - i)));
                i = end;
            } else {
                add(Token::kOther, "$");
                ++i;
            }
        } else if (WordByte(c)) {
            std::string word;
            while (i < n && WordByte(s[i]))
                word += Lower(s[i++]);
            add(Token::kWord, std::move(word));
        } else {
            add(Token::kOther, std::string(1, c));
            ++i;
        }
    }
    return tokens;
}

// The value the server gives a boolean setting for `text`, as its parse of
// a boolean reads it: a prefix of true, false, yes or no, on, of or off (two
// letters at least), 1 or 0, in any case.
Value BooleanOf(std::string_view text)
{
    const std::size_t len = text.size();
    if (len == 0)
        return Value::kUnknown;
    const auto prefixOf = [&](std::string_view word, std::size_t least) {
        return len >= least && len <= word.size() && strncasecmp(text.data(), word.data(), len) == 0;
    };
    switch (Lower(text[0])) {
    case 't':
        return prefixOf("true", 1) ? Value::kOn : Value::kUnknown;
    case 'f':
        return prefixOf("false", 1) ? Value::kOff : Value::kUnknown;
    case 'y':
        return prefixOf("yes", 1) ? Value::kOn : Value::kUnknown;
    case 'n':
        return prefixOf("no", 1) ? Value::kOff : Value::kUnknown;
    case 'o':
        if (prefixOf("on", 2))
            return Value::kOn;
        return prefixOf("off", 2) ? Value::kOff : Value::kUnknown;
    case '1':
        return len == 1 ? Value::kOn : Value::kUnknown;
    case '0':
        return len == 1 ? Value::kOff : Value::kUnknown;
    default:
        return Value::kUnknown;
    }
}

} // namespace

Statement ReadStatement(std::string_view text)
{
    bool textNamesSetting = false;
    const std::vector<Token> t = Tokens(text, textNamesSetting);
    const auto word = [&](std::size_t k) -> std::string_view {
        return k < t.size() && t[k].kind == Token::kWord ? std::string_view(t[k].text) : std::string_view();
    };
    // The setting's name, bare in any case or quoted as the server folds it.
    const auto isName = [&](std::size_t k) {
        return k < t.size() && (t[k].kind == Token::kWord || t[k].kind == Token::kQuoted) && t[k].text == kName;
    };
    // A savepoint's name as the server compares it.
    const auto nameAt = [&](std::size_t k) {
        return k < t.size() && (t[k].kind == Token::kWord || t[k].kind == Token::kQuoted) ? t[k].text : std::string();
    };
    Statement st;
    const std::string_view w0 = word(0);
    if (w0 == "set") {
        std::size_t k = 1;
        const bool local = word(1) == "local";
        if (local || word(1) == "session")
            k = 2;
        if (!isName(k))
            return st;
        st.kind = local ? Statement::Kind::kSetLocal : Statement::Kind::kSet;
        ++k;
        if (k < t.size() && ((t[k].kind == Token::kOther && t[k].text == "=") || word(k) == "to"))
            ++k;
        else
            return st; // SET name FROM CURRENT, or a statement the server refuses
        // One value and nothing after it: a list, a number of more parts
        // or a second word is refused.
        if (k + 1 != t.size())
            return st;
        if (word(k) == "default")
            st.value = Value::kOn;
        else if (t[k].kind != Token::kOther)
            st.value = BooleanOf(t[k].text);
        return st;
    }
    if ((w0 == "reset" && (word(1) == "all" || isName(1)) && t.size() == 2) ||
        (w0 == "discard" && word(1) == "all" && t.size() == 2)) {
        st.kind = Statement::Kind::kSet;
        st.value = Value::kOn;
        return st;
    }
    if (w0 == "begin" || (w0 == "start" && word(1) == "transaction")) {
        st.kind = Statement::Kind::kBegin;
        return st;
    }
    if (w0 == "prepare" && word(1) == "transaction") {
        st.kind = Statement::Kind::kCommit;
        return st;
    }
    if (w0 == "commit" || w0 == "end" || w0 == "rollback" || w0 == "abort") {
        std::size_t k = 1;
        if (word(k) == "work" || word(k) == "transaction")
            ++k;
        if (word(k) == "prepared")
            return st; // of a prepared transaction, not the session's
        if (w0 == "rollback" && word(k) == "to") {
            ++k;
            if (word(k) == "savepoint")
                ++k;
            st.kind = Statement::Kind::kRollbackTo;
            st.savepoint = nameAt(k);
            return st;
        }
        st.kind = w0 == "commit" || w0 == "end" ? Statement::Kind::kCommit : Statement::Kind::kRollback;
        st.chain = word(k) == "and" && word(k + 1) == "chain";
        return st;
    }
    if (w0 == "savepoint") {
        st.kind = Statement::Kind::kSavepoint;
        st.savepoint = nameAt(1);
        return st;
    }
    if (w0 == "release") {
        const std::size_t k = word(1) == "savepoint" ? 2 : 1;
        st.kind = Statement::Kind::kRelease;
        st.savepoint = nameAt(k);
        return st;
    }
    // SELECT set_config('standard_conforming_strings', 'off', false), by
    // itself: the server changes the session's value as a SET does (true,
    // local to the transaction, as SET LOCAL). Any other shape of the call
    // (a value of a column, a cast, more items) stays one that may change it.
    if (w0 == "select") {
        std::size_t k = 1;
        if (nameAt(k) == "pg_catalog" && k + 1 < t.size() && t[k + 1].kind == Token::kOther && t[k + 1].text == ".")
            k += 2;
        const auto other = [&](std::size_t at, const char* text) {
            return at < t.size() && t[at].kind == Token::kOther && t[at].text == text;
        };
        const auto string = [&](std::size_t at) { return at < t.size() && t[at].kind == Token::kString; };
        if (nameAt(k) == "set_config" && other(k + 1, "(") && string(k + 2) && other(k + 3, ",") && string(k + 4) &&
            other(k + 5, ",") && other(k + 7, ")") && k + 8 == t.size() &&
            strcasecmp(t[k + 2].text.c_str(), std::string(kName).c_str()) == 0) {
            const Value local = word(k + 6) == "true"    ? Value::kOn
                : word(k + 6) == "false"                 ? Value::kOff
                : string(k + 6)                          ? BooleanOf(t[k + 6].text)
                                                         : Value::kUnknown;
            if (local != Value::kUnknown) {
                st.kind = local == Value::kOn ? Statement::Kind::kSetLocal : Statement::Kind::kSet;
                st.value = BooleanOf(t[k + 4].text);
                return st;
            }
        }
    }
    // The statements that only store a value for later sessions, calls or
    // objects (ALTER ROLE ... SET, ALTER DATABASE ... RESET ALL) or show it
    // never change the session's; elsewhere the name in a string or a
    // dollar-quoted text may be set_config's or a body's that runs.
    static constexpr std::string_view kStoring[] = {"alter", "show", "comment", "drop", "grant", "revoke"};
    if (textNamesSetting && std::find(std::begin(kStoring), std::end(kStoring), w0) == std::end(kStoring))
        st.kind = Statement::Kind::kMayChange;
    return st;
}

void Session::Begin()
{
    m_inBlock = true;
    m_offAtBegin = m_sessionOff;
    m_local = Value::kUnknown;
    m_marks.clear();
}

void Session::After(const Statement& st)
{
    using Kind = Statement::Kind;
    switch (st.kind) {
    case Kind::kOther:
    case Kind::kMayChange:
        return;
    case Kind::kSet:
        // A session SET inside a transaction also takes over from its SET
        // LOCAL.
        if (st.value != Value::kUnknown) {
            m_sessionOff = st.value == Value::kOff;
            m_local = Value::kUnknown;
        }
        return;
    case Kind::kSetLocal:
        // Outside a transaction the server only warns.
        if (m_inBlock && st.value != Value::kUnknown)
            m_local = st.value;
        return;
    case Kind::kBegin:
        // BEGIN inside a transaction only warns.
        if (!m_inBlock)
            Begin();
        return;
    case Kind::kCommit:
    case Kind::kRollback:
        if (m_inBlock) {
            if (st.kind == Kind::kRollback)
                m_sessionOff = m_offAtBegin;
            m_inBlock = false;
            m_local = Value::kUnknown;
            m_marks.clear();
            if (st.chain)
                Begin();
        }
        return;
    case Kind::kSavepoint:
        if (m_inBlock)
            m_marks.push_back({st.savepoint, m_sessionOff, m_local});
        return;
    case Kind::kRelease:
    case Kind::kRollbackTo: {
        // The latest savepoint of the name; a ROLLBACK TO keeps it, a
        // RELEASE ends it with those after it. An unknown name is an error,
        // which changes no value.
        const auto mark =
            std::find_if(m_marks.rbegin(), m_marks.rend(), [&](const Mark& m) { return m.name == st.savepoint; });
        if (mark == m_marks.rend())
            return;
        const std::size_t at = static_cast<std::size_t>(m_marks.rend() - mark) - 1;
        if (st.kind == Kind::kRollbackTo) {
            m_sessionOff = m_marks[at].sessionOff;
            m_local = m_marks[at].local;
            m_marks.resize(at + 1);
        } else {
            m_marks.resize(at);
        }
        return;
    }
    }
}

std::size_t CommentEnd(std::string_view s, std::size_t at)
{
    const std::size_t n = s.size();
    if (s.compare(at, 2, "--") == 0) {
        const std::size_t end = s.find('\n', at);
        return end == std::string_view::npos ? n : end;
    }
    if (s.compare(at, 2, "/*") != 0)
        return at;
    int depth = 0;
    std::size_t i = at;
    while (i < n) {
        if (s.compare(i, 2, "/*") == 0) {
            ++depth;
            i += 2;
        } else if (s.compare(i, 2, "*/") == 0) {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    return n;
}

std::size_t DollarEnd(std::string_view s, std::size_t at)
{
    const std::size_t n = s.size();
    if (at >= n || s[at] != '$' || (at > 0 && WordByte(s[at - 1])))
        return at;
    std::size_t t = at + 1;
    if (t < n && !std::isdigit(static_cast<unsigned char>(s[t])))
        while (t < n && WordByte(s[t]) && s[t] != '$')
            ++t;
    if (t >= n || s[t] != '$')
        return at;
    const std::string_view tag = s.substr(at, t + 1 - at);
    const std::size_t close = s.find(tag, t + 1);
    return close == std::string_view::npos ? n : close + tag.size();
}

} // namespace pgstrings
