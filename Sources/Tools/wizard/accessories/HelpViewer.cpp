#include "accessories/HelpViewer.h"

#include "accessories/HelpLinks.h"
#include "runs/ResultFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace MorvaneDMWzd {

namespace {

// A help page is a few pages of text; anything far larger is not one.
constexpr qint64 kLargestPage = 4 << 20;

} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName("help_viewer");
    setWindowTitle(tr("Help"));
    setModal(false);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("help_browser");
    // Links are followed here: a section of the page, another shipped page,
    // or (for an address of the web) the desktop's handler.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    resize(760, 600);
}

bool HelpViewer::showPage(QUrl const& url, QString* error)
{
    const QString path = url.toLocalFile();
    if (path != m_file) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestPage) {
            if (error)
                *error = tr("The help page %1 could not be read: %2")
                             .arg(QDir::toNativeSeparators(path),
                                  file.isOpen() ? tr("it is too large") : file.errorString());
            return false;
        }
        m_browser->document()->setMarkdown(QString::fromUtf8(file.readAll()));
        m_file = path;
        setWindowTitle(tr("Help") + " - " + QFileInfo(path).fileName());
    }
    m_section.clear();
    const QString anchor = url.fragment();
    QTextBlock found;
    for (QTextBlock block = m_browser->document()->begin(); block.isValid() && !anchor.isEmpty();
         block = block.next())
        if (block.blockFormat().headingLevel() > 0 && headingAnchor(block.text()) == anchor) {
            found = block;
            break;
        }
    // The section's heading at the window's top: the cursor there first,
    // then the view scrolled down to it.
    QTextCursor cursor(found.isValid() ? found : m_browser->document()->begin());
    m_browser->setTextCursor(cursor);
    m_sectionBlock = found.isValid() ? found.blockNumber() : -1;
    placeSection();
    if (found.isValid())
        m_section = found.text();
    if (!anchor.isEmpty() && !found.isValid()) {
        if (error)
            *error = tr("The help page %1 has no section \"%2\".").arg(QDir::toNativeSeparators(path), anchor);
        return false;
    }
    return true;
}

void HelpViewer::placeSection()
{
    const QTextBlock block = m_browser->document()->findBlockByNumber(m_sectionBlock);
    const int top =
        block.isValid() ? int(m_browser->document()->documentLayout()->blockBoundingRect(block).top()) : 0;
    m_browser->verticalScrollBar()->setValue(top);
}

void HelpViewer::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The page was placed before the window had its size: the text is laid
    // out again at the window's width once it is shown, and the heading
    // moves with it. The first help of a session landed above its section.
    placeSection();
}

void HelpViewer::follow(QUrl const& link)
{
    if (link.scheme().isEmpty() || link.isLocalFile()) {
        // A link of the page: its section, or a page beside it.
        QUrl target = link;
        if (link.path().isEmpty())
            target = QUrl::fromLocalFile(m_file);
        else if (link.isRelative())
            target = QUrl::fromLocalFile(QFileInfo(m_file).dir().absoluteFilePath(link.path()));
        target.setFragment(link.fragment());
        if (target.toLocalFile().endsWith(".md", Qt::CaseInsensitive)) {
            QString error;
            if (!showPage(target, &error))
                QMessageBox::warning(this, windowTitle(), error);
            return;
        }
        openResultFile(this, target.toLocalFile(), tr("The file is not installed with the program."));
        return;
    }
    desktopOpener()(link);
}

HelpViewer* showHelp(QWidget* parent, QUrl const& url)
{
    QWidget* top = parent ? parent->window() : nullptr;
    auto* viewer = top ? top->findChild<HelpViewer*>("help_viewer", Qt::FindDirectChildrenOnly) : nullptr;
    if (!viewer)
        viewer = new HelpViewer(top);
    QString error;
    const bool shown = viewer->showPage(url, &error);
    if (!shown && viewer->file().isEmpty()) {
        // Nothing to show: the box says what was looked for.
        QMessageBox::warning(top, QCoreApplication::translate("MorvaneDMWzd::DMWizard", "Help"),
                             QCoreApplication::translate("MorvaneDMWzd::DMWizard",
                                                         "The documentation installed with the program was not "
                                                         "found.") +
                                 "\n\n" + error);
        return viewer;
    }
    viewer->show();
    viewer->raise();
    if (!shown)
        QMessageBox::warning(viewer, viewer->windowTitle(), error);
    return viewer;
}

} // namespace MorvaneDMWzd
