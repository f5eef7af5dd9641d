// Which statements of a converted file of SQL the target's client may run:
// only those a migration script is made of, naming only the run's places.
// The converted script is read as the target's client reads it (psql, the
// mysql client), every statement it would send is read token by token, and
// one that is not of a kind on the target family's list, that names a
// database or schema other than the run's at any depth (a qualified name
// quoted, unquoted or spaced, a type, an INHERITS or LIKE list, the bare
// name of a schema or database statement, a name given as a string to a
// function that takes a relation or a sequence), that calls a function a
// migration script does not call, or whose stored program builds SQL at
// run time, is written back as a comment and flagged by its line. What the
// converter does not know is never let through: the lists below are what
// runs, and everything else is flagged.
#pragma once

#include <set>
#include <string>
#include <string_view>

namespace scriptgate {

enum class Family { PostgreSql, MySql };

// The places of a run: /OSN's schema or database, where there is one (the
// script's objects land there), else the import's own (a PostgreSQL
// target's public schema); and the schemas or databases the script itself
// creates afresh, so that its import fails by name, touching nothing,
// where one exists already (no IF NOT EXISTS). Names as the target
// compares them: PostgreSQL's unquoted in lower case, the MySQL family's
// in lower case.
struct Places {
    Family family = Family::PostgreSql;
    std::string outSchema;
    std::set<std::string> created;
    // The large objects the script makes (pg_dump's lo_create), by oid.
    std::set<std::string> largeObjects;
    // The functions, procedures and aggregates the script creates, in
    // lower case: a call of one is the script's own, where its name is no
    // built-in function the target withholds.
    std::set<std::string> routines;
    // A program carried from a live source calls its own place's routines,
    // which the run carries beside it: any name that is no built-in
    // function of the target is taken for one of them.
    bool ownRoutines = false;
};

// Why the target's client may not run `statement` (one statement as the
// client sends it, without its delimiter); empty where it may. `places`
// gains what the statement creates afresh.
std::string Refusal(std::string_view statement, Places& places);

// `statement` with every qualifier that names the database `place` (as
// the MySQL family compares names, in any case) taken off its name: in a
// stored program of that family a bare name is its own database's, which
// is the run's place wherever the run makes it.
std::string WithoutQualifier(std::string_view statement, Family family, const std::string& place);

// PostgreSQL: `statement` with the schema `place` given the name `run`
// wherever it names a place: the qualifier of a name in any spelling
// (src.t, "src".t, "src" . "t"), the first part of a name given as a
// string to a function that takes a relation or a sequence or to a
// regclass cast ('src.seq'), an element of a search_path setting (SET
// search_path = src, a routine's SET search_path TO 'src'), and so inside
// a routine's body after AS. `run` is written as a quoted identifier, or
// in a string as its escaped literal, so no name of it changes what the
// text does. `ambiguous`, where given, is set where `place` is also
// another name of the text (a relation's alias or name, a column, a
// variable: `FROM t src ... src.id`), whose qualifiers may be no schema's.
std::string WithPlace(std::string_view statement, const std::string& place, const std::string& run,
                      bool* ambiguous = nullptr);

// The places and large objects the converted text creates afresh, added to
// `places`, read before any statement is judged: a schema is created
// before the statements that name it, but a long script's batches are
// judged one by one.
void ReadCreated(std::string_view text, Places& places);

// The functions, procedures and aggregates a script of `family` creates
// (CREATE [OR REPLACE] ... FUNCTION|PROCEDURE|AGGREGATE name), added to
// `routines` in lower case; `xml` is a parsed tree whose text is the
// script. A long script's batches are judged one by one, and a routine
// one batch creates another calls.
void ReadCreatedRoutines(const std::string& xml, Family family, std::set<std::string>& routines);

// The translated tree of a file of SQL (the target tree's XML, whose text
// is the converted script) with every statement the target's client would
// send that Refusal refuses written back as a comment in a
// statement_needs_work element, flagged by the source line of its first
// token, as the rules flag a statement; `flagged` gets how many. A tree
// that is not well formed comes back as it is. Into the MySQL family its
// text is read in the client's `delimiter` (that in force where a batch of
// a long script begins).
std::string GatedTree(const std::string& xml, Places& places, std::size_t& flagged,
                      const std::string& delimiter = ";");

// The delimiter of the mysql client in force after the text of a tree (a
// batch's source document) that it reads in `delimiter`.
std::string DelimiterAfter(const std::string& xml, const std::string& delimiter);

} // namespace scriptgate
