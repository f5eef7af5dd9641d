#include "accessories/HelpLinks.h"

#include "accessories/HelpViewer.h"

#include <QCoreApplication>
#include <QDir>

namespace MorvaneDMWzd {

const std::string_view kHelpWelcome = "project";
const std::string_view kHelpSource = "source";
const std::string_view kHelpTarget = "target";
const std::string_view kHelpObjects = "objects";
const std::string_view kHelpConversion = "options";
const std::string_view kHelpSummary = "summary";
const std::string_view kHelpExecution = "migration";
const std::string_view kHelpCompleting = "reports";

QString documentationFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/doc/morvane");
}

QString wizardHelpPage()
{
    return documentationFolder() + "/docs/wizard.md";
}

QUrl wizardHelpUrl(std::string_view section)
{
    QUrl url = QUrl::fromLocalFile(wizardHelpPage());
    url.setFragment(QString::fromUtf8(section.data(), qsizetype(section.size())));
    return url;
}

QString headingAnchor(QString const& heading)
{
    QString anchor;
    bool gap = false;
    for (const QChar c : heading.trimmed().toLower()) {
        if (c.isLetterOrNumber()) {
            if (gap && !anchor.isEmpty())
                anchor += '-';
            anchor += c;
            gap = false;
        } else if (c.isSpace() || c == '-') {
            gap = true;
        }
    }
    return anchor;
}

namespace {

// The folder comes from where the program is: it is encoded into the
// address and escaped for the rich text, whatever characters it holds.
QString guideAnchor(std::string_view section, QString const& text)
{
    const QString href = wizardHelpUrl(section).toString(QUrl::FullyEncoded);
    return "<a href=\"" + href.toHtmlEscaped() + "\">" + text.toHtmlEscaped() + "</a>";
}

} // namespace

QString odbcGuideLink()
{
    return guideAnchor(kHelpSource, QStringLiteral("How to tune ODBC connection?"));
}

QString binDirGuideLink()
{
    return guideAnchor(kHelpTarget, QStringLiteral("How to find Bin Directory?"));
}

QString conditionSyntaxLink()
{
    return guideAnchor(kHelpConversion, QStringLiteral("(specify using source DB syntax)"));
}

void openGuideLink(QWidget* parent, QString const& link)
{
    showHelp(parent, QUrl(link));
}

} // namespace MorvaneDMWzd
