// Result columns readied for the target: conversion flags from the target
// type the host gives each column, excluded, spatial and primary-key
// columns, binding as text, the INSERT texts and the output format AUTO.
#include "exporter/VQDataExporter.h"

#include "strings/AsciiCase.h"

#include "exporter/ColumnDescriptionAdapter.h"

#include "engine/RowState.h"
#include "engine/ValueChecks.h"

#include "interfaces/WrittenColumnTypes.h"

#include "manager/ODBCManager.h"
#include "manager/SqliteSource.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/DatabaseInfoHelper.h"
#include "database/SqlLiteral.h"
#include "interfaces/IDataExporterOwner.h"
#include "interfaces/IMorvane.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "interfaces/KrvOut.h"
#include "output/OutputPaths.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Has(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool IsPostgresTarget(std::int64_t t)
{
    return t == VQDB_DB_POSTGRESQL || t == 48 || t == 49;
}

// Whether a target type (upper case, as the host gives it) is one of the
// number types, whose INSERT values may stand bare: a boolean, a bit
// string, a year or money is none, and takes its values quoted.
bool NumberTypeName(const std::string& type)
{
    const std::string word = type.substr(0, type.find_first_of(" (\t"));
    static const char* const kWords[] = {"TINYINT", "SMALLINT", "MEDIUMINT", "INT",      "INTEGER",   "BIGINT",
                                         "INT2",    "INT4",     "INT8",      "DECIMAL",  "NUMERIC",   "DEC",
                                         "FIXED",   "NUMBER",   "REAL",      "FLOAT",    "FLOAT4",    "FLOAT8",
                                         "DOUBLE",  "SERIAL",   "BIGSERIAL", "SMALLSERIAL"};
    for (const char* known : kWords)
        if (word == known)
            return true;
    return false;
}

} // namespace

bool VQDataExporter::WrittenColumnType(const RSColumnDesc* column, std::string& type, std::string& charset) const
{
    type.clear();
    charset.clear();
    if (!m_CurrentTable)
        return false;
    // Read once a table: every column of it looks here.
    if (m_writtenColumnsOf != m_CurrentTable) {
        m_writtenColumnsOf = m_CurrentTable;
        m_writtenColumns.clear();
        Vqe::U8CString text;
        if (CVQDBOptionWrapper::GetParam(m_CurrentTable, "WrittenColumnTypes", text) && !text.IsEmpty())
            WrittenColumns::Decode(text.str(), m_writtenColumns);
    }
    const std::vector<WrittenColumns::Column>& columns = m_writtenColumns;
    // The name as the DDL writes it, else the one column whose name is it
    // without ASCII case (a name the target folds).
    const std::string name = column->GetColName();
    const WrittenColumns::Column* found = nullptr;
    int alike = 0;
    for (const WrittenColumns::Column& written : columns) {
        if (written.name == name) {
            found = &written;
            alike = 1;
            break;
        }
        if (Vqe::AsciiUpper(written.name) == Vqe::AsciiUpper(name)) {
            found = &written;
            ++alike;
        }
    }
    if (!found || alike != 1)
        return false;
    type = found->type;
    charset = found->charset;
    return true;
}

void VQDataExporter::TargetLengthCheck(RSColumnDesc* column, const std::string& type, const std::string& charset)
{
    const bool mySql = !RowRules::PgFamily(m_Morvane->GetOutTargetDB().dbmsType);
    std::string words = type.substr(0, type.find('('));
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    long length = 0;
    const std::size_t open = type.find('(');
    if (open != std::string::npos) {
        char* end = nullptr;
        length = std::strtol(type.c_str() + open + 1, &end, 10);
        if (!end || *end != ')' || end + 1 != type.c_str() + type.size())
            length = 0;
    }
    // The MySQL family's character sets of one byte a character count a
    // text's bytes as its characters; its UTF-8 ones as UTF-8 does.
    const std::string set = Vqe::AsciiUpper(charset);
    const bool oneByte = !set.empty() && set.rfind("UTF8", 0) != 0 && set != "UCS2" && set != "UTF16" &&
                         set != "UTF16LE" && set != "UTF32" && set != "BINARY" && set != "BIG5" && set != "SJIS" &&
                         set != "UJIS" && set != "EUCKR" && set != "GB2312" && set != "GBK" && set != "CP932" &&
                         set != "EUCJPMS" && set != "GB18030";
    bool bytes = false, padded = false, capped = false;
    const bool characters = words == "VARCHAR" || words == "CHARACTER VARYING" || words == "NVARCHAR" ||
                            words == "NATIONAL VARCHAR" || words == "NATIONAL CHARACTER VARYING" ||
                            words == "VARCHAR2";
    const bool fixed = words == "CHAR" || words == "CHARACTER" || words == "BPCHAR" || words == "NCHAR" ||
                       words == "NATIONAL CHAR" || words == "NATIONAL CHARACTER";
    if ((characters || fixed) && length > 0) {
        padded = fixed;
        capped = true;
    } else if (mySql && (words == "VARBINARY" || words == "BINARY") && length > 0) {
        bytes = capped = true;
    } else if (mySql && open == std::string::npos) {
        // The MySQL family's TEXT and BLOB types hold so many bytes.
        static const struct {
            const char* name;
            long bytes;
            bool text;
        } kCapped[] = {{"TINYTEXT", 255, true},   {"TEXT", 65535, true},   {"MEDIUMTEXT", 16777215, true},
                       {"TINYBLOB", 255, false},  {"BLOB", 65535, false},  {"MEDIUMBLOB", 16777215, false}};
        for (const auto& type : kCapped)
            if (words == type.name) {
                length = type.bytes;
                // A text of one-byte characters counts its bytes as characters.
                bytes = !(type.text && oneByte);
            }
        capped = length > 0;
    }
    if (!capped || length <= 0 || length > 1000000000L)
        return;
    // A MySQL-family column carried into its own family under its own type
    // keeps its character set too: every value of the source fits.
    const auto source = m_SourceVersion.dbmsType;
    const bool mySqlSource = source == VQDB_DB_MySQL || source == 130 || source == 42;
    if (mySql && mySqlSource) {
        const std::string catalogued = Vqe::AsciiUpper(CataloguedTypeName(column));
        if (catalogued.substr(0, catalogued.find('(')) == words)
            return;
    }
    // A value the source's own type keeps within the length needs no look
    // row by row: a text of n characters at most (4 bytes each in UTF-8)
    // or bytes of n at most. SQLite keeps a value of any length whatever
    // its declared type.
    const std::uint64_t size = column->columnSize;
    const short sql = column->sqlType;
    const bool textSource = sql == SQL_CHAR || sql == SQL_VARCHAR || sql == SQL_LONGVARCHAR || sql == SQL_WCHAR ||
                            sql == SQL_WVARCHAR || sql == SQL_WLONGVARCHAR;
    const bool byteSource = sql == SQL_BINARY || sql == SQL_VARBINARY || sql == SQL_LONGVARBINARY;
    // PostgreSQL's "char" is one byte, whose text is its octal escape
    // (\351) where it is no ASCII character.
    const bool oneByteChar = source == VQDB_DB_POSTGRESQL && Vqe::AsciiUpper(column->GetTypeName()) == "CHAR";
    const bool bounded = source != kVQDBUnknownDatabaseType && !oneByteChar && size > 0 && size < 1000000000ULL;
    if (bounded && textSource && !bytes && size <= static_cast<std::uint64_t>(length))
        return;
    if (bounded && textSource && bytes && size * 4 <= static_cast<std::uint64_t>(length))
        return;
    if (bounded && byteSource && bytes && size <= static_cast<std::uint64_t>(length))
        return;
    column->targetLength = static_cast<int>(length);
    column->targetLengthInBytes = bytes;
    column->targetPadded = padded;
}

// What each target family's column types hold, from the one table of
// ValueChecks.h. A DECIMAL(P,S) or NUMERIC(P,S) holds P digits, S of them
// after the point: PostgreSQL's COPY rounds a value with more places
// without an error, the MySQL family's server stores another value with a
// warning. The MySQL family's floating types have no NaN and no infinity.
// A SQLite source keeps its date-times as texts, which a date or time type
// without a zone, fewer fractional-second digits or no leap second would
// change; a MySQL-family TINYINT(1) holds any small number, PostgreSQL's
// boolean 0 and 1 only; MariaDB's JSON answers with the first value of a
// key an object holds twice, PostgreSQL's JSONB keeps the last; a value
// longer than its column's declared length fails PostgreSQL's COPY of the
// whole table (and the INSERT statements after it) and arrives cut in the
// MySQL family. The row writer keeps such a row apart, named, instead. A numeric
// column of the source that becomes the MySQL family's DECIMAL(65,30), its widest, is
// named in the log with what it became.
void VQDataExporter::TargetValueChecks(RSColumnDesc* column, const std::string& asked)
{
    const auto target = m_Morvane->GetOutTargetDB().dbmsType;
    const TargetValueRules* rules = ValueRulesOf(target);
    if (!rules)
        return;
    column->targetLength = 0;
    column->targetLengthInBytes = column->targetPadded = false;
    std::string written, charset;
    if (WrittenColumnType(column, written, charset))
        TargetLengthCheck(column, written, charset);
    if (ZonedStampIntoMySql(column)) {
        CLogWrapper::WriteLogF("\nTable %s, column %s: its time stamps with a zone arrive in UTC: the MySQL family's "
                               "DATETIME holds no zone, and in the source session's zone the two instants of each "
                               "hour a daylight-saving change repeats would become one time.",
                               TableName().c_str(), column->GetColName());
        return;
    }
    const bool mySql = !RowRules::PgFamily(target);
    const auto source = m_SourceVersion.dbmsType;
    const bool mySqlSource = source == VQDB_DB_MySQL || source == 130 || source == 42;
    auto starts = [](const std::string& type, const char* word) {
        const std::size_t n = std::strlen(word);
        return type.compare(0, n, word) == 0 && (type.size() == n || type[n] == '(' || type[n] == ' ');
    };
    if (!mySql && mySqlSource && starts(asked, "BOOLEAN") &&
        (column->sqlType == SQL_TINYINT || column->sqlType == SQL_BIT || column->sqlType == SQL_SMALLINT)) {
        column->booleanTarget = true;
        return;
    }
    // SQLite keeps any value in a BOOLEAN column (its TRUE is 1): only 0
    // and 1 are values of PostgreSQL's boolean (the reader's integer check
    // keeps the texts apart). The table's DDL writes BOOLEAN from the
    // declared type, which the type asked for here does not say.
    if (!mySql && source == kVQDBUnknownDatabaseType && column->flag(RSColumnDesc::kSqliteInteger)) {
        std::shared_ptr<IVQDBDataTypeInfo> declared;
        if (column->columnInfo)
            column->columnInfo->get_DataTypeInfo(declared);
        const std::string name = Vqe::AsciiUpper(declared ? declared->get_TypeName().str() : std::string());
        const std::string words = name.substr(0, name.find('('));
        if (words == "BOOLEAN" || words == "BOOL") {
            column->booleanTarget = true;
            return;
        }
    }
    // MariaDB's JSON is LONGTEXT with the check json_valid(column), which
    // the table's stylesheet makes JSONB; the type asked for here says TEXT
    // for it.
    if (!mySql && mySqlSource &&
        (starts(asked, "JSONB") || CataloguedTypeName(column) == "json" ||
         (column->sqlType == SQL_LONGVARCHAR && starts(asked, "TEXT") && JsonChecked(column)))) {
        column->jsonKeysOnce = true;
        return;
    }
    if (source == kVQDBUnknownDatabaseType &&
        (column->sqlType == SQL_TYPE_DATE || column->sqlType == SQL_DATE || column->sqlType == SQL_TYPE_TIME ||
         column->sqlType == SQL_TIME || column->sqlType == SQL_TYPE_TIMESTAMP || column->sqlType == SQL_TIMESTAMP)) {
        // The date-time texts of a DBMS known by no type of its own (SQLite),
        // which the driver hands over as stored, into the type the table's
        // stylesheet writes for its declared type: DATE a date, DATETIME and
        // TIMESTAMP a time stamp of 6 fractional-second digits, TIME(n) a
        // time of n (6 without).
        std::shared_ptr<IVQDBDataTypeInfo> declared;
        if (column->columnInfo)
            column->columnInfo->get_DataTypeInfo(declared);
        const std::string name = Vqe::AsciiUpper(declared ? declared->get_TypeName().str() : std::string());
        const std::string words = name.substr(0, name.find('('));
        int kind = 0;
        if (words == "DATE")
            kind = 1;
        else if (words == "TIME")
            kind = 2;
        else if (words == "DATETIME" || words == "TIMESTAMP")
            kind = 3;
        if (kind == 0)
            return;
        long digits = 6;
        const std::size_t open = name.find('(');
        if (kind == 2 && open != std::string::npos && open + 1 < name.size() && name[open + 1] != ')')
            digits = std::strtol(name.c_str() + open + 1, nullptr, 10);
        else if (kind == 2 && open != std::string::npos && declared->get_Precision(&digits) != 0)
            digits = 6;
        column->timeTarget = kind;
        column->timeDigits = static_cast<int>(std::max(0L, std::min(digits, 6L)));
        return;
    }
    // PostgreSQL's money becomes the MySQL family's LONGTEXT holding its
    // text ($1,234.50, in the source's lc_monetary): no number check, which
    // would keep every row out.
    if (mySql && source == VQDB_DB_POSTGRESQL && CataloguedTypeName(column) == "money")
        return;
    std::shared_ptr<IVQDBDataTypeInfo> catalogued;
    if (column->columnInfo)
        column->columnInfo->get_DataType(catalogued);
    // A SQLite number column: the table's own type, from the declared one
    // as the table's source text writes it (the model keeps "DECIMAL()"
    // for a DECIMAL(10,2), its numbers apart).
    const bool sqlite = column->flag(RSColumnDesc::kSqliteNumber);
    std::string type = asked;
    if (sqlite) {
        std::shared_ptr<IVQDBDataTypeInfo> declared;
        if (column->columnInfo)
            column->columnInfo->get_DataTypeInfo(declared);
        std::string name = declared ? declared->get_TypeName().str() : std::string();
        const std::size_t empty = name.find("()");
        long precision = 0, scale = 0;
        if (empty != std::string::npos && declared->get_Precision(&precision) == 0 && precision > 0) {
            if (declared->get_MaxScale(&scale) != 0 || scale < 0)
                scale = 0;
            name.replace(empty, 2, "(" + std::to_string(precision) + "," + std::to_string(scale) + ")");
        }
        type = SqliteNumberTargetType(name);
        // PostgreSQL's NUMERIC of no precision holds any number.
        if (!mySql && type == "DECIMAL(65,30)" && name.find('(') == std::string::npos)
            return;
    }
    if (starts(type, "DOUBLE") || starts(type, "FLOAT") || starts(type, "REAL")) {
        // FLOAT, and FLOAT(p) of up to 24 bits, is the family's real, and
        // what a source's real becomes (the type asked for here may say
        // REAL for it).
        const bool single =
            (starts(type, "FLOAT") &&
             (type.size() == 5 || type[5] != '(' || std::strtol(type.c_str() + 6, nullptr, 10) <= 24)) ||
            column->sqlType == SQL_REAL;
        if (mySql)
            column->numberTarget = single ? 3 : 1;
        return;
    }
    if (!(starts(type, "DECIMAL") || starts(type, "NUMERIC") || starts(type, "DEC") || starts(type, "FIXED")))
        return;
    // NaN and the infinities at least; the digits where the target's
    // precision and scale are known.
    if (mySql)
        column->numberTarget = 1;
    long precision = 0, scale = 0;
    const std::size_t open = type.find('(');
    if (open != std::string::npos) {
        char* end = nullptr;
        precision = std::strtol(type.c_str() + open + 1, &end, 10);
        scale = end && *end == ',' ? std::strtol(end + 1, nullptr, 10) : 0;
    } else if (!mySql) {
        // PostgreSQL's NUMERIC of no precision holds any number.
        return;
    } else if (column->columnInfo) {
        // The type's name alone: the column keeps the source's precision and
        // scale, and a numeric declared without them becomes the widest.
        std::shared_ptr<IVQDBDataTypeInfo> declared;
        column->columnInfo->get_DataType(declared);
        if (!declared)
            return;
        if (declared->get_Precision(&precision) != 0 || precision <= 0) {
            precision = 65;
            scale = 30;
        } else if (declared->get_MaxScale(&scale) != 0) {
            scale = 0;
        }
    }
    // MariaDB's DECIMAL holds up to 38 digits after the point, MySQL's 30;
    // a type beyond them fails its table's creation by name instead.
    const DB_VERSION_INFO targetInfo = m_Morvane->GetOutTargetDB();
    const long widestScale = !mySql                                                   ? rules->widestPrecision
        : target == VQDB_DB_MySQL && targetInfo.dbmsSubType == VQDB_MySQL_FOR_MariaDB ? 38
                                                                                      : 30;
    if (precision <= 0 || precision > rules->widestPrecision || scale < 0 || scale > widestScale || scale > precision)
        return;
    // The type asked for here is not always the one the table's DDL made:
    // for a custom SELECT's column it may hold no scale where the result set
    // or the catalogue gives one (NUMERIC(10,0) for a DECIMAL(10,3) column),
    // and no conversion writes a scale below the source's. There the digits
    // are not judged here; into the MySQL family a value the server then
    // changes still fails its table at the import, named by the server.
    long cataloguedPrecision = 0, cataloguedScale = 0;
    const bool described =
        catalogued && catalogued->get_Precision(&cataloguedPrecision) == 0 && cataloguedPrecision > 0;
    if (!described || catalogued->get_MaxScale(&cataloguedScale) != 0)
        cataloguedScale = 0;
    if (!sqlite && std::max<long>(column->decimalDigits, cataloguedScale) > scale)
        return;
    column->numberTarget = 2;
    column->targetPrecision = static_cast<int>(precision);
    column->targetScale = static_cast<int>(scale);
    if (mySql && precision == 65 && scale == 30 && !mySqlSource)
        CLogWrapper::WriteLogF("\nWarning(conversion): table %s, column %s: its %s becomes DECIMAL(65,30), 35 digits "
                               "before the point and 30 after; a row holding a value beyond that is not loaded.",
                               TableName().c_str(), column->GetColName(), column->GetTypeName());
}

bool VQDataExporter::JsonChecked(const RSColumnDesc* column)
{
    if (!m_CurrentTable || !m_OdbcManager)
        return false;
    CDatabaseApi* api = m_OdbcManager->ConnectionApi();
    void* hdbc = m_OdbcManager->ConnectionHandle();
    void* statement = nullptr;
    if (!api || !hdbc || !SQL_SUCCEEDED(api->SQLAllocHandle(SQL_HANDLE_STMT, hdbc, &statement)) || !statement)
        return false;
    // The check as the server writes it: json_valid(`column`), a backquote
    // of the name doubled. Every name is a literal of the source's dialect.
    std::string quoted;
    for (const char* p = column->GetColName(); *p; ++p)
        quoted += *p == '`' ? std::string("``") : std::string(1, *p);
    const auto literal = [&](const Vqe::U8CString& text) {
        return "'" + VQDBEscapeSqlLiteral(text, m_SourceVersion).str() + "'";
    };
    const std::string query = "SELECT COUNT(*) FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = " +
        literal(m_CurrentTable->get_SchemaName()) + " AND TABLE_NAME = " + literal(m_CurrentTable->get_ObjectName()) +
        " AND REPLACE(CHECK_CLAUSE, ' ', '') = " + literal(Vqe::U8CString("json_valid(`" + quoted + "`)"));
    bool found = false;
    if (SQL_SUCCEEDED(api->SQLExecDirect(statement, reinterpret_cast<unsigned char*>(const_cast<char*>(query.c_str())),
                                         SQL_NTS)) &&
        SQL_SUCCEEDED(api->SQLFetch(statement))) {
        char text[32] = {};
        SQLLEN indicator = 0;
        found = SQL_SUCCEEDED(api->SQLGetData(statement, 1, SQL_C_CHAR, text, sizeof text - 1, &indicator)) &&
            indicator > 0 && std::strtol(text, nullptr, 10) > 0;
    }
    api->SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return found;
}

int VQDataExporter::PrepareColumns()
{
    const std::size_t count = m_OdbcManager->GetColumnCount();
    for (std::size_t i = 0; i < count; ++i) {
        RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(i));
        if (column && !column->excluded)
            SetAdditioalConvertingInfo(column);
    }
    return 0;
}

void VQDataExporter::SetAdditioalConvertingInfo(RSColumnDesc* column)
{
    using F = RSColumnDesc::Flag;
    const auto source = m_SourceVersion.dbmsType;
    const DB_VERSION_INFO targetInfo = m_Morvane->GetOutTargetDB();
    const auto target = targetInfo.dbmsType;

    auto adapter = std::make_shared<CColumnDescriptionAdapter>(*column);
    if (source == 36)
        m_Morvane->SetUDTColumnType(adapter);
    const std::string T = Vqe::AsciiUpper(m_Morvane->GetTableColumnType(TableName().c_str(), adapter).str());
    column->defaultMapping = m_Morvane->IsDefaultTargetDataTypeMapping(adapter);
    CLogWrapper::WriteTrace(
        (std::string("\nINFO: Set additional converting info for Column ") + column->GetColName() + " [" + T + "]").c_str());
    const std::string typeName = column->GetTypeName();
    const std::string U = Vqe::AsciiUpper(typeName);

    column->setFlag(F::kTimestampTarget, Has(T, "TIMESTAMP"));
    column->setFlag(F::kDateTarget, Has(T, "DATE"));
    column->setFlag(F::kDateTarget2, Has(T, "DATE"));
    column->setFlag(F::kDateTarget3, Has(T, "DATE"));
    column->setFlag(F::kDatetimeTarget, Has(T, "DATETIME"));
    column->setFlag(F::kUniqueidentifierTarget, Has(T, "UNIQUEIDENTIFIER"));
    const bool withFraction = DatetimeWithFraction(column);
    column->setFlag(F::kDatetimeWithFraction, withFraction);

    if (column->columnInfo) {
        std::shared_ptr<IVQDBDataTypeInfo> type;
        column->columnInfo->get_DataType(type);
        if (type) {
            const std::string S = Vqe::AsciiUpper(type->get_ObjectName().str());
            if ((target == VQDB_DB_MySQL || target == 130) && S == "DATETIME2" && withFraction) {
                const long digits = static_cast<long>(column->columnSize) - 20;
                long n = 0;
                const auto open = T.rfind('(');
                if (open != std::string::npos && open + 1 < T.size())
                    n = std::strtol(T.substr(open + 1, T.size() - 1 - (open + 1)).c_str(), nullptr, 10);
                if (digits != 0 && n != 0 && n < digits)
                    column->columnSize = column->columnSize - static_cast<std::uint64_t>(digits) + static_cast<std::uint64_t>(n);
            }
        }
    }
    // The checks judge a value by the type the table's DDL writes for its
    // column, where the converter noted it: the host's mapping above may
    // name another (VARCHAR(19) for MariaDB's UUID).
    std::string written, charset;
    TargetValueChecks(column, WrittenColumnType(column, written, charset) && !written.empty() ? written : T);
    column->numberLiteralTarget = NumberTypeName(T);
    column->setFlag(F::kLongRawToBlob, Has(T, "BLOB") && typeName == "LONG RAW");
    bool clobTarget = Has(T, "CLOB");
    if (source == VQDB_DB_MySQL && target == 37 && U == "TEXT")
        clobTarget = false;
    if (source == VQDB_DB_POSTGRESQL && target == VQDB_DB_ORA && !column->longData)
        column->longData = Has(T, "CLOB");
    column->setFlag(F::kClobTarget, clobTarget);
    column->setFlag(F::kNotClob, !clobTarget);
    if (target == VQDB_DB_ORA && T == "XMLTYPE") {
        if (source == VQDB_DB_DB2) {
            if (column->sqlType == -99)
                column->setFlag(F::kNotClob, false);
            column->setFlag(F::kXmltypeTarget, true);
        } else if (source == VQDB_DB_MSSQL) {
            if (column->sqlType == -152)
                column->setFlag(F::kNotClob, false);
            column->setFlag(F::kXmltypeTarget, true);
        }
    }
    if (source == 36 && target == VQDB_DB_MSSQL && typeName == "TIMESTAMP" && T == "DATE") {
        column->setFlag(F::kDateOnly, true);
        column->displaySize = 10;
    }
    column->setFlag(F::kTimeAsNumber, TimeToInteger(column, T));
    bool longRaw = Has(T, "RAW");
    const auto types = m_Morvane->GetTargetTypesFromXML();
    const auto names = m_Morvane->GetColumnNamesFromXML();
    if (!types.empty() && !names.empty() && names.front() == column->GetColName() && types.front() == "LONG RAW")
        longRaw = true;
    column->setFlag(F::kLongRawTarget, longRaw);
    if (!longRaw)
        column->setFlag(F::kLongTarget, Has(T, "LONG"));
    column->setFlag(F::kVarbinaryMaxTarget, Has(T, "VARBINARY(MAX)"));
    column->setFlag(F::kTextTarget, T.rfind("TEXT", 0) == 0);
    column->setFlag(F::kCharacterTarget, Has(T, "CHAR"));
    column->setFlag(F::kJsonTarget, Has(T, "JSON"));
    if (source == VQDB_DB_DB2 && column->sqlType == -99 && T == "XML")
        column->setFlag(F::kCharacterTarget, true);
    if (T == "NVARCHAR(MAX)")
        column->setFlag(F::kCharacterTarget, false);
    bool bytea = Has(T, "BYTEA");
    Vqe::U8CString loadFormat;
    CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_Session.get(), "DATA_LOAD_FORMAT", loadFormat);
    if (loadFormat == "HEX" && (target == VQDB_DB_POSTGRESQL || target == VQDB_DB_GREENPLUM))
        bytea = false;
    column->setFlag(F::kByteaTarget, bytea);
    bool guidBytes = false;
    bool bytesBinding = false;
    if (source == VQDB_DB_DB2 && (m_SourceVersion.dbmsSubType == 2 || m_SourceVersion.dbmsSubType == 1) &&
        target == VQDB_DB_POSTGRESQL && Has(T, "BYTEA"))
        bytesBinding = true;
    if (source == VQDB_DB_MSSQL && (target == VQDB_DB_DB2 || target == VQDB_DB_HIRDB || target == 37) &&
        Has(U, "UNIQUEIDENTIFIER") && Has(T, "FOR BIT DATA"))
        guidBytes = true;
    if (source == VQDB_DB_MSSQL && target == 42 && Has(U, "UNIQUEIDENTIFIER") && Has(T, "BINARY"))
        guidBytes = true;
    if (Has(U, "UNIQUEIDENTIFIER") && (Has(T, "CHAR(32)") || Has(T, "VARBINARY")))
        bytesBinding = true;
    column->setFlag(F::kGuidAsBytes, guidBytes);
    column->setFlag(F::kBytesBinding, bytesBinding);
    column->setFlag(F::kTimestampAsBigint, Has(U, "TIMESTAMP") && Has(T, "BIGINT"));
    column->setFlag(F::kBooleanToChar, BooleanToChar(column, T));
    column->setFlag(F::kBitTarget, Has(T, "BIT"));
    column->setFlag(F::kBlobTarget, Has(T, "BLOB"));
    column->setFlag(F::kNcharTarget, Has(T, "NCHAR"));
    column->setFlag(F::kNvarcharTarget, Has(T, "NVARCHAR"));
    const bool ixf = m_Morvane->GetOutFormat() == 7;
    if (ixf && (Has(T, "GRAPHIC") || Has(T, "DBCLOB")))
        column->setFlag(F::kGraphicTarget, true);
    if (target == VQDB_DB_SYBASE && targetInfo.dbmsSubType == 1 && Has(T, "UNIVARCHAR"))
        column->setFlag(F::kUnivarcharTarget, true);
    if (source == VQDB_DB_MSSQL && target == VQDB_DB_DB2 && ixf && U == "TIMESTAMP") {
        column->setFlag(F::kGraphicTarget, true);
        column->longData = false;
    }
    column->setFlag(F::kUtf16Output, GetCharEncoding() == "UTF16");
    column->setFlag(F::kEbcdic, ConvertE2A(column, T));
    column->setFlag(F::kTextArrayTarget, Has(T, "TEXT[]"));
    std::string compact = T;
    std::erase(compact, ' ');
    column->setFlag(F::kNumber152Target, compact == "NUMBER(15,2)");
}

bool VQDataExporter::IsExportedColumn(RSColumnDesc* column)
{
    bool excluded = false;
    CVQDBOptionWrapper::GetStrParam(column->columnInfo, "Exclude", excluded);
    if (column->columnInfo && IsPostgresTarget(m_Morvane->GetOutTargetDB().dbmsType)) {
        long computed = 0;
        column->columnInfo->get_Computed(&computed);
        if (computed == 1)
            excluded = true;
    }
    // A generated column computes its values on the target: it takes
    // none from the data file.
    if (column->columnInfo && CDatabaseInfoHelper::IsGeneratedColumn(*column->columnInfo))
        excluded = true;
    column->excluded = excluded;
    return excluded;
}

int VQDataExporter::AllocateBuffers()
{
    CLogWrapper::WriteTrace("\nEntered AllocateBuffers");
    const short r = m_OdbcManager->BindColumnsToChar(m_Morvane->GetExcludeColList(), !m_Morvane->GetUseODBCFloatConvert(),
                                                     m_Morvane->GetDatetimeFormat(), m_Morvane->GetDateFormat(),
                                                     m_Morvane->GetTimeFormat(), m_Morvane->GetSaveTableInUTF16());
    if (r != 0) {
        CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", m_OdbcManager->GetErrorMessage().c_str());
        CLogWrapper::WriteTrace("\nLeave BindColumnsToChar - Failed");
        return -1;
    }
    const bool oracleTarget = m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_ORA;
    const std::size_t count = m_OdbcManager->GetColumnCount();
    for (std::size_t i = 0; i < count; ++i) {
        RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(i));
        // An exported column is one IsExportedColumn did not exclude.
        if (IsExportedColumn(column))
            continue;
        if (oracleTarget && ((column->sqlType == 12 && column->columnSize > 2000) ||
                             (column->sqlType == -1 && column->columnSize > 2000 && column->columnSize <= 3999)))
            m_OraLongVarchar = true;
        m_LastNotSkippedCol = i + 1;
    }
    MarkSpatialColumns();
    MarkColumnByPrimaryKey();
    if (!m_Morvane->GetDDLOnly()) {
        const int format = m_Morvane->GetOutFormat();
        if (format == 4) {
            Vqe::U8CString insert;
            CVQDBOptionWrapper::GetOptSetParam<Vqe::U8CString>(m_Session.get(), "DATA_INSERT", insert);
            unsigned long headerLength = 0;
            unsigned long prepareLength = 0;
            if (m_Morvane->GetOutTargetDB().dbmsType == 31 && insert.CompareNoCase("Prepare") == 0) {
                char* header = GetPrepareHeader(&headerLength);
                char* body = GetPrepareBody(&prepareLength);
                SetInsertTexts(header, headerLength, body, prepareLength);
            } else {
                char* header = GetInsertHeader(&headerLength);
                SetInsertTexts(header, headerLength, nullptr, 0);
            }
            m_InsRowOverheadLen = 16;
            if (oracleTarget && m_Morvane->GetSqlplusExitCmd())
                m_InsRowOverheadLen += std::strlen(m_Morvane->GetStmtDel() ? m_Morvane->GetStmtDel() : "") + 4;
        } else if (format == 5) {
            m_XMLColOverheadLen = 2106;
        }
    }
    CLogWrapper::WriteTrace("\nLeave AllocateBuffers - OK");
    return 0;
}

void VQDataExporter::SetInsertTexts(char* header, unsigned long headerLength, char* prepare, unsigned long prepareLength)
{
    delete[] m_InsClauseHeader;
    m_InsClauseHeader = header;
    m_InsHeaderLen = headerLength;
    if (prepare) {
        delete[] m_PrepareClause;
        m_PrepareClause = prepare;
        m_PrepareLen = prepareLength;
    }
}

void VQDataExporter::MarkSpatialColumns()
{
    if (m_SourceVersion.dbmsType != VQDB_DB_ORA)
        return;
    CLogWrapper::WriteTrace("\nEntered MarkSpatialColumns");
    const auto& geometry = m_OdbcManager->geometryColumns();
    const bool oracleTarget = m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_ORA;
    for (unsigned long long i = 0; i < m_LastNotSkippedCol; ++i) {
        RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(i));
        if (column->excluded)
            continue;
        if (std::find(geometry.begin(), geometry.end(), GetColumnDescOrder(static_cast<unsigned long>(i))) ==
            geometry.end())
            continue;
        if (!oracleTarget)
            column->sqlType = 12;
        if (m_LastNotSkippedCol == i + 7)
            m_LastNotSkippedCol = i + 1;
        column->typeExtension = 5;
        std::string name = column->GetColName();
        name = name.substr(0, name.find('.'));
        if (m_OdbcManager->GeometryTypeCheckBuild(TableName(), name) != 0) {
            CLogWrapper::WriteTrace("GeometryTypeCheckBuild - Error");
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", m_OdbcManager->GetErrorMessage().c_str());
            return;
        }
        std::uint64_t type = 0;
        if (m_OdbcManager->GeometryTypeCheckGet(type) != 0) {
            CLogWrapper::WriteTrace("GeometryTypeCheckGet - Error");
            CLogWrapper::WriteLogF(TRACE_ERROR, __FILE__, __LINE__, 0, "%s", m_OdbcManager->GetErrorMessage().c_str());
            return;
        }
        m_OraSpatialType = type;
        const std::string text = std::to_string(static_cast<unsigned>(type));
        if (column->columnInfo) {
            CVQDBOptionWrapper::SetParam(column->columnInfo, "geometry_type", Vqe::U8CString(text));
            column->columnInfo->Set_XMLAttributes_attrib("geometry_type", text.c_str());
        }
        CLogWrapper::WriteTrace(("GeometryType - " + text + "\n").c_str());
        for (unsigned long j = 1; j <= 6; ++j)
            if (RSColumnDesc* companion = GetColumnDesc(static_cast<unsigned long>(i + j)))
                companion->excluded = true;
    }
    for (unsigned long long i = 0; i < m_LastNotSkippedCol; ++i) {
        RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(i));
        if (column->excluded || !column->columnInfo)
            continue;
        std::shared_ptr<IVQDBDataTypeInfo> type;
        column->columnInfo->get_DataType(type);
        long code = -1;
        if (type && type->get_DataType(&code) == 0 && code == 54)
            column->typeExtension = 7;
    }
    CLogWrapper::WriteTrace("\nLeave MarkSpatialColumns - OK");
}

void VQDataExporter::MarkColumnByPrimaryKey()
{
    Vqe::U8CString name;
    if (!m_Owner || !m_Owner->GetColumWithPrimaryKey(m_CurrentTable, name))
        return;
    for (unsigned long long i = 0; i < m_LastNotSkippedCol; ++i) {
        RSColumnDesc* column = GetColumnDesc(static_cast<unsigned long>(i));
        if (!column->excluded && name == column->GetColName())
            column->primaryKey = true;
    }
}

std::shared_ptr<IVQDBColumnInfo> VQDataExporter::GetIdentityColumn() const
{
    if (!m_Morvane || !m_Morvane->GetConvertIdentityColumns() || !m_OdbcManager)
        return {};
    for (std::size_t i = 0; i < m_OdbcManager->GetColumnCount(); ++i) {
        RSColumnDesc* column = m_OdbcManager->GetColumnDesc(i);
        if (!column->columnInfo)
            continue;
        bool identity = false;
        CVQDBOptionWrapper::GetStrParam(column->columnInfo, "IsIdentity", identity);
        CLogWrapper::WriteTraceF("(GetIdentityColumn) GetStrParam isIdentity value: %d", identity ? 1 : 0);
        if (identity)
            return column->columnInfo;
    }
    return {};
}

void VQDataExporter::DefineOutputFile(char* path, std::size_t size)
{
    if (!path || size == 0)
        return;
    Vqe::U8CString full;
    const char* defined = m_Morvane->GetOutTextFileName();
    if (m_Morvane->GetOutTextFileNameDefined() && defined && *defined)
        full = Vqe::CreatePath(m_Morvane->GetDir() ? m_Morvane->GetDir() : "", defined, false);
    else
        full = Vqe::CreatePath(m_Morvane->GetDir() ? m_Morvane->GetDir() : "",
                               m_Morvane->GetOutFilesName() ? m_Morvane->GetOutFilesName() : "", false) +
               ".txt";
    if (full.GetLengthBytes() + 1 > size) {
        // A cut path would name another file.
        path[0] = '\0';
        return;
    }
    std::memcpy(path, full.c_str(), full.GetLengthBytes() + 1);
}

void VQDataExporter::ResolveOutFormat()
{
    if (m_Morvane->GetOutFormat() != 3)
        return;
    if (m_Morvane->GetOutTargetDB().dbmsType == VQDB_DB_ORA && m_OraLongVarchar)
        m_Morvane->SetOutFormat(static_cast<KRV_OUT>(1));
    else
        m_Morvane->SetOutFormat(static_cast<KRV_OUT>(0));
}
