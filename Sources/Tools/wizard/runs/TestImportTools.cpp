#include "runs/TestImportTools.h"

#include <QRegularExpression>

#include <QFileInfo>
#include <QMetaEnum>
#include <QProgressDialog>
#include <QTextCodec>
#include <QTextDecoder>

namespace MorvaneDMWzd {

const QString kMssqlTool = QStringLiteral("sqlcmd");
const QString kMySQLTool = QStringLiteral("mysql");
const QString kOracleTool = QStringLiteral("sqlplus");
const QString kPosgreSQLTool = QStringLiteral("psql");

namespace {

QString quotedForMessage(QString text)
{
    text.replace('\\', "\\\\");
    text.replace('"', "\\\"");
    return '"' + text + '"';
}

// A libpq connection value: single quotes around it, \ and ' escaped.
QString conninfoValue(QString value)
{
    value.replace('\\', "\\\\");
    value.replace('\'', "\\'");
    return '\'' + value + '\'';
}

} // namespace

BaseTestImportTool::BaseTestImportTool(QObject* parent, QString toolName)
    : QObject(parent), m_toolName(std::move(toolName)),
      m_decoder(QTextCodec::codecForLocale()->makeDecoder())
{
}

BaseTestImportTool::~BaseTestImportTool()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
    // Without a parent widget nothing else would free the busy dialog.
    if (m_dialog && !m_dialog->parent())
        delete m_dialog;
}

bool BaseTestImportTool::run(QWidget* parent)
{
    const QString folded = m_toolPath.toCaseFolded();
    const QString name = QFileInfo(folded).fileName();
    const bool known = !name.isEmpty() && !m_toolName.isEmpty() && !folded.endsWith('/') &&
                       (name == m_toolName || name == m_toolName + ".exe");
    if (!known) {
        m_error += "Unknown tool:\n" + quotedForMessage(folded).toUtf8() + "\nTool is not supported!";
        return false;
    }
    return runImpl(parent, buildVars(), buildArgs(), buildInput());
}

bool BaseTestImportTool::runImpl(QWidget* parent, QProcessEnvironment const& env, QStringList const& args,
                                 QByteArray const& input)
{
    m_dialog = new QProgressDialog(parent);
    m_dialog->setWindowTitle(tr("Test connection..."));
    m_dialog->setLabelText(QString());
    m_dialog->setCancelButtonText(tr("Abort Test"));
    m_dialog->setRange(0, 0);
    m_dialog->setValue(0);
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    connect(m_dialog, &QProgressDialog::canceled, this, &BaseTestImportTool::cancel);

    m_process = new QProcess(this);
    m_process->setProcessEnvironment(env);
    connect(m_process, &QProcess::readyReadStandardError, this, &BaseTestImportTool::readError);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &BaseTestImportTool::readOutput);
    connect(m_process, &QProcess::finished, this, &BaseTestImportTool::atExit);
    connect(m_process, &QProcess::errorOccurred, this, &BaseTestImportTool::atError);
    connect(m_process, &QProcess::stateChanged, this, &BaseTestImportTool::atStateChanged);
    if (args.isEmpty())
        return false;
    m_process->start(m_toolPath, args, QIODevice::ReadWrite);
    // The client reads its commands (sqlplus) or nothing at all: its input
    // ends at once, so none of them waits for a terminal.
    if (!input.isEmpty())
        m_process->write(input);
    m_process->closeWriteChannel();

    // A client that could not start has already closed the dialog.
    if (!m_failedToStart && !m_finished)
        m_dialog->exec();

    if (!m_started && !m_finished) {
        if (m_failedToStart || !m_process->waitForStarted(kWaitMs)) {
            closeDialog();
            if (m_process->state() != QProcess::Running)
                m_error += "\nUnable to start a new process.";
            return false;
        }
    }
    if (m_process->waitForFinished(kWaitMs) || m_succeeded) {
        closeDialog();
        return m_succeeded;
    }
    m_process->kill();
    m_process->waitForFinished(5000);
    closeDialog();
    return false;
}

void BaseTestImportTool::closeDialog()
{
    if (m_dialog)
        m_dialog->close();
}

QString BaseTestImportTool::getErrorMessage() const
{
    QString text = errorText();
    text.replace("\n", "<br/>");
    return text;
}

QString BaseTestImportTool::wordsFirst(QString const& text)
{
    // "ERROR <number> (<state>)[ at line <n>]: <words>" as the MySQL family's
    // clients print it; what the user reads first is the words.
    static const QRegularExpression code(QStringLiteral("^(ERROR \\d+ \\([0-9A-Z]{5}\\)(?: at line \\d+)?): (.+)$"));
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        const QRegularExpressionMatch m = code.match(line);
        if (m.hasMatch())
            line = m.captured(2).trimmed() + " [" + m.captured(1) + "]";
    }
    return lines.join('\n');
}

void BaseTestImportTool::cancel()
{
    if (m_process)
        m_process->kill();
    closeDialog();
}

void BaseTestImportTool::readError()
{
    m_error += m_decoder->toUnicode(m_process->readAllStandardError()).toUtf8();
}

void BaseTestImportTool::readOutput()
{
    const QByteArray bytes = m_process->readAllStandardOutput();
    m_rawOutput += bytes;
    m_output += m_decoder->toUnicode(bytes).toUtf8();
}

void BaseTestImportTool::atExit(int exitCode, QProcess::ExitStatus)
{
    readError();
    readOutput();
    m_finished = true;
    if (exitCode != 0) {
        m_succeeded = false;
        m_error += "\n Exit code: " + QByteArray::number(exitCode);
    } else if (!m_query.isEmpty() || !QString::fromUtf8(m_output).toCaseFolded().contains("error")) {
        m_succeeded = true;
    } else {
        m_error += m_output;
        m_succeeded = false;
    }
    closeDialog();
}

void BaseTestImportTool::atError(QProcess::ProcessError error)
{
    m_error += QByteArray("\nError type: ") + QMetaEnum::fromType<QProcess::ProcessError>().valueToKey(error);
    m_succeeded = false;
    // Nothing follows a client that never started: the busy dialog must
    // not wait for the user's abort.
    if (error == QProcess::FailedToStart) {
        m_failedToStart = true;
        closeDialog();
    }
}

void BaseTestImportTool::atStateChanged(QProcess::ProcessState newstate)
{
    if (newstate == QProcess::Running)
        m_started = true;
}

MSSQLTestImportTool::MSSQLTestImportTool(QObject* parent, bool trustedConnection)
    : BaseTestImportTool(parent, kMssqlTool), m_trustedConnection(trustedConnection)
{
}

QStringList MSSQLTestImportTool::buildArgs() const
{
    QStringList args;
    if (m_trustedConnection)
        args << "-E";
    else
        args << "-U" + m_user;  // the password comes from SQLCMDPASSWORD
    if (m_database.contains(' '))
        args << "-d" << m_database;
    else
        args << "-d" + m_database;
    args << "-S" + m_serverName << "-Q" << "select 1";
    return args;
}

QProcessEnvironment MSSQLTestImportTool::buildVars() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("SQLCMDPASSWORD");
    if (!m_trustedConnection)
        env.insert("SQLCMDPASSWORD", m_password);
    return env;
}

MySQLTestImportTool::MySQLTestImportTool(QObject* parent) : BaseTestImportTool(parent, kMySQLTool) {}

QStringList MySQLTestImportTool::buildArgs() const
{
    // --database= keeps a name beginning with "-" from being read as an
    // option.
    if (!m_query.isEmpty())
        // Batch output: one row a line, tabs between the values, and a tab,
        // a line break or a backslash inside a value written as \t, \n, \\.
        return {"--host=" + m_host, "--user=" + m_user, "--port=" + m_port, "--batch", "--skip-column-names",
                "--database=" + m_database, "--execute=" + m_query};
    return {"--host=" + m_host, "--user=" + m_user, "--comments", "--port=" + m_port, "--force",
            "-vvv", "--database=" + m_database, "--execute=\\q"};
}

QProcessEnvironment MySQLTestImportTool::buildVars() const
{
    QProcessEnvironment env;
    env.insert("MYSQL_PWD", m_password);
    return env;
}

OracleBaseTestImportTool::OracleBaseTestImportTool(QObject* parent) : BaseTestImportTool(parent, kOracleTool) {}

QStringList OracleBaseTestImportTool::buildArgs() const
{
    // No connect string on the command line: CONNECT comes on the input.
    return {"-s", "/nolog"};
}

QProcessEnvironment OracleBaseTestImportTool::buildVars() const
{
    return QProcessEnvironment::systemEnvironment();
}

QByteArray OracleBaseTestImportTool::buildInput() const
{
    // One line each: a value holding a line break would add a command of
    // its own, so such a value connects as nothing.
    auto line = [](QString value) {
        value.remove('\n');
        value.remove('\r');
        return value;
    };
    QString password = line(m_password);
    password.remove('"');
    return ("CONNECT " + line(m_user) + "/\"" + password + "\"@" + line(m_serviceName) +
            "\nselect 1 from dual;\nexit\n")
        .toUtf8();
}

PostgreSQLTestImportTool::PostgreSQLTestImportTool(QObject* parent, bool useSsl, QString sslMode,
                                                   QString clientCertificate, QString clientKey,
                                                   QString rootCertificate)
    : BaseTestImportTool(parent, kPosgreSQLTool), m_useSsl(useSsl), m_sslMode(std::move(sslMode)),
      m_clientCertificate(std::move(clientCertificate)), m_clientKey(std::move(clientKey)),
      m_rootCertificate(std::move(rootCertificate))
{
}

QString PostgreSQLTestImportTool::connectionString() const
{
    QStringList parts;
    auto add = [&parts](const char* key, QString const& value) {
        parts << QString::fromLatin1(key) + "=" + conninfoValue(value);
    };
    add("host", m_host);
    if (!m_port.isEmpty())
        add("port", m_port);
    add("dbname", m_database);
    add("user", m_user);
    if (m_useSsl) {
        add("sslmode", m_sslMode);
        if (!m_rootCertificate.isEmpty())
            add("sslrootcert", m_rootCertificate);
        if (!m_clientCertificate.isEmpty())
            add("sslcert", m_clientCertificate);
        if (!m_clientKey.isEmpty())
            add("sslkey", m_clientKey);
    }
    return parts.join(' ');
}

QStringList PostgreSQLTestImportTool::buildArgs() const
{
    if (!m_query.isEmpty())
        // Unaligned rows without headers, a zero byte after each value and
        // each row: no name from the catalogue can pass for a separator.
        return {"-X", "-q", "-A", "-t", "-z", "-0", "-v", "ON_ERROR_STOP=1", "-d", connectionString(), "-c", m_query};
    return {"-X", "-d", connectionString(), "-c", "\\q"};
}

QProcessEnvironment PostgreSQLTestImportTool::buildVars() const
{
    QProcessEnvironment env;
    env.insert("PGPASSWORD", m_password);
    return env;
}

} // namespace MorvaneDMWzd
