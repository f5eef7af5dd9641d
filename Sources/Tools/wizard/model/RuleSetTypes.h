// The target type a column gets from the rule set's direction stage, the
// stage that rewrites the data types of one pair of dialects: the source
// declaration, as the converter writes it into the source DDL it converts,
// put through the installed direction stylesheet itself, so that the
// mapping grid shows the type the conversion will write.
#pragma once

#include "dbms/DBMSTypes.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace MorvaneDMWzd {

// The source declaration the converter writes for a catalogue row: the
// complete name, and for a DBMS without a type table of its own (SQLite
// among them) the driver's "VARCHAR()" filled or dropped as the source DDL
// does.
QString sourceDeclaration(const DB_VERSION_INFO& source, const QString& completeName, const QString& neutralType,
                          const QString& length, const QString& precision, const QString& maxScale);

// The type the direction stage of the rule set in rulesFolder writes for
// declaration, or nothing when no stage of that folder's map is chosen for
// this pair or the stage leaves data types as they are (the core's default
// mapping then holds).
std::optional<QString> directionTargetType(const QString& rulesFolder, const DB_VERSION_INFO& source,
                                           const DB_VERSION_INFO& target, const QString& declaration);

// The installed rule set beside the program.
QString installedRulesFolder();

// Whether the direction stage of the rule set in rulesFolder converts into
// the target from some source: a target no stage names needs rule data.
bool rulesConvertInto(const QString& rulesFolder, long targetType);

// Of the names of the target directions offered, in their order, those of
// the DBMSs the direction stage of the rule set in rulesFolder converts
// into: the targets the target list offers first and the welcome page names.
QStringList directionsConvertedInto(const QString& rulesFolder, const QStringList& directions);
// Of those names, the ones of the DBMSs the stage converts from, and SQLite
// where it reads the unknown DBMS (the type a SQLite source is read as).
QStringList directionsConvertedFrom(const QString& rulesFolder, const QStringList& directions);

} // namespace MorvaneDMWzd
