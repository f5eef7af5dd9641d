// mysql command lines for a MySQL or SingleStore target (section "mysql" or
// "singlestoredb") and for MariaDB (section "MariaDB"). The password never
// stands on a line: the client reads MYSQL_PWD, which the password script
// exports.
#pragma once

#include "ddl/writers/mysql/CMySQL_base_DDL_Writer.h"

class CMySQL_DDL_Writer : public CMySQL_base_DDL_Writer {
public:
    using CMySQL_base_DDL_Writer::CMySQL_base_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
    void LDI_loadDataInFile(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                            const Vqe::U8CString& dataFile) override;
    void LDI_setForeignKeyChecks2(Vqe::U8CString& content, bool noSetClause) override;

protected:
    const char* Section() const override { return m_szTargetSection ? m_szTargetSection : "mysql"; }
};

class CMariaDB_DDL_Writer : public CMySQL_base_DDL_Writer {
public:
    using CMySQL_base_DDL_Writer::CMySQL_base_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
    void LDI_loadDataInFile(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                            const Vqe::U8CString& dataFile) override;
    void LDI_setForeignKeyChecks2(Vqe::U8CString& content, bool noSetClause) override;

protected:
    const char* Section() const override { return "MariaDB"; }
};

namespace DDL {
// The authentication plug-ins by index, and the data-load options.
extern const char* const g_MysqlAuthPluginValues[4];
struct MySQLDataLoadOption {
    int id;
    const char* name;
    const char* displayName;
};
extern const MySQLDataLoadOption g_MySQLDataLoadOption[3];
} // namespace DDL
