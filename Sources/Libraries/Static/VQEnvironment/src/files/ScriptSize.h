// The size measure of a converted script that the converter logs and the
// rules store as "RowsCount" and "MeasuredLinesCount".
#pragma once

#include <cstdint>
#include <utility>

#include "strings/U8CString.h"

namespace Vqe {

// (measured lines, code lines): code lines are the lines that are not blank
// once tabs and carriage returns count as spaces; measured lines are the
// bytes of all code lines run together, per 33, plus one (0 for none).
std::pair<uint64_t, uint64_t> GetScriptQuantityLines(const U8CString& script);

} // namespace Vqe
