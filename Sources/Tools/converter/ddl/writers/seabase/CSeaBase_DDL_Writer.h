// SeaBase runs the generated scripts through dbaccess; it has no load
// command of its own.
#pragma once

#include "ddl/writers/informix/CDbAccess_DDL_Writer.h"

class CSeaBase_DDL_Writer : public CDbAccess_DDL_Writer {
public:
    CSeaBase_DDL_Writer(IMorvaneInternal* morvane, std::shared_ptr<const IDataExporter> exporter)
        : CDbAccess_DDL_Writer(morvane, std::move(exporter), "SeaBase", "SeaBase")
    {
    }
};
