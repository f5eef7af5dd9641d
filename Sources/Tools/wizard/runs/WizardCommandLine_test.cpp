// The wizard composes its command lines from its own pages and start path.
#include "shell/DMWizard.h"

#include "connector/DBConnector.h"
#include "settings/RegistrySettings.h"
#include "shell/SignalHandlers.h"
#include "standins/StandInPages.h"
#include "testing/WizardTestSupport.h"

#include <QComboBox>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace MorvaneDMWzd;

namespace {

struct Started {
    explicit Started(std::string program)
    {
        args = {std::move(program)};
        argv = {args[0].data(), nullptr};
        wizard = std::make_unique<DMWizard>(1, argv.data(), nullptr);
    }
    ~Started()
    {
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
    welcome->projectPathComboBox()->insertItem(0, s.home.qpath() + "/my project");
    welcome->projectPathComboBox()->setCurrentIndex(0);
    RegistrySettings::importArguments = {"table", "import"};

    const CommandLine converter = s.wizard->composeCmdLine(true, false, false);
    EXPECT_EQ(converter.program, "/opt/morvane/bin/Morvane");
    EXPECT_TRUE(converter.arguments.contains("/PRJF=\"" + s.home.qpath() + "/my project/morvane.xml\""));
    EXPECT_TRUE(converter.arguments.contains("/NOCMD"));  // no import scripts asked for
    EXPECT_EQ(s.wizard->getCommandLineInfo(), s.wizard->composeCmdLine(true, false, true).oneLine());

    const CommandLine launcher = s.wizard->composeCmdLine(false, false, false);
    EXPECT_EQ(launcher.program, QCoreApplication::applicationDirPath() + "/VQImLA");
    EXPECT_TRUE(launcher.arguments.contains("/ARG=table;import;"));
    RegistrySettings::importArguments.clear();
}

TEST(WizardCommandLine, ABareProgramNameStartsABareConverter)
{
    Started s("MorvaneWzd");
    EXPECT_EQ(s.wizard->composeCmdLine(true, true, true).program, "Morvane");
}
