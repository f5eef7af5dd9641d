// The single-threaded engine base: what every row writer of one table
// shares (the host, the exporter, the outputer kind). The row loop with its
// statistics, LOB files and part files is not built yet; the delimited row
// writer below carries the least of it.
#pragma once

#include "engine/IExportData.h"

class IMorvane;
class IVQDataExporterInternal;

class CExportData : public IExportData {
public:
    // Thrown by a row writer when the rows must be read again with a
    // rewritten query.
    struct Error {};

    CExportData(IMorvane* host, IVQDataExporterInternal* exporter, int outputerKind)
        : m_host(host), m_exporter(exporter), m_outputerKind(outputerKind)
    {
    }

protected:
    IMorvane* m_host;
    IVQDataExporterInternal* m_exporter;
    int m_outputerKind;
};
