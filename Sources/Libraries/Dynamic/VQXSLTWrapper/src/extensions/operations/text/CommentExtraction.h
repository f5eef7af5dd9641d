// Plain helpers of the comment scanners that the COBOL text functions share.
#pragma once

#include "strings/U8CString.h"

namespace xsltwrap {

// 1 for "/*" at position, 2 for "*/", otherwise 0 (also for a position
// outside the text or at its last character). Multi-byte characters never match.
int IsCOBOLMultilineComment(const Vqe::U8CString& text, int position);

// count spaces; empty for a count of 0 or less.
Vqe::U8CString GetWhitespaces(int count);

} // namespace xsltwrap
