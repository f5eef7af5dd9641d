// Routines and triggers read from a database into a target of the source's
// own family: the server's own text of each (PostgreSQL's
// pg_get_functiondef and pg_get_triggerdef, the MySQL family's SHOW CREATE
// without its definer) is what the target runs, whole, with what a load
// script needs around it: the client's statement ends, the forms that let
// a rerun replace the object, and a last look at what the target's client
// makes of the text, which must be this one statement and no command of
// the client.
#pragma once

#include <cstdint>
#include <string>

#include "dbms/DBMSTypes.h"

namespace extraction {

// Whether an object of `kind` (a procedure, function or trigger) read from
// a `source` database keeps its own text into `target`: the PostgreSQL
// server into PostgreSQL, MariaDB or MySQL into the MySQL family.
bool KeepsProgramText(int kind, const DB_VERSION_INFO& source, const DB_VERSION_INFO& target);

// The text a load script of `target` runs for the program `text` of
// `kind`, or "" with `reason` set where it cannot be carried as it stands.
//  - PostgreSQL: the function's or procedure's CREATE OR REPLACE after
//    "SET check_function_bodies = false" (a body may call a routine that
//    the import makes later, as pg_dump's scripts allow it); a trigger's
//    CREATE TRIGGER as CREATE OR REPLACE TRIGGER (servers from 14 on); the
//    statement closed by its ";".
//  - The MySQL family: the statement inside a "DELIMITER //" block, the
//    block's "//" on a line of its own (after a body whose last line is a
//    comment), which is where the run puts its DROP ... IF EXISTS; after
//    "SET SESSION sql_mode = ..." of `sqlMode` where the source gave the
//    mode the program was made under (its body reads by it, and the server
//    keeps it with the program).
// A text whose reading by the target's client would find a command of the
// client, or a second statement, is refused.
std::string CarriedProgramText(int kind, const std::string& text, const DB_VERSION_INFO& target, std::string& reason,
                               const std::string* sqlMode = nullptr);

// Why the text of a routine, trigger or view of the database or schema
// `ownPlace`, carried into a target of its own family, may not run there:
// what a file of SQL may not run either (the converter plug-in's check of
// files of SQL, one check for both roads), read with `ownPlace` as the
// run's only place: a name of another database or schema (a qualified
// name, a sequence function's string, a type), SQL built at run time
// (PREPARE, EXECUTE), an event, a function of the server. "" where it may.
// Into the MySQL family `mapped` gets the text with its own database's
// qualifiers taken off (a bare name in a stored program or view is the
// database it is made in, the run's); into PostgreSQL the text with its
// own schema's names given `runPlace`'s, where there is one (its
// qualifiers, its sequences' strings, its search_path).
// The MySQL family's text is read in the `sqlMode` the program was made
// under, where the source gave one. `runPlace`, where the run places the
// object elsewhere (/OSN), is the run's too: the text the reader gives
// names the object there.
// A text that is `carried` as it is mapped (a routine's, a trigger's; a
// view's is converted by the grammar) is refused where its own schema's
// name is also another name of it, so that a qualifier may be a row's.
std::string ForeignPlaceRefusal(const std::string& text, bool postgres, const std::string& ownPlace,
                                std::string& mapped, const std::string* sqlMode = nullptr,
                                const std::string& runPlace = {}, bool carried = true);

// The message that names a program whose text is not carried:
// "function cf.touch: its text is not carried as the source server wrote
// it: <reason>: needs manual work".
std::string KeptTextRefusal(int kind, const std::string& objectName, const std::string& reason);

} // namespace extraction
