/*
 * Lists the ODBC data sources, logs in to one of them and turns driver diagnostics into messages.
 * Logins follow two paths: Connect keeps its handles in the object for later work and for
 * Diagnose, while WithLogin uses local handles that are gone when it returns. Both try a full
 * connection string first, and fall back to the plain three-value login only for named sources.
 * Disconnect ends the kept connection and clears the statement handle with it.
 */
#include "connector/DBConnector.h"

#include "pages/source/DataSourceForm.h"

#include "connector/ApiODBC.h"
#include "connector/XmlQueryReader.h"
#include "dbms/IdentifierRules.h"
#include "model/DMDatabase.h"
#include "shell/DMWizard.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace MorvaneDMWzd {
namespace {

const char* const kTitle = "Velmora Morvane Wizard";

// A value that could end its attribute or add one (";", braces, "=", edge
// blanks) goes in braces with "}" doubled, as the access plug-in writes it.
QString attributeValue(const QString& value)
{
    // The empty test comes first because front() and back() may not be called on an empty string.
    const bool plain = !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('{')) &&
                       !value.contains(QLatin1Char('}')) && !value.contains(QLatin1Char('=')) &&
                       (value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace()));
    if (plain)
        return value;
    // For example, the value a;b} becomes {a;b}}}: one opening brace, the text with its brace
    // doubled, then the closing brace.
    QString braced = QStringLiteral("{");
    for (const QChar c : value) {
        braced += c;
        if (c == QLatin1Char('}'))
            braced += c;
    }
    return braced + QLatin1Char('}');
}

// Decides by the ending alone, in any letter case: Sales.DSN is a file source, Sales is a named
// one. The file need not exist.
bool isFileDsn(const QString& source) { return source.toLower().endsWith(QLatin1String(".dsn")); }

} // namespace

DBConnector::DBConnector(QWidget* parent)
{
    FillDsnDescriptionMap();
    parentWidget = parent;
}

DBConnector::~DBConnector()
{
    // The connector owns these five objects, so no other code may delete them while the pointers
    // are still set. Those never filled are null, which delete accepts.
    delete queryReader;
    delete catalogueDatabase;
    delete sourceDatabase;
    delete selectedDatabase;
    delete previousDatabase;
}

void DBConnector::FillDsnDescriptionMap()
{
    // Clearing first means that a failure below leaves an empty map, not the entries of an earlier
    // call.
    dsnDescriptions.clear();
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return;
    // The driver manager refuses further calls on an environment until its ODBC version is set.
    // The version number itself travels in the pointer argument.
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return;
    }
    // SQL_FETCH_NEXT from the first entry on lists user and system data
    // sources together.
    for (;;) {
        QString name, description;
        const SQLRETURN rc = ApiODBC::SQLDataSourcesW(env, SQL_FETCH_NEXT, name, description);
        // The normal end of the list and an error both stop the loop here; entries read before an
        // error stay in the map.
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        // A name that is listed twice keeps the description read last, since insert replaces the
        // earlier one.
        dsnDescriptions.insert(name, description);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

QString DBConnector::CreateNewDsn()
{
    DataSourceForm form(parentWidget);
    if (form.exec() != QDialog::Accepted)
        return QString();
    return form.createdName();
}

QString DBConnector::connectionString(const QString& source, const QString& user, const QString& pwd)
{
    // User and password are always written, even when empty. Source Sales, user sa and password
    // x=1 give DSN=Sales;UID=sa;PWD={x=1}.
    return QLatin1String(isFileDsn(source) ? "FILEDSN=" : "DSN=") + attributeValue(source) +
           QLatin1String(";UID=") + attributeValue(user) + QLatin1String(";PWD=") + attributeValue(pwd);
}

bool DBConnector::Connect(QString source, QString user, QString pwd)
{
    // The three values are stored before the attempt, so they describe the last source tried, even
    // when its login failed.
    dataSource = source;
    userName = user;
    password = pwd;

    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
    SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection);

    const bool fileDsn = isFileDsn(dataSource);
    QString completed;
    SQLRETURN rc = ApiODBC::SQLDriverConnectW(connection, nullptr, connectionString(dataSource, userName, password),
                                              completed, SQL_DRIVER_NOPROMPT);
    // The completed string that the driver hands back can contain the password, so its text is
    // overwritten as soon as the call is over.
    completed.fill(QLatin1Char(' '));
    // SQLConnect looks up a data source by name and cannot read a file source, so only named
    // sources get this second attempt.
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO && !fileDsn) {
        // The password goes unchanged: a changed one would be a wrong
        // password (and count against the account's lockout).
        rc = ApiODBC::SQLConnectW(connection, dataSource, userName, password);
    }
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) {
        // Diagnostic records last only until the next call on the same handle, so they are read at
        // once. After the second attempt they describe that one, not the first. Without a message
        // no box appears and the caller learns of the failure from the result alone.
        const QString diagnostic = Diagnose(SQL_HANDLE_DBC, false);
        if (!diagnostic.isEmpty()) {
            QMessageBox box(QMessageBox::Critical, QObject::tr("Connection Error"),
                            QObject::tr("<b>Connection error!</b><br>%1").arg(diagnostic.toHtmlEscaped()),
                            QMessageBox::NoButton, DMWizard::instance());
            box.addButton(QObject::tr("&Close"), QMessageBox::RejectRole);
            box.exec();
        }
        return false;
    }

    GetDBInfo();
    // Reached only after a successful login; a failed one leaves nameHelper as it was.
    nameHelper.trim = GetDBTrimBlankSpaces();
    nameHelper.encloseOpen = GetDBMSEncloseOpenAsChar(versionInfo);
    nameHelper.encloseClose = GetDBMSEncloseCloseAsChar(versionInfo);
    return true;
}

QString DBConnector::CheckLogin(const QString& source, const QString& user, const QString& pwd)
{
    // The empty function makes WithLogin skip its use step, leaving just login and logout.
    return WithLogin(source, user, pwd, {});
}

QString DBConnector::WithLogin(const QString& source, const QString& user, const QString& pwd,
                               const std::function<void(SQLHDBC)>& use)
{
    SQLHENV env = nullptr;
    SQLHDBC dbc = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return QObject::tr("The ODBC driver manager could not be started.");
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        return QObject::tr("The ODBC driver manager could not be started.");
    }
    QString completed;
    SQLRETURN rc = ApiODBC::SQLDriverConnectW(dbc, nullptr, connectionString(source, user, pwd), completed,
                                              SQL_DRIVER_NOPROMPT);
    completed.fill(QLatin1Char(' '));
    if (!SQL_SUCCEEDED(rc) && !isFileDsn(source))
        rc = ApiODBC::SQLConnectW(dbc, source, user, pwd);
    QString refusal;
    if (SQL_SUCCEEDED(rc)) {
        // The handle is valid only during this call: use must not keep it or disconnect it, and
        // must return normally for the cleanup below to run.
        if (use)
            use(dbc);
        SQLDisconnect(dbc);
    } else {
        QString state;
        SQLINTEGER native = 0;
        // An empty result means success to the caller, so a refusal without a readable message
        // gets a text of its own.
        if (ApiODBC::SQLGetDiagRecW(SQL_HANDLE_DBC, dbc, 1, state, &native, refusal) != SQL_SUCCESS ||
            refusal.trimmed().isEmpty())
            refusal = QObject::tr("The data source %1 refused the connection.").arg(source);
    }
    // ODBC requires this order: disconnect, then free the connection, then the environment it was
    // allocated from.
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return refusal;
}

void DBConnector::Disconnect()
{
    ApiODBC::ReleaseConnection(connection, environment);
    // The statements of the listing went with the connection.
    statement = nullptr;
}

// Reads only the first record of the chosen handle. Returns the driver's plain text without
// showWarning, but escaped HTML with it, so a caller showing the plain text as HTML must escape
// it, as Connect does. An unknown handle type, a null handle or no record gives an empty string
// and no box.
QString DBConnector::Diagnose(std::int16_t handleType, bool showWarning)
{
    SQLHANDLE handle = nullptr;
    switch (handleType) {
    case SQL_HANDLE_ENV: handle = environment; break;
    case SQL_HANDLE_DBC: handle = connection; break;
    case SQL_HANDLE_STMT: handle = statement; break;
    default: return {};
    }
    if (!handle)
        return {};
    QString state, message;
    SQLINTEGER native = 0;
    if (ApiODBC::SQLGetDiagRecW(handleType, handle, 1, state, &native, message) != SQL_SUCCESS)
        return {};
    if (!showWarning)
        return message;
    // Escaping comes before the line breaks are put in, otherwise the br tags would be escaped
    // too: a<b, newline, c becomes a&lt;b<br>c.
    QString text = message.toHtmlEscaped();
    text.replace(QLatin1String("\n"), QLatin1String("<br>"));
    text += GenerateAddWarningMessage();
    QMessageBox::warning(nullptr, QString::fromLatin1(kTitle), text, QMessageBox::Ok);
    return text;
}

// Returns HTML that Diagnose appends after its own escaping; for a source other than Oracle it
// adds nothing.
QString DBConnector::GenerateAddWarningMessage() const
{
    if (versionInfo.dbmsType != VQDB_DB_ORA)
        return {};
    // The driver's own words above say what it warned of; its settings are
    // those of the data source (the help's Source section).
    return QStringLiteral("<br>Warning appeared while connecting to Oracle database.<br>Please check the data "
                          "source's settings in odbc.ini (Help, Source) and the driver's message above.");
}

} // namespace MorvaneDMWzd
