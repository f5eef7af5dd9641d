// dbaccess command lines for an Informix target, and the load files that
// run LOAD FROM for a table's data files. A load file may begin with the
// run's CONNECT ... USING statement, so it is readable by its owner alone.
#pragma once

#include "ddl/writers/informix/CDbAccess_DDL_Writer.h"

class CINFORMIX_DDL_Writer : public CDbAccess_DDL_Writer {
public:
    CINFORMIX_DDL_Writer(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter)
        : CDbAccess_DDL_Writer(morvane, std::move(exporter), "informix", "Informix")
    {
    }

    void WriteLoadScript(Vqe::U8CString& script) override;
    void CreateINFORMIXLDIScript(Vqe::U8CString dataFile, Vqe::U8CString loadFile);
};
