#include "table/checks/SqliteChecks.h"

#include <cctype>
#include <cstddef>
#include <set>

namespace VQDBTable {

namespace {

enum class Kind { Word, Quoted, String, Punct, Comment };

struct Token {
    Kind kind;
    std::size_t begin, end;  // the token's bytes in the text, quotes and comment marks included
};

bool WordByte(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
}

// The text's tokens as SQLite's tokenizer cuts them. A quoted name, literal
// or comment left open runs to the end of the text.
std::vector<Token> Tokens(const std::string& text)
{
    std::vector<Token> tokens;
    const std::size_t n = text.size();
    std::size_t at = 0;
    // The end of a quoted run that opened at `at` and closes with `close`,
    // a doubled close standing for itself (none for a bracket).
    auto quoted = [&](char close, bool doubles) {
        std::size_t i = at + 1;
        while (i < n) {
            if (text[i] == close) {
                if (doubles && i + 1 < n && text[i + 1] == close) {
                    i += 2;
                    continue;
                }
                return i + 1;
            }
            ++i;
        }
        return n;
    };
    while (at < n) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c)) {
            ++at;
            continue;
        }
        Token t{Kind::Punct, at, at + 1};
        if (c == '-' && at + 1 < n && text[at + 1] == '-') {
            const std::size_t line = text.find('\n', at);
            t = {Kind::Comment, at, line == std::string::npos ? n : line};
        } else if (c == '/' && at + 1 < n && text[at + 1] == '*') {
            const std::size_t close = text.find("*/", at + 2);
            t = {Kind::Comment, at, close == std::string::npos ? n : close + 2};
        } else if (c == '\'') {
            t = {Kind::String, at, quoted('\'', true)};
        } else if (c == '"') {
            t = {Kind::Quoted, at, quoted('"', true)};
        } else if (c == '`') {
            t = {Kind::Quoted, at, quoted('`', true)};
        } else if (c == '[') {
            t = {Kind::Quoted, at, quoted(']', false)};
        } else if (WordByte(c)) {
            std::size_t i = at;
            while (i < n && WordByte(static_cast<unsigned char>(text[i])))
                ++i;
            t = {Kind::Word, at, i};
        }
        tokens.push_back(t);
        at = t.end;
    }
    return tokens;
}

bool IsWord(const std::string& text, const Token& t, const char* word)
{
    if (t.kind != Kind::Word)
        return false;
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i)
        if (t.begin + i >= t.end ||
            std::toupper(static_cast<unsigned char>(text[t.begin + i])) != static_cast<unsigned char>(word[i]))
            return false;
    return t.begin + i == t.end;
}

bool IsPunct(const std::string& text, const Token& t, char c)
{
    return t.kind == Kind::Punct && text[t.begin] == c;
}

// A name as SQLite reads it: the quotes off, a doubled quote one.
std::string Unquoted(const std::string& text, const Token& t)
{
    const std::string raw = text.substr(t.begin, t.end - t.begin);
    if (t.kind == Kind::Word || raw.empty())
        return raw;
    const char open = raw.front();
    const char close = open == '[' ? ']' : open;
    std::string name;
    const std::size_t last = raw.size() > 1 && raw.back() == close ? raw.size() - 1 : raw.size();
    for (std::size_t i = 1; i < last; ++i) {
        name += raw[i];
        if (open != '[' && raw[i] == close && i + 1 < last && raw[i + 1] == close)
            ++i;
    }
    return name;
}

// The text between two tokens (the first's start to the last's end), each
// comment in it one blank.
std::string Span(const std::string& text, const std::vector<Token>& tokens, std::size_t first, std::size_t last)
{
    std::string out;
    std::size_t copied = tokens[first].begin;
    for (std::size_t i = first; i <= last; ++i) {
        if (tokens[i].kind != Kind::Comment)
            continue;
        out.append(text, copied, tokens[i].begin - copied);
        out += ' ';
        copied = tokens[i].end;
    }
    out.append(text, copied, tokens[last].end - copied);
    const std::size_t start = out.find_first_not_of(" \t\r\n");
    const std::size_t end = out.find_last_not_of(" \t\r\n");
    return start == std::string::npos ? std::string() : out.substr(start, end - start + 1);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The definitions of a CREATE TABLE's list, each the indexes of its
// significant tokens (comments left out), between the commas of depth 1.
// None for a table made of a query (AS before the list) or a list that
// does not close.
std::vector<std::vector<std::size_t>> Definitions(const std::string& createTable, const std::vector<Token>& all)
{
    // Comments stay among the tokens only for the expressions' text.
    std::vector<std::size_t> significant;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].kind != Kind::Comment)
            significant.push_back(i);
    // The definition list opens at the first parenthesis; an AS before it
    // is a table made of a query, which has no constraints.
    std::size_t open = 0;
    for (; open < significant.size(); ++open) {
        const Token& t = all[significant[open]];
        if (IsWord(createTable, t, "AS"))
            return {};
        if (IsPunct(createTable, t, '('))
            break;
    }
    if (open == significant.size())
        return {};
    // The definitions: runs of significant tokens between commas of depth 1.
    std::vector<std::vector<std::size_t>> definitions(1);
    int depth = 1;
    bool closed = false;
    for (std::size_t k = open + 1; k < significant.size() && !closed; ++k) {
        const Token& t = all[significant[k]];
        if (IsPunct(createTable, t, '('))
            ++depth;
        else if (IsPunct(createTable, t, ')') && --depth == 0) {
            closed = true;
            break;
        } else if (depth == 1 && IsPunct(createTable, t, ',')) {
            definitions.emplace_back();
            continue;
        }
        definitions.back().push_back(significant[k]);
    }
    if (!closed)
        return {};
    return definitions;
}

// Whether a definition is a table constraint rather than a column.
bool TableConstraint(const std::string& createTable, const Token& head)
{
    return IsWord(createTable, head, "CONSTRAINT") || IsWord(createTable, head, "CHECK") ||
           IsWord(createTable, head, "PRIMARY") || IsWord(createTable, head, "UNIQUE") ||
           IsWord(createTable, head, "FOREIGN");
}

// Visits the tokens of a definition outside its parentheses, from its
// token `first` on: each(k) gets the place in d of one such token and gives
// back the place of the last token it has read (k, or further on when it
// read ahead, past parentheses too).
template <class Each>
void AtDefinitionLevel(const std::string& text, const std::vector<Token>& all, const std::vector<std::size_t>& d,
                       std::size_t first, Each each)
{
    int inner = 0;
    for (std::size_t k = first; k < d.size(); ++k) {
        const Token& t = all[d[k]];
        if (IsPunct(text, t, '('))
            ++inner;
        else if (IsPunct(text, t, ')'))
            --inner;
        else if (inner == 0)
            k = each(k);
    }
}

} // namespace

std::vector<SqliteCheck> SqliteChecksOf(const std::string& createTable)
{
    const std::vector<Token> all = Tokens(createTable);
    const std::vector<std::vector<std::size_t>> definitions = Definitions(createTable, all);

    std::vector<SqliteCheck> checks;
    for (const std::vector<std::size_t>& d : definitions) {
        if (d.empty())
            continue;
        const Token& head = all[d.front()];
        const bool tableConstraint = TableConstraint(createTable, head);
        const std::string column = tableConstraint ? std::string() : Unquoted(createTable, head);
        std::string pending;
        AtDefinitionLevel(createTable, all, d, tableConstraint ? 0 : 1, [&](std::size_t k) {
            const Token& t = all[d[k]];
            if (t.kind != Kind::Word)
                return k;
            if (IsWord(createTable, t, "CONSTRAINT") && k + 1 < d.size()) {
                pending = Unquoted(createTable, all[d[k + 1]]);
                return k + 1;
            }
            if (!IsWord(createTable, t, "CHECK")) {
                // The name belonged to this constraint.
                pending.clear();
                return k;
            }
            if (k + 1 >= d.size() || !IsPunct(createTable, all[d[k + 1]], '('))
                return k;
            // The expression runs to the parenthesis that closes CHECK's.
            std::size_t end = k + 2;
            for (int level = 1; end < d.size(); ++end) {
                if (IsPunct(createTable, all[d[end]], '('))
                    ++level;
                else if (IsPunct(createTable, all[d[end]], ')') && --level == 0)
                    break;
            }
            if (end < d.size() && end != k + 2)
                // Comments between the parentheses count as blanks too.
                checks.push_back({pending, Span(createTable, all, d[k + 1] + 1, d[end] - 1), column});
            pending.clear();
            return end;
        });
    }
    return checks;
}

std::vector<SqliteCheck> NamedApart(std::vector<SqliteCheck> checks, const std::string& table)
{
    std::set<std::string> taken;
    std::vector<bool> keeps(checks.size(), false);
    // A declared name stays with the first check that declares it.
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (!checks[i].name.empty() && taken.insert(Lower(checks[i].name)).second)
            keeps[i] = true;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (keeps[i])
            continue;
        std::string base = checks[i].name;
        if (base.empty())
            base = table + "_" + (checks[i].column.empty() ? std::string() : checks[i].column + "_") + "check";
        std::string name = base;
        for (int number = 1; taken.count(Lower(name)) != 0; ++number)
            name = base + std::to_string(number);
        taken.insert(Lower(name));
        checks[i].name = name;
    }
    return checks;
}

std::vector<SqliteCollation> SqliteCollationsOf(const std::string& createTable)
{
    const std::vector<Token> all = Tokens(createTable);
    std::vector<SqliteCollation> collations;
    for (const std::vector<std::size_t>& d : Definitions(createTable, all)) {
        if (d.empty() || TableConstraint(createTable, all[d.front()]))
            continue;
        std::string collation;
        AtDefinitionLevel(createTable, all, d, 1, [&](std::size_t k) {
            if (IsWord(createTable, all[d[k]], "COLLATE") && k + 1 < d.size() &&
                all[d[k + 1]].kind != Kind::Punct && all[d[k + 1]].kind != Kind::Comment)
                collation = Unquoted(createTable, all[d[++k]]);
            return k;
        });
        if (!collation.empty())
            collations.push_back({Unquoted(createTable, all[d.front()]), collation});
    }
    return collations;
}

std::vector<SqliteGenerated> SqliteGeneratedOf(const std::string& createTable)
{
    const std::vector<Token> all = Tokens(createTable);
    std::vector<SqliteGenerated> generated;
    for (const std::vector<std::size_t>& d : Definitions(createTable, all)) {
        if (d.empty() || TableConstraint(createTable, all[d.front()]))
            continue;
        AtDefinitionLevel(createTable, all, d, 1, [&](std::size_t k) {
            if (!IsWord(createTable, all[d[k]], "AS") || k + 1 >= d.size() ||
                !IsPunct(createTable, all[d[k + 1]], '('))
                return k;
            std::size_t end = k + 2;
            for (int level = 1; end < d.size(); ++end) {
                if (IsPunct(createTable, all[d[end]], '('))
                    ++level;
                else if (IsPunct(createTable, all[d[end]], ')') && --level == 0)
                    break;
            }
            if (end >= d.size() || end == k + 2)
                return end;
            const bool stored = end + 1 < d.size() && IsWord(createTable, all[d[end + 1]], "STORED");
            generated.push_back({Unquoted(createTable, all[d.front()]),
                                 Span(createTable, all, d[k + 1] + 1, d[end] - 1), stored});
            return end;
        });
    }
    return generated;
}

std::vector<SqliteForeignKey> SqliteDeferredKeysOf(const std::string& createTable)
{
    const std::vector<Token> all = Tokens(createTable);
    std::vector<SqliteForeignKey> keys;
    for (const std::vector<std::size_t>& d : Definitions(createTable, all)) {
        if (d.empty())
            continue;
        const bool tableConstraint = TableConstraint(createTable, all[d.front()]);
        std::vector<std::string> columns;
        if (!tableConstraint)
            columns.push_back(Unquoted(createTable, all[d.front()]));
        // The key being read: its columns and table, once REFERENCES named it.
        SqliteForeignKey key;
        bool open = false;
        AtDefinitionLevel(createTable, all, d, tableConstraint ? 0 : 1, [&](std::size_t k) {
            const Token& t = all[d[k]];
            if (t.kind == Kind::Punct)
                return k;
            if (tableConstraint && IsWord(createTable, t, "FOREIGN") && k + 2 < d.size() &&
                IsWord(createTable, all[d[k + 1]], "KEY") && IsPunct(createTable, all[d[k + 2]], '(')) {
                columns.clear();
                std::size_t c = k + 3;
                for (; c < d.size() && !IsPunct(createTable, all[d[c]], ')'); ++c)
                    if (!IsPunct(createTable, all[d[c]], ','))
                        columns.push_back(Unquoted(createTable, all[d[c]]));
                return c;
            }
            if (IsWord(createTable, t, "REFERENCES") && k + 1 < d.size()) {
                std::size_t name = k + 1;
                // A schema-qualified table: its last name.
                while (name + 2 < d.size() && IsPunct(createTable, all[d[name + 1]], '.'))
                    name += 2;
                key = {columns, Unquoted(createTable, all[d[name]])};
                open = true;
                return name;
            }
            if (open && IsWord(createTable, t, "DEFERRABLE") && k + 2 < d.size() &&
                IsWord(createTable, all[d[k + 1]], "INITIALLY") && IsWord(createTable, all[d[k + 2]], "DEFERRED") &&
                !(k > 0 && IsWord(createTable, all[d[k - 1]], "NOT"))) {
                keys.push_back(key);
                open = false;
                return k + 2;
            }
            return k;
        });
    }
    return keys;
}

std::string SqliteIndexWhereOf(const std::string& createIndex)
{
    const std::vector<Token> all = Tokens(createIndex);
    std::size_t k = 0;
    while (k < all.size() && !IsPunct(createIndex, all[k], '('))
        ++k;
    for (int depth = 0; k < all.size(); ++k) {
        if (IsPunct(createIndex, all[k], '('))
            ++depth;
        else if (IsPunct(createIndex, all[k], ')') && --depth == 0)
            break;
    }
    for (++k; k < all.size() && all[k].kind == Kind::Comment; ++k) {
    }
    if (k + 1 >= all.size() || !IsWord(createIndex, all[k], "WHERE"))
        return {};
    std::size_t last = all.size() - 1;
    while (last > k && (all[last].kind == Kind::Comment || IsPunct(createIndex, all[last], ';')))
        --last;
    return last > k ? Span(createIndex, all, k + 1, last) : std::string();
}

} // namespace VQDBTable
