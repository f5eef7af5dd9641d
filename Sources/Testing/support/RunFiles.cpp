#include "support/RunFiles.h"

#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace morvane::testing {

std::map<std::string, std::string> DataFiles(const fs::path& out)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), out).string();
        const std::string extension = entry.path().extension().string();
        if (relative.rfind("reports", 0) == 0 || extension == ".log" || extension == ".sh" || extension == ".sql" ||
            extension == ".marker" || extension == ".ldi" || extension == ".lock" || relative == "step.txt")
            continue;
        files[relative] = readFile(entry.path());
    }
    return files;
}

} // namespace morvane::testing
