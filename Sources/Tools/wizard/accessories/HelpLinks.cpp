#include "accessories/HelpLinks.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

#include "runs/ResultFiles.h"

#ifndef MORVANE_WIZARD_HELP_SITE
#error "MORVANE_WIZARD_HELP_SITE must name the support site, e.g. https://morvane.example"
#endif

#define MORVANE_GUIDE_PAGE(campaign)                                                                  \
    MORVANE_WIZARD_HELP_SITE "/guides/dudovovid-azareda/morvane-wizard/database-migration-guide"      \
                             "?utm_medium=referral&utm_source=morvane_wizard&utm_campaign=" campaign "#" campaign

#define MORVANE_ARTICLE(path) MORVANE_WIZARD_HELP_SITE "/knowledge-base/database-migration/velmora-toolkit-faq/" path

namespace MorvaneDMWzd {

const std::string_view kUrlHelpWelcome = MORVANE_GUIDE_PAGE("welcome_page");
const std::string_view kUrlHelpSource = MORVANE_GUIDE_PAGE("source_options");
const std::string_view kUrlHelpTarget = MORVANE_GUIDE_PAGE("target_options");
const std::string_view kUrlHelpObjects = MORVANE_GUIDE_PAGE("objects_selection");
const std::string_view kUrlHelpConversion = MORVANE_GUIDE_PAGE("conversion_options");
const std::string_view kUrlHelpSummary = MORVANE_GUIDE_PAGE("summary_page");
const std::string_view kUrlHelpExecution = MORVANE_GUIDE_PAGE("migration_execution");
const std::string_view kUrlHelpCompleting = MORVANE_GUIDE_PAGE("migration_reports");

const std::string_view kUrlConditionUsingSource =
    "<a href=\"" MORVANE_ARTICLE("data-extraction") "\">(specify using source DB syntax)</a>";

QString documentationFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/doc/morvane");
}

QString documentationPage()
{
    return documentationFolder() + "/README.md";
}

QString connectionsGuidePage()
{
    return documentationFolder() + "/docs/wizard.md";
}

namespace {

// The folder comes from where the program is: it is encoded into the
// address and escaped for the rich text, whatever characters it holds.
QString guideAnchor(QString const& text)
{
    const QString href = QUrl::fromLocalFile(connectionsGuidePage()).toString(QUrl::FullyEncoded);
    return "<a href=\"" + href.toHtmlEscaped() + "\">" + text.toHtmlEscaped() + "</a>";
}

} // namespace

QString odbcGuideLink()
{
    return guideAnchor(QStringLiteral("How to tune ODBC connection?"));
}

QString binDirGuideLink()
{
    return guideAnchor(QStringLiteral("How to find Bin Directory?"));
}

void openGuideLink(QWidget* parent, QString const& link)
{
    openResultFile(parent, QUrl(link).toLocalFile(),
                   QCoreApplication::translate("MorvaneDMWzd::DMWizard",
                                               "The documentation installed with the program was not found."));
}

} // namespace MorvaneDMWzd
