// The places a script's CREATE TABLEs and CREATE VIEWs name, read from its
// parse tree in the order of the script: the element texts are the script's
// own, escaped, so no text of the script can pose as a tag.
#include "plugin/ScriptPlacement.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace scriptplacement {

namespace {

// The text of the element that opens at `at` (its tags left out), and the
// end of the element. Tokens hold no elements of their own.
std::string ElementText(const std::string& tree, std::size_t at, std::string_view name, std::size_t& end)
{
    const std::string close = "</" + std::string(name) + ">";
    end = tree.find(close, at);
    if (end == std::string::npos) {
        end = tree.size();
        return {};
    }
    std::string text;
    bool inTag = false;
    for (std::size_t i = at; i < end; ++i) {
        const char c = tree[i];
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            text += c;
    }
    end += close.size();
    // The escapes of the tree's text.
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const std::size_t semi = text.find(';', i);
            const std::string entity = semi == std::string::npos ? "" : text.substr(i, semi - i + 1);
            const char* forms[][2] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}};
            bool read = false;
            for (const auto& form : forms)
                if (entity == form[0]) {
                    plain += form[1];
                    i = semi;
                    read = true;
                    break;
                }
            if (read)
                continue;
        }
        plain += text[i];
    }
    return plain;
}

// The parts of a dotted name as the source reads them: a quoted part
// without its quotes (a doubled quote one), an unquoted one in lower case,
// as a name is compared loosely (two names the target may take as one meet).
std::vector<std::string> NameParts(const std::string& text)
{
    std::vector<std::string> parts(1);
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '`') {
            std::size_t j = i + 1;
            while (j < text.size()) {
                if (text[j] == c) {
                    if (j + 1 < text.size() && text[j + 1] == c) {
                        parts.back() += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(text[j])));
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == '.')
            parts.emplace_back();
        else if (!std::isspace(static_cast<unsigned char>(c)))
            parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ++i;
    }
    return parts;
}

// The first word of a meta-command's text and the one after it.
bool ConnectTarget(const std::string& command, std::string& database)
{
    std::size_t i = 0;
    while (i < command.size() && std::isspace(static_cast<unsigned char>(command[i])))
        ++i;
    std::size_t word = i;
    while (word < command.size() && !std::isspace(static_cast<unsigned char>(command[word])))
        ++word;
    const std::string head = command.substr(i, word - i);
    if (head != "\\c" && head != "\\connect")
        return false;
    while (word < command.size() && std::isspace(static_cast<unsigned char>(command[word])))
        ++word;
    std::size_t end = word;
    while (end < command.size() && !std::isspace(static_cast<unsigned char>(command[end])))
        ++end;
    const std::vector<std::string> parts = NameParts(command.substr(word, end - word));
    database = parts.empty() ? "" : parts.front();
    // "\c -" and "\c" alone stay in the database.
    return !database.empty() && database != "-";
}

struct Seen {
    std::string place;
    std::string kind;
};

} // namespace

namespace {
std::set<std::string> CreatedSchemas(const std::string& tree);
} // namespace

std::string SameNameInTwoPlaces(const std::string& tree, Direction direction, bool schemasApart)
{
    const std::set<std::string> apart = schemasApart ? CreatedSchemas(tree) : std::set<std::string>();
    // Where an unqualified name lands: the database of the last USE or
    // \connect ("" before the first).
    std::string database;
    std::map<std::string, Seen> seen;
    const std::string_view elements[] = {"<session_statement>", "<meta_command>", "<create_table_clause>",
                                         "<create_view_clause>"};
    // Each element's next place is kept and searched for again only once
    // the walk has passed it: an element the script does not hold is
    // searched to the end of the tree once, not at every statement.
    constexpr std::size_t kElements = std::extent_v<decltype(elements)>;
    std::size_t places[kElements];
    bool searched[kElements] = {};
    std::size_t at = 0;
    while (true) {
        std::size_t next = std::string::npos;
        std::string_view which;
        for (std::size_t e = 0; e < kElements; ++e) {
            if (!searched[e] || (places[e] != std::string::npos && places[e] < at)) {
                places[e] = tree.find(elements[e], at);
                searched[e] = true;
            }
            if (places[e] < next) {
                next = places[e];
                which = elements[e];
            }
        }
        if (next == std::string::npos)
            return {};
        const std::string_view name = which.substr(1, which.size() - 2);
        std::size_t end = 0;
        if (name == "session_statement") {
            // USE db: a token of its own opens the statement.
            const std::size_t open = next + which.size();
            if (direction == Direction::FromMySqlFamily && tree.compare(open, 8, "<T__USE ") == 0) {
                const std::string text = ElementText(tree, next, name, end);
                const std::vector<std::string> parts = NameParts(text.substr(std::min<std::size_t>(3, text.size())));
                database = parts.empty() ? "" : parts.back();
            } else {
                end = open;
            }
        } else if (name == "meta_command") {
            const std::string text = ElementText(tree, next, name, end);
            std::string connected;
            if (direction != Direction::FromMySqlFamily && ConnectTarget(text, connected))
                database = connected;
        } else {
            // The name element after CREATE [OR REPLACE] TABLE|VIEW [IF NOT
            // EXISTS], looked for within the clause alone.
            const std::string close = "</" + std::string(name) + ">";
            const std::size_t closeAt = tree.find(close, next);
            const std::size_t clauseEnd = closeAt == std::string::npos ? tree.size() : closeAt + close.size();
            const std::size_t nameAt = std::string_view(tree).substr(0, clauseEnd).find("<name>", next);
            if (nameAt == std::string::npos) {
                at = clauseEnd;
                continue;
            }
            std::size_t nameEnd = 0;
            const std::vector<std::string> parts = NameParts(ElementText(tree, nameAt, "name", nameEnd));
            const std::string object = parts.back();
            const std::string qualifier = parts.size() >= 2 ? parts[parts.size() - 2] : "";
            std::string key = object;
            std::string place;
            switch (direction) {
            case Direction::FromMySqlFamily:
                place = qualifier.empty() ? database : qualifier;
                break;
            case Direction::PostgreSqlToPostgreSql:
                key = (qualifier.empty() ? "public" : qualifier) + "." + object;
                place = database;
                break;
            case Direction::PostgreSqlToMySqlFamily:
                place = database + "." + (qualifier.empty() ? "public" : qualifier);
                if (apart.count(qualifier))
                    key = qualifier + "." + object;
                break;
            }
            const std::string kind = name == "create_table_clause" ? "table" : "view";
            const auto found = seen.find(key);
            if (found == seen.end()) {
                seen.emplace(key, Seen{place, kind});
            } else if (found->second.place != place) {
                const bool databases = direction != Direction::PostgreSqlToMySqlFamily ||
                                       found->second.place.substr(0, found->second.place.find('.')) !=
                                           place.substr(0, place.find('.'));
                const auto shown = [&](const std::string& p) {
                    if (direction != Direction::PostgreSqlToMySqlFamily)
                        return p.empty() ? std::string("(the script's first)") : p;
                    return databases ? p : p.substr(p.find('.') + 1);
                };
                return found->second.kind + " " + object + " of the " + (databases ? "databases " : "schemas ") +
                       shown(found->second.place) + " and " + shown(place);
            }
            end = clauseEnd;
        }
        at = std::max(end, next + which.size());
    }
}

namespace {

// Whether the CREATE DATABASE or SCHEMA at `at`, whose name stands at
// `nameAt`, says IF NOT EXISTS (mariadb-dump --databases writes it in a
// versioned comment, which the server reads): it takes a database or
// schema the target holds already for its own, and runs its statements
// there, so the place is none the script creates.
bool IfNotExists(const std::string& tree, std::size_t at, std::size_t nameAt)
{
    const std::size_t word = tree.find("<T__IF", at);
    return word != std::string::npos && word < nameAt;
}

// The name (NameParts' last part) of every database the script creates
// afresh (no IF NOT EXISTS).
std::set<std::string> CreatedDatabases(const std::string& tree)
{
    const std::string_view open = "<create_database_statement>";
    std::set<std::string> names;
    for (std::size_t at = tree.find(open); at != std::string::npos; at = tree.find(open, at + open.size())) {
        std::size_t end = 0;
        ElementText(tree, at, "create_database_statement", end);
        const std::size_t nameAt = tree.find("<identifier>", at);
        if (nameAt == std::string::npos || nameAt > end || IfNotExists(tree, at, nameAt))
            continue;
        std::size_t nameEnd = 0;
        const std::vector<std::string> parts = NameParts(ElementText(tree, nameAt, "identifier", nameEnd));
        if (!parts.back().empty())
            names.insert(parts.back());
    }
    return names;
}

// The database a command of the mysql client's changes to (\u db, its
// argument ended by a blank or ";", a back-quoted one whole), as a quoted
// name of the family (`db`, a back quote doubled); false for any other
// command.
bool ClientDatabaseChange(const std::string& command, std::string& database)
{
    std::size_t i = 0;
    while (i < command.size() && std::isspace(static_cast<unsigned char>(command[i])))
        ++i;
    if (command.compare(i, 2, "\\u") != 0 || i + 2 >= command.size() ||
        !std::isspace(static_cast<unsigned char>(command[i + 2])))
        return false;
    i += 2;
    while (i < command.size() && std::isspace(static_cast<unsigned char>(command[i])))
        ++i;
    std::string name;
    if (i < command.size() && command[i] == '`') {
        for (std::size_t j = i + 1; j < command.size(); ++j) {
            if (command[j] == '`') {
                if (j + 1 < command.size() && command[j + 1] == '`') {
                    name += '`';
                    ++j;
                    continue;
                }
                break;
            }
            name += command[j];
        }
    } else {
        while (i < command.size() && !std::isspace(static_cast<unsigned char>(command[i])) && command[i] != ';')
            name += command[i++];
    }
    if (name.empty())
        return false;
    database = "`";
    for (const char c : name)
        database += c == '`' ? std::string("``") : std::string(1, c);
    database += '`';
    return true;
}

// The text as the content of an XML element.
std::string XmlEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

// Appends tree[from, to) to out, with the mark the rules read in front of
// the element's closing tag `close` (which ends the range) where `marked`.
void AppendMarked(std::string& out, const std::string& tree, std::size_t from, std::size_t to, std::string_view close,
                  bool marked)
{
    constexpr std::string_view mark = "<schema_apart/>";
    const bool closes = marked && to >= from + close.size() && tree.compare(to - close.size(), close.size(), close) == 0 &&
                        (to < from + close.size() + mark.size() ||
                         tree.compare(to - close.size() - mark.size(), mark.size(), mark) != 0);
    if (!closes) {
        out.append(tree, from, to - from);
        return;
    }
    out.append(tree, from, to - close.size() - from);
    out += mark;
    out += close;
}

} // namespace

namespace {
std::string NamesMarkedApart(const std::string& tree, const std::set<std::string>& places);
} // namespace

std::string QualifiedByUse(const std::string& tree)
{
    const std::set<std::string> created = CreatedDatabases(tree);
    std::string out;
    out.reserve(tree.size() + tree.size() / 64);
    // The identifier element of the USE in force, as the tree holds it.
    std::string qualifier;
    const std::string_view use = "<session_statement><T__USE ";
    const std::string_view create = "<create_database_statement>";
    // The client's \u db changes the database as a USE does.
    const std::string_view change = "<meta_command>";
    const std::string_view clauses[] = {"<create_table_clause>", "<references_clause>", create, change};
    std::size_t at = 0;
    while (at < tree.size()) {
        std::size_t next = tree.find(use, at);
        std::string_view which = use;
        for (const std::string_view clause : clauses) {
            const std::size_t found = tree.find(clause, at);
            if (found < next) {
                next = found;
                which = clause;
            }
        }
        if (next == std::string::npos)
            break;
        std::size_t end = 0;
        if (which == use) {
            const std::string text = ElementText(tree, next, "session_statement", end);
            const std::size_t identifier = tree.find("<identifier>", next);
            const std::size_t identifierEnd = tree.find("</identifier>", next);
            const std::vector<std::string> parts = NameParts(text.substr(std::min<std::size_t>(3, text.size())));
            const bool chosen = identifier != std::string::npos && identifierEnd != std::string::npos &&
                                identifierEnd < end && created.count(parts.back());
            if (chosen) {
                qualifier = tree.substr(identifier, identifierEnd + 13 - identifier);
                // The statements it qualifies keep their own lines.
                for (std::size_t line = qualifier.find(" line=\""); line != std::string::npos;
                     line = qualifier.find(" line=\"", line)) {
                    const std::size_t close = qualifier.find('"', line + 7);
                    qualifier.erase(line, close == std::string::npos ? std::string::npos : close + 1 - line);
                }
            }
            AppendMarked(out, tree, at, end, "</session_statement>", chosen);
            at = end;
            continue;
        }
        if (which == change) {
            const std::string text = ElementText(tree, next, "meta_command", end);
            std::string database;
            const bool chosen = ClientDatabaseChange(text, database) && created.count(NameParts(database).back());
            if (chosen)
                qualifier = "<identifier><T__QUOTED_IDENT type=\"TOKEN\">" + XmlEscaped(database) + "</T__QUOTED_IDENT></identifier>";
            AppendMarked(out, tree, at, end, "</meta_command>", chosen);
            at = end;
            continue;
        }
        if (which == create) {
            ElementText(tree, next, "create_database_statement", end);
            AppendMarked(out, tree, at, end, "</create_database_statement>", true);
            at = end;
            continue;
        }
        // The clause's name: one identifier alone (no dot) gets the
        // qualifier in front of it.
        const std::string_view name = "<name><identifier>";
        const std::size_t nameAt = tree.find("<name>", next);
        std::size_t clauseEnd = 0;
        ElementText(tree, next, which.substr(1, which.size() - 2), clauseEnd);
        std::size_t nameEnd = std::string::npos;
        if (nameAt != std::string::npos && nameAt < clauseEnd)
            nameEnd = tree.find("</name>", nameAt);
        const bool bare = nameEnd != std::string::npos && tree.compare(nameAt, name.size(), name) == 0 &&
                          tree.find("<T__DOT", nameAt) > nameEnd;
        if (!qualifier.empty() && bare) {
            out.append(tree, at, nameAt + 6 - at);
            out += qualifier;
            out += "<T__DOT type=\"TOKEN\">.</T__DOT>";
            at = nameAt + 6;
        } else {
            out.append(tree, at, next + which.size() - at);
            at = next + which.size();
        }
    }
    out.append(tree, at, std::string::npos);
    return NamesMarkedApart(out, created);
}

bool CreatesSeveralDatabases(const std::string& tree)
{
    return CreatedDatabases(tree).size() >= 2;
}

std::set<std::string> FreshPlaces(const std::string& tree, bool schemasOnly)
{
    return schemasOnly ? CreatedSchemas(tree) : CreatedDatabases(tree);
}

namespace {

// The schemas other than public a PostgreSQL script creates (CREATE SCHEMA).
std::set<std::string> CreatedSchemas(const std::string& tree)
{
    const std::string_view open = "<create_database_statement>";
    std::set<std::string> names;
    for (std::size_t at = tree.find(open); at != std::string::npos; at = tree.find(open, at + open.size())) {
        std::size_t end = 0;
        ElementText(tree, at, "create_database_statement", end);
        const std::size_t word = tree.find("<database_word><T__SCHEMA", at);
        const std::size_t nameAt = tree.find("<identifier>", at);
        if (word == std::string::npos || word > end || nameAt == std::string::npos || nameAt > end ||
            IfNotExists(tree, at, nameAt))
            continue;
        std::size_t nameEnd = 0;
        const std::vector<std::string> parts = NameParts(ElementText(tree, nameAt, "identifier", nameEnd));
        if (!parts.back().empty() && parts.back() != "public")
            names.insert(parts.back());
    }
    return names;
}

} // namespace

bool PlacesSchemasApart(const std::string& tree)
{
    const std::set<std::string> created = CreatedSchemas(tree);
    if (created.empty())
        return false;
    std::set<std::string> places;
    bool own = false;
    for (const std::string_view clause : {std::string_view("<create_table_clause>"), std::string_view("<create_view_clause>")})
        for (std::size_t at = tree.find(clause); at != std::string::npos; at = tree.find(clause, at + clause.size())) {
            std::size_t end = 0;
            ElementText(tree, at, clause.substr(1, clause.size() - 2), end);
            const std::size_t nameAt = tree.find("<name>", at);
            if (nameAt == std::string::npos || nameAt > end)
                continue;
            std::size_t nameEnd = 0;
            const std::vector<std::string> parts = NameParts(ElementText(tree, nameAt, "name", nameEnd));
            const std::string schema = parts.size() >= 2 ? parts[parts.size() - 2] : "public";
            places.insert(schema);
            own = own || created.count(schema) > 0;
        }
    return own && places.size() >= 2;
}

std::string SchemasMarkedApart(const std::string& tree)
{
    return NamesMarkedApart(tree, CreatedSchemas(tree));
}

namespace {

// The tree with every name whose first part is one of `places` marked.
std::string NamesMarkedApart(const std::string& tree, const std::set<std::string>& places)
{
    if (places.empty())
        return tree;
    std::string out;
    out.reserve(tree.size() + tree.size() / 64);
    const std::string_view open = "<name>";
    std::size_t at = 0;
    for (std::size_t next = tree.find(open); next != std::string::npos; next = tree.find(open, at)) {
        std::size_t end = 0;
        const std::vector<std::string> parts = NameParts(ElementText(tree, next, "name", end));
        AppendMarked(out, tree, at, end, "</name>", parts.size() >= 2 && places.count(parts.front()) > 0);
        at = std::max(end, next + open.size());
        if (at > tree.size())
            at = tree.size();
    }
    out.append(tree, at, std::string::npos);
    return out;
}

} // namespace

namespace {

// The parts of a tree the questions read, made as the tree's text goes by:
// of each element they look into only what they read of it, so that what
// is kept of a script of many CREATE TABLEs holds each table's name, not
// its clause's every token with its attributes.
//  - a session statement: its first tag as the tree has it (a USE is told
//    by it) and its text;
//  - a meta-command: its text;
//  - a CREATE TABLE or VIEW clause: the text of its first name;
//  - a CREATE DATABASE or SCHEMA: whether its word is SCHEMA, whether it
//    says IF NOT EXISTS, the text of its first identifier.
// Tags go from their '<' to the first '>', as the questions read them,
// and texts keep their escapes, which the questions read.
class PlacementCompactor {
public:
    explicit PlacementCompactor(std::string& out) : m_out(out) {}

    void Read(std::string_view piece)
    {
        std::size_t at = 0;
        while (at < piece.size()) {
            if (m_inTag) {
                const std::size_t close = piece.find('>', at);
                const std::size_t end = close == std::string_view::npos ? piece.size() : close + 1;
                m_tag.append(piece, at, end - at);
                at = end;
                if (close != std::string_view::npos) {
                    m_inTag = false;
                    Tag();
                    m_tag.clear();
                }
                continue;
            }
            const std::size_t open = piece.find('<', at);
            const std::size_t end = open == std::string_view::npos ? piece.size() : open;
            if (end > at)
                Text(piece.substr(at, end - at));
            at = end;
            if (open != std::string_view::npos) {
                m_inTag = true;
                m_tag.assign(1, '<');
                ++at;
            }
        }
    }

private:
    enum class Kind { None, Session, Meta, Clause, Database };
    enum class Phase { Before, In, After };

    void Text(std::string_view text)
    {
        const bool kept = m_kind == Kind::Session || m_kind == Kind::Meta ||
                          ((m_kind == Kind::Clause || m_kind == Kind::Database) && m_phase == Phase::In);
        if (kept)
            m_out.append(text);
        m_first = false;
        m_afterWord = false;
    }

    void Tag()
    {
        const bool first = m_first, afterWord = m_afterWord;
        m_first = m_afterWord = false;
        if (m_kind == Kind::None) {
            static const std::pair<std::string_view, Kind> kOpen[] = {
                {"<session_statement>", Kind::Session},       {"<meta_command>", Kind::Meta},
                {"<create_table_clause>", Kind::Clause},      {"<create_view_clause>", Kind::Clause},
                {"<create_database_statement>", Kind::Database}};
            for (const auto& [tag, kind] : kOpen)
                if (m_tag == tag) {
                    m_kind = kind;
                    m_phase = Phase::Before;
                    m_close = "</" + m_tag.substr(1);
                    m_out += m_tag;
                    m_first = true;
                    m_schemaWord = false;
                    m_ifWord = false;
                    return;
                }
            return;
        }
        if (m_tag == m_close) {
            m_out += m_tag;
            m_kind = Kind::None;
            return;
        }
        switch (m_kind) {
        case Kind::Session:
            if (first && m_tag.compare(0, 2, "</") != 0)
                m_out += m_tag;
            break;
        case Kind::Clause:
            Inner("<name>", "</name>");
            break;
        case Kind::Database:
            if (afterWord && m_tag.compare(0, 10, "<T__SCHEMA") == 0 && !m_schemaWord) {
                m_out += "<database_word><T__SCHEMA>";
                m_schemaWord = true;
            }
            m_afterWord = m_tag == "<database_word>";
            if (m_phase == Phase::Before && m_tag.compare(0, 6, "<T__IF") == 0 && !m_ifWord) {
                m_out += "<T__IF>";
                m_ifWord = true;
            }
            Inner("<identifier>", "</identifier>");
            break;
        default:
            break;
        }
    }

    // The first element `open` of a clause or statement, its text kept.
    void Inner(std::string_view open, std::string_view close)
    {
        if (m_phase == Phase::Before && m_tag == open) {
            m_out += m_tag;
            m_phase = Phase::In;
        } else if (m_phase == Phase::In && m_tag == close) {
            m_out += m_tag;
            m_phase = Phase::After;
        }
    }

    std::string& m_out;
    std::string m_tag;
    bool m_inTag = false;
    Kind m_kind = Kind::None;
    Phase m_phase = Phase::Before;
    std::string m_close;
    // The next tag or text is the first of the element; the last tag was a
    // database word's; the SCHEMA word is written.
    bool m_first = false, m_afterWord = false, m_schemaWord = false;
    // The IF of IF NOT EXISTS is written.
    bool m_ifWord = false;
};

} // namespace

bool PlacementElements(const Vqe::TextPieces& tree, std::string& elements)
{
    elements.clear();
    PlacementCompactor compactor(elements);
    return tree([&](std::string_view piece) {
        compactor.Read(piece);
        return true;
    });
}

} // namespace scriptplacement
