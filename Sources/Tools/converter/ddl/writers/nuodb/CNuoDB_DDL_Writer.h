// NuoDB: DDL scripts run through nuosql, data through nuoloader, which gets
// each data file with its separator and a parameterised INSERT. The files
// are named from the current object, not from the caller's file base.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <string>

class CNuoDB_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

private:
    // The client, the connection and the login, shared by both tools.
    std::string CommonHead(const char* windowsTool, const char* unixTool) const;
    // The lower-cased file name of the current object, and the separator
    // that stands for its schema's full stop.
    std::string TableFileName(std::string& separator) const;
    std::string TranslatedTableName() const;
};
