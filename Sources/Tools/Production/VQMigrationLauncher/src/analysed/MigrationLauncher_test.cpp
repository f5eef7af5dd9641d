#include "analysed/MigrationLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "buffers/VQException.h"

#include "support/TempDir.h"
#include "testing/LauncherTesting.h"

namespace Vqa {
namespace {

using morvane::testing::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> Texts(const std::vector<Vqe::VQEstring>& pieces)
{
    std::vector<std::string> out;
    for (const auto& p : pieces)
        out.push_back(p.str());
    return out;
}

TEST(MigrationLauncherTest, ArgumentPieces)
{
    struct Case {
        const char* arg;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"tables;data", {"tables", "data"}},
        {"a;;b", {"a", "", "b"}},
        {"x;", {"x"}},
        {";", {""}},
        {"all", {"all"}},
        {"with blank", {"with blank"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(MigrationLauncher::SplitArgs(c.arg)), c.pieces) << c.arg;
}

Vqe::VQEstring Option(LogAnalyzer& analyzer, const char* name)
{
    Vqe::VQEstring value;
    EXPECT_EQ(analyzer.GetOption(Vqe::VQOPT_PSZ, name, &value), 0) << name;
    return value;
}

TEST(MigrationLauncherTest, InitReadsTheSwitchesAndPreparesTheAnalyzer)
{
    testing::ResetLauncherSingletons();
    TempDir dir;
    fs::create_directories(dir / "sub");
    testing::InstallScript("ok.sh", dir / "sub", 0755);
    const fs::path work = dir / "work";
    fs::create_directories(work / "reports");
    dir.write("work/reports/data.js",
              R"(const json ={"general_information":{"import_report":false,"use_import_log_analyzer":false},)"
              R"("objects":[],"error_table":[]})");
    std::string bat = "/BAT=" + (dir / "sub" / "ok.sh").string();
    std::vector<std::string> words{"VQImLA", bat, "/ARG=tables;;data", "/D=Oracle", "/H=db1", "/CF=" + work.string(), "/RPT"};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    IMigrationLauncher::InitLauncher(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(std::string(IMigrationLauncher::m_strTrc.c_str()), (dir / "sub" / "morvane_imp.log").string());

    std::unique_ptr<IMigrationLauncher> base(IMigrationLauncher::Factory(static_cast<int>(argv.size()), argv.data()));
    auto* launcher = dynamic_cast<MigrationLauncher*>(base.get());
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->Init("Import Log Analyzer 10.48 Build 7876 Revision 0"), 0);
    const std::string script = (dir / "sub" / "ok.sh").string();
    EXPECT_EQ(std::string(launcher->ScriptPath().c_str()), script);
    EXPECT_EQ(Texts(launcher->ScriptArgs()), (std::vector<std::string>{"tables", "", "data"}));
    EXPECT_EQ(launcher->WorkDir(), work.string().c_str());

    LogAnalyzer& analyzer = *launcher->Analyzer();
    EXPECT_EQ(Option(analyzer, "ANALYZE_FILE"), script.c_str());
    EXPECT_EQ(Option(analyzer, "import_ver_info"), "Import Log Analyzer 10.48 Build 7876 Revision 0");
    EXPECT_EQ(Option(analyzer, "import_db"), "Oracle");
    EXPECT_EQ(Option(analyzer, "import_host"), "db1");
    EXPECT_EQ(Option(analyzer, "export_path"), (dir / "sub").string().c_str());
    EXPECT_EQ(Option(analyzer, "report_dir"), "reports");
    EXPECT_EQ(analyzer.GetRulesManager()->GetRulesList().size(), 18u);

    // The trace file takes info lines and above from here on.
    auto file = Vqe::VQTrace::GetInstance()->GetOutputer(Vqe::OutputerTextFile);
    EXPECT_EQ(file->GetMessageLevel(), Vqe::TraceInfo);
    // The HTML log lies below the script's folder, the report data below
    // the work folder.
    EXPECT_TRUE(fs::exists(dir / "sub" / "reports" / "Import" / "import_log.html"));
    // ok.sh runs no object's script: nothing was imported, which is no
    // success.
    EXPECT_EQ(launcher->Make(), 1);
    testing::ResetLauncherSingletons();
}

TEST(MigrationLauncherTest, EchoLogFileIsWrittenWhole)
{
    TempDir dir;
    MigrationLauncher launcher;
    const std::string path = (dir / "echo_imp.log").string();
    dir.write("echo_imp.log", "an older and longer text");
    EXPECT_EQ(launcher.WriteEchoLogFile(Vqe::VQEstring(path.c_str()), "new\n100%"), 0);
    EXPECT_EQ(morvane::testing::readFile(path), "new\n100%");
    try {
        launcher.WriteEchoLogFile(Vqe::VQEstring((dir / "no" / "such" / "f.log").string().c_str()), "x");
        ADD_FAILURE() << "no error";
    } catch (Vqe::VQException* e) {
        EXPECT_EQ(e->ErrCode(), -998);
        delete e;
    }
}

} // namespace
} // namespace Vqa
