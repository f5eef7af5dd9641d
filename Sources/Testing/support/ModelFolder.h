// A folder that the test processes of one build tree make once and share:
// one that takes seconds to make and comes out the same for every process
// that asks for it by the same name (a database server's data folder as its
// install tool leaves it, a wine prefix). Each process still works in a copy
// or a folder of its own made from it; the model itself is never written
// once it is in place.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace morvane::testing {

// The folder `part` of the model `name` below `root`. The first process
// that asks makes it: `make` writes `part` into the folder it is given,
// which is then renamed into place as root/name whole. That happens under a
// lock (root/lock), so the other processes that ask meanwhile wait for it,
// and a process stopped half-way leaves no model that looks made. What
// `make` throws is thrown on, and nothing of its folder is left.
std::filesystem::path ModelFolder(const std::filesystem::path& root, const std::string& name, const std::string& part,
                                  const std::function<void(const std::filesystem::path& making)>& make);

} // namespace morvane::testing
