// The help addresses of the wizard's pages and its three article links,
// defined once for the whole program. The support site is a build setting.
#pragma once

#include <QString>

#include <string_view>

namespace MorvaneDMWzd {

extern const std::string_view kUrlHelpWelcome;
extern const std::string_view kUrlHelpSource;
extern const std::string_view kUrlHelpTarget;
extern const std::string_view kUrlHelpObjects;
extern const std::string_view kUrlHelpConversion;
extern const std::string_view kUrlHelpSummary;
extern const std::string_view kUrlHelpExecution;
extern const std::string_view kUrlHelpCompleting;

// Rich-text anchors, set whole as a label's text.
extern const std::string_view kUrlODBCGuide;
extern const std::string_view kUrlBinDirGuide;
extern const std::string_view kUrlConditionUsingSource;

// The documentation shipped with the program: "share/doc/morvane" beside
// the program's bin folder, holding README.md and the docs pages.
QString documentationFolder();
// The page Help opens: the README there.
QString documentationPage();

} // namespace MorvaneDMWzd
