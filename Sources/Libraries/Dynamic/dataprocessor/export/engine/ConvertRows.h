// The text-row writer. Delimited rows (CSV and TAB) are written; the other
// text formats (fixed width, INSERT, XML) are not built yet and fail the
// table with a clear error.
#pragma once

#include "engine/ExportData.h"

#include <cstdint>
#include <memory>

class IDataOutputer;

class CConvertRows : public CExportData {
public:
    using CExportData::CExportData;

    int compute(std::shared_ptr<IVQDBTableInfo> table) override;
    int computeRowsCount(std::shared_ptr<IVQDBTableInfo> table, bool flag) override;

    std::uint64_t rowsExported() const { return m_rows; }

private:
    int Fail(const char* action);

    std::uint64_t m_rows = 0;
    std::uint64_t m_bytes = 0;
};
