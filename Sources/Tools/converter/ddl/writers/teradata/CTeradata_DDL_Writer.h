// Teradata: every DDL step feeds a small BTEQ script to bteq; the script
// logs on, runs the table's DDL file and then either hands the data to
// FastLoad or imports every data part itself. The BTEQ and FastLoad scripts
// hold the logon with its password, so they are readable by their owner
// alone and never logged.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <string>

class CTeradata_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    // The task section of a non-table object's command file and its script.
    void WriteTeradataBTEQScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                 int objectType);
    // One FastLoad script and command per data part.
    void WriteTeradataFLDScript(Vqe::U8CString& script, const char* name);

private:
    std::string Option(const char* name) const;
    std::string Ini(const char* key) const;
    std::string Logmech() const;
    // "VARCHAR (255)" or the type word with the column's size.
    std::string Field(unsigned long column, const char* typeWord, unsigned long long extra) const;
    std::string ToolLine(const std::string& bin, const char* tool, const std::string& script) const;
};
