// HP NonStop SQL/MX: a DDL script runs through mxci fed by a here-document,
// or remotely through rmxci with the login as options; the data parts are
// loaded with the NonStop import utility, one command per file.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CHPNonStop_DDL_Writer : public IDataBaseDDLWriter {
public:
    CHPNonStop_DDL_Writer(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter,
                          std::shared_ptr<IVQDBTableInfo> table)
        : IDataBaseDDLWriter(morvane, std::move(exporter)), m_spTable(std::move(table))
    {
    }
    ~CHPNonStop_DDL_Writer() override;

    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    void WriteLoadScript(Vqe::U8CString& script) override;

private:
    std::shared_ptr<IVQDBTableInfo> m_spTable;  // shared with the dispatch
};
