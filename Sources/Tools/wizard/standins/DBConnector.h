// The wizard's ODBC connector of the source, as the shell sees it: the
// connection facts the project file carries. Connecting and reading the
// catalogue belong to the wizard's database access, which replaces this.
#pragma once

#include "dbms/DBMSTypes.h"

#include <QMap>
#include <QString>

class QWidget;

namespace MorvaneDMWzd {

class DMDatabase;

class DBConnector {
public:
    explicit DBConnector(QWidget* parent);

    QString GetMajorDbmsVersion() const;
    QString GetMinorDbmsVersion() const;
    static enVQDB_DATABASE_TYPE IdentifyTargetDbmsType(QString name);
    static int IdentifyTargetDbmsSubType(enVQDB_DATABASE_TYPE type, QString product);

    QWidget* m_parent;
    QMap<QString, QString> m_dsnDescriptions;
    QString m_source;
    QString m_user;
    QString m_password;
    DB_VERSION_INFO m_versionInfo;
    QString m_dataSourceName;
    QString m_databaseName;
    QString m_dbmsName;
    QString m_dbmsVersion;
    QString m_driverName;
    QString m_driverVersion;
    QString m_odbcVersion;
    QString m_sourceDbmsName;
};

} // namespace MorvaneDMWzd
