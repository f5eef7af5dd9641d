// Command lines of SQL*Plus and SQL*Loader and the SQL*Loader control files
// of a table's data parts. The password never stands on a line as a
// literal: the login names the variable that the run's password script
// exports. Shell scripts get the Unix forms (export, "#" remarks).
#pragma once

#include "ddl/writers/CCommon_DDL_Writer.h"

class CORA_DDL_Writer : public CCommon_DDL_Writer {
public:
    using CCommon_DDL_Writer::CCommon_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    // -8 (UTF-8) when SQL*Loader is set to load Unicode, else the source's
    // character-set number, 1 when unknown.
    int GetOracleCharCodepage();
    void CreateOraControlFile(Vqe::U8CString dataFile, Vqe::U8CString controlFile, Vqe::U8CString columnDelimiter,
                              Vqe::U8CString rowDelimiter, bool multiPart);
    // The control file of a part written by the parallel export: variable
    // records with a six-character length, fixed masks.
    void CreateOraControlFileMultiExport(Vqe::U8CString dataFile, Vqe::U8CString controlFile, bool multiPart);
    // Cuts a filler field name to the target's identifier limit.
    void NormalizeFillerName(Vqe::U8CString& name);
    // The Oracle mask of an Informix DATETIME qualifier.
    Vqe::U8CString GetCtlDatetimeFormat(Vqe::U8CString type);
    // Rewrites the time fields that a mapping file pairs with a date field
    // so that SQL*Loader loads both as one DATE.
    Vqe::U8CString OraTimeStampMapping(Vqe::U8CString control);

private:
    std::string Login(bool loader);
    std::string ControlFileHead();
    std::size_t FillerLimit();
};
