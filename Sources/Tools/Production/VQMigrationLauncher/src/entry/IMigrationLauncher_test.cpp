/*
 * Checks start-up helpers in process, without launching a script. Two tables feed path and port
 * text to the free functions; the last test sends a whole command line through InitLauncher and
 * reads the outcome from the static variables map and the event controller singleton.
 */
#include "entry/IMigrationLauncher.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "controllers/WizzardInspectionController.h"
#include "support/TempDir.h"

namespace Vqa {
namespace {

TEST(LauncherSwitchesTest, ScriptPathsAndFolders)
{
    struct Case {
        const char* bat;
        const char* path;
        const char* folder;
    };
    // The folder is what precedes the last '/', so /top.sh, with its slash at index 0, gives the
    // same empty folder as a bare name.
    const Case cases[] = {
        // A backslash and a double quote are characters of the names.
        {"res\\sub\\morvane_all.sh", "res\\sub\\morvane_all.sh", ""},
        {"/tmp/a\\b/morvane_all.sh", "/tmp/a\\b/morvane_all.sh", "/tmp/a\\b"},
        {"/tmp/\"q\" 'x' $y `z`/x.sh", "/tmp/\"q\" 'x' $y `z`/x.sh", "/tmp/\"q\" 'x' $y `z`"},
        {"morvane_all.sh", "morvane_all.sh", ""},
        {"/top.sh", "/top.sh", ""},
        {"dir/sub/all.sh", "dir/sub/all.sh", "dir/sub"},
        {"\"/tmp/x.sh\"", "\"/tmp/x.sh\"", "\"/tmp"},
        {"C:\\mig dir\\all.bat", "C:\\mig dir\\all.bat", ""},
    };
    for (const Case& c : cases) {
        const Vqe::U8CString path = NormalizeScriptPath(Vqe::U8CString(c.bat));
        EXPECT_STREQ(path.c_str(), c.path) << c.bat;
        EXPECT_STREQ(ScriptFolder(path).c_str(), c.folder) << c.bat;
    }
}

TEST(LauncherSwitchesTest, EventPorts)
{
    struct Case {
        const char* text;
        int port;  // -1: refused
    };
    // stoul stops at the first non-digit, so 12abc gives 12. It wraps -1 to a huge value, which
    // the range check refuses; 95537 cut to 16 bits would pass for 30001.
    const Case cases[] = {
        {"0", 0}, {"30001", 30001}, {"  42", 42}, {"+7", 7}, {"65535", 65535}, {"12abc", 12},
        {"65536", -1}, {"95537", -1}, {"-1", -1}, {"abc", -1}, {"", -1}, {"99999999999999999999999", -1},
    };
    for (const Case& c : cases) {
        if (c.port >= 0) {
            EXPECT_EQ(ParseEventPort(c.text), c.port) << c.text;
            continue;
        }
        // Both invalid_argument (no digits) and out_of_range derive from logic_error.
        EXPECT_THROW(ParseEventPort(c.text), std::logic_error) << c.text;
    }
}

TEST(LauncherSwitchesTest, ParsedValuesReachTheEventController)
{
    // LOG keeps its bare default name, so InitLauncher opens the trace file in the script's
    // folder, here a temporary one.
    morvane::testing::TempDir dir;
    std::string bat = "/BAT=" + (dir / "all.sh").string();
    std::vector<std::string> words{"VQImLA", bat, "/EVENTPORT=30001", "-DEBUG", "stray", "-XYZ"};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    IMigrationLauncher::InitLauncher(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(CWizzardInspectionController::GetInstance()->Port(), 30001);
    EXPECT_TRUE(IMigrationLauncher::Has("DEBUG"));
    EXPECT_FALSE(IMigrationLauncher::Has("RPT"));
    EXPECT_FALSE(IMigrationLauncher::Has("CF"));
    // These switches have defaults, so Has is true even for those not typed.
    for (const char* name : {"BAT", "ARG", "ECHOLOG", "LOG", "D", "H", "RPT_DIR", "EVENTPORT"})
        EXPECT_TRUE(IMigrationLauncher::Has(name)) << name;
    EXPECT_STREQ(IMigrationLauncher::Value("D").c_str(), "NA");
    EXPECT_STREQ(IMigrationLauncher::Value("ARG").c_str(), "all");
    // Factory relies on this flag: a typed /D=NA gives the same text but counts as given.
    EXPECT_TRUE(IMigrationLauncher::m_variableMap["D"].defaulted());
    EXPECT_FALSE(IMigrationLauncher::m_variableMap["BAT"].defaulted());
}

} // namespace
} // namespace Vqa
