// The wizard's help window: a page of the shipped documentation (Markdown)
// shown as formatted text, at the section its address names, offline. One
// window per top-level window, kept open beside the wizard; links inside
// the page move to their section or open another shipped page.
#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QTextBrowser;

namespace MorvaneDMWzd {

class HelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent);

    // Shows the file at the section whose heading's anchor is the URL's
    // fragment (the top without one). False with the reason when the file
    // cannot be read or holds no such section (the page is then shown at
    // its top).
    bool showPage(QUrl const& url, QString* error);

    QString file() const { return m_file; }
    // The heading shown at the window's top, empty at the page's top.
    QString section() const { return m_section; }
    QTextBrowser* browser() const { return m_browser; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void follow(QUrl const& link);
    // Scrolls the section's heading to the window's top.
    void placeSection();

    QTextBrowser* m_browser = nullptr;
    QString m_file;
    QString m_section;
    int m_sectionBlock = -1;
};

// The help window of parent's window (made at the first call), showing the
// URL; a page that is not there or a section it lacks is said in a box
// with the path and the section.
HelpViewer* showHelp(QWidget* parent, QUrl const& url);

} // namespace MorvaneDMWzd
