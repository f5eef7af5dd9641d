// The shared base of the Access, ANSI SQL and Pervasive writers, whose DDL
// scripts run through the SQL batch utility "tolvrun.exe".
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CBatch_base_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;
    // Appends the utility's command line for <name><suffix>.sql, with the
    // login values of `section`; no line end follows.
    void WriteSQLBatchDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                                int number, const char* section, const char* statementDelimiter);
};
