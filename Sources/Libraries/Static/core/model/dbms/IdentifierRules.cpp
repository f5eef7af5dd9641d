/*
 * Answers, from a DBMS type, subtype and version, how that DBMS writes identifiers: quote
 * characters, longest name, permitted characters, case folding and a few defaults such as schema
 * and statement delimiter. The functions keep no state; each tests the type against lists and
 * falls back to a general answer for types it does not name. Quoting builds on the enclose
 * characters, while NormalizeIdentifier goes the other way, choosing the quoted or the regular
 * path by a name's first characters. The byte-wise character checks share one routine, and the
 * code point checks have tables of their own, so a changed character rule may need editing in
 * both.
 */
#include "dbms/IdentifierRules.h"

#include "dbms/VQDBObjectTypes.h"
#include "encoding/CodePointLists.h"
#include "encoding/VQDBTextConversion.h"
#include "unicode/UChar.h"

#include <cctype>
#include <cstring>
#include <cwctype>
#include <initializer_list>
#include <string>

namespace {

using U = std::uint64_t;

// Turns the -1 of an unset version into the largest unsigned value, so that it passes every "at
// least" test and fails every "at most" test.
U u(std::int64_t v)
{
    return static_cast<U>(v);
}

// major.minor at or after the threshold; -1 counts as the newest.
bool atLeast(const DB_VERSION_INFO& v, U major, U minor)
{
    // With the threshold 12.2, version 12.1 fails, 13.0 passes on the major number alone, and 12
    // with an unset minor passes as well.
    return u(v.majorVersion) > major || (u(v.majorVersion) == major && u(v.minorVersion) >= minor);
}

bool isOneOf(std::int64_t value, std::initializer_list<std::int64_t> set)
{
    for (const auto s : set) {
        if (value == s)
            return true;
    }
    return false;
}

// For these types GetDBMSEncloseCharOpen returns 0, which a caller must not write out as a
// character.
bool isLanguageWithoutQuotes(std::int64_t t)
{
    return isOneOf(t, {VQDB_DB_CS, VQDB_DB_CPP, VQDB_DB_C, VQDB_DB_4GL_INFORMIX, VQDB_DB_OBJECTIVEC, VQDB_DB_IPHONE,
                       VQDB_DB_WINDOWS_PHONE_XNA, VQDB_DB_WINDOWS_PHONE_SILVERLIGHT, VQDB_DB_4GL_SEA});
}

bool usesBackQuotes(std::int64_t t)
{
    return isOneOf(t, {VQDB_DB_MySQL, VQDB_DB_ACCESS, VQDB_DB_INGRES, VQDB_DB_SingleStoreDB});
}

// Narrower than usesBackQuotes: Access shares the back quote, but not the length limits or the
// table name clean-up that hang on this list.
bool isMySqlLike(std::int64_t t)
{
    return isOneOf(t, {VQDB_DB_MySQL, VQDB_DB_INGRES, VQDB_DB_SingleStoreDB});
}

// An unset major version is the largest unsigned value here and so passes through the last test.
bool sybaseAseUsesBrackets(const DB_VERSION_INFO& v)
{
    const U major = u(v.majorVersion), minor = u(v.minorVersion);
    return (major == 12 && minor >= 50) || major == 11 || major >= 13;
}

// Both Excel character checks search this list with strchr, which also finds the terminating zero;
// they therefore test for zero first.
const char kExcelRefused[] = "~@#$%^&*_-+=\\}{\"';:?/><,.![]|";

bool isKind(std::int64_t kind, std::initializer_list<std::int64_t> kinds)
{
    return isOneOf(kind, kinds);
}

} // namespace

// ---------------------------------------------------------------------------
// Enclose characters and escaping

unsigned int GetDBMSEncloseCharOpen(DB_VERSION_INFO v)
{
    const std::int64_t t = v.dbmsType;
    // Version 6.50 still gets the double quote and 7.0 the bracket. An unset version gets the
    // bracket, since -1 is compared as unsigned.
    if (t == VQDB_DB_MSSQL)
        return (u(v.majorVersion) > 6 || u(v.minorVersion) > 50) ? '[' : '"';
    if (t == VQDB_DB_SYBASE)
        return (v.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE && sybaseAseUsesBrackets(v)) ? '[' : '"';
    if (usesBackQuotes(t))
        return '`';
    if (isLanguageWithoutQuotes(t))
        return 0;
    return '"';
}

unsigned int GetDBMSEncloseCharClose(DB_VERSION_INFO v)
{
    // Only the bracket has a different partner; the other quotes close with themselves, and 0 for
    // "no quotes" stays 0.
    const unsigned int open = GetDBMSEncloseCharOpen(v);
    return open == '[' ? ']' : open;
}

char GetDBMSEncloseOpenAsChar(DB_VERSION_INFO v)
{
    // The cast loses nothing, as the possible values are ASCII characters or 0.
    return static_cast<char>(GetDBMSEncloseCharOpen(v));
}

char GetDBMSEncloseCloseAsChar(DB_VERSION_INFO v)
{
    return static_cast<char>(GetDBMSEncloseCharClose(v));
}

namespace {

bool sybaseDoublesQuotes(const DB_VERSION_INFO& v)
{
    // An unset subtype counts as well, because only Adaptive Server Enterprise is taken out.
    return v.dbmsType == VQDB_DB_SYBASE && v.dbmsSubType != VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE;
}

} // namespace

// Doubles the inner quotes without putting any around the name. QuoteIdentifier does its own
// doubling, so a name should go through one of the two and not both: a"b would become a""b here
// and then a""""b inside the quotes.
Vqe::U8CString EscIdentifier(DB_VERSION_INFO v, const Vqe::U8CString& name)
{
    if (!sybaseDoublesQuotes(v))
        return name;
    std::string out;
    for (const char c : name.str()) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return Vqe::U8CString(out);
}

Vqe::U8CString UnEscIdentifier(DB_VERSION_INFO v, const Vqe::U8CString& name)
{
    if (!sybaseDoublesQuotes(v))
        return name;
    const std::string& in = name.str();
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        out += in[i];
        // Skips the second quote of a pair, so a""b gives a"b, while a lone quote is kept as it
        // is.
        if (in[i] == '"' && i + 1 < in.size() && in[i + 1] == '"')
            ++i;
    }
    return Vqe::U8CString(out);
}

// Doubles only the closing character inside the name, since that is what would end it early: for
// SQL Server a]b becomes [a]]b], while a[b becomes [a[b].
Vqe::U8CString QuoteIdentifier(DB_VERSION_INFO v, const Vqe::U8CString& name)
{
    unsigned int open = GetDBMSEncloseCharOpen(v);
    unsigned int close = GetDBMSEncloseCharClose(v);
    // A language has no identifier quotes of its own; the SQL it embeds
    // takes the standard ones.
    if (open == 0 || close == 0)
        open = close = '"';
    std::string out(1, static_cast<char>(open));
    for (const char c : name.str()) {
        out += c;
        if (c == static_cast<char>(close))
            out += c;
    }
    out += static_cast<char>(close);
    return Vqe::U8CString(out);
}

// Setting the type is enough, because the back quote is chosen without looking at the version: a`b
// becomes `a``b`.
std::string MySqlQuotedName(const std::string& name)
{
    DB_VERSION_INFO mysql{};
    mysql.dbmsType = VQDB_DB_MySQL;
    return QuoteIdentifier(mysql, Vqe::U8CString(name)).str();
}

// Returns the name bare only if it would still read back as the same name, and quoted otherwise.
// The tests on characters, letter case and reserved words must all pass for the bare form.
Vqe::U8CString StoredNameAsIdentifier(DB_VERSION_INFO v, const Vqe::U8CString& name)
{
    const std::string& text = name.str();
    // An empty name is not plain either, so it comes back as a pair of quotes.
    bool plain = !text.empty() && !std::isdigit(static_cast<unsigned char>(text[0]));
    bool upper = false, lower = false;
    // The character functions need an unsigned value; a negative char would be undefined
    // behaviour. A byte that is neither letter, digit nor underscore forces quotes.
    for (const unsigned char c : text) {
        if (std::isupper(c))
            upper = true;
        else if (std::islower(c))
            lower = true;
        else if (!std::isdigit(c) && c != '_')
            plain = false;
    }
    // Where unquoted names fold, a bare name of the other case would name
    // another table.
    const std::int64_t t = v.dbmsType;
    // For PostgreSQL "Orders" is quoted and "orders" may stay bare; for Oracle it is "ORDERS" that
    // may stay bare. A DBMS in neither list, such as MySQL, is not quoted for its letter case.
    if (isOneOf(t, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_VPOSTGRES}))
        plain = plain && !upper;
    else if (isOneOf(t, {VQDB_DB_ORA, VQDB_DB_DB2, VQDB_DB_FIREBIRD, VQDB_DB_INTERBASE, VQDB_DB_SAP_HANA,
                         VQDB_DB_HIRDB}))
        plain = plain && !lower;
    // A DBMS whose reserved words are not known here (one served through
    // the generic catalogue, SQLite among them) may refuse any bare word;
    // quoted, every name reads back as it is. Informix reads a double-quoted
    // text as a string unless the client asks otherwise, so its plain names
    // stay bare.
    const bool wordsKnown = GetReservedWords(v) != nullptr || t == VQDB_DB_INFORMIX;
    if (plain && wordsKnown && !IsReservedWord(v, text.c_str()))
        return name;
    return QuoteIdentifier(v, name);
}

// Looks at the start of the name only, so an unclosed name counts as quoted too. An empty quote is
// refused first, because a comparison of zero characters would match every name.
bool IsIdentifierQuoted(const char* name, DB_VERSION_INFO, const char* quote)
{
    if (!name || !quote || !*quote)
        return false;
    return std::strncmp(name, quote, std::strlen(quote)) == 0;
}

// ---------------------------------------------------------------------------
// Lengths

int GetDBMSMaxIdentifierSize(std::int64_t kind, DB_VERSION_INFO v, const char* name)
{
    // The first matching rule returns, so within a DBMS the narrow tests on subtype, version and
    // object kind stand before the wide ones. Moving a general return up would hide the rules
    // below it.
    const std::int64_t t = v.dbmsType;
    const std::int64_t sub = v.dbmsSubType;
    const bool unnamed38 = kind == 38;

    // Version 12.1 gives 30, while 12.2, 19.0 and an unset version give 128.
    if (t == VQDB_DB_ORA)
        return unnamed38 ? 0 : (atLeast(v, 12, 2) ? 128 : 30);

    if (isOneOf(t, {VQDB_DB_DB2, VQDB_DB_HIRDB, VQDB_DB_SAP_HANA})) {
        // This block and the next return on every path, so the limits further down apply to the
        // remaining subtypes, an unset one included.
        if (sub == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES) {
            if (isKind(kind, {VQDB_DBO_USERDEFINEDTYPE, VQDB_DBO_CURSOR}))
                return 18;
            if (isKind(kind, {VQDB_DBO_COLUMN, VQDB_DBO_ALIAS}))
                return 30;
            return 128;
        }
        if (sub == VQDB_DB2_UDB_FOR_zOS_AND_OS390) {
            // In version 8 a trigger name gets 8 and a table name 18. An unset version is not "at
            // most 8" when unsigned, so it gets the later limits of 30 and 128.
            if (u(v.majorVersion) <= 8)
                return isKind(kind, {VQDB_DBO_TRIGGER, VQDB_DBO_FOREIGNKEY, VQDB_DBO_REFERENCESCONSTRAINT}) ? 8 : 18;
            return isKind(kind, {VQDB_DBO_COLUMN, VQDB_DBO_CURSOR}) ? 30 : 128;
        }
        // From 9.5 on the kinds share one limit, 38 aside; in 9.4 an index still gets 18, a column
        // 30 and a table 128.
        if (atLeast(v, 9, 5))
            return unnamed38 ? 0 : 128;
        if (isKind(kind, {VQDB_DBO_FUNCTION, VQDB_DBO_TRIGGER, VQDB_DBO_USERDEFINEDTYPE, VQDB_DBO_PRIMARYKEY,
                          VQDB_DBO_FOREIGNKEY, VQDB_DBO_REFERENCESCONSTRAINT, VQDB_DBO_UNIQUECONSTRAINT,
                          VQDB_DBO_CHECKCONSTRAINT, VQDB_DBO_INDEX, VQDB_DBO_CURSOR}))
            return 18;
        if (isKind(kind, {VQDB_DBO_COLUMN, VQDB_DBO_SCHEMA, VQDB_DBO_ALIAS}))
            return 30;
        return unnamed38 ? 0 : 128;
    }

    if (t == VQDB_DB_MSSQL) {
        // The shorter limit applies when the name is the word "temp" itself, in any case, not when
        // it merely contains it. A null name is allowed and gets 128.
        if (kind == VQDB_DBO_TABLE && name && Vqe::U8CString(name).CollateNoCase("temp") == 0)
            return 115;
        return 128;
    }
    if (t == VQDB_DB_SYBASE) {
        if (unnamed38)
            return 0;
        return sub == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE ? 30 : 128;
    }
    if (isMySqlLike(t))
        return kind == VQDB_DBO_CURSOR ? 18 : 64;
    if (t == VQDB_DB_PERVASIVE) {
        return isKind(kind, {VQDB_DBO_TABLE, VQDB_DBO_VIEW, VQDB_DBO_COLUMN, VQDB_DBO_PRIMARYKEY, VQDB_DBO_FOREIGNKEY,
                             VQDB_DBO_REFERENCESCONSTRAINT, VQDB_DBO_UNIQUECONSTRAINT, VQDB_DBO_INDEX})
                   ? 20
                   : 30;
    }
    // Version 9.3 gives 18, and 9.4 or an unset version gives 128.
    if (isOneOf(t, {VQDB_DB_INFORMIX, VQDB_DB_4GL_INFORMIX, VQDB_DB_4GL_SEA}))
        return atLeast(v, 9, 4) ? 128 : 18;
    // 63 bytes is the limit of a standard PostgreSQL build, whose name buffer of 64 includes the
    // terminator.
    if (isOneOf(t, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_ANTS, VQDB_DB_SOLID,
                    VQDB_DB_VPOSTGRES}))
        return 63;
    // Version 13 still gives 30; 14 and an unset version give 128.
    if (t == VQDB_DB_TERADATA)
        return u(v.majorVersion) <= 13 ? 30 : 128;
    if (isOneOf(t, {VQDB_DB_INTERBASE, VQDB_DB_FIREBIRD}))
        return unnamed38 ? 0 : 30;
    if (t == VQDB_DB_SEABASE)
        return 30;
    // Types without a rule above, such as Access, Excel or C++, end here.
    return 255;
}

// ---------------------------------------------------------------------------
// Characters

bool IsIdentifierInUtf8(const Vqe::U8CString& text) { return VQDB::IsValidUTF8(text.str()); }

// Returns true for a refused character, although each case works out whether it is allowed; the
// return statement turns the answer round. The object kind matters only in being a variable or
// not.
bool IsDBMSNotAllowedCharFPosUtf8(DB_VERSION_INFO v, std::int64_t kind, unsigned int cp, const char*)
{
    // This range is refused for every DBMS before its own rule is asked. Letters above it, such as
    // U+03A3, do reach the switch.
    if (cp >= 128 && cp <= 256)
        return true;
    // The wide classification follows the C locale of the process, so the answer for letters
    // beyond ASCII can change with it.
    const bool L = std::iswalpha(static_cast<wint_t>(cp)) != 0;
    const bool D = std::iswdigit(static_cast<wint_t>(cp)) != 0;
    const bool ascii = cp < 128;
    const bool variable = kind == VQDB_DBO_VARIABLE;
    const std::int64_t t = v.dbmsType;
    bool allowed;
    switch (t) {
    case VQDB_DB_DB2:
        allowed = L;
        break;
    case VQDB_DB_ORA:
        allowed = (L && ascii) || (variable && cp == ':');
        break;
    case VQDB_DB_MSSQL:
        // A leading @ is accepted for a variable only. Variables may also start with a letter
        // beyond ASCII, which other names may not.
        allowed = variable ? (L || cp == '#' || cp == '@' || cp == '_') : ((L || cp == '#' || cp == '_') && ascii);
        break;
    case VQDB_DB_SYBASE:
        allowed = L || cp == '#' || cp == '_' || (variable && cp == '@');
        break;
    case VQDB_DB_MySQL:
    case VQDB_DB_INGRES:
    case VQDB_DB_SingleStoreDB:
        // Digits may lead here, unlike in most of the other cases, since MySQL accepts names such
        // as 1st.
        allowed = L || D || cp == '_' || cp == '$';
        break;
    case VQDB_DB_PERVASIVE:
    case VQDB_DB_SAP_HANA:
        allowed = L || cp == ':';
        break;
    case VQDB_DB_INFORMIX:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_ANTS:
    case VQDB_DB_SOLID:
    case VQDB_DB_CS:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_CPP:
    case VQDB_DB_C:
    case VQDB_DB_4GL_INFORMIX:
    case VQDB_DB_OBJECTIVEC:
    case VQDB_DB_IPHONE:
    case VQDB_DB_WINDOWS_PHONE_XNA:
    case VQDB_DB_WINDOWS_PHONE_SILVERLIGHT:
    case VQDB_DB_4GL_SEA:
        allowed = L || cp == '_';
        break;
    case VQDB_DB_POSTGRESQL:
        allowed = (L || cp == '_') && ascii;
        break;
    case VQDB_DB_HIRDB:
        allowed = L && ascii;
        break;
    case VQDB_DB_TERADATA:
    case VQDB_DB_SEABASE:
        allowed = L || D || cp == '_' || (variable && cp == ':');
        break;
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD:
        allowed = L || (variable && cp == ':');
        break;
    default:
        // A leading underscore is refused for every type that reaches this point.
        allowed = L;
        break;
    }
    return !allowed;
}

// The counterpart for later positions, with wider sets than the first one. The strict flag has an
// effect for PostgreSQL alone.
bool IsDBMSNotAllowedCharUtf8(DB_VERSION_INFO v, std::int64_t kind, unsigned int cp, const char*, bool strict)
{
    if (cp >= 128 && cp <= 256)
        return true;
    const bool A = Vqe::UChar::iswalnum_l(cp);
    const bool ascii = cp < 128;
    const bool variable = kind == VQDB_DBO_VARIABLE;
    bool allowed;
    switch (v.dbmsType) {
    case VQDB_DB_DB2:
        allowed = (A || cp == '_') && ascii;
        break;
    case VQDB_DB_HIRDB:
    case VQDB_DB_SAP_HANA:
        allowed = A || cp == '_';
        break;
    case VQDB_DB_ORA:
        // The colon that may open an Oracle variable is not accepted again further on.
        allowed = (A || cp == '#' || cp == '$' || cp == '_') && ascii;
        break;
    case VQDB_DB_MSSQL:
        allowed = (A || cp == '#' || cp == '$' || cp == '@' || cp == '_') && ascii;
        break;
    case VQDB_DB_SYBASE:
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD:
        allowed = A || cp == '#' || cp == '$' || cp == '@' || cp == '_';
        break;
    case VQDB_DB_MySQL:
    case VQDB_DB_INFORMIX:
    case VQDB_DB_ANTS:
    case VQDB_DB_SOLID:
    case VQDB_DB_INGRES:
    case VQDB_DB_4GL_INFORMIX:
    case VQDB_DB_4GL_SEA:
    case VQDB_DB_SingleStoreDB:
    case VQDB_DB_VPOSTGRES:
        allowed = A || cp == '_' || cp == '$';
        break;
    case VQDB_DB_POSTGRESQL:
        // Letters beyond ASCII pass unless strict is set; EnterpriseDB and Greenplum below refuse
        // them either way.
        allowed = (A || cp == '_' || cp == '$') && (!strict || ascii);
        break;
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
        allowed = (A || cp == '_' || cp == '$') && ascii;
        break;
    case VQDB_DB_TERADATA:
    case VQDB_DB_SEABASE:
        allowed = A || cp == '_' || (variable && cp == ':');
        break;
    case VQDB_DB_EXCEL:
        // The order of the tests matters. strchr converts its argument to char, so without the
        // first test U+0123 would be cut to 0x23 and taken for '#'; without the second, zero would
        // match the end of the list.
        allowed = cp > 127 || cp == 0 || !std::strchr(kExcelRefused, static_cast<int>(cp));
        break;
    default:
        allowed = A || cp == '_';
        break;
    }
    return !allowed;
}

namespace {

// The two classes are separate only when a code page is given; without one both hold the same
// value.
struct ByteClass {
    bool L;
    bool D;
};

// Without a code page only ASCII counts, and isalnum stands for letter and
// digit alike; with one the wide classification decides.
bool classify(int value, const char* codePage, ByteClass& out)
{
    if (!codePage || !*codePage) {
        // isalnum is defined only for unsigned char values and EOF, so a negative value from a
        // signed char must not reach it. False here means "cannot be classified", which refused()
        // reports as a refused character.
        if (value < 0 || value > 127)
            return false;
        out.L = out.D = std::isalnum(value) != 0;
        return true;
    }
    out.L = std::iswalpha(static_cast<wint_t>(value)) != 0;
    out.D = std::iswdigit(static_cast<wint_t>(value)) != 0;
    return true;
}

// What a byte may be at the first position of a name and at any later one,
// by the DBMS; c holds the byte's classes under the name's code page.
bool allowedFirst(std::int64_t dbms, const ByteClass& c, int value, bool variable)
{
    // The kind of object counts only through variable, which admits ':' for Oracle and '@' for SQL
    // Server. Excel has no case here, so it takes the letters-only default, unlike at later
    // positions.
    switch (dbms) {
    case VQDB_DB_ORA:
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD:
        return c.L || (variable && value == ':');
    case VQDB_DB_MSSQL:
    case VQDB_DB_SYBASE:
        return c.L || value == '#' || value == '_' || (variable && value == '@');
    case VQDB_DB_MySQL:
    case VQDB_DB_INGRES:
    case VQDB_DB_SingleStoreDB:
        return c.L || value == '_' || value == '$';
    case VQDB_DB_PERVASIVE:
        return c.L || value == ':';
    case VQDB_DB_INFORMIX:
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_ANTS:
    case VQDB_DB_SOLID:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_4GL_INFORMIX:
    case VQDB_DB_4GL_SEA:
    case VQDB_DB_CS:
    case VQDB_DB_CPP:
    case VQDB_DB_C:
    case VQDB_DB_OBJECTIVEC:
    case VQDB_DB_IPHONE:
    case VQDB_DB_WINDOWS_PHONE_XNA:
    case VQDB_DB_WINDOWS_PHONE_SILVERLIGHT:
        return c.L || value == '_';
    case VQDB_DB_TERADATA:
    case VQDB_DB_SEABASE:
        return c.L || c.D || value == '_' || (variable && value == ':');
    default:
        return c.L;
    }
}

bool allowedLater(std::int64_t dbms, const ByteClass& c, int value, bool variable)
{
    // The '@' is open to every kind of SQL Server and Sybase name here, no longer just to
    // variables. Only Teradata and SeaBase still look at variable.
    switch (dbms) {
    case VQDB_DB_ORA:
        return c.L || c.D || value == '#' || value == '$' || value == '_';
    case VQDB_DB_INTERBASE:
    case VQDB_DB_FIREBIRD:
    case VQDB_DB_MSSQL:
    case VQDB_DB_SYBASE:
        return c.L || c.D || value == '#' || value == '$' || value == '@' || value == '_';
    case VQDB_DB_MySQL:
    case VQDB_DB_INGRES:
    case VQDB_DB_SingleStoreDB:
    case VQDB_DB_INFORMIX:
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_ENTERPRISEDB:
    case VQDB_DB_GREENPLUM:
    case VQDB_DB_ANTS:
    case VQDB_DB_SOLID:
    case VQDB_DB_VPOSTGRES:
    case VQDB_DB_4GL_INFORMIX:
    case VQDB_DB_4GL_SEA:
        return c.L || c.D || value == '_' || value == '$';
    case VQDB_DB_TERADATA:
    case VQDB_DB_SEABASE:
        return c.L || c.D || value == '_' || (variable && value == ':');
    case VQDB_DB_EXCEL:
        // Zero is tested before strchr, which would otherwise find the end of the list and refuse
        // it.
        return value > 127 || value == 0 || !std::strchr(kExcelRefused, value);
    default:  // PERVASIVE, the C family and every other DBMS
        return c.L || c.D || value == '_';
    }
}

// A system code page that needs Unicode handling classifies as the Japanese
// one does; the system code page of this platform (0) never does.
bool refused(bool (*allowed)(std::int64_t, const ByteClass&, int, bool), DB_VERSION_INFO v, std::int64_t kind,
             int value, const char* codePage, bool codePageFlag)
{
    // This replaces whatever code page the caller passed. classify checks only whether a code page
    // is given, not which one, so the name serves just to choose the wide classification.
    if (VQDB::DoesCodePageRequireUnicode(codePageFlag))
        codePage = "japanese";
    ByteClass c{};
    // A value that cannot be classified is refused without asking the DBMS rule.
    if (!classify(value, codePage, c))
        return true;
    return !allowed(v.dbmsType, c, value, kind == VQDB_DBO_VARIABLE);
}

} // namespace

// Passes false for the code page flag, as its own signature has none; the function for later
// positions hands its flag on.
bool IsDBMSNotAllowedCharFPos(DB_VERSION_INFO v, std::int64_t kind, int value, const char* codePage)
{
    return refused(allowedFirst, v, kind, value, codePage, false);
}

bool IsDBMSNotAllowedChar(DB_VERSION_INFO v, std::int64_t kind, int value, const char* codePage, bool codePageFlag)
{
    return refused(allowedLater, v, kind, value, codePage, codePageFlag);
}

// Changes just two combinations, MySQL-like table names and SQL Server column names. For anything
// else the name comes back as it was, even if the checks above would refuse some of its
// characters.
Vqe::U8CString DeleteNotValidChar(const Vqe::U8CString& name, std::int64_t kind, DB_VERSION_INFO v)
{
    if (isMySqlLike(v.dbmsType) && kind == VQDB_DBO_TABLE) {
        static const char refused[] = ".\\/:*?\"<>|[]'`;";
        std::string out;
        for (const char c : name.str()) {
            // strchr also matches the terminating zero, so a zero byte inside the name needs the
            // second test to be kept. Bytes of multi-byte UTF-8 characters are never in this ASCII
            // list: a.b*c becomes abc.
            if (!std::strchr(refused, c) || c == '\0')
                out += c;
        }
        return Vqe::U8CString(out);
    }
    if (v.dbmsType == VQDB_DB_MSSQL && kind == VQDB_DBO_COLUMN) {
        std::string out = name.str();
        // Trims spaces and the control characters from tab (9) to carriage return (13) at the end
        // only. A name made up of nothing else becomes empty.
        while (!out.empty() && (out.back() == ' ' || (out.back() >= 9 && out.back() <= 13)))
            out.pop_back();
        return Vqe::U8CString(out);
    }
    return name;
}

// Each refused character turns into one underscore, so the length stays the same: p#1.x becomes
// p_1_x. Different names can meet in one result, as a#b and a$b both give a_b. Null is treated as
// an empty name.
Vqe::U8CString VQDBReplaceInvalidHirdbProcedureNameSymbols(const char* name)
{
    static const char invalid[] = "#!%$'&(),+;.@=[]~`^{}";
    std::string out = name ? name : "";
    for (char& c : out) {
        if (std::strchr(invalid, c) && c != '\0')
            c = '_';
    }
    return Vqe::U8CString(out);
}

// ---------------------------------------------------------------------------
// Case

std::uint16_t VQDBGetIdentifierCaseGuess(DB_VERSION_INFO v)
{
    // Gives the case code for names written without quotes. Upper case is the fallback, which
    // takes in Db2, SAP HANA and any type missing from the lists, so a new DBMS that folds
    // differently has to be added.
    const std::int64_t t = v.dbmsType;
    if (isOneOf(t, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_VPOSTGRES}))
        return VQDB_IDENTIFIER_CASE_LOWER;
    if (isOneOf(t, {VQDB_DB_CS, VQDB_DB_CPP, VQDB_DB_C, VQDB_DB_OBJECTIVEC, VQDB_DB_IPHONE, VQDB_DB_WINDOWS_PHONE_XNA,
                    VQDB_DB_WINDOWS_PHONE_SILVERLIGHT}))
        return VQDB_IDENTIFIER_CASE_SENSITIVE;
    if (isOneOf(t, {VQDB_DB_ORA, VQDB_DB_MSSQL, VQDB_DB_SYBASE, VQDB_DB_MySQL, VQDB_DB_PERVASIVE, VQDB_DB_INFORMIX,
                    VQDB_DB_HIRDB, VQDB_DB_ACCESS, VQDB_DB_VB, VQDB_DB_VBNET, VQDB_DB_TERADATA, VQDB_DB_FIREBIRD,
                    VQDB_DB_INGRES, VQDB_DB_SEABASE, VQDB_DB_FOXPRO, VQDB_DB_4GL_INFORMIX, VQDB_DB_PROGRESS,
                    VQDB_DB_4GL_PROGRESS, VQDB_DB_OPENEDGE_ABL, VQDB_DB_PASCAL, VQDB_DB_PASCAL_FRM,
                    VQDB_DB_PBScripts, VQDB_DB_SQR, VQDB_DB_VBFORCRYSTAL, VQDB_DB_CRYSTAL, VQDB_DB_4D,
                    VQDB_DB_DELPHI, VQDB_DB_DELPHI_DFM, VQDB_DB_4GL_SEA, VQDB_DB_PROGRESS_REPORTS,
                    VQDB_DB_SingleStoreDB}))
        return VQDB_IDENTIFIER_CASE_MIXED;
    return VQDB_IDENTIFIER_CASE_UPPER;
}

std::uint16_t VQDBGetQuotedIdentifierCaseGuess(DB_VERSION_INFO v)
{
    // For quoted names only mixed or sensitive is possible, and foldByCode leaves the text alone
    // for both. Db2 is mixed for the LUW subtype only; its other subtypes are sensitive.
    const std::int64_t t = v.dbmsType;
    if (isOneOf(t, {VQDB_DB_MSSQL, VQDB_DB_SYBASE, VQDB_DB_MySQL, VQDB_DB_PERVASIVE, VQDB_DB_INFORMIX, VQDB_DB_HIRDB,
                    VQDB_DB_ACCESS, VQDB_DB_TERADATA, VQDB_DB_FIREBIRD, VQDB_DB_INGRES, VQDB_DB_FOXPRO,
                    VQDB_DB_4GL_INFORMIX, VQDB_DB_4GL_PROGRESS, VQDB_DB_PLI, VQDB_DB_SingleStoreDB}) ||
        (t == VQDB_DB_DB2 && v.dbmsSubType == VQDB_DB2_UDB_FOR_LUW))
        return VQDB_IDENTIFIER_CASE_MIXED;
    return VQDB_IDENTIFIER_CASE_SENSITIVE;
}

namespace {

// Works on its own copy, taken by value. Codes other than upper and lower leave the text as it is.
Vqe::U8CString foldByCode(Vqe::U8CString text, std::uint16_t code)
{
    if (code == VQDB_IDENTIFIER_CASE_UPPER)
        text.MakeUpper();
    else if (code == VQDB_IDENTIFIER_CASE_LOWER)
        text.MakeLower();
    return text;
}

// An empty prefix matches any text, which is why NormalizeIdentifier checks that its quote is not
// empty first.
bool startsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

Vqe::U8CString NormalizeRegularIdentifier(const char* name, DB_VERSION_INFO source, DB_VERSION_INFO target,
                                          std::uint16_t identifierCase)
{
    Vqe::U8CString text(name);
    const std::int64_t s = source.dbmsType;
    // The target is asked before the source folds anything: on the way to HiRDB even an Oracle
    // name keeps its spelling.
    if (target.dbmsType == VQDB_DB_HIRDB ||
        isOneOf(s, {VQDB_DB_MSSQL, VQDB_DB_SYBASE, VQDB_DB_MySQL, VQDB_DB_ACCESS, VQDB_DB_INGRES,
                    VQDB_DB_SingleStoreDB}))
        return text;
    // These sources fold to upper case whatever identifierCase says.
    if (isOneOf(s, {VQDB_DB_DB2, VQDB_DB_ORA, VQDB_DB_SAP_HANA}))
        return text.MakeUpper();
    // The PostgreSQL family folds only the ASCII letters of an unquoted name
    // in a multi-byte encoding: "tΣ" is stored as "tΣ", not "tσ".
    if (identifierCase == VQDB_IDENTIFIER_CASE_LOWER &&
        isOneOf(s, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_VPOSTGRES})) {
        // Going byte by byte is sound for UTF-8, as the bytes of a multi-byte character are never
        // in the range A to Z.
        std::string folded = text.str();
        for (char& c : folded) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
        return Vqe::U8CString(folded);
    }
    return foldByCode(text, identifierCase);
}

// Removes the quotes, joins doubled closing quotes and then folds by quotedCase: [a]]b] becomes
// a]b. The opening quote is cut off by length without being checked, so callers have to match it
// first.
Vqe::U8CString NormalizeQuotedIdentifier(const char* name, DB_VERSION_INFO, std::uint16_t quotedCase,
                                         const char* quote)
{
    const Vqe::U8CString text(name);
    const Vqe::U8CString open(quote ? quote : "");
    // Only the bracket needs a different closing text. A null or empty quote leaves both empty,
    // and the steps below that look for a closing quote are then skipped.
    const Vqe::U8CString close(open.str() == "[" ? "]" : open.c_str());
    const int length = text.GetLength();
    const int openLength = open.GetLength();
    // The opening quote is known to be there; the closing one is only removed
    // when it is there too, so that an unclosed name loses no character of
    // its own.
    Vqe::U8CString inner = text.Mid(openLength, length - openLength);
    const int innerLength = inner.GetLength();
    const int closeLength = close.GetLength();
    if (closeLength > 0 && innerLength >= closeLength && inner.Right(closeLength) == close)
        inner = inner.Left(innerLength - closeLength);
    // Inside the quotes a doubled closing quote stands for one character of
    // the name ("a""b" is the name a"b).
    if (closeLength > 0) {
        const std::string& from = inner.str();
        const std::string& twice = close.str() + close.str();
        std::string name;
        // A pair moves the position past both of its quotes, so four in a row give two characters
        // and not three.
        for (std::size_t at = 0; at < from.size();) {
            if (from.compare(at, twice.size(), twice) == 0) {
                name += close.str();
                at += twice.size();
            } else {
                name += from[at++];
            }
        }
        inner = Vqe::U8CString(name);
    }
    return foldByCode(inner, quotedCase);
}

Vqe::U8CString NormalizeIdentifier(const char* name, DB_VERSION_INFO source, DB_VERSION_INFO target,
                                   std::uint16_t identifierCase, const char* quote, std::uint16_t quotedCase)
{
    // The caller's own quote is tried first, then those of the source DBMS, and the double quote
    // last for every source. A back quote therefore opens a name for MySQL, while for PostgreSQL
    // such a name takes the regular path. The name must not be null, as its first character is
    // read directly.
    const std::int64_t s = source.dbmsType;
    if (quote && *quote && startsWith(name, quote))
        return NormalizeQuotedIdentifier(name, source, quotedCase, quote);
    if ((s == VQDB_DB_MSSQL || s == VQDB_DB_SYBASE) && name[0] == '[')
        return NormalizeQuotedIdentifier(name, source, quotedCase, "[");
    if (usesBackQuotes(s) && name[0] == '`')
        return NormalizeQuotedIdentifier(name, source, quotedCase, "`");
    if (name[0] == '"')
        return NormalizeQuotedIdentifier(name, source, quotedCase, "\"");
    return NormalizeRegularIdentifier(name, source, target, identifierCase);
}

// ---------------------------------------------------------------------------
// Statements, variables and schemas

Vqe::U8CString GetDBMStatementDelimeter(DB_VERSION_INFO v)
{
    // An empty result means that there is no delimiter to append, so callers should not count on
    // at least one character.
    if (isOneOf(v.dbmsType, {VQDB_DB_DB2, VQDB_DB_PERVASIVE, VQDB_DB_HIRDB, VQDB_DB_SAP_HANA}))
        return {};
    return ";";
}

Vqe::U8CString DBMSVariablePrefix(DB_VERSION_INFO v)
{
    if (v.dbmsType == VQDB_DB_PERVASIVE)
        return ":";
    // This is the same '@' that the first-position checks accept for variables of SQL Server and
    // Sybase. Oracle gets no prefix, although those checks let its variables start with ':'.
    if (isOneOf(v.dbmsType, {VQDB_DB_MSSQL, VQDB_DB_SYBASE, VQDB_DB_COMMON}))
        return "@";
    return {};
}

Vqe::U8CString GetDefaultSchema(DB_VERSION_INFO v)
{
    // Covers fewer types than the PostgreSQL lists elsewhere: EnterpriseDB and Greenplum get the
    // empty text and not "public".
    switch (v.dbmsType) {
    case VQDB_DB_MSSQL:
    case VQDB_DB_SYBASE:
        return "dbo";
    case VQDB_DB_INFORMIX:
        return "informix";
    case VQDB_DB_POSTGRESQL:
    case VQDB_DB_PostgresPro:
        return "public";
    default:
        return {};
    }
}

// Turns down one schema name per DBMS family, in any letter case, and accepts the rest, the empty
// name included. "public" is turned down for PostgreSQL even though GetDefaultSchema returns it,
// so the default should not be passed through this check.
bool VQDBIsValidSchemaName(DB_VERSION_INFO v, const Vqe::U8CString& schema)
{
    const std::int64_t t = v.dbmsType;
    if (t == VQDB_DB_MSSQL || (t == VQDB_DB_SYBASE && v.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE))
        return schema.CollateNoCase("guest") != 0;
    if (isOneOf(t, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_VPOSTGRES}))
        return schema.CollateNoCase("public") != 0;
    return true;
}

Vqe::U8CString GetVQDBDBTableType(std::uint64_t type, std::uint64_t subType)
{
    // Back to signed, so that an unset subtype is -1 again and the values compare directly with
    // the constants.
    const std::int64_t t = static_cast<std::int64_t>(type);
    const std::int64_t sub = static_cast<std::int64_t>(subType);
    // The result is one comma-separated text of table types, with no spaces after the commas.
    if (t == VQDB_DB_ACCESS)
        return "TABLE,ALIAS,SYNONYM";
    if (isOneOf(t, {VQDB_DB_EXCEL, VQDB_DB_ORA, VQDB_DB_4GL_INFORMIX, VQDB_DB_4GL_SEA}))
        return "TABLE,SYSTEM TABLE";
    if (t == VQDB_DB_DB2 && sub == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES)
        return "BASE TABLE,TABLE";
    if (t == VQDB_DB_SYBASE && sub == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE)
        return "TABLE,GLOBAL TEMPORARY";
    return "TABLE";
}

bool IsSourceDBSupportedByConverter(DB_VERSION_INFO, DB_VERSION_INFO, int)
{
    // The answer does not depend on the arguments, so every pair of source and target is accepted
    // here.
    return true;
}
