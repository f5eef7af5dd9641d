// The patterns of a files run's /F list (entries joined by "|": a file, or
// a folder and a mask of names with * and ?) that name no file on disk.
#pragma once

#include <string>
#include <vector>

namespace reading {

// In the order given; an empty entry (a trailing "|") is none.
std::vector<std::string> FilePatternsWithoutFiles(const std::string& list);

} // namespace reading
