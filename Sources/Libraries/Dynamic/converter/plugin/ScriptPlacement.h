// Whether the tables and views of one script would meet under one name where
// the run places them.
#pragma once

#include <set>
#include <string>

#include "encoding/PackedText.h"

namespace scriptplacement {

// How a direction places a script's objects: a source of the MySQL family
// names its database by USE (or a qualifier), and every target puts them
// all into the run's one database or schema; a PostgreSQL source names its
// database by psql's \connect, which the conversion drops, and its schema by
// a qualifier, which a PostgreSQL target keeps and a target of the MySQL
// family drops.
enum class Direction { FromMySqlFamily, PostgreSqlToPostgreSql, PostgreSqlToMySqlFamily };

// The parse tree's text of a script (the grammar's elements, the script's
// text escaped in them): the first table or view whose name two of the
// script's databases or schemas both create, which the run would place
// under one name (the later CREATE dropping or filling the earlier one's
// table), as "table t of the databases dba and dbb"; empty where none meet.
// With `schemasApart` (PostgreSQL into the MySQL family, PlacesSchemasApart),
// the objects of each schema the script creates are a database of their
// own, and meet none of another place.
std::string SameNameInTwoPlaces(const std::string& tree, Direction direction, bool schemasApart = false);

// Whether the script creates two or more databases afresh (CREATE
// DATABASE or SCHEMA of names apart, compared as the source compares them
// loosely, without IF NOT EXISTS): into the MySQL family each keeps its own
// database then, unless the run places everything into one. A database
// created IF NOT EXISTS (as mariadb-dump --databases writes it) may be one
// the target holds already, which the script would take for its own: it
// is none of the script's, and its objects land where the run places them.
bool CreatesSeveralDatabases(const std::string& tree);

// The names (in lower case, quotes gone) of the databases and schemas the
// script creates afresh (CREATE DATABASE or SCHEMA, no IF NOT EXISTS); with
// `schemasOnly` those of CREATE SCHEMA alone, but public.
std::set<std::string> FreshPlaces(const std::string& tree, bool schemasOnly);

// The tree of a MySQL-family script that creates several databases, read
// into PostgreSQL, where each becomes a schema of its own: every table a
// CREATE TABLE or a REFERENCES names without a database gets the one of the
// last USE (or the client's \u) before it that names a database the script
// creates (none before the first), written as the USE wrote it. The rules
// set the search_path at each such USE or \u for the statements that run in
// place; the
// foreign keys they add after the script's last statement name their tables
// so. Each CREATE DATABASE and each USE of a database the script creates is
// marked for the rules (an empty schema_apart element before its closing
// tag), as is each such \u, and so is every name whose first part is such a database (which
// keeps it, where the rules place the script's own tables named with
// another database where the run puts them), so that every batch of a long
// script reads them alike. Reading a tree so made again changes nothing.
std::string QualifiedByUse(const std::string& tree);

// A PostgreSQL script into the MySQL family whose tables and views stand in
// two or more schemas, some of which it creates itself (CREATE SCHEMA, as
// pg_dump writes a schema other than public): each such schema is a
// database of its own of the target, which its CREATE SCHEMA creates, and
// public's objects land where the run places a script's objects. A schema
// created IF NOT EXISTS is none the script creates (CreatesSeveralDatabases).
bool PlacesSchemasApart(const std::string& tree);

// The tree of such a script with every name whose first part is a schema it
// creates (not public) marked for the rules, which keep that qualifier (an
// empty schema_apart element before the name's closing tag), so that every
// batch of a long script reads them alike. Reading a tree so made again
// changes nothing.
std::string SchemasMarkedApart(const std::string& tree);

// The parts of a tree's text that the questions above (but the two that
// rewrite the tree) read, in their order: of each element they look into
// (USE and other session statements, meta-commands, the clauses of CREATE
// TABLE and CREATE VIEW, CREATE DATABASE and SCHEMA) its tags and what they
// read of it (a session statement's first tag and text, a meta-command's
// text, a clause's first name, a CREATE DATABASE's SCHEMA word and first
// identifier). Asked of these parts they answer as of the whole text,
// which need not stand in memory for them; a script of many CREATE TABLEs
// keeps some tens of bytes a table here. False when the pieces fail.
bool PlacementElements(const Vqe::TextPieces& tree, std::string& elements);

} // namespace scriptplacement
