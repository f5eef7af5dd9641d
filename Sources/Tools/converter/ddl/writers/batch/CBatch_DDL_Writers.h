// Access, ANSI SQL and Pervasive: every DDL script runs through the SQL
// batch utility. Access loads its data through the text driver with an
// INSERT INTO ... SELECT file per data part, Pervasive with butil for
// MicroKernel data; ANSI SQL has no load.
#pragma once

#include "ddl/writers/CBatch_base_DDL_Writer.h"

class CAccess_DDL_Writer : public CBatch_base_DDL_Writer {
public:
    using CBatch_base_DDL_Writer::CBatch_base_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

    void CreateAccessLDIScript(Vqe::U8CString dataFile, Vqe::U8CString statementFile);
};

class CAnsi_DDL_Writer : public CBatch_base_DDL_Writer {
public:
    using CBatch_base_DDL_Writer::CBatch_base_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};

class CPervasive_DDL_Writer : public CBatch_base_DDL_Writer {
public:
    using CBatch_base_DDL_Writer::CBatch_base_DDL_Writer;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;
};
