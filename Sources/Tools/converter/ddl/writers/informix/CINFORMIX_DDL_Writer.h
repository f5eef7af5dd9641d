// dbaccess command lines for an Informix target, and the load files that
// run LOAD FROM for a table's data files. A load file may begin with the
// run's CONNECT ... USING statement, so it is readable by its owner alone.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CINFORMIX_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
    void CreateINFORMIXLDIScript(Vqe::U8CString dataFile, Vqe::U8CString loadFile);
};
