// Who is told of the files that the whole-file writer (files/WholeFile.h)
// stages beside their final names: each as it is made (true) and as it is
// put in place or removed (false), so that a program stopped by a signal can
// remove the half-written ones. A data file that an export begins (each
// part of a table's data) is told as made and stays so: it is whole only
// when the table's export has ended, which the program running the export
// settles. One observer in the process, shared by the program and its
// plug-ins through the core's process state, each of which links a copy of
// this library; a program without the core has one of its own. None by
// default.
#pragma once

#include <string>

namespace Vqe {

using StagingObserver = void (*)(const std::string& temporary, bool staged);
void SetStagingObserver(StagingObserver observer);

// Tells the observer, if any, of a file being written.
void TellStaging(const std::string& path, bool staged);

} // namespace Vqe
