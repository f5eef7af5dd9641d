// The statements a script's client sends, tallied by their kind, for the
// kinds a conversion keeps: an INSERT stays an INSERT (a REPLACE is one
// too: the conversion writes one for the other), a DELETE a DELETE, a DROP
// a DROP, and so on, where the conversion may write one statement of the
// source as several of other kinds (a CREATE TABLE with its comments,
// indexes and triggers). The harness of whole conversions holds the
// written script to no more of each kept kind than the source's client
// sends (a statement that arrives where the client never sends it), and
// the source to no more of each than the written script holds, as
// statements or as words of its notes (a statement lost without a word),
// so that an extra statement of one kind can no longer hide a lost one of
// another in the totals (ClientSends.h).
#pragma once

#include "ClientSends.h"
#include "texthelpers/ScriptStatements.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzkinds {

// The kinds kept, by the first word of a statement.
inline constexpr std::array<std::string_view, 7> kKeptKinds = {"INSERT", "UPDATE",   "DELETE", "DROP",
                                                                "TRUNCATE", "GRANT", "REVOKE"};

// Each kind twice: each text the client sends by its first word (`sent`),
// and each statement of such a text (`run`), which differ for a text of
// the mysql client sent under another delimiter than ";", which the server
// runs as several statements where the conversion may write one.
struct Kinds {
    std::array<std::size_t, kKeptKinds.size()> sent{};
    std::array<std::size_t, kKeptKinds.size()> run{};
    // The COPY heads and psql's \copy commands among them, whose rows the
    // MySQL family receives as INSERTs.
    std::size_t copies = 0;
    // Each kept kind with the table it names ("2 keepme": a DELETE FROM
    // keepme), where its name is one the conversion writes back as it
    // reads it (ObjectOf): a DELETE of one table arriving in place of the
    // source's DELETE of another leaves every count of the kinds as it was.
    std::vector<std::string> objects;
    // The tables of those COPY heads and \copy commands, as an INSERT's
    // ("0 t"), whose rows may arrive as INSERTs.
    std::vector<std::string> copied;
};

// The kept kind `word` names (a REPLACE is an INSERT), or npos.
inline std::size_t KindOfWord(std::string_view word)
{
    if (word.size() == 7 && strncasecmp(word.data(), "REPLACE", 7) == 0)
        return 0;
    for (std::size_t k = 0; k < kKeptKinds.size(); ++k)
        if (word.size() == kKeptKinds[k].size() && strncasecmp(word.data(), kKeptKinds[k].data(), word.size()) == 0)
            return k;
    return std::string_view::npos;
}

// The first word of a statement's text, past blanks, comments ("--", "#"
// in the MySQL family, "/* */") and the opening of a versioned comment
// ("/*!50003", "/*M!100000"), whose text the server reads.
inline std::string_view FirstWord(std::string_view t, VQDB::ScriptDialect dialect)
{
    std::size_t i = 0;
    while (i < t.size()) {
        if (VQDB::IsScriptBlank(t[i])) {
            ++i;
        } else if (t.compare(i, 2, "--") == 0 || (dialect == VQDB::ScriptDialect::MySql && t[i] == '#')) {
            const std::size_t line = t.find('\n', i);
            i = line == std::string_view::npos ? t.size() : line + 1;
        } else if (t.compare(i, 3, "/*!") == 0 || t.compare(i, 4, "/*M!") == 0) {
            i += t[i + 2] == '!' ? 3 : 4;
            while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])))
                ++i;
        } else if (t.compare(i, 2, "/*") == 0) {
            const std::size_t close = t.find("*/", i + 2);
            i = close == std::string_view::npos ? t.size() : close + 2;
        } else {
            break;
        }
    }
    // A word runs on over digits too: DELETE2FROM is one name to every
    // client, no DELETE.
    std::size_t end = i;
    while (end < t.size() && (std::isalnum(static_cast<unsigned char>(t[end])) || t[end] == '_'))
        ++end;
    return t.substr(i, end - i);
}

// The table a statement of a kept kind names: the first name after its
// first word, past the words that say how it runs (INTO, FROM, TABLE, IF
// EXISTS, ONLY, IGNORE, OR REPLACE, an object's kind after DROP, ...),
// blanks and comments, its quotes taken off, the last part of a qualified
// one, in lower case. Empty where a GRANT or REVOKE names its object among
// other words, where no name follows, and for a name the conversion may
// write otherwise (one with other bytes than ASCII letters, digits, "_" and
// "$", or long enough to be cut to the target's length).
inline std::string ObjectOf(std::string_view t, VQDB::ScriptDialect dialect)
{
    const std::string_view first = FirstWord(t, dialect);
    const std::size_t kind = KindOfWord(first);
    if (first.empty() || kind == 5 || kind == 6)
        return {};
    // The words before the name: those that say how the statement runs,
    // up to the one after which the name stands (INTO, FROM, TABLE, an
    // object's kind after DROP), and after that one only IF EXISTS and ONLY,
    // so that a table named by such a word (INSERT INTO rollback) is named.
    static constexpr std::string_view kHow[] = {
        "IGNORE", "LOW_PRIORITY", "HIGH_PRIORITY", "DELAYED", "QUICK", "TEMPORARY", "TEMP", "MATERIALIZED"};
    static constexpr std::string_view kBefore[] = {
        "INTO", "FROM", "TABLE", "TABLES", "VIEW", "DATABASE", "SCHEMA", "INDEX", "SEQUENCE", "TRIGGER",
        "FUNCTION", "PROCEDURE", "TYPE", "EVENT", "DOMAIN", "EXTENSION", "USER", "ROLE"};
    static constexpr std::string_view kAfter[] = {"IF", "EXISTS", "ONLY", "CONCURRENTLY"};
    const auto among = [](std::string_view word, const auto& words) {
        for (const std::string_view w : words)
            if (word.size() == w.size() && strncasecmp(word.data(), w.data(), w.size()) == 0)
                return true;
        return false;
    };
    bool before = true;
    // SQLite's INSERT OR REPLACE (ROLLBACK, ABORT, FAIL, IGNORE): the word
    // after OR is how it runs.
    bool afterOr = false;
    std::size_t i = static_cast<std::size_t>(first.data() - t.data()) + first.size();
    std::string name;
    for (;;) {
        while (i < t.size()) {
            if (VQDB::IsScriptBlank(t[i])) {
                ++i;
            } else if (t.compare(i, 2, "--") == 0 || (dialect == VQDB::ScriptDialect::MySql && t[i] == '#')) {
                const std::size_t line = t.find('\n', i);
                i = line == std::string_view::npos ? t.size() : line + 1;
            } else if (t.compare(i, 2, "/*") == 0 && t.compare(i, 3, "/*!") != 0 && t.compare(i, 4, "/*M!") != 0) {
                const std::size_t close = t.find("*/", i + 2);
                i = close == std::string_view::npos ? t.size() : close + 2;
            } else {
                break;
            }
        }
        if (i >= t.size())
            return {};
        std::string_view word;
        bool quoted = false;
        const char c = t[i];
        if (c == '"' || c == '`' || (c == '[' && dialect == VQDB::ScriptDialect::Sqlite)) {
            const std::size_t close = t.find(c == '[' ? ']' : c, i + 1);
            if (close == std::string_view::npos)
                return {};
            word = t.substr(i + 1, close - i - 1);
            i = close + 1;
            quoted = true;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i;
            while (end < t.size() && (std::isalnum(static_cast<unsigned char>(t[end])) || t[end] == '_' || t[end] == '$'))
                ++end;
            word = t.substr(i, end - i);
            i = end;
        } else {
            return {};
        }
        if (!quoted && name.empty()) {
            if (afterOr) {
                afterOr = false;
                continue;
            }
            if (before && word.size() == 2 && strncasecmp(word.data(), "OR", 2) == 0 && kind == 0) {
                afterOr = true;
                continue;
            }
            if (before && among(word, kBefore)) {
                before = false;
                continue;
            }
            if (before ? among(word, kHow) || among(word, kAfter) : among(word, kAfter))
                continue;
        }
        if (word.empty() || word.size() >= 60 ||
            !std::all_of(word.begin(), word.end(), [](char b) {
                return std::isalnum(static_cast<unsigned char>(b)) || b == '_' || b == '$';
            }))
            return {};
        name.assign(word);
        if (i < t.size() && t[i] == '.') {
            ++i;
            continue;
        }
        break;
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char b) { return static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
    return std::to_string(kind == std::string_view::npos ? 0 : kind) + " " + name;
}

// A text the client sends, tallied as sent and, where `several` (the mysql
// client's under another delimiter), each of its statements as run.
inline void Tally(Kinds& kinds, std::string_view statement, VQDB::ScriptDialect dialect, bool several = false)
{
    const std::string_view word = FirstWord(statement, dialect);
    const auto named = [&](std::string_view text, std::vector<std::string>& into) {
        if (std::string object = ObjectOf(text, dialect); !object.empty())
            into.push_back(std::move(object));
    };
    if (const std::size_t kind = KindOfWord(word); kind != std::string_view::npos) {
        ++kinds.sent[kind];
        if (!several)
            ++kinds.run[kind];
        named(statement, kinds.objects);
    } else if (word.size() == 4 && strncasecmp(word.data(), "COPY", 4) == 0) {
        ++kinds.copies;
        named(statement, kinds.copied);
    }
    if (several)
        VQDB::ForEachStatement(statement, dialect, [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer&) {
            const std::string_view each = statement.substr(s.start, s.end - s.start);
            if (const std::size_t kind = KindOfWord(FirstWord(each, dialect)); kind != std::string_view::npos) {
                ++kinds.run[kind];
                named(each, kinds.objects);
            }
            return true;
        });
}

// The kept kinds of what the source's client sends of a script (read as
// ClientSends.h reads it, but for the groups the log counts as one: each
// statement of a conditional psql may run is tallied, and each statement
// of a text the mysql client sends under another delimiter is tallied as
// run).
inline Kinds SourceKinds(std::string_view t, VQDB::ScriptDialect dialect)
{
    Kinds kinds;
    switch (dialect) {
    case VQDB::ScriptDialect::PostgreSql: {
        const std::string read = t.find('\0') != std::string_view::npos ? fuzzsends::PsqlFileText(t) : std::string(t);
        const std::string_view text = read;
        VQDB::ForEachPsqlUnit(text, [&](const VQDB::PsqlUnit& unit) {
            if (!unit.runs && unit.decided)
                return true;
            if (unit.kind == VQDB::PsqlUnitKind::Statement && unit.how != VQDB::PsqlStatementEnd::Cleared)
                Tally(kinds, text.substr(unit.start, unit.end - unit.start), dialect);
            else if (unit.kind == VQDB::PsqlUnitKind::MetaCommand && unit.name.size() == 4 &&
                     strncasecmp(unit.name.data(), "copy", 4) == 0) {
                ++kinds.copies;
                // "\copy t ..." names its table as "COPY t ..." does.
                const std::size_t after = static_cast<std::size_t>(unit.name.data() - text.data()) + 4;
                if (std::string object = ObjectOf("COPY " + std::string(text.substr(after, unit.end - after)), dialect);
                    !object.empty())
                    kinds.copied.push_back(std::move(object));
            }
            return true;
        });
        break;
    }
    case VQDB::ScriptDialect::MySql: {
        const std::string_view text = fuzzsends::MySqlClientReadText(t);
        VQDB::MySqlClientReader reader(text);
        fuzzsends::ForEachMySqlClientUnit(text, reader, [&](const VQDB::MySqlClientUnit& unit) {
            if (unit.kind == VQDB::MySqlUnitKind::Statement)
                Tally(kinds, text.substr(unit.start, unit.end - unit.start), dialect, unit.delimiter != ";");
            return true;
        });
        break;
    }
    case VQDB::ScriptDialect::Sqlite: {
        const std::string read = fuzzsends::SqliteWithoutShellLines(
            t.find('\0') != std::string_view::npos ? fuzzsends::SqliteShellText(t) : std::string(t));
        VQDB::ForEachStatement(read, dialect, [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer&) {
            Tally(kinds, std::string_view(read).substr(s.start, s.end - s.start), dialect);
            return true;
        });
        break;
    }
    }
    return kinds;
}

// The words of kept kinds in the comments of a written script: where the
// conversion notes a statement it flagged or dropped, it writes the
// statement's text (or its first words) in a comment.
inline Kinds NotedKinds(std::string_view t, VQDB::ScriptDialect dialect)
{
    Kinds kinds;
    const VQDB::ScriptLexer lexer(t, dialect);
    for (std::size_t i = 0; i < t.size();) {
        if (!lexer.QuotedAt(i)) {
            ++i;
            continue;
        }
        const std::size_t end = std::max(lexer.QuotedEnd(i), i + 1);
        if (lexer.CommentAt(i))
            for (std::size_t w = i; w < end;) {
                if (!std::isalpha(static_cast<unsigned char>(t[w]))) {
                    ++w;
                    continue;
                }
                std::size_t e = w;
                while (e < end && (std::isalnum(static_cast<unsigned char>(t[e])) || t[e] == '_'))
                    ++e;
                if (const std::size_t kind = KindOfWord(t.substr(w, e - w)); kind != std::string_view::npos) {
                    ++kinds.sent[kind];
                    ++kinds.run[kind];
                }
                w = e;
            }
        i = end;
    }
    return kinds;
}

// The first `count` words of a statement's text up to its first bracket,
// each name in quotes ("..", `..`) a word of its own without them; a
// qualified name's parts are words of their own.
inline std::vector<std::string> WordsOf(std::string_view t, std::size_t count)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < t.size() && words.size() < count;) {
        const char c = t[i];
        if (c == '"' || c == '`') {
            const std::size_t close = t.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? t.size() : close;
            words.emplace_back(t.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (VQDB::IsScriptWordByte(c)) {
            std::size_t end = i;
            while (end < t.size() && VQDB::IsScriptWordByte(t[end]))
                ++end;
            words.emplace_back(t.substr(i, end - i));
            i = end;
        } else if (c == '(' || c == ';') {
            break;
        } else {
            ++i;
        }
    }
    return words;
}

// Whether `name` stands in `t` with no word byte before it (a quote, a
// blank or a dot may), so that "t_on_update" names the table t, "st" not.
inline bool Names(std::string_view t, std::string_view name)
{
    for (std::size_t at = t.find(name); at != std::string_view::npos; at = t.find(name, at + 1))
        if (at == 0 || !VQDB::IsScriptWordByte(t[at - 1]))
            return true;
    return false;
}

// The statements the conversion writes beside a CREATE TABLE or CREATE
// SEQUENCE of the source into PostgreSQL, one source statement standing as
// several there (its comments as COMMENT ON, its keys as CREATE INDEX, an
// ON UPDATE CURRENT_TIMESTAMP as a function and its trigger, a foreign key
// as an ALTER TABLE at the script's end): each of those kinds that names a
// table or sequence the written script created before it. Not counted
// against the run's converted statements; none of them is of a kind the
// conversion keeps, which are counted alone.
// `createdOut` (when not null) gets the tables and sequences the written
// script creates, in order.
inline std::size_t CompanionsOf(std::string_view t, VQDB::ScriptDialect dialect,
                                std::vector<std::string>* createdOut = nullptr)
{
    std::vector<std::string> created;
    std::size_t companions = 0;
    VQDB::ForEachStatement(t, dialect, [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer& lexer) {
        const std::size_t content = std::min(lexer.SkipBlanks(s.start), s.end);
        const std::string_view text = t.substr(content, s.end - content);
        std::vector<std::string> w = WordsOf(text, 12);
        const auto is = [&](std::size_t i, const char* word) {
            return i < w.size() && strcasecmp(w[i].c_str(), word) == 0;
        };
        if (is(0, "CREATE")) {
            std::size_t i = 1;
            while (is(i, "OR") || is(i, "REPLACE") || is(i, "UNIQUE") || is(i, "TEMPORARY") || is(i, "TEMP") ||
                   is(i, "UNLOGGED"))
                ++i;
            if (is(i, "TABLE") || is(i, "SEQUENCE")) {
                ++i;
                if (is(i, "IF") && is(i + 1, "NOT") && is(i + 2, "EXISTS"))
                    i += 3;
                // The last part of a qualified name: the one the
                // statements beside it name.
                if (w.size() > i) {
                    const std::size_t at = text.find(w[i]);
                    std::size_t after = at + w[i].size();
                    if (after < text.size() && (text[after] == '"' || text[after] == '`'))
                        ++after;
                    const bool qualified = after < text.size() && text[after] == '.' && w.size() > i + 1;
                    created.push_back(qualified ? w[i + 1] : w[i]);
                }
                return true;
            }
        }
        const bool besideKind = (is(0, "COMMENT") && is(1, "ON")) ||
                                (is(0, "CREATE") && (is(1, "INDEX") || (is(1, "UNIQUE") && is(2, "INDEX")) ||
                                                     is(1, "FUNCTION") || is(1, "TRIGGER") ||
                                                     (is(1, "OR") && is(2, "REPLACE") && is(3, "FUNCTION")))) ||
                                (is(0, "ALTER") && (is(1, "SEQUENCE") || is(1, "TABLE")));
        if (besideKind && std::any_of(created.begin(), created.end(),
                                      [&](const std::string& name) { return Names(text, name); }))
            ++companions;
        return true;
    });
    if (createdOut != nullptr)
        *createdOut = std::move(created);
    return companions;
}

// The parts of a statement's text after `from` apart by its commas outside
// brackets, literals, quoted names and comments, each as it stands.
inline std::vector<std::string_view> CommaParts(std::string_view t, std::size_t from)
{
    std::vector<std::string_view> parts;
    const VQDB::ScriptLexer lexer(t, VQDB::ScriptDialect::MySql);
    int depth = 0;
    std::size_t start = from;
    for (std::size_t i = from; i < t.size();) {
        if (lexer.QuotedAt(i)) {
            i = std::max(lexer.QuotedEnd(i), i + 1);
            continue;
        }
        if (t[i] == '(')
            ++depth;
        else if (t[i] == ')' && depth > 0)
            --depth;
        else if (t[i] == ',' && depth == 0) {
            parts.push_back(t.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    parts.push_back(t.substr(start));
    return parts;
}

// The statements a MySQL-family script's ALTER TABLE of several changes
// and RENAME TABLE of several pairs become into PostgreSQL beyond the one
// each is counted as: the conversion writes one statement of each change
// (an ALTER TABLE, a CREATE INDEX) and an ALTER TABLE ... RENAME TO of each
// pair, and the log counts the source's statement once (converted, or
// flagged where one of its changes is). A change of a table a CREATE TABLE
// of the script made before it stands beside that table (CompanionsOf) and
// is not counted again; of the others, all but one. Where `written` (the
// written script into PostgreSQL) is given, a CREATE TABLE of the script
// made the table only where the written script creates it too: one the
// conversion flagged made none there, and the changes of an ALTER TABLE of
// it stand beside nothing.
inline std::size_t PiecesBeyondTheirStatements(std::string_view t, std::string_view written = {})
{
    std::vector<std::string> created;
    std::vector<std::string> writtenCreated;
    if (!written.empty())
        CompanionsOf(written, VQDB::ScriptDialect::PostgreSql, &writtenCreated);
    std::size_t beyond = 0;
    const auto each = [&](std::string_view text) {
        const std::vector<std::string> w = WordsOf(text, 8);
        const auto is = [&](std::size_t i, const char* word) {
            return i < w.size() && strcasecmp(w[i].c_str(), word) == 0;
        };
        const auto madeBefore = [&](std::string_view part) {
            const std::vector<std::string> name = WordsOf(part, 1);
            return !name.empty() && std::find(created.begin(), created.end(), name[0]) != created.end();
        };
        std::size_t i = 1;
        if (is(0, "CREATE")) {
            while (is(i, "OR") || is(i, "REPLACE") || is(i, "TEMPORARY"))
                ++i;
            if (is(i, "TABLE")) {
                ++i;
                if (is(i, "IF") && is(i + 1, "NOT") && is(i + 2, "EXISTS"))
                    i += 3;
                if (i < w.size() &&
                    (written.empty() || std::any_of(writtenCreated.begin(), writtenCreated.end(),
                                                    [&](const std::string& name) {
                                                        return strcasecmp(name.c_str(), w[i].c_str()) == 0;
                                                    })))
                    created.push_back(w[i]);
            }
            return;
        }
        std::size_t pieces = 0;
        if (is(0, "ALTER")) {
            while (is(i, "ONLINE") || is(i, "IGNORE"))
                ++i;
            if (!is(i, "TABLE") || i + 1 >= w.size())
                return;
            // The table's name, past the words before it.
            const std::size_t table = text.find(w[i + 1], text.find(w[i]) + w[i].size());
            if (table == std::string_view::npos || madeBefore(text.substr(table)))
                return;
            pieces = CommaParts(text, table).size();
        } else if (is(0, "RENAME") && (is(1, "TABLE") || is(1, "TABLES"))) {
            for (const std::string_view pair : CommaParts(text, text.find(w[1]) + w[1].size()))
                if (!madeBefore(pair))
                    ++pieces;
        }
        beyond += pieces > 1 ? pieces - 1 : 0;
    };
    const std::string_view text = fuzzsends::MySqlClientReadText(t);
    VQDB::MySqlClientReader reader(text);
    fuzzsends::ForEachMySqlClientUnit(text, reader, [&](const VQDB::MySqlClientUnit& unit) {
        if (unit.kind != VQDB::MySqlUnitKind::Statement)
            return true;
        const std::string_view statement = text.substr(unit.start, unit.end - unit.start);
        if (unit.delimiter == ";") {
            each(statement.substr(std::min(VQDB::ScriptLexer(statement, VQDB::ScriptDialect::MySql).SkipBlanks(0),
                                           statement.size())));
            return true;
        }
        // A text sent under another delimiter, each of its statements.
        VQDB::ForEachStatement(statement, VQDB::ScriptDialect::MySql,
                               [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer& lexer) {
                                   const std::size_t content = std::min(lexer.SkipBlanks(s.start), s.end);
                                   each(statement.substr(content, s.end - content));
                                   return true;
                               });
        return true;
    });
    return beyond;
}

} // namespace fuzzkinds
