// Command lines of the Ingres client, which takes the mysql client's
// options, and its LOAD DATA command files. The password never stands on a
// line: the client reads it from the environment the password script sets.
#pragma once

#include "ddl/writers/CCommon_DDL_Writer.h"

class CINGRES_DDL_Writer : public CCommon_DDL_Writer {
public:
    using CCommon_DDL_Writer::CCommon_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
    void AddContentToLDI(Vqe::U8CString& scratch, Vqe::U8CString& content, const Vqe::U8CString& table,
                         const Vqe::U8CString& dataFile, const char* columnDelimiter,
                         const char* lineDelimiter) override;

    Vqe::U8CString GetINGRESDelimiterForScript(int objectType);
};
