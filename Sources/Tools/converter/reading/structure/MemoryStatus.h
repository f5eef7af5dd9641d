// The memory-status block of the trace around the reading steps.
#pragma once

#include "runtime/logging/LogWrapper.h"

#include <string>

namespace reading {

// Trace mode only; the platform gives no further figures to add.
inline void ShowGlobalMemStat(bool traceMode, const char* label)
{
    if (!traceMode)
        return;
    CLogWrapper::WriteTrace((std::string("\nGLOBAL MEMORY STATUS (") + label + "):").c_str());
}

} // namespace reading
