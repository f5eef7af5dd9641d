// Build information of the import launcher: the version text shown in the
// banner, the HTML import log and the analyzer's options, and the product
// texts. The legal notice's wording is a build setting (MORVANE_LEGAL_NOTICE).
#pragma once

#include <string>

namespace Vqa {

inline constexpr int kVersionMajor = 10;
inline constexpr int kVersionMinor = 48;
inline constexpr int kVersionBuild = 7876;
inline constexpr int kVersionRevision = 0;

inline constexpr const char* kLauncherTitle = "MigrationLauncher";
inline constexpr const char* kAnalyzerTitle = "Import Log Analyzer";

// "<name> 10.48 Build 7876 Revision 0": major, minor and build at least two
// digits, the revision without leading zeros.
std::string GetBuildVersion(const std::string& name);
// The version text for explicit numbers (the form GetBuildVersion uses).
std::string FormatBuildVersion(const std::string& name, int major, int minor, int build, int revision);

// The two product lines, the legal notice's years running from 1999 to
// `lastYear`; no line break after the notice.
std::string GetProductText(int lastYear);
// " <version without a name> - <first product line>\n<notice to this year>".
std::string GetCopyrightMessage();

} // namespace Vqa
