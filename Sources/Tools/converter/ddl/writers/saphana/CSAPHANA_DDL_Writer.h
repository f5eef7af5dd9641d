// SAP HANA: hdbsql runs each generated script; the data file is loaded by
// an IMPORT FROM CONTROL FILE statement in an .ldi file, which names the
// .ctl control file in the server-side folder.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <map>
#include <string>

// The .hdbdd file of every schema written in this run, by schema name
// (compared byte by byte). Only the thread that writes the command files
// uses it.
class CommonSAPHANA_DDL {
public:
    static CommonSAPHANA_DDL& getInstance();
    std::map<Vqe::U8CString, Vqe::U8CString> files;
};

class CSAPHANA_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    void GenerateHanaCDSFile();
    void generateHDBSchemaFile();
    Vqe::U8CString generateCatalogForUniqueIndex();
    Vqe::U8CString generateCatalogForIndexes();

private:
    std::string Option(const char* name) const;
    // The quoted tool and the connection options.
    std::string ToolAndConnection() const;
    std::string ImportFolder() const;
};
