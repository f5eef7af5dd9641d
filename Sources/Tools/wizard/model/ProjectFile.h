// The project file "morvane.xml": the full document (source facts, system
// schemas, schema and link mappings, resolved data types, selected objects)
// and the one-object preview document. The converter reads this form
// (/PRJF) and finds SelectedObjects and ResolvedDataTypes by their literal
// tags, so the bytes are fixed. Building fails, with a reason that names the
// object, rather than give an ill-formed or half-written document.
#pragma once

#include "dbms/DBMSTypes.h"
#include "runtime/errors/MorvaneError.h"

#include <QByteArray>
#include <QString>

namespace MorvaneDMWzd {

class DMDatabase;

// The root attributes, as the source connector reports them.
struct ProjectSourceFacts {
    QString databaseName;
    QString dbmsType;
    QString dbmsName;
    QString dbmsVersion;
    QString majorDbmsVersion;
    QString minorDbmsVersion;
    QString dataDriverName;
    QString dataDriverVersion;
    QString odbcVersion;
    QString dataSourceName;
};

namespace projectFile {

// The SystemSchemas text of a source without an earlier file: one name a
// line, the closing tag indented.
QString defaultSystemSchemas(const DB_VERSION_INFO& source);

// The text of an existing file's SystemSchemas element: {false, text} when
// the file opens, parses, has the root "databaseinfo" and holds the element;
// {true, ""} otherwise.
std::pair<bool, QString> readSystemSchemas(const QString& path);

bool buildFull(const ProjectSourceFacts& facts, const QString& systemSchemas, DMDatabase* database, QByteArray& out,
               QString& error);
// uniquePath names one object (folder, [schema,] object); fewer than two
// parts throw NoObjectInPath's error, as the callers expect.
bool buildPreview(const ProjectSourceFacts& facts, DMDatabase* database, const QString& uniquePath, QByteArray& out,
                  QString& error);

// The first text of the tree that XML 1.0 cannot carry, as a message naming
// the object; empty when every text can be written.
QString unwritableText(DMDatabase* database);

// The error of a preview path that names no object (fewer than two parts).
Vqe::MorvaneError NoObjectInPath(const QString& uniquePath);

} // namespace projectFile
} // namespace MorvaneDMWzd
