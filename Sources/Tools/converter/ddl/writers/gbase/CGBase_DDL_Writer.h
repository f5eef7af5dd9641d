// GBase runs the generated scripts through its dbaccess tool; the data is
// not loaded by a command of its own, so the load operation adds nothing.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CGBase_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};
