// A PostgreSQL domain made into PostgreSQL by a run that may meet it
// already there (a rerun into the filled target): its CREATE DOMAIN in a
// block that keeps a domain of that name and the same definition, and
// fails by name on one of another definition. Dropping it instead would
// take the values of every column of the domain with it.
#pragma once

#include <string>

namespace extraction {

// The definition of the domain of the pg_type row `t` (its base type `b`)
// as PostgreSQL's catalogue query of the user-defined types reads it: the
// base type, its own collation, default, NOT NULL and named checks. The
// source's text of it and the target's are compared, so both are read by
// this one expression.
const char* PostgresDomainDefinitionExpression();

// `statement` (a CREATE DOMAIN, with or without its ";") in a DO block of
// a dollar quote that nothing in it holds: the domain `name` of the schema
// `schema` (empty: the one the search path finds) is made where the target
// has none of that name, kept where it has one whose definition is
// `definition`, and any other fails the script with the domain's name.
std::string GuardedDomain(const std::string& statement, const std::string& definition, const std::string& schema,
                          const std::string& name);

} // namespace extraction
