// One row of the conversion report, and the total row over all of them.
#pragma once

#include "strings/U8CString.h"

#include <cstdint>
#include <vector>

struct ConvertedObject {
    ConvertedObject() = default;
    ConvertedObject(const ConvertedObject&) = default;
    ConvertedObject& operator=(const ConvertedObject&) = default;
    // A move hands the texts over and leaves the source row's texts empty.
    ConvertedObject(ConvertedObject&& other) noexcept;
    ConvertedObject& operator=(ConvertedObject&& other) noexcept;

    Vqe::U8CString schemaName;
    Vqe::U8CString objectName;
    Vqe::U8CString detail;
    std::int64_t convertTime = 0;
    std::int64_t exportTime = 0;
    std::uint64_t logicalLines = 0;
    std::uint64_t rows = 0;
    std::uint64_t warnings = 0;
    std::int64_t size = 0;
    std::uint8_t status = 0;  // 0 Ok, 1 Failed, 3 Generated, 4 Parser error
    std::uint8_t invalid = 0;
    std::uint8_t encrypted = 0;
    std::uint8_t fileKind = 0;  // DB2 for iSeries: 1 logical, 2 physical file
    Vqe::U8CString typeName;
};

// The sums of the rows; `good` counts the rows that are Ok or Generated.
ConvertedObject GetTotalInfo(const std::vector<ConvertedObject>& rows, unsigned long& good);
