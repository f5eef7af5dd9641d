#include "engine/ConvertRows.h"
#include "engine/IExportData.h"
#include "engine/MicroKernel.h"
#include "engine/PcIxf.h"

#include "exporter/IVQDataExporterInternal.h"

#include "interfaces/IMorvane.h"
#include "runtime/logging/LogWrapper.h"

#include <stdexcept>

IExportData* IExportData::Factory(IMorvane* host, IDataExporter* exporter, int outputerKind)
{
    if (host->CheckEnableMultiExport()) {
        CLogWrapper::WriteTrace("INFO: Enable multi_export mechanism\n");
        // The parallel pipeline has not landed: a run that asks for it
        // fails here rather than exporting single-threaded unasked.
        throw std::runtime_error(" !IVQDataExporterMulti: the parallel export is not built yet");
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
