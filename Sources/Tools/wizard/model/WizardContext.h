// What the object model asks of the running wizard: the source version (from
// the source connector, which must exist) and the chosen target version.
#pragma once

#include "dbms/DBMSTypes.h"
#include "runtime/errors/MorvaneError.h"

namespace MorvaneDMWzd::wizardContext {

// Throws Vqe::MorvaneError without a connector.
DB_VERSION_INFO sourceVersion();
// The target page's choice; an unset version without a wizard window.
DB_VERSION_INFO targetVersion();

} // namespace MorvaneDMWzd::wizardContext
