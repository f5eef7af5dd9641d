// One session of the access plug-in with the core's database-info builder
// over it, and its loader: the plug-in's manager, the connection settings,
// one load of the general part, reconnection and the builder's errors
// turned into trace lines and warnings.
#pragma once

#include "strings/U8CString.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

#include "dbinfoxml/XMLDatabaseInfoBuilder.h"

class IVQDBManager2;
class IVQDBDatabaseSession;
class ILog;
class IProfiler;

class CDatabaseInfo {
public:
    explicit CDatabaseInfo(std::shared_ptr<IVQDBManager2> manager);
    virtual ~CDatabaseInfo();
    CDatabaseInfo(const CDatabaseInfo&) = delete;
    CDatabaseInfo& operator=(const CDatabaseInfo&) = delete;

    bool InitDatabaseSession(Vqe::U8CString& errors);
    // Appends <Errors><ErrorInfo Description="..."/></Errors>, the message
    // escaped for an attribute value.
    static void FormatErrorMsg(const Vqe::U8CString& message, Vqe::U8CString& out);
    int Connect(const Vqe::U8CString& dataSource, const Vqe::U8CString& user, const Vqe::U8CString& password);
    void Disconnect();
    bool Load(const Vqe::U8CString& dataSource, const Vqe::U8CString& user, const Vqe::U8CString& password,
              unsigned long kinds, Vqe::U8CString& xml, Vqe::U8CString& errors, std::shared_ptr<ILog> log,
              std::shared_ptr<IProfiler> profiler);
    int SetOption(const std::string& name, const std::string& value);

    CXMLDatabaseInfoBuilder& builder() { return m_builder; }
    const std::shared_ptr<IVQDBDatabaseSession>& session() const { return m_session; }
    void setDialect(int dialect) { m_dialect = dialect; }
    int dialect() const { return m_dialect; }
    void setSourceVersion(const Vqe::U8CString& text) { m_sourceVersion = text; }

private:
    std::shared_ptr<IVQDBManager2> m_manager;
    CXMLDatabaseInfoBuilder m_builder;
    std::shared_ptr<IVQDBDatabaseSession> m_session;
    int m_dialect = 0;
    Vqe::U8CString m_sourceVersion;
};

namespace MorvaneDMWzd {

class ObjectsInfoLoaderManager : public QObject {
    Q_OBJECT
public:
    explicit ObjectsInfoLoaderManager(QObject* parent);
    ~ObjectsInfoLoaderManager() override;

    void initialize(QString dataSource, QString userName, QString password, int dialect);
    bool Connected() const { return m_connected; }
    void Connect();
    void Disconnect();
    CDatabaseInfo* databaseInfo();
    void processErrorsXml(QString errors, bool showMessage);

private:
    bool m_loaded = false;
    QString m_dataSource;
    QString m_userName;
    QString m_password;
    bool m_connected = false;
    CDatabaseInfo* m_databaseInfo = nullptr;
    std::shared_ptr<IVQDBManager2> m_manager;
};

} // namespace MorvaneDMWzd
