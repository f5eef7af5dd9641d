// The wizard's side of the command lines: what a composition reads from the
// pages at the moment of the call.
#include "runs/CommandLine.h"

#include "OptionManager.h"
#include "pages/target/TargetPage.h"
#include "settings/RegistrySettings.h"
#include "shell/DMWizard.h"

#include <QCoreApplication>
#include <QMap>
#include <QDir>

namespace MorvaneDMWzd {

namespace {

// The switch under which composeCmdLine moves the target password into the
// converter's environment.
const char* const kTargetPasswordSwitch = "TP";

} // namespace

CmdLineInputs DMWizard::cmdLineInputs() const
{
    CmdLineInputs in;
    in.field = [this](QString const& name) -> QVariant {
        // Names the command line knows but no page of this wizard registers
        // as a field: asking QWizard for them only prints a warning, and
        // they give nothing either way.
        if (name == QLatin1String("PREFETCHCOUNT") || name == QLatin1String("USE_STATEMENTDELIMITER"))
            return QVariant();
        return field(name);
    };
    // The target page names the target for the converter (its product
    // parameter, else its DBMS name).
    in.targetCLName = m_targetPage ? m_targetPage->getTargetCLName() : target();
    // The target version is the option TARGET_VERSION of the target's own
    // section, in the converter's form.
    if (OptionManager* options = OptionManager::getInstance(QString(), nullptr)) {
        const QString name = options->wzdName(options->getTargetIniSectionName(in.targetCLName), "TARGET_VERSION");
        if (!name.isEmpty())
            // A free-text option has no file form of its own: its text is it.
            in.targetVersion = options->getOptionValueEx(name, options->getOptionValue(name, QString()));
    }
    // The connection options the chosen target uses, under their converter
    // switches (none without import scripts); the password apart.
    if (m_targetPage) {
        const QMap<QString, QString> options = m_targetPage->getAvailableOptions();
        for (auto it = options.cbegin(); it != options.cend(); ++it)
            in.targetOptions[it.key()] = it.value();
        const QString password = m_targetPage->targetPassword();
        if (!password.isEmpty())
            in.targetOptions[QString::fromLatin1(kTargetPasswordSwitch)] = password;
    }
    in.importArguments = RegistrySettings::importArguments;
    in.wizardProgram = m_argc > 0 && m_argv && m_argv[0] ? QString::fromLocal8Bit(m_argv[0]) : QString();
    in.applicationDir = QCoreApplication::applicationDirPath();
    return in;
}

CommandLine DMWizard::composeCmdLine(bool forConverter, bool forPreview, bool hidePasswords) const
{
    return MorvaneDMWzd::composeCmdLine(cmdLineInputs(), forConverter, forPreview, hidePasswords);
}

QString DMWizard::getCommandLineInfo() const
{
    return composeCmdLine(true, false, true).oneLine();
}

bool DMWizard::saveImportCommandLine()
{
    return MorvaneDMWzd::saveImportCommandLine(cmdLineInputs(),
                                               [this](QString const& folder) { return checkAccessToDirectory(folder); });
}

void DMWizard::removeImportCommandLine()
{
    MorvaneDMWzd::removeImportCommandLine(cmdLineInputs());
}

} // namespace MorvaneDMWzd
