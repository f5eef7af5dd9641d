// ANTs: DDL scripts run through antscmd, table data through impexp. The
// password is an argument of both tools; it stands on their lines only as
// the variable the password script exports.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CANTS_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WriteANTSDDLScript(const char* name, const char* suffix, bool announce, int objectType);
    Vqe::U8CString WriteANTSLoadScript();
};
