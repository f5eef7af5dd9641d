// The SETs of SQL_MODE or search_path and the changes of database that a
// batch of a long script carries from the batches before it.
//
// The rules read, of all the session statements before a statement, only
// the one in force there: the last SET of the session's SQL_MODE (MySQL
// family into PostgreSQL), the last SET or RESET of search_path
// (PostgreSQL into the MySQL family), the last change of database (MySQL
// family into PostgreSQL). They also ask, for a name qualified by a
// database, whether the script uses that database anywhere, before or
// after: the plan answers that for a batch by one short element of each
// database the script uses or creates that a name of the script is
// qualified by and the batch names (the script's places), so a USE is
// carried here only while it is the change in force, as the other kinds
// are; carried until a USE of its own database, a dump of hundreds of
// databases (mariadb-dump --databases, --all-databases) carried one a
// database to its end. A batch that carried every earlier one carried, in a
// mariadb-dump, three statements for each trigger and routine before it
// (mariadb-dump sets sql_mode before each and sets it back after), which
// sent such a dump whole past a few dozen of them. A statement is carried
// now only until one after it, on a later line, sets the same thing for
// certain as the rules read it (for a database: any USE),
// or as long as a batch carries a statement of a line where it is in force
// (a CREATE TABLE of an earlier batch is read in the search_path or the
// database in force where it stands);
// a statement that only may set it (a user variable named like it, a mode
// made by a call, the client's \u) supersedes nothing, so a batch holds at
// least the statement the rules would find in the whole script.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace scriptbatches {

// What a session statement concerns, as the rules of a direction read it.
enum SessionKind : unsigned {
    kSessionMode = 1,      // the session's SQL_MODE
    kSessionPath = 2,      // search_path
    kSessionDatabase = 4,  // the database in use (USE, \u)
};

// The kinds of `kinds` that the statement's XML (a list item of the parse
// tree) sets for certain, as the rules read it; for a USE, the text of the
// database it names in `database`.
unsigned SetsForCertain(const std::string& xml, unsigned kinds, std::string& database);

// Adds the lines the elements of an XML text give to `lines`.
void LinesIn(const std::string& xml, std::vector<long>& lines);

class SessionsInForce {
public:
    // A session statement of `batch` that concerns `kinds`; its XML is
    // kept where `keep` (the pass that writes the batches).
    void Add(std::size_t batch, const std::string& xml, unsigned kinds, bool keep);
    // The statements batch `batch` carries, in the script's order: those
    // that may be in force at its start, and those that may be in force
    // at one of `lines` (sorted or not), the lines of the statements of
    // other batches it carries, which the rules read as at their place.
    void ForEachCarried(std::size_t batch, std::vector<long> lines, const std::function<void(const std::string&)>& each) const;
    // How many may be in force at its start, and their bytes.
    std::size_t Carried(std::size_t batch) const;
    std::size_t CarriedBytes(std::size_t batch) const;

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Entry {
        std::size_t from = 0;
        unsigned kinds = 0;
        // Per kind, the batch of the statement that supersedes it (the
        // batches up to that one still carry it: their statements before
        // it read this one), and its first line (a statement carried from
        // before it reads this one).
        std::size_t until[3] = {kNone, kNone, kNone};
        long untilLine[3] = {-1, -1, -1};
        long first = -1, last = -1;  // its lines, -1 where it holds none
        std::size_t bytes = 0;
        std::string database;
        std::string xml;
    };
    bool CarriedBy(const Entry& e, std::size_t batch) const;
    // Whether it may be in force at one of the sorted lines.
    static bool InForceAtOneOf(const Entry& e, const std::vector<long>& lines);
    std::vector<Entry> m_entries;
};

} // namespace scriptbatches
