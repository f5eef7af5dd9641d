#include "standins/DBConnector.h"

#include <QRegularExpression>

namespace MorvaneDMWzd {

DBConnector::DBConnector(QWidget* parent) : m_parent(parent) {}

QString DBConnector::GetMajorDbmsVersion() const
{
    const qsizetype dot = m_dbmsVersion.indexOf('.');
    return dot < 0 ? m_dbmsVersion : m_dbmsVersion.left(dot);
}

QString DBConnector::GetMinorDbmsVersion() const
{
    static const QRegularExpression minor("\\d+.(\\d+)");
    const QRegularExpressionMatch match = minor.match(m_dbmsVersion);
    return match.hasMatch() ? match.captured(1) : QString();
}

enVQDB_DATABASE_TYPE DBConnector::IdentifyTargetDbmsType(QString name)
{
    // The names the shell's own tests and stand-in pages use; the wizard's
    // database access brings the whole table.
    if (name == "Microsoft SQL Server")
        return VQDB_DB_MSSQL;
    if (name == "Oracle")
        return VQDB_DB_ORA;
    if (name == "PostgreSQL")
        return VQDB_DB_POSTGRESQL;
    return kVQDBUnknownDatabaseType;
}

int DBConnector::IdentifyTargetDbmsSubType(enVQDB_DATABASE_TYPE, QString)
{
    return -1;
}

} // namespace MorvaneDMWzd
