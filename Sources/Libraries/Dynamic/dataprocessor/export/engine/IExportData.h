// An export engine: the row writer of one table. The exporter asks the
// factory for one per table, runs it once and drops it.
#pragma once

#include <memory>
#include <string>

class IMorvane;
class IDataExporter;
class IVQDBTableInfo;

class IExportData {
public:
    // 0, 1
    virtual ~IExportData() = default;
    // 2: exports every row of the table; 0, 2 and 3 are success.
    virtual int compute(std::shared_ptr<IVQDBTableInfo> table) = 0;
    // 3: readies the table's output without exporting rows.
    virtual int computeRowsCount(std::shared_ptr<IVQDBTableInfo> table, bool flag) = 0;
    // 4: why the last failed step failed (the system's words for a file
    // that could not be made or written), or "" when the engine does not
    // know better than the driver.
    virtual std::string LastFailure() const { return {}; }

    // A new engine for the table `exporter` is exporting, owned by the
    // caller; chosen by the host's multi-export check and output format.
    static IExportData* Factory(IMorvane* host, IDataExporter* exporter, int outputerKind);
};
