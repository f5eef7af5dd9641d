// The IMPORT and LOAD commands of the DB2 command line processor, one pair
// per data part and one for the conflict file. The DB2 and HiRDB writers
// share them; the dialect says what differs.
#pragma once

#include "strings/U8CString.h"

#include <memory>

class IMorvaneInternal;
class IDataExporter;

namespace DDL {

struct ClpDialect {
    const char* section;        // options-file section of the tool and its settings
    const char* tool;           // executable under the section's bin folder
    const char* product;        // "DB2" or "HiRDB" in the first line
    bool editionForms = true;   // z/OS and iSeries connect forms, SET INTEGRITY
};

Vqe::U8CString WriteClpLoadScript(IMorvaneInternal& host, const std::shared_ptr<const IDataExporter>& exporter,
                                  const ClpDialect& dialect);

// The CLP command of a shell script: the tool, then the command as one
// single-quoted word, so that parentheses, quotes and blanks of the command
// reach the CLP as they are. A Windows command file keeps the plain text.
std::string ClpCommand(short importSystem, const std::string& tool, const std::string& command);

} // namespace DDL
