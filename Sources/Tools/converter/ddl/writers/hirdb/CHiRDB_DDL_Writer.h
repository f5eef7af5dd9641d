// HiRDB: scripts run through pdsql; data parts are loaded by the DB2-form
// IMPORT and LOAD commands of its "hirdb" tool, always with a commit count.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CHiRDB_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};
