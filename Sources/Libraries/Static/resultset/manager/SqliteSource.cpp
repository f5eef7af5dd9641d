#include "manager/SqliteSource.h"

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBDatabaseInfo.h"

#include <strings.h>

#include <cstddef>

bool IsSqliteSource(const std::shared_ptr<IVQDBDatabaseSession>& session, std::int64_t dbmsType)
{
    if (dbmsType != kVQDBUnknownDatabaseType)
        return false;
    auto info = std::dynamic_pointer_cast<IVQDBDatabaseInfo2>(session);
    if (!info)
        return false;
    char name[32] = {};
    std::size_t length = 0;
    if (info->get_DbmsName(name, sizeof name, &length) < 0)
        return false;
    name[sizeof name - 1] = '\0';
    return strcasecmp(name, "SQLite") == 0;
}

namespace {

std::string TextExpression(const std::string& name)
{
    return "CASE WHEN instr(" + name + ", char(0)) > 0 OR substr(CAST(" + name +
           " AS BLOB), 1, 1) IN (X'FE', X'FF') THEN CAST(X'FF' AS TEXT) || hex(" + name + ") ELSE CAST(" + name +
           " AS TEXT) END";
}

// The byte 0xFE, M, a blank and k of a real other than zero and the
// infinities. x = M * 2^k exactly: k = floor(log2 |x|) - 53 (log2's
// rounding moves it by one at most, which leaves M whole and below 2^55),
// M = x / 2^k, a division by a power of two, which is exact (in two steps
// for the smallest reals, whose 2^k alone is below the smallest double). No
// multiplication sign: the reader of the table's query takes a star for its
// select list's.
std::string RealPair(const std::string& name)
{
    const std::string k = "(CAST(floor(log2(abs(" + name + "))) AS INTEGER) - 53)";
    const std::string m = "CAST(CASE WHEN abs(" + name + ") > 1 THEN " + name + " / power(2.0, " + k + ") ELSE " +
                          name + " / power(2.0, -600) / power(2.0, " + k + " + 600) END AS INTEGER)";
    return "CAST(X'FE' AS TEXT) || " + m + " || ' ' || " + k;
}

} // namespace

std::string SqliteTextItem(const std::string& name)
{
    return TextExpression(name) + " AS " + name;
}

std::string SqliteBytesItem(const std::string& name, bool reals)
{
    if (!reals)
        return "CASE WHEN typeof(" + name + ") = 'text' THEN CAST(" + name + " AS BLOB) ELSE " + name + " END AS " +
               name;
    // The pair's text, blob as every value of the column is; zero and the
    // infinities, which have no pair, as SQLite's own 17 digits of them.
    return "CASE WHEN typeof(" + name + ") = 'real' THEN CAST(CASE WHEN " + name + " = 0 OR abs(" + name +
           ") = 9e999 THEN printf('%!.17g', " + name + ") ELSE " + RealPair(name) +
           " END AS BLOB) WHEN typeof(" + name + ") IN ('text', 'blob') AND substr(CAST(" + name +
           " AS BLOB), 1, 1) IN (X'FE', X'FF') THEN CAST(X'FF' || CAST(" + name +
           " AS BLOB) AS BLOB) WHEN typeof(" + name + ") = 'text' THEN CAST(" + name + " AS BLOB) ELSE " + name +
           " END AS " + name;
}

std::string SqliteRealItem(const std::string& name, bool asText)
{
    return "CASE WHEN typeof(" + name + ") <> 'real' THEN " + (asText ? TextExpression(name) : name) + " WHEN " +
           name + " = 0 OR abs(" + name + ") = 9e999 THEN printf('%!.17g', " + name + ") ELSE " + RealPair(name) +
           " END AS " + name;
}

SqliteRead SqliteReadOf(long odbcType, const std::string& declared)
{
    const long t = odbcType;
    if (t == -2 || t == -3 || t == -4)
        return SqliteRead::Bytes;
    // The target's type is a number where the declared words say so,
    // whatever the driver calls them (MONEYISH text, NUMERIC a double).
    if (t == 2 || t == 3 || t == 6 || t == 7 || t == 8 || !SqliteNumberTargetType(declared).empty())
        return SqliteRead::Number;
    if (t == 1 || t == 12 || t == -1 || t == -8 || t == -9 || t == -10)
        return SqliteRead::Text;
    if (t == 9 || t == 10 || t == 11 || t == 91 || t == 92 || t == 93)
        return SqliteRead::DateTime;
    return SqliteRead::Plain;
}

std::string SqliteItem(SqliteRead read, const std::string& name, bool bytesReals)
{
    switch (read) {
    case SqliteRead::Bytes:
        return SqliteBytesItem(name, bytesReals);
    case SqliteRead::Text:
    case SqliteRead::Number:
    case SqliteRead::DateTime:
        return SqliteRealItem(name, true);
    case SqliteRead::Plain:
        break;
    }
    return name;
}
