// How a value stands in an INSERT statement of the PostgreSQL or the MySQL
// family, for every writer of one (a value in the row buffer, a long value
// written in pieces): bare only where its column's target type is a number
// type and its text a number literal (a sign, digits, one decimal point,
// an exponent) other than a negative zero; every other value, whatever its
// source type says (boolean texts, GUIDs, money, intervals, bit strings, a
// SQLite column's texts), is a quoted literal of the family. A value the statement ran as SQL text
// would be computed by the server (1+1, a column's name) or end the
// statement and start another.
#pragma once

#include "engine/NumberText.h"

#include "database/SqlLiteral.h"

#include <string>
#include <string_view>

namespace InsertLiteral {

// A negative zero ("-0", "-0.0", "-0e0"): bare, both families read it as
// the integer or exact 0 and give a double column +0; quoted, the column's
// own type reads the text, and a double keeps its sign.
inline bool NegativeZero(std::string_view text)
{
    if (text.empty() || text.front() != '-')
        return false;
    for (const char ch : text.substr(1)) {
        if (ch == 'e' || ch == 'E')
            break;
        if (ch >= '1' && ch <= '9')
            return false;
    }
    return true;
}

inline bool Bare(bool numberTarget, std::string_view text)
{
    return numberTarget && NumberText(text, false, false) && !NegativeZero(text);
}

// PostgreSQL's escape string, whose backslashes mean the same whatever
// standard_conforming_strings says; the MySQL family's plain literal, which
// takes the same escapes.
inline std::string_view Opening(bool mySql)
{
    return mySql ? std::string_view("'") : std::string_view("E'");
}

// What stands for one byte inside the literal, or nothing where the byte
// stands for itself: the escapes both families read alike.
inline std::string_view Escape(char ch)
{
    return VQDBBackslashLiteralEscape(ch);
}

inline void Append(std::string& out, std::string_view text)
{
    for (const char ch : text) {
        const std::string_view e = Escape(ch);
        if (e.empty())
            out += ch;
        else
            out.append(e);
    }
}

} // namespace InsertLiteral
