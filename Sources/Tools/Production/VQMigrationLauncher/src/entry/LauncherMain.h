// The import launcher's start-up and run: banner, command line, the
// launcher the target calls for, its Init and Make, the finishing work, and
// the mapping of results and exceptions to the exit code.
#pragma once

#include <string>

namespace Vqa {

// The banner: version text, " - ", the product lines, "\nTimestamp: " and
// the ctime text of the start (which ends with a line break).
std::string BannerText(const std::string& timeText);

int LauncherMain(int argc, char** argv);

} // namespace Vqa
