#include "pages/source/DataSourceForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <odbcinst.h>
#include <sqlext.h>

#include <vector>

namespace MorvaneDMWzd {

namespace {

// The names of a list the installer library returns as texts ended by a NUL
// each, the list ended by a second NUL.
QStringList nulSeparated(const std::vector<char>& buffer)
{
    QStringList names;
    const char* at = buffer.data();
    const char* end = buffer.data() + buffer.size();
    while (at < end && *at) {
        const QString name = QString::fromUtf8(at);
        names << name;
        at += qstrlen(at) + 1;
    }
    return names;
}

// The user data sources, read in the user's mode only.
QStringList userDataSources()
{
    std::vector<char> buffer(65536, 0);
    SQLSetConfigMode(ODBC_USER_DSN);
    SQLGetPrivateProfileString(nullptr, nullptr, "", buffer.data(), int(buffer.size() - 1), "odbc.ini");
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return nulSeparated(buffer);
}

QString installerError()
{
    DWORD code = 0;
    std::vector<char> message(1024, 0);
    WORD length = 0;
    if (SQLInstallerError(1, &code, message.data(), WORD(message.size() - 1), &length) == SQL_NO_DATA)
        return QString();
    return QString::fromUtf8(message.data());
}

bool contains(QString const& driver, std::initializer_list<const char*> words)
{
    for (const char* word : words)
        if (driver.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

DataSourceForm::DataSourceForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("so_dsn_form");
    setWindowTitle(tr("New data source"));
    m_name = new QLineEdit(this);
    m_name->setObjectName("so_dsn_fld_name");
    m_driver = new QComboBox(this);
    m_driver->setObjectName("so_dsn_dd_driver");
    m_driver->addItems(installedDrivers());
    m_server = new QLineEdit(this);
    m_server->setObjectName("so_dsn_fld_server");
    m_port = new QLineEdit(this);
    m_port->setObjectName("so_dsn_fld_port");
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_database = new QLineEdit(this);
    m_database->setObjectName("so_dsn_fld_database");
    m_description = new QLineEdit(this);
    m_description->setObjectName("so_dsn_fld_description");
    m_error = new QLabel(this);
    m_error->setObjectName("so_dsn_text_error");
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setStyleSheet("color: red;");
    m_error->hide();

    auto* form = new QFormLayout;
    form->addRow(tr("Data source name:"), m_name);
    form->addRow(tr("ODBC driver:"), m_driver);
    form->addRow(tr("Server:"), m_server);
    form->addRow(tr("Port:"), m_port);
    form->addRow(tr("Database (or file):"), m_database);
    form->addRow(tr("Description:"), m_description);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("so_dsn_btn_ok");
    connect(buttons, &QDialogButtonBox::accepted, this, &DataSourceForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DataSourceForm::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_error);
    column->addWidget(buttons);
    if (m_driver->count() == 0) {
        m_error->setText(tr("The driver manager lists no installed ODBC driver (odbcinst -q -d). Install the "
                            "driver of the source first."));
        m_error->show();
        buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    }
}

QStringList DataSourceForm::installedDrivers()
{
    std::vector<char> buffer(65536, 0);
    if (!SQLGetInstalledDrivers(buffer.data(), WORD(buffer.size() - 1), nullptr))
        return {};
    return nulSeparated(buffer);
}

QMap<QString, QString> DataSourceForm::attributes(QString const& driver, QString const& server, QString const& port,
                                                  QString const& database, QString const& description)
{
    QMap<QString, QString> out;
    auto put = [&out](const char* key, QString const& value) {
        if (!value.trimmed().isEmpty())
            out.insert(QString::fromLatin1(key), value.trimmed());
    };
    put("Description", description);
    if (contains(driver, {"sqlite"})) {
        // A file database: no server of its own.
        put("Database", database);
    } else if (contains(driver, {"postgres", "psql"})) {
        put("Servername", server);
        put("Port", port);
        put("Database", database);
    } else {
        put("Server", server);
        put("Port", port);
        put("Database", database);
    }
    return out;
}

QString DataSourceForm::nameProblem(QString const& name)
{
    if (name.trimmed().isEmpty())
        return tr("Enter a name for the data source.");
    if (name != name.trimmed())
        return tr("The data source name cannot begin or end with a blank.");
    if (name.size() > SQL_MAX_DSN_LENGTH)
        return tr("The data source name can have at most %1 characters.").arg(SQL_MAX_DSN_LENGTH);
    static const QString reserved = QStringLiteral("[]{}(),;?*=!@\\");
    for (QChar c : name)
        if (reserved.contains(c) || c.category() == QChar::Other_Control)
            return tr("The data source name cannot hold the character '%1'.")
                .arg(c.category() == QChar::Other_Control ? QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'))
                                                          : QString(c));
    return QString();
}

QString DataSourceForm::valueProblem(QString const& label, QString const& value)
{
    for (QChar c : value)
        if (c.category() == QChar::Other_Control)
            return tr("%1 cannot hold a line break or another control character.").arg(label);
    return QString();
}

bool DataSourceForm::write(QString const& name, QString const& driver, QMap<QString, QString> const& attributes,
                           QString& error)
{
    if (const QString problem = nameProblem(name); !problem.isEmpty()) {
        error = problem;
        return false;
    }
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        if (const QString problem = valueProblem(it.key(), it.value()); !problem.isEmpty()) {
            error = problem;
            return false;
        }
    if (!installedDrivers().contains(driver)) {
        error = tr("The driver '%1' is not installed.").arg(driver);
        return false;
    }
    for (QString const& existing : userDataSources())
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            error = tr("A user data source named '%1' exists already.").arg(existing);
            return false;
        }
    const QByteArray dsn = name.toUtf8();
    SQLSetConfigMode(ODBC_USER_DSN);
    bool done = SQLWriteDSNToIni(dsn.constData(), driver.toUtf8().constData());
    for (auto it = attributes.cbegin(); done && it != attributes.cend(); ++it)
        done = SQLWritePrivateProfileString(dsn.constData(), it.key().toUtf8().constData(),
                                            it.value().toUtf8().constData(), "odbc.ini");
    SQLSetConfigMode(ODBC_BOTH_DSN);
    if (!done) {
        const QString reason = installerError();
        error = tr("The data source could not be written.") + (reason.isEmpty() ? QString() : " " + reason);
    }
    return done;
}

void DataSourceForm::accept()
{
    const QString name = m_name->text();
    QString error;
    // Each field by the name the form shows it under.
    const std::pair<QString, QLineEdit*> fields[] = {{tr("Server"), m_server},
                                                     {tr("Port"), m_port},
                                                     {tr("Database"), m_database},
                                                     {tr("Description"), m_description}};
    for (const auto& [label, edit] : fields)
        if (const QString problem = valueProblem(label, edit->text()); !problem.isEmpty()) {
            m_error->setText(problem);
            m_error->show();
            return;
        }
    const QMap<QString, QString> values =
        attributes(m_driver->currentText(), m_server->text(), m_port->text(), m_database->text(), m_description->text());
    if (!write(name, m_driver->currentText(), values, error)) {
        m_error->setText(error);
        m_error->show();
        return;
    }
    m_created = name;
    QDialog::accept();
}

} // namespace MorvaneDMWzd
