// Neoview and Vertica: the command that runs one script with the target's
// client, and one load command per data part and conflict file. On Unix
// each part also gets a Transporter control file; Vertica has the driver
// write a COPY file per part as well.
#pragma once

#include "ddl/writers/CNeoview_base_DDL_Writer.h"

class CNeoview_DDL_Writer : public CNeoview_base_DDL_Writer {
public:
    using CNeoview_base_DDL_Writer::CNeoview_base_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WriteNeoviewDDLScript(const char* name, const char* suffix, bool announce);
    Vqe::U8CString WriteNeoviewLoadScript();
};

class CVerticaAnalyticDatabase_DDL_Writer : public CNeoview_base_DDL_Writer {
public:
    using CNeoview_base_DDL_Writer::CNeoview_base_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    Vqe::U8CString WriteVerticaAnalyticDatabaseDDLScript(const char* name, const char* suffix, bool announce);
    Vqe::U8CString WriteVerticaAnalyticDatabaseLoadScript();

private:
    std::string Connection() const;
};
