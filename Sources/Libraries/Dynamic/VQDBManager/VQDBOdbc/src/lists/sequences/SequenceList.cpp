/*
 * Turns catalogue rows about sequences into CREATE SEQUENCE or CREATE GENERATOR statements in the
 * source's dialect. For a row, PreFetch clears the column buffers, Fetch converts them to UTF-8
 * and, for MariaDB and PostgreSQL, runs further queries for values and comments. SetFirstBodyLine
 * then makes the text from Statement the whole body. PostFetch keeps the restart value and the
 * carrier column beside the sequence they belong to, because with bodies an item is handed out one
 * row late, and CreateItem attaches them. The two Serialize methods record a row's values and
 * replay them in the same order.
 */
#include "lists/sequences/SequenceList.h"

#include "lists/ExecuteQuery.h"
#include "lists/routines/HeaderNames.h"

#include "bodies/ObjectBody.h"
#include "database/PostgreSqlItems.h"
#include "database/SqlLiteral.h"
#include "optionhost/ModelOptions.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace VQDBListStream;

constexpr std::int16_t kCWChar = -8;
constexpr std::int16_t kCLong = 4;
// Result column held by each slot of m_columns, so the count must equal that array's size. Column
// 8 is absent because it is a number and is bound to m_cache instead.
constexpr int kNumbers[7] = {3, 4, 5, 6, 7, 9, 10};

// Fills each %s in turn and copies other characters as they stand. An argument's text is not
// scanned again, so a name that itself contains %s comes out unchanged.
std::string Format(const char* format, std::initializer_list<std::string> args)
{
    std::string out;
    auto next = args.begin();
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // A placeholder with no argument left yields nothing, so the argument list must match
            // the format in count and order; nothing reports a mismatch.
            if (next != args.end())
                out += *next++;
            ++p;
        } else
            out += *p;
    }
    return out;
}

// Tests the first character only, in its exact case: with yes set to 'Y', both "Y" and "YES" count
// as set, while "y" and an empty text do not.
bool Flag(const Vqe::U8CString& text, char yes) { return !text.IsEmpty() && text.str()[0] == yes; }

} // namespace

CODBCSequenceList::CODBCSequenceList(SessionLink session) : CODBCObjectWithBodyList(std::move(session), {VQDB_DBO_SEQUENCE, "SequenceList"})
{
    // Slots are numbered by result column and not by index: slot 0 is column 3, slot 5 is column 9
    // and slot 6 is column 10.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i].m_column = static_cast<std::int16_t>(kNumbers[i]);
    m_carrier.m_column = 11;
}

CODBCCharAttribute<2048>& CODBCSequenceList::Column(int n)
{
    // Looks a buffer up by its result column. A number outside kNumbers falls through to the
    // buffer of column 3, so callers pass listed numbers only.
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (kNumbers[i] == n)
            return m_columns[i];
    return m_columns[0];
}

Vqe::U8CString CODBCSequenceList::GetQuery()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    // For these DBMSs the option decides how the query builder treats the next value. It is set
    // before the query text is requested below, and it is set to false as well as true, so a
    // setting from an earlier list on the same session does not linger.
    if ((IsType(VQDB_DB_DB2) && m_DbVersion.dbmsSubType == 0) || IsType(VQDB_DB_HIRDB) || IsType(VQDB_DB_SAP_HANA)) {
        Vqe::U8CString text;
        VQDBModelOptions::GetText(session.get(), "START_VALUE_EXTRACTION_WITH_SEQUENCE_INCREMENT", text);
        session->GetQueryBuilder().SetNextvalForSequence(text.Find("1") >= 0);
    }
    return session->GetQuery(VQDB_QUERY_SEQUENCELIST, m_schema.c_str(), m_objectName.c_str(), true, false);
}

// Binds the members themselves as row buffers, which ODBC fills on each later fetch, so the list
// must stay at its address while the cursor is open. The first failed binding ends the method with
// -1; otherwise the base's result is passed on.
int CODBCSequenceList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        const int base = CODBCObjectList::BindColumns();
        if (base < 0)
            return base;
        CDatabaseApi& api = Api();
        for (int n : {3, 4, 5, 6, 7}) {
            CODBCCharAttribute<2048>& c = Column(n);
            if (BindWide(static_cast<std::uint16_t>(n), c.m_wide, 4096, &c.m_indicator) < 0)
                return -1;
        }
        // Four bytes are bound although m_cache has eight, so a fetch fills just half of it.
        // PreFetch zeroes the whole member beforehand, and Statement takes the value back out of
        // the low 32 bits.
        if (api.SQLBindCol(m_hStmt, 8, kCLong, &m_cache, 4, &m_cacheInd) < 0) {
            Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
            return -1;
        }
        if (BindWide(9, Column(9).m_wide, 4096, &Column(9).m_indicator) < 0)
            return -1;
        if (IsType(VQDB_DB_INFORMIX) && BindWide(10, Column(10).m_wide, 4096, &Column(10).m_indicator) < 0)
            return -1;
        // For other DBMSs these six attributes stay as PreFetch cleared them. Statement sees the
        // empty start and type and falls back to the plain CREATE SEQUENCE form.
        if (IsType(VQDB_DB_POSTGRESQL) && (BindWide(11, m_carrier.m_wide, 4096, &m_carrier.m_indicator) < 0 ||
                                           BindWide(12, m_carrierKind.m_wide, 4096, &m_carrierKind.m_indicator) < 0 ||
                                           BindWide(13, m_start.m_wide, 4096, &m_start.m_indicator) < 0 ||
                                           BindWide(14, m_dataType.m_wide, 4096, &m_dataType.m_indicator) < 0 ||
                                           BindWide(15, m_lastValue.m_wide, 4096, &m_lastValue.m_indicator) < 0 ||
                                           BindWide(16, m_isCalled.m_wide, 4096, &m_isCalled.m_indicator) < 0))
            return -1;
        (void)kCWChar;
        return base;
    });
}

// Clears what the previous row left. Columns that are not bound for the current DBMS, or that the
// driver leaves untouched, would otherwise show an earlier sequence's values.
int CODBCSequenceList::PreFetch()
{
    const int base = CODBCObjectWithBodyList::PreFetch();
    for (auto& c : m_columns)
        c.clean();
    m_carrier.clean();
    for (CODBCCharAttribute<2048>* c : {&m_carrierKind, &m_start, &m_dataType, &m_lastValue, &m_isCalled})
        c->clean();
    m_comment.Empty();
    m_cache = 0;
    m_cacheInd = -1;
    return base;
}

int CODBCSequenceList::Fetch()
{
    // The conversion below runs whatever the fetch returned, but the extra queries need a fetched
    // row with a name. They come after it because ReadMariaDbValues overwrites column texts that
    // the loop would set again from the buffers.
    const int rc = CODBCObjectWithBodyList::Fetch();
    for (auto& c : m_columns) {
        ConvertCODBCCharAttributeToUTF8(c);
        c.m_text = Vqe::U8CString(c.m_narrow);
    }
    for (CODBCCharAttribute<2048>* c : {&m_carrier, &m_carrierKind, &m_start, &m_dataType, &m_lastValue, &m_isCalled}) {
        ConvertCODBCCharAttributeToUTF8(*c);
        c->m_text = Vqe::U8CString(c->m_narrow);
    }
    // A replayed row carries the values it was recorded with.
    if ((rc == 0 || rc == 1) && IsType(VQDB_DB_MySQL) && !Input() && !m_nameColumn->m_text.IsEmpty())
        ReadMariaDbValues();
    if ((rc == 0 || rc == 1) && (IsType(VQDB_DB_MySQL) || IsType(VQDB_DB_POSTGRESQL)) && !Input() &&
        !m_nameColumn->m_text.IsEmpty())
        ReadComment();
    return rc;
}

// The sequence's comment: PostgreSQL's of the sequence's pg_class row,
// MariaDB's of the table that holds the sequence (its TABLE_COMMENT). It is
// read on its own, whole, as a comment has no length a bound column could
// be sized for. Empty when the sequence has none, or it cannot be read
// (which the log says).
void CODBCSequenceList::ReadComment()
{
    m_comment.Empty();
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    // Both names go between quotes in the query text, so they are escaped by the rules of the
    // connected server; a name such as o'brien would otherwise end the literal early.
    const Vqe::U8CString schema = VQDBEscapeSqlLiteral(m_schemaColumn->m_text, version);
    const Vqe::U8CString name = VQDBEscapeSqlLiteral(m_nameColumn->m_text, version);
    const Vqe::U8CString sql = IsType(VQDB_DB_POSTGRESQL)
        ? "SELECT pg_catalog.obj_description(c.oid, 'pg_class') FROM pg_catalog.pg_class c JOIN "
          "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'S' AND n.nspname = '" +
            schema + "' AND c.relname = '" + name + "'"
        : "SELECT TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_TYPE = 'SEQUENCE' AND TABLE_SCHEMA = '" +
            schema + "' AND TABLE_NAME = '" + name + "'";
    const std::vector<QueryResultSet> sets = QuerySets(sql, __func__);
    // No result set at all means the query failed, and only that is logged. A result without rows
    // is taken as a sequence without a comment.
    if (sets.empty()) {
        CLogWrapper::WriteLogF("\nError(reading): the comment of sequence %s.%s could not be read\n",
                               m_schemaColumn->m_text.c_str(), m_nameColumn->m_text.c_str());
        return;
    }
    // The value is the second part of the pair and arrives XML-escaped, so it is turned back into
    // plain text before CommentLiteral quotes it.
    if (!sets.front().rows.empty() && !sets.front().rows.front().values.empty())
        m_comment = VQDBUnescapeXML(sets.front().rows.front().values.front().second);
}

// Decides between the two PostgreSQL forms in Statement. Without a session or a TargetDB option
// the answer is false, which gives the plain form.
bool CODBCSequenceList::IntoPostgreSql()
{
    DB_VERSION_INFO target{};
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    if (!session || !CVQDBOptionWrapper::GetOptSetParam<DB_VERSION_INFO>(session.get(), "TargetDB", target) ||
        target.dbmsType != VQDB_DB_POSTGRESQL)
        return false;
    // The value is set by the sequence's name as a literal, whose schema a
    // run that places it in another (/OSN) renames as it converts the
    // statement; a run that omits schemas could not take the qualifier off
    // it, and starts the sequence at its next value instead.
    Vqe::U8CString placed;
    VQDBModelOptions::GetText(session.get(), "SOURCE_SCHEMAS_PLACED", placed);
    return placed != Vqe::U8CString("1");
}

// The comment as a literal of the list's dialect. The statement travels in
// an XML body, whose reader makes every carriage return before a line feed
// one line feed: a carriage return is written as the dialect's escape (an
// E'' literal of PostgreSQL's), which its rules read back.
std::string CODBCSequenceList::CommentLiteral() const
{
    // Everything but MySQL gets the E'' form; Statement asks for a comment literal only in its
    // MySQL and PostgreSQL-family branches.
    const bool postgres = m_DbVersion.dbmsType != VQDB_DB_MySQL;
    std::string out = postgres ? "E'" : "'";
    // Backslashes are doubled because the literal is read with escapes; a lone one would swallow
    // the character after it. For example, the text it's a\b becomes E'it''s a\\b' for PostgreSQL.
    for (const char c : m_comment.str()) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\'')
            out += "''";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "'";
}

std::vector<QueryResultSet> CODBCSequenceList::QuerySets(const Vqe::U8CString& sql, const char* caller)
{
    std::vector<QueryResultSet> sets;
    try {
        CODBCExecuteDatabaseQuery query(Session(), true);
        // A load that fails, an error element as the result and an exception all leave the vector
        // empty, which callers read as failure. Exceptions stop here, so a failed side query does
        // not end the listing of sequences.
        if (query.Load(sql) == 0 && query.GetResult() != "<Error/>")
            sets = query.GetResultVect();
    } catch (...) {
        CLogWrapper::WriteTraceF("\n%s: %s", caller, Vqe::CurrentExceptionText().c_str());
    }
    return sets;
}

// MariaDB's catalogue holds no value of a sequence; the sequence's own row
// does. Its next value is the first one no session holds in its cache
// (next_not_cached_value), as the server itself goes on from after a
// restart: a value a session took before the read is never given twice.
// A next value beyond the sequence's end is its start again when it
// cycles, else its end, which PostgreSQL takes as a start.
void CODBCSequenceList::ReadMariaDbValues()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    const Vqe::U8CString schema = m_schemaColumn->m_text;
    const Vqe::U8CString name = m_nameColumn->m_text;
    // The names are identifiers here, not literals, so they are quoted one by one and joined with
    // a dot; quoting the joined text would make a single name of it.
    const Vqe::U8CString from = schema.IsEmpty() ? VQDBLists::QuoteIdentifier(version, name)
                                                 : VQDBLists::QuoteIdentifier(version, schema) + "." +
                                                       VQDBLists::QuoteIdentifier(version, name);
    const Vqe::U8CString sql = "SELECT next_not_cached_value, minimum_value, maximum_value, increment, cache_size, "
                               "cycle_option FROM " + from;
    const std::vector<QueryResultSet> sets = QuerySets(sql, __func__);
    // The size check covers value(0) to value(5) below, which index without a check of their own.
    // On failure the columns keep what the catalogue query gave.
    if (sets.empty() || sets.front().rows.empty() || sets.front().rows.front().values.size() < 6) {
        CLogWrapper::WriteLogF("\nError(reading): the values of sequence %s could not be read\n", from.c_str());
        return;
    }
    const auto& values = sets.front().rows.front().values;
    auto value = [&](std::size_t i) { return std::string(values[i].second.c_str()); };
    // Narrow text, UTF-8 text and length are set together, so the column looks as if it had been
    // fetched and Statement and Serialize need no special case.
    auto set = [&](int n, const std::string& text) {
        CODBCCharAttribute<2048>& c = Column(n);
        c.SetNarrow(text);
        c.m_text = Vqe::U8CString(text);
        c.m_indicator = static_cast<long>(text.size());
    };
    // The server gives the option as a number, while Statement tests for 'Y', hence the
    // translation to Y or N further down.
    const bool cycles = value(5) == "1";
    std::string next = value(0);
    // The numbers serve only for the comparisons; what is stored in the columns is the server's
    // own text.
    const long long nextNumber = std::strtoll(value(0).c_str(), nullptr, 10);
    const long long minimum = std::strtoll(value(1).c_str(), nullptr, 10);
    const long long maximum = std::strtoll(value(2).c_str(), nullptr, 10);
    const long long increment = std::strtoll(value(3).c_str(), nullptr, 10);
    // With increment 1, minimum 1 and maximum 10, a next value of 11 becomes 1 if the sequence
    // cycles and 10 if not. With increment -1 and a next value of 0 it becomes 10 or 1. An
    // increment of 0 is treated as ascending.
    if (increment >= 0 && nextNumber > maximum)
        next = cycles ? value(1) : value(2);
    else if (increment < 0 && nextNumber < minimum)
        next = cycles ? value(2) : value(1);
    set(3, value(1));
    set(4, value(2));
    set(5, value(3));
    set(6, cycles ? "Y" : "N");
    set(9, next);
    m_cache = std::strtoll(value(4).c_str(), nullptr, 10);
    m_cacheInd = 0;
}

int CODBCSequenceList::Serialize(Vqe::VQInputStream* in)
{
    // The reads must follow the order of the writes in the other Serialize: this class's fields
    // first, then the base's. After the first failed read the remaining ones are skipped, so
    // nothing is taken from a stream that is out of step.
    if (ReplayHere(in)) {
        bool ok = true;
        for (int n : {3, 4, 5, 6, 7})
            ok = ok && ReadAttribute(in, Column(n));
        // Recorded as 64 bits because the width of long differs between platforms; it is narrowed
        // to long once read.
        std::int64_t indicator = -1;
        ok = ok && ReadNumber(in, m_cache) && ReadNumber(in, indicator) && ReadAttribute(in, Column(9)) &&
            ReadAttribute(in, Column(10)) && ReadText(in, m_comment);
        if (!ok)
            ReplayFailed();
        m_cacheInd = static_cast<long>(indicator);
    }
    return CODBCObjectWithBodyList::Serialize(in);
}

int CODBCSequenceList::Serialize(Vqe::VQOutputStream* out)
{
    // With no stream nothing of this class is written, and the call still goes on to the base.
    if (out) {
        for (int n : {3, 4, 5, 6, 7})
            WriteAttribute(out, Column(n));
        WriteNumber<std::int64_t>(out, m_cache);
        WriteNumber<std::int64_t>(out, m_cacheInd);
        WriteAttribute(out, Column(9));
        WriteAttribute(out, Column(10));
        WriteText(out, m_comment.bytes());
    }
    return CODBCObjectWithBodyList::Serialize(out);
}

// Picks the dialect by the source DBMS and fills its format from the current row. Column 5 is the
// increment, 9 the start, 3 the minimum, 4 the maximum, 6 the cycle flag and 7 the order flag. A
// DBMS that matches no branch gets an empty text.
Vqe::U8CString CODBCSequenceList::Statement()
{
    // Undoes the four-byte binding: a fetched -1 can stand in the 64-bit member as 4294967295, and
    // the mask and cast make it -1 again.
    const std::int32_t cache = static_cast<std::int32_t>(m_cache & 0xFFFFFFFF);
    const std::string digits = std::to_string(cache);
    auto text = [&](int n) { return Column(n).m_text.str(); };
    const Vqe::U8CString& schema = m_fetchedSchema;
    const Vqe::U8CString& name = m_fetchedName;
    auto full = [&] { return VQDBLists::HeaderFullName(m_DbVersion, schema, name).str(); };
    const long dbms = m_DbVersion.dbmsType;
    std::string s;
    if (dbms == VQDB_DB_INFORMIX) {
        // Informix marks its flags with '1' where the others use 'Y'. A cache of 0 gives NOCACHE
        // and an empty argument in place of the digits, which leaves an extra blank.
        s = Format("CREATE SEQUENCE %s INCREMENT BY %s START WITH %s MAXVALUE %s MINVALUE %s %s %s %s %s",
                   {full(), text(5), text(9), text(4), text(3), cache == 0 ? "NOCACHE" : "CACHE",
                    cache == 0 ? "" : digits, Flag(Column(6).m_text, '1') ? "CYCLE" : "NOCYCLE",
                    Flag(Column(7).m_text, '1') ? "ORDER" : "NOORDER"});
    } else if (dbms == VQDB_DB_ORA) {
        s = Format("CREATE SEQUENCE %s INCREMENT BY %s START WITH %s %s %s %s %s %s %s ;",
                   {full(), text(5), text(9), text(4), text(3), Flag(Column(6).m_text, 'Y') ? "CYCLE" : "NOCYCLE",
                    cache == 0 ? "NOCACHE" : "CACHE", cache == 0 ? "" : digits,
                    Flag(Column(7).m_text, 'Y') ? "ORDER" : "NOORDER"});
    } else if (dbms == VQDB_DB_DB2 || dbms == VQDB_DB_HIRDB || dbms == VQDB_DB_SAP_HANA) {
        // Here a cache size of 1, not 0, stands for no caching: 1 gives NO CACHE and 20 gives
        // CACHE 20.
        s = Format("CREATE SEQUENCE %s INCREMENT BY %s START WITH %s MAXVALUE %s MINVALUE %s %s %s %s %s ",
                   {full(), text(5), text(9), text(4), text(3), Flag(Column(6).m_text, 'Y') ? "CYCLE" : "NO CYCLE",
                    cache == 1 ? "NO CACHE" : "CACHE", cache == 1 ? "" : digits,
                    Flag(Column(7).m_text, 'Y') ? "ORDER" : "NO ORDER"});
    } else if (dbms == VQDB_DB_INTERBASE || dbms == VQDB_DB_FIREBIRD) {
        // The generator is written by its name alone, without the schema.
        const std::string generator = VQDBLists::HeaderName(m_DbVersion, name).str();
        // START WITH is a clause of its own, never parenthesised: the
        // dialect reads no other form.
        s = VQDBLists::NumberOr0(text(9)) < 2 ? "CREATE GENERATOR " + generator
                                 : "CREATE GENERATOR " + generator + " START WITH " + text(9);
    } else if (IsPostgresFamily() && IntoPostgreSql() && !m_start.m_text.IsEmpty() && !m_dataType.m_text.IsEmpty()) {
        // Into PostgreSQL the sequence is made as the source holds it (its
        // type, its own START WITH), then set where the source's stands,
        // its last_value and is_called as the source's: code that calls
        // it by name draws the keys the source would. Where the reading
        // account could not read its value, it is set at the next value
        // the catalogue gives.
        const std::string last = m_lastValue.m_text.str();
        // Chooses the arguments of setval. With increment 1, a last value of 41 and is_called true
        // make the next draw 42; without a readable state, the catalogue's next value 42 with
        // false also makes it 42.
        const bool valued = PostgreSqlSequenceState(last, m_isCalled.m_text.str());
        // The sequence must exist before setval can name it, so the order of the two statements
        // matters. The full name is an identifier in the first and sits inside a string literal in
        // the second, hence the escaping on top of its identifier quoting.
        s = Format("CREATE SEQUENCE %s AS %s INCREMENT BY %s MINVALUE %s MAXVALUE %s START WITH %s CACHE %s %s;\n"
                   "SELECT pg_catalog.setval('%s', %s, %s)",
                   {full(), m_dataType.m_text.str(), text(5), text(3), text(4), m_start.m_text.str(), digits,
                    Flag(Column(6).m_text, 'Y') ? "CYCLE" : "NO CYCLE",
                    VQDBEscapeSqlLiteral(Vqe::U8CString(full().c_str()), m_DbVersion).str(),
                    valued ? last : text(9), valued ? m_isCalled.m_text.str() : "false"});
        // The separator is written in front of the added statement, so the text ends without a
        // semicolon whether or not there is a comment.
        if (!m_comment.IsEmpty())
            s += ";\nCOMMENT ON SEQUENCE " + full() + " IS " + CommentLiteral();
    } else if (IsPostgresFamily()) {
        // Used when the target is not PostgreSQL, when schemas are omitted, or when the sequence's
        // own start or type is empty. The next value serves as START WITH, so no setval is needed.
        s = Format("CREATE SEQUENCE %s INCREMENT BY %s MINVALUE %s MAXVALUE %s START WITH %s CACHE %s %s ",
                   {full(), text(5), text(3), text(4), text(9), digits,
                    Flag(Column(6).m_text, 'Y') ? "CYCLE" : "NO CYCLE"});
        // The comment as PostgreSQL sets it, after the sequence.
        if (dbms == VQDB_DB_POSTGRESQL && !m_comment.IsEmpty())
            s += ";\nCOMMENT ON SEQUENCE " + full() + " IS " + CommentLiteral();
    } else if (dbms == VQDB_DB_MySQL) {
        // MariaDB's own spelling, which its rules read; the comment is an
        // option of the table that holds the sequence.
        s = Format("CREATE SEQUENCE %s START WITH %s MINVALUE %s MAXVALUE %s INCREMENT BY %s %s %s",
                   {full(), text(9), text(3), text(4), text(5), cache == 0 ? "NOCACHE" : "CACHE " + digits,
                    Flag(Column(6).m_text, 'Y') ? "CYCLE" : "NOCYCLE"});
        // An option inside the same statement, so it follows after a blank and not after a
        // semicolon.
        if (!m_comment.IsEmpty())
            s += " COMMENT " + CommentLiteral();
    } else if (dbms == VQDB_DB_PROGRESS) {
        s = Format("CREATE SEQUENCE %s INCREMENT BY %s START WITH %s MINVALUE %s MAXVALUE %s %s;",
                   {full(), text(5), text(9), text(3), text(4), Flag(Column(6).m_text, 'Y') ? "CYCLE" : "NOCYCLE"});
    } else if (dbms == VQDB_DB_MSSQL) {
        s = Format("CREATE SEQUENCE %s START WITH %s INCREMENT BY %s MINVALUE %s MAXVALUE %s ",
                   {full(), text(9), text(5), text(3), text(4)});
    } else if (IsAsa()) {
        s = Format("CREATE SEQUENCE %s\n\tINCREMENT BY %s\n\tSTART WITH %s\n\tMINVALUE %s\n\tMAXVALUE %s\n\tCACHE %s\n\tNO "
                   "CYCLE\n",
                   {VQDBLists::HeaderName(m_DbVersion, name).str(), text(5), text(9), text(3), text(4), digits});
    }
    return Vqe::U8CString(s);
}

void CODBCSequenceList::SetFirstBodyLine()
{
    // The statement is complete at once, so it is both the first line and the whole body.
    m_BodyLine.m_text = Statement();
    m_Body = m_BodyLine.m_text;
    // A PostgreSQL sequence found under a name other than the one asked for is registered with the
    // session, but only when the output schema is replaced or dropped. A sequence requested by its
    // own name is not registered here.
    if (IsType(VQDB_DB_POSTGRESQL) && !m_fetchedSchema.IsEmpty() && !m_fetchedName.IsEmpty() &&
        m_fetchedName != m_objectName) {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        Vqe::U8CString outSchema, empty;
        VQDBModelOptions::GetText(session.get(), "OUTSCHEMA", outSchema);
        VQDBModelOptions::GetText(session.get(), "EMPTY_SCHEMA", empty);
        if (empty == Vqe::U8CString("1") || !outSchema.IsEmpty()) {
            session->AddIdentifierTarget(5, "GET_SCHEMA", "GET_SCHEMA", m_fetchedName.c_str(), "GET_SCHEMA",
                                         m_fetchedSchema.c_str());
            session->AddIdentifierType(m_fetchedName.c_str(), "Sequence");
        }
    }
}

// Keeps the Informix restart value and the PostgreSQL carrier in step with the base, which hands
// out a sequence only once the next one arrives. The open members belong to the sequence being
// held, the emit members to the item CreateItem builds.
int CODBCSequenceList::PostFetch()
{
    // Taken before the base call, which may change the previous names; afterwards the first row
    // could no longer be told from a later one.
    const bool opened = !m_PrevSchema.IsEmpty() || !m_PrevName.IsEmpty();
    const Vqe::U8CString openBefore = m_openRestart;
    const Vqe::U8CString rowRestart = Column(10).m_text;
    const Vqe::U8CString carrierBefore = m_openCarrier;
    const Vqe::U8CString rowCarrier = m_carrier.m_text;
    const Vqe::U8CString kindBefore = m_openCarrierKind;
    const Vqe::U8CString rowKind = m_carrierKind.m_text;
    const int r = CODBCObjectWithBodyList::PostFetch();
    if (r < 0)
        return r;
    // Without bodies nothing is held back, so the row's own values go straight to its item.
    if (!m_bLoadBody) {
        m_emitRestart = rowRestart;
        m_emitCarrier = rowCarrier;
        m_emitCarrierKind = rowKind;
    } else if (r == 0) {
        // Result 0 means the held sequence is handed out while the current row takes its place. If
        // A has restart 10 and B has 20, the arrival of B emits 10 for A and keeps 20 for B. Using
        // the row's value directly would give A the value of B.
        m_emitRestart = openBefore;
        m_openRestart = Column(10).m_text;
        m_emitCarrier = carrierBefore;
        m_openCarrier = m_carrier.m_text;
        m_emitCarrierKind = kindBefore;
        m_openCarrierKind = m_carrierKind.m_text;
    } else if (r == 1 && !opened) {
        // The first row has nothing before it to emit, so its values are only stored. A result of
        // 1 with a sequence already open changes nothing.
        m_openRestart = Column(10).m_text;
        m_openCarrier = m_carrier.m_text;
        m_openCarrierKind = m_carrierKind.m_text;
    }
    if (IsType(VQDB_DB_INTERBASE) || IsType(VQDB_DB_FIREBIRD) || IsType(VQDB_DB_INGRES))
        m_fetchedName.TrimRight();
    return r;
}

int CODBCSequenceList::CreateItem(Item& item)
{
    const int rc = CODBCObjectWithBodyList::CreateItem(item);
    // The restart value is set even when empty, whereas the two carrier parameters are set only
    // when they have text, so an item without them has no known carrier.
    if (rc == 0 && item)
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "RESTART_OPTION", m_emitRestart);
    if (rc == 0 && item && !m_emitCarrier.IsEmpty())
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "CarriedBy", m_emitCarrier);
    if (rc == 0 && item && !m_emitCarrierKind.IsEmpty())
        CVQDBOptionWrapper::SetParam<Vqe::U8CString>(item, "CarriedByKind", m_emitCarrierKind);
    return rc;
}
