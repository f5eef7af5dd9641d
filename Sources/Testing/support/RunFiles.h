// What a converter run wrote for the rows of its tables, for tests that hold
// two runs' files byte for byte equal.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace morvane::testing {

// The data, conflict and LOB files below a run's output folder, by their
// path relative to it; scripts, logs, reports (which carry the run's time)
// and the import's lock file (which carries its process ids) are left out.
std::map<std::string, std::string> DataFiles(const std::filesystem::path& out);

} // namespace morvane::testing
