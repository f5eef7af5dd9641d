// The real Morvane on a script as a file of SQL, in batches or asked to
// convert it whole (MORVANE_SCRIPT_WHOLE), and what a test compares of the
// two: the converted text, the trace, the exit and the report's lines on
// the script's statements. For tests that are compiled with MORVANE_BIN_DIR.
#pragma once

#include "support/Process.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace morvane::testing {

struct ScriptConversion {
    int exit = -1;
    std::string text, trace, report;
};

// Converts `script`, written as `file` into a folder of its own below
// `folder` (named by `tag`), from `source` into `target`, with /TRACE.
inline ScriptConversion ConvertScript(const std::filesystem::path& folder, const std::string& tag,
                                      const std::string& file, const std::string& source, const std::string& target,
                                      const std::string& script, bool whole)
{
    namespace fs = std::filesystem;
    const fs::path in = folder / ("in_" + tag);
    const fs::path out = folder / ("out_" + tag);
    fs::create_directories(in);
    fs::create_directories(out);
    std::ofstream(in / file, std::ios::binary) << script;
    const ProcessResult r = runProcess({"env", "-C", folder.string(), "ASAN_OPTIONS=detect_leaks=0",
                                        std::string("MORVANE_SCRIPT_WHOLE=") + (whole ? "1" : "0"),
                                        MORVANE_BIN_DIR "/Morvane", "/SOURCE=" + source, "/TARGET=" + target,
                                        "/F=" + (in / file).string(), "/DIR=" + out.string() + "/", "/TRACE"});
    ScriptConversion run;
    run.exit = r.exitCode;
    run.trace = fs::exists(out / "morvane.trc") ? readFile(out / "morvane.trc") : std::string();
    run.text = fs::exists(out / file) ? readFile(out / file) : std::string();
    // What the run says of the script's statements: its lines naming a
    // line of the script, and what is left for manual work, without the
    // seconds the run took.
    std::istringstream lines(r.out + r.err);
    for (std::string line; std::getline(lines, line);)
        if (line.find("line ") != std::string::npos || line.find("manual work") != std::string::npos ||
            line.find("Left for") != std::string::npos) {
            const std::size_t sec = line.find(" sec, ");
            const std::size_t from = sec == std::string::npos ? sec : line.rfind(", ", sec);
            if (from != std::string::npos)
                line.erase(from, sec - from);
            run.report += line + "\n";
        }
    return run;
}

} // namespace morvane::testing
