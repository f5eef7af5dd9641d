// The generic launcher, for every target without built-in rule sets: runs
// the import script and copies its output into the trace; of the output it
// reads only the lines in which the scripts announce what they import.
// It reads "/BAT=" and "/ARG=" from the raw command line itself.
#pragma once

#include <string>
#include <string_view>

#include "entry/IMigrationLauncher.h"

namespace Vqa {

inline constexpr std::string_view kCmdFileArg = "/BAT=";
inline constexpr std::string_view kTableOptionsArg = "/ARG=";

class DBLaunch : public IMigrationLauncher {
public:
    // The vector is not copied: it must outlive the launcher (main's argv).
    DBLaunch(int argc, char** argv) : m_argc(argc), m_argv(argv) {}
    ~DBLaunch() override = default;

    int Init(Vqe::VQEstring title) override;
    // 0 when the script ran, exited with 0 and ran a table's or another
    // object's script (and a table's, when it listed tables); 1 when the
    // command line was unusable, the script is missing, could not be
    // started, failed or imported nothing.
    int Make() override;

    // The script path and argument list of the raw command line; 0, or 1
    // after printing a message or the usage text.
    static int ProcessCommandLineArgs(int argc, char** argv, std::string& script, std::string& args);

private:
    int m_argc;
    char** m_argv;
};

// The missing-script texts name the support address of the build.
std::string MissingScriptMessage(const std::string& path);

} // namespace Vqa
