// CODBCColumnList: the columns of one source table, or in precache mode of
// every table of the database at once, as column objects (kind 17).
//
// The rows come from the DBMS's column query (SQLColumns' shape: schema 2,
// table 3, column 4, DATA_TYPE 5, TYPE_NAME 6, COLUMN_SIZE 7, BUFFER_LENGTH
// 8, DECIMAL_DIGITS 9, NUM_PREC_RADIX 10, NULLABLE 11, REMARKS 12,
// COLUMN_DEF 13, then the DBMS's own columns from 19 on), or, when the DBMS
// has none or it fails to open, from SQLColumnsW itself.
//
// Each finished table's columns go to the session's object cache as one
// list under kind 17 and the table's names: at a change of table and at the
// end of the rows.
#pragma once

#include "lists/BindBuffers.h"
#include "lists/ODBCListT.h"

#include "interfaces/IVQDBObjectInterfaces.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using CODBCColumnListBase = CODBCListT<IVQDBList<std::shared_ptr<IVQDBColumnInfo> >, IVQDBColumnInfo>;

class CODBCColumnList : public CODBCColumnListBase {
public:
    static constexpr int kLastColumn = 24;

    CODBCColumnList(SessionLink session, std::shared_ptr<IVQDBTableInfo> table);

    int OpenCursor() override;
    Vqe::U8CString GetQuery() override;
    int BindColumns() override;
    int PreFetch() override;
    int PostFetch() override;
    bool NeedToCreate() override;
    int Fetch() override;
    int CreateItem(Item& item) override;
    int Serialize(Vqe::VQInputStream* in) override;
    int Serialize(Vqe::VQOutputStream* out) override;
    Vqe::U8CString GetTypeStr() override { return "ColumnList"; }

    virtual Vqe::U8CString GetQuery(const char* catalog, const char* schema, const char* table, const char* column);
    virtual int Load(const char* schema, const char* table, const char* column);
    virtual int Load(const char* catalog, const char* schema, const char* table, const char* column);

    bool IsPrecacheMode() const { return m_isPrecacheMode; }
    bool ColumnsFunctionUsed() const { return m_isColumnsFunctionUsed; }

    // A number buffer: the value and its length indicator.
    template <class T>
    struct Number {
        T value = 0;
        long indicator = -1;  // SQLLEN
    };

private:
    // The fields a row records, in their order (ColumnList.cpp).
    template <class OnText, class OnNumber>
    void EachRecordedField(OnText text, OnNumber number);
    CODBWCharBindColumn* Text(int column) { return m_texts[static_cast<std::size_t>(column)].get(); }
    bool Decide();
    const Vqe::U8CString& TextOf(int column) const;
    int BindText(int column);
    template <class T>
    int BindNumber(int column, std::int16_t cType, Number<T>& number);
    void HandGroupToCache(const Vqe::U8CString& schema, const Vqe::U8CString& table);
    VQDBObjectListPtr Cached(CODBCDatabaseSession& session, long kind);
    void LookUpDefault(CODBCDatabaseSession& session);
    void SerialLength(CODBCDatabaseSession& session, const Vqe::U8CString& column, CDataTypeInfo& type);
    void LookUpIdentity(CODBCDatabaseSession& session);
    void RegisterVirtualTable(CODBCDatabaseSession& session);
    // A SQLite column's declared type as its target type reads it, and the
    // row's type code and sizes by that type (the declared numbers stand).
    void TakeSqliteDeclaredType(Vqe::U8CString& typeName);
    // The row's type as the type tables read it: pre-formatted into
    // m_typeName, its sizes taken.
    void PreFormatRowType(CODBCDatabaseSession& session, Vqe::U8CString typeName);
    // SQLite's generated columns of the table, which its driver does not
    // list, put into the list in their places among the driver's columns:
    // pragma_table_xinfo gives their names, types, order and kinds, the
    // table's CREATE TABLE text their expressions.
    void AddSqliteGeneratedColumns(const std::shared_ptr<CODBCDatabaseSession>& session, const Vqe::U8CString& schema,
                                   const Vqe::U8CString& table);

    std::shared_ptr<IVQDBTableInfo> m_pTableInfo;
    bool m_isPrecacheMode = true;
    bool m_isVirtualObjectAdded = false;
    bool m_isColumnsFunctionUsed = false;
    Vqe::U8CString m_strColumnPattern;

    // Text buffers by result column (unused entries stay empty).
    std::array<std::unique_ptr<CODBWCharBindColumn>, kLastColumn + 1> m_texts;
    Number<std::int16_t> m_dataType;
    Number<std::int32_t> m_columnSize;
    Number<std::int32_t> m_bufferLength;
    Number<std::int16_t> m_decimalDigits;
    Number<std::int16_t> m_radix;
    Number<std::int16_t> m_nullable;
    Number<std::int32_t> m_number19;  // user-type flag of Sybase, InterBase, Firebird
    Number<std::int32_t> m_number20;  // Oracle character length, SQL Server computed flag, Progress extent

    // Derived per row.
    // SQLite's columns' declared collations, read from the CREATE TABLE
    // text of the table they were read for (the driver reports none).
    std::string m_sqliteCollationsTable;
    bool m_sqliteCollationsRead = false;
    std::map<std::string, std::string> m_sqliteCollations;
    // The tables of the SQLite database that hold a generated column, read
    // once (a table of none takes no query of its own).
    bool m_sqliteGeneratedTablesRead = false;
    std::optional<std::vector<std::string>> m_sqliteGeneratedTables;

    Vqe::U8CString m_typeName;  // pre-formatted
    Vqe::U8CString m_defaultValue;
    Vqe::U8CString m_defaultValueType;
    Vqe::U8CString m_virtual;
    Vqe::U8CString m_onUpdate;  // the column's ON UPDATE clause (MySQL family)
    bool m_invisible = false;   // a MariaDB INVISIBLE column
    Vqe::U8CString m_defaultColumnType;
    Vqe::U8CString m_identityCycle;
    Vqe::U8CString m_identityGenerated;
    Vqe::U8CString m_identityGeneration;
    Number<double> m_identityStart;
    Vqe::U8CString m_identityLastValue;  // PostgreSQL: its sequence's last_value
    Vqe::U8CString m_identityIsCalled;   // and is_called ("true", "false")
    Number<double> m_identityIncrement;
    Number<double> m_identityMaxReached;
    Number<std::int64_t> m_identityMin;
    Number<std::int64_t> m_identityMax;
    Number<std::int16_t> m_leadingPrecision;

    Vqe::U8CString m_previousSchema;
    Vqe::U8CString m_previousTable;
};
