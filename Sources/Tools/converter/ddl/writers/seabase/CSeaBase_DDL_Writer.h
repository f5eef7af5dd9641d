// SeaBase runs the generated scripts through dbaccess; it has no load
// command of its own.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CSeaBase_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};
