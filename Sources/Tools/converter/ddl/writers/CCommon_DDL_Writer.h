// The shared base of the writers whose targets load data from a LOAD DATA
// command file (MySQL, MariaDB, Ingres, the Sybase family), and of the
// Oracle and SQL Server writers, which need the table's largest data length.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <cstdint>
#include <memory>
#include <string>

class IMorvaneInternal;
class IVQDBObjectInfo;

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

namespace DDL {

// The table as the MySQL family's LOAD DATA command file names it: the
// name the naming step gave the table's DDL, in the database it placed it
// in, every part in backticks (for other targets, the name the rules will
// translate with the rest of the file).
std::string LoadTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& current);
// The table as a data file of INSERT statements names it, as the target's
// load command does (the MySQL family's LOAD DATA, PostgreSQL's \COPY);
// empty for a target that has no such rule.
std::string InsertTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& table);
// The table as PostgreSQL's \COPY line names it, before the rules
// translate the line.
std::string CopyTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& table);
// Before a run of INSERT statements exports the table's rows: records that
// name on the table ("InsertTableName"), where the export library reads it;
// a name that does not read as one name of the table is not recorded, and
// what is wrong with it is ("InsertTableNameFault"): the export library
// fails the table with it.
void NoteInsertTableName(IMorvaneInternal& host, const std::shared_ptr<IVQDBObjectInfo>& table);

} // namespace DDL
