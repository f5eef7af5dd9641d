#include "extraction/DefinitionGuard.h"

#include "dbms/DBMSTypes.h"
#include "dbms/VQDBObjectTypes.h"

#include <cctype>
#include <initializer_list>

namespace extraction {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool IsWordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads the text token by token, white space and comments between them
// skipped: a word, a quoted name or literal as one token, any other
// character alone.
class Tokens {
public:
    explicit Tokens(std::string_view text) : m_text(text) {}

    // The next token, empty at the end.
    std::string_view Next()
    {
        SkipBlanks();
        if (m_at >= m_text.size())
            return {};
        const std::size_t start = m_at;
        const char c = m_text[m_at];
        if (IsWordChar(c)) {
            while (m_at < m_text.size() && IsWordChar(m_text[m_at]))
                ++m_at;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            ++m_at;
            while (m_at < m_text.size()) {
                const char d = m_text[m_at++];
                if (d == '\\' && c == '\'' && m_at < m_text.size())
                    ++m_at;
                else if (d == close) {
                    if (m_at < m_text.size() && m_text[m_at] == close && close != ']')
                        ++m_at;  // a doubled quote stands for itself
                    else
                        break;
                }
            }
        } else {
            ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }

    // Past the end of the statement the last token belongs to: its first
    // semicolon outside quotes.
    void SkipStatement()
    {
        for (std::string_view token = Next(); !token.empty(); token = Next())
            if (token == ";")
                return;
    }

private:
    void SkipBlanks()
    {
        while (m_at < m_text.size()) {
            if (IsSpace(m_text[m_at])) {
                ++m_at;
            } else if (m_text.compare(m_at, 2, "--") == 0 || m_text[m_at] == '#') {
                const std::size_t end = m_text.find('\n', m_at);
                m_at = end == std::string_view::npos ? m_text.size() : end + 1;
            } else if (m_text.compare(m_at, 2, "/*") == 0) {
                const std::size_t end = m_text.find("*/", m_at + 2);
                m_at = end == std::string_view::npos ? m_text.size() : end + 2;
            } else {
                return;
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

bool OneOfWords(std::string_view token, std::initializer_list<std::string_view> words)
{
    for (std::string_view word : words)
        if (SameWord(token, word))
            return true;
    return false;
}

// The words that may stand between CREATE and the kind's word in the
// dialects the run writes (MySQL's view and routine clauses, PostgreSQL's
// temporary, recursive and constraint forms, Oracle's editioning).
bool IsCreateClauseWord(std::string_view token)
{
    return OneOfWords(token, {"OR", "REPLACE", "ALGORITHM", "UNDEFINED", "MERGE", "TEMPTABLE", "DEFINER",
                              "CURRENT_USER", "SQL", "SECURITY", "INVOKER", "TEMP", "TEMPORARY", "RECURSIVE",
                              "MATERIALIZED", "CONSTRAINT", "AGGREGATE", "EDITIONABLE", "NONEDITIONABLE", "FORCE",
                              "NOFORCE", "IF", "NOT", "EXISTS", "GLOBAL", "LOCAL"});
}

} // namespace

std::string_view DefinedKindWord(int kind)
{
    switch (kind) {
    case VQDB_DBO_VIEW: return "VIEW";
    case VQDB_DBO_SEQUENCE: return "SEQUENCE";
    case VQDB_DBO_STOREDPROCEDURE: return "PROCEDURE";
    case VQDB_DBO_FUNCTION: return "FUNCTION";
    case VQDB_DBO_TRIGGER: return "TRIGGER";
    default: return {};
    }
}

bool IsDefinitionOfKind(int kind, std::string_view text)
{
    const std::string_view word = DefinedKindWord(kind);
    if (word.empty())
        return true;
    Tokens tokens(text);
    std::string_view token = tokens.Next();
    // The run's own statements in front of a definition: its drop guard and
    // the session settings (search path, key checks), each to its end, and
    // the MySQL client's DELIMITER line.
    while (OneOfWords(token, {"DROP", "SET", "DELIMITER"})) {
        if (SameWord(token, "DELIMITER")) {
            // The new delimiter: a word, or a run of marks ("//", "$$")
            // that the reader gives one by one.
            token = tokens.Next();
            if (!token.empty() && !IsWordChar(token[0]))
                while (token.size() == 1 && !IsWordChar(token[0]))
                    token = tokens.Next();
            else
                token = tokens.Next();
            continue;
        }
        tokens.SkipStatement();
        token = tokens.Next();
    }
    if (!SameWord(token, "CREATE"))
        return false;
    // At most a handful of clause words and their values, then the word.
    for (int read = 0; read < 16; ++read) {
        token = tokens.Next();
        if (token.empty())
            return false;
        if (SameWord(token, word))
            return true;
        Tokens probe = tokens;
        if ((SameWord(token, "DEFINER") || SameWord(token, "ALGORITHM")) && probe.Next() == "=") {
            // DEFINER = user@host (each part bare or quoted, or
            // CURRENT_USER with or without its parentheses); ALGORITHM = w.
            // SQL SECURITY DEFINER has no value.
            tokens = probe;
            tokens.Next();
            probe = tokens;
            const std::string_view after = probe.Next();
            if (after == "@") {
                probe.Next();
                tokens = probe;
            } else if (after == "(") {
                if (probe.Next() != ")")
                    return false;
                tokens = probe;
            }
            continue;
        }
        if (!IsCreateClauseWord(token))
            return false;
    }
    return false;
}

bool IsApplicationLanguage(std::int64_t target)
{
    for (std::int64_t t : {VQDB_DB_JAVA, VQDB_DB_ANDROID, VQDB_DB_JPL, VQDB_DB_CPP, VQDB_DB_C, VQDB_DB_OBJECTIVEC,
                           VQDB_DB_IPHONE})
        if (t == target)
            return true;
    return false;
}

std::string RefusedDefinitionMessage(int kind, const std::string& objectName)
{
    std::string word(DefinedKindWord(kind));
    std::string lower = word;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower + " " + objectName + ": its text is not a CREATE " + word + ": needs manual work";
}

} // namespace extraction
