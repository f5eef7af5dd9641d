// The order in which one pass converts the objects, and the test for a
// further pass.
#pragma once

#include "driver/Morvane.h"

namespace Passes {

// Appends every object of `list` with `type`; nothing for no list.
void ExtractExecuteObjects(int type, VQDBObjectInfoListPtr list, Morvane::ExecutionList& execution);

// Object types in the order of the execution list, and in the order of the
// further-pass test.
extern const int kExecutionOrder[17];
extern const int kDirtyTestOrder[14];

} // namespace Passes
