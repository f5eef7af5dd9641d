// The single-threaded exporter as its engines see it: the connection, the
// column descriptors in the order of the converter's query, and the
// INSERT texts of the table.
#pragma once

#include "interfaces/IDataExporter.h"

#include "strings/U8CString.h"

#include <cstddef>
#include <memory>

class RSColumnDesc;
class CODBCManager;
class IDataExporterOwner;
class ServerRows;

class IVQDataExporterInternal : public IDataExporter {
public:
    // 11 onwards, after IDataExporter's own.
    virtual short ExecuteQuery(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query) = 0;
    virtual int Execute(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query) = 0;
    virtual Vqe::U8CString EncloseColumnData(const char* text) = 0;
    // Takes the caller's buffer size: a path never runs past it (a path
    // that does not fit leaves an empty text).
    virtual void DefineOutputFile(char* path, std::size_t size) = 0;
    virtual RSColumnDesc* GetColumnDesc(unsigned long position) const = 0;
    virtual unsigned long GetColumnDescOrder(unsigned long position) const = 0;
    virtual unsigned long long GetOraSpatialType() const = 0;
    virtual unsigned long long GetXMLColOverheadLen() const = 0;
    virtual unsigned long long GetInsRowOverheadLen() const = 0;
    virtual unsigned long long GetInsHeaderLen() const = 0;
    virtual unsigned long long GetPrepareLen() const = 0;
    virtual const char* GetInsClauseHeader() const = 0;
    virtual const char* GetPrepareClause() const = 0;
    virtual void SetLOBFilesCount(unsigned long long count) = 0;
    virtual CODBCManager* GetOdbcManager() = 0;
    virtual std::shared_ptr<IVQDBTableInfo> GetCurrentTable() = 0;
    virtual Vqe::U8CString GetCharEncoding() = 0;
    // The converter's side, told the rows so far; null before
    // Initialization.
    virtual IDataExporterOwner* GetOwner() const = 0;
    // The reader of the current table's rows when they come over the
    // server's own protocol (COPY, the MariaDB client library) instead of
    // the ODBC result set; null otherwise.
    virtual ServerRows* GetServerRows() { return nullptr; }
};
