#include "table/defaults/ColumnDefaultValue.h"

#include "lists/CatalogueAnswers.h"
#include "lists/ExecuteQuery.h"
#include "queries/Regex.h"

#include "bodies/ObjectBody.h"
#include "database/MySqlExactTexts.h"
#include "runtime/errors/MorvaneError.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>
#include <string>
#include <utility>

namespace VQDBTable {

Vqe::U8CString QuoteMySqlDefault(const Vqe::U8CString& value, const Vqe::U8CString& upperType, bool doubleInner)
{
    if (value.IsEmpty())
        return value;
    Vqe::U8CString out = value;
    const bool character = upperType.Find("CHAR") >= 0 || upperType.Find("ENUM") >= 0;
    const bool dated = upperType.Find("DATE") >= 0 || upperType.Find("TIME") >= 0;
    const bool function = value.CollateNoCase("CURRENT_TIMESTAMP") == 0 ||
                          value.CollateNoCase("CURRENT_TIMESTAMP()") == 0 || value.CollateNoCase("NULL") == 0 ||
                          value.CollateNoCase("NOW") == 0 || value.CollateNoCase("CURRENT_DATE") == 0 ||
                          value.CollateNoCase("CURRENT_TIME") == 0;
    if (value.Find("'") != 0 && (character || (dated && !function))) {
        // One literal whatever the default holds: a quote or a backslash
        // inside cannot end it.
        std::string quoted = "'";
        for (char c : std::string(value.bytes())) {
            if (doubleInner && (c == '\'' || c == '\\'))
                quoted += c;
            quoted += c;
        }
        quoted += "'";
        out = Vqe::U8CString(quoted.c_str());
    }
    if (out.CollateNoCase("'Empty_Default'") == 0)
        out = "''";
    return out;
}

namespace {

std::string Upper(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The text without blanks outside quotes, upper-cased outside them.
std::string Squeezed(const std::string& text)
{
    std::string out;
    bool quoted = false;
    for (char c : text) {
        if (c == '\'')
            quoted = !quoted;
        if (!quoted && std::isspace(static_cast<unsigned char>(c)))
            continue;
        out += quoted ? c : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsNumber(const std::string& text)
{
    Regex number("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$");
    return !text.empty() && number.Match(Vqe::U8CString(text.c_str()));
}

// A text of single quotes in pairs only: the inside of one literal.
bool QuotesInPairs(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\'') {
            if (i + 1 >= text.size() || text[i + 1] != '\'')
                return false;
            ++i;
        }
    return true;
}

enum class Kind { Text, Integer, Real, Numeric, Boolean, Timestamp, Date, Time, Blob };

// SQLite's affinity of a declared type, with the types of dates, times and
// truth values that the targets give their own types apart.
Kind KindOf(const std::string& declared)
{
    const std::string t = Upper(declared);
    if (t.find("INT") != std::string::npos)
        return Kind::Integer;
    if (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos || t.find("TEXT") != std::string::npos)
        return Kind::Text;
    if (t.find("BLOB") != std::string::npos || t.find_first_not_of(" \t") == std::string::npos)
        return Kind::Blob;
    if (t.find("DATETIME") != std::string::npos || t.find("TIMESTAMP") != std::string::npos)
        return Kind::Timestamp;
    if (t.find("DATE") != std::string::npos)
        return Kind::Date;
    if (t.find("TIME") != std::string::npos)
        return Kind::Time;
    if (t.find("BOOL") != std::string::npos)
        return Kind::Boolean;
    if (t.find("REAL") != std::string::npos || t.find("FLOA") != std::string::npos || t.find("DOUB") != std::string::npos)
        return Kind::Real;
    return Kind::Numeric;
}

// Which current time a SQLite expression reads, if it is one: 'T'
// (date and time), 'D' (date), 'H' (time of day), or 0.
char CurrentTimeOf(const std::string& squeezed)
{
    if (squeezed == "CURRENT_TIMESTAMP")
        return 'T';
    if (squeezed == "CURRENT_DATE")
        return 'D';
    if (squeezed == "CURRENT_TIME")
        return 'H';
    std::string rest = squeezed;
    char kind = 0;
    for (const auto& [prefix, k] : {std::pair<const char*, char>{"DATETIME(", 'T'}, {"DATE(", 'D'}, {"TIME(", 'H'}})
        if (rest.rfind(prefix, 0) == 0) {
            kind = k;
            rest = rest.substr(std::string(prefix).size());
            break;
        }
    if (!kind && rest.rfind("STRFTIME('", 0) == 0) {
        const std::size_t end = rest.find('\'', 10);
        if (end == std::string::npos || end + 1 >= rest.size() || rest[end + 1] != ',')
            return 0;
        const std::string format = rest.substr(10, end - 10);
        if (format == "%Y-%m-%d %H:%M:%S" || format == "%Y-%m-%d %H:%M:%f")
            kind = 'T';
        else if (format == "%Y-%m-%d")
            kind = 'D';
        else if (format == "%H:%M:%S" || format == "%H:%M:%f")
            kind = 'H';
        else
            return 0;
        rest = rest.substr(end + 2);
    }
    if (!kind)
        return 0;
    if (rest == "'now')" || rest == "'now','localtime')")
        return kind;
    return 0;
}

// Every function the expression calls (a name before an opening bracket,
// outside literals) is one that SQLite and the targets share, with the same
// meaning, or that the rules turn into the target's own.
bool CallsOnlyCarriedFunctions(const std::string& text)
{
    static const char* const kCarried[] = {"ABS",   "CAST",   "COALESCE", "IFNULL", "LENGTH", "LOWER", "LTRIM", "NULLIF",
                                           "RANDOM", "REPLACE", "ROUND",    "RTRIM",  "SUBSTR", "TRIM",  "UPPER"};
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos)
                return true;
            i = close + 1;
            continue;
        }
        if (!word(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && word(text[end]))
            ++end;
        std::size_t next = end;
        while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
            ++next;
        // A word that starts with a digit is a number, and x'..' a blob.
        const bool name = !std::isdigit(static_cast<unsigned char>(text[i]));
        if (name && next < text.size() && text[next] == '(' &&
            std::find(std::begin(kCarried), std::end(kCarried), Upper(text.substr(i, end - i))) == std::end(kCarried))
            return false;
        i = end;
    }
    return true;
}

bool LooksLikeDateOrTime(Kind kind, const std::string& text)
{
    Regex stamp("^[0-9]{4}-[0-9]{2}-[0-9]{2}([ T][0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]{1,6})?)?)?$");
    Regex date("^[0-9]{4}-[0-9]{2}-[0-9]{2}$");
    Regex time("^[0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]{1,6})?)?$");
    const Vqe::U8CString t(text.c_str());
    return kind == Kind::Timestamp ? stamp.Match(t) : kind == Kind::Date ? date.Match(t) : time.Match(t);
}

} // namespace

Vqe::U8CString SqliteTextLiteralDefault(const Vqe::U8CString& exact, const Vqe::U8CString& declaredType)
{
    const std::string text(exact.bytes());
    if (KindOf(std::string(declaredType.bytes())) != Kind::Text || text.size() < 2 || text.front() != '\'')
        return Vqe::U8CString();
    // One literal: every quote inside doubled, the last one its end.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '\'')
            continue;
        if (i + 1 == text.size())
            return exact;
        if (text[i + 1] != '\'')
            return Vqe::U8CString();
        ++i;
    }
    return Vqe::U8CString();
}

Vqe::U8CString SqliteTextExpressionDefault(const Vqe::U8CString& exact, const Vqe::U8CString& declaredType)
{
    const std::string text(exact.bytes());
    if (KindOf(std::string(declaredType.bytes())) != Kind::Text || text.empty() || !CallsOnlyCarriedFunctions(text))
        return Vqe::U8CString();
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    int depth = 0;
    bool joins = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\'') {
            // A literal, its doubled quotes inside; one left open is no
            // expression.
            std::size_t close = i + 1;
            for (;; close += 2) {
                close = text.find('\'', close);
                if (close == std::string::npos)
                    return Vqe::U8CString();
                if (close + 1 >= text.size() || text[close + 1] != '\'')
                    break;
            }
            i = close + 1;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && i + 1 < text.size() &&
                                                            std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            while (i < text.size() && (word(text[i]) || text[i] == '.'))
                ++i;
            continue;
        }
        if (word(c)) {
            // A name is a call's (CallsOnlyCarriedFunctions vouched for it);
            // any other word (a column, CURRENT_TIMESTAMP, a keyword) is not
            // taken.
            std::size_t end = i;
            while (end < text.size() && word(text[end]))
                ++end;
            std::size_t next = end;
            while (next < text.size() && std::isspace(static_cast<unsigned char>(text[next])))
                ++next;
            if (next >= text.size() || text[next] != '(')
                return Vqe::U8CString();
            i = end;
            continue;
        }
        if (c == '|' && i + 1 < text.size() && text[i + 1] == '|') {
            joins = true;
            i += 2;
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth < 0)
                return Vqe::U8CString();
        } else if (std::string("+-*/%,").find(c) == std::string::npos) {
            return Vqe::U8CString();
        }
        ++i;
    }
    if (depth != 0 || (!joins && text.find('\'') == std::string::npos))
        return Vqe::U8CString();
    return Vqe::U8CString(("(" + text + ")").c_str());
}

std::string SqliteExactDefaultQuery(const std::string& table, const std::string& column)
{
    auto literal = [](const std::string& text) {
        std::string out = "'";
        for (char c : text)
            out += c == '\'' ? std::string("''") : std::string(1, c);
        return out + "'";
    };
    return "SELECT dflt_value FROM pragma_table_info(" + literal(table) + ") WHERE name = " + literal(column);
}

Vqe::U8CString SqliteDefaultAsSql(const Vqe::U8CString& value, const Vqe::U8CString& declaredType, bool& dropped)
{
    dropped = false;
    std::string text(value.bytes());
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    text.erase(0, std::min(text.size(), text.find_first_not_of(" \t\r\n")));
    const Kind kind = KindOf(std::string(declaredType.bytes()));
    const bool temporal = kind == Kind::Timestamp || kind == Kind::Date || kind == Kind::Time;
    auto drop = [&dropped] {
        dropped = true;
        return Vqe::U8CString();
    };
    auto as = [](const std::string& sql) { return Vqe::U8CString(sql.c_str()); };
    // The driver's text of no default, and of DEFAULT NULL.
    if (Upper(text) == "NULL")
        return Vqe::U8CString();
    // DEFAULT ('x'): the driver took the parentheses off, and left quotes
    // that the inside of a literal never holds alone (DEFAULT '''' gives '').
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'' && !QuotesInPairs(text) &&
        QuotesInPairs(text.substr(1, text.size() - 2)))
        text = text.substr(1, text.size() - 2);
    const std::string squeezed = Squeezed(text);
    if (const char current = CurrentTimeOf(squeezed)) {
        const char wanted = kind == Kind::Timestamp ? 'T' : kind == Kind::Date ? 'D' : kind == Kind::Time ? 'H' : 0;
        // A text column would take the target's own text of the time, not
        // SQLite's; a date column the time stamp, cut or refused.
        if (current != wanted)
            return drop();
        if (squeezed.rfind("CURRENT_", 0) == 0)
            return as(text);  // the keyword as written
        return as(current == 'T' ? "CURRENT_TIMESTAMP" : current == 'D' ? "CURRENT_DATE" : "CURRENT_TIME");
    }
    if (squeezed == "TRUE" || squeezed == "FALSE") {
        if (kind == Kind::Boolean)
            return as(squeezed);
        text = squeezed == "TRUE" ? "1" : "0";
    }
    const bool number = IsNumber(text);
    // A call of a function (lower('A'), random()) is an expression; so is
    // any other text whose quotes are not in pairs, but the driver takes
    // the first and last quote off ('a' || 'b' comes as a' || 'b), and what
    // it was is no longer known: such a default is left out. A literal
    // that reads as a call has its quotes doubled.
    const bool pairs = QuotesInPairs(text);
    bool call = false;
    if (!pairs || text.find('\'') == std::string::npos) {
        Regex pattern("^[A-Za-z_][A-Za-z_0-9]*\\s*\\(.*\\)$");
        call = pattern.Match(Vqe::U8CString(text.c_str()));
    }
    // A call goes on only when every function it calls is one the rules
    // carry into the targets: SQLite's own date and time functions (the
    // plain current time was taken above) and the others of its own
    // (randomblob, hex, printf, ...) have no like there, and such a
    // default is left out, not handed on to fail its table.
    if (call && !CallsOnlyCarriedFunctions(text))
        return drop();
    const bool blob = text.size() > 3 && (text[0] == 'x' || text[0] == 'X') && text[1] == '\'' && text.back() == '\'';
    if (!pairs && !call && !(kind == Kind::Blob && blob))
        return drop();
    auto literal = [](const std::string& inside) { return Vqe::U8CString(("'" + inside + "'").c_str()); };
    // An expression goes to the rules, which convert it or name it, in the
    // parentheses that SQL's DEFAULT needs around one.
    auto parenthesised = [](const std::string& sql) { return Vqe::U8CString(("(" + sql + ")").c_str()); };
    switch (kind) {
    case Kind::Text:
        return call ? parenthesised(text) : literal(text);
    case Kind::Integer:
    case Kind::Real:
    case Kind::Numeric:
        // A number, or an expression of numbers (1 + 2) as written; a
        // text is no constant of a number column.
        if (number || call || (!text.empty() && text.find('\'') == std::string::npos &&
                               text.find_first_of("+-*/%()|&<>=") != std::string::npos))
            return number ? as(text) : parenthesised(text);
        return drop();
    case Kind::Blob:
        // SQLite's X'..', a number or a call as written, a text as one.
        if (number || blob)
            return as(text);
        if (call)
            return parenthesised(text);
        return literal(text);
    case Kind::Boolean:
        if (text == "0" || text == "1")
            return as(text == "1" ? "TRUE" : "FALSE");
        if (call)
            return parenthesised(text);
        return drop();
    case Kind::Timestamp:
    case Kind::Date:
    case Kind::Time:
        if (temporal && !call && LooksLikeDateOrTime(kind, text))
            return literal(text);
        if (call)
            return parenthesised(text);
        return drop();
    }
    return drop();
}

Vqe::U8CString MySqlDefaultAsSql(const Vqe::U8CString& value, const Vqe::U8CString& upperType,
                                 const Vqe::U8CString& extra, const DB_VERSION_INFO& version)
{
    auto atLeast = [&](std::int64_t major, std::int64_t minor, std::int64_t patch) {
        if (version.majorVersion != major)
            return version.majorVersion > major;
        if (version.minorVersion != minor)
            return version.minorVersion > minor;
        return version.subMinorVersion >= patch;
    };
    const bool mariaDb = version.dbmsSubType == VQDB_MySQL_FOR_MariaDB;
    if (mariaDb && atLeast(10, 2, 7)) {
        // The query reads an explicit NULL default as no default; the
        // server's text of an empty literal is '' already.
        return value.CollateNoCase("'Empty_Default'") == 0 ? Vqe::U8CString("''") : value;
    }
    Vqe::U8CString upperExtra = extra;
    upperExtra.MakeUpper();
    if (!mariaDb && upperExtra.Find("DEFAULT_GENERATED") >= 0 && value.Find("'") != 0) {
        // MySQL writes an expression default bare, and without the
        // parentheses its CREATE TABLE needs around one that is no function
        // of the date and time.
        return value;
    }
    return QuoteMySqlDefault(value, upperType, true);
}

bool IsGenerationKind(const Vqe::U8CString& flag)
{
    return flag == Vqe::U8CString("STORED") || flag == Vqe::U8CString("VIRTUAL");
}

Vqe::U8CString MySqlOnUpdateClause(const Vqe::U8CString& extra)
{
    const std::string text(extra.bytes());
    std::string lowered = text;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lowered.find("on update ");
    if (at == std::string::npos)
        return {};
    // The clause runs to the end of the extra text, or to the next word of
    // the server's list (a virtual column's VIRTUAL GENERATED and the like).
    std::string clause = text.substr(at);
    const std::size_t cut = clause.find(' ', 10);
    for (std::size_t next = cut; next != std::string::npos; next = clause.find(' ', next + 1)) {
        std::string word = lowered.substr(at + next + 1);
        if (word.rfind("virtual", 0) == 0 || word.rfind("stored", 0) == 0 || word.rfind("persistent", 0) == 0 ||
            word.rfind("invisible", 0) == 0 || word.rfind("auto_increment", 0) == 0) {
            clause = clause.substr(0, next);
            break;
        }
    }
    return Vqe::U8CString(clause.c_str());
}

bool IsCurrentTimestampOnUpdate(const Vqe::U8CString& clause)
{
    static const std::string kWords = "on update current_timestamp";
    std::string lowered(clause.bytes());
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered.compare(0, kWords.size(), kWords) != 0)
        return false;
    const std::string rest = lowered.substr(kWords.size());
    if (rest.empty())
        return true;
    if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')' || rest.size() > 4)
        return false;
    for (std::size_t i = 1; i + 1 < rest.size(); ++i)
        if (rest[i] < '0' || rest[i] > '9')
            return false;
    return true;
}

Vqe::U8CString StripOuterParentheses(const Vqe::U8CString& value)
{
    const std::string text(value.bytes());
    if (text.size() < 2 || text.front() != '(' || text.back() != ')')
        return value;
    // The opening parenthesis must close at the very end, or "(a) + (b)"
    // would lose a pair that is not its own.
    int depth = 0;
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"')
            quote = c;
        else if (c == '(')
            ++depth;
        else if (c == ')' && --depth == 0 && i + 1 != text.size())
            return value;
    }
    return Vqe::U8CString(text.substr(1, text.size() - 2).c_str());
}

} // namespace VQDBTable

CODBCColumnDefaultValueList::CODBCColumnDefaultValueList(SessionLink session)
    : CODBCColumnRowsListT(std::move(session), 18, VQDB_QUERY_COLUMNDEFAULTVALUELIST, "ColumnDefaultValueList")
{
    std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock();
    if (!s)
        return;
    const DB_VERSION_INFO version = *s->get_DbmsVersion();
    const long type = version.dbmsType;
    auto set = [&](int schema, int table, int name, int value, int typeText, int virt, int columnType) {
        m_schemaColumn = schema;
        m_tableColumn = table;
        m_nameColumn = name;
        m_valueColumn = value;
        m_typeColumn = typeText;
        m_virtualColumn = virt;
        m_columnTypeColumn = columnType;
    };
    if ((type == VQDB_DB_MySQL || type == VQDB_DB_INGRES) && version.majorVersion > 4) {
        set(1, 2, 3, 7, 4, kNone, kNone);
        // The server's extra information: DEFAULT_GENERATED, ON UPDATE.
        if (type == VQDB_DB_MySQL)
            m_extraColumn = 8;
        // MariaDB's generated columns: the kind (STORED, VIRTUAL) ninth,
        // the expression as the value.
        if (type == VQDB_DB_MySQL && version.dbmsSubType == VQDB_MySQL_FOR_MariaDB)
            m_virtualColumn = 9;
    }
    else if (type == VQDB_DB_MySQL && version.majorVersion <= 4) {
        set(kNone, kNone, 1, 5, 2, kNone, kNone);
        m_isPrecacheMode = false;
    } else if (type == VQDB_DB_INGRES) {
        set(1, 2, 1, 5, 2, kNone, kNone);
        m_isPrecacheMode = false;
    } else if (type == VQDB_DB_ORA && (version.majorVersion > 11 || (version.majorVersion == 11 && version.minorVersion > 0)))
        set(1, 2, 3, 4, kNone, 5, kNone);
    else if (type == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE)
        set(1, 2, 3, 4, kNone, kNone, 5);
    else if (type == VQDB_DB_POSTGRESQL && version.majorVersion >= 12)
        // A generated column's kind (STORED) fifth, the expression as the
        // value.
        set(1, 2, 3, 4, kNone, 5, kNone);
    else if (VQDBTable::QueryMapDbms(type))
        set(1, 2, 3, 4, kNone, kNone, kNone);
    else
        set(kNone, kNone, 1, 2, kNone, kNone, kNone);
    AddText(m_schemaColumn);
    AddText(m_tableColumn);
    AddText(m_nameColumn);
    AddText(m_valueColumn, 4096);
    AddText(m_typeColumn, 4096);
    AddText(m_virtualColumn);
    AddText(m_columnTypeColumn);
    AddText(m_extraColumn, 1024);
    m_keyColumn = m_nameColumn;
}

void CODBCColumnDefaultValueList::Trim(CODBCDatabaseSession& session, Vqe::U8CString& schema, Vqe::U8CString& table)
{
    const long type = session.get_DbmsVersion()->dbmsType;
    const bool trim = session.get_TrimBlankSpaces();
    if (trim || type == VQDB_DB_INFORMIX || type == VQDB_DB_INTERBASE || type == VQDB_DB_FIREBIRD ||
        type == VQDB_DB_INGRES)
        table.TrimRight();
    if (trim || type == VQDB_DB_INFORMIX || type == VQDB_DB_HIRDB || type == VQDB_DB_INTERBASE ||
        type == VQDB_DB_FIREBIRD || type == VQDB_DB_SAP_HANA || type == VQDB_DB_INGRES)
        schema.TrimRight();
}

int CODBCColumnDefaultValueList::RowFetched(CODBCDatabaseSession& session)
{
    const DB_VERSION_INFO version = *session.get_DbmsVersion();
    const long type = version.dbmsType;
    m_name = TextOf(m_nameColumn);
    m_value = TextOf(m_valueColumn);
    m_type = TextOf(m_typeColumn);
    m_virtual = TextOf(m_virtualColumn);
    m_columnType = TextOf(m_columnTypeColumn);
    m_extra = TextOf(m_extraColumn);
    CLogWrapper::WriteTraceF("\nFetched default value (%s, %s, %s, %s, %s)", m_fetchedName.c_str(), m_name.c_str(),
                             m_value.c_str(), m_columnType.c_str(), m_type.c_str());
    auto group = [](const char* pattern, const Vqe::U8CString& text, Vqe::U8CString& out) {
        Regex re(pattern, 0x00000001 | 0x00000002 | 0x00000004 /* PCRE_CASELESS | MULTILINE | DOTALL */);
        if (!re.Match(text))
            return false;
        try {
            out = re.GetGroupString(1);
            return true;
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            return false;
        }
    };
    if (type == VQDB_DB_MSSQL)
        group("create default .*as (.*)", m_value, m_value);
    if (type == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE) {
        const Vqe::U8CString before = m_value;
        group("^create default .*as (.*)", before, m_value);
        group("^default (.*)", before, m_value);
    }
    if (type == VQDB_DB_ORA || type == VQDB_DB_MSSQL)
        m_value = VQDBTable::StripOuterParentheses(m_value);
    if (type != VQDB_DB_MSSQL)
        m_name.Trim();
    m_value.Trim();
    if (type == VQDB_DB_MSSQL) {
        std::string text(m_value.bytes());
        while (!text.empty() && text.front() == ';')
            text.erase(0, 1);
        while (!text.empty() && text.back() == ';')
            text.pop_back();
        m_value = Vqe::U8CString(text.c_str());
    }
    if (type == VQDB_DB_DB2 && m_value.Find("\"SYSIBM\".\"BLOB\"") == 0)
        m_value = Vqe::U8CString((std::string("BLOB") + std::string(m_value.bytes()).substr(16)).c_str());
    if (type == VQDB_DB_INFORMIX && m_value.IsEmpty())
        m_value = "DEFAULT_NULL";
    if (type == VQDB_DB_MySQL && version.dbmsSubType == VQDB_MySQL_FOR_MariaDB && !VQDBTable::IsGenerationKind(m_virtual))
        TakeExactTexts();
    if (type == VQDB_DB_MySQL && !VQDBTable::IsGenerationKind(m_virtual)) {
        // The rule reads the type in upper case; the type itself keeps the
        // catalogue's text, an ENUM's labels among it (their case is part of
        // their values).
        Vqe::U8CString upperType = Vqe::U8CString(m_type.str());
        upperType.MakeUpper();
        m_value = VQDBTable::MySqlDefaultAsSql(m_value, upperType, m_extra, version);
        // The table's DDL text carries the clause where the target keeps
        // it (a PostgreSQL target as a trigger) and names it for manual
        // work elsewhere; a clause of another form is named here, never
        // lost unseen.
        const Vqe::U8CString onUpdate = VQDBTable::MySqlOnUpdateClause(m_extra);
        m_onUpdate = VQDBTable::IsCurrentTimestampOnUpdate(onUpdate) ? onUpdate : Vqe::U8CString();
        if (!onUpdate.IsEmpty() && m_onUpdate.IsEmpty())
            CLogWrapper::WriteLogF(
                "\nWarning(conversion): column %s.%s.%s has %s, which is not converted: recreate it by hand "
                "(a trigger on the target)\n",
                m_fetchedSchema.c_str(), m_fetchedName.c_str(), m_name.c_str(), onUpdate.c_str());
    }
    // MariaDB's INVISIBLE column, which SELECT * leaves out: the export
    // names it, and the table's DDL text carries it or names it.
    m_invisible = false;
    if (type == VQDB_DB_MySQL) {
        std::string lowered(m_extra.bytes());
        for (char& c : lowered)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (std::size_t at = lowered.find("invisible"); at != std::string::npos; at = lowered.find("invisible", at + 1))
            if ((at == 0 || lowered[at - 1] == ' ') && (at + 9 == lowered.size() || lowered[at + 9] == ' '))
                m_invisible = true;
    }
    if (type == VQDB_DB_INTERBASE || type == VQDB_DB_FIREBIRD) {
        std::string text(m_value.bytes());
        auto dropWord = [&](std::size_t n) {
            if (text.size() >= n && Vqe::U8CString(text.substr(0, n).c_str()).CollateNoCase(n == 8 ? "DEFAULT " : "DEFAULT") == 0)
                text.erase(0, n);
        };
        dropWord(8);
        if (type == VQDB_DB_FIREBIRD) {
            dropWord(7);
            text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
        }
        m_value = Vqe::U8CString(text.c_str());
    }
    return 0;
}

namespace {

// The first value of the first row of a query of the session, nullopt where
// the query fails or gives no row (NULL is an empty text).
std::optional<std::string> FirstValue(const std::shared_ptr<CODBCDatabaseSession>& session, const std::string& sql)
{
    return VQDBLists::FirstValue(VQDBLists::CatalogueSets(session, sql, __func__));
}

} // namespace

Vqe::U8CString SqliteExactDefault(const std::shared_ptr<CODBCDatabaseSession>& session, const Vqe::U8CString& table,
                                  const Vqe::U8CString& column)
{
    if (!session)
        return Vqe::U8CString();
    const std::optional<std::string> exact =
        FirstValue(session, VQDBTable::SqliteExactDefaultQuery(table.str(), column.str()));
    return exact ? Vqe::U8CString(exact->c_str()) : Vqe::U8CString();
}

std::vector<SqliteTableColumn> SqliteTableColumns(const std::shared_ptr<CODBCDatabaseSession>& session,
                                                  const Vqe::U8CString& table)
{
    std::vector<SqliteTableColumn> columns;
    if (!session)
        return columns;
    // The name is a literal of the query, never SQL of its own.
    std::string name = "'";
    for (char c : table.str())
        name += c == '\'' ? std::string("''") : std::string(1, c);
    name += "'";
    std::vector<QueryResultSet> sets;
    try {
        CODBCExecuteDatabaseQuery query(session, false);
        if (query.Load(Vqe::U8CString(("SELECT name, type, \"notnull\", hidden FROM pragma_table_xinfo(" + name +
                                       ") ORDER BY cid").c_str())) == 0 &&
            query.GetResult() != "<Error/>")
            sets = query.GetResultVect();
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
    }
    for (const QueryResultSet& set : sets)
        for (const QueryRow& row : set.rows) {
            if (row.values.size() < 4)
                continue;
            auto value = [&](std::size_t i) { return VQDBUnescapeXML(row.values[i].second).str(); };
            columns.push_back({value(0), value(1), value(2) == "1", std::atoi(value(3).c_str())});
        }
    return columns;
}

std::optional<std::vector<std::string>> SqliteTablesWithGeneratedColumns(
    const std::shared_ptr<CODBCDatabaseSession>& session)
{
    if (!session)
        return std::nullopt;
    std::vector<QueryResultSet> sets;
    try {
        CODBCExecuteDatabaseQuery query(session, false);
        if (query.Load(Vqe::U8CString("SELECT DISTINCT m.name FROM sqlite_master m JOIN pragma_table_xinfo(m.name) x"
                                      " WHERE m.type = 'table' AND x.hidden IN (2, 3)")) != 0 ||
            query.GetResult() == "<Error/>")
            return std::nullopt;
        sets = query.GetResultVect();
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
        return std::nullopt;
    }
    std::vector<std::string> tables;
    for (const QueryResultSet& set : sets)
        for (const QueryRow& row : set.rows)
            if (!row.values.empty())
                tables.push_back(VQDBUnescapeXML(row.values.front().second).str());
    return tables;
}

void CODBCColumnDefaultValueList::TakeExactTexts()
{
    const std::string type = m_type.str();
    const std::string value = m_value.str();
    if (!VQDBMySqlTexts::HoldsMark(type) && !VQDBMySqlTexts::HoldsMark(value))
        return;
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    if (!session)
        return;
    const std::string schema = m_fetchedSchema.str(), table = m_fetchedName.str(), column = m_name.str();
    const VQDBMySqlTexts::ExactTexts exact = VQDBMySqlTexts::ReadExactTexts(
        schema, table, column, type, value, [&](const std::string& sql) { return FirstValue(session, sql); });
    if (exact.type)
        m_type = Vqe::U8CString(*exact.type);
    if (exact.value)
        m_value = Vqe::U8CString(*exact.value);
    // The converter names and counts them for manual work.
    for (const std::string& what : exact.unread)
        CLogWrapper::WriteTraceF("\nThe server gave no %s of %s.%s.%s beyond its catalogue's '?'", what.c_str(),
                                 schema.c_str(), table.c_str(), column.c_str());
}

int CODBCColumnDefaultValueList::CreateItem(Item& item)
{
    auto value = std::make_shared<CODBCColumnDefaultValueInfo>();
    value->m_columnName = m_name;
    value->m_value = m_value;
    value->m_type = m_type;
    value->m_virtual = m_virtual;
    value->m_columnType = m_columnType;
    value->m_onUpdate = m_onUpdate;
    value->m_invisible = m_invisible;
    item = value;
    return 0;
}
