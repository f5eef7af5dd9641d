#include "table/columns/ColumnList.h"

#include "identify/SqliteSession.h"

#include "table/QueryPatterns.h"
#include "table/ReadingFlags.h"
#include "table/checks/SqliteChecks.h"
#include "table/columns/ColumnInfo.h"
#include "table/defaults/ColumnDefaultValue.h"
#include "table/datatypes/DataTypeInfo.h"
#include "table/identity/ColumnIdentity.h"
#include "table/queries/SubObjectQueries.h"

#include "database/PostgreSqlItems.h"
#include "database/SqliteTypes.h"
#include "datatypes/DataTypeFormatting.h"
#include "datatypes/DataTypeMapping.h"
#include "dbms/vqdbDbNames.h"
#include "names/converter/NormalizeName.h"
#include "optionhost/ModelOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace VQDBListStream;

constexpr std::int16_t kCWChar = -8;   // SQL_C_WCHAR
constexpr std::int16_t kCSShort = -15; // SQL_C_SSHORT
constexpr std::int16_t kCSLong = -16;  // SQL_C_SLONG
constexpr std::int64_t kTextCharacters = 2048;
constexpr std::int64_t kRemarksCharacters = 1024;

bool TrimSet(long type)
{
    return type == VQDB_DB_DB2 || type == VQDB_DB_INTERBASE || type == VQDB_DB_FIREBIRD || type == VQDB_DB_SAP_HANA ||
           type == VQDB_DB_INGRES;
}

// The DBMSs whose SQLColumns take no schema.
bool NoSchemaForColumns(long type)
{
    return type == 60 || type == VQDB_DB_MySQL || type == VQDB_DB_PERVASIVE || type == VQDB_DB_ACCESS ||
           type == VQDB_DB_INTERBASE || type == VQDB_DB_FIREBIRD || type == VQDB_DB_EXCEL || type == VQDB_DB_FOXPRO ||
           type == VQDB_DB_LOTUS_NOTES;
}

Vqe::U8CString Trimmed(Vqe::U8CString text)
{
    text.Trim();
    return text;
}

Vqe::U8CString RightTrimmed(Vqe::U8CString text)
{
    text.TrimRight();
    return text;
}

// A row's schema as the table list gives it: padded catalogue names lose
// their blanks, PostgreSQL's are exact (a schema may end in a blank).
Vqe::U8CString RowSchema(long dbms, const Vqe::U8CString& text)
{
    return dbms == VQDB_DB_POSTGRESQL ? text : RightTrimmed(text);
}

// A backslash and an apostrophe doubled: the form the report of an empty
// table shows the names in.
Vqe::U8CString Doubled(const Vqe::U8CString& text)
{
    std::string out;
    for (char c : std::string(text.bytes())) {
        if (c == '\\' || c == '\'')
            out += c;
        out += c;
    }
    return Vqe::U8CString(out.c_str());
}

// A name meant literally as a catalogue-function pattern: its "_" and "%"
// (and the escape itself) take the driver's search-pattern escape.
Vqe::U8CString LiteralPattern(const Vqe::U8CString& name, const Vqe::U8CString& escape)
{
    if (escape.IsEmpty())
        return name;
    const std::string esc(escape.bytes());
    std::string out;
    for (char c : std::string(name.bytes())) {
        if (c == '_' || c == '%' || std::string(1, c) == esc)
            out += esc;
        out += c;
    }
    return Vqe::U8CString(out.c_str());
}

Vqe::U8CString Format(const char* format, double value)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, format, value);
    return Vqe::U8CString(text);
}

Vqe::U8CString FormatLong(std::int64_t value) { return Vqe::U8CString(std::to_string(value).c_str()); }

void TraceAdding(const char* list, const Vqe::U8CString& schema, const Vqe::U8CString& table, long length)
{
    const std::string first = schema.IsEmpty() ? std::string("\"\", ") : std::string(schema.bytes()) + ", ";
    CLogWrapper::WriteTraceF((std::string("\n\tAdding ") + list + " (%s%s) length = %d to cache").c_str(),
                             first.c_str(), table.c_str(), static_cast<int>(length));
}

// SQLite keeps a declared type as written and takes its affinity from the
// words alone. The words of its documented VARYING CHARACTER(255) and
// NATIVE CHARACTER(70) (and of NATIONAL CHARACTER [VARYING]) hold
// CHARACTER after another word, which no DDL grammar reads as one type
// (CHARACTER there starts CHARACTER SET); they stand for the one-word
// names of the same affinity, VARCHAR, NCHAR and CHAR, which keep the
// length. Any other text comes back unchanged.
std::string SqliteCharacterPhrase(const std::string& text)
{
    const std::size_t open = text.find('(');
    const std::string words = text.substr(0, open);
    std::string upper;
    for (char c : words)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < upper.size()) {
        while (at < upper.size() && std::isspace(static_cast<unsigned char>(upper[at])))
            ++at;
        const std::size_t start = at;
        while (at < upper.size() && !std::isspace(static_cast<unsigned char>(upper[at])))
            ++at;
        if (at > start)
            parts.push_back(upper.substr(start, at - start));
    }
    const auto character = std::find(parts.begin(), parts.end(), "CHARACTER");
    if (parts.size() < 2 || character == parts.end() || character == parts.begin())
        return text;
    auto has = [&parts](const char* word) { return std::find(parts.begin(), parts.end(), word) != parts.end(); };
    const char* name = has("VARYING") ? (has("NATIONAL") || has("NATIVE") ? "NVARCHAR" : "VARCHAR")
                                      : (has("NATIONAL") || has("NATIVE") ? "NCHAR" : "CHAR");
    return name + (open == std::string::npos ? std::string() : text.substr(open));
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// SQLite stores a CHAR(n) or NCHAR(n) value as the text it was given, of
// any length and without blanks added; a target's CHAR(n) pads every value
// to n with blanks the source never held. They stand for VARCHAR(n) and
// NVARCHAR(n), which keep the length and the values. A CHAR without a
// length, or any other text, comes back unchanged.
std::string SqliteUnpaddedCharacter(const std::string& text)
{
    const std::size_t open = text.find('(');
    if (open == std::string::npos)
        return text;
    std::string word;
    for (char c : text.substr(0, open))
        if (!std::isspace(static_cast<unsigned char>(c)))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word == "CHAR" || word == "CHARACTER")
        return "VARCHAR" + text.substr(open);
    if (word == "NCHAR")
        return "NVARCHAR" + text.substr(open);
    return text;
}

// The numbers of a declared type such as "numeric(10,2)" or
// "DECIMAL ( 12 , 4 )": one or two unsigned numbers of at most nine digits
// in one pair of parentheses that ends the text. Anything else is no
// declaration to take sizes from.
struct DeclaredType {
    std::string base;
    int count = 0;
    std::int32_t first = 0, second = 0;
};

bool ParseDeclaredType(const std::string& text, DeclaredType& out)
{
    const std::size_t open = text.find('(');
    if (open == std::string::npos || open == 0)
        return false;
    std::size_t at = open + 1;
    auto spaces = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    };
    auto number = [&](std::int32_t& value) {
        spaces();
        const std::size_t start = at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 10)
            ++at;
        const std::size_t digits = at - start;
        if (digits == 0 || digits > 9)
            return false;
        value = static_cast<std::int32_t>(std::strtol(text.substr(start, digits).c_str(), nullptr, 10));
        spaces();
        return true;
    };
    if (!number(out.first))
        return false;
    out.count = 1;
    if (at < text.size() && text[at] == ',') {
        ++at;
        if (!number(out.second))
            return false;
        out.count = 2;
    }
    if (at >= text.size() || text[at] != ')')
        return false;
    ++at;
    spaces();
    if (at != text.size())
        return false;
    out.base = text.substr(0, open);
    while (!out.base.empty() && std::isspace(static_cast<unsigned char>(out.base.back())))
        out.base.pop_back();
    for (char& c : out.base)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !out.base.empty();
}

} // namespace

CODBCColumnList::CODBCColumnList(SessionLink session, std::shared_ptr<IVQDBTableInfo> table)
    : CODBCColumnListBase(std::move(session), true), m_pTableInfo(std::move(table))
{
    for (int column : {2, 3, 4, 6, 13, 19, 20, 21, 22, 23, 24})
        m_texts[static_cast<std::size_t>(column)] = std::make_unique<CODBWCharBindColumn>(column, kTextCharacters);
    m_texts[12] = std::make_unique<CODBWCharBindColumn>(12, kRemarksCharacters);
    if (std::shared_ptr<CODBCDatabaseSession> s = m_pDatabaseSession.lock()) {
        m_isPrecacheMode = VQDBLists::SessionFlag(*s, "PRECACHE_OBJECTS", true);
        if (m_isPrecacheMode)
            m_isPrecacheMode = VQDBLists::SessionFlag(*s, "MAIN_PRECACHE_OBJECTS", true);
    }
}

const Vqe::U8CString& CODBCColumnList::TextOf(int column) const
{
    static const Vqe::U8CString none;
    const auto& text = m_texts[static_cast<std::size_t>(column)];
    return text ? text->m_text : none;
}

int CODBCColumnList::Load(const char* schema, const char* table, const char* column)
{
    return Load(nullptr, schema, table, column);
}

int CODBCColumnList::Load(const char* catalog, const char* schema, const char* table, const char* column)
{
    if (catalog)
        m_catalog = catalog;
    if (schema)
        m_schema = schema;
    if (table)
        m_objectName = table;
    if (column)
        m_strColumnPattern = column;
    return CODBCColumnListBase::Load();
}

Vqe::U8CString CODBCColumnList::GetQuery()
{
    return GetQuery(m_catalog.c_str(), m_schema.c_str(), m_objectName.c_str(),
                    m_strColumnPattern.IsEmpty() ? "%" : m_strColumnPattern.c_str());
}

Vqe::U8CString CODBCColumnList::GetQuery(const char* catalog, const char* schema, const char* table, const char*)
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES)
        VQDBTable::ApplySystemColumnNames(*session);
    // The builder writes every value as a literal of the DBMS: names go in
    // as they are.
    std::map<Vqe::U8CString, Vqe::U8CString> params;
    if (m_isPrecacheMode && version.dbmsType != VQDB_DB_TERADATA) {
        params["ObjectPatternOperator"] = "LIKE";
        params["SchemaPatternOperator"] = "LIKE";
        params["ObjectPattern"] = "%";
        params["SchemaPattern"] = "%";
    } else {
        params["ObjectPatternOperator"] = "=";
        params["SchemaPatternOperator"] = "=";
        if (table)
            params["ObjectPattern"] = table;
        if (schema)
            params["SchemaPattern"] = schema;
    }
    if (catalog)
        params["DatabasePattern"] = catalog;
    return session->GetQuery(VQDB_QUERY_COLUMNLIST, params);
}

int CODBCColumnList::OpenCursor()
{
    return VQDBLists::AsResult([&] {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        const DB_VERSION_INFO version = *session->get_DbmsVersion();
        const bool wholeDatabase = m_isPrecacheMode && version.dbmsType != VQDB_DB_TERADATA;
        if (wholeDatabase)
            VQDBTable::SetReadingWas(VQDB_DBO_COLUMN, session);
        m_isColumnsFunctionUsed = false;
        const int opened = CODBCColumnListBase::OpenCursor();
        if (opened >= 0 && opened != VQDBLists::kNotSupported)
            return opened;

        // No column query, or it failed: the driver's own catalogue function.
        m_isColumnsFunctionUsed = true;
        CDatabaseApi& api = Api();
        Vqe::U8CString schema = m_schema, table = m_objectName, column = m_strColumnPattern;
        if (wholeDatabase) {
            schema = "%";
            table = "%";
            column = "%";
        } else {
            // The names are patterns to the driver: a literal name escapes
            // its "_" and "%", so t_1 does not also match tx1.
            Vqe::U8CString escape;
            api.SQLGetInfoW(session->GetHDBC(), 14 /* SQL_SEARCH_PATTERN_ESCAPE */, escape);
            schema = LiteralPattern(schema, escape);
            table = LiteralPattern(table, escape);
            if (column.IsEmpty())
                column = "%";
        }
        if (NoSchemaForColumns(version.dbmsType))
            schema = Vqe::U8CString();
        const int rc = version.dbmsType == VQDB_DB_ACCESS
                           ? api.SQLColumns(m_hStmt, m_catalog, schema, table, column)
                           : api.SQLColumnsW(m_hStmt, m_catalog, schema, table, column);
        if (rc < 0) {
            session->OnSQLError("Open cursor failed.", m_hStmt, nullptr);
            return -1;
        }
        if (rc == 0) {
            std::int16_t count = 0;
            if (api.SQLNumResultCols(m_hStmt, &count) == 0)
                m_resultColumns = count;
        }
        return 0;
    });
}

int CODBCColumnList::BindText(int column)
{
    CODBWCharBindColumn& text = *Text(column);
    if (Api().SQLBindCol(m_hStmt, static_cast<std::uint16_t>(column), kCWChar, text.m_buffer.get(), text.m_bindLength,
                         &text.m_indicator) < 0) {
        Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
        return -1;
    }
    return 0;
}

template <class T>
int CODBCColumnList::BindNumber(int column, std::int16_t cType, Number<T>& number)
{
    if (Api().SQLBindCol(m_hStmt, static_cast<std::uint16_t>(column), cType, &number.value, 0, &number.indicator) < 0) {
        Session()->OnSQLError("Bind column failed.", m_hStmt, nullptr);
        return -1;
    }
    return 0;
}

int CODBCColumnList::BindColumns()
{
    return VQDBLists::AsResult([&] {
        std::shared_ptr<CODBCDatabaseSession> session = Session();
        const DB_VERSION_INFO version = *session->get_DbmsVersion();
        if (BindText(2) < 0 || BindText(3) < 0 || BindText(4) < 0 || BindNumber(5, kCSShort, m_dataType) < 0 ||
            BindText(6) < 0 || BindNumber(7, kCSLong, m_columnSize) < 0 ||
            BindNumber(8, kCSLong, m_bufferLength) < 0 || BindNumber(9, kCSShort, m_decimalDigits) < 0 ||
            BindNumber(10, kCSShort, m_radix) < 0 || BindNumber(11, kCSShort, m_nullable) < 0 || BindText(12) < 0)
            return -1;
        // COLUMN_DEF: the default where the DBMS has no default-value list.
        if (m_resultColumns < 0 || m_resultColumns >= 13)
            if (BindText(13) < 0)
                return -1;
        auto texts = [&](std::initializer_list<int> columns) {
            for (int c : columns)
                if (BindText(c) < 0)
                    return false;
            return true;
        };
        bool ok = true;
        switch (version.dbmsType) {
        case VQDB_DB_SYBASE:
            if (version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE ||
                (version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE && m_resultColumns >= 19))
                ok = BindNumber(19, kCSLong, m_number19) >= 0;
            break;
        case VQDB_DB_INTERBASE:
            ok = BindNumber(19, kCSLong, m_number19) >= 0 && texts({20});
            break;
        case VQDB_DB_FIREBIRD:
            ok = BindNumber(19, kCSLong, m_number19) >= 0 && texts({20, 21, 22});
            break;
        case VQDB_DB_ORA: {
            ok = texts({19});
            Vqe::U8CString size;
            VQDBModelOptions::GetText(session.get(), "ORACLE_GET_CHAR_COLUMN_SIZE", size);
            if (ok && size.CollateNoCase("BYTE") != 0)
                ok = BindNumber(20, kCSLong, m_number20) >= 0;
            break;
        }
        case VQDB_DB_TERADATA:
            ok = texts({19, 20});
            break;
        case VQDB_DB_MSSQL:
            if (version.majorVersion >= 10)
                ok = texts({19}) && BindNumber(20, kCSLong, m_number20) >= 0;
            if (ok && version.majorVersion >= 13)
                ok = texts({21});
            break;
        case VQDB_DB_DB2:
            if (version.dbmsSubType == VQDB_DB2_UDB_FOR_LUW)
                ok = texts({19, 20});
            else if (version.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES)
                ok = texts({20, 21});
            break;
        case VQDB_DB_POSTGRESQL:
            // The column query's collation (the driver's function has none).
            if (!m_isColumnsFunctionUsed)
                ok = texts({19});
            break;
        case VQDB_DB_MySQL:
            // The column query's character set and collation.
            if (!m_isColumnsFunctionUsed)
                ok = texts({19, 20});
            break;
        case VQDB_DB_PROGRESS:
            if (!m_isColumnsFunctionUsed)
                ok = BindNumber(20, kCSLong, m_number20) >= 0 && texts({21});
            if (ok && m_resultColumns >= 24)
                ok = texts({22, 23, 24});
            break;
        default:
            break;
        }
        return ok ? 0 : -1;
    });
}

int CODBCColumnList::PreFetch()
{
    for (auto& text : m_texts)
        if (text)
            text->Clean();
    for (auto* number : {&m_columnSize, &m_bufferLength, &m_number19, &m_number20})
        *number = {};
    for (auto* number : {&m_dataType, &m_decimalDigits, &m_radix})
        *number = {};
    m_nullable = {2, -1};  // SQL_NULLABLE_UNKNOWN
    m_typeName = m_defaultValue = m_defaultValueType = m_virtual = m_defaultColumnType = m_onUpdate = Vqe::U8CString();
    m_invisible = false;
    m_identityCycle = m_identityGeneration = m_identityGenerated = Vqe::U8CString();
    m_identityStart = m_identityIncrement = m_identityMaxReached = {};
    m_identityLastValue = m_identityIsCalled = Vqe::U8CString();
    m_identityMin = m_identityMax = {};
    m_leadingPrecision = {};
    return 0;
}

int CODBCColumnList::Fetch()
{
    const int rc = CODBCColumnListBase::Fetch();
    for (auto& text : m_texts)
        if (text)
            text->ConvertWcharToUTF8();
    if (rc == VQDBLists::kNoData && this->m_length == 0) {
        // The table gave no column at all: it cannot be read.
        std::string report = "No Data (" + std::string(Doubled(m_schema).bytes()) + "," +
                             std::string(Doubled(m_objectName).bytes()) + "," +
                             (m_strColumnPattern.IsEmpty() ? std::string("NULL")
                                                           : std::string(Doubled(m_strColumnPattern).bytes())) +
                             ").";
        std::string escaped;
        for (char c : report) {
            escaped += c;
            if (c == '%')
                escaped += '%';
        }
        const std::shared_ptr<CODBCDatabaseSession> session = Session();
        session->OnSQLError(escaped.c_str(), m_hStmt, nullptr);
        if (m_pTableInfo)
            VQDBModelOptions::SetText(m_pTableInfo.get(), "InvalidTable", "1");
        else
            CLogWrapper::WriteTraceF("\nFAILED to set param. Unsupported object type (type: %s)", "null");
        const std::string driver = VQDBLists::DriverMessage(session.get());
        VQDBLists::Fail(RecordLabel(), "reading its columns", driver.empty() ? "the table has no column" : driver);
    }
    return rc;
}

// Replayed rows carry no names before PostFetch reads them back: the live
// run's decision is recorded with each fetched row, so that a skipped row
// is skipped again and the recording stays aligned.
bool CODBCColumnList::NeedToCreate()
{
    return RecordedDecision([&] { return Decide(); });
}

bool CODBCColumnList::Decide()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    Vqe::U8CString schema = RowSchema(version.dbmsType, TextOf(2));
    if (version.dbmsType == VQDB_DB_PROGRESS && !schema.IsEmpty() &&
        Vqe::U8CString(session->GetDriverDescription()).Find("OpenLink") >= 0)
        schema = m_schema;
    Vqe::U8CString table = TextOf(3);
    if (TrimSet(version.dbmsType))
        table.TrimRight();
    if (schema.IsEmpty() && table.IsEmpty())
        return true;
    ++m_rowsRead;
    if (session->NeedToCache(VQDB_DBO_COLUMN, m_catalog.c_str(), schema.c_str(), table.c_str())) {
        ++m_rowsTaken;
        return true;
    }
    VQDBTable::NoteLeftOut(VQDB_DBO_COLUMN, session, table.c_str());
    return false;
}

void CODBCColumnList::HandGroupToCache(const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    if (const std::shared_ptr<CODBCDatabaseSession> session = Session(); IsSqliteSession(*session))
        AddSqliteGeneratedColumns(session, schema, table);
    long length = 0;
    m_tempCache->get_Length(&length);
    TraceAdding("ColumnList", schema, table, length);
    Session()->AddObjectsToCache(VQDB_DBO_COLUMN, m_catalog.c_str(), schema.c_str(), table.c_str(), m_tempCache);
}

namespace {

// The type code and sizes SQLite's driver gives a column of the declared
// type in its catalogue (its own reading of the type's first words, not
// SQLite's affinity): a generated column, which it does not list, is read
// as the driver would read a column of that type.
struct DriverType {
    std::int16_t code;
    std::int32_t size, buffer;
};

DriverType SqliteDriverType(const std::string& declared)
{
    std::string lower = LowerAscii(declared);
    lower.erase(0, std::min(lower.size(), lower.find_first_not_of(" \t")));
    auto starts = [&](const char* word) { return lower.rfind(word, 0) == 0; };
    // The length in parentheses of a character type.
    auto length = [&]() -> std::int32_t {
        const std::size_t open = lower.find('(');
        return open == std::string::npos ? 0 : static_cast<std::int32_t>(std::strtol(lower.c_str() + open + 1, nullptr, 10));
    };
    if (starts("bigint"))
        return {-5, 19, 20};
    if (starts("smallint"))
        return {5, 5, 6};
    if (starts("tinyint"))
        return {-6, 3, 4};
    if (starts("int") || starts("mediumint"))
        return {4, 9, 10};
    if (starts("text"))
        return {-1, 0, 65536};
    if (starts("real") || starts("double") || starts("float") || starts("numeric"))
        return {8, 53, 54};
    if (starts("blob"))
        return {-2, 0, 255};
    if (starts("datetime") || starts("timestamp"))
        return {11, 3, 32};
    if (starts("date"))
        return {9, 0, 10};
    if (starts("time"))
        return {10, 0, 8};
    if (starts("bool") || starts("bit"))
        return {-7, 1, 1};
    const std::int32_t n = length();
    return {12, n, n > 0 ? n : 255};
}

} // namespace

void CODBCColumnList::AddSqliteGeneratedColumns(const std::shared_ptr<CODBCDatabaseSession>& session,
                                                const Vqe::U8CString& schema, const Vqe::U8CString& table)
{
    if (!m_sqliteGeneratedTablesRead) {
        m_sqliteGeneratedTablesRead = true;
        m_sqliteGeneratedTables = SqliteTablesWithGeneratedColumns(session);
    }
    // Where the catalogue could not say, each table is asked.
    if (m_sqliteGeneratedTables && std::find(m_sqliteGeneratedTables->begin(), m_sqliteGeneratedTables->end(),
                                             table.str()) == m_sqliteGeneratedTables->end())
        return;
    const std::vector<SqliteTableColumn> columns = SqliteTableColumns(session, table);
    if (std::none_of(columns.begin(), columns.end(), [](const SqliteTableColumn& c) { return c.hidden == 2 || c.hidden == 3; }))
        return;
    std::vector<VQDBTable::SqliteGenerated> expressions;
    auto text = std::make_shared<CODBCSqliteTableTextQuery>(session->WeakSelf());
    if (text->Load(schema.c_str(), table.c_str()) == 0 && text->GetResult() != Vqe::U8CString("<Error/>"))
        expressions = VQDBTable::SqliteGeneratedOf(text->TextOf(table.str()));

    // The row being read stays as it is: a generated column is made of the
    // same buffers a driver's row fills, and they are given back after.
    struct Saved {
        Vqe::U8CString text;
        long indicator;
    };
    std::array<Saved, kLastColumn + 1> texts{};
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_texts[i])
            texts[i] = {m_texts[i]->m_text, m_texts[i]->m_indicator};
    const auto numbers = std::make_tuple(m_dataType, m_columnSize, m_bufferLength, m_decimalDigits, m_radix, m_nullable,
                                         m_number19, m_number20, m_leadingPrecision);
    const Vqe::U8CString fetchedName = m_fetchedName, fetchedSchema = m_fetchedSchema, typeName = m_typeName;

    // Every item of the list by its column's name; the driver's order is
    // the table's without the generated columns.
    std::vector<std::shared_ptr<IVQDBObject>> listed;
    m_tempCache->Reset();
    for (std::shared_ptr<IVQDBObject> item; m_tempCache->get_Next(item) == 0 && item;)
        listed.push_back(item);
    auto nameOf = [](const std::shared_ptr<IVQDBObject>& item) {
        auto column = std::dynamic_pointer_cast<CODBCColumnInfo>(item);
        return column ? LowerAscii(column->m_ColumnName.str()) : std::string();
    };
    std::vector<bool> placed(listed.size(), false);
    auto ordered = std::make_shared<CVQDBUnknownList>();
    std::string unread;
    for (const SqliteTableColumn& c : columns) {
        if (c.hidden != 2 && c.hidden != 3) {
            for (std::size_t i = 0; i < listed.size(); ++i)
                if (!placed[i] && nameOf(listed[i]) == LowerAscii(c.name)) {
                    placed[i] = true;
                    ordered->Add(listed[i]);
                    break;
                }
            continue;
        }
        const auto expression = std::find_if(expressions.begin(), expressions.end(), [&](const VQDBTable::SqliteGenerated& g) {
            return LowerAscii(g.column) == LowerAscii(c.name);
        });
        if (expression == expressions.end() || expression->expression.empty()) {
            unread += (unread.empty() ? "" : ", ") + c.name;
            continue;
        }
        PreFetch();
        m_fetchedSchema = schema;
        m_fetchedName = table;
        auto set = [&](int column, const std::string& value) {
            if (CODBWCharBindColumn* t = Text(column)) {
                t->m_text = Vqe::U8CString(value.c_str());
                t->m_indicator = static_cast<long>(value.size());
            }
        };
        set(2, schema.str());
        set(3, table.str());
        set(4, c.name);
        set(6, c.type);
        const DriverType driver = SqliteDriverType(c.type);
        m_dataType = {driver.code, 2};
        m_columnSize = {driver.size, 4};
        m_bufferLength = {driver.buffer, 4};
        m_decimalDigits = {10, 2};
        m_radix = {0, 2};
        m_nullable = {static_cast<std::int16_t>(c.notNull ? 0 : 1), 2};
        Vqe::U8CString declared = Text(6)->m_text;
        TakeSqliteDeclaredType(declared);
        PreFormatRowType(*session, declared);
        Item item;
        const int made = CreateItem(item);
        if (auto column = std::dynamic_pointer_cast<CODBCColumnInfo>(item); made == 0 && column) {
            // Its values are the target's to compute: no data file holds
            // them (the type of kind makes it a generated column there).
            column->m_GenType = c.hidden == 3 ? "STORED" : "VIRTUAL";
            column->m_GenExpression = Vqe::U8CString(expression->expression.c_str());
            VQDBModelOptions::SetText(column.get(), "GEN_EXPRESSION_COLUMN", "1");
            ordered->Add(std::shared_ptr<IVQDBObject>(item));
        }
    }
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (!placed[i])
            ordered->Add(listed[i]);

    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (m_texts[i]) {
            m_texts[i]->m_text = texts[i].text;
            m_texts[i]->m_indicator = texts[i].indicator;
        }
    std::tie(m_dataType, m_columnSize, m_bufferLength, m_decimalDigits, m_radix, m_nullable, m_number19, m_number20,
             m_leadingPrecision) = numbers;
    m_fetchedName = fetchedName;
    m_fetchedSchema = fetchedSchema;
    m_typeName = typeName;
    m_tempCache = ordered;
    long length = 0;
    m_tempCache->get_Length(&length);
    this->m_length = length;
    if (!unread.empty())
        CLogWrapper::WriteLogF("\nError(conversion): the generated column(s) %s of table %s could not be read from its"
                               " CREATE TABLE text: the table is created without them\n",
                               unread.c_str(), table.c_str());
}

int CODBCColumnList::PostFetch()
{
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    Serialize(Input());
    Serialize(Output());
    const bool trim = session->get_TrimBlankSpaces();
    if (trim) {
        m_fetchedName.TrimRight();
        m_fetchedSchema.TrimRight();
    }

    // Teradata's Unicode character columns count bytes.
    if (version.dbmsType == VQDB_DB_TERADATA && TextOf(20).Find("2") == 0) {
        CODBWCharBindColumn& type = *Text(6);
        if (m_dataType.value == 1)
            type.m_text = "CHAR() CHARACTER SET UNICODE";
        else if (m_dataType.value == 12)
            type.m_text = "VARCHAR() CHARACTER SET UNICODE";
        type.m_indicator = static_cast<long>(type.m_text.GetLengthBytes());
        m_columnSize.value /= 2;
    }
    if (version.dbmsType == VQDB_DB_ORA) {
        Vqe::U8CString size;
        VQDBModelOptions::GetText(session.get(), "ORACLE_GET_CHAR_COLUMN_SIZE", size);
        if (size.CollateNoCase("BYTE") != 0 && m_number20.indicator != -1)
            m_columnSize.value = m_number20.value;
    }

    m_previousTable = m_fetchedName;
    m_previousSchema = m_fetchedSchema;
    if (trim)
        m_previousSchema.TrimRight();

    const bool openLink = version.dbmsType == VQDB_DB_PROGRESS &&
                          Vqe::U8CString(session->GetDriverDescription()).Find("OpenLink") >= 0;
    Vqe::U8CString rowSchema = TextOf(2);
    if ((version.dbmsType != VQDB_DB_DB2 && version.dbmsType != VQDB_DB_POSTGRESQL) || trim)
        rowSchema.TrimRight();
    if (openLink && !rowSchema.IsEmpty())
        rowSchema = m_schema;
    const Vqe::U8CString rowTable = TextOf(3);

    if (rowSchema.IsEmpty() && rowTable.IsEmpty()) {
        if (m_fetchedSchema.IsEmpty())
            m_fetchedSchema = m_schema;
        if (m_fetchedName.IsEmpty())
            m_fetchedName = m_objectName;
        HandGroupToCache(m_fetchedSchema, m_fetchedName);
        return VQDBLists::kNoData;
    }

    m_fetchedSchema = RowSchema(version.dbmsType, TextOf(2));
    if (openLink && !m_fetchedSchema.IsEmpty())
        m_fetchedSchema = m_schema;
    m_fetchedName = TextOf(3);

    const bool changed = (Trimmed(m_previousTable) != Trimmed(m_fetchedName) ||
                          Trimmed(m_previousSchema) != Trimmed(m_fetchedSchema)) &&
                         !Trimmed(m_previousTable).IsEmpty();
    if (changed) {
        HandGroupToCache(m_previousSchema, m_previousTable);
        m_tempCache = std::make_shared<CVQDBUnknownList>();
        this->m_length = 0;
    }

    Vqe::U8CString column = TextOf(4);
    if (TrimSet(version.dbmsType)) {
        m_fetchedName.TrimRight();
        column.TrimRight();
        Text(4)->m_text = column;
    }
    Vqe::U8CString typeName = TextOf(6);
    CLogWrapper::WriteTraceF("\n\tFetched Column (%s,%s,%s,%s,%d,%d,%d)", m_fetchedSchema.c_str(),
                             m_fetchedName.c_str(), column.c_str(), typeName.c_str(),
                             static_cast<int>(m_dataType.value), static_cast<int>(m_columnSize.value),
                             static_cast<int>(m_nullable.value));

    // PostgreSQL array types carry their sizes in the name.
    if (version.dbmsType == VQDB_DB_POSTGRESQL) {
        // The catalogue's internal name of char(n): the type tables know it
        // by its SQL name only, and would write it without its length. A
        // bpchar of no length holds a text of any length, which char (one
        // character) or char(0) (no type) would not: it keeps its name.
        if (typeName == Vqe::U8CString("bpchar") && m_columnSize.value > 0)
            typeName = "char";
        const std::string name(typeName.bytes());
        const auto open = name.find('('), close = name.find(')');
        if (name.find("[]") != std::string::npos && open != std::string::npos && close != std::string::npos &&
            open < close) {
            const auto comma = name.find(',');
            if (comma == std::string::npos || comma > close) {
                const std::string size = name.substr(open + 1, close - open - 1);
                m_columnSize = {static_cast<std::int32_t>(std::strtol(size.c_str(), nullptr, 10)),
                                static_cast<long>(size.size())};
            } else {
                const std::string size = name.substr(open + 1, comma - open - 1);
                const std::string scale = name.substr(comma + 1, close - comma - 1);
                m_columnSize = {static_cast<std::int32_t>(std::strtol(size.c_str(), nullptr, 10)),
                                static_cast<long>(size.size())};
                const auto digits = static_cast<std::int16_t>(std::strtol(scale.c_str(), nullptr, 10));
                m_leadingPrecision = {digits, static_cast<long>(scale.size())};
                m_decimalDigits = {digits, static_cast<long>(scale.size())};
            }
        }
    }
    if (IsSqliteSession(*session))
        TakeSqliteDeclaredType(typeName);
    if (version.dbmsType == VQDB_DB_TERADATA) {
        if (m_dataType.value == -1045)
            typeName = "PERIOD(TIMESTAMP() WITH TIME ZONE)";
        else if (m_dataType.value == -1046)
            typeName = "PERIOD(TIMESTAMP())";
    }

    PreFormatRowType(*session, typeName);
    LookUpDefault(*session);
    LookUpIdentity(*session);
    return 0;
}

// SQLite's driver reports a declared NUMERIC(10,2) as a double of
// precision 2, DECIMAL(38,10) as text, and sizes nothing it cannot
// parse ("DECIMAL ( 12 , 4 )"); SQLite keeps the declared type as
// written, and the driver hands that text on as the type name. The
// declaration's numbers stand: a number type of precision and scale,
// a character type of its length.
void CODBCColumnList::TakeSqliteDeclaredType(Vqe::U8CString& typeName)
{
    const std::string phrase = SqliteCharacterPhrase(std::string(typeName.bytes()));
    const std::string unpadded = SqliteUnpaddedCharacter(phrase);
    if (unpadded != phrase) {
        // The driver's code of the column says CHAR too.
        if (m_dataType.value == 1 /* SQL_CHAR */)
            m_dataType.value = 12 /* SQL_VARCHAR */;
        else if (m_dataType.value == -8 /* SQL_WCHAR */)
            m_dataType.value = -9 /* SQL_WVARCHAR */;
    }
    typeName = Vqe::U8CString(unpadded.c_str());
    // The target's type comes of the declared type's affinity; the
    // values are read in the form of that affinity too, or a text of a
    // BLOB SUB_TYPE TEXT column would arrive as the hex of its bytes.
    const short code = SqliteValueCode(std::string(typeName.bytes()), m_dataType.value);
    if (code != m_dataType.value) {
        m_dataType.value = code;
        m_columnSize = {65536, 4};
    }
    DeclaredType declared;
    if (ParseDeclaredType(std::string(typeName.bytes()), declared)) {
        // The driver sizes a made-up name's numbers as a text's
        // (MONEYISH(5,2) a text of 2), where the SQLite directions write
        // the column as NUMERIC or DECIMAL of those numbers: they are a
        // number's too.
        const bool numeric = declared.base == "numeric" || declared.base == "decimal" ||
                             SqliteNumberTargetType(std::string(typeName.bytes())).compare(0, 7, "DECIMAL") == 0;
        if (numeric && declared.first >= 1 && declared.first <= 1000 &&
            (declared.count == 1 || declared.second <= declared.first)) {
            m_columnSize = {declared.first, 4};
            m_decimalDigits = {static_cast<std::int16_t>(declared.count == 2 ? declared.second : 0), 2};
            m_dataType = {static_cast<std::int16_t>(declared.base == "decimal" ? 3 /* SQL_DECIMAL */
                                                                                : 2 /* SQL_NUMERIC */),
                          2};
        } else if (!numeric && declared.count == 1 && LowerAscii(declared.base).find("char") != std::string::npos) {
            m_columnSize = {declared.first, 4};
        }
    }
}

void CODBCColumnList::PreFormatRowType(CODBCDatabaseSession& session, Vqe::U8CString typeName)
{
    const DB_VERSION_INFO version = *session.get_DbmsVersion();
    std::uint64_t size = static_cast<std::uint64_t>(m_columnSize.value < 0 ? 0 : m_columnSize.value);
    bool sizeGiven = m_columnSize.indicator != -1;
    std::int64_t scale = m_decimalDigits.value;
    bool scaleGiven = m_decimalDigits.indicator != -1;
    std::int64_t leading = m_leadingPrecision.value;
    bool leadingGiven = m_leadingPrecision.indicator != -1;
    long quotedCase = -1;
    session.get_QuotedIdentifierCase(&quotedCase);
    VQDB::PreFormatDBMSDataType(version, typeName, size, sizeGiven, scale, scaleGiven, leading, leadingGiven,
                                static_cast<int>(quotedCase));
    m_typeName = typeName;
    if (sizeGiven && m_columnSize.indicator == -1)
        m_columnSize = {static_cast<std::int32_t>(size), 4};
    else if (sizeGiven)
        m_columnSize.value = static_cast<std::int32_t>(size);
    if (scaleGiven)
        m_decimalDigits = {static_cast<std::int16_t>(scale), m_decimalDigits.indicator == -1 ? 2 : m_decimalDigits.indicator};
    if (leadingGiven)
        m_leadingPrecision = {static_cast<std::int16_t>(leading), 2};
}

namespace {

// A text getter of the model's caller-buffer form, whole.
template <class T>
Vqe::U8CString Getter(T& object, int (T::*getter)(char*, unsigned long, unsigned long*))
{
    unsigned long length = 0;
    (object.*getter)(nullptr, 0, &length);
    std::string text(length + 1, '\0');
    if ((object.*getter)(text.data(), length + 1, &length) < 0)
        return Vqe::U8CString();
    text.resize(std::min<std::size_t>(length, text.size()));
    return Vqe::U8CString(text.c_str());
}

} // namespace

// The cached list of a column kind of the current table (18, 19 or 20);
// null when none is cached yet. Nothing is stored for a kind not read yet:
// an empty placeholder would hide the kind from the table reader for good.
VQDBObjectListPtr CODBCColumnList::Cached(CODBCDatabaseSession& session, long kind)
{
    VQDBObjectListPtr list;
    const int rc = session.GetObjectsFromCache(kind, m_catalog.c_str(), m_fetchedSchema.c_str(),
                                               m_fetchedName.c_str(), list, 0);
    if (rc < 0)
        throw rc;
    if (rc != 0 || !list)
        return nullptr;
    list->Reset();
    return list;
}

void CODBCColumnList::LookUpDefault(CODBCDatabaseSession& session)
{
    const Vqe::U8CString& column = TextOf(4);
    bool found = false;
    const VQDBObjectListPtr defaults = Cached(session, 18);
    if (defaults) {
        std::shared_ptr<IVQDBObject> item;
        while (!found && defaults->get_Next(item) == 0 && item) {
            auto value = std::dynamic_pointer_cast<IVQDBColumnDefaultValueInfo>(item);
            if (!value ||
                Getter(*value, &IVQDBColumnDefaultValueInfo::get_ColumnDefaultValueColumnName)
                        .CollateNoCase(column.c_str()) != 0)
                continue;
            found = true;
            m_defaultValue = Getter(*value, &IVQDBColumnDefaultValueInfo::get_ColumnDefaultValueValue);
            m_defaultValueType = Getter(*value, &IVQDBColumnDefaultValueInfo::get_ColumnDefaultValueType);
            m_defaultColumnType = Getter(*value, &IVQDBColumnDefaultValueInfo::get_ColumnDefaultColumnType);
            m_virtual = Getter(*value, &IVQDBColumnDefaultValueInfo::get_ColumnDefaultVirtual);
            if (auto own = std::dynamic_pointer_cast<CODBCColumnDefaultValueInfo>(item)) {
                m_onUpdate = own->m_onUpdate;
                m_invisible = own->m_invisible;
            }
            if (!m_isVirtualObjectAdded && m_virtual.CollateNoCase("YES") == 0) {
                m_isVirtualObjectAdded = true;
                RegisterVirtualTable(session);
            }
        }
    }
    // Where the DBMS gives no default-value list, the catalogue row's own
    // COLUMN_DEF stands.
    // SQLite's driver gives an empty default (DEFAULT '', DEFAULT "") as an
    // empty text, and no default as the text NULL.
    const bool sqlite = IsSqliteSession(session);
    if (!defaults && (Text(13)->m_indicator > 0 || (sqlite && Text(13)->m_indicator == 0))) {
        m_defaultValue = TextOf(13);
        // Debian's SQLite driver gives the text "NULL" for no default and
        // a default without its outer quotes or parentheses (inner quotes
        // still doubled): read by the column's declared type, never quoted
        // whole (an expression's text would become a literal).
        // A text literal is read as SQLite keeps it, since the driver's
        // form of it cannot be told from an expression.
        const Vqe::U8CString exact = sqlite ? SqliteExactDefault(Session(), m_fetchedName, TextOf(4)) : Vqe::U8CString();
        const Vqe::U8CString literal =
            sqlite ? VQDBTable::SqliteTextLiteralDefault(exact, TextOf(6)) : Vqe::U8CString();
        if (!literal.IsEmpty()) {
            m_defaultValue = literal;
        } else if (sqlite) {
            bool dropped = false;
            const Vqe::U8CString given = m_defaultValue;
            m_defaultValue = VQDBTable::SqliteDefaultAsSql(given, TextOf(6), dropped);
            // The driver's form of an expression of texts has lost its
            // first and last quotes ('a' || 'b' comes as a' || 'b); SQLite's
            // own text of it goes to the rules whole.
            if (dropped) {
                const Vqe::U8CString expression = VQDBTable::SqliteTextExpressionDefault(exact, TextOf(6));
                if (!expression.IsEmpty()) {
                    m_defaultValue = expression;
                    dropped = false;
                }
            }
            if (dropped)
                CLogWrapper::WriteLogF("\nWarning(conversion): column %s.%s (%s) has DEFAULT %s, which is not carried"
                                       " into the target: the column is created without a default\n",
                                       m_fetchedName.c_str(), TextOf(4).c_str(), TextOf(6).c_str(), given.c_str());
        } else if (session.get_DbmsVersion()->dbmsType == 60) {
            if (m_defaultValue == Vqe::U8CString("NULL"))
                m_defaultValue = Vqe::U8CString();
            Vqe::U8CString type = TextOf(6);
            type.MakeUpper();
            if (type.Find("TEXT") >= 0 || type.Find("CLOB") >= 0)
                type += " CHAR";
            m_defaultValue = VQDBTable::QuoteMySqlDefault(m_defaultValue, type, false);
        }
    }
}

// A table with a virtual column is read through a view of its name: the
// table itself takes another name, unless the target has such columns.
void CODBCColumnList::RegisterVirtualTable(CODBCDatabaseSession& session)
{
    CNormalizeName* names = session.GetIdentifierConverter();
    if (!names)
        return;
    Vqe::U8CString saveName;
    VQDBModelOptions::GetText(&session, "VIRT_COL_SAVE_TBL_NAME", saveName);
    if (saveName.CollateNoCase("YES") == 0) {
        names->addVirtualObject(VQDB_DBO_VIEW, m_fetchedName, m_fetchedName + "_VW");
        return;
    }
    DB_VERSION_INFO target{};
    target.dbmsType = 60;
    target.dbmsSubType = target.majorVersion = target.minorVersion = -1;
    CVQDBOptionWrapper::GetOptSetParam<DB_VERSION_INFO>(&session, "TargetDB", target);
    if (!(target.dbmsType == VQDB_DB_POSTGRESQL && target.majorVersion >= 12))
        names->addVirtualObject(VQDB_DBO_TABLE, m_fetchedName, m_fetchedName + "_TBL");
}

// An Informix SERIAL column is as long as its largest value plus one (1 for
// an empty table); any failure keeps the length the driver gave.
void CODBCColumnList::SerialLength(CODBCDatabaseSession& session, const Vqe::U8CString& column, CDataTypeInfo& type)
{
    CDatabaseApi* api = session.GetCurrentDatabaseApi();
    if (!api)
        return;
    void* statement = nullptr;
    if (api->SQLAllocStmt(session.GetHDBC(), &statement) != 0 || !statement)
        return;
    const DB_VERSION_INFO version = *session.get_DbmsVersion();
    // The names reach the query as identifiers of the statement, never as
    // SQL of their own.
    const Vqe::U8CString schema = m_fetchedSchema.IsEmpty() ? m_fetchedSchema : VQDBLists::QuoteIdentifier(version, m_fetchedSchema);
    const Vqe::U8CString query =
        session.GetQuery(VQDB_QUERY_SERIALCOLUMNMAX, schema.c_str(), VQDBLists::QuoteIdentifier(version, m_fetchedName).c_str(),
                         VQDBLists::QuoteIdentifier(version, column).c_str(), true);
    if (!query.IsEmpty()) {
        api->SQLExecDirectW(statement, query);
        std::int32_t maximum = 1;
        long indicator = 0;
        if (api->SQLBindCol(statement, 1, -16 /* SQL_C_SLONG */, &maximum, sizeof maximum, &indicator) == 0) {
            const int rc = api->SQLFetch(statement);
            if (rc == 0 || rc == 1) {
                type.m_Size = indicator == -1 ? 1 : static_cast<long>(maximum) + 1;
                type.m_SizeKnown = true;
            } else if (rc == -1)
                session.OnSQLError("", statement, nullptr);
        }
    }
    api->SQLFreeStmt(statement, 1 /* SQL_DROP */);
}

void CODBCColumnList::LookUpIdentity(CODBCDatabaseSession& session)
{
    const VQDBObjectListPtr identities = Cached(session, 19);
    if (!identities)
        return;
    const Vqe::U8CString& column = TextOf(4);
    std::shared_ptr<IVQDBObject> item;
    while (identities->get_Next(item) == 0 && item) {
        auto identity = std::dynamic_pointer_cast<IVQDBColumnIdentityInfo>(item);
        if (!identity || Getter(*identity, &IVQDBColumnIdentityInfo::get_ColumnIdentityColumnName)
                                 .CollateNoCase(column.c_str()) != 0)
            continue;
        m_identityStart.indicator = identity->get_ColumnIdentityStart(&m_identityStart.value);
        m_identityIncrement.indicator = identity->get_ColumnIdentityInc(&m_identityIncrement.value);
        long minimum = 0, maximum = 0;
        m_identityMin.indicator = identity->get_ColumnIdentityMin(&minimum);
        m_identityMin.value = minimum;
        m_identityMax.indicator = identity->get_ColumnIdentityMax(&maximum);
        m_identityMax.value = maximum;
        m_identityGenerated = Getter(*identity, &IVQDBColumnIdentityInfo::get_ColumnIdentityGenerated);
        m_identityCycle = Getter(*identity, &IVQDBColumnIdentityInfo::get_ColumnIdentityCycl);
        if (const auto read = std::dynamic_pointer_cast<CODBCColumnIdentityInfo>(identity)) {
            m_identityLastValue = read->m_lastValue;
            m_identityIsCalled = read->m_isCalled;
        }
        if (const VQDBObjectListPtr maxima = Cached(session, 20)) {
            std::shared_ptr<IVQDBObject> max;
            while (maxima->get_Next(max) == 0 && max)
                if (auto reached = std::dynamic_pointer_cast<IVQDBColumnIdentityMaxInfo>(max))
                    m_identityMaxReached.indicator = reached->get_ColumnIdentityMax(&m_identityMaxReached.value);
        }
        return;
    }
}

int CODBCColumnList::CreateItem(Item& item)
{
    const int check = CODBCColumnListBase::CreateItem(item);
    if (check != 0 && check != VQDBLists::kRefused)
        return check;
    std::shared_ptr<CODBCDatabaseSession> session = Session();
    const DB_VERSION_INFO version = *session->get_DbmsVersion();
    auto column = std::make_shared<CODBCColumnInfo>(m_pDatabaseSession);
    IVQDBOptionSet* options = column.get();
    const Vqe::U8CString& name = TextOf(4);
    const bool iSeries = version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_AS400_AND_iSERIES;
    if (iSeries && !Trimmed(TextOf(21)).IsEmpty())
        session->AddIdentifierTarget(VQDB_DBO_COLUMN, m_catalog.c_str(), m_fetchedSchema.c_str(),
                                     m_fetchedName.c_str(), Trimmed(TextOf(21)).c_str(), name.c_str());
    column->set_DatabaseName(m_catalog.c_str());
    column->m_SchemaName = m_fetchedSchema;
    column->m_ObjectName = m_fetchedName;
    column->m_ColumnName = name;
    if (version.dbmsType == VQDB_DB_ORA)
        column->m_NestedName = TextOf(19);
    if (version.dbmsType == VQDB_DB_TERADATA) {
        if (TextOf(19).CollateNoCase("V") == 0)
            column->m_TimeDimension = "VALIDTIME";
        else if (TextOf(19).CollateNoCase("T") == 0)
            column->m_TimeDimension = "TRANSACTIONTIME";
    }
    if (m_nullable.indicator != -1)
        VQDBModelOptions::SetText(options, "Nullable", FormatLong(m_nullable.value));
    column->m_DefaultValue = m_defaultValue;
    column->m_DefaultValueType = m_defaultValueType;
    column->m_DefaultColumnType = m_defaultColumnType;
    column->m_Virtual = m_virtual;
    // A generated column of MariaDB or PostgreSQL: its expression and kind
    // came with the defaults; it has no default of its own.
    if (VQDBTable::IsGenerationKind(m_virtual) &&
        (version.dbmsType == VQDB_DB_MySQL || version.dbmsType == VQDB_DB_POSTGRESQL)) {
        column->m_GenType = m_virtual;
        column->m_GenExpression = m_defaultValue;
        column->m_DefaultValue = Vqe::U8CString();
        column->m_Virtual = Vqe::U8CString();
    }
    if (!m_onUpdate.IsEmpty())
        VQDBModelOptions::SetText(options, "OnUpdate", m_onUpdate);
    if (m_invisible)
        VQDBModelOptions::SetText(options, "Invisible", "1");
    // A PostgreSQL column's collation where it is not its type's default.
    if (version.dbmsType == VQDB_DB_POSTGRESQL && !m_isColumnsFunctionUsed)
        column->m_Collation = TextOf(19);
    if (version.dbmsType == VQDB_DB_MySQL && !m_isColumnsFunctionUsed) {
        column->m_CharacterSet = TextOf(19);
        column->m_Collation = TextOf(20);
    }
    // A SQLite column's declared collation (NOCASE, RTRIM, BINARY): a text
    // column without one compares bytes, as BINARY does, and the targets'
    // default collations do not (MariaDB's ignore case).
    if (version.dbmsType == 60 && IsSqliteSession(*session)) {
        const std::string table(m_fetchedName.bytes());
        if (!m_sqliteCollationsRead || table != m_sqliteCollationsTable) {
            m_sqliteCollationsRead = true;
            m_sqliteCollationsTable = table;
            m_sqliteCollations.clear();
            auto text = std::make_shared<CODBCSqliteTableTextQuery>(session->WeakSelf());
            if (text->Load(m_fetchedSchema.c_str(), m_fetchedName.c_str()) == 0 &&
                text->GetResult() != Vqe::U8CString("<Error/>"))
                for (const VQDBTable::SqliteCollation& c : VQDBTable::SqliteCollationsOf(text->TextOf(table)))
                    m_sqliteCollations[LowerAscii(c.column)] = c.collation;
        }
        const auto found = m_sqliteCollations.find(LowerAscii(std::string(name.bytes())));
        if (found != m_sqliteCollations.end())
            column->m_Collation = Vqe::U8CString(found->second.c_str());
        // The rules read it where they convert a key apart from its table
        // (a primary key or index of a collation of its own), and judge
        // what the target's key over the column refuses.
        VQDBModelOptions::SetText(options, "SqliteCollation",
                                  found != m_sqliteCollations.end() ? Vqe::U8CString(found->second.c_str())
                                                                    : Vqe::U8CString("BINARY"));
    }
    if (version.dbmsType == VQDB_DB_MSSQL) {
        column->m_Collation = TextOf(19);
        column->m_Computed = m_number20.indicator == -1 ? 0 : m_number20.value;
        column->m_GeneratedAlways = TextOf(21);
    }
    if (version.dbmsType == VQDB_DB_DB2 && version.dbmsSubType == VQDB_DB2_UDB_FOR_LUW) {
        column->m_GenType = TextOf(19);
        column->m_GenExpression = TextOf(20);
    }
    if (iSeries) {
        column->m_IdentityGeneration = TextOf(20);
        column->m_SystemColumnName = Trimmed(TextOf(21));
    }
    auto identity = [&](const char* option, const Vqe::U8CString& value, long indicator, const char* member) {
        if (indicator == -1)
            return;
        VQDBModelOptions::SetText(options, option, indicator == 100 ? Vqe::U8CString("0") : value);
        VQDBModelOptions::SetText(options, "IsIdentity", "1");
        CLogWrapper::WriteTraceF("SetStrParam OPT_IsIdentity - True (%s)", member);
    };
    identity("IdentityStart", Format("%.0f", m_identityStart.value), m_identityStart.indicator, "m_lColumnIdentityStart");
    identity("IdentityInc", Format("%.0f", m_identityIncrement.value), m_identityIncrement.indicator,
             "m_lColumnIdentityInc");
    identity("IdentityMinVal", FormatLong(m_identityMin.value), m_identityMin.indicator, "m_lColumnIdentityMinVal");
    identity("IdentityMaxVal", FormatLong(m_identityMax.value), m_identityMax.indicator, "m_lColumnIdentityMaxVal");
    column->m_IdentityCycl = m_identityCycle;
    identity("IdentityMax", Format("%.0f", m_identityMaxReached.value), m_identityMaxReached.indicator,
             "m_lColumnIdentityMax");
    // PostgreSQL: where an identity's sequence stands (a serial's sequence
    // is read with the sequences), so that a PostgreSQL target's identity
    // is set there after the load. Only a whole number with is_called
    // literally true or false is carried: the value is written into SQL.
    if (version.dbmsType == VQDB_DB_POSTGRESQL &&
        (m_identityGenerated == Vqe::U8CString("ALWAYS") || m_identityGenerated == Vqe::U8CString("BY DEFAULT"))) {
        if (PostgreSqlSequenceState(m_identityLastValue.str(), m_identityIsCalled.str())) {
            VQDBModelOptions::SetText(options, "IdentityLastValue", m_identityLastValue);
            VQDBModelOptions::SetText(options, "IdentityIsCalled", m_identityIsCalled);
        }
    }
    if (!column->m_GenExpression.IsEmpty())
        VQDBModelOptions::SetText(options, "GEN_EXPRESSION_COLUMN", "1");
    column->m_IdentityGenerated = m_identityGenerated;
    CLogWrapper::WriteTraceF("SetIdentityGenerated value: %s", m_identityGenerated.c_str());
    const bool progress = version.dbmsType == VQDB_DB_PROGRESS;
    column->m_ArrayExtent = progress && m_number20.indicator != -1 ? m_number20.value : 0;
    CLogWrapper::WriteTraceF("SetExtent value: %d", static_cast<int>(column->m_ArrayExtent));

    // The data type.
    auto type = std::make_shared<CODBCDataTypeInfo>(session);
    if (column->m_ArrayExtent != 0) {
        Vqe::U8CString element = Trimmed(TextOf(21));
        element.MakeUpper();
        type->m_ArrayType = element;
        CLogWrapper::WriteTraceF("SetArrayType value: %s", element.c_str());
    }
    int typeId = 0;
    VQDBModelOptions::GetInt(type.get(), "ObjectID", typeId);
    session->set_ObjectId(typeId, type);
    VQDBModelOptions::SetSessionLink(type.get(), "DatabaseInfo", VQDB::NonOwning<IVQDBDatabaseSession>(session.get()));
    type->m_TypeName = m_typeName;
    type->m_OriginalTypeName = m_typeName;
    if (m_columnSize.indicator != -1) {
        type->m_Size = m_columnSize.value;
        type->m_SizeKnown = true;
    }
    if (version.dbmsType == VQDB_DB_INFORMIX && Vqe::U8CString(m_typeName).CollateNoCase("SERIAL") == 0)
        SerialLength(*session, TextOf(4), *type);
    if (m_decimalDigits.indicator != -1) {
        type->m_MinScale = type->m_MaxScale = m_decimalDigits.value;
        type->m_MinScaleKnown = type->m_MaxScaleKnown = true;
    }
    if (m_leadingPrecision.indicator != -1) {
        type->m_LeadingPrecision = m_leadingPrecision.value;
        type->m_LeadingPrecisionKnown = true;
        type->m_TypeName = TextOf(6);
    }
    type->m_OdbcType = m_dataType.value;
    if (progress && Vqe::U8CString(session->GetDriverDescription()).Find("OpenLink") >= 0) {
        const std::string fetched(TextOf(6).bytes());
        type->m_OdbcType = fetched == "character" ? 12
                           : fetched == "date"    ? 9
                           : fetched == "decimal" ? 3
                           : fetched == "integer" || fetched == "recid" ? 4
                           : fetched == "logical" ? -7
                                                  : -100;
    }
    type->m_UserType = m_number19.indicator == -1 ? 0 : m_number19.value;
    long neutral = -1;
    type->get_DataType(&neutral);
    // The neutral type, known from here on: without it no size of the column
    // counts as valid, and every DDL text of the column loses its length
    // ("VARCHAR(0)"). The driver's type name stays as it is.
    type->GetDataType(version);
    if (type->m_UserType > 0 && (version.dbmsType == VQDB_DB_SYBASE &&
                                 (version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ENTERPRISE ||
                                  version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE)))
        type->m_TypeName = RightTrimmed(TextOf(6));
    else if (type->m_UserType > 0 &&
             (version.dbmsType == VQDB_DB_INTERBASE || version.dbmsType == VQDB_DB_FIREBIRD))
        type->m_TypeName = RightTrimmed(TextOf(20));
    else {
        DB_VERSION_INFO target{};
        target.dbmsType = 60;
        target.dbmsSubType = target.majorVersion = target.minorVersion = -1;
        Vqe::U8CString targetName;
        // The target as the session's option gives it; absent, no target.
        if (version.dbmsType == VQDB_DB_ORA && type->m_TypeName == Vqe::U8CString("NUMBER") && neutral == 46 &&
            VQDBModelOptions::GetText(session.get(), "TargetDB", targetName) &&
            VQDB::NamesHelper::getInstance().GetDBType(targetName.c_str()) == VQDB_DB_ORA)
            type->m_DataType = 14;
        else if (version.dbmsType == VQDB_DB_MSSQL && type->m_TypeName.CollateNoCase("DateTime") == 0)
            type->m_DataType = neutral;
        else if (neutral != -1 && VQDB::NamesHelper::getInstance().isDatabase(version.dbmsType)) {
            const Vqe::U8CString mapped =
                VQDB::VQDBToDBMSDataType(version, neutral, static_cast<std::uint64_t>(m_columnSize.value < 0 ? 0 : m_columnSize.value),
                                   m_decimalDigits.value, m_decimalDigits.value, false);
            if (!mapped.IsEmpty() && mapped.Find("INTERVAL") < 0)
                type->m_TypeName = mapped;
        }
    }
    column->m_DataType = type;
    column->m_DataTypeInfo = type;

    if (version.dbmsType == VQDB_DB_FIREBIRD) {
        column->m_ComputedColumn = TextOf(21);
        column->m_CharacterSet = Trimmed(TextOf(22));
    }
    if (version.dbmsType == VQDB_DB_SYBASE && version.dbmsSubType == VQDB_SYBASE_ADAPTIVE_SERVER_ANYWHERE &&
        m_defaultColumnType == Vqe::U8CString("C"))
        column->m_Computed = 1;
    if (progress && m_resultColumns >= 24) {
        column->m_Description = TextOf(22);
        column->m_Format = TextOf(23);
        column->m_DisplayOrder = TextOf(24);
        column->m_MaxWidth = FormatLong(m_columnSize.value);
        if (neutral == 26)
            column->m_Decimals = FormatLong(m_decimalDigits.value);
    }
    VQDBModelOptions::SetSessionLink(options, "DatabaseInfo", VQDB::NonOwning<IVQDBDatabaseSession>(session.get()));
    int id = 0;
    VQDBModelOptions::GetInt(options, "ObjectID", id);
    session->set_ObjectId(id, column);
    item = column;
    return 0;
}

// Each row's fields, in a fixed order whatever the DBMS; an unbound buffer
// carries its preset. One order for record and replay: text(c) for the
// text column c, number(n) for a number column.
template <class OnText, class OnNumber>
void CODBCColumnList::EachRecordedField(OnText text, OnNumber number)
{
    for (int c : {2, 3, 4, 13})
        text(c);
    number(m_dataType);
    text(6);
    number(m_columnSize);
    number(m_bufferLength);
    number(m_decimalDigits);
    number(m_radix);
    number(m_nullable);
    text(12);
    number(m_number19);
    number(m_number20);
    for (int c : {19, 20, 21, 22, 23, 24})
        text(c);
}

int CODBCColumnList::Serialize(Vqe::VQOutputStream* out)
{
    if (!out)
        return 0;
    EachRecordedField(
        [&](int c) {
            const CODBWCharBindColumn& t = *Text(c);
            WriteText(out, t.m_text.bytes());
            WriteNumber<std::int64_t>(out, t.m_indicator);
        },
        [&](auto& n) {
            WriteNumber(out, n.value);
            WriteNumber<std::int64_t>(out, n.indicator);
        });
    return 0;
}

int CODBCColumnList::Serialize(Vqe::VQInputStream* in)
{
    if (!ReplayHere(in))
        return 0;
    EachRecordedField(
        [&](int c) {
            CODBWCharBindColumn& t = *Text(c);
            std::int64_t indicator = -1;
            if (!ReadText(in, t.m_text) || !ReadNumber(in, indicator))
                ReplayFailed();
            t.m_indicator = static_cast<long>(indicator);
        },
        [&](auto& n) {
            std::int64_t indicator = -1;
            if (!ReadNumber(in, n.value) || !ReadNumber(in, indicator))
                ReplayFailed();
            n.indicator = static_cast<long>(indicator);
        });
    return 0;
}
