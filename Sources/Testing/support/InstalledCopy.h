// A copy of the installed programs in a folder of a test's own: the
// programs and plug-ins linked (copied where the folder is on another file
// system), their grammars, rules and resources copied, so that damage a
// test does to them stays in its folder. The programs look their grammars
// and rules up beside themselves, so the copy runs on its own files.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace morvane::testing {

// Makes folder/bin from the build's programs in `built` and returns it.
inline std::filesystem::path InstallCopy(const std::filesystem::path& built, const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path bin = folder / "bin";
    fs::create_directories(bin);
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        const bool program = name == "Morvane" || (name.rfind("lib", 0) == 0 && entry.path().extension() == ".so");
        if (program) {
            std::error_code error;
            fs::create_hard_link(entry.path(), bin / name, error);
            if (error)
                fs::copy_file(entry.path(), bin / name);
        } else if (entry.is_directory() && (name == "Grammar" || name == "rules" || name == "resources")) {
            fs::copy(entry.path(), bin / name, fs::copy_options::recursive);
        }
    }
    return bin;
}

// What a run wrote into its output folder: the scripts, data files and
// load files; not its log (which says why it stopped), the folder's import
// lock or the HTML report of the run.
inline std::vector<std::string> WrittenFiles(const std::filesystem::path& out)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    if (!fs::exists(out))
        return names;
    for (auto entry = fs::recursive_directory_iterator(out); entry != fs::recursive_directory_iterator(); ++entry) {
        const std::string name = entry->path().filename().string();
        if (entry.depth() == 0 && name == "reports") {
            entry.disable_recursion_pending();
            continue;
        }
        if (name != "morvane.log" && name != "morvane_import.lock")
            names.push_back(fs::relative(entry->path(), out).string());
    }
    return names;
}

} // namespace morvane::testing
