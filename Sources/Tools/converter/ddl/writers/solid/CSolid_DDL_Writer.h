// Solid: DDL scripts run through solsql; every data part and the conflict
// file is loaded by one solload command with its own .ctr control file.
// The password is an argument of both tools; it stands on their lines only
// as the variable the password script exports.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CSolid_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WriteSolidDDLScript(const char* name, const char* suffix, bool announce);
    Vqe::U8CString WriteSolidLoadScript();
    // `dataPart` is false for the conflict file; the file is the same form.
    void CreateSolidLDIScript(const std::string& dataFile, const std::string& controlFile, bool dataPart);
};
