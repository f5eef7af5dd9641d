// What the SQLite directions make of a column's declared type, where the
// catalogue reading and the export both need it.
#pragma once

#include <string>

// The type SQLiteToMySQL.xslt's target-type writes for a SQLite column of
// this declared type, where it is a number type whose values the row
// writer judges (DOUBLE, DECIMAL(P,S)); "" for every other. SQLite keeps
// the declared type as written and the driver describes such a column by
// other words (NUMERIC as a double, a made-up name such as MONEYISH as
// text), so the built-in type mapping would judge its values against
// another type than the table's. The same words in the same order as the
// stylesheet's template: a branch added there is added here.
// SQLiteToPostgreSQL.xslt's writes the same kinds of number for the same
// words (DOUBLE PRECISION, NUMERIC(P,S)), and NUMERIC, which holds any
// number, where this gives DECIMAL(65,30) for want of P and S.
std::string SqliteNumberTargetType(const std::string& declared);
