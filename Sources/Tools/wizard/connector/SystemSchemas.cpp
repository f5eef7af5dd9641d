// The system schemas that the DB2 and Oracle listings leave out, and the
// selection restored from the previous project.
#include "connector/DBConnector.h"
#include "database/DatabaseInfoHelper.h"
#include "sqlcheck/BasicSqlCheck.h"

#include <QStringList>

namespace MorvaneDMWzd {

void DBConnector::SetSystemSchemas(bool useFullDefaults, const QString& text)
{
    if (versionInfo.dbmsType != VQDB_DB_DB2 && versionInfo.dbmsType != VQDB_DB_ORA)
        return;
    QString cleaned = text;
    for (const char* drop : {"\r", "\n", "'", "\""})
        cleaned.remove(QLatin1String(drop));
    cleaned = cleaned.trimmed();
    QString probe = cleaned;
    for (const char* drop : {";", ".", ","})
        probe.remove(QLatin1String(drop));
    if (probe.trimmed().isEmpty()) {
        applyDefaultSystemSchemas(useFullDefaults);
        return;
    }
    QStringList names;
    for (QString piece : cleaned.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        piece = piece.trimmed();
        if (piece.isEmpty() || BasicSqlCheck::CheckHasKeywordsStdString(piece.toUtf8().toStdString()))
            continue;
        names << QStringLiteral("'%1'").arg(piece);
    }
    if (names.isEmpty()) {
        applyDefaultSystemSchemas(useFullDefaults);
        return;
    }
    storeSystemSchemas(names.join(QLatin1String(", ")));
}

void DBConnector::applyDefaultSystemSchemas(bool useFullDefaults)
{
    QStringList names;
    for (const Vqe::U8CString& name : CDatabaseInfoHelper::GetDefaultSystemSchemas(versionInfo, !useFullDefaults))
        names << QStringLiteral("'%1'").arg(QString::fromUtf8(name.c_str()));
    storeSystemSchemas(names.join(QLatin1String(", ")));
}

QList<QString> DBConnector::systemSchemaParts() const
{
    QList<QString> parts;
    for (QString part : systemSchemas.split(QLatin1Char(' '))) {
        part.remove(QLatin1Char(','));
        part.remove(QLatin1Char('\''));
        parts << part;
    }
    return parts;
}

} // namespace MorvaneDMWzd
