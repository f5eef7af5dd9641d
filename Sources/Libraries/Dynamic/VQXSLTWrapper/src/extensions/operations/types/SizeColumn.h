// The size written in parentheses after a type name: CHAR(36) gives 36,
// CHAR( 20 ) gives 20; -1 when the text has no parentheses, 0 when no
// number stands between them.
#pragma once

#include <cstdint>

#include "strings/U8CString.h"

namespace xsltwrap {

int64_t ExtractSizeSolumn(const Vqe::U8CString& text);

} // namespace xsltwrap
