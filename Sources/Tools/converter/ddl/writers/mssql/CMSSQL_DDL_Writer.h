// Command lines of the SQL Server clients (sqlcmd, the old isql, bcp) and
// the bcp format files the load commands read. The password never stands
// on a line as a literal: sqlcmd reads SQLCMDPASSWORD, and where a tool
// takes it only as an option (isql, bcp -P) the option names the variable
// that the run's password script exports.
#pragma once

#include "ddl/writers/CCommon_DDL_Writer.h"

#include <string_view>

class CMSSQL_DDL_Writer : public CCommon_DDL_Writer {
public:
    using CCommon_DDL_Writer::CCommon_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    // The format files of the data parts, or with `conflictFile` those of the
    // conflict file, in the bcp 6.0 layout.
    void CreateBCPFormatFile(Vqe::U8CString columnDelimiter, Vqe::U8CString lineDelimiter, bool conflictFile);
    // The same for tables exported by the parallel export.
    void CreateBCPFormatFileMultiExport(Vqe::U8CString columnDelimiter, Vqe::U8CString lineDelimiter);

private:
    std::string Section() const;
    std::string FormatRows(const std::string& columnDelimiter, const std::string& lineDelimiter, bool conflictFile);
    std::string MultiExportRows(const std::string& columnDelimiter, const std::string& lineDelimiter);
    std::string ColumnName(const char* column);
};

// True when the data file holds no data: it cannot be read, its first line
// is empty, or that line is nothing but a UTF-16 LE or UTF-8 byte-order mark.
bool IsFileEmpty(std::string_view path);
