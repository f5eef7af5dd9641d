// The shared base of the Neoview and Vertica writers: the load control file
// that the Neoview Transporter reads for a delimited data file.
#pragma once

#include "ddl/writers/IDataBaseDDLWriter.h"

class CNeoview_base_DDL_Writer : public IDataBaseDDLWriter {
public:
    using IDataBaseDDLWriter::IDataBaseDDLWriter;
    // The Transporter's server URL; the host is the "neoview" section's.
    static constexpr int kTransporterPort = 18650;
    // Writes the control file `controlFile` (in the export files folder).
    // It holds the password, as the Transporter's format requires, so it is
    // readable by its owner only.
    void CreateNeoviewControlFile(Vqe::U8CString dataFile, Vqe::U8CString controlFile, Vqe::U8CString system,
                                  Vqe::U8CString user, Vqe::U8CString password, Vqe::U8CString fieldDelimiter,
                                  Vqe::U8CString recordDelimiter);
};
