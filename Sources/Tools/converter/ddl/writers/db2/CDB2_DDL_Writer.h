// DB2 in all three editions: the CLP line of a DDL script, and the CLP
// IMPORT and LOAD commands of every data part, one of them commented out
// by the "use_load_command" setting.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CDB2_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};
