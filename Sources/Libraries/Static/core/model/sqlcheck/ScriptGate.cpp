// The statements of a converted file of SQL that its target's client may
// run, read token by token as the target's server reads them. The lists
// here are what a migration script is made of; a statement, a setting or a
// function that is on none of them is flagged, so that what the converter
// does not know never reaches the target.
#include "sqlcheck/ScriptGate.h"

#include "texthelpers/ControlBytes.h"
#include "texthelpers/ScriptStatements.h"
#include "xml/XmlEntities.h"

#include <algorithm>
#include <unordered_map>
#include <cctype>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

namespace scriptgate {

namespace {

struct Token {
    enum Kind { Word, Name, String, Number, Punct, Variable } kind = Punct;
    // A word in lower case; a quoted name without its quotes (a doubled
    // quote one; in lower case in the MySQL family, which compares names
    // loosely); a literal's text; a mark of punctuation; a variable of the
    // MySQL family ("@@global.x" as "global.x"), `user` for "@x".
    std::string text;
    std::size_t at = 0;
    std::size_t end = 0;
    bool user = false;
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

VQDB::ScriptDialect DialectOf(Family family)
{
    return family == Family::PostgreSql ? VQDB::ScriptDialect::PostgreSql : VQDB::ScriptDialect::MySql;
}

// The literal's or quoted name's text between its quotes.
std::string Unquoted(std::string_view quoted, char quote, bool escapes)
{
    std::string out;
    for (std::size_t i = 1; i + 1 <= quoted.size(); ++i) {
        const char c = quoted[i];
        if (i + 1 == quoted.size() && c == quote)
            break;
        if (escapes && c == '\\' && i + 1 < quoted.size()) {
            out += quoted[++i];
            continue;
        }
        if (c == quote && i + 1 < quoted.size() && quoted[i + 1] == quote)
            ++i;
        out += c;
    }
    return out;
}

// The tokens of a text as its server reads them: comments go (but for the
// text of a versioned comment of the MySQL family, which the server runs),
// literals and quoted names are one token each.
std::vector<Token> Tokens(std::string_view s, Family family)
{
    const VQDB::ScriptLexer lexer(s, DialectOf(family));
    const bool my = family == Family::MySql;
    std::vector<Token> out;
    bool versioned = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (VQDB::IsScriptBlank(c)) {
            ++i;
            continue;
        }
        if (my && lexer.ConditionalCommentAt(i)) {
            i += s.compare(i, 3, "/*!") == 0 ? 3 : 4;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            versioned = true;
            continue;
        }
        if (versioned && s.compare(i, 2, "*/") == 0) {
            versioned = false;
            i += 2;
            continue;
        }
        if (lexer.CommentAt(i)) {
            i = lexer.QuotedEnd(i);
            continue;
        }
        Token token;
        token.at = i;
        if (lexer.QuotedAt(i)) {
            const std::size_t end = lexer.QuotedEnd(i);
            const std::string_view quoted = s.substr(i, end - i);
            if (c == '$') {
                const std::size_t tag = quoted.find('$', 1);
                const std::size_t inner = tag == std::string_view::npos ? quoted.size() : tag + 1;
                token.kind = Token::String;
                token.text = std::string(quoted.substr(inner, quoted.size() >= 2 * inner ? quoted.size() - 2 * inner : 0));
            } else if (c == '`' || (c == '"' && !my)) {
                token.kind = Token::Name;
                token.text = Unquoted(quoted, c, false);
                if (my)
                    token.text = Lower(token.text);
            } else {
                token.kind = Token::String;
                // E'..', X'..', N'..', _utf8mb4'..': the word before is the
                // literal's own.
                const bool prefixed = !out.empty() && out.back().kind == Token::Word && out.back().end == i &&
                                      (out.back().text == "e" || out.back().text == "x" || out.back().text == "b" ||
                                       out.back().text == "n" || out.back().text == "u&" || out.back().text[0] == '_');
                const bool escapes = my || (prefixed && out.back().text == "e");
                if (prefixed) {
                    token.at = out.back().at;
                    out.pop_back();
                }
                token.text = Unquoted(quoted, c, escapes);
            }
            token.end = end;
            i = end;
            out.push_back(std::move(token));
            continue;
        }
        if (my && c == '@') {
            // @x, @@x, @@global.x, @'x', @`x`.
            std::size_t j = i + 1;
            token.user = !(j < s.size() && s[j] == '@');
            if (!token.user)
                ++j;
            if (j < s.size() && (s[j] == '\'' || s[j] == '"' || s[j] == '`')) {
                const std::size_t end = lexer.QuotedEnd(j);
                token.text = Unquoted(s.substr(j, end - j), s[j], s[j] != '`');
                j = end;
            } else {
                while (j < s.size() && (VQDB::IsScriptWordByte(s[j]) || s[j] == '.'))
                    ++j;
                token.text = Lower(s.substr(i + (token.user ? 1 : 2), j - i - (token.user ? 1 : 2)));
            }
            token.kind = Token::Variable;
            token.end = j;
            i = j;
            out.push_back(std::move(token));
            continue;
        }
        const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
        if (digit || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            std::size_t j = i + 1;
            while (j < s.size() && (VQDB::IsScriptWordByte(s[j]) || s[j] == '.' ||
                                    ((s[j] == '+' || s[j] == '-') && (s[j - 1] == 'e' || s[j - 1] == 'E'))))
                ++j;
            token.kind = Token::Number;
            token.text = std::string(s.substr(i, j - i));
            token.end = j;
            i = j;
            out.push_back(std::move(token));
            continue;
        }
        if (VQDB::IsScriptWordByte(c)) {
            std::size_t j = i + 1;
            while (j < s.size() && VQDB::IsScriptWordByte(s[j]))
                ++j;
            // U&'..' and U&"..": the word takes its mark.
            if (j - i == 1 && (c == 'u' || c == 'U') && j < s.size() && s[j] == '&')
                ++j;
            token.kind = Token::Word;
            token.text = Lower(s.substr(i, j - i));
            token.end = j;
            i = j;
            out.push_back(std::move(token));
            continue;
        }
        token.kind = Token::Punct;
        for (const std::string_view two : {"::", ":=", "=>", "<<", ">>"})
            if (s.compare(i, 2, two) == 0)
                token.text = std::string(two);
        if (token.text.empty())
            token.text = std::string(1, c);
        token.end = i + token.text.size();
        i = token.end;
        out.push_back(std::move(token));
    }
    return out;
}

bool In(std::string_view word, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// A name's parts as PostgreSQL reads a name given as a string
// ('"vs"."seq"', 'vs . seq'): unquoted parts in lower case.
std::vector<std::string> NameOfString(std::string_view text, Family family)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '`') {
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                if (text[j] == c) {
                    if (j + 1 < text.size() && text[j + 1] == c) {
                        parts.back() += c;
                        ++j;
                        continue;
                    }
                    break;
                }
                parts.back() += family == Family::MySql ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[j])))
                                                        : text[j];
            }
            i = j;
        } else if (c == '.') {
            parts.emplace_back();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return parts;
}

// The session settings a migration script sets, as the writers of the
// targets' scripts and their dumps keep them.
bool KeptSetting(std::string_view name, Family family)
{
    if (family == Family::PostgreSql)
        return In(name, {"statement_timeout", "lock_timeout", "idle_in_transaction_session_timeout", "client_encoding",
                         "names", "standard_conforming_strings", "check_function_bodies", "xmloption",
                         "client_min_messages", "row_security", "default_tablespace", "default_table_access_method",
                         "default_with_oids", "search_path", "datestyle", "timezone", "intervalstyle",
                         "extra_float_digits", "escape_string_warning", "synchronous_commit", "bytea_output",
                         "transaction_isolation", "application_name", "work_mem", "maintenance_work_mem"});
    return In(name, {"character_set_client", "character_set_results", "character_set_connection", "collation_connection",
                     "time_zone", "sql_mode", "foreign_key_checks", "unique_checks", "sql_notes", "autocommit",
                     "sql_quote_show_create", "sql_safe_updates", "sql_auto_is_null", "check_constraint_checks",
                     "default_storage_engine", "storage_engine", "default_tmp_storage_engine", "sql_big_selects",
                     "innodb_strict_mode", "max_statement_time", "big_tables", "sql_warnings", "group_concat_max_len",
                     "explicit_defaults_for_timestamp", "timestamp", "insert_id", "transaction_isolation",
                     "tx_isolation", "transaction_read_only", "tx_read_only", "sql_require_primary_key",
                     "max_sort_length", "div_precision_increment", "character_set_database", "collation_database"});
}

// What the target's own catalogue says of a function's name: a built-in
// a converted script may call, one it never calls, or no built-in at all.
enum class Builtin { None, Known, Withheld };

Builtin BuiltinOf(const std::string& name, Family family)
{
    // The lists are data, written from the servers' catalogues by
    // builtins/generate-builtins.sh (which says the rule of each), and a
    // test requires them to be what the servers give.
    static const std::unordered_map<std::string_view, bool> kPostgreSql = {
#define MORVANE_KNOWN(name) {name, true},
#define MORVANE_WITHHELD(name) {name, false},
#include "sqlcheck/builtins/PostgreSqlFunctions.inc"
    };
    static const std::unordered_map<std::string_view, bool> kMySql = {
#include "sqlcheck/builtins/MariaDbFunctions.inc"
#undef MORVANE_KNOWN
#undef MORVANE_WITHHELD
    };
    // Links to other servers and commands of the server's shell that
    // extensions and libraries add, which no catalogue of built-ins lists:
    // withheld by name wherever they come from (a program carried from a
    // live source may call its own place's routines, but never these).
    if (family == Family::PostgreSql ? name.rfind("dblink", 0) == 0
                                     : In(name, {"sys_exec", "sys_eval", "sys_get", "sys_set"}) ||
                                           name.rfind("lib_mysqludf", 0) == 0)
        return Builtin::Withheld;
    const auto& list = family == Family::PostgreSql ? kPostgreSql : kMySql;
    const auto found = list.find(name);
    if (found == list.end())
        return Builtin::None;
    return found->second ? Builtin::Known : Builtin::Withheld;
}

// Calls the server's grammar reads itself, which its catalogue of
// functions does not list: PostgreSQL's COALESCE, NULLIF, GREATEST,
// LEAST, the SQL standard's forms and the XML constructors, the
// precision of CURRENT_TIMESTAMP and its kind; the MySQL family's
// ROW_NUMBER and its sequence functions (which name their sequence as a
// relation, checked as every name is).
bool ReadByTheGrammar(std::string_view name, Family family)
{
    if (family == Family::PostgreSql)
        return In(name, {"coalesce", "nullif", "greatest", "least", "extract", "position", "substring", "overlay",
                         "trim", "treat", "normalize", "collation", "grouping", "xmlelement", "xmlforest",
                         "xmlconcat", "xmlpi", "xmlroot", "xmlparse", "xmlserialize", "xmlexists", "xmlattributes",
                         "current_time", "current_timestamp", "localtime", "localtimestamp"});
    return In(name, {"row_number", "nextval", "lastval", "setval", "values", "value", "match", "json_table",
                     "current_time", "current_timestamp", "localtime", "localtimestamp", "utc_time",
                     "utc_timestamp", "convert", "position", "substring", "trim", "extract", "cast"});
}

// The functions a statement standing alone (a SELECT) may call: moving a
// sequence on, the session settings above, pg_dump's large objects.
bool TopLevelFunction(std::string_view name)
{
    return In(name, {"setval", "nextval", "currval", "lastval", "pg_get_serial_sequence", "set_config", "greatest",
                     "least", "max", "min", "coalesce", "count", "lo_create", "lo_open", "lowrite", "lo_close",
                     "lo_put", "lo_from_bytea", "lo_unlink", "lo_truncate"});
}

// Words that a parenthesis follows in the syntax itself, not as a call.
bool SyntaxBeforeParenthesis(std::string_view word)
{
    return In(word, {"in", "exists", "any", "all", "some", "values", "row", "array", "not", "and", "or", "on", "using",
                     "as", "from", "where", "select", "over", "filter", "within", "partition", "when", "then", "else",
                     "case", "is", "cast", "like", "between", "by", "into", "union", "join", "lateral", "returning",
                     "set", "with", "except", "intersect", "default", "check", "key", "unique", "primary", "references",
                     "table", "index", "distinct", "group", "order", "having", "limit", "offset", "if", "elsif",
                     "while", "until", "return", "returns", "char", "character", "varchar", "numeric", "decimal",
                     "float", "double", "int", "integer", "bigint", "smallint", "tinyint", "mediumint", "bit",
                     "varbinary", "binary", "time", "timestamp", "datetime", "interval", "enum", "inherits", "only",
                     "include", "exclude", "for", "of", "raise", "perform", "call", "do", "to", "varying", "precision",
                     "generated", "stored", "virtual", "constraint", "foreign", "grouping", "rollup", "cube", "sets",
                     "year", "tables", "trigger", "function", "procedure", "view", "recursive", "dec", "fixed",
                     "real", "float4", "float8", "int1", "int2", "int3", "int4", "int8", "middleint", "nchar",
                     "nvarchar", "text", "blob", "national", "range", "list", "hash", "columns", "than", "conflict",
                     "cursor", "exclude", "include", "stdin", "stdout"});
}

class Judge {
public:
    Judge(std::string_view text, Places& places, bool inBody, const std::set<std::string>* declared)
        : m_text(text), m_places(places), m_family(places.family), m_inBody(inBody), m_outer(declared)
    {
        m_t = Tokens(text, m_family);
    }

    std::string Why()
    {
        if (m_t.empty())
            return {};
        Declare();
        std::string why = Kind();
        if (why.empty())
            why = Names();
        if (why.empty())
            why = Functions();
        return why;
    }

private:
    bool W(std::size_t k, std::string_view word) const
    {
        return k < m_t.size() && m_t[k].kind == Token::Word && m_t[k].text == word;
    }
    bool P(std::size_t k, std::string_view mark) const
    {
        return k < m_t.size() && m_t[k].kind == Token::Punct && m_t[k].text == mark;
    }
    bool Ident(std::size_t k) const { return k < m_t.size() && (m_t[k].kind == Token::Word || m_t[k].kind == Token::Name); }

    std::string Folded(const std::string& place) const { return m_family == Family::MySql ? Lower(place) : place; }

    bool Own(const std::string& place) const
    {
        const std::string folded = Folded(place);
        if (!m_places.outSchema.empty() && (folded == m_places.outSchema || Lower(folded) == Lower(m_places.outSchema)))
            return true;
        if (m_places.outSchema.empty() && m_family == Family::PostgreSql && folded == "public")
            return true;
        return m_places.created.count(folded) > 0 || (m_family == Family::PostgreSql && m_places.created.count(Lower(folded)) > 0 && folded == Lower(folded));
    }

    // The end of a qualified name that starts at `k` (parts and dots,
    // blanks between them), and its parts.
    std::size_t NameAt(std::size_t k, std::vector<std::string>& parts) const
    {
        parts.clear();
        if (!Ident(k))
            return k;
        parts.push_back(m_t[k].text);
        std::size_t j = k + 1;
        while (P(j, ".") && (Ident(j + 1) || P(j + 1, "*"))) {
            parts.push_back(m_t[j + 1].text);
            j += 2;
        }
        return j;
    }

    // The names the statement itself gives its rows and records: a
    // relation's name and its alias, a loop's record, a routine's
    // parameters, the records of a trigger, so that "m.id" over "FROM t m"
    // is no place m.
    void Declare()
    {
        for (const char* own : {"new", "old", "excluded"})
            m_declared.insert(own);
        if (m_outer)
            m_declared.insert(m_outer->begin(), m_outer->end());
        std::vector<std::string> parts;
        for (std::size_t k = 0; k < m_t.size(); ++k) {
            const Token& t = m_t[k];
            if (t.kind == Token::Word && In(t.text, {"from", "join", "update", "into", "using", "only", "table", "straight_join"})) {
                std::size_t j = k + 1;
                // FROM ((a x JOIN b y ...)): the relations inside brackets.
                while (P(j, "("))
                    ++j;
                while (Ident(j)) {
                    j = NameAt(j, parts);
                    m_declared.insert(parts.back());
                    if (W(j, "as"))
                        ++j;
                    if (Ident(j) && !SyntaxWord(m_t[j].text))
                        m_declared.insert(m_t[j++].text);
                    if (!P(j, ","))
                        break;
                    ++j;
                }
            }
            if (P(k, ")") && (W(k + 1, "as") ? Ident(k + 2) : Ident(k + 1) && !SyntaxWord(m_t[k + 1].text)))
                m_declared.insert(m_t[k + (W(k + 1, "as") ? 2 : 1)].text);
            if (t.kind == Token::Word && t.text == "for" && Ident(k + 1) && (W(k + 2, "in") || P(k + 2, ",")))
                m_declared.insert(m_t[k + 1].text);
            if (Ident(k) && (W(k + 1, "record") || (Ident(k + 1) && P(k + 2, "%")) || P(k + 1, "%")))
                m_declared.insert(m_t[k].text);
            // Parameters: a name after "(" or "," (and IN, OUT, INOUT).
            if ((P(k, "(") || P(k, ",")) && m_routine) {
                std::size_t j = k + 1;
                if (W(j, "in") || W(j, "out") || W(j, "inout") || W(j, "variadic"))
                    ++j;
                if (Ident(j) && Ident(j + 1))
                    m_declared.insert(m_t[j].text);
            }
            if (Ident(k) && (W(k + 1, "cursor") || (m_family == Family::MySql && W(k + 1, "condition"))))
                m_declared.insert(m_t[k].text);
        }
    }

    static bool SyntaxWord(std::string_view word)
    {
        return In(word, {"where", "on", "join", "left", "right", "inner", "outer", "full", "cross", "natural", "using",
                         "set", "values", "select", "group", "order", "limit", "having", "union", "except", "intersect",
                         "window", "for", "returning", "default", "partition", "as", "lateral", "into", "from", "when",
                         "then", "and", "or", "not", "is", "with", "do", "loop", "straight_join", "force", "ignore",
                         "use", "tablesample", "offset", "fetch", "natural", "add", "alter", "drop", "rename", "owner",
                         "inherit", "modify", "change", "engine", "to", "like", "check", "begin", "end", "if", "exists",
                         "execute", "before", "after", "instead", "each", "row", "statement", "in"});
    }

    std::string Refused(std::string kind) const
    {
        for (char& c : kind)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "a statement of a kind a migration script is not made of (" + kind + ")";
    }

    // The statement's kind, by its first words: one on the family's list
    // runs (each with what it may hold checked below), any other is
    // refused.
    std::string Kind()
    {
        std::size_t k = 0;
        while (P(k, "("))
            ++k;
        if (k >= m_t.size() || m_t[k].kind != Token::Word)
            return m_t[k < m_t.size() ? k : 0].kind == Token::Punct && m_t.size() == k ? "" : Refused(Shown(k));
        const std::string& head = m_t[k].text;
        const bool pg = m_family == Family::PostgreSql;
        if (In(head, {"insert", "update", "delete", "truncate", "begin", "commit", "rollback", "savepoint", "release",
                      "lock"}))
            return {};
        if (head == "start" && W(k + 1, "transaction"))
            return {};
        if (In(head, {"select", "values", "with", "table"})) {
            m_select = !m_inBody;
            if (!pg)
                for (const Token& t : m_t)
                    if (t.kind == Token::Word && (t.text == "outfile" || t.text == "dumpfile"))
                        return std::string("it writes a file of the target server (INTO ") +
                               (t.text == "outfile" ? "OUTFILE" : "DUMPFILE") + ")";
            return {};
        }
        if (pg && (head == "end" || head == "merge"))
            return {};
        // The session's own state back to its defaults.
        if (pg && (head == "discard" || head == "reset"))
            return {};
        if (pg && head == "refresh" && W(k + 1, "materialized"))
            return {};
        if (!pg && (head == "replace" || head == "rename" || head == "unlock"))
            return {};
        if (pg && head == "copy") {
            for (std::size_t j = k; j < m_t.size(); ++j) {
                if (W(j, "program"))
                    return "it runs a program of the target server (COPY ... PROGRAM)";
                if ((W(j, "from") || W(j, "to")) && !(W(j + 1, "stdin") || W(j + 1, "stdout")) && j > k + 1 &&
                    (m_t[j + 1].kind == Token::String))
                    return "it reads or writes a file of the target server (COPY ... " + Lower(m_t[j].text) + " a file)";
            }
            return {};
        }
        if (!pg && head == "use")
            return PlaceNamed(k + 1, false);
        if (head == "set")
            return Setting(k + 1);
        if (head == "comment" && W(k + 1, "on"))
            return Commented(k + 2);
        if (head == "grant" || head == "revoke")
            return Privilege(k + 1);
        if (head == "create" || head == "alter" || head == "drop")
            return Definition(k);
        if (m_inBody && head == "call")
            return {};
        return Refused(Shown(k));
    }

    // The statement's first words, as the flag names its kind.
    std::string Shown(std::size_t k) const
    {
        std::string out;
        for (std::size_t j = k; j < m_t.size() && j < k + 2 && m_t[j].kind == Token::Word; ++j)
            out += (out.empty() ? "" : " ") + m_t[j].text;
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out.empty() ? "?" : out;
    }

    // A schema or database named alone at `k` (after IF [NOT] EXISTS):
    // the run's own, or created afresh here (`creates`).
    std::string PlaceNamed(std::size_t k, bool creates)
    {
        bool ifNotExists = false;
        if (W(k, "if")) {
            ifNotExists = W(k + 1, "not");
            k += ifNotExists ? 3 : 2;
        }
        if (W(k, "authorization"))
            ++k;
        if (!Ident(k))
            return {};
        const std::string place = m_t[k].text;
        if (creates && !ifNotExists) {
            // A stored program's CREATE runs when it is called, not where
            // the import would fail by name on a place that stands.
            if (m_inBody)
                return "a stored program that creates a place when it runs (" + place + ")";
            m_places.created.insert(Folded(place));
            return {};
        }
        if (Own(place))
            return {};
        return "it names a place other than the run's (" + place + ")";
    }

    std::string Definition(std::size_t k)
    {
        const std::string verb = m_t[k].text;
        const bool pg = m_family == Family::PostgreSql;
        std::size_t j = k + 1;
        // CREATE [OR REPLACE] [TEMPORARY|UNLOGGED] [UNIQUE] ... [DEFINER = u]
        // [ALGORITHM = a] [SQL SECURITY s] object.
        while (j < m_t.size()) {
            if (W(j, "or") && W(j + 1, "replace"))
                j += 2;
            else if (m_t[j].kind == Token::Word && In(m_t[j].text, {"temporary", "temp", "unlogged", "global", "local",
                                                                     "unique", "recursive", "constraint", "fulltext",
                                                                     "spatial", "online", "offline", "ignore", "aggregate"}))
                ++j;
            else if (!pg && W(j, "algorithm") && P(j + 1, "="))
                j += 3;
            else if (!pg && W(j, "definer") && P(j + 1, "=")) {
                // DEFINER = CURRENT_USER[()], or a user: 'u'@'h', `u`@`h`, u@h.
                j += 2;
                if (W(j, "current_user")) {
                    ++j;
                    if (P(j, "(") && P(j + 1, ")"))
                        j += 2;
                } else {
                    ++j;
                    if (j < m_t.size() && m_t[j].kind == Token::Variable)
                        ++j;
                }
            } else if (!pg && W(j, "sql") && W(j + 1, "security"))
                j += 3;
            else
                break;
        }
        if (j >= m_t.size())
            return Refused(Shown(k));
        std::string object = m_t[j].kind == Token::Word ? m_t[j].text : "";
        if (object == "materialized" && W(j + 1, "view"))
            object = "view", ++j;
        if (object == "large" && W(j + 1, "object") && verb == "alter")
            return LargeObject(j + 2);
        static const std::initializer_list<std::string_view> kObjects = {
            "table", "view", "index", "sequence", "type", "domain", "function", "procedure", "trigger", "schema"};
        if (object == "event")
            return "an event, which the server runs on its own schedule (" + Shown(k) + ")";
        const bool listed = In(object, kObjects) || (!pg && object == "database") ||
                            (pg && object == "aggregate" && verb != "alter");
        if (!listed)
            return Refused(Lower(verb) + " " + (object.empty() ? "?" : object));
        if (object == "schema" || object == "database") {
            // ALTER DATABASE without a name is the run's own.
            if (verb == "alter" && (!Ident(j + 1) || W(j + 1, "character") || W(j + 1, "charset") ||
                                    W(j + 1, "default") || W(j + 1, "collate") || W(j + 1, "comment")))
                return {};
            return PlaceNamed(j + 1, verb == "create");
        }
        if (object == "function" || object == "procedure" || object == "trigger" || object == "aggregate") {
            m_routine = verb == "create";
            if (m_routine) {
                Declare();
                return Routine(j, object);
            }
        }
        return {};
    }

    // pg_dump's ALTER LARGE OBJECT n OWNER TO, on a large object the script
    // makes.
    std::string LargeObject(std::size_t k) const
    {
        if (k < m_t.size() && (m_t[k].kind == Token::Number || m_t[k].kind == Token::String) &&
            m_places.largeObjects.count(m_t[k].text))
            return {};
        return "a large object the script does not make (" + (k < m_t.size() ? m_t[k].text : std::string()) + ")";
    }

    std::string Commented(std::size_t k)
    {
        std::string object = W(k, "materialized") ? "view" : (k < m_t.size() ? m_t[k].text : "");
        if (W(k, "materialized"))
            ++k;
        if (object == "large" && W(k + 1, "object"))
            return LargeObject(k + 2);
        if (object == "schema")
            return PlaceNamed(k + 1, false);
        if (object == "column") {
            // COMMENT ON COLUMN [schema.]table.column: its table's place.
            std::vector<std::string> parts;
            NameAt(k + 1, parts);
            m_columnAt = k + 1;
            if (parts.size() >= 3 && !Own(parts[0]))
                return "it names a place other than the run's (" + parts[0] + "." + parts[1] + ")";
            return {};
        }
        if (In(object, {"table", "view", "index", "sequence", "type", "domain", "function", "procedure", "trigger",
                        "constraint", "aggregate"}))
            return {};
        return Refused("COMMENT ON " + Lower(object));
    }

    std::string Privilege(std::size_t k)
    {
        std::size_t on = k;
        while (on < m_t.size() && !W(on, "on"))
            ++on;
        if (on >= m_t.size())
            return Refused("GRANT or REVOKE of a role");
        std::size_t j = on + 1;
        if (P(j, "*"))
            return P(j + 1, ".") ? "it names a place other than the run's (every database)" : std::string();
        if (W(j, "all") && (W(j + 1, "tables") || W(j + 1, "sequences") || W(j + 1, "functions") ||
                            W(j + 1, "procedures") || W(j + 1, "routines")) && W(j + 2, "in") && W(j + 3, "schema"))
            return PlaceNamed(j + 4, false);
        if (W(j, "schema"))
            return PlaceNamed(j + 1, false);
        if (W(j, "large") && W(j + 1, "object"))
            return LargeObject(j + 2);
        if (m_t.size() > j && m_t[j].kind == Token::Word &&
            In(m_t[j].text, {"database", "tablespace", "language", "foreign", "server", "parameter", "type", "domain"}) &&
            !(m_t[j].text == "type" || m_t[j].text == "domain"))
            return Refused("GRANT or REVOKE ON " + Lower(m_t[j].text));
        return {};
    }

    // SET: the session settings the writers keep, nothing of the server's
    // own, no other account's or role's.
    std::string Setting(std::size_t k)
    {
        const bool pg = m_family == Family::PostgreSql;
        if (pg) {
            if (W(k, "session") || W(k, "local"))
                ++k;
            if (W(k, "authorization") || W(k, "role") || (W(k, "session") && W(k + 1, "authorization")))
                return "a setting a migration script does not change (SET " + Shown(k) + ")";
            if (W(k, "transaction") || W(k, "constraints") || W(k, "characteristics"))
                return {};
            if (W(k, "time") && W(k + 1, "zone"))
                return {};
            if (!Ident(k))
                return Refused("SET");
            // The server takes a setting's name in any case, quoted or not.
            std::string name = Lower(m_t[k].text);
            std::size_t j = k + 1;
            while (P(j, ".") && Ident(j + 1)) {
                name += "." + Lower(m_t[j + 1].text);
                j += 2;
            }
            m_settingEnd = j;
            if (!KeptSetting(name, m_family))
                return "a setting a migration script does not change (" + name + ")";
            if (W(j, "to") || P(j, "="))
                ++j;
            std::vector<std::string> values;
            for (; j < m_t.size(); ++j)
                if (m_t[j].kind != Token::Punct)
                    values.push_back(m_t[j].text);
            m_settingEnd = m_t.size();
            return SettingValue(name, values);
        }
        // The MySQL family: a list of assignments, each of a user's
        // variable, a setting of the session, NAMES or CHARACTER SET.
        std::size_t j = k;
        if (W(j, "password") || W(j, "role") || (W(j, "default") && W(j + 1, "role")) || W(j, "statement"))
            return "a setting a migration script does not change (SET " + Shown(j) + ")";
        int depth = 0;
        bool itemStart = true;
        for (; j < m_t.size(); ++j) {
            const Token& t = m_t[j];
            if (t.kind == Token::Punct && t.text == "(")
                ++depth;
            if (t.kind == Token::Punct && t.text == ")")
                --depth;
            if (depth == 0 && t.kind == Token::Punct && t.text == ",") {
                itemStart = true;
                continue;
            }
            if (!itemStart)
                continue;
            itemStart = false;
            std::string scope = "session", name;
            if (t.kind == Token::Word && In(t.text, {"global", "persist", "persist_only", "session", "local"})) {
                scope = t.text == "local" ? "session" : t.text;
                ++j;
            }
            if (j >= m_t.size())
                break;
            const Token& n = m_t[j];
            if (n.kind == Token::Variable) {
                if (n.user)
                    continue;
                name = n.text;
                const std::size_t dot = name.find('.');
                if (dot != std::string::npos) {
                    scope = name.substr(0, dot);
                    name = name.substr(dot + 1);
                    if (scope == "local")
                        scope = "session";
                }
            } else if (n.kind == Token::Word) {
                name = n.text;
                if (name == "names" || name == "charset" || (name == "character" && W(j + 1, "set")) ||
                    name == "transaction")
                    return {};
            } else {
                return Refused("SET");
            }
            if (scope != "session")
                return "a setting of the server, which outlives the session and reaches its other users (" + scope +
                       " " + name + ")";
            // A routine's own variables are set by SET too.
            if (!KeptSetting(name, m_family) && !(m_inBody && n.kind == Token::Word))
                return "a setting a migration script does not change (" + name + ")";
        }
        return {};
    }

    std::string SettingValue(const std::string& name, const std::vector<std::string>& values) const
    {
        if (name == "search_path") {
            for (const std::string& value : values) {
                for (const std::string& part : NameOfString(value, m_family)) {
                    if (part.empty() || part == "pg_catalog" || Own(part))
                        continue;
                    return "it names a place other than the run's (search_path " + part + ")";
                }
            }
        }
        if (name == "default_tablespace")
            for (const std::string& value : values)
                if (!value.empty() && value != "default")
                    return "it names a place other than the run's (tablespace " + value + ")";
        return {};
    }

    // A routine or trigger: its language (PostgreSQL runs only SQL and
    // PL/pgSQL of a script; any other is code of the server's own), its
    // body statement by statement, no SQL built at run time.
    std::string Routine(std::size_t k, const std::string& object)
    {
        const bool pg = m_family == Family::PostgreSql;
        if (!pg) {
            for (std::size_t j = k; j < m_t.size(); ++j) {
                if (W(j, "soname"))
                    return "a function of a library of the target server (SONAME)";
            }
            const std::size_t body = BodyStart(k, object);
            if (body >= m_t.size())
                return {};
            return Body(m_text, m_t, body);
        }
        std::string language = "sql";
        std::size_t bodyAt = m_t.size();
        for (std::size_t j = k; j < m_t.size(); ++j) {
            if (W(j, "language") && j + 1 < m_t.size())
                language = m_family == Family::PostgreSql && m_t[j + 1].kind != Token::Word ? m_t[j + 1].text
                                                                                              : Lower(m_t[j + 1].text);
            if (W(j, "as") && j + 1 < m_t.size() && m_t[j + 1].kind == Token::String && bodyAt == m_t.size())
                bodyAt = j + 1;
            if (W(j, "begin") && W(j + 1, "atomic") && bodyAt == m_t.size())
                bodyAt = j;
        }
        if (object != "trigger" && language != "sql" && language != "plpgsql")
            return "a routine in the language " + language + ", whose code the target server runs as its own";
        // The routine's own setting, SET search_path TO 'a', b: each
        // element names the schema its bare names are read in.
        for (std::size_t j = k; j + 3 < m_t.size() && j < bodyAt; ++j) {
            if (!(W(j, "set") && W(j + 1, "search_path") && (W(j + 2, "to") || P(j + 2, "="))))
                continue;
            for (std::size_t v = j + 3; v < bodyAt && (Ident(v) || m_t[v].kind == Token::String); v += 2) {
                const std::string& part = m_t[v].text;
                // pg_temp is the session's own, as a SECURITY DEFINER
                // routine names it last.
                if (!part.empty() && part != "pg_catalog" && part != "pg_temp" && !Own(part))
                    return "it names a place other than the run's (search_path " + part + ")";
                if (!P(v + 1, ","))
                    break;
            }
        }
        if (bodyAt >= m_t.size())
            return {};
        if (m_t[bodyAt].kind != Token::String)
            return Body(m_text, m_t, bodyAt);
        const std::string body = m_t[bodyAt].text;
        const std::vector<Token> tokens = Tokens(body, m_family);
        return Body(body, tokens, 0);
    }

    // Where a MySQL-family routine's or trigger's body starts: after its
    // parameters, return type and characteristics.
    std::size_t BodyStart(std::size_t k, const std::string& object) const
    {
        std::size_t j = k + 1;
        if (object == "trigger") {
            while (j < m_t.size() && !(W(j, "each") && W(j + 1, "row")))
                ++j;
            j += 2;
            if (W(j, "follows") || W(j, "precedes"))
                j += 2;
            return j;
        }
        while (j < m_t.size() && !P(j, "("))
            ++j;
        int depth = 0;
        for (; j < m_t.size(); ++j) {
            if (P(j, "("))
                ++depth;
            else if (P(j, ")") && --depth == 0)
                break;
        }
        ++j;
        bool returns = false;
        for (; j < m_t.size(); ++j) {
            const Token& t = m_t[j];
            if (t.kind == Token::Word && t.text == "returns") {
                returns = true;
                continue;
            }
            if (t.kind == Token::Word && !returns &&
                In(t.text, {"begin", "select", "insert", "update", "delete", "replace", "set", "return", "call", "if",
                            "while", "repeat", "loop", "truncate", "create", "alter", "drop", "grant", "revoke",
                            "kill", "flush", "prepare", "execute", "deallocate", "do", "signal", "declare", "load",
                            "install", "uninstall", "shutdown", "purge", "reset", "change", "start", "stop", "lock",
                            "unlock", "rename", "handler", "analyze", "optimize", "repair", "check", "backup", "show",
                            "use", "commit", "rollback", "savepoint", "release", "xa", "binlog", "cache", "help"}))
                return j;
            if (t.kind == Token::Word && In(t.text, {"comment", "language", "sql", "not", "deterministic", "contains",
                                                     "no", "reads", "modifies", "data", "security", "definer",
                                                     "invoker"})) {
                returns = false;
                if (t.text == "comment")
                    ++j;
                continue;
            }
            // The return type's words and parentheses.
        }
        return m_t.size();
    }

    // A stored program's body, statement by statement: SQL built at run
    // time is refused; each statement after its control words (BEGIN,
    // IF ... THEN, a label, a declaration's handler) passes as a
    // statement of the script would, its names read with the routine's own
    // (parameters, records) known.
    std::string Body(std::string_view text, const std::vector<Token>& tokens, std::size_t from)
    {
        const bool pg = m_family == Family::PostgreSql;
        for (std::size_t j = from; j < tokens.size(); ++j)
            if (tokens[j].kind == Token::Word &&
                (tokens[j].text == "execute" || (!pg && (tokens[j].text == "prepare" || tokens[j].text == "deallocate"))))
                return "a stored program that builds SQL at run time (" + Lower(tokens[j].text) + ")";
        // The body's own names join the statement's.
        Judge inner(text, m_places, true, &m_declared);
        inner.m_routine = true;
        inner.Declare();
        std::set<std::string> declared = inner.m_declared;
        declared.insert(m_declared.begin(), m_declared.end());
        const std::size_t base = tokens.empty() || from >= tokens.size() ? 0 : tokens[from].at;
        bool declaring = false;
        std::size_t piece = from;
        int depth = 0;
        for (std::size_t j = from; j <= tokens.size(); ++j) {
            const bool ends = j == tokens.size() || (depth == 0 && tokens[j].kind == Token::Punct && tokens[j].text == ";");
            if (j < tokens.size() && tokens[j].kind == Token::Punct) {
                if (tokens[j].text == "(")
                    ++depth;
                else if (tokens[j].text == ")")
                    --depth;
            }
            if (!ends)
                continue;
            const std::string why = Piece(text, base, tokens, piece, j, declaring, declared);
            if (!why.empty())
                return why;
            piece = j + 1;
        }
        // What the body names, as a whole.
        Judge whole(text.substr(0), m_places, true, &declared);
        whole.m_routine = true;
        whole.Declare();
        std::string why = whole.Names();
        if (why.empty())
            why = whole.Functions();
        return why;
    }

    std::string Piece(std::string_view text, std::size_t base, const std::vector<Token>& t, std::size_t from,
                      std::size_t to, bool& declaring, const std::set<std::string>& declared)
    {
        const auto word = [&](std::size_t k, std::string_view w) {
            return k < to && t[k].kind == Token::Word && t[k].text == w;
        };
        const auto skipTo = [&](std::size_t k, std::initializer_list<std::string_view> ends) {
            while (k < to && !(t[k].kind == Token::Word && In(t[k].text, ends)))
                ++k;
            return k < to ? k + 1 : to;
        };
        std::size_t k = from;
        while (k < to) {
            const Token& w = t[k];
            // <<label>> and label:
            if (w.kind == Token::Punct && w.text == "<<") {
                k = std::min(to, k + 3);
                continue;
            }
            if ((w.kind == Token::Word || w.kind == Token::Name) && k + 1 < to && t[k + 1].kind == Token::Punct &&
                t[k + 1].text == ":" && !(k + 2 < to && t[k + 2].kind == Token::Punct)) {
                k += 2;
                continue;
            }
            if (w.kind != Token::Word)
                return {};
            if (In(w.text, {"begin", "then", "else", "loop", "exception", "atomic", "repeat", "end"})) {
                if (w.text == "begin")
                    declaring = false;
                ++k;
                continue;
            }
            if (w.text == "declare") {
                declaring = true;
                ++k;
                // A handler's statement stands after its conditions.
                if (!pg() && word(skipTo(k, {"handler"}) - 1, "handler")) {
                    std::size_t j = skipTo(k, {"handler"});
                    if (word(j, "for"))
                        ++j;
                    while (j < to && (t[j].kind != Token::Word ||
                                      In(t[j].text, {"sqlexception", "sqlwarning", "not", "found", "sqlstate", "value"}) ||
                                      (j + 1 < to && t[j + 1].kind == Token::Punct && t[j + 1].text == ",")))
                        ++j;
                    k = j;
                    declaring = false;
                    continue;
                }
                return {};
            }
            if (In(w.text, {"if", "elsif", "elseif", "when", "case"})) {
                k = skipTo(k + 1, {"then"});
                continue;
            }
            if (w.text == "while") {
                k = skipTo(k + 1, {"loop", "do"});
                continue;
            }
            if (w.text == "for" || w.text == "foreach") {
                k = skipTo(k + 1, {"loop", "do"});
                continue;
            }
            if (In(w.text, {"return", "raise", "perform", "until", "exit", "continue", "leave", "iterate", "open",
                            "fetch", "close", "move", "get", "signal", "resignal", "null", "assert", "call"}))
                return {};
            break;
        }
        if (k >= to)
            return {};
        // An assignment (x := ..., x = ...) or a declaration.
        if (declaring || (k + 1 < to && t[k + 1].kind == Token::Punct && (t[k + 1].text == ":=" || t[k + 1].text == "=")) ||
            (k + 1 < to && t[k + 1].kind == Token::Punct && t[k + 1].text == "."))
            return {};
        const std::size_t start = t[k].at;
        const std::size_t end = to < t.size() ? t[to].at : text.size();
        (void)base;
        Judge statement(text.substr(start, end - start), m_places, true, &declared);
        statement.m_routine = true;
        return statement.Why();
    }

    bool pg() const { return m_family == Family::PostgreSql; }

    // Every qualified name of the statement, at every depth: its first
    // part a place of the run, where it is a place (a relation's name, a
    // type's, a routine's, not the name of a relation's row).
    std::string Names()
    {
        std::vector<std::string> parts;
        static const std::initializer_list<std::string_view> kStrong = {
            "from", "join", "into", "update", "table", "tables", "only", "references", "inherits", "view", "index",
            "sequence", "type", "domain", "function", "procedure", "trigger", "truncate", "lock", "copy", "call",
            "analyze", "aggregate", "exists", "straight_join", "nextval", "lastval", "setval", "schema", "database",
            "to", "rename", "using", "as", "returns", "setof"};
        // ON, LIKE and OF name a relation in a definition (an index's or a
        // trigger's table, CREATE TABLE LIKE, PARTITION OF), a row's
        // column or a pattern once a query has begun.
        bool query = false;
        bool list = false;
        // The word before each bracket open: FROM inside extract( ),
        // substring( ), trim( ), overlay( ), position( ) takes a value.
        std::vector<std::string> opened;
        for (std::size_t k = 0; k < m_t.size(); ++k) {
            if (P(k, "("))
                opened.push_back(k > 0 && m_t[k - 1].kind == Token::Word ? m_t[k - 1].text : std::string());
            else if (P(k, ")") && !opened.empty())
                opened.pop_back();
            if (P(k, "*") && P(k + 1, ".") && (k == 0 || !Ident(k - 1)))
                return "it names a place other than the run's (every database)";
            if (m_t[k].kind == Token::Word && In(m_t[k].text, {"select", "from", "join", "where"}))
                query = true;
            if (!Ident(k) || (k > 0 && P(k - 1, ".")) || (k >= m_settingStart && k < m_settingEnd))
                continue;
            const std::size_t end = NameAt(k, parts);
            const Token* before = k > 0 ? &m_t[k - 1] : nullptr;
            bool strong = before && before->kind == Token::Word && In(before->text, kStrong);
            // IS [NOT] DISTINCT FROM a value, FROM inside a function's
            // brackets.
            if (strong && before->text == "from" &&
                (W(k - 2, "distinct") ||
                 (!opened.empty() && In(opened.back(), {"extract", "substring", "trim", "overlay", "position"}))))
                strong = false;
            if (before && before->kind == Token::Word && In(before->text, {"on", "like", "of"}) && !query)
                strong = true;
            // NEXT VALUE FOR, a cast's type, a column's type.
            if (before && ((W(k - 1, "for") && W(k - 2, "value")) || P(k - 1, "::")))
                strong = true;
            if (k >= 2 && Ident(k - 1) && (P(k - 2, "(") || P(k - 2, ",") || W(k - 2, "column") || W(k - 2, "add")) &&
                !(m_t[k - 1].kind == Token::Word && SyntaxWord(m_t[k - 1].text)))
                strong = true;
            // The bare name after SCHEMA (SET SCHEMA vs, IN SCHEMA vs) is a
            // place itself.
            if (parts.size() == 1 && k >= 1 && (W(k - 1, "schema") || (m_family == Family::MySql && W(k - 1, "database"))) &&
                !W(k - 2, "create") && !Own(parts[0]) && !(k >= 2 && W(k - 2, "exists") && W(k - 4, "create")) &&
                !(m_t[k].kind == Token::Word &&
                  In(m_t[k].text, {"authorization", "if", "character", "charset", "default", "collate", "comment"})))
                return "it names a place other than the run's (" + parts[0] + ")";
            if (before && before->kind == Token::Punct && before->text == "(" && k >= 2 && m_t[k - 2].kind == Token::Word &&
                In(m_t[k - 2].text, kStrong))
                strong = true;
            const bool listed = before && before->kind == Token::Punct && before->text == "," && list;
            if (listed)
                strong = true;
            // A list of relations (FROM a, b; DROP TABLE a, b; INHERITS (a,
            // b)) goes on after a comma; a list of columns does not.
            list = listed ||
                   (before && before->kind == Token::Word &&
                    In(before->text, {"from", "join", "update", "into", "table", "tables", "using", "only", "truncate",
                                      "lock", "straight_join", "view", "sequence", "index", "type", "domain"})) ||
                   (before && before->kind == Token::Punct && before->text == "(" && k >= 2 && W(k - 2, "inherits"));
            if (parts.size() < 2) {
                k = end - 1;
                continue;
            }
            if (k == m_columnAt || (k >= 2 && W(k - 1, "by") && W(k - 2, "owned")))
                parts.pop_back();
            if (parts.size() < 2) {
                k = end - 1;
                continue;
            }
            const bool call = P(end, "(");
            const std::string& place = parts[0];
            const bool row = parts.size() == 2 && !strong && !call && m_declared.count(place) > 0;
            const bool catalog = m_family == Family::PostgreSql && place == "pg_catalog" &&
                                 (call || parts[1].rfind("pg_", 0) != 0);
            if (!row && !catalog && !Own(place)) {
                std::string shown = parts[0];
                for (std::size_t p = 1; p < parts.size(); ++p)
                    shown += "." + parts[p];
                return "it names a place other than the run's (" + shown + ")";
            }
            k = end - 1;
        }
        return {};
    }

    // The functions it calls: none of the server's own anywhere; a
    // statement standing alone calls those of TopLevelFunction only; the
    // names a call takes as strings (setval('vs.seq'), 'vs.t'::regclass)
    // are places as any other; a large object is one the script makes.
    std::string Functions()
    {
        std::vector<std::string> parts;
        for (std::size_t k = 0; k < m_t.size(); ++k) {
            if (m_t[k].kind == Token::String && P(k + 1, "::")) {
                std::size_t j = k + 2;
                if (W(j, "pg_catalog") && P(j + 1, "."))
                    j += 2;
                if (j < m_t.size() && m_t[j].kind == Token::Word &&
                    In(m_t[j].text, {"regclass", "regtype", "regproc", "regprocedure", "regoper", "regoperator",
                                     "regconfig", "regdictionary", "regnamespace"})) {
                    const std::string why = StringName(m_t[k].text, m_t[j].text == "regnamespace");
                    if (!why.empty())
                        return why;
                }
            }
            if (!Ident(k) || !P(k + 1, "("))
                continue;
            // The start of the call's qualified name, and the token before.
            std::size_t first = k;
            while (first >= 2 && P(first - 1, ".") && Ident(first - 2))
                first -= 2;
            const bool qualified = first < k;
            const std::size_t before = first > 0 ? first - 1 : m_t.size();
            if (before < m_t.size() && (P(before, "::") || W(before, "as")))
                continue;
            const std::string name = Lower(m_t[k].text);
            const bool word = m_t[k].kind == Token::Word;
            if (word && !qualified && SyntaxBeforeParenthesis(name))
                continue;
            // A table's or index's columns follow its name: no call. ON
            // names an index's or trigger's table only before a query
            // begins (a join's ON holds a condition).
            if (before < m_t.size() && m_t[before].kind == Token::Word &&
                In(m_t[before].text, {"table", "into", "index", "key", "references", "on", "view", "exists", "only",
                                      "constraint", "unique", "procedure", "function", "trigger", "type", "sequence",
                                      "domain", "aggregate", "replace", "insert", "ignore", "copy", "using"}) &&
                !((m_t[before].text == "procedure" || m_t[before].text == "function") && W(before - 1, "execute")) &&
                !((m_t[before].text == "on" || m_t[before].text == "using") && QueryBefore(before)))
                continue;
            if (AliasColumns(first) || KeyPrefix(first))
                continue;
            if (const std::string why = CallRefusal(name, qualified ? Lower(m_t[first].text) : std::string());
                !why.empty())
                return why;
            if (In(name, {"lo_open", "lo_unlink", "lo_put", "lo_truncate", "lo_from_bytea", "lo_create"}) &&
                m_family == Family::PostgreSql) {
                const std::size_t arg = k + 2;
                const bool fresh = arg < m_t.size() && m_t[arg].kind == Token::Number && m_t[arg].text == "0" &&
                                   (name == "lo_from_bytea" || name == "lo_create");
                const bool made = arg < m_t.size() && (m_t[arg].kind == Token::Number || m_t[arg].kind == Token::String) &&
                                  m_places.largeObjects.count(m_t[arg].text) > 0;
                if (!fresh && !made)
                    return "a large object the script does not make (" + name + " " +
                           (arg < m_t.size() ? m_t[arg].text : std::string()) + ")";
            }
            if (name == "set_config") {
                const std::size_t arg = k + 2;
                if (arg >= m_t.size() || m_t[arg].kind != Token::String || !KeptSetting(Lower(m_t[arg].text), m_family))
                    return "a setting a migration script does not change (set_config " +
                           (arg < m_t.size() ? m_t[arg].text : std::string()) + ")";
                if (P(arg + 1, ",") && arg + 2 < m_t.size()) {
                    if (m_t[arg + 2].kind != Token::String)
                        return "a setting a migration script does not change (set_config of a value it computes)";
                    const std::string why = SettingValue(Lower(m_t[arg].text), {m_t[arg + 2].text});
                    if (!why.empty())
                        return why;
                }
            }
            if (In(name, {"setval", "nextval", "currval", "pg_get_serial_sequence", "to_regclass", "has_table_privilege",
                          "has_sequence_privilege"})) {
                int depth = 0;
                for (std::size_t j = k + 1; j < m_t.size(); ++j) {
                    if (P(j, "("))
                        ++depth;
                    else if (P(j, ")") && --depth == 0)
                        break;
                    if (depth == 1 && m_t[j].kind == Token::String && (P(j - 1, "(") || P(j - 1, ","))) {
                        const std::string why = StringName(m_t[j].text, false);
                        if (!why.empty())
                            return why;
                    }
                }
            }
            if (m_select && !(k > 0 && P(k - 1, ".") && !W(k - 2, "pg_catalog")) && !TopLevelFunction(name))
                return "it calls a function a migration script does not call (" + name + ")";
        }
        return {};
    }

    // Whether a query has begun before token `k` (SELECT, FROM, JOIN or
    // WHERE): an ON or USING after it holds a condition or a relation.
    bool QueryBefore(std::size_t k) const
    {
        for (std::size_t j = 0; j < k && j < m_t.size(); ++j)
            if (m_t[j].kind == Token::Word && In(m_t[j].text, {"select", "from", "join", "where"}))
                return true;
        return false;
    }

    // A relation's alias with its columns at `k` ("FROM t x(a, b)",
    // "generate_series(1, 3) g(i)", as the server writes a view back),
    // which is no call: after a relation's name in a FROM list, or after a
    // closing bracket that is no DISTINCT ON's.
    bool AliasColumns(std::size_t k) const
    {
        if (k == 0)
            return false;
        if (P(k - 1, ")")) {
            int depth = 0;
            for (std::size_t j = k - 1; j-- > 0;) {
                if (P(j + 1, ")"))
                    ++depth;
                if (P(j + 1, "(") && --depth == 0)
                    return !(W(j, "on") && W(j - 1, "distinct"));
            }
            return false;
        }
        const auto alias = [&](std::size_t j) {
            return j < m_t.size() && (m_t[j].kind == Token::Name || (m_t[j].kind == Token::Word && !SyntaxWord(m_t[j].text)));
        };
        if (!alias(k) || !alias(k - 1))
            return false;
        std::size_t relation = k - 1;
        while (relation >= 2 && P(relation - 1, ".") && Ident(relation - 2))
            relation -= 2;
        return relation > 0 && (W(relation - 1, "from") || W(relation - 1, "join") || W(relation - 1, "only") ||
                                (P(relation - 1, ",") && QueryBefore(relation)));
    }

    // A key part's prefix length in the MySQL family ("KEY k (v(16))",
    // "PRIMARY KEY (`key`(768))", "CREATE INDEX i ON t (v(10))"): a
    // column's name and a number in the brackets of a key's columns, which
    // the server reads as no expression.
    bool KeyPrefix(std::size_t k) const
    {
        if (m_family != Family::MySql || !(k + 3 < m_t.size() && m_t[k + 2].kind == Token::Number && P(k + 3, ")")))
            return false;
        int depth = 0;
        std::size_t open = m_t.size();
        for (std::size_t j = k; j-- > 0;) {
            if (P(j, ")"))
                ++depth;
            else if (P(j, "(") && depth-- == 0) {
                open = j;
                break;
            }
        }
        if (open == m_t.size() || open == 0)
            return false;
        const auto keyWord = [&](std::size_t j) {
            return W(j, "key") || W(j, "index") || W(j, "unique") || W(j, "btree") || W(j, "hash");
        };
        std::size_t j = open - 1;
        if (keyWord(j))
            return true;
        while (j >= 2 && P(j - 1, ".") && Ident(j - 2))
            j -= 2;
        return Ident(j) && j > 0 && (keyWord(j - 1) || W(j - 1, "on"));
    }

    // Why the statement may not call `name` (qualified by `place`, where
    // it is): a call runs only a built-in function of the target known
    // harmless, or a routine the script creates (a built-in of the
    // target's that is withheld stays the server's own, which is found
    // first, whatever the script creates); a qualified call, a routine of
    // the run's place (another place's name is flagged as every name is)
    // or one of pg_catalog's known built-ins.
    std::string CallRefusal(const std::string& name, const std::string& place) const
    {
        const Builtin builtin = BuiltinOf(name, m_family);
        const std::string shown = place.empty() ? name : place + "." + name;
        // pg_dump's large objects and settings: checked by the statement
        // itself below.
        if (m_family == Family::PostgreSql && (place.empty() || place == "pg_catalog") &&
            (name == "set_config" || (m_select && In(name, {"lo_create", "lo_open", "lowrite", "lo_close", "lo_put",
                                                              "lo_from_bytea", "lo_unlink", "lo_truncate"}))))
            return {};
        if (builtin == Builtin::Withheld)
            return "it calls a function of the server a migration script does not call (" + shown + ")";
        if (place == "pg_catalog" && m_family == Family::PostgreSql)
            return builtin == Builtin::Known || ReadByTheGrammar(name, m_family)
                       ? std::string()
                       : "it calls a function the target does not hold as a built-in (" + shown + ")";
        if (place.empty() && (builtin == Builtin::Known || ReadByTheGrammar(name, m_family)))
            return {};
        if (m_places.routines.count(name) > 0 || (m_places.ownRoutines && builtin == Builtin::None))
            return {};
        return "it calls a function that is neither a built-in of the target known harmless nor one the script "
               "creates (" + shown + ")";
    }

    std::string StringName(const std::string& text, bool place) const
    {
        const std::vector<std::string> parts = NameOfString(text, m_family);
        if (place ? Own(parts[0]) || parts[0] == "pg_catalog" : parts.size() < 2 || Own(parts[0]) ||
                                                                    (parts[0] == "pg_catalog" && parts[1].rfind("pg_", 0) != 0))
            return {};
        return "it names a place other than the run's ('" + text + "')";
    }

    std::string_view m_text;
    Places& m_places;
    Family m_family;
    bool m_inBody = false;
    const std::set<std::string>* m_outer = nullptr;
    std::vector<Token> m_t;
    std::set<std::string> m_declared;
    bool m_routine = false;
    bool m_select = false;
    std::size_t m_columnAt = std::string::npos;
    std::size_t m_settingStart = 0, m_settingEnd = 0;
};

} // namespace

std::string Refusal(std::string_view statement, Places& places)
{
    Judge judge(statement, places, false, nullptr);
    return judge.Why();
}

std::string WithoutQualifier(std::string_view statement, Family family, const std::string& place)
{
    const std::vector<Token> t = Tokens(statement, family);
    const std::string folded = Lower(place);
    const auto ident = [&](std::size_t k) {
        return k < t.size() && (t[k].kind == Token::Word || t[k].kind == Token::Name);
    };
    std::string out(statement);
    // From the back, so that the places of the tokens before stay true.
    for (std::size_t k = t.size(); k-- > 0;) {
        if (!ident(k) || Lower(t[k].text) != folded || k + 2 >= t.size() || t[k + 1].kind != Token::Punct ||
            t[k + 1].text != "." || !ident(k + 2))
            continue;
        if (k > 0 && t[k - 1].kind == Token::Punct && t[k - 1].text == ".")
            continue;
        out.erase(t[k].at, t[k + 2].at - t[k].at);
    }
    return out;
}

namespace {

std::string QuotedIdentifier(const std::string& name)
{
    std::string out = "\"";
    for (const char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A literal of `text` that reads the same whatever standard_conforming_strings
// says: an escape string where the text holds a backslash.
std::string StringLiteral(const std::string& text)
{
    const bool escaped = text.find('\\') != std::string::npos;
    std::string out = escaped ? "E'" : "'";
    for (const char c : text)
        out += c == '\'' ? std::string("''") : c == '\\' && escaped ? std::string("\\\\") : std::string(1, c);
    return out + "'";
}

// The name given as a string (`text`, as the server reads a regclass) with
// its first part `place` given `run`, where it is qualified by it; "" where
// it is not.
std::string StringWithPlace(const std::string& text, const std::string& place, const std::string& run)
{
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return {};
    const std::size_t start = i;
    std::string first;
    if (text[i] == '"') {
        for (++i; i < text.size(); ++i) {
            if (text[i] == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    first += '"';
                    ++i;
                    continue;
                }
                break;
            }
            first += text[i];
        }
        if (i >= text.size())
            return {};
        ++i;
    } else {
        while (i < text.size() && text[i] != '.' && !std::isspace(static_cast<unsigned char>(text[i])))
            first += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
    }
    const std::size_t after = i;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    if (first != place || i >= text.size() || text[i] != '.')
        return {};
    return text.substr(0, start) + QuotedIdentifier(run) + text.substr(after);
}

// The routines a statement's tokens create: CREATE [OR REPLACE]
// [DEFINER = ...] [AGGREGATE] FUNCTION|PROCEDURE|AGGREGATE name, the last
// part of its qualified name in lower case.
void RoutinesOf(const std::vector<Token>& t, std::set<std::string>& routines)
{
    if (t.empty() || t[0].kind != Token::Word || t[0].text != "create")
        return;
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        if (t[k].kind == Token::Punct && t[k].text == "(")
            return;
        if (t[k].kind != Token::Word || (t[k].text != "function" && t[k].text != "procedure" && t[k].text != "aggregate"))
            continue;
        std::size_t j = k + 1;
        if (j < t.size() && t[j].kind == Token::Word && (t[j].text == "function" || t[j].text == "if"))
            j += t[j].text == "if" ? 3 : 1;  // AGGREGATE FUNCTION, IF NOT EXISTS
        if (j < t.size() && t[j].kind == Token::Word && t[j].text == "if")
            j += 3;
        std::string name;
        while (j < t.size() && (t[j].kind == Token::Word || t[j].kind == Token::Name)) {
            name = Lower(t[j].text);
            if (!(j + 1 < t.size() && t[j + 1].kind == Token::Punct && t[j + 1].text == "."))
                break;
            j += 2;
        }
        if (!name.empty())
            routines.insert(name);
        return;
    }
}

} // namespace

std::string WithPlace(std::string_view statement, const std::string& place, const std::string& run, bool* ambiguous)
{
    const std::vector<Token> t = Tokens(statement, Family::PostgreSql);
    const auto ident = [&](std::size_t k) {
        return k < t.size() && (t[k].kind == Token::Word || t[k].kind == Token::Name);
    };
    const auto word = [&](std::size_t k, std::string_view w) {
        return k < t.size() && t[k].kind == Token::Word && t[k].text == w;
    };
    const auto mark = [&](std::size_t k, std::string_view m) {
        return k < t.size() && t[k].kind == Token::Punct && t[k].text == m;
    };
    // Each token given a new text, by its index.
    std::vector<std::pair<std::size_t, std::string>> placed;
    for (std::size_t k = 0; k < t.size(); ++k) {
        const Token& token = t[k];
        if (ident(k)) {
            // A qualifier: the name's first part, before a dot.
            if (token.text == place && mark(k + 1, ".") && (ident(k + 2) || mark(k + 2, "*")) && !mark(k - 1, "."))
                placed.emplace_back(k, QuotedIdentifier(run));
            else if (token.text == place && ambiguous)
                *ambiguous = true;
            // SET search_path TO a, 'b': each element a schema's name.
            if (token.text == "search_path" && token.kind == Token::Word && k > 0 && word(k - 1, "set") &&
                (word(k + 1, "to") || mark(k + 1, "="))) {
                std::size_t j = k + 2;
                while (j < t.size() && (ident(j) || t[j].kind == Token::String)) {
                    if (t[j].text == place)
                        placed.emplace_back(j, t[j].kind == Token::String ? StringLiteral(run) : QuotedIdentifier(run));
                    if (!mark(j + 1, ","))
                        break;
                    j += 2;
                }
                k = j;
            }
            continue;
        }
        if (token.kind != Token::String)
            continue;
        const std::string_view raw = statement.substr(token.at, token.end - token.at);
        // A routine's body: its text placed as a statement is.
        if (k > 0 && word(k - 1, "as") && (raw.front() == '$' || raw.front() == '\'')) {
            const std::string body = WithPlace(token.text, place, run, ambiguous);
            if (body == token.text)
                continue;
            if (raw.front() == '\'') {
                placed.emplace_back(k, StringLiteral(body));
                continue;
            }
            // The body's own tag, unless the new text holds it.
            std::string tag(raw.substr(0, raw.find('$', 1) + 1));
            while (body.find(tag) != std::string::npos)
                tag.insert(tag.size() - 1, "_");
            placed.emplace_back(k, tag + body + tag);
            continue;
        }
        // A name as a string: 'src.t'::regclass, nextval('src.seq').
        bool named = false;
        if (mark(k + 1, "::")) {
            std::size_t j = k + 2;
            if (word(j, "pg_catalog") && mark(j + 1, "."))
                j += 2;
            named = j < t.size() && t[j].kind == Token::Word &&
                    In(t[j].text, {"regclass", "regtype", "regproc", "regprocedure", "regoper", "regoperator",
                                   "regconfig", "regdictionary"});
            if (word(j, "regnamespace") && token.text == place) {
                placed.emplace_back(k, StringLiteral(run));
                continue;
            }
        }
        if (!named && (mark(k - 1, "(") || mark(k - 1, ","))) {
            // The call's name: the word before the bracket this string's
            // argument list opens.
            int depth = 0;
            std::size_t j = k;
            while (j-- > 0) {
                if (mark(j, ")"))
                    ++depth;
                else if (mark(j, "(") && depth-- == 0)
                    break;
            }
            named = j < k && j > 0 && t[j - 1].kind == Token::Word &&
                    In(t[j - 1].text, {"setval", "nextval", "currval", "pg_get_serial_sequence", "to_regclass",
                                       "has_table_privilege", "has_sequence_privilege"});
        }
        if (!named)
            continue;
        const std::string name = StringWithPlace(token.text, place, run);
        if (!name.empty())
            placed.emplace_back(k, StringLiteral(name));
    }
    std::string out(statement);
    // From the back, so that the places of the tokens before stay true.
    for (auto at = placed.rbegin(); at != placed.rend(); ++at)
        out.replace(t[at->first].at, t[at->first].end - t[at->first].at, at->second);
    return out;
}

void ReadCreated(std::string_view text, Places& places)
{
    VQDB::ForEachStatement(text, DialectOf(places.family), [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer&) {
        const std::vector<Token> t = Tokens(text.substr(s.start, s.end - s.start), places.family);
        RoutinesOf(t, places.routines);
        for (std::size_t k = 0; k + 1 < t.size(); ++k) {
            // CREATE SCHEMA|DATABASE name, with no IF NOT EXISTS.
            if (k == 0 && t[0].kind == Token::Word && t[0].text == "create" && t[1].kind == Token::Word &&
                (t[1].text == "schema" || (places.family == Family::MySql && t[1].text == "database")) && t.size() > 2 &&
                (t[2].kind == Token::Name || (t[2].kind == Token::Word && t[2].text != "if" && t[2].text != "authorization")))
                places.created.insert(places.family == Family::MySql ? Lower(t[2].text) : t[2].text);
            // lo_create(oid), as pg_dump writes it, with the oid quoted or not.
            if (t[k].kind == Token::Word && t[k].text == "lo_create" && t[k + 1].kind == Token::Punct &&
                t[k + 1].text == "(" && k + 2 < t.size() && (t[k + 2].kind == Token::Number || t[k + 2].kind == Token::String) &&
                t[k + 2].text != "0")
                places.largeObjects.insert(t[k + 2].text);
        }
        return true;
    });
}

namespace {

// The XML escapes of a text.
std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}


} // namespace

namespace {

// Walks the XML of a tree: `text` for each run of its text, its bytes
// decoded (the run's XML [from, to)), `tag` for each start tag. False where
// it is not well formed.
template <typename Text, typename Tag>
bool WalkXml(const std::string& xml, Text text, Tag tag)
{
    std::size_t at = 0;
    std::string bytes;
    while (at < xml.size()) {
        if (xml[at] == '<') {
            if (xml.compare(at, 9, "<![CDATA[") == 0) {
                const std::size_t end = xml.find("]]>", at);
                if (end == std::string::npos)
                    return false;
                text(at, end + 3, std::string_view(xml).substr(at + 9, end - at - 9));
                at = end + 3;
                continue;
            }
            const std::size_t close = xml.find('>', at);
            if (close == std::string::npos)
                return false;
            if (xml[at + 1] != '/' && xml[at + 1] != '?' && xml[at + 1] != '!')
                tag(at, close);
            at = close + 1;
            continue;
        }
        std::size_t end = xml.find('<', at);
        if (end == std::string::npos)
            end = xml.size();
        bytes = Vqe::XmlTextDecoded(std::string_view(xml).substr(at, end - at));
        text(at, end, std::string_view(bytes));
        at = end;
    }
    return true;
}

} // namespace

std::string DelimiterAfter(const std::string& xml, const std::string& delimiter)
{
    std::string text = delimiter == ";" ? std::string() : "DELIMITER " + delimiter + "\n";
    if (!WalkXml(
            xml, [&](std::size_t, std::size_t, std::string_view bytes) { text.append(bytes); },
            [](std::size_t, std::size_t) {}))
        return delimiter;
    std::string after = delimiter;
    VQDB::MySqlClientReader reader(text);
    reader.SetReadsPastQuit(true);
    VQDB::MySqlClientUnit unit;
    while (reader.Next(unit))
        if (unit.kind == VQDB::MySqlUnitKind::Delimiter)
            after = std::string(unit.delimiter);
    return after;
}

void ReadCreatedRoutines(const std::string& xml, Family family, std::set<std::string>& routines)
{
    std::string text;
    if (!WalkXml(
            xml, [&](std::size_t, std::size_t, std::string_view bytes) { text.append(bytes); },
            [](std::size_t, std::size_t) {}))
        return;
    VQDB::ForEachStatement(text, DialectOf(family), [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer&) {
        RoutinesOf(Tokens(std::string_view(text).substr(s.start, s.end - s.start), family), routines);
        return true;
    });
}

std::string GatedTree(const std::string& xml, Places& places, std::size_t& flagged, const std::string& delimiter)
{
    flagged = 0;
    // The tree's text and the source line the elements say from each
    // point of it on (the grammar's lines count from 0), kept where the
    // line changes. A batch of a long script of the MySQL family may
    // start inside a DELIMITER of an earlier batch: its text is read after
    // a line that sets that delimiter, which is no text of the tree.
    const std::string prefix =
        places.family == Family::MySql && delimiter != ";" ? "DELIMITER " + delimiter + "\n" : std::string();
    std::string text = prefix;
    std::vector<std::pair<std::size_t, long>> lines;
    const bool wellFormed = WalkXml(
        xml, [&](std::size_t, std::size_t, std::string_view bytes) { text.append(bytes); },
        [&](std::size_t from, std::size_t close) {
            const std::size_t line = xml.find(" line=\"", from);
            if (line == std::string::npos || line > close)
                return;
            const long n = std::strtol(xml.c_str() + line + 7, nullptr, 10);
            if (lines.empty() || lines.back().second != n)
                lines.emplace_back(text.size(), n);
        });
    if (!wellFormed)
        return xml;
    ReadCreated(text, places);
    // The statements refused: [from, to) of the text, the line, why.
    struct Refused {
        std::size_t from, to;
        long line;
        std::string why;
        std::string shown;
    };
    std::vector<Refused> refused;
    VQDB::ForEachStatement(text, DialectOf(places.family), [&](const VQDB::ScriptStatement& s, const VQDB::ScriptLexer&) {
        const std::string_view statement = std::string_view(text).substr(s.start, s.end - s.start);
        // Judged as the target reads it, the marker words of the source's
        // spellings read back (they are, once the text is written).
        std::string why = morvane_scripts::HoldsSourceLetterWords(statement)
                              ? Refusal(morvane_scripts::RestoreSourceLetters(statement), places)
                              : Refusal(statement, places);
        if (why.empty())
            return true;
        // The line of the first element inside the statement that says
        // one (a statement whose first words the parser left in the blanks
        // before it begins in an element of the line before); else the
        // line in force where it starts.
        auto found = std::lower_bound(lines.begin(), lines.end(), std::make_pair(s.start, std::numeric_limits<long>::min()));
        long line = 0;
        if (found != lines.end() && found->first < s.end)
            line = found->second;
        else if (found != lines.begin())
            line = std::prev(found)->second;
        std::string shown;
        for (const char c : statement)
            shown += c == '\n' || c == '\r' ? ' ' : c;
        if (s.start < prefix.size())
            return true;
        refused.push_back({s.start - prefix.size(), std::max(s.next, s.end) - prefix.size(), line + 1, std::move(why),
                           std::move(shown)});
        return true;
    });
    std::string().swap(text);
    if (refused.empty())
        return xml;
    flagged = refused.size();
    // The tree again, each refused statement's text left out and its flag
    // written where it began.
    std::string out;
    out.reserve(xml.size() + refused.size() * 200);
    std::size_t next = 0, copied = 0, plain = 0;
    WalkXml(
        xml,
        [&](std::size_t from, std::size_t to, std::string_view bytes) {
            out.append(xml, copied, from - copied);
            copied = to;
            const std::size_t runEnd = plain + bytes.size();
            while (next < refused.size() && refused[next].to <= plain)
                ++next;
            if (next >= refused.size() || refused[next].from >= runEnd) {
                out.append(xml, from, to - from);
                plain = runEnd;
                return;
            }
            std::size_t i = 0;
            while (i < bytes.size()) {
                while (next < refused.size() && refused[next].to <= plain + i)
                    ++next;
                if (next >= refused.size()) {
                    out += Escaped(bytes.substr(i));
                    break;
                }
                const Refused& r = refused[next];
                if (plain + i < r.from) {
                    const std::size_t n = std::min(bytes.size(), r.from - plain) - i;
                    out += Escaped(bytes.substr(i, n));
                    i += n;
                    continue;
                }
                if (plain + i == r.from) {
                    out += "<statement_needs_work line=\"" + std::to_string(r.line) + "\" object=\"" + Escaped(r.why) +
                           "\">" + Escaped("-- Unconverted statement (line " + std::to_string(r.line) +
                                           "), needs manual work: " + r.why + ": " + r.shown + "\n") +
                           "</statement_needs_work>";
                }
                // Inside the statement: left out.
                i = std::min(bytes.size(), r.to - plain);
            }
            plain = runEnd;
        },
        [](std::size_t, std::size_t) {});
    out.append(xml, copied, std::string::npos);
    return out;
}

} // namespace scriptgate
