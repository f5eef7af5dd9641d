// psql command lines for the PostgreSQL-derived targets EnterpriseDB,
// Greenplum and vPostgres: one design with three settings sections. The
// script command and each data part's \COPY command file are built by the
// family functions below, which the driver's own script operations for
// these targets share.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

#include <string>

namespace DDL {

enum class PsqlTarget { EnterpriseDB, Greenplum, VPostgres };

// The psql line that runs <name><suffix>.sql for the target; no line break
// and no exit-code line at its end.
Vqe::U8CString PsqlFamilyScriptCommand(IMorvaneInternal& host, PsqlTarget target, const char* name,
                                       const char* suffix, bool announce);
// Writes the \COPY command file `ldiFile` in the data folder for `dataFile`;
// a data part (not the conflict file) is read as CSV.
void CreatePsqlFamilyLDIScript(IMorvaneInternal& host, PsqlTarget target, const std::string& dataFile,
                               const std::string& ldiFile, bool dataPart);

} // namespace DDL

class CPsqlFamily_DDL_Writer : public IDataBaseDDLWriter {
public:
    CPsqlFamily_DDL_Writer(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter,
                           DDL::PsqlTarget target)
        : IDataBaseDDLWriter(morvane, std::move(exporter)), m_target(target)
    {
    }
    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

protected:
    Vqe::U8CString WriteFamilyLoadScript();

private:
    DDL::PsqlTarget m_target;
};

class CEnterpriseDB_DDL_Writer : public CPsqlFamily_DDL_Writer {
public:
    CEnterpriseDB_DDL_Writer(IMorvaneInternal* m, std::shared_ptr<const IDataExporter> e)
        : CPsqlFamily_DDL_Writer(m, std::move(e), DDL::PsqlTarget::EnterpriseDB)
    {
    }
    Vqe::U8CString WriteEnterpriseDBLoadScript() { return WriteFamilyLoadScript(); }
};

class CGreenplum_DDL_Writer : public CPsqlFamily_DDL_Writer {
public:
    CGreenplum_DDL_Writer(IMorvaneInternal* m, std::shared_ptr<const IDataExporter> e)
        : CPsqlFamily_DDL_Writer(m, std::move(e), DDL::PsqlTarget::Greenplum)
    {
    }
    Vqe::U8CString WriteGreenplumLoadScript() { return WriteFamilyLoadScript(); }
};

class CVPostgres_DDL_Writer : public CPsqlFamily_DDL_Writer {
public:
    CVPostgres_DDL_Writer(IMorvaneInternal* m, std::shared_ptr<const IDataExporter> e)
        : CPsqlFamily_DDL_Writer(m, std::move(e), DDL::PsqlTarget::VPostgres)
    {
    }
    Vqe::U8CString WriteVPostgresLoadScript() { return WriteFamilyLoadScript(); }
};
