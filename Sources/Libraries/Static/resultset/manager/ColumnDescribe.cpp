// Column description: one descriptor per result column, with the per-DBMS
// corrections of what drivers report wrongly or incompletely, the link to
// the model's columns, and the Informix and Oracle catalogue refreshes.
#include "manager/ODBCManager.h"
#include "manager/SqliteSource.h"

#include "access/CVQDBOptionWrapper.h"
#include "database/DatabaseInfoHelper.h"
#include "dbms/NameSplitting.h"
#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/DataTypeInfo.h"
#include "runtime/errors/MorvaneError.h"
#include "runtime/logging/LogWrapper.h"
#include "session/DatabaseApi.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using W = CVQDBOptionWrapper;

// Folds byte by byte. The cast to unsigned char matters because toupper has undefined behaviour on
// a negative value, which a plain char above 127 can be.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool EqualNoCase(const std::string& a, const char* b) { return Upper(a) == Upper(b); }

bool IsPgFamily(std::int64_t t) { return t == 8 || t == 39 || t == 10 || t == 9; }
bool IsDb2Like(std::int64_t t) { return t == 0 || t == 11 || t == 37; }

std::string ColumnName(IVQDBColumnInfo& column)
{
    // Two calls: the first passes no buffer and asks for the length, the second fills a buffer one
    // byte longer for the terminator. The resize then drops that byte: for "ID" the length is 2,
    // the buffer 3 and the result 2 characters. The min keeps a longer length from the second call
    // from growing the string.
    unsigned long length = 0;
    column.get_ColumnName(nullptr, 0, &length);
    std::string name(length + 1, '\0');
    column.get_ColumnName(name.data(), length + 1, &length);
    name.resize(std::min<std::size_t>(length, name.size()));
    return name;
}

// What TypeOf could learn of a model column's data type. The defaults mean "not known": -1 for
// length and size, and hasOdbcType tells a real type code 0 from a missing one. Test present or
// hasOdbcType before relying on the rest.
struct ModelType {
    bool present = false;
    // Comes from the type interface's get_Length, while size below comes from CDataTypeInfo when
    // it marks its size as known. One can therefore be set while the other is still -1; the array
    // elements use this one, the size corrections the other.
    long length = -1;
    long odbcType = 0;
    bool hasOdbcType = false;
    long size = -1;  // the model's length as stored, valid or not for the type
    std::string name;
};

// Takes a null column too and answers present == false for it, as for a column without a data
// type, so callers need no check of their own.
ModelType TypeOf(const std::shared_ptr<IVQDBColumnInfo>& column)
{
    ModelType out;
    if (!column)
        return out;
    std::shared_ptr<IVQDBDataTypeInfo> type;
    if (column->get_DataTypeInfo(type) != 0 || !type)
        return out;
    out.present = true;
    long length = -1;
    if (type->get_Length(&length) == 0)
        out.length = length;
    // The ODBC type code is only on the model's own data-type class; a
    // data type of another class gives none.
    if (auto own = std::dynamic_pointer_cast<CDataTypeInfo>(type)) {
        out.hasOdbcType = true;
        out.odbcType = own->m_OdbcType;
        if (own->m_SizeKnown)
            out.size = own->m_Size;
    }
    out.name = type->get_TypeName().str();
    return out;
}

// A PostgreSQL varchar or bpchar declared without a length holds values of
// any length, as text does, while its driver describes it as a short text
// (255 characters): it is read in pieces as text is, or a value longer than
// the bound buffer would fail its row (a bpchar's its whole table, on the
// COPY road). The catalogue gives such a column no length.
bool UnboundedPgVarchar(const ModelType& type)
{
    // A size of -1 also results when the data type is not a CDataTypeInfo, so such a type with one
    // of these names counts as unbounded as well.
    return type.present && type.size < 0 &&
           (EqualNoCase(type.name, "VARCHAR") || EqualNoCase(type.name, "CHARACTER VARYING") ||
            EqualNoCase(type.name, "BPCHAR"));
}

// D is an element name of N: N, then "_" or "@", then digits, nothing else,
// and the text before the last "_" (or else the last "@") is N. Compared as
// text, so a name holding pattern characters matches only itself.
bool IsElementName(const std::string& d, const std::string& n)
{
    // At least one digit must follow the separator. For N = "TAGS", "TAGS_3" has 6 characters and
    // passes the test against 5, while "TAGS_" has 5 and is refused here.
    if (d.size() <= n.size() + 1 || d.compare(0, n.size(), n) != 0)
        return false;
    const char sep = d[n.size()];
    if (sep != '_' && sep != '@')
        return false;
    for (std::size_t i = n.size() + 1; i < d.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(d[i])))
            return false;
    // Only digits follow the separator by now, so the last "_" is the separator itself or lies
    // inside N. For N = "A_B" and D = "A_B@2" it is found at 1, not 3, and the "@" test below
    // decides.
    const std::size_t underscore = d.rfind('_');
    if (underscore != std::string::npos && d.compare(0, underscore, n) == 0 && underscore == n.size())
        return true;
    const std::size_t at = d.rfind('@');
    return at != std::string::npos && at == n.size() && d.compare(0, at, n) == 0;
}

} // namespace

// Makes a model column through the session and gives it a name; it is used where the table's model
// has no column for a descriptor. It never returns null: without a session, or when the new object
// is no column, it throws a string literal, which a handler for std::exception does not catch.
std::shared_ptr<IVQDBColumnInfo> CODBCManager::NewModelColumn(const char* name)
{
    std::shared_ptr<IVQDBObjectInfo> object;
    if (m_session) {
        const auto guard = GuardSession();
        m_session->create_new_object(object, 17);
    }
    auto column = std::dynamic_pointer_cast<IVQDBColumnInfo>(object);
    if (!column)
        throw "DatabaseSession::create_new_object - error";
    W::SetParam<Vqe::U8CString>(column, "ColumnName", Vqe::U8CString(name));
    return column;
}

// Describes the result set of m_statement, which must already have one or a table with a
// COLUMN_COUNT option. The steps build on each other: driver description, link to the model,
// identity and type name, Informix catalogue, corrections per DBMS, Oracle types. The target comes
// in twice, as targetDbms and as m_target.dbmsType (stored below); the rules test one or the
// other, so the two must not be merged.
short CODBCManager::CreateColumnDesc(std::shared_ptr<IVQDBTableInfo> table, int targetDbms, const Vqe::U8CString& tableName)
{
    CDatabaseApi* api = Api();
    // Cleared before the first check that can fail, so no descriptor of an earlier result set
    // outlives a failed call.
    m_columns.clear();
    // A slices plan holds for the table it was made for only.
    if (table != m_slicesTable) {
        EndSlices();
        m_slices = SlicePlan{};
        m_slicesTable.reset();
    }
    if (!api)
        return -1;
    const DB_VERSION_INFO source = Source();
    const std::int64_t src = source.dbmsType;
    const std::int64_t stored = m_target.dbmsType;

    SQLSMALLINT count = 0;
    short rc = api->SQLNumResultCols(m_statement, &count);
    // Any code but SQL_SUCCESS ends the description, SQL_SUCCESS_WITH_INFO included; the describe
    // loop below is as strict.
    if (rc != SQL_SUCCESS) {
        SetErrorMessage(SQL_HANDLE_STMT, m_statement);
        return rc;
    }
    // A driver may report no columns here. The table's COLUMN_COUNT option then gives the number:
    // "12" makes 12 descriptors, while an empty or non-numeric text becomes 0 in atoi and ends in
    // -1.
    if (count == 0) {
        SetErrorMessage("There are no columns in the result set");
        Vqe::U8CString text;
        if (table)
            W::GetParam(table, "COLUMN_COUNT", text);
        CLogWrapper::WriteTraceF("\nCOLUMN_COUNT = %s", text.c_str());
        count = static_cast<SQLSMALLINT>(std::atoi(text.c_str()));
        if (count <= 0) {
            SetErrorMessage("There are no columns in the result set and in COLUMN_COUNT option");
            return -1;
        }
    }
    // ODBC counts result columns from 1, so the descriptor at index i has column number i + 1. The
    // positional links to the model below rest on this.
    for (SQLSMALLINT i = 1; i <= count; ++i)
        m_columns.emplace_back(static_cast<unsigned short>(i));

    for (RSColumnDesc& c : m_columns) {
        Vqe::U8CString name;
        // 2 is ODBC's SQL_NULLABLE_UNKNOWN, so a driver that leaves the value untouched does not
        // make the column look NOT NULL.
        SQLSMALLINT type = 0, digits = 0, nullable = 2;
        SQLULEN size = 0;
        // An exception out of the driver call becomes an error text and -1 here instead of leaving
        // the method. The descriptors from this column on are then still undescribed.
        try {
            rc = api->SQLDescribeColW(m_statement, c.columnNumber, name, &type, &size, &digits, &nullable);
        } catch (...) {
            CLogWrapper::WriteTraceF("\n%s: %s", __func__, Vqe::CurrentExceptionText().c_str());
            SetErrorMessageF("ODBC driver function SQLDescribeColW throw exception for column %d", c.columnNumber);
            return -1;
        }
        if (rc != SQL_SUCCESS) {
            SetErrorMessage(SQL_HANDLE_STMT, m_statement);
            // The driver's own diagnostic has precedence; the general text is set when the driver
            // left none.
            if (m_lastError.IsEmpty())
                SetErrorMessageF("ODBC driver does not return information for column %d", c.columnNumber);
            return rc;
        }
        c.SetColName(name.str());
        c.sqlType = type;
        c.columnSize = size;
        c.decimalDigits = digits;
        c.nullable = nullable;
    }

    // Without a table the model is empty, the loop below does nothing, and each descriptor gets a
    // new model column in the attribute loop.
    const std::vector<std::shared_ptr<IVQDBColumnInfo> > model =
        table ? CDatabaseInfoHelper::GetTableCachedColumnVector(table) : std::vector<std::shared_ptr<IVQDBColumnInfo> >();
    for (std::size_t i = 0; i < model.size(); ++i) {
        if (!model[i])
            continue;
        // Names are matched first. A model column that no descriptor matches passes its name on by
        // position: the descriptor at the same index gets a new model column with that name, not
        // the table's own object.
        if (!BindColumnInfoToColumnDesc(model[i]) && i < m_columns.size())
            m_columns[i].columnInfo = NewModelColumn(ColumnName(*model[i]).c_str());
        // This flag goes by index, not by the name match above, so it counts on the model listing
        // its columns in the order of the result set.
        if (src == VQDB_DB_ORA && stored == VQDB_DB_POSTGRESQL && i < m_columns.size()) {
            unsigned long length = 0;
            char text[16] = {};
            model[i]->get_Virtual(text, sizeof text, &length);
            if (EqualNoCase(text, "YES"))
                m_columns[i].setFlag(RSColumnDesc::kVirtualColumn);
        }
    }

    const bool sqlite = IsSqliteSource(m_session, src);
    // A custom SELECT's columns are its own, not the table's: they are read
    // as the driver describes them.
    Vqe::U8CString customSelect;
    if (sqlite && table)
        W::GetParam(table, "SelectClause", customSelect);
    const bool sqliteTable = sqlite && customSelect.IsEmpty();
    for (RSColumnDesc& c : m_columns) {
        // From here on each descriptor has a model column, which the option writes below depend
        // on.
        if (!c.columnInfo)
            c.columnInfo = NewModelColumn(c.GetColName());
        SQLLEN number = 0;
        rc = api->SQLColAttribute(m_statement, c.columnNumber, SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &number);
        CLogWrapper::WriteTraceF("CreateColumnDesc SQLColAttribute isIdentity value: %d\n", static_cast<int>(number));
        if (rc != SQL_SUCCESS)
            CLogWrapper::WriteTrace("CreateColumnDesc SQLColAttribute SQL_DESC_AUTO_UNIQUE_VALUE FAILED\n");
        else {
            CLogWrapper::WriteTrace("CreateColumnDesc SQLColAttribute SQL_DESC_AUTO_UNIQUE_VALUE succeeded\n");
            // The driver's answer is taken first; the row id alias test below leaves out a column
            // already marked here, so the current maximum is not looked up twice.
            if (number == 1) {
                W::SetParam<Vqe::U8CString>(c.columnInfo, "IsIdentity", Vqe::U8CString("1"));
                ColumnIdentityGetCurrMax(tableName, c.columnInfo);
            }
        }
        // SQLite numbers a row id alias itself, and its driver calls it
        // auto-unique only with AUTOINCREMENT: the target's identity takes
        // over, going on after the largest row id or the counter, whichever
        // is further on.
        std::string counter;
        // Tests sqlite rather than sqliteTable, so the alias is looked for under a custom SELECT
        // as well. For other sources the call is not made and counter stays empty.
        const bool alias = sqlite && SqliteRowidAlias(tableName, c.GetColName(), counter);
        if (alias && number != 1) {
            W::SetParam<Vqe::U8CString>(c.columnInfo, "IsIdentity", Vqe::U8CString("1"));
            ColumnIdentityGetCurrMax(tableName, c.columnInfo);
        }
        // Applies to each alias that has a counter, also when the driver itself reported the
        // column as auto-unique.
        if (alias && !counter.empty())
            W::SetParam<Vqe::U8CString>(c.columnInfo, "IdentityStart", Vqe::U8CString(counter));
        Vqe::U8CString typeName;
        // A failure here is logged and does not stop the description: the descriptor keeps the
        // type name it had, and the corrections below may still give it the model's.
        rc = api->SQLColAttributeW(m_statement, c.columnNumber, SQL_DESC_TYPE_NAME, typeName, &number);
        if (rc == SQL_SUCCESS) {
            c.SetTypeName(typeName.str());
            CLogWrapper::WriteTraceF("CreateColumnDesc SQLColAttributeW SQL_DESC_TYPE_NAME succeeded, type %s.\n",
                                     typeName.c_str());
        } else {
            CLogWrapper::WriteTrace("CreateColumnDesc SQLColAttributeW SQL_DESC_TYPE_NAME FAILED\n");
            extract_error(api, m_statement, SQL_HANDLE_STMT);
        }
        Vqe::U8CString optionType;
        W::GetParam(c.columnInfo, "TypeName", optionType);
        // A type name already in the model stays. The driver's name just fills an empty option.
        if (optionType.IsEmpty())
            W::SetParam<Vqe::U8CString>(c.columnInfo, "TypeName", Vqe::U8CString(c.GetTypeName()));
        const std::string upperType = Upper(c.GetTypeName());
        // Marks character columns that hold bytes. The correction loop turns them into SQL_CHAR
        // and leaves them out of the general size limit, so they are usually bound like short
        // text.
        if (IsDb2Like(src) && upperType.find("FOR BIT DATA") != std::string::npos && stored != VQDB_DB_MSSQL) {
            c.forBitData = true;
            CLogWrapper::WriteTraceF("CreateColumnDesc(for bit data) %s, %s.\n", c.GetColName(), upperType.c_str());
        }
        // Reset so that a failed call gives 0 and not the previous attribute's value. The option
        // written below keeps the driver's display size, while the descriptor's own is computed
        // anew in the correction loop. For a source other than Informix, the code this call
        // returns for the last column is also what the method returns.
        number = 0;
        rc = api->SQLColAttribute(m_statement, c.columnNumber, SQL_DESC_DISPLAY_SIZE, nullptr, 0, nullptr, &number);
        c.displaySize = number;
        W::SetParam<long>(c.columnInfo, "DisplaySize", static_cast<long>(c.displaySize));
        // The scale the driver describes: the only one a query's own
        // column has, which its target DDL needs to keep its decimals.
        W::SetParam<long>(c.columnInfo, "DecimalDigits", static_cast<long>(c.decimalDigits));
    }
    if (m_columns.empty())
        rc = 0;

    // Has to come before the corrections, since it replaces type names and enlarges sizes that
    // they test. An error here does not skip them; it comes back as the method's result.
    if (!tableName.IsEmpty() && src == VQDB_DB_INFORMIX)
        rc = SetColumnsInfo(tableName);

    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        RSColumnDesc& c = m_columns[i];
        const ModelType mt = TypeOf(c.columnInfo);
        // C1
        if (src == 88 && (c.sqlType == SQL_CHAR || c.sqlType == SQL_VARCHAR) && mt.present &&
            mt.size > static_cast<long>(c.columnSize)) {
            // Sizes only grow: 10 from the driver and 40 in the model give 40, while 40 and 10
            // stay at 40. An unknown model size of -1 changes nothing.
            c.columnSize = static_cast<std::uint64_t>(mt.size);
            c.displaySize = mt.size;
        }
        // C2, C3
        if (src == VQDB_DB_INFORMIX) {
            // The Informix rules further down compare whole type names, so "LVARCHAR" followed by
            // blanks would miss them.
            std::string t = c.GetTypeName();
            while (!t.empty() && t.back() == ' ')
                t.pop_back();
            c.SetTypeName(t);
            if (c.columnInfo) {
                int extension = -1;
                W::GetParam<int>(c.columnInfo, "TypeExtension", extension);
                // The continue skips everything below, so such a column is not flagged longData
                // and enters none of the LOB counts. The branch for types -102 and -103 further
                // down writes this same option value to the model column.
                if (extension == 50) {
                    c.lobKind = 2;
                    c.typeExtension = 50;
                    c.columnSize = 65500;
                    c.displaySize = 65500;
                    CLogWrapper::WriteTrace("Detect INFORMIX BLOB (will be used LOTOFILE)");
                    continue;
                }
            }
        }
        // C4, C5
        if ((src == VQDB_DB_MySQL || src == 42) && mt.present) {
            // For these sources the model's type code and name replace the driver's, whereas the
            // size is replaced only by a larger one.
            if (mt.hasOdbcType)
                c.sqlType = static_cast<short>(mt.odbcType);
            if (!mt.name.empty())
                c.SetTypeName(mt.name);
            if (mt.size > static_cast<long>(c.columnSize))
                c.columnSize = static_cast<std::uint64_t>(mt.size);
        }
        // Just the name is taken over. The TEXT test for long data below reads it, so it must be
        // set by then.
        if (IsPgFamily(src) && mt.present && !mt.name.empty())
            c.SetTypeName(mt.name);
        // A date or time stamp the export query reads as its text
        // (::varchar): the checks of its values, and the target's reading of
        // them, go by its own type.
        if (src == VQDB_DB_POSTGRESQL && mt.present && mt.hasOdbcType &&
            (mt.odbcType == SQL_DATE || mt.odbcType == SQL_TIMESTAMP || mt.odbcType == SQL_TYPE_DATE ||
             mt.odbcType == SQL_TYPE_TIMESTAMP)) {
            // The flag is set for each such column, but the type code changes only where the
            // driver described text. A timestamp read as SQL_VARCHAR thus becomes
            // SQL_TYPE_TIMESTAMP and falls under the timestamp widths below.
            c.setFlag(RSColumnDesc::kPgStampText);
            const bool date = mt.odbcType == SQL_DATE || mt.odbcType == SQL_TYPE_DATE;
            if (c.sqlType == SQL_VARCHAR || c.sqlType == SQL_WVARCHAR || c.sqlType == SQL_CHAR ||
                c.sqlType == SQL_WCHAR)
                c.sqlType = date ? SQL_TYPE_DATE : SQL_TYPE_TIMESTAMP;
        }
        // A SQLite column's values are read as text or as bytes as its
        // table's reader chose from the declared type, which also gave the
        // target's type: the driver describes a query's column by other
        // words (BLOB SUB_TYPE TEXT as binary, a column of no type by its
        // first row's value).
        auto bytesCode = [](long t) { return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY; };
        auto textCode = [](long t) {
            return t == SQL_CHAR || t == SQL_VARCHAR || t == SQL_LONGVARCHAR || t == SQL_WCHAR || t == SQL_WVARCHAR ||
                   t == SQL_WLONGVARCHAR;
        };
        // Stays Plain for a custom SELECT, for other sources and for a column without a known
        // model type, so the SQLite branches on read below do not touch those.
        const SqliteRead read =
            sqliteTable && mt.present && mt.hasOdbcType ? SqliteReadOf(mt.odbcType, mt.name) : SqliteRead::Plain;
        // A date or time column is selected by an expression (SqliteItem),
        // which the driver describes by its first value: its values are
        // judged as the declared type's.
        if (sqliteTable && mt.present && mt.hasOdbcType &&
            ((bytesCode(mt.odbcType) && !bytesCode(c.sqlType)) ||
             ((read == SqliteRead::Text || read == SqliteRead::Number) && bytesCode(c.sqlType)) ||
             read == SqliteRead::DateTime)) {
            // Three cases arrive here: declared as bytes but described otherwise, declared as text
            // or number but described as bytes, and any date or time column. A column declared
            // BLOB whose first value is text therefore goes back to its binary code and is treated
            // as bytes below.
            c.sqlType = static_cast<short>(mt.odbcType);
            if (mt.size > static_cast<long>(c.columnSize))
                c.columnSize = static_cast<std::uint64_t>(mt.size);
        }
        // The kind of the column's target type, from its declared type (the
        // driver describes a DECIMAL(10,2) as text, a MONEYISH too): each
        // value of a number column must be such a number.
        if (sqliteTable && mt.present && mt.hasOdbcType) {
            const long t = mt.odbcType;
            // A BOOLEAN holds integers too (its TRUE is 1): a text there is
            // no value of either target's boolean.
            if (read == SqliteRead::Plain &&
                (t == SQL_INTEGER || t == SQL_SMALLINT || t == SQL_BIGINT || t == SQL_TINYINT || t == SQL_BIT))
                c.setFlag(RSColumnDesc::kSqliteInteger);
            else if (read == SqliteRead::Number)
                c.setFlag(RSColumnDesc::kSqliteNumber);
        }
        // Every value but a real is selected as SqliteTextItem selects it,
        // a real as its pair.
        if (read == SqliteRead::Text || read == SqliteRead::Number || read == SqliteRead::DateTime) {
            c.setFlag(RSColumnDesc::kSqliteTextBytes);
            c.setFlag(RSColumnDesc::kSqliteRealPairs);
        }
        // Tests the type code after the correction above, so a column just set back to a text type
        // is flagged too.
        if (sqliteTable && textCode(c.sqlType))
            c.setFlag(RSColumnDesc::kSqliteTextBytes);
        // A column of bytes, as the table's reader selects it for the
        // target (SqliteBytesItem).
        if (sqliteTable && mt.present && mt.hasOdbcType && bytesCode(mt.odbcType) && SqliteBytesReals(targetDbms))
            c.setFlag(RSColumnDesc::kSqliteBytesReals);
        // C6
        const std::uint64_t threshold =
            (IsDb2Like(src) && (c.sqlType == -98 || c.sqlType == -99) && stored == VQDB_DB_MSSQL) ? 1048577 : 65500;
        // Must come after the threshold, which tests the driver's type code, and before the long
        // data rules, which should see SQL_CHAR.
        if (c.forBitData) {
            c.sqlType = SQL_CHAR;
            CLogWrapper::WriteTraceF("CreateColumnDesc(for bit data) data type %d.\n", 1);
        }
        // The size limit is inclusive: 65500 is long, 65499 is not yet. For types -98 and -99 from
        // a DB2-like source with SQL Server stored as target it is 1048577, so a size of exactly
        // 1048576 stays below it.
        bool isLong = !c.forBitData && c.columnSize >= threshold;
        // Second chance by type and DBMS. Columns marked forBitData come through here as well and
        // can still become long: from source 0 to an Oracle target, one of 4000 bytes is now
        // SQL_CHAR, exceeds 3999 and is treated as a byte LOB below.
        if (!isLong) {
            const short t = c.sqlType;
            const std::uint64_t s = c.columnSize;
            const int a = targetDbms;
            const std::string tn = Upper(c.GetTypeName());
            // SQL Server's driver reports size 0 for a (max) column, so s == 0 there means no
            // limit, not no content. The Oracle limits are exclusive: SQL_WVARCHAR of 2000 is
            // bound as usual, 2001 is long.
            isLong = ((src == 0 || src == 11) && stored != VQDB_DB_MSSQL && (t == -98 || t == -99)) ||
                     (src == VQDB_DB_INFORMIX && (t == -102 || t == -103)) ||
                     (src == VQDB_DB_MSSQL && (t == SQL_VARCHAR || t == SQL_WVARCHAR) && s == 0) ||
                     (a == VQDB_DB_ORA && (t == SQL_LONGVARCHAR || t == SQL_WLONGVARCHAR) && s > 4000) ||
                     (a == VQDB_DB_ORA && t == SQL_WVARCHAR && s > 2000) ||
                     (src == 0 && a == VQDB_DB_ORA && (t == SQL_CHAR || t == SQL_VARCHAR) && s > 3999) ||
                     (t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY) ||
                     (src == VQDB_DB_MSSQL && (a == 0 || a == 8 || a == 37) && (t == SQL_VARCHAR || t == -152) && s == 0) ||
                     (src == VQDB_DB_MSSQL && (a == 1 || a == 5 || a == 130) && t == -152 && s == 0) ||
                     (src == VQDB_DB_MSSQL && t == -151 && s == 0) ||
                     (src == VQDB_DB_POSTGRESQL && tn == "TEXT" && s > 4000) ||
                     (IsPgFamily(src) && UnboundedPgVarchar(mt)) ||
                     // SQLite keeps a text of any length in any column and
                     // its driver gives it raw only when read in pieces: a
                     // BOOLEAN, a TIME or an INTEGER holding a long text
                     // would not fit the buffer its type's size gives.
                     sqliteTable;
        }
        if (isLong) {
            // C7
            c.longData = true;
            CLogWrapper::WriteTraceF("CreateColumnDesc column %s longData.\n", c.GetColName());
            // Counted in column order, since a short column found while the count is above 0 sets
            // m_getDataRequired. With ID, NOTE (long) and CODE, ID changes nothing and CODE sets
            // it. By default ODBC lets SQLGetData read only columns after the last bound one, so a
            // long column cannot be followed by a bound one.
            ++m_longDataCount;
            bool spatial = false;
            // The type is taken from the model column at the same index. GEOMETRY keeps a byte
            // column out of both lobKind and the byte count; GEOGRAPHY gets its extension and is
            // still counted as a byte LOB.
            if (src == VQDB_DB_MSSQL && stored == VQDB_DB_POSTGRESQL && i < model.size()) {
                const ModelType m = TypeOf(model[i]);
                if (m.present && EqualNoCase(m.name, "GEOMETRY"))
                    spatial = true;
                if (m.present && EqualNoCase(m.name, "GEOGRAPHY"))
                    c.typeExtension = 60;
            }
            const bool bytes = (IsDb2Like(src) && c.sqlType == -98) || (src == 0 && c.forBitData) ||
                               c.sqlType == SQL_BINARY || c.sqlType == SQL_VARBINARY || c.sqlType == SQL_LONGVARBINARY;
            // Each long column ends in one of three groups: bytes, the Informix types -102 and
            // -103, or text for all the rest. The Informix group counts as byte LOBs but is
            // recognised by its type extension, as lobKind is not set here.
            if (bytes) {
                if (!spatial) {
                    c.lobKind = 2;
                    ++m_byteLobCount;
                }
            } else if (src == VQDB_DB_INFORMIX && (c.sqlType == -102 || c.sqlType == -103)) {
                c.typeExtension = 50;
                W::SetParam<int>(c.columnInfo, "TypeExtension", 50);
                ++m_byteLobCount;
                m_getDataRequired = true;
            } else
                ++m_textLobCount;
        } else if (m_longDataCount > 0)
            m_getDataRequired = true;  // C8
        // C9
        const short t = c.sqlType;
        // Replaces the driver's display size. The extra 1 is for the sign: SQL_INTEGER has size
        // 10, and -2147483648 takes 11 characters. The adjustments below build on this value, and
        // later ones override earlier ones, so their order counts.
        c.displaySize = static_cast<std::int64_t>(c.columnSize) +
                        ((t == SQL_TINYINT || t == SQL_BIGINT || t == SQL_INTEGER || t == SQL_SMALLINT) ? 1 : 0);
        // A GUID is 16 bytes in binary form, against 36 characters as text.
        if (src == VQDB_DB_MSSQL && (stored == VQDB_DB_MySQL || stored == 130) && t == SQL_GUID)
            c.columnSize = 16, c.displaySize = 16;
        // An Oracle NUMBER declared without precision arrives with size 0, which would leave no
        // room for its digits. 38 is Oracle's largest precision.
        if (src == VQDB_DB_ORA && (t == SQL_DECIMAL || t == SQL_NUMERIC) && c.columnSize == 0)
            c.columnSize = 38, c.displaySize = 38;
        // Two more characters for sign and decimal point, one less when there is no scale:
        // DECIMAL(10,2) needs 12, as in -12345678.90, and DECIMAL(10,0) needs 11. DB2-like sources
        // keep both at scale 0. The Oracle NUMBER set to 38 above ends at 39.
        if (t == SQL_NUMERIC || t == SQL_DECIMAL) {
            c.displaySize += 2;
            if (c.decimalDigits == 0 && !IsDb2Like(src))
                c.displaySize -= 1;
        } else if (t == SQL_FLOAT || t == SQL_REAL || t == SQL_DOUBLE)
            c.displaySize += 10;
        // A long column gets this flat width whatever its size; otherwise a LOB's column size
        // would pass into the display size.
        if (c.longData)
            c.displaySize = 512;
        // 23 characters hold a timestamp with milliseconds, 2024-01-31 10:20:30.123. The next test
        // can raise this to 26, enough for microseconds, so a SQL Server column of size 19 going
        // to target 0 first gets 23 and then 26.
        if (src == VQDB_DB_MSSQL && (t == SQL_TIMESTAMP || t == SQL_TYPE_TIMESTAMP) && c.columnSize < 23)
            c.displaySize = 23;
        if ((t == SQL_TIMESTAMP || t == SQL_TYPE_TIMESTAMP) && c.columnSize < 26 &&
            (src == 4 || targetDbms == 0 || targetDbms == 11 || targetDbms == 37))
            c.displaySize = 26;
        // C10
        const std::string tn = Upper(c.GetTypeName());
        if (src == VQDB_DB_INFORMIX) {
            if (tn == "LVARCHAR")
                c.columnSize = 2048;
            // Informix gives scale 255 to a DECIMAL without a fixed scale, so it is no count of
            // digits. A size of 16 got 18 above, as its scale was not 0, and ends here at 26 with
            // scale 0.
            if (tn == "DECIMAL" && c.decimalDigits == 255)
                c.displaySize += 8, c.decimalDigits = 0;
            if (tn == "DATETIME YEAR TO MONTH")
                c.sqlType = SQL_TYPE_DATE;
            if (tn == "DATETIME HOUR TO MINUTE")
                c.sqlType = SQL_TYPE_TIME;
            // A lower bound, not a set width: a DATETIME that is already wider keeps its display
            // size.
            if (tn.find("DATETIME") != std::string::npos)
                c.displaySize = std::max<std::int64_t>(c.displaySize, 25);
        } else if (src == 6 && tn == "TIMESTAMP") {
            c.columnSize += 8;
            c.displaySize += 8;
        } else if (src == 0 && source.dbmsSubType == 1 && tn == "LONG VARCHAR" && c.columnSize <= 32672)
            c.SetTypeName(std::string("VARCHAR"));
        else if (src == 0 && source.dbmsSubType == 2) {
            // Only the brackets go, not what stands between them: "CHAR ()" becomes "CHAR ". The
            // tn above was taken before this change.
            std::string n = c.GetTypeName();
            n.erase(std::remove(n.begin(), n.end(), '('), n.end());
            n.erase(std::remove(n.begin(), n.end(), ')'), n.end());
            c.SetTypeName(n);
        } else if (src == kVQDBUnknownDatabaseType) {
            if (tn == "DATE")
                c.displaySize = std::max<std::int64_t>(c.displaySize, 25);
            if (c.sqlType == SQL_TIMESTAMP || c.sqlType == SQL_TYPE_TIMESTAMP)
                c.displaySize = std::max<std::int64_t>(c.displaySize, 30);
        }
    }
    // Comes last because it needs the final count of long columns. Its result is not passed on, so
    // a failed catalogue query does not fail the description.
    SetAdditionalColumnInfo(table);
    return rc;
}

// Links one model column to the descriptor of the same name, or to the run of descriptors that
// hold its array elements. Names are compared with case. False means no descriptor matched, and
// the caller then falls back on position.
bool CODBCManager::BindColumnInfoToColumnDesc(std::shared_ptr<IVQDBColumnInfo> column)
{
    if (!column)
        return false;
    const std::string n = ColumnName(*column);
    long extent = 0;
    column->get_ArrayExtent(&extent);
    const ModelType mt = TypeOf(column);
    const long l = mt.present ? mt.length : -1;
    const bool openLink = m_session && m_session->GetDriverDescription() &&
                          std::strstr(m_session->GetDriverDescription(), "OpenLink") != nullptr;
    // A spatial column can be selected through its attribute: "SHAPE.SDO_GTYPE" is compared as
    // "SHAPE" and so finds its model column.
    auto nameOf = [](const RSColumnDesc& c) {
        std::string d = c.GetColName();
        const std::size_t cut = d.find(".SDO_GTYPE");
        if (cut != std::string::npos)
            d.erase(cut);
        return d;
    };
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const std::string d = nameOf(m_columns[i]);
        if (extent != 0 && IsElementName(d, n)) {
            m_columns[i].firstArrayElement = true;
            std::size_t last = i;
            // Moves the outer index along the run and stops after extent elements, at the first
            // other name or at the end. With extent 3 and TAGS_1 to TAGS_3, the indexes become 1,
            // 2, 3, counted by position and not read from the digits.
            for (long j = 1; j <= extent && i < m_columns.size(); ++j, ++i) {
                RSColumnDesc& e = m_columns[i];
                std::string en = nameOf(e);
                if (!IsElementName(en, n))
                    break;
                const std::size_t at = en.find('@');
                // With this driver an element named "TAGS@2" is renamed "TAGS_2" and takes the
                // model's length, if there is one. Under other drivers both stay as described.
                if (openLink && at != std::string::npos) {
                    if (l != -1 && static_cast<long>(e.columnSize) != l)
                        e.columnSize = static_cast<std::uint64_t>(l);
                    if (at + 1 < en.size()) {
                        en[at] = '_';
                        e.SetColName(en);
                    }
                    CLogWrapper::WriteTraceF("CreateColumnDesc new extent column name=%s, type=%d, size=%d, nullable=%d.\n",
                                             e.GetColName(), e.sqlType, static_cast<int>(e.columnSize), e.nullable);
                }
                e.arrayElementIndex = static_cast<int>(j);
                // All elements of the array share one model column object, so an option set
                // through one of them shows in the others.
                e.columnInfo = column;
                W::SetParam<Vqe::U8CString>(column, "ColumnName", Vqe::U8CString(n));
                last = i;
            }
            // The loop index has already moved past the run, so last remembers the final element
            // that matched. For an array of one element, it is the first and the last at once.
            m_columns[last].lastArrayElement = true;
            return true;
        }
        if (d == n) {
            m_columns[i].columnInfo = column;
            W::SetParam<Vqe::U8CString>(column, "ColumnName", Vqe::U8CString(n));
            return true;
        }
    }
    return false;
}

// Refreshes descriptors from the source's catalogue, matching rows by column name. It works on
// m_identityStatement, so the result set on m_statement stays as it is, and drops that statement
// before returning. Needs a session, and m_columns already described.
short CODBCManager::SetColumnsInfo(const Vqe::U8CString& tableName)
{
    CDatabaseApi* api = Api();
    short rc = 0;
    m_identityStatement = AllocStatement(rc);
    if (rc != SQL_SUCCESS)
        return rc;
    const DB_VERSION_INFO source = Source();
    Vqe::U8CString owner, table;
    ::SplitTableName(tableName, owner, table, source);
    owner = TrimDelimited(owner);
    table = TrimDelimited(table);
    Vqe::U8CString query;
    {
        const auto guard = GuardSession();
        query = m_session->GetQuery(VQDB_QUERY_COLUMNLIST, table.c_str(), owner.c_str(), true, false);
    }
    // An empty query counts as an error, which leads to SQLColumnsW on the same statement. Sources
    // other than Informix take the SQLColumnsW result in any case.
    rc = query.IsEmpty() ? SQL_ERROR : api->SQLExecDirectW(m_identityStatement, query);
    if (rc < 0 || source.dbmsType != VQDB_DB_INFORMIX)
        rc = api->SQLColumnsW(m_identityStatement, Vqe::U8CString(), owner, table, Vqe::U8CString());
    if (rc < 0) {
        SetErrorMessage(SQL_HANDLE_STMT, m_identityStatement);
        DropStatement(m_identityStatement);
        return rc;
    }
    // Positions 4 to 7 are the column name, data type, type name and column size of SQLColumns.
    // The session's own query must return its columns in the same places, as one set of bindings
    // serves both.
    CODBCWideColumn name(4, 1025), typeName(6, 1025);
    SQLSMALLINT dataType = 0;
    SQLINTEGER size = 0;
    SQLLEN dataTypeIndicator = 0, sizeIndicator = 0;
    api->SQLBindCol(m_identityStatement, 4, SQL_C_WCHAR, name.buffer.data(), name.capacityBytes(), &name.indicator);
    api->SQLBindCol(m_identityStatement, 5, SQL_C_SSHORT, &dataType, sizeof dataType, &dataTypeIndicator);
    api->SQLBindCol(m_identityStatement, 6, SQL_C_WCHAR, typeName.buffer.data(), typeName.capacityBytes(), &typeName.indicator);
    api->SQLBindCol(m_identityStatement, 7, SQL_C_SLONG, &size, sizeof size, &sizeIndicator);
    for (;;) {
        rc = api->SQLFetch(m_identityStatement);
        if (rc < 0 || rc == SQL_NO_DATA)
            break;
        name.ConvertWcharToUTF8();
        typeName.ConvertWcharToUTF8();
        RSColumnDesc* c = GetColumn(name.text.c_str());
        // A catalogue column that is not in the result set is passed over.
        if (!c)
            continue;
        // The three values follow different rules: the size only grows, the type name is replaced
        // each time, and the type code is filled in only where the driver gave 0.
        if (size > 0 && static_cast<std::uint64_t>(size) > c->columnSize)
            c->columnSize = static_cast<std::uint64_t>(size);
        c->SetTypeName(typeName.text.str());
        if (c->sqlType == 0)
            c->sqlType = dataType;
    }
    DropStatement(m_identityStatement);
    // Running out of rows is the normal end and is reported as 0; an error code from the fetch is
    // returned as it is.
    return rc == SQL_NO_DATA ? 0 : rc;
}

// Marks Oracle's LONG, LONG RAW and RAW columns with type extensions 2, 3 and 4. It asks the
// catalogue only if the description found long data, so it depends on m_longDataCount being
// complete; otherwise it returns 0 without a query.
short CODBCManager::SetAdditionalColumnInfo(std::shared_ptr<IVQDBTableInfo> table)
{
    const DB_VERSION_INFO source = Source();
    if (source.dbmsType != VQDB_DB_ORA || m_longDataCount <= 0 || !table)
        return 0;
    Vqe::U8CString query;
    query.FormatImpl("select COLUMN_NAME, DATA_TYPE from ALL_TAB_COLUMNS where DATA_TYPE in ('LONG', 'LONG RAW', 'RAW') "
                     "and TABLE_NAME = '%s' and OWNER = '%s'",
                     Literal(table->get_ObjectName()).c_str(), Literal(table->get_SchemaName()).c_str());
    short rc = 0;
    if (!RunOwnStatement(m_identityStatement, query, rc))
        return rc;
    CDatabaseApi* api = Api();
    CODBCWideColumn name(1, 32767), type(2, 32767);
    api->SQLBindCol(m_identityStatement, 1, SQL_C_WCHAR, name.buffer.data(), name.capacityBytes(), &name.indicator);
    api->SQLBindCol(m_identityStatement, 2, SQL_C_WCHAR, type.buffer.data(), type.capacityBytes(), &type.indicator);
    for (;;) {
        rc = api->SQLFetch(m_identityStatement);
        if (rc < 0 || rc == SQL_NO_DATA)
            break;
        name.ConvertWcharToUTF8();
        type.ConvertWcharToUTF8();
        if (RSColumnDesc* c = GetColumn(name.text.c_str())) {
            if (type.text.str() == "LONG")
                c->typeExtension = 2;
            else if (type.text.str() == "LONG RAW")
                c->typeExtension = 3;
            else if (type.text.str() == "RAW")
                c->typeExtension = 4;
        }
        if (rc != SQL_SUCCESS)
            break;
    }
    DropStatement(m_identityStatement);
    return rc == SQL_NO_DATA ? 0 : rc;
}

// Builds a select list for an Oracle table whose special columns are read through expressions, and
// marks their descriptors. Returns 0 when the list must be used, 1 when the source does not
// qualify or no column changed, and otherwise the ODBC code of a failure. It puts a new handle
// into m_statement, so no result set may still be in use there.
short CODBCManager::FixColumnDescribingKnownBugs(std::shared_ptr<IVQDBTableInfo> table, Vqe::U8CString& selectList,
                                                 NestedTableCallback nestedTable)
{
    // Emptied before the source is tested, so a call that returns early leaves no geometry indexes
    // of another table.
    m_geometryColumns.clear();
    const DB_VERSION_INFO source = Source();
    if (source.dbmsType != VQDB_DB_ORA || static_cast<std::uint64_t>(source.majorVersion) <= 8 || !table)
        return 1;
    CDatabaseApi* api = Api();
    short rc = 0;
    m_statement = AllocStatement(rc);
    if (rc != SQL_SUCCESS)
        return rc;
    Vqe::U8CString query;
    query.FormatImpl("select COLUMN_NAME, DATA_TYPE, COLUMN_ID from ALL_TAB_COLUMNS where TABLE_NAME = '%s' and "
                     "OWNER = '%s' order by COLUMN_ID asc",
                     Literal(table->get_ObjectName()).c_str(), Literal(table->get_SchemaName()).c_str());
    api->SQLExecDirectW(m_statement, query);
    CODBCWideColumn name(1, 1025), type(2, 1025);
    SQLINTEGER id = 0;
    SQLLEN idIndicator = 0;
    api->SQLBindCol(m_statement, 1, SQL_C_WCHAR, name.buffer.data(), name.capacityBytes(), &name.indicator);
    api->SQLBindCol(m_statement, 2, SQL_C_WCHAR, type.buffer.data(), type.capacityBytes(), &type.indicator);
    rc = api->SQLBindCol(m_statement, 3, SQL_C_SLONG, &id, sizeof id, &idIndicator);
    if (rc != SQL_SUCCESS)
        return rc;
    std::string list;
    bool changed = false;
    const Vqe::U8CString tableIdentifier = Identifier(table->get_ObjectName(), 0);
    for (;;) {
        rc = api->SQLFetch(m_statement);
        if (rc < 0 || rc == SQL_NO_DATA)
            break;
        name.ConvertWcharToUTF8();
        type.ConvertWcharToUTF8();
        const std::string p = Identifier(name.text, 0x20000).str();
        const std::string dataType = type.text.str();
        const long k = id;
        std::string item;
        // Searched for within the name, since the catalogue writes the precision into it, as in
        // TIMESTAMP(6). The alias gives the expression the column's own name: TS becomes
        // TO_CHAR(TS, ...) as TS, and lookups by name still find it.
        if (dataType.find("TIMESTAMP") != std::string::npos) {
            item = "TO_CHAR(" + p + ", 'YYYY-MM-DD HH24:MI:SS.FF') as " + p;
            // COLUMN_ID counts from 1, so column k has its descriptor at k - 1. Without a
            // descriptor there, this column does not count as a change.
            if (k >= 1 && static_cast<std::size_t>(k) <= m_columns.size()) {
                m_columns[k - 1].typeExtension = 1;
                changed = true;
            }
        } else if (dataType.find("SDO_GEOMETRY") != std::string::npos) {
            // Stored as an index from 0: COLUMN_ID 3 gives 2. Unlike the timestamp and interval
            // branches, this one reports a change even without a descriptor.
            m_geometryColumns.push_back(static_cast<std::uint64_t>(k - 1));
            item = FormGeometryQuery(name.text).str();
            changed = true;
        } else if (dataType.find("INTERVAL") != std::string::npos) {
            item = "TO_CHAR(" + p + ") as " + p;
            if (k >= 1 && static_cast<std::size_t>(k) <= m_columns.size()) {
                // INTERVAL DAY(n) TO SECOND(m), n and m digits.
                bool daySecond = false;
                for (std::size_t at = dataType.find("INTERVAL DAY("); at != std::string::npos && !daySecond;
                     at = dataType.find("INTERVAL DAY(", at + 1)) {
                    // 13 is the length of "INTERVAL DAY(" and the 11 below that of ") TO SECOND".
                    // INTERVAL DAY(2) TO SECOND(6) passes each step and gives extension 8;
                    // INTERVAL YEAR(2) TO MONTH is not found at all and gives 6.
                    std::size_t j = at + 13, d = 0;
                    while (j < dataType.size() && std::isdigit(static_cast<unsigned char>(dataType[j])))
                        ++j, ++d;
                    if (d == 0 || dataType.compare(j, 11, ") TO SECOND") != 0)
                        continue;
                    j += 11;
                    if (j >= dataType.size() || dataType[j] != '(')
                        continue;
                    ++j;
                    d = 0;
                    while (j < dataType.size() && std::isdigit(static_cast<unsigned char>(dataType[j])))
                        ++j, ++d;
                    daySecond = d > 0 && j < dataType.size() && dataType[j] == ')';
                }
                m_columns[k - 1].typeExtension = daySecond ? 8 : 6;
                changed = true;
            }
        } else if (dataType.find("XMLTYPE") != std::string::npos)
            item = "TO_CLOB(" + p + ")";
        else {
            // Whether a column is a nested table is found by trying: table(...) over an ordinary
            // column makes the query fail. This costs one query for each column that no branch
            // above took.
            Vqe::U8CString probe, result;
            probe.FormatImpl("select count(*) from %s, table(%s)", tableIdentifier.c_str(), p.c_str());
            m_session->TryExecuteQuery(probe.c_str(), result);
            // The error answer is the usual case and keeps the column as it is. If the query
            // succeeds, the column goes to the callback, if there is one, and its empty item keeps
            // it out of the select list.
            if (result.CollateNoCase("<Error/>") != 0) {
                if (nestedTable)
                    nestedTable(p.c_str(), table->get_ObjectName().c_str(), static_cast<unsigned long>(k));
            } else
                item = p;
        }
        // The test for an empty list is needed besides k == 1: if column 1 is a nested table and
        // was left out, column 2 must start the list without a leading comma.
        if (!item.empty())
            list = (k == 1 || list.empty()) ? item : list + ", " + item;
        if (rc != SQL_SUCCESS)
            break;
    }
    // Set even when the method then returns 1, so the return value, not the text, tells whether a
    // column needs the new list.
    selectList = Vqe::U8CString(list);
    short drop = api->SQLFreeStmt(m_statement, SQL_DROP);
    // The handle was dropped just above, so the member must not keep pointing to it.
    m_statement = nullptr;
    if (!changed)
        return 1;
    return drop < 0 ? drop : 0;
}
