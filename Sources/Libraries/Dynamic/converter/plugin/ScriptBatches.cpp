// The cutting of a script's parse tree into batches of statements (see the
// header): both passes walk the tree text with SAX and write each statement
// back as XML of their own, so that no tree of the whole script is built.
#include "plugin/ScriptBatches.h"
#include "plugin/ScriptSessions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "dbms/DBMSTypes.h"
#include "strings/AsciiCase.h"

namespace scriptbatches {

const Lookups* LookupsOf(std::int64_t sourceType, std::int64_t targetType)
{
    // The MySQL family into PostgreSQL: index names made unique in the
    // script's scope, the earlier SQL_MODE settings, the next INSERT (a run
    // of INSERTs into one table sets its identity after its last), and the
    // CREATE VIEW of a view a batch names with another database (the
    // script's own lands where the run puts it, another's is flagged); the
    // earlier USEs and \u commands and the dump's header, by which a value's
    // table is found where its name gives no database.
    static const Lookups mysqlToPostgres = [] {
        Lookups l;
        l.views = true;
        l.earlierIndexNames = true;
        l.modeSettings = true;
        l.databaseChanges = true;
        l.dumpHeader = true;
        l.nextInsert = true;
        return l;
    }();
    // SQLite into PostgreSQL: declared spellings of views too, and the next
    // INSERT, which says whether a run of INSERTs into one table goes on
    // (its identity is set after the run's last).
    static const Lookups sqliteToPostgres = [] {
        Lookups l;
        l.views = true;
        l.nextInsert = true;
        l.alteredForeignKeys = true;
        return l;
    }();
    // SQLite into the MySQL family: declared spellings of views, the names
    // of earlier foreign keys, and the ALTER TABLE that adds the primary
    // key a column of the CREATE TABLE takes.
    static const Lookups sqliteToMysql = [] {
        Lookups l;
        l.views = true;
        l.earlierForeignKeyNames = true;
        l.laterAlters = true;
        l.alteredForeignKeys = true;
        return l;
    }();
    // PostgreSQL into the MySQL family: tables, later keys and comments,
    // sequences and what numbers a column, types and domains, parents of
    // a child table, all found by name (the CREATE TABLEs among them); a
    // DROP SEQUENCE reads the next CREATE SEQUENCE; the earlier SETs of
    // search_path, by which a value's table is found where its name is not
    // qualified.
    static const Lookups postgresToMysql = [] {
        Lookups l;
        l.filledTables = false;
        l.namedStatements = true;
        l.pathSettings = true;
        l.nextSequence = true;
        l.routinesWhole = true;
        l.ownRoutines = true;
        // A statement the grammar does not know (a dump's triggers, its
        // functions) reads its text from the blanks before it: a run of
        // them may be cut only before those blanks.
        l.batchBeforeBlanks = true;
        l.cutsCopies = true;
        return l;
    }();
    // The MySQL family into itself: the places of the script (the
    // databases it creates and uses, the tables a name with a database
    // names, a dump's own database); each statement is written as the
    // source has it, and reads the blanks before it.
    static const Lookups mysqlToMysql = [] {
        Lookups l;
        l.filledTables = false;
        l.scriptPlaces = true;
        l.batchBeforeBlanks = true;
        l.cutsLongInserts = false;
        return l;
    }();
    // PostgreSQL into itself: each statement is written as the source has
    // it; the rules read the routines and the schemas the script creates
    // (a call of the script's own routine is flagged, a schema it creates
    // is one of the run's places). A statement the grammar does not know
    // reads its first words from the blanks before it.
    // A long COPY is cut into COPYs of the same head, each of some 32 KB
    // of rows written as the source has them: held whole, a COPY of a
    // table of many rows made the largest batch of a plain pg_dump.
    static const Lookups postgresToPostgres = [] {
        Lookups l;
        l.filledTables = false;
        l.ownRoutinesAndSchemas = true;
        l.batchBeforeBlanks = true;
        l.cutsLongInserts = false;
        l.cutsCopies = true;
        l.copyPieceBytes = 32u << 10;
        l.copyRowWeight = 1;
        l.copyEncodingRead = true;
        return l;
    }();
    struct Row {
        std::int64_t source, target;
        const Lookups* lookups;
    };
    static const Row rows[] = {
        {VQDB_DB_MySQL, VQDB_DB_POSTGRESQL, &mysqlToPostgres},
        {VQDB_DB_MARIADB, VQDB_DB_POSTGRESQL, &mysqlToPostgres},
        {kVQDBUnknownDatabaseType, VQDB_DB_POSTGRESQL, &sqliteToPostgres},
        {kVQDBUnknownDatabaseType, VQDB_DB_MySQL, &sqliteToMysql},
        {kVQDBUnknownDatabaseType, VQDB_DB_MARIADB, &sqliteToMysql},
        {VQDB_DB_POSTGRESQL, VQDB_DB_MySQL, &postgresToMysql},
        {VQDB_DB_POSTGRESQL, VQDB_DB_MARIADB, &postgresToMysql},
        {VQDB_DB_POSTGRESQL, VQDB_DB_POSTGRESQL, &postgresToPostgres},
        {VQDB_DB_MySQL, VQDB_DB_MySQL, &mysqlToMysql},
        {VQDB_DB_MySQL, VQDB_DB_MARIADB, &mysqlToMysql},
        {VQDB_DB_MARIADB, VQDB_DB_MySQL, &mysqlToMysql},
        {VQDB_DB_MARIADB, VQDB_DB_MARIADB, &mysqlToMysql},
    };
    for (const Row& row : rows)
        if (row.source == sourceType && row.target == targetType)
            return row.lookups;
    return nullptr;
}

namespace {

constexpr const char* kLookups = kLookupBlock;

void EscapeInto(std::string& out, const char* text, std::size_t length, bool attribute)
{
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A reader turns a carriage return into a line feed, and in an
        // attribute every blank into a space, unless written as a reference.
        case '\r': out += "&#13;"; break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += c;
            break;
        case '\n':
            if (attribute)
                out += "&#10;";
            else
                out += c;
            break;
        case '\t':
            if (attribute)
                out += "&#9;";
            else
                out += c;
            break;
        default: out += c;
        }
    }
}

// A name as the rules might read it, loosely: without the quotes of either
// family and in lower case. Two names the rules tell apart may share it;
// two they take as one never differ in it.
std::string Loose(const std::string& raw)
{
    std::string out;
    for (const char c : raw) {
        if (c == '`' || c == '"' || c == '[' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// A name looser still, for a look-up that a name's quotes of any form may
// not hide: SQLite takes a single-quoted name too, whose quotes Loose
// keeps. Two names the rules take as one (by their unquoted text, or that
// in lower case) share it, and so does a made name joined of two of them
// (a table's, "_", a key's) with the names it is joined of.
std::string Unquoted(const std::string& raw)
{
    std::string out = Loose(raw);
    out.erase(std::remove(out.begin(), out.end(), '\''), out.end());
    return out;
}

// A name as the rules of the MySQL family key it: its blanks normalized
// (XPath's normalize-space), then without backquotes, its ASCII letters in
// lower case. Two names share it exactly where the rules take them as one.
std::string RuleKey(const std::string& raw)
{
    std::string spaced;
    bool blank = false;
    for (const char c : raw) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !spaced.empty())
            spaced += ' ';
        blank = false;
        spaced += c;
    }
    std::string out;
    for (const char c : spaced) {
        if (c == '`')
            continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

// A name or value as the look-ups compare it, loosely: without double
// quotes and with its ASCII letters in lower case, hashed (FNV-1a). Two
// names the rules take as one share it; a hash two names share only makes
// a look-up block hold more.
std::uint64_t LooseHash(const std::string& text, std::size_t from = 0)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = from; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"')
            continue;
        hash ^= (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The key of a loose name in the plan's maps by name.
std::uint64_t NameKey(const std::string& loose) { return LooseHash(loose); }

// A name a statement is found by.
void AddName(std::vector<std::uint64_t>& into, const std::string& text) { into.push_back(LooseHash(text)); }

// A token or value a statement holds: whole and from after each dot, since
// a look-up may take the last part of a dotted text (a sequence named in a
// string).
void AddMention(std::vector<std::uint64_t>& into, const std::string& text)
{
    into.push_back(LooseHash(text));
    for (std::size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', dot + 1))
        into.push_back(LooseHash(text, dot + 1));
}

// Whether a text (a statement the grammar does not know lies in the
// whitespace before its flag) creates a function, an aggregate or a
// procedure: CREATE [OR REPLACE] FUNCTION|AGGREGATE|PROCEDURE, in any case,
// with blanks or comments between the words (PostgreSQL takes both; the
// rules read a routine only where its words stand side by side, so this is
// more than they read, never less).
bool CreatesRoutine(const char* text, std::size_t length)
{
    std::string upper(text, length);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    const auto blanks = [&upper](std::size_t at) {
        for (;;) {
            at = std::min(upper.find_first_not_of(" \t\r\n\f", at), upper.size());
            if (upper.compare(at, 2, "--") == 0) {
                at = std::min(upper.find('\n', at), upper.size());
            } else if (upper.compare(at, 2, "/*") == 0) {
                // Comments nest in PostgreSQL.
                int depth = 0;
                do {
                    if (upper.compare(at, 2, "/*") == 0) {
                        ++depth;
                        at += 2;
                    } else if (upper.compare(at, 2, "*/") == 0) {
                        --depth;
                        at += 2;
                    } else {
                        ++at;
                    }
                } while (depth > 0 && at < upper.size());
            } else {
                return at;
            }
        }
    };
    for (std::size_t at = upper.find("CREATE"); at != std::string::npos; at = upper.find("CREATE", at + 1)) {
        std::size_t word = blanks(at + 6);
        if (word == at + 6)
            continue;
        if (upper.compare(word, 2, "OR") == 0) {
            const std::size_t replace = blanks(word + 2);
            if (replace == word + 2 || upper.compare(replace, 7, "REPLACE") != 0)
                continue;
            word = blanks(replace + 7);
        }
        for (const char* kind : {"FUNCTION", "AGGREGATE", "PROCEDURE"})
            if (upper.compare(word, std::strlen(kind), kind) == 0)
                return true;
    }
    return false;
}

// The names a routine's CREATE may give it, as the rules read the name
// (the word after FUNCTION, AGGREGATE or PROCEDURE, before its "(", its
// last part after a dot, without quotes, in lower case unless quoted):
// every blank-separated word of its text up to a "(", whole and from
// after each dot, and every run of word characters, hashed loosely. More
// than the rules read, never less.
std::vector<std::uint64_t> RoutineKeys(const std::string& text)
{
    std::vector<std::uint64_t> keys;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (std::size_t at = 0; at < text.size();) {
        if (blank(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !blank(text[end]))
            ++end;
        const std::string word = text.substr(at, end - at);
        AddMention(keys, word.substr(0, word.find('(')));
        at = end;
    }
    const auto wordByte = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c >= 0x80;
    };
    for (std::size_t at = 0; at < text.size();) {
        if (!wordByte(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && wordByte(static_cast<unsigned char>(text[end])))
            ++end;
        AddName(keys, text.substr(at, end - at));
        at = end;
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

void Utf8Into(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | ((code >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The value of a string literal as the rules read it: without its quotes,
// a doubled quote single, an escape string's escapes read (E'\x74' is
// "t"), a dollar-quoted one without its tags.
std::string StringValue(const std::string& text)
{
    if (!text.empty() && text[0] == '$') {
        const std::size_t tag = text.find('$', 1);
        if (tag != std::string::npos && text.size() >= 2 * (tag + 1))
            return text.substr(tag + 1, text.size() - 2 * (tag + 1));
        return text;
    }
    std::size_t open = 0;
    while (open < text.size() && text[open] != '\'')
        ++open;
    if (open >= text.size() || open > 1 || text.size() < open + 2 || text.back() != '\'')
        return text;
    const bool escapes = open == 1 && (text[0] == 'E' || text[0] == 'e');
    const std::size_t end = text.size() - 1;
    std::string out;
    const auto Hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    for (std::size_t i = open + 1; i < end; ++i) {
        if (text[i] == '\'' && i + 1 < end && text[i + 1] == '\'') {
            out += text[++i];
            continue;
        }
        if (!escapes || text[i] != '\\' || i + 1 >= end) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'x' && i + 1 < text.size() && Hex(text[i + 1]) >= 0) {
            unsigned long code = 0;
            for (int n = 0; n < 2 && i + 1 < text.size() && Hex(text[i + 1]) >= 0; ++n)
                code = code * 16 + static_cast<unsigned long>(Hex(text[++i]));
            out += static_cast<char>(code);
        } else if (c >= '0' && c <= '7') {
            unsigned long code = static_cast<unsigned long>(c - '0');
            for (int n = 0; n < 2 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++n)
                code = code * 8 + static_cast<unsigned long>(text[++i] - '0');
            out += static_cast<char>(code & 0xFF);
        } else if (c == 'u' || c == 'U') {
            const int digits = c == 'u' ? 4 : 8;
            unsigned long code = 0;
            int n = 0;
            for (; n < digits && i + 1 < text.size() && Hex(text[i + 1]) >= 0; ++n)
                code = code * 16 + static_cast<unsigned long>(Hex(text[++i]));
            if (n == digits)
                Utf8Into(out, code);
        } else if (c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

struct Frame {
    std::string name;
    std::size_t start = 0;  // where its start tag begins in the buffer
    // For a name element: its last identifier so far.
    std::string lastRaw, lastXml;
    bool hasIdentifier = false;
    // For a table constraint: whether it is a foreign key. For a column's
    // constraints: the name of the one that CONSTRAINT just named.
    bool hasForeignKey = false;
    bool pending = false;
    std::string pendingRaw, pendingXml;
    // The text of a token; the identifiers of a name; the string values
    // in a column default or an ALTER COLUMN, and whether it calls
    // nextval(); how many names a statement has had.
    std::string text;
    std::vector<std::string> parts;
    std::vector<std::string> strings;
    bool nextval = false;
    int names = 0;
    // For a comment statement: whether it is a sequence's.
    bool ofSequence = false;
    // Where the script's places are looked up: a name's identifiers; the
    // first identifier of a CREATE DATABASE or a session statement, and
    // whether the latter is a USE.
    int identifiers = 0;
    bool hasFirst = false, hasUse = false;
    // A CREATE DATABASE's IF NOT EXISTS, before its name: no database the
    // script creates afresh, as the rules read it.
    bool hasIf = false;
    std::string firstRaw, firstXml;
    // A name's identifier before its last (its database, where the name
    // has two or more).
    std::string qualifierRaw;
    // For a DROP INDEX: its ON, and the last identifiers of its names (the
    // index's, then its table's).
    bool hasOn = false;
    std::vector<std::string> dropNames;
};

enum class Pass { Plan, Gather, Run };

// One walk over the tree text. Pass 1 records what each batch holds;
// pass 2 also writes the batches' documents.
class Walker {
public:
    Walker(std::size_t batchBytes, const Lookups& lookups, const Batcher::Plan1* plan, Pass pass)
        : m_batchBytes(batchBytes), m_lookups(lookups), m_plan(pass == Pass::Plan ? nullptr : plan), m_pass(pass)
    {
    }

    bool failed = false;
    std::string why;
    bool createsRoutine = false;     // the script creates a function or aggregate
    std::size_t batch = 0;  // the current batch, from 0
    std::vector<Batcher::Found> found;  // pass 1: per batch
    std::deque<std::string> ready;      // pass 2: documents written, not yet taken
    bool sawList = false;
    // The converter's mark of a file of SQL among the root's children
    // after the list, which only the last batch would hold: the rules read
    // it in every batch (a file's qualified names are placed or flagged,
    // a database's objects keep theirs).
    bool fileMark = false;
    // Pass 1: the statements the rules find by a name.
    std::vector<Batcher::Named> named;
    // Pass 1: those statements by each of their keys, which the plan reads
    // on once the walk is done, taken rather than made again beside it.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> TakeNamedByKey() { return std::move(m_namedByKey); }
    // Pass 1: the list item each batch after the first begins at.
    std::vector<std::size_t> cuts;
    // Pass 1, once the plan has made its maps by name: lets go what only
    // the walk reads (some entries a statement, each a few tens of bytes),
    // so that the plan's later steps reuse their room instead of taking
    // more beside it. (Let go before those maps are made, their entries
    // would take the room between what the walk found, and stand
    // scattered over the pages that it leaves once it ends.)
    void EndWalk()
    {
        decltype(m_firstReference)().swap(m_firstReference);
        decltype(m_createdIn)().swap(m_createdIn);
        decltype(m_namesSeen)().swap(m_namesSeen);
        decltype(m_madeNames)().swap(m_madeNames);
        decltype(m_keyTables)().swap(m_keyTables);
    }
    // The gathering pass: the XML of those an earlier batch carries,
    // packed on the batcher's shelf, which pass 2 reads them back from.
    std::map<std::size_t, std::string> gathered;
    Vqe::ShortTextShelf* aheadShelf = nullptr;
    // Pass 2: those, taken from the plan and let go after the last batch
    // that carries each (TakeAhead).
    std::map<std::size_t, std::string> ahead;
    void TakeAhead(std::map<std::size_t, std::string>& planned, const std::map<std::size_t, std::size_t>& until)
    {
        ahead.swap(planned);
        for (const auto& [item, last] : until)
            m_aheadUntil[last].push_back(item);
    }
    // Pass 1: the CREATEs of routines and schemas other batches may carry.
    std::vector<Batcher::Own> own;

    void Fail(const char* reason)
    {
        if (!failed)
            why = reason;
        failed = true;
    }

    // The tree's events, where a long COPY's rows are cut into pieces
    // (Lookups::cutsCopies), before the walk of each element.
    void StartElement(const xmlChar* local, const xmlChar* prefix, int namespaces, int attributes, int defaulted,
                      const xmlChar** values)
    {
        if (!failed && m_pass == Pass::Plan)
            StatementLine(reinterpret_cast<const char*>(local), attributes, values);
        if (!failed && m_lookups.cutsCopies && m_inList)
            CopyStart(reinterpret_cast<const char*>(local), attributes, values);
        StartOne(local, prefix, namespaces, attributes, defaulted, values);
    }
    void EndElement(const xmlChar* local)
    {
        if (!failed && m_lookups.cutsCopies && m_copyState != CopyState::None)
            CopyEnd(reinterpret_cast<const char*>(local));
        EndOne(local);
    }
    void Characters(const xmlChar* text, int length)
    {
        if (!failed && m_lookups.cutsCopies && m_copyState != CopyState::None)
            CopyText(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        TextOne(text, length);
    }

    // Pass 1: the lines two statements or more begin on.
    std::set<long> sharedLines;

    // The COPYs whose rows stay in one statement, by their order among
    // the script's COPYs; the first pass also gives those it cut and then
    // found a row of that the pieces would not read as the whole does.
    std::set<std::size_t> copiesWhole;
    std::set<std::size_t> copiesFoundWhole;

    // A statement's line is that of the first element inside it that
    // carries one (its first token), as the converter reads a tree's
    // statements: each element of the list but blanks, and each child of
    // the root after the list but blanks.
    void StatementLine(const char* name, int attributes, const xmlChar** values)
    {
        const int depth = m_depth + 1;
        if ((depth == 3 && m_inList) || (depth == 2 && sawList && std::strcmp(name, "script_statements") != 0)) {
            m_lineWanted = std::strcmp(name, "T__SPACE") != 0;
            return;
        }
        if (!m_lineWanted || depth < 3)
            return;
        for (int i = 0; i < attributes; ++i) {
            const xmlChar** a = values + 5 * i;
            if (a[1] || std::strcmp(reinterpret_cast<const char*>(a[0]), "line") != 0)
                continue;
            const std::string text(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
            const long line = std::strtol(text.c_str(), nullptr, 10) + 1;
            m_lineWanted = false;
            // The tokens come in the script's order: statements that share
            // a line follow each other.
            if (line == m_lastStatementLine)
                sharedLines.insert(line);
            m_lastStatementLine = line;
            return;
        }
    }

    void StartOne(const xmlChar* local, const xmlChar* prefix, int namespaces, int attributes, int defaulted,
                  const xmlChar** values)
    {
        if (failed)
            return;
        if (prefix || namespaces || defaulted) {
            Fail("the tree has namespaces or defaulted attributes");
            return;
        }
        const char* name = reinterpret_cast<const char*>(local);
        if (RoutinePlan())
            RoutineStart(name);
        std::string tag = "<";
        tag += name;
        for (int i = 0; i < attributes; ++i) {
            const xmlChar** a = values + 5 * i;
            if (a[1]) {
                Fail("the tree has namespaced attributes");
                return;
            }
            tag += ' ';
            tag += reinterpret_cast<const char*>(a[0]);
            tag += "=\"";
            EscapeInto(tag, reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]), true);
            tag += '"';
        }
        tag += '>';
        ++m_depth;
        if (m_depth == 1) {
            if (std::strcmp(name, "SQL") != 0) {
                Fail("the tree's root is not a script");
                return;
            }
            m_rootTag = tag;
            return;
        }
        if (m_depth == 2) {
            if (std::strcmp(name, "script_statements") == 0) {
                if (sawList) {
                    Fail("the tree has two statement lists");
                    return;
                }
                sawList = true;
                m_inList = true;
                m_listTag = tag;
                NewFound();
                return;
            }
            if (!sawList && std::strcmp(name, "T__SPACE") != 0) {
                Fail("a statement stands before the statement list");
                return;
            }
            if (!sawList) {
                m_buffer = &m_lead;
                ++m_leadElements;
            } else {
                m_buffer = &m_tail;
            }
        }
        if (m_depth == 3 && m_inList) {
            // A query may begin a batch as a script statement does: a
            // script of queries alone would otherwise be one batch, whose
            // stage trees grow with the script and whose rules then take
            // time with the square of its length.
            const bool statement = std::strcmp(name, "script_statement") == 0 ||
                                   std::strcmp(name, "delimited_global_sql_statement") == 0;
            const bool blanks = std::strcmp(name, "T__SPACE") == 0;
            if (m_copyContinues) {
                // The next piece of a COPY's rows, which no rule reads
                // beside the piece before it.
                if (BatchFull())
                    EndBatch(false);
            } else if (m_lookups.batchBeforeBlanks) {
                // Before the blanks that follow a statement, which travel
                // with the statement after them.
                if (blanks && !m_previousWasSpace && m_itemIndex > 0 && BatchFull())
                    EndBatch(false);
            } else if (statement && m_previousWasSpace && BatchFull()) {
                EndBatch(false);
            }
            m_previousWasSpace = false;
            m_itemIsSpace = std::strcmp(name, "T__SPACE") == 0;
            m_item.clear();
            m_buffer = &m_item;
            m_itemNamed = Batcher::Named();
            m_itemIsNamed = false;
            if (OwnPlan())
                OwnItemStart(name);
        }
        if (!m_buffer) {
            Fail("text outside a statement");
            return;
        }
        if (HeaderPlan() && !m_hasHeader && !m_headerDepth && std::strcmp(name, "T__SPACE") == 0 &&
            (m_depth == 2 || (m_depth == 3 && m_inList))) {
            m_headerDepth = m_depth;
            m_headerText.clear();
        }
        Frame frame;
        frame.name = name;
        frame.start = m_buffer->size();
        m_frames.push_back(std::move(frame));
        m_buffer->append(tag);
        if (m_frames.back().name == "identifier" && m_identifierDepth == 0)
            m_identifierDepth = m_frames.size();
        if (NamedPlan())
            NamedStart(m_frames.back().name);
        if (OwnPlan() && m_buffer == &m_item && m_frames.back().name == "function_name")
            ++m_ownCallDepth;
        // A word never spans two elements: CREATE in the blanks and
        // FUNCTION in a token of its own read as two words (more than the
        // rules read, which take the text as it stands, never less).
        if (OwnPlan() && m_buffer == &m_item && m_ownItemText)
            m_ownText += ' ';
    }

    void EndOne(const xmlChar* local)
    {
        if (failed)
            return;
        if (RoutinePlan())
            RoutineEnd(reinterpret_cast<const char*>(local));
        const int depth = m_depth--;
        if (depth == 1)
            return;
        if (depth == 2 && m_inList) {
            m_inList = false;
            return;
        }
        if (!m_buffer || m_frames.empty()) {
            Fail("an element ends outside a statement");
            return;
        }
        m_buffer->append("</");
        m_buffer->append(reinterpret_cast<const char*>(local));
        m_buffer->append(">");
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        Frame* parent = m_frames.empty() ? nullptr : &m_frames.back();
        if (NamedPlan())
            NamedEnd(frame, parent);
        if (OwnPlan() && m_buffer == &m_item)
            OwnEnd(frame);
        if (frame.name == "identifier" && m_identifierDepth == m_frames.size() + 1) {
            m_identifierDepth = 0;
            const std::string xml = m_buffer->substr(frame.start);
            const std::string raw = m_identifierText;
            m_identifierText.clear();
            if (m_lookups.filledTables)
                Reference(Loose(raw));
            if (OwnPlan() && m_lookups.ownRoutinesAndSchemas && m_buffer == &m_item) {
                if (raw.find_first_of(" \t\n\r") != std::string::npos)
                    current().spacedName = true;
                if (parent && parent->name == "create_database_statement" && !m_ownSchemaSeen) {
                    m_ownSchemaSeen = true;
                    m_ownSchemaRaw = raw;
                }
            }
            if (PlacesPlan() && parent) {
                if (parent->name == "name") {
                    ++parent->identifiers;
                    if (parent->hasIdentifier)
                        parent->qualifierRaw = parent->lastRaw;
                }
                if (!parent->hasFirst && (parent->name == "create_database_statement" || parent->name == "session_statement")) {
                    parent->hasFirst = true;
                    parent->firstRaw = raw;
                    parent->firstXml = xml;
                }
            }
            if (parent && parent->name == "inline_index")
                Index(raw, xml, current().creates.empty() ? std::string() : current().creates.back(), m_createdTableXml, false);
            else if (parent && (parent->name == "name" || parent->name == "table_constraint" || parent->name == "constraint_name")) {
                parent->lastRaw = raw;
                parent->lastXml = xml;
                parent->hasIdentifier = true;
            }
        } else if (frame.name == "name" && frame.hasIdentifier && parent) {
            const Frame* grand = m_frames.size() >= 2 ? &m_frames[m_frames.size() - 2] : nullptr;
            if (parent->name == "create_table_clause" && grand && grand->name == "create_table_statement") {
                Creates(frame.lastRaw, false);
                m_createdTableXml = frame.lastXml;
            }
            else if (m_lookups.views && parent->name == "create_view_clause" && grand &&
                     grand->name == "create_view_statement")
                Creates(frame.lastRaw, true);
            else if (parent->name == "create_index_clause")
                Index(frame.lastRaw, frame.lastXml, std::string(), std::string(), parent->hasIf);
            else if (parent->name == "create_index_statement" && !current().indexes.empty())
                IndexTable(current().indexes.back(), Loose(frame.lastRaw), frame.lastXml);
            else if (parent->name == "drop_index_statement")
                parent->dropNames.push_back(frame.lastRaw);
            else if (parent->name == "table_name_only" && grand && grand->name == "alter_table_statement")
                m_alterTable = Loose(frame.lastRaw);
        }
        if (HeaderPlan())
            HeaderEnd(frame, depth);
        if (PlacesPlan())
            PlaceEnd(frame, parent);
        // A key of a table: one on a prefix of a column becomes a unique
        // index, which the rules name after the table unless an index of
        // the script holds that name.
        if (m_lookups.earlierIndexNames && !m_plan && (frame.name == "primary_key" || frame.name == "unique_key"))
            for (auto up = m_frames.rbegin(); up != m_frames.rend(); ++up) {
                if (up->name == "create_table_statement" && !current().creates.empty()) {
                    current().keyTables.push_back(current().creates.back());
                    m_keyTables.insert(current().creates.back());
                    break;
                }
                if (up->name == "alter_table_statement") {
                    current().keyTables.push_back(m_alterTable);
                    m_keyTables.insert(m_alterTable);
                    break;
                }
            }
        if (m_lookups.earlierIndexNames && parent && parent->name == "create_index_clause" && frame.name == "T__IF")
            parent->hasIf = true;
        if (m_lookups.earlierIndexNames && parent && parent->name == "drop_index_statement" && frame.name == "T__ON")
            parent->hasOn = true;
        // DROP INDEX ix ON t names the index the rules named last of its
        // name on its table before it (DROP INDEX without ON names no
        // table, and the rules read no other index for it).
        if (m_lookups.earlierIndexNames && frame.name == "drop_index_statement" && frame.hasOn && frame.dropNames.size() >= 2)
            current().drops.push_back({Loose(frame.dropNames[0]), Loose(frame.dropNames[1]), m_indexCount});
        if (frame.name == "foreign_key" && parent && parent->name == "table_constraint")
            parent->hasForeignKey = true;
        if (m_lookups.alteredForeignKeys && parent && parent->name == "alter_table_statement" &&
            frame.name == "table_constraint" && frame.hasIdentifier && frame.hasForeignKey) {
            m_itemAltersForeignKey = true;
            m_alteredKeyNames.push_back(Unquoted(frame.lastRaw));
        }
        // Every name a constraint of a CREATE TABLE gives (more than its
        // foreign keys' names, never fewer).
        if (m_lookups.alteredForeignKeys && !m_plan && frame.hasIdentifier &&
            (frame.name == "table_constraint" || frame.name == "constraint_name"))
            for (const Frame& up : m_frames)
                if (up.name == "create_table_statement") {
                    current().constraintNames.push_back(Unquoted(frame.lastRaw));
                    break;
                }
        if (m_lookups.earlierForeignKeyNames && parent) {
            // A foreign key's name: CONSTRAINT n FOREIGN KEY ..., or on a
            // column CONSTRAINT n REFERENCES ....
            if (frame.name == "table_constraint" && frame.hasIdentifier && frame.hasForeignKey)
                ForeignKey(frame.lastRaw, frame.lastXml);
            if (parent->name == "column_constraints" && frame.name != "T__SPACE") {
                if (frame.name == "column_constraint" && parent->pending)
                    ForeignKey(parent->pendingRaw, parent->pendingXml);
                parent->pending = frame.name == "constraint_name" && frame.hasIdentifier;
                if (parent->pending) {
                    parent->pendingRaw = frame.lastRaw;
                    parent->pendingXml = frame.lastXml;
                }
            }
        }
        if (frame.name == "insert_statement" && parent && parent->name == "sql_statement")
            m_itemIsInsert = true;
        if (frame.name == "session_statement" || (frame.name == "meta_command" && m_lookups.databaseChanges))
            m_itemIsSession = true;
        if (depth == 3 && m_inList) {
            // A statement (or the whitespace between two) of the list ends.
            m_previousWasSpace = m_itemIsSpace;
            AddItem();
            m_buffer = nullptr;
        } else if (depth == 2) {
            // A child of the root after the list: one of the last batch.
            if (sawList)
                Capture(m_tail.substr(frame.start));
            if (sawList && OwnPlan())
                TailRoutine(frame);
            m_itemIsSession = false;
            m_itemIsInsert = false;
            m_createsSeen = current().creates.size();
            m_buffer = nullptr;
        }
    }

    void TextOne(const xmlChar* text, int length)
    {
        if (failed)
            return;
        if (RoutinePlan()) {
            // Only blanks and statements the grammar does not know are read
            // for routines: a CREATE FUNCTION inside a string of an INSERT
            // or a COPY's row is a value, which no rule reads as one.
            if (m_depth == 1 || m_spaceDepth || m_unconvertedDepth) {
                if (CreatesRoutine(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length))) {
                    createsRoutine = true;
                    current().mentionsRoutine = true;
                }
                m_routineRun.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
            }
            if (m_calledDepth)
                m_calledText.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        }
        if (m_depth == 2 && m_inList) {
            // Text straight inside the list: an item of its own, after which
            // no batch ends.
            m_item.clear();
            EscapeInto(m_item, reinterpret_cast<const char*>(text), static_cast<std::size_t>(length), false);
            m_previousWasSpace = false;
            m_textItem = true;
            AddItem();
            m_textItem = false;
            return;
        }
        if (m_depth == 1) {
            std::string& into = sawList ? m_tail : m_lead;
            if (!sawList && m_leadElements == 0)
                m_leadRootText = true;
            EscapeInto(into, reinterpret_cast<const char*>(text), static_cast<std::size_t>(length), false);
            return;
        }
        if (!m_buffer) {
            Fail("text outside a statement");
            return;
        }
        if (m_headerDepth)
            m_headerText.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        EscapeInto(*m_buffer, reinterpret_cast<const char*>(text), static_cast<std::size_t>(length), false);
        if (NamedPlan() && !m_frames.empty() && m_frames.back().name.compare(0, 3, "T__") == 0)
            m_frames.back().text.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        if (OwnPlan() && m_buffer == &m_lead)
            m_leadText.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        if (OwnPlan() && m_lookups.ownRoutinesAndSchemas && (m_buffer == &m_item || m_buffer == &m_lead))
            Squeeze(m_buffer == &m_lead ? leadSqueezed : current().squeezed, reinterpret_cast<const char*>(text),
                    static_cast<std::size_t>(length));
        if (OwnPlan() && m_buffer == &m_item) {
            if (m_ownItemText)
                m_ownText.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
            if (m_ownCallDepth)
                m_ownCall.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
        }
        if (m_identifierDepth)
            m_identifierText.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    }

    // The end of the document: the last batch, with the root's children
    // after the list.
    void Finish()
    {
        if (failed)
            return;
        if (!sawList || m_depth != 0) {
            Fail("the tree has no statement list");
            return;
        }
        EndBatch(true);
    }

private:
    // A COPY of a list item whose rows may be cut: its head's events from
    // the statement's start to its rows (each piece after the first
    // begins with them again), and where the walk stands in it.
    enum class CopyState { None, Statement, Head, Rows, End };
    struct Event {
        int kind = 0;  // 0 a start, 1 an end, 2 text
        bool stdinText = false;  // text of the head's stdin token
        std::string name;
        std::vector<std::pair<std::string, std::string>> attributes;
    };
    // Into the MySQL family some 512 bytes of rows' tree text a piece (a
    // few rows), and the rows weigh 160 times their text toward a batch (a
    // batch of three threads' holds about one piece): a row's INSERT takes
    // some 90 KB in the rules' stages, which a batch of other statements of
    // that text never nears. A 0.9 MB plain dump of the EMPLOYEE sample
    // into MariaDB took 86 to 90 MB so, 93 with pieces of 1 KB, 96 to 100
    // with 2 KB (850 MB whole). The direction's look-ups give both
    // (Lookups::copyPieceBytes, copyRowWeight).

    void CopyStart(const char* name, int attributes, const xmlChar** values)
    {
        if (m_depth == 2) {
            m_copyState = std::strcmp(name, "script_statement") == 0 ? CopyState::Statement : CopyState::None;
            if (m_copyState == CopyState::Statement) {
                m_copyHead.clear();
                m_copyHead.push_back(EventOf(0, name, attributes, values));
            }
            return;
        }
        if (m_copyState == CopyState::Statement && m_depth == 3) {
            if (std::strcmp(name, "copy_statement") != 0) {
                m_copyState = CopyState::None;
                return;
            }
            m_copyState = CopyState::Head;
            m_copyHead.push_back(EventOf(0, name, attributes, values));
            m_copyFine = !copiesWhole.count(m_copyOrdinal);
            m_copyCut = false;
            m_copyStdin.clear();
            m_copyPieceBytes = 0;
            return;
        }
        if (m_copyState == CopyState::Head) {
            if (m_depth == 4 && std::strcmp(name, "copy_rows") == 0) {
                // A head whose options every piece reads as the whole
                // does (CopyHeadCuts) and that holds no control picture:
                // each piece repeats it, so that a value the target
                // cannot hold in its name would write each piece back
                // apart, where the whole COPY is written back as one.
                bool headPicture = false;
                for (const Event& event : m_copyHead)
                    headPicture = headPicture || (event.kind == 2 && HoldsPicture(event.name, ~0u));
                const bool cuts = CopyHeadCuts(m_copyStdin, m_lookups.copyEncodingRead, m_copyCsv, &m_copyLaterStdin);
                m_copyFine = m_copyFine && cuts && !headPicture;
                m_copyState = CopyState::Rows;
                return;
            }
            m_copyInStdin = m_depth == 4 && std::strcmp(name, "T__COPY_STDIN") == 0;
            m_copyHead.push_back(EventOf(0, name, attributes, values));
            return;
        }
        if (m_copyState == CopyState::Rows && m_depth == 5 && std::strcmp(name, "T__COPY_ROW") == 0) {
            if (m_copyFine && m_copyPieceBytes >= m_lookups.copyPieceBytes)
                CutCopy(attributes, values);
            m_copyInRow = true;
            m_copyRow.clear();
            return;
        }
        if (m_copyState == CopyState::End && m_depth == 4 && std::strcmp(name, "T__COPY_END") == 0) {
            m_copyInEnd = true;
            m_copyRow.clear();
        }
    }

    void CopyText(const char* text, std::size_t length)
    {
        if (m_copyState == CopyState::Head) {
            Event event;
            event.kind = 2;
            event.stdinText = m_copyInStdin;
            event.name.assign(text, length);
            m_copyHead.push_back(std::move(event));
            if (m_copyInStdin)
                m_copyStdin.append(text, length);
        } else if (m_copyInRow || m_copyInEnd) {
            m_copyRow.append(text, length);
        }
    }

    void CopyEnd(const char* name)
    {
        if (m_depth == 3) {
            // The statement ends: the next COPY is the script's next one.
            if (m_copyState == CopyState::Rows || m_copyState == CopyState::End)
                ++m_copyOrdinal;
            m_copyState = CopyState::None;
            return;
        }
        if (m_copyState == CopyState::Head) {
            Event event;
            event.kind = 1;
            event.name = name;
            m_copyHead.push_back(std::move(event));
            if (m_depth == 5)
                m_copyInStdin = false;
            return;
        }
        if (m_copyState == CopyState::Rows && m_depth == 6 && m_copyInRow) {
            m_copyInRow = false;
            // A row ends: a piece reads it as the whole does where it is
            // one line of the text form that no check of the rules reads
            // with the others (a carriage return, an end of the data, an
            // escape of the zero byte, which the rules read across the
            // rows and flag the COPY by), and holds no control picture (a
            // COPY holding one is written back as one comment where its
            // target cannot hold the value).
            bool fine = !m_copyRow.empty() && m_copyRow.back() == '\n' && !HoldsPicture(m_copyRow, ~0u);
            if (m_copyCsv) {
                // A CSV record (its quoted fields may hold line breaks):
                // its quotes closed (one left open runs to the end of
                // the data, and the rules flag the whole COPY by it), a
                // carriage return only inside quotes (the server refuses
                // the whole COPY for another) and its line not ended by
                // one, as no row of the text form is. A backslash is no
                // escape there.
                bool quoted = false;
                for (std::size_t at = 0; fine && at + 1 < m_copyRow.size(); ++at) {
                    if (m_copyRow[at] == '"')
                        quoted = !quoted;
                    else if (m_copyRow[at] == '\r' && (!quoted || at + 2 == m_copyRow.size()))
                        fine = false;
                }
                Unfine(fine && !quoted);
                m_copyPieceBytes += m_copyRow.size();
                m_itemRowWeight += m_copyRow.size() * (m_lookups.copyRowWeight - 1);
                return;
            }
            fine = fine && m_copyRow.find('\r') == std::string::npos;
            for (std::size_t at = m_copyRow.find('\\'); fine && at != std::string::npos; at = m_copyRow.find('\\', at + 2)) {
                const char next = at + 1 < m_copyRow.size() ? m_copyRow[at + 1] : '\0';
                if (next == '.' || next == 'x' || (next >= '0' && next <= '9'))
                    fine = false;
            }
            Unfine(fine);
            m_copyPieceBytes += m_copyRow.size();
            m_itemRowWeight += m_copyRow.size() * (m_lookups.copyRowWeight - 1);
            return;
        }
        if (m_copyState == CopyState::Rows && m_depth == 5) {
            m_copyState = CopyState::End;
            return;
        }
        if (m_copyState == CopyState::End && m_depth == 5 && m_copyInEnd) {
            m_copyInEnd = false;
            Unfine(m_copyRow == "\\.\n");
        }
    }

    // A row or the end of a COPY that the pieces would not read as the
    // whole does: the COPY is not cut (where the first pass cut it
    // already, the plan is made again with that COPY whole).
    void Unfine(bool fine)
    {
        if (fine)
            return;
        m_copyFine = false;
        if (!m_copyCut)
            return;
        if (m_pass == Pass::Plan)
            copiesFoundWhole.insert(m_copyOrdinal);
        else
            Fail("a COPY cut into pieces holds a row the plan did not read");
    }

    // Ends the piece at hand before the row that starts (its line), and
    // begins the next with the COPY's head again. The piece's end is
    // marked as a cut: the rules write what follows the rows of a COPY
    // after its last piece alone.
    void CutCopy(int attributes, const xmlChar** values)
    {
        std::string line;
        for (int i = 0; i < attributes; ++i) {
            const xmlChar** a = values + 5 * i;
            if (std::strcmp(reinterpret_cast<const char*>(a[0]), "line") == 0)
                line.assign(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3]));
        }
        const auto text = [this](const std::string& t) {
            TextOne(reinterpret_cast<const xmlChar*>(t.data()), static_cast<int>(t.size()));
        };
        const auto end = [this](const char* name) { EndOne(reinterpret_cast<const xmlChar*>(name)); };
        end("copy_rows");
        Event close;
        close.name = "T__COPY_END";
        close.attributes = {{"type", "TOKEN"}, {"line", line}, {"cut", "after"}};
        Replay(close);
        text("\\.\n");
        end("T__COPY_END");
        end("copy_statement");
        end("script_statement");
        if (failed)
            return;
        m_copyCut = true;
        m_copyContinues = true;
        bool laterGiven = false;
        for (std::size_t i = 0; i < m_copyHead.size() && !failed; ++i) {
            const Event& event = m_copyHead[i];
            if (event.kind == 0) {
                Event start = event;
                // The pieces after the first are marked as such.
                if (i == 1)
                    start.attributes.emplace_back("cut", "before");
                Replay(start);
                m_copyContinues = false;
            } else if (event.kind == 1) {
                EndOne(reinterpret_cast<const xmlChar*>(event.name.c_str()));
            } else if (!event.stdinText) {
                text(event.name);
            } else if (!laterGiven) {
                // The head of a piece after the first: without a header
                // row the first piece's first row alone is (CopyHeadCuts).
                text(m_copyLaterStdin);
                laterGiven = true;
            }
        }
        m_copyContinues = false;
        Event rows;
        rows.name = "copy_rows";
        Replay(rows);
        m_copyPieceBytes = 0;
    }

    static Event EventOf(int kind, const char* name, int attributes, const xmlChar** values)
    {
        Event event;
        event.kind = kind;
        event.name = name;
        for (int i = 0; i < attributes; ++i) {
            const xmlChar** a = values + 5 * i;
            event.attributes.emplace_back(reinterpret_cast<const char*>(a[0]),
                                          std::string(reinterpret_cast<const char*>(a[3]), static_cast<std::size_t>(a[4] - a[3])));
        }
        return event;
    }

    // A start of an element as the parser gives it.
    void Replay(const Event& start)
    {
        std::vector<const xmlChar*> values;
        for (const auto& [name, value] : start.attributes) {
            values.push_back(reinterpret_cast<const xmlChar*>(name.c_str()));
            values.push_back(nullptr);
            values.push_back(nullptr);
            values.push_back(reinterpret_cast<const xmlChar*>(value.data()));
            values.push_back(reinterpret_cast<const xmlChar*>(value.data() + value.size()));
        }
        StartOne(reinterpret_cast<const xmlChar*>(start.name.c_str()), nullptr, 0, static_cast<int>(start.attributes.size()), 0,
                 values.empty() ? nullptr : values.data());
    }

    CopyState m_copyState = CopyState::None;
    std::vector<Event> m_copyHead;
    std::size_t m_copyOrdinal = 0;
    std::size_t m_copyPieceBytes = 0;
    std::size_t m_itemRowWeight = 0;
    bool m_copyFine = false, m_copyCut = false, m_copyContinues = false, m_copyCsv = false;
    bool m_copyInStdin = false, m_copyInRow = false, m_copyInEnd = false;
    std::string m_copyStdin, m_copyLaterStdin, m_copyRow;

    Batcher::Found& current()
    {
        if (found.size() <= batch)
            found.resize(batch + 1);
        return found[batch];
    }
    void NewFound() { current(); }

    void Creates(const std::string& raw, bool view)
    {
        const std::string loose = Loose(raw);
        current().creates.push_back(loose);
        current().createsView.push_back(view);
        current().createsSpelling.push_back(std::hash<std::string>()(raw));
        if (!m_plan)
            m_createdIn.emplace(NameKey(loose), batch);
    }

    void ForeignKey(const std::string& raw, const std::string& xml)
    {
        Batcher::Found::Index key;
        key.loose = Loose(raw);
        // The plan reads a key's name only; the batches write its text.
        if (m_plan) {
            key.raw = raw;
            key.xml = xml;
        }
        current().foreignKeys.push_back(std::move(key));
    }

    // An index name the rules key (an inline index's, or a CREATE
    // INDEX's, whose table follows it). The copy a batch carries of it is
    // its name and the last identifier of its table in a CREATE INDEX's
    // shape, with its IF NOT EXISTS: all the rules read of another index.
    // The first pass keeps the copy only of an index an earlier batch may
    // carry (one named as an earlier index's made name, or as the unique
    // index of an earlier key of a table); the last pass makes those of
    // the indexes the plan has later batches carry, as it walks them.
    void Index(const std::string& raw, const std::string& xml, const std::string& table, const std::string& tableXml,
               bool ifNotExists)
    {
        if (!m_lookups.earlierIndexNames)
            return;
        Batcher::Found::Index index;
        index.loose = Loose(raw);
        index.ifNotExists = ifNotExists;
        index.ordinal = m_indexCount++;
        if (!m_plan ? MadeNameOfEarlier(index.loose) : m_plan->indexEarlier.count(index.ordinal) > 0)
            index.xml = xml;
        current().indexes.push_back(std::move(index));
        if (!table.empty())
            IndexTable(current().indexes.back(), table, tableXml);
    }
    void IndexTable(Batcher::Found::Index& index, const std::string& table, const std::string& tableXml)
    {
        index.table = table;
        if (!m_plan && !m_namesSeen.insert(index.loose).second)
            m_madeNames.insert(table + "_" + index.loose);
        if (index.xml.empty())
            return;
        std::string copy = std::string("<create_index_statement><create_index_clause>") +
                           (index.ifNotExists ? "<T__IF type=\"TOKEN\">IF NOT EXISTS</T__IF>" : "") + "<name>" + index.xml +
                           "</name></create_index_clause><name>" + tableXml + "</name></create_index_statement>";
        std::string().swap(index.xml);
        if (!m_plan) {
            index.copy = std::move(copy);
            return;
        }
        auto last = m_plan->indexEarlier.find(index.ordinal);
        if (last == m_plan->indexEarlier.end())
            return;
        m_indexCopies[index.ordinal] = std::move(copy);
        m_indexCopiesUntil[last->second].push_back(index.ordinal);
    }
    // Whether an earlier index or key may read an index of this name: the
    // made name of an earlier index that did not keep its own (its table's
    // name, "_", its own), or that with "_" and a number after it; or a
    // name an earlier key's unique index may take (its table's name, "_",
    // then "pkey_prefix" or a name ending in "_key", a number or not).
    bool MadeNameOfEarlier(const std::string& name) const
    {
        std::string base = name;
        const std::size_t under = base.rfind('_');
        if (under != std::string::npos && under + 1 < base.size() && base.find_first_not_of("0123456789", under + 1) == std::string::npos)
            base.erase(under);
        if (m_madeNames.count(name) || m_madeNames.count(base))
            return true;
        if (m_keyTables.empty())
            return false;
        for (std::size_t at = base.find('_'); at != std::string::npos; at = base.find('_', at + 1)) {
            if (!m_keyTables.count(base.substr(0, at)))
                continue;
            if (base.compare(at + 1, std::string::npos, "pkey_prefix") == 0 ||
                (base.size() >= at + 5 && base.compare(base.size() - 4, 4, "_key") == 0))
                return true;
        }
        return false;
    }

    // Whether the batch ends before the item at hand. The first pass
    // decides, and the later passes end their batches where it did.
    bool BatchFull() const
    {
        if (m_plan)
            return batch < m_plan->cuts.size() && m_itemIndex == m_plan->cuts[batch];
        return m_batchText + m_carriedText >= m_batchBytes;
    }

    // The first pass: the statements of earlier batches that the words of
    // the item just read find by a name, and those the rules read on from
    // them, count toward the batch's size as the copies it will carry.
    // Without them a batch of short statements that each name a long one
    // (a dump's triggers, its keys added after every table) would carry
    // many times its own size and send the script whole.
    void CountCarried()
    {
        std::vector<std::uint64_t>& words = current().words;
        std::vector<std::uint64_t> todo(words.begin() + static_cast<std::ptrdiff_t>(m_wordsCounted), words.end());
        m_wordsCounted = words.size();
        while (!todo.empty()) {
            const std::uint64_t word = todo.back();
            todo.pop_back();
            if (!m_carriedWords.insert(word).second)
                continue;
            auto hit = m_namedByKey.find(word);
            if (hit == m_namedByKey.end())
                continue;
            for (const std::size_t i : hit->second) {
                if (named[i].batch == batch || !m_carriedHere.insert(i).second)
                    continue;
                m_carriedText += named[i].bytes;
                todo.insert(todo.end(), named[i].links.begin(), named[i].links.end());
            }
        }
    }

    void AddItem()
    {
        m_batchText += m_item.size() + m_itemRowWeight;
        m_itemRowWeight = 0;
        if (m_lookups.namedStatements && !m_plan)
            CountCarried();
        Capture(m_item);
        if (m_plan && m_pass == Pass::Run) {
            // The batch before waits for this one's first statement: the
            // INSERT its last statement is followed by.
            if (!m_held.empty()) {
                if (m_itemIsInsert)
                    m_held += std::string("<") + kLookups + "><next_statement>" + m_item + "</next_statement></" + kLookups + ">";
                Release();
            }
            m_items.append(m_item);
        }
        if (RoutinePlan())
            RoutineItem();
        if (OwnPlan())
            OwnItem();
        if (m_lookups.namedStatements || m_lookups.ownRoutinesAndSchemas || m_lookups.ownRoutines)
            NamedItem();
        m_item.clear();
        m_itemIsSession = false;
        m_itemIsInsert = false;
        m_itemIsNamed = false;
        ++m_itemIndex;
    }

    bool NamedPlan() const { return m_lookups.namedStatements && !m_plan && m_buffer == &m_item; }

    // The first pass where the rules read the routines and schemas a
    // script creates.
    bool OwnPlan() const { return (m_lookups.ownRoutinesAndSchemas || m_lookups.ownRoutines) && m_pass == Pass::Plan; }

    // A list item begins: the text of blanks and of a statement the grammar
    // does not know is kept (the rules read a routine's name from both).
    void OwnItemStart(const char* name)
    {
        m_ownItemIsSpace = std::strcmp(name, "T__SPACE") == 0;
        m_ownItemIsUnknown = std::strcmp(name, "unconverted_statement") == 0;
        m_ownItemText = m_ownItemIsSpace || m_ownItemIsUnknown;
        m_ownSchema = false;
        m_ownText.clear();
    }

    // A call's name, as the rules compare it with the routines' (its text
    // without blanks, whole and its last part); a CREATE SCHEMA.
    void OwnEnd(const Frame& frame)
    {
        if (frame.name == "function_name" && m_ownCallDepth && --m_ownCallDepth == 0) {
            std::string called;
            for (const char c : m_ownCall)
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                    called += c;
            m_ownCall.clear();
            AddName(current().calls, called);
            const std::size_t dot = called.rfind('.');
            if (dot != std::string::npos)
                AddName(current().calls, called.substr(dot + 1));
        } else if (frame.name == "T__SCHEMA" && m_lookups.ownRoutinesAndSchemas) {
            for (const Frame& outer : m_frames)
                if (outer.name == "create_database_statement")
                    m_ownSchema = true;
        }
    }

    // A list item ends: a statement the grammar does not know whose text
    // (with the blanks just before it) creates a routine, or a CREATE
    // SCHEMA, is one other batches may carry.
    void OwnItem()
    {
        const std::size_t none = static_cast<std::size_t>(-1);
        // Text straight inside the list is no element: the blanks before
        // it stay the next statement's, as the first stage reads them
        // (the element just before it).
        if (m_textItem) {
            m_ownText.clear();
            return;
        }
        if (m_ownItemIsSpace) {
            m_gapText = std::move(m_ownText);
            m_gapItem = m_itemIndex;
            m_gapBytes = m_item.size();
        } else if (m_ownItemIsUnknown || m_ownSchema) {
            // The script's first statement, when the grammar does not know
            // it, starts in the root's leading blanks, which the first
            // stage reads as its own (where they are the root's first
            // node); a batch that carries it carries them too.
            const bool lead = m_ownItemIsUnknown && m_gapItem == none && m_elementItems == 0 && LeadIsGap();
            const bool gap = m_ownItemIsUnknown && m_gapItem != none;
            const std::string text = gap ? m_gapText + m_ownText : lead ? m_leadText + m_ownText : m_ownText;
            if (m_ownSchema || CreatesRoutine(text.data(), text.size())) {
                Batcher::Own o;
                o.gap = gap ? m_gapItem : lead ? Batcher::kLeadItem : none;
                o.item = m_itemIndex;
                o.batch = batch;
                o.bytes = m_item.size() + (gap ? m_gapBytes : lead ? m_lead.size() : 0);
                o.schema = m_ownSchema;
                if (!o.schema)
                    o.keys = RoutineKeys(text);
                else
                    SchemaName(m_ownSchemaRaw, o);
                own.push_back(std::move(o));
            }
        }
        if (!m_ownItemIsSpace) {
            m_gapItem = none;
            std::string().swap(m_gapText);
        }
        ++m_elementItems;
        m_ownText.clear();
        m_ownItemText = m_ownItemIsSpace = m_ownItemIsUnknown = m_ownSchema = false;
        m_ownSchemaSeen = false;
        m_ownSchemaRaw.clear();
    }

    // A text as Found::squeezed holds it: in lower case, without blanks
    // and quotes.
    static void Squeeze(std::string& into, const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            const char c = text[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\'')
                continue;
            into += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }

    // The rules name a schema by the text of its CREATE SCHEMA's first
    // identifier, without its quotes where quoted, else in lower case.
    static void SchemaName(const std::string& raw, Batcher::Own& o)
    {
        std::string name = raw;
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        o.plainSchema = !name.empty();
        for (char& c : name) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            else if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' || u >= 0x80))
                o.plainSchema = false;
        }
        o.schemaName = std::move(name);
    }

    // A child of the root after the list ends. The script's last statement
    // without its ";" stands there when the grammar does not know it, its
    // blanks just before it (as the first stage reads them): where their
    // text creates a routine, it is one the batches that call it carry,
    // as they carry the list's (OwnItem); no list item holds it.
    void TailRoutine(const Frame& frame)
    {
        if (frame.name == "T__SPACE") {
            m_tailGap = frame.start;
            return;
        }
        const std::size_t from = m_tailGap != static_cast<std::size_t>(-1) ? m_tailGap : frame.start;
        m_tailGap = static_cast<std::size_t>(-1);
        if (frame.name != "unconverted_statement")
            return;
        // Its text as the rules read it.
        const std::string text = TextOfTree(m_tail, from, m_tail.size());
        if (!CreatesRoutine(text.data(), text.size()))
            return;
        tailRoutine = m_tail.substr(from);
        tailRoutineKeys = RoutineKeys(text);
    }

public:
    // The script's last statement that creates a routine without its ";"
    // (TailRoutine), and the names it may give the routine.
    std::string tailRoutine;
    std::vector<std::uint64_t> tailRoutineKeys;

private:
    std::size_t m_tailGap = static_cast<std::size_t>(-1);

    // Whether the root's leading text is one element of blanks, the root's
    // first node, which the first stage gives the first statement.
    bool LeadIsGap() const { return m_leadElements == 1 && !m_leadRootText; }

    // The MySQL family into PostgreSQL reads of the places only whether
    // the script uses or creates a database (a name qualified by one).
    bool PlacesPlan() const { return (m_lookups.scriptPlaces || m_lookups.databaseChanges) && m_pass == Pass::Plan; }
    bool HeaderPlan() const { return (m_lookups.scriptPlaces || m_lookups.dumpHeader) && m_pass == Pass::Plan; }

    // The first blanks of the root or the list that name a dump's database.
    void HeaderEnd(const Frame& frame, int depth)
    {
        if (m_headerDepth == depth && frame.name == "T__SPACE") {
            m_headerDepth = 0;
            if (m_headerText.find("Database: ") != std::string::npos) {
                m_hasHeader = true;
                header = m_buffer->substr(frame.start);
                headerBatch = batch;
            }
            std::string().swap(m_headerText);
        }
    }

    // What an element that ends gives the script's places.
    void PlaceEnd(const Frame& frame, Frame* parent)
    {
        if (!parent)
            return;
        if (frame.name == "name" && frame.identifiers >= 2 && !m_lookups.scriptPlaces) {
            qualifiers.insert(LooseKey(frame.qualifierRaw));
        } else if (frame.name == "name" && frame.hasIdentifier && m_lookups.scriptPlaces) {
            const std::string key = RuleKey(frame.lastRaw);
            if (parent->name == "create_table_clause" || parent->name == "create_view_clause")
                createdKeys.insert(key);
            if (frame.identifiers >= 2)
                current().qualified.emplace_back(key, "<create_table_clause><name>" + frame.lastXml + "</name></create_table_clause>");
        } else if (frame.name == "T__USE" && parent->name == "session_statement") {
            parent->hasUse = true;
        } else if (frame.name == "T__IF" && parent->name == "create_database_statement" && !parent->hasFirst) {
            parent->hasIf = true;
        } else if (frame.name == "create_database_statement") {
            Place(m_databaseKeys, frame, frame.hasIf ? "<T__IF/>" : "");
        } else if (frame.name == "session_statement" && frame.hasUse) {
            Place(m_useKeys, frame, "<T__USE/>");
        }
    }

    // One element of each key the rules look a database up by: its name
    // element alone (its first identifier, as the rules read it), and a
    // CREATE DATABASE's IF NOT EXISTS.
    void Place(std::set<std::string>& keys, const Frame& frame, const char* inner)
    {
        if (!keys.insert(frame.hasFirst ? RuleKey(frame.firstRaw) : std::string()).second)
            return;
        if (m_lookups.scriptPlaces) {
            places += "<" + frame.name + ">" + inner + (frame.hasFirst ? frame.firstXml : std::string()) + "</" + frame.name + ">";
            return;
        }
        // Into PostgreSQL a database the script uses or creates is one
        // answer (either element will do), read by its text alone: one
        // element a database, its tags without attributes, which the
        // batches that name the database carry.
        const std::string key = LooseKey(frame.hasFirst ? frame.firstRaw : std::string());
        if (!m_looseKeys.insert(key).second)
            return;
        static const std::string none;
        std::string first;
        const std::string& xml = frame.hasFirst ? frame.firstXml : none;
        for (std::size_t i = 0; i < xml.size(); ++i) {
            first += xml[i];
            if (xml[i] != '<')
                continue;
            std::size_t end = i + 1;
            while (end < xml.size() && xml[end] != ' ' && xml[end] != '>' && xml[end] != '/')
                ++end;
            first.append(xml, i + 1, end - i - 1);
            std::size_t close = end;
            bool quoted = false;
            while (close < xml.size() && (quoted || (xml[close] != '>' && xml[close] != '/'))) {
                if (xml[close] == '"')
                    quoted = !quoted;
                ++close;
            }
            i = close - 1;
        }
        placesByKey.emplace_back(key, "<" + frame.name + ">" + inner + first + "</" + frame.name + ">");
    }
    std::unordered_set<std::string> m_looseKeys;

    // A database's name as the rules of the MySQL family into PostgreSQL
    // compare a name's database with the script's: blanks normalized,
    // without back quotes or double quotes, ASCII letters in lower case.
    static std::string LooseKey(const std::string& raw)
    {
        std::string key = RuleKey(raw);
        key.erase(std::remove(key.begin(), key.end(), '"'), key.end());
        return key;
    }

    // The text of a piece of a tree's text from `from` (outside a tag) to
    // `to`, as the rules read it: the tags gone, the escapes read back.
    static std::string TextOfTree(const std::string& xml, std::size_t from, std::size_t to)
    {
        static const std::pair<const char*, char> escapes[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string text;
        bool inTag = false;
        for (std::size_t i = from; i < to; ++i) {
            const char c = xml[i];
            if (c == '<' || c == '>') {
                inTag = c == '<';
                continue;
            }
            if (inTag)
                continue;
            bool read = false;
            if (c == '&')
                for (const auto& [escape, letter] : escapes)
                    if (xml.compare(i, std::strlen(escape), escape) == 0) {
                        text += letter;
                        i += std::strlen(escape) - 1;
                        read = true;
                        break;
                    }
            if (!read)
                text += c;
        }
        return text;
    }

    // The LooseKey of the text of every identifier element of a tree's
    // text.
    static void IdentifierKeys(const std::string& xml, std::unordered_set<std::string>& keys)
    {
        static const char open[] = "<identifier";
        static const char close[] = "</identifier>";
        for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
            const std::size_t after = at + std::strlen(open);
            if (after >= xml.size() || (xml[after] != '>' && xml[after] != ' '))
                continue;
            const std::size_t end = xml.find(close, after);
            if (end == std::string::npos)
                break;
            const std::size_t tag = xml.find('>', after);
            keys.insert(LooseKey(TextOfTree(xml, tag == std::string::npos || tag > end ? end : tag + 1, end)));
            at = end;
        }
    }

public:
    // The plan's view of the script's places: one element of each database
    // created or used, the keys of the tables and views created, the first
    // blanks naming a dump's database and their batch.
    std::string places;
    std::unordered_set<std::string> createdKeys;
    // Into PostgreSQL: each database's place by its LooseKey, and the
    // databases the script's names are qualified by; the rules ask of a
    // database only for such a name whether the script uses or creates it.
    std::vector<std::pair<std::string, std::string>> placesByKey;
    std::unordered_set<std::string> qualifiers;
    std::string header;
    std::size_t headerBatch = 0;

private:

    // The rules gather the routines a script creates from the text of its
    // statements the grammar does not know (which starts in the whitespace
    // before each), and flag a call of one by its name: the first pass
    // keeps, per batch, the words of that text and the names it calls.
    bool RoutinePlan() const { return m_lookups.routinesWhole && m_pass == Pass::Plan; }

    void RoutineStart(const char* name)
    {
        // A text run ends at a tag: a word never spans two of them.
        FlushRoutineRun();
        if (std::strcmp(name, "T__SPACE") == 0)
            ++m_spaceDepth;
        else if (std::strcmp(name, "unconverted_statement") == 0) {
            ++m_unconvertedDepth;
            if (m_depth >= 3)
                m_itemNestsUnknown = true;
        } else if (std::strcmp(name, "function_name") == 0)
            ++m_calledDepth;
    }

    void RoutineEnd(const char* name)
    {
        FlushRoutineRun();
        if (std::strcmp(name, "T__SPACE") == 0 && m_spaceDepth)
            --m_spaceDepth;
        else if (std::strcmp(name, "unconverted_statement") == 0 && m_unconvertedDepth)
            --m_unconvertedDepth;
        else if (std::strcmp(name, "function_name") == 0 && m_calledDepth && --m_calledDepth == 0) {
            // The called name as the rules compare it with a routine's
            // (its last part, in lower case, without quotes or blanks).
            std::string called;
            for (const char c : m_calledText)
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '"')
                    called += c;
            m_calledText.clear();
            const std::size_t dot = called.rfind('.');
            AddName(current().calls, dot == std::string::npos ? called : called.substr(dot + 1));
        }
    }

    // A list item ends. The first stage makes an unconverted statement of
    // a statement the grammar does not know with the blanks just before
    // it (the root's for the first), which the walk reads as one text
    // (OwnItem): where that text creates a routine, every batch that calls
    // a word of it carries it; where it does not, the rules read no
    // routine from it, nor from blanks before anything else. Only the
    // words of an item that holds such a statement deeper inside, which
    // the walk carries no copy of, are compared with other batches' calls.
    void RoutineItem()
    {
        if (m_itemNestsUnknown)
            current().routineWords.insert(current().routineWords.end(), m_itemRoutineWords.begin(), m_itemRoutineWords.end());
        m_itemRoutineWords.clear();
        m_itemNestsUnknown = false;
    }

    static bool WordByte(unsigned char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c >= 0x80;
    }

    void FlushRoutineRun()
    {
        if (m_routineRun.empty())
            return;
        Batcher::Found& mine = current();
        // Where the batches carry the routines they call, the words of a
        // list item wait for its end (RoutineItem); the root's leading
        // blanks, the first statement's own, are read with it (OwnItem).
        std::vector<std::uint64_t>* words = &mine.routineWords;
        if (m_lookups.ownRoutines && m_buffer == &m_item)
            words = &m_itemRoutineWords;
        else if (m_lookups.ownRoutines && m_buffer == &m_lead && LeadIsGap())
            words = nullptr;
        for (std::size_t at = 0; words && at < m_routineRun.size();) {
            if (!WordByte(static_cast<unsigned char>(m_routineRun[at]))) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < m_routineRun.size() && WordByte(static_cast<unsigned char>(m_routineRun[end])))
                ++end;
            AddName(*words, m_routineRun.substr(at, end - at));
            at = end;
        }
        // The words of a CREATE ... FUNCTION may stand in runs of their own.
        if (!mine.routineText.empty())
            mine.routineText += ' ';
        mine.routineText += m_routineRun;
        m_routineRun.clear();
    }

    // Where the rules read on from a statement they found: its parents,
    // the types of its columns, a domain's or enumerated type's words.
    static bool Links(const std::string& name)
    {
        return name == "inherits_clause" || name == "data_type" || name == "domain_statement" ||
               name == "enum_type_statement";
    }

    // The names and values of a statement the rules find it by, and those
    // they read on from it.
    void NamedStart(const std::string& name)
    {
        if (Links(name))
            ++m_linkDepth;
        if (name == "type_words")
            ++m_typeDepth;
        else if (name == "function_name")
            ++m_functionDepth;
        if (name == "drop_sequence_statement")
            current().dropsSequence = true;
        else if (name == "create_sequence_statement")
            m_itemNamed.sequence = true;
    }

    // The last part of a name, or the one before it.
    void KeyPart(const std::vector<std::string>& parts, std::size_t fromEnd, bool link)
    {
        if (parts.size() < fromEnd + 1)
            return;
        AddName(m_itemNamed.keys, parts[parts.size() - 1 - fromEnd]);
        if (link)
            AddMention(m_itemNamed.links, parts[parts.size() - 1 - fromEnd]);
        m_itemIsNamed = true;
    }

    void NamedEnd(const Frame& frame, Frame* parent)
    {
        const bool token = frame.name.compare(0, 3, "T__") == 0;
        if (token && frame.name != "T__SPACE") {
            const std::string value = frame.name == "T__STRING" ? StringValue(frame.text) : frame.text;
            AddMention(current().words, value);
            if (m_linkDepth)
                AddMention(m_itemNamed.links, value);
            if (m_typeDepth) {
                if (!m_typeText.empty())
                    m_typeText += ' ';
                m_typeText += frame.text;
            }
            if (frame.name == "T__STRING")
                for (Frame& outer : m_frames)
                    if (outer.name == "default_clause" || outer.name == "alter_column_statement")
                        outer.strings.push_back(value);
            if (parent && parent->name == "identifier")
                parent->text += frame.text;
            if (parent && frame.name == "T__SEQUENCE" && parent->name == "comment_statement")
                parent->ofSequence = true;
            if (m_functionDepth)
                m_functionText += frame.text;
            return;
        }
        if (Links(frame.name))
            --m_linkDepth;
        if (frame.name == "type_words" && --m_typeDepth == 0) {
            // A type of several words is looked up as one name.
            std::string words;
            std::swap(words, m_typeText);
            AddMention(current().words, words);
            if (m_linkDepth)
                AddMention(m_itemNamed.links, words);
        }
        if (!parent)
            return;
        if (frame.name == "identifier" && parent->name == "name") {
            parent->parts.push_back(frame.text);
        } else if (frame.name == "name") {
            const std::string& in = parent->name;
            if (in == "create_table_clause" || in == "create_view_clause" || in == "table_name_only" ||
                in == "create_sequence_statement" || in == "enum_type_statement" || in == "domain_statement")
                KeyPart(frame.parts, 0, true);
            else if (in == "comment_statement") {
                KeyPart(frame.parts, 1, false);
                // The sequence a COMMENT ON SEQUENCE goes into, whose
                // CREATE SEQUENCE says whether it is one of the target.
                if (parent->ofSequence)
                    KeyPart(frame.parts, 0, true);
            } else if (in == "sequence_owned_statement" && parent->names == 0)
                KeyPart(frame.parts, 0, false);
            ++parent->names;
        } else if (frame.name == "function_name") {
            std::string text, called;
            if (--m_functionDepth == 0)
                std::swap(text, m_functionText);
            for (const char c : text)
                if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '"')
                    called += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            if (called == "nextval")
                for (Frame& outer : m_frames)
                    if (outer.name == "default_clause" || outer.name == "alter_column_statement")
                        outer.nextval = true;
        }
        if ((frame.name == "default_clause" || frame.name == "alter_column_statement") && frame.nextval) {
            // The key of a nextval() default is its text, which the rules
            // compare with a sequence's own name or schema and name: the
            // words after its last dot are in both.
            for (const std::string& value : frame.strings) {
                std::string unquoted;
                for (const char c : value)
                    if (c != '"')
                        unquoted += c;
                const std::size_t dot = unquoted.rfind('.');
                AddName(m_itemNamed.keys, dot == std::string::npos ? unquoted : unquoted.substr(dot + 1));
                AddMention(m_itemNamed.links, unquoted);
                m_itemIsNamed = true;
            }
        }
    }

    void NamedItem()
    {
        if (m_pass == Pass::Plan) {
            if (m_itemIsNamed) {
                m_itemNamed.item = m_itemIndex;
                m_itemNamed.batch = batch;
                m_itemNamed.bytes = m_item.size();
                Unique(m_itemNamed.keys);
                Unique(m_itemNamed.links);
                for (const std::uint64_t key : m_itemNamed.keys)
                    m_namedByKey[key].push_back(named.size());
                named.push_back(std::move(m_itemNamed));
            }
            m_itemNamed = Batcher::Named();
            return;
        }
        if (m_pass == Pass::Gather) {
            // Packed as it is found: an earlier batch of a pg_dump carries
            // the keys, comments and defaults written after every table
            // (16 MB of text at 40,000 statements, held to the end).
            if (m_plan->ahead.count(m_itemIndex) && (!aheadShelf || !aheadShelf->Pack(m_item, gathered[m_itemIndex])))
                Fail("a statement looked up could not be kept");
            return;
        }
        auto keep = m_plan->keepUntil.find(m_itemIndex);
        if (keep != m_plan->keepUntil.end()) {
            // Held packed: a dump's keys and triggers after every table
            // keep most of its tables until its last batches. Each alone,
            // to its size, against the dictionary of the first ones: a
            // pg_dump's 20,000 CREATE and ALTER TABLEs (54 MB of tree
            // text) took 12 MB packed each on its own, 1.3 MB so.
            if (!m_copyShelf.Pack(m_item, m_copies[m_itemIndex]))
                Fail("a statement looked up could not be kept");
            m_copiesUntil[keep->second].push_back(m_itemIndex);
        }
    }

    // The room a vector grew to while a batch's every token was added
    // goes too: the plan keeps each batch's names until it is made, and
    // their repeats took some ten times the room of the names (14 MB at
    // 40,000 CREATE TABLEs).
    static void Unique(std::vector<std::uint64_t>& words)
    {
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        words.shrink_to_fit();
    }

    void Release()
    {
        m_held += "</SQL>";
        ready.push_back(std::move(m_held));
        m_held.clear();
    }

public:
    // Pass 1: the CREATE TABLEs an earlier batch refers to, by table, with
    // the size of each; the SQL_MODE statements; the ALTER TABLEs that
    // name a foreign key, and the size of them all.
    std::unordered_map<std::uint64_t, std::vector<Batcher::Plan1::Copy>> future;
    std::vector<Batcher::Plan1::Copy> alteredKeys;
    // Pass 1: the most bytes of them a batch carries at its start.
    std::size_t sessionBytes = 0;
    std::unordered_map<std::uint64_t, std::size_t> createSize;
    std::map<std::string, std::string> laterAlters;

private:
    void Reference(const std::string& loose)
    {
        // The plan keeps every batch's names by their keys, a batch's
        // documents each its own by their text.
        if (m_plan) {
            current().refs.insert(loose);
            return;
        }
        const std::uint64_t key = NameKey(loose);
        current().refKeys.push_back(key);
        m_firstReference.emplace(key, batch);
    }

    // What a statement of the current batch gives the others: a CREATE
    // TABLE that another batch refers to (kept without its indexes, which
    // would pose as earlier index names), a SET of the session's SQL_MODE.
    void Capture(const std::string& xml)
    {
        const Batcher::Found& mine = current();
        for (std::size_t i = m_createsSeen; m_lookups.filledTables && i < mine.creates.size(); ++i) {
            const std::uint64_t table = NameKey(mine.creates[i]);
            if (!m_plan) {
                createSize[table] += xml.size();
                auto first = m_firstReference.find(table);
                if (first != m_firstReference.end() && first->second < batch)
                    future[table].push_back({batch, m_itemIndex, WithoutIndexes(xml), std::string(), {}});
                continue;
            }
            auto last = m_plan->lastReference.find(table);
            if (last != m_plan->lastReference.end() && last->second > batch && m_plan->everyCreation.count(table)) {
                // Every CREATE of a table created more than once, each
                // held to the last batch that names the table.
                Kept kept{batch, last->second, WithoutIndexes(xml), false};
                std::string packed;
                if (m_keptShelf.Pack(kept.xml, packed)) {
                    kept.xml.swap(packed);
                    kept.packed = true;
                }
                kept.item = m_itemIndex;
                m_keptEvery[table].push_back(std::move(kept));
                m_keptUntil[last->second].push_back(table);
            } else if (last != m_plan->lastReference.end() && last->second > batch) {
                // Held packed: a dump's views, after all its tables, keep
                // every table's copy to the end (some 700 bytes a table
                // packed alone), on the shelf of the statements kept.
                Kept kept{batch, last->second, WithoutIndexes(xml), false};
                std::string packed;
                if (m_keptShelf.Pack(kept.xml, packed)) {
                    kept.xml.swap(packed);
                    kept.packed = true;
                }
                m_kept[table] = std::move(kept);
                m_keptUntil[last->second].push_back(table);
            }
        }
        m_createsSeen = mine.creates.size();
        // Pass 1: an ALTER TABLE that names a foreign key, which the
        // batches whose keys the rules name by it carry.
        if (m_itemAltersForeignKey) {
            if (!m_plan)
                alteredKeys.push_back({batch, m_itemIndex, xml, m_alterTable, std::move(m_alteredKeyNames)});
            m_alteredKeyNames.clear();
            m_itemAltersForeignKey = false;
        }
        // Pass 1: an ALTER TABLE of a table that an earlier batch created.
        if (!m_alterTable.empty()) {
            auto created = m_createdIn.find(NameKey(m_alterTable));
            if (!m_plan && m_lookups.laterAlters && created != m_createdIn.end() && created->second < batch)
                laterAlters[m_alterTable] += xml;
            m_alterTable.clear();
        }
        if (m_itemIsSession) {
            unsigned kinds = 0;
            if (m_lookups.modeSettings && Mentions(xml, "sql_mode"))
                kinds |= kSessionMode;
            if (m_lookups.pathSettings && Mentions(xml, "search_path"))
                kinds |= kSessionPath;
            if (m_lookups.databaseChanges && (xml.find("<T__USE ") != std::string::npos || xml.find(">\\u ") != std::string::npos))
                kinds |= kSessionDatabase;
            if (kinds != 0)
                m_sessions.Add(batch, xml, kinds, m_pass == Pass::Run);
        }
    }

    static bool Mentions(const std::string& text, const char* word)
    {
        const std::size_t n = std::strlen(word);
        for (std::size_t i = 0; i + n <= text.size(); ++i) {
            std::size_t k = 0;
            while (k < n && (text[i + k] >= 'A' && text[i + k] <= 'Z' ? text[i + k] - 'A' + 'a' : text[i + k]) == word[k])
                ++k;
            if (k == n)
                return true;
        }
        return false;
    }

    // The statement's XML without its inline indexes (and what they hold).
    static std::string WithoutIndexes(const std::string& xml)
    {
        std::string out;
        std::size_t at = 0;
        for (;;) {
            const std::size_t open = xml.find("<inline_index>", at);
            if (open == std::string::npos)
                break;
            out.append(xml, at, open - at);
            // Inline indexes do not nest: the first end tag closes it.
            const std::size_t close = xml.find("</inline_index>", open);
            if (close == std::string::npos)
                return xml;
            at = close + std::strlen("</inline_index>");
        }
        out.append(xml, at, std::string::npos);
        return out;
    }

    void EndBatch(bool last)
    {
        if (!m_plan && m_lookups.namedStatements)
            Unique(current().words);
        if (!m_plan) {
            Unique(current().refKeys);
            // The plan keeps what each batch found to its end: without the
            // room each list grew into past its last entry (a fifth of it,
            // some megabytes for tens of thousands of CREATE TABLEs).
            Batcher::Found& mine = current();
            mine.creates.shrink_to_fit();
            mine.createsView.shrink_to_fit();
            mine.createsSpelling.shrink_to_fit();
            mine.indexes.shrink_to_fit();
            mine.keyTables.shrink_to_fit();
        }
        if (RoutinePlan()) {
            FlushRoutineRun();
            Batcher::Found& mine = current();
            mine.createsRoutine = CreatesRoutine(mine.routineText.data(), mine.routineText.size());
            std::string().swap(mine.routineText);
            if (!mine.createsRoutine)
                std::vector<std::uint64_t>().swap(mine.routineWords);
            Unique(mine.routineWords);
            Unique(mine.calls);
        }
        if (m_plan && m_pass == Pass::Run) {
            std::string doc = "<?xml version=\"1.0\" ?>\n";
            doc += m_rootTag;
            std::string lookups;
            const Batcher::Found& mine = current();
            // The script's places, as the whole script holds them.
            if (m_lookups.scriptPlaces) {
                lookups += m_plan->places;
                if (batch < m_plan->placeCopies.size())
                    lookups += m_plan->placeCopies[batch];
                if (m_plan->hasHeader && m_plan->headerBatch != batch)
                    lookups += m_plan->header;
            } else {
                // The dump's header, as the whole script's first blanks.
                if (m_lookups.dumpHeader && m_plan->hasHeader && m_plan->headerBatch != batch)
                    lookups += m_plan->header;
            }
            // The indexes of other batches the rules read to name this
            // batch's indexes: the earlier ones here, the later ones
            // behind the list (indexesLater).
            std::string indexesLater;
            if (batch < m_plan->indexCopies.size())
                for (const std::size_t ordinal : m_plan->indexCopies[batch]) {
                    auto earlier = m_indexCopies.find(ordinal);
                    if (earlier != m_indexCopies.end()) {
                        lookups += earlier->second;
                        continue;
                    }
                    auto later = m_plan->indexCopy.find(ordinal);
                    if (later == m_plan->indexCopy.end()) {
                        Fail("an index looked up could not be found again");
                        return;
                    }
                    indexesLater += later->second;
                }
            // The earlier names of foreign keys this batch's keys could
            // repeat.
            std::set<std::string> loose;
            for (const auto& key : mine.foreignKeys)
                loose.insert(key.loose);
            for (const std::string& name : loose) {
                auto earlier = m_earlierForeignKeys.find(name);
                if (earlier == m_earlierForeignKeys.end())
                    continue;
                for (const auto& [raw, xml] : earlier->second)
                    lookups += "<foreign_key_name>" + xml + "</foreign_key_name>";
            }
            // The later ALTER TABLEs of the tables this batch creates.
            for (const std::string& table : mine.creates) {
                auto alters = m_plan->laterAlters.find(table);
                if (alters == m_plan->laterAlters.end())
                    continue;
                std::string xml;
                if (!m_plan->laterAltersPacked.count(table))
                    lookups += alters->second;
                else if (aheadShelf && aheadShelf->Unpack(alters->second, xml))
                    lookups += xml;
                else
                    Fail("a statement looked up could not be read back");
            }
            // The SETs of SQL_MODE or search_path and the changes of
            // database before this batch that may be in force in it or at
            // a line of a statement it carries, in their order (once the
            // carried statements are known, here).
            const std::size_t sessionsAt = lookups.size();
            // The CREATE TABLE of each table this batch names that another
            // one creates (every CREATE of one created more than once, in
            // the script's order: the earlier ones ahead of the list, the
            // later ones behind it).
            std::vector<std::pair<std::size_t, std::string>> everyEarlier, everyLater;
            for (const std::string& table : mine.refs) {
                const std::uint64_t key = NameKey(table);
                auto kept = m_kept.find(key);
                if (kept != m_kept.end() && kept->second.created < batch) {
                    if (!kept->second.packed) {
                        lookups += kept->second.xml;
                    } else if (std::string xml; m_keptShelf.Unpack(kept->second.xml, xml)) {
                        lookups += xml;
                    } else {
                        Fail("a table's statement kept for a later batch could not be read back");
                        return;
                    }
                }
                auto every = m_keptEvery.find(key);
                if (every != m_keptEvery.end())
                    for (const Kept& k : every->second) {
                        if (k.created >= batch)
                            continue;
                        std::string xml = k.packed ? std::string() : k.xml;
                        if (k.packed && !m_keptShelf.Unpack(k.xml, xml)) {
                            Fail("a table's statement kept for a later batch could not be read back");
                            return;
                        }
                        everyEarlier.emplace_back(k.item, std::move(xml));
                    }
                auto later = m_plan->createBatch.find(key);
                auto future = m_plan->future.find(key);
                if (future == m_plan->future.end() || future->second.empty())
                    continue;
                if (m_plan->everyCreation.count(key)) {
                    for (const Batcher::Plan1::Copy& copy : future->second)
                        if (copy.batch > batch)
                            everyLater.emplace_back(copy.item, copy.xml);
                } else if (later != m_plan->createBatch.end() && later->second > batch) {
                    lookups += future->second.back().xml;
                }
            }
            // The ALTER TABLEs of other batches that name a foreign key.
            // A later one of a table this batch creates stands among the
            // later ALTER TABLEs of its tables already.
            for (const std::size_t k : batch < m_plan->alteredKeyCopies.size() ? m_plan->alteredKeyCopies[batch]
                                                                                 : std::vector<std::size_t>()) {
                const Batcher::Plan1::Copy& copy = m_plan->alteredKeys[k];
                std::string xml;
                if (!copy.packed)
                    xml = copy.xml;
                else if (!aheadShelf || !aheadShelf->Unpack(copy.xml, xml))
                    Fail("a statement looked up could not be read back");
                if (copy.batch < batch)
                    everyEarlier.emplace_back(copy.item, std::move(xml));
                else if (copy.batch > batch &&
                         !(m_lookups.laterAlters && std::find(mine.creates.begin(), mine.creates.end(), copy.table) != mine.creates.end() &&
                           m_plan->laterAlters.count(copy.table)))
                    everyLater.emplace_back(copy.item, std::move(xml));
            }
            // Those as the whole script orders them.
            std::sort(everyEarlier.begin(), everyEarlier.end());
            std::sort(everyLater.begin(), everyLater.end());
            for (const auto& [item, xml] : everyEarlier)
                lookups += xml;
            // The named statements of other batches, each block in the
            // order of the script.
            std::string earlier, later;
            if (batch < m_plan->copies.size())
                for (const auto& [item, from] : m_plan->copies[batch]) {
                    if (item == Batcher::kLeadItem) {
                        earlier += m_lead;
                    } else if (from < batch) {
                        auto kept = m_copies.find(item);
                        std::string xml;
                        if (kept != m_copies.end() && !m_copyShelf.Unpack(kept->second, xml))
                            Fail("a statement looked up could not be read back");
                        earlier += xml;
                    } else {
                        // Each is let go only after the last batch that
                        // carries it: one missing is a plan run twice.
                        auto kept = ahead.find(item);
                        std::string xml;
                        if (kept == ahead.end() || !aheadShelf || !aheadShelf->Unpack(kept->second, xml))
                            Fail("a statement looked up could not be read back");
                        later += xml;
                    }
                }
            lookups += earlier;
            for (const auto& [item, xml] : everyLater)
                later += xml;
            later += indexesLater;
            if (m_plan->tailRoutineCopies.count(batch))
                later += m_plan->tailRoutine;
            {
                std::vector<long> lines;
                LinesIn(lookups, lines);
                LinesIn(later, lines);
                std::string sessions;
                m_sessions.ForEachCarried(batch, lines, [&](const std::string& xml) { sessions += xml; });
                lookups.insert(sessionsAt, sessions);
            }
            // Into PostgreSQL, each database the script uses or creates
            // whose name stands as an identifier in the batch's text or in
            // what it carries (every name qualified by a database among
            // them), by which the rules tell a qualified name of the
            // script's own; first, as the script's places stand.
            if (!m_lookups.scriptPlaces && !m_plan->placesByKey.empty()) {
                std::unordered_set<std::string> named;
                IdentifierKeys(m_items, named);
                IdentifierKeys(lookups, named);
                IdentifierKeys(later, named);
                std::string places;
                for (const auto& [key, place] : m_plan->placesByKey)
                    if (named.count(key))
                        places += place;
                lookups.insert(0, places);
            }
            const auto Block = [](const std::string& content) {
                return content.empty() ? std::string() : std::string("<") + kLookups + ">" + content + "</" + kLookups + ">";
            };
            const std::string block = Block(lookups);
            // Earlier names stand before the batch's own; the first batch
            // can only look up later statements, and its first statement
            // reads the root's leading text: its block stands last, as the
            // copies from later batches do in every batch.
            if (batch != 0)
                doc += block;
            if (batch == 0)
                doc += m_lead;
            doc += m_listTag;
            doc += m_items;
            doc += "</script_statements>";
            // A packed tree's tail lacks the mark its converter gave it.
            if (fileMark && !(last && m_tail.find(kFileMark) != std::string::npos))
                doc += kFileMark;
            if (last)
                doc += m_tail;
            if (batch == 0)
                doc += block;
            doc += Block(later);
            if (!m_held.empty())
                Release();
            m_held = std::move(doc);
            if (last || !m_lookups.nextInsert)
                Release();
            std::string().swap(m_items);
            // What later batches look up of this one.
            for (const auto& key : mine.foreignKeys) {
                auto batches = m_plan->foreignKeyBatches.find(key.loose);
                if (batches == m_plan->foreignKeyBatches.end() || batches->second.size() < 2)
                    continue;
                auto& list = m_earlierForeignKeys[key.loose];
                if (list.find(key.raw) == list.end())
                    list.emplace(key.raw, key.xml);
            }
            // What no later batch needs goes, found by the batch it is kept
            // until (a walk of every copy at each batch took time with the
            // square of the batches).
            while (!m_keptUntil.empty() && m_keptUntil.begin()->first <= batch) {
                for (const std::uint64_t table : m_keptUntil.begin()->second) {
                    auto kept = m_kept.find(table);
                    if (kept != m_kept.end() && kept->second.last <= batch)
                        m_kept.erase(kept);
                    auto every = m_keptEvery.find(table);
                    if (every != m_keptEvery.end() && !every->second.empty() && every->second.back().last <= batch)
                        m_keptEvery.erase(every);
                }
                m_keptUntil.erase(m_keptUntil.begin());
            }
            while (!m_copiesUntil.empty() && m_copiesUntil.begin()->first <= batch) {
                for (const std::size_t item : m_copiesUntil.begin()->second)
                    m_copies.erase(item);
                m_copiesUntil.erase(m_copiesUntil.begin());
            }
            while (!m_indexCopiesUntil.empty() && m_indexCopiesUntil.begin()->first <= batch) {
                for (const std::size_t ordinal : m_indexCopiesUntil.begin()->second)
                    m_indexCopies.erase(ordinal);
                m_indexCopiesUntil.erase(m_indexCopiesUntil.begin());
            }
            while (!m_aheadUntil.empty() && m_aheadUntil.begin()->first <= batch) {
                for (const std::size_t item : m_aheadUntil.begin()->second)
                    ahead.erase(item);
                m_aheadUntil.erase(m_aheadUntil.begin());
            }
            found[batch] = Batcher::Found();
        }
        if (!m_plan)
            sessionBytes = std::max(sessionBytes, m_sessions.CarriedBytes(batch));
        if (!last) {
            if (!m_plan)
                cuts.push_back(m_itemIndex);
            ++batch;
            m_batchText = 0;
            m_carriedText = 0;
            m_wordsCounted = 0;
            m_carriedHere.clear();
            m_carriedWords.clear();
            m_createsSeen = 0;
            NewFound();
        }
    }

    std::size_t m_batchBytes;
    Lookups m_lookups;
    const Batcher::Plan1* m_plan;
    Pass m_pass;
    // The list item being read, from 0, and what it gives as a named
    // statement (pass 1); pass 2: the XML of named statements a later
    // batch carries, by list item.
    std::size_t m_itemIndex = 0;
    Batcher::Named m_itemNamed;
    bool m_itemIsNamed = false;
    int m_linkDepth = 0, m_functionDepth = 0, m_typeDepth = 0;
    // Pass 1, where the rules look routines up: inside whitespace, inside
    // a statement the grammar does not know, inside a called name.
    int m_spaceDepth = 0, m_unconvertedDepth = 0, m_calledDepth = 0;
    std::string m_routineRun, m_calledText;
    // The words of the list item at hand, and whether it holds a statement
    // the grammar does not know inside another.
    std::vector<std::uint64_t> m_itemRoutineWords;
    bool m_itemNestsUnknown = false;
    std::string m_functionText, m_typeText;
    // Pass 2: the named statements a later batch carries, packed, by list
    // item, and by the last batch that carries each.
    std::unordered_map<std::size_t, std::string> m_copies;
    Vqe::ShortTextShelf m_copyShelf;
    std::map<std::size_t, std::vector<std::size_t>> m_copiesUntil;
    std::map<std::size_t, std::vector<std::size_t>> m_aheadUntil;
    int m_depth = 0;
    bool m_inList = false;
    bool m_lineWanted = false;
    long m_lastStatementLine = 0;
    bool m_previousWasSpace = false;
    bool m_itemIsSpace = false;
    bool m_itemIsSession = false;
    bool m_itemIsInsert = false;
    // The table of the current item's ALTER TABLE.
    std::string m_alterTable;
    // Pass 2: a batch's document that waits for the next statement.
    std::string m_held;
    // Pass 1, where the routines and schemas a script creates are read: the
    // item at hand (blanks, a statement the grammar does not know, a CREATE
    // SCHEMA) and its text, the blanks just before it, a call's name.
    bool m_ownItemIsSpace = false, m_ownItemIsUnknown = false, m_ownItemText = false, m_ownSchema = false;
    std::string m_ownText, m_gapText, m_ownCall;
    // The first identifier of a CREATE SCHEMA.
    bool m_ownSchemaSeen = false;
    std::string m_ownSchemaRaw;

public:
    // Pass 1: the root's leading text squeezed (Found::squeezed), which
    // the first batch holds.
    std::string leadSqueezed;

private:
    // The root's leading blanks (their text; how many elements; whether
    // text stands before the first), and the list's element items so far.
    std::string m_leadText;
    int m_leadElements = 0;
    bool m_leadRootText = false;
    std::size_t m_elementItems = 0;
    // The item at hand is text straight inside the list.
    bool m_textItem = false;
    std::size_t m_gapItem = static_cast<std::size_t>(-1), m_gapBytes = 0;
    int m_ownCallDepth = 0;
    // Pass 1: the first batch that names each loose name, the batch that
    // creates each table.
    std::unordered_map<std::uint64_t, std::size_t> m_firstReference;
    std::unordered_map<std::uint64_t, std::size_t> m_createdIn;
    // The SETs of SQL_MODE or search_path and the changes of database,
    // each until no later batch may read it (pass 2: with its XML).
    SessionsInForce m_sessions;
    std::size_t m_batchText = 0;
    // The first pass: the named statements by each of their keys, and the
    // batch's count of the copies it will carry (CountCarried).
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> m_namedByKey;
    std::unordered_set<std::size_t> m_carriedHere;
    std::unordered_set<std::uint64_t> m_carriedWords;
    std::size_t m_carriedText = 0, m_wordsCounted = 0;
    std::size_t m_createsSeen = 0;
    std::string m_rootTag, m_listTag, m_lead, m_tail, m_item, m_items;
    std::string* m_buffer = nullptr;
    std::vector<Frame> m_frames;
    std::size_t m_identifierDepth = 0;
    std::string m_identifierText;
    // The last identifier of the table the CREATE TABLE at hand creates
    // (its inline indexes' table), and the indexes read so far.
    std::string m_createdTableXml;
    std::size_t m_indexCount = 0;
    // The first pass: the index names seen, the made names of the indexes
    // that did not keep their own, the tables of keys (MadeNameOfEarlier).
    // The last pass: the copies of earlier indexes later batches carry,
    // and by the last batch that carries each.
    std::unordered_set<std::string> m_namesSeen, m_madeNames, m_keyTables;
    std::unordered_map<std::size_t, std::string> m_indexCopies;
    std::map<std::size_t, std::vector<std::size_t>> m_indexCopiesUntil;
    // Pass 2: the first occurrence of each foreign key name (by its raw
    // text) of the batches before, for names that more than one batch holds.
    std::map<std::string, std::map<std::string, std::string>> m_earlierForeignKeys;
    // Pass 2: CREATE TABLEs a later batch fills: the batch that holds it,
    // the last batch that needs it and its XML.
    struct Kept {
        std::size_t created = 0, last = 0;
        std::string xml;
        bool packed = false;  // xml is packed (m_keptShelf)
        std::size_t item = 0;
    };
    std::unordered_map<std::uint64_t, Kept> m_kept;
    // Every CREATE of a table created more than once, in the script's
    // order (Plan1::everyCreation).
    std::unordered_map<std::uint64_t, std::vector<Kept>> m_keptEvery;
    // The current item is an ALTER TABLE that names a foreign key.
    bool m_itemAltersForeignKey = false;
    std::vector<std::string> m_alteredKeyNames;
    Vqe::ShortTextShelf m_keptShelf;
    std::map<std::size_t, std::vector<std::uint64_t>> m_keptUntil;
    // Pass 1: the keys of the databases placed so far; the depth of the
    // blanks read for a dump's database, their text, and whether found.
    std::set<std::string> m_databaseKeys, m_useKeys;
    int m_headerDepth = 0;
    std::string m_headerText;
    bool m_hasHeader = false;
};

Walker* Of(void* context)
{
    return static_cast<Walker*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void OnStart(void* ctx, const xmlChar* local, const xmlChar* prefix, const xmlChar*, int namespaces, const xmlChar**,
             int attributes, int defaulted, const xmlChar** values)
{
    Of(ctx)->StartElement(local, prefix, namespaces, attributes, defaulted, values);
}
void OnEnd(void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*) { Of(ctx)->EndElement(local); }
void OnCharacters(void* ctx, const xmlChar* text, int length) { Of(ctx)->Characters(text, length); }
void OnUnusual(void* ctx, const xmlChar*, int) { Of(ctx)->Fail("the tree has CDATA"); }
void OnComment(void* ctx, const xmlChar*) { Of(ctx)->Fail("the tree has comments"); }
void OnInstruction(void* ctx, const xmlChar*, const xmlChar*) { Of(ctx)->Fail("the tree has processing instructions"); }
void OnReference(void* ctx, const xmlChar*) { Of(ctx)->Fail("the tree has entity references"); }

// A push parser for a tree text with the SAX handlers given (blanks that
// a parser may call ignorable go to the characters handler too), each
// handler reaching the state through the context's _private; null when
// libxml2 cannot make one.
xmlParserCtxtPtr OpenPushParser(xmlSAXHandler sax, void* state)
{
    sax.initialized = XML_SAX2_MAGIC;
    sax.ignorableWhitespace = sax.characters;
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, nullptr);
    if (!ctxt)
        return nullptr;
    xmlCtxtUseOptions(ctxt, XML_PARSE_HUGE | XML_PARSE_NONET);
    ctxt->_private = state;
    ctxt->userData = ctxt;
    return ctxt;
}

// Walks the tree text in chunks; after each chunk, drain() takes what the
// walker has ready. False when the text is not well formed or drain said so.
bool Walk(const Vqe::TextPieces& tree, Walker& walker, const std::function<bool()>& drain)
{
    xmlSAXHandler sax{};
    sax.startElementNs = &OnStart;
    sax.endElementNs = &OnEnd;
    sax.characters = &OnCharacters;
    sax.cdataBlock = &OnUnusual;
    sax.comment = &OnComment;
    sax.processingInstruction = &OnInstruction;
    sax.reference = &OnReference;
    xmlParserCtxtPtr ctxt = OpenPushParser(sax, &walker);
    if (!ctxt)
        return false;
    // What the walker has ready is taken after each chunk: a chunk of many
    // small batches, each carrying a wide table's CREATE, held all their
    // documents at once (at 64 KB, 12 MB of a 1 MB dump of wide tables and
    // then their rows).
    constexpr std::size_t kChunk = 1 << 12;
    bool ok = true;
    const bool read = tree([&](std::string_view piece) {
        for (std::size_t at = 0; ok && at < piece.size(); at += kChunk) {
            const std::size_t n = std::min(kChunk, piece.size() - at);
            if (xmlParseChunk(ctxt, piece.data() + at, static_cast<int>(n), 0) != 0)
                ok = false;
            else if (walker.failed || !drain())
                ok = false;
        }
        return ok;
    });
    ok = ok && read;
    if (ok && xmlParseChunk(ctxt, nullptr, 0, 1) != 0)
        ok = false;
    if (ok && ctxt->wellFormed)
        walker.Finish();
    ok = ok && ctxt->wellFormed && !walker.failed;
    xmlFreeParserCtxt(ctxt);
    return ok && drain();
}

} // namespace

bool Batcher::Plan(const Vqe::TextPieces& tree)
{
    m_batches = 0;
    m_carriesTooMuch = false;
    m_plan = Plan1();
    m_copiesWhole.clear();
    std::optional<Walker> walking;
    const auto walk = [&] {
        walking.emplace(m_batchBytes, m_lookups, nullptr, Pass::Plan);
        walking->copiesWhole = m_copiesWhole;
        if (Walk(tree, *walking, [] { return true; }))
            return true;
        m_why = walking->why.empty() ? "the tree text is not well formed" : walking->why;
        return false;
    };
    if (!walk())
        return false;
    // A COPY cut before a row found later that its pieces would read
    // otherwise than the whole: the walk again, with such COPYs whole.
    if (!walking->copiesFoundWhole.empty()) {
        m_copiesWhole = walking->copiesFoundWhole;
        if (!walk())
            return false;
    }
    Walker& walker = *walking;
    m_batches = walker.batch + 1;
    m_plan.cuts = std::move(walker.cuts);
    m_sharedLines = std::move(walker.sharedLines);
    if (m_batches < 2) {
        m_why = "the script fits one batch";
        return false;
    }
    // The names created twice or more: their first creation's batch is
    // kept, and a later one finds it there (a count of every name's
    // creations, one entry a table more, would stand to the plan's end).
    std::unordered_set<std::uint64_t> createdAgain;
    for (std::size_t b = 0; b < walker.found.size(); ++b) {
        for (const std::string& table : walker.found[b].creates)
            if (!m_plan.createBatch.emplace(NameKey(table), b).second)
                createdAgain.insert(NameKey(table));
        for (const std::uint64_t name : walker.found[b].refKeys) {
            auto& last = m_plan.lastReference[name];
            last = std::max(last, b);
        }
    }
    NamesInSeveralBatches(walker.found);
    // A name created twice is judged for its own name: where the
    // creations are a stand-in for a view (mariadb-dump's table of the
    // view's columns, or view of NULLs) and then the view (after the DROP
    // of the stand-in), both of the name as written alike, the statements
    // stand for themselves, and each batch converts them as the whole
    // script does (the rules spell a view's name as its first CREATE
    // does, which a batch after another spelling would not). Any other
    // has every CREATE of it carried by each batch that names it, where
    // the rules look tables up (the rules that find statements by a name
    // carry them all already; the others read no table's columns). The
    // kinds of the creations of such a name, in the script's order: "t" a
    // CREATE TABLE, "v" a CREATE VIEW, and whether every one spells it
    // alike.
    struct Creations {
        std::string kinds;
        std::size_t spelling = 0;
        bool alike = true;
    };
    std::map<std::uint64_t, Creations> twice;
    for (const std::uint64_t table : createdAgain)
        twice[table];
    if (!twice.empty())
        for (const Found& found : walker.found)
            for (std::size_t i = 0; i < found.creates.size(); ++i) {
                auto creations = twice.find(NameKey(found.creates[i]));
                if (creations == twice.end())
                    continue;
                Creations& c = creations->second;
                const std::size_t spelling = i < found.createsSpelling.size() ? found.createsSpelling[i] : 0;
                c.alike = c.alike && (c.kinds.empty() || c.spelling == spelling);
                c.spelling = spelling;
                c.kinds += i < found.createsView.size() && found.createsView[i] ? 'v' : 't';
            }
    for (const auto& [table, c] : twice)
        if (m_lookups.filledTables && (!c.alike || (c.kinds != "tv" && c.kinds != "vv")))
            m_plan.everyCreation.insert(table);
    if (!walker.alteredKeys.empty() && !PlanAlteredKeys(walker.found, std::move(walker.alteredKeys)))
        return false;
    bool routines = walker.createsRoutine;
    for (const Found& found : walker.found)
        routines = routines || found.createsRoutine;
    if (routines) {
        // A batch that calls a routine another batch creates would not
        // find it; a CREATE FUNCTION found elsewhere than where the rules
        // read routines (a tag between its words) leaves no words to
        // compare.
        for (const Found& found : walker.found)
            if (found.mentionsRoutine && !found.createsRoutine) {
                m_why = "the script creates a function or aggregate";
                return false;
            }
        // Where the batches carry the routines they call, only a call of
        // a word of another batch's text that no CREATE of that batch the
        // walk read holds (one it would not carry) keeps it whole.
        std::vector<std::unordered_set<std::uint64_t>> carried(walker.found.size());
        if (m_lookups.ownRoutines) {
            for (const Own& o : walker.own)
                if (o.batch < carried.size())
                    carried[o.batch].insert(o.keys.begin(), o.keys.end());
            // The last batch holds the script's last statement.
            if (!carried.empty())
                carried.back().insert(walker.tailRoutineKeys.begin(), walker.tailRoutineKeys.end());
        }
        for (std::size_t c = 0; c < walker.found.size(); ++c)
            for (std::size_t b = 0; b < walker.found.size(); ++b) {
                if (b == c || !walker.found[b].createsRoutine)
                    continue;
                const std::vector<std::uint64_t>& words = walker.found[b].routineWords;
                for (const std::uint64_t called : walker.found[c].calls)
                    if (std::binary_search(words.begin(), words.end(), called) && !carried[b].count(called)) {
                        m_why = "a statement calls a function or aggregate that another batch creates";
                        return false;
                    }
            }
    }
    walker.EndWalk();
    // The rules name an index by the indexes of the whole script: each
    // batch carries those they read for its own.
    if (m_lookups.earlierIndexNames && !PlanIndexes(walker.found))
        return false;
    // A batch carries each SET of SQL_MODE or search_path and each change
    // of database before it that may be in force in it, and (the MySQL
    // family into PostgreSQL) one element of each database the script
    // uses or creates: more than the batches carry would be a script that
    // sets them in ways the plan cannot tell, or of more databases than a
    // batch can carry.
    std::size_t placeBytes = 0;
    if (m_lookups.databaseChanges && !m_lookups.scriptPlaces)
        for (auto& [key, place] : walker.placesByKey)
            if (walker.qualifiers.count(key)) {
                placeBytes += place.size();
                m_plan.placesByKey.emplace_back(key, std::move(place));
            }
    if (walker.sessionBytes + placeBytes > m_carriedBytes) {
        m_why = "the script sets SQL_MODE, its search_path or its database too often";
        return false;
    }
    // A batch that names many tables of other batches would carry most of
    // the script's tables.
    for (std::size_t b = 0; b < walker.found.size(); ++b) {
        std::size_t carried = 0;
        for (const std::uint64_t name : walker.found[b].refKeys) {
            auto created = m_plan.createBatch.find(name);
            if (created != m_plan.createBatch.end() && created->second != b)
                carried += walker.createSize[name];
        }
        if (carried > m_carriedBytes) {
            m_why = "a batch names too many tables of other batches";
            m_carriesTooMuch = true;
            return false;
        }
    }
    if (m_lookups.dumpHeader && !m_lookups.scriptPlaces) {
        m_plan.header = std::move(walker.header);
        m_plan.hasHeader = !m_plan.header.empty();
        m_plan.headerBatch = walker.headerBatch;
        if (m_plan.header.size() > m_carriedBytes) {
            m_why = "the blanks naming the dump's database are too long for every batch to carry";
            m_carriesTooMuch = true;
            return false;
        }
    }
    if (m_lookups.scriptPlaces) {
        // Each batch: the places of the whole script, and the CREATE of
        // each table or view of another database's name it names that the
        // script creates (the rules then place it as the script's own).
        m_plan.places = std::move(walker.places);
        m_plan.header = std::move(walker.header);
        m_plan.hasHeader = !m_plan.header.empty();
        m_plan.headerBatch = walker.headerBatch;
        m_plan.placeCopies.assign(walker.found.size(), std::string());
        for (std::size_t b = 0; b < walker.found.size(); ++b) {
            std::set<std::string> keys;
            for (const auto& [key, stub] : walker.found[b].qualified)
                if (walker.createdKeys.count(key) && keys.insert(key).second)
                    m_plan.placeCopies[b] += stub;
            if (m_plan.places.size() + m_plan.header.size() + m_plan.placeCopies[b].size() > m_carriedBytes) {
                m_why = "a batch carries too many of the script's places";
            m_carriesTooMuch = true;
                return false;
            }
        }
    }
    m_plan.future = std::move(walker.future);
    m_plan.laterAlters = std::move(walker.laterAlters);
    // Each batch but the last that calls a name the script's last
    // statement may create carries that statement, as CarryOwn gives a
    // batch the routines of the list it calls.
    if ((m_lookups.ownRoutines || m_lookups.ownRoutinesAndSchemas) && !walker.tailRoutine.empty()) {
        const std::unordered_set<std::uint64_t> keys(walker.tailRoutineKeys.begin(), walker.tailRoutineKeys.end());
        for (std::size_t b = 0; b + 1 < walker.found.size(); ++b)
            for (const std::uint64_t called : walker.found[b].calls)
                if (keys.count(called)) {
                    m_plan.tailRoutineCopies.insert(b);
                    break;
                }
        if (!m_plan.tailRoutineCopies.empty() && walker.tailRoutine.size() > m_carriedBytes) {
            m_why = "a batch looks up too many routines and schemas of other batches";
            return false;
        }
        m_plan.tailRoutine = std::move(walker.tailRoutine);
    }
    for (auto& [table, xml] : m_plan.laterAlters) {
        std::string packed;
        if (m_aheadShelf.Pack(xml, packed)) {
            xml.swap(packed);
            m_plan.laterAltersPacked.insert(table);
        }
    }
    if (m_lookups.ownRoutinesAndSchemas) {
        walker.found.front().squeezed += walker.leadSqueezed;
        return PlanOwn(tree, walker.found, walker.own);
    }
    if (!m_lookups.namedStatements)
        return true;
    if (!PlanNamed(walker.found, walker.named, walker.TakeNamedByKey()))
        return false;
    if (m_lookups.ownRoutines && !CarryOwn(walker.found, walker.own))
        return false;
    return GatherAhead(tree);
}

// The batches of each foreign key name that more than one batch holds,
// the only ones a batch looks up: the names are first told
// apart by their keys, so that a name of one batch, most of a script's,
// takes no room in the plan.
void Batcher::NamesInSeveralBatches(std::vector<Found>& found)
{
    constexpr std::size_t several = static_cast<std::size_t>(-1);
    const auto Mark = [](std::unordered_map<std::uint64_t, std::size_t>& first, const std::string& loose, std::size_t b) {
        auto [at, fresh] = first.emplace(NameKey(loose), b);
        if (!fresh && at->second != b)
            at->second = several;
    };
    std::unordered_map<std::uint64_t, std::size_t> keys;
    for (std::size_t b = 0; b < found.size(); ++b)
        for (const auto& key : found[b].foreignKeys)
            Mark(keys, key.loose, b);
    // Two names that share a key are both kept here, each with its own
    // batches, and one of a single batch is then passed over as before.
    for (std::size_t b = 0; b < found.size(); ++b) {
        for (const auto& key : found[b].foreignKeys)
            if (keys[NameKey(key.loose)] == several)
                m_plan.foreignKeyBatches[key.loose].insert(b);
        // The rest of the plan reads no foreign key of the walk.
        std::vector<Found::Index>().swap(found[b].foreignKeys);
    }
}

// The rules of SQLite read the foreign key names the script's ALTER TABLEs
// give only to name a key of a CREATE TABLE that they move after the
// tables, one a constraint of it names: by the key's name, by the names
// made of its table's and a key's ("t_fk", "t_fk_2"; the MySQL family
// names a key within its database) and by the names of the other keys of
// that CREATE TABLE; into PostgreSQL only those of its own table (a key is
// named within its table). So a batch carries the ALTER TABLEs of other
// batches of a table it creates, of a name one of its constraints gives,
// and of a name that begins with the name of a table it creates and "_"
// (names compared unquoted and in lower case: more copies, never fewer);
// a batch that names no constraint in its CREATE TABLEs carries none. A
// schema of thousands of keys, each added by an ALTER TABLE, carried them
// all in every batch.
bool Batcher::PlanAlteredKeys(const std::vector<Found>& found, std::vector<Plan1::Copy>&& altered)
{
    std::unordered_map<std::string, std::vector<std::size_t>> byTable, byName, byPrefix;
    for (std::size_t k = 0; k < altered.size(); ++k) {
        byTable[Unquoted(altered[k].table)].push_back(k);
        for (const std::string& name : altered[k].keys) {
            byName[name].push_back(k);
            for (std::size_t under = name.find('_'); under != std::string::npos; under = name.find('_', under + 1))
                if (under > 0)
                    byPrefix[name.substr(0, under)].push_back(k);
        }
    }
    m_plan.alteredKeyCopies.assign(found.size(), {});
    std::vector<bool> carried(altered.size(), false);
    for (std::size_t b = 0; b < found.size(); ++b) {
        if (found[b].constraintNames.empty())
            continue;
        std::set<std::size_t> taken;
        const auto Take = [&](const auto& index, const std::string& key) {
            auto hit = index.find(key);
            if (hit != index.end())
                for (const std::size_t k : hit->second)
                    if (altered[k].batch != b)
                        taken.insert(k);
        };
        for (const std::string& table : found[b].creates) {
            const std::string name = Unquoted(table);
            Take(byTable, name);
            Take(byPrefix, name);
        }
        for (const std::string& name : found[b].constraintNames)
            Take(byName, name);
        std::size_t bytes = 0;
        for (const std::size_t k : taken) {
            bytes += altered[k].xml.size();
            carried[k] = true;
        }
        if (bytes > m_carriedBytes) {
            m_why = "a batch carries too many ALTER TABLEs that name foreign keys";
            m_carriesTooMuch = true;
            return false;
        }
        m_plan.alteredKeyCopies[b].assign(taken.begin(), taken.end());
    }
    // Those no batch carries take no room to the end of the run; those
    // carried are held packed (thousands of ALTER TABLEs of one shape).
    for (std::size_t k = 0; k < altered.size(); ++k) {
        std::string packed;
        if (!carried[k])
            std::string().swap(altered[k].xml);
        else if (m_aheadShelf.Pack(altered[k].xml, packed)) {
            altered[k].xml.swap(packed);
            altered[k].packed = true;
        }
    }
    m_plan.alteredKeys = std::move(altered);
    return true;
}

// The rules of the MySQL family into PostgreSQL name an index N of a table
// T (an inline index of a CREATE TABLE or a CREATE INDEX, keyed by its name
// as the rules read it) by the indexes of the whole script: the first index
// of the name keeps it; another takes T_N, or the first of T_N_2, T_N_3, ...
// that no index of the script holds as its own, after as many such names as
// T's earlier indexes of the name that kept no name of theirs (not IF NOT
// EXISTS) took (or reuses the name the first such one of T kept, where it
// is IF NOT EXISTS). A DROP INDEX N ON T names the last index of N on T
// before it, by the name the rules gave it. So the rules read, for an
// index of N on T: the script's first index of N, T's earlier ones of N
// with their IF NOT EXISTS, and every index of the script named T_N or
// T_N_ and a number; for a DROP INDEX N ON T, T's earlier indexes of N
// and what its last one reads; for a PRIMARY KEY or UNIQUE key of T (one
// on a prefix of a column becomes a unique index named T_pkey_prefix or
// T_<its first column>_key, or that with _2, _3, ..., unless an index of
// the script holds the name), every index of the script named so. A
// batch carries a copy of each of those
// another batch holds (its name and its table's, in a CREATE INDEX's
// shape): the earlier ones ahead of its list and the later ones behind
// it, as the whole script orders them. Those it does not hold are the
// same for the rules with the copies or without them, as the copies are
// a part of the script's indexes in its order, each in its own table.
// Names are compared loosely (more copies, never fewer).
bool Batcher::PlanIndexes(std::vector<Found>& found)
{
    struct At {
        std::size_t batch = 0;
        Found::Index* index = nullptr;
    };
    std::vector<At> all;
    for (std::size_t b = 0; b < found.size(); ++b)
        for (Found::Index& index : found[b].indexes)
            all.push_back({b, &index});
    std::sort(all.begin(), all.end(), [](const At& x, const At& y) { return x.index->ordinal < y.index->ordinal; });
    // Each name's indexes, and each name's on each table, in the script's
    // order: places in all, sorted by name (and table), found by a binary
    // search. Vectors of places rather than maps of names: a script of
    // tens of thousands of indexes of names of their own would hold a map
    // node, a copy of the name and a vector for each, twice, at the plan's
    // peak.
    const auto NameOf = [&](std::size_t i) -> const std::string& { return all[i].index->loose; };
    const auto TableOf = [&](std::size_t i) -> const std::string& { return all[i].index->table; };
    std::vector<std::size_t> byName(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        byName[i] = i;
    std::vector<std::size_t> byNameOnTable = byName;
    std::stable_sort(byName.begin(), byName.end(), [&](std::size_t x, std::size_t y) { return NameOf(x) < NameOf(y); });
    std::stable_sort(byNameOnTable.begin(), byNameOnTable.end(), [&](std::size_t x, std::size_t y) {
        const int name = NameOf(x).compare(NameOf(y));
        return name < 0 || (name == 0 && TableOf(x) < TableOf(y));
    });
    using Places = std::pair<std::vector<std::size_t>::const_iterator, std::vector<std::size_t>::const_iterator>;
    const auto OfName = [&](const std::string& name) -> Places {
        const auto first = std::lower_bound(byName.cbegin(), byName.cend(), name,
                                            [&](std::size_t i, const std::string& n) { return NameOf(i) < n; });
        auto last = first;
        while (last != byName.cend() && NameOf(*last) == name)
            ++last;
        return {first, last};
    };
    const auto OfNameOnTable = [&](const std::string& name, const std::string& table) -> Places {
        const auto Before = [&](std::size_t i) {
            const int n = NameOf(i).compare(name);
            return n < 0 || (n == 0 && TableOf(i) < table);
        };
        const auto first = std::partition_point(byNameOnTable.cbegin(), byNameOnTable.cend(), Before);
        auto last = first;
        while (last != byNameOnTable.cend() && NameOf(*last) == name && TableOf(*last) == table)
            ++last;
        return {first, last};
    };
    // The places of every index whose name begins with prefix, in the order
    // of their names.
    const auto WithPrefix = [&](const std::string& prefix) -> Places {
        const auto first = std::lower_bound(byName.cbegin(), byName.cend(), prefix,
                                            [&](std::size_t i, const std::string& n) { return NameOf(i) < n; });
        auto last = first;
        while (last != byName.cend() && NameOf(*last).compare(0, prefix.size(), prefix) == 0)
            ++last;
        return {first, last};
    };
    m_plan.indexCopies.assign(found.size(), {});
    for (std::size_t b = 0; b < found.size(); ++b) {
        std::set<std::size_t> carried;
        const auto Carry = [&](std::size_t i) {
            if (all[i].batch != b)
                carried.insert(i);
        };
        // What the rules read to name an index of `name` on `table` that
        // stands at `place` (the number of the script's indexes before it).
        const auto Reads = [&](const std::string& name, const std::string& table, std::size_t place) {
            const Places ofName = OfName(name);
            if (ofName.first == ofName.second || all[*ofName.first].index->ordinal >= place)
                return;
            Carry(*ofName.first);
            for (auto at = OfNameOnTable(name, table); at.first != at.second; ++at.first) {
                if (all[*at.first].index->ordinal >= place)
                    break;
                Carry(*at.first);
            }
            const std::string made = table + "_" + name;
            for (auto at = WithPrefix(made); at.first != at.second; ++at.first) {
                const std::string rest = NameOf(*at.first).substr(made.size());
                if (rest.empty() || (rest.size() > 1 && rest[0] == '_' && rest.find_first_not_of("0123456789", 1) == std::string::npos))
                    Carry(*at.first);
            }
        };
        for (const Found::Index& index : found[b].indexes)
            Reads(index.loose, index.table, index.ordinal);
        // The unique index of a key on a prefix is named T_pkey_prefix or
        // T_<its first column>_key, or the first of those with _2, _3, ...
        // that no index of the script holds.
        std::sort(found[b].keyTables.begin(), found[b].keyTables.end());
        found[b].keyTables.erase(std::unique(found[b].keyTables.begin(), found[b].keyTables.end()), found[b].keyTables.end());
        for (const std::string& table : found[b].keyTables) {
            const std::string from = table + "_";
            for (auto at = WithPrefix(from); at.first != at.second; ++at.first) {
                std::string base = NameOf(*at.first);
                const std::size_t under = base.rfind('_');
                if (under != std::string::npos && under + 1 < base.size() &&
                    base.find_first_not_of("0123456789", under + 1) == std::string::npos)
                    base.erase(under);
                const bool key = base.size() >= from.size() + 4 && base.compare(base.size() - 4, 4, "_key") == 0;
                if (key || base == from + "pkey_prefix")
                    Carry(*at.first);
            }
        }
        for (const Found::Drop& drop : found[b].drops) {
            // The last index of its name on its table before it, named as
            // the rules name that index.
            std::size_t last = static_cast<std::size_t>(-1);
            for (auto at = OfNameOnTable(drop.loose, drop.table); at.first != at.second; ++at.first) {
                if (all[*at.first].index->ordinal >= drop.before)
                    break;
                Carry(*at.first);
                last = *at.first;
            }
            if (last != static_cast<std::size_t>(-1))
                Reads(drop.loose, drop.table, all[last].index->ordinal);
        }
        // A copy weighs some hundred bytes beside its names.
        std::size_t bytes = 0;
        for (const std::size_t i : carried) {
            const Found::Index& index = *all[i].index;
            // One whose table the walk did not read has no copy to give.
            if (index.table.empty()) {
                m_why = "an index the rules name another by is not read whole";
                return false;
            }
            bytes += 128 + index.loose.size() + index.table.size();
            m_plan.indexCopies[b].push_back(index.ordinal);
            if (all[i].batch < b) {
                std::size_t& last = m_plan.indexEarlier[index.ordinal];
                last = std::max(last, b);
            } else if (index.copy.empty()) {
                // A later index the walk kept no copy of (a name it did not
                // read as one an earlier index makes).
                m_why = "an index the rules name another by is not read whole";
                return false;
            } else {
                m_plan.indexCopy.emplace(index.ordinal, index.copy);
            }
        }
        if (bytes > m_carriedBytes) {
            m_why = "a batch names too many indexes of other batches";
            m_carriesTooMuch = true;
            return false;
        }
    }
    for (Found& f : found)
        for (Found::Index& index : f.indexes)
            std::string().swap(index.copy);
    return true;
}

bool Batcher::PlanOwn(const Vqe::TextPieces& tree, const std::vector<Found>& found, const std::vector<Own>& own)
{
    m_plan.copies.assign(found.size(), {});
    return CarryOwn(found, own) && GatherAhead(tree);
}

// The rules of PostgreSQL into itself place a script's objects by the
// schemas it creates: the names of its CREATE SCHEMAs joined by blanks, in
// which a name a statement gives is looked for whole between blanks (a
// qualifier, a search_path's or a GRANT's schema, in lower case and without
// blanks and quotes, or a name as written). Such a name is a piece of the
// statement's text squeezed as Found::squeezed holds it, so a plain
// schema's name (no blank or quote in it) that is no piece of a batch's
// squeezed text is not what any of its names gives, and the batch need not
// carry its CREATE SCHEMA: the names it looks for are found between blanks
// in the carried ones where they are in the whole script's. Every other
// schema is carried, and every schema by a batch that holds a name with a
// blank (which the rules might find across two names). A tenant's schema
// each, some thousands of them, carried in every batch sent a pg_dump
// whole.
static std::vector<std::vector<std::size_t>> SchemasTheBatchesGive(const std::vector<Batcher::Found>& found,
                                                           const std::vector<Batcher::Own>& own)
{
    std::vector<std::vector<std::size_t>> given(found.size());
    std::vector<std::size_t> every;
    // The plain schemas by their names' lengths and a hash of them.
    constexpr std::uint64_t base = 1000003;
    std::map<std::size_t, std::unordered_map<std::uint64_t, std::vector<std::size_t>>> byLength;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (!own[i].schema)
            continue;
        every.push_back(i);
        if (!own[i].plainSchema)
            continue;
        std::uint64_t hash = 0;
        for (const char c : own[i].schemaName)
            hash = hash * base + static_cast<unsigned char>(c);
        byLength[own[i].schemaName.size()][hash].push_back(i);
    }
    // Many lengths would make the search long: each batch carries every
    // schema then, as before.
    const bool search = byLength.size() <= 64;
    for (std::size_t b = 0; b < found.size(); ++b) {
        const std::string& text = found[b].squeezed;
        std::set<std::size_t> taken;
        for (const std::size_t i : every)
            if (!search || found[b].spacedName || !own[i].plainSchema)
                taken.insert(i);
        if (search && !found[b].spacedName)
            for (const auto& [length, names] : byLength) {
                if (text.size() < length)
                    break;
                std::uint64_t power = 1, hash = 0;
                for (std::size_t k = 0; k < length; ++k) {
                    power = k + 1 < length ? power * base : power;
                    hash = hash * base + static_cast<unsigned char>(text[k]);
                }
                for (std::size_t at = 0;; ++at) {
                    auto hit = names.find(hash);
                    if (hit != names.end())
                        for (const std::size_t i : hit->second)
                            if (text.compare(at, length, own[i].schemaName) == 0)
                                taken.insert(i);
                    if (at + length >= text.size())
                        break;
                    hash = (hash - static_cast<unsigned char>(text[at]) * power) * base +
                           static_cast<unsigned char>(text[at + length]);
                }
            }
        given[b].assign(taken.begin(), taken.end());
    }
    return given;
}

bool Batcher::CarryOwn(const std::vector<Found>& found, const std::vector<Own>& own)
{
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> byKey;
    for (std::size_t i = 0; i < own.size(); ++i)
        for (const std::uint64_t key : own[i].keys)
            byKey[key].push_back(i);
    const std::vector<std::vector<std::size_t>> schemas = SchemasTheBatchesGive(found, own);
    m_plan.copies.resize(found.size());
    for (std::size_t b = 0; b < found.size(); ++b) {
        // Each routine whose CREATE may give a name this batch calls, and
        // every schema, created in another batch, in the script's order.
        std::set<std::size_t> taken;
        for (const std::uint64_t called : found[b].calls) {
            auto hit = byKey.find(called);
            if (hit != byKey.end())
                for (const std::size_t i : hit->second)
                    if (own[i].batch != b)
                        taken.insert(i);
        }
        for (const std::size_t i : schemas[b])
            if (own[i].batch != b)
                taken.insert(i);
        std::size_t carried = 0;
        auto& copies = m_plan.copies[b];
        const std::size_t named = copies.size();
        for (const std::size_t i : taken) {
            carried += own[i].bytes;
            for (const std::size_t item : {own[i].gap, own[i].item}) {
                if (item == static_cast<std::size_t>(-1))
                    continue;
                copies.emplace_back(item, own[i].batch);
                // The root's leading blanks stay to the end of the run.
                if (item == kLeadItem)
                    continue;
                if (own[i].batch < b) {
                    auto& until = m_plan.keepUntil[item];
                    until = std::max(until, b);
                } else {
                    m_plan.ahead.emplace(item, std::string());
                    auto& until = m_plan.aheadUntil[item];
                    until = std::max(until, b);
                }
            }
        }
        if (carried > m_carriedBytes) {
            m_why = "a batch looks up too many routines and schemas of other batches";
            m_carriesTooMuch = true;
            return false;
        }
        // Beside the named statements, each copy once, all in the order
        // of the script (a routine's blanks just before it).
        if (named != 0 && copies.size() > named) {
            std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
                return (a.first == kLeadItem) != (b.first == kLeadItem) ? a.first == kLeadItem : a < b;
            });
            copies.erase(std::unique(copies.begin(), copies.end()), copies.end());
        }
    }
    return true;
}

// The statements an earlier batch carries of later ones, from a walk of
// their own.
bool Batcher::GatherAhead(const Vqe::TextPieces& tree)
{
    if (m_plan.ahead.empty())
        return true;
    Walker walker(m_batchBytes, m_lookups, &m_plan, Pass::Gather);
    walker.aheadShelf = &m_aheadShelf;
    walker.copiesWhole = m_copiesWhole;
    if (!Walk(tree, walker, [] { return true; })) {
        m_why = walker.why.empty() ? "the tree text is not well formed" : walker.why;
        return false;
    }
    for (auto& [item, xml] : m_plan.ahead) {
        auto got = walker.gathered.find(item);
        if (got == walker.gathered.end()) {
            m_why = "a statement looked up was not found again";
            return false;
        }
        xml = std::move(got->second);
    }
    return true;
}

bool Batcher::PlanNamed(const std::vector<Found>& found, const std::vector<Named>& named,
                        const std::unordered_map<std::uint64_t, std::vector<std::size_t>>& byKey)
{
    m_plan.copies.assign(found.size(), {});
    for (std::size_t b = 0; b < found.size(); ++b) {
        // Every name the batch holds, then every name the rules read on
        // from a statement it carries.
        std::unordered_set<std::uint64_t> seen(found[b].words.begin(), found[b].words.end());
        std::vector<std::uint64_t> todo(found[b].words.begin(), found[b].words.end());
        std::set<std::size_t> taken;
        while (!todo.empty()) {
            const std::uint64_t word = todo.back();
            todo.pop_back();
            auto hit = byKey.find(word);
            if (hit == byKey.end())
                continue;
            for (const std::size_t i : hit->second) {
                if (named[i].batch == b || !taken.insert(i).second)
                    continue;
                for (const std::uint64_t link : named[i].links)
                    if (seen.insert(link).second)
                        todo.push_back(link);
            }
        }
        // A DROP SEQUENCE reads the next CREATE SEQUENCE of the script,
        // which for its last one may stand in a later batch.
        if (m_lookups.nextSequence && found[b].dropsSequence)
            for (std::size_t i = 0; i < named.size(); ++i)
                if (named[i].sequence && named[i].batch > b) {
                    taken.insert(i);
                    break;
                }
        std::size_t carried = 0;
        for (const std::size_t i : taken) {
            carried += named[i].bytes;
            m_plan.copies[b].emplace_back(named[i].item, named[i].batch);
            if (named[i].batch < b) {
                auto& until = m_plan.keepUntil[named[i].item];
                until = std::max(until, b);
            } else {
                m_plan.ahead.emplace(named[i].item, std::string());
                auto& until = m_plan.aheadUntil[named[i].item];
                until = std::max(until, b);
            }
        }
        if (carried > m_carriedBytes) {
            m_why = "a batch looks up too many statements of other batches";
            m_carriesTooMuch = true;
            return false;
        }
    }
    return true;
}


bool Batcher::Run(const std::string& tree, const Each& each)
{
    // The tree's text escapes the script's, so no text of it poses as the
    // mark, which stands after the list.
    const std::size_t list = tree.rfind("</script_statements>");
    if (list != std::string::npos && tree.find(kFileMark, list) != std::string::npos)
        m_fileMark = true;
    return Run(Vqe::PiecesOfText(tree), each);
}

bool Batcher::Run(const Vqe::TextPieces& tree, const Each& each)
{
    Walker walker(m_batchBytes, m_lookups, &m_plan, Pass::Run);
    walker.aheadShelf = &m_aheadShelf;
    walker.copiesWhole = m_copiesWhole;
    walker.fileMark = m_fileMark;
    // The plan is run once: the copies for earlier batches go with the walk.
    walker.TakeAhead(m_plan.ahead, m_plan.aheadUntil);
    std::size_t given = 0;
    bool stopped = false;
    const auto drain = [&] {
        while (!walker.ready.empty() && !stopped) {
            const std::string doc = std::move(walker.ready.front());
            walker.ready.pop_front();
            const bool first = given == 0;
            ++given;
            if (!each(doc, first, given == m_batches))
                stopped = true;
        }
        return !stopped;
    };
    const bool ok = Walk(tree, walker, drain);
    return ok && !stopped && given == m_batches;
}

namespace {

struct Splitter {
    TextParts* parts = nullptr;
    int depth = 0;
    int where = 0;  // 0 before the list, 1 in it, 2 after it
    bool sawList = false;
    // The report reads more of a tree than its marks: the text of each
    // statement written back for manual work, and how many notes stand
    // where a statement was dropped. The depth of the flagged statement
    // whose text is being kept (0: none); the start of the text after a
    // start tag with attributes, as long as a note's opening.
    int flaggedDepth = 0;
    bool opened = false;
    std::string opening;
};

// The openings of the notes that stand where the rules dropped a
// statement, which the report counts.
constexpr const char* kDroppedNotes[] = {
    "-- Session statement of the source dropped: ",
    "-- Statement of the source dropped: ",
    "-- Privilege statement of the source dropped ",
};

std::size_t LongestNote()
{
    std::size_t longest = 0;
    for (const char* note : kDroppedNotes)
        longest = std::max(longest, std::strlen(note));
    return longest;
}

// A note's opening after a start tag is kept as one of its own, as the
// report finds it in a whole tree (the text straight after an attribute).
void SettleOpening(Splitter& s)
{
    if (s.opened)
        for (const char* note : kDroppedNotes)
            if (s.opening.compare(0, std::strlen(note), note) == 0) {
                s.parts->marks += "<dropped_note type=\"TOKEN\">";
                s.parts->marks += note;
                s.parts->marks += "</dropped_note>";
                break;
            }
    s.opened = false;
    s.opening.clear();
}

// A mark the rules leave (a statement flagged, a type kept) is an element
// of a name in small letters with the line of its statement, and with the
// name of the column or table it is about where it says one (its
// "object"); the tokens,
// which carry their lines too, are named in capitals. A name of another
// element that carries a line is kept as well: marks are kept whole, never
// lost.
bool KeepMark(std::string& marks, const xmlChar* local, int attributeCount, const xmlChar** attributes)
{
    for (const xmlChar* c = local; *c; ++c)
        if (*c >= 'A' && *c <= 'Z')
            return false;
    // A stored program of a script of the target's own family, carried as
    // the script wrote it (no line: it is no statement flagged): the
    // report counts it by its mark, which a whole tree holds, so that a
    // script converted in batches counts it as converted too.
    if (std::strcmp(reinterpret_cast<const char*>(local), "unconverted_statement") == 0)
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** a = attributes + 5 * i;
            if (a[1] || std::strcmp(reinterpret_cast<const char*>(a[0]), "carried") != 0)
                continue;
            marks += "<unconverted_statement carried=\"";
            for (const xmlChar* v = a[3]; v < a[4]; ++v)
                if (*v != '"' && *v != '<' && *v != '&')
                    marks += static_cast<char>(*v);
            marks += "\"/>";
            return false;
        }
    const xmlChar** line = nullptr;
    const xmlChar** object = nullptr;
    for (int i = 0; i < attributeCount; ++i) {
        const xmlChar** a = attributes + 5 * i;
        if (a[1])
            continue;
        if (std::strcmp(reinterpret_cast<const char*>(a[0]), "line") == 0)
            line = a;
        else if (std::strcmp(reinterpret_cast<const char*>(a[0]), "object") == 0)
            object = a;
    }
    if (!line)
        return false;
    const auto append = [&marks](const char* attribute, const xmlChar** a) {
        marks += ' ';
        marks += attribute;
        marks += "=\"";
        // Without entity substitution libxml2 hands an attribute's "&" on
        // as "&#38;".
        for (const xmlChar* v = a[3]; v < a[4]; ++v) {
            if (*v == '&' && a[4] - v >= 5 && std::memcmp(v, "&#38;", 5) == 0) {
                marks += "&amp;";
                v += 4;
                continue;
            }
            switch (*v) {
            case '&': marks += "&amp;"; break;
            case '<': marks += "&lt;"; break;
            case '"': marks += "&quot;"; break;
            // A line break or tab of a name stays one when the marks are
            // read as XML again.
            case '\n': marks += "&#10;"; break;
            case '\r': marks += "&#13;"; break;
            case '\t': marks += "&#9;"; break;
            default: marks += static_cast<char>(*v);
            }
        }
        marks += '"';
    };
    marks += '<';
    marks += reinterpret_cast<const char*>(local);
    append("line", line);
    if (object)
        append("object", object);
    marks += "/>";
    return true;
}

void SplitStart(void* ctx, const xmlChar* local, const xmlChar*, const xmlChar*, int, const xmlChar**,
                int attributeCount, int, const xmlChar** attributes)
{
    auto* s = static_cast<Splitter*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    SettleOpening(*s);
    if (KeepMark(s->parts->marks, local, attributeCount, attributes) && !s->flaggedDepth &&
        std::strcmp(reinterpret_cast<const char*>(local), "unconverted_statement") == 0) {
        // Its text follows the mark, up to its end.
        s->parts->marks.resize(s->parts->marks.size() - 2);
        s->parts->marks += '>';
        s->flaggedDepth = s->depth + 1;
    }
    s->opened = attributeCount > 0;
    if (++s->depth == 2 && !s->sawList && std::strcmp(reinterpret_cast<const char*>(local), "script_statements") == 0) {
        s->sawList = true;
        s->where = 1;
    }
}
void SplitEnd(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* s = static_cast<Splitter*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    SettleOpening(*s);
    if (s->flaggedDepth && s->flaggedDepth == s->depth) {
        s->parts->marks += "</unconverted_statement>";
        s->flaggedDepth = 0;
    }
    if (s->depth-- == 2 && s->where == 1)
        s->where = 2;
}
void SplitCharacters(void* ctx, const xmlChar* text, int length)
{
    auto* s = static_cast<Splitter*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    std::string& into = s->where == 0 ? s->parts->before : s->where == 1 ? s->parts->list : s->parts->after;
    into.append(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
    if (s->flaggedDepth)
        EscapeInto(s->parts->marks, reinterpret_cast<const char*>(text), static_cast<std::size_t>(length), false);
    if (s->opened) {
        static const std::size_t longest = LongestNote();
        s->opening.append(reinterpret_cast<const char*>(text),
                          std::min(static_cast<std::size_t>(length), longest - std::min(longest, s->opening.size())));
        if (s->opening.size() >= longest)
            SettleOpening(*s);
    }
}

} // namespace

bool HoldsCopyPiece(const std::string& document)
{
    // Text escapes its "<" and ">": these stand in tags alone.
    return document.find("<copy_statement cut=\"before\">") != std::string::npos ||
           document.find(" cut=\"after\">") != std::string::npos;
}

bool CopyHeadCuts(const std::string& head, bool encoding, bool& csv, std::string* later)
{
    csv = false;
    if (later)
        *later = head;
    // The head's words: a word in capitals, a standard string's value
    // (marked by a leading quote), or one of "(", ")", ",", ";"; and where
    // each begins in the head.
    std::vector<std::string> words;
    std::vector<std::size_t> starts;
    if (head.size() < 5 || !Vqe::AsciiSameNoCase(head.substr(0, 5), "stdin"))
        return false;
    std::size_t at = 5;
    for (;;) {
        while (at < head.size() && (head[at] == ' ' || head[at] == '\t' || head[at] == '\n'))
            ++at;
        if (at >= head.size())
            return false;
        const char c = head[at];
        if (c == ';') {
            // Nothing but the line break after the ";": text there is a
            // statement psql runs after the rows, or a comment.
            if (head.compare(at, std::string::npos, ";\n") != 0)
                return false;
            break;
        }
        starts.push_back(at);
        if (c == '(' || c == ')' || c == ',') {
            words.emplace_back(1, c);
            ++at;
        } else if (c == '\'') {
            std::string value = "'";
            for (++at;; ++at) {
                if (at >= head.size())
                    return false;
                if (head[at] == '\'') {
                    if (at + 1 < head.size() && head[at + 1] == '\'') {
                        value += '\'';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                value += head[at];
            }
            words.push_back(std::move(value));
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string word;
            while (at < head.size() && (std::isalnum(static_cast<unsigned char>(head[at])) || head[at] == '_'))
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(head[at++])));
            // An escape string (E'\t') or a Unicode one (U&'...').
            if (at < head.size() && (head[at] == '\'' || head[at] == '&'))
                return false;
            words.push_back(std::move(word));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::string word;
            while (at < head.size() && std::isdigit(static_cast<unsigned char>(head[at])))
                word += head[at++];
            words.push_back(std::move(word));
        } else {
            // A quoted name, a dollar quote, a comment, a carriage return.
            return false;
        }
    }
    const auto isString = [](const std::string& w) { return !w.empty() && w[0] == '\''; };
    std::map<std::string, std::string> given;
    const auto give = [&given](const std::string& name, const std::string& value) {
        return given.emplace(name, value).second;
    };
    // A header row: where the head gives one, the head of each piece
    // after the first is the same without it (the text from `from` up to
    // `to` left out), so that only the first piece's first row is read as
    // the header.
    std::size_t from = std::string::npos, to = 0;
    const auto end = [&](std::size_t w) { return w + 1 < starts.size() ? starts[w + 1] : head.rfind(';'); };
    std::size_t i = 0;
    if (i < words.size() && words[i] == "WITH")
        ++i;
    if (i < words.size() && words[i] == "(") {
        // The bracketed list: NAME [VALUE], apart by commas.
        const std::size_t open = i;
        std::size_t items = 0;
        for (++i;;) {
            if (i >= words.size() || isString(words[i]))
                return false;
            const std::size_t first = i;
            const std::string name = words[i++];
            std::string value;
            if (i < words.size() && words[i] != "," && words[i] != ")")
                value = words[i++];
            ++items;
            if (name == "HEADER") {
                // A boolean the server takes (MATCH compares the row with
                // the columns, which a piece's row is not).
                std::string truth = isString(value) ? value.substr(1) : value;
                for (char& ch : truth)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                if (truth.empty() || truth == "TRUE" || truth == "ON" || truth == "1") {
                    // The item and the comma before it, or else the one
                    // after it.
                    from = first > open + 1 ? starts[first - 1] : starts[first];
                    to = first > open + 1 ? starts[i] : i < words.size() && words[i] == "," ? end(i) : starts[i];
                } else if (truth != "FALSE" && truth != "OFF" && truth != "0") {
                    return false;
                }
            } else if (name == "FORMAT") {
                if (value != "CSV" && value != "TEXT" && value != "'csv" && value != "'text")
                    return false;
                value = value == "CSV" || value == "'csv" ? "csv" : "text";
            } else if (name == "DELIMITER" || name == "NULL" || name == "ENCODING") {
                if (!isString(value) || (name == "ENCODING" && !encoding))
                    return false;
            } else if (name == "FREEZE") {
                if (!value.empty() && value != "TRUE" && value != "FALSE" && value != "ON" && value != "OFF" &&
                    value != "1" && value != "0")
                    return false;
            } else {
                return false;
            }
            if (!give(name, value))
                return false;
            if (i >= words.size())
                return false;
            if (words[i] == ")") {
                ++i;
                break;
            }
            if (words[i++] != ",")
                return false;
        }
        if (i != words.size())
            return false;
        // A list of the header alone: the head without the list.
        if (from != std::string::npos && items == 1) {
            from = starts[0];
            to = head.rfind(';');
        }
        csv = given.count("FORMAT") && given["FORMAT"] == "csv";
    } else {
        // The old words, in any order: DELIMITER [AS] 'd', NULL [AS] 'n',
        // CSV, HEADER, FREEZE, ENCODING 'e' (BINARY, QUOTE, ESCAPE and
        // FORCE keep the COPY whole).
        for (; i < words.size(); ++i) {
            const std::string& name = words[i];
            if (name == "DELIMITER" || name == "NULL") {
                if (i + 1 < words.size() && words[i + 1] == "AS")
                    ++i;
                if (i + 1 >= words.size() || !isString(words[i + 1]) || !give(name, words[i + 1]))
                    return false;
                ++i;
            } else if (name == "CSV") {
                if (!give(name, ""))
                    return false;
            } else if (name == "HEADER") {
                if (!give(name, ""))
                    return false;
                from = starts[i];
                to = end(i);
            } else if (name == "FREEZE") {
                if (!give(name, ""))
                    return false;
            } else if (name == "ENCODING") {
                if (!encoding || i + 1 >= words.size() || !isString(words[i + 1]) || !give(name, words[i + 1]))
                    return false;
                ++i;
            } else {
                return false;
            }
        }
        csv = given.count("CSV") > 0;
    }
    // The values the server takes (tried on PostgreSQL 15), and the rules
    // read alike: a delimiter of one character of ASCII that no NULL string
    // holds, not a line break, nor in the text form a backslash, a dot, a
    // small letter or a digit (a capital one the rules read as they read any
    // other), nor CSV's quote; a NULL string of no line break, nor CSV's
    // quote. Any other is refused, or flagged, by the whole COPY's head.
    const std::string delimiter = given.count("DELIMITER") ? given["DELIMITER"].substr(1) : csv ? "," : "\t";
    const std::string null = given.count("NULL") ? given["NULL"].substr(1) : csv ? "" : "\\N";
    if (delimiter.size() != 1)
        return false;
    const unsigned char d = static_cast<unsigned char>(delimiter[0]);
    if ((d != '\t' && (d < 0x20 || d > 0x7e)) || null.find(delimiter[0]) != std::string::npos ||
        null.find_first_of("\r\n") != std::string::npos)
        return false;
    if (!csv && (d == '\\' || d == '.' || std::islower(d) || std::isdigit(d)))
        return false;
    if (csv && (d == '"' || null.find('"') != std::string::npos))
        return false;
    // A header row of the text form, which servers before PostgreSQL 15
    // refuse: the first piece would be refused and the later ones, without
    // it, loaded.
    if (from != std::string::npos && !csv)
        return false;
    if (later && from != std::string::npos)
        later->erase(from, to - from);
    return true;
}

bool HoldsPicture(const std::string& text, std::uint32_t mask)
{
    for (std::size_t at = text.find("\xE2\x90"); at != std::string::npos && at + 2 < text.size();
         at = text.find("\xE2\x90", at + 1)) {
        const unsigned third = static_cast<unsigned char>(text[at + 2]);
        if (third >= 0x80 && third < 0xA0 && (mask >> (third - 0x80) & 1u))
            return true;
    }
    return false;
}

bool FlagsCopy(const std::string& marks)
{
    // The flags the rules give a COPY: options or rows no load reads, and
    // a table of a schema the run does not place (as the rules into the
    // MySQL family and into PostgreSQL say it).
    return marks.find(" object=\"a COPY whose ") != std::string::npos ||
           marks.find(" object=\"it names a table of a schema that the run does not place (") != std::string::npos ||
           marks.find(" object=\"it names a schema that the run does not place objects in (") != std::string::npos;
}

bool SplitText(const std::string& xml, TextParts& parts)
{
    parts = TextParts();
    Splitter splitter;
    splitter.parts = &parts;
    xmlSAXHandler sax{};
    sax.startElementNs = &SplitStart;
    sax.endElementNs = &SplitEnd;
    sax.characters = &SplitCharacters;
    sax.cdataBlock = &SplitCharacters;
    xmlParserCtxtPtr ctxt = OpenPushParser(sax, &splitter);
    if (!ctxt)
        return false;
    bool ok = xmlParseChunk(ctxt, xml.data(), static_cast<int>(xml.size()), 1) == 0 && ctxt->wellFormed;
    SettleOpening(splitter);
    xmlFreeParserCtxt(ctxt);
    return ok && splitter.sawList;
}

} // namespace scriptbatches
