// Where each string of a MySQL-family statement goes, by the columns of
// the tables the script created before it: a small reading of CREATE
// TABLE, ALTER TABLE, INSERT and REPLACE over the script's tokens.
#include "reading/scripts/StringColumns.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <utility>
#include <strings.h>

namespace reading {

namespace {

bool WordByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '$' || u >= 0x80;
}

bool WordAt(const std::string& s, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    return at + n <= s.size() && strncasecmp(s.data() + at, word, n) == 0 &&
        (at + n == s.size() || !WordByte(s[at + n]));
}

// Whether a string (not a name) opens at `at` in that mode.
bool StringAt(const std::string& s, std::size_t at, const SqlModeQuoting& mode)
{
    return s[at] == '\'' || (s[at] == '"' && !mode.ansiQuotes);
}

struct Token {
    enum Kind { kWord, kString, kName, kPunct } kind = kPunct;
    std::size_t at = 0;
    std::size_t end = 0;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The tokens of the statement from `from`, up to its ";" (excluded) or the
// text's end: words, strings, quoted names and single punctuation, with
// blanks, comments and the marks of a versioned comment ("/*!40101", "*/")
// left out; `end` is the offset of its ";" or the text's end. A line of
// the client's delimiter command before it is left out too.
struct StatementTokens {
    std::vector<Token> tokens;
    std::size_t end = 0;
};

StatementTokens TokensOf(const std::string& s, std::size_t from, const SqlModeQuoting& mode, bool firstWordOnly)
{
    StatementTokens read;
    const std::size_t n = s.size();
    std::size_t at = from;
    while (at < n) {
        const char c = s[at];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++at;
            continue;
        }
        if (const std::size_t comment = CommentEnd(s, at); comment != at) {
            at = comment;
            continue;
        }
        if (s.compare(at, 3, "/*!") == 0) {
            at += 3;
            while (at < n && std::isdigit(static_cast<unsigned char>(s[at])) != 0)
                ++at;
            continue;
        }
        if (s.compare(at, 2, "*/") == 0) {
            at += 2;
            continue;
        }
        if (c == ';')
            break;
        Token token;
        token.at = at;
        if (c == '\'' || c == '"' || c == '`') {
            token.end = QuotedEnd(s, at, mode);
            token.kind = StringAt(s, at, mode) ? Token::kString : Token::kName;
        } else if (WordByte(c)) {
            token.end = at;
            while (token.end < n && WordByte(s[token.end]))
                ++token.end;
            token.kind = Token::kWord;
            if (read.tokens.empty() && WordAt(s, at, "delimiter")) {
                // The client's command, to its line's end.
                const std::size_t line = s.find('\n', at);
                at = line == std::string::npos ? n : line;
                continue;
            }
        } else {
            token.end = at + 1;
        }
        at = token.end;
        read.tokens.push_back(token);
        if (firstWordOnly && read.tokens.size() == 2)
            break;
    }
    read.end = std::min(at, n);
    return read;
}

// The reading of one statement: where each of its strings goes, by the
// offset of its opening quote, and the tables it creates, alters or drops.
class StatementReader {
public:
    StatementReader(const std::string& s, const std::vector<Token>& tokens, ScriptTables& tables,
                    const StringGoes& otherwise)
        : m_s(s), m_t(tokens), m_tables(tables)
    {
        // A string of a statement of another kind (a SELECT, an UPDATE, a
        // SET of a variable) goes where the script's types say.
        Mark(0, m_t.size(), otherwise);
    }

    std::map<std::size_t, StringGoes> Read()
    {
        if (Word(0, "insert") || Word(0, "replace"))
            ReadInsert();
        else if (Word(0, "create"))
            ReadCreate();
        else if (Word(0, "alter"))
            ReadAlter();
        else if (Word(0, "drop"))
            ReadDrop();
        else if (Word(0, "rename"))
            ReadRename();
        return std::move(m_strings);
    }

private:
    bool Word(std::size_t p, const char* word) const
    {
        return p < m_t.size() && m_t[p].kind == Token::kWord && WordAt(m_s, m_t[p].at, word) &&
            m_t[p].end - m_t[p].at == std::strlen(word);
    }
    bool Punct(std::size_t p, char c) const { return p < m_t.size() && m_t[p].kind == Token::kPunct && m_s[m_t[p].at] == c; }
    bool IsName(std::size_t p) const { return p < m_t.size() && (m_t[p].kind == Token::kWord || m_t[p].kind == Token::kName); }

    // The name a word or a quoted name stands for.
    std::string NameAt(std::size_t p) const
    {
        const Token& t = m_t[p];
        if (t.kind == Token::kWord)
            return m_s.substr(t.at, t.end - t.at);
        std::string name;
        for (std::size_t at = t.at + 1; at + 1 < t.end; ++at) {
            name += m_s[at];
            if (m_s[at] == m_s[t.at])
                ++at;
        }
        return name;
    }

    // The character set or collation named at p, by a word, a quoted name
    // or a string, in lower case; empty where none is named there.
    std::string SetNameAt(std::size_t p) const
    {
        return IsName(p) || (p < m_t.size() && m_t[p].kind == Token::kString) ? Lower(NameAt(p)) : std::string();
    }

    // A table's name ([db.]name) at p: its own name, and p past it; empty
    // where none stands there.
    std::string TableAt(std::size_t& p) const
    {
        if (!IsName(p))
            return {};
        std::string name = NameAt(p++);
        while (Punct(p, '.') && IsName(p + 1)) {
            name = NameAt(p + 1);
            p += 2;
        }
        return name;
    }

    // One past the ")" closing the "(" at p (or the end).
    std::size_t Closing(std::size_t p) const
    {
        int depth = 0;
        for (; p < m_t.size(); ++p) {
            if (Punct(p, '('))
                ++depth;
            else if (Punct(p, ')') && --depth == 0)
                return p + 1;
        }
        return p;
    }

    // The end of the part from p at depth 0: its "," or the ")" that closes
    // what it stands in, or a word of `stops` at depth 0, or the end.
    std::size_t PartEnd(std::size_t p, const char* stop = nullptr) const
    {
        while (p < m_t.size() && !Punct(p, ',') && !Punct(p, ')') && !(stop != nullptr && Word(p, stop)))
            p = Punct(p, '(') ? Closing(p) : p + 1;
        return p;
    }

    void Mark(std::size_t from, std::size_t to, const StringGoes& goes)
    {
        for (std::size_t p = from; p < to && p < m_t.size(); ++p)
            if (m_t[p].kind == Token::kString)
                m_strings[m_t[p].at] = goes;
    }

    // A value [from, to) of a column that goes `goes`: where it is strings
    // only (one, or several one value to the server), they go so.
    void MarkValue(std::size_t from, std::size_t to, const StringGoes& goes)
    {
        bool strings = from < to;
        for (std::size_t p = from; p < to; ++p)
            strings = strings && m_t[p].kind == Token::kString;
        Mark(from, to, strings ? goes : StringGoes{ColumnKind::kUntold, "it is part of an expression"});
    }

    static const TableColumn* ColumnNamed(const std::vector<TableColumn>& columns, const std::string& name)
    {
        const std::string lower = Lower(name);
        for (const TableColumn& column : columns)
            if (column.name == lower)
                return &column;
        return nullptr;
    }

    // col = value, ... from p to a word ON or the end.
    void MarkAssignments(std::size_t p, const std::vector<TableColumn>& columns)
    {
        while (p < m_t.size()) {
            const std::size_t end = PartEnd(p, "on");
            std::size_t name = p;
            std::string column;
            if (IsName(name)) {
                column = NameAt(name++);
                while (Punct(name, '.') && IsName(name + 1)) {
                    column = NameAt(name + 1);
                    name += 2;
                }
            }
            const TableColumn* found = column.empty() ? nullptr : ColumnNamed(columns, column);
            if (found != nullptr && Punct(name, '='))
                MarkValue(name + 1, end, found->goes);
            else
                Mark(p, end, StringGoes{ColumnKind::kUntold, "it is set to a column its table's CREATE TABLE does not hold"});
            if (!Punct(end, ','))
                return;
            p = end + 1;
        }
    }

    void ReadInsert()
    {
        std::size_t p = 1;
        while (Word(p, "low_priority") || Word(p, "delayed") || Word(p, "high_priority") || Word(p, "ignore"))
            ++p;
        if (Word(p, "into"))
            ++p;
        const std::string table = TableAt(p);
        const auto found = m_tables.find(table);
        if (table.empty() || found == m_tables.end()) {
            Mark(0, m_t.size(), StringGoes{ColumnKind::kUntold, "its table is not created in the script"});
            return;
        }
        const std::vector<TableColumn>& all = found->second.columns;
        if (Word(p, "partition") && Punct(p + 1, '('))
            p = Closing(p + 1);
        std::vector<const TableColumn*> columns;
        bool mapped = true;
        if (Punct(p, '(') && !Word(p + 1, "select") && !Word(p + 1, "with")) {
            const std::size_t close = Closing(p);
            for (std::size_t q = p + 1; q + 1 < close; q += 2) {
                const TableColumn* column = IsName(q) ? ColumnNamed(all, NameAt(q)) : nullptr;
                mapped = mapped && column != nullptr && (Punct(q + 1, ',') || q + 2 == close);
                columns.push_back(column);
            }
            p = close;
        } else {
            for (const TableColumn& column : all)
                columns.push_back(&column);
        }
        if (!mapped) {
            Mark(0, m_t.size(), StringGoes{ColumnKind::kUntold, "its column list names a column its table's CREATE TABLE does not hold"});
            return;
        }
        Mark(0, m_t.size(),
             Word(p, "select") || Word(p, "with") || Punct(p, '(')
                 ? StringGoes{ColumnKind::kUntold, "its rows come from a SELECT"}
                 : StringGoes{ColumnKind::kUntold, "it is no value of a column of its INSERT"});
        if (Word(p, "set")) {
            MarkAssignments(p + 1, all);
        } else if (Word(p, "values") || Word(p, "value")) {
            ++p;
            while (Punct(p, '(')) {
                const std::size_t close = Closing(p);
                std::vector<std::pair<std::size_t, std::size_t>> values;
                for (std::size_t q = p + 1; q < close;) {
                    const std::size_t end = PartEnd(q);
                    values.emplace_back(q, end);
                    q = end + 1;
                }
                if (values.size() == columns.size()) {
                    for (std::size_t k = 0; k < values.size(); ++k)
                        MarkValue(values[k].first, values[k].second, columns[k]->goes);
                } else {
                    Mark(p, close, StringGoes{ColumnKind::kUntold, "a row of it holds another count of values than its columns"});
                }
                p = close;
                if (!Punct(p, ','))
                    break;
                ++p;
            }
        } else {
            return;
        }
        while (p < m_t.size() && !(Word(p, "on") && Word(p + 1, "duplicate") && Word(p + 2, "key") && Word(p + 3, "update")))
            p = Punct(p, '(') ? Closing(p) : p + 1;
        if (p < m_t.size())
            MarkAssignments(p + 4, all);
    }

    // The column defined from p to end (its name, type and attributes):
    // where its strings go, its DEFAULT's as the column's.
    TableColumn ReadColumn(std::size_t p, std::size_t end, bool binaryTable)
    {
        TableColumn column;
        column.name = Lower(NameAt(p));
        std::size_t type = p + 1;
        std::string word = type < end && m_t[type].kind == Token::kWord ? Lower(NameAt(type)) : std::string();
        if (word == "long" && Word(type + 1, "varbinary"))
            word = "varbinary";
        // A column's own set (CHARACTER SET x, CHARSET x, ASCII, UNICODE),
        // and the attributes that make a text type binary: a set or a
        // collation named binary (by a word, a quoted name or a string, as
        // the server takes it), BYTE (CHAR(4) BYTE is BINARY(4)).
        // NATIONAL, NCHAR and NVARCHAR are of the server's utf8mb3, in a
        // table of a binary default too (tried on the 10.11 server).
        bool ownSet = word == "national" || word == "nchar" || word == "nvarchar";
        bool binarySet = false;
        for (std::size_t q = type + 1; q < end; q = Punct(q, '(') ? Closing(q) : q + 1) {
            const bool set = (Word(q, "character") && Word(q + 1, "set")) || Word(q, "charset");
            if (set) {
                const std::size_t named = Word(q, "charset") ? q + 1 : q + 2;
                ownSet = true;
                binarySet = SetNameAt(named) == "binary";
            } else if (Word(q, "collate")) {
                binarySet = binarySet || SetNameAt(q + 1) == "binary";
            } else if (Word(q, "byte")) {
                binarySet = true;
            } else if (Word(q, "ascii") || Word(q, "unicode")) {
                ownSet = true;
            }
        }
        static const char* const bytes[] = {"binary", "varbinary", "tinyblob", "blob", "mediumblob", "longblob"};
        static const char* const untold[] = {"bit", "geometry", "point", "linestring", "polygon", "multipoint",
                                             "multilinestring", "multipolygon", "geometrycollection"};
        static const char* const texts[] = {"char", "varchar", "tinytext", "text", "mediumtext", "longtext",
                                            "enum", "set", "national", "nchar", "nvarchar", "character", "long"};
        const auto among = [&](const auto& words) {
            return std::any_of(std::begin(words), std::end(words), [&](const char* w) { return word == w; });
        };
        if (among(bytes) || binarySet || (binaryTable && !ownSet && among(texts)))
            column.goes = {ColumnKind::kBytes, nullptr};
        else if (word.empty() || among(untold))
            column.goes = {ColumnKind::kUntold, "its column is of BIT or a spatial type"};
        else
            column.goes = {ColumnKind::kText, nullptr};
        // ENUM and SET values, and a COMMENT, are text; a DEFAULT is the
        // column's value; a string of a CHECK or a generated column's
        // expression is left untold.
        std::size_t attributes = type + 1;
        if (Punct(attributes, '(')) {
            Mark(attributes, Closing(attributes), {ColumnKind::kText, nullptr});
            attributes = Closing(attributes);
        }
        for (std::size_t q = attributes; q < end; ++q) {
            if (m_t[q].kind != Token::kString)
                continue;
            if (Word(q - 1, "default"))
                Mark(q, q + 1, column.goes);
            else if (Word(q - 1, "comment"))
                Mark(q, q + 1, {ColumnKind::kText, nullptr});
            else
                Mark(q, q + 1, {ColumnKind::kUntold, "it is part of an expression"});
        }
        return column;
    }

    static bool KeyWord(const std::string& word)
    {
        static const char* const keys[] = {"primary", "key", "index", "unique", "constraint", "foreign",
                                           "fulltext", "spatial", "check", "period", "system"};
        return std::any_of(std::begin(keys), std::end(keys), [&](const char* k) { return word == k; });
    }

    void ReadCreate()
    {
        std::size_t p = 1;
        const bool replaces = Word(p, "or") && Word(p + 1, "replace");
        if (replaces)
            p += 2;
        const bool temporary = Word(p, "temporary");
        if (temporary)
            ++p;
        if (!Word(p, "table"))
            return;
        ++p;
        const bool ifNotExists = Word(p, "if") && Word(p + 1, "not") && Word(p + 2, "exists");
        if (ifNotExists)
            p += 3;
        const std::string table = TableAt(p);
        if (table.empty())
            return;
        // The server keeps a table the script created before where the
        // statement says IF NOT EXISTS, and refuses a CREATE TABLE of it
        // otherwise (but a TEMPORARY one, which stands in front of it): the
        // columns stay, or cannot be told.
        const auto known = m_tables.find(table);
        if (known != m_tables.end() && !replaces && !temporary) {
            if (!ifNotExists)
                m_tables.erase(known);
            return;
        }
        m_tables.erase(table);
        if (Word(p, "like") || (Punct(p, '(') && Word(p + 1, "like"))) {
            std::size_t q = Word(p, "like") ? p + 1 : p + 2;
            const auto like = m_tables.find(TableAt(q));
            if (like != m_tables.end()) {
                const ScriptTable copied = like->second;
                m_tables[table] = copied;
            }
            return;
        }
        if (!Punct(p, '(') || Word(p + 1, "select"))
            return;
        const std::size_t close = Closing(p);
        // The table's options: a string of them is text (COMMENT, a
        // partition's values); one of a SELECT the table takes its rows
        // from is untold, and so are its columns.
        bool binaryTable = false;
        for (std::size_t q = close; q < m_t.size(); ++q) {
            if (Word(q, "select"))
                return;
            const bool set = (Word(q, "character") && Word(q + 1, "set")) || Word(q, "charset");
            if (set || Word(q, "collate")) {
                std::size_t named = set && !Word(q, "charset") ? q + 2 : q + 1;
                if (Punct(named, '='))
                    ++named;
                // A collation named binary is of the set binary.
                if (set || SetNameAt(named) == "binary")
                    binaryTable = SetNameAt(named) == "binary";
            }
        }
        Mark(close, m_t.size(), {ColumnKind::kText, nullptr});
        std::vector<TableColumn> columns;
        for (std::size_t q = p + 1; q < close;) {
            const std::size_t end = std::min(PartEnd(q), close - 1);
            if (IsName(q) && !(m_t[q].kind == Token::kWord && KeyWord(Lower(NameAt(q)))))
                columns.push_back(ReadColumn(q, end, binaryTable));
            else
                Mark(q, end, {ColumnKind::kUntold, "it is part of an expression"});
            q = end + 1;
        }
        m_tables[table] = ScriptTable{std::move(columns), binaryTable};
    }

    void ReadAlter()
    {
        std::size_t p = 1;
        while (Word(p, "online") || Word(p, "ignore"))
            ++p;
        if (!Word(p, "table"))
            return;
        ++p;
        if (Word(p, "if") && Word(p + 1, "exists"))
            p += 2;
        const std::string table = TableAt(p);
        const auto found = m_tables.find(table);
        if (found == m_tables.end())
            return;
        std::vector<TableColumn> columns = found->second.columns;
        const bool binaryTable = found->second.binaryDefault;
        if (Word(p, "wait") && p + 1 < m_t.size())
            p += 2;
        else if (Word(p, "nowait"))
            ++p;
        // Each change, apart by ",": a column added (at its place), a
        // column dropped, or one that changes no column; any other (MODIFY,
        // CHANGE, CONVERT TO, ADD of several) leaves the table's columns
        // untold.
        static const char* const keep[] = {"disable", "enable", "engine", "auto_increment", "comment", "lock",
                                           "algorithm", "force", "order", "row_format", "key_block_size"};
        bool told = true;
        while (told && p < m_t.size()) {
            const std::size_t end = PartEnd(p);
            const std::string word = m_t[p].kind == Token::kWord ? Lower(NameAt(p)) : std::string();
            if (word == "add") {
                std::size_t q = p + 1;
                if (Word(q, "column"))
                    ++q;
                else if (q < end && m_t[q].kind == Token::kWord && (KeyWord(Lower(NameAt(q))) || Word(q, "partition")))
                    q = end;
                if (Word(q, "if") && Word(q + 1, "not") && Word(q + 2, "exists"))
                    q += 3;
                if (q < end && IsName(q)) {
                    std::size_t defEnd = end;
                    std::size_t place = columns.size();
                    if (defEnd > q + 1 && Word(defEnd - 1, "first")) {
                        place = 0;
                        --defEnd;
                    } else if (defEnd > q + 2 && Word(defEnd - 2, "after") && IsName(defEnd - 1)) {
                        const std::string after = Lower(NameAt(defEnd - 1));
                        const auto at = std::find_if(columns.begin(), columns.end(),
                                                     [&](const TableColumn& c) { return c.name == after; });
                        told = at != columns.end();
                        place = static_cast<std::size_t>(at - columns.begin()) + 1;
                        defEnd -= 2;
                    }
                    if (told)
                        columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(place),
                                       ReadColumn(q, defEnd, binaryTable));
                } else if (q != end) {
                    told = false;
                }
            } else if (word == "drop") {
                std::size_t q = p + 1;
                if (Word(q, "column"))
                    ++q;
                else if (q < end && m_t[q].kind == Token::kWord && (KeyWord(Lower(NameAt(q))) || Word(q, "partition")))
                    q = end;
                if (Word(q, "if") && Word(q + 1, "exists"))
                    q += 2;
                if (q + 1 == end && IsName(q)) {
                    const std::string dropped = Lower(NameAt(q));
                    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                                 [&](const TableColumn& c) { return c.name == dropped; }),
                                  columns.end());
                } else if (q != end) {
                    told = false;
                }
            } else if (!std::any_of(std::begin(keep), std::end(keep), [&](const char* k) { return word == k; })) {
                told = false;
            }
            if (!Punct(end, ','))
                break;
            p = end + 1;
        }
        if (told)
            found->second.columns = std::move(columns);
        else
            m_tables.erase(found);
    }

    void ReadDrop()
    {
        std::size_t p = 1;
        if (Word(p, "temporary"))
            ++p;
        if (!Word(p, "table") && !Word(p, "tables"))
            return;
        ++p;
        if (Word(p, "if") && Word(p + 1, "exists"))
            p += 2;
        for (;;) {
            const std::string table = TableAt(p);
            if (table.empty())
                return;
            m_tables.erase(table);
            if (!Punct(p, ','))
                return;
            ++p;
        }
    }

    void ReadRename()
    {
        if (!Word(1, "table") && !Word(1, "tables"))
            return;
        std::size_t p = 2;
        for (;;) {
            const std::string from = TableAt(p);
            if (from.empty() || !Word(p, "to"))
                return;
            ++p;
            const std::string to = TableAt(p);
            if (to.empty())
                return;
            const auto found = m_tables.find(from);
            m_tables.erase(to);
            if (found != m_tables.end()) {
                ScriptTable moved = std::move(found->second);
                m_tables.erase(found);
                m_tables[to] = std::move(moved);
            }
            if (!Punct(p, ','))
                return;
            ++p;
        }
    }

    const std::string& m_s;
    const std::vector<Token>& m_t;
    ScriptTables& m_tables;
    std::map<std::size_t, StringGoes> m_strings;
};

} // namespace

std::map<std::size_t, StringGoes> StringsOfStatement(const std::string& s, std::size_t from, const SqlModeQuoting& mode,
                                                     ScriptTables& tables, const StringGoes& otherwise)
{
    const StatementTokens read = TokensOf(s, from, mode, false);
    return StatementReader(s, read.tokens, tables, otherwise).Read();
}

bool MayChangeTables(const std::string& s, std::size_t from, const SqlModeQuoting& mode)
{
    const StatementTokens head = TokensOf(s, from, mode, true);
    static const char* const changes[] = {"create", "alter", "drop", "rename"};
    return !head.tokens.empty() && head.tokens[0].kind == Token::kWord &&
        std::any_of(std::begin(changes), std::end(changes), [&](const char* word) { return WordAt(s, head.tokens[0].at, word); });
}

} // namespace reading
