// The properties of a MySQL-family view that its query text leaves out
// (WITH CHECK OPTION, SQL SECURITY, ALGORITHM, DEFINER), put into the
// converted CREATE VIEW where the target has them. The grammar reads the
// view's query alone; its properties are the catalogue's, and go in once
// the query is converted.
#pragma once

#include "dbms/DBMSTypes.h"

#include <string>
#include <vector>

namespace extraction {

struct ViewProperties {
    std::string checkOption;  // NONE, CASCADED or LOCAL
    std::string security;     // DEFINER or INVOKER
    std::string algorithm;    // UNDEFINED, MERGE or TEMPTABLE
    std::string definer;      // user@host
    std::string collation;    // the collation_connection it was made under (its strings' own)
};

struct CarriedView {
    std::string text;                  // the CREATE VIEW with the properties it carries
    std::vector<std::string> leftOut;  // each property not carried, said for manual work
    std::string definerNote;           // where the definer does not arrive, what the view runs as
};

// `converted` is the target's CREATE VIEW of a MySQL-family view, its
// statement closed by ";" or not. Into the MySQL family ALGORITHM and SQL
// SECURITY INVOKER go after CREATE [OR REPLACE]; into PostgreSQL SQL
// SECURITY INVOKER is the view's security_invoker (15 on, an ALTER VIEW
// after it that names the view as its CREATE does), and ALGORITHM
// has no counterpart; WITH CASCADED or LOCAL CHECK OPTION ends the
// statement in both. A text that is no CREATE VIEW keeps every property
// left out. The DEFINER never arrives: the importing account makes the
// view. Into the MySQL family a view made under another connection
// collation than the scripts' utf8mb4 one is made under its own, so that
// its strings keep their character set ('y' collate utf8mb3_bin is refused
// for a utf8mb4 string), and the scripts' SET NAMES utf8mb4 follows it.
CarriedView WithViewProperties(const std::string& converted, const ViewProperties& properties,
                               const DB_VERSION_INFO& target);

} // namespace extraction
