#include "ddl/writers/postgresql/KeyIndexes.h"

#include "reading/scripts/WrittenScriptCheck.h"
#include "ddl/writers/conventions/WriterConventions.h"
#include "interfaces/RowStarts.h"

#include <cstddef>
#include <set>
#include <vector>

namespace DDL {
namespace {

enum class Kind { Word, Quoted, Punct, Other };

struct Token {
    Kind kind;
    std::size_t begin;
    std::size_t end;
};

bool WordStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool WordPart(char c) { return WordStart(c) || (c >= '0' && c <= '9') || c == '$'; }

// One statement of the script: its tokens (comments left out) and where its
// text begins (after the end of the statement before) and ends (after ';').
struct Statement {
    std::vector<Token> tokens;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool closed = false;
};

std::vector<Statement> Statements(const std::string& text)
{
    std::vector<Statement> out(1);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            i = close == std::string::npos ? n : close + 2;
        } else if (c == '\\') {
            // A psql meta-command runs to the end of its line. Between
            // statements it is kept like a comment; inside one it makes the
            // statement one that is never split.
            if (!out.back().tokens.empty())
                out.back().tokens.push_back({Kind::Other, i, i + 1});
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == '"' || c == '\'') {
            // A quoted name or a literal, its quote doubled inside. An open
            // one runs to the end: such a statement is never split.
            std::size_t j = i + 1;
            bool ended = false;
            while (j < n && !ended) {
                if (text[j] == c && j + 1 < n && text[j + 1] == c)
                    j += 2;
                else
                    ended = text[j++] == c;
            }
            out.back().tokens.push_back({c == '"' && ended && j - i > 2 ? Kind::Quoted : Kind::Other, i, j});
            i = j;
        } else if (WordStart(c)) {
            std::size_t j = i + 1;
            while (j < n && WordPart(text[j]))
                ++j;
            out.back().tokens.push_back({Kind::Word, i, j});
            i = j;
        } else if (c == ';') {
            out.back().tokens.push_back({Kind::Punct, i, i + 1});
            out.back().end = i + 1;
            out.back().closed = true;
            out.push_back({});
            out.back().begin = i + 1;
            ++i;
        } else if (c == '(' || c == ')' || c == ',' || c == '.') {
            out.back().tokens.push_back({Kind::Punct, i, i + 1});
            ++i;
        } else {
            out.back().tokens.push_back({Kind::Other, i, i + 1});
            ++i;
        }
    }
    out.back().end = n;
    return out;
}

bool SameWord(const std::string& text, const Token& token, const char* word)
{
    if (token.kind != Kind::Word)
        return false;
    std::size_t k = 0;
    for (std::size_t i = token.begin; i < token.end; ++i, ++k) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (word[k] == '\0' || word[k] != c)
            return false;
    }
    return word[k] == '\0';
}

bool IsPunct(const std::string& text, const Token& token, char c)
{
    return token.kind == Kind::Punct && text[token.begin] == c;
}

bool IsName(const Token& token) { return token.kind == Kind::Word || token.kind == Kind::Quoted; }

// The name a token stands for, as PostgreSQL keeps it: a quoted name with
// its doubled quotes made single, a plain one folded to lower case.
std::string NameOf(const std::string& text, const Token& token)
{
    std::string name;
    if (token.kind == Kind::Quoted) {
        for (std::size_t i = token.begin + 1; i + 1 < token.end; ++i) {
            name += text[i];
            if (text[i] == '"')
                ++i;
        }
        return name;
    }
    for (std::size_t i = token.begin; i < token.end; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        name += c;
    }
    return name;
}

std::string QuotedName(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

bool Ascii(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// PostgreSQL names a primary key without a name "<table>_pkey", the table's
// name cut so that the whole fits 63 bytes. The cut counts bytes of the
// database's encoding, which the script does not know: a name beyond ASCII
// is named here only when no cut is needed. When another relation or
// constraint of the schema holds the name already, PostgreSQL adds a
// number; the scripts find that out when they run (see SplitOne).
std::optional<std::string> DefaultKeyName(std::string table)
{
    constexpr std::size_t kMaxName = 63;
    constexpr std::size_t kRoom = kMaxName - 5;
    if (table.empty())
        return std::nullopt;
    if (table.size() > kRoom) {
        if (!Ascii(table))
            return std::nullopt;
        table.resize(kRoom);
    }
    return table + "_pkey";
}

std::string Text(const std::string& text, const Token& from, const Token& to)
{
    return text.substr(from.begin, to.end - from.begin);
}

// The names the CREATE INDEX statements of a script give their indexes, as
// PostgreSQL keeps them.
std::set<std::string> IndexNames(const std::string& text)
{
    std::set<std::string> names;
    for (const Statement& statement : Statements(text)) {
        const std::vector<Token>& t = statement.tokens;
        std::size_t k = 0;
        auto word = [&](const char* w) { return k < t.size() && SameWord(text, t[k], w) ? (++k, true) : false; };
        if (!word("CREATE"))
            continue;
        word("UNIQUE");
        if (!word("INDEX"))
            continue;
        word("CONCURRENTLY");
        if (word("IF") && !(word("NOT") && word("EXISTS")))
            continue;
        if (k < t.size() && IsName(t[k]) && !SameWord(text, t[k], "ON"))
            names.insert(NameOf(text, t[k]));
    }
    return names;
}

// Whether the statement is ALTER TABLE <t> ADD [CONSTRAINT <n>] PRIMARY KEY
// | UNIQUE (<c>, ...) ; and if so the two statements that replace it.
// `indexNames`: the names the table's index script gives its indexes.
bool SplitOne(const std::string& text, const Statement& statement, const std::set<std::string>& indexNames,
              std::string& index, std::string& attach)
{
    const std::vector<Token>& t = statement.tokens;
    std::size_t k = 0;
    auto word = [&](const char* w) { return k < t.size() && SameWord(text, t[k], w) ? (++k, true) : false; };
    auto punct = [&](char c) { return k < t.size() && IsPunct(text, t[k], c) ? (++k, true) : false; };
    if (!word("ALTER") || !word("TABLE"))
        return false;
    // The table: up to three names joined by dots.
    const std::size_t tableFirst = k;
    if (k >= t.size() || !IsName(t[k]))
        return false;
    ++k;
    for (int parts = 1; parts < 3 && k + 1 < t.size() && IsPunct(text, t[k], '.') && IsName(t[k + 1]); ++parts)
        k += 2;
    const std::size_t tableLast = k - 1;
    if (!word("ADD"))
        return false;
    std::optional<std::string> name;
    if (word("CONSTRAINT")) {
        if (k >= t.size() || !IsName(t[k]))
            return false;
        name = text.substr(t[k].begin, t[k].end - t[k].begin);
        ++k;
    }
    bool primary = false;
    if (word("PRIMARY")) {
        if (!word("KEY"))
            return false;
        primary = true;
    } else if (!word("UNIQUE")) {
        return false;
    }
    const std::size_t open = k;
    if (!punct('('))
        return false;
    for (;;) {
        if (k >= t.size() || !IsName(t[k]))
            return false;
        ++k;
        if (punct(')'))
            break;
        if (!punct(','))
            return false;
    }
    const std::size_t close = k - 1;
    if (!punct(';') || k != t.size())
        return false;
    const std::string table = Text(text, t[tableFirst], t[tableLast]);
    if (name) {
        index = "CREATE UNIQUE INDEX " + *name + " ON " + table + " " + Text(text, t[open], t[close]) + ";\n";
        attach = "ALTER TABLE " + table + " ADD CONSTRAINT " + *name + (primary ? " PRIMARY KEY" : " UNIQUE") +
                 " USING INDEX " + *name + ";";
        return true;
    }
    if (!primary)
        return false;
    const std::optional<std::string> chosen = DefaultKeyName(NameOf(text, t[tableLast]));
    // The table's own index of that name would be built beside the key's.
    if (!chosen || indexNames.count(*chosen) != 0)
        return false;
    // The name PostgreSQL would give is taken when another relation or
    // constraint of the schema holds it (a table named "<t>_pkey", an index,
    // a sequence): the index is then not built, and the constraint script
    // adds the key by the statement it was given, so that PostgreSQL picks
    // the next free name as it always did. The test runs in each script,
    // since each runs in a session of its own.
    const std::string quoted = QuotedName(*chosen);
    const std::string relation = PgLiteral(table) + "::regclass";
    const std::string nameLiteral = PgLiteral(*chosen);
    index = "SELECT NOT EXISTS (SELECT FROM pg_catalog.pg_class c WHERE c.relnamespace = n.ns AND c.relname = " +
            nameLiteral + ") AND NOT EXISTS (SELECT FROM pg_catalog.pg_constraint k WHERE k.connamespace = n.ns AND " +
            "k.conname = " + nameLiteral + ") AS " + kPgKeyFreeVariable + " FROM (SELECT relnamespace AS ns FROM " +
            "pg_catalog.pg_class WHERE oid = " + relation + ") n \\gset\n\\if :" + kPgKeyFreeVariable + "\n" +
            "CREATE UNIQUE INDEX " + quoted + " ON " + table + " " + Text(text, t[open], t[close]) + ";\n\\endif\n";
    attach = "SELECT EXISTS (SELECT FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class c ON c.oid = i.indexrelid "
             "WHERE i.indrelid = " + relation + " AND i.indisunique AND c.relname = " + nameLiteral +
             " AND NOT EXISTS (SELECT FROM pg_catalog.pg_constraint k WHERE k.conindid = i.indexrelid)) AS " +
             kPgKeyBuiltVariable + " \\gset\n\\if :" + kPgKeyBuiltVariable + "\nALTER TABLE " + table +
             " ADD CONSTRAINT " + quoted +
             " PRIMARY KEY USING INDEX " + quoted + ";\n\\else\n" + Text(text, t.front(), t.back()) + "\n\\endif";
    return true;
}

// The dollar quote of a foreign key's check block.
const char* const kCheckTag = "$morvane_check$";

// Whether the statement is ALTER TABLE <t> ADD CONSTRAINT <n> FOREIGN KEY
// (<c>, ...) REFERENCES <t> [(<c>, ...)] followed by words and parentheses
// only; if so what adds it unchecked and what checks it.
bool SplitForeignKey(const std::string& text, const Statement& statement, std::string& add, std::string& check)
{
    const std::vector<Token>& t = statement.tokens;
    std::size_t k = 0;
    auto word = [&](const char* w) { return k < t.size() && SameWord(text, t[k], w) ? (++k, true) : false; };
    auto punct = [&](char c) { return k < t.size() && IsPunct(text, t[k], c) ? (++k, true) : false; };
    // A name of up to three parts joined by dots.
    auto qualified = [&]() {
        if (k >= t.size() || !IsName(t[k]))
            return false;
        ++k;
        for (int parts = 1; parts < 3 && k + 1 < t.size() && IsPunct(text, t[k], '.') && IsName(t[k + 1]); ++parts)
            k += 2;
        return true;
    };
    auto columns = [&]() {
        if (!punct('('))
            return false;
        for (;;) {
            if (k >= t.size() || !IsName(t[k]))
                return false;
            ++k;
            if (punct(')'))
                return true;
            if (!punct(','))
                return false;
        }
    };
    if (!word("ALTER") || !word("TABLE"))
        return false;
    const std::size_t tableFirst = k;
    if ((k < t.size() && SameWord(text, t[k], "ONLY")) || !qualified())
        return false;
    const std::size_t tableLast = k - 1;
    if (!word("ADD") || !word("CONSTRAINT") || k >= t.size() || !IsName(t[k]))
        return false;
    const std::size_t nameAt = k;
    const std::string name = text.substr(t[k].begin, t[k].end - t[k].begin);
    ++k;
    if (!word("FOREIGN") || !word("KEY") || !columns() || !word("REFERENCES") || !qualified())
        return false;
    if (k < t.size() && IsPunct(text, t[k], '(') && !columns())
        return false;
    // The actions, MATCH and DEFERRABLE clauses: words alone.
    for (; k + 1 < t.size(); ++k) {
        if (t[k].kind != Kind::Word)
            return false;
        if (SameWord(text, t[k], "NOT") && SameWord(text, t[k + 1], "VALID"))
            return false;
    }
    if (k + 1 != t.size() || !IsPunct(text, t[k], ';'))
        return false;
    const std::string table = Text(text, t[tableFirst], t[tableLast]);
    const std::string statementText = Text(text, t.front(), t.back());
    // The check runs in a block of its own, whose tag no name may hold.
    if (table.find(kCheckTag) != std::string::npos || name.find(kCheckTag) != std::string::npos)
        return false;
    add = text.substr(t.front().begin, t.back().begin - t.front().begin);
    while (!add.empty() && (add.back() == ' ' || add.back() == '\t' || add.back() == '\n' || add.back() == '\r'))
        add.pop_back();
    add += " NOT VALID;";
    // A failed check drops the unchecked key inside the block, so that the
    // server's words on the rows are shown once: by the key's own statement,
    // which runs again after it and fails as it always did.
    const std::string nameLiteral = PgLiteral(NameOf(text, t[nameAt]));
    check = std::string("DO ") + kCheckTag + " BEGIN ALTER TABLE " + table + " VALIDATE CONSTRAINT " + name +
            "; EXCEPTION WHEN OTHERS THEN ALTER TABLE " + table + " DROP CONSTRAINT IF EXISTS " + name + "; END " +
            kCheckTag + ";\nSELECT NOT EXISTS (SELECT FROM pg_catalog.pg_constraint WHERE conrelid = " +
            PgLiteral(table) + "::regclass AND conname = " + nameLiteral +
            ") AS " + kPgKeyDroppedVariable + " \\gset\n\\if :" + kPgKeyDroppedVariable + "\n" +
            "-- The check failed: the unchecked key went, and its own statement says why\n" +
            statementText + "\n\\endif\n";
    return true;
}

} // namespace

namespace {

// A script with some of its statements split: what its text holds before
// the first ALTER TABLE (header, client encoding, session settings), the
// script with each split statement replaced, and what the splits moved out.
struct ScriptSplit {
    std::string head;
    std::string kept;
    std::string moved;
};

// Walks the statements of `text`; `split(statement, kept, moved)` tells
// whether it splits a statement and gives its replacement and the text it
// moves out. The comments and blanks before a split statement stay where
// they are (it starts at its first token); every other statement is kept as
// it was. No value when no statement is split.
template <typename Split>
std::optional<ScriptSplit> SplitStatements(const std::string& text, Split split)
{
    ScriptSplit out;
    bool any = false;
    bool headDone = false;
    for (const Statement& statement : Statements(text)) {
        if (!headDone && !statement.tokens.empty() && SameWord(text, statement.tokens.front(), "ALTER")) {
            out.head = text.substr(0, statement.tokens.front().begin);
            headDone = true;
        }
        std::string kept, moved;
        if (statement.closed && split(statement, kept, moved)) {
            const std::size_t start = statement.tokens.front().begin;
            out.kept += text.substr(statement.begin, start - statement.begin) + kept;
            out.moved += moved;
            any = true;
        } else {
            out.kept += text.substr(statement.begin, statement.end - statement.begin);
        }
    }
    if (!any)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<ForeignKeySplit> SplitForeignKeyChecks(const std::string& foreignKeys)
{
    const std::optional<ScriptSplit> split =
        SplitStatements(foreignKeys, [&](const Statement& statement, std::string& add, std::string& check) {
            return SplitForeignKey(foreignKeys, statement, add, check);
        });
    if (!split)
        return std::nullopt;
    return ForeignKeySplit{split->kept, split->head + split->moved};
}

std::optional<KeyIndexSplit> SplitKeyIndexes(const std::string& constraints, const std::string& indexes)
{
    const std::set<std::string> indexNames = IndexNames(indexes);
    const std::optional<ScriptSplit> split =
        SplitStatements(constraints, [&](const Statement& statement, std::string& attach, std::string& index) {
            return SplitOne(constraints, statement, indexNames, index, attach);
        });
    if (!split)
        return std::nullopt;
    return KeyIndexSplit{split->head, split->moved, split->kept};
}

std::string WaitForSteps(const std::string& pids, const std::string& afterEach)
{
    return "for morvane_wait_pid in " + pids + "; do\n"
           "    while :; do\n"
           "        wait \"$morvane_wait_pid\"\n"
           "        morvane_waited=$?\n"
           "        test \"$morvane_waited\" -gt 128 || break\n"
           "        morvane_still_running=0\n"
           "        for morvane_running_pid in $(jobs -p); do\n"
           "            test \"$morvane_running_pid\" != \"$morvane_wait_pid\" || morvane_still_running=1\n"
           "        done\n"
           "        test \"$morvane_still_running\" -eq 1 || break\n"
           "    done\n" +
           afterEach + "done\n";
}

std::string SideBySideSteps(const std::string& first, const std::string& second, const std::string& alone)
{
    return "\nmorvane_side=\"\"\nmorvane_lane=none\n"
           "if test -n \"${MORVANE_SLOTS:-}\" -a -n \"${MORVANE_SPARE_SLOT:-}\"; then\n"
           "    morvane_lane=spare\n"
           "elif test -n \"${MORVANE_SLOTS:-}\"; then\n"
           "    morvane_lane=\"\"\n"
           "    for ((morvane_n = 1; morvane_n <= ${MORVANE_SLOT_COUNT:-0}; morvane_n++)); do\n"
           "        if mkdir -- \"$MORVANE_SLOTS/$morvane_n\" 2>/dev/null; then\n"
           "            morvane_lane=$MORVANE_SLOTS/$morvane_n\n"
           "            break\n"
           "        fi\n"
           "    done\n"
           "fi\n"
           "if test -n \"$morvane_lane\"; then\n"
           "    morvane_side=$(mktemp -d \"${TMPDIR:-/tmp}/morvane_side.XXXXXX\" 2>/dev/null) || morvane_side=\"\"\n"
           "    if test -z \"$morvane_side\" -a \"$morvane_lane\" != none -a \"$morvane_lane\" != spare; then\n"
           "        rmdir -- \"$morvane_lane\"\n"
           "    fi\n"
           "fi\n"
           "if test -n \"$morvane_side\";\nthen\n{\n" +
           first + "\n} >\"$morvane_side/1\" 2>&1 &\nmorvane_first_pid=$!\n{\n" + second +
           "\nif test \"$morvane_lane\" != none -a \"$morvane_lane\" != spare; then\n"
           "    rmdir -- \"$morvane_lane\"\n    " +
           kSlotGivenBackWake +
           "fi\n"
           "} >\"$morvane_side/2\" 2>&1 &\nmorvane_second_pid=$!\n" +
           WaitForSteps("\"$morvane_first_pid\" \"$morvane_second_pid\"") +
           "cat -- \"$morvane_side/1\" \"$morvane_side/2\"\n"
           "rm -rf -- \"$morvane_side\"\n"
           "else\n" +
           (alone.empty() ? first + "\n" + second : alone) + "\nfi\n";
}

namespace {

// The lines that open a piece's steps, in the subshell that runs them:
// every piece is told the private folder and the count of pieces (`count`,
// a shell word); the first also the data file and where the second piece
// starts (`rest`), which the others are not.
std::string PieceEnvironment(const std::string& count)
{
    return "export MORVANE_PIECE_DIR=\"$morvane_side\" MORVANE_PIECE_COUNT=" + count + "\n";
}
std::string FirstPieceEnvironment(const std::string& dataWord, const std::string& rest)
{
    return "export MORVANE_DATA=" + dataWord + " MORVANE_REST=" + rest + "\n";
}
const char* const kLaterPieceEnvironment = "unset MORVANE_DATA MORVANE_REST\n";

} // namespace

namespace {

// The lines that set morvane_cut to where the piece after the share `at`
// (an arithmetic expression) starts: by the line ends of the file, or,
// given `rowStarts` (the word of the exporter's list beside the file), at
// the first listed row start from there on. 0 where there is none, where
// the list is not there, or where it holds anything but offsets.
std::string CutAfter(const std::string& at, const std::string& dataWord, const std::string& rowStarts)
{
    if (rowStarts.empty())
        return "    morvane_cut=$((" + at + "))\n"
               "    morvane_rest=$(tail -c +$((morvane_cut + 1)) -- " + dataWord +
               " 2>/dev/null | head -n 1 | wc -c) || morvane_rest=0\n"
               "    morvane_cut=$((morvane_cut + morvane_rest))\n";
    return "    morvane_cut=$(awk -v morvane_at=$((" + at +
           ")) '/^[0-9]+$/ && $1 + 0 >= morvane_at + 0 { print $1; exit }' " + rowStarts +
           " 2>/dev/null) || morvane_cut=0\n"
           "    case $morvane_cut in '' | *[!0-9]*) morvane_cut=0 ;; esac\n";
}

std::string Pieces(const std::string& dataWord, const PieceLines& piece, const std::string& whole,
                   const std::string& rowStarts)
{
    const std::string two =
        "if test \"$morvane_cut\" -gt 0 -a \"$morvane_cut\" -lt \"${morvane_size:-0}\" 2>/dev/null;\nthen\n" +
        SideBySideSteps(PieceEnvironment("2") + FirstPieceEnvironment(dataWord, "$((morvane_cut + 1))") +
                            piece("head -c \"$morvane_cut\" -- " + dataWord, "1"),
                        PieceEnvironment("2") + kLaterPieceEnvironment +
                            piece("tail -c +$((morvane_cut + 1)) -- " + dataWord, "2"),
                        whole) +
        "else\n" + whole + "\nfi\n";
    // More pieces, where the table holds the clients (one for each 16 MiB,
    // up to kMostPieces): the cuts where a row starts after each share (a
    // cut that finds none, or meets the one before, leaves its share to the
    // piece before), each piece's lines run in the background with its
    // output held in the private folder, shown in turn once all have ended.
    const std::string most = std::to_string(kMostPieces);
    const std::string many =
        "morvane_pieces=0\n"
        "if test \"$morvane_cut\" -gt 0 -a -n \"${MORVANE_SLOTS:-}\" -a -n \"${MORVANE_SPARE_SLOT:-}\" 2>/dev/null &&\n"
        "    test \"${MORVANE_PIECES:-0}\" -gt 2 2>/dev/null; then\n"
        "    morvane_pieces=$((morvane_size / " + std::to_string(kTwoPiecesBytes) + "))\n"
        "    test \"$morvane_pieces\" -le \"$MORVANE_PIECES\" || morvane_pieces=$MORVANE_PIECES\n"
        "    test \"$morvane_pieces\" -le " + most + " || morvane_pieces=" + most + "\n"
        "fi\n"
        "if test \"$morvane_pieces\" -gt 2 &&\n"
        "    morvane_side=$(mktemp -d \"${TMPDIR:-/tmp}/morvane_side.XXXXXX\" 2>/dev/null) && test -n \"$morvane_side\";\n"
        "then\n"
        "morvane_cuts=(0)\n"
        "for ((morvane_n = 1; morvane_n < morvane_pieces; morvane_n++)); do\n" +
        CutAfter("morvane_size / morvane_pieces * morvane_n", dataWord, rowStarts) +
        "    if test \"$morvane_cut\" -gt \"${morvane_cuts[-1]}\" -a \"$morvane_cut\" -lt \"$morvane_size\"; then\n"
        "        morvane_cuts+=(\"$morvane_cut\")\n"
        "    fi\n"
        "done\n"
        "morvane_cuts+=(\"$morvane_size\")\n"
        "morvane_pieces=$((${#morvane_cuts[@]} - 1))\n"
        "morvane_piece_pids=()\n"
        "for ((morvane_n = 1; morvane_n <= morvane_pieces; morvane_n++)); do\n"
        "{\n" + PieceEnvironment("$morvane_pieces") + "if test \"$morvane_n\" -eq 1; then\n" +
        FirstPieceEnvironment(dataWord, "$((morvane_cuts[1] + 1))") + "else\n" + kLaterPieceEnvironment + "fi\n" +
        piece("tail -c +$((morvane_cuts[morvane_n - 1] + 1)) -- " + dataWord +
                  " | head -c $((morvane_cuts[morvane_n] - morvane_cuts[morvane_n - 1]))",
              "$morvane_n") +
        "\n} >\"$morvane_side/$morvane_n\" 2>&1 &\n"
        "morvane_piece_pids+=($!)\n"
        "done\n" +
        WaitForSteps("\"${morvane_piece_pids[@]}\"") +
        "for ((morvane_n = 1; morvane_n <= morvane_pieces; morvane_n++)); do cat -- \"$morvane_side/$morvane_n\"; done\n"
        "rm -rf -- \"$morvane_side\"\n"
        "else\n" +
        two + "fi\n";
    return "\nmorvane_size=$(wc -c 2>/dev/null < " + dataWord + ") || morvane_size=0\nmorvane_cut=0\n"
           "if test \"${morvane_size:-0}\" -ge " + std::to_string(kTwoPiecesBytes) + " 2>/dev/null; then\n"
           + CutAfter("morvane_size / 2", dataWord, rowStarts) +
           "fi\n" + many;
}

} // namespace

std::string DataInTwoPieces(const std::string& dataWord, const PieceLines& piece, const std::string& whole)
{
    // Word and suffix make one shell word, whatever the data file's word quotes.
    return Pieces(dataWord, piece, whole, dataWord + RowStarts::kSuffix);
}


std::string DataInTwoPieces(const std::string& dataWord, const std::string& client, const std::string& whole)
{
    // A piece's client: its markers. A client that ended without saying
    // that its rows are loaded (or that the first loads them all) failed.
    return Pieces(
        dataWord,
        [&](const std::string& bytes, const char* own) {
            const std::string marker = "\"$morvane_side/" + std::string(own);
            return bytes + " | MORVANE_PIECE=" + marker + "\" " + client + "\nmorvane_piece_exit=$?\ntest -e " +
                   marker + ".loaded\" -o -e " + marker + ".whole\" || : >" + marker +
                   ".failed\"\necho Exit code = $morvane_piece_exit";
        },
        whole, {});
}

std::string PieceLoad(const std::string& table, const std::string& options, const std::string& lineEnd)
{
    const std::string n = lineEnd;
    const std::string fromInput = "\\COPY " + table + " FROM pstdin" + options + n;
    // The commands of the psql backquotes run in the shell; no colon in
    // them, which psql would read as a variable.
    return "\\set ON_ERROR_STOP on" + n +
           "SELECT c.relkind <> 'r' OR c.relhasrules OR c.relhastriggers OR EXISTS (SELECT FROM pg_catalog.pg_index i "
           "WHERE i.indrelid = c.oid AND (i.indisunique OR i.indisexclusion)) AS " + std::string(kPgPieceWholeVariable) +
           " FROM pg_catalog.pg_class c WHERE c.oid = " + PgLiteral(table) + "::regclass \\gset" + n +
           kPgPieceRestLine + n +
           "BEGIN;" + n +
           "\\if :" + kPgPieceWholeVariable + n +
           kPgPieceWholeLine + n +
           "\\if :" + kPgPieceRestVariable + n +
           "-- One session loads both pieces: this one from its input, the second from the file" + n +
           fromInput +
           "\\COPY " + table + " FROM" + kPieceRestProgram + options + n +
           "COMMIT;" + n +
           "\\else" + n +
           kPgPieceDrainLine + n +
           "ROLLBACK;" + n +
           "\\endif" + n +
           "\\else" + n +
           fromInput +
           kPgPieceKeptLine + n +
           "\\if :" + kPgPieceKeptVariable + n +
           "COMMIT;" + n +
           "\\else" + n +
           "ROLLBACK;" + n +
           kPgPieceNotKeptLine + n +
           "\\endif" + n +
           "\\endif" + n;
}

std::string LoadSessionSettings()
{
    // pg_settings gives maintenance_work_mem in kB on every version.
    return "-- The index builds and key checks of this session may use 128 MB, or more if the server gives more\n"
           "SELECT pg_catalog.set_config('maintenance_work_mem', '131072', false) AS maintenance_work_mem "
           "FROM pg_catalog.pg_settings WHERE name = 'maintenance_work_mem' AND unit = 'kB' AND "
           "setting::bigint < 131072;\n";
}

bool TableIsPartitioned(const std::string& tableScript)
{
    for (const Statement& statement : Statements(tableScript)) {
        const std::vector<Token>& t = statement.tokens;
        for (std::size_t k = 0; k + 1 < t.size(); ++k)
            if (SameWord(tableScript, t[k], "PARTITION") &&
                (SameWord(tableScript, t[k + 1], "BY") || SameWord(tableScript, t[k + 1], "OF")))
                return true;
    }
    return false;
}

} // namespace DDL
