#include "support/ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace vqparser {

std::string ProgramDirectory()
{
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    std::string path(buf, static_cast<size_t>(n));
    const size_t sep = path.find_last_of('/');
    return sep == std::string::npos ? std::string() : path.substr(0, sep);
}

std::string GrammarFolder(const std::string& module, bool patternTool, const char* part)
{
    return ProgramDirectory() + "/" + "Grammar" + (patternTool ? ".CR" : "") + "/" + module + "/" + part + "/";
}

} // namespace vqparser
