// The layout of one row: delimited, fixed-width and conflict-row formats,
// INSERT statements and XML elements, over one column pipeline (value
// rules, LOB placement, NULL and empty values, enclosure, byte rules,
// in-data delimiters).
#include "engine/RowState.h"
#include "engine/InsertLiteral.h"
#include "engine/NumberText.h"
#include "engine/Utf8Scan.h"

#include "exporter/IVQDataExporterInternal.h"
#include "exporter/ServerRows.h"
#include "outputers/DataOutputer.h"

#include "descriptor/RSColumnDesc.h"
#include "manager/SqliteSource.h"

#include "access/CVQDBOptionWrapper.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/StrColDelimiter.h"
#include "runtime/logging/LogWrapper.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace RowRules;

namespace {

bool MySqlFamilySource(std::int64_t t)
{
    return t == VQDB_DB_MySQL || t == VQDB_DB_MARIADB || t == VQDB_DB_MySQL_AMAZON_AURORA ||
           t == VQDB_DB_MySQL_GOOGLE_CLOUD_SQL;
}

// A PostgreSQL time of day with its zone, by its type's name (psqlODBC
// reports its values as text).
bool ZonedTime(const RSColumnDesc* c)
{
    const char* name = c->GetTypeName();
    return name && (strcasecmp(name, "timetz") == 0 || strncasecmp(name, "time with time zone", 19) == 0 ||
                    (strncasecmp(name, "time(", 5) == 0 && std::strstr(name, "with time zone") != nullptr));
}

// A time of day as text ("[-]h...h:mm:ss[.f...]") that PostgreSQL's TIME
// refuses: a negative one (any digit not zero after the sign), or hours
// beyond 24, or 24 with anything but zeros after it.
bool TimeBeyondOneDay(std::string_view v)
{
    if (v.empty())
        return false;
    if (v.front() == '-')
        return v.find_first_of("123456789") != std::string_view::npos;
    std::size_t digits = 0;
    while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9')
        ++digits;
    if (digits == 0 || digits >= v.size() || v[digits] != ':')
        return false;
    long hours = 0;
    for (std::size_t i = 0; i < digits && hours <= 1000; ++i)
        hours = hours * 10 + (v[i] - '0');
    if (hours != 24)
        return hours > 24;
    return v.substr(digits).find_first_of("123456789") != std::string_view::npos;
}

// PostgreSQL's text of a date or time stamp before the common era ("... BC"),
// after the year 9999 ("12345-01-01", which MariaDB would store as another
// date) or of an infinite one.
bool OutsideCommonEraOrInfinite(std::string_view v)
{
    std::size_t yearDigits = 0;
    while (yearDigits < v.size() && v[yearDigits] >= '0' && v[yearDigits] <= '9')
        ++yearDigits;
    return (v.size() > 3 && v.substr(v.size() - 3) == " BC") || v == "infinity" || v == "-infinity" ||
           (yearDigits > 4 && yearDigits < v.size() && v[yearDigits] == '-');
}

// A column name as a valid XML name: characters a name cannot hold become
// "_", and a name that cannot start as it does gets "_" in front.
std::string XmlName(const char* name)
{
    std::string out;
    for (const char* p = name; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool ok = std::isalnum(c) || c == '_' || c == '-' || c == '.' || c >= 0x80;
        out += ok ? static_cast<char>(c) : '_';
    }
    const unsigned char first = out.empty() ? 0 : static_cast<unsigned char>(out[0]);
    if (out.empty() || !(std::isalpha(first) || first == '_' || first >= 0x80) ||
        (out.size() >= 3 && (out[0] == 'x' || out[0] == 'X') && (out[1] == 'm' || out[1] == 'M') &&
         (out[2] == 'l' || out[2] == 'L')))
        out.insert(out.begin(), '_');
    return out;
}

bool Contains(const char* value, std::int64_t length, std::string_view text)
{
    if (text.empty() || length <= 0)
        return false;
    return std::string_view(value, static_cast<std::size_t>(length)).find(text) != std::string_view::npos;
}

} // namespace

const CConvertRows::DelimiterViews& CConvertRows::ViewsOf(const StrColDelimiter* d)
{
    if (m_delimiterViews.of != d) {
        m_delimiterViews.of = d;
        m_delimiterViews.column = d ? std::string_view(d->m_colDelimiter) : std::string_view();
        m_delimiterViews.line = d ? std::string_view(d->m_lineDelimiter) : std::string_view();
        m_delimiterViews.statementLineBreak = d ? std::string_view(d->m_statementLineBreak) : std::string_view();
    }
    return m_delimiterViews;
}

void CConvertRows::BuildByteClasses(int rowColumn, int delimColumn)
{
    m_byteClasses.fill(0);
    m_byteClasses[static_cast<unsigned char>('\\')] |= kBackslash;
    m_byteClasses[static_cast<unsigned char>('\r')] |= kCarriageReturn;
    m_byteClasses[static_cast<unsigned char>('\n')] |= kLineFeed;
    m_byteClasses[static_cast<unsigned char>('"')] |= kQuote;
    m_byteClasses[0] |= kNul;
    if (rowColumn >= 0)
        m_byteClasses[static_cast<unsigned char>(rowColumn)] |= kRowColumn;
    if (delimColumn >= 0)
        m_byteClasses[static_cast<unsigned char>(delimColumn)] |= kDelimColumn;
    m_classesRowColumn = rowColumn;
    m_classesDelimColumn = delimColumn;
}

// One pass over the value with the table instead of a search for each byte
// that matters: most values are short, and each search had its own call.
unsigned CConvertRows::ScanValue(ColumnState& s, const char* value, std::int64_t length) const
{
    if (s.scannedLength == length)
        return s.byteClasses;
    unsigned classes = 0;
    const unsigned char* v = reinterpret_cast<const unsigned char*>(value);
    // Eight bytes a word, each looked up in the table: the compiler's vector
    // form of a plain byte loop gathered the table's bytes through the stack
    // and stalled on every value, most of which are short.
    const unsigned char* t = m_byteClasses.data();
    std::int64_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, v + i, sizeof w);
        unsigned seen = 0;
        for (int k = 0; k < 8; ++k, w >>= 8)
            seen |= t[w & 0xFF];
        classes |= seen;
    }
    for (; i < length; ++i)
        classes |= m_byteClasses[v[i]];
    s.scannedLength = length;
    s.byteClasses = classes;
    return classes;
}

void CConvertRows::DecidePlain(ColumnOptions& own, const RSColumnDesc* c) const
{
    const RowOptions& o = *m_options;
    const HostValues& h = *m_host;
    const short t = c->sqlType;
    const bool numeric = t == 2 || t == 3 || t == 6 || t == 7 || t == 8;
    // Every rule of the general path whose condition can hold for a column
    // of this table, in the order the general path meets them; a column
    // that meets any of them takes the general path.
    const bool ruled =
        c->longData || c->typeExtension != -1 || c->flag(RSColumnDesc::kBytesBinding) ||
        c->flag(RSColumnDesc::kUnivarcharTarget) || (o.trimTrailingYes && (t == 12 || t == -9)) ||
        (t == 92 && o.correct24TimeOn) || (t == 93 && o.correct24StampOn) || t == -1049 || t == -1048 || t == -1046 ||
        t == -1045 || (t == 10 && c->flag(RSColumnDesc::kTimeAsNumber)) ||
        (t == 93 && c->flag(RSColumnDesc::kCharacterTarget)) || own.arrayExtent != 0 || c->firstArrayElement ||
        c->lastArrayElement || c->flag(RSColumnDesc::kByteaTarget) || c->flag(RSColumnDesc::kBooleanToChar) ||
        c->flag(RSColumnDesc::kTextArrayTarget) || own.modelTypeName == "DATETIME2" || (numeric && h.decPoint != 0) ||
        (MySqlFamilySource(m_source.dbmsType) && (t == 92 || t == 10)) || (t == SQL_GUID && PgFamily(m_source.dbmsType)) ||
        (MySqlFamily(m_target.dbmsType) && PgFamily(m_source.dbmsType) && ZonedTime(c)) ||
        c->flag(RSColumnDesc::kSqliteInteger) || c->flag(RSColumnDesc::kSqliteNumber);
    own.plain = ruled ? 2 : 1;
    own.cutTrailing = t == 1 || t == -8 || ((t == 12 || t == -9) && h.removeTrailSpacesVarchar);
    own.cutTimestamp = Timestamp(t) && !c->flag(RSColumnDesc::kDatetimeWithFraction) && !h.datetimeFormatSet;
    const bool lobFlags = c->flag(RSColumnDesc::kBlobTarget) || c->flag(RSColumnDesc::kClobTarget);
    const bool charTarget = (t == 1 || t == 12 || t == -8 || t == -9) && c->flag(RSColumnDesc::kCharacterTarget);
    own.nullAsEmpty = lobFlags && !charTarget;
}

int CConvertRows::PlainValue(RSColumnDesc* c, ColumnState& s, const ColumnOptions& own, const StrColDelimiter* d,
                             int format, IDataOutputer* outputer, bool& lineInData, bool& columnInData, unsigned copyTextBreakers,
                             std::string_view column)
{
    c->UpdateData();
    const bool mySqlTarget = MySqlFamily(m_target.dbmsType);
    if (!mySqlTarget) {
        RuleZeroDate(c);
        RuleZeroTimestamp(c);
    }
    s.outLength = c->lengthIndicator;
    s.fieldWidth = c->displaySize;
    if (c->capacity() > 0 && s.outLength > c->capacity() - 1)
        s.outLength = c->capacity() - 1;
    const bool isNull = s.outLength == -1;
    char* v = c->buffer();
    if (!isNull && own.cutTrailing)
        while (s.outLength > static_cast<std::int64_t>(m_keptLength) && v[s.outLength - 1] == ' ')
            --s.outLength;
    if (own.cutTimestamp) {
        if (s.fieldWidth > 19)
            s.fieldWidth = 19;
        const std::int64_t keep = 19 + (s.outLength > 0 && v[0] == '-' ? 1 : 0);
        if (!isNull && s.outLength > keep)
            s.outLength = keep;
    }
    if (Room(outputer, 3 + static_cast<std::uint64_t>(std::max<std::int64_t>(s.fieldWidth, 0)) + m_host->valueOverhead) != 0)
        return -1;
    if (mySqlTarget) {
        // The MySQL family's rows: NULL unquoted, a value quoted where the
        // loader would misread it (as Enclosed decides on the general path),
        // its quotes doubled inside; a date or time stamp PostgreSQL holds
        // before the common era, after the year 9999, or infinite, keeps its
        // row apart.
        if (isNull)
            return PutText(outputer, "NULL", 4);
        if (!m_rejectRowRequest && (c->sqlType == 9 || c->sqlType == 91 || Timestamp(c->sqlType)))
            RejectOutsideCommonEra(c);
        if (!m_rejectRowRequest && c->ValueChecked())
            RejectNoTargetValue(c);
        FitLargestReal(c, s.outLength);
        // What Enclosed and CopyBytes decide for such a column, from one
        // pass over the value with the row's byte classes (a time stamp
        // between commas is quoted too).
        const std::int64_t n = std::max<std::int64_t>(s.outLength, 0);
        const unsigned classes = ScanValue(s, v, n);
        const DelimiterViews& views = ViewsOf(d);
        const bool delimiterClasses =
            !views.column.empty() && static_cast<unsigned char>(views.column[0]) == m_classesDelimColumn;
        s.mayEnclose = true;
        s.enclose = MySqlQuoted(v, n, &classes, views.column, views.line) || (format == 0 && Timestamp(c->sqlType));
        const char quote = d ? d->m_quote : '"';
        if (s.enclose && PutText(outputer, &quote, 1) != 0)
            return -1;
        const unsigned stops = kCarriageReturn | kLineFeed | (s.enclose ? unsigned{kQuote} : 0u) |
                               (m_host->resolveConflicts ? unsigned{kDelimColumn} : 0u);
        if (n > 0 && delimiterClasses && (classes & stops) == 0) {
            if (AppendBytes(outputer, v, static_cast<std::uint64_t>(n)) != 0)
                return -1;
        } else if (CopyBytes(c, s, format, d, outputer, lineInData, columnInData) != 0) {
            return -1;
        }
        return s.enclose ? PutText(outputer, &quote, 1) : 0;
    }
    if (isNull)
        return own.nullAsEmpty ? 0 : PutText(outputer, "\\N", 2);
    if (!m_rejectRowRequest && c->ValueChecked())
        RejectNoTargetValue(c);
    // PostgreSQL's text rows enclose nothing.
    s.enclose = false;
    const std::int64_t n = s.outLength;
    if (!m_conflictRowRequest) {
        const std::string_view value(v, static_cast<std::size_t>(std::max<std::int64_t>(n, 0)));
        if ((ScanValue(s, value.data(), static_cast<std::int64_t>(value.size())) & copyTextBreakers) != 0 ||
            (column.size() > 1 && value.find(column) != std::string_view::npos))
            m_conflictRowRequest = true;
    }
    if (n <= 0)
        return 0;
    // A MySQL-family text holding a NUL into the PostgreSQL family is kept
    // apart by name, as the general path keeps it.
    if (!m_rejectRowRequest && CharacterType(c->sqlType) && PgFamily(m_target.dbmsType) &&
        ScanTextValue(m_target.dbmsType) && (ScanValue(s, v, n) & kNul) != 0)
        RejectNotText(c, v, static_cast<std::size_t>(n), true);
    if (m_classesDelimColumn >= 0 &&
        (ScanValue(s, v, n) & (kCarriageReturn | kLineFeed | kDelimColumn)) == 0)
        return AppendBytes(outputer, v, static_cast<std::uint64_t>(n));
    return CopyBytes(c, s, 0, d, outputer, lineInData, columnInData);
}

void CConvertRows::RejectOutsideCommonEra(const RSColumnDesc* c)
{
    // The whole value: the era follows the seconds that a length rule may
    // cut after.
    const std::int64_t whole = std::min<std::int64_t>(c->lengthIndicator, c->capacity() - 1);
    const std::string_view value(c->buffer(), static_cast<std::size_t>(std::max<std::int64_t>(whole, 0)));
    if (!OutsideCommonEraOrInfinite(value))
        return;
    m_rejectRowRequest = m_conflictRowRequest = true;
    CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the value %.*s has no "
                           "MySQL-family date (the years before the common era, those after 9999 and infinity "
                           "have none); the row is not loaded.",
                           m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1,
                           static_cast<int>(std::min<std::size_t>(value.size(), 64)), value.data());
}

void CConvertRows::DropTimeZone(const RSColumnDesc* c, ColumnState& s)
{
    // A PostgreSQL time with time zone ("10:00:00.5+02") into the MySQL
    // family's TIME, which holds no zone: loaded as it is, the server cuts
    // the offset with a warning the import fails the table on. The time of
    // day is kept and the log says, once for the column, that the offsets
    // are dropped.
    const std::size_t length = static_cast<std::size_t>(std::max<std::int64_t>(s.outLength, 0));
    const std::string_view value(c->buffer(), length);
    const std::size_t zone = value.find_last_of("+-");
    if (zone == std::string_view::npos || zone < 8 || value[zone - 1] < '0' || value[zone - 1] > '9' ||
        value.find(':', 0) == std::string_view::npos || value.find_first_not_of("0123456789:", zone + 1) != std::string_view::npos)
        return;
    s.outLength = static_cast<std::int64_t>(zone);
    if (!m_zoneDroppedColumns.insert(m_tableLogName + "\n" + c->GetColName()).second)
        return;
    CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s: the MySQL family's TIME holds no time zone; "
                           "the zone offsets of its values are dropped and the times of day kept (row %u: %.*s is "
                           "loaded as %.*s).",
                           m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1, static_cast<int>(length),
                           value.data(), static_cast<int>(zone), value.data());
}

int CConvertRows::Room(IDataOutputer* outputer, std::uint64_t needed)
{
    if (BufferUsed() + needed + 1 < m_rowBufferCapacity)
        return 0;
    return FlushBuffer(outputer);
}

int CConvertRows::PutText(IDataOutputer* outputer, const char* text, std::uint64_t length)
{
    return AppendBytes(outputer, text, length);
}

bool CConvertRows::Enclosed(RSColumnDesc* c, const ColumnState& s, int format, const StrColDelimiter* d) const
{
    const std::int64_t target = m_target.dbmsType;
    const std::int64_t sub = m_target.dbmsSubType;
    const char* v = c->buffer();
    const std::int64_t n = s.outLength;
    const std::string_view column = m_delimiterViews.of == d ? m_delimiterViews.column
                                    : d                       ? std::string_view(d->m_colDelimiter)
                                                              : std::string_view();
    const std::string_view line = m_delimiterViews.of == d ? m_delimiterViews.line
                                  : d                       ? std::string_view(d->m_lineDelimiter)
                                                            : std::string_view();
    // Looked for only by the rules that ask (PostgreSQL's text rows never do).
    int quoteSeen = -1;
    const auto hasQuote = [&] {
        if (quoteSeen < 0)
            quoteSeen = n > 0 && std::memchr(v, '"', static_cast<std::size_t>(n)) != nullptr ? 1 : 0;
        return quoteSeen == 1;
    };
    const bool character = CharacterType(c->sqlType) || c->flag(RSColumnDesc::kNcharTarget) ||
                           c->flag(RSColumnDesc::kNvarcharTarget);
    bool enclose = false;
    // 1
    if (format == 0 && target == VQDB_DB_MSSQL) {
        enclose = false;
    } else if ((format == 0 || format == 2) && (MySqlFamily(target) || target == 42)) {
        enclose = MySqlQuoted(v, n, nullptr, column, line);
    } else if (format == 0 && PgFamily(target)) {
        enclose = false;
    } else if ((format == 0 || (format == 2 && target == VQDB_DB_SYBASE && (sub == 2 || sub == 3))) && character) {
        enclose = n == 0 || (n > 0 && (v[0] == ' ' || v[n - 1] == ' ')) || hasQuote() || Contains(v, n, column) ||
                  (target != VQDB_DB_ORA && Contains(v, n, line)) || (target == VQDB_DB_SYBASE && (sub == 2 || sub == 3));
    }
    // 2
    if (target == VQDB_DB_ORA) {
        if ((c->flag(RSColumnDesc::kLongTarget) || c->flag(RSColumnDesc::kClobTarget)) &&
            (hasQuote() || Contains(v, n, column) || Contains(v, n, line)))
            enclose = true;
        if (n > 0 && !c->flag(RSColumnDesc::kLongRawTarget) && !c->flag(RSColumnDesc::kLongRawToBlob) &&
            (v[0] == '\r' || v[0] == '\n' || (n > 1 && v[0] == ' ' && (v[1] == '\r' || v[1] == '\n'))))
            enclose = true;
    }
    // 3
    // Not for PostgreSQL and vPostgres: their COPY text has no quoting, and
    // a quote would become part of the time stamp.
    if (format == 0 && target != VQDB_DB_MSSQL && !(target == VQDB_DB_SYBASE && sub != 2) &&
        target != VQDB_DB_POSTGRESQL && target != 39 && (Timestamp(c->sqlType) || c->typeExtension == 7))
        enclose = true;
    // 4
    if (!s.mayEnclose)
        enclose = false;
    // 5
    if ((MySqlFamily(target) || target == 42) && c->flag(RSColumnDesc::kBytesBinding))
        enclose = true;
    // 6
    const bool dateTarget = c->flag(RSColumnDesc::kDateTarget) || c->flag(RSColumnDesc::kDateTarget2) ||
                            c->flag(RSColumnDesc::kDateTarget3) || c->flag(RSColumnDesc::kTimestampTarget);
    const bool charOrVarchar = (c->sqlType == 1 || c->sqlType == 12) && n != -1;
    if (target == VQDB_DB_HPNonStop && (dateTarget || charOrVarchar))
        enclose = true;
    if (target == VQDB_DB_NEOVIEW || target == 32) {
        if (dateTarget)
            enclose = false;
        else if (charOrVarchar)
            enclose = true;
    }
    if (target == 15)
        enclose = true;
    // 7
    if ((target == VQDB_DB_SYBASE && sub == 1) ||
        (c->flag(RSColumnDesc::kTextArrayTarget) && PgFamily(m_source.dbmsType)))
        enclose = false;
    return enclose;
}

bool CConvertRows::MySqlQuoted(const char* v, std::int64_t n, const unsigned* classes, std::string_view column,
                               std::string_view line) const
{
    if (n == 0 || (n == 4 && strncasecmp(v, "NULL", 4) == 0))
        return true;
    if (classes ? (*classes & kQuote) != 0 : n > 0 && std::memchr(v, '"', static_cast<std::size_t>(n)) != nullptr)
        return true;
    // A delimiter is looked for only where the classes say its first byte
    // may be in the value: the column delimiter's when the row's table was
    // built for it, a line delimiter's when it starts with a line break.
    const auto mayHold = [&](std::string_view text) {
        if (!classes || text.empty())
            return true;
        const unsigned char first = static_cast<unsigned char>(text[0]);
        if (first == m_classesDelimColumn)
            return (*classes & kDelimColumn) != 0;
        if (first == '\n' || first == '\r')
            return (*classes & (first == '\n' ? kLineFeed : kCarriageReturn)) != 0;
        return true;
    };
    return (mayHold(column) && Contains(v, n, column)) || (mayHold(line) && Contains(v, n, line));
}

int CConvertRows::CopyBytes(RSColumnDesc* c, ColumnState& s, int format, const StrColDelimiter* d,
                            IDataOutputer* outputer, bool& lineInData, bool& columnInData)
{
    const std::int64_t source = m_source.dbmsType;
    const std::int64_t target = m_target.dbmsType;
    const std::int64_t sub = m_target.dbmsSubType;
    const bool delimited = format == 0 || format == 2 || format == 12;
    const HostValues& host = *m_host;
    const bool resolve = host.resolveConflicts;
    const DelimiterViews& views = ViewsOf(d);
    const std::string_view column = views.column;
    const std::string_view line = views.line;
    const char* boolean = host.booleanText.c_str();
    const char* replaceNewline = host.replaceNewline.c_str();
    const bool removeNewline = host.removeNewline;
    const char decPoint = host.decPoint;
    // The INSERT statements of the PostgreSQL and MySQL families take each
    // value in the one form of InsertLiteral.
    const bool familyInsert = format == 4 && InsertsJudged(target);
    const bool insertString =
        familyInsert ? s.familyLiteral
                     : format == 4 && !s.numeric && (CharacterType(c->sqlType) || DateTimeType(c->sqlType));
    const bool mysqlInsert = insertString && !familyInsert && target == 42;
    const bool hana = target == VQDB_DB_SAP_HANA;
    const bool hanaFromMySql = hana && source == VQDB_DB_MySQL && [&] {
        const std::string_view typeName = c->GetTypeName();
        return typeName == "VARCHAR" || typeName == "CHAR" || typeName == "TEXT";
    }();
    // With conflict resolution on, a column delimiter inside a value is
    // marked for every target: a row moved to the conflict file has its real
    // delimiters replaced by placeholders, and an unmarked one inside a value
    // would be replaced too.
    const bool lookForColumn = delimited && (target == VQDB_DB_MSSQL ||
                                             (target == VQDB_DB_SYBASE && (sub == 1 || sub == 3)) || PgFamily(target) ||
                                             resolve);
    const bool periodType = c->sqlType == -1049 || c->sqlType == -1048 || c->sqlType == -1046 || c->sqlType == -1045;
    const char* v = c->buffer();
    const std::int64_t n = s.outLength;

    auto mark = [&](bool isLine) {
        m_delimiterConflict = true;
        (isLine ? lineInData : columnInData) = resolve ? true : delimited;
        if (resolve)
            return PutText(outputer, isLine ? "<<MORVANE_ESC_LDEL>>" : "<<MORVANE_ESC_CDEL>>", 20);
        return 0;
    };
    auto matchesAt = [&](std::int64_t i, std::string_view text) {
        return text.empty() || (i + static_cast<std::int64_t>(text.size()) <= n &&
                                std::memcmp(v + i, text.data(), text.size()) == 0);
    };
    bool rowHasMark = lineInData || columnInData;

    // Most values meet no byte rule at all: copied whole when no rule can
    // apply to the column and the value holds none of the bytes that
    // trigger one.
    const bool noByteRules =
        !((PgFamily(source) || source == VQDB_DB_PROGRESS) && c->flag(RSColumnDesc::kBooleanToChar)) &&
        !((source == VQDB_DB_MSSQL || source == VQDB_DB_MySQL || source == 42) && (MySqlFamily(target) || target == 42) &&
          c->flag(RSColumnDesc::kBitTarget)) &&
        !(target == VQDB_DB_SYBASE && (sub == 2 || sub == 3) && c->sqlType == 1) &&
        !(c->flag(RSColumnDesc::kTextArrayTarget) && PgFamily(source)) && !hana && !(s.numeric && decPoint != 0) &&
        !insertString && format != 5 && !(lookForColumn && column.empty()) && !(delimited && line.empty());
    if (noByteRules && n > 0) {
        // The row built the table for these delimiters already.
        const int delimColumn = column.empty() ? -1 : static_cast<unsigned char>(column[0]);
        if (delimColumn != m_classesDelimColumn) {
            BuildByteClasses(m_classesRowColumn < -1 ? -1 : m_classesRowColumn, delimColumn);
            s.scannedLength = -1;
        }
        const unsigned stops = kCarriageReturn | kLineFeed | (s.enclose ? unsigned{kQuote} : 0u) |
                               (lookForColumn ? unsigned{kDelimColumn} : 0u);
        if ((ScanValue(s, v, n) & stops) == 0)
            return AppendBytes(outputer, v, static_cast<std::uint64_t>(n));
    }

    for (std::int64_t i = 0; i < n; ++i) {
        if (BufferUsed() + 32 >= m_rowBufferCapacity && FlushBuffer(outputer) != 0)
            return -1;
        const char ch = v[i];
        // 1
        if ((PgFamily(source) || source == VQDB_DB_PROGRESS) && c->flag(RSColumnDesc::kBooleanToChar) &&
            (ch == '1' || ch == '0') && std::strlen(boolean) >= 3) {
            *m_cursor++ = ch == '1' ? boolean[0] : boolean[2];
            continue;
        }
        // 2
        if ((source == VQDB_DB_MSSQL || source == VQDB_DB_MySQL || source == 42) && (MySqlFamily(target) || target == 42) &&
            c->flag(RSColumnDesc::kBitTarget) && (ch == '1' || ch == '0')) {
            *m_cursor++ = ch == '1' ? '\x01' : '\x00';
            continue;
        }
        // 3
        if (target == VQDB_DB_SYBASE && (sub == 2 || sub == 3) && c->sqlType == 1 &&
            (ch == '\t' || ch == '\n' || ch == '\r')) {
            const char* e = ch == '\t' ? "\\X09" : ch == '\n' ? "\\X0A" : "\\X0D";
            std::memcpy(m_cursor, e, 4);
            m_cursor += 4;
            continue;
        }
        // 4
        if (c->flag(RSColumnDesc::kTextArrayTarget) && PgFamily(source) && (ch == '{' || ch == '}'))
            continue;
        // 5
        const bool crlf = ch == '\r' && i + 1 < n && v[i + 1] == '\n';
        const bool lineBreak = ch == '\n' || crlf || (ch == '\r' && PgFamily(target));
        if (lineBreak && removeNewline) {
            if (format == 1)
                *m_cursor++ = ' ';
            if (crlf)
                ++i;
            continue;
        }
        if (lineBreak && *replaceNewline) {
            if (PutText(outputer, replaceNewline, std::strlen(replaceNewline)) != 0)
                return -1;
            if (crlf)
                ++i;
            continue;
        }
        // 6: a line delimiter inside the value, looked for at line breaks;
        // PostgreSQL-family rows start no mark with one.
        if (delimited && (ch == '\r' || ch == '\n') && matchesAt(i, line) &&
            (!PgFamily(target) || rowHasMark)) {
            if (mark(true) != 0)
                return -1;
            rowHasMark = true;
        } else if (lookForColumn && matchesAt(i, column) && (!PgFamily(target) || rowHasMark) &&
                   !(target == VQDB_DB_MSSQL && source == VQDB_DB_TERADATA && periodType) && !column.empty() &&
                   ch == column[0]) {
            // 7
            if (mark(false) != 0)
                return -1;
            rowHasMark = true;
        }
        // 8, 9, 10
        if (hanaFromMySql && ch == ',' && column == ",") {
            *m_cursor++ = '\\';
            *m_cursor++ = ',';
            continue;
        }
        if (hanaFromMySql && ch == '\n' && line == "\n") {
            *m_cursor++ = '\\';
            *m_cursor++ = 'n';
            continue;
        }
        if (source == VQDB_DB_MSSQL && hana && ch == '\\') {
            *m_cursor++ = '\\';
            *m_cursor++ = '\\';
            continue;
        }
        // 11
        if (s.numeric && decPoint != 0 && (ch == ',' || ch == '.')) {
            *m_cursor++ = decPoint;
            continue;
        }
        // 12, with the MySQL-family string literal escapes: a backslash
        // there starts an escape and a raw zero byte ends the client's
        // statement.
        if (s.familyLiteral && familyInsert) {
            const std::string_view e = InsertLiteral::Escape(ch);
            if (!e.empty()) {
                std::memcpy(m_cursor, e.data(), e.size());
                m_cursor += e.size();
                continue;
            }
        }
        if (insertString && ch == '\'') {
            *m_cursor++ = '\'';
            *m_cursor++ = '\'';
            continue;
        }
        if (mysqlInsert && (ch == '\\' || ch == '\0' || ch == '\r' || ch == '\n')) {
            // Line breaks as escapes too: the client reads its input by
            // lines and drops a carriage return at a line's end.
            *m_cursor++ = '\\';
            *m_cursor++ = ch == '\\' ? '\\' : ch == '\0' ? '0' : ch == '\r' ? 'r' : 'n';
            continue;
        }
        // 13
        if (ch == '"' && s.enclose) {
            *m_cursor++ = hana ? '\\' : '"';
            *m_cursor++ = '"';
            continue;
        }
        // 14
        if (format == 5 && (ch == '&' || ch == '<' || ch == '>')) {
            const char* e = ch == '&' ? "&amp;" : ch == '<' ? "&lt;" : "&gt;";
            const std::size_t len = std::strlen(e);
            std::memcpy(m_cursor, e, len);
            m_cursor += len;
            continue;
        }
        // 15
        *m_cursor++ = ch;
    }
    return 0;
}

int CConvertRows::ConvertRow(Columns& columns, int outFormat, const StrColDelimiter* d, IDataOutputer* outputer,
                             bool firstRow)
{
    const std::int64_t source = m_source.dbmsType;
    const std::int64_t target = m_target.dbmsType;
    int format = outFormat;
    if (target == VQDB_DB_SYBASE && m_target.dbmsSubType == 3 && format < 8)
        format = 12;
    const bool conflictFormat = format >= 8 && format <= 11;
    const bool delimited = format == 0 || format == 2 || format == 12;
    // The values a target cannot hold are judged in its INSERT statements
    // as in its data files: the server refuses or changes them either way.
    const bool judged = delimited || (format == 4 && InsertsJudged(target));
    const bool hostDelimiters = d == m_morvane->GetDelim();
    const DelimiterViews& views = ViewsOf(d);
    const std::string_view column = format == 2 ? std::string_view("\t") : views.column;
    const std::string_view line = d ? views.line : std::string_view("\r\n");
    const std::string_view lineBreak = d ? views.statementLineBreak : std::string_view("\r\n");
    const char quote = d ? d->m_quote : '"';
    auto fail = [&]() {
        if (outputer == m_dataOutputer)
            WriteKeptRows();
        outputer->Destroy();
        return -1;
    };
    // The row buffer is shared by the data and the conflict file: rows of
    // the data file waiting in it go out before a row for another file.
    if (outputer != m_dataOutputer && m_keptRowBytes != 0 && WriteKeptRows() != 0)
        return -1;
    const std::uint64_t bytesAtStart = m_bytesWritten;
    // The bytes COPY text cannot hold raw in a value: a backslash, the line
    // breaks and a one-byte column delimiter.
    const unsigned copyTextBreakers =
        kBackslash | kCarriageReturn | kLineFeed | (column.size() == 1 ? unsigned{kRowColumn} : 0u);
    {
        const int rowColumn = column.size() == 1 ? static_cast<unsigned char>(column[0]) : -1;
        const int delimColumn = views.column.empty() ? -1 : static_cast<unsigned char>(views.column[0]);
        if (rowColumn != m_classesRowColumn || delimColumn != m_classesDelimColumn)
            BuildByteClasses(rowColumn, delimColumn);
    }

    if (!m_host) {
        m_host = std::make_unique<HostValues>();
        m_host->resolveConflicts = m_morvane->GetResolveDelimiterConflicts();
        m_host->booleanText = m_morvane->GetBooleanRepresentation() ? m_morvane->GetBooleanRepresentation() : "";
        m_host->replaceNewline = m_morvane->GetReplaceNewline() ? m_morvane->GetReplaceNewline() : "";
        m_host->removeNewline = m_morvane->GetRemoveNewline();
        m_host->decPoint = m_morvane->GetDecPoint();
        m_host->placeLobsInside = m_morvane->GetPlaceLOBsInsideText();
        m_host->removeTrailSpacesVarchar = m_morvane->GetRemoveTrailSpacesVarchar();
        m_host->datetimeFormatSet = m_morvane->GetDatetimeFormat() && *m_morvane->GetDatetimeFormat();
        m_host->statementDelimiter = m_morvane->GetStmtDel() ? m_morvane->GetStmtDel() : "";
        m_host->valueOverhead = m_exporter->GetInsRowOverheadLen() + m_exporter->GetXMLColOverheadLen();
        // The sources whose rules on a PostgreSQL target's text rows are
        // PostgreSQL's own but for the TIME range of the MySQL family (a
        // TIME column takes the general path there), and PostgreSQL's rows
        // for the MySQL family.
        m_host->plainRows = (target == VQDB_DB_POSTGRESQL &&
                             (source == VQDB_DB_POSTGRESQL || source == VQDB_DB_MySQL || source == VQDB_DB_MARIADB)) ||
                            (MySqlFamily(target) && source == VQDB_DB_POSTGRESQL);
    }
    const std::string& statementDelimiter = m_host->statementDelimiter;
    std::shared_ptr<IVQDBDatabaseSession> session;
    if (!m_options) {
        session = m_morvane->GetDatabaseSession();
        m_options = std::make_unique<RowOptions>();
        if (session) {
            auto read = [&](const char* name, Vqe::U8CString& out) {
                CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), name, out);
            };
            read("CASESENSITIVE_DATA_IN_FK_COL", m_options->caseSensitiveFk);
            read("CHAR_DATA_CASE", m_options->charDataCase);
            read("TRIM_TRAILING_BLANKS_IN_CHAR", m_options->trimTrailing);
            read("CORRECT_24H_TIME", m_options->correct24Time);
            read("CORRECT_24H_TIMESTAMP", m_options->correct24Stamp);
            read("UUID_CONVERSION", m_options->uuidConversion);
        }
        m_options->Decide();
    }
    const RowOptions& options = *m_options;
    // Text rows of a PostgreSQL or MySQL-family source for a PostgreSQL
    // target: the plain columns skip the rules that cannot touch them.
    // (The MySQL family's rows are tab-separated, format 2, or delimited.)
    const bool plainRow = m_host->plainRows && (format == 0 || (format == 2 && MySqlFamily(target))) && !conflictFormat &&
                          d && !options.charLower &&
                          !options.charUpper && !column.empty() && !line.empty() && column == views.column;

    // A row of COPY text whose columns are all plain, and whose values hold
    // no escape (but NULLs) and no delimiter, is already the data file's row
    // but for the tabs between its values: the bytes the column loop below
    // writes for it, without taking it apart.
    std::string_view serverLine;
    if (plainRow && format == 0 && target == VQDB_DB_POSTGRESQL && outputer == m_dataOutputer &&
        views.column.size() == 1 && !m_conflictRowRequest && !m_rejectRowRequest &&
        TakesServerLine(columns, views.column[0], line.size(), serverLine)) {
        if (Room(outputer, serverLine.size() + line.size()) != 0)
            return fail();
        PutServerLine(serverLine, views.column[0]);
        if (PutText(outputer, line) != 0)
            return fail();
        return EndRow(outputer, true);
    }

    // ---- the row prologue ---------------------------------------------------
    if (format == 4) {
        const std::string header = m_exporter->GetInsClauseHeader() ? m_exporter->GetInsClauseHeader() : "";
        if (target == VQDB_DB_HPNonStop && m_insertMode == 2) {
            if (firstRow && PutText(outputer, header) != 0)
                return fail();
            if (PutText(outputer, m_exporter->GetPrepareClause() ? m_exporter->GetPrepareClause() : "") != 0)
                return fail();
        } else if (target == VQDB_DB_HPNonStop && m_insertMode == 1) {
            if (firstRow) {
                if (PutText(outputer, header) != 0)
                    return fail();
            } else {
                std::uint64_t u = m_bytesWritten % m_singleInsertBufferSize;
                for (RSColumnDesc* c : columns)
                    if (!c->excluded && !c->flag(RSColumnDesc::kVirtualColumn) && !c->longData && c->lengthIndicator > 0)
                        u += static_cast<std::uint64_t>(c->lengthIndicator);
                if (u < m_singleInsertBufferSize) {
                    if (PutText(outputer, std::string(column).append(lineBreak).append("(")) != 0)
                        return fail();
                } else if (PutText(outputer, std::string(statementDelimiter).append(lineBreak).append(header)) != 0) {
                    return fail();
                }
            }
        } else if (PutText(outputer, header) != 0) {
            return fail();
        }
    }
    if (format == 5 && !m_xmlHeaderWritten) {
        if (WriteXMLHeader(outputer, &m_cursor) != 0)
            return fail();
        m_xmlHeaderWritten = true;
    }

    bool lineInData = false;
    bool columnInData = false;
    bool xmlRowOpen = false;
    // Room for every column's options before any is handed out.
    if (m_columnOptions.size() < columns.size())
        m_columnOptions.resize(columns.size());
    auto lastColumn = columns.end();
    for (auto it = columns.end(); it != columns.begin();) {
        --it;
        if (!(*it)->excluded && !(*it)->flag(RSColumnDesc::kVirtualColumn)) {
            lastColumn = it;
            break;
        }
    }

    for (auto it = columns.begin(); it != columns.end(); ++it) {
        RSColumnDesc* c = *it;
        if (c->excluded || c->flag(RSColumnDesc::kVirtualColumn))
            continue;
        const bool last = it == lastColumn;
        ColumnState s;
        const std::size_t position = static_cast<std::size_t>(it - columns.begin());
        const ColumnOptions& own = OptionsOf(position, c);
        s.modelTypeName = &own.modelTypeName;
        // The second conversion of a row (conflictFormat) meets no rule
        // that reads these two.
        if (!conflictFormat) {
            s.charColWithFk = own.charColWithFk;
            s.arrayExtent = own.arrayExtent;
        }
        s.numeric = c->sqlType == 2 || c->sqlType == 3 || c->sqlType == 6 || c->sqlType == 7 || c->sqlType == 8;
        if (plainRow) {
            ColumnOptions& mine = m_columnOptions[position];
            if (mine.plain == 0)
                DecidePlain(mine, c);
            if (mine.plain == 1) {
                if (PlainValue(c, s, mine, d, format, outputer, lineInData, columnInData, copyTextBreakers, column) != 0)
                    return fail();
                if (!last && PutText(outputer, column) != 0)
                    return fail();
                continue;
            }
        }
        if (conflictFormat) {
            // The second conversion of a row: the rules rewrote the values
            // in place already and must not meet their own output.
            c->UpdateData();
            s.outLength = c->lengthIndicator;
            s.fieldWidth = c->displaySize;
        } else {
            RulesBeforeLob(c, s, options);
        }
        // A length beyond the buffer (a driver that cut the value without
        // saying so) is never read past the buffer's end.
        if (!c->longData && c->capacity() > 0 && s.outLength > c->capacity() - 1)
            s.outLength = c->capacity() - 1;
        if (format == 5 && !xmlRowOpen) {
            char text[64];
            std::snprintf(text, sizeof text, "  <row num=\"%d\">\r\n", static_cast<int>(m_rowsExported + 1));
            if (PutText(outputer, text, std::strlen(text)) != 0)
                return fail();
            xmlRowOpen = true;
        }
        const std::string xmlName = format == 5 ? XmlName(c->GetColName()) : std::string();
        if (format == 5 && PutText(outputer, "    <" + xmlName + ">") != 0)
            return fail();
        // The fixed-width sign rule.
        if (format == 1 && m_morvane->GetIniValueLogic("data", "fix_space_for_sign") == 1 &&
            (c->sqlType == -6 || c->sqlType == -5 || c->sqlType == 4 || c->sqlType == 5) && s.fieldWidth > 0) {
            --s.fieldWidth;
            if (s.outLength > s.fieldWidth) {
                s.outLength = s.fieldWidth;
                ++m_outOfRangeRows;
            }
        }

        // ---- LOB placement -----------------------------------------------------
        const bool oracleLongRaw =
            target == VQDB_DB_ORA && (c->flag(RSColumnDesc::kLongRawTarget) || c->flag(RSColumnDesc::kLongRawToBlob));
        const bool lobInsideWanted = c->longData && (m_host->placeLobsInside || c->primaryKey ||
                                     (c->flag(RSColumnDesc::kNotClob) && c->lobKind == 1) || format == 4 ||
                                     (conflictFormat && c->SavedDataP()));
        if (c->longData && target == VQDB_DB_ORA && c->typeExtension == 5) {
            // handled as a geometry below
        } else if (c->longData && !oracleLongRaw) {
            if (lobInsideWanted) {
                // The value is laid out in the row buffer with the rest of
                // the row (the LOB writer empties the buffer itself before
                // any write that bypasses it).
                std::uint64_t length = 0;
                if (!WriteLOBInside(outputer, c, &length, m_delimiterConflict, format))
                    return fail();
                CountLobValue();
                s.lobInside = true;
            } else if (hostDelimiters) {
                std::uint64_t length = 0;
                const char* reference = nullptr;
                const std::size_t position = static_cast<std::size_t>(it - columns.begin());
                if (m_lobReferences.size() <= position)
                    m_lobReferences.resize(position + 1);
                if (conflictFormat) {
                    // The value was read into its LOB file already: the row
                    // written again names the same file.
                    reference = m_lobReferences[position].first.c_str();
                    s.lobNull = m_lobReferences[position].second;
                    length = m_lobReferences[position].first.size();
                } else {
                    reference = WriteLOB(c, &length);
                    if (!reference)
                        return fail();
                    CountLobValue();
                    s.lobNull = c->lengthIndicator == -1;
                    m_lobReferences[position] = {std::string(reference, static_cast<std::size_t>(length)), s.lobNull};
                }
                if (c->EnsureCapacity(static_cast<std::int64_t>(length) + 1), c->capacity() > static_cast<std::int64_t>(length)) {
                    std::memcpy(c->buffer(), reference, static_cast<std::size_t>(length));
                    c->buffer()[length] = '\0';
                }
                s.outLength = s.lobNull ? -1 : static_cast<std::int64_t>(length);
                s.lobReference = true;
            }
        }
        if (target == VQDB_DB_ORA && c->typeExtension == 5) {
            if (FlushBuffer(outputer) != 0)
                return fail();
            ConvertRowOraGeometry(outputer, it, m_firstGeometryRow);
            if (m_exporter->GetOraSpatialType() != 1)
                m_geometryRow = true;
            m_firstGeometryRow = false;
        } else if (!s.lobInside) {
            // ---- rule 28, NULL values, rule 29, length rules ------------------
            if (!conflictFormat)
                RuleNumericScale(c, s);
            const bool isNull = s.outLength == -1;
            std::string nullText;
            if (isNull && !conflictFormat) {
                if (format == 4)
                    nullText = target == VQDB_DB_ACCESS && c->flag(RSColumnDesc::kVarbinaryMaxTarget) ? "" : "NULL";
                else if (format == 5)
                    nullText = "";
                else if (target == VQDB_DB_REDSHIFT)
                    nullText = "\\N";
                else if (target == VQDB_DB_POSTGRESQL || target == 39) {
                    // A NULL LOB reference is a NULL too: written empty it
                    // would load as an empty value.
                    const bool lobFlags = c->flag(RSColumnDesc::kBlobTarget) || c->flag(RSColumnDesc::kClobTarget);
                    const bool charTarget = (c->sqlType == 1 || c->sqlType == 12 || c->sqlType == -8 || c->sqlType == -9) &&
                                            c->flag(RSColumnDesc::kCharacterTarget);
                    nullText = !lobFlags || charTarget || s.lobReference ? "\\N" : "";
                } else if ((format == 0 || format == 2) && (MySqlFamily(target) || target == 42))
                    nullText = "NULL";
                if (format == 4 && s.fieldWidth < 4)
                    s.fieldWidth = 4;
            }
            if (!conflictFormat && !isNull)
                RuleDatetimeRange(c, s);
            if (!isNull && format != 1 && !conflictFormat &&
                !((source == VQDB_DB_MSSQL && target == VQDB_DB_POSTGRESQL) ||
                  (source == VQDB_DB_MySQL && target == VQDB_DB_MSSQL))) {
                bool cut = c->sqlType == 1 || c->sqlType == -8;
                if (c->sqlType == 12 || c->sqlType == -9) {
                    if (m_host->removeTrailSpacesVarchar)
                        cut = true;
                    else {
                        // MySQL, MariaDB and the DBMSs known to no query set
                        // of their own (SQLite among them) store a VARCHAR's
                        // trailing blanks as part of the value: cutting them
                        // would change the data.
                        const bool keeps = PgFamily(source) || source == VQDB_DB_ORA || source == VQDB_DB_MSSQL ||
                                           source == VQDB_DB_DB2 || source == VQDB_DB_SAP_HANA ||
                                           source == VQDB_DB_HIRDB || source == VQDB_DB_SYBASE ||
                                           source == VQDB_DB_MySQL || source == VQDB_DB_MARIADB ||
                                           source == kVQDBUnknownDatabaseType;
                        cut = !keeps || (source == VQDB_DB_MSSQL && (target == 9 || target == 10 || target == 39) &&
                                         s.outLength > 0 && c->buffer()[0] != ' ');
                    }
                }
                if (cut && !s.lobReference)
                    while (s.outLength > static_cast<std::int64_t>(m_keptLength) && c->buffer()[s.outLength - 1] == ' ')
                        --s.outLength;
            }
            const bool datetimeFormatSet = m_host->datetimeFormatSet;
            if (Timestamp(c->sqlType) && !c->flag(RSColumnDesc::kDatetimeWithFraction) && !datetimeFormatSet) {
                if (s.fieldWidth > 19)
                    s.fieldWidth = 19;
                // A year before the common era keeps its sign in front.
                const std::int64_t keep = 19 + (s.outLength > 0 && c->buffer()[0] == '-' ? 1 : 0);
                if (!isNull && s.outLength > keep)
                    s.outLength = keep;
            }
            if (target == VQDB_DB_ORA && c->sqlType == 93 && c->flag(RSColumnDesc::kDatetimeWithFraction) &&
                source == VQDB_DB_DB2 && m_source.dbmsSubType == 0 && !isNull && c->decimalDigits > 9) {
                const std::int64_t cut = c->decimalDigits - 9;
                c->lengthIndicator -= cut;
                s.outLength -= cut;
                c->displaySize -= cut;
                s.fieldWidth -= cut;
            }
            // ---- room, empty values, enclosure -----------------------------
            if (Room(outputer, 3 + static_cast<std::uint64_t>(std::max<std::int64_t>(s.fieldWidth, 0)) +
                                   m_host->valueOverhead) != 0)
                return fail();
            std::string emptyText;
            bool emptyHandled = false;
            if (!isNull && !s.lobReference && !conflictFormat) {
                s.enclose = delimited || format == 1 ? Enclosed(c, s, format, d) : false;
                if (format == 4 && (target == VQDB_DB_HPNonStop || target == 15))
                    s.enclose = Enclosed(c, s, format, d);
                if (s.outLength == 0 && target == VQDB_DB_MSSQL && !m_morvane->GetConvertEmptyString2NULL()) {
                    emptyHandled = true;
                    if (c->sqlType == 1 || c->flag(RSColumnDesc::kCharacterTarget))
                        emptyText.assign(1, '\0');
                    else if (c->sqlType == 12 || c->sqlType == -1)
                        emptyText = source == 35 || source == 36 ? " " : "\"\"";
                    else if (c->sqlType == -9 && (format == 0 || format == 2))
                        emptyText.assign(1, '\0');
                } else if (s.outLength == 0 && format == 0 && target == VQDB_DB_ORA && CharacterType(c->sqlType)) {
                    Vqe::U8CString toNull;
                    if (!session)
                        session = m_morvane->GetDatabaseSession();
                    if (session)
                        CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(session.get(), "CONVERT_EMPTY_STRINGS_TO_NULL", toNull);
                    if (!(toNull == "1")) {
                        emptyText = " ";
                        emptyHandled = true;
                    }
                    s.enclose = true;
                }
            }
            // ---- the value -------------------------------------------------------
            // The PostgreSQL text format cannot carry these bytes raw: such a
            // row is written again, escaped, into the conflict file.
            if (!isNull && !conflictFormat && !s.lobReference && delimited && !m_conflictRowRequest &&
                (target == VQDB_DB_POSTGRESQL || target == 39)) {
                const std::string_view value(c->buffer(), static_cast<std::size_t>(std::max<std::int64_t>(s.outLength, 0)));
                if ((ScanValue(s, value.data(), static_cast<std::int64_t>(value.size())) & copyTextBreakers) != 0 ||
                    (column.size() > 1 && value.find(column) != std::string_view::npos))
                    m_conflictRowRequest = true;
            }
            // A MySQL-family TIME spans -838:59:59 to 838:59:59, PostgreSQL's
            // TIME 00:00:00 to 24:00:00: a value beyond that would fail the
            // COPY of the whole table. The row is kept apart instead, and
            // named with its column and value.
            if (!isNull && !conflictFormat && judged && !m_rejectRowRequest && PgFamily(target) &&
                MySqlFamilySource(source) && (c->sqlType == 92 || c->sqlType == 10) &&
                TimeBeyondOneDay(std::string_view(c->buffer(), static_cast<std::size_t>(std::max<std::int64_t>(s.outLength, 0))))) {
                m_rejectRowRequest = m_conflictRowRequest = true;
                CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the TIME value %.*s is "
                                       "outside PostgreSQL's TIME range (00:00:00 to 24:00:00); the row is not loaded.",
                                       m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1,
                                       static_cast<int>(std::min<std::int64_t>(s.outLength, 64)), c->buffer());
            }
            if (!isNull && !conflictFormat && judged && !m_rejectRowRequest && !s.lobReference &&
                CharacterType(c->sqlType) && ScanTextValue(target)) {
                Utf8Scan scan;
                const std::size_t length = static_cast<std::size_t>(std::max<std::int64_t>(s.outLength, 0));
                scan.Feed(c->buffer(), length);
                if (!scan.Valid() || (PgFamily(target) && scan.HasNul()))
                    RejectNotText(c, c->buffer(), length, scan.Valid());
            }
            if (!isNull && !conflictFormat && judged && !m_rejectRowRequest && !s.lobReference)
                RejectNotNumber(c, std::string_view(c->buffer(), static_cast<std::size_t>(std::max<std::int64_t>(s.outLength, 0))),
                                target);
            // A PostgreSQL date or time stamp of the years before the common
            // era or after 9999, or an infinite one, has no MySQL-family
            // value: loaded, it becomes another date (the year without its
            // era, or zeros) and the load reports nothing. The row is kept apart instead, named
            // with its column and value. (The whole value is looked at: the
            // era follows the seconds that a length rule may cut after.)
            if (!isNull && !conflictFormat && judged && !m_rejectRowRequest && MySqlFamily(target) &&
                PgFamily(source) && (c->sqlType == 9 || c->sqlType == 91 || Timestamp(c->sqlType)))
                RejectOutsideCommonEra(c);
            if (!isNull && !conflictFormat && judged && MySqlFamily(target) && PgFamily(source) && ZonedTime(c))
                DropTimeZone(c, s);
            if (!isNull && !conflictFormat && judged && !m_rejectRowRequest && !s.lobReference && c->ValueChecked())
                RejectNoTargetValue(c);
            if (!isNull && !s.lobReference)
                FitLargestReal(c, s.outLength);
            if (!isNull && !conflictFormat && !s.lobReference && delimited && !lineInData && !columnInData &&
                (target == 9 || target == 10)) {
                const char* v = c->buffer();
                const std::int64_t n = s.outLength;
                const short system = m_morvane->GetImportSystem();
                for (std::int64_t i = 0; i < n && !m_conflictRowRequest; ++i) {
                    const bool hit =
                        (v[i] == '\n' && (i == 0 || v[i - 1] != '\r')) ||
                        (v[i] == '\r' && i + 1 < n && v[i + 1] == '\n' && system != 2 &&
                         !(i + 2 < n && (v[i + 2] == '\r' || v[i + 2] == '\n'))) ||
                        (v[i] == '\r' && !(i + 1 < n && v[i + 1] == '\n') && system != 1) ||
                        (v[i] == '\\' && i + 1 < n && v[i + 1] == '.') || v[i] == '\0';
                    if (hit)
                        m_conflictRowRequest = m_switch2 = m_switch3 = m_switch4 = true;
                }
            }
            if (isNull && !conflictFormat) {
                if (PutText(outputer, nullText) != 0)
                    return fail();
                if (format == 1)
                    s.outLength = static_cast<std::int64_t>(nullText.size());
            } else if (emptyHandled) {
                if (s.enclose && PutText(outputer, &quote, 1) != 0)
                    return fail();
                if (PutText(outputer, emptyText) != 0)
                    return fail();
                if (s.enclose && PutText(outputer, &quote, 1) != 0)
                    return fail();
                s.outLength = static_cast<std::int64_t>(emptyText.size());
            } else {
                // ---- prefix --------------------------------------------------------
                // PostgreSQL reads NaN and the infinities of its floating
                // and numeric types from quoted literals alone: bare, an
                // INSERT takes them for column names and fails its row.
                const bool numberWord = [&] {
                    if (!s.numeric || !PgFamily(target) || s.outLength <= 0)
                        return false;
                    const char* text = c->buffer();
                    const std::int64_t first = text[0] == '-' || text[0] == '+' ? 1 : 0;
                    return first < s.outLength && std::isalpha(static_cast<unsigned char>(text[first]));
                }();
                // Into the PostgreSQL and MySQL families a value stands bare
                // only as a number literal in a number column: any other
                // text would be read as SQL (1+1, a column's name, a uuid's
                // subtraction, a quote that ends the statement).
                const bool familyInsert = format == 4 && InsertsJudged(target);
                s.familyLiteral = familyInsert && !s.lobReference &&
                                  !InsertLiteral::Bare(c->numberLiteralTarget,
                                                       std::string_view(c->buffer(), static_cast<std::size_t>(
                                                                                         std::max<std::int64_t>(s.outLength, 0))));
                const bool insertQuoted =
                    familyInsert ? s.familyLiteral
                                 : format == 4 && !s.lobReference && !s.enclose &&
                                       ((!s.numeric && (CharacterType(c->sqlType) || DateTimeType(c->sqlType))) ||
                                        (target == VQDB_DB_POSTGRESQL && c->flag(RSColumnDesc::kByteaTarget)) || numberWord);
                const bool toDate = format == 4 && target == VQDB_DB_ORA && m_morvane->GetSqlplusToDate() &&
                                    DateTimeType(c->sqlType);
                std::string dateFormat;
                if (toDate) {
                    const bool date = c->sqlType == 9 || c->sqlType == 91;
                    const bool time = c->sqlType == 10 || c->sqlType == 92;
                    const char* f = date ? m_morvane->GetDateFormat() : time ? m_morvane->GetTimeFormat() : m_morvane->GetDatetimeFormat();
                    dateFormat = f && *f ? f : date ? "YYYY-MM-DD" : time ? "HH24:MI:SS" : "YYYY-MM-DD HH24:MI:SS";
                    if (PutText(outputer, "TO_DATE(") != 0)
                        return fail();
                }
                const bool geometryPair = format == 4 && target == VQDB_DB_ORA && source == VQDB_DB_POSTGRESQL;
                const bool point = geometryPair && strcasecmp(c->GetTypeName(), "POINT") == 0;
                const bool polygon = geometryPair && strcasecmp(c->GetTypeName(), "POLYGON") == 0;
                if (point && PutText(outputer, "SDO_GEOMETRY( 2001, NULL, SDO_POINT_TYPE") != 0)
                    return fail();
                if (polygon) {
                    if (PutText(outputer, "SDO_GEOMETRY(2003, NULL, NULL, SDO_ELEM_INFO_ARRAY(1,2003,1), SDO_ORDINATE_ARRAY(") != 0)
                        return fail();
                    std::string v(c->buffer(), static_cast<std::size_t>(s.outLength));
                    std::erase(v, '(');
                    std::erase(v, ')');
                    std::memcpy(c->buffer(), v.data(), v.size());
                    s.outLength = static_cast<std::int64_t>(v.size());
                }
                if ((insertQuoted && !point && !polygon) &&
                    PutText(outputer, familyInsert ? InsertLiteral::Opening(MySqlFamily(target)) : std::string_view("'")) != 0)
                    return fail();
                if (s.enclose && PutText(outputer, &quote, 1) != 0)
                    return fail();
                if (PgFamily(target) || target == VQDB_DB_POSTGRESQL) {
                    if (target == VQDB_DB_POSTGRESQL && c->firstArrayElement && PutText(outputer, "\"{") != 0)
                        return fail();
                    if (target == VQDB_DB_POSTGRESQL && !c->longData && c->flag(RSColumnDesc::kByteaTarget) &&
                        PutText(outputer, format == 4 && !familyInsert ? "\\x" : "\\\\x") != 0)
                        return fail();
                }
                if (!s.prefixText.empty() && PutText(outputer, s.prefixText) != 0)
                    return fail();
                if (RulesAtPrefix(c, s, outputer) != 0)
                    return fail();
                if (oracleLongRaw && c->longData) {
                    // The LOB writer places the value and what follows it.
                    if (FlushBuffer(outputer) != 0)
                        return fail();
                    std::uint64_t length = 0;
                    if (!WriteLOBInside(outputer, c, &length, m_delimiterConflict, format))
                        return fail();
                    CountLobValue();
                    s.lobInside = true;
                } else if (conflictFormat) {
                    if (s.numeric && m_morvane->GetDecPoint() != 0 && s.outLength > 0)
                        for (std::int64_t i = 0; i < s.outLength; ++i)
                            if (c->buffer()[i] == ',' || c->buffer()[i] == '.')
                                c->buffer()[i] = m_morvane->GetDecPoint();
                    // The escaped value joins the row in the buffer, which
                    // the row's end writes out whole.
                    const bool byteaHex = !c->longData && c->flag(RSColumnDesc::kByteaTarget) && s.outLength != -1;
                    if (byteaHex && PutText(outputer, "\\\\x", 3) != 0)
                        return fail();
                    if (AppendPostgreTextFormat(outputer, c->buffer(),
                                                s.outLength == -1 ? kNullLength : static_cast<std::uint64_t>(s.outLength)) != 0)
                        throw std::runtime_error("WritePostgreTextFormat - error");
                } else if (CopyBytes(c, s, format, d, outputer, lineInData, columnInData) != 0) {
                    return fail();
                }
                // ---- suffix ----------------------------------------------------------
                if (!s.lobInside) {
                    if ((target == VQDB_DB_DB2 || target == VQDB_DB_HIRDB || target == 37) && !datetimeFormatSet &&
                        Timestamp(c->sqlType) && s.fieldWidth == 26 &&
                        (s.outLength == 19 || s.outLength == 23 || s.outLength == 26)) {
                        std::string tail;
                        if (s.outLength == 19)
                            tail = ".";
                        tail += std::string(static_cast<std::size_t>(26 - s.outLength - static_cast<std::int64_t>(tail.size())), '0');
                        if (PutText(outputer, tail) != 0)
                            return fail();
                        if (m_morvane->GetDB2NativeTimestamp() && target != 37) {
                            char* start = m_cursor - 26;
                            start[10] = '-';
                            start[13] = '.';
                            start[16] = '.';
                        }
                        s.outLength = 26;
                    }
                    // The quote closes the value after its fraction is
                    // filled, so that the zeros stay inside the value.
                    if (s.enclose && PutText(outputer, &quote, 1) != 0)
                        return fail();
                    if (target == VQDB_DB_POSTGRESQL && c->lastArrayElement && PutText(outputer, "}\"") != 0)
                        return fail();
                    if ((insertQuoted && !point && !polygon) && PutText(outputer, "'", 1) != 0)
                        return fail();
                    if (point && PutText(outputer, ", NULL), NULL, NULL)") != 0)
                        return fail();
                    if (polygon && PutText(outputer, "))") != 0)
                        return fail();
                    if (toDate && PutText(outputer, ",'" + dateFormat + "')") != 0)
                        return fail();
                }
            }
            // ---- fixed width ----------------------------------------------------
            if (format == 1) {
                const std::int64_t written = s.outLength < 0 ? 0 : s.outLength;
                if (s.fieldWidth > written && PutText(outputer, std::string(static_cast<std::size_t>(s.fieldWidth - written), ' ')) != 0)
                    return fail();
                const long gaps = m_morvane->GetFixColumnGaps();
                if ((!last || target == VQDB_DB_INFORMIX) && gaps > 0 &&
                    PutText(outputer, std::string(static_cast<std::size_t>(gaps), ' ')) != 0)
                    return fail();
            }
        }
        if (format == 5) {
            if (PutText(outputer, "</" + xmlName + ">\r\n") != 0)
                return fail();
        }
        // ---- separator --------------------------------------------------------------
        const bool geometryEnded = m_geometryRow;
        m_geometryRow = false;
        const bool longRawPlaced = target == VQDB_DB_ORA && oracleLongRaw && s.lobInside;
        if (format != 5 && !geometryEnded && !longRawPlaced) {
            if (c->flag(RSColumnDesc::kTextArrayTarget) && PgFamily(source)) {
                if (!last && PutText(outputer, "/") != 0)
                    return fail();
            } else if ((!last || target == VQDB_DB_INFORMIX) && PutText(outputer, column) != 0) {
                return fail();
            }
        }
    }

    // ---- the row end ---------------------------------------------------------------
    if (format == 5) {
        if (xmlRowOpen && PutText(outputer, "  </row>\r\n") != 0)
            return fail();
    } else if (format == 4) {
        if (!(target == VQDB_DB_HPNonStop && m_insertMode == 2) && PutText(outputer, ")") != 0)
            return fail();
        if (!(target == VQDB_DB_HPNonStop && m_insertMode == 1) && PutText(outputer, statementDelimiter) != 0)
            return fail();
        const long commit = m_morvane->GetInsCommitCount();
        if (commit != 0 && commit != -1 && (m_rowsExported + 1) % static_cast<unsigned long>(commit) == 0) {
            if (PutText(outputer, "\r\nCOMMIT" + statementDelimiter) != 0)
                return fail();
            m_commitWritten = true;
        } else {
            m_commitWritten = false;
        }
        if (!(target == VQDB_DB_HPNonStop && m_insertMode == 1) && PutText(outputer, line) != 0)
            return fail();
    } else if (PutText(outputer, line) != 0) {
        return fail();
    }
    if (lineInData &&
        !(MySqlFamily(target) || PgFamily(target) || target == 42) &&
        !((target == VQDB_DB_DB2 || target == VQDB_DB_HIRDB || target == 37) && (format == 0 || format == 2)))
        ++m_rowDelimiterRows;
    if (columnInData && target == VQDB_DB_MSSQL)
        ++m_columnDelimiterRows;
    if (m_conflictRowRequest && !conflictFormat && outputer == m_dataOutputer && m_bytesWritten == bytesAtStart) {
        // The row goes to the conflict file before the next fetch: while it
        // is whole in the buffer it need not reach the data file at all.
        m_rowPending = true;
        return 0;
    }
    return EndRow(outputer, outputer == m_dataOutputer && !conflictFormat && !m_conflictRowRequest);
}

int CConvertRows::EndRow(IDataOutputer* outputer, bool keepable)
{
    // A whole row of the data file stays in the buffer with the rows before
    // it, unless something reads or cuts the file after it: the delimiter
    // conflict pass, the conflict-row pass, and the file parts.
    const bool conflictPass = m_delimiterConflict && m_morvane->GetResolveDelimiterConflicts();
    if (keepable && !conflictPass && m_partSize == 0 && BufferUsed() < m_rowBufferCapacity / 2) {
        m_keptRowBytes = BufferUsed();
        return 0;
    }
    if (FlushBuffer(outputer) != 0)
        return -1;
    return 0;
}

bool CConvertRows::TakesServerLine(Columns& columns, char delimiter, std::size_t lineEnd, std::string_view& text)
{
    // The table's own row only: not the column names' row, whose values
    // are no row of the server's.
    ServerRows* rows = m_exporter->GetServerRows();
    if (&columns != &m_columns || !rows || !rows->CurrentLine(text))
        return false;
    if (m_columnOptions.size() < columns.size())
        m_columnOptions.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        RSColumnDesc* c = columns[i];
        if (c->excluded || c->flag(RSColumnDesc::kVirtualColumn))
            return false;
        OptionsOf(i, c);
        ColumnOptions& own = m_columnOptions[i];
        if (own.plain == 0)
            DecidePlain(own, c);
        if (own.plain != 1 || own.cutTrailing || own.cutTimestamp || own.nullAsEmpty)
            return false;
    }
    const char* p = text.data();
    const std::size_t n = text.size();
    // Room for the whole row in an emptied buffer.
    if (n + lineEnd + 2 >= m_rowBufferCapacity)
        return false;
    // A value holding the delimiter is a conflict row.
    if (delimiter != '\t' && std::memchr(p, delimiter, n) != nullptr)
        return false;
    // A backslash is an escape, which the general path resolves and judges,
    // but in a NULL: "\N" alone between the tabs.
    for (const char* b = static_cast<const char*>(std::memchr(p, '\\', n)); b != nullptr;) {
        const std::size_t at = static_cast<std::size_t>(b - p);
        if (at + 1 >= n || p[at + 1] != 'N' || (at > 0 && p[at - 1] != '\t') || (at + 2 < n && p[at + 2] != '\t'))
            return false;
        b = at + 2 < n ? static_cast<const char*>(std::memchr(p + at + 2, '\\', n - at - 2)) : nullptr;
    }
    return true;
}

void CConvertRows::PutServerLine(std::string_view text, char delimiter)
{
    char* out = m_cursor;
    const std::size_t n = text.size();
    std::memcpy(out, text.data(), n);
    if (delimiter != '\t')
        for (char* t = static_cast<char*>(std::memchr(out, '\t', n)); t != nullptr;
             t = static_cast<char*>(std::memchr(t + 1, '\t', n - static_cast<std::size_t>(t + 1 - out))))
            *t = delimiter;
    m_cursor += n;
}

bool CExportData::ScanTextValue(std::int64_t target) const
{
    return (m_source.dbmsType == kVQDBUnknownDatabaseType && (PgFamily(target) || MySqlFamily(target))) ||
           (MySqlFamilySource(m_source.dbmsType) && PgFamily(target));
}

void CExportData::RejectNotText(const RSColumnDesc* c, const char* value, std::size_t length, bool nul)
{
    m_rejectRowRequest = m_conflictRowRequest = true;
    // The first bytes in hexadecimal: the value is no text to show.
    static const char digits[] = "0123456789ABCDEF";
    std::string shown;
    for (std::size_t i = 0; i < length && i < 16; ++i) {
        const auto b = static_cast<unsigned char>(value[i]);
        shown += digits[b >> 4];
        shown += digits[b & 15];
    }
    CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the value (bytes X'%s%s') %s, which"
                           " the column's text type cannot hold; the row is not loaded.",
                           m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1, shown.c_str(),
                           length > 16 ? "..." : "", nul ? "holds a NUL byte" : "is not UTF-8 text");
}

bool CExportData::RejectNotNumber(const RSColumnDesc* c, std::string_view value, std::int64_t target)
{
    const bool integer = c->flag(RSColumnDesc::kSqliteInteger);
    if (c->flag(RSColumnDesc::kSqliteNumber) && !value.empty() && value.front() == kSqliteRealPair &&
        (PgFamily(target) || MySqlFamily(target))) {
        // A real whose exact pair did not read as a double: any number
        // written for it could be another.
        m_rejectRowRequest = m_conflictRowRequest = true;
        CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the real read as %.*s could not "
                               "be read back as its double; the row is not loaded.",
                               m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1,
                               static_cast<int>(std::min<std::size_t>(value.size() - 1, 48)), value.data() + 1);
        return true;
    }
    // The built-in mapping judges a column by the driver's words of it (a
    // MONEYISH is text to it), where the table's DDL writes the number type
    // of its declared words: only a type mapped otherwise takes any text.
    if ((!integer && !c->flag(RSColumnDesc::kSqliteNumber)) || !(PgFamily(target) || MySqlFamily(target)) ||
        (!c->defaultMapping && (c->flag(RSColumnDesc::kCharacterTarget) || c->flag(RSColumnDesc::kTextTarget))))
        return false;
    // PostgreSQL's number types take SQLite's infinite reals; the MySQL
    // family has none.
    if (NumberText(value, integer, PgFamily(target)))
        return false;
    m_rejectRowRequest = m_conflictRowRequest = true;
    // Shown as text where it is printable, in hexadecimal otherwise.
    std::string shown;
    bool printable = true;
    for (std::size_t i = 0; i < value.size() && i < 64; ++i)
        printable = printable && static_cast<unsigned char>(value[i]) >= 0x20 && static_cast<unsigned char>(value[i]) < 0x7F;
    if (printable) {
        shown = "'";
        for (std::size_t i = 0; i < value.size() && i < 64; ++i)
            shown += value[i] == '\'' ? std::string("''") : std::string(1, value[i]);
        shown += value.size() > 64 ? "'..." : "'";
    } else {
        static const char digits[] = "0123456789ABCDEF";
        shown = "(bytes X'";
        for (std::size_t i = 0; i < value.size() && i < 16; ++i) {
            const auto b = static_cast<unsigned char>(value[i]);
            shown += digits[b >> 4];
            shown += digits[b & 15];
        }
        shown += value.size() > 16 ? "...')" : "')";
    }
    CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s, row %u: the value %s is no %s, which the column's"
                           " target type cannot hold (SQLite keeps a value of any kind in a column of any type); the"
                           " row is not loaded.",
                           m_tableLogName.c_str(), c->GetColName(), m_rowsExported + 1, shown.c_str(),
                           integer ? "integer" : "number");
    return true;
}
