// A table data exporter of libVQDataProcessor: the single-threaded one and
// the parallel one share this face. The converter initialises it once with
// its host interface, session, owner callbacks and log sink, gives it a
// connection, then exports one table after another. Slot order is a
// contract between the converter and the export library.
#pragma once

#include "strings/U8CString.h"

#include <memory>

class IMorvane;
class IDataExporterOwner;
class IDBConnection;
class IColumnDescription;
class IVQDBDatabaseSession;
class IVQDBTableInfo;
class IVQDBColumnInfo;
class ILog;

class IDataExporter {
public:
    // 0, 1
    virtual ~IDataExporter() = default;
    // 2: throws std::logic_error on a null host or owner.
    virtual int Initialization(IMorvane* host, std::shared_ptr<IVQDBDatabaseSession> session,
                               IDataExporterOwner* owner, std::shared_ptr<ILog> log) = 0;
    // 3
    virtual void InitAddConnection(std::shared_ptr<IDBConnection> connection) = 0;
    // 4, 5: 0 on success.
    virtual int ExportData(std::shared_ptr<IVQDBTableInfo> table, const Vqe::U8CString& query) = 0;
    virtual int ExportDataDdlOnly(std::shared_ptr<IVQDBTableInfo> table, bool flag, const Vqe::U8CString& query) = 0;
    // 6 to 10: about the table last exported.
    virtual unsigned long GetLOBFilesCount() const = 0;
    virtual unsigned long GetLastNotSkippedCol() const = 0;
    virtual std::shared_ptr<IVQDBColumnInfo> GetIdentityColumn() const = 0;
    virtual std::shared_ptr<IColumnDescription> GetColumnDescription(unsigned long position) const = 0;
    virtual int GetCountColumnLong() const = 0;
};
