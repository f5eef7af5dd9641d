// Who is told of the files that the whole-file writer (files/WholeFile.h)
// stages beside their final names: each as it is made (true) and as it is
// put in place or removed (false), so that a program stopped by a signal can
// remove the half-written ones. One observer per copy of this library; none
// by default.
#pragma once

#include <string>

namespace Vqe {

using StagingObserver = void (*)(const std::string& temporary, bool staged);
void SetStagingObserver(StagingObserver observer);

} // namespace Vqe
