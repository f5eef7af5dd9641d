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

// Copies the tree `from` into `to`, passing over an entry that is gone by
// the time it is read: other test programs make scratch grammar modules
// beside the built ones and remove them while this copy may be walking the
// folder. An entry that is still there and cannot be copied throws.
inline void CopyTreeAsItStands(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    std::error_code error;
    const auto gone = [&] {
        if (!fs::exists(from))
            return true;
        throw fs::filesystem_error("cannot read the folder", from, error);
    };
    fs::directory_iterator entries(from, error);
    if (error && gone())
        return;
    while (entries != fs::directory_iterator()) {
        const fs::path source = entries->path();
        const fs::path target = to / source.filename();
        const fs::file_status status = fs::symlink_status(source, error);
        if (fs::is_directory(status)) {
            CopyTreeAsItStands(source, target);
        } else if (!error && fs::exists(status)) {
            fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
            if (error && fs::exists(source))
                throw fs::filesystem_error("cannot copy", source, target, error);
        }
        entries.increment(error);
        if (error && gone())
            return;
    }
}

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
            CopyTreeAsItStands(entry.path(), bin / name);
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
