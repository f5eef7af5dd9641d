#include "model/WizardContext.h"

#include "shell/DMWizard.h"
#include "connector/DBConnector.h"

namespace MorvaneDMWzd::wizardContext {

DB_VERSION_INFO sourceVersion()
{
    return DMWizard::dbConnector()->versionInfo;
}

DB_VERSION_INFO targetVersion()
{
    if (DMWizard* wizard = DMWizard::instance())
        return wizard->targetDbVersion();
    DMWizard::dbConnector();
    return DB_VERSION_INFO{};
}

} // namespace MorvaneDMWzd::wizardContext
