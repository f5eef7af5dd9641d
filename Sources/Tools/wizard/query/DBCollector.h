// The wizard's one access to an object's stored body and a table's
// columns, read one object at a time through the access plug-in with the
// source page's connection settings.
#pragma once

#include "dbms/DBMSTypes.h"
#include "dbms/VQDBObjectTypes.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

#include "runs/CommandLine.h"

class CDatabaseInfo;

namespace MorvaneDMWzd {

class ObjectsInfoLoaderManager;
class QDialogEx;

class DBCollector : public QObject {
    Q_OBJECT
public:
    static DBCollector& GetInstance();
    ~DBCollector() override;

    bool NeedConnect();
    bool Initialize(int dialect);
    // Initialize with the settings given rather than the wizard's fields.
    bool InitializeWith(const QString& dataSource, bool dsnType, const QString& userName, const QString& password,
                        int dialect);
    void Disconnect();
    QString Result();
    QString Body();

    QString GetObjectsBody(QString name, QString schema, enVQDB_DATABASE_OBJECT type);
    QString GetViewBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_VIEW); }
    QString GetSPBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_STOREDPROCEDURE); }
    QString GetTriggerBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_TRIGGER); }
    QString GetFunctionBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_FUNCTION); }
    QString GetPackageBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_PACKAGE); }
    QString GetUserAccountBody(QString name, QString schema)
    {
        return GetObjectsBody(name, schema, VQDB_DBO_USERACCOUNT);
    }
    QString GetUserDefinedTypeBody(QString name, QString schema)
    {
        return GetObjectsBody(name, schema, VQDB_DBO_USERDEFINEDTYPE);
    }
    QString GetSequenceBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_SEQUENCE); }
    QString GetSynonymBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_SYNONYM); }
    QString GetExceptionBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_EXCEPTION); }
    QString GetEventBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_EVENT); }
    QString GetMacrosBody(QString name, QString schema) { return GetObjectsBody(name, schema, VQDB_DBO_MACRO); }
    QString GetTableColumns(QString name, QString schema);
    QString GetObjectBody(QString name, QString folder, QString schema);

    // Converts one object (its unique path) with the converter in the
    // project's "dmtmp" folder and returns the converted text, or one of
    // the two status texts below.
    QString Convert(QString uniquePath);
    // The run itself, in a scratch folder already holding the project and
    // options files: the converter's line, the object's path, the wait
    // dialog whose Terminate stops it.
    static QString runPreview(const QString& scratch, const CommandLine& line, const QString& uniquePath,
                              QDialogEx* dialog);
    static constexpr const char* kStopped = "Click 'Convert' for preview conversion.";
    // A failed preview's text begins with kFailed; the conversion's error
    // lines follow it when the converter wrote any.
    static constexpr const char* kFailed = "Error occurred while converting.";
    // The converter's preview line; by default composed from the wizard's
    // fields.
    std::function<CommandLine()> previewCommand;

    QMap<QString, QString> queryBuilderParams;
    // Tests of the object model hand in canned column documents here.
    std::function<QString(const QString& table, const QString& schema)> columnSource;

private:
    DBCollector() = default;
    void injectParameters();
    // The session's catalogue listing of one object (with its columns when
    // asked), ready for the body or column builder; null when nothing can
    // be read.
    CDatabaseInfo* listedObject(enVQDB_DATABASE_OBJECT type, bool columns, const std::string& schema,
                                const std::string& name);
    void releaseLoader();

    QString m_dataSource;
    bool m_dsnType = false;
    QString m_userName;
    QString m_password;
    ObjectsInfoLoaderManager* m_loader = nullptr;
};

} // namespace MorvaneDMWzd
