// A PostgreSQL table's primary and unique keys, made after its data as
// unique indexes first and attached as constraints after.
//
// ALTER TABLE ... ADD PRIMARY KEY (or UNIQUE) builds the key's index under
// the table's ACCESS EXCLUSIVE lock, so every other index of the table
// waits for the whole build. CREATE UNIQUE INDEX takes a SHARE lock, which
// the table's other CREATE INDEX statements share, so the key indexes and
// the plain ones can be built side by side; ALTER TABLE ... ADD CONSTRAINT
// <name> PRIMARY KEY USING INDEX <name> then only marks the built index as
// the key (and sets NOT NULL on its columns, as ADD PRIMARY KEY does). The
// constraint and its index keep the names the one statement gives them.
#pragma once

#include "interfaces/RowStarts.h"

#include <functional>
#include <optional>
#include <string>

namespace DDL {

struct KeyIndexSplit {
    // What the constraint script holds before its first ALTER TABLE: its
    // header, the client's encoding and the session's settings, which the
    // indexes' script needs as much.
    std::string head;
    // The CREATE UNIQUE INDEX statements of the keys, one a line (a key
    // without a name inside a test of whether its name is free).
    std::string indexes;
    // The constraint script with each such key attached by USING INDEX in
    // its place; every other statement and comment as it was.
    std::string constraints;
};

// Splits the keys out of a constraint script written for PostgreSQL. Only a
// statement of the plain form
//   ALTER TABLE <table> ADD [CONSTRAINT <name>] PRIMARY KEY | UNIQUE (<columns>);
// is split, its names taken over as they are written; anything more (a
// tablespace, DEFERRABLE, INCLUDE, an expression, a literal) keeps its
// statement whole. A primary key without a name gets the name PostgreSQL
// gives it (the table's name, cut to leave room, and "_pkey") when that name
// can be told without the server and the table's index script (`indexes`)
// gives it to no index; when the schema already holds a relation or a
// constraint of that name, the scripts keep the key's own statement as they
// run, and PostgreSQL numbers the name. A unique key without a name is kept
// whole. No value when no statement is split.
std::optional<KeyIndexSplit> SplitKeyIndexes(const std::string& constraints, const std::string& indexes = {});

// A PostgreSQL table's foreign keys added first without a look at the rows
// (NOT VALID) and checked after (VALIDATE CONSTRAINT), so that the check
// need not hold back the index builds of the table a key refers to.
//
// ALTER TABLE ... ADD FOREIGN KEY checks every row under SHARE ROW
// EXCLUSIVE locks on both tables, which CREATE INDEX (SHARE) waits for, and
// the other way round. Added NOT VALID the key takes those locks only for
// the moment it is recorded; VALIDATE CONSTRAINT then reads the rows under
// SHARE UPDATE EXCLUSIVE on the table that holds the key, which still
// conflicts with that table's own index builds, and ROW SHARE on the table
// it refers to, which CREATE INDEX shares: the check runs beside the index
// builds of the referenced table.
struct ForeignKeySplit {
    // The foreign key script with each split key added NOT VALID; every
    // other statement and comment as it was.
    std::string adds;
    // The script that checks them: the foreign key script's text before its
    // first ALTER TABLE (header, client encoding, session settings), then
    // for each key its VALIDATE CONSTRAINT, in a block that drops the key
    // when its rows fail the check. A dropped key is added again by its own
    // statement, which fails as it always did (the server names the key,
    // the table and the row, once), so that no unchecked key is left that
    // looks like one the rows keep. The script's own ON_ERROR_STOP holds
    // for that statement.
    std::string checks;
};

// Splits a foreign key script written for PostgreSQL. Only a statement of
// the plain form
//   ALTER TABLE <table> ADD CONSTRAINT <name> FOREIGN KEY (<columns>)
//       REFERENCES <table> [(<columns>)] [MATCH, ON DELETE/UPDATE, DEFERRABLE ...];
// is split; one without a name (the check must name it), with a literal, a
// psql meta-command or NOT VALID of its own keeps its statement whole. No
// value when no statement is split.
std::optional<ForeignKeySplit> SplitForeignKeyChecks(const std::string& foreignKeys);

// The session setting that opens the scripts building a loaded table's
// indexes and checking its keys (the key indexes, the constraints, the
// indexes, the foreign keys): their sorts and hashes may use 128 MB
// (maintenance_work_mem), the amount that lets a B-tree build use its
// parallel workers, where PostgreSQL's default of 64 MB spills a table of
// a million rows to disk. Only this session's value is raised, and only
// when the server gives less: a larger value an administrator chose
// stays. Plain SQL that any server version and any psql runs.
std::string LoadSessionSettings();

// Whether a table script creates a table that the split must leave alone:
// a partitioned table or a partition, whose keys USING INDEX cannot attach.
bool TableIsPartitioned(const std::string& tableScript);

// The size from which a data file loads in two pieces.
inline constexpr long long kTwoPiecesBytes = RowStarts::kPiecesFromBytes;

// The most pieces a data file loads in, one of at least kTwoPiecesBytes
// for each client the table holds.
inline constexpr long long kMostPieces = 4;

// Two steps of a table's shell script run side by side, each one's lines
// held in a private folder and shown whole once both have ended, the first
// step's first, so that the launcher reads each step's lines together.
// Under the general script's parallel load the second step needs one of
// its client slots (MORVANE_SLOTS, MORVANE_SLOT_COUNT), so the run's
// clients stay within its slots: the slot the general script took for the
// table at its start (MORVANE_SPARE_SLOT, held until the table's end),
// else a free one, returned when the step ends, which wakes the general
// script (MORVANE_WAKE) to hand it on; with none free, or without a
// private folder, `alone` runs instead (by default the steps one after
// the other).
// Each step may keep files of its own in the private folder,
// "$morvane_side", which goes when both have ended.
std::string SideBySideSteps(const std::string& first, const std::string& second, const std::string& alone = {});

// The lines that wait until every step whose pid the shell words `pids`
// give ("\"$a\" \"$b\"", "\"${list[@]}\"") has ended, one at a time,
// and run `afterEach` with that step's exit status in morvane_waited.
// bash's wait also returns, above 128, when a signal with a trap cuts it
// short, and then the step still runs: the general script's wake-up
// reaches the wait of a table step that runs in the general script's own
// shell, and a shell forked just after the general script's wait was cut
// short inherits that interruption, so that its first wait returns at
// once. A step's output shown then is shown before the step has written
// it (the launcher then misses the rows a load reported), and a step
// counted then as failed has not ended. Such a return while the step is
// still one of the shell's jobs is waited past.
std::string WaitForSteps(const std::string& pids, const std::string& afterEach = {});

// The line a table script runs once it has given back a client slot while
// it still runs: it wakes the general script from its wait for a slot
// (SIGUSR1 to MORVANE_WAKE, set and trapped only while its parallel loads
// run), so that the next step takes the slot at once.
inline constexpr const char* kSlotGivenBackWake =
    "test -z \"${MORVANE_WAKE:-}\" || kill -USR1 \"$MORVANE_WAKE\" 2>/dev/null || :\n";

// A data file's load as two pieces of whole lines, each piped into a
// client of its own (`client`, a command that loads its standard input, a
// psql running PieceLoad's script), side by side as SideBySideSteps runs
// two steps: one COPY session keeps one server process busy, and two load
// a large table in little more than half the time. The file is cut at the
// first line end after its middle (COPY's text form keeps one row a line);
// `whole`, the load of the whole file, runs instead when the file is
// smaller than 16 MiB, its size cannot be read, the cut finds no line end
// or the pieces cannot run side by side.
//
// The pieces are kept together or not at all, as one COPY of the file is:
// each client is told in its environment the marker files of its own piece
// (MORVANE_PIECE), the steps' private folder that holds every piece's
// markers, named by their numbers, and the count of pieces
// (MORVANE_PIECE_DIR, MORVANE_PIECE_COUNT); a piece whose client ends
// without saying that its rows are loaded is marked failed, and a loaded
// piece commits only once every piece is loaded. The first piece's client
// is also told the data file and where the second piece starts
// (MORVANE_DATA, MORVANE_REST), to load the whole file alone where the
// table rules the pieces out.
//
// Where the general script has the table hold more clients for its pieces
// (MORVANE_PIECES, with MORVANE_SPARE_SLOT), a file of three or more times
// 16 MiB loads in as many pieces as it holds clients, up to kMostPieces and
// one for each 16 MiB, cut the same way at the first line end after each
// share.
std::string DataInTwoPieces(const std::string& dataWord, const std::string& client, const std::string& whole);

// The same steps for a data file whose lines need not be its rows (the
// MySQL family's, which keep a line feed inside a value raw), with each
// piece's lines made by `piece`: the file is cut only at the offsets the
// exporter listed beside it as row starts (its name with RowStarts::kSuffix
// after it), the first from each share on; without that list it loads
// whole. `piece` takes the command that prints the piece's bytes and the
// name of its own marker files in the private folder (its number, or the
// shell's word for it).
// The lines run with the private folder, the count of pieces and, for the
// first piece, the data file and where the second piece starts already in
// their environment.
using PieceLines = std::function<std::string(const std::string& bytes, const char* own)>;
std::string DataInTwoPieces(const std::string& dataWord, const PieceLines& piece, const std::string& whole);

// The psql script of one piece of DataInTwoPieces: `table` as a \COPY
// command spells it, `options` what follows the command's FROM pstdin (its
// WITH clause). Its lines end with `lineEnd`. The piece's rows are
// loaded in a transaction that commits only when the other pieces' rows
// are loaded as well; a failed piece ends the client (ON_ERROR_STOP), and
// the other pieces' rows are rolled back.
//
// Two sessions may load a table side by side only while nothing ties the
// rows of one to those of the other: a unique or exclusion index would
// make one piece's row wait for the other's transaction, which waits for
// the first piece (the wait is one the server cannot see), and a trigger,
// a rule, a foreign key or a partitioned table might look for rows the
// other piece has not committed. For such a table (where the keys come
// with the table, or a rerun loads into a table that has them already)
// the first piece's client loads both pieces in one transaction, the
// second's rows read from the file, and the second client loads nothing.
std::string PieceLoad(const std::string& table, const std::string& options, const std::string& lineEnd);

} // namespace DDL
