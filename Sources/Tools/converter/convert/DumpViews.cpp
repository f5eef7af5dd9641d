#include "convert/DumpViews.h"

#include "texthelpers/ScriptStatements.h"

#include <algorithm>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace convert {

namespace {

using VQDB::ScriptDialect;
using VQDB::ScriptLexer;

struct Token {
    enum Kind { Word, Name, Literal, Mark } kind;
    std::string_view text;  // a word or mark as written; a quoted name's inside
    std::size_t start = 0;
    std::size_t end = 0;
};

char Lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsWord(const Token& token, const char* word)
{
    if (token.kind != Token::Word)
        return false;
    std::size_t i = 0;
    for (; word[i]; ++i)
        if (i >= token.text.size() || Lowered(token.text[i]) != word[i])
            return false;
    return i == token.text.size();
}

bool IsMark(const Token& token, char c) { return token.kind == Token::Mark && token.text.size() == 1 && token.text[0] == c; }

// The tokens of t[from, to) in order, to `each` until it answers false:
// comments are skipped, a quoted name ("" doubled inside) is a Name, a
// string or dollar-quoted text a Literal.
void Tokens(std::string_view t, const ScriptLexer& lexer, std::size_t from, std::size_t to,
            const std::function<bool(const Token&)>& each)
{
    std::size_t i = from;
    while (i < to) {
        const char c = t[i];
        if (VQDB::IsScriptBlank(c)) {
            ++i;
            continue;
        }
        if (lexer.QuotedAt(i)) {
            const std::size_t end = std::min(lexer.QuotedEnd(i), to);
            if (lexer.CommentAt(i)) {
                i = end;
                continue;
            }
            Token token{c == '"' ? Token::Name : Token::Literal, {}, i, end};
            if (c == '"')
                token.text = t.substr(i + 1, end > i + 1 ? end - i - 2 : 0);
            else
                token.text = t.substr(i, end - i);
            if (!each(token))
                return;
            i = end;
            continue;
        }
        if (VQDB::IsScriptWordByte(c)) {
            std::size_t end = i + 1;
            while (end < to && VQDB::IsScriptWordByte(t[end]))
                ++end;
            if (!each(Token{Token::Word, t.substr(i, end - i), i, end}))
                return;
            i = end;
            continue;
        }
        if (!each(Token{Token::Mark, t.substr(i, 1), i, i + 1}))
            return;
        ++i;
    }
}

// A name's part as the dump's names are compared: a quoted name's inside
// with its doubled quotes as one, a bare word; in ASCII lower case either
// way (the MySQL family's names of views do not differ in case alone).
void NameKeyInto(const Token& token, std::string& key)
{
    key.clear();
    for (std::size_t i = 0; i < token.text.size(); ++i) {
        key += Lowered(token.text[i]);
        if (token.kind == Token::Name && token.text[i] == '"' && i + 1 < token.text.size() && token.text[i + 1] == '"')
            ++i;
    }
}

std::string NameKey(const Token& token)
{
    std::string key;
    NameKeyInto(token, key);
    return key;
}

enum class Kind { Other, CreateView, CreateTable, DropView, DropTable, SearchPath };

struct Statement {
    std::size_t start = 0;
    std::size_t next = 0;
    Kind kind = Kind::Other;
    std::string key;       // the whole name's parts, apart by NUL
    std::string shown;     // the name as the statement writes it
    bool constants = false;  // a view of constants alone, as a stand-in is
    std::size_t part = 0;  // which search_path holds it
};

// What the statement does to which name, read from its first words.
void ReadHead(std::string_view t, const ScriptLexer& lexer, Statement& s, std::size_t end)
{
    std::vector<Token> head;
    // The words up to the name and, for a view, its query: a stand-in's is
    // short, and a longer one is no stand-in.
    Tokens(t, lexer, s.start, end, [&](const Token& token) {
        // Only a SET, DROP or CREATE is read on (not the rows of an INSERT).
        if (head.empty() && !IsWord(token, "set") && !IsWord(token, "drop") && !IsWord(token, "create"))
            return false;
        head.push_back(token);
        return head.size() < 400;
    });
    std::size_t i = 0;
    const auto word = [&](const char* w) {
        if (i < head.size() && IsWord(head[i], w)) {
            ++i;
            return true;
        }
        return false;
    };
    // A name, perhaps dotted, from head[i]: its key and its text.
    const auto name = [&]() {
        if (i >= head.size() || (head[i].kind != Token::Word && head[i].kind != Token::Name))
            return false;
        const std::size_t from = head[i].start;
        std::string key = NameKey(head[i]);
        std::size_t to = head[i].end;
        ++i;
        while (i + 1 < head.size() && IsMark(head[i], '.') &&
               (head[i + 1].kind == Token::Word || head[i + 1].kind == Token::Name)) {
            key += '\0';
            key += NameKey(head[i + 1]);
            to = head[i + 1].end;
            i += 2;
        }
        s.key = key;
        s.shown.assign(t.substr(from, to - from));
        return true;
    };
    if (word("set")) {
        if (word("search_path"))
            s.kind = Kind::SearchPath;
        return;
    }
    if (word("drop")) {
        const Kind kind = word("view") ? Kind::DropView : word("table") ? Kind::DropTable : Kind::Other;
        if (kind == Kind::Other)
            return;
        if (word("if") && !word("exists"))
            return;
        if (!name())
            return;
        // One name alone: a drop of several is left as written.
        if (!word("cascade"))
            word("restrict");
        if (i == head.size())
            s.kind = kind;
        return;
    }
    if (!word("create"))
        return;
    if (word("or") && !word("replace"))
        return;
    if (word("table")) {
        if (word("if") && !(word("not") && word("exists")))
            return;
        if (name())
            s.kind = Kind::CreateTable;
        return;
    }
    if (!word("view") || !name())
        return;
    s.kind = Kind::CreateView;
    // AS SELECT constant AS name [, ...], and nothing else.
    if (!word("as") || !word("select"))
        return;
    bool constants = false;
    while (i < head.size()) {
        const Token& value = head[i];
        if (value.kind != Token::Word || !(IsWord(value, "null") || (value.text[0] >= '0' && value.text[0] <= '9')))
            return;
        ++i;
        if (!word("as") || i >= head.size() || (head[i].kind != Token::Word && head[i].kind != Token::Name))
            return;
        ++i;
        constants = true;
        if (i < head.size() && !IsMark(head[i], ','))
            return;
        if (i < head.size())
            ++i;
    }
    s.constants = constants;
}

// The last part of a dotted key.
std::string LastPart(const std::string& key)
{
    const std::size_t nul = key.rfind('\0');
    return nul == std::string::npos ? key : key.substr(nul + 1);
}

// The views, among `keys` (by the last part of their names), that
// t[from, to) reads: every name and word that is no function's (followed by
// an opening bracket). `querying`: only a statement that holds a query
// (the word SELECT) reads a view; a column of a table or of an INSERT's
// list named as a view does not.
void ReadNames(std::string_view t, const ScriptLexer& lexer, std::size_t from, std::size_t to,
               const std::unordered_map<std::string, std::vector<std::size_t>>& keys, bool querying,
               const std::function<void(std::size_t)>& found)
{
    std::string pending;
    bool hasPending = false;
    bool query = !querying;
    std::vector<std::size_t> hits;
    const auto look = [&]() {
        const auto hit = keys.find(pending);
        if (hit != keys.end())
            hits.insert(hits.end(), hit->second.begin(), hit->second.end());
    };
    Tokens(t, lexer, from, to, [&](const Token& token) {
        if (hasPending && !IsMark(token, '('))
            look();
        query = query || IsWord(token, "select");
        hasPending = token.kind == Token::Word || token.kind == Token::Name;
        if (hasPending)
            NameKeyInto(token, pending);
        return true;
    });
    if (hasPending)
        look();
    if (query)
        for (std::size_t view : hits)
            found(view);
}

// A statement on one line of a comment: its blanks between words as one
// space, control characters inside a quoted name as \xNN, and no more than
// a line's worth.
std::string Flattened(std::string_view text)
{
    std::string out;
    bool blank = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"')
            quoted = !quoted;
        if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        if (out.size() > 160 && (c & 0xC0) != 0x80) {
            out += "...";
            return out;
        }
        if (c < 0x20 || c == 0x7F) {
            static const char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// One view of the dump: where its stand-in, drops and definition stand.
struct DumpView {
    std::size_t standIn = 0;
    std::size_t definition = 0;
    std::vector<std::size_t> drops;
    bool kept = true;
};

} // namespace

std::size_t PlaceDumpViews(std::string& text)
{
    const std::string_view t(text);
    // A quick look first: a dump of views creates a view twice.
    std::size_t creates = 0;
    for (std::size_t at = 0; (at = t.find("VIEW", at)) != std::string_view::npos && creates < 2; at += 4)
        ++creates;
    if (creates < 2)
        return 0;

    // A part is what one search_path holds: mariadb-dump --databases writes
    // every database's tables and stand-ins under a USE of each, and then,
    // under a USE of each again, its views.
    std::vector<Statement> statements;
    std::size_t part = 0;
    std::map<std::string, std::size_t> paths;
    VQDB::ForEachStatement(t, ScriptDialect::PostgreSql, [&](const VQDB::ScriptStatement& st, const ScriptLexer& lexer) {
        Statement s;
        s.start = st.start;
        s.next = st.next;
        ReadHead(t, lexer, s, st.end);
        if (s.kind == Kind::SearchPath) {
            std::string path;
            for (std::size_t i = st.start; i < st.end; ++i)
                if (!VQDB::IsScriptBlank(t[i]))
                    path += t[i];
            part = paths.try_emplace(path, paths.size() + 1).first->second;
        }
        s.part = part;
        statements.push_back(std::move(s));
        return true;
    });

    // Within each part: a name first created as a stand-in (a view of
    // constants, or a table), dropped, then created as a view, and created
    // no more often.
    std::vector<DumpView> views;
    {
        struct Seen {
            std::size_t first = 0;
            std::size_t creations = 0;
            bool standIn = false;
            bool droppedAfter = false;
            std::size_t definition = 0;
            bool defined = false;
            std::vector<std::size_t> drops;
        };
        std::map<std::pair<std::size_t, std::string>, Seen> seen;
        std::vector<std::pair<std::size_t, std::string>> order;
        for (std::size_t i = 0; i < statements.size(); ++i) {
            const Statement& s = statements[i];
            if (s.kind == Kind::Other || s.kind == Kind::SearchPath)
                continue;
            const auto id = std::make_pair(s.part, s.key);
            auto [at, added] = seen.try_emplace(id);
            Seen& n = at->second;
            if (added)
                order.push_back(id);
            if (s.kind == Kind::DropView || s.kind == Kind::DropTable) {
                if (!n.defined) {
                    n.drops.push_back(i);
                    n.droppedAfter = n.creations > 0;
                }
                continue;
            }
            ++n.creations;
            if (n.creations == 1) {
                n.first = i;
                n.standIn = s.kind == Kind::CreateTable || s.constants;
            } else if (n.creations == 2 && s.kind == Kind::CreateView && n.droppedAfter) {
                n.definition = i;
                n.defined = true;
            }
        }
        for (const auto& id : order) {
            const Seen& n = seen[id];
            if (n.creations == 2 && n.standIn && n.defined)
                views.push_back(DumpView{n.first, n.definition, n.drops, true});
        }
    }
    if (views.empty())
        return 0;

    ScriptLexer lexer(t, ScriptDialect::PostgreSql);
    // A view whose name the query of a statement before its definition
    // reads (other than the dump's own stand-ins, drops and definitions)
    // keeps its statements where they stand: the stand-in, or what the
    // target holds before the view is dropped, is used there.
    for (bool changed = true; changed;) {
        changed = false;
        std::unordered_map<std::string, std::vector<std::size_t>> keys;
        std::set<std::size_t> own;
        for (std::size_t v = 0; v < views.size(); ++v) {
            if (!views[v].kept)
                continue;
            keys[LastPart(statements[views[v].standIn].key)].push_back(v);
            own.insert(views[v].standIn);
            own.insert(views[v].definition);
            own.insert(views[v].drops.begin(), views[v].drops.end());
        }
        if (keys.empty())
            return 0;
        for (std::size_t i = 0; i < statements.size(); ++i) {
            if (own.count(i))
                continue;
            ReadNames(t, lexer, statements[i].start, statements[i].next, keys, true, [&](std::size_t v) {
                if (views[v].kept && statements[i].part == statements[views[v].standIn].part &&
                    i < views[v].definition) {
                    views[v].kept = false;
                    changed = true;
                }
            });
        }
    }
    std::vector<DumpView> placed;
    for (const DumpView& view : views)
        if (view.kept)
            placed.push_back(view);
    if (placed.empty())
        return 0;

    // Each part's views in the order of what they read: a view after the
    // views of its part whose names its definition holds, the script's
    // order among the rest and where the names alone would go round.
    std::map<std::size_t, std::vector<std::size_t>> byPart;  // part: indexes into placed, by definition
    std::sort(placed.begin(), placed.end(),
              [](const DumpView& a, const DumpView& b) { return a.definition < b.definition; });
    for (std::size_t v = 0; v < placed.size(); ++v)
        byPart[statements[placed[v].definition].part].push_back(v);
    std::map<std::size_t, std::vector<std::size_t>> ordered;  // part: its views in creation order
    for (const auto& [p, members] : byPart) {
        std::unordered_map<std::string, std::vector<std::size_t>> keys;
        for (std::size_t m = 0; m < members.size(); ++m)
            keys[LastPart(statements[placed[members[m]].definition].key)].push_back(m);
        std::vector<std::set<std::size_t>> reads(members.size());
        std::vector<std::vector<std::size_t>> readers(members.size());
        for (std::size_t m = 0; m < members.size(); ++m) {
            const Statement& s = statements[placed[members[m]].definition];
            // The definition's query, after its name.
            const std::size_t as = s.start + t.substr(s.start, s.next - s.start).find(s.shown) + s.shown.size();
            ReadNames(t, lexer, as, s.next, keys, false, [&](std::size_t other) {
                if (other != m && reads[m].insert(other).second)
                    readers[other].push_back(m);
            });
        }
        std::vector<std::size_t> waiting(members.size());
        std::set<std::size_t> ready, left;
        for (std::size_t m = 0; m < members.size(); ++m) {
            waiting[m] = reads[m].size();
            left.insert(m);
            if (!waiting[m])
                ready.insert(m);
        }
        std::vector<std::size_t>& out = ordered[p];
        while (!left.empty()) {
            // Where every view left waits for another, the first goes.
            const std::size_t m = ready.empty() ? *left.begin() : *ready.begin();
            ready.erase(m);
            left.erase(m);
            out.push_back(members[m]);
            for (std::size_t r : readers[m])
                if (left.count(r) && waiting[r] && --waiting[r] == 0)
                    ready.insert(r);
        }
    }

    // The new text: each part's drops before its first statement, the notes
    // in the place of the stand-ins and the drops, and the views where the
    // part's last one was created.
    std::map<std::size_t, std::string> notes;   // statement: what stands instead
    std::map<std::size_t, std::string> before;  // statement: what comes before it
    for (const auto& [p, members] : ordered) {
        std::size_t first = statements.size();
        for (std::size_t i = 0; i < statements.size(); ++i)
            if (statements[i].part == p && statements[i].kind != Kind::SearchPath) {
                first = i;
                break;
            }
        std::string drops = "-- The dump's views, dropped before the tables they read (each before the views it reads)\n";
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            drops += "DROP VIEW IF EXISTS " + statements[placed[*it].definition].shown + ";\n";
        before[first] += drops;
        std::size_t last = 0;
        std::string created = "-- The dump's views, each created after the views it reads\n";
        for (std::size_t v : members) {
            const Statement& s = statements[placed[v].definition];
            last = std::max(last, placed[v].definition);
            created.append(t.substr(s.start, s.next - s.start));
            created += "\n";
        }
        for (std::size_t v : members) {
            const DumpView& view = placed[v];
            const std::string shown = Flattened(statements[view.definition].shown);
            notes[view.standIn] = "-- The dump's stand-in for view " + shown + " is left out: " +
                                  Flattened(t.substr(statements[view.standIn].start,
                                                     statements[view.standIn].next - statements[view.standIn].start)) +
                                  "\n";
            for (std::size_t d : view.drops)
                notes[d] = "-- Left out, the view " + shown + " is dropped at the start: " +
                           Flattened(t.substr(statements[d].start, statements[d].next - statements[d].start)) + "\n";
            notes[view.definition] = "";
        }
        notes[last] = created;
    }
    std::string out;
    out.reserve(text.size() + 256 * placed.size());
    std::size_t copied = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const auto b = before.find(i);
        const auto n = notes.find(i);
        if (b == before.end() && n == notes.end())
            continue;
        out.append(t.substr(copied, statements[i].start - copied));
        copied = statements[i].start;
        if (b != before.end())
            out += b->second;
        if (n != notes.end()) {
            // A note ends its line; the line break after the statement does
            // where there is one.
            const std::size_t next = statements[i].next;
            const bool lineEnds = next < t.size() && t[next] == '\n';
            out.append(n->second, 0, n->second.size() - (lineEnds && !n->second.empty() ? 1 : 0));
            copied = next;
        }
    }
    out.append(t.substr(copied));
    text.swap(out);
    return placed.size();
}

} // namespace convert
