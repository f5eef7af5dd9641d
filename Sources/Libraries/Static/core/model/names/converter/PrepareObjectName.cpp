// Writing one name part in a DBMS's syntax: source delimiters and refused
// characters removed, and the name enclosed in the DBMS's identifier quotes
// exactly when the DBMS would not accept it bare (a reserved word, a
// forbidden character, a case that the DBMS would fold).
#include "names/converter/NormalizeName.h"
#include "names/converter/FitName.h"
#include "names/converter/Utf8Chars.h"

#include "dbms/IdentifierRules.h"
#include "dbms/NameSplitting.h"
#include "dbms/ReservedWords.h"
#include "dbms/vqdbDbNames.h"
#include "unicode/UChar.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "unicode/CodePoint.h"

#include <algorithm>
#include <initializer_list>
#include <mutex>
#include <set>
#include <tuple>

namespace {

bool isOneOf(std::int64_t v, std::initializer_list<std::int64_t> values)
{
    return std::find(values.begin(), values.end(), v) != values.end();
}

// Names a PostgreSQL parameter may not bear unquoted.
const char* const kInvalidParamNames[] = {
    "BETWEEN", "BIGINT", "BIT", "CHAR", "CHARACTER", "COALESCE", "DEC", "DECIMAL", "EXISTS", "EXTRACT",
    "FLOAT", "GREATEST", "GROUPING", "INOUT", "INT", "INTEGER", "INTERVAL", "LEAST", "NATIONAL", "NCHAR",
    "NONE", "NORMALIZE", "NULLIF", "NUMERIC", "OUT", "OVERLAY", "POSITION", "PRECISION", "REAL", "ROW",
    "SETOF", "SMALLINT", "TIME", "TIMESTAMP", "TREAT", "TRIM", "VALUES", "VARCHAR", "XMLATTRIBUTES", "XMLELEMENT",
    "XMLEXISTS", "XMLFOREST", "XMLNAMESPACES", "XMLPARSE", "XMLPI", "XMLROOT", "XMLSERIALIZE", "XMLTABLE", "ISNULL",
    "QUERY"};
static_assert(sizeof(kInvalidParamNames) / sizeof(kInvalidParamNames[0]) == 50);

Vqe::U8CString quoteText(unsigned int cp)
{
    if (cp == 0)
        return {};
    std::string out;
    Vqe::utf8_append(out, cp);
    return Vqe::U8CString(out);
}

std::string Doubled(const std::string& text, const std::string& quote)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, quote.size(), quote) == 0) {
            out += quote + quote;
            at += quote.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

bool holdsDynamicMarks(const Vqe::U8CString& part)
{
    return (part.Find("* SDynId") >= 0 && part.Find("* EDynId") >= 0) ||
           (part.Find("* SDynExp") >= 0 && part.Find("* EDynExp") >= 0);
}

bool isPostgresFamily(std::int64_t dbms)
{
    return isOneOf(dbms, {VQDB_DB_POSTGRESQL, VQDB_DB_ENTERPRISEDB, VQDB_DB_GREENPLUM, VQDB_DB_VPOSTGRES});
}

bool isMySqlFamily(std::int64_t dbms) { return isOneOf(dbms, {VQDB_DB_MySQL, VQDB_DB_SingleStoreDB}); }

// Each rename once in the log, however often the run writes the name.
void LogFitted(std::uint64_t kind, const Vqe::U8CString& from, const std::string& to, const char* dbms, int limit,
               bool bytes, const Vqe::U8CString& owner)
{
    static std::mutex guard;
    static std::set<std::tuple<std::uint64_t, std::string, std::string>> logged;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (!logged.emplace(kind, from.str(), owner.str()).second)
            return;
    }
    Vqe::U8CString what = CNormalizeName::TypeToString(kind);
    what.MakeLower();
    // The names are a source's: shown escaped as every other line shows
    // them, a line break in one cannot start a line of its own.
    const std::string of =
        owner.IsEmpty() ? std::string() : " (table \"" + Vqe::ControlCharactersEscaped(owner.str()) + "\")";
    CLogWrapper::WriteLogF("\nName change: the %s name \"%s\" is longer than the %d %s %s keeps; it is \"%s\" "
                           "there%s.\n",
                           what.IsEmpty() ? "object" : what.c_str(), Vqe::ControlCharactersEscaped(from.str()).c_str(),
                           limit, bytes ? "bytes" : "characters", dbms, Vqe::ControlCharactersEscaped(to).c_str(),
                           of.c_str());
}

} // namespace

Vqe::U8CString CNormalizeName::FitTargetName(const Vqe::U8CString& name, std::uint64_t kind,
                                             const DB_VERSION_INFO& version, const Vqe::U8CString& owner) const
{
    // A name longer than the target keeps would be cut there by the server
    // (PostgreSQL only notes it), and two that begin alike would become one
    // object. Names are written for the target by the rule its keys and
    // indexes follow: a cut at a character and the hash of the whole name.
    // Names for the source's own database are its own and fit it.
    const std::int64_t dbms = version.dbmsType;
    if (dbms != targetType() || dbms == sourceType() || name.IsEmpty())
        return name;
    const bool postgres = isPostgresFamily(dbms);
    if (!postgres && !isMySqlFamily(dbms))
        return name;
    const int limit = GetDBMSMaxIdentifierSize(static_cast<std::int64_t>(kind), version, name.c_str());
    if (limit <= 0)
        return name;
    const std::string fitted = names::FitName(name.str(), static_cast<std::size_t>(limit),
                                              postgres ? names::LengthUnit::Bytes : names::LengthUnit::Characters);
    if (fitted == name.str())
        return name;
    LogFitted(kind, name, fitted, postgres ? "PostgreSQL" : "the MySQL family", limit, postgres, owner);
    return Vqe::U8CString(fitted);
}

Vqe::U8CString CNormalizeName::PrepareSingleObjectName(Vqe::U8CString name, std::uint64_t kind,
                                                       const DatabasePtr& database, std::uint64_t options)
{
    if (name.IsEmpty())
        return name;
    // The character tests use the locale of the database the name is written
    // for. The converter's own locale, the one it was bound to, stays: a
    // name prepared for another database must not change how later
    // conversions treat their characters.
    const std::string locale = ReadLocaleOf(database, m_databaseLocale);
    const DB_VERSION_INFO version = GetDbInfo(database);
    const std::int64_t dbms = version.dbmsType;
    const std::int64_t kindValue = static_cast<std::int64_t>(kind);
    Vqe::U8CString open = quoteText(GetDBMSEncloseCharOpen(version));
    Vqe::U8CString close = quoteText(GetDBMSEncloseCharClose(version));
    const Vqe::U8CString given = name;

    // The name itself, without the delimiters it may arrive in. Characters
    // the DBMS refuses in file names are not removed here: this text names
    // the object in SQL, and a cleaned name would name another object.
    Vqe::U8CString n = TrimDelimited(name);

    if (options & kPrepareParameter) {
        Vqe::U8CString lookup = n;
        const int dot = n.Find(".");
        if (dot >= 0) {
            Vqe::U8CString owner = n.Left(dot);
            owner.Trim("\"");
            n = n.Mid(dot + 1);
            n.Trim("\"");
            lookup = owner + "." + n;
        }
        auto it = m_paramTargetNames.find(lookup);
        if (it != m_paramTargetNames.end())
            n = it->second;
    }
    // A routine's parameter keeps its name, as it always has (the rules
    // that convert routines place their parameters themselves).
    if (!(options & (kPrepareTypeName | kPrepareParameter)))
        n = FitTargetName(n, kind, version);

    bool plain = true;
    if (!(options & kPrepareSkipCharCheck)) {
        if (IsIdentifierInUtf8(n)) {
            const std::vector<std::string> chars = names::SplitChars(n.bytes());
            bool letter = false;
            for (std::size_t i = 0; i < chars.size(); ++i) {
                const std::uint32_t cp = names::DecodeChar(chars[i]);
                if (Vqe::UChar::iswalpha(cp))
                    letter = true;
                if (i == 0) {
                    if (IsDBMSNotAllowedCharFPosUtf8(version, kindValue, cp, locale.c_str()))
                        plain = false;
                } else if (IsDBMSNotAllowedCharUtf8(version, kindValue, cp, locale.c_str(), true)) {
                    plain = false;
                    break;
                }
            }
            if (plain && !letter && (dbms == VQDB_DB_MySQL || dbms == VQDB_DB_INGRES))
                plain = false;
        } else {
            const std::string& bytes = n.str();
            plain = !IsDBMSNotAllowedCharFPos(version, kindValue, static_cast<unsigned char>(bytes[0]), locale.c_str());
            for (char c : bytes) {
                if (IsDBMSNotAllowedChar(version, kindValue, static_cast<signed char>(c), locale.c_str(), false)) {
                    plain = false;
                    break;
                }
            }
        }
    }

    if (options & kPrepareCaseCheck) {
        Vqe::U8CString upper = n, lower = n;
        upper.MakeUpper();
        lower.MakeLower();
        if (isOneOf(dbms, {VQDB_DB_DB2, VQDB_DB_ORA, VQDB_DB_SAP_HANA, VQDB_DB_HIRDB}) && n != upper && n != lower)
            plain = false;
        long code = 0;
        if (database)
            database->get_IdentifierCase(&code);
        if ((code == 1 && n != upper) || (code == 2 && n != lower))
            plain = false;
    }
    if (options & kPrepareAlwaysQuote)
        plain = false;

    bool typeWord = false;
    if (dbms == VQDB_DB_ORA) {
        Vqe::U8CString t = n;
        t.TrimRight(") ");
        t.TrimRight("0123456789,- ");
        t.TrimRight("(");
        DB_VERSION_INFO oracle;
        oracle.dbmsType = VQDB_DB_ORA;
        typeWord = IsReservedWord(t, oracle) || t.Find("INTERVAL") >= 0 || t.Find("NVARCHAR2") >= 0 ||
                   t.Find("NCHAR") >= 0 || t.Find("TIMESTAMP") >= 0;
    }

    bool reserved = false;
    if (options & kPrepareParameter) {
        if (dbms == VQDB_DB_POSTGRESQL)
            for (const char* word : kInvalidParamNames)
                if (given.CollateNoCase(word) == 0)
                    reserved = true;
    } else if (sourceType() != targetType() || (!m_source && !m_target)) {
        reserved = IsReservedWord(n, version);
    }
    if ((options & kPrepareTypeName) && n == "Rowid")
        n = "ROWID";
    if (reserved && dbms == targetType() && m_reservedWordPattern.Find("%RWORD%") >= 0 &&
        m_reservedWordPattern != "%RWORD%") {
        const int at = m_reservedWordPattern.Find("%RWORD%");
        open = m_reservedWordPattern.Left(at);
        close = m_reservedWordPattern.Mid(at + 7);
    }

    if ((!reserved && plain) || ((options & kPrepareTypeName) && typeWord))
        return n;
    if (sourceType() == VQDB_DB_MSSQL && holdsDynamicMarks(n))
        return n;
    // The DBMS's own quotes double their closing quote inside the name, so
    // that the name cannot end early; a reserved-word pattern of the
    // project is text, not quotes.
    const bool ownQuotes = open == quoteText(GetDBMSEncloseCharOpen(version)) && !close.IsEmpty();
    const Vqe::U8CString result = ownQuotes ? Vqe::U8CString(open.str() + Doubled(n.str(), close.str()) + close.str())
                                            : open + n + close;
    if (open == "\"" && kind == kNameKindColumn) {
        CObjects key;
        key.name = n;
        key.kind = kNameKindColumn;
        updateHashValue(key);
        NormalizeNameReport().Record(key, CConvertedName{result, kReasonQuoted});
    }
    return result;
}

Vqe::U8CString CNormalizeName::PrepareSingleObjectNameSource(Vqe::U8CString name, std::uint64_t kind,
                                                             const DatabasePtr& database)
{
    const std::int64_t dbms = GetDbInfo(database).dbmsType;
    if (kind == kNameKindDataTypeName)
        return dbms == VQDB_DB_ORA ? PrepareSingleObjectName(name, kNameKindDataTypeName, database, kPrepareTypeName)
                                   : name;
    const bool quoteAlways =
        isOneOf(dbms, {VQDB_DB_DB2, VQDB_DB_SAP_HANA, VQDB_DB_HIRDB, VQDB_DB_ACCESS, VQDB_DB_SYBASE, VQDB_DB_MySQL,
                       VQDB_DB_INGRES}) ||
        VQDB::NamesHelper::getInstance().isApp(dbms);
    // The source's own text must parse: a reserved word of the source stays
    // quoted even where a conversion between two databases of one kind
    // keeps the target's names bare.
    // A PostgreSQL text is read by the shipped grammar, whose keywords
    // include words the server does not reserve (a table `key`, a column
    // `index`): quoted, such a name is a name to the grammar too.
    Vqe::U8CString bare = TrimDelimited(name);
    const bool reserved = IsReservedWord(bare, GetDbInfo(database)) ||
                          (isPostgresFamily(dbms) && IsSourceGrammarKeyword(bare.c_str()));
    return PrepareSingleObjectName(name, kind, database, quoteAlways || reserved ? 3 : 1);
}

Vqe::U8CString CNormalizeName::PrepareObjectName(const char* name, const DatabasePtr& database,
                                                 std::uint64_t options)
{
    if (!name || !*name)
        return {};
    const std::string text(name);
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string piece = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        out += PrepareSingleObjectName(Vqe::U8CString(piece), kNameKindUnknown, database, options).str();
        if (dot == std::string::npos)
            break;
        out += ".";
        start = dot + 1;
    }
    return Vqe::U8CString(out);
}
