// What the table-data and naming groups read of the wizard: its fields (the
// page registers every option editor as a field under its option name) and
// the chosen target. A group used without a wizard reads an invalid field
// and an unknown target.
#pragma once

#include "dbms/DBMSTypes.h"

#include <QString>
#include <QVariant>

namespace MorvaneDMWzd::groups {

QVariant wizardField(const QString& name);
void setWizardField(const QString& name, const QVariant& value);
DB_VERSION_INFO wizardTarget();

} // namespace MorvaneDMWzd::groups
