// A copy of the report model's tree as plain rows, taken under the report
// manager's lock, so that the views write their files and events from
// values that no other thread changes meanwhile.
#pragma once

#include "strings/U8CString.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class IDataModelForAnOutside;

namespace ConversionReport {

class ErrorTable;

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
    // The errors that follow those above, read where the model keeps them
    // (TakeSnapshotOfRows); null when every error is above.
    const ErrorTable* moreErrors = nullptr;
};

// Members an entry lacks read as empty or 0. The errors are copied: those
// of the model's tree, then those of its error table.
ReportSnapshot TakeSnapshot(IDataModelForAnOutside& model);
// The same, but the errors of the model's error table are not copied: the
// snapshot refers to the table, read while the report manager's lock is
// held. A view writes the report from it without a copy of every message.
ReportSnapshot TakeSnapshotOfRows(IDataModelForAnOutside& model);
// The kind, object name and message of each error of the snapshot in
// order; the message of one whose text cannot be read back says so.
void EachError(const ReportSnapshot& snapshot,
               const std::function<void(int kind, const std::string& objectName, const std::string& message)>& each);
// The kind and object name of each, without its message.
void EachErrorName(const ReportSnapshot& snapshot, const std::function<void(int kind, const std::string& objectName)>& each);
// The number of those errors.
std::size_t ErrorCount(const ReportSnapshot& snapshot);

} // namespace ConversionReport
