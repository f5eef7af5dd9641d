#include "entry/BuildInfo.h"

#include <gtest/gtest.h>

#include <ctime>

#include "entry/LauncherMain.h"

namespace Vqa {
namespace {

TEST(BuildInfoTest, VersionTexts)
{
    EXPECT_EQ(GetBuildVersion("MigrationLauncher"), "MigrationLauncher 10.48 Build 7876 Revision 0");
    EXPECT_EQ(GetBuildVersion("Import Log Analyzer"), "Import Log Analyzer 10.48 Build 7876 Revision 0");
    // The padding is a minimum: 5 becomes 05, while 123 and 12345 below are not cut.
    EXPECT_EQ(FormatBuildVersion("X", 1, 5, 7, 10), "X 01.05 Build 07 Revision 10");
    EXPECT_EQ(FormatBuildVersion("X", 123, 5, 12345, 0), "X 123.05 Build 12345 Revision 0");
}

TEST(BuildInfoTest, BannerAndCopyright)
{
    const std::string notice = MORVANE_LEGAL_NOTICE;
    std::string banner1999 = notice;
    // The 7 is the length of the marker. The notice must contain it, or replace would throw.
    banner1999.replace(banner1999.find("{years}"), 7, "1999-2023");
    // The notice ends in 2023 although the timestamp says 2026: the banner's year does not come
    // from the timestamp.
    EXPECT_EQ(BannerText("Sat Dec 19 08:13:58 2026\n"),
              "MigrationLauncher 10.48 Build 7876 Revision 0 - Database and Application Migration Software.\n" +
                  banner1999 + "\nTimestamp: Sat Dec 19 08:13:58 2026\n");

    const std::time_t now = std::time(nullptr);
    struct tm parts {};
    ::localtime_r(&now, &parts);
    std::string current = notice;
    current.replace(current.find("{years}"), 7, "1999-" + std::to_string(parts.tm_year + 1900));
    EXPECT_EQ(GetCopyrightMessage(),
              " 10.48 Build 7876 Revision 0 - Database and Application Migration Software.\n" + current);
}

} // namespace
} // namespace Vqa
