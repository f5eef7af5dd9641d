// The wizard's own ODBC connection to the source: the data sources and
// their drivers, connecting, identifying the DBMS and its version, the
// system schemas, the catalogue read and the trees built from it, and the
// previous project's selection.
#pragma once

#include "connector/DbStruct.h"
#include "connector/NameHelper.h"
#include "dbms/DBMSTypes.h"
#include "dbms/DbInfo.h"

#include <QMap>
#include <QString>

#include <functional>

#include <cstdint>

#include <sql.h>
#include <sqlext.h>

class QWidget;

namespace MorvaneDMWzd {

class DMDatabase;
class XmlQueryReader;

class DBConnector {
public:
    // The table types of the driver's own catalogue.
    enum TableType { Tables = 1, SystemTables = 2, Views = 4 };

    explicit DBConnector(QWidget* parent);
    ~DBConnector();
    DBConnector(const DBConnector&) = delete;
    DBConnector& operator=(const DBConnector&) = delete;

    // Data sources and connection.
    void FillDsnDescriptionMap();
    // The wizard's form for a new user data source; the name it wrote, or
    // "" when none was made.
    QString CreateNewDsn();
    bool Connect(QString source, QString user, QString password);
    // Logs in once on handles of its own, as the converter will, and logs
    // out: "" when the source took the login, else the driver's message.
    // Shows nothing and leaves the connector's own connection alone.
    static QString CheckLogin(const QString& source, const QString& user, const QString& password);
    // The same login on handles of its own, the connection handed to use
    // while it is open; the refusal as CheckLogin gives it.
    static QString WithLogin(const QString& source, const QString& user, const QString& password,
                             const std::function<void(SQLHDBC)>& use);
    void Disconnect();
    QString Diagnose(std::int16_t handleType, bool showWarning);
    QString GenerateAddWarningMessage() const;

    // Identification.
    void GetDBInfo();
    DB_VERSION_INFO BuildDbVersionInfoStruct();
    enVQDB_DATABASE_TYPE IdentifySourceDbmsType(QString name);
    int IdentifySourceDbmsSubType(std::int64_t type, QString name, QString description);
    static int IdentifySourceDB2SubType(QString name, QString description);
    static int IdentifySourceSybaseSubType(QString name, QString description);
    static enVQDB_DATABASE_TYPE IdentifyTargetDbmsType(QString name);
    static int IdentifyTargetDbmsSubType(enVQDB_DATABASE_TYPE type, QString product);
    QString GetMajorDbmsVersion() const;
    QString GetMinorDbmsVersion() const;
    static QString ChooseQueryFile(std::int64_t type, std::int64_t subType);
    QString GetSourceSubTypeForQuery() const;
    QString GetSourceSubTypeName() const;
    static const DB_INFO& GetDbInfo(DB_VERSION_INFO version);
    QString GetSouceDbVisibleName() const;
    bool GetDBTrimBlankSpaces() const;

    // System schemas and the previous project.
    void SetSystemSchemas(bool useFullDefaults, const QString& text);
    void LoadFromPreviousProject();
    // The same with the project file named (LoadFromPreviousProject takes
    // the wizard's).
    void LoadFromProjectFile(const QString& path);
    bool IsValidPreviousDmDatabase();

    // The catalogue read.
    void FillObjectsList();
    void RefreshObjectsList(QList<QString> names);
    void GetObjects(DbStruct::DbTypedObjectData& data, int kind, bool& found);
    DbStruct::DbTypedObjectData GetSqlTables(int types);

    // The connection string of Connect: every value that could add an
    // attribute of its own is braced. Never stored, logged or shown.
    static QString connectionString(const QString& source, const QString& user, const QString& password);

    SQLHENV environment = nullptr;
    SQLHDBC connection = nullptr;
    SQLHSTMT statement = nullptr;
    DB_VERSION_INFO versionInfo;
    QMap<QString, QString> dsnDescriptions;
    QString queryFileName;
    QString userName;
    QString password;
    QString dataSource;
    QString databaseName;
    QString dataSourceName;
    QString dbmsName;
    QString dbmsWizardName;
    QString dbmsVersion;
    QString driverDescription;
    QString driverName;
    QString driverVersion;
    QString odbcVersion;
    QString serverName;
    QString systemSchemas;
    QWidget* parentWidget = nullptr;
    DbStruct dbStruct;
    DMDatabase* catalogueDatabase = nullptr;
    DMDatabase* sourceDatabase = nullptr;
    DMDatabase* selectedDatabase = nullptr;
    DMDatabase* previousDatabase = nullptr;
    // The project file whose selection selectedDatabase holds, read for the
    // catalogue read last (a file not there yet counts as read, with nothing
    // chosen); empty while it holds no file's selection: before a catalogue
    // read, after a new one, or when the file describes another source.
    QString selectionReadFrom;
    // Why the project file of the last LoadFromProjectFile could not be
    // read whole; empty when it was read or is not there.
    QString projectReadError;
    NameHelper nameHelper;
    XmlQueryReader* queryReader = nullptr;
    QMap<QString, QString> queryParameters;

private:
    void applyDefaultSystemSchemas(bool useFullDefaults);
    void storeSystemSchemas(const QString& list);
    // The system-schema names of systemSchemas, quotes and commas removed.
    QList<QString> systemSchemaParts() const;
};

} // namespace MorvaneDMWzd
