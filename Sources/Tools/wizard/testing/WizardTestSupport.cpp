#include "testing/WizardTestSupport.h"

#include "settings/RegistrySettings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

// Qt and fontconfig keep caches for the whole process that LeakSanitizer
// would report at exit, and the SQLite ODBC driver the ini entries it
// reads its settings into; nothing of the wizard's own is excused.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6\nleak:libfontconfig\nleak:libsqlite3odbc\n";
}

namespace MorvaneDMWzd::testing {

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "MorvaneWzd_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    std::unique_ptr<QApplication> m_app;
};

const ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

WizardHome::WizardHome()
{
    if (const char* old = std::getenv("HOME"))
        m_oldHome = old;
    ::setenv("HOME", m_dir.path().c_str(), 1);
    const std::string odbcIni = (m_dir.path() / "odbc.ini").string();
    std::ofstream(odbcIni).flush();
    std::ofstream(m_dir.path() / "odbcinst.ini").flush();
    ::setenv("ODBCINI", odbcIni.c_str(), 1);
    ::setenv("ODBCSYSINI", m_dir.path().c_str(), 1);
    resetRegistrySettings();
}

WizardHome::~WizardHome()
{
    ::setenv("HOME", m_oldHome.c_str(), 1);
    resetRegistrySettings();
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
        if (b->text() == m_button) {
            if (!m_answered)
                m_text = box->text();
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
