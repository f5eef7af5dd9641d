#include "testing/WizardTestSupport.h"

#include "settings/RegistrySettings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPixmap>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <odbcinst.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// Qt and fontconfig keep caches for the whole process that LeakSanitizer
// would report at exit, the SQLite ODBC driver the ini entries it reads
// its settings into, and on an X display the D-Bus library the buffer of
// the session connection Qt opens; nothing of the wizard's own is excused.
// Seen by the sanitizer runtime only when exported: the tree builds with
// hidden visibility.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libQt6\nleak:libfontconfig\nleak:libsqlite3odbc\nleak:libdbus-1\n";
}

namespace MorvaneDMWzd::testing {

namespace {

// The driver manager's set-up library reads ODBCSYSINI once, at its first
// use in the process, and keeps that folder: the driver entries of every
// test go into one folder, set before any test touches ODBC.
const std::filesystem::path& odbcSystemFolder()
{
    static morvane::testing::TempDir folder;
    return folder.path();
}

[[maybe_unused]] const bool kOdbcSystemFolderFirst = [] {
    std::ofstream(odbcSystemFolder() / "odbcinst.ini").flush();
    ::setenv("ODBCSYSINI", odbcSystemFolder().c_str(), 1);
    return true;
}();

#ifdef MORVANE_WIZARD_ON_XVFB
// An X server of the program's own, as a user's desktop gives one: the
// first free display (-displayfd), listening on no network port. Its pid,
// or -1 when it could not be started. Its screen holds the largest window
// the walks give the wizard (1600x1000), as the user's screen would.
pid_t startXvfb()
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string display;
    for (;;) {
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        if (::poll(&wait, 1, 20000) <= 0 || ::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        display += c;
    }
    ::close(fds[0]);
    if (pid < 0 || display.empty()) {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
        return -1;
    }
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    return pid;
}
#endif

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
#ifdef MORVANE_WIZARD_ON_XVFB
        m_xvfb = startXvfb();
        if (m_xvfb < 0)
            std::fprintf(stderr, "Xvfb could not be started (scripts/install-deps.sh installs it)\n");
        ASSERT_GT(m_xvfb, 0) << "the wizard's end-to-end tests run on an Xvfb display";
#endif
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "MorvaneWzd_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override
    {
        m_app.reset();
#ifdef MORVANE_WIZARD_ON_XVFB
        if (m_xvfb > 0) {
            ::kill(m_xvfb, SIGTERM);
            ::waitpid(m_xvfb, nullptr, 0);
        }
#endif
    }

private:
    std::unique_ptr<QApplication> m_app;
#ifdef MORVANE_WIZARD_ON_XVFB
    pid_t m_xvfb = -1;
#endif
};

const ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

WizardHome::WizardHome()
{
    if (const char* old = std::getenv("HOME"))
        m_oldHome = old;
    if (const char* old = std::getenv("ODBCINI")) {
        m_oldOdbcIni = old;
        m_hadOdbcIni = true;
    }
    if (const char* old = std::getenv("ODBCSYSINI")) {
        m_oldOdbcSysIni = old;
        m_hadOdbcSysIni = true;
    }
    // Qt finds the folder of its own settings (the file dialogs' history)
    // from HOME once per process and writes them when it likes, so a later
    // home's dialogs wrote into an earlier home's folder after it was gone,
    // making it again: each home sets that folder, and writes them out
    // before it goes.
    m_oldSettingsFolder = QFileInfo(QSettings(QSettings::UserScope, "QtProject").fileName()).absolutePath();
    ::setenv("HOME", m_dir.path().c_str(), 1);
    setSettingsFolder(qpath() + "/.config");
    const std::string odbcIni = (m_dir.path() / "odbc.ini").string();
    std::ofstream(odbcIni).flush();
    std::ofstream(odbcInstIni(), std::ios::trunc).flush();
    ::setenv("ODBCINI", odbcIni.c_str(), 1);
    ::setenv("ODBCSYSINI", odbcSystemFolder().c_str(), 1);
    forgetCachedDataSources();
    resetRegistrySettings();
}

WizardHome::~WizardHome()
{
    // While the set-up library still writes to this home's files.
    forgetCachedDataSources();
    QSettings(QSettings::UserScope, "QtProject").sync();
    setSettingsFolder(m_oldSettingsFolder);
    // The driver entries this test added are gone for the next one.
    std::ofstream(odbcInstIni(), std::ios::trunc).flush();
    ::setenv("HOME", m_oldHome.c_str(), 1);
    auto restore = [](const char* name, bool had, std::string const& value) {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    };
    restore("ODBCINI", m_hadOdbcIni, m_oldOdbcIni);
    restore("ODBCSYSINI", m_hadOdbcSysIni, m_oldOdbcSysIni);
    resetRegistrySettings();
}

void WizardHome::setSettingsFolder(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

void forgetCachedDataSources()
{
    // Any write through the set-up library empties its cache; removing a
    // section no file holds changes no file.
    SQLWritePrivateProfileString("morvane-test-no-such-source", nullptr, nullptr, "odbc.ini");
}

std::filesystem::path WizardHome::odbcInstIni() const
{
    return odbcSystemFolder() / "odbcinst.ini";
}

QString WizardHome::userProjectDir() const
{
    return qpath() + "/Documents/Velmora/Morvane Wizard 10";
}

void resetRegistrySettings()
{
    RegistrySettings::language = "us";
    RegistrySettings::expertMode = false;
    RegistrySettings::isDisabledNotificationImportUtilityIncorrectPath = false;
    RegistrySettings::projectsPaths.clear();
    RegistrySettings::exportPaths.clear();
    RegistrySettings::previewConversion = false;
    RegistrySettings::binPaths.clear();
    RegistrySettings::importArguments.clear();
}

ModalAnswer::ModalAnswer(QString button) : m_button(std::move(button))
{
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &ModalAnswer::poll);
    timer->start(20);
}

void ModalAnswer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box)
        return;
    for (QAbstractButton* b : box->buttons()) {
        // A button is named by its text, or by its words without the Alt
        // letter's "&".
        if (b->text() == m_button || b->text().remove('&') == m_button) {
            if (!m_answered) {
                m_text = box->text();
                m_title = box->windowTitle();
                m_icon = box->icon();
            }
            m_answered = true;
            b->click();
            return;
        }
    }
}

HelpCatcher::HelpCatcher()
{
    QDesktopServices::setUrlHandler("https", this, "open");
}

HelpCatcher::~HelpCatcher()
{
    QDesktopServices::unsetUrlHandler("https");
}

void HelpCatcher::open(const QUrl& url)
{
    m_urls.append(url);
}

void keepScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = QStringLiteral(MORVANE_BIN_DIR) + "/../wizard-screens";
    QDir().mkpath(folder);
    widget->grab().save(folder + "/" + name + ".png");
}

QString wizardProgram()
{
    return QStringLiteral(MORVANE_BIN_DIR) + "/MorvaneWzd";
}

QStringList wizardEnvironment(const WizardHome& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.qpath());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The program itself carries no suppressions: its leak check excuses
    // the same two libraries through a file.
    const QString suppressions = home.qpath() + "/lsan.supp";
    std::ofstream(suppressions.toStdString()) << "leak:libQt6\nleak:libfontconfig\n";
    env.insert("LSAN_OPTIONS", "suppressions=" + suppressions);
    return env.toStringList();
}

} // namespace MorvaneDMWzd::testing
