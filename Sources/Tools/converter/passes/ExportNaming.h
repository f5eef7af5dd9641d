// Name helpers of the data files that the export and the import scripts
// share.
#pragma once

#include <string>

namespace Passes {

// `name` in place of the file part of a backslash-separated path: empty for
// an empty name, the name alone when the path has no backslash.
std::string ChangeFileName(const std::string& path, const std::string& name);

} // namespace Passes
