#include "testing/LauncherTesting.h"

#include <fstream>
#include <set>
#include <sys/stat.h>

#include "controllers/ReportController.h"
#include "controllers/WizzardInspectionController.h"
#include "generic/SecretMask.h"
#include "log/VqimlaLogger.h"

namespace Vqa::testing {

namespace fs = std::filesystem;

void ResetLauncherSingletons()
{
    delete VqimlaLogger::m_HtmlLogger;
    VqimlaLogger::m_HtmlLogger = nullptr;
    delete CReportController::m_controller;
    CReportController::m_controller = nullptr;
    delete CWizzardInspectionController::m_controller;
    CWizzardInspectionController::m_controller = nullptr;
}

morvane::testing::ProcessResult RunLauncher(const fs::path& folder, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder.string(),
                                  std::string(MORVANE_BIN_DIR) + "/VQImLA"};
    argv.insert(argv.end(), args.begin(), args.end());
    return morvane::testing::runProcess(argv);
}

std::string MaskTimes(const std::string& text)
{
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        if (line.size() >= 20 && line[3] == ' ' && line[6] == ' ' && line[9] == ':' && line[12] == ':' &&
            line[15] == ' ')
            line = "<time>" + line.substr(20);
        const std::string stamp = "Timestamp: ";
        if (line.rfind(stamp, 0) == 0 && line.size() >= stamp.size() + 24)
            line = stamp + "<ctime>" + line.substr(stamp.size() + 24);
        out += line;
        start = end;
    }
    return out;
}

fs::path InstallScript(const std::string& fixture, const fs::path& folder, int mode)
{
    const fs::path target = folder / fixture;
    fs::copy_file(fs::path(MORVANE_FIXTURES_DIR) / "scripts" / fixture, target,
                  fs::copy_options::overwrite_existing);
    ::chmod(target.c_str(), static_cast<mode_t>(mode));
    return target;
}

RuleRecorder::RuleRecorder()
{
    ResetLauncherSingletons();
    m_analyzer.Init(false);
    std::set<IAnalyzeRule*> seen;
    for (const auto& list : m_analyzer.GetRulesManager()->GroupLists())
        for (const auto& rule : list)
            if (seen.insert(rule.get()).second)
                rule->AddOuterAction([this](void* context, const VQStringList&, VQStringList&) {
                    m_applied.push_back(static_cast<IAnalyzeRule*>(context)->GetId());
                    return 0;
                });
}

void RuleRecorder::Pour(int group)
{
    m_analyzer.GetRulesManager()->PourGroupToList(group);
}

LineOutcome RuleRecorder::Feed(const std::string& line)
{
    m_applied.clear();
    Vqe::VQEstring text;
    text = MaskSecrets(line) + "\n";
    m_analyzer.AddInput(text);
    LineOutcome outcome;
    outcome.errors = m_analyzer.Analyze(1);
    outcome.applied = m_applied;
    return outcome;
}

std::vector<int> RuleRecorder::ActiveIds() const
{
    std::vector<int> ids;
    for (const auto& rule : m_analyzer.GetRulesManager()->GetRulesList())
        ids.push_back(rule->GetId());
    return ids;
}

} // namespace Vqa::testing
