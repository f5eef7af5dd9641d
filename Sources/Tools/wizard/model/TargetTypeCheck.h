// The check of a target type the user types into a mapping grid. The text
// goes into the target's CREATE TABLE as it stands, so a type the target
// cannot take would only show when the import fails, far from the cell it
// came from. A type passes when it has the shape of a declaration (words,
// one bracketed list of sizes, words after it) and its name is one the
// target's type table or the core's mapping into the target knows.
#pragma once

#include "dbms/DBMSTypes.h"

#include <QString>

namespace MorvaneDMWzd {

// Empty when the target takes the type; else the reason, for the user.
QString targetTypeRefusal(const QString& type, const DB_VERSION_INFO& target);

} // namespace MorvaneDMWzd
