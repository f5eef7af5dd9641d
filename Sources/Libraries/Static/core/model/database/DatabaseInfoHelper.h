// The source and target descriptions of a conversion, with an optional live
// session, and the questions about the source that the rest of the system
// keeps asking: a table or column by name, a table's columns, a column's
// data type as a parse-tree fragment, a data type's sizes by name, the
// sizes of Firebird domain columns, and the schemas a DBMS owns itself.
//
// The helper caches nothing; repeated look-ups go to the source, whose
// session cache makes repeated catalogue reads cheap. Look-ups never throw.
#pragma once

#include "interfaces/IVQDBDatabaseInfo.h"
#include "interfaces/IVQDBObjectInterfaces.h"
#include "strings/U8CString.h"

#include <cstring>
#include <memory>
#include <vector>

class CDatabaseInfoHelper {
public:
    using DatabasePtr = std::shared_ptr<IVQDBDatabaseInfo2>;

    CDatabaseInfoHelper() = default;
    CDatabaseInfoHelper(DatabasePtr source, DatabasePtr target) : m_source(std::move(source)), m_target(std::move(target)) {}

    // -1 for an empty pointer, which is stored all the same.
    int set_SourceDatabaseInfo(DatabasePtr source);
    int set_TargetDatabaseInfo(DatabasePtr target);
    void set_DatabaseSession(std::shared_ptr<IVQDBDatabaseSession> session) { m_session = std::move(session); }
    std::shared_ptr<IVQDBDatabaseSession> get_DatabaseSession() const { return m_session; }
    DatabasePtr GetDbInfoSource() const { return m_source; }
    DatabasePtr GetDbInfoTarget() const { return m_target; }

    // The name as the source stores it.
    Vqe::U8CString NormalizeIdentifier(const char* name) const;
    Vqe::U8CString GetNormalizeIdentifier(const char* name) const { return NormalizeIdentifier(name); }
    long GetIdentifierSearchMode() const;
    static Vqe::U8CString GetType(const std::shared_ptr<IVQDBDataTypeInfo>& type);

    std::shared_ptr<IVQDBObjectInfo> GetCachedObject(long kind, const char* schema, const char* name) const;
    std::shared_ptr<IVQDBObjectInfo> GetCachedObject(long kind, const char* catalog, const char* schema,
                                                     const char* name) const;
    std::shared_ptr<IVQDBTableInfo> GetTable(const char* schema, const char* name, bool skipReRead) const;
    std::shared_ptr<IVQDBTableInfo> GetTable(const char* catalog, const char* schema, const char* name,
                                             bool skipReRead, bool namesNormalised) const;
    std::shared_ptr<IVQDBColumnInfo> GetColumn(const std::shared_ptr<IVQDBTableInfo>& table, const char* column) const;
    std::shared_ptr<IVQDBColumnInfo> GetColumn(const char* schema, const char* table, const char* column) const;
    static int GetColumnsNumber(const std::shared_ptr<IVQDBTableInfo>& table);
    int GetColumnsNumber(const char* schema, const char* table) const;
    static Vqe::U8CString GetColumnName(const std::shared_ptr<IVQDBTableInfo>& table, long index);
    Vqe::U8CString GetColumnName(const char* schema, const char* table, long index) const;
    static std::vector<std::shared_ptr<IVQDBColumnInfo> > GetTableCachedColumnVector(
        const std::shared_ptr<IVQDBTableInfo>& table);
    // A column the target computes itself (a generated column of MariaDB or
    // PostgreSQL, of kind STORED or VIRTUAL): no data file or load command
    // carries its values.
    static bool IsGeneratedColumn(IVQDBColumnInfo& column)
    {
        char kind[16] = {};
        unsigned long length = 0;
        if (column.get_GenType(kind, sizeof kind, &length) < 0)
            return false;
        kind[sizeof kind - 1] = '\0';
        return std::strcmp(kind, "STORED") == 0 || std::strcmp(kind, "VIRTUAL") == 0;
    }
    // Whether any cached column of the table is such a column.
    static bool HasGeneratedColumn(const std::shared_ptr<IVQDBTableInfo>& table)
    {
        for (const std::shared_ptr<IVQDBColumnInfo>& column : GetTableCachedColumnVector(table))
            if (column && IsGeneratedColumn(*column))
                return true;
        return false;
    }

    // 0, -4 without a session behind the source, -1 or a getter's code.
    int DefineMoreOfDataType(const char* typeName, long& length, long& scale) const;
    // The column's data type as a parse-tree fragment; empty on any failure.
    Vqe::U8CString GetTableColumnType(const char* schema, const char* table, const char* column) const;
    // Firebird: a domain-typed column takes its size from the domain.
    void SetUDTColumnType(const char* schema, const char* table, const char* column) const;

    static std::vector<Vqe::U8CString> GetDefaultSystemSchemas(DB_VERSION_INFO version, bool mainOnly);

private:
    DatabasePtr m_source;
    DatabasePtr m_target;
    std::shared_ptr<IVQDBDatabaseSession> m_session;
};
