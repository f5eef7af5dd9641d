// Text made safe for use inside a quoted SQL string literal of a DBMS.
//
// Names read from a source catalogue or from object lists are filled into
// catalogue queries; a name holding a quote must not end the literal and
// change what the query does.
#pragma once

#include "dbms/DBMSTypes.h"
#include "strings/U8CString.h"

#include <string_view>

// Doubles every single quote; for the MySQL family, whose literals also
// take backslash escapes, doubles every backslash as well.
Vqe::U8CString VQDBEscapeSqlLiteral(const Vqe::U8CString& text, const DB_VERSION_INFO& version);

// The one escape of a byte inside a quoted literal that takes backslash
// escapes: the MySQL family's '...' and PostgreSQL's E'...', which read it
// alike whatever standard_conforming_strings says. A quote is doubled, a
// backslash doubled, a line break, a carriage return, a tab and a NUL byte
// are their escapes (a script line then holds no raw control character for
// a line-based client to split at, and no NUL that ends a statement); an
// empty view where the byte stands for itself. Every writer of such a
// literal (the converter's scripts, the rows' INSERT statements) uses it.
inline std::string_view VQDBBackslashLiteralEscape(char c)
{
    switch (c) {
    case '\'':
        return "''";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '\0':
        return "\\0";
    default:
        return {};
    }
}
