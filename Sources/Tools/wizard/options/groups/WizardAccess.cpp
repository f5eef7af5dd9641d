#include "groups/WizardAccess.h"

#include "shell/DMWizard.h"

namespace MorvaneDMWzd::groups {

QVariant wizardField(const QString& name)
{
    DMWizard* wizard = DMWizard::instance();
    return wizard != nullptr ? wizard->field(name) : QVariant();
}

void setWizardField(const QString& name, const QVariant& value)
{
    if (DMWizard* wizard = DMWizard::instance())
        wizard->setField(name, value);
}

DB_VERSION_INFO wizardTarget()
{
    DMWizard* wizard = DMWizard::instance();
    return wizard != nullptr ? wizard->targetDbVersion() : DB_VERSION_INFO{};
}

} // namespace MorvaneDMWzd::groups
