// Command lines of the Sybase clients: isql and bcp for Adaptive Server
// Enterprise and SQL Anywhere, dbisql (or isql) with INPUT INTO and LOAD
// INTO TABLE command files for Adaptive Server Anywhere and IQ. The
// password never stands on a line as a literal: the option or connection
// string names the variable that the run's password script exports.
#pragma once

#include "ddl/writers/CCommon_DDL_Writer.h"

#include <string>

class CSybase_base_DDL_Writer : public CCommon_DDL_Writer {
public:
    using CCommon_DDL_Writer::CCommon_DDL_Writer;

protected:
    // The isql and bcp commands that the ASE and SQL Anywhere writers share.
    void WriteIsqlScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce);
    void WriteBcpScript(Vqe::U8CString& script);
    // The dbisql connection option -c "uid=...;pwd=...;...".
    std::string ConnectionString(bool withEngine);
    // The password as the tools get it: the variable, never its value.
    std::string PasswordWord() const;
    bool PasswordEncryption();
};

class CSybaseASEnterprise_DDL_Writer : public CSybase_base_DDL_Writer {
public:
    using CSybase_base_DDL_Writer::CSybase_base_DDL_Writer;
    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};

class CSybaseSqlAnywhere_DDL_Writer : public CSybase_base_DDL_Writer {
public:
    using CSybase_base_DDL_Writer::CSybase_base_DDL_Writer;
    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};

class CSybaseASAnywhere_DDL_Writer : public CSybase_base_DDL_Writer {
public:
    using CSybase_base_DDL_Writer::CSybase_base_DDL_Writer;
    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
    void AddContentToLDI(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                         const Vqe::U8CString& dataFile, const char* columnDelimiter,
                         const char* lineDelimiter) override;

private:
    std::string Head();
};

class CSybaseIQ_DDL_Writer : public CSybase_base_DDL_Writer {
public:
    using CSybase_base_DDL_Writer::CSybase_base_DDL_Writer;
    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
    void AddContentToLDI(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                         const Vqe::U8CString& dataFile, const char* columnDelimiter,
                         const char* lineDelimiter) override;
};
