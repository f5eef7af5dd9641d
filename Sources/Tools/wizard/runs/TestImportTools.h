// The target page's connection test: the target's own client (sqlcmd,
// mysql, sqlplus, psql) runs once with the values the user typed, under a
// busy dialog, and its exit code and output decide.
//
// No password is ever an argument: every local user can read a process's
// arguments. sqlcmd gets SQLCMDPASSWORD, mysql MYSQL_PWD, psql PGPASSWORD,
// and sqlplus reads its CONNECT from its standard input. No value typed on
// the target page can add a switch or a connection keyword of its own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDecoder;
class QWidget;

namespace MorvaneDMWzd {

extern const QString kMssqlTool;
extern const QString kMySQLTool;
extern const QString kOracleTool;
extern const QString kPosgreSQLTool;

class BaseTestImportTool : public QObject {
    Q_OBJECT
public:
    static constexpr int kWaitMs = 24000;

    BaseTestImportTool(QObject* parent, QString toolName);
    ~BaseTestImportTool() override;

    QString m_user;
    QString m_password;
    QString m_host;
    QString m_database;
    QString m_port;
    QString m_toolPath;
    QString m_serverName;
    QString m_serviceName;
    // A catalogue query in place of the bare login (psql and mysql only):
    // the client prints its rows, which are data then and not searched
    // for an error word (a table may be called "errors").
    QString m_query;

    // Blocks in the busy dialog's loop until the client ends or the user
    // aborts; true when the client succeeded.
    bool run(QWidget* parent);
    // The client's messages with "<br/>" for each line end.
    QString getErrorMessage() const;
    // The same messages as plain text, each in words first: a line the
    // mysql client starts with its code ("ERROR 2002 (HY000): Can't
    // connect ...") has the code after the words.
    QString errorText() const { return wordsFirst(QString::fromUtf8(m_error)); }
    static QString wordsFirst(QString const& text);
    QString getOutMessage() const { return QString(); }
    // What the client printed, as it came (the query's rows).
    QByteArray output() const { return m_rawOutput; }
    void cancel();

    virtual QStringList buildArgs() const { return {}; }
    virtual QProcessEnvironment buildVars() const { return QProcessEnvironment(); }
    // What the client reads on its standard input, written once it runs.
    virtual QByteArray buildInput() const { return {}; }

    // The busy dialog of the last run (for the tests).
    QProgressDialog* progressDialog() const { return m_dialog; }

protected:
    bool runImpl(QWidget* parent, QProcessEnvironment const& env, QStringList const& args, QByteArray const& input);

private slots:
    void readError();
    void readOutput();
    void atExit(int exitCode, QProcess::ExitStatus exitStatus);
    void atError(QProcess::ProcessError error);
    void atStateChanged(QProcess::ProcessState newstate);

private:
    void closeDialog();

    QString m_toolName;
    bool m_succeeded = false;
    bool m_finished = false;
    bool m_started = false;
    bool m_failedToStart = false;
    QProcess* m_process = nullptr;
    QPointer<QProgressDialog> m_dialog;
    QByteArray m_error;
    QByteArray m_output;
    QByteArray m_rawOutput;
    std::unique_ptr<QTextDecoder> m_decoder;
};

class MSSQLTestImportTool : public BaseTestImportTool {
    Q_OBJECT
public:
    MSSQLTestImportTool(QObject* parent, bool trustedConnection);
    QStringList buildArgs() const override;
    QProcessEnvironment buildVars() const override;

private:
    bool m_trustedConnection;
};

class MySQLTestImportTool : public BaseTestImportTool {
    Q_OBJECT
public:
    explicit MySQLTestImportTool(QObject* parent);
    QStringList buildArgs() const override;
    QProcessEnvironment buildVars() const override;
};

class OracleBaseTestImportTool : public BaseTestImportTool {
    Q_OBJECT
public:
    explicit OracleBaseTestImportTool(QObject* parent);
    QStringList buildArgs() const override;
    QProcessEnvironment buildVars() const override;
    QByteArray buildInput() const override;
};

class PostgreSQLTestImportTool : public BaseTestImportTool {
    Q_OBJECT
public:
    PostgreSQLTestImportTool(QObject* parent, bool useSsl, QString sslMode, QString clientCertificate,
                             QString clientKey, QString rootCertificate);
    QStringList buildArgs() const override;
    QProcessEnvironment buildVars() const override;
    // The libpq connection string: every value single-quoted with \ and '
    // escaped, so a value holding blanks or "=" stays one value.
    QString connectionString() const;

private:
    bool m_useSsl;
    QString m_sslMode;
    QString m_clientCertificate;
    QString m_clientKey;
    QString m_rootCertificate;
};

} // namespace MorvaneDMWzd
