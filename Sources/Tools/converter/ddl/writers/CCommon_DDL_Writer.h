// The shared base of the writers whose targets load data from a LOAD DATA
// command file (MySQL, MariaDB, Ingres, the Sybase family), and of the
// Oracle and SQL Server writers, which need the table's largest data length.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <cstdint>

class CCommon_DDL_Writer : public IDataBaseDDLWriter {
public:
    CCommon_DDL_Writer(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter)
        : IDataBaseDDLWriter(morvane, std::move(exporter))
    {
    }
    // 4: the command file's content for one data file; the base writes none.
    virtual void AddContentToLDI(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                                 const Vqe::U8CString& dataFile, const char* columnDelimiter,
                                 const char* lineDelimiter);

    // The largest data length among the columns not excluded; 0 for none.
    std::uint64_t GetMaxLongData();
    // Writes the LOAD DATA command file `commandFile` (in the output folder)
    // for the data file `dataFile`.
    void CreateLDIScript(Vqe::U8CString dataFile, Vqe::U8CString commandFile, const char* columnDelimiter,
                         const char* lineDelimiter);
};
