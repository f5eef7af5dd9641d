// The files of SQL of one run read as the dumps they are: which tables each
// file creates, fills and names, the files that belong to one dump (a schema
// file and a data file, pg_dump's sections, mariadb-dump's --no-data and
// --no-create-info files) in the order a dump loads them, and the rows of a
// mariadb-dump --tab data file as INSERTs of the table its .sql file creates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace reading {

// What a file's statements do to tables, read from its text without the
// grammar: loose names (quotes gone, bare words in lower case, dotted parts
// kept). Rows are counted as the statements give them (a COPY's lines up to
// its `\.`, an INSERT's groups of values).
struct DumpFileTables {
    std::vector<std::string> creates;            // CREATE TABLE, in order
    std::map<std::string, std::uint64_t> fills;  // COPY and INSERT, with their rows
    std::set<std::string> mentions;              // ALTER TABLE, CREATE INDEX ... ON
    std::map<std::string, std::string> shown;    // each loose name as the file writes it
    bool dumpTool = false;  // its header is pg_dump's or mariadb-dump's (mysqldump's)
    // Where pg_dump's post-data section begins in the file (the header of
    // its first key, foreign key, index, trigger, rule, policy, ...), which
    // pg_dump's own single file puts after every table's rows; npos where
    // the file is no pg_dump's or holds no such section.
    std::size_t postData = std::string::npos;
};
DumpFileTables TablesOfDumpFile(const std::string& text, bool mySqlFamily);

// How a file takes part in its dump, which is the order they load in.
enum class DumpRole { Creates, Loads, After };
DumpRole RoleOf(const DumpFileTables& tables);

// The files (in the run's order) grouped into dumps of two or more: a file
// that fills or names a table another file creates belongs to that file's
// dump. Each dump lists its files in load order: those that create tables,
// then those that load rows, then the rest (keys and indexes), each kind in
// the run's order. (A pg_dump file that creates tables loads its post-data
// part after the rows of every file: DumpFileTables::postData.)
std::vector<std::vector<std::size_t>> DumpsOfFiles(const std::vector<DumpFileTables>& files);

// Whether any file creates the table (by its whole loose name, else by its
// last part where the other file names it without its schema or with one).
bool CreatedByAny(const std::vector<DumpFileTables>& files, const std::string& table);

// The name of the first table a mariadb-dump --tab .sql file creates, as
// the server knows it (its backquotes gone); empty where it creates none.
std::string FirstCreatedTable(const std::string& sql);

// The number of columns of the first table a mariadb-dump --tab .sql file
// creates (each column it writes in its CREATE TABLE, generated ones too:
// its data file holds a field of each); 0 where it creates none.
std::size_t ColumnsOfFirstCreatedTable(const std::string& sql);

// Why a --tab data file is not of the one form TabRowsAsInserts reads
// (mariadb-dump --tab's default: fields apart by tabs, none enclosed in
// quotes, rows apart by line feeds, each row of the table's `columns`
// fields); empty where it is. Read otherwise, another form's values would
// arrive with their quotes, or split elsewhere than the server split them.
std::string TabFileFormProblem(const std::string& data, std::size_t columns);

// The rows of a --tab data file (fields apart by tabs, rows by line feeds,
// `\N` for NULL, the server's backslash escapes) as INSERTs of the table,
// each value a string literal of the MySQL family: a row's text is a value
// and never a statement. `rows` gets their count.
std::string TabRowsAsInserts(const std::string& data, const std::string& table, std::uint64_t& rows);

} // namespace reading
