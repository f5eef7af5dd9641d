// The writers of the targets whose scripts run through the Informix dbaccess
// tool: Informix itself and its descendants GBase and SeaBase. They differ
// only in their options-file section and the product named in the tool
// phrase; Informix alone also loads data files (CINFORMIX_DDL_Writer).
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CDbAccess_DDL_Writer : public IDataBaseDDLWriter {
public:
    CDbAccess_DDL_Writer(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter,
                         const char* section, const char* product)
        : IDataBaseDDLWriter(morvane, std::move(exporter)), m_section(section), m_product(product)
    {
    }

    // "the <product> DBACCESS utility" when announced, then the dbaccess
    // command that runs <name><suffix>.sql.
    void WriteDDLScript(Vqe::U8CString& script, const char* name, const char* suffix, bool announce,
                        int objectType) override;
    // No load command of their own.
    void WriteLoadScript(Vqe::U8CString& script) override;

protected:
    const char* m_section;
    const char* m_product;
};
