// The help addresses of the wizard's pages and its article links, defined
// once for the whole program. The support site is a build setting; the
// source and target pages' guides are pages of the shipped documentation.
#pragma once

#include <QString>

class QWidget;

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

// Rich-text anchor, set whole as a label's text.
extern const std::string_view kUrlConditionUsingSource;

// The documentation shipped with the program: "share/doc/morvane" beside
// the program's bin folder, holding README.md and the docs pages.
QString documentationFolder();
// The page Help opens: the README there.
QString documentationPage();
// The page there on the source's ODBC data source and the target's client
// folder.
QString connectionsGuidePage();
// Rich-text anchors to that page (a file address, read offline), set whole
// as a label's text; a label opens them with openGuideLink.
QString odbcGuideLink();
QString binDirGuideLink();
// Opens the documentation's file a guide's anchor names, or says where it
// was looked for.
void openGuideLink(QWidget* parent, QString const& link);

} // namespace MorvaneDMWzd
