// psql command lines for a Redshift target. Data is loaded by the server's
// COPY from the cloud storage folder of the session options, with that
// storage's key pair: each part's command file holds the secret key and is
// readable by its owner alone.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <string>

class CRedshift_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WriteRedshiftDDLScript(const char* name, const char* suffix, bool announce);
    Vqe::U8CString WriteRedshiftSQLLoadScript();
    Vqe::U8CString WriteRedshiftDatabaseOption(const char* database);
    void CreateRedshiftLDIScript(const std::string& dataFile, const std::string& ldiFile, bool csv);

private:
    bool TableHasIdentity();
};
