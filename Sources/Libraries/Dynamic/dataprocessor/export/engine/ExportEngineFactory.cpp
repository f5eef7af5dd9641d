#include "engine/ConvertRows.h"
#include "engine/IExportData.h"
#include "engine/MicroKernel.h"
#include "engine/PcIxf.h"

#include "exporter/IVQDataExporterInternal.h"
#include "parallel/IVQDataExporterMulti.h"
#include "parallel/MultiExportData.h"

#include "interfaces/IMorvane.h"
#include "runtime/logging/LogWrapper.h"

#include <stdexcept>

IExportData* IExportData::Factory(IMorvane* host, IDataExporter* exporter, int outputerKind)
{
    if (host->CheckEnableMultiExport()) {
        CLogWrapper::WriteTrace("INFO: Enable multi_export mechanism\n");
        auto* multi = dynamic_cast<IVQDataExporterMulti*>(exporter);
        if (!multi)
            throw std::runtime_error(" !IVQDataExporterMulti");
        return CMultiExportData::Create(host, multi, outputerKind);
    }
    auto* internal = dynamic_cast<IVQDataExporterInternal*>(exporter);
    if (!internal)
        throw std::runtime_error(" !IVQDataExporterInternal");
    CLogWrapper::WriteTrace("\nINFO: Enable old export mechanism (multi_export disable)\n");
    switch (host->GetOutFormat()) {
    case 7:
        return new CConvertPCIXF(host, internal, outputerKind);
    case 6:
        return new CConvertRowsToMicroKernelFormat(host, internal, outputerKind);
    default:
        return new CConvertRows(host, internal, outputerKind);
    }
}
