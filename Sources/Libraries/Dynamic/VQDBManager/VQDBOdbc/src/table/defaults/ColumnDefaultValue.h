// The default values of a table's columns (object kind 18): the list that
// reads them with the DBMS's default-value query, cleans each default down
// to its bare expression, and its items.
#pragma once

#include "table/ColumnRowsList.h"

#include "dbms/DBMSTypes.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "objects/StrValue.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CODBCColumnDefaultValueInfo : public IVQDBColumnDefaultValueInfo {
public:
    int get_ColumnDefaultValueColumnName(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_columnName.c_str(), b, s, l);
    }
    int get_ColumnDefaultValueValue(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_value.c_str(), b, s, l);
    }
    int get_ColumnDefaultValueType(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_type.c_str(), b, s, l);
    }
    int get_ColumnDefaultVirtual(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_virtual.c_str(), b, s, l);
    }
    int get_ColumnDefaultColumnType(char* b, unsigned long s, unsigned long* l) override
    {
        return VQDBGetStrValue(m_columnType.c_str(), b, s, l);
    }

    Vqe::U8CString m_columnName, m_value, m_type, m_virtual, m_columnType;
    // A MySQL-family column's "on update current_timestamp[(n)]", which the
    // table's DDL text carries where the target can keep it; empty when
    // there is none or the server's text is of another form.
    Vqe::U8CString m_onUpdate;
    // A MariaDB column of the INVISIBLE kind (left out of SELECT *).
    bool m_invisible = false;
};

namespace VQDBTable {

// A MySQL-family default as a literal: character, enumeration and date or
// time defaults (but the current date and time functions) between single quotes,
// with inner quotes and backslashes doubled unless the value is a quoted
// literal already; "'Empty_Default'" is the empty text.
Vqe::U8CString QuoteMySqlDefault(const Vqe::U8CString& value, const Vqe::U8CString& upperType, bool doubleInner);
// A MySQL-family default as the SQL text of the default, by the server's own
// rule: MariaDB 10.2.7 and later report every default as SQL already (a
// literal quoted, an expression such as current_timestamp(6) or uuid() bare),
// MySQL 8.0.13 and later mark an expression with DEFAULT_GENERATED in the
// extra column; any other default is a literal, quoted as QuoteMySqlDefault
// does.
Vqe::U8CString MySqlDefaultAsSql(const Vqe::U8CString& value, const Vqe::U8CString& upperType,
                                 const Vqe::U8CString& extra, const DB_VERSION_INFO& version);
// The ON UPDATE clause of a MySQL-family column's extra information
// ("on update current_timestamp()"), empty when there is none.
Vqe::U8CString MySqlOnUpdateClause(const Vqe::U8CString& extra);
// Whether an ON UPDATE clause is "on update current_timestamp" with at
// most a fraction's digits in parentheses (any case), the one form the
// DDL text may carry: the clause is read from the server and written into
// SQL, so nothing else of it passes.
bool IsCurrentTimestampOnUpdate(const Vqe::U8CString& clause);
// Whether the default list's virtual flag names a generated column's kind
// (STORED or VIRTUAL, as the MariaDB and PostgreSQL lists give it): the
// value is then the column's expression, never a default.
bool IsGenerationKind(const Vqe::U8CString& flag);
// A SQLite column's default, as SQLite's driver gives it (one pair of outer
// quotes or parentheses taken off, inner quotes still doubled), as the SQL
// text of the default in the target, by the declared type of the column:
// the current date and time (CURRENT_TIMESTAMP, datetime('now'),
// strftime(format, 'now'), date('now'), time('now'), with or without
// 'localtime') on a column of dates or times as CURRENT_TIMESTAMP,
// CURRENT_DATE or CURRENT_TIME; a constant as a constant of the column's
// type (a quoted literal on a text column, an empty text among them);
// empty where there is no default. A default that cannot be carried
// (another expression, a constant the column's type cannot hold, as 0 on a
// DATETIME) gives the empty text and sets `dropped`: never a literal of
// an expression's text.
Vqe::U8CString SqliteDefaultAsSql(const Vqe::U8CString& value, const Vqe::U8CString& declaredType, bool& dropped);
// A SQLite column's default as SQLite keeps it (the text written after
// DEFAULT, pragma_table_info's dflt_value), where that is one string
// literal on a column of text: the literal as written, which every target
// reads as the same text. The driver's form of it has lost its quotes, so a
// text that reads as a call, a keyword or NULL ('now()', 'CURRENT_TIMESTAMP',
// 'NULL') or that ends in a blank could no longer be told from an
// expression there. Empty for any other default, which the driver's form
// decides (SqliteDefaultAsSql).
Vqe::U8CString SqliteTextLiteralDefault(const Vqe::U8CString& exact, const Vqe::U8CString& declaredType);
// A SQLite column's default as SQLite keeps it, where that is a constant
// expression of texts on a column of text ('a' || 'b', upper('x') || '-'):
// the expression in the parentheses SQL's DEFAULT needs around one, for the
// rules to convert. Only string and number literals, the operators || + - *
// / %, parentheses and calls of the functions the rules carry; a quoted name
// (which SQLite may read as a text), any other word or function, and a
// column of another type give the empty text.
Vqe::U8CString SqliteTextExpressionDefault(const Vqe::U8CString& exact, const Vqe::U8CString& declaredType);
// The query of a SQLite column's default as SQLite keeps it: one row, one
// column (dflt_value), NULL where the column has no default.
std::string SqliteExactDefaultQuery(const std::string& table, const std::string& column);
// An outer pair of parentheses that belong together, removed once.
Vqe::U8CString StripOuterParentheses(const Vqe::U8CString& value);

} // namespace VQDBTable

// SQLite's own text of a column's default (VQDBTable::SqliteExactDefaultQuery)
// through the session; empty where the column has none or the query fails.
Vqe::U8CString SqliteExactDefault(const std::shared_ptr<CODBCDatabaseSession>& session, const Vqe::U8CString& table,
                                  const Vqe::U8CString& column);

// Every column of a SQLite table as pragma_table_xinfo gives it, in its
// order: the name, the declared type, NOT NULL, and `hidden` (2 a VIRTUAL
// generated column, 3 a STORED one, 0 a plain one). SQLite's driver lists no
// generated column (they are hidden from pragma_table_info). Empty where
// the query fails.
struct SqliteTableColumn {
    std::string name, type;
    bool notNull = false;
    int hidden = 0;
};
std::vector<SqliteTableColumn> SqliteTableColumns(const std::shared_ptr<CODBCDatabaseSession>& session,
                                                  const Vqe::U8CString& table);
// The tables of a SQLite database that hold a generated column, by one
// query of the whole catalogue; nullopt where the query fails.
std::optional<std::vector<std::string>> SqliteTablesWithGeneratedColumns(
    const std::shared_ptr<CODBCDatabaseSession>& session);

class CODBCColumnDefaultValueList : public CODBCColumnRowsListT<IVQDBColumnDefaultValueInfo> {
public:
    explicit CODBCColumnDefaultValueList(SessionLink session);

    int CreateItem(Item& item) override;

protected:
    int RowFetched(CODBCDatabaseSession& session) override;
    void Trim(CODBCDatabaseSession& session, Vqe::U8CString& schema, Vqe::U8CString& table) override;

private:
    // A MariaDB column's members and literal default with the characters
    // beyond three-byte UTF-8 that its catalogue gives as '?', read from
    // the column itself; named in the log where the server does not give
    // them.
    void TakeExactTexts();

    int m_nameColumn = kNone, m_valueColumn = kNone, m_typeColumn = kNone, m_virtualColumn = kNone,
        m_columnTypeColumn = kNone, m_extraColumn = kNone;
    Vqe::U8CString m_name, m_value, m_type, m_virtual, m_columnType, m_extra, m_onUpdate;
    bool m_invisible = false;
};
