// The embedded PostgreSQL and Amazon Redshift dialogs on a real X display:
// the SSL mode table and the Amazon rule, the masked secret, with a picture
// of each state. The test starts an Xvfb server of its own (a free display
// chosen by the server itself, so parallel runs never meet) and runs this
// program again on it. The child draws its pictures into a folder of this
// run alone; they are checked there and only then put in the build's
// pictures folder, one rename each, so two runs of the test at once (ctest
// beside the whole program) neither remove nor half-write each other's.
#include "AdvancedDialog.h"
#include "AdvancedDialogsManager.h"
#include "XControls.h"
#include "testing/AdvancedTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using namespace MorvaneDMWzd;
using MorvaneDMWzd::testing::advancedApplication;

namespace {

const char* const kOnX = "MORVANE_ADVANCED_ON_X";
// The folder the child draws its pictures into, given by the parent.
const char* const kDrawInto = "MORVANE_ADVANCED_SCREENS";

QString screensFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../wizard-screens/advanced");
}

QString drawingFolder()
{
    const QString given = qEnvironmentVariable(kDrawInto);
    return given.isEmpty() ? screensFolder() : given;
}

QWidget* control(AdvancedDialog* dialog, const char* name)
{
    XWidget* x = dialog->getXTree()->getXWidgetByName(QString::fromLatin1(name));
    return x != nullptr ? x->getQWidget() : nullptr;
}

// The enabled state of the six certificate controls, client ones first;
// "-" for a control the dialog does not have.
QString certificateStates(AdvancedDialog* dialog)
{
    QString states;
    for (const char* name : {"CLIENT_CERTIFICATE_LE", "CLIENT_CERTIFICATE_BUTTON", "CLIENT_KEY_LE", "CLIENT_KEY_BUTTON",
                             "ROOT_CERTIFICATE_LE", "ROOT_CERTIFICATE_BUTTON"}) {
        QWidget* w = control(dialog, name);
        states += w == nullptr ? QLatin1Char('-') : w->isEnabled() ? QLatin1Char('E') : QLatin1Char('d');
    }
    return states;
}

void keep(QWidget* dialog, const QString& name)
{
    QDir().mkpath(drawingFolder());
    QApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(drawingFolder() + "/" + name + ".png")) << name.toStdString();
}

// Chooses a mode the way the user does: the combo's item, by the mouse's
// effect (the current index), so the dialog's handler sees the change.
void chooseMode(AdvancedDialog* dialog, const QString& mode)
{
    auto* modes = qobject_cast<QComboBox*>(control(dialog, "SSL_MODE_CB"));
    ASSERT_NE(modes, nullptr);
    const int index = modes->findText(mode);
    ASSERT_GE(index, 0) << mode.toStdString();
    modes->setCurrentIndex(index);
    QApplication::processEvents();
}

} // namespace

// Runs on the Xvfb display only, started by the test below.
TEST(EmbeddedDialogsOnXChild, SslTablesAndMaskedSecret)
{
    if (qEnvironmentVariableIsEmpty(kOnX))
        GTEST_SKIP() << "runs on the X display the test EmbeddedDialogsOnX starts";
    advancedApplication();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    auto window = std::make_unique<QWidget>();
    AdvancedDialogsManager manager(nullptr);
    manager.setMainWindow(window.get());
    manager.setXmlPath(QStringLiteral(":/options/advanceddialogs.xml"));

    AdvancedDialog* pg = manager.getAdvancedDialog(QStringLiteral("PostgreSQL"), {});
    ASSERT_NE(pg, nullptr);
    pg->setWindowTitle(QStringLiteral("PostgreSQL"));
    pg->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pg));
    auto* useSsl = qobject_cast<QCheckBox*>(control(pg, "SSL_CONNECTION_CHECK_BOX"));
    ASSERT_NE(useSsl, nullptr);
    EXPECT_FALSE(control(pg, "SSL_MODE_CB")->isEnabled());
    keep(pg, "postgresql-ssl-off");
    useSsl->click();
    EXPECT_TRUE(control(pg, "SSL_MODE_CB")->isEnabled());
    const std::pair<const char*, const char*> pgCases[] = {{"require", "EEEEdd"}, {"verify-full", "EEEEEE"},
                                                           {"disable", "dddddd"}, {"verify-ca", "EEEEEE"},
                                                           {"allow", "EEEEdd"},   {"prefer", "EEEEdd"}};
    for (const auto& [mode, states] : pgCases) {
        chooseMode(pg, mode);
        EXPECT_EQ(certificateStates(pg), QString::fromLatin1(states)) << mode;
        keep(pg, QStringLiteral("postgresql-ssl-%1").arg(mode));
    }
    useSsl->click();
    EXPECT_FALSE(control(pg, "SSL_MODE_CB")->isEnabled());
    pg->hide();

    AdvancedDialog* rs = manager.getAdvancedDialog(QStringLiteral("Amazon Redshift"), {});
    ASSERT_NE(rs, nullptr);
    rs->setWindowTitle(QStringLiteral("Amazon Redshift"));
    rs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(rs));
    qobject_cast<QCheckBox*>(control(rs, "SSL_CONNECTION_CHECK_BOX"))->click();
    for (const char* mode : {"allow", "prefer", "require", "verify-ca", "verify-full"}) {
        chooseMode(rs, "disable");
        EXPECT_EQ(certificateStates(rs), QStringLiteral("----dd"));
        chooseMode(rs, mode);
        EXPECT_EQ(certificateStates(rs), QStringLiteral("----EE")) << mode;
    }
    auto* secret = qobject_cast<QLineEdit*>(
        rs->getXTree()->optionsMap().value(QStringLiteral("TDB_REDSHIFT_ADV_SECRET_ACCESS_KEY"))->getQWidget());
    ASSERT_NE(secret, nullptr);
    QTest::keyClicks(secret, QStringLiteral("wJalrXUtnFEMI"));
    EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
    EXPECT_EQ(secret->text(), QStringLiteral("wJalrXUtnFEMI")) << "masked on screen, kept as typed";
    EXPECT_NE(secret->displayText(), secret->text());
    keep(rs, "redshift-ssl-verify-full-secret-masked");
    rs->hide();
}

TEST(EmbeddedDialogsOnX, RunOnAnXvfbDisplayOfTheirOwn)
{
    if (!qEnvironmentVariableIsEmpty(kOnX))
        GTEST_SKIP() << "already on the X display";
    advancedApplication();
    QProcess xvfb;
    // -displayfd: the server takes the first free display and writes its
    // number; nothing else listens or is asked.
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    if (!xvfb.waitForStarted(10000))
        GTEST_SKIP() << "no Xvfb on this machine";
    QByteArray display;
    while (!display.contains('\n') && xvfb.waitForReadyRead(20000))
        display += xvfb.readAllStandardOutput();
    display = display.trimmed();
    ASSERT_FALSE(display.isEmpty()) << xvfb.readAllStandardError().toStdString();

    QTemporaryDir drawn;
    ASSERT_TRUE(drawn.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kOnX), QStringLiteral("1"));
    env.insert(QString::fromLatin1(kDrawInto), drawn.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=EmbeddedDialogsOnXChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    xvfb.terminate();
    xvfb.waitForFinished(10000);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    for (const char* name : {"postgresql-ssl-off", "postgresql-ssl-verify-full", "postgresql-ssl-disable",
                             "redshift-ssl-verify-full-secret-masked"})
        EXPECT_TRUE(QFileInfo(drawn.path() + "/" + name + ".png").size() > 0) << name;

    // Kept for a look after the run: each picture replaces the last run's in
    // one step, from a copy beside it.
    QDir().mkpath(screensFolder());
    for (const QString& picture : QDir(drawn.path()).entryList({QStringLiteral("*.png")})) {
        const QString kept = screensFolder() + "/" + picture;
        const QString copy = kept + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(drawn.path() + "/" + picture, copy)) << picture.toStdString();
        std::error_code error;
        std::filesystem::rename(copy.toStdString(), kept.toStdString(), error);
        EXPECT_FALSE(error) << kept.toStdString() << ": " << error.message();
    }
}
