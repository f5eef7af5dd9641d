// Support of the wizard's GUI tests: one QApplication per test program on
// the offscreen platform (the end-to-end program on an Xvfb display of its
// own), a private HOME (with ODBCINI) per test and one ODBCSYSINI folder
// for the process, modal boxes answered from a timer, help requests caught
// instead of opening a browser, and a screenshot of each page shown.
#pragma once

#include "support/TempDir.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <filesystem>
#include <memory>

class QWidget;

namespace MorvaneDMWzd::testing {

// A fresh HOME for one test: the wizard's settings, default project folder
// and ODBC configuration all live below it.
class WizardHome {
public:
    WizardHome();
    ~WizardHome();
    const std::filesystem::path& path() const { return m_dir.path(); }
    QString qpath() const { return QString::fromStdString(m_dir.path().string()); }
    // The default project folder of the wizard under this HOME.
    QString userProjectDir() const;
    // The driver entries the ODBC installer library reads: one file for the
    // whole process (the library keeps the folder it first read), emptied
    // as each home is made and goes.
    std::filesystem::path odbcInstIni() const;

private:
    static void setSettingsFolder(const QString& folder);

    morvane::testing::TempDir m_dir;
    std::string m_oldHome;
    QString m_oldSettingsFolder;
    std::string m_oldOdbcIni;
    std::string m_oldOdbcSysIni;
    bool m_hadOdbcIni = false;
    bool m_hadOdbcSysIni = false;
};

// The driver manager's set-up library keeps the values it read from
// odbc.ini for a while, by data source name and not by file: a test that
// names its data source as an earlier test did would get the earlier
// test's values (a database file that is gone). Called wherever the data
// sources change.
void forgetCachedDataSources();

// Resets the wizard's per-user settings to their values before Load.
void resetRegistrySettings();

// Answers every modal message box that opens while it lives (polled from a
// timer) by pressing the button with that text; records the first box's text.
class ModalAnswer : public QObject {
public:
    explicit ModalAnswer(QString button);
    bool answered() const { return m_answered; }
    QString text() const { return m_text; }
    // The first box's title and sign.
    QString title() const { return m_title; }
    int icon() const { return m_icon; }

private:
    void poll();
    QString m_button;
    bool m_answered = false;
    QString m_text;
    QString m_title;
    int m_icon = 0;
};

// Catches every QDesktopServices::openUrl of the "https" scheme.
class HelpCatcher : public QObject {
    Q_OBJECT
public:
    HelpCatcher();
    ~HelpCatcher() override;
    const QList<QUrl>& urls() const { return m_urls; }

public slots:
    void open(const QUrl& url);

private:
    QList<QUrl> m_urls;
};

// Keeps a picture of the widget under the build's "wizard-screens" folder.
void keepScreenshot(QWidget* widget, const QString& name);

// The program under test and the environment it needs.
QString wizardProgram();
QStringList wizardEnvironment(const WizardHome& home);

} // namespace MorvaneDMWzd::testing
