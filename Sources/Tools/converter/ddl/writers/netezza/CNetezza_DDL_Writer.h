// Netezza: the nzsql line of a DDL script comes from the driver; the data
// of every part and the conflict file is loaded with one nzload command
// each. nzload reads the password from NZ_PASSWORD, which the password
// script exports, so no password stands on its line.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CNetezza_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WriteNetezzaLoadScript();
};
