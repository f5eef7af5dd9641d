#include "resources/WizardResources.h"

#include <QDir>

static void registerWizardResources()
{
    Q_INIT_RESOURCE(wizard);
    Q_INIT_RESOURCE(translations);
}

namespace MorvaneDMWzd {

void initWizardResources()
{
    static const bool once = (registerWizardResources(), true);
    (void)once;
}

} // namespace MorvaneDMWzd
