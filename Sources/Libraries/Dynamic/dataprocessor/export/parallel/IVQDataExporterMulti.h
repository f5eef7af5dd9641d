// The parallel data exporter as the pieces of its pipeline see it: the
// current table, its columns and connection, the LOB file counter, and a
// new data container per row box and column.
#pragma once

#include "interfaces/IDataExporter.h"

#include <memory>

class IDataContainer;

class IVQDataExporterMulti : public IDataExporter {
public:
    // 11 to 14, after the slots of IDataExporter.
    virtual void SetLOBFilesCount(unsigned long count) = 0;
    virtual std::shared_ptr<IVQDBTableInfo> GetCurrentTable() const = 0;
    virtual std::shared_ptr<IDBConnection> GetConnect() const = 0;
    // Empty for an index at or past the number of columns.
    virtual std::shared_ptr<IDataContainer> CreateDataContainer(unsigned long index) const = 0;
};
