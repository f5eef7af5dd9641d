// Quoting for the SQL the tests send to the servers themselves: names and
// values of a hostile source go in only as quoted identifiers and literals.
#pragma once

#include <string>

namespace morvane::testing {

// The text with every `quote` character doubled.
inline std::string Doubled(const std::string& text, char quote)
{
    std::string out;
    for (char c : text)
        out += c == quote ? std::string(2, c) : std::string(1, c);
    return out;
}

// A standard string literal (PostgreSQL, SQLite).
inline std::string Literal(const std::string& text) { return "'" + Doubled(text, '\'') + "'"; }
// A MariaDB/MySQL string literal, where a backslash escapes.
inline std::string MyLiteral(const std::string& text) { return "'" + Doubled(Doubled(text, '\\'), '\'') + "'"; }
// A double-quoted identifier (PostgreSQL, SQLite).
inline std::string Quoted(const std::string& text) { return "\"" + Doubled(text, '"') + "\""; }
// A back-quoted identifier (MariaDB/MySQL).
inline std::string BackQuoted(const std::string& text) { return "`" + Doubled(text, '`') + "`"; }

} // namespace morvane::testing
