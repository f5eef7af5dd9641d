// The wizard composes its command lines from its own pages and start path.
#include "shell/DMWizard.h"

#include "connector/DBConnector.h"
#include "settings/RegistrySettings.h"
#include "shell/SignalHandlers.h"
#include "pages/welcome/WelcomePage.h"
#include "testing/WizardTestSupport.h"

#include "OptionManager.h"

#include <QComboBox>
#include <QFile>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace MorvaneDMWzd;

namespace {

// Keeps together what a wizard needs for its lifetime. The wizard goes on reading argv[0] when it
// composes a command line, so args and argv must live as long as it does and must not be resized.
struct Started {
    explicit Started(std::string program)
    {
        args = {std::move(program)};
        // Points into args[0], which therefore has to be filled first; the null ends the list as
        // in main's argv.
        argv = {args[0].data(), nullptr};
        wizard = std::make_unique<DMWizard>(1, argv.data(), nullptr);
    }
    ~Started()
    {
        // Destroyed by hand because members go only after this body, and the static connector must
        // not be deleted while the wizard still exists. Setting the pointer to null lets the next
        // test start without one.
        wizard.reset();
        delete DMWizard::m_dbConnector;
        DMWizard::m_dbConnector = nullptr;
        setPreviousHandlers();
    }
    MorvaneDMWzd::testing::WizardHome home;
    std::vector<std::string> args;
    std::vector<char*> argv;
    std::unique_ptr<DMWizard> wizard;
};

} // namespace

TEST(WizardCommandLine, FromThePagesAndTheStartPath)
{
    Started s("/opt/morvane/bin/MorvaneWzd");
    ASSERT_TRUE(s.wizard->hasPages());
    auto* welcome = static_cast<WelcomePage*>(s.wizard->specificPage(0));
    // The blank in the folder name is deliberate: the /PRJF= argument below must carry the path in
    // quotes.
    welcome->projectPathComboBox()->insertItem(0, s.home.qpath() + "/my project");
    welcome->projectPathComboBox()->setCurrentIndex(0);
    RegistrySettings::importArguments = {"table", "import"};

    s.wizard->setField("GENERATEIMPORTSCRIPTS", false);
    const CommandLine converter = s.wizard->composeCmdLine(true, false, false);
    // The converter is found from the start path: the same folder, with MorvaneWzd replaced by
    // Morvane.
    EXPECT_EQ(converter.program, "/opt/morvane/bin/Morvane");
    EXPECT_TRUE(converter.arguments.contains("/PRJF=\"" + s.home.qpath() + "/my project/morvane.xml\""));
    EXPECT_TRUE(converter.arguments.contains("/NOCMD"));  // no import scripts asked for
    s.wizard->setField("GENERATEIMPORTSCRIPTS", true);
    EXPECT_FALSE(s.wizard->composeCmdLine(true, false, false).arguments.contains("/NOCMD"));
    EXPECT_EQ(s.wizard->getCommandLineInfo(), s.wizard->composeCmdLine(true, false, true).oneLine());

    const CommandLine launcher = s.wizard->composeCmdLine(false, false, false);
    // The launcher's folder comes from the running application, here the test program, and not
    // from the start path given above.
    EXPECT_EQ(launcher.program, QCoreApplication::applicationDirPath() + "/VQImLA");
    // Each import argument is followed by a semicolon, the last one included.
    EXPECT_TRUE(launcher.arguments.contains("/ARG=table;import;"));
    // The list is static and would otherwise reach the tests that run after this one.
    RegistrySettings::importArguments.clear();
}

TEST(WizardCommandLine, ABareProgramNameStartsABareConverter)
{
    Started s("MorvaneWzd");
    EXPECT_EQ(s.wizard->composeCmdLine(true, true, true).program, "Morvane");
}

// The target version is the TARGET_VERSION of the target's own section of
// the options file; another section's, or none, passes no /TVER=.
TEST(WizardCommandLine, TargetVersionFromTheTargetsSection)
{
    Started s("/opt/morvane/bin/MorvaneWzd");
    ASSERT_TRUE(s.wizard->hasPages());
    // The wizard asks for its options through this same call, so what is loaded here is what the
    // command line reads.
    OptionManager* options = OptionManager::getInstance(QString(), nullptr);
    const QString ini = options->iniFilePath();
    s.wizard->setField("TARGETDATABASE_TYPE", "PostgreSQL");
    struct Case {
        const char* text;
        const char* expected;  // the /TVER= argument, or empty for none
    };
    // The PostgreSQL target reads the section POSTGRE. A version under ORACLE must not leak into
    // its command line, and a section without the key gives no argument.
    const Case cases[] = {
        {"[POSTGRE]\nTARGET_VERSION=15\n", "/TVER=15"},
        {"[ORACLE]\nTARGET_VERSION=19\n", ""},
        {"[POSTGRE]\nOTHER=1\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        // Each file as a fresh project's: the store starts from its table.
        options->loadFromXML();
        options->readIniFile();
        ASSERT_EQ(s.wizard->target(), "PostgreSQL");
        const QStringList arguments = s.wizard->composeCmdLine(true, false, false).arguments;
        // Collects every /TVER argument, so one passed twice fails as well as one missing.
        QStringList versions;
        for (const QString& a : arguments)
            if (a.startsWith("/TVER"))
                versions << a;
        EXPECT_EQ(versions, c.expected[0] ? QStringList{c.expected} : QStringList());
    }
    // The options file goes and the store is read again, so the cases' texts are not left on disk
    // for other tests.
    QFile::remove(ini);
    options->readIniFile();
}
