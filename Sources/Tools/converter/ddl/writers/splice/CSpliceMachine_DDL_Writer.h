// Splice Machine runs the generated scripts through the psql client; it
// has no load command of its own.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CSpliceMachine_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WriteSpliceMachineDDLScript(const char* name, const char* suffix, bool announce);
};
