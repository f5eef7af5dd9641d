// A copy of the report model's tree as plain rows, taken under the report
// manager's lock, so that the views write their files and events from
// values that no other thread changes meanwhile.
#pragma once

#include "strings/U8CString.h"

#include <vector>

class IDataModelForAnOutside;

namespace ConversionReport {

struct ObjectRow {
    Vqe::U8CString name;
    long type = -1;
    int status = 0;
    unsigned long valueCount = 0;
    unsigned long sizeOfBytes = 0;
    unsigned long lineCount = 0;
    unsigned long convertTime = 0;
    Vqe::U8CString warnings;
    Vqe::U8CString error;
};

struct ErrorRow {
    int kind = 0;
    Vqe::U8CString objectName;
    Vqe::U8CString message;
};

struct ReportSnapshot {
    Vqe::U8CString source;
    Vqe::U8CString target;
    std::vector<ObjectRow> objects;
    std::vector<ErrorRow> errors;
};

// Members an entry lacks read as empty or 0.
ReportSnapshot TakeSnapshot(IDataModelForAnOutside& model);

} // namespace ConversionReport
