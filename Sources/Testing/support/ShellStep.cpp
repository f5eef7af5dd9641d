#include "support/ShellStep.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <sys/wait.h>

namespace morvane::testing {

Step RunIn(const std::filesystem::path& folder, const std::filesystem::path& config, const std::string& environment,
           const std::string& command)
{
    const std::string f = folder.string();
    const std::string line = "cd '" + f + "' && ODBCINI='" + config.string() + "/odbc.ini' ODBCSYSINI='" +
                             config.string() + "' " + environment + " ASAN_OPTIONS=detect_leaks=0 " + command +
                             " </dev/null >'" + f + "/step.txt' 2>&1";
    const int status = std::system(line.c_str());
    Step step;
    step.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    step.output = readFile(folder / "step.txt");
    return step;
}

} // namespace morvane::testing
