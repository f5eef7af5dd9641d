#include "reading/structure/FilePatterns.h"

#include <glob.h>

namespace reading {

std::vector<std::string> FilePatternsWithoutFiles(const std::string& list)
{
    std::vector<std::string> missing;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find('|', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string pattern = list.substr(start, end - start);
        start = end + 1;
        if (pattern.empty())
            continue;
        // The file system's own matching: a name is taken as written
        // (GLOB_NOESCAPE keeps a backslash a character of it), and only
        // entries that exist count.
        glob_t found{};
        const int result = ::glob(pattern.c_str(), GLOB_NOESCAPE | GLOB_NOSORT, nullptr, &found);
        if (result != 0 || found.gl_pathc == 0)
            missing.push_back(pattern);
        ::globfree(&found);
    }
    return missing;
}

} // namespace reading
