// A long script's parse tree cut into documents of whole statements, so
// that the rule stages hold one batch's trees at a time instead of the
// whole script's (some hundreds of bytes a source byte each).
//
// The rules of MySQL and MariaDB into PostgreSQL look across the script in
// three ways, and each batch gets what they look up (Lookups says what the
// rules of each direction look up):
//  - an index name that an index before it in the script already took gets
//    its table's name in front, and a number where an index of the script
//    holds that name or the table's earlier indexes of the name took it; a
//    DROP INDEX ... ON takes the name its index got: a batch carries a copy
//    (its name and its table's) of each index of another batch that the
//    rules read for its own indexes and DROP INDEXes (the first of the
//    name, the same table's earlier ones, every index of a name made so),
//    the earlier ones in a look-up block before its statements and the
//    later ones in one after them;
//  - an INSERT's values are typed by its table's CREATE TABLE: a batch
//    carries a copy of the CREATE TABLE of each table that it fills and that
//    an earlier batch created (without its indexes, which would pose as
//    earlier index names);
//  - the foreign keys of every table are written after the script's last
//    statement of its list: each batch writes its own after its list, and
//    the converter puts every batch's list first and then their trailers.
// Into PostgreSQL, from the MySQL family and from SQLite, the rules look up
// whether the INSERT after a batch's last statement fills the same table (a
// run of INSERTs sets its identity once, after its last): the next batch's
// first statement travels with the batch before, in a block after its list.
// The rules of the MySQL family into PostgreSQL find a table a name gives no
// database by the USE or \u in force, else by the database a dump's header
// names ("Database: "): a batch carries the earlier USEs and \u commands and
// the first blanks that name a dump's database, as the family into itself
// does (below).
// The rules of SQLite look up, beside the CREATE TABLEs, the CREATE VIEW of
// a view a batch names (references are written as their declarations spell
// them); into the MySQL family the names of earlier
// foreign keys (a key's name repeated in the database gets its table's name
// in front) and the ALTER TABLEs of a table that a later batch adds its
// primary key by (it moves into the AUTO_INCREMENT column of the CREATE
// TABLE). The foreign keys are written after every list, as above.
// The rules of PostgreSQL into the MySQL family find statements by a name:
// a table's CREATE TABLE, a view's CREATE VIEW, a later ALTER TABLE's key,
// COMMENT ON, a sequence,
// the column defaults and ALTER COLUMNs whose nextval() names it, its OWNED
// BY, an enumerated type, a domain, the parents of a child table. A batch
// carries a copy of each such statement of another batch for every name it
// holds, and again for the names such a copy holds where the rules read on
// from it (its table, its parents, its types): the copies of earlier
// statements in the block before its list, those of later ones in a block
// after it, so that a look-up finds its nodes in the order of the whole
// script; and the first CREATE SEQUENCE after a batch that drops one (the
// rules read the next one in document order). These names are compared
// loosely too (without double quotes, in lower case, as hashes; a dotted
// text also from after each dot). The copies a batch will carry of earlier
// batches' statements count toward its size, so that a run of short
// statements that each name a long one (a dump's triggers after every
// table) is cut into batches of their own; and a batch ends before the
// blanks ahead of a statement, which hold the first words of one the
// grammar does not know.
// The rules of the MySQL family into itself write each statement as the
// source has it, and look up where the script places its objects: a batch
// carries one CREATE DATABASE and one USE of each name the whole script
// creates or uses (whether it keeps two or more databases apart, whether a
// program's qualifier is one of the script's places), the name of each
// table or view the script creates that one of its names gives with a
// database (it is placed as the script's own, not flagged as another
// database's), and the first blanks that name a dump's database
// ("Database: "). There a batch ends before the blanks ahead of a
// statement, which the rules read with it (the opening of a versioned
// comment, the words before a statement the grammar does not know), and a
// routine, a trigger or any statement may begin a batch.
// The rules of PostgreSQL into itself write each statement as the source
// has it, and read two things over the whole script: the routines it
// creates (a call of one is flagged), whose CREATE is a statement the
// grammar does not know with its first words in the blanks before it, and
// the schemas it creates (one of the run's places). A batch carries a copy
// of each such CREATE of a routine of another batch whose words hold a
// name one of its calls gives (with those blanks), and of each CREATE
// SCHEMA of another batch whose name its text may give (see CarryOwn); it
// ends before the blanks ahead of a statement.
// The converter's mark of a file of SQL (an empty script_file after the
// list), by which the rules tell a file's statements from a database's
// objects, stands in every batch.
// The Direction stage drops the look-up block. A batch ends only before a
// statement that follows whitespace, so that the sibling a rule reads
// beside a statement is the same as in the whole script.
//
// A table created twice has its columns counted over every CREATE of it:
// where the rules look the tables a batch names up, a batch that names
// such a table carries a copy of each of its CREATEs of other batches, the
// earlier ones ahead of its list and the later ones behind it, so that a
// look-up finds them in the order of the whole script.
// Into the MySQL family a COPY's rows become one INSERT each, whose trees
// are some hundreds of times the rows' text: a long COPY of pg_dump's own
// form (no options, its rows lines of the text form) is cut into pieces
// of a few rows (some 512 bytes), each a COPY of the same head that may begin a
// batch (which then carries its table's CREATE TABLE as for any COPY). A
// piece's end is marked as a cut (the rules write what follows a COPY's
// rows after its last piece alone) and each piece after the first is
// marked as one. A COPY whose rows a piece would read otherwise than the
// whole (a carriage return, an end of the data or an escape of the zero
// byte in a row, which the rules read across the rows) stays whole.
// A script is converted whole where a batch cannot be given what the whole
// script would give: a batch that would carry more
// than a limit of other batches' statements (where batches as small as the
// converter cuts them would still carry more), or a tree of another
// shape than the statement list of the grammars
// (names are compared loosely, so that a look-up block holds more than the
// rules find there, never less).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "encoding/PackedText.h"
#include "encoding/ShortTextShelf.h"

namespace scriptbatches {

// The converter's mark of a file of SQL, an empty element after the list.
inline constexpr const char* kFileMark = "<script_file/>";
// The element of a batch's document that holds the statements of other
// batches it carries (the rules drop it): no statement of the batch's own.
inline constexpr const char* kLookupBlock = "batch_lookups";

// What the rules of one direction look up across a script beyond the CREATE
// TABLEs of the tables a batch names, and so what each of its batches is
// given.
struct Lookups {
    bool earlierIndexNames = false;       // an index is named within its schema, by the script's others
    bool modeSettings = false;            // the earlier SETs of SQL_MODE
    bool pathSettings = false;            // the earlier SETs of search_path
    bool databaseChanges = false;         // the earlier USEs and the client's \u
    // The first blanks of the list or the root that name a dump's database
    // ("Database: "), by which a name that no USE places is placed: every
    // other batch carries them.
    bool dumpHeader = false;
    bool views = false;                   // the CREATE VIEW of each view a batch names, as a table's
    bool earlierForeignKeyNames = false;  // a foreign key is named within its database
    bool laterAlters = false;             // the later ALTER TABLEs of a table the batch creates
    bool nextInsert = false;              // the INSERT that follows the batch's last statement
    bool filledTables = true;             // the CREATE TABLEs of the tables a batch names, without indexes
    bool namedStatements = false;         // the statements found by a name, and on from them
    bool nextSequence = false;            // the first CREATE SEQUENCE after a batch's DROP SEQUENCE
    // A foreign key name given by an ALTER TABLE: the rules look such names
    // up over the whole script where they name a key a CREATE TABLE holds,
    // which they move after the tables (it does not take one given so). A
    // batch whose CREATE TABLEs name a constraint carries a copy of each
    // such ALTER TABLE of another batch that those look-ups may find (of a
    // table it creates, of a name it gives, of a name that begins with a
    // table's it creates and "_", as the rules make one), those before it
    // ahead of its list and those after it behind, as the whole script
    // holds them.
    bool alteredForeignKeys = false;
    // A function or aggregate the script creates: the rules look its calls
    // up over the whole script, and its CREATE is a statement the grammar
    // does not know (its words start in the blanks before it). A batch
    // carries a copy of each such CREATE of another batch whose words hold
    // a name the batch calls, with the blanks before it (as
    // ownRoutinesAndSchemas below); a script in which a name one batch
    // calls is a word of another batch's text that no carried copy holds
    // (a CREATE the walk does not read as one) is converted whole.
    bool routinesWhole = false;
    // Where the rules of the MySQL family into itself place a script's
    // objects: every database the script creates and every one a USE
    // names (the whole script's, one of each name), the CREATE TABLE or
    // VIEW of each name a batch names with a database (only its name), and
    // the first blanks of the list or the root that name a dump's
    // database ("Database: "), each as the rules look it up.
    bool scriptPlaces = false;
    // A batch ends before the blanks ahead of a statement, which the rules
    // read with it (the opening of a versioned comment, the words of a
    // statement the grammar does not know), not after them.
    bool batchBeforeBlanks = false;
    // A long INSERT may be cut into INSERTs of the same head: where the
    // rules write a statement as the source has it, it stays one.
    bool cutsLongInserts = true;
    // The rules of PostgreSQL into itself read, over the whole script, the
    // names of the routines it creates (each a statement the grammar does
    // not know, whose first words lie in the blanks before it) and flag a
    // call of one; and the schemas it creates (a search_path or a name in
    // another one is flagged). A batch carries a copy of each such CREATE
    // of another batch whose words hold a name the batch calls (with the
    // blanks before it), and of each CREATE SCHEMA of another batch whose
    // name its text may give.
    bool ownRoutinesAndSchemas = false;
    // The routines' copies of ownRoutinesAndSchemas alone, beside the named
    // statements (the schemas a script creates are no look-up there).
    bool ownRoutines = false;
    // A COPY's rows are cut into pieces, each a COPY of the same head
    // (see Batcher): into the MySQL family the rules turn each into
    // INSERTs of its own rows; into PostgreSQL each is written as a COPY
    // of its own, which the server loads into the table as it loads the
    // whole one.
    bool cutsCopies = false;
    // The rows' tree text a piece of a COPY gathers before it may end, and
    // the weight of a row's text toward a batch (its text counts this many
    // times): a row that becomes an INSERT takes some hundred times its
    // text in the rules' stages, one written as the source has it no more
    // than any other statement of that text.
    std::size_t copyPieceBytes = 512;
    std::size_t copyRowWeight = 160;
    // Whether the rules let a COPY's ENCODING option stand (into
    // PostgreSQL, whose server reads it); elsewhere they flag the COPY, by
    // its whole count of rows, and it is not cut.
    bool copyEncodingRead = false;
};

// The look-ups of the direction from a source to a target DBMS (their
// VQDB_DB_ types; SQLite is the unknown DBMS) whose long scripts convert in
// batches; null for one converted whole.
const Lookups* LookupsOf(std::int64_t sourceType, std::int64_t targetType);

class Batcher {
public:
    // batchBytes: the tree text a batch gathers before it may end;
    // carriedBytes: the most tree text of other batches' statements a
    // batch may carry (more converts the script whole).
    Batcher(std::size_t batchBytes, const Lookups& lookups, std::size_t carriedBytes)
        : m_batchBytes(batchBytes), m_carriedBytes(carriedBytes), m_lookups(lookups)
    {
    }

    // The first pass over the tree text: whether it is converted in
    // batches (two or more); Why() says why not.
    // The tree comes in pieces (a packed tree unpacked as it is read).
    bool Plan(const Vqe::TextPieces& tree);
    bool Plan(const std::string& tree) { return Plan(Vqe::PiecesOfText(tree)); }
    std::size_t Batches() const { return m_batches; }
    const std::string& Why() const { return m_why; }
    // The script lines (from 1) on which two or more of the script's
    // statements begin (a long INSERT cut into parts; statements written
    // on one line), by the first token of each as the planning walk read
    // them: a batch may hold only one of them, where the whole script's
    // tree shows they share a line.
    const std::set<long>& SharedLines() const { return m_sharedLines; }
    // Whether the plan failed for a batch that would carry more than the
    // limit of other batches' statements: smaller batches name fewer
    // others, and may each carry what they need.
    bool CarriesTooMuch() const { return m_carriesTooMuch; }

    // The second pass: each batch's document in order, with whether it is
    // the first and the last; stops at the first false. False when the
    // walk failed or was stopped.
    using Each = std::function<bool(const std::string& document, bool first, bool last)>;
    // Each batch carries the file's mark where the tree text holds it after
    // its list, or where MarkFile() said so (a packed tree holds none).
    bool Run(const Vqe::TextPieces& tree, const Each& each);
    bool Run(const std::string& tree, const Each& each);
    void MarkFile() { m_fileMark = true; }

    // What the walk of one batch found, and what the plan keeps of them
    // (public for the walker only).
    struct Found {
        std::vector<std::string> creates;  // loose table names
        std::vector<bool> createsView;     // per name of creates: by a CREATE VIEW
        std::vector<std::size_t> createsSpelling;  // per name of creates: a hash of it as written
        std::set<std::string> refs;        // loose texts of every name (the batch at hand)
        std::vector<std::uint64_t> refKeys;  // the plan's: their keys, once each
        struct Index {
            std::string loose, raw, xml;
            std::string table;  // loose, as the rules name the index's table
            // Where the rules name indexes: its CREATE INDEX IF NOT EXISTS,
            // its place among the script's indexes, and (first pass) the
            // copy an earlier batch may carry of it.
            bool ifNotExists = false;
            std::size_t ordinal = 0;
            std::string copy;
        };
        std::vector<Index> indexes;
        // A DROP INDEX ... ON: the index's name and its table (loose), and
        // how many of the script's indexes stand before it.
        struct Drop {
            std::string loose, table;
            std::size_t before = 0;
        };
        std::vector<Drop> drops;
        // The tables (loose) of its PRIMARY KEYs and UNIQUE keys.
        std::vector<std::string> keyTables;
        // Where the rules look up the foreign key names ALTER TABLEs give:
        // every name a constraint of its CREATE TABLEs gives (Unquoted).
        std::vector<std::string> constraintNames;
        std::vector<Index> foreignKeys;  // the names of foreign keys
        std::vector<std::uint64_t> words;  // every token and value it holds, hashed
        bool dropsSequence = false;
        // Where the rules look routines up: whether its text that the rules
        // read routines from creates one (and that any text of it seems
        // to), the words of that text and the names it calls, hashed.
        bool createsRoutine = false, mentionsRoutine = false;
        std::vector<std::uint64_t> routineWords, calls;
        std::string routineText;
        // Where the rules read the schemas a script creates: the text of
        // its statements and blanks in lower case without blanks and
        // quotes (a name the rules compare with those schemas is a piece
        // of it), and whether a name of it holds a blank (which the rules
        // may find across two of them).
        std::string squeezed;
        bool spacedName = false;
        // Where the script's places are looked up: the last identifier of
        // each name with a database in front (as the rules key it) and a
        // CREATE TABLE of that name only.
        std::vector<std::pair<std::string, std::string>> qualified;
    };
    // A statement the rules find by a name: the list item it is, its
    // batch, the size of its XML, the names it is found by and those the
    // rules read on from it (hashed).
    struct Named {
        std::size_t item = 0, batch = 0, bytes = 0;
        std::vector<std::uint64_t> keys, links;
        bool sequence = false;  // a CREATE SEQUENCE
    };
    // The gap of a script's first statement that lies in the root's
    // leading blanks, before the list (written ahead of every other copy).
    static constexpr std::size_t kLeadItem = static_cast<std::size_t>(-2);
    // A CREATE of a routine or a schema that other batches may carry: the
    // list item of the blanks before it (npos: none; kLeadItem: the root's), its own, its batch,
    // the size of their XML, the names it may be found by (hashed; none
    // for a schema, which every batch carries).
    struct Own {
        std::size_t gap = static_cast<std::size_t>(-1), item = 0, batch = 0, bytes = 0;
        std::vector<std::uint64_t> keys;
        bool schema = false;
        // A schema's name in lower case, and whether it is plain (letters,
        // digits, "_" and "$" alone, quoted or not).
        std::string schemaName;
        bool plainSchema = false;
    };
    // The per-name maps of the plan are keyed by a hash of the loose name
    // (NameKey): two names that share it are planned as one, which only
    // sends a script whole or makes a look-up block hold more.
    struct Plan1 {
        // The list item each batch after the first begins at.
        std::vector<std::size_t> cuts;
        std::unordered_map<std::uint64_t, std::size_t> createBatch;
        std::unordered_map<std::uint64_t, std::size_t> lastReference;
        // Per batch, the indexes of other batches it carries (by their
        // place among the script's indexes, in order); those a later batch
        // carries, with the last such batch (their copies are made as the
        // batches are written); the copies of those an earlier batch
        // carries.
        std::vector<std::vector<std::size_t>> indexCopies;
        std::unordered_map<std::size_t, std::size_t> indexEarlier;
        std::unordered_map<std::size_t, std::string> indexCopy;
        std::map<std::string, std::set<std::size_t>> foreignKeyBatches;
        // A statement of one batch that others carry: its batch, its list
        // item and its XML.
        struct Copy {
            std::size_t batch = 0, item = 0;
            std::string xml;
            std::string table;  // an ALTER TABLE's, loose
            std::vector<std::string> keys;  // the foreign keys it names (Unquoted)
            bool packed = false;            // xml is packed on the batcher's shelf
        };
        // CREATE TABLEs that a batch before theirs names, by table, in the
        // script's order.
        std::unordered_map<std::uint64_t, std::vector<Copy>> future;
        // The tables created more than once whose every CREATE a batch
        // that names them carries (a stand-in of a view and the view
        // after it carry as one creation does).
        std::unordered_set<std::uint64_t> everyCreation;
        // The ALTER TABLEs that name a foreign key, in the script's order,
        // and per batch those of other batches it carries (their places
        // in alteredKeys, in order).
        std::vector<Copy> alteredKeys;
        std::vector<std::vector<std::size_t>> alteredKeyCopies;
        // ALTER TABLEs of a table that an earlier batch creates, by table;
        // the tables whose ALTER TABLEs are held packed on the batcher's
        // shelf (a script of a key added to every table at its end holds
        // one a table to the end of the run).
        std::map<std::string, std::string> laterAlters;
        std::set<std::string> laterAltersPacked;
        // Per batch, the named statements of other batches it carries, by
        // list item, with the batch of each.
        std::vector<std::vector<std::pair<std::size_t, std::size_t>>> copies;
        // Those a later batch carries, with the last such batch; those an
        // earlier batch carries, and their XML packed (PackShort, from a
        // walk of their own), with the last batch that carries each.
        std::map<std::size_t, std::size_t> keepUntil;
        std::map<std::size_t, std::string> ahead;
        std::map<std::size_t, std::size_t> aheadUntil;
        // The script's places every batch carries; per batch, the names
        // created elsewhere that it names with a database; the first
        // blanks naming a dump's database, and the batch that holds them.
        std::string places;
        std::vector<std::string> placeCopies;
        std::string header;
        std::size_t headerBatch = 0;
        bool hasHeader = false;
        // Into PostgreSQL: one element of each database the script uses
        // or creates that a name is qualified by, by its loose key.
        std::vector<std::pair<std::string, std::string>> placesByKey;
        // The script's last statement where it has no ";" and the grammar
        // does not know it (a child of the root after the list, with the
        // blanks before it) and creates a routine: the batches that call
        // a word of it carry it behind their list.
        std::string tailRoutine;
        std::set<std::size_t> tailRoutineCopies;
    };

private:
    // byKey: each named statement by each of its keys, in their order.
    // Gives each batch the named statements it carries (GatherAhead then
    // reads those of later batches).
    bool PlanNamed(const std::vector<Found>& found, const std::vector<Named>& named,
                   const std::unordered_map<std::uint64_t, std::vector<std::size_t>>& byKey);
    bool PlanOwn(const Vqe::TextPieces& tree, const std::vector<Found>& found, const std::vector<Own>& own);
    // Adds to each batch's copies the routines (and schemas) of other
    // batches it looks up; false when a batch would carry too many.
    bool CarryOwn(const std::vector<Found>& found, const std::vector<Own>& own);
    bool GatherAhead(const Vqe::TextPieces& tree);
    void NamesInSeveralBatches(std::vector<Found>& found);
    // Gives each batch the indexes of other batches the rules read to name
    // its own indexes and those its DROP INDEXes name; false when a batch
    // would carry too many.
    bool PlanIndexes(std::vector<Found>& found);
    // Gives each batch the ALTER TABLEs naming foreign keys of other
    // batches that the rules may read for the keys of its CREATE TABLEs;
    // false when a batch would carry too many.
    bool PlanAlteredKeys(const std::vector<Found>& found, std::vector<Plan1::Copy>&& altered);

    std::size_t m_batchBytes;
    std::size_t m_carriedBytes;
    bool m_fileMark = false;
    Lookups m_lookups;
    std::size_t m_batches = 0;
    std::string m_why;
    bool m_carriesTooMuch = false;
    Plan1 m_plan;
    // The statements of later batches an earlier one carries (the plan's
    // ahead) are packed on it as they are gathered, and read back from it.
    Vqe::ShortTextShelf m_aheadShelf;
    // The COPYs left whole (by their order among the script's COPYs).
    std::set<std::size_t> m_copiesWhole;
    std::set<long> m_sharedLines;
};

// Whether a batch's document holds a piece of a COPY cut into pieces; and
// whether the marks of its translation flag a COPY (the rules flag a COPY
// by its head and the count of its rows: a piece would be flagged with its
// own count, where the whole script's COPY is flagged once).
bool HoldsCopyPiece(const std::string& document);
bool FlagsCopy(const std::string& marks);

// Whether the rows of a COPY whose head ends in `head` (its stdin token:
// "stdin", its options, ";" and the line break) may be cut into pieces,
// each a COPY of that head that the rules and the server read row for row
// as they read the whole: pg_dump's bare head, and the options whose
// values stand in every piece alike (the format, text or CSV, DELIMITER,
// NULL, FREEZE, and ENCODING where `encoding`, the target being
// PostgreSQL, whose server reads it), in the bracketed list or the old
// words, each value a standard string the server takes; and a HEADER of
// true, which only the first piece's first row is: `later` gets the head
// of the pieces after the first, the same without the HEADER. A HEADER
// MATCH (which compares the row with the columns), QUOTE or ESCAPE (the
// rows are then read as lines, and a piece could begin inside a quoted
// field), any other option, a comment, an escape string or a value the
// server refuses keeps the COPY in one piece. `csv` is whether the rows
// are CSV records (the scanner reads each record whole, line breaks
// inside its quotes with it).
bool CopyHeadCuts(const std::string& head, bool encoding, bool& csv, std::string* later = nullptr);

// Whether a text holds a control picture (U+2400 to U+241F, E2 90 80+c in
// UTF-8), by which the tree carries a control byte c of the script, of a
// bit of the mask (bit c for the picture of c).
bool HoldsPicture(const std::string& text, std::uint32_t mask);

// The text of a translated batch's tree in three parts: that of the root's
// children before its statement list, inside it, and after it; and the
// marks the rules left in it, each an empty element of its name with its
// line (`<unmapped_type line="12"/>`), a statement written back for manual
// work with its text (`<unconverted_statement line="3">-- ...`), and the
// opening of each note that stands where a statement was dropped, in
// document order: what the report reads of a tree. False when the XML is not well formed or has no
// statement list at its root.
struct TextParts {
    std::string before, list, after;
    std::string marks;
};
bool SplitText(const std::string& xml, TextParts& parts);

} // namespace scriptbatches
