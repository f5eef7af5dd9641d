// GBase runs the generated scripts through its dbaccess tool; the data is
// not loaded by a command of its own, so the load operation adds nothing.
#pragma once

#include "ddl/writers/informix/CDbAccess_DDL_Writer.h"

class CGBase_DDL_Writer : public CDbAccess_DDL_Writer {
public:
    CGBase_DDL_Writer(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter)
        : CDbAccess_DDL_Writer(morvane, std::move(exporter), "GBase", "GBase")
    {
    }
};
