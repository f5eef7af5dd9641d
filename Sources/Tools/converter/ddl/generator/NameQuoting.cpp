#include "ddl/generator/NameQuoting.h"

#include "reading/scripts/MySqlText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <unordered_set>

namespace DDL {

namespace {

enum class Kind { Own, Foreign, Word, Punct };

struct Token {
    Kind kind;
    std::string text;        // a quoted token's text without its quotes
    bool lineStart = false;  // the first text of its line outside comments
};

// Marks the first token a tokenizer's step added, if it added any, as the
// first of its line where nothing but blanks stood before it there.
void MarkLineStart(std::vector<Token>& tokens, std::size_t before, bool& lineStart)
{
    if (tokens.size() > before) {
        tokens[before].lineStart = lineStart;
        lineStart = false;
    }
}

bool WordChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The text of a quoted token from `at` (its opening quote) on, the closing
// quote doubled inside it, and a backslash an escape where `escapes`; `at`
// is left after the closing quote (or at the end of a token left open).
std::string Quoted(const std::string& s, std::size_t& at, char quote, bool escapes)
{
    std::string text;
    for (++at; at < s.size(); ++at) {
        if (escapes && s[at] == '\\' && at + 1 < s.size()) {
            text += s[++at];
            continue;
        }
        if (s[at] == quote) {
            if (at + 1 < s.size() && s[at + 1] == quote) {
                text += quote;
                ++at;
                continue;
            }
            ++at;
            return text;
        }
        text += s[at];
    }
    return text;
}

std::size_t SkipQuoted(const std::string& s, std::size_t at, char quote, bool escapes)
{
    Quoted(s, at, quote, escapes);
    return at;
}

// The word or the single punctuation character at `at`, which both
// families read alike, as the next token; where it ends.
std::size_t WordOrPunct(const std::string& s, std::size_t at, std::vector<Token>& tokens)
{
    if (!WordChar(s[at])) {
        tokens.push_back({Kind::Punct, std::string(1, s[at])});
        return at + 1;
    }
    const std::size_t start = at;
    while (at < s.size() && WordChar(s[at]))
        ++at;
    tokens.push_back({Kind::Word, s.substr(start, at - start)});
    return at;
}

// The tokens of a MySQL-family script as the server reads it in the
// sql_mode its statements set: '...' is a string, "..." one too in the
// default mode and a name under ANSI_QUOTES (a backslash escapes in a
// string unless NO_BACKSLASH_ESCAPES is set), `...` a name; --  (a blank
// after), # and /* */ comments, /*! ... */ a text the server runs. A
// script the converter writes for a table never sets the mode; a file of
// SQL carried within the family may, and its double-quoted names are then
// the target's own.
std::vector<Token> MySqlTokens(const std::string& s)
{
    std::vector<Token> tokens;
    bool runComment = false;
    reading::SqlModeQuoting mode;
    bool lineStart = true;
    for (std::size_t at = 0; at < s.size();) {
        const char c = s[at];
        const char next = at + 1 < s.size() ? s[at + 1] : '\0';
        const std::size_t before = tokens.size();
        if (std::isspace(static_cast<unsigned char>(c))) {
            lineStart = lineStart || c == '\n';
            ++at;
            continue;
        } else if (c == '#' || (c == '-' && next == '-' &&
                                (at + 2 >= s.size() || std::isspace(static_cast<unsigned char>(s[at + 2]))))) {
            const std::size_t end = s.find('\n', at);
            at = end == std::string::npos ? s.size() : end + 1;
            lineStart = true;
            continue;
        } else if (c == '/' && next == '*') {
            if (at + 2 < s.size() && (s[at + 2] == '!' || (s[at + 2] == 'M' && at + 3 < s.size() && s[at + 3] == '!'))) {
                at += s[at + 2] == '!' ? 3 : 4;
                while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])))
                    ++at;
                runComment = true;
                continue;
            }
            const std::size_t end = s.find("*/", at + 2);
            at = end == std::string::npos ? s.size() : end + 2;
        } else if (c == '*' && next == '/' && runComment) {
            runComment = false;
            at += 2;
        } else if (c == '\'') {
            at = reading::QuotedEnd(s, at, mode);
        } else if (c == '"') {
            const Kind kind = mode.ansiQuotes ? Kind::Own : Kind::Foreign;
            tokens.push_back({kind, Quoted(s, at, '"', reading::BackslashEscapes('"', mode))});
        } else if (c == '`') {
            tokens.push_back({Kind::Own, Quoted(s, at, '`', false)});
        } else if (const reading::SqlModeAssignment set = reading::AssignmentOfSqlMode(s, at, mode);
                   set.valueAt != std::string::npos) {
            // The value's own string is read in the mode before it.
            at = set.valueAt;
            if (at < s.size() && (s[at] == '\'' || s[at] == '"'))
                at = reading::QuotedEnd(s, at, mode);
            mode = set.after;
        } else {
            at = WordOrPunct(s, at, tokens);
        }
        MarkLineStart(tokens, before, lineStart);
        lineStart = false;
    }
    return tokens;
}

bool IsWord(const Token& token, const char* word)
{
    if (token.kind != Kind::Word || token.text.size() != std::strlen(word))
        return false;
    for (std::size_t i = 0; i < token.text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(token.text[i])) != word[i])
            return false;
    return true;
}

bool IsPunct(const Token& token, char c) { return token.kind == Kind::Punct && token.text.size() == 1 && token.text[0] == c; }

// Whether the statement of `tokens` from `start` on is a COPY ... FROM
// STDIN, whose rows follow it in the script (not the query of a COPY
// (SELECT ... FROM stdin) TO, whose FROM reads a table).
bool CopiesFromStdin(const std::vector<Token>& tokens, std::size_t start)
{
    if (start >= tokens.size() || !IsWord(tokens[start], "COPY"))
        return false;
    int depth = 0;
    for (std::size_t at = start + 1; at + 1 < tokens.size(); ++at) {
        if (IsPunct(tokens[at], '('))
            ++depth;
        else if (IsPunct(tokens[at], ')'))
            --depth;
        else if (depth == 0 && IsWord(tokens[at], "FROM") && IsWord(tokens[at + 1], "STDIN"))
            return true;
    }
    return false;
}

// Where the rows of a COPY ... FROM STDIN end that begin on the line after
// `at`: after the line \. that ends them, as psql reads them, or at the end.
std::size_t AfterCopyRows(const std::string& s, std::size_t at)
{
    for (std::size_t line = s.find('\n', at); line != std::string::npos; line = s.find('\n', line)) {
        ++line;
        std::size_t end = s.find('\n', line);
        const std::size_t next = end == std::string::npos ? s.size() : end + 1;
        if (end == std::string::npos)
            end = s.size();
        if (end > line && s[end - 1] == '\r')
            --end;
        if (s.compare(line, end - line, "\\.") == 0)
            return next;
    }
    return s.size();
}

// The tokens of a PostgreSQL script as psql and the server read it with
// standard_conforming_strings on: '...' a string, E'...' one whose
// backslash escapes, $tag$...$tag$ a string, "..." a name; -- and nested
// /* */ comments. A back quote has no meaning in SQL, and in a psql
// meta-command it runs a shell command: every back-quoted text is foreign.
// The rows of a COPY ... FROM STDIN (pg_dump's) are data, which psql sends
// as they stand: a quote or a back quote in a row is neither a string nor
// a name, and is not read.
std::vector<Token> PgTokens(const std::string& s)
{
    std::vector<Token> tokens;
    // The first token of the statement being read; a psql meta-command
    // ends at its line's end.
    std::size_t statement = 0;
    bool metaCommand = false;
    bool lineStart = true;
    for (std::size_t at = 0; at < s.size();) {
        const char c = s[at];
        const char next = at + 1 < s.size() ? s[at + 1] : '\0';
        const std::size_t before = tokens.size();
        if (std::isspace(static_cast<unsigned char>(c))) {
            lineStart = lineStart || c == '\n';
            if (c == '\n' && metaCommand) {
                metaCommand = false;
                statement = tokens.size();
            }
            ++at;
            continue;
        } else if (c == '-' && next == '-') {
            const std::size_t end = s.find('\n', at);
            at = end == std::string::npos ? s.size() : end + 1;
            lineStart = true;
            continue;
        } else if (c == '/' && next == '*') {
            int depth = 1;
            for (at += 2; at < s.size() && depth > 0;) {
                if (s.compare(at, 2, "/*") == 0) {
                    ++depth;
                    at += 2;
                } else if (s.compare(at, 2, "*/") == 0) {
                    --depth;
                    at += 2;
                } else {
                    ++at;
                }
            }
        } else if ((c == 'E' || c == 'e') && next == '\'') {
            at = SkipQuoted(s, at + 1, '\'', true);
        } else if (c == '\'') {
            at = SkipQuoted(s, at, '\'', false);
        } else if (c == '"') {
            tokens.push_back({Kind::Own, Quoted(s, at, '"', false)});
        } else if (c == '`') {
            tokens.push_back({Kind::Foreign, Quoted(s, at, '`', false)});
        } else if (c == '$') {
            // $tag$ opens a string; $1 is a parameter.
            std::size_t end = at + 1;
            while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_' ||
                                      static_cast<unsigned char>(s[end]) >= 0x80))
                ++end;
            if (end < s.size() && s[end] == '$' && !std::isdigit(static_cast<unsigned char>(next))) {
                const std::string tag = s.substr(at, end - at + 1);
                const std::size_t close = s.find(tag, end + 1);
                at = close == std::string::npos ? s.size() : close + tag.size();
            } else {
                tokens.push_back({Kind::Punct, "$"});
                ++at;
            }
        } else {
            at = WordOrPunct(s, at, tokens);
            if (IsPunct(tokens.back(), '\\')) {
                metaCommand = true;
            } else if (IsPunct(tokens.back(), ';')) {
                if (CopiesFromStdin(tokens, statement))
                    at = AfterCopyRows(s, at);
                statement = tokens.size();
            }
        }
        MarkLineStart(tokens, before, lineStart);
        lineStart = false;
    }
    return tokens;
}

// A token the target reads as a name where a CREATE TABLE names its table
// or a column: one in the family's own quoting, or a bare word (a plain
// name, or the first word of a key, a check or an index of the list).
bool ReadAsName(const Token& token) { return token.kind == Kind::Own || token.kind == Kind::Word; }

// The fault of the name a CREATE statement gives its object from `at` on
// (after IF NOT EXISTS): its parts joined by dots, each read as a name;
// `at` is left after the name.
std::optional<QuotingFault> CheckCreatedName(const std::vector<Token>& tokens, std::size_t& at, const char* says,
                                             const char* quoting)
{
    if (at + 2 < tokens.size() && IsWord(tokens[at], "IF") && IsWord(tokens[at + 1], "NOT") &&
        IsWord(tokens[at + 2], "EXISTS"))
        at += 3;
    while (at < tokens.size()) {
        const Token& part = tokens[at];
        if (!ReadAsName(part))
            return QuotingFault{part.text, says + std::string(quoting)};
        ++at;
        if (at < tokens.size() && IsPunct(tokens[at], '.'))
            ++at;
        else
            break;
    }
    return std::nullopt;
}

// The fault of the CREATE TABLE whose TABLE word stands at `at`, if any.
std::optional<QuotingFault> CheckCreateTable(const std::vector<Token>& tokens, std::size_t at, const char* quoting)
{
    ++at;
    if (auto fault = CheckCreatedName(tokens, at, "a CREATE TABLE names its table other than in ", quoting))
        return fault;
    if (at >= tokens.size() || !IsPunct(tokens[at], '('))
        return std::nullopt;
    // Each definition of the column list, at the list's own depth.
    int depth = 0;
    bool first = true;
    for (++at; at < tokens.size(); ++at) {
        const Token& token = tokens[at];
        if (depth == 0 && first) {
            first = false;
            if (IsPunct(token, ')'))
                return std::nullopt;
            if (!ReadAsName(token))
                return QuotingFault{token.text, std::string("a column of a CREATE TABLE is named other than in ") + quoting};
        }
        if (IsPunct(token, '('))
            ++depth;
        else if (IsPunct(token, ')') && depth-- == 0)
            return std::nullopt;
        else if (depth == 0 && IsPunct(token, ','))
            first = true;
    }
    return std::nullopt;
}

// Whether a CREATE [OR REPLACE] [GLOBAL|LOCAL] [TEMPORARY|TEMP|UNLOGGED]
// TABLE begins at `at`; `word` is left at its TABLE word (or the word that
// is none).
bool CreatesTable(const std::vector<Token>& tokens, std::size_t at, std::size_t& word)
{
    if (!IsWord(tokens[at], "CREATE"))
        return false;
    word = at + 1;
    while (word < tokens.size() && (IsWord(tokens[word], "OR") || IsWord(tokens[word], "REPLACE") ||
                                    IsWord(tokens[word], "GLOBAL") || IsWord(tokens[word], "LOCAL") ||
                                    IsWord(tokens[word], "TEMPORARY") || IsWord(tokens[word], "TEMP") ||
                                    IsWord(tokens[word], "UNLOGGED")))
        ++word;
    return word < tokens.size() && IsWord(tokens[word], "TABLE");
}

// Skips the MySQL family's attributes of a view that stand between CREATE
// [OR REPLACE] and VIEW, as mariadb-dump writes them: ALGORITHM = word,
// DEFINER = user[@host] (or CURRENT_USER[()]), SQL SECURITY DEFINER|INVOKER.
void SkipViewAttributes(const std::vector<Token>& tokens, std::size_t& at)
{
    const auto punct = [&](std::size_t k, char c) { return k < tokens.size() && IsPunct(tokens[k], c); };
    while (at + 2 < tokens.size()) {
        if (IsWord(tokens[at], "ALGORITHM") && punct(at + 1, '=')) {
            at += 3;
        } else if (IsWord(tokens[at], "DEFINER") && punct(at + 1, '=')) {
            at += 3;
            if (punct(at, '@') && at + 1 < tokens.size())
                at += 2;
            if (punct(at, '(') && punct(at + 1, ')'))
                at += 2;
        } else if (IsWord(tokens[at], "SQL") && IsWord(tokens[at + 1], "SECURITY")) {
            at += 3;
        } else {
            break;
        }
    }
}

// The first command of the target's client that a script holds outside
// its strings, names and comments, as the client reads it: the MySQL
// family's \! anywhere and system at the start of a line and a statement, which run a shell
// command; psql's \!, its \o, \g, \gx and \w into a pipe, \copy with a
// PROGRAM, which run one too, and \gexec, which runs what a query gives
// back as statements. The writers' own psql lines (\set, \if, \gset,
// \copy of a file, ...) run nothing of the kind.
std::optional<QuotingFault> ClientCommandFault(const std::vector<Token>& tokens, bool mySql)
{
    const char* client = mySql ? "the client's shell command " : "psql's shell command ";
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        const Token& token = tokens[at];
        // The client takes its named commands only from a line that begins
        // a statement (a name `system` inside one is a name).
        const bool statementStart = at == 0 || IsPunct(tokens[at - 1], ';') || IsPunct(tokens[at - 1], '/') ||
                                    IsPunct(tokens[at - 1], '$');
        if (mySql && token.lineStart && statementStart && IsWord(token, "SYSTEM"))
            return QuotingFault{token.text, std::string("the script holds ") + client + "system outside a string"};
        if (!IsPunct(token, '\\') || at + 1 >= tokens.size())
            continue;
        const Token& command = tokens[at + 1];
        if (IsPunct(command, '!'))
            return QuotingFault{"\\!", std::string("the script holds ") + client + "\\! outside a string"};
        if (mySql || command.kind != Kind::Word)
            continue;
        std::string word = command.text;
        for (char& c : word)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool pipes = word == "o" || word == "out" || word == "g" || word == "gx" || word == "w" || word == "write";
        bool runs = word == "gexec";
        // The command's line: its words up to the next line's first token
        // or the next backslash command.
        for (std::size_t arg = at + 2; !runs && arg < tokens.size() && !tokens[arg].lineStart && !IsPunct(tokens[arg], '\\');
             ++arg)
            runs = (pipes && arg == at + 2 && IsPunct(tokens[arg], '|')) || (word == "copy" && IsWord(tokens[arg], "PROGRAM"));
        if (runs)
            return QuotingFault{"\\" + command.text, "the script holds psql's command \\" + command.text +
                                                         ", which runs a shell command or what a query gives back, "
                                                         "outside a string"};
    }
    return std::nullopt;
}

// anyForeign: a script the writer made whole, where no text stands in the
// other family's quoting at all (a MySQL-family script's double quotes, a
// PostgreSQL script's back quotes): whatever it holds, the client reads it
// as something else than the name the writer meant. A file of SQL holds
// texts of its own in either quoting: only the names of the run are looked
// for there.
std::optional<QuotingFault> CheckTokens(const std::vector<Token>& tokens, bool mySql,
                                        const std::vector<std::string>& sourceNames, bool anyForeign,
                                        bool clientCommands)
{
    const char* own = mySql ? "the MySQL family's back quotes" : "PostgreSQL's double quotes";
    const char* foreign = mySql ? "PostgreSQL's double quotes, which the MySQL family reads as a string"
                                : "the MySQL family's back quotes, which PostgreSQL does not read as a name";
    if (clientCommands)
        if (auto fault = ClientCommandFault(tokens, mySql))
            return fault;
    // A file of SQL names many tables and holds many texts.
    const std::unordered_set<std::string> names(sourceNames.begin(), sourceNames.end());
    for (const Token& token : tokens)
        if (token.kind == Kind::Foreign && (anyForeign || names.count(token.text) != 0))
            return QuotingFault{token.text, std::string("the script names it in ") + foreign};
    for (std::size_t at = 0; at + 1 < tokens.size(); ++at) {
        if (!IsWord(tokens[at], "CREATE"))
            continue;
        std::size_t word = at + 1;
        if (CreatesTable(tokens, at, word))
            if (auto fault = CheckCreateTable(tokens, word, own))
                return fault;
        // CREATE [OR REPLACE] [TEMPORARY|RECURSIVE] [ALGORITHM = ...]
        // [DEFINER = ...] [SQL SECURITY ...] VIEW: its name.
        while (word < tokens.size() && IsWord(tokens[word], "RECURSIVE"))
            ++word;
        SkipViewAttributes(tokens, word);
        if (std::size_t name = word + 1; word < tokens.size() && IsWord(tokens[word], "VIEW"))
            if (auto fault = CheckCreatedName(tokens, name, "a CREATE VIEW names its view other than in ", own))
                return fault;
    }
    return std::nullopt;
}

// Skips the words of `words` that stand at `at`, in any order.
void SkipWords(const std::vector<Token>& tokens, std::size_t& at, std::initializer_list<const char*> words)
{
    for (bool skipped = true; skipped && at < tokens.size();) {
        skipped = false;
        for (const char* word : words)
            if (IsWord(tokens[at], word)) {
                ++at;
                skipped = true;
                break;
            }
    }
}

// Whether `token` is one of `words`.
bool IsOneOf(const Token& token, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (IsWord(token, word))
            return true;
    return false;
}

// From a '(' at `at`, the token after its closing ')' (or the end, or the
// statement's end, which a parenthesis never spans in a script that runs).
std::size_t AfterParentheses(const std::vector<Token>& tokens, std::size_t at)
{
    int depth = 0;
    for (; at < tokens.size() && !IsPunct(tokens[at], ';'); ++at) {
        if (IsPunct(tokens[at], '('))
            ++depth;
        else if (IsPunct(tokens[at], ')') && --depth == 0)
            return at + 1;
    }
    return at;
}

// A relation a statement names from `at` on, its parts joined by dots, as
// a statement that changes, fills, indexes or refers to a relation gives
// it: each part that the target reads as a name joins `names`; one in the
// other family's quoting is the fault. Anything else (a parenthesis, a
// keyword list's end) ends the name: such a statement is read no further
// than a client would need to find its relation, so that no text of a real
// dump is taken for a name it is not. Where `calls`, a name followed by '('
// is a function called in the place of a relation (FROM
// generate_series(1, 3), JOIN LATERAL f(x)) and is taken for none. `at` is
// left after the name.
std::optional<QuotingFault> TakeRelation(const std::vector<Token>& tokens, std::size_t& at, const char* says,
                                         const char* quoting, std::vector<std::string>& names, bool calls)
{
    std::vector<std::string> parts;
    std::optional<QuotingFault> fault;
    while (at < tokens.size() && (ReadAsName(tokens[at]) || tokens[at].kind == Kind::Foreign)) {
        if (tokens[at].kind == Kind::Foreign && !fault)
            fault = QuotingFault{tokens[at].text, says + std::string(quoting)};
        else if (tokens[at].kind != Kind::Foreign)
            parts.push_back(tokens[at].text);
        ++at;
        if (at + 1 < tokens.size() && IsPunct(tokens[at], '.'))
            ++at;
        else
            break;
    }
    if (calls && at < tokens.size() && IsPunct(tokens[at], '('))
        return std::nullopt;
    names.insert(names.end(), parts.begin(), parts.end());
    return fault;
}

// The relations of a comma list from `at` on (FROM a x, b AS y, LATERAL
// (...) z; DROP TABLE a, b; LOCK TABLES a WRITE, b READ): each item's words
// of `prefixes` skipped, its relation taken (a parenthesised item, a
// subquery, is read by the walk itself), and what follows it up to the next
// comma of the list (an alias, a lock mode, a join's ON) passed over. The
// list ends at the statement's end, at the parenthesis that closes it, or at
// one of `ends` (WHERE, GROUP, ...) at its own depth.
std::optional<QuotingFault> TakeRelationList(const std::vector<Token>& tokens, std::size_t at, const char* says,
                                             const char* quoting, std::vector<std::string>& names,
                                             std::initializer_list<const char*> prefixes,
                                             std::initializer_list<const char*> ends, bool calls)
{
    std::optional<QuotingFault> first;
    while (at < tokens.size()) {
        SkipWords(tokens, at, prefixes);
        if (at < tokens.size() && !IsPunct(tokens[at], '(')) {
            if (auto fault = TakeRelation(tokens, at, says, quoting, names, calls); fault && !first)
                first = fault;
        } else if (at < tokens.size()) {
            // A parenthesised join, FROM ((a JOIN b ...) JOIN c): its first
            // relation, which no JOIN names (a subquery's words are read
            // by the walk itself).
            std::size_t inner = at;
            while (inner < tokens.size() && IsPunct(tokens[inner], '('))
                ++inner;
            if (inner < tokens.size() && !IsOneOf(tokens[inner], {"SELECT", "WITH", "VALUES", "TABLE"}))
                if (auto fault = TakeRelation(tokens, inner, says, quoting, names, calls); fault && !first)
                    first = fault;
        }
        // A DELETE's USING list follows its FROM as a comma would (not
        // the column list of JOIN ... USING (a)).
        while (at < tokens.size() && !IsPunct(tokens[at], ',') &&
               !(IsWord(tokens[at], "USING") && at + 1 < tokens.size() && !IsPunct(tokens[at + 1], '('))) {
            if (IsPunct(tokens[at], ';') || IsPunct(tokens[at], ')') || IsOneOf(tokens[at], ends))
                return first;
            at = IsPunct(tokens[at], '(') ? AfterParentheses(tokens, at) : at + 1;
        }
        ++at;
    }
    return first;
}

// Whether the word at `at` begins a statement: the script's first, one
// after a statement's end or a psql meta-command's line, or the first of a
// routine's or trigger's body or a rule's action (BEGIN, THEN, ELSE, FOR
// EACH ROW, DO ALSO, ...); where `nested`, also one that opens a
// parenthesis or follows one (a data-changing WITH query, WITH x AS (...)
// UPDATE). Not a word of a clause: ON UPDATE, FOR UPDATE, KEY UPDATE, OR
// UPDATE, a privilege of a list.
bool BeginsStatement(const std::vector<Token>& tokens, std::size_t at, bool nested)
{
    if (at == 0)
        return true;
    const Token& before = tokens[at - 1];
    return IsPunct(before, ';') || IsPunct(before, '\\') ||
           (nested && (IsPunct(before, '(') || IsPunct(before, ')'))) ||
           IsOneOf(before, {"BEGIN", "THEN", "ELSE", "ROW", "ALSO", "INSTEAD", "DO", "LOOP", "REPEAT"});
}

// The words that end a FROM or an UPDATE's list at its own depth (the
// clauses after it; ON DUPLICATE KEY UPDATE a = 1, b = 2 and ON CONFLICT DO
// UPDATE SET, whose commas part no relations).
const std::initializer_list<const char*> kListEnds = {
    "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "OFFSET", "FETCH", "WINDOW", "UNION", "INTERSECT", "EXCEPT",
    "MINUS", "FOR", "INTO", "RETURNING", "SET", "DUPLICATE", "CONFLICT", "DO", "LOCK", "PROCEDURE"};

// The kinds of object a GRANT or a REVOKE gives rights on other than a
// table (ON SCHEMA s, ON ALL TABLES IN SCHEMA s, ON FUNCTION f(...)).
bool NamesNoTable(const Token& token)
{
    return IsOneOf(token, {"SCHEMA", "SCHEMAS", "DATABASE", "FUNCTION", "FUNCTIONS", "PROCEDURE", "PROCEDURES",
                           "ROUTINE", "ROUTINES", "SEQUENCE", "SEQUENCES", "TABLES", "TYPE", "TYPES", "DOMAIN",
                           "LANGUAGE", "LARGE", "FOREIGN", "TABLESPACE", "PARAMETER", "ALL", "PACKAGE", "SERVER"});
}

// The table of a sequence's OWNED BY table.column, where the statement
// that makes or changes the sequence from `at` on gives one: every part
// of the name but the column joins `names`.
std::optional<QuotingFault> TakeOwner(const std::vector<Token>& tokens, std::size_t at, const char* quoting,
                                      std::vector<std::string>& names)
{
    for (; at + 2 < tokens.size() && !IsPunct(tokens[at], ';'); ++at) {
        if (!IsWord(tokens[at], "OWNED") || !IsWord(tokens[at + 1], "BY") || IsWord(tokens[at + 2], "NONE"))
            continue;
        at += 2;
        std::vector<std::string> parts;
        auto fault = TakeRelation(tokens, at, "a sequence's OWNED BY names its table other than in ", quoting, parts,
                                  false);
        if (!parts.empty())
            parts.pop_back();
        names.insert(names.end(), parts.begin(), parts.end());
        return fault;
    }
    return std::nullopt;
}

// One walk over a converted file's statements for the names the naming
// step rendered in them, with what the statement that names each needs of
// the walk (each is read no further than a client would need to find its
// relation, so that no text of a real dump is taken for a name it is not):
// - the tables its CREATE TABLE statements make (each part up to the first
//   that is no name there, which the check of the statement finds itself),
//   the views, sequences, and indexes' tables it makes, the tables of its
//   triggers, rules and policies;
// - the relations its ALTER TABLE, ALTER VIEW, ALTER SEQUENCE (with the
//   table of OWNED BY), INSERT or REPLACE INTO, REFERENCES, UPDATE,
//   TRUNCATE, DROP TABLE and DROP VIEW, LOCK TABLE(S), COPY, COMMENT ON,
//   GRANT and REVOKE ... ON name;
// - the relations a query or a DELETE reads: FROM where it belongs to a
//   SELECT, a DELETE or an UPDATE at the same parenthesis depth (not the
//   FROM of EXTRACT(YEAR FROM d), of REVOKE ... FROM role, of COPY t FROM
//   stdin), its whole comma list, and every JOIN.
// UPDATE counts only as a statement (not ON UPDATE, FOR UPDATE, a
// trigger's event, a privilege), DELETE only with its FROM or as a
// statement. These names join `names`; the first in the other family's
// quoting where its statement names it is the fault, which the walk gives
// after it has taken every name. A statement of a shape not listed is left
// alone: a refusal fails the whole file.
std::optional<QuotingFault> TakeRelationNames(const std::vector<Token>& tokens, bool mySql,
                                              std::vector<std::string>& names)
{
    const char* own = mySql ? "the MySQL family's back quotes" : "PostgreSQL's double quotes";
    std::optional<QuotingFault> first;
    // For each parenthesis depth open at the walk, the statement (S)ELECT,
    // (D)ELETE or (U)PDATE there whose FROM is still to come; and whether
    // the statement gives or takes privileges, whose SELECT, UPDATE and
    // DELETE are no statements and whose FROM names a role.
    std::vector<char> awaitsFrom(1, 0);
    bool privileges = false;
    for (std::size_t at = 0; at + 1 < tokens.size(); ++at) {
        const Token& token = tokens[at];
        if (IsPunct(token, '(')) {
            awaitsFrom.push_back(0);
            continue;
        }
        if (IsPunct(token, ')')) {
            if (awaitsFrom.size() > 1)
                awaitsFrom.pop_back();
            continue;
        }
        if (IsPunct(token, ';') || (!mySql && IsPunct(token, '\\'))) {
            awaitsFrom.assign(1, 0);
            privileges = false;
            continue;
        }
        if (token.kind != Kind::Word)
            continue;
        std::size_t word = at + 1;
        std::optional<QuotingFault> fault;
        if (CreatesTable(tokens, at, word)) {
            std::size_t part = word + 1;
            SkipWords(tokens, part, {"IF", "NOT", "EXISTS"});
            while (part < tokens.size() && ReadAsName(tokens[part])) {
                names.push_back(tokens[part].text);
                if (part + 2 < tokens.size() && IsPunct(tokens[part + 1], '.'))
                    part += 2;
                else
                    break;
            }
        } else if (IsWord(token, "CREATE")) {
            SkipWords(tokens, word, {"OR", "REPLACE", "TEMPORARY", "TEMP", "UNLOGGED", "RECURSIVE", "UNIQUE",
                                     "FULLTEXT", "SPATIAL"});
            SkipViewAttributes(tokens, word);
            if (word < tokens.size() && IsWord(tokens[word], "VIEW")) {
                std::size_t name = word + 1;
                SkipWords(tokens, name, {"IF", "NOT", "EXISTS"});
                fault = TakeRelation(tokens, name, "a CREATE VIEW names its view other than in ", own, names, false);
            } else if (word < tokens.size() && IsWord(tokens[word], "INDEX")) {
                // CREATE INDEX [CONCURRENTLY] [IF NOT EXISTS] [name] [USING ...] ON [ONLY] table.
                std::size_t name = word + 1;
                SkipWords(tokens, name, {"CONCURRENTLY", "IF", "NOT", "EXISTS"});
                if (name < tokens.size() && !IsWord(tokens[name], "ON")) {
                    std::vector<std::string> indexName;
                    fault = TakeRelation(tokens, name, "a CREATE INDEX names its index other than in ", own,
                                         indexName, false);
                }
                while (!fault && name < tokens.size() && !IsWord(tokens[name], "ON") && !IsPunct(tokens[name], ';') &&
                       !IsPunct(tokens[name], '('))
                    ++name;
                if (!fault && name < tokens.size() && IsWord(tokens[name], "ON")) {
                    ++name;
                    SkipWords(tokens, name, {"ONLY"});
                    fault = TakeRelation(tokens, name, "a CREATE INDEX names its table other than in ", own, names, false);
                }
            } else if (word < tokens.size() && IsWord(tokens[word], "SEQUENCE")) {
                std::size_t name = word + 1;
                SkipWords(tokens, name, {"IF", "NOT", "EXISTS"});
                fault = TakeRelation(tokens, name, "a CREATE SEQUENCE names its sequence other than in ", own, names,
                                     false);
                if (auto owner = TakeOwner(tokens, name, own, names); !fault)
                    fault = owner;
            } else if (word + 6 < tokens.size() && IsWord(tokens[word], "RULE") && IsWord(tokens[word + 2], "AS") &&
                       IsWord(tokens[word + 3], "ON") && IsWord(tokens[word + 5], "TO")) {
                // CREATE RULE name AS ON event TO table.
                std::size_t name = word + 6;
                fault = TakeRelation(tokens, name, "a CREATE RULE names its table other than in ", own, names, false);
            } else if (word + 3 < tokens.size() && IsWord(tokens[word], "POLICY") && IsWord(tokens[word + 2], "ON")) {
                std::size_t name = word + 3;
                fault = TakeRelation(tokens, name, "a CREATE POLICY names its table other than in ", own, names,
                                     false);
            }
        } else if (IsWord(token, "TRIGGER")) {
            // [CREATE [DEFINER = ...]] [CONSTRAINT] TRIGGER [IF NOT EXISTS]
            // name BEFORE|AFTER|INSTEAD OF events ON table: the events
            // (INSERT OR UPDATE OF a, b) are passed over to the ON.
            std::size_t name = word;
            SkipWords(tokens, name, {"IF", "NOT", "EXISTS"});
            std::vector<std::string> trigger;
            TakeRelation(tokens, name, "", own, trigger, false);
            if (name < tokens.size() && IsOneOf(tokens[name], {"BEFORE", "AFTER", "INSTEAD"})) {
                while (name < tokens.size() && !IsWord(tokens[name], "ON") && !IsPunct(tokens[name], ';'))
                    ++name;
                if (name < tokens.size() && IsWord(tokens[name], "ON")) {
                    ++name;
                    fault = TakeRelation(tokens, name, "a CREATE TRIGGER names its table other than in ", own, names,
                                         false);
                }
            }
        } else if (IsWord(token, "ALTER") && IsWord(tokens[word], "TABLE")) {
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"ONLY", "IF", "EXISTS"});
            fault = TakeRelation(tokens, name, "an ALTER TABLE names its table other than in ", own, names, false);
        } else if (IsWord(token, "ALTER") && IsWord(tokens[word], "VIEW")) {
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"IF", "EXISTS"});
            fault = TakeRelation(tokens, name, "an ALTER VIEW names its view other than in ", own, names, false);
        } else if (IsWord(token, "ALTER") && IsWord(tokens[word], "SEQUENCE")) {
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"IF", "EXISTS"});
            fault = TakeRelation(tokens, name, "an ALTER SEQUENCE names its sequence other than in ", own, names,
                                 false);
            if (auto owner = TakeOwner(tokens, name, own, names); !fault)
                fault = owner;
        } else if (IsWord(token, "INSERT") || (IsWord(token, "REPLACE") && IsWord(tokens[word], "INTO"))) {
            // Not the event of a trigger or a rule, nor the privilege of a
            // GRANT (INSERT ON, INSERT TO, INSERT OR ...).
            SkipWords(tokens, word, {"LOW_PRIORITY", "DELAYED", "HIGH_PRIORITY", "IGNORE", "INTO"});
            if (word < tokens.size() && !IsWord(tokens[word], "ON") && !IsWord(tokens[word], "TO") &&
                !IsWord(tokens[word], "OR"))
                fault = TakeRelation(tokens, word, "an INSERT names its table other than in ", own, names, false);
        } else if (IsWord(token, "REFERENCES") && !IsWord(tokens[word], "ON")) {
            // Not the privilege of a GRANT (REFERENCES ON, REFERENCES (column)).
            fault = TakeRelation(tokens, word, "a REFERENCES clause names its table other than in ", own, names, false);
        } else if (IsWord(token, "GRANT") || IsWord(token, "REVOKE")) {
            privileges = true;
            // GRANT privileges ON [TABLE] name, ... TO; REVOKE ... FROM.
            std::size_t on = word;
            while (on < tokens.size() && !IsPunct(tokens[on], ';') && !IsOneOf(tokens[on], {"ON", "TO", "FROM"}))
                on = IsPunct(tokens[on], '(') ? AfterParentheses(tokens, on) : on + 1;
            if (!IsWord(tokens[word], "PROXY") && on + 1 < tokens.size() && IsWord(tokens[on], "ON")) {
                ++on;
                SkipWords(tokens, on, {"TABLE"});
                if (on < tokens.size() && !NamesNoTable(tokens[on]))
                    fault = TakeRelationList(tokens, on,
                                             IsWord(token, "GRANT") ? "a GRANT names its table other than in "
                                                                    : "a REVOKE names its table other than in ",
                                             own, names, {}, {"TO", "FROM"}, false);
            }
        } else if (privileges) {
            // SELECT, UPDATE, DELETE, TRUNCATE here are privileges.
        } else if (IsWord(token, "SELECT")) {
            // Not the event of a rule (ON SELECT TO).
            if (at == 0 || !IsWord(tokens[at - 1], "ON"))
                awaitsFrom.back() = 'S';
        } else if (IsWord(token, "DELETE")) {
            SkipWords(tokens, word, {"LOW_PRIORITY", "QUICK", "IGNORE"});
            // DELETE FROM; a multi-table DELETE t1 FROM t1 JOIN t2 as a
            // statement (not ON DELETE, a trigger's or a rule's event).
            if (word < tokens.size() && (IsWord(tokens[word], "FROM") ||
                                         (BeginsStatement(tokens, at, false) && !IsWord(tokens[word], "ON"))))
                awaitsFrom.back() = 'D';
        } else if (IsWord(token, "UPDATE")) {
            // UPDATE [LOW_PRIORITY] [IGNORE] [ONLY] t [, u] [JOIN ...] SET;
            // not DO UPDATE SET of ON CONFLICT.
            SkipWords(tokens, word, {"LOW_PRIORITY", "IGNORE"});
            if (word < tokens.size() && BeginsStatement(tokens, at, true) && !IsWord(tokens[word], "SET")) {
                fault = TakeRelationList(tokens, word, "an UPDATE names its table other than in ", own, names,
                                         {"ONLY"}, kListEnds, false);
                awaitsFrom.back() = 'U';
            }
        } else if (IsWord(token, "FROM")) {
            // Not IS [NOT] DISTINCT FROM.
            const char kind = awaitsFrom.back();
            if (kind != 0 && !IsWord(tokens[at - 1], "DISTINCT")) {
                awaitsFrom.back() = 0;
                fault = TakeRelationList(tokens, word,
                                         kind == 'S'   ? "a SELECT's FROM names its relation other than in "
                                         : kind == 'D' ? "a DELETE names its table other than in "
                                                       : "an UPDATE's FROM names its relation other than in ",
                                         own, names, {"ONLY", "LATERAL"}, kListEnds, true);
            }
        } else if (IsWord(token, "JOIN") || IsWord(token, "STRAIGHT_JOIN")) {
            // Not STRAIGHT_JOIN as a SELECT's modifier, nor FOR JOIN (index) of an index hint.
            if ((at == 0 || !IsWord(tokens[at - 1], "SELECT")) && !IsPunct(tokens[word], '(')) {
                SkipWords(tokens, word, {"ONLY", "LATERAL"});
                fault = TakeRelation(tokens, word, "a JOIN names its relation other than in ", own, names, true);
            }
        } else if (IsWord(token, "TRUNCATE")) {
            // Not a trigger's event (BEFORE TRUNCATE ON t).
            if (IsWord(tokens[word], "TABLE") || (BeginsStatement(tokens, at, false) && !IsWord(tokens[word], "ON"))) {
                SkipWords(tokens, word, {"TABLE"});
                fault = TakeRelationList(tokens, word, "a TRUNCATE names its table other than in ", own, names,
                                         {"ONLY"}, {}, false);
            }
        } else if (IsWord(token, "DROP")) {
            SkipWords(tokens, word, {"TEMPORARY"});
            if (word + 1 < tokens.size() && (IsWord(tokens[word], "TABLE") || IsWord(tokens[word], "VIEW"))) {
                const bool view = IsWord(tokens[word], "VIEW");
                ++word;
                SkipWords(tokens, word, {"IF", "EXISTS"});
                fault = TakeRelationList(tokens, word,
                                         view ? "a DROP VIEW names its view other than in "
                                              : "a DROP TABLE names its table other than in ",
                                         own, names, {}, {}, false);
            }
        } else if (IsWord(token, "LOCK")) {
            // LOCK TABLES t [AS a] READ, u WRITE; LOCK TABLE [ONLY] t, u IN ... MODE.
            if (IsWord(tokens[word], "TABLES") || IsWord(tokens[word], "TABLE"))
                fault = TakeRelationList(tokens, word + 1, "a LOCK TABLE names its table other than in ", own, names,
                                         {"ONLY"}, {"IN"}, false);
        } else if (IsWord(token, "COPY")) {
            // COPY t [(a, b)] FROM|TO ...; not COPY (query) TO.
            if (BeginsStatement(tokens, at, false))
                fault = TakeRelation(tokens, word, "a COPY names its table other than in ", own, names, false);
        } else if (IsWord(token, "COMMENT") && IsWord(tokens[word], "ON")) {
            // COMMENT ON TABLE|VIEW|MATERIALIZED VIEW|FOREIGN TABLE name,
            // or COLUMN relation.column.
            std::size_t name = word + 1;
            SkipWords(tokens, name, {"MATERIALIZED", "FOREIGN"});
            if (name + 1 < tokens.size() && IsOneOf(tokens[name], {"TABLE", "VIEW", "COLUMN"})) {
                const bool column = IsWord(tokens[name], "COLUMN");
                ++name;
                std::vector<std::string> parts;
                fault = TakeRelation(tokens, name, "a COMMENT ON names its relation other than in ", own, parts, false);
                if (column && !parts.empty())
                    parts.pop_back();
                names.insert(names.end(), parts.begin(), parts.end());
            }
        }
        if (fault && !first)
            first = fault;
    }
    return first;
}

} // namespace

std::optional<QuotingFault> CheckNameQuoting(const std::string& script, QuotingFamily family,
                                             const std::vector<std::string>& sourceNames, bool writerScript)
{
    const bool mySql = family == QuotingFamily::MySql;
    return CheckTokens(mySql ? MySqlTokens(script) : PgTokens(script), mySql, sourceNames, writerScript,
                       writerScript);
}

std::optional<QuotingFault> CheckScriptNameQuoting(const std::string& script, QuotingFamily family,
                                                   std::vector<std::string> placedNames)
{
    const bool mySql = family == QuotingFamily::MySql;
    const std::vector<Token> tokens = mySql ? MySqlTokens(script) : PgTokens(script);
    const std::optional<QuotingFault> misplaced = TakeRelationNames(tokens, mySql, placedNames);
    placedNames.erase(std::remove(placedNames.begin(), placedNames.end(), std::string()), placedNames.end());
    // A placed name in the other family's quoting is told first, with what
    // the target's client makes of it.
    if (auto fault = CheckTokens(tokens, mySql, placedNames, false, true))
        return fault;
    return misplaced;
}

std::optional<QuotingFault> CheckLoadScriptWords(const std::string& written, const std::string& translated)
{
    if (translated == written)
        return std::nullopt;
    std::size_t differs = 0;
    while (differs < written.size() && differs < translated.size() && written[differs] == translated[differs])
        ++differs;
    // The shell words of the writer's script as the shell splits them: a
    // quoted stretch ('...' as it stands, "..." and a bare backslash with
    // their escapes) belongs to its word; blanks and the shell's operators
    // end one.
    std::string word, lastWord;
    bool inWord = false;
    for (std::size_t at = 0; at < written.size();) {
        const char c = written[at];
        if (std::isspace(static_cast<unsigned char>(c)) || std::strchr(";&|<>()", c) != nullptr) {
            if (inWord && at > differs)
                break;
            if (inWord)
                lastWord = word;
            inWord = false;
            word.clear();
            ++at;
            continue;
        }
        const std::size_t start = at;
        if (c == '\'')
            at = SkipQuoted(written, at, '\'', false);
        else if (c == '"')
            at = SkipQuoted(written, at, '"', true);
        else
            at += c == '\\' && at + 1 < written.size() ? 2 : 1;
        word += written.substr(start, at - start);
        inWord = true;
    }
    if (!inWord || word.empty())
        word = lastWord;
    return QuotingFault{word, "the load script the rules gave back does not hold it as the writer quoted it for the "
                              "shell, and the client line would run otherwise"};
}

} // namespace DDL
