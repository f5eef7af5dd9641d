// Test support of the launcher: running the real VQImLA program in a
// folder of its own, masking the time stamps of banners and trace lines,
// and following which rules apply to each analysed line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "analyzer/LogAnalyzer.h"
#include "support/Process.h"

namespace Vqa::testing {

// Forgets the launcher's singletons (HTML log, report controller, event
// controller), so that tests run in one process start from a new run.
void ResetLauncherSingletons();

// VQImLA, started from `folder` with the given arguments.
morvane::testing::ProcessResult RunLauncher(const std::filesystem::path& folder,
                                            const std::vector<std::string>& args);

// "Mmm dd hh:mm:ss yyyy" at a line start becomes "<time>"; the ctime text
// after "Timestamp: " becomes "<ctime>".
std::string MaskTimes(const std::string& text);

// Copies a fixture script into `folder` with the given mode.
std::filesystem::path InstallScript(const std::string& fixture, const std::filesystem::path& folder, int mode);

// What the rules did with one line.
struct LineOutcome {
    std::vector<int> applied;  // ids of the rules that applied, in order
    int errors = 0;
};

// An initialised analyzer whose every rule also records its id when it
// applies; groups are poured on request.
class RuleRecorder {
public:
    RuleRecorder();
    void Pour(int group);
    // Adds the line (masked as the runner masks it) and analyses it.
    LineOutcome Feed(const std::string& line);
    std::vector<int> ActiveIds() const;
    LogAnalyzer& Analyzer() { return m_analyzer; }

private:
    LogAnalyzer m_analyzer;
    std::vector<int> m_applied;
};

} // namespace Vqa::testing
