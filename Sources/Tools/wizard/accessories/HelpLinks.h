// The wizard's help: the user's page on the wizard shipped with the program
// (docs/wizard.md in the documentation folder), one section per wizard
// page, read offline in the wizard's own help window.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

#include <string_view>

namespace MorvaneDMWzd {

// The sections of the help page, one per wizard page, by the anchor of
// their heading ("## Project" is "project").
extern const std::string_view kHelpWelcome;
extern const std::string_view kHelpSource;
extern const std::string_view kHelpTarget;
extern const std::string_view kHelpObjects;
extern const std::string_view kHelpConversion;
extern const std::string_view kHelpSummary;
extern const std::string_view kHelpExecution;
extern const std::string_view kHelpCompleting;

// The documentation shipped with the program: "share/doc/morvane" beside
// the program's bin folder, holding README.md and the docs pages.
QString documentationFolder();
// The user's page on the wizard there.
QString wizardHelpPage();
// That page's address at a section (a file address with the section's
// anchor as its fragment).
QUrl wizardHelpUrl(std::string_view section);
// The anchor of a Markdown heading's text, as the page's links name it:
// lower case, letters and digits kept, blanks and hyphens one hyphen.
QString headingAnchor(QString const& heading);

// Rich-text anchors to sections of the help page (a file address, read
// offline), set whole as a label's text; a label opens them with
// openGuideLink.
QString odbcGuideLink();
QString binDirGuideLink();
QString conditionSyntaxLink();
// Opens the help page at the section a link names, in the help window of
// parent's window; a page that is not there is said with where it was
// looked for.
void openGuideLink(QWidget* parent, QString const& link);

} // namespace MorvaneDMWzd
